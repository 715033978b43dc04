/*
 * Times the export of a 100 000-row grid. A pb::Grid is built over a RowsModel fed seven rows of
 * text, and a hand-written quoted CSV sets the floor. pb::GridExporter then writes CSV, and XLSX
 * where available, three times each. A LatencyProbe runs through every export, and the lateness of
 * all runs is pooled, so the worst wait across every file kind is reported against a frame.
 */
#include "ExportFigures.h"

#include "Floors.h"
#include "LatencyProbe.h"
#include "Report.h"
#include "desk/model/EntrustFields.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridExporter.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int Rows = 100'000;
constexpr int Columns = 20; // the entrust columns a desk keeps in view
constexpr int Runs = 3;

// A grid showing Rows rows of entrust-like text under the first Columns
// entrust fields.
struct ExportedGrid {
    std::unique_ptr<pb::Grid> grid;
    RowsModel *model = nullptr;

    ExportedGrid()
    {
        const QStringList fields = desk::entrustFieldNames().mid(0, Columns);
        QList<QStringList> rows;
        for (int r = 0; r < 7; ++r) {
            QStringList row;
            for (int c = 0; c < Columns; ++c)
                row << (c % 3 == 0 ? QString::number(1000 + r * 37 + c) : c % 3 == 1 ? u"12345.%1"_s.arg(r * 7 + c)
                                                                                     : u"深发展A, \"%1\""_s.arg(r));
            rows << row;
        }
        grid = std::make_unique<pb::Grid>(nullptr, u"grdExport"_s);
        auto *view = new pb::GridDBTableView(grid.get(), u"gvExport"_s);
        for (const QString &field : fields)
            (new pb::GridColumn(view, u"gvExport"_s + field))->setFieldName(field);
        model = new RowsModel(rows, fields, Rows);
        // Parented to the grid, so the model is deleted with it when the unique_ptr goes.
        model->setParent(grid.get());
        view->setDataModel(model);
        auto *level = new pb::GridLevel(grid.get(), u"glExport"_s, u"Export"_s);
        level->setGridView(view);
        grid->resize(800, 400);
    }
};

// Exports to path with the loop turning; the loop's lateness meanwhile is
// added to lateness.
Timing exportOnce(pb::Grid *grid, const QString &path, QList<double> *lateness)
{
    // Each run writes a fresh file rather than over the last.
    QFile::remove(path);
    LatencyProbe probe;
    QEventLoop loop;
    pb::GridExporter exporter({{grid, path}});
    // Connected before start, so a finished signal is caught whenever it comes; any outcome but
    // Written ends the benchmark.
    QObject::connect(&exporter, &pb::GridExporter::finished, &loop, [&](pb::GridExporter::Outcome outcome) {
        if (outcome != pb::GridExporter::Outcome::Written)
            qFatal("bench: the export to %s failed: %s", qPrintable(path), qPrintable(exporter.errorString()));
        loop.quit();
    });
    // The probe brackets the timed span, so its lateness covers the whole export and the loop's
    // waiting.
    probe.start();
    const Timing taken = timeOf([&] {
        exporter.start();
        loop.exec();
    });
    probe.stop();
    lateness->append(probe.lateness);
    return taken;
}

} // namespace

void exportFigures(Report &report)
{
    ExportedGrid exported;
    QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("bench: no temporary folder");

    // The floor: the model's text, quoted, straight into a file.
    const QString floorPath = folder.filePath(u"floor.csv"_s);
    const Timing floor = medianOf(
        Runs, [] {},
        [&] {
            QFile file(floorPath);
            if (!file.open(QIODevice::WriteOnly))
                qFatal("bench: cannot write %s", qPrintable(floorPath));
            QTextStream out(&file);
            const RowsModel *model = exported.model;
            for (int r = 0; r < model->rowCount(); ++r) {
                for (int c = 0; c < model->columnCount(); ++c) {
                    QString text = model->index(r, c).data().toString();
                    // Quotes every cell and doubles inner quotes: 深发展A, "3" is written as "深发展A,
                    // ""3""", and each row ends with CRLF.
                    out << (c ? "," : "") << '"' << text.replace(u'"', u"\"\""_s) << '"';
                }
                out << "\r\n";
            }
        });

    struct Kind {
        const char16_t *file;
        const char16_t *name;
    };
    QList<Kind> kinds{{u"rows.csv", u"CSV"}};
    if (pb::GridExporter::xlsxAvailable())
        kinds.append(Kind{u"rows.xlsx", u"XLSX"});
    QList<double> lateness;
    for (const Kind &kind : kinds) {
        QList<Timing> runs;
        for (int run = 0; run < Runs; ++run)
            runs << exportOnce(exported.grid.get(), folder.filePath(QString::fromUtf16(kind.file)), &lateness);
        const Timing taken = median(runs);
        report.addTime(u"export"_s,
                       u"%L1 rows of %2 columns to %3 (%L4 rows/s)"_s.arg(Rows)
                           .arg(Columns)
                           .arg(QString::fromUtf16(kind.name))
                           .arg(qRound(Rows / (taken.wallMs / 1000.0))),
                       taken, u"the model's text straight to a CSV file"_s, floor, Target());
    }
    // Percentile 1.0 is the largest lateness of every run of every kind.
    const double worst = percentile(lateness, 1.0);
    report.addTime(u"export"_s, u"the event loop's longest wait while exporting"_s, Timing{worst, worst},
                   u"none"_s, NoBase, Target::atMost(Frame));
}

} // namespace bench
