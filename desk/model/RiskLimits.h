#pragma once
// The pre-trade risk rules of an asset unit, read from the settings file:
// [risk] for every unit, [risk-ID] for unit ID, key by key over [risk]. A
// rule at 0 (or false) is off; a desk without settings has them all off.
//
// key                   rule                                                  default
// --------------------  ----------------------------------------------------  -------
// fatFingerPercent      a limit price this far from the last price (%) ...     5
// fatFingerTicks        ... or this many ticks from it ...                      0
// fatFingerRefuses      ... is refused (true) or asks the operator (false)     false
// maxPosition           lots held and working to open, an instrument and side  0
// maxUnitPosition       the same over all the unit's instruments               0
// maxMargin             margin in use and frozen, in currency units            0
// ordersPerSecond       orders sent in any one second                          10
// cancelsPerInstrument  cancels asked of an instrument in a day (the exchange  500
//                       flags more); none beyond it
// cancelWarning         told once this many are asked                          400
// selfTrade             refuse an order that would deal with the desk's own    true
//                       resting order

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

#include <QString>

class QSettings;

namespace desk {

struct DESK_EXPORT RiskLimits {
    double fatFingerPercent = 0;
    qint64 fatFingerTicks = 0;
    bool fatFingerRefuses = false;
    qint64 maxPosition = 0;
    qint64 maxUnitPosition = 0;
    Cents maxMargin = 0;
    qint64 ordersPerSecond = 0;
    qint64 cancelsPerInstrument = 0;
    qint64 cancelWarning = 0;
    bool selfTrade = false;

    // The defaults of the table above.
    static RiskLimits defaults();
    // What group of settings says, key by key over base; a value that is not
    // a number (or a negative one) leaves the key as it was, and is named in
    // problems.
    static RiskLimits read(QSettings &settings, const QString &group, const RiskLimits &base,
                           QStringList *problems = nullptr);
};

} // namespace desk
