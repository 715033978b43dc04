#pragma once
// What the futures workspace hands its live binder: the views it has made so
// far (null until made), the panel the Entrust grid is made in, and the
// layout that keeps the bound grids' column choices. None is owned.

class QWidget;
class TfrmFutureSingleTradeDeal;
class TfrmFutureSingleTradeFund;
class TfrmFutureSingleTradeHqMain;
class TfrmFutureSingleTradeOrder;
class TfrmFutureSingleTradeOrderHq;
class TfrmFutureSingleTradeOrderInputGrid;
class TfrmFutureSingleTradePosition;
class TfrmFutureSingleTradeUndeal;
namespace pb {
class LayoutKeeper;
} // namespace pb

namespace pbdesk {

class AlertsForm;
class ChartForm;

// How long quote and book updates are gathered before the screen shows them:
// one frame at 60 Hz.
constexpr int LiveFrameMs = 16;

struct LiveViews {
    TfrmFutureSingleTradeOrder *order = nullptr; // holds the ticket and the ladder
    TfrmFutureSingleTradeOrderInputGrid *ticket = nullptr;
    TfrmFutureSingleTradeOrderHq *ladder = nullptr;
    TfrmFutureSingleTradeDeal *deal = nullptr;
    TfrmFutureSingleTradeUndeal *undeal = nullptr;
    TfrmFutureSingleTradePosition *position = nullptr;
    TfrmFutureSingleTradeFund *fund = nullptr;
    TfrmFutureSingleTradeHqMain *hq = nullptr;
    AlertsForm *alerts = nullptr;
    ChartForm *chart = nullptr;
    QWidget *entrustPanel = nullptr; // empty without a desk: the Entrust grid is made in it
    pb::LayoutKeeper *layoutKeeper = nullptr;
};

} // namespace pbdesk
