#include "data/uCommonDataCenterForm.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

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

// ProductId, ProductName
const char16_t *const kProducts[][2] = {
    {u"100", u"产品1"},
    {u"101", u"产品2"},
    {u"103", u"产品3"},
    {u"104", u"产品4"},
};

// AssetId, AssetName, ProductId (unit 1005 belongs to a product with no row)
const char16_t *const kAssetUnits[][3] = {
    {u"1001", u"单元1", u"100"},
    {u"1002", u"单元2", u"100"},
    {u"1003", u"单元3", u"100"},
    {u"1004", u"单元4", u"101"},
    {u"1005", u"单元5", u"102"},
};

// InterCode, MarketNo, StockCode, StockName
const char16_t *const kInstruments[][4] = {
    {u"000001SZ", u"2", u"000001", u"深发展A"},
    {u"609570SH", u"1", u"609570", u"汇澜科技"},
    {u"600571SH", u"1", u"600571", u"信雅达"},
    {u"IC1609ZJ", u"7", u"IC1609", u"IC1609"},
};

// InvestType, InvestTypeName
const char16_t *const kInvestTypes[][2] = {
    {u"a", u"投机"},
    {u"b", u"套保"},
    {u"c", u"套利"},
};

// PriceType, PriceTypeName
const char16_t *const kPriceTypes[][2] = {
    {u"1", u"对盘价"},
    {u"2", u"指定价"},
    {u"3", u"市价"},
    {u"4", u"挂单价"},
    {u"5", u"最新价"},
};

using Center = TfrmCommonDataCenter;

const Center::FieldDef<Center> kProductFields[] = {
    {u"ProductId", u"mdProductInfoProductId", &Center::mdProductInfoProductId},
    {u"ProductName", u"mdProductInfoProductName", &Center::mdProductInfoProductName},
};
const Center::FieldDef<Center> kAssetFields[] = {
    {u"AssetId", u"fldAssetAssetId", &Center::fldAssetAssetId},
    {u"AssetName", u"fldAssetAssetName", &Center::fldAssetAssetName},
    {u"ProductId", u"fldAssetProductId", &Center::fldAssetProductId},
};
const Center::FieldDef<Center> kStockFields[] = {
    {u"InterCode", u"fldStockInterCode", &Center::fldStockInterCode},
    {u"MarketNo", u"fldStockMarketNo", &Center::fldStockMarketNo},
    {u"StockCode", u"fldStockStockCode", &Center::fldStockStockCode},
    {u"StockName", u"fldStockStockName", &Center::fldStockStockName},
};
const Center::FieldDef<Center> kInvestFields[] = {
    {u"InvestType", u"fldInvestInvestType", &Center::fldInvestInvestType},
    {u"InvestTypeName", u"fldInvestInvestTypeName", &Center::fldInvestInvestTypeName},
};
const Center::FieldDef<Center> kPriceFields[] = {
    {u"PriceType", u"fldPricePriceType", &Center::fldPricePriceType},
    {u"PriceTypeName", u"fldPricePriceTypeName", &Center::fldPricePriceTypeName},
};

using Set = Center::ReferenceSet;

const Center::TableDef<Center> kTables[] = {
    {u"mdProduct", &Center::mdProduct, true, kProductFields, Set::Products},
    {u"mdAsset", &Center::mdAsset, true, kAssetFields, Set::AssetUnits},
    {u"mdStock", &Center::mdStock, true, kStockFields, Set::Instruments},
    {u"mdInvest", &Center::mdInvest, true, kInvestFields, Set::InvestTypes},
    {u"mdPrice", &Center::mdPrice, true, kPriceFields, Set::PriceTypes},
    // A workspace's data center gives the configuration its columns and row.
    {u"mdConfig", &Center::mdConfig, false, {}, Set::None},
    {u"mdPosition", &Center::mdPosition, false, {}, Set::None},
    {u"mdEntrust", &Center::mdEntrust, false, {}, Set::None},
    {u"mdDeal", &Center::mdDeal, false, {}, Set::None},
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
