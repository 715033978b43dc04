// The simulated venue on its own: its quotes, its check of orders, how it
// deals and cancels, the order of its answers, and its seeds.

#include "desk/venues/SimVenue.h"
#include "desksupport.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// The instrument most tests trade; the sample reference data publishes it first in each quote
// round.
const QString Sz = u"000001SZ"_s;

// Everything a venue says, in the order it says it.
class VenueLog : public QObject {
public:
    // Connects to the venue's three signals with the log as context, so the connections end with
    // the log. Each slot keeps the raw value and appends a text line, giving one list in the true
    // order of emission across kinds.
    explicit VenueLog(Venue *venue)
    {
        connect(venue, &Venue::entrustUpdated, this, [this](const EntrustUpdate &u) {
            updates.append(u);
            // Tokens after update: serial, status code, price, confirm number and cause.
            // answersKeepTheirOrderWhenASlotCancels reads the status from the third token.
            lines.append(u"update %1 %2 %3 %4 %5"_s.arg(u.serial).arg(codeText(u.status), centsText(u.price),
                                                                      u.confirmNo, u.revokeCause));
        });
        connect(venue, &Venue::dealt, this, [this](const Fill &f) {
            fills.append(f);
            lines.append(u"fill %1 %2 %3@%4"_s.arg(f.serial).arg(f.dealId).arg(f.amount).arg(centsText(f.price)));
        });
        connect(venue, &Venue::quoted, this, [this](const Quote &q) {
            quotes.append(q);
            // A quote line carries the last price, the limits and every level of both sides as
            // price x volume, so two sessions differ if any of these differ.
            QString line = u"quote %1 %2 [%3 %4]"_s.arg(q.interCode, centsText(q.last), centsText(q.limitDown),
                                                        centsText(q.limitUp));
            for (int k = 0; k < QuoteLevels; ++k)
                line += u" %1x%2/%3x%4"_s.arg(centsText(q.buy[size_t(k)].price))
                            .arg(q.buy[size_t(k)].volume)
                            .arg(centsText(q.sell[size_t(k)].price))
                            .arg(q.sell[size_t(k)].volume);
            lines.append(line);
        });
    }

    // Every line in emission order; seedsReproduce compares these lists whole.
    QStringList lines;
    // The raw values, each list in its own order.
    QList<EntrustUpdate> updates;
    QList<Fill> fills;
    QList<Quote> quotes;
};

// price defaults to 0 for price types that take no price; the sample ticket supplies everything
// else.
Order order(const QString &priceType, Direction direction, qint64 amount, Cents price = 0)
{
    Order o = sampleOrder();
    o.priceType = priceType;
    o.direction = direction;
    o.amount = amount;
    o.price = price;
    return o;
}

// What is wrong with a quote published without any order dealing: levels
// ordered away from the last price, inside the limits, present up to the
// limits, volumes above 0.
QString quoteProblem(const Quote &q)
{
    // Names the instrument and last price, so a failure says which quote broke.
    const QString who = u"%1 at %2: "_s.arg(q.interCode, centsText(q.last));
    // The limits must be strictly ordered and the last price inside them, edges included.
    if (!(q.limitDown < q.limitUp && q.limitDown <= q.last && q.last <= q.limitUp))
        return who + u"outside its limits"_s;
    for (const bool sell : {true, false}) {
        const auto &levels = sell ? q.sell : q.buy;
        // Each side walks outward from the last price. The first offer must be above it and the
        // first bid below it, and each further level must lie beyond the one before.
        Cents previous = q.last;
        for (int k = 0; k < QuoteLevels; ++k) {
            const QuoteLevel &level = levels[size_t(k)];
            // next is the first cent beyond the previous level. If that cent is still within the
            // limit, a level could stand there, so an empty level is a fault. Example: with last
            // 100.00 and limit up 100.01, offer 1 may be at 100.01, and an empty offer 2 is fine
            // since 100.02 is past the limit.
            const Cents next = sell ? previous + 1 : previous - 1;
            const bool room = sell ? next <= q.limitUp : next >= q.limitDown;
            if (level.price == 0) {
                if (room)
                    return who + u"level %1 missing with room before the limit"_s.arg(k + 1);
                // previous stays put over an empty level, so any later level is still checked
                // against the last present one.
                continue;
            }
            // A level counts as empty only by a zero price. A priced level with volume 0 is a
            // fault, which holds only for quotes published without dealing.
            if ((sell ? level.price <= previous : level.price >= previous) || level.price > q.limitUp
                || level.price < q.limitDown || level.volume < 1)
                return who + u"level %1 out of order, out of limits or empty"_s.arg(k + 1);
            previous = level.price;
        }
    }
    return {};
}

// A session of mixed orders, cancels and quote updates, driven by its own
// generator so that only the venue's seed varies; returns what the venue said.
QStringList scriptedSession(quint32 seed)
{
    // The venue's seed is the only input that changes between calls; the reference data, the
    // script's seed and the 400 steps stay the same.
    SimVenue venue(desk::sample::reference(), seed);
    venue.setQuoteRate(0);
    VenueLog log(&venue);
    // The opening snapshot goes into the log first.
    venue.publishQuotes();
    // The script's own generator has a fixed seed, so the sequence of steps is the same in every
    // call.
    QRandomGenerator script(2024);
    const ReferenceData reference = desk::sample::reference();
    qint64 serial = 0;
    for (int step = 0; step < 400; ++step) {
        // 0 advances the quotes by 1 to 7 steps and 1 cancels a serial, while 2 and 3 both submit,
        // so on average half the steps are orders.
        switch (script.bounded(4)) {
        case 0:
            venue.advance(int(script.bounded(1, 8)));
            break;
        case 1:
            if (serial > 0)
                venue.cancel(1 + script.bounded(serial));
            break;
        default: {
            const ReferenceData::Instrument &instrument = reference.instruments.at(
                qsizetype(script.bounded(int(reference.instruments.size()))));
            // Price types 1 to 5, either side, 1 to 100 lots. The venue's maximum is 100, so no
            // order is refused for its size.
            Order o = order(QString::number(script.bounded(1, 6)), script.bounded(2) ? Direction::Buy : Direction::Sell,
                            script.bounded(1, 101));
            o.interCode = instrument.interCode;
            const Quote q = venue.quote(o.interCode);
            // A price up to 5 cents either side of the last; unpriced types get one too.
            o.price = q.last + script.bounded(-5, 6);
            // Serials run from 1 upward and are never reused, so no submit hits the taken-serial
            // warning.
            venue.submit(++serial, o);
        }
        }
    }
    return log.lines;
}

} // namespace

class tst_SimVenue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seeds at both ends of the quint32 range and one between.
    void quotesStayInsideTheirLimits_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 0") << 0u;
        QTest::newRow("seed 7") << 7u;
        QTest::newRow("seed 4294967295") << 4294967295u;
    }

    // 20000 advances must emit exactly 20000 quotes, each passing quoteProblem. More than 20
    // distinct last prices across all instruments shows that the prices move.
    void quotesStayInsideTheirLimits()
    {
        QFETCH(quint32, seed);
        SimVenue venue(desk::sample::reference(), seed);
        VenueLog log(&venue);
        venue.advance(20000);
        QCOMPARE(log.quotes.size(), 20000);
        QSet<Cents> lastPrices;
        for (const Quote &q : std::as_const(log.quotes)) {
            const QString problem = quoteProblem(q);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            lastPrices.insert(q.last);
        }
        QVERIFY2(lastPrices.size() > 20, "the quotes hardly move");
    }

    void quotesReachEveryInstrumentInTurn()
    {
        // start sends the snapshot of all four instruments, and advance(8) gives two full rounds
        // in the same fixed order, one instrument per step.
        SimVenue venue(desk::sample::reference(), 1);
        VenueLog log(&venue);
        venue.setQuoteRate(0);
        venue.start();
        venue.advance(8);
        const QStringList codes = {Sz, u"609570SH"_s, u"600571SH"_s, u"IC1609ZJ"_s};
        QStringList quoted;
        for (const Quote &q : std::as_const(log.quotes))
            quoted.append(q.interCode);
        QCOMPARE(quoted, codes + codes + codes); // the opening snapshot, then two rounds
        // An unknown code gives an empty quote rather than a failure.
        QVERIFY(venue.quote(u"unknown"_s).interCode.isEmpty());
    }

    void seedsReproduce_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 99") << 99u;
    }

    void seedsReproduce()
    {
        QFETCH(quint32, seed);
        // The session must be busy enough to matter, with over 10 fills and 100 updates. The same
        // seed must give the same lines, and the next seed different ones.
        const QStringList first = scriptedSession(seed);
        QVERIFY(first.filter(u"fill "_s).size() > 10);
        QVERIFY(first.filter(u"update "_s).size() > 100);
        QCOMPARE(scriptedSession(seed), first);
        QVERIFY(scriptedSession(seed + 1) != first);
    }

    void rejects_data()
    {
        // Each row edits the sample ticket with Key=value pairs. {up} and {down} in either column
        // are replaced with the day's limits of 000001SZ.
        QTest::addColumn<QStringList>("ticketChanges");
        QTest::addColumn<QString>("cause"); // {up} and {down}: the limits; empty: acknowledged

        QTest::newRow("a sound order is acknowledged") << QStringList{} << QString();
        QTest::newRow("direction still W") << QStringList{u"MM=W"_s} << u"no direction chosen: Buy or Sale"_s;
        QTest::newRow("open/close still W") << QStringList{u"KP=W"_s} << u"neither Open nor Close chosen"_s;
        QTest::newRow("amount 0") << QStringList{u"Amount=0"_s} << u"the amount must be a whole number above 0"_s;
        QTest::newRow("amount negative") << QStringList{u"Amount=-5"_s}
                                         << u"the amount must be a whole number above 0"_s;
        QTest::newRow("amount not whole")
            << QStringList{u"Amount=1.5"_s} << u"the amount must be a whole number above 0"_s;
        QTest::newRow("amount above the maximum")
            << QStringList{u"Amount=101"_s} << u"the amount 101 is above the maximum 100"_s;
        // 100 is accepted and 101 refused: the maximum itself is allowed.
        QTest::newRow("amount at the maximum") << QStringList{u"Amount=100"_s} << QString();
        QTest::newRow("priced without a price")
            << QStringList{u"PriceType=2"_s, u"Price=0"_s} << u"the price must be above 0 with at most two decimals"_s;
        QTest::newRow("price with three decimals") << QStringList{u"PriceType=2"_s, u"Price=12.345"_s}
                                                   << u"the price must be above 0 with at most two decimals"_s;
        QTest::newRow("price above limit up") << QStringList{u"PriceType=2"_s, u"Price={up}+1"_s}
                                              << u"the price {up}+1 is outside today's limits {down} to {up}"_s;
        QTest::newRow("price below limit down") << QStringList{u"PriceType=2"_s, u"Price={down}-1"_s}
                                                << u"the price {down}-1 is outside today's limits {down} to {up}"_s;
        // Exactly limit up is accepted, so the limits are inclusive.
        QTest::newRow("price at limit up") << QStringList{u"PriceType=2"_s, u"Price={up}"_s} << QString();
        QTest::newRow("unpriced type needs no price") << QStringList{u"PriceType=3"_s, u"Price=0"_s} << QString();
        QTest::newRow("asset unit of another product")
            << QStringList{u"AssetId=1004"_s} << u"asset unit 1004 belongs to product 101, not to product 100"_s;
        // 1005 belongs to product 102, which has no product row. Setting ProductId=102 as well
        // removes the mismatch, and the missing product is then reported instead.
        QTest::newRow("asset unit of a product without a row")
            << QStringList{u"AssetId=1005"_s} << u"asset unit 1005 belongs to product 102, not to product 100"_s;
        QTest::newRow("unknown asset unit") << QStringList{u"AssetId=1009"_s} << u"unknown asset unit \"1009\""_s;
        QTest::newRow("unknown product") << QStringList{u"ProductId=102"_s, u"AssetId=1005"_s}
                                         << u"unknown product \"102\""_s;
        QTest::newRow("unknown instrument")
            << QStringList{u"InterCode=000002SZ"_s} << u"unknown instrument \"000002SZ\""_s;
        // Instrument keys are compared with case, so the lower-case form of a known code is
        // unknown.
        QTest::newRow("instrument keys are exact")
            << QStringList{u"InterCode=ic1609zj"_s} << u"unknown instrument \"ic1609zj\""_s;
        QTest::newRow("unknown investment type")
            << QStringList{u"InvestType=d"_s} << u"unknown investment type \"d\""_s;
        QTest::newRow("unknown price type") << QStringList{u"PriceType=6"_s} << u"unknown price type \"6\""_s;
    }

    void rejects()
    {
        QFETCH(QStringList, ticketChanges);
        QFETCH(QString, cause);
        // The book is read before the log is attached, so only the submit's output is logged.
        SimVenue venue(desk::sample::reference(), 3);
        const Quote book = venue.quote(Sz);
        // "{up}+1" is a cent above limit up, "{down}-1" a cent below limit down.
        const auto limits = [&](QString text) {
            return text.replace(u"{up}+1"_s, centsText(book.limitUp + 1))
                .replace(u"{down}-1"_s, centsText(book.limitDown - 1))
                .replace(u"{up}"_s, centsText(book.limitUp))
                .replace(u"{down}"_s, centsText(book.limitDown));
        };
        QStringList changes;
        for (const QString &change : std::as_const(ticketChanges))
            changes << change.section(u'=', 0, 0) + u'=' + limits(change.section(u'=', 1));
        VenueLog log(&venue);
        venue.submit(1, sampleOrder(changes));
        QVERIFY(!log.updates.isEmpty());
        // An accepted order's first answer is Reported with a confirm number; whatever follows it
        // is not checked here.
        if (cause.isEmpty()) {
            QCOMPARE(log.updates.first().status, EntrustStatus::Reported);
            QVERIFY(!log.updates.first().confirmNo.isEmpty());
            return;
        }
        // A rejection is a single update, with no fills and nothing left open.
        QCOMPARE(log.updates.size(), 1);
        QCOMPARE(log.updates.first().status, EntrustStatus::Rejected);
        QCOMPARE(log.updates.first().revokeCause, limits(cause));
        QVERIFY(log.fills.isEmpty());
        QCOMPARE(venue.openOrderCount(), 0);
    }

    void limitOrderDealsThroughTheLevels()
    {
        // The buy is priced at the third offer, so it can reach three levels.
        SimVenue venue(desk::sample::reference(), 5);
        const Quote book = venue.quote(Sz);
        const qint64 v1 = book.sell[0].volume, v2 = book.sell[1].volume, v3 = book.sell[2].volume;
        // One lot past the first two levels, capped at the maximum of 100. Example: offers of 30
        // and 40 give 71, dealt as 30, 40 and 1. Offers of 60 and 50 give 100, dealt as 60 and 40,
        // leaving the third level untouched.
        const qint64 amount = qMin<qint64>(100, v1 + v2 + 1);
        VenueLog log(&venue);
        venue.submit(1, order(u"2"_s, Direction::Buy, amount, book.sell[2].price));

        QList<std::pair<qint64, Cents>> expected = {{v1, book.sell[0].price},
                                                    {qMin(v2, amount - v1), book.sell[1].price}};
        if (amount > v1 + v2)
            expected.append({amount - v1 - v2, book.sell[2].price});
        QList<std::pair<qint64, Cents>> dealt;
        for (const Fill &f : std::as_const(log.fills))
            dealt.append({f.amount, f.price});
        QCOMPARE(dealt, expected);
        // The acknowledgement is the only update and carries the order's price; no separate filled
        // status is emitted.
        QCOMPARE(log.updates.size(), 1); // the acknowledgement; the fills say the rest
        QCOMPARE(log.updates.first().price, book.sell[2].price);
        // Fully dealt, so nothing stays open.
        QCOMPARE(venue.openOrderCount(), 0);
        // The volume dealt has left the book, and the quote says so.
        const Quote after = venue.quote(Sz);
        // After dealing, exactly one quote is published, showing the emptied first level and the
        // third reduced by whatever was dealt there.
        QCOMPARE(after.sell[0].volume, qint64(0));
        QCOMPARE(after.sell[2].volume, v3 - (amount > v1 + v2 ? amount - v1 - v2 : 0));
        QCOMPARE(log.quotes.size(), 1);
        QCOMPARE(log.quotes.first().sell[0].volume, qint64(0));
    }

    // Types 1 and 3, on either side, deal only at the opposite best level and leave the rest
    // working.
    void marketTypeDealsAtTheOppositeBestOnly_data()
    {
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<Direction>("direction");
        QTest::newRow("opposite best, buy") << u"1"_s << Direction::Buy;
        QTest::newRow("market, sell") << u"3"_s << Direction::Sell;
    }

    void marketTypeDealsAtTheOppositeBestOnly()
    {
        QFETCH(QString, priceType);
        QFETCH(Direction, direction);
        SimVenue venue(desk::sample::reference(), 11);
        const auto best = [&](const Quote &q) { return direction == Direction::Buy ? q.sell[0] : q.buy[0]; };
        const QuoteLevel before = best(venue.quote(Sz));
        VenueLog log(&venue);
        // 100 lots, more than the best level holds, so one fill takes that level's whole volume at
        // its price and the rest stays open.
        venue.submit(1, order(priceType, direction, 100));
        QCOMPARE(log.fills.size(), 1);
        QCOMPARE(log.fills[0].amount, before.volume);
        QCOMPARE(log.fills[0].price, before.price);
        QCOMPARE(log.updates.first().price, Cents(0)); // it works at no price of its own
        QCOMPARE(venue.openOrderCount(), 1);

        venue.advance(); // the first instrument, 000001SZ, moves
        // The open remainder deals again, at the new best level of the moved quote.
        QCOMPARE(log.fills.size(), 2);
        const Quote moved = log.quotes.last();
        QCOMPARE(moved.interCode, Sz);
        QCOMPARE(log.fills[1].price, best(moved).price);
        QCOMPARE(best(moved).volume, qint64(0)); // it took the whole best level, as the rest is larger
    }

    // Types 4 and 5 rest at a price taken from the book: own best takes the best bid for a buy and
    // the best offer for a sell, while last takes the last price.
    void ownBestAndLastWorkAtTheBookPrice_data()
    {
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<Direction>("direction");
        QTest::newRow("own best, buy: the best bid") << u"4"_s << Direction::Buy;
        QTest::newRow("own best, sell: the best offer") << u"4"_s << Direction::Sell;
        QTest::newRow("last, buy") << u"5"_s << Direction::Buy;
    }

    void ownBestAndLastWorkAtTheBookPrice()
    {
        QFETCH(QString, priceType);
        QFETCH(Direction, direction);
        SimVenue venue(desk::sample::reference(), 13);
        const Quote book = venue.quote(Sz);
        VenueLog log(&venue);
        venue.submit(1, order(priceType, direction, 5));
        // The expected working price, picked from the book read before submitting.
        const Cents expected = priceType == u"5"_s           ? book.last
                               : direction == Direction::Buy ? book.buy[0].price
                                                             : book.sell[0].price;
        QCOMPARE(log.updates.size(), 1);
        QCOMPARE(log.updates.first().price, expected);
        QVERIFY(log.fills.isEmpty()); // its own side of the book does not deal with it
        QCOMPARE(venue.openOrderCount(), 1);
    }

    void cancelEndsOnlyAnOpenOrder()
    {
        SimVenue venue(desk::sample::reference(), 17);
        const Quote book = venue.quote(Sz);
        VenueLog log(&venue);
        venue.submit(1, order(u"2"_s, Direction::Buy, 5, book.buy[0].price));    // rests
        venue.submit(2, order(u"1"_s, Direction::Buy, book.sell[0].volume + 5)); // partly dealt
        venue.submit(3, order(u"1"_s, Direction::Sell, 1));                      // dealt
        // Clears the submits' answers so that only the cancels' answers are counted.
        log.updates.clear();
        // An open order answers only its first cancel; the dealt order, the repeats and the
        // unknown 42 get no answer. Order 1 ends Cancelled, and order 2, partly dealt, ends
        // PartCancelled.
        for (const qint64 serial : {1, 2, 3, 1, 2, 42})
            venue.cancel(serial);
        QCOMPARE(log.updates.size(), 2);
        QCOMPARE(log.updates[0].serial, 1);
        QCOMPARE(log.updates[0].status, EntrustStatus::Cancelled);
        QCOMPARE(log.updates[1].serial, 2);
        QCOMPARE(log.updates[1].status, EntrustStatus::PartCancelled);
        QCOMPARE(venue.openOrderCount(), 0);
    }

    // A slot that cancels on the acknowledgement must not overtake the fills
    // that the order dealt on arrival.
    void answersKeepTheirOrderWhenASlotCancels()
    {
        SimVenue venue(desk::sample::reference(), 19);
        const qint64 best = venue.quote(Sz).sell[0].volume;
        VenueLog log(&venue);
        // Connected after the log, so the log records the acknowledgement before this slot cancels
        // from inside that same emission.
        connect(&venue, &Venue::entrustUpdated, &venue, [&venue](const EntrustUpdate &u) {
            if (u.status == EntrustStatus::Reported)
                venue.cancel(u.serial);
        });
        // Five lots more than the best offer holds, so a remainder is left to cancel.
        venue.submit(1, order(u"1"_s, Direction::Buy, best + 5));
        QStringList kinds;
        // Reduces each line to its kind, with updates carrying their status code, so that only the
        // order of answers is compared.
        for (const QString &line : std::as_const(log.lines))
            kinds.append(line.section(u' ', 0, 0)
                         + (line.startsWith(u"update"_s) ? line.section(u' ', 2, 2) : QString()));
        // First the acknowledgement, then the arrival fill and its quote, then the cancel's
        // answer: a cancel asked during the acknowledgement is answered after them.
        QCOMPARE(kinds, (QStringList{u"update2"_s, u"fill"_s, u"quote"_s, u"update5"_s}));
    }

    void aTakenSerialIsIgnored()
    {
        SimVenue venue(desk::sample::reference(), 23);
        VenueLog log(&venue);
        // The first order under serial 1 rests at the best bid.
        venue.submit(1, order(u"2"_s, Direction::Buy, 5, venue.quote(Sz).buy[0].price));
        // ignoreMessage also fails the test if the warning is never printed.
        QTest::ignoreMessage(QtWarningMsg, "sim venue: serial 1 already taken; the order is ignored");
        // A market buy that would deal. No fill and a single open order show it was dropped
        // entirely.
        venue.submit(1, order(u"1"_s, Direction::Buy, 5));
        QCOMPARE(log.updates.size(), 1);
        QVERIFY(log.fills.isEmpty());
        QCOMPARE(venue.openOrderCount(), 1);
    }

    void theTimerMovesQuotesWhileRunning()
    {
        SimVenue venue(desk::sample::reference(), 29);
        // The seed and name are given back as set.
        QCOMPARE(venue.seed(), 29u);
        QCOMPARE(venue.name(), u"sim"_s);
        int quotes = 0;
        QList<bool> running;
        connect(&venue, &Venue::quoted, &venue, [&quotes] { ++quotes; });
        connect(&venue, &Venue::runningChanged, &venue, [&running](bool on) { running.append(on); });
        // Set while stopped; the timer only runs once the venue is started.
        venue.setQuoteRate(500);
        QVERIFY(!venue.isRunning());
        venue.start();
        QVERIFY(venue.isRunning());
        // start publishes the four-instrument snapshot at once, before any timer fires. QTRY then
        // allows 10 seconds for timer quotes to pass 40.
        QCOMPARE(quotes, 4); // the snapshot, before any timer
        QTRY_VERIFY_WITH_TIMEOUT(quotes > 40, 10000);
        venue.stop();
        QVERIFY(!venue.isRunning());
        // runningChanged fired once on start and once on stop, and at no other time.
        QCOMPARE(running, (QList<bool>{true, false}));
    }
};

// Runs without a GUI application; the core event loop drives the venue's timer under QTRY.
QTEST_GUILESS_MAIN(tst_SimVenue)
#include "tst_simvenue.moc"
