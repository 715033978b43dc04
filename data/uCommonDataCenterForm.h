#pragma once
// The base data center: a never-shown form that only holds the reference
// tables any workspace's data center starts from.

#include "platform/kernel/Form.h"
#include "platform/models/MemTable.h"

#include <span>

class TfrmCommonDataCenter : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmCommonDataCenter(QWidget *owner);

    pb::MemTable *mdProduct;
    pb::Field *mdProductInfoProductId;
    pb::Field *mdProductInfoProductName;

    pb::MemTable *mdAsset;
    pb::Field *fldAssetAssetId;
    pb::Field *fldAssetAssetName;
    pb::Field *fldAssetProductId;

    pb::MemTable *mdStock;
    pb::Field *fldStockInterCode;
    pb::Field *fldStockMarketNo;
    pb::Field *fldStockStockCode;
    pb::Field *fldStockStockName;

    pb::MemTable *mdInvest;
    pb::Field *fldInvestInvestType;
    pb::Field *fldInvestInvestTypeName;

    pb::MemTable *mdPrice;
    pb::Field *fldPricePriceType;
    pb::Field *fldPricePriceTypeName;

    pb::MemTable *mdConfig;
    pb::MemTable *mdPosition;
    pb::MemTable *mdEntrust;
    pb::MemTable *mdDeal;

    // The live data center registered under name, or null. Definitions that
    // name a data center bind to the one found here.
    static TfrmCommonDataCenter *findRegistered(const QString &name);

    // A definition's tables as data: member, state, columns and stored rows.
    enum class ReferenceSet { None, Products, AssetUnits, Instruments, InvestTypes, PriceTypes };
    template <class Center>
    struct FieldDef {
        const char16_t *fieldName;
        const char16_t *memberName;
        pb::Field *Center::*member;
    };
    template <class Center>
    struct TableDef {
        const char16_t *memberName;
        pb::MemTable *Center::*member;
        bool open;
        std::span<const FieldDef<Center>> fields;
        ReferenceSet rows;
    };

protected:
    // The built-in rows of a reference set; a base table and its order copy share them.
    static QList<QStringList> referenceRows(ReferenceSet set);

    // Creates the tables of a definition, in its order, as children of center.
    template <class Center>
    static void defineTables(Center *center, std::span<const TableDef<Center>> tables)
    {
        for (const TableDef<Center> &def : tables) {
            pb::MemTable *table = center->newTable(def.memberName, def.open, referenceRows(def.rows));
            center->*def.member = table;
            defineFields(center, table, def.fields);
        }
    }

    // Declares fields of table, in order, into their members of center.
    template <class Center>
    static void defineFields(Center *center, pb::MemTable *table, std::span<const FieldDef<Center>> fields)
    {
        for (const FieldDef<Center> &field : fields)
            center->*field.member = table->addField(QString::fromUtf16(field.memberName),
                                                    QString::fromUtf16(field.fieldName));
    }

    pb::MemTable *newTable(const char16_t *memberName, bool open, const QList<QStringList> &rows);

    // Registers the form under baseName, or under baseName_N with the lowest N
    // that no live data center holds.
    void registerName(const QString &baseName);
};
