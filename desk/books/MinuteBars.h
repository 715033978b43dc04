#pragma once
// One instrument's one-minute bars, built from its quotes: the last price
// gives each minute's open, high, low and close, the day's traded volume its
// volume. One row a bar, oldest first, under the columns "Minute" (local
// time, "HH:mm"), "Open", "High", "Low", "Close" (currency units, "12.30")
// and "Volume"; the day's limits beside them.
//
// - A bar is a local-time minute. A minute without a quote between two quoted
//   ones is a flat bar at the close before it with volume 0, so that the bars
//   have no holes within a session (a gap of half an hour or more, a break
//   between sessions or a clock that jumped, is left open rather than filled).
// - A bar's volume is what the day's volume grew by since the quote before:
//   the first quote counts nothing, as what traded before it is not known to
//   belong to its minute, and a day's volume that goes back (a new day, a
//   venue started again) counts from where it went back to, never below 0.
// - A quote without a last price (0) is no trade and is passed over.
// - A quote stamped earlier than one already taken is late: within the
//   current minute it may widen the high and low but does not change the
//   close or the volume; of an earlier minute it is passed over.
// A new bar is announced as an inserted row, a change to the current bar as
// that row's data changing, and nothing when a quote changes nothing.

#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace desk {

class DESK_EXPORT MinuteBars final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Minute, Open, High, Low, Close, Volume, ColumnCount };
    static constexpr qint64 MinuteMs = 60'000;

    struct Bar {
        qint64 minute = 0; // the minute's start, in ms since the epoch
        Cents open = 0;
        Cents high = 0;
        Cents low = 0;
        Cents close = 0;
        qint64 volume = 0;
    };

    explicit MinuteBars(const QString &interCode = {}, QObject *parent = nullptr);
    Q_DISABLE_COPY_MOVE(MinuteBars)

    QString interCode() const;

    // A quote of the instrument at msecsSinceEpoch: its last price and the
    // lots traded so far that day.
    void add(qint64 msecsSinceEpoch, Cents last, qint64 dayVolume);
    // The day's limits, 0 while not known; limitsChanged when they change.
    void setLimits(Cents up, Cents down);
    Cents limitUp() const;
    Cents limitDown() const;

    // The bars, oldest first, for whoever draws them.
    const QList<Bar> &bars() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole and EditRole: the field's text.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    void limitsChanged(desk::Cents up, desk::Cents down);

private:
    // The start of the local-time minute msecs falls in.
    qint64 minuteOf(qint64 msecs);

    QString m_interCode;
    QList<Bar> m_bars;
    Cents m_limitUp = 0;
    Cents m_limitDown = 0;
    qint64 m_latest = 0;      // the time of the latest quote taken
    qint64 m_volumeMark = -1; // the day's volume at that quote; -1 before the first
    qint64 m_offsetQuarter = -1;
    qint64 m_offsetMs = 0;
};

} // namespace desk
