#pragma once
// The built-in sample reference data, as plain tables: the rows the data
// centers load into their reference tables, and the reference data the desk
// and the venues trade on when no other is given. Written once, here.

#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

#include <QList>
#include <QStringList>

namespace desk {

// A reference table as data: its field names in column order and its rows,
// each value as text in that order.
struct ReferenceTable {
    QStringList fields;
    QList<QStringList> rows;
};

// Reference data as the tables above: the same fields, one row per entry in
// its order, so that a data center shows any reference data as it shows the
// sample's.
DESK_EXPORT ReferenceTable productTable(const ReferenceData &reference);
DESK_EXPORT ReferenceTable assetUnitTable(const ReferenceData &reference);
DESK_EXPORT ReferenceTable instrumentTable(const ReferenceData &reference);
DESK_EXPORT ReferenceTable investTypeTable(const ReferenceData &reference);
DESK_EXPORT ReferenceTable priceTypeTable(const ReferenceData &reference);

namespace sample {

DESK_EXPORT ReferenceTable products();
DESK_EXPORT ReferenceTable assetUnits(); // unit 1005 belongs to a product with no row
DESK_EXPORT ReferenceTable instruments();
DESK_EXPORT ReferenceTable investTypes();
DESK_EXPORT ReferenceTable priceTypes();
// A product with one of its asset units: a workspace's configuration.
DESK_EXPORT ReferenceTable config();

// The tables above, as the desk takes them.
DESK_EXPORT ReferenceData reference();

} // namespace sample

} // namespace desk
