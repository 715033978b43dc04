/*
 * Times pb::MemTable against plain-container baselines that do the same work. The figures are
 * opening 100 000 stored entrust rows and, at three row counts, a case-insensitive Locate of the
 * last row and a filter listing every odd record number. Every result is checked after timing, and
 * a wrong one stops the program. The Locate and filter targets scale linearly with the row count,
 * from 50 ms at a million rows.
 */
#include "TableFigures.h"

#include "DeskData.h"
#include "Report.h"
#include "platform/models/MemTable.h"

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int Runs = 9;

void loading(Report &report)
{
    constexpr int Count = 100000;
    const QList<QStringList> rows = entrustRows(Count, Count);
    const std::unique_ptr<pb::MemTable> table(entrustTable(rows));
    // close() before each run makes every timed open() load the stored rows anew; it uses five
    // runs rather than Runs.
    const Timing load = medianOf(
        5, [&table] { table->close(); }, [&table] { table->open(); });
    if (table->rowCount() != Count)
        qFatal("bench: the table did not load");
    table->close();

    // Each field copied into a column of strings of its own.
    std::vector<std::vector<QString>> columns;
    const Timing floor = medianOf(
        5, [&columns] { columns.clear(); },
        [&] {
            const qsizetype fields = rows.first().size();
            // prepare clears the outer vector, so each run builds its columns and reserves their
            // room afresh.
            columns.resize(size_t(fields));
            for (std::vector<QString> &column : columns)
                column.reserve(rows.size());
            for (const QStringList &row : rows)
                for (qsizetype f = 0; f < fields; ++f)
                    columns[size_t(f)].emplace_back(row.at(f).constData(), row.at(f).size());
        });
    report.addTime(u"in-memory table"_s, u"load 100,000 × 116 text fields"_s, load, u"copy into string columns"_s,
                   floor, Target::atMost(300));
}

// Locate of the last row's code, written in lower case, and a filter that
// lists every other record, at count rows of instruments.
void atScale(Report &report, int count)
{
    const QList<QStringList> rows = instrumentRows({}, count);
    pb::MemTable table;
    for (const QString &field : {u"InterCode"_s, u"MarketNo"_s, u"StockCode"_s, u"StockName"_s})
        table.addField(u"md"_s + field, field);
    table.setStoredRows(rows);
    table.open();
    // The code is lowered so that the search must ignore case and go the whole way to the last
    // row.
    const QString key = rows.last().first().toLower();
    bool found = false;
    const Timing locate = medianOf(
        Runs, [&table] { table.First(); }, [&] { found = table.Locate(u"InterCode"_s, key, pb::loCaseInsensitive); });
    // RecNo counts from 1, so the last of count rows is record count.
    if (!found || table.RecNo() != count)
        qFatal("bench: Locate missed the last row");
    QStringList codes;
    for (const QStringList &row : rows)
        codes.append(row.first());
    qsizetype at = -1;
    const Timing locateFloor = medianOf(Runs, {}, [&] {
        at = -1;
        for (qsizetype i = 0; i < codes.size() && at < 0; ++i)
            if (codes.at(i).compare(key, Qt::CaseInsensitive) == 0)
                at = i;
    });

    const Timing filter = medianOf(
        Runs,
        [&table, count] {
            table.setProgrammedFilter(true);
            table.FilterList().Clear();
            // The odd numbers 1, 3, 5 and on up to count are filled untimed, so the timed
            // UpdateFilters only applies them.
            for (int number = 1; number <= count; number += 2)
                table.FilterList().Add(number);
        },
        [&table] { table.UpdateFilters(); });
    // Odd numbers up to count: 10 000 rows give 5 000, and (count + 1) / 2 also covers an odd
    // count.
    if (table.RecordCount() != (count + 1) / 2)
        qFatal("bench: the filter missed");
    // The listed numbers checked and kept, once each.
    const QList<int> &numbers = table.FilterList().numbers();
    std::vector<int> visible;
    const Timing filterFloor = medianOf(
        Runs, [&visible] { visible.clear(); },
        [&] {
            // One flag per record rejects out-of-range and repeated numbers; the kept entries are
            // zero-based rows.
            std::vector<bool> seen(size_t(count), false);
            for (int number : numbers) {
                if (number < 1 || number > count || seen[size_t(number - 1)])
                    continue;
                seen[size_t(number - 1)] = true;
                visible.push_back(number - 1);
            }
        });

    // Linear: the budget of 1 000 000 rows, in proportion.
    const Target target = Target::atMost(50.0 * count / 1000000);
    const QString rowsText = u"%L1 rows"_s.arg(count);
    report.addTime(u"in-memory table"_s, u"Locate, %1"_s.arg(rowsText), locate, u"scan of a string list"_s, locateFloor,
                   target);
    report.addTime(u"in-memory table"_s, u"filter every other record, %1"_s.arg(rowsText), filter,
                   u"check and keep the numbers"_s, filterFloor, target);
}

} // namespace

void tableFigures(Report &report)
{
    loading(report);
    for (int count : {10000, 100000, 1000000})
        atScale(report, count);
}

} // namespace bench
