// One-minute bars from quotes: ticks in, bars out (open, high, low, close,
// volume and minute, as the table shows them), how the table announces them,
// the bar store's one table per instrument, and bars built from the
// simulated venue's own quotes.

#include "desk/books/BarStore.h"
#include "desk/books/MinuteBars.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// The rows below are the tick strings fed in arrival order and the rows the table must then show;
// the volumes are the day's running totals, and each expected bar holds the differences between
// successive totals.
const QString Sz = u"000001SZ"_s;
const QDate Day(2026, 12, 14);

// A tick: "HH:mm:ss[.zzz] last volume", the last in currency units; "+1d"
// before the time puts it on the next day.
struct Tick {
    // Milliseconds since the epoch of the local date and time: Day, or the day after for "+1d".
    qint64 msecs;
    // Cents, rounded from the text's currency units: "12.35" becomes 1235.
    Cents last;
    qint64 volume;
};

Tick tick(const QString &text)
{
    QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    QDate day = Day;
    if (parts.value(0) == u"+1d") {
        day = day.addDays(1);
        parts.removeFirst();
    }
    const QTime time = QTime::fromString(parts.value(0),
                                         parts.value(0).contains(u'.') ? u"HH:mm:ss.zzz"_s : u"HH:mm:ss"_s);
    bool priced = false;
    // qRound64 rather than truncation, because 12.35 * 100 in double can land just under 1235.
    const Cents last = qRound64(parts.value(1).toDouble(&priced) * 100);
    if (!time.isValid() || !priced || parts.size() != 3)
        qFatal("bad tick %s", qPrintable(text));
    // QDateTime(day, time) is local time, so the epoch value depends on the machine's zone.
    // ticksMakeBars checks the bars against local minutes for this reason.
    return {QDateTime(day, time).toMSecsSinceEpoch(), last, parts.value(2).toLongLong()};
}

// The table's rows as it shows them: "HH:mm open high low close volume".
QStringList rowsOf(const QAbstractItemModel &model)
{
    // Each row is its columns' display text joined by single spaces, so it compares directly with
    // the "HH:mm open high low close volume" strings of the data.
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int column = 0; column < model.columnCount(); ++column)
            fields << model.index(row, column).data().toString();
        rows << fields.join(u' ');
    }
    return rows;
}

// Only the instrument, limits, last and volume are set; the tick's time is not part of a Quote and
// is passed to onQuoted on its own.
Quote quote(const QString &interCode, const Tick &t, Cents up = 0, Cents down = 0)
{
    Quote q;
    q.interCode = interCode;
    q.limitUp = up;
    q.limitDown = down;
    q.last = t.last;
    q.volume = t.volume;
    return q;
}

} // namespace

class tst_MinuteBars : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ticksMakeBars_data();
    void ticksMakeBars();
    void announcesNewRowsAndTheCurrentRowOnly();
    void headersNameTheFields();
    void eachInstrumentHasItsOwnBars();
    void barsOfTheSimulatedVenueAddUpToItsVolume();
};

void tst_MinuteBars::ticksMakeBars_data()
{
    QTest::addColumn<QStringList>("ticks");
    QTest::addColumn<QStringList>("bars");

    // 111 - 100 = 11, because the 100 of the first quote has no earlier total to subtract. The
    // high is 12.40, the low 12.20 and the close 12.35.
    QTest::newRow("one minute: the first quote counts no volume")
        << QStringList{u"09:30:05 12.30 100"_s, u"09:30:20 12.40 104"_s, u"09:30:40 12.20 110"_s,
                       u"09:30:59.999 12.35 111"_s}
        << QStringList{u"09:30 12.30 12.40 12.20 12.35 11"_s};
    // 09:30 has 0. 09:31 has 105 - 100 = 5 plus 108 - 105 = 3, making 8. 09:32 has 120 - 108 = 12.
    QTest::newRow("minute after minute, the volume counted from the quote before")
        << QStringList{u"09:30:10 12.30 100"_s, u"09:31:00 12.32 105"_s, u"09:31:30 12.28 108"_s,
                       u"09:32:15 12.31 120"_s}
        << QStringList{u"09:30 12.30 12.30 12.30 12.30 0"_s, u"09:31 12.32 12.32 12.28 12.28 8"_s,
                       u"09:32 12.31 12.31 12.31 12.31 12"_s};
    // 09:31 and 09:32 had no quote and show four prices of 12.34 with no volume; 09:33 counts 110
    // - 103 = 7.
    QTest::newRow("minutes without a quote are flat at the close before")
        << QStringList{u"09:30:10 12.30 100"_s, u"09:30:50 12.34 103"_s, u"09:33:05 12.40 110"_s}
        << QStringList{u"09:30 12.30 12.34 12.30 12.34 3"_s, u"09:31 12.34 12.34 12.34 12.34 0"_s,
                       u"09:32 12.34 12.34 12.34 12.34 0"_s, u"09:33 12.40 12.40 12.40 12.40 7"_s};
    QTest::newRow("a move to the limit up, staying there")
        << QStringList{u"10:00:10 13.00 100"_s, u"10:00:30 13.20 150"_s, u"10:01:10 13.20 180"_s,
                       u"10:01:50 13.20 181"_s}
        << QStringList{u"10:00 13.00 13.20 13.00 13.20 50"_s, u"10:01 13.20 13.20 13.20 13.20 31"_s};
    // 1010 - 1000 = 10. The drop to 5 adds nothing and becomes the new base, so 09:31 counts 12 -
    // 5 = 7.
    QTest::newRow("the day's volume goes back: counted from there, never negative")
        << QStringList{u"09:30:10 12.30 1000"_s, u"09:30:30 12.31 1010"_s, u"09:30:50 12.32 5"_s,
                       u"09:31:10 12.33 12"_s}
        << QStringList{u"09:30 12.30 12.32 12.30 12.32 10"_s, u"09:31 12.33 12.33 12.33 12.33 7"_s};
    // The zero-last quotes are left out as if unsent: the base stays 100, so 140 - 100 = 40. The
    // last quote, at 09:31, opens no bar.
    QTest::newRow("a last of 0 is no trade: no bar, no volume mark, no price")
        << QStringList{u"09:30:10 0 50"_s, u"09:30:20 12.30 100"_s, u"09:30:30 0 130"_s, u"09:30:40 12.31 140"_s,
                       u"09:31:10 0 150"_s}
        << QStringList{u"09:30 12.30 12.31 12.30 12.31 40"_s};
    // The 09:30:20 and 09:30:25 quotes arrive after 09:30:40. They widen the high to 12.40 and the
    // low to 12.10, but they don't move the close or count volume: 110 - 100 + 112 - 110 = 12.
    QTest::newRow("late in the same minute: high and low only")
        << QStringList{u"09:30:10 12.30 100"_s, u"09:30:40 12.32 110"_s, u"09:30:20 12.40 105"_s,
                       u"09:30:25 12.10 106"_s, u"09:30:50 12.31 112"_s}
        << QStringList{u"09:30 12.30 12.40 12.10 12.31 12"_s};
    // The 11.00 at 09:30:50 comes once 09:31 has begun; it changes neither bar, and 09:31 counts
    // 110 - 100 = 10.
    QTest::newRow("late from a minute already closed: passed over")
        << QStringList{u"09:30:10 12.30 100"_s, u"09:31:10 12.32 110"_s, u"09:30:50 11.00 108"_s}
        << QStringList{u"09:30 12.30 12.30 12.30 12.30 0"_s, u"09:31 12.32 12.32 12.32 12.32 10"_s};
    QTest::newRow("the same millisecond twice: both taken, in order")
        << QStringList{u"09:30:10 12.30 100"_s, u"09:30:10 12.35 102"_s}
        << QStringList{u"09:30 12.30 12.35 12.30 12.35 2"_s};
    // 11:29 to 13:00 gets no filler bars, yet the 30 lots traded meanwhile still land in the 13:00
    // bar.
    QTest::newRow("the lunch break: left open, not two hours of flat bars")
        << QStringList{u"11:29:40 12.30 100"_s, u"13:00:05 12.40 130"_s}
        << QStringList{u"11:29 12.30 12.30 12.30 12.30 0"_s, u"13:00 12.40 12.40 12.40 12.40 30"_s};
    QTest::newRow("29 quiet minutes are filled")
        << QStringList{u"10:00:10 12.30 100"_s, u"10:30:10 12.31 101"_s}
        << [] {
               QStringList bars{u"10:00 12.30 12.30 12.30 12.30 0"_s};
               // Builds 10:01 to 10:29 with two-digit minutes, for 31 bars in all.
               for (int m = 1; m < 30; ++m)
                   bars << u"10:%1 12.30 12.30 12.30 12.30 0"_s.arg(m, 2, 10, QChar(u'0'));
               return bars << u"10:30 12.31 12.31 12.31 12.31 1"_s;
           }();
    // The next day's 10 is below 100, so it counts from there as 0; then 15 - 10 = 5.
    QTest::newRow("a day apart: left open, not a day of flat bars")
        << QStringList{u"09:30:10 12.30 100"_s, u"+1d 09:31:05 12.40 10"_s, u"+1d 09:32:05 12.41 15"_s}
        << QStringList{u"09:30 12.30 12.30 12.30 12.30 0"_s, u"09:31 12.40 12.40 12.40 12.40 0"_s,
                       u"09:32 12.41 12.41 12.41 12.41 5"_s};
}

void tst_MinuteBars::ticksMakeBars()
{
    QFETCH(QStringList, ticks);
    QFETCH(QStringList, bars);
    MinuteBars table(Sz);
    // The tester watches every row insertion and data change as ticks go in, and fails the test if
    // the model breaks Qt's model rules.
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString &text : std::as_const(ticks)) {
        const Tick t = tick(text);
        table.add(t.msecs, t.last, t.volume);
    }
    QCOMPARE(rowsOf(table), bars);
    // The painter's view is the same bars, each starting on its local minute.
    QCOMPARE(table.bars().size(), bars.size());
    for (const MinuteBars::Bar &bar : table.bars()) {
        // Local time again, so a zero second and millisecond mean bar.minute lies on a local
        // minute's start.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(bar.minute);
        QCOMPARE(start.time().second(), 0);
        QCOMPARE(start.time().msec(), 0);
    }
}

void tst_MinuteBars::announcesNewRowsAndTheCurrentRowOnly()
{
    MinuteBars table(Sz);
    QAbstractItemModelTester tester(&table, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(&table, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&table, &QAbstractItemModel::dataChanged);
    const auto add = [&table](const QString &text) {
        const Tick t = tick(text);
        table.add(t.msecs, t.last, t.volume);
    };

    add(u"09:30:10 12.30 100"_s);
    // The first tick makes the first row.
    QCOMPARE(inserted.size(), 1);
    add(u"09:30:20 12.35 101"_s);
    // A second tick in the same minute updates row 0 instead of inserting.
    QCOMPARE(changed.size(), 1);
    // Shadows the namespace rowsOf. It takes the rows of dataChanged's top-left and bottom-right
    // indices, its first two arguments.
    const auto rowsOf = [](const QList<QVariant> &signal) {
        return qMakePair(signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row());
    };
    QCOMPARE(rowsOf(changed.takeFirst()), qMakePair(0, 0));

    // Nothing changes, nothing is said.
    add(u"09:30:30 12.35 101"_s);
    // The unchanged price and the zero last are expected to raise no dataChanged at all.
    add(u"09:30:40 0 105"_s);
    QCOMPARE(changed.size(), 0);

    // Three quiet minutes and the new one come as one insertion.
    add(u"09:34:05 12.40 110"_s);
    // 09:31 to 09:34 are rows 1 to 4. rowsInserted carries the first and last row at arguments 1
    // and 2.
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    QCOMPARE(inserted.last().at(2).toInt(), 4);
    QCOMPARE(changed.size(), 0);

    // A change to the current bar names its row alone, every column of it.
    add(u"09:34:30 12.45 111"_s);
    QCOMPARE(changed.size(), 1);
    const QList<QVariant> signal = changed.takeFirst();
    QCOMPARE(rowsOf(signal), qMakePair(4, 4));
    QCOMPARE(signal.at(0).toModelIndex().column(), 0);
    // The update spans column 0 to the last column, ColumnCount - 1.
    QCOMPARE(signal.at(1).toModelIndex().column(), MinuteBars::ColumnCount - 1);
}

void tst_MinuteBars::headersNameTheFields()
{
    MinuteBars table(Sz);
    QStringList headers;
    for (int column = 0; column < table.columnCount(); ++column)
        headers << table.headerData(column, Qt::Horizontal).toString();
    QCOMPARE(headers, (QStringList{u"Minute"_s, u"Open"_s, u"High"_s, u"Low"_s, u"Close"_s, u"Volume"_s}));
}

void tst_MinuteBars::eachInstrumentHasItsOwnBars()
{
    const QString If = u"IF2412ZJ"_s;
    // Held in a unique_ptr so the store can be destroyed mid-test to see its tables go with it.
    auto store = std::make_unique<BarStore>();
    QSignalSpy made(store.get(), &BarStore::barsMade);
    // Asked for before any quote: made empty, and the same table later.
    MinuteBars *ifBars = store->bars(If);
    QCOMPARE(ifBars->rowCount(), 0);
    QCOMPARE(ifBars->interCode(), If);

    QSignalSpy limits(ifBars, &MinuteBars::limitsChanged);
    store->onQuoted(quote(Sz, tick(u"09:30:10 12.30 100"_s), 1353, 1107), tick(u"09:30:10 12.30 100"_s).msecs);
    // The two instruments' quotes are interleaved. If's 09:30:40 arrives after Sz has reached
    // 09:31, but If's own table is still in 09:30, so it counts: 14 - 10 = 4.
    store->onQuoted(quote(If, tick(u"09:30:12 3850.20 10"_s), 423520, 346520), tick(u"09:30:12 3850.20 10"_s).msecs);
    store->onQuoted(quote(Sz, tick(u"09:31:10 12.31 130"_s), 1353, 1107), tick(u"09:31:10 12.31 130"_s).msecs);
    store->onQuoted(quote(If, tick(u"09:30:40 3851.00 14"_s), 423520, 346520), tick(u"09:30:40 3851.00 14"_s).msecs);
    // A quote without its instrument belongs to none.
    store->onQuoted(quote(QString(), tick(u"09:30:50 1.00 1"_s)), tick(u"09:30:50 1.00 1"_s).msecs);

    QCOMPARE(store->bars(If), ifBars);
    QCOMPARE(rowsOf(*ifBars), QStringList{u"09:30 3850.20 3851.00 3850.20 3851.00 4"_s});
    QCOMPARE(rowsOf(*store->bars(Sz)),
             (QStringList{u"09:30 12.30 12.30 12.30 12.30 0"_s, u"09:31 12.31 12.31 12.31 12.31 30"_s}));
    QCOMPARE(ifBars->limitUp(), Cents(423520));
    QCOMPARE(ifBars->limitDown(), Cents(346520));
    // Both If quotes carry the same limits, so only the first may signal.
    QCOMPARE(limits.size(), 1); // told once, not at every quote
    // Two tables in all, one for each named instrument; the empty code adds none, as instruments()
    // confirms.
    QCOMPARE(made.size(), 2);
    QStringList instruments = store->instruments();
    // Sorted because the store's order is not part of what is tested.
    instruments.sort();
    QCOMPARE(instruments, (QStringList{Sz, If}));

    // The tables are the store's children: they go with it.
    QPointer<MinuteBars> watched = ifBars;
    // QPointer goes null when its object is destroyed, so this passes only if deleting the store
    // deletes the table.
    store.reset();
    QVERIFY(watched.isNull());
}

void tst_MinuteBars::barsOfTheSimulatedVenueAddUpToItsVolume()
{
    const ReferenceData reference = sample::reference();
    SimVenue venue(reference, 11);
    venue.setQuoteRate(0);
    BarStore store;
    // The quoted lambda captures now by reference, so each quote is stamped with the simulated
    // clock at the moment of advance(), not the wall clock.
    qint64 now = QDateTime(Day, QTime(9, 30)).toMSecsSinceEpoch();
    connect(&venue, &Venue::quoted, &store, [&store, &now](const Quote &q) { store.onQuoted(q, now); });

    venue.publishQuotes();
    const qint64 opened = venue.quote(Sz).volume;
    QCOMPARE(opened, 0); // the day starts
    const int instruments = int(reference.instruments.size());
    // Two hours of quotes, each instrument's quote moving about every 12 s.
    const int steps = 2 * 60 * 5 * instruments;
    for (int step = 0; step < steps; ++step) {
        now += 12'000 / instruments;
        venue.advance();
    }
    // An order that deals adds its lots to the day's volume.
    const Quote before = venue.quote(Sz);
    QVERIFY(before.volume > opened);
    Order buy = sampleOrder();
    buy.priceType = u"2"_s;
    buy.direction = Direction::Buy;
    // The price of the first sell level, for at most 3 lots and no more than that level shows, so
    // the order can deal at once.
    buy.price = before.sell[0].price;
    buy.amount = qMin<qint64>(before.sell[0].volume, 3);
    QSignalSpy dealt(&venue, &Venue::dealt);
    venue.submit(1, buy);
    QCOMPARE(dealt.size(), 1);
    QCOMPARE(venue.quote(Sz).volume, before.volume + buy.amount);

    const MinuteBars *bars = store.bars(Sz);
    // Two hours are about 120 minutes; the first and last minutes may be partial.
    QVERIFY2(bars->bars().size() >= 119 && bars->bars().size() <= 121,
             qPrintable(QString::number(bars->bars().size())));
    qint64 summed = 0;
    for (const MinuteBars::Bar &bar : bars->bars()) {
        // Each bar's high and low must bound its open and close and stay inside the limits.
        QVERIFY(bar.low <= qMin(bar.open, bar.close) && bar.high >= qMax(bar.open, bar.close));
        QVERIFY(bar.high <= before.limitUp && bar.low >= before.limitDown);
        summed += bar.volume;
    }
    // The sum also includes the 3 or fewer dealt lots, so the deal's new volume must have reached
    // the store as a quote.
    QCOMPARE(summed, venue.quote(Sz).volume - opened);
}

QTEST_GUILESS_MAIN(tst_MinuteBars)
#include "tst_minutebars.moc"
