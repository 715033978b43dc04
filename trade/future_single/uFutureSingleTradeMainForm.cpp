/*
 * Builds the futures single-trade workspace: a scrolling page that holds a fixed dock tree of
 * panels, with Alerts and Chart added only when a desk is given, plus a layout keeper and keyboard
 * actions that move the focus between panels. The constructor builds the tree and fills the panel
 * fields from it through member-pointer tables. FormShow creates each view in its panel and, for a
 * live desk, creates the LiveBinder once and passes it the views. Only after that are the grids'
 * column parts added to the layout keeper and the saved layout opened, so those parts exist when
 * it loads. One table gives both the panel captions and the Ctrl+Tab order; the captions are set
 * again whenever the language changes.
 */
#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include "desk/engine/Desk.h"
#include "forms/common/DockingLook.h"
#include "platform/docking/DockLayout.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/LayoutKeeper.h"
#include "platform/kernel/Panel.h"
#include "platform/ribbon/Ribbon.h"
#include "platform/ribbon/RibbonForm.h"
#include "trade/future_single/AlertsForm.h"
#include "trade/future_single/ChartForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/LiveBinder.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QScrollArea>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeMain> frmFutureSingleTradeMain;

namespace {

using pb::DockNodeKind;

// Top to bottom: the Fund strip, the Hq strip, the Order | Position row, and
// the Undeal/Entrust tabs beside Deal taking the rest.
const pb::DockNodeSpec kDockTree[] = {
    {u"dxDockSite1", DockNodeKind::Site, {}, pb::dtNone, 0, 1360, 739},
    {u"dxLayoutDockSite4", DockNodeKind::LayoutSite, u"dxDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite3", DockNodeKind::LayoutSite, u"dxLayoutDockSite4", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite2", DockNodeKind::LayoutSite, u"dxLayoutDockSite3", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite1", DockNodeKind::LayoutSite, u"dxLayoutDockSite2", pb::dtClient, 0, 300, 200},
    {u"dxHorizContainerDockSite2", DockNodeKind::HorizContainer, u"dxLayoutDockSite2", pb::dtClient, 0, 185, 140},
    {u"dxTabContainerDockSite1",
     DockNodeKind::TabContainer,
     u"dxHorizContainerDockSite2",
     pb::dtLeft,
     520,
     520,
     140,
     {},
     0,
     false},
    {u"pnlUndeal", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Undeal"},
    {u"pnlEntrust", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Entrust"},
    {u"pnlDeal", DockNodeKind::Panel, u"dxHorizContainerDockSite2", pb::dtLeft, 840, 840, 140, u"Deal"},
    {u"dxHorizContainerDockSite1", DockNodeKind::HorizContainer, u"dxLayoutDockSite3", pb::dtTop, 237, 1348, 237},
    {u"pnlOrder", DockNodeKind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 520, 520, 237, u"Order"},
    {u"pnlPosition", DockNodeKind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 840, 840, 237, u"Position"},
    {u"pnlHq", DockNodeKind::Panel, u"dxLayoutDockSite4", pb::dtTop, 150, 185, 150, u"Hq"},
    {u"pnlFund", DockNodeKind::Panel, u"dxDockSite1", pb::dtTop, 80, 185, 80, u"Fund"},
};

// The live desk's panels, pages of the Undeal/Entrust tabs, closed at first.
const pb::DockNodeSpec kLiveRows[] = {
    {u"pnlAlerts", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 640, 240, u"Alerts"},
    {u"pnlChart", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 640, 360, u"Chart"},
};

// Pairs a panel field with its dock node's name, so the constructor can fill every field in a
// loop; each name has to match a node in kDockTree or kLiveRows.
struct PanelMember {
    pb::DockPanel *TfrmFutureSingleTradeMain::*member;
    const char16_t *name;
};

const PanelMember kPanels[] = {
    {&TfrmFutureSingleTradeMain::pnlFund, u"pnlFund"},     {&TfrmFutureSingleTradeMain::pnlHq, u"pnlHq"},
    {&TfrmFutureSingleTradeMain::pnlOrder, u"pnlOrder"},   {&TfrmFutureSingleTradeMain::pnlPosition, u"pnlPosition"},
    {&TfrmFutureSingleTradeMain::pnlUndeal, u"pnlUndeal"}, {&TfrmFutureSingleTradeMain::pnlEntrust, u"pnlEntrust"},
    {&TfrmFutureSingleTradeMain::pnlDeal, u"pnlDeal"},
};
// Looked up only when a desk is given, because only then are kLiveRows added to the tree.
const PanelMember kLivePanels[] = {
    {&TfrmFutureSingleTradeMain::pnlAlerts, u"pnlAlerts"},
    {&TfrmFutureSingleTradeMain::pnlChart, u"pnlChart"},
};

// The entrust grids whose column choices the layout keeps, with the key of
// each in the layout file.
struct ColumnView {
    const char16_t *key;
    const char *title;
    // A function rather than a stored view: the forms are created later, in showDockPanel, so the
    // view is fetched when keepLayout runs and is null until its form exists.
    pb::GridTableView *(*view)();
};

template <class View>
pb::GridTableView *entrustView(const QPointer<View> &form)
{
    // A QPointer whose form has not been created, or has been destroyed, tests false, so this
    // gives null rather than reaching into a missing form.
    return form ? form->gvMain : nullptr;
}

// The key names the part in the layout file; keepLayout adds each part at most once and skips any
// whose form does not exist yet.
const ColumnView kColumnViews[] = {
    {u"FundColumns", QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "the columns of Fund"),
     [] { return entrustView(frmFutureSingleTradeFund); }},
    {u"HqColumns", QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "the columns of Hq"),
     [] { return entrustView(frmFutureSingleTradeHqMain); }},
    {u"DealColumns", QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "the columns of Deal"),
     [] { return entrustView(frmFutureSingleTradeDeal); }},
};
// The panel captions the operator reads, in the order Ctrl+Tab walks them.
struct PanelWord {
    pb::DockPanel *TfrmFutureSingleTradeMain::*panel;
    const char *word;
};

// Alerts and Chart come last and stay null without a desk; retranslate and focusPanel both skip
// null panels.
const PanelWord kPanelWords[] = {
    {&TfrmFutureSingleTradeMain::pnlFund, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Fund")},
    {&TfrmFutureSingleTradeMain::pnlHq, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Hq")},
    {&TfrmFutureSingleTradeMain::pnlOrder, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Order")},
    {&TfrmFutureSingleTradeMain::pnlPosition, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Position")},
    {&TfrmFutureSingleTradeMain::pnlUndeal, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Undeal")},
    {&TfrmFutureSingleTradeMain::pnlEntrust, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Entrust")},
    {&TfrmFutureSingleTradeMain::pnlDeal, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Deal")},
    {&TfrmFutureSingleTradeMain::pnlAlerts, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Alerts")},
    {&TfrmFutureSingleTradeMain::pnlChart, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Chart")},
};

struct KeyDef {
    QAction *TfrmFutureSingleTradeMain::*member;
    const char16_t *name;
    QList<QKeySequence> keys;
    // Bound to the action's triggered signal; member receives the action so the form can reach it
    // later.
    void (TfrmFutureSingleTradeMain::*handler)();
};

// Shift+Tab arrives as Backtab on some systems: both spellings are bound.
const KeyDef kKeys[] = {
    {&TfrmFutureSingleTradeMain::actNextPanel,
     u"actNextPanel",
     {QKeySequence(Qt::CTRL | Qt::Key_Tab)},
     &TfrmFutureSingleTradeMain::actNextPanelExecute},
    {&TfrmFutureSingleTradeMain::actPreviousPanel,
     u"actPreviousPanel",
     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)},
     &TfrmFutureSingleTradeMain::actPreviousPanelExecute},
    {&TfrmFutureSingleTradeMain::actOrderTicket,
     u"actOrderTicket",
     {QKeySequence(Qt::Key_F12)},
     &TfrmFutureSingleTradeMain::actOrderTicketExecute},
};

// The dock panel that holds widget, across floating windows; null if none.
pb::DockPanel *panelHolding(QWidget *widget)
{
    // Checks the widget itself first, then each parent; a null widget, such as no focus at all,
    // gives null.
    for (; widget; widget = widget->parentWidget())
        if (auto *panel = qobject_cast<pb::DockPanel *>(widget))
            return panel;
    return nullptr;
}

// Brings panel into view (its page to the front, its window up)
// and gives the focus to what it last had focused inside, else to the first
// field of it that takes Tab, else to the panel itself.
void focusDockPanel(pb::DockPanel *panel)
{
    if (auto *tabs = qobject_cast<pb::TabContainerDockSite *>(panel->parentNode()))
        tabs->setActiveChildIndex(int(tabs->dockChildren().indexOf(panel)));
    // The window it lives in: the workspace's, or a floating one.
    panel->window()->raise();
    panel->window()->activateWindow();
    // The child that last had the focus inside the panel; it is passed over when hidden, because
    // focusing a hidden widget would leave the keys nowhere visible.
    QWidget *target = panel->focusWidget();
    if (!target || !target->isVisible()) {
        target = panel;
        // Walks the focus chain from the panel until it comes back round to it, and takes the
        // first visible, enabled descendant that accepts Tab; if there is none, the panel itself
        // takes the focus.
        for (QWidget *w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
            if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
    }
    // Gives the focus with the shortcut reason, because this runs from the panel-switching keys.
    target->setFocus(Qt::ShortcutFocusReason);
}

} // namespace

TfrmFutureSingleTradeMain::TfrmFutureSingleTradeMain(QWidget *owner, desk::Desk *desk)
    : pb::Form(owner)
    , m_desk(desk)
{
    setObjectName(u"frmFutureSingleTradeMain"_s);
    setCaption(u"frmTruadeFutureMain"_s);
    setFont(pbdesk::deskFont());
    setClientSize(1362, 741);

    // The docking manager has to exist before buildFillingDockTree, which is given it.
    dmMain = pbdesk::createWorkspaceDockingManager(this);

    // Where the workspace gets less room than its panels need (a laptop
    // screen at 200 %), the page scrolls instead of the lower rows giving way.
    scrPanel1 = new QScrollArea(this);
    scrPanel1->setObjectName(u"scrPanel1"_s);
    scrPanel1->setFrameShape(QFrame::NoFrame);
    scrPanel1->setWidgetResizable(true);
    pb::setAlign(scrPanel1, pb::Align::Client);
    Panel1 = new pb::Panel(scrPanel1, u"Panel1"_s);
    // With this minimum, a viewport smaller than the panels need makes the scroll area scroll
    // instead of squeezing the panels.
    Panel1->setMinimumSize(MinimumPanelsSize);
    scrPanel1->setWidget(Panel1);
    // The design tree is copied so the live rows can be appended; they can go at the end because
    // their parent, dxTabContainerDockSite1, is already defined earlier in the list.
    std::vector<pb::DockNodeSpec> tree(std::begin(kDockTree), std::end(kDockTree));
    if (m_desk)
        tree.insert(tree.end(), std::begin(kLiveRows), std::end(kLiveRows));
    dxDockSite1 = pbdesk::buildFillingDockTree(Panel1, tree, dmMain);
    for (const PanelMember &p : kPanels)
        this->*p.member = pb::dockNode<pb::DockPanel>(dxDockSite1, p.name);
    if (m_desk) {
        for (const PanelMember &p : kLivePanels) {
            this->*p.member = pb::dockNode<pb::DockPanel>(dxDockSite1, p.name);
            // Closed in the design too, so that resetting the layout closes it again.
            dxDockSite1->setPanelShown(this->*p.member, false);
        }
    }

    // A live desk shows other grids: its layout is kept apart.
    layoutKeeper = new pb::LayoutKeeper(this, pbdesk::deskLayoutFile(),
                                        m_desk ? u"FutureSingleTradeLive"_s : u"FutureSingleTrade"_s);
    // Only the dock arrangement is registered here; the grid column parts are added in keepLayout,
    // once their views exist.
    layoutKeeper->addPart(pb::dockLayoutPart(dxDockSite1, tr("the panels")));
    dxDockSite1->setLayoutKeeper(layoutKeeper);
    // Layout messages appear in the ribbon status bar when the form has one, and are dropped
    // otherwise.
    connect(layoutKeeper, &pb::LayoutKeeper::message, this, [this](const QString &text) {
        if (pb::RibbonStatusBar *bar = pb::ribbonStatusBarOf(this))
            bar->showMessage(text, pbdesk::LayoutMessageMs);
    });
    // Sets the panel captions now that the panels exist; liveBinder is still null at this point,
    // so only the captions change.
    retranslate();

    for (const KeyDef &def : kKeys) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromUtf16(def.name));
        action->setShortcuts(def.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        // Each action is added to the form with a window-wide shortcut context, so its keys work
        // from whichever widget of the window has the focus.
        pb::bindHandler(action, &QAction::triggered, this, def.handler);
        this->*def.member = action;
    }
}

// The views have to be created first: keepLayout looks them up, and the saved layout has to open
// after their column parts are added.
void TfrmFutureSingleTradeMain::FormShow()
{
    showDockPanel();
    keepLayout();
}

void TfrmFutureSingleTradeMain::keepLayout()
{
    for (const ColumnView &entry : kColumnViews) {
        const QString key = QString::fromUtf16(entry.key);
        if (pb::GridTableView *view = entry.view(); view && !layoutKeeper->hasPart(key))
            layoutKeeper->addPart(pb::columnLayoutPart(view, key, tr(entry.title)));
    }
    // std::exchange returns the old flag and sets it, so the saved layout opens only on the first
    // call; later calls only add column parts for views that have appeared since.
    if (!std::exchange(m_layoutOpened, true))
        layoutKeeper->openSavedLayout();
}

void TfrmFutureSingleTradeMain::showDockPanel()
{
    using pb::Embedding;
    pb::createOnceAndShow(frmFutureSingleTradeFund, pnlFund, Embedding::AfterCreate);
    pb::createOnceAndShow(frmFutureSingleTradeHqMain, pnlHq, Embedding::AfterCreate);
    pb::createOnceAndShow(frmFutureSingleTradeOrder, pnlOrder, Embedding::AfterCreate);
    pb::createOnceAndShow(frmFutureSingleTradePosition, pnlPosition, Embedding::AfterCreate);
    pb::createOnceAndShow(frmFutureSingleTradeUndeal, pnlUndeal, Embedding::AfterCreate);
    pb::createOnceAndShow(frmFutureSingleTradeDeal, pnlDeal, Embedding::AfterCreate);
    // Without a desk, the workspace has only the six base views.
    if (!m_desk)
        return;
    pb::createOnceAndShow(alertsForm, pnlAlerts, Embedding::AfterCreate);
    pb::createOnceAndShow(chartForm, pnlChart, Embedding::AfterCreate);
    // The binder is created, connected and given the wider order panel only once; the views are
    // handed to it again on every show.
    if (!liveBinder) {
        liveBinder = new pbdesk::LiveBinder(m_desk, this);
        pb::bindHandler(liveBinder, &pbdesk::LiveBinder::chartWanted, this, &TfrmFutureSingleTradeMain::showChart);
        widenOrderPanel();
    }
    // The ticket and ladder forms are not created here and are passed as they currently stand.
    pbdesk::LiveViews views;
    views.order = frmFutureSingleTradeOrder;
    views.ticket = frmFutureSingleTradeOrderInputGrid;
    views.ladder = frmFutureSingleTradeOrderHq;
    views.deal = frmFutureSingleTradeDeal;
    views.undeal = frmFutureSingleTradeUndeal;
    views.position = frmFutureSingleTradePosition;
    views.fund = frmFutureSingleTradeFund;
    views.hq = frmFutureSingleTradeHqMain;
    views.alerts = alertsForm;
    views.chart = chartForm;
    views.entrustPanel = pnlEntrust;
    views.layoutKeeper = layoutKeeper;
    liveBinder->bindViews(views);
}

void TfrmFutureSingleTradeMain::widenOrderPanel()
{
    // The two panels' design extents are shared out so the order panel gets OrderPanelWidth and
    // Position gets the rest, keeping the row the same width. For example, extents of 520 and 840
    // with a width of 680 leave a spare of 680, so each panel gets 680; if the spare is zero or
    // less, both panels keep their extents.
    const int spare = pnlOrder->designExtent() + pnlPosition->designExtent() - pbdesk::LiveBinder::OrderPanelWidth;
    if (spare > 0) {
        pnlOrder->setExtent(pbdesk::LiveBinder::OrderPanelWidth);
        pnlPosition->setExtent(spare);
    }
}

void TfrmFutureSingleTradeMain::actNextPanelExecute()
{
    focusPanel(1);
}

void TfrmFutureSingleTradeMain::actPreviousPanelExecute()
{
    focusPanel(-1);
}

void TfrmFutureSingleTradeMain::actOrderTicketExecute()
{
    if (!frmFutureSingleTradeOrderInputGrid)
        return; // the order panel has not been shown yet
    // A closed panel is shown again before it is focused, so F12 always reaches the ticket.
    if (pnlOrder->isClosed())
        pnlOrder->show();
    focusDockPanel(pnlOrder);
    // The order is started only after the focus is in the panel.
    frmFutureSingleTradeOrderInputGrid->beginOrder();
}

void TfrmFutureSingleTradeMain::showAlerts()
{
    // Null without a desk, because the live panels are looked up only then.
    if (!pnlAlerts)
        return;
    // Undoes the closed-at-first state set in the constructor, then brings the panel forward.
    dxDockSite1->setPanelShown(pnlAlerts, true);
    focusDockPanel(pnlAlerts);
}

void TfrmFutureSingleTradeMain::showChart()
{
    // Null without a desk, as for Alerts.
    if (!pnlChart)
        return;
    dxDockSite1->setPanelShown(pnlChart, true);
    focusDockPanel(pnlChart);
}

void TfrmFutureSingleTradeMain::changeEvent(QEvent *event)
{
    // Captions are set again before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    pb::Form::changeEvent(event);
}

void TfrmFutureSingleTradeMain::retranslate()
{
    for (const PanelWord &def : kPanelWords)
        if (pb::DockPanel *panel = this->*def.panel)
            panel->setCaption(tr(def.word));
    // The binder's own texts follow the language as well, once it exists.
    if (liveBinder)
        liveBinder->retranslate();
}

void TfrmFutureSingleTradeMain::focusPanel(int step)
{
    QList<pb::DockPanel *> open;
    // Only panels that exist and are open are walked, in kPanelWords order.
    for (const PanelWord &def : kPanelWords)
        if (pb::DockPanel *panel = this->*def.panel; panel && !panel->isClosed())
            open << panel;
    if (open.isEmpty())
        return;
    const int count = int(open.size());
    // Gives -1 when the focus is in no open listed panel, or there is no focus at all.
    const int current = int(open.indexOf(panelHolding(QApplication::focusWidget())));
    // The modulo is taken twice because C++ % keeps the sign of a negative operand. For example,
    // with 5 open panels and the focus in the first, step -1 gives ((0-1)%5+5)%5 = 4, the last
    // panel. With no current panel, step 1 starts at the first panel and step -1 at the last.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    focusDockPanel(open.at(next));
}
