#pragma once
// The fills, one row each in the order they came, on the entrust columns: the
// entrust as it stood after the fill, with the fill's own amount and price.

#include "desk/books/EntrustTable.h"
#include "desk/model/DeskExport.h"

namespace desk {

class DESK_EXPORT DealStore final : public EntrustTable {
    Q_OBJECT
public:
    using EntrustTable::EntrustTable;

    // A fill row: dealNo above 0.
    void add(const EntrustRecord &fill);
};

} // namespace desk
