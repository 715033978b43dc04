/*
 * Builds one-minute bars from a stream of quotes and shows them as a Qt table. add is the only
 * writer of bars. It finds the quote's local minute through minuteOf, which keeps the time-zone
 * offset for the current quarter hour. It then widens the current bar for a late quote, appends a
 * new bar with flat filler bars for a short gap, or updates the current bar in place. Per-bar
 * volume is the growth of the day's volume since m_volumeMark. The limits are stored beside the
 * bars and signalled only when they change.
 */
#include "desk/books/MinuteBars.h"

#include "desk/model/Order.h"

#include <QDateTime>

#include <iterator>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Half an hour or more without a quote is a break between sessions (lunch,
// the night), days apart or a clock that jumped, not quiet minutes.
constexpr qint64 MaxFilledMinutes = 30;

constexpr const char16_t *ColumnNames[] = {u"Minute", u"Open", u"High", u"Low", u"Close", u"Volume"};
static_assert(std::size(ColumnNames) == MinuteBars::ColumnCount);

// The result is always in [0, divisor), even for a negative value, where % alone would give a
// negative remainder. For example, floorMod(-1, 60000) is 59999, so times before the epoch round
// downward.
qint64 floorMod(qint64 value, qint64 divisor)
{
    return ((value % divisor) + divisor) % divisor;
}

} // namespace

MinuteBars::MinuteBars(const QString &interCode, QObject *parent)
    : QAbstractTableModel(parent)
    , m_interCode(interCode)
{
}

QString MinuteBars::interCode() const
{
    return m_interCode;
}

qint64 MinuteBars::minuteOf(qint64 msecs)
{
    // Asking the time zone costs more than the rest of a quote: the offset is
    // kept for the quarter hour, the step in which zones change it.
    constexpr qint64 Quarter = 15 * MinuteMs;
    // This is the start of the quarter hour that msecs falls in; when it equals the kept one, the
    // cached offset is reused.
    const qint64 quarter = msecs - floorMod(msecs, Quarter);
    if (quarter != m_offsetQuarter) {
        m_offsetQuarter = quarter;
        m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc()) * 1000;
    }
    // The offset shifts only where the minute boundary falls, and the result stays in ms since the
    // epoch. For example, msecs 125000 with offset 0 gives 125000 - 5000 = 120000.
    return msecs - floorMod(msecs + m_offsetMs, MinuteMs);
}

void MinuteBars::add(qint64 msecsSinceEpoch, Cents last, qint64 dayVolume)
{
    // This returns before m_latest and the volume mark are touched, so volume that grew during
    // quotes with no last price is counted at the next quote that has one.
    if (last == 0)
        return;
    const qint64 minute = minuteOf(msecsSinceEpoch);
    const int current = int(m_bars.size()) - 1;

    // A quote is late when it is stamped before the latest one taken, or when its minute is before
    // the current bar's.
    if (current >= 0 && (msecsSinceEpoch < m_latest || minute < m_bars[current].minute)) {
        // Late: older news than the close already taken.
        Bar &bar = m_bars[current];
        // A late quote changes something only when it falls in the current minute and outside the
        // current bar's range. Even then it never moves the close, the volume, m_latest or the
        // mark.
        if (minute != bar.minute || (last <= bar.high && last >= bar.low))
            return;
        bar.high = qMax(bar.high, last);
        bar.low = qMin(bar.low, last);
        Q_EMIT dataChanged(index(current, 0), index(current, ColumnCount - 1));
        return;
    }

    dayVolume = qMax<qint64>(0, dayVolume);
    // The first quote (mark -1) counts 0, and so does a day volume that fell. For example, a mark
    // of 500 and a volume of 520 give 20; a volume of 100 gives 0 and becomes the new mark.
    const qint64 traded = m_volumeMark >= 0 && dayVolume >= m_volumeMark ? dayVolume - m_volumeMark : 0;
    m_volumeMark = dayVolume;
    m_latest = msecsSinceEpoch;

    if (current < 0 || minute > m_bars[current].minute) {
        QList<Bar> fresh;
        if (current >= 0) {
            const Bar &before = m_bars[current];
            // This counts the whole minutes between the two bars. A bar at 10:00 and a quote at
            // 10:03 give 2 filler bars, at 10:01 and 10:02.
            const qint64 quiet = (minute - before.minute) / MinuteMs - 1;
            if (quiet < MaxFilledMinutes)
                for (qint64 k = 1; k <= quiet; ++k)
                    fresh.append(
                        Bar{before.minute + k * MinuteMs, before.close, before.close, before.close, before.close, 0});
        }
        fresh.append(Bar{minute, last, last, last, last, traded});
        // The filler bars and the new bar are announced in one insert, covering rows current+1 to
        // current+fresh.size().
        beginInsertRows({}, current + 1, current + int(fresh.size()));
        m_bars.append(fresh);
        endInsertRows();
        return;
    }

    Bar &bar = m_bars[current];
    // The copy lets the method emit dataChanged only when a figure actually moved.
    const Bar was = bar;
    bar.high = qMax(bar.high, last);
    bar.low = qMin(bar.low, last);
    bar.close = last;
    bar.volume += traded;
    if (bar.high != was.high || bar.low != was.low || bar.close != was.close || bar.volume != was.volume)
        Q_EMIT dataChanged(index(current, 0), index(current, ColumnCount - 1));
}

void MinuteBars::setLimits(Cents up, Cents down)
{
    // Equal limits emit nothing.
    if (up == m_limitUp && down == m_limitDown)
        return;
    m_limitUp = up;
    m_limitDown = down;
    Q_EMIT limitsChanged(up, down);
}

Cents MinuteBars::limitUp() const
{
    return m_limitUp;
}

Cents MinuteBars::limitDown() const
{
    return m_limitDown;
}

const QList<MinuteBars::Bar> &MinuteBars::bars() const
{
    return m_bars;
}

int MinuteBars::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_bars.size());
}

int MinuteBars::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MinuteBars::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const Bar &bar = m_bars.at(index.row());
    switch (Column(index.column())) {
    case Minute:
        // The minute's start, shown in local time.
        return QDateTime::fromMSecsSinceEpoch(bar.minute).toString(u"HH:mm"_s);
    case Open:
        return centsText(bar.open);
    case High:
        return centsText(bar.high);
    case Low:
        return centsText(bar.low);
    case Close:
        return centsText(bar.close);
    case Volume:
        return QString::number(bar.volume);
    case ColumnCount:
        break;
    }
    return {};
}

QVariant MinuteBars::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return QString::fromUtf16(ColumnNames[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk
