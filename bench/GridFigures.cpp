/*
 * Times the entrust grid of the futures single-trade deal form against a plain QTableView over the
 * same rows, at 100 000 and 1 000 000 rows. For each scale, atScale builds one shared MemTable and
 * runs Cycles rounds, each round building a fresh window for the form and then one for the plain
 * table. cycle times binding, the first paint, Steps page scrolls and Steps column resizes into
 * GridTimings. After all rounds, the median of each list goes to the Report as our time beside the
 * plain table's, held to at most a frame.
 */
#include "GridFigures.h"

#include "DeskData.h"
#include "Floors.h"
#include "Painted.h"
#include "Report.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Create.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Each figure is a median over Cycles fresh windows; each scroll and resize figure is a median
// over Cycles × Steps paints.
constexpr int Cycles = 3;
constexpr int Steps = 5;

struct GridTimings {
    QList<Timing> bind, firstPaint, scroll, resize;
};

// One cycle on a fresh grid in a fresh window: bind, show, scroll down page by
// page, widen and narrow a column. bind returns the table view it bound.
void cycle(GridTimings &out, const QString &windowName, QWidget *window, const std::function<QTableView *()> &bind)
{
    // Set only inside bind's timed call; bind must return a view, since the scroll and resize
    // steps use it unchecked.
    QTableView *table = nullptr;
    out.bind.append(timeOf([&] { table = bind(); }));
    out.firstPaint.append(timePainted(windowName, [window] { window->show(); }));
    for (int step = 0; step < Steps; ++step)
        out.scroll.append(timePainted(windowName, [table] {
            table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }));
    QHeaderView *header = table->horizontalHeader();
    for (int step = 0; step < Steps; ++step) {
        // Alternates so the column widens and narrows: from 100 the widths run 140, 100, 140, 100,
        // 140.
        const int width = header->sectionSize(2) + (step % 2 ? -40 : 40);
        out.resize.append(timePainted(windowName, [header, width] { header->resizeSection(2, width); }));
    }
}

void atScale(Report &report, int count)
{
    const QList<QStringList> rows = entrustRows(count, 1000);
    // One table for every cycle, so it must outlive each form that binds it.
    const std::unique_ptr<pb::MemTable> data(entrustTable(rows));
    data->open();

    GridTimings ours;
    GridTimings floor;
    for (int c = 0; c < Cycles; ++c) {
        {
            QWidget window;
            window.setObjectName(u"gridWindow"_s);
            window.resize(1280, 720);
            auto *view = pb::create<TfrmFutureSingleTradeDeal>(&window);
            view->setGeometry(window.rect()); // a plain window does not align its children
            view->show();
            cycle(ours, u"gridWindow"_s, &window, [view, &data] {
                view->gvMain->setDataModel(data.get());
                return view->grdMain->tableView();
            });
            // Unbinds the shared table before the form goes with its window, so the next cycle
            // binds it afresh.
            view->gvMain->setDataModel(nullptr);
        }
        settle();
        {
            QWidget window;
            window.setObjectName(u"floorGrid"_s);
            window.resize(1280, 720);
            // The plain model gets the same rows, with a CHK column put before the entrust fields.
            RowsModel model(rows, QStringList{u"CHK"_s} + entrustFieldNames(), count);
            auto *table = new QTableView(&window);
            table->setGeometry(window.rect());
            table->verticalHeader()->hide();
            cycle(floor, u"floorGrid"_s, &window, [table, &model] {
                table->setModel(&model);
                return table;
            });
        }
        settle();
    }

    const QString group = u"entrust grid, %L1 rows"_s.arg(count);
    const QString base = u"plain QTableView"_s;
    // Every one of the four figures is held to the same frame bound.
    const Target frame = Target::atMost(Frame);
    report.addTime(group, u"bind"_s, median(ours.bind), base, median(floor.bind), frame);
    report.addTime(group, u"first paint"_s, median(ours.firstPaint), base, median(floor.firstPaint), frame);
    report.addTime(group, u"scroll a page"_s, median(ours.scroll), base, median(floor.scroll), frame);
    report.addTime(group, u"resize a column"_s, median(ours.resize), base, median(floor.resize), frame);
}

} // namespace

void gridFigures(Report &report)
{
    for (int count : {100000, 1000000})
        atScale(report, count);
}

} // namespace bench
