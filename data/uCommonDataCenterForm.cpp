#include "data/uCommonDataCenterForm.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

template <size_t Columns>
QStringList fieldsOf(const char16_t *const (&fields)[Columns])
{
    QStringList result;
    for (const char16_t *name : fields)
        result.append(QString::fromUtf16(name));
    return result;
}

template <size_t Rows, size_t Columns>
QList<QStringList> rowsOf(const char16_t *const (&rows)[Rows][Columns])
{
    QList<QStringList> result;
    result.reserve(Rows);
    for (const auto &row : rows) {
        QStringList values;
        values.reserve(Columns);
        for (const char16_t *value : row)
            values.append(QString::fromUtf16(value));
        result.append(values);
    }
    return result;
}

const char16_t *const kProductFields[] = {u"ProductId", u"ProductName"};
const char16_t *const kProducts[][2] = {
    {u"100", u"产品1"},
    {u"101", u"产品2"},
    {u"103", u"产品3"},
    {u"104", u"产品4"},
};

const char16_t *const kAssetUnitFields[] = {u"AssetId", u"AssetName", u"ProductId"};
// Unit 1005 belongs to a product with no row.
const char16_t *const kAssetUnits[][3] = {
    {u"1001", u"单元1", u"100"},
    {u"1002", u"单元2", u"100"},
    {u"1003", u"单元3", u"100"},
    {u"1004", u"单元4", u"101"},
    {u"1005", u"单元5", u"102"},
};

const char16_t *const kInstrumentFields[] = {u"InterCode", u"MarketNo", u"StockCode", u"StockName"};
const char16_t *const kInstruments[][4] = {
    {u"000001SZ", u"2", u"000001", u"深发展A"},
    {u"609570SH", u"1", u"609570", u"汇澜科技"},
    {u"600571SH", u"1", u"600571", u"信雅达"},
    {u"IC1609ZJ", u"7", u"IC1609", u"IC1609"},
};

const char16_t *const kInvestTypeFields[] = {u"InvestType", u"InvestTypeName"};
const char16_t *const kInvestTypes[][2] = {
    {u"a", u"投机"},
    {u"b", u"套保"},
    {u"c", u"套利"},
};

const char16_t *const kPriceTypeFields[] = {u"PriceType", u"PriceTypeName"};
const char16_t *const kPriceTypes[][2] = {
    {u"1", u"对盘价"},
    {u"2", u"指定价"},
    {u"3", u"市价"},
    {u"4", u"挂单价"},
    {u"5", u"最新价"},
};

// A product with one of its asset units; a workspace's data center gives its
// configuration table these fields and this row.
const char16_t *const kConfigFields[] = {u"ProductId", u"AssetId"};
const char16_t *const kConfigRows[][2] = {{u"101", u"1004"}};

using Center = TfrmCommonDataCenter;

const Center::FieldDef<Center> kProductMembers[] = {
    {u"mdProductInfoProductId", &Center::mdProductInfoProductId},
    {u"mdProductInfoProductName", &Center::mdProductInfoProductName},
};
const Center::FieldDef<Center> kAssetMembers[] = {
    {u"fldAssetAssetId", &Center::fldAssetAssetId},
    {u"fldAssetAssetName", &Center::fldAssetAssetName},
    {u"fldAssetProductId", &Center::fldAssetProductId},
};
const Center::FieldDef<Center> kStockMembers[] = {
    {u"fldStockInterCode", &Center::fldStockInterCode},
    {u"fldStockMarketNo", &Center::fldStockMarketNo},
    {u"fldStockStockCode", &Center::fldStockStockCode},
    {u"fldStockStockName", &Center::fldStockStockName},
};
const Center::FieldDef<Center> kInvestMembers[] = {
    {u"fldInvestInvestType", &Center::fldInvestInvestType},
    {u"fldInvestInvestTypeName", &Center::fldInvestInvestTypeName},
};
const Center::FieldDef<Center> kPriceMembers[] = {
    {u"fldPricePriceType", &Center::fldPricePriceType},
    {u"fldPricePriceTypeName", &Center::fldPricePriceTypeName},
};

using Set = Center::ReferenceSet;

const Center::TableDef<Center> kTables[] = {
    {u"mdProduct", &Center::mdProduct, true, Set::Products, kProductMembers},
    {u"mdAsset", &Center::mdAsset, true, Set::AssetUnits, kAssetMembers},
    {u"mdStock", &Center::mdStock, true, Set::Instruments, kStockMembers},
    {u"mdInvest", &Center::mdInvest, true, Set::InvestTypes, kInvestMembers},
    {u"mdPrice", &Center::mdPrice, true, Set::PriceTypes, kPriceMembers},
    // A workspace's data center gives the configuration its fields and row.
    {u"mdConfig", &Center::mdConfig, false, Set::None, {}},
    {u"mdPosition", &Center::mdPosition, false, Set::None, {}},
    {u"mdEntrust", &Center::mdEntrust, false, Set::None, {}},
    {u"mdDeal", &Center::mdDeal, false, Set::None, {}},
};

QList<QPointer<TfrmCommonDataCenter>> &liveDataCenters()
{
    static QList<QPointer<TfrmCommonDataCenter>> centers;
    centers.removeAll(nullptr);
    return centers;
}

} // namespace

TfrmCommonDataCenter::TfrmCommonDataCenter(QWidget *owner)
    : pb::Form(owner)
{
    setCaption(u"frmCommonDataCenter"_s);
    registerName(u"frmCommonDataCenter"_s);
    defineTables<Center>(this, kTables);
}

QList<QStringList> TfrmCommonDataCenter::referenceRows(ReferenceSet set)
{
    switch (set) {
    case ReferenceSet::None:
        break;
    case ReferenceSet::Products:
        return rowsOf(kProducts);
    case ReferenceSet::AssetUnits:
        return rowsOf(kAssetUnits);
    case ReferenceSet::Instruments:
        return rowsOf(kInstruments);
    case ReferenceSet::InvestTypes:
        return rowsOf(kInvestTypes);
    case ReferenceSet::PriceTypes:
        return rowsOf(kPriceTypes);
    case ReferenceSet::Config:
        return rowsOf(kConfigRows);
    }
    return {};
}

QStringList TfrmCommonDataCenter::referenceFields(ReferenceSet set)
{
    switch (set) {
    case ReferenceSet::None:
        break;
    case ReferenceSet::Products:
        return fieldsOf(kProductFields);
    case ReferenceSet::AssetUnits:
        return fieldsOf(kAssetUnitFields);
    case ReferenceSet::Instruments:
        return fieldsOf(kInstrumentFields);
    case ReferenceSet::InvestTypes:
        return fieldsOf(kInvestTypeFields);
    case ReferenceSet::PriceTypes:
        return fieldsOf(kPriceTypeFields);
    case ReferenceSet::Config:
        return fieldsOf(kConfigFields);
    }
    return {};
}

pb::MemTable *TfrmCommonDataCenter::newTable(const char16_t *memberName, bool open,
                                             const QList<QStringList> &rows)
{
    auto *table = new pb::MemTable(this);
    table->setObjectName(QString::fromUtf16(memberName));
    table->setActiveOnCreate(open);
    table->setStoredRows(rows);
    return table;
}

TfrmCommonDataCenter *TfrmCommonDataCenter::findRegistered(const QString &name)
{
    for (TfrmCommonDataCenter *center : std::as_const(liveDataCenters()))
        if (center->objectName() == name)
            return center;
    return nullptr;
}

void TfrmCommonDataCenter::registerName(const QString &baseName)
{
    QList<QPointer<TfrmCommonDataCenter>> &centers = liveDataCenters();
    centers.removeAll(this);
    QString name = baseName;
    for (int number = 1; findRegistered(name); ++number)
        name = u"%1_%2"_s.arg(baseName).arg(number);
    setObjectName(name);
    centers.append(this);
}
