/*
 * Builds a client order id from the day's prefix and the serial, joined by a dash.
 */
#include "desk/venues/Venue.h"

namespace desk {

QString clientOrderId(const QString &prefix, qint64 serial)
{
    return prefix + u'-' + QString::number(serial);
}

} // namespace desk
