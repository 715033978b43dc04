#pragma once
// The base data center: a never-shown form that only holds the reference
// tables any workspace's data center starts from.

#include "desk/reference/SampleReference.h"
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

    // A definition's tables as data: member, state, fields and stored rows.
    // A reference table (desk/SampleReference.h) gives the built-in rows and
    // the field names, in column order, that a base table and its order copy
    // share; a table definition names its field members in that order.
    using ReferenceSet = desk::ReferenceTable (*)();
    template <class Center>
    struct FieldDef {
        const char16_t *memberName;
        pb::Field *Center::*member;
    };
    template <class Center>
    struct TableDef {
        const char16_t *memberName;
        pb::MemTable *Center::*member;
        bool open;
        ReferenceSet set; // null: no fields, no rows
        std::span<const FieldDef<Center>> fields;
    };

protected:
    // Creates the tables of a definition, in its order, as children of center.
    template <class Center>
    static void defineTables(Center *center, std::span<const TableDef<Center>> tables)
    {
        for (const TableDef<Center> &def : tables) {
            const desk::ReferenceTable reference = def.set ? def.set() : desk::ReferenceTable{};
            pb::MemTable *table = center->newTable(def.memberName, def.open, reference.rows);
            center->*def.member = table;
            defineFields(center, table, reference.fields, def.fields);
        }
    }

    // Declares the named fields on table, in order, into their members of center.
    template <class Center>
    static void defineFields(Center *center, pb::MemTable *table, const QStringList &names,
                             std::span<const FieldDef<Center>> fields)
    {
        Q_ASSERT(names.size() == qsizetype(fields.size()));
        for (size_t i = 0; i < fields.size(); ++i)
            center->*fields[i].member = table->addField(QString::fromUtf16(fields[i].memberName),
                                                        names.at(qsizetype(i)));
    }

    pb::MemTable *newTable(const char16_t *memberName, bool open, const QList<QStringList> &rows);

    // Registers the form under baseName, or under baseName_N with the lowest N
    // that no live data center holds.
    void registerName(const QString &baseName);
};
