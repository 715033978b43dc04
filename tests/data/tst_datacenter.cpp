// The data centers: their tables, columns, members, states and built-in rows,
// and the names they are registered under.

#include "data/uFutureSingleTradeDataCenterForm.h"
#include "desk/reference/ReferenceFile.h"
#include "desk/reference/ReferenceInUse.h"
#include "desk/reference/SampleReference.h"
#include "formsupport.h"
#include "platform/kernel/Create.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// "Field:member" per column; rows as "a|b|c".
struct Listing {
    // Object name the table must carry; the listing's position in its list must match the table's
    // position among the center's direct children.
    QString table;
    // Expected result of isOpen() on a freshly made center.
    bool open;
    // One "FieldName:objectName" entry per field, in the order fieldNames() returns them, e.g.
    // "ProductId:mdProductInfoProductId"; empty for a table with no fields.
    QStringList columns;
    // Expected loaded records in record order, each joined with '|'; empty when nothing is loaded,
    // even if rows are stored.
    QStringList rows;
};

// The desk's sample tables, whose rows the data centers load in order.
QStringList joinedRows(const desk::ReferenceTable &table)
{
    // Flattens each reference row into one string so that a whole table compares as a single
    // QStringList, e.g. {"a","b"} becomes "a|b".
    QStringList rows;
    for (const QStringList &row : table.rows)
        rows.append(row.join(u'|'));
    return rows;
}

// Computed once at static initialization and kept as copies, so these lists stay fixed even while
// a test swaps the reference data in use.
const QStringList kProducts = joinedRows(desk::sample::products());
const QStringList kAssetUnits = joinedRows(desk::sample::assetUnits());
const QStringList kInstruments = joinedRows(desk::sample::instruments());
const QStringList kInvestTypes = joinedRows(desk::sample::investTypes());
const QStringList kPriceTypes = joinedRows(desk::sample::priceTypes());

// clang-format off
const QList<Listing> kBaseTables = {
    {u"mdProduct"_s, true, {u"ProductId:mdProductInfoProductId"_s, u"ProductName:mdProductInfoProductName"_s}, kProducts},
    {u"mdAsset"_s, true, {u"AssetId:fldAssetAssetId"_s, u"AssetName:fldAssetAssetName"_s, u"ProductId:fldAssetProductId"_s}, kAssetUnits},
    {u"mdStock"_s, true, {u"InterCode:fldStockInterCode"_s, u"MarketNo:fldStockMarketNo"_s, u"StockCode:fldStockStockCode"_s, u"StockName:fldStockStockName"_s}, kInstruments},
    {u"mdInvest"_s, true, {u"InvestType:fldInvestInvestType"_s, u"InvestTypeName:fldInvestInvestTypeName"_s}, kInvestTypes},
    {u"mdPrice"_s, true, {u"PriceType:fldPricePriceType"_s, u"PriceTypeName:fldPricePriceTypeName"_s}, kPriceTypes},
    {u"mdConfig"_s, false, {}, {}},
    {u"mdPosition"_s, false, {}, {}},
    {u"mdEntrust"_s, false, {}, {}},
    {u"mdDeal"_s, false, {}, {}},
};
// clang-format on

QList<Listing> singleTradeTables()
{
    // Index 5 is mdConfig. It has no columns in the base center but two in the single-trade
    // center, so reordering kBaseTables would silently patch the wrong entry. The six order copies
    // are appended after the nine base tables because they are created after them.
    QList<Listing> tables = kBaseTables;
    tables[5].columns = {u"ProductId:mdConfigProductId"_s, u"AssetId:mdConfigAssetId"_s};
    // clang-format off
    tables += QList<Listing>{
        {u"mdProductInfoO"_s, true, {u"ProductId:mdProductInfoOProductId"_s, u"ProductName:mdProductInfoOProductName"_s}, kProducts},
        {u"mdAssetInfoO"_s, true, {u"AssetId:mdAssetInfoOAssetId"_s, u"AssetName:mdAssetInfoOAssetName"_s, u"ProductId:mdAssetInfoOProductId"_s}, kAssetUnits},
        {u"mdStockInfoO"_s, true, {u"InterCode:mdStockInfoOInterCode"_s, u"MarketNo:mdStockInfoOMarketNo"_s, u"StockCode:mdStockInfoOStockCode"_s, u"StockName:mdStockInfoOStockName"_s}, kInstruments},
        {u"mdInvestInfoO"_s, true, {u"InvestType:mdInvestInfoOInvestType"_s, u"InvestTypeName:mdInvestInfoOInvestTypeName"_s}, kInvestTypes},
        {u"mdPriceInfoO"_s, true, {u"PriceType:mdPriceInfoOPriceType"_s, u"PriceTypeName:mdPriceInfoOPriceTypeName"_s}, kPriceTypes},
        {u"mdOrderInfo"_s, true, {}, {}},
    };
    // clang-format on
    return tables;
}

// Only direct children are taken, so the fields, which are children of their tables, are left out.
// The result is in creation order, and compareWithListing depends on that order.
QList<pb::MemTable *> tablesOf(QObject *center)
{
    return center->findChildren<pb::MemTable *>(Qt::FindDirectChildrenOnly);
}

// Checks every table of center against the listing, in order.
void compareWithListing(QObject *center, const QList<Listing> &listing)
{
    // The names are compared first: a QCOMPARE failure returns from this function, so the index
    // loop below never reads past the end of tables when the counts differ.
    const QList<pb::MemTable *> tables = tablesOf(center);
    QStringList names;
    for (const pb::MemTable *table : tables)
        names.append(table->objectName());
    QStringList expectedNames;
    for (const Listing &entry : listing)
        expectedNames.append(entry.table);
    QCOMPARE(names, expectedNames);

    for (qsizetype i = 0; i < listing.size(); ++i) {
        const Listing &entry = listing[i];
        pb::MemTable *table = tables[i];
        // The message names the failing table, because this loop covers every table of the center.
        QVERIFY2(table->isOpen() == entry.open, qPrintable(entry.table));
        QStringList columns;
        // Each field must be a direct child of its own table and must have a width of 20.
        for (const QString &name : table->fieldNames()) {
            const pb::Field *field = table->field(name);
            QCOMPARE(field->parent(), table);
            QCOMPARE(field->width(), 20);
            columns.append(name + u':' + field->objectName());
        }
        QCOMPARE(columns, entry.columns);
        // Section 0 is RecId even for a table with no fields; mdOrderInfo has a columnCount of 1.
        QCOMPARE(table->headerData(0, Qt::Horizontal).toString(), u"RecId"_s);
        QStringList rows;
        // value() takes a 0-based row, while RecNo() below is 1-based.
        for (int row = 0; row < table->RecordCount(); ++row) {
            QStringList values;
            for (const QString &name : table->fieldNames())
                values.append(table->value(row, name));
            rows.append(values.join(u'|'));
        }
        QCOMPARE(rows, entry.rows);
        // Cursor state is only checked where records exist: a fresh load leaves the cursor on
        // record 1, at Bof, not at Eof, with no programmed filter.
        if (entry.open && !entry.rows.isEmpty()) {
            QCOMPARE(table->RecNo(), 1);
            QVERIFY(table->Bof());
            QVERIFY(!table->Eof());
            QVERIFY(!table->ProgrammedFilter());
        }
    }
}

} // namespace

class tst_DataCenter : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void cleanupTest() override;

private Q_SLOTS:
    // QtTest runs these slots in declaration order, each followed by the cleanup that deletes the
    // centers it made.
    void freshSingleTradeCenter();
    void freshBaseCenter();
    void membersAreTheTables();
    void locateInReferenceData_data();
    void locateInReferenceData();
    void assetUnitsFilteredByProduct();
    void secondCenterGetsSuffix();
    void destroyedNameIsReused();
    void aReferenceFileGivesTheTables();

private:
    // Every center made here has no parent and is tracked by a QPointer, so cleanup can tell which
    // centers a test has already deleted. Each of its tables gets a QAbstractItemModelTester that
    // reports through QtTest, so an inconsistent model signal during a test fails that test.
    TfrmFutureSingleTradeDataCenter *newCenter()
    {
        auto *center = pb::create<TfrmFutureSingleTradeDataCenter>(nullptr);
        m_centers.emplace_back(center);
        for (pb::MemTable *table : tablesOf(center))
            m_testers.push_back(
                std::make_unique<QAbstractItemModelTester>(table,
                                                           QAbstractItemModelTester::FailureReportingMode::QtTest));
        return center;
    }

    // Cleared before any center is deleted, both in cleanupTest and in destroyedNameIsReused, so
    // that no tester outlives the table it watches.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    // A pointer here goes null when a test deletes the center itself.
    std::vector<QPointer<QWidget>> m_centers;
};

void tst_DataCenter::cleanupTest()
{
    // Testers go first, before the tables they observe.
    m_testers.clear();
    // Deleting a null pointer does nothing, so centers already deleted inside a test are skipped.
    for (const QPointer<QWidget> &center : m_centers)
        delete center.data();
    m_centers.clear();
}

// A fresh center takes its class name as both object name and caption, has no parent, stays hidden
// and has every table laid out as in singleTradeTables().
void tst_DataCenter::freshSingleTradeCenter()
{
    TfrmFutureSingleTradeDataCenter *center = newCenter();
    QCOMPARE(center->objectName(), u"frmFutureSingleTradeDataCenter"_s);
    QCOMPARE(center->caption(), u"frmFutureSingleTradeDataCenter"_s);
    QCOMPARE(center->parent(), nullptr);
    QVERIFY(!center->isVisible());
    compareWithListing(center, singleTradeTables());
    // The configuration row is stored, never loaded.
    QCOMPARE(center->mdConfig->storedRows(), (QList<QStringList>{{u"101"_s, u"1004"_s}}));
    QCOMPARE(center->mdConfig->RecordCount(), 0);
    QCOMPARE(center->mdOrderInfo->columnCount(), 1); // RecId only
    // The cursors sit on record 1, so the field readers return the first sample row's values.
    QCOMPARE(center->mdProductInfoOProductId->AsString(), u"100"_s);
    QCOMPARE(center->mdAssetInfoOAssetId->AsString(), u"1001"_s);
    // The registry is keyed by object name.
    QCOMPARE(TfrmCommonDataCenter::findRegistered(u"frmFutureSingleTradeDataCenter"_s), center);
    QVERIFY(frmFutureSingleTradeDataCenter.isNull()); // the order ticket sets it, not creation
}

void tst_DataCenter::freshBaseCenter()
{
    // Made directly rather than through newCenter, so no model testers attach. It is still tracked
    // so that cleanup deletes it.
    auto *center = pb::create<TfrmCommonDataCenter>(nullptr);
    m_centers.emplace_back(center);
    QCOMPARE(center->objectName(), u"frmCommonDataCenter"_s);
    QCOMPARE(center->caption(), u"frmCommonDataCenter"_s);
    QVERIFY(!center->isVisible());
    // The base class alone gives only the nine base tables, and its mdConfig has neither columns
    // nor stored rows.
    compareWithListing(center, kBaseTables);
    QVERIFY(center->mdConfig->storedRows().isEmpty());
}

void tst_DataCenter::membersAreTheTables()
{
    // Each member pointer must be set, must carry the matching object name, and must be the object
    // a recursive findChild returns for that name, which fails if two descendants share the name.
    TfrmFutureSingleTradeDataCenter *c = newCenter();
    const QList<QPair<QObject *, const char16_t *>> members = {
        {c->mdProduct, u"mdProduct"},
        {c->mdAsset, u"mdAsset"},
        {c->mdStock, u"mdStock"},
        {c->mdInvest, u"mdInvest"},
        {c->mdPrice, u"mdPrice"},
        {c->mdConfig, u"mdConfig"},
        {c->mdPosition, u"mdPosition"},
        {c->mdEntrust, u"mdEntrust"},
        {c->mdDeal, u"mdDeal"},
        {c->mdProductInfoO, u"mdProductInfoO"},
        {c->mdAssetInfoO, u"mdAssetInfoO"},
        {c->mdStockInfoO, u"mdStockInfoO"},
        {c->mdInvestInfoO, u"mdInvestInfoO"},
        {c->mdPriceInfoO, u"mdPriceInfoO"},
        {c->mdOrderInfo, u"mdOrderInfo"},
        {c->mdProductInfoProductId, u"mdProductInfoProductId"},
        {c->mdProductInfoProductName, u"mdProductInfoProductName"},
        {c->fldAssetAssetId, u"fldAssetAssetId"},
        {c->fldAssetAssetName, u"fldAssetAssetName"},
        {c->fldAssetProductId, u"fldAssetProductId"},
        {c->fldStockInterCode, u"fldStockInterCode"},
        {c->fldStockMarketNo, u"fldStockMarketNo"},
        {c->fldStockStockCode, u"fldStockStockCode"},
        {c->fldStockStockName, u"fldStockStockName"},
        {c->fldInvestInvestType, u"fldInvestInvestType"},
        {c->fldInvestInvestTypeName, u"fldInvestInvestTypeName"},
        {c->fldPricePriceType, u"fldPricePriceType"},
        {c->fldPricePriceTypeName, u"fldPricePriceTypeName"},
        {c->mdConfigProductId, u"mdConfigProductId"},
        {c->mdConfigAssetId, u"mdConfigAssetId"},
        {c->mdProductInfoOProductId, u"mdProductInfoOProductId"},
        {c->mdProductInfoOProductName, u"mdProductInfoOProductName"},
        {c->mdAssetInfoOAssetId, u"mdAssetInfoOAssetId"},
        {c->mdAssetInfoOAssetName, u"mdAssetInfoOAssetName"},
        {c->mdAssetInfoOProductId, u"mdAssetInfoOProductId"},
        {c->mdStockInfoOInterCode, u"mdStockInfoOInterCode"},
        {c->mdStockInfoOMarketNo, u"mdStockInfoOMarketNo"},
        {c->mdStockInfoOStockCode, u"mdStockInfoOStockCode"},
        {c->mdStockInfoOStockName, u"mdStockInfoOStockName"},
        {c->mdInvestInfoOInvestType, u"mdInvestInfoOInvestType"},
        {c->mdInvestInfoOInvestTypeName, u"mdInvestInfoOInvestTypeName"},
        {c->mdPriceInfoOPriceType, u"mdPriceInfoOPriceType"},
        {c->mdPriceInfoOPriceTypeName, u"mdPriceInfoOPriceTypeName"},
    };
    for (const auto &[object, name] : members) {
        QVERIFY(object);
        QCOMPARE(object->objectName(), QString::fromUtf16(name));
        QCOMPARE(c->findChild<QObject *>(QString::fromUtf16(name)), object);
    }
    // The order copy's fields belong to the order copy.
    QCOMPARE(c->mdAssetInfoOProductId->table(), c->mdAssetInfoO);
    QCOMPARE(c->fldAssetProductId->table(), c->mdAsset);
}

// A failed Locate leaves the cursor where a fresh center puts it, record 1. Matching ignores case
// ("ic1609zj" finds record 4) but needs the whole value: "6005" matches no stock code.
void tst_DataCenter::locateInReferenceData_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("recNo");

    QTest::newRow("product 101") << u"mdProductInfoO"_s << u"ProductId"_s << u"101"_s << true << 2;
    QTest::newRow("no product 102") << u"mdProductInfoO"_s << u"ProductId"_s << u"102"_s << false << 1;
    QTest::newRow("inter-code in lower case") << u"mdStockInfoO"_s << u"InterCode"_s << u"ic1609zj"_s << true << 4;
    QTest::newRow("no prefix match") << u"mdStockInfoO"_s << u"StockCode"_s << u"6005"_s << false << 1;
    QTest::newRow("price type by name") << u"mdPriceInfoO"_s << u"PriceTypeName"_s << u"挂单价"_s << true << 4;
    QTest::newRow("invest type upper case") << u"mdInvestInfoO"_s << u"InvestType"_s << u"C"_s << true << 3;
}

void tst_DataCenter::locateInReferenceData()
{
    QFETCH(QString, table);
    QFETCH(QString, fieldName);
    QFETCH(QString, value);
    QFETCH(bool, found);
    QFETCH(int, recNo);

    // Each data row gets a fresh center, so the cursor always starts at record 1.
    TfrmFutureSingleTradeDataCenter *center = newCenter();
    auto *md = center->findChild<pb::MemTable *>(table);
    QVERIFY(md);
    QCOMPARE(md->Locate(fieldName, value, pb::loCaseInsensitive), found);
    QCOMPARE(md->RecNo(), recNo);
}

// What the order ticket does on a product pick.
void tst_DataCenter::assetUnitsFilteredByProduct()
{
    // The filter acts on the order copy mdAssetInfoO only.
    TfrmFutureSingleTradeDataCenter *center = newCenter();
    pb::MemTable *assets = center->mdAssetInfoO;
    // FilterList holds 1-based record numbers, while value() takes 0-based rows, hence number - 1.
    // The list is cleared first so that an earlier pick does not add to this one.
    const auto showUnitsOf = [assets](const QString &productId) {
        assets->setProgrammedFilter(true);
        assets->FilterList().Clear();
        // RecordCount reports the filtered count while a filter applies (1 after picking "101"),
        // so the filter is lifted below before the next pick, letting this loop scan all five
        // records.
        for (int number = 1; number <= assets->RecordCount(); ++number)
            if (assets->value(number - 1, u"ProductId"_s) == productId)
                assets->FilterList().Add(number);
        assets->UpdateFilters();
    };
    showUnitsOf(u"101"_s);
    QCOMPARE(assets->RecordCount(), 1);
    QCOMPARE(center->mdAssetInfoOAssetId->AsString(), u"1004"_s);
    QCOMPARE(center->mdAssetInfoOAssetName->AsString(), u"单元4"_s);

    // The base table and the other centers' copies are untouched.
    QCOMPARE(center->mdAsset->RecordCount(), 5);

    // Switching the filter off only takes effect once UpdateFilters runs.
    assets->setProgrammedFilter(false);
    assets->UpdateFilters();
    QCOMPARE(assets->RecordCount(), 5);
    showUnitsOf(u"100"_s);
    QCOMPARE(assets->RecordCount(), 3);
    // First/Next visit only the filtered records, in their original order: product "100" yields
    // units 1001, 1002 and 1003.
    QStringList walked;
    for (assets->First(); !assets->Eof(); assets->Next())
        walked.append(center->mdAssetInfoOAssetId->AsString());
    QCOMPARE(walked, (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
}

void tst_DataCenter::secondCenterGetsSuffix()
{
    // The first center's filter and cursor are changed before the second is made, to show that
    // making another center leaves that state alone and that the new center starts unfiltered, on
    // record 1.
    TfrmFutureSingleTradeDataCenter *first = newCenter();
    first->mdAssetInfoO->setProgrammedFilter(true);
    // Record 4 of the sample units is the one with AssetId 1004.
    first->mdAssetInfoO->FilterList().Add(4);
    first->mdAssetInfoO->UpdateFilters();
    first->mdStockInfoO->Locate(u"InterCode"_s, u"IC1609ZJ"_s, pb::loCaseInsensitive);

    TfrmFutureSingleTradeDataCenter *second = newCenter();
    // Later centers take numbered suffixes on their object names, but the caption stays the class
    // name.
    QCOMPARE(second->objectName(), u"frmFutureSingleTradeDataCenter_1"_s);
    QCOMPARE(second->caption(), u"frmFutureSingleTradeDataCenter"_s);
    QCOMPARE(first->objectName(), u"frmFutureSingleTradeDataCenter"_s);
    QCOMPARE(first->mdAssetInfoO->RecordCount(), 1);
    QCOMPARE(first->mdAssetInfoOAssetId->AsString(), u"1004"_s);
    QCOMPARE(first->mdStockInfoO->RecNo(), 4);
    QCOMPARE(second->mdAssetInfoO->RecordCount(), 5);
    QCOMPARE(second->mdStockInfoO->RecNo(), 1);

    TfrmFutureSingleTradeDataCenter *third = newCenter();
    QCOMPARE(third->objectName(), u"frmFutureSingleTradeDataCenter_2"_s);
    // The unsuffixed name stays with the first center while it lives.
    QCOMPARE(TfrmCommonDataCenter::findRegistered(u"frmFutureSingleTradeDataCenter"_s), first);
    QCOMPARE(TfrmCommonDataCenter::findRegistered(u"frmFutureSingleTradeDataCenter_2"_s), third);
}

void tst_DataCenter::destroyedNameIsReused()
{
    // The three centers take the names with no suffix, then _1, then _2.
    TfrmFutureSingleTradeDataCenter *first = newCenter();
    newCenter();
    TfrmFutureSingleTradeDataCenter *third = newCenter();
    QCOMPARE(third->objectName(), u"frmFutureSingleTradeDataCenter_2"_s);

    // Drops the testers of every center, so none watches the tables about to be deleted. Centers
    // made afterwards get testers of their own.
    m_testers.clear();
    // Deleting it nulls its QPointer and frees the unsuffixed name in the registry.
    delete first;
    QCOMPARE(TfrmCommonDataCenter::findRegistered(u"frmFutureSingleTradeDataCenter"_s), nullptr);
    // The freed unsuffixed name is taken again. The next center gets _3 because _1 and _2 are
    // still in use. After the third center is deleted, _2 is reused instead of _4, so a new center
    // takes the first free name rather than counting on.
    QCOMPARE(newCenter()->objectName(), u"frmFutureSingleTradeDataCenter"_s);
    QCOMPARE(newCenter()->objectName(), u"frmFutureSingleTradeDataCenter_3"_s);
    delete third;
    QCOMPARE(newCenter()->objectName(), u"frmFutureSingleTradeDataCenter_2"_s);
}

// With a reference file the centers made after start-up show its rows in
// every reference table, base and order copy alike.
void tst_DataCenter::aReferenceFileGivesTheTables()
{
    // The directory and the file in it are removed when folder leaves scope.
    QTemporaryDir folder;
    QFile file(folder.filePath(u"desk.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({
  "products": [{"id": "P7", "name": "Macro"}],
  "assetUnits": [{"id": "U70", "name": "Rates", "product": "P7", "balance": "250000"}],
  "instruments": [
    {"interCode": "T2412ZJ", "market": "7", "code": "T2412", "name": "10Y bond", "kind": "future",
     "multiplier": 10000, "tick": "0.01", "lot": 1, "precision": 2, "longMargin": 0.02, "shortMargin": 0.02}
  ],
  "investTypes": [{"code": "b", "name": "Hedge"}],
  "priceTypes": [{"code": "2", "name": "Limit"}]
})");
    file.close();
    // An empty problems list means the file was read with no complaint.
    const desk::ReferenceFile read = desk::readReferenceFile(file.fileName());
    QCOMPARE(read.problems, QStringList());
    // Set before the center is made, since a center takes its rows when it is created. The scope
    // guard restores the sample even when a QCOMPARE returns early, so later tests still see the
    // sample rows.
    desk::inUse::setReference(read.reference);
    const auto reset = qScopeGuard([] { desk::inUse::reset(); });

    TfrmFutureSingleTradeDataCenter *center = newCenter();
    const QStringList products{u"P7|Macro"_s};
    const QStringList units{u"U70|Rates|P7"_s};
    // Only the four stock columns are listed, so the other instrument keys, such as multiplier or
    // tick, appear in no table.
    const QStringList instruments{u"T2412ZJ|7|T2412|10Y bond"_s};
    const QStringList investTypes{u"b|Hedge"_s};
    const QStringList priceTypes{u"2|Limit"_s};
    QList<Listing> expected = singleTradeTables();
    // Matching by prefix gives a base table and its order copy the same rows ("mdAsset" and
    // "mdAssetInfoO", for example). mdConfig, mdPosition, mdEntrust, mdDeal and mdOrderInfo match
    // no prefix and keep empty rows.
    for (Listing &table : expected) {
        const QString name = table.table;
        if (name.startsWith(u"mdProduct"_s))
            table.rows = products;
        else if (name.startsWith(u"mdAsset"_s))
            table.rows = units;
        else if (name.startsWith(u"mdStock"_s))
            table.rows = instruments;
        else if (name.startsWith(u"mdInvest"_s))
            table.rows = investTypes;
        else if (name.startsWith(u"mdPrice"_s))
            table.rows = priceTypes;
    }
    compareWithListing(center, expected);
    // Lower-case input still finds the upper-case inter-code, and the cursor moves to that row.
    QVERIFY(center->mdStockInfoO->Locate(u"InterCode"_s, u"t2412zj"_s, pb::loCaseInsensitive));
    QCOMPARE(center->mdStockInfoOStockName->AsString(), u"10Y bond"_s);

    // Back to the sample: a center made then shows the sample's rows again.
    desk::inUse::reset();
    // The center made before the reset is left as it was. The scope guard's reset also runs when
    // the test ends.
    compareWithListing(newCenter(), singleTradeTables());
}

// Generates a main() that runs every private slot of tst_DataCenter.
QTEST_MAIN(tst_DataCenter)
#include "tst_datacenter.moc"
