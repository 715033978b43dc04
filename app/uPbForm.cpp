/*
 * Builds the PB workspace window: a ribbon whose buttons, bars and tab captions come from the
 * tables below, a status bar that with a desk shows the venue state and an alerts button, and a
 * dock area whose two tab pages host the futures workspaces. The constructor creates everything in
 * dependency order and then calls retranslate, which sets every caption through tr() and refreshes
 * both status-bar displays; changeEvent repeats it on a language change. The futures buttons
 * create their workspace window and embed it in its page, and the alerts button goes through the
 * single-trade handler first so that window exists.
 */
#include "app/uPbForm.h"

#include "app/TradeIcons.h"
#include "app/VenueState.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "desk/engine/Desk.h"
#include "forms/common/DockingLook.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/LookAndFeel.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/BarMenu.h"
#include "platform/ribbon/Ribbon.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include <QEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Guarded pointer, so it reads null once the window is destroyed.
QPointer<TfrmPb> frmPb;

namespace {

using pb::DockNodeKind;

// The dock area: a tab container over an empty layout site, one page per workspace.
const pb::DockNodeSpec kDockTree[] = {
    {u"dsMain", DockNodeKind::Site, {}, pb::dtNone, 0, 1362, 551},
    {u"ldsMain", DockNodeKind::LayoutSite, u"dsMain", pb::dtClient, 0, 300, 200},
    {u"tdsMain", DockNodeKind::TabContainer, u"dsMain", pb::dtClient, 0, 185, 140, {}, 0, false},
    {u"pnlFutureSingleTrade", DockNodeKind::Panel, u"tdsMain", pb::dtClient, 0, 185, 140, u"FutureSingleTrade"},
    {u"pnlFutureMultiTrade", DockNodeKind::Panel, u"tdsMain", pb::dtClient, 0, 185, 140, u"FutureMultiTrade"},
};

// One row per ribbon button: member is the TfrmPb field the constructor stores the new button in,
// and handler, when set, is bound to the button's clicked signal.
struct ButtonDef {
    pb::BarButton *TfrmPb::*member;
    const char16_t *name;
    const char16_t *caption;
    pbdesk::TradeIcon icon;
    void (TfrmPb::*handler)(); // none for the stock buttons
};

// The stock buttons get no click handler from this table; they are still created, placed on
// barStockTrade and captioned.
const ButtonDef kButtons[] = {
    {&TfrmPb::btnStockSingleTrade, u"btnStockSingleTrade", u"StockSingleTrade", pbdesk::TradeIcon::StockSingle,
     nullptr},
    {&TfrmPb::btnStockMultiTrade, u"btnStockMultiTrade", u"StockMultiTrade", pbdesk::TradeIcon::StockMulti, nullptr},
    {&TfrmPb::btnFutureSingleTrade, u"btnFutureSingleTrade", u"FutureSingleTrade", pbdesk::TradeIcon::FutureSingle,
     &TfrmPb::btnFutureSingleTradeClick},
    {&TfrmPb::btnFutureMultiTrade, u"btnFutureMultiTrade", u"FutureMultiTrade", pbdesk::TradeIcon::FutureMulti,
     &TfrmPb::btnFutureMultiTradeClick},
};

// The words the operator reads, by where they show.
struct RibbonWords {
    // The field holding the tab whose caption retranslate sets.
    pb::RibbonTab *TfrmPb::*tab;
    const char *word;
};
// The words are only marked here; retranslate passes each to tr(), which finds it because the
// marking uses the class's own context, "TfrmPb".
const RibbonWords kTabWords[] = {
    {&TfrmPb::rtTradeManage, QT_TRANSLATE_NOOP("TfrmPb", "TradeManage")},
    {&TfrmPb::rtQueryManage, QT_TRANSLATE_NOOP("TfrmPb", "QueryManage")},
};

struct BarWords {
    pb::Bar *TfrmPb::*bar;
    const char *word;
};
// Same scheme as the tab words, for the two ribbon groups; barApp has no caption entry.
const BarWords kBarWords[] = {
    {&TfrmPb::barStockTrade, QT_TRANSLATE_NOOP("TfrmPb", "StockTrade")},
    {&TfrmPb::barFutureTrade, QT_TRANSLATE_NOOP("TfrmPb", "FutureTrade")},
};

// A button's caption is also its hint; a workspace's page is captioned as
// the button that opens it.
struct ButtonWords {
    pb::BarButton *TfrmPb::*button;
    pb::DockPanel *TfrmPb::*page; // null: the button opens no page
    const char *word;
};
// The page members are only filled after the dock tree is built, and retranslate dereferences
// them, so it must not run before the constructor has looked the pages up.
const ButtonWords kButtonWords[] = {
    {&TfrmPb::btnStockSingleTrade, nullptr, QT_TRANSLATE_NOOP("TfrmPb", "StockSingleTrade")},
    {&TfrmPb::btnStockMultiTrade, nullptr, QT_TRANSLATE_NOOP("TfrmPb", "StockMultiTrade")},
    {&TfrmPb::btnFutureSingleTrade, &TfrmPb::pnlFutureSingleTrade, QT_TRANSLATE_NOOP("TfrmPb", "FutureSingleTrade")},
    {&TfrmPb::btnFutureMultiTrade, &TfrmPb::pnlFutureMultiTrade, QT_TRANSLATE_NOOP("TfrmPb", "FutureMultiTrade")},
};

} // namespace

// The order matters: buttons before the bars that add them, bars before the tabs that group them,
// the status bar before the alerts button, the dock pages before retranslate, which touches every
// tab, bar, button and page field.
TfrmPb::TfrmPb(QWidget *owner, desk::Desk *desk)
    : pb::RibbonForm(owner)
    , m_desk(desk)
{
    setObjectName(u"frmPb"_s);
    setCaption(u"frmPb"_s);
    setFont(pbdesk::deskFont());

    bmMain = new pb::BarManager(this, u"bmMain"_s);
    bmMain->addCategory(u"Default"_s);
    bmMain->setFont(QFont(u"Microsoft YaHei UI"_s, 9));
    bmMain->setUseSystemFont(true);
    // Each button's caption and hint start as its untranslated caption; retranslate replaces both.
    for (const ButtonDef &def : kButtons) {
        const QString caption = QString::fromUtf16(def.caption);
        auto *button = new pb::BarButton(bmMain, QString::fromUtf16(def.name), caption, caption);
        button->setCategory(u"Default"_s);
        button->setIcon(pbdesk::tradeIcon(def.icon));
        if (def.handler)
            pb::bindHandler(button, &pb::BarButton::clicked, this, def.handler);
        // Stored through the member pointer, so btnStockSingleTrade and the others are set before
        // the bars below add them.
        this->*def.member = button;
    }
    // barApp stays empty and becomes the ribbon's quick access toolbar.
    barApp = new pb::Bar(bmMain, u"barApp"_s, u"App"_s);
    barStockTrade = new pb::Bar(bmMain, u"barStockTrade"_s, u"StockTrade"_s);
    barStockTrade->addItem(btnStockSingleTrade);
    barStockTrade->addItem(btnStockMultiTrade);
    barFutureTrade = new pb::Bar(bmMain, u"barFutureTrade"_s, u"FutureTrade"_s);
    barFutureTrade->addItem(btnFutureSingleTrade);
    barFutureTrade->addItem(btnFutureMultiTrade);
    bamMain = new pb::BarApplicationMenu(this, u"bamMain"_s);
    bamMain->setBarManager(bmMain);

    rbMain = new pb::Ribbon(this, u"rbMain"_s);
    rbMain->setRibbonStyle(pb::RibbonStyle::Rs2013);
    rbMain->setColorSchemeName(u"White"_s);
    rbMain->setBarManager(bmMain);
    rbMain->setApplicationMenu(bamMain);
    rbMain->setQuickAccessToolbar(barApp);
    rbMain->setSupportNonClientDrawing(true);
    rbMain->setFocusPolicy(Qt::NoFocus);
    rtTradeManage = new pb::RibbonTab(rbMain, u"rtTradeManage"_s, u"TradeManage"_s);
    rtTradeManage->addGroup(barStockTrade);
    rtTradeManage->addGroup(barFutureTrade);
    rtQueryManage = new pb::RibbonTab(rbMain, u"rtQueryManage"_s, u"QueryManage"_s);
    rbMain->setActiveTab(rtTradeManage);
    setRibbon(rbMain);

    rsbMain = new pb::RibbonStatusBar(this, u"rsbMain"_s);
    rsbMain->setRibbon(rbMain);
    rsbMain->setFont(pbdesk::deskFont());
    setStatusBar(rsbMain);
    // With a venue the bar names it, its state and its seed, for the whole run.
    if (m_desk && m_desk->venue()) {
        // The venue's running state and the desk's journal problem feed the same status text, so
        // both signals call showVenueState.
        connect(m_desk->venue(), &desk::Venue::runningChanged, this, &TfrmPb::showVenueState);
        connect(m_desk, &desk::Desk::journalProblemChanged, this, &TfrmPb::showVenueState);
    }
    // Without a desk btnAlerts stays null, which showUnreadAlerts checks for.
    if (m_desk) {
        btnAlerts = new QToolButton(rsbMain);
        btnAlerts->setObjectName(u"btnAlerts"_s);
        btnAlerts->setAutoRaise(true);
        btnAlerts->setFocusPolicy(Qt::NoFocus);
        rsbMain->setPermanentWidget(btnAlerts);
        pb::bindHandler(btnAlerts, &QToolButton::clicked, this, &TfrmPb::btnAlertsClick);
        // Each change in the unread count rewrites the button's text and colour.
        connect(m_desk->alerts(), &desk::AlertStore::unreadCountChanged, this, &TfrmPb::showUnreadAlerts);
    }

    rpmMain = new pb::RibbonPopupMenu(this, u"rpmMain"_s);
    rpmMain->setBarManager(bmMain);
    rpmMain->setRibbon(rbMain);
    bstMain = new pb::BarScreenTipRepository(this, u"bstMain"_s);
    lfcMain = new pb::LookAndFeelController(this, u"lfcMain"_s);

    // The dock tree from kDockTree fills the body; the two pages are then found by the names used
    // in the table, so the names here and there must match.
    dmMain = pbdesk::createWorkspaceDockingManager(this);
    dsMain = pbdesk::buildFillingDockTree(body(), kDockTree, dmMain);
    pnlFutureSingleTrade = pb::dockNode<pb::DockPanel>(dsMain, u"pnlFutureSingleTrade");
    pnlFutureMultiTrade = pb::dockNode<pb::DockPanel>(dsMain, u"pnlFutureMultiTrade");

    // The width is the one kDockTree gives dsMain.
    setClientSize(1362, 741);
    retranslate();
}

void TfrmPb::FormCreate()
{
    setDisableAero(true);
    // Adds maximized to the current state rather than replacing it.
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmPb::btnFutureSingleTradeClick()
{
    // The single-trade workspace is handed the desk, null when there is none; the multi-trade one
    // below gets no desk.
    pb::createOnceAndShow(frmFutureSingleTradeMain, pnlFutureSingleTrade, pb::Embedding::AfterCreate, m_desk.data());
}

void TfrmPb::btnFutureMultiTradeClick()
{
    pb::createOnceAndShow(frmFutureMultiTradeMain, pnlFutureMultiTrade, pb::Embedding::AfterCreate);
}

void TfrmPb::btnAlertsClick()
{
    // Runs the single-trade handler first so its window exists and is embedded; the null check
    // covers a global that is still empty afterwards.
    btnFutureSingleTradeClick();
    if (frmFutureSingleTradeMain)
        frmFutureSingleTradeMain->showAlerts();
}

void TfrmPb::showUnreadAlerts()
{
    // Without a desk there is no button; the guarded desk may also have gone away since.
    if (!btnAlerts || !m_desk)
        return;
    const int unread = m_desk->alerts()->unreadCount();
    // With 3 unread the text reads "Alerts: 3 unread" (tr's %n plural form) in bold red; with 0 it
    // is plain "Alerts" and the style is cleared.
    btnAlerts->setText(unread ? tr("Alerts: %n unread", nullptr, unread) : tr("Alerts"));
    btnAlerts->setStyleSheet(unread ? u"color: #c00000; font-weight: bold;"_s : QString());
    btnAlerts->setToolTip(tr("Warnings and errors not yet seen; click to open the Alerts panel"));
    rsbMain->setPermanentWidget(btnAlerts); // its width follows its text
}

void TfrmPb::changeEvent(QEvent *event)
{
    // Captions are redone before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    pb::RibbonForm::changeEvent(event);
}

void TfrmPb::retranslate()
{
    for (const RibbonWords &def : kTabWords)
        (this->*def.tab)->setCaption(tr(def.word));
    for (const BarWords &def : kBarWords)
        (this->*def.bar)->setCaption(tr(def.word));
    // One translated word serves as the button's caption, its hint and, for futures buttons, its
    // page's caption.
    for (const ButtonWords &def : kButtonWords) {
        const QString word = tr(def.word);
        (this->*def.button)->setCaption(word);
        (this->*def.button)->setHint(word);
        if (def.page)
            (this->*def.page)->setCaption(word);
    }
    // The status-bar texts also go through tr, so they are rebuilt with the rest.
    showVenueState();
    showUnreadAlerts();
}

void TfrmPb::showVenueState()
{
    // Without a desk the permanent text is left as it was.
    if (m_desk)
        rsbMain->setPermanentText(pbdesk::venueStateText(m_desk));
}
