/*
 * Builds the built-in sample reference data and renders reference data as tables. The sample lives
 * in fixed arrays: a field-name list plus rows of text for products, asset units, instruments,
 * invest types and price types. The array overload of tableOf turns each pair into a
 * ReferenceTable. reference() reads those same tables back into a ReferenceData and attaches each
 * instrument's trading terms from kTerms by its inter code. The list overload of tableOf renders
 * any ReferenceData's lists under the sample's own field names, so a loaded reference shows in the
 * same columns.
 */
#include "desk/reference/SampleReference.h"

namespace desk {

namespace sample {

namespace {

// Columns is deduced from both the field list and the rows' declared width, so the two must agree
// for a call to compile.
template <size_t Columns, size_t Rows>
ReferenceTable tableOf(const char16_t *const (&fields)[Columns], const char16_t *const (&rows)[Rows][Columns])
{
    ReferenceTable table;
    for (const char16_t *name : fields)
        table.fields.append(QString::fromUtf16(name));
    table.rows.reserve(Rows);
    for (const auto &row : rows) {
        QStringList values;
        values.reserve(Columns);
        for (const char16_t *value : row)
            values.append(QString::fromUtf16(value));
        table.rows.append(values);
    }
    return table;
}

const char16_t *const kProductFields[] = {u"ProductId", u"ProductName"};
const char16_t *const kProducts[][2] = {
    {u"100", u"产品1"},
    {u"101", u"产品2"},
    {u"103", u"产品3"},
    {u"104", u"产品4"},
};

const char16_t *const kAssetUnitFields[] = {u"AssetId", u"AssetName", u"ProductId"};
const char16_t *const kAssetUnits[][3] = {
    {u"1001", u"单元1", u"100"}, {u"1002", u"单元2", u"100"}, {u"1003", u"单元3", u"100"},
    {u"1004", u"单元4", u"101"}, {u"1005", u"单元5", u"102"},
};

const char16_t *const kInstrumentFields[] = {u"InterCode", u"MarketNo", u"StockCode", u"StockName"};
const char16_t *const kInstruments[][4] = {
    {u"000001SZ", u"2", u"000001", u"深发展A"},
    {u"609570SH", u"1", u"609570", u"汇澜科技"},
    {u"600571SH", u"1", u"600571", u"信雅达"},
    {u"IC1609ZJ", u"7", u"IC1609", u"IC1609"},
};

// How each instrument trades: A-shares for cash (a commission both ways, and
// the stamp duty on sales in the closing fee); the index future on margin,
// its close-today fee ten times the other (the exchange's deterrent to day trading).
using Kind = ReferenceData::Terms::Kind;
// Pairs an inter code with its terms. reference() looks terms up by this code, so an instrument
// row whose code matches no entry keeps default terms.
struct SampleTerms {
    const char16_t *interCode;
    ReferenceData::Terms terms;
};
// clang-format off
const SampleTerms kTerms[] = {
    // instrument   kind          mult tick lot prec long  short  open fee        close fee       close-today fee  max apart
    {u"000001SZ", {Kind::Stock,  1,   1,   1,  2,   0,    0,    {0, 0.00025},   {0, 0.00125},   {0, 0.00125},    0,  false}},
    {u"609570SH", {Kind::Stock,  1,   1,   1,  2,   0,    0,    {0, 0.00025},   {0, 0.00125},   {0, 0.00125},    0,  false}},
    {u"600571SH", {Kind::Stock,  1,   1,   1,  2,   0,    0,    {0, 0.00025},   {0, 0.00125},   {0, 0.00125},    0,  false}},
    {u"IC1609ZJ", {Kind::Future, 200, 20,  1,  1,   0.12, 0.12, {0, 0.000023},  {0, 0.000023},  {0, 0.00023},    20, false}},
};
// clang-format on

const char16_t *const kInvestTypeFields[] = {u"InvestType", u"InvestTypeName"};
const char16_t *const kInvestTypes[][2] = {
    {u"a", u"投机"},
    {u"b", u"套保"},
    {u"c", u"套利"},
};

const char16_t *const kPriceTypeFields[] = {u"PriceType", u"PriceTypeName"};
const char16_t *const kPriceTypes[][2] = {
    {u"1", u"对盘价"}, {u"2", u"指定价"}, {u"3", u"市价"}, {u"4", u"挂单价"}, {u"5", u"最新价"},
};

// The config table has one row, product 101 with asset unit 1004. That pair also appears in
// kAssetUnits.
const char16_t *const kConfigFields[] = {u"ProductId", u"AssetId"};
const char16_t *const kConfigRows[][2] = {{u"101", u"1004"}};

// A table of the fields given with one row per entry.
template <size_t Columns, class Entry, class Row>
ReferenceTable tableOf(const char16_t *const (&fields)[Columns], const QList<Entry> &entries, Row row)
{
    // Row values come from the caller's row function rather than from fixed arrays. Its list must
    // follow the order of fields. An empty entry list gives a table with the header and no rows.
    ReferenceTable table;
    for (const char16_t *name : fields)
        table.fields.append(QString::fromUtf16(name));
    table.rows.reserve(entries.size());
    for (const Entry &entry : entries)
        table.rows.append(row(entry));
    return table;
}

} // namespace

ReferenceTable products()
{
    return tableOf(kProductFields, kProducts);
}

ReferenceTable assetUnits()
{
    return tableOf(kAssetUnitFields, kAssetUnits);
}

ReferenceTable instruments()
{
    return tableOf(kInstrumentFields, kInstruments);
}

ReferenceTable investTypes()
{
    return tableOf(kInvestTypeFields, kInvestTypes);
}

ReferenceTable priceTypes()
{
    return tableOf(kPriceTypeFields, kPriceTypes);
}

ReferenceTable config()
{
    return tableOf(kConfigFields, kConfigRows);
}

// Reads the sample tables back by column position, so each row[i] here depends on the order of the
// matching k*Fields array.
ReferenceData reference()
{
    ReferenceData reference;
    for (const QStringList &row : products().rows)
        reference.products.append({row[0], row[1]});
    for (const QStringList &row : assetUnits().rows)
        reference.assetUnits.append({row[0], row[1], row[2]});
    for (const QStringList &row : instruments().rows) {
        // Terms start value-initialized and are overwritten by every kTerms entry with the same
        // inter code, so a repeated code would leave the last entry's terms. For example, IC1609ZJ
        // takes the Future terms: multiplier 200, tick 20, margins 0.12 and a 20-lot maximum.
        ReferenceData::Instrument instrument{row[0], row[1], row[2], row[3], {}};
        for (const SampleTerms &terms : kTerms)
            if (instrument.interCode == QStringView(terms.interCode))
                instrument.terms = terms.terms;
        reference.instruments.append(instrument);
    }
    for (const QStringList &row : investTypes().rows)
        reference.investTypes.append({row[0], row[1]});
    for (const QStringList &row : priceTypes().rows)
        reference.priceTypes.append({row[0], row[1]});
    return reference;
}

} // namespace sample

// Each *Table function is the rendering that inUse::tableOf applies to a set reference; it uses
// the sample's field names so both sources give identical columns.
ReferenceTable productTable(const ReferenceData &reference)
{
    return sample::tableOf(sample::kProductFields, reference.products, [](const ReferenceData::Product &product) {
        return QStringList{product.id, product.name};
    });
}

ReferenceTable assetUnitTable(const ReferenceData &reference)
{
    return sample::tableOf(sample::kAssetUnitFields, reference.assetUnits, [](const ReferenceData::AssetUnit &unit) {
        return QStringList{unit.id, unit.name, unit.productId};
    });
}

// Only the four text columns are shown; an instrument's terms do not appear in the table.
ReferenceTable instrumentTable(const ReferenceData &reference)
{
    return sample::tableOf(
        sample::kInstrumentFields, reference.instruments, [](const ReferenceData::Instrument &instrument) {
            return QStringList{instrument.interCode, instrument.marketNo, instrument.code, instrument.name};
        });
}

ReferenceTable investTypeTable(const ReferenceData &reference)
{
    return sample::tableOf(sample::kInvestTypeFields, reference.investTypes, [](const ReferenceData::InvestType &type) {
        return QStringList{type.code, type.name};
    });
}

ReferenceTable priceTypeTable(const ReferenceData &reference)
{
    return sample::tableOf(sample::kPriceTypeFields, reference.priceTypes, [](const ReferenceData::PriceType &type) {
        return QStringList{type.code, type.name};
    });
}

} // namespace desk
