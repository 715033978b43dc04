// The in-memory table: cursor, locate, record-number filter, width cut, and
// the model that views and lists see.

#include "platform/models/MemTable.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using pb::MemTable;

namespace {

// Five stored records of AssetId, AssetName and ProductId. ProductId 100 is on records 1 to 3, so
// a search for it returns several record numbers.
const QList<QStringList> kAssetUnits = {
    {u"1001"_s, u"单元1"_s, u"100"_s}, {u"1002"_s, u"单元2"_s, u"100"_s}, {u"1003"_s, u"单元3"_s, u"100"_s},
    {u"1004"_s, u"单元4"_s, u"101"_s}, {u"1005"_s, u"单元5"_s, u"102"_s},
};

// Four records of InterCode, MarketNo, StockCode and StockName. Records 2 and 3 share MarketNo
// "1", so a locate on that value shows whether the search starts at the top or at the cursor.
const QList<QStringList> kInstruments = {
    {u"000001SZ"_s, u"2"_s, u"000001"_s, u"深发展A"_s},
    {u"609570SH"_s, u"1"_s, u"609570"_s, u"汇澜科技"_s},
    {u"600571SH"_s, u"1"_s, u"600571"_s, u"信雅达"_s},
    {u"IC1609ZJ"_s, u"7"_s, u"IC1609"_s, u"IC1609"_s},
};

// The visible values of one column, top to bottom.
QStringList column(const MemTable &table, const QString &fieldName)
{
    // The loop runs up to RecordCount and reads by visible row, so after a filter it returns only
    // the rows the filter shows, in their shown order.
    QStringList values;
    for (int row = 0; row < table.RecordCount(); ++row)
        values.append(table.value(row, fieldName));
    return values;
}

// Turns "3,1" into {3, 1}. Empty parts are dropped, so an empty string gives an empty list, and
// toInt turns a part that is not a number into 0.
QList<int> numbers(const QString &text)
{
    QList<int> result;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        result.append(part.trimmed().toInt());
    return result;
}

// A table with an item-model tester watching it for its whole life.
struct TestTable {
    // Fields are added with object name "md" plus the field name and then given stored rows. The
    // tester is attached before open(), so the reset that opening causes is checked too.
    explicit TestTable(const QStringList &fieldNames, const QList<QStringList> &rows, bool open = true)
    {
        for (const QString &name : fieldNames)
            table.addField(u"md"_s + name, name);
        // Rows are stored field by field in declared order. A row shorter than the field list
        // leaves its last fields absent.
        table.setStoredRows(rows);
        tester = std::make_unique<QAbstractItemModelTester>(&table,
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        if (open)
            table.open();
    }
    MemTable table;
    // Declared after the table, so the tester is destroyed first and never watches a
    // half-destroyed model.
    std::unique_ptr<QAbstractItemModelTester> tester;
};

// Passing false leaves the table closed, which closedTable needs.
std::unique_ptr<TestTable> assetTable(bool open = true)
{
    return std::make_unique<TestTable>(QStringList{u"AssetId"_s, u"AssetName"_s, u"ProductId"_s}, kAssetUnits, open);
}

// What the table must do, written out plainly: every record copied on each
// filter, every search a straight scan of folded copies.
class ReferenceTable {
public:
    // All records start visible, unfiltered, with the cursor on the first one.
    ReferenceTable(int fieldCount, const QList<QStringList> &rows)
        : m_fieldCount(fieldCount)
    {
        for (const QStringList &row : rows)
            m_records.append(row);
        showAll();
        first();
    }

    // Bof is always true after First. On an empty view the position is -1 and Eof is also set.
    void first()
    {
        m_current = m_visible.isEmpty() ? -1 : 0;
        m_bof = true;
        m_eof = m_visible.isEmpty();
    }
    // On the last row, Next only sets Eof and keeps the position. For example, with five rows the
    // position stays 4, the same as the table in walkRows.
    void next()
    {
        if (m_eof)
            return;
        m_bof = false;
        if (m_current + 1 < m_visible.size())
            ++m_current;
        else
            m_eof = true;
    }
    // A plain, case-sensitive comparison of whole values. It returns the visible position, not the
    // record number, and it never moves the cursor.
    int find(int field, const QString &value) const
    {
        for (int row = 0; row < m_visible.size(); ++row)
            if (cell(row, field) == value)
                return row;
        return -1;
    }
    // Both sides are lowered with the default locale, so a change made with QLocale::setDefault
    // changes what matches. On a miss, the position and both flags stay as they were.
    bool locate(int field, const QString &value)
    {
        // A default-constructed QLocale follows the current default locale, which initTestCase and
        // cleanup set to English.
        const QLocale locale;
        for (int row = 0; row < m_visible.size(); ++row) {
            if (locale.toLower(cell(row, field)) == locale.toLower(value)) {
                m_current = row;
                m_bof = m_eof = false;
                return true;
            }
        }
        return false;
    }
    // Rows outside the view are ignored, as the table ignores them. The visible row is mapped to
    // its record, so the write reaches that record even under a filter.
    void setValue(int row, int field, const QString &value)
    {
        if (row >= 0 && row < m_visible.size())
            m_records[m_visible[row]][field] = value.left(MemTable::DefaultWidth); // ASCII only here
    }
    // With the flag off, the list is emptied and every record is shown again. With it on, the list
    // is followed in order, dropping numbers outside 1..count and repeats. For example, {0, 2, 5,
    // 2, 99} over 40 records shows records 2 and 5. Either way the cursor goes back to the top.
    void updateFilters()
    {
        if (!m_flag) {
            m_list.clear();
            showAll();
        } else {
            m_visible.clear();
            for (int number : std::as_const(m_list))
                if (number >= 1 && number <= m_records.size() && !m_visible.contains(number - 1))
                    m_visible.append(number - 1);
            m_applied = true;
        }
        first();
    }

    // Public so the random run can set them directly, as it does through setProgrammedFilter and
    // FilterList on the table. Neither changes the view until updateFilters.
    bool m_flag = false;
    QList<int> m_list;

    int current() const { return m_current; }
    // An empty view reports both Bof and Eof, whatever the flags hold.
    bool bof() const { return m_bof || m_visible.isEmpty(); }
    bool eof() const { return m_eof || m_visible.isEmpty(); }
    // Returns 0 with no current row. Under an applied filter it returns the position plus one:
    // with list {3, 1} and the cursor on the second row, this gives 2, not record 1.
    int recNo() const
    {
        if (m_current < 0)
            return 0;
        return m_applied ? m_current + 1 : m_visible[m_current] + 1;
    }
    int count() const { return int(m_visible.size()); }
    // QStringList::value gives an empty string for an index past the row's end, so an absent field
    // reads as empty, as on the table.
    QString cell(int row, int field) const { return m_records[m_visible[row]].value(field); }

private:
    // Maps each position to the record of the same index and marks the view as unfiltered.
    void showAll()
    {
        m_visible.clear();
        for (int i = 0; i < m_records.size(); ++i)
            m_visible.append(i);
        m_applied = false;
    }

    int m_fieldCount;
    QList<QStringList> m_records;
    QList<int> m_visible;
    // Set only when a filter list has been applied. It tells recNo to count positions.
    bool m_applied = false;
    // Matches a table that is not yet positioned: no row, with both Bof and Eof set.
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
};

} // namespace

// Each slot checks one behaviour. A slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class tst_MemTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void openLoadsStoredRows();
    void walkRows();
    void locate_data();
    void locate();
    void locateFollowsLocale();
    void findRowSeesEveryChange();
    void recordNumbersWhere_data();
    void recordNumbersWhere();
    void filter_data();
    void filter();
    void filterOffAgainShowsAllRows();
    void filterSetButNotApplied();
    void filterChangesNothingBeforeUpdate();
    void closedTable();
    void modelFollowsTable();
    void setDataEmitsDataChanged();
    void fields();
    void currentRowChanged();
    void placesInTheCodePage_data();
    void placesInTheCodePage();
    void fitToWidth_data();
    void fitToWidth();
    void everyWriteIsCut();
    void randomOperationsMatchReference();
};

// Letter case follows the user's locale: the cases are written for English.
void tst_MemTable::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_MemTable::cleanup()
{
    // locateFollowsLocale switches to Turkish. Restoring English after every test keeps later case
    // folding from using Turkish rules.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_MemTable::openLoadsStoredRows()
{
    auto t = assetTable();
    MemTable &table = t->table;
    QVERIFY(table.isOpen());
    QCOMPARE(table.RecordCount(), 5);
    QCOMPARE(column(table, u"AssetId"_s), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s, u"1004"_s, u"1005"_s}));
    // Opening puts the cursor on the first row with Bof set and Eof clear.
    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(table.RecNo(), 1);
    QVERIFY(table.Bof());
    QVERIFY(!table.Eof());
    QCOMPARE(table.fieldNames(), (QStringList{u"AssetId"_s, u"AssetName"_s, u"ProductId"_s}));
    // Stored rows carry the declared fields only: RecId is the table's own.
    QCOMPARE(table.storedRows(), kAssetUnits);
    // RecId takes model column 0, so the declared fields start at column 1 and AssetName, the
    // second, is at column 2. An unknown name gives -1.
    QCOMPARE(table.fieldColumn(MemTable::RecIdField), 0);
    QCOMPARE(table.fieldColumn(u"AssetName"_s), 2);
    QCOMPARE(table.fieldColumn(u"Nope"_s), -1);
}

void tst_MemTable::walkRows()
{
    auto t = assetTable();
    MemTable &table = t->table;
    QList<int> recNos;
    // The loop stops once Next on the last row sets Eof, so each of the five record numbers is
    // collected exactly once.
    for (table.First(); !table.Eof(); table.Next())
        recNos.append(table.RecNo());
    QCOMPARE(recNos, (QList<int>{1, 2, 3, 4, 5}));
    // Past the last row the cursor stays on it.
    QCOMPARE(table.currentRow(), 4);
    QCOMPARE(table.value(table.currentRow(), u"AssetId"_s), u"1005"_s);
    QVERIFY(!table.Bof());
    // A second Next at Eof leaves the cursor on row 4.
    table.Next();
    QCOMPARE(table.currentRow(), 4);
    QVERIFY(table.Eof());
    table.First();
    QVERIFY(table.Bof());
    QVERIFY(!table.Eof());
    QCOMPARE(table.RecNo(), 1);
}

void tst_MemTable::locate_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("startRow");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("options");

    // In every row, recNo is the RecNo expected after Locate: the found record's number, or
    // startRow plus one when the search fails and the cursor stays.
    const int ci = pb::loCaseInsensitive;
    QTest::newRow("exact") << u"InterCode"_s << u"600571SH"_s << 0 << true << 3 << ci;
    QTest::newRow("lower case") << u"InterCode"_s << u"ic1609zj"_s << 0 << true << 4 << ci;
    QTest::newRow("mixed case") << u"InterCode"_s << u"Ic1609Zj"_s << 1 << true << 4 << ci;
    // Without loPartialKey, "6005" does not match "600571", so the cursor stays on row 1 and RecNo
    // is 2.
    QTest::newRow("prefix only") << u"StockCode"_s << u"6005"_s << 1 << false << 2 << ci;
    QTest::newRow("longer than value") << u"StockCode"_s << u"6005711"_s << 2 << false << 3 << ci;
    // Starting on row 3, the search still finds record 2. Locate searches from the top, not from
    // the cursor.
    QTest::newRow("first of several") << u"MarketNo"_s << u"1"_s << 3 << true << 2 << ci;
    QTest::newRow("chinese") << u"StockName"_s << u"信雅达"_s << 0 << true << 3 << ci;
    // Case folding lowers only the Latin letter, so "深发展a" matches the stored "深发展A" on record 1.
    QTest::newRow("latin letter among chinese") << u"StockName"_s << u"深发展a"_s << 3 << true << 1 << ci;
    QTest::newRow("missing, cursor stays") << u"InterCode"_s << u"102"_s << 2 << false << 3 << ci;
    // No InterCode cell is empty, so an empty value matches nothing.
    QTest::newRow("empty value") << u"InterCode"_s << QString() << 1 << false << 2 << ci;
    QTest::newRow("unknown field") << u"Nope"_s << u"1"_s << 1 << false << 2 << ci;
    // With loPartialKey, "6005" matches the start of "600571" on record 3.
    QTest::newRow("partial key") << u"StockCode"_s << u"6005"_s << 0 << true << 3 << (ci | pb::loPartialKey);
    QTest::newRow("partial key, whole value")
        << u"InterCode"_s << u"ic1609zj"_s << 0 << true << 4 << (ci | pb::loPartialKey);
    // Without loCaseInsensitive, the lower-case code does not match "IC1609ZJ", and the cursor
    // stays on row 1.
    QTest::newRow("case kept without option") << u"InterCode"_s << u"ic1609zj"_s << 1 << false << 2 << 0;
    QTest::newRow("exact without option") << u"InterCode"_s << u"IC1609ZJ"_s << 1 << true << 4 << 0;
    // The fifth record added in locate holds "école", which "ÉCOLE" reaches only through folding
    // the accented capital.
    QTest::newRow("accented capitals, locale folding") << u"StockName"_s << u"ÉCOLE"_s << 0 << true << 5 << ci;
    // "écol" is only the start of "école", and loPartialKey is not set, so the search fails and
    // the cursor stays on row 0.
    QTest::newRow("accented, not a prefix") << u"StockName"_s << u"écol"_s << 0 << false << 1 << ci;
}

void tst_MemTable::locate()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, value);
    QFETCH(int, startRow);
    QFETCH(bool, found);
    QFETCH(int, recNo);
    QFETCH(int, options);

    // A fifth record is appended to the instruments to give the accented cases a target.
    TestTable t({u"InterCode"_s, u"MarketNo"_s, u"StockCode"_s, u"StockName"_s},
                kInstruments + QList<QStringList>{{u"X"_s, u"9"_s, u"X"_s, u"école"_s}});
    t.table.setCurrentRow(startRow);
    // Finding the row alone leaves the cursor where it is.
    QCOMPARE(t.table.findRow(fieldName, value, pb::LocateOptions(options)), found ? recNo - 1 : -1);
    QCOMPARE(t.table.currentRow(), startRow);
    QCOMPARE(t.table.Locate(fieldName, value, pb::LocateOptions(options)), found);
    QCOMPARE(t.table.RecNo(), recNo);
    // Each case starts on a real row, so neither a hit nor a miss leaves the cursor past the end.
    QVERIFY(!t.table.Eof());
}

void tst_MemTable::locateFollowsLocale()
{
    // The third value starts with a dotless ı, which only Turkish folding pairs with a capital I.
    TestTable t({u"InterCode"_s}, {{u"000001SZ"_s}, {u"IC1609ZJ"_s}, {u"ıc1609zj"_s}});
    MemTable &table = t.table;
    // In English, "IC1609ZJ" lowers to "ic1609zj", and the third value lowers to something else,
    // so record 2 is the only match.
    QVERIFY(table.Locate(u"InterCode"_s, u"ic1609zj"_s, pb::loCaseInsensitive));
    QCOMPARE(table.RecNo(), 2);

    // In Turkish a capital I is a dotless i, so "IC1609ZJ" no longer reads as "ic1609zj".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    table.First();
    // In Turkish, "IC1609ZJ" now lowers to a dotless form that differs from "ic1609zj", and the
    // miss leaves the cursor on record 1.
    QVERIFY(!table.Locate(u"InterCode"_s, u"ic1609zj"_s, pb::loCaseInsensitive));
    QCOMPARE(table.RecNo(), 1);
    // "ıC1609ZJ" folds to the dotless form shared by records 2 and 3. The search runs from the
    // top, so the first of them, record 2, is found.
    QVERIFY(table.Locate(u"InterCode"_s, u"ıC1609ZJ"_s, pb::loCaseInsensitive));
    QCOMPARE(table.RecNo(), 2);
}

// findRow remembers its last answer a field; no change to the table may leave
// it answering from before.
void tst_MemTable::findRowSeesEveryChange()
{
    auto t = assetTable();
    MemTable &table = t->table;
    // The repeated call must give the same position as the first, when the answer can be
    // remembered.
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 3);
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 3);

    // Row 1 now also holds "1004", so the earlier row wins.
    table.setValue(1, u"AssetId"_s, u"1004"_s); // an earlier row now holds it
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 1);
    // Model column 1 is AssetId, because column 0 is RecId. Restoring "1002" through setData must
    // bring the answer back to row 3.
    QVERIFY(table.setData(table.index(1, 1), u"1002"_s));
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 3);

    // The list {5, 4} shows record 5 and then record 4, so "1004" is at visible position 1.
    table.setProgrammedFilter(true);
    table.FilterList().Add(5);
    table.FilterList().Add(4);
    table.UpdateFilters();
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 1); // its place among the visible rows

    // A closed table has no rows to search.
    table.close();
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), -1);
    // A single record with a single field, loaded on the next open.
    table.setStoredRows({{u"1004"_s}});
    table.open();
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s), 0);

    // Digits match only themselves, with letter case ignored or not.
    QCOMPARE(table.findRow(u"AssetId"_s, u"1004"_s, pb::loCaseInsensitive), 0);
    // loPartialKey lets "100" match the start of "1004". The next line, without it, finds nothing.
    QCOMPARE(table.findRow(u"AssetId"_s, u"100"_s, pb::loCaseInsensitive | pb::loPartialKey), 0);
    QCOMPARE(table.findRow(u"AssetId"_s, u"100"_s, pb::loCaseInsensitive), -1);
}

void tst_MemTable::recordNumbersWhere_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("numbers");
    // recordNumbersWhere returns 1-based record numbers over all stored records, in stored order,
    // with an exact, case-sensitive match. The filter and the cursor have no effect.
    QTest::newRow("several, in stored order") << u"ProductId"_s << u"100"_s << QList<int>{1, 2, 3};
    QTest::newRow("hidden by the filter") << u"ProductId"_s << u"102"_s << QList<int>{5};
    QTest::newRow("none") << u"ProductId"_s << u"103"_s << QList<int>{};
    QTest::newRow("no prefix match") << u"ProductId"_s << u"10"_s << QList<int>{};
    QTest::newRow("letter case counts") << u"ProductId"_s << u"A1"_s << QList<int>{};
    QTest::newRow("exact letter case") << u"ProductId"_s << u"a1"_s << QList<int>{7};
    QTest::newRow("chinese") << u"AssetName"_s << u"单元4"_s << QList<int>{4};
    // Record 6 has only two fields, so its absent ProductId reads as empty and matches an empty
    // value.
    QTest::newRow("absent reads as empty") << u"ProductId"_s << QString() << QList<int>{6};
    QTest::newRow("unknown field") << u"Nope"_s << u"100"_s << QList<int>{};
}

void tst_MemTable::recordNumbersWhere()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, value);
    QFETCH(QList<int>, numbers);
    // Records 6 and 7 give cases for an absent value and a lower-case value.
    TestTable t({u"AssetId"_s, u"AssetName"_s, u"ProductId"_s},
                kAssetUnits + QList<QStringList>{{u"1006"_s, u"单元6"_s}, {u"1007"_s, u"单元7"_s, u"a1"_s}});
    // Whatever the filter shows, and wherever the cursor is.
    t.table.setProgrammedFilter(true);
    t.table.FilterList().Add(4);
    t.table.UpdateFilters();
    QCOMPARE(t.table.recordNumbersWhere(fieldName, value), numbers);
    // The search leaves the view and the cursor as they were.
    QCOMPARE(t.table.RecordCount(), 1);
    QCOMPARE(t.table.RecNo(), 1);
}

void tst_MemTable::filter_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("1, 2, 3") << u"1,2,3"_s << QStringList{u"1001"_s, u"1002"_s, u"1003"_s};
    QTest::newRow("4 alone") << u"4"_s << QStringList{u"1004"_s};
    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("3, 1 in list order") << u"3,1"_s << QStringList{u"1003"_s, u"1001"_s};
    // With five records, 0, -1, 6 and 1000 name none and are dropped, leaving record 2.
    QTest::newRow("numbers naming no record") << u"0,-1,6,2,1000"_s << QStringList{u"1002"_s};
    QTest::newRow("repeated number shows once") << u"2,5,2"_s << QStringList{u"1002"_s, u"1005"_s};
}

void tst_MemTable::filter()
{
    QFETCH(QString, list);
    QFETCH(QStringList, visible);

    auto t = assetTable();
    MemTable &table = t->table;
    // Moving off row 0 first shows that UpdateFilters, not the starting position, puts the cursor
    // back at the top.
    table.Next(); // the filter puts the cursor back on the first listed row
    table.setProgrammedFilter(true);
    table.FilterList().Clear();
    for (int number : numbers(list))
        table.FilterList().Add(number);
    table.UpdateFilters();

    QCOMPARE(column(table, u"AssetId"_s), visible);
    QCOMPARE(table.rowCount(), int(visible.size()));
    QVERIFY(table.Bof());
    // An empty view reports both Bof and Eof, RecNo 0 and current row -1, and any Locate fails.
    if (visible.isEmpty()) {
        QVERIFY(table.Eof());
        QCOMPARE(table.RecNo(), 0);
        QCOMPARE(table.currentRow(), -1);
        QVERIFY(!table.Locate(u"AssetId"_s, u"1001"_s, pb::loCaseInsensitive));
        return;
    }
    QVERIFY(!table.Eof());
    QCOMPARE(table.RecNo(), 1);
    // field() reads the current row, the first listed record after the update.
    QCOMPARE(table.field(u"AssetId"_s)->AsString(), visible.first());

    // Walking and locating see the listed rows only, numbered by position.
    QStringList walked;
    QList<int> recNos;
    for (table.First(); !table.Eof(); table.Next()) {
        walked.append(table.field(u"AssetId"_s)->AsString());
        recNos.append(table.RecNo());
    }
    QCOMPARE(walked, visible);
    QCOMPARE(recNos.size(), visible.size());
    // Under a filter, RecNo counts visible positions 1, 2, …, not the listed record numbers.
    for (int i = 0; i < recNos.size(); ++i)
        QCOMPARE(recNos[i], i + 1);
    QCOMPARE(table.Locate(u"AssetId"_s, visible.last(), pb::loCaseInsensitive), true);
    QCOMPARE(table.RecNo(), int(visible.size()));
    // Only the "4 alone" row shows record 4. Everywhere else a Locate for it must fail.
    if (!visible.contains(u"1004"_s))
        QVERIFY(!table.Locate(u"AssetId"_s, u"1004"_s, pb::loCaseInsensitive));
}

void tst_MemTable::filterOffAgainShowsAllRows()
{
    auto t = assetTable();
    MemTable &table = t->table;
    table.setProgrammedFilter(true);
    table.FilterList().Add(4);
    table.UpdateFilters();
    QCOMPARE(table.RecordCount(), 1);

    // Turning the filter off and updating also empties the number list and shows all five records.
    table.setProgrammedFilter(false);
    table.UpdateFilters();
    QCOMPARE(table.RecordCount(), 5);
    QCOMPARE(table.FilterList().Count(), 0);
    QCOMPARE(table.field(u"AssetId"_s)->AsString(), u"1001"_s);
    table.Next();
    table.Next();
    // Unfiltered, RecNo is the record number again: the third record gives 3.
    QCOMPARE(table.RecNo(), 3); // record numbers again, not positions
    QVERIFY(table.Bof() == false && table.Eof() == false);
}

void tst_MemTable::filterSetButNotApplied()
{
    auto t = assetTable();
    MemTable &table = t->table;
    // The filter is on and the list has numbers, but UpdateFilters is never called, so walking and
    // locating still see all five records.
    table.setProgrammedFilter(true);
    table.FilterList().Add(3);
    table.FilterList().Add(1);
    QList<int> recNos;
    for (table.First(); !table.Eof(); table.Next())
        recNos.append(table.RecNo());
    QCOMPARE(recNos, (QList<int>{1, 2, 3, 4, 5}));
    QVERIFY(table.Locate(u"AssetId"_s, u"1005"_s, pb::loCaseInsensitive));
    QCOMPARE(table.RecNo(), 5);
}

void tst_MemTable::filterChangesNothingBeforeUpdate()
{
    auto t = assetTable();
    MemTable &table = t->table;
    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&table, &MemTable::currentRowChanged);
    table.setProgrammedFilter(true);
    table.FilterList().Add(2);
    // Neither the flag nor the list announces anything. Only UpdateFilters resets the model and
    // moves the cursor.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(moves.size(), 0);
    QCOMPARE(table.rowCount(), 5);

    table.UpdateFilters();
    // A single update gives exactly one reset and one currentRowChanged, and leaves only record 2
    // visible.
    QCOMPARE(resets.size(), 1);
    QCOMPARE(moves.size(), 1);
    QCOMPARE(table.rowCount(), 1);
    QCOMPARE(table.data(table.index(0, 1)).toString(), u"1002"_s);
    // Column 0 shows the record's own RecId, 2, not its visible position 1.
    QCOMPARE(table.data(table.index(0, 0)).toInt(), 2); // the record keeps its RecId
}

void tst_MemTable::closedTable()
{
    auto t = assetTable(false);
    MemTable &table = t->table;
    QVERIFY(!table.isOpen());
    QCOMPARE(table.rowCount(), 0);
    // Columns exist while closed: RecId plus the three declared fields.
    QCOMPARE(table.columnCount(), 4);

    QSignalSpy resets(&table, &QAbstractItemModel::modelReset);
    // Every call from here on is a no-op on a closed table: no reset, no match, no write.
    table.First();
    table.Next();
    table.setProgrammedFilter(true);
    table.FilterList().Add(1);
    table.UpdateFilters();
    QCOMPARE(resets.size(), 0);
    QVERIFY(!table.Locate(u"AssetId"_s, u"1001"_s, pb::loCaseInsensitive));
    table.setValue(0, u"AssetId"_s, u"x"_s);
    table.field(u"AssetId"_s)->setAsString(u"x"_s);
    QCOMPARE(table.field(u"AssetId"_s)->AsString(), QString());
    QVERIFY(table.Eof());
    QVERIFY(table.Bof());
    QCOMPARE(table.RecNo(), 0);
    QCOMPARE(table.RecordCount(), 0);

    // Opening later loads the stored rows, unfiltered, whatever was set while closed.
    table.open();
    // What was set while closed has no effect: all five records load, and the cursor is on the
    // first.
    QCOMPARE(table.RecordCount(), 5);
    QCOMPARE(table.field(u"AssetId"_s)->AsString(), u"1001"_s);
    // Closing empties the model and leaves no current row.
    table.close();
    QCOMPARE(table.rowCount(), 0);
    QVERIFY(table.Eof());
    QCOMPARE(table.RecNo(), 0);
}

void tst_MemTable::modelFollowsTable()
{
    auto t = assetTable();
    MemTable &table = t->table;
    QCOMPARE(table.columnCount(), 4);
    QCOMPARE(table.headerData(0, Qt::Horizontal).toString(), u"RecId"_s);
    QCOMPARE(table.headerData(3, Qt::Horizontal).toString(), u"ProductId"_s);
    for (int row = 0; row < 5; ++row) {
        // Records are numbered 1 to 5 in load order, and column 1 holds each record's first stored
        // field.
        QCOMPARE(table.data(table.index(row, 0)).toInt(), row + 1);
        QCOMPARE(table.data(table.index(row, 1), Qt::EditRole).toString(), kAssetUnits[row][0]);
    }
    // RecId is read-only both in its flags and through setData. The declared fields are editable.
    QVERIFY(!(table.flags(table.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(table.flags(table.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!table.setData(table.index(0, 0), 9));

    // A field added to an open table reads as empty in every row.
    table.addField(u"mdExtra"_s, u"Extra"_s);
    QCOMPARE(table.columnCount(), 5);
    const QVariant extra = table.data(table.index(2, 4));
    // The new cell gives a valid but empty string, not an invalid QVariant.
    QVERIFY(extra.isValid());
    QCOMPARE(extra.toString(), QString());

    // Reopening numbers the records afresh.
    table.close();
    table.open();
    // RecId numbering starts at 1 again after close and open.
    QCOMPARE(table.data(table.index(0, 0)).toInt(), 1);
}

void tst_MemTable::setDataEmitsDataChanged()
{
    auto t = assetTable();
    MemTable &table = t->table;
    // The list {4, 2} shows record 4 at row 0 and record 2 at row 1.
    table.setProgrammedFilter(true);
    table.FilterList().Add(4);
    table.FilterList().Add(2);
    table.UpdateFilters();

    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    // Row 1 is record 2, and column 2 is AssetName, because column 0 is RecId.
    const QModelIndex cell = table.index(1, 2);
    QVERIFY(table.setData(cell, u"新名称"_s));
    QCOMPARE(changes.size(), 1);
    // The first argument of dataChanged is the edited cell itself.
    QCOMPARE(changes[0][0].toModelIndex(), cell);
    QCOMPARE(table.value(1, u"AssetName"_s), u"新名称"_s);

    // The write went to record 2, not to visible row 1's number.
    table.setProgrammedFilter(false);
    table.UpdateFilters();
    // Unfiltered, row 1 is record 2 again and holds the new name, while record 4, on row 3, keeps
    // its own.
    QCOMPARE(table.value(1, u"AssetName"_s), u"新名称"_s);
    QCOMPARE(table.value(3, u"AssetName"_s), u"单元4"_s);
}

void tst_MemTable::fields()
{
    auto t = assetTable();
    MemTable &table = t->table;
    // A field is a child object named "md" plus its name, owned by the table and given the default
    // width. An unknown name gives nullptr.
    pb::Field *assetName = table.field(u"AssetName"_s);
    QVERIFY(assetName);
    QCOMPARE(assetName->objectName(), u"mdAssetName"_s);
    QCOMPARE(assetName->parent(), &table);
    QCOMPARE(assetName->table(), &table);
    QCOMPARE(assetName->width(), MemTable::DefaultWidth);
    QCOMPARE(table.findChild<pb::Field *>(u"mdProductId"_s), table.field(u"ProductId"_s));
    QCOMPARE(table.field(u"Nope"_s), nullptr);

    // Locate moves the cursor to row 2, and the field reads and writes that row.
    QVERIFY(table.Locate(u"AssetId"_s, u"1003"_s, pb::loCaseInsensitive));
    QCOMPARE(assetName->AsString(), u"单元3"_s);
    QSignalSpy changes(&table, &QAbstractItemModel::dataChanged);
    // A write through the field changes only the current row and emits one dataChanged.
    assetName->setAsString(u"改名"_s);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(table.value(2, u"AssetName"_s), u"改名"_s);
    QCOMPARE(table.value(1, u"AssetName"_s), u"单元2"_s);

    // An absent value reads as empty.
    TestTable sparse({u"A"_s, u"B"_s}, {{u"only a"_s}});
    QCOMPARE(sparse.table.field(u"B"_s)->AsString(), QString());
    QCOMPARE(sparse.table.field(u"A"_s)->AsString(), u"only a"_s);
}

void tst_MemTable::currentRowChanged()
{
    auto t = assetTable();
    MemTable &table = t->table;
    // The signal carries the new current row.
    QSignalSpy moves(&table, &MemTable::currentRowChanged);
    table.Next();
    QCOMPARE(moves.size(), 1);
    QCOMPARE(moves.last().at(0).toInt(), 1);
    QVERIFY(table.Locate(u"AssetId"_s, u"1005"_s, pb::loCaseInsensitive));
    QCOMPARE(moves.size(), 2);
    QCOMPARE(moves.last().at(0).toInt(), 4);
    // A failed Locate leaves the cursor on row 4 and emits nothing.
    QVERIFY(!table.Locate(u"AssetId"_s, u"9999"_s, pb::loCaseInsensitive));
    // Next on the last row only sets Eof. The row does not change, so no signal is sent.
    table.Next(); // already on the last row
    QCOMPARE(moves.size(), 2);
    // First emits because the row changes from 4 to 0.
    table.First();
    QCOMPARE(moves.size(), 3);
    QCOMPARE(moves.last().at(0).toInt(), 0);
}

void tst_MemTable::placesInTheCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");

    // "places" is the byte count that text takes in GBK. ASCII counts one per character and
    // Chinese two.
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("ascii") << u"IC1609ZJ"_s << 8;
    QTest::newRow("chinese") << u"深发展"_s << 6;
    // The Latin-1 characters that GBK holds take two bytes each.
    QTest::newRow("e acute") << u"é"_s << 2;
    QTest::newRow("u diaeresis") << u"ü"_s << 2;
    QTest::newRow("times") << u"×"_s << 2;
    QTest::newRow("middle dot") << u"·"_s << 2;
    QTest::newRow("degree") << u"°"_s << 2;
    // These twenty characters at two places each give 40.
    const QString gbkHolds = u"¤§¨°±·×àáèéêìíòó÷ùúü"_s;
    QTest::newRow("every one GBK holds") << gbkHolds << 40;
    // The 128 code points U+0080..U+00FF minus the twenty above leave 108 characters, at one place
    // each, giving 108.
    QString gbkLacks;
    for (char16_t c = 0x80; c <= 0xFF; ++c)
        if (!gbkHolds.contains(QChar(c)))
            gbkLacks.append(QChar(c));
    QTest::newRow("every other one of U+0080..U+00FF") << gbkLacks << 108;
    // Those it lacks are stored as a one-byte "?".
    QTest::newRow("n tilde") << u"ñ"_s << 1;
    QTest::newRow("sharp s") << u"ß"_s << 1;
    QTest::newRow("a circumflex") << u"â"_s << 1;
    QTest::newRow("no-break space") << u"\u00A0"_s << 1;
    QTest::newRow("C1 control") << u"\u0080"_s << 1;
    QTest::newRow("y diaeresis") << u"ÿ"_s << 1;
    // C, a and f take 3 places, é 2, the space 1, "25" 2, ° 2, C 1, the space 1, × 2, "2" 1, the
    // space 1, "ni" 2, ñ 1 and o 1, for 20 in all.
    QTest::newRow("mixed") << u"Café 25°C ×2 niño"_s << 20;
}

void tst_MemTable::placesInTheCodePage()
{
    QFETCH(QString, text);
    QFETCH(int, places);
    QCOMPARE(MemTable::placesOf(text), places);
}

void tst_MemTable::fitToWidth_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Ten characters at two places each.
    const QString chinese10 = u"一二三四五六七八九十"_s; // 20 places
    const QString emoji = QString::fromUcs4(U"\U0001F600");

    QTest::newRow("ascii fits") << u"IC1609ZJ"_s << 20 << u"IC1609ZJ"_s;
    QTest::newRow("ascii exactly 20") << u"abcdefghijklmnopqrst"_s << 20 << u"abcdefghijklmnopqrst"_s;
    QTest::newRow("ascii 25 cut") << u"abcdefghijklmnopqrstuvwxy"_s << 20 << u"abcdefghijklmnopqrst"_s;
    QTest::newRow("chinese exactly 20 places") << chinese10 << 20 << chinese10;
    QTest::newRow("chinese 22 places") << chinese10 + u"壹"_s << 20 << chinese10;
    // "a" plus ten characters needs 21 places. The last character would cross 20, so it is
    // dropped, leaving 19 places.
    QTest::newRow("chinese would end at 21") << u"a"_s + chinese10 << 20 << u"a一二三四五六七八九"_s;
    // "a" and nine characters fill 19 places, and the one-place "x" then makes exactly 20.
    QTest::newRow("chinese ends at 19, then ascii") << u"a一二三四五六七八九xyz"_s << 20 << u"a一二三四五六七八九x"_s;
    // 深发展 takes 6 places, A 1, 股份有限公司 12, and the first A of "ABCDEF" brings the total to 20.
    QTest::newRow("mixed") << u"深发展A股份有限公司ABCDEF"_s << 20 << u"深发展A股份有限公司A"_s;
    // GBK holds é in two bytes: ten fit, not twenty.
    QTest::newRow("latin-1 that GBK holds counts two") << QString(21, u'é') << 20 << QString(10, u'é');
    QTest::newRow("latin-1 that GBK lacks counts one") << QString(21, u'ñ') << 20 << QString(20, u'ñ');
    // Eighteen letters plus ° make exactly 20, so ° stays and C is cut.
    QTest::newRow("ends on a two-byte sign") << u"abcdefghijklmnopqr°C"_s << 20 << u"abcdefghijklmnopqr°"_s;
    // Nineteen letters plus ° would need 21 places, so ° is cut.
    QTest::newRow("two-byte sign would end at 21") << u"abcdefghijklmnopqrs°"_s << 20 << u"abcdefghijklmnopqrs"_s;
    // The emoji is dropped as a whole pair, never split. With this case and the next, it must
    // count exactly two places: after 18 letters it fits, after 19 it does not.
    QTest::newRow("surrogate pair kept whole") << u"abcdefghijklmnopqrs"_s + emoji << 20 << u"abcdefghijklmnopqrs"_s;
    QTest::newRow("surrogate pair fits") << u"abcdefghijklmnopqr"_s + emoji + u"z"_s << 20
                                         << u"abcdefghijklmnopqr"_s + emoji;
    // After eighteen letters, the e and its mark would need more than the two places left. The
    // letter is not kept without its mark, so both go.
    QTest::newRow("combining mark stays with its letter")
        << u"abcdefghijklmnopqre\u0301"_s << 20 << u"abcdefghijklmnopqr"_s;
    QTest::newRow("empty") << QString() << 20 << QString();
    // 产 takes 2 places and 产品 would take 4, more than 3, so only 产 is kept.
    QTest::newRow("narrow width") << u"产品1"_s << 3 << u"产"_s;
    // One place is too narrow for any two-place character, so the result is empty.
    QTest::newRow("nothing fits") << u"产品"_s << 1 << QString();
}

void tst_MemTable::fitToWidth()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(MemTable::fitToWidth(text, width), expected);
}

void tst_MemTable::everyWriteIsCut()
{
    // longName needs 22 places and cut keeps the first 20.
    const QString longName = u"一二三四五六七八九十壹"_s;
    const QString cut = u"一二三四五六七八九十"_s;
    TestTable t({u"Name"_s}, {{longName}, {u"b"_s}});
    MemTable &table = t.table;
    // Loading stored rows already cuts them to the field's width.
    QCOMPARE(table.value(0, u"Name"_s), cut);

    // setValue, setData and a write through a field each cut the same way as loading does.
    table.setValue(1, u"Name"_s, u"a"_s + longName);
    QCOMPARE(table.value(1, u"Name"_s), u"a一二三四五六七八九"_s);
    QVERIFY(table.setData(table.index(1, 1), u"x"_s + longName));
    QCOMPARE(table.value(1, u"Name"_s), u"x一二三四五六七八九"_s);
    // The cursor is still on row 0, so the write through the field lands there and keeps the first
    // twenty letters.
    table.field(u"Name"_s)->setAsString(u"abcdefghijklmnopqrstuvwxyz"_s);
    QCOMPARE(table.value(0, u"Name"_s), u"abcdefghijklmnopqrst"_s);

    // A narrower field cuts at its own width.
    table.addField(u"mdCode"_s, u"Code"_s, 4);
    table.setValue(0, u"Code"_s, u"产品1"_s);
    QCOMPARE(table.value(0, u"Code"_s), u"产品"_s);
}

// A long seeded run of every operation, checked step by step against the
// plain reference above.
void tst_MemTable::randomOperationsMatchReference()
{
    // The pool mixes letter case, accents, Greek, an empty string and a 26-letter string longer
    // than the default width, so searches, folding and cutting all get exercised.
    const QStringList pool = {u"ab"_s,     u"AB"_s,    u"aB1"_s,   u"x"_s,
                              u"中文"_s,   QString(),  u"1001"_s,  u"abcdefghijklmnopqrstuvwxyz"_s,
                              u"IC1609"_s, u"École"_s, u"éCOLE"_s, u"ΣΟΦΙΑ"_s,
                              u"σοφια"_s};
    // A fixed seed makes a failing step repeat on every run.
    QRandomGenerator random(20160901);
    const int fieldCount = 3;
    QList<QStringList> rows;
    for (int i = 0; i < 40; ++i) {
        QStringList row;
        for (int f = 0; f < fieldCount; ++f)
            row.append(pool[random.bounded(int(pool.size()))].left(MemTable::DefaultWidth));
        rows.append(row);
    }
    const QStringList names = {u"F0"_s, u"F1"_s, u"F2"_s};
    TestTable t(names, rows);
    MemTable &table = t.table;
    ReferenceTable reference(fieldCount, rows);

    for (int step = 0; step < 6000; ++step) {
        // Cases 1 and 2 both do Next, so the cursor moves forward twice as often as any other
        // operation is picked.
        const int op = random.bounded(10);
        const int field = random.bounded(fieldCount);
        const QString value = pool[random.bounded(int(pool.size()))];
        QString what;
        switch (op) {
        case 0:
            what = u"First"_s;
            table.First();
            reference.first();
            break;
        case 1:
        case 2:
            what = u"Next"_s;
            table.Next();
            reference.next();
            break;
        case 3:
            what = u"Locate "_s + value;
            QCOMPARE(table.Locate(names[field], value, pb::loCaseInsensitive), reference.locate(field, value));
            break;
        case 4: {
            // The filter is turned on two times in three.
            const bool on = random.bounded(3) != 0;
            what = u"ProgrammedFilter %1"_s.arg(on);
            table.setProgrammedFilter(on);
            reference.m_flag = on;
            break;
        }
        case 5:
            what = u"FilterList.Clear"_s;
            table.FilterList().Clear();
            reference.m_list.clear();
            break;
        case 6: {
            // bounded excludes its upper end, so numbers run from -1 to 42. With 40 records, -1,
            // 0, 41 and 42 name no record.
            const int number = random.bounded(-1, int(rows.size()) + 3);
            what = u"FilterList.Add %1"_s.arg(number);
            table.FilterList().Add(number);
            reference.m_list.append(number);
            break;
        }
        case 7:
            what = u"UpdateFilters"_s;
            table.UpdateFilters();
            reference.updateFilters();
            break;
        case 8: {
            // Rows run from -1 to RecordCount, one past the view at each end. Both the table and
            // the reference must ignore those.
            const int row = random.bounded(-1, table.RecordCount() + 1);
            what = u"setValue %1"_s.arg(row);
            table.setValue(row, names[field], value);
            reference.setValue(row, field, value);
            break;
        }
        case 9:
            what = u"findRow "_s + value;
            QCOMPARE(table.findRow(names[field], value), reference.find(field, value));
            break;
        }
        // The step number and operation name go into each failure message, so a mismatch points at
        // the operation that caused it.
        const QByteArray where = u"step %1: %2"_s.arg(step).arg(what).toUtf8();
        // The cursor, both flags, the counts and the pending filter list are compared after every
        // step, not only after searches.
        QVERIFY2(table.currentRow() == reference.current(), where.constData());
        QVERIFY2(table.RecNo() == reference.recNo(), where.constData());
        QVERIFY2(table.Eof() == reference.eof(), where.constData());
        QVERIFY2(table.Bof() == reference.bof(), where.constData());
        QVERIFY2(table.RecordCount() == reference.count(), where.constData());
        QVERIFY2(table.rowCount() == reference.count(), where.constData());
        QVERIFY2(table.FilterList().numbers() == reference.m_list, where.constData());
        // Model column f + 1 holds field f, because column 0 is RecId, so every visible cell is
        // checked against the reference.
        for (int row = 0; row < reference.count(); ++row)
            for (int f = 0; f < fieldCount; ++f)
                QVERIFY2(table.data(table.index(row, f + 1)).toString() == reference.cell(row, f), where.constData());
    }
}

QTEST_MAIN(tst_MemTable)
#include "tst_memtable.moc"
