#include "desk/reference/ReferenceInUse.h"

#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace desk::inUse {

namespace {

// Set from the start-up thread, read by whichever makes a data center.
QMutex mutex;
std::optional<ReferenceData> given;

// The table of the reference given, or the sample's own table.
ReferenceTable tableOf(ReferenceTable (*render)(const ReferenceData &), ReferenceTable (*sampleTable)())
{
    const QMutexLocker lock(&mutex);
    return given ? render(*given) : sampleTable();
}

} // namespace

void setReference(const ReferenceData &reference)
{
    const QMutexLocker lock(&mutex);
    given = reference;
}

void reset()
{
    const QMutexLocker lock(&mutex);
    given.reset();
}

ReferenceData reference()
{
    const QMutexLocker lock(&mutex);
    return given ? *given : sample::reference();
}

ReferenceTable products()
{
    return tableOf(productTable, sample::products);
}

ReferenceTable assetUnits()
{
    return tableOf(assetUnitTable, sample::assetUnits);
}

ReferenceTable instruments()
{
    return tableOf(instrumentTable, sample::instruments);
}

ReferenceTable investTypes()
{
    return tableOf(investTypeTable, sample::investTypes);
}

ReferenceTable priceTypes()
{
    return tableOf(priceTypeTable, sample::priceTypes);
}

} // namespace desk::inUse
