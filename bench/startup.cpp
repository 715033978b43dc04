// pbdesk's start-up exactly as the program runs it, watched by IdleProbe: it
// reports when the launcher is shown and the event loop idle, then quits.
//   --open-all     then opens every window and reports peak memory:
//                  "windows rss <peak MiB>"
//   --entrust N    with --open-all, then loads N entrust rows into the entrust
//                  grid and reports what they take:
//                  "rows <N> text <MiB> before <MiB> after <MiB> rss <peak MiB>"

#include "app/Startup.h"
#include "DeskData.h"
#include "DeskWindows.h"
#include "IdleProbe.h"
#include "Painted.h"
#include "platform/grid/Grid.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"

#include <QApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void loadEntrusts(int count)
{
    const QList<QStringList> rows = bench::entrustRows(count, 1000);
    pb::MemTable *table = bench::entrustTable(rows);
    table->setParent(frmFutureSingleTradeDeal);
    const double before = bench::currentRssMb();
    table->open();
    const double after = bench::currentRssMb();
    frmFutureSingleTradeDeal->gvMain->setDataModel(table);
    bench::settle();
    std::printf("rows %d text %.3f before %.3f after %.3f rss %.3f\n", count, bench::textMb(rows), before, after,
                bench::peakRssMb());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype entrustAt = args.indexOf(u"--entrust"_s);
    const int entrusts = entrustAt >= 0 ? args.value(entrustAt + 1).toInt() : 0;
    std::function<void()> then;
    if (args.contains(u"--open-all"_s)) {
        then = [entrusts] {
            bench::silenceDialogs();
            bench::openEveryWindow();
            std::printf("windows rss %.3f\n", bench::peakRssMb());
            if (entrusts > 0)
                loadEntrusts(entrusts);
            std::fflush(stdout);
            QCoreApplication::quit();
        };
    }
    bench::IdleProbe probe(then);
    return pbdesk::startUp(app);
}
