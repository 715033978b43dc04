#pragma once
// Binds the views of the futures single-trade workspace to a live desk, when
// the program runs with a venue:
// - the ticket sends its order with Enter (no cell being edited) or the Send
//   button beside it, and shows there, before anything is sent, why the desk
//   would refuse the order; a refused order is not sent;
// - the quote ladder shows the ticket's instrument: prices in its first
//   record, volumes in its second;
// - Entrust lists every entrust, Undeal the open ones (cancel from the context
//   menu or with Delete), Deal the fills, Position, Fund and Hq their stores,
//   each grid a view over the desk's table model;
// - every grid exports what it shows (context menu Export…, or Ctrl+S in the
//   grid) to CSV or XLSX, and Undeal's context menu exports the day: the
//   entrusts, fills, positions and funds, one CSV file each, named with the
//   trading day, into a folder the operator picks;
// - Alerts lists the desk's alerts, and the Chart follows the ticket's
//   instrument, or the one double-clicked in Hq, which it also opens;
// - quote and entrust updates reach the screen at most once a frame: the
//   ladder refreshes once a frame, and the grids (but Undeal, whose rows
//   follow the statuses at once) see their stores through a coalescing proxy.
// The desk core knows no widget; this is where the two meet.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAbstractItemModel;
class QAction;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTimer;
class TfrmCommonGrid;
class TfrmFutureSingleTradeMain;
namespace desk {
class Desk;
struct EntrustKey;
struct Order;
} // namespace desk
namespace pb {
class Grid;
class GridDBTableView;
class GridTableView;
} // namespace pb

class TFutureSingleTradeLiveBinder final : public QObject {
    Q_OBJECT
public:
    // How long quote updates are gathered before the ladder shows them: one
    // frame at 60 Hz.
    static constexpr int FrameMs = 16;
    // The order panel's width in live mode, so that the Send button and the
    // check have room beside the ticket; the Position panel gives it up.
    static constexpr int OrderPanelWidth = 680;

    // A child of workspace, trading on desk (not owned, followed by a guarded
    // pointer).
    TFutureSingleTradeLiveBinder(TfrmFutureSingleTradeMain *workspace, desk::Desk *desk);
    ~TFutureSingleTradeLiveBinder() override;
    Q_DISABLE_COPY_MOVE(TFutureSingleTradeLiveBinder)

    desk::Desk *desk() const;

    // Binds every view the workspace has made since the last call, each once.
    // Call before the workspace opens its saved layout: the bound grids add
    // their column choices to it.
    void bindViews();

    // Made as the views they belong to are bound; null before.
    TfrmCommonGrid *frmEntrust = nullptr; // every entrust, in the Entrust panel
    QWidget *pnlSend = nullptr;           // the order panel's free area, right of the ticket
    QPushButton *btnSend = nullptr;
    QLabel *lblOrderCheck = nullptr;               // why the ticket's order would be refused
    QAction *actCancelEntrust = nullptr;           // on the Undeal grid
    QAction *actQueryEntrust = nullptr;            // on the Undeal grid: asks the venue where it stands
    QAction *actCancelAll = nullptr;               // on the Undeal grid: every open entrust
    QAction *actCancelInstrument = nullptr;        // on the Undeal grid: those of the selected instrument
    QAction *actKillSwitch = nullptr;              // on the Undeal grid: cancels all, and stops orders while on
    QAction *actExportDay = nullptr;               // on the Undeal grid: the day's grids into a folder
    pb::GridDBTableView *gvFund = nullptr;         // the Fund grid's view of the funds
    pb::GridDBTableView *gvHq = nullptr;           // the Hq grid's view of the quotes
    QSortFilterProxyModel *openEntrusts = nullptr; // what Undeal shows

    // The order the ticket holds now (an edit under way included).
    desk::Order ticketOrder() const;

public Q_SLOTS:
    // Sends the ticket's order, unless the desk would refuse it: then only the
    // reason is shown.
    void btnSendClick();
    // Asks to cancel the entrusts selected in Undeal (the current one if none).
    void actCancelEntrustExecute();
    // Asks the venue where the selected entrusts stand (one it has not
    // answered, say); the check line says what was asked.
    void actQueryEntrustExecute();
    void actCancelAllExecute();
    // The instrument of the current Undeal row, else the ticket's.
    void actCancelInstrumentExecute();
    void actKillSwitchExecute();
    // Writes the day's entrusts, fills, positions and funds as their grids
    // show them into a folder the operator picks, one CSV file each
    // (entrusts-20261214.csv and so on), all or none.
    void actExportDayExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindOrderPanel();
    void bindEntrustGrids();
    void bindStoreGrids();
    void bindAlertsAndChart();
    // Shows the instrument of an Hq row in the chart, opening it.
    void chartHqRow(int row);
    // Gives each bound grid its Export… action (context menu and Ctrl+S), once.
    void bindExports();
    // The grids that export, each with its action's name and its file's,
    // and whether it is part of the day's export; a grid is null until bound.
    struct ExportedGrid {
        pb::Grid *grid;
        const char16_t *action;
        const char16_t *file;
        bool ofTheDay;
    };
    QList<ExportedGrid> exportedGrids() const;
    // Asks where, then writes what grid shows there.
    void exportGrid(pb::Grid *grid, const QString &file);
    // Runs an export; says where it went in the check line, or why it failed.
    void runExport(const QList<QPair<pb::Grid *, QString>> &targets, const QString &where);
    // A view of store whose value changes reach the screen at most once a
    // frame; owned by the binder.
    QAbstractItemModel *coalesced(QAbstractItemModel *store);
    // Adds a grid's column choices to the workspace's layout under key.
    void keepColumns(pb::GridTableView *view, const QString &key, const char *title);
    void placeSendArea();
    // The entrusts selected in Undeal (the current one if none), in order;
    // another seat's under its seat.
    QList<desk::EntrustKey> selectedOpenEntrusts() const;
    // Shows why the ticket's order would be refused, or nothing.
    // The venue takes orders now.
    bool venueReady() const;
    void checkTicket();
    void showCheck(const QString &text, bool problem);
    // The ladder from the quote of the ticket's instrument, now.
    void refreshLadder();
    void retranslate();

    QPointer<TfrmFutureSingleTradeMain> m_workspace;
    QPointer<desk::Desk> m_desk;
    QPointer<QObject> m_boundOrder, m_boundDeal, m_boundUndeal, m_boundPosition, m_boundFund, m_boundHq;
    QPointer<QObject> m_boundAlerts, m_boundChart;
    // The widgets whose events are filtered, compared by address only.
    const QObject *m_orderView = nullptr;
    const QObject *m_ticketGrid = nullptr;
    const QObject *m_ticketViewport = nullptr;
    const QObject *m_undealTable = nullptr;
    const QObject *m_hqTable = nullptr;
    QTimer *m_frame = nullptr; // one ladder refresh a frame
    QTimer *m_checkFrame = nullptr; // one check of the ticket a frame as the books move
    QString m_ladderInterCode; // the instrument the ladder shows
};
