/*
 * Adds export commands to the live desk's grids and runs the exports. bind keeps each bound form
 * in a guarded pointer, and exportedGrids rebuilds from them, on each call, the list of grids with
 * their action and file names; bind and retranslate both walk that list. A single grid's Export…
 * asks for a file, the day's export asks for a folder, and both go through runExport, which
 * reports to the check line or a message box when the export finishes.
 */
#include "trade/live/GridExports.h"

#include "desk/journal/DayJournal.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridExporter.h"
#include "platform/kernel/Guard.h"
#include "trade/future_single/AlertsForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/CheckLine.h"
#include "trade/live/LiveViews.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QKeySequence>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// The trading day in the names of exported files, yyyyMMdd.
QString tradingDayText()
{
    // desk::tradingDay maps the current time to its trading day, shown as yyyyMMdd.
    return desk::tradingDay(QDateTime::currentDateTime()).toString(u"yyyyMMdd"_s);
}

} // namespace

GridExports::GridExports(CheckLine *line, QWidget *window, QObject *parent)
    : QObject(parent)
    , m_line(line)
    , m_window(window)
{
}

GridExports::~GridExports() = default;

QList<GridExports::ExportedGrid> GridExports::exportedGrids() const
{
    // A form not bound, or gone, gives a null grid, which the callers skip.
    const auto grid = [](auto *form) { return form ? form->grdMain : nullptr; };
    return {
        {grid(m_entrust.data()), u"actExportEntrust", u"entrusts", true},
        {grid(m_deal.data()), u"actExportDeal", u"fills", true},
        {grid(m_undeal.data()), u"actExportUndeal", u"open-entrusts", false},
        {grid(m_position.data()), u"actExportPosition", u"positions", true},
        {grid(m_fund.data()), u"actExportFund", u"funds", true},
        {grid(m_hq.data()), u"actExportHq", u"quotes", false},
        {grid(m_alerts.data()), u"actExportAlerts", u"alerts", false},
    };
}

void GridExports::bind(const LiveViews &views, TfrmCommonGrid *entrust)
{
    // Each bind overwrites every pointer with the views' values, so a view now null clears its
    // pointer.
    m_entrust = entrust;
    m_deal = views.deal;
    m_position = views.position;
    m_fund = views.fund;
    m_hq = views.hq;
    m_alerts = views.alerts;
    // The day's export goes once into each new Undeal view's menu.
    if (views.undeal && m_undeal != views.undeal) {
        m_undeal = views.undeal;
        QTableView *table = views.undeal->grdMain->tableView();
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        actExportDay = new QAction(table);
        actExportDay->setObjectName(u"actExportDay"_s);
        table->addAction(actExportDay);
        pb::bindHandler(actExportDay, &QAction::triggered, this, &GridExports::actExportDayExecute);
    }
    for (const ExportedGrid &exported : exportedGrids()) {
        const QString name = QString::fromUtf16(exported.action);
        // A table already holding an action of this name got its Export… before and is skipped.
        if (!exported.grid || exported.grid->tableView()->findChild<QAction *>(name))
            continue;
        QTableView *table = exported.grid->tableView();
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        // After the grid's own commands (Undeal's), and before the day's export.
        QAction *before = table->actions().contains(actExportDay) ? actExportDay : nullptr;
        // A separator only when other commands come before the insertion point: on Undeal after
        // the entrust commands, on an empty table none.
        if (!table->actions().isEmpty() && table->actions().constFirst() != before) {
            auto *separator = new QAction(table);
            separator->setSeparator(true);
            table->insertAction(before, separator);
        }
        auto *action = new QAction(table);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        // Ctrl+S fires only with focus in this table, so each grid can use the same keys.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table->insertAction(before, action);
        // Guarded, so a trigger after the grid is gone does nothing.
        const QPointer<pb::Grid> grid = exported.grid;
        const QString file = QString::fromUtf16(exported.file);
        connect(action, &QAction::triggered, this, [this, grid, file] {
            pb::guarded([&] {
                if (grid)
                    exportGrid(grid, file);
            });
        });
    }
    retranslate();
}

void GridExports::exportGrid(pb::Grid *grid, const QString &file)
{
    // The suggested name is the file stem, a dash and the trading day; an empty path ends it with
    // nothing written.
    const QString path = pb::GridExporter::askSavePath(grid->window(), tr("Export"), file + u'-' + tradingDayText());
    if (!path.isEmpty())
        runExport({{grid, path}}, path);
}

void GridExports::actExportDayExecute()
{
    const QString folder = pb::GridExporter::askFolder(m_window, tr("Export the day into"));
    if (folder.isEmpty())
        return;
    QList<QPair<pb::Grid *, QString>> targets;
    // Only the bound grids marked for the day, each as stem-yyyyMMdd.csv in the chosen folder.
    for (const ExportedGrid &exported : exportedGrids())
        if (exported.ofTheDay && exported.grid)
            targets.append({exported.grid, QDir(folder).filePath(QString::fromUtf16(exported.file) + u'-'
                                                                 + tradingDayText() + u".csv"_s)});
    runExport(targets, folder);
}

void GridExports::runExport(const QList<QPair<pb::Grid *, QString>> &targets, const QString &where)
{
    QList<pb::GridExporter::Target> files;
    for (const auto &[grid, path] : targets)
        files.append({grid, path});
    // The exporter is a child of this and is released with deleteLater on finishing, since
    // finished comes from the exporter itself.
    auto *exporter = new pb::GridExporter(files, this);
    connect(exporter, &pb::GridExporter::finished, this, [this, exporter, where](pb::GridExporter::Outcome outcome) {
        exporter->deleteLater();
        pb::guarded([&] {
            // Only Failed and Written show anything; any other outcome passes in silence.
            if (outcome == pb::GridExporter::Outcome::Failed)
                pb::showMessageDialog(tr("Nothing was exported: %1").arg(exporter->errorString()));
            else if (outcome == pb::GridExporter::Outcome::Written)
                m_line->show(tr("Exported to %1").arg(QDir::toNativeSeparators(where)), false);
        });
    });
    exporter->start();
}

void GridExports::retranslate()
{
    if (actExportDay)
        actExportDay->setText(tr("Export the day…"));
    // The actions are not kept in members, so each is found again by its object name.
    for (const ExportedGrid &exported : exportedGrids()) {
        const QString name = QString::fromUtf16(exported.action);
        if (QAction *action = exported.grid ? exported.grid->tableView()->findChild<QAction *>(name) : nullptr)
            action->setText(tr("Export…"));
    }
}

} // namespace pbdesk
