/*
 * Builds RiskLimits either from fixed defaults or from a settings group, driven by one table that
 * ties each settings key to the member it fills. read walks that table, starts from a base and
 * overwrites only the keys the group holds.
 */
#include "desk/model/RiskLimits.h"

#include <QSettings>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Each key and where it goes; money is read in currency units and kept in cents.
struct Key {
    const char16_t *name;
    // Each row sets exactly one of real, whole and flag; money marks a whole member that is read
    // in currency units and stored in cents.
    double RiskLimits::*real = nullptr;
    qint64 RiskLimits::*whole = nullptr;
    bool RiskLimits::*flag = nullptr;
    bool money = false;
};
const Key kKeys[] = {
    {u"fatFingerPercent", &RiskLimits::fatFingerPercent},
    {u"fatFingerTicks", nullptr, &RiskLimits::fatFingerTicks},
    {u"fatFingerRefuses", nullptr, nullptr, &RiskLimits::fatFingerRefuses},
    {u"maxPosition", nullptr, &RiskLimits::maxPosition},
    {u"maxUnitPosition", nullptr, &RiskLimits::maxUnitPosition},
    {u"maxMargin", nullptr, &RiskLimits::maxMargin, nullptr, true},
    {u"ordersPerSecond", nullptr, &RiskLimits::ordersPerSecond},
    {u"cancelsPerInstrument", nullptr, &RiskLimits::cancelsPerInstrument},
    {u"cancelWarning", nullptr, &RiskLimits::cancelWarning},
    {u"selfTrade", nullptr, nullptr, &RiskLimits::selfTrade},
};

} // namespace

RiskLimits RiskLimits::defaults()
{
    // Fields not set here keep the struct's zeros, so those rules stay off.
    RiskLimits limits;
    limits.fatFingerPercent = 5;
    limits.ordersPerSecond = 10;
    limits.cancelsPerInstrument = 500;
    limits.cancelWarning = 400;
    limits.selfTrade = true;
    return limits;
}

RiskLimits RiskLimits::read(QSettings &settings, const QString &group, const RiskLimits &base, QStringList *problems)
{
    RiskLimits limits = base;
    settings.beginGroup(group);
    for (const Key &key : kKeys) {
        const QString name = QString::fromUtf16(key.name);
        // An absent key keeps base's value and is not reported as a problem.
        if (!settings.contains(name))
            continue;
        const QString text = settings.value(name).toString().trimmed();
        bool ok = false;
        if (key.flag) {
            const QString word = text.toLower();
            // A flag takes true, false, 1 or 0, in any case, after trimming.
            ok = word == u"true"_s || word == u"false"_s || word == u"1"_s || word == u"0"_s;
            if (ok)
                limits.*key.flag = word == u"true"_s || word == u"1"_s;
        } else {
            const double number = text.toDouble(&ok);
            // Negatives are refused for every key. Whole keys also refuse fractions, so
            // ordersPerSecond=2.5 is named in problems, while real and money keys take fractions.
            ok = ok && number >= 0 && (key.real || key.money || number == double(qint64(number)));
            if (ok && key.real)
                limits.*key.real = number;
            else if (ok)
                limits.*key.whole = key.money ? qint64(number * 100 + 0.5) : qint64(number);
        }
        if (!ok && problems)
            problems->append(u"[%1] %2=%3 is not a number of 0 or more"_s.arg(group, name, text));
    }
    // Leaving the group restores the settings' prefix for the caller.
    settings.endGroup();
    return limits;
}

} // namespace desk
