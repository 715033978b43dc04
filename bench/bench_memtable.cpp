// Locate and UpdateFilters on a desk-sized instrument table (50,000 rows).

#include "platform/models/MemTable.h"

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kRows = 50000;

// InterCode like "IC000123ZJ", a Chinese name, and a market number.
QList<QStringList> instrumentRows()
{
    QList<QStringList> rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i)
        rows.append({u"IC%1ZJ"_s.arg(i, 6, 10, QLatin1Char('0')), u"合约%1"_s.arg(i),
                     QString::number(i % 8)});
    return rows;
}

} // namespace

class bench_MemTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void locate_data();
    void locate();
    void updateFilters_data();
    void updateFilters();
    void walkAllRows();

private:
    // One table shared by every slot: initTestCase fills and opens it first, and each slot leaves
    // it showing all 50,000 rows for the next.
    pb::MemTable m_table;
};

void bench_MemTable::initTestCase()
{
    m_table.addField(u"mdInterCode"_s, u"InterCode"_s);
    m_table.addField(u"mdStockName"_s, u"StockName"_s);
    m_table.addField(u"mdMarketNo"_s, u"MarketNo"_s);
    m_table.setStoredRows(instrumentRows());
    m_table.open();
    QCOMPARE(m_table.RecordCount(), kRows);
}

void bench_MemTable::locate_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    // Row 49999 formats as "IC049999ZJ", the last row, so Locate scans the whole table; the
    // lowercase text is found only because the search is case-insensitive.
    QTest::newRow("ascii, last row, other case") << u"InterCode"_s << u"ic049999zj"_s << true;
    QTest::newRow("ascii, missing") << u"InterCode"_s << u"IC999999ZJ"_s << false;
    QTest::newRow("chinese, last row") << u"StockName"_s << u"合约49999"_s << true;
    QTest::newRow("chinese, missing") << u"StockName"_s << u"合约x"_s << false;
}

void bench_MemTable::locate()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, value);
    QFETCH(bool, found);
    bool result = false;
    // First() runs inside the timed block so each iteration searches from the top instead of from
    // wherever the last match left the cursor.
    QBENCHMARK {
        m_table.First();
        result = m_table.Locate(fieldName, value, pb::loCaseInsensitive);
    }
    QCOMPARE(result, found);
}

void bench_MemTable::updateFilters_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<int>("step");
    QTest::newRow("flag off: all rows") << false << 1;
    // Step 2 adds numbers 50000, 49998, down to 2, which is 25,000 entries, matching kRows / step
    // in the check below.
    QTest::newRow("every other row listed") << true << 2;
    QTest::newRow("every row listed") << true << 1;
}

void bench_MemTable::updateFilters()
{
    QFETCH(bool, filtered);
    QFETCH(int, step);
    QBENCHMARK {
        m_table.setProgrammedFilter(filtered);
        m_table.FilterList().Clear();
        for (int number = kRows; number >= 1; number -= step)
            m_table.FilterList().Add(number);
        m_table.UpdateFilters();
    }
    // With the flag off, the filled list must leave all rows visible.
    QCOMPARE(m_table.RecordCount(), filtered ? kRows / step : kRows);
    // Turning the filter off and applying it restores every row, so walkAllRows still counts
    // 50,000.
    m_table.setProgrammedFilter(false);
    m_table.UpdateFilters();
}

void bench_MemTable::walkAllRows()
{
    // Reset inside the benchmark too, since QBENCHMARK may repeat the loop; the comparison sees
    // only the last pass.
    int walked = 0;
    QBENCHMARK {
        walked = 0;
        for (m_table.First(); !m_table.Eof(); m_table.Next())
            ++walked;
    }
    QCOMPARE(walked, kRows);
}

QTEST_MAIN(bench_MemTable)
#include "bench_memtable.moc"
