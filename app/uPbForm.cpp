#include "app/uPbForm.h"

#include "app/uFutureMultiTradeMainForm.h"
#include "platform/Create.h"
#include "platform/DockPanel.h"
#include "platform/DockSite.h"
#include "platform/DockTree.h"
#include "platform/DockingManager.h"
#include "platform/LookAndFeel.h"
#include "platform/Ribbon.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"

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

struct ButtonDef {
    pb::BarButton *TfrmPb::*member;
    const char16_t *name;
    const char16_t *caption;
    void (TfrmPb::*handler)(); // none for the stock buttons
};

const ButtonDef kButtons[] = {
    {&TfrmPb::btnStockSingleTrade, u"btnStockSingleTrade", u"StockSingleTrade", nullptr},
    {&TfrmPb::btnStockMultiTrade, u"btnStockMultiTrade", u"StockMultiTrade", nullptr},
    {&TfrmPb::btnFutureSingleTrade, u"btnFutureSingleTrade", u"FutureSingleTrade", &TfrmPb::btnFutureSingleTradeClick},
    {&TfrmPb::btnFutureMultiTrade, u"btnFutureMultiTrade", u"FutureMultiTrade", &TfrmPb::btnFutureMultiTradeClick},
};

const QFont kTahoma8(QStringLiteral("Tahoma"), 8);

} // namespace

TfrmPb::TfrmPb(QWidget *owner)
    : pb::RibbonForm(owner)
{
    setObjectName(QStringLiteral("frmPb"));
    setCaption(QStringLiteral("frmPb"));
    setFont(kTahoma8);

    bmMain = new pb::BarManager(this, QStringLiteral("bmMain"));
    bmMain->addCategory(QStringLiteral("Default"));
    bmMain->setFont(QFont(QStringLiteral("Microsoft YaHei UI"), 9));
    bmMain->setUseSystemFont(true);
    for (const ButtonDef &def : kButtons) {
        const QString caption = QString::fromUtf16(def.caption);
        auto *button = new pb::BarButton(bmMain, QString::fromUtf16(def.name), caption, caption);
        button->setCategory(QStringLiteral("Default"));
        if (def.handler)
            pb::bindHandler(button, &pb::BarButton::clicked, this, def.handler);
        this->*def.member = button;
    }
    barApp = new pb::Bar(bmMain, QStringLiteral("barApp"), QStringLiteral("App"));
    barStockTrade = new pb::Bar(bmMain, QStringLiteral("barStockTrade"), QStringLiteral("StockTrade"));
    barStockTrade->addItem(btnStockSingleTrade);
    barStockTrade->addItem(btnStockMultiTrade);
    barFutureTrade = new pb::Bar(bmMain, QStringLiteral("barFutureTrade"), QStringLiteral("FutureTrade"));
    barFutureTrade->addItem(btnFutureSingleTrade);
    barFutureTrade->addItem(btnFutureMultiTrade);
    bamMain = new pb::BarApplicationMenu(this, QStringLiteral("bamMain"));
    bamMain->setBarManager(bmMain);

    rbMain = new pb::Ribbon(this, QStringLiteral("rbMain"));
    rbMain->setRibbonStyle(pb::RibbonStyle::Rs2013);
    rbMain->setColorSchemeName(QStringLiteral("White"));
    rbMain->setBarManager(bmMain);
    rbMain->setApplicationMenu(bamMain);
    rbMain->setQuickAccessToolbar(barApp);
    rbMain->setSupportNonClientDrawing(true);
    rbMain->setFocusPolicy(Qt::NoFocus);
    rtTradeManage = new pb::RibbonTab(rbMain, QStringLiteral("rtTradeManage"), QStringLiteral("TradeManage"));
    rtTradeManage->addGroup(barStockTrade);
    rtTradeManage->addGroup(barFutureTrade);
    rtQueryManage = new pb::RibbonTab(rbMain, QStringLiteral("rtQueryManage"), QStringLiteral("QueryManage"));
    rbMain->setActiveTab(rtTradeManage);
    setRibbon(rbMain);

    rsbMain = new pb::RibbonStatusBar(this, QStringLiteral("rsbMain"));
    rsbMain->setRibbon(rbMain);
    rsbMain->setFont(kTahoma8);
    setStatusBar(rsbMain);

    rpmMain = new pb::RibbonPopupMenu(this, QStringLiteral("rpmMain"));
    rpmMain->setBarManager(bmMain);
    rpmMain->setRibbon(rbMain);
    bstMain = new pb::BarScreenTipRepository(this, QStringLiteral("bstMain"));
    lfcMain = new pb::LookAndFeelController(this, QStringLiteral("lfcMain"));

    dmMain = createWorkspaceDockingManager(this);
    dsMain = pb::buildDockTree(body(), kDockTree, dmMain);
    pb::setAlign(dsMain, pb::Align::Client);
    pnlFutureSingleTrade = dsMain->findChild<pb::DockPanel *>(QStringLiteral("pnlFutureSingleTrade"));
    pnlFutureMultiTrade = dsMain->findChild<pb::DockPanel *>(QStringLiteral("pnlFutureMultiTrade"));

    setClientSize(1362, 741);
}

void TfrmPb::FormCreate()
{
    setDisableAero(true);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmPb::btnFutureSingleTradeClick()
{
    pb::createOnceAndShow(frmFutureSingleTradeMain, pnlFutureSingleTrade, pb::Embedding::AfterCreate);
}

void TfrmPb::btnFutureMultiTradeClick()
{
    pb::createOnceAndShow(frmFutureMultiTradeMain, pnlFutureMultiTrade, pb::Embedding::AfterCreate);
}
