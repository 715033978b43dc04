// The turns a broker's day takes, each against an oracle of the same day
// without the turn. A fill the venue takes back (or corrects) leaves the
// books as the day would be without it (or with the correction in its
// place); a trade that comes after its order's end is booked as if it had
// come before. Worked figures are checked to the cent.

#include "desksupport.h"
#include "scriptedvenue.h"

#include "desk/books/Books.h"
#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QString Future = u"IC1609ZJ"_s;
const QString Stock = u"000001SZ"_s;
const QString Unit = u"1001"_s;
constexpr Cents Start = 1'000'000'000; // 10,000,000.00

JournalEvent eventOf(JournalEvent::Kind kind, qint64 serial, qint64 step)
{
    JournalEvent e;
    e.kind = kind;
    e.serial = serial;
    e.at = QDateTime(QDate(2026, 3, 11), QTime(9, 30)).toMSecsSinceEpoch() + step * 1000;
    return e;
}

QString json(const QJsonObject &fields)
{
    return QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
}

// The day as events, from lines of a small script:
//   open buy 2 @6000 d1          an order of 2, dealt at once as fill d1
//   close sell 3 @6010 fill 1 d2 an order of 3 of which fill d2 deals 1
//   closetoday sell 1 @6010 d3   a close that names today's lots
//   carry long 2 @5900           lots carried from the day before
//   back d2                      the venue takes fill d2 back
//   correct d2 1 @6012 d2c       the venue corrects d2 to 1 lot at 6012 (new id d2c)
//   open buy 3 @6000 fill 0 -    an order nothing deals yet
//   end 1 dealt 2                the venue ends order 1, counting 2 dealt
//   reject 1 dealt 2             the venue refuses the rest of order 1, counting 2 dealt
//   trade 1 2 @6000 d4           a trade of order 1 (after its end, say)
// Prices in currency units. The script makes two days: live, as it happened,
// and the oracle, where the taken-back fill never came and a corrected one
// came as corrected.
struct Day {
    QList<JournalEvent> live;
    QList<JournalEvent> oracle;
};

Day dayOf(const QString &instrument, const QStringList &script)
{
    static const QRegularExpression orderLine(
        uR"(^(open|close|closetoday|closeyesterday) (buy|sell) (\d+) @([\d.]+)(?: fill (\d+))? ([\w-]+)$)"_s);
    static const QRegularExpression carryLine(uR"(^carry (long|short) (\d+) @([\d.]+)$)"_s);
    static const QRegularExpression backLine(uR"(^back (\w+)$)"_s);
    static const QRegularExpression correctLine(uR"(^correct (\w+) (\d+) @([\d.]+) (\w+)$)"_s);
    static const QRegularExpression endLine(uR"(^(end|reject) (\d+) dealt (\d+)$)"_s);
    static const QRegularExpression tradeLine(uR"(^trade (\d+) (\d+) @([\d.]+) (\w+)$)"_s);
    const auto cents = [](const QString &price) { return qRound64(price.toDouble() * 100); };
    Day day;
    QHash<QString, JournalEvent> fills; // by deal id
    qint64 serial = 0;
    qint64 step = 0;
    for (const QString &line : script) {
        ++step;
        const QRegularExpressionMatch ordered = orderLine.match(line), carryMatch = carryLine.match(line),
                                      ended = endLine.match(line), traded = tradeLine.match(line),
                                      back = backLine.match(line), correct = correctLine.match(line);
        if (ordered.hasMatch()) {
            const QRegularExpressionMatch &m = ordered;
            const OpenClose openClose = m.captured(1) == u"open"_s         ? OpenClose::Open
                                        : m.captured(1) == u"close"_s      ? OpenClose::Close
                                        : m.captured(1) == u"closetoday"_s ? OpenClose::CloseToday
                                                                           : OpenClose::CloseYesterday;
            const Direction direction = m.captured(2) == u"buy"_s ? Direction::Buy : Direction::Sell;
            JournalEvent order = eventOf(JournalEvent::Kind::Order, ++serial, step);
            order.amount = m.captured(3).toLongLong();
            order.price = cents(m.captured(4));
            order.detail = json({{u"product"_s, u"100"_s},
                                 {u"asset"_s, Unit},
                                 {u"instrument"_s, instrument},
                                 {u"direction"_s, codeText(direction)},
                                 {u"openClose"_s, codeText(openClose)},
                                 {u"investType"_s, u"a"_s},
                                 {u"priceType"_s, u"2"_s},
                                 {u"freezePrice"_s, order.price}});
            JournalEvent acked = eventOf(JournalEvent::Kind::Acknowledged, serial, step);
            acked.price = order.price;
            JournalEvent fill = eventOf(JournalEvent::Kind::Fill, serial, step);
            fill.amount = m.captured(5).isEmpty() ? order.amount : m.captured(5).toLongLong();
            fill.price = order.price;
            fill.ref = m.captured(6);
            QList<JournalEvent> events{order, eventOf(JournalEvent::Kind::Sent, serial, step), acked};
            if (fill.amount > 0) {
                fills.insert(fill.ref, fill);
                events.append(fill);
            }
            day.live.append(events);
            day.oracle.append(events);
        } else if (ended.hasMatch()) {
            const QRegularExpressionMatch &m = ended;
            JournalEvent end = eventOf(m.captured(1) == u"end"_s ? JournalEvent::Kind::Cancelled
                                                                 : JournalEvent::Kind::Rejected,
                                       m.captured(2).toLongLong(), step);
            end.amount = m.captured(3).toLongLong();
            day.live.append(end);
            day.oracle.append(end);
        } else if (traded.hasMatch()) {
            const QRegularExpressionMatch &m = traded;
            JournalEvent fill = eventOf(JournalEvent::Kind::Fill, m.captured(1).toLongLong(), step);
            fill.amount = m.captured(2).toLongLong();
            fill.price = cents(m.captured(3));
            fill.ref = m.captured(4);
            fills.insert(fill.ref, fill);
            day.live.append(fill);
            day.oracle.append(fill);
        } else if (carryMatch.hasMatch()) {
            const QRegularExpressionMatch &m = carryMatch;
            JournalEvent carried = eventOf(JournalEvent::Kind::CarryPosition, 0, step);
            carried.ref = Unit;
            carried.amount = m.captured(2).toLongLong();
            carried.detail = json({{u"instrument"_s, instrument},
                                   {u"investType"_s, u"a"_s},
                                   {u"side"_s, codeText(m.captured(1) == u"long"_s ? PositionSide::Long
                                                                                  : PositionSide::Short)},
                                   {u"average"_s, double(cents(m.captured(3)))}});
            day.live.append(carried);
            day.oracle.append(carried);
        } else if (back.hasMatch() || correct.hasMatch()) {
            const QString dealId = back.hasMatch() ? back.captured(1) : correct.captured(1);
            const JournalEvent was = fills.value(dealId);
            JournalEvent corrected = eventOf(JournalEvent::Kind::FillCorrected, was.serial, step);
            corrected.ref = dealId;
            QJsonObject fields{{u"cause"_s, u"busted"_s}};
            if (correct.hasMatch()) {
                corrected.amount = correct.captured(2).toLongLong();
                corrected.price = cents(correct.captured(3));
                fields.insert(u"deal"_s, correct.captured(4));
            }
            corrected.detail = json(fields);
            day.live.append(corrected);
            // The oracle: the fill never came, or came as corrected.
            for (qsizetype i = 0; i < day.oracle.size(); ++i) {
                JournalEvent &e = day.oracle[i];
                if (e.kind != JournalEvent::Kind::Fill || e.ref != dealId)
                    continue;
                if (correct.hasMatch()) {
                    e.amount = corrected.amount;
                    e.price = corrected.price;
                    e.ref = correct.captured(4);
                } else {
                    day.oracle.removeAt(i);
                }
                break;
            }
        } else {
            qFatal("not a line of the script: %s", qPrintable(line));
        }
    }
    return day;
}

// The day's end: whatever still works is cancelled.
void closeTheDay(Books &books)
{
    qint64 step = 1000;
    for (const EntrustRecord &e : books.entrusts()->records())
        if (!isFinal(e.status))
            QVERIFY(books.apply(eventOf(JournalEvent::Kind::Cancelled, e.serial, ++step)).taken);
}

// What the books say in money and lots, with or without what working orders hold.
QStringList figures(const Books &books, bool holds)
{
    QStringList lines;
    for (const FundStore::Fund &f : books.funds()->funds()) {
        if (f.assetId != Unit)
            continue;
        lines << u"fund balance %1 margin %2 fees %3 realized %4"_s.arg(f.balance)
                     .arg(f.usedMargin)
                     .arg(f.fees)
                     .arg(f.realized);
        if (holds)
            lines << u"fund frozen %1 available %2"_s.arg(f.frozen).arg(f.available());
    }
    for (const PositionStore::Position &p : books.positions()->positions()) {
        lines << u"position %1 %2 amount %3 today %4 yesterday %5 average %6 margin %7 realized %8"_s
                     .arg(p.key.interCode, codeText(p.key.side))
                     .arg(p.amount)
                     .arg(p.today)
                     .arg(p.yesterday)
                     .arg(p.averagePrice, 0, 'f', 4)
                     .arg(p.margin)
                     .arg(p.realized);
        if (holds)
            lines << u"position %1 available %2 held today %3 yesterday %4"_s.arg(p.key.interCode)
                         .arg(p.available)
                         .arg(p.heldToday)
                         .arg(p.heldYesterday);
    }
    for (const EntrustRecord &e : books.entrusts()->records()) {
        lines << u"entrust %1 dealt %2 for %3 in %4"_s.arg(e.serial).arg(e.dealtAmount).arg(e.dealtBalance).arg(
                     e.dealCount);
        if (holds)
            lines << u"entrust %1 %2 frozen %3 held %4"_s.arg(e.serial)
                         .arg(codeText(e.status))
                         .arg(e.frozen)
                         .arg(e.heldBack);
    }
    return lines;
}

} // namespace

class tst_DayTurns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aTakeBackIsTheDayWithoutTheFill_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QStringList>("script");
        // The unit's balance and used margin, and the position's lots and
        // average, as the day without the fill has them; 0 where the row
        // leaves them to the oracle alone.
        QTest::addColumn<Cents>("balance");
        QTest::addColumn<Cents>("margin");
        QTest::addColumn<qint64>("today");
        QTest::addColumn<qint64>("yesterday");

        // Open fee 0.000023 of the value; 0.12 margin; 200 a point.
        // 2 × 6000 × 200 = 2,400,000.00: fee 55.20, margin 288,000.00.
        QTest::newRow("a full close taken back")
            << Future << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 d2"_s, u"back d2"_s}
            << Cents(Start - 5520) << Cents(28'800'000) << qint64(2) << qint64(0);
        QTest::newRow("a partial close taken back, another after it")
            << Future
            << QStringList{u"open buy 3 @6000 d1"_s, u"close sell 1 @6010 d2"_s, u"close sell 1 @6020 d3"_s,
                           u"back d2"_s}
            << Cents(0) << Cents(0) << qint64(2) << qint64(0);
        QTest::newRow("a close taken back after the position reopened")
            << Future
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 d2"_s, u"open buy 1 @6030 d3"_s,
                           u"back d2"_s}
            << Cents(0) << Cents(0) << qint64(3) << qint64(0);
        QTest::newRow("an opening fill taken back after a close")
            << Future
            << QStringList{u"open buy 1 @6000 d1"_s, u"open buy 1 @6020 d2"_s, u"close sell 1 @6030 d3"_s,
                           u"back d1"_s}
            << Cents(0) << Cents(0) << qint64(0) << qint64(0);
        // 2 × 5900 × 200 × 0.12 = 283,200.00 carried, nothing paid today.
        QTest::newRow("a close of carried lots taken back")
            << Future << QStringList{u"carry long 2 @5900"_s, u"close sell 1 @6010 d1"_s, u"back d1"_s}
            << Start << Cents(28'320'000) << qint64(0) << qint64(2);
        QTest::newRow("a close of today's and carried lots taken back")
            << Future
            << QStringList{u"carry long 1 @5900"_s, u"open buy 1 @6000 d1"_s, u"close sell 2 @6010 d2"_s,
                           u"back d2"_s}
            << Cents(0) << Cents(0) << qint64(1) << qint64(1);
        QTest::newRow("a close-today taken back, the order still working")
            << Future
            << QStringList{u"carry long 1 @5900"_s, u"open buy 2 @6000 d1"_s,
                           u"closetoday sell 2 @6010 fill 1 d2"_s, u"back d2"_s}
            << Cents(0) << Cents(0) << qint64(2) << qint64(1);
        QTest::newRow("a short's close taken back")
            << Future << QStringList{u"open sell 2 @6000 d1"_s, u"close buy 2 @5990 d2"_s, u"back d2"_s}
            << Cents(Start - 5520) << Cents(28'800'000) << qint64(2) << qint64(0);
        QTest::newRow("a close corrected in price")
            << Future
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 d2"_s, u"correct d2 2 @6012 d2c"_s}
            << Cents(0) << Cents(0) << qint64(0) << qint64(0);
        QTest::newRow("a close corrected in lots")
            << Future
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 d2"_s, u"correct d2 1 @6010 d2c"_s}
            << Cents(0) << Cents(0) << qint64(1) << qint64(0);
        QTest::newRow("an opening fill corrected in price after a close")
            << Future
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 1 @6010 d2"_s, u"correct d1 2 @5990 d1c"_s}
            << Cents(0) << Cents(0) << qint64(1) << qint64(0);
        QTest::newRow("a stock sale taken back")
            << Stock << QStringList{u"open buy 10 @100 d1"_s, u"close sell 10 @101 d2"_s, u"back d2"_s}
            << Cents(0) << Cents(0) << qint64(10) << qint64(0);
    }

    void aTakeBackIsTheDayWithoutTheFill()
    {
        QFETCH(QString, instrument);
        QFETCH(QStringList, script);
        QFETCH(Cents, balance);
        QFETCH(Cents, margin);
        QFETCH(qint64, today);
        QFETCH(qint64, yesterday);
        const ReferenceData reference = sample::reference();
        const Day day = dayOf(instrument, script);
        Books live(reference, Start);
        for (const JournalEvent &e : day.live)
            QVERIFY2(live.apply(e).taken, qPrintable(JournalEvent::kindCode(e.kind) + u' ' + e.ref));
        Books oracle(reference, Start);
        for (const JournalEvent &e : day.oracle)
            QVERIFY(oracle.apply(e).taken);

        // What the orders hold waits for the day's end: an order the
        // taken-back fill had dealt in full ended then, and in the oracle still works.
        QCOMPARE(figures(live, false), figures(oracle, false));
        const FundStore::Fund &fund = *live.funds()->find(Unit);
        if (balance)
            QCOMPARE(fund.balance, balance);
        if (margin)
            QCOMPARE(fund.usedMargin, margin);
        const PositionStore::Position &position = live.positions()->positions().first();
        QCOMPARE(position.today, today);
        QCOMPARE(position.yesterday, yesterday);

        closeTheDay(live);
        closeTheDay(oracle);
        QCOMPARE(figures(live, true), figures(oracle, true));
    }

    // The issue's own day, every figure to the cent: the close's take-back
    // gives back its fee and profit and the margin it freed.
    void aFullCloseTakenBackToTheCent()
    {
        Books books(sample::reference(), Start);
        const Day day = dayOf(Future, {u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 d2"_s, u"back d2"_s});
        for (const JournalEvent &e : day.live)
            QVERIFY(books.apply(e).taken);
        const FundStore::Fund &fund = *books.funds()->find(Unit);
        QCOMPARE(fund.balance, Start - 5520);
        QCOMPARE(fund.realized, Cents(0));
        QCOMPARE(fund.fees, Cents(5520));
        QCOMPARE(fund.usedMargin, Cents(28'800'000));
        const PositionStore::Position &position = books.positions()->positions().first();
        QCOMPARE(position.amount, 2);
        QCOMPARE(position.today, 2);
        QCOMPARE(position.yesterday, 0);
        QCOMPARE(position.averagePrice, 600000.0);
        QCOMPARE(position.available, 2);
        QCOMPARE(position.realized, Cents(0));
        // The deal store keeps the fill and its take-back: the fee given back
        // is the close-today fee, 0.00023 of 2,404,000.00 = 552.92.
        const QList<EntrustRecord> &deals = books.deals()->records();
        QCOMPARE(deals.size(), 3);
        QCOMPARE(deals.last().dealAmount, -2);
        QCOMPARE(deals.last().dealFee, Cents(-55292));
    }

    // A gateway may end an order (cancelled or refused, some of it dealt)
    // before it sends the trades it counted: they are booked when they come,
    // as if they had come first. The oracle is the day with the trades first.
    void aTradeAfterItsOrdersEndIsBooked_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QStringList>("live");
        QTest::addColumn<QStringList>("inOrder");
        QTest::addColumn<EntrustStatus>("status");

        QTest::newRow("cancelled counting 1 of 3, its trade after")
            << Future << QStringList{u"open buy 3 @6000 fill 0 -"_s, u"end 1 dealt 1"_s, u"trade 1 1 @6000 d1"_s}
            << QStringList{u"open buy 3 @6000 fill 0 -"_s, u"trade 1 1 @6000 d1"_s, u"end 1 dealt 1"_s}
            << EntrustStatus::PartCancelled;
        QTest::newRow("cancelled counting 2, two trades after")
            << Future
            << QStringList{u"open buy 3 @6000 fill 0 -"_s, u"end 1 dealt 2"_s, u"trade 1 1 @6000 d1"_s,
                           u"trade 1 1 @5980 d2"_s}
            << QStringList{u"open buy 3 @6000 fill 0 -"_s, u"trade 1 1 @6000 d1"_s, u"trade 1 1 @5980 d2"_s,
                           u"end 1 dealt 2"_s}
            << EntrustStatus::PartCancelled;
        QTest::newRow("a close cancelled counting 1, its trade after")
            << Future
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 fill 0 -"_s, u"end 2 dealt 1"_s,
                           u"trade 2 1 @6010 d2"_s}
            << QStringList{u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 fill 0 -"_s, u"trade 2 1 @6010 d2"_s,
                           u"end 2 dealt 1"_s}
            << EntrustStatus::PartCancelled;
        QTest::newRow("refused after part of it dealt, the trade after")
            << Future << QStringList{u"open buy 3 @6000 fill 1 d1"_s, u"reject 1 dealt 2"_s, u"trade 1 1 @6000 d2"_s}
            << QStringList{u"open buy 3 @6000 fill 1 d1"_s, u"trade 1 1 @6000 d2"_s, u"reject 1 dealt 2"_s}
            << EntrustStatus::PartCancelled;
        QTest::newRow("all of it counted, the trade after")
            << Future << QStringList{u"open buy 2 @6000 fill 0 -"_s, u"end 1 dealt 2"_s, u"trade 1 2 @6000 d1"_s}
            << QStringList{u"open buy 2 @6000 fill 0 -"_s, u"trade 1 2 @6000 d1"_s} << EntrustStatus::Dealt;
        // The venue's count is its last word but one: the trade is a fact.
        QTest::newRow("a trade the end did not count")
            << Stock << QStringList{u"open buy 10 @100 fill 0 -"_s, u"end 1 dealt 0"_s, u"trade 1 4 @100 d1"_s}
            << QStringList{u"open buy 10 @100 fill 0 -"_s, u"trade 1 4 @100 d1"_s, u"end 1 dealt 0"_s}
            << EntrustStatus::PartCancelled;
    }

    void aTradeAfterItsOrdersEndIsBooked()
    {
        QFETCH(QString, instrument);
        QFETCH(QStringList, live);
        QFETCH(QStringList, inOrder);
        QFETCH(EntrustStatus, status);
        const ReferenceData reference = sample::reference();
        Books late(reference, Start);
        for (const JournalEvent &e : dayOf(instrument, live).live)
            QVERIFY2(late.apply(e).taken, qPrintable(JournalEvent::kindCode(e.kind) + u' ' + e.ref));
        Books oracle(reference, Start);
        for (const JournalEvent &e : dayOf(instrument, inOrder).live)
            QVERIFY(oracle.apply(e).taken);
        QCOMPARE(figures(late, true), figures(oracle, true));
        QCOMPARE(late.entrusts()->records().last().status, status);
        QCOMPARE(late.entrusts()->records().last().awaited(), 0);
        // Booked once: the same trade again is not taken.
        JournalEvent again = dayOf(instrument, live).live.last();
        QVERIFY(!late.apply(again).taken);
    }

    // While its trades are awaited the ended order still holds for them:
    // the funds a buy would pay, the lots a close would take.
    void anEndedOrderHoldsForTheTradesItAwaits()
    {
        Books books(sample::reference(), Start);
        const Day day = dayOf(Future, {u"open buy 2 @6000 d1"_s, u"close sell 2 @6010 fill 0 -"_s,
                                       u"end 2 dealt 1"_s, u"trade 2 1 @6010 d2"_s});
        for (qsizetype i = 0; i + 1 < day.live.size(); ++i)
            QVERIFY(books.apply(day.live.at(i)).taken);
        const EntrustRecord &close = *books.entrusts()->find(2);
        QCOMPARE(close.status, EntrustStatus::PartCancelled);
        QCOMPARE(close.cancelledAmount, 1);
        QCOMPARE(close.awaited(), 1);
        QCOMPARE(close.heldBack, 1);
        // The close-today fee of 1 lot at 6010: 0.00023 × 1,202,000.00 = 276.46.
        QCOMPARE(close.frozen, Cents(27646));
        QCOMPARE(books.funds()->find(Unit)->frozen, Cents(27646));
        QCOMPARE(books.positions()->positions().first().available, 1);

        QVERIFY(books.apply(day.live.last()).taken);
        QCOMPARE(close.awaited(), 0);
        QCOMPARE(close.heldBack, 0);
        QCOMPARE(close.dealtAmount, 1);
        QCOMPARE(books.funds()->find(Unit)->frozen, Cents(0));
        const PositionStore::Position &position = books.positions()->positions().first();
        QCOMPARE(position.amount, 1);
        QCOMPARE(position.available, 1);
    }

    // Trades the venue counted that never come are told once, after the
    // setting's time; when they come, they are booked.
    void awaitedTradesThatDoNotComeAreTold()
    {
        support::ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        desk.setAwaitTradesFor(10'000);
        const qint64 serial = desk.send(limitBuy(10, 10000));
        QVERIFY(serial > 0);
        venue.acknowledge(serial, 10000);
        venue.end(serial, 4);
        const EntrustRecord &entrust = *desk.entrusts()->find(serial);
        QCOMPARE(entrust.awaited(), 4);
        const qint64 ended = entrust.updated.toMSecsSinceEpoch();
        const auto told = [&] {
            int count = 0;
            for (const Alert &alert : desk.alerts()->alerts())
                count += alert.text.contains(u"have not come"_s) ? 1 : 0;
            return count;
        };
        desk.checkAwaitedTrades(ended + 9'000);
        QCOMPARE(told(), 0);
        desk.checkAwaitedTrades(ended + 11'000);
        QCOMPARE(told(), 1);
        desk.checkAwaitedTrades(ended + 20'000);
        QCOMPARE(told(), 1);
        venue.fill(serial, 4, 10000);
        QCOMPARE(entrust.dealtAmount, 4);
        QCOMPARE(entrust.status, EntrustStatus::PartCancelled);
        QCOMPARE(entrust.cancelledAmount, 6);
        QCOMPARE(desk.funds()->find(u"1001"_s)->frozen, Cents(0));
    }
};

QTEST_GUILESS_MAIN(tst_DayTurns)
#include "tst_dayturns.moc"
