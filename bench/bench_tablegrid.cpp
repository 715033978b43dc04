// How the table grid copes with the entrust grid's 117 columns over many rows:
// binding, the first paint, and painting frame by frame while scrolling down
// and across. Run by hand (QT_QPA_PLATFORM=offscreen works); prints a table of
// timings in milliseconds.
//
//   bench_tablegrid [rows]      default 50000

#include "forms/common/uCommonGridForm.h"
#include "platform/models/MemTable.h"
#include "platform/grid/Grid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A model that makes its values up as they are asked for: the grid's own cost
// without any table behind it.
class GeneratedModel final : public QAbstractTableModel {
public:
    GeneratedModel(const QStringList &fields, int rows)
        : m_fields(fields)
        , m_rows(rows)
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_fields.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return QString::number(index.row() * 131 + index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
            return m_fields.value(section);
        return {};
    }

private:
    QStringList m_fields;
    int m_rows;
};

// Wall-clock and processor time per frame: on a busy machine the processor
// time is the steadier figure.
struct Frames {
    double total = 0;
    double worst = 0;
    double cpuTotal = 0;
    int count = 0;
    void add(double ms, double cpuMs)
    {
        total += ms;
        cpuTotal += cpuMs;
        worst = std::max(worst, ms);
        ++count;
    }
    double mean() const { return count ? total / count : 0; }
    double cpuMean() const { return count ? cpuTotal / count : 0; }
};

double cpuMs()
{
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

double elapsedMs(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// Steps a scroll bar from its minimum to its maximum, repainting the visible
// cells after each step, as a user dragging the thumb would see.
Frames scrollThrough(QTableView *table, QScrollBar *bar, int steps)
{
    Frames frames;
    bar->setValue(bar->minimum());
    table->viewport()->repaint();
    for (int i = 1; i <= steps; ++i) {
        QElapsedTimer t;
        t.start();
        const double cpuStart = cpuMs();
        bar->setValue(bar->minimum() + int(qint64(bar->maximum() - bar->minimum()) * i / steps));
        table->viewport()->repaint();
        table->horizontalHeader()->viewport()->repaint();
        frames.add(elapsedMs(t), cpuMs() - cpuStart);
    }
    return frames;
}

void run(const char *label, QAbstractItemModel *data, const QStringList &fields, double prepareMs)
{
    QWidget window;
    window.resize(1280, 720);
    auto *grid = new pb::Grid(&window, u"grdMain"_s);
    grid->setGeometry(window.rect());
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    view->setGroupByBoxVisible(false);
    new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    for (const QString &field : fields)
        (new pb::GridColumn(view, u"gvMain"_s + field))->setFieldName(field);
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);

    QElapsedTimer t;
    t.start();
    view->setDataModel(data);
    const double bindMs = elapsedMs(t);

    t.restart();
    window.show();
    QTableView *table = grid->tableView();
    table->viewport()->repaint();
    QCoreApplication::processEvents();
    const double firstPaintMs = elapsedMs(t);

    const Frames down = scrollThrough(table, table->verticalScrollBar(), 400);
    const Frames across = scrollThrough(table, table->horizontalScrollBar(), 200);

    t.restart();
    table->scrollToBottom();
    table->viewport()->repaint();
    const double jumpMs = elapsedMs(t);

    std::printf("%-10s %6d rows x %3d cols | load %7.1f | bind %5.2f | first paint %6.1f | jump to end %5.2f\n"
                "           per frame, scrolling down: mean %5.2f (cpu %5.2f) worst %6.2f; "
                "across: mean %5.2f (cpu %5.2f) worst %6.2f\n",
                label, view->model()->rowCount(), view->model()->columnCount(), prepareMs, bindMs, firstPaintMs,
                jumpMs, down.mean(), down.cpuMean(), down.worst, across.mean(), across.cpuMean(), across.worst);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 50000;
    const QStringList &fields = entrustFieldNames();

    {
        QElapsedTimer t;
        t.start();
        GeneratedModel generated(fields, rows);
        run("generated", &generated, fields, elapsedMs(t));
    }
    {
        QElapsedTimer t;
        t.start();
        pb::MemTable table;
        for (const QString &field : fields)
            table.addField(u"md"_s + field, field);
        // A few distinct texts per column, shared between rows, as real data
        // repeats codes and flags.
        QList<QStringList> stored;
        stored.reserve(rows);
        std::vector<QStringList> samples(7);
        for (int s = 0; s < 7; ++s)
            for (qsizetype c = 0; c < fields.size(); ++c)
                samples[size_t(s)] << QString::number(1000 + s * 37 + c);
        for (int r = 0; r < rows; ++r)
            stored.append(samples[size_t(r % 7)]);
        table.setStoredRows(stored);
        table.open();
        run("MemTable", &table, fields, elapsedMs(t));
    }
    return 0;
}
