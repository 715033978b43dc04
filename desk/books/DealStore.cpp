/*
 * Appends a fill row; Q_ASSERT checks in debug builds that dealNo is positive.
 */
#include "desk/books/DealStore.h"

namespace desk {

void DealStore::add(const EntrustRecord &fill)
{
    Q_ASSERT(fill.dealNo > 0);
    append(fill);
}

} // namespace desk
