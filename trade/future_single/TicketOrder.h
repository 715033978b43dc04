#pragma once
// The order the futures ticket's record stands for: what the operator typed
// and picked, read as the desk takes an order.

#include "desk/model/Order.h"

#include <QHash>
#include <QString>

namespace pbdesk {

// Reads the ticket record's columns by name ("ProductId", "MM", "Amount",
// ...). "MM" is "Buy" or "Sale" and "KP" "Open" or "Close"; anything else,
// such as the ticket's initial "W", chooses nothing. An amount that is not a
// whole number is 0, and so is a price that is not in whole cents: a third
// decimal is not rounded into another price.
desk::Order orderFromTicket(const QHash<QString, QString> &ticket);

} // namespace pbdesk
