#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include "platform/kernel/Create.h"
#include "forms/common/uDockingLook.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/kernel/Panel.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

#include <QEvent>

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
    {u"dxTabContainerDockSite1", DockNodeKind::TabContainer, u"dxHorizContainerDockSite2", pb::dtLeft, 520, 520, 140,
     {}, 0, false},
    {u"pnlUndeal", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Undeal"},
    {u"pnlEntrust", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Entrust"},
    {u"pnlDeal", DockNodeKind::Panel, u"dxHorizContainerDockSite2", pb::dtLeft, 840, 840, 140, u"Deal"},
    {u"dxHorizContainerDockSite1", DockNodeKind::HorizContainer, u"dxLayoutDockSite3", pb::dtTop, 237, 1348, 237},
    {u"pnlOrder", DockNodeKind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 520, 520, 237, u"Order"},
    {u"pnlPosition", DockNodeKind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 840, 840, 237, u"Position"},
    {u"pnlHq", DockNodeKind::Panel, u"dxLayoutDockSite4", pb::dtTop, 150, 185, 150, u"Hq"},
    {u"pnlFund", DockNodeKind::Panel, u"dxDockSite1", pb::dtTop, 80, 185, 80, u"Fund"},
};

struct PanelMember {
    pb::DockPanel *TfrmFutureSingleTradeMain::*member;
    const char16_t *name;
};

const PanelMember kPanels[] = {
    {&TfrmFutureSingleTradeMain::pnlFund, u"pnlFund"},
    {&TfrmFutureSingleTradeMain::pnlHq, u"pnlHq"},
    {&TfrmFutureSingleTradeMain::pnlOrder, u"pnlOrder"},
    {&TfrmFutureSingleTradeMain::pnlPosition, u"pnlPosition"},
    {&TfrmFutureSingleTradeMain::pnlUndeal, u"pnlUndeal"},
    {&TfrmFutureSingleTradeMain::pnlEntrust, u"pnlEntrust"},
    {&TfrmFutureSingleTradeMain::pnlDeal, u"pnlDeal"},
};

// The panel captions the operator reads.
struct PanelWord {
    pb::DockPanel *TfrmFutureSingleTradeMain::*panel;
    const char *word;
};

const PanelWord kPanelWords[] = {
    {&TfrmFutureSingleTradeMain::pnlFund, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Fund")},
    {&TfrmFutureSingleTradeMain::pnlHq, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Hq")},
    {&TfrmFutureSingleTradeMain::pnlOrder, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Order")},
    {&TfrmFutureSingleTradeMain::pnlPosition, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Position")},
    {&TfrmFutureSingleTradeMain::pnlUndeal, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Undeal")},
    {&TfrmFutureSingleTradeMain::pnlEntrust, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Entrust")},
    {&TfrmFutureSingleTradeMain::pnlDeal, QT_TRANSLATE_NOOP("TfrmFutureSingleTradeMain", "Deal")},
};

} // namespace

TfrmFutureSingleTradeMain::TfrmFutureSingleTradeMain(QWidget *owner)
    : pb::Form(owner)
{
    setObjectName(u"frmFutureSingleTradeMain"_s);
    setCaption(u"frmTruadeFutureMain"_s);
    setFont(deskFont());
    setClientSize(1362, 741);

    dmMain = createWorkspaceDockingManager(this);

    Panel1 = new pb::Panel(this, u"Panel1"_s);
    Panel1->setAlign(pb::Align::Client);
    dxDockSite1 = buildFillingDockTree(Panel1, kDockTree, dmMain);
    for (const PanelMember &p : kPanels)
        this->*p.member = pb::dockNode<pb::DockPanel>(dxDockSite1, p.name);
    retranslate();
}

void TfrmFutureSingleTradeMain::FormShow()
{
    showDockPanel();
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
}

void TfrmFutureSingleTradeMain::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    pb::Form::changeEvent(event);
}

void TfrmFutureSingleTradeMain::retranslate()
{
    for (const PanelWord &def : kPanelWords)
        (this->*def.panel)->setCaption(tr(def.word));
}
