/*
 * Makes the live desk's parts once, all sharing one check line, and binds the workspace's views to
 * them in an order each part relies on.
 */
#include "trade/live/LiveBinder.h"

#include "desk/engine/Desk.h"
#include "trade/live/CheckLine.h"
#include "trade/live/EntrustActions.h"
#include "trade/live/GridExports.h"
#include "trade/live/OrderPanelBinding.h"
#include "trade/live/StoreGrids.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace pbdesk {

// A child of the workspace, with each part a child of this, so all go with the workspace.
LiveBinder::LiveBinder(desk::Desk *desk, QWidget *workspace)
    : QObject(workspace)
    , m_desk(desk)
    , m_checkLine(new CheckLine(this))
    , m_orderPanel(new OrderPanelBinding(desk, m_checkLine, this))
    , m_entrustActions(new EntrustActions(desk, m_checkLine, m_orderPanel, this))
    , m_storeGrids(new StoreGrids(desk, this))
    , m_gridExports(new GridExports(m_checkLine, workspace, this))
{
    setObjectName(u"liveBinder"_s);
    // The chart follows the ticket's instrument.
    connect(m_orderPanel, &OrderPanelBinding::instrumentChanged, m_storeGrids, &StoreGrids::showInstrument);
    // StoreGrids' chart request is passed on as this object's own signal.
    connect(m_storeGrids, &StoreGrids::chartWanted, this, &LiveBinder::chartWanted);
}

LiveBinder::~LiveBinder() = default;

desk::Desk *LiveBinder::desk() const
{
    return m_desk;
}

void LiveBinder::bindViews(const LiveViews &views)
{
    // Without a desk, or once it is gone, nothing is bound.
    if (!m_desk)
        return;
    m_orderPanel->bind(views);
    // StoreGrids gets the instrument the order panel has just read from the ticket.
    m_storeGrids->bind(views, m_orderPanel->instrument());
    // EntrustActions binds before GridExports so the exports follow its commands in Undeal's menu;
    // GridExports takes StoreGrids' frmEntrust as it stands after StoreGrids' bind.
    m_entrustActions->bind(views);
    m_gridExports->bind(views, m_storeGrids->frmEntrust);
}

void LiveBinder::retranslate()
{
    m_orderPanel->retranslate();
    m_entrustActions->retranslate();
    m_gridExports->retranslate();
}

CheckLine *LiveBinder::checkLine() const
{
    return m_checkLine;
}

OrderPanelBinding *LiveBinder::orderPanel() const
{
    return m_orderPanel;
}

EntrustActions *LiveBinder::entrustActions() const
{
    return m_entrustActions;
}

StoreGrids *LiveBinder::storeGrids() const
{
    return m_storeGrids;
}

GridExports *LiveBinder::gridExports() const
{
    return m_gridExports;
}

} // namespace pbdesk
