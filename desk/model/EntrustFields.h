#pragma once
// The entrust column set: the 116 field names of an entrust record, in the
// order every entrust grid shows them. The names are the contract between the
// stores and the views that show them.

#include "desk/model/DeskExport.h"

#include <QStringList>

namespace desk {

inline constexpr int EntrustFieldCount = 116;

DESK_EXPORT const QStringList &entrustFieldNames();

// The column of a field name, or -1.
DESK_EXPORT int entrustFieldColumn(const QString &fieldName);

} // namespace desk
