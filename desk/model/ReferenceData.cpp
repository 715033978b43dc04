/*
 * Answers look-ups over the plain lists by a linear scan that returns the first row whose key
 * field equals the given text exactly.
 */
#include "desk/model/ReferenceData.h"

namespace desk {

namespace {

// key is a pointer to the QString member to compare; the returned pointer points into rows and is
// null when no row matches.
template <class Row, class Key>
const Row *findBy(const QList<Row> &rows, Key key, const QString &value)
{
    for (const Row &row : rows)
        if (row.*key == value)
            return &row;
    return nullptr;
}

} // namespace

const ReferenceData::Product *ReferenceData::product(const QString &id) const
{
    return findBy(products, &Product::id, id);
}

const ReferenceData::AssetUnit *ReferenceData::assetUnit(const QString &id) const
{
    return findBy(assetUnits, &AssetUnit::id, id);
}

const ReferenceData::Instrument *ReferenceData::instrument(const QString &interCode) const
{
    return findBy(instruments, &Instrument::interCode, interCode);
}

const ReferenceData::Terms &ReferenceData::terms(const QString &interCode) const
{
    // One shared default Terms, built on first use, stands for every unknown instrument, so
    // callers always get a reference.
    static const Terms none;
    const Instrument *found = instrument(interCode);
    return found ? found->terms : none;
}

const ReferenceData::InvestType *ReferenceData::investType(const QString &code) const
{
    return findBy(investTypes, &InvestType::code, code);
}

const ReferenceData::PriceType *ReferenceData::priceType(const QString &code) const
{
    return findBy(priceTypes, &PriceType::code, code);
}

} // namespace desk
