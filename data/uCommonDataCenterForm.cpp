/*
 * Builds the base data center's in-memory tables from a constant list of definitions, and keeps a
 * registry of live centers so that each one gets a distinct object name. The constructor sets the
 * caption and registers the form, then defineTables walks kTables. For each entry it creates a
 * child table, gives it the stored rows and fields of the reference set in use, and stores the
 * pointers into the members the entry names. The registry is a static list of QPointer that drops
 * destroyed centers each time it is fetched, so lookups and name choices see only live forms.
 */
#include "data/uCommonDataCenterForm.h"

#include "desk/reference/ReferenceInUse.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

using Center = TfrmCommonDataCenter;

// Each list gives a table's field members in the column order of its reference set; defineFields
// asserts that the two counts match.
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

// The reference data in use: the sample's, or a reference file's.
namespace reference = desk::inUse;

// An entry with no reference set makes an empty, closed table with no fields; a derived center
// such as the futures one adds the configuration's fields and row itself.
const Center::TableDef<Center> kTables[] = {
    {u"mdProduct", &Center::mdProduct, true, reference::products, kProductMembers},
    {u"mdAsset", &Center::mdAsset, true, reference::assetUnits, kAssetMembers},
    {u"mdStock", &Center::mdStock, true, reference::instruments, kStockMembers},
    {u"mdInvest", &Center::mdInvest, true, reference::investTypes, kInvestMembers},
    {u"mdPrice", &Center::mdPrice, true, reference::priceTypes, kPriceMembers},
    // A workspace's data center gives the configuration its fields and row.
    {u"mdConfig", &Center::mdConfig, false, nullptr, {}},
    {u"mdPosition", &Center::mdPosition, false, nullptr, {}},
    {u"mdEntrust", &Center::mdEntrust, false, nullptr, {}},
    {u"mdDeal", &Center::mdDeal, false, nullptr, {}},
};

// Returns the registry after pruning the pointers that went null when their forms were destroyed,
// so every entry a caller walks is a live center.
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
    // The reference sets are called here, at construction, so each new center takes the reference
    // data in use at that moment.
    defineTables<Center>(this, kTables);
}

pb::MemTable *TfrmCommonDataCenter::newTable(const char16_t *memberName, bool open, const QList<QStringList> &rows)
{
    // Parented to the form, so the table is deleted along with it.
    auto *table = new pb::MemTable(this);
    table->setObjectName(QString::fromUtf16(memberName));
    table->setActiveOnCreate(open);
    // Rows are stored even on a table that does not open on creation.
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
    // A derived constructor registers a second time after the base one, so the old entry is
    // dropped first; this keeps the form from being listed twice or clashing with its own earlier
    // name.
    centers.removeAll(this);
    QString name = baseName;
    // With frmX and frmX_2 live, the loop tries frmX, then frmX_1, finds that one free and takes
    // it.
    for (int number = 1; findRegistered(name); ++number)
        name = u"%1_%2"_s.arg(baseName).arg(number);
    setObjectName(name);
    centers.append(this);
}
