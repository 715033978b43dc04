#pragma once
// The reference data this process trades on, for what shows it without
// holding a desk (the data centers' tables): set once at start-up from a
// reference file, the built-in sample until then.

#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"
#include "desk/reference/SampleReference.h"

namespace desk::inUse {

// Makes reference the one in use; the data centers made after it show it.
DESK_EXPORT void setReference(const ReferenceData &reference);
// Back to the sample.
DESK_EXPORT void reset();

DESK_EXPORT ReferenceData reference();
// Its tables, as desk/reference/SampleReference.h gives the sample's (which they are
// exactly until a reference is set).
DESK_EXPORT ReferenceTable products();
DESK_EXPORT ReferenceTable assetUnits();
DESK_EXPORT ReferenceTable instruments();
DESK_EXPORT ReferenceTable investTypes();
DESK_EXPORT ReferenceTable priceTypes();

} // namespace desk::inUse
