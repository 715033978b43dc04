#pragma once
// Exports on a live desk: every bound grid exports what it shows (context
// menu Export…, or Ctrl+S in the grid) to CSV or XLSX, and Undeal's context
// menu exports the day: the entrusts, fills, positions and funds, one CSV
// file each, named with the trading day, into a folder the operator picks.
// The check line says where they went.

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>

class QAction;
class QWidget;
class TfrmCommonGrid;
class TfrmFutureSingleTradeDeal;
class TfrmFutureSingleTradeFund;
class TfrmFutureSingleTradeHqMain;
class TfrmFutureSingleTradePosition;
class TfrmFutureSingleTradeUndeal;
namespace pb {
class Grid;
} // namespace pb

namespace pbdesk {

class AlertsForm;
class CheckLine;
struct LiveViews;

class GridExports final : public QObject {
    Q_OBJECT
public:
    // Saying where the files went on line; the folder is asked for over
    // window (neither owned).
    GridExports(CheckLine *line, QWidget *window, QObject *parent);
    ~GridExports() override;
    Q_DISABLE_COPY_MOVE(GridExports)

    // Gives each grid of views, and entrust (the Entrust grid), its Export…,
    // once, and Undeal the day's export; call after Undeal's own commands
    // are in its menu: the exports come after them.
    void bind(const LiveViews &views, TfrmCommonGrid *entrust);

    QAction *actExportDay = nullptr; // on the Undeal grid; null before it is bound

    // The commands' words in the desk's language.
    void retranslate();

public Q_SLOTS:
    // Writes the day's entrusts, fills, positions and funds as their grids
    // show them into a folder the operator picks, one CSV file each
    // (entrusts-20261214.csv and so on), all or none.
    void actExportDayExecute();

private:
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

    CheckLine *m_line;
    QPointer<QWidget> m_window;
    QPointer<TfrmCommonGrid> m_entrust;
    QPointer<TfrmFutureSingleTradeDeal> m_deal;
    QPointer<TfrmFutureSingleTradeUndeal> m_undeal;
    QPointer<TfrmFutureSingleTradePosition> m_position;
    QPointer<TfrmFutureSingleTradeFund> m_fund;
    QPointer<TfrmFutureSingleTradeHqMain> m_hq;
    QPointer<AlertsForm> m_alerts;
};

} // namespace pbdesk
