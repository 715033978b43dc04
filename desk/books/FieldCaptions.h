#pragma once
// The captions an operator reads over the desk's fields. The field names
// ("L_ENTRUST_SERIAL_NO", "FloatingProfit") stay the contract between the
// stores and the views, and what automation finds a column by; a caption is
// only what a person reads. Each field set has one table from field name to
// a short English caption, translated in the context "desk::FieldCaptions".

#include "desk/model/DeskExport.h"

#include <QString>

namespace desk {

// The sets of field names the desk shows: the entrust columns
// (EntrustFields.h) and the columns of the position, fund, quote and alert stores.
enum class FieldSet { Entrust, Position, Fund, Quote, Alert };

// The caption of a field of the set in the desk's language now; empty for a
// name outside the set.
DESK_EXPORT QString fieldCaption(FieldSet set, const QString &fieldName);

} // namespace desk
