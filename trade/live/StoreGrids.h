#pragma once
// The grids of a live desk, each a view over one of its stores: Entrust
// lists every entrust (made in the Entrust panel, empty without a desk),
// Undeal the open ones, Deal the fills, Position, Fund and Hq their stores,
// Alerts the desk's alerts; the Chart follows the ticket's instrument, or the
// one double-clicked in Hq. Value changes reach the grids at most once a
// frame through a coalescing proxy, but Undeal's, whose rows follow the
// statuses at once. The bound grids' column choices join the workspace's
// layout.

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QSortFilterProxyModel;
class TfrmCommonGrid;
namespace desk {
class Desk;
} // namespace desk
namespace pb {
class GridDBTableView;
class GridTableView;
class LayoutKeeper;
} // namespace pb

namespace pbdesk {

class ChartForm;
struct LiveViews;

class StoreGrids final : public QObject {
    Q_OBJECT
public:
    // Showing desk's stores (not owned, followed by a guarded pointer).
    StoreGrids(desk::Desk *desk, QObject *parent);
    ~StoreGrids() override;
    Q_DISABLE_COPY_MOVE(StoreGrids)

    // Binds every grid of views not bound yet, each once; the chart, bound
    // first, shows instrument.
    void bind(const LiveViews &views, const QString &instrument);

    // Made as the views they belong to are bound; null before.
    TfrmCommonGrid *frmEntrust = nullptr;          // every entrust, in the Entrust panel
    pb::GridDBTableView *gvFund = nullptr;         // the Fund grid's view of the funds
    pb::GridDBTableView *gvHq = nullptr;           // the Hq grid's view of the quotes
    QSortFilterProxyModel *openEntrusts = nullptr; // what Undeal shows

public Q_SLOTS:
    // The chart, once bound, shows the instrument interCode.
    void showInstrument(const QString &interCode);

Q_SIGNALS:
    // An Hq row was double-clicked: the chart shows its instrument and wants
    // to be brought up.
    void chartWanted();

private:
    void bindEntrustGrids(const LiveViews &views);
    void bindPositionFundAndHq(const LiveViews &views);
    void bindAlertsAndChart(const LiveViews &views, const QString &instrument);
    // Shows the instrument of an Hq row in the chart.
    void chartHqRow(int row);
    // A view of store whose value changes reach the screen at most once a
    // frame; owned by this.
    QAbstractItemModel *coalesced(QAbstractItemModel *store);
    // Adds a grid's column choices to keeper under key.
    void keepColumns(pb::LayoutKeeper *keeper, pb::GridTableView *view, const QString &key, const char *title);

    QPointer<desk::Desk> m_desk;
    QPointer<QObject> m_boundDeal, m_boundUndeal, m_boundPosition, m_boundFund, m_boundHq, m_boundAlerts;
    QPointer<ChartForm> m_boundChart;
    QPointer<QObject> m_hqTable; // whose double click charts its row
};

} // namespace pbdesk
