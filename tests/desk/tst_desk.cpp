// The desk core with the simulated venue, without widgets: every path of an
// order to its final state, the stores agreeing with each other under a flow
// of orders, answers the desk cannot follow, and every store as a model.

#include "desk/engine/Desk.h"
#include "desk/model/EntrustFields.h"
#include "desk/model/Money.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// Instrument code under which the tests read the books, quotes, positions and table cells.
const QString Sz = u"000001SZ"_s;

// Shapes the ticket's order from the instrument's book as it stands.
using Shape = std::function<void(Order &, const Quote &)>;

// What the path test does after sending: nothing, withdraw the entrust at once, or step the venue
// up to 20000 times until the entrust reaches a final state.
enum class Then { Nothing, Cancel, MoveUntilEnded };

// Watches every store as a model, for as long as it lives.
class ModelWatch {
public:
    // One tester per store, all five models. Each tester checks its model on every change and
    // reports through QtTest, so a wrong signal sequence fails the running test. The static casts
    // give the initializer list a single element type.
    explicit ModelWatch(const Desk &desk)
    {
        for (QAbstractItemModel *model :
             {static_cast<QAbstractItemModel *>(desk.entrusts()), static_cast<QAbstractItemModel *>(desk.deals()),
              static_cast<QAbstractItemModel *>(desk.positions()), static_cast<QAbstractItemModel *>(desk.funds()),
              static_cast<QAbstractItemModel *>(desk.quotes())})
            testers.push_back(
                std::make_unique<QAbstractItemModelTester>(model,
                                                           QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

private:
    // Owned testers. Destroying the watch, as the reset in the flow test does, stops the checks.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// Records each entrust's final state as the store shows it, and notes any
// entrust that shows a second, different one.
class FinalWatch : public QObject {
public:
    // Only dataChanged rows are read, so a status that reaches the store by row insertion alone
    // would not be recorded here. The count checks on finals therefore also require the store to
    // emit dataChanged for each final status.
    explicit FinalWatch(EntrustStore *store)
    {
        connect(store, &QAbstractItemModel::dataChanged, this,
                [this, store](const QModelIndex &from, const QModelIndex &to) {
                    // Each row in the changed range is read from the store while the signal runs,
                    // so the status seen is the one after the change.
                    for (int row = from.row(); row <= to.row(); ++row) {
                        const EntrustRecord &e = store->record(row);
                        // Statuses that are not final are skipped. An entrust that leaves a final
                        // state and returns to the same one is not counted as doubled.
                        if (!isFinal(e.status))
                            continue;
                        // A final that differs from the one recorded is noted. The map then keeps
                        // the latest, so a third final is compared with the second, not the first.
                        const auto it = finals.constFind(e.serial);
                        if (it != finals.cend() && *it != e.status)
                            doubled.append(e.serial);
                        finals.insert(e.serial, e.status);
                    }
                });
    }
    // Latest final status seen for each entrust serial.
    QHash<qint64, EntrustStatus> finals;
    // Serials that showed a final differing from an earlier one. A serial may appear more than
    // once.
    QList<qint64> doubled;
};

// A venue whose answers the test writes.
class ScriptedVenue final : public Venue {
public:
    // Always running. Submit and cancel only record serials, so nothing reaches the desk unless
    // the test calls answer or correct.
    QString name() const override { return u"scripted"_s; }
    bool isRunning() const override { return true; }
    void submit(qint64 serial, const Order &) override { submitted.append(serial); }
    void cancel(qint64 serial) override { cancelled.append(serial); }
    // Emits the venue signal from inside the call. The tests read the stores right after each
    // call.
    void answer(const EntrustUpdate &update) { Q_EMIT entrustUpdated(update); }
    void answer(const Fill &fill) { Q_EMIT dealt(fill); }
    // Replaces fill dealId of serial with the given fill, always with the same reason text. A zero
    // fill with no id is how the tests take a fill back entirely.
    void correct(qint64 serial, const QString &dealId, const Fill &correction)
    {
        Q_EMIT fillCorrected(serial, dealId, correction, u"corrected"_s);
    }
    QList<qint64> submitted;
    QList<qint64> cancelled;
};

// Counts the rows in the deal store that belong to serial, which is the number of fills the desk
// kept for that entrust.
int fillsOf(const Desk &desk, qint64 serial)
{
    int count = 0;
    for (const EntrustRecord &deal : desk.deals()->records())
        count += deal.serial == serial ? 1 : 0;
    return count;
}

// Builds a Shape that sets price type, direction, open/close and an amount computed from the book.
// The price is set only when a price function is given; otherwise the sample order's price stays.
Shape set(const QString &priceType, Direction direction, OpenClose openClose,
          std::function<qint64(const Quote &)> amount, std::function<Cents(const Quote &)> price = {})
{
    return [=](Order &o, const Quote &q) {
        o.priceType = priceType;
        o.direction = direction;
        o.openClose = openClose;
        o.amount = amount(q);
        if (price)
            o.price = price(q);
    };
}

// Amount function that ignores the book.
std::function<qint64(const Quote &)> fixed(qint64 amount)
{
    return [amount](const Quote &) { return amount; };
}

// Replaces the whole order with the sample order plus the given field changes, ignoring the book.
// Used for the rows the venue's rules reject.
Shape ticketChanges(const QStringList &changes)
{
    return [changes](Order &o, const Quote &) { o = sampleOrder(changes); };
}

} // namespace

class tst_Desk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the entrust field table: EntrustFieldCount names with no duplicates, fixed anchors at
    // the first, 82nd, last and status columns, -1 for unknown names, and every kept field among
    // them.
    void theEntrustColumnsAreOneSet()
    {
        const QStringList &names = entrustFieldNames();
        QCOMPARE(names.size(), EntrustFieldCount);
        // Building a set drops duplicates, so equal sizes mean every name is unique.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QCOMPARE(names.first(), u"L_DATE"_s);
        QCOMPARE(names.at(82), u"C_QZV_FLAG"_s);
        QCOMPARE(names.last(), u"L_CONFIRM_TIME"_s);
        QCOMPARE(entrustFieldColumn(u"C_ENTRUST_STATUS"_s), 27);
        QCOMPARE(entrustFieldColumn(u"NOT_A_FIELD"_s), -1);
        for (const QString &kept : EntrustRecord::keptFields())
            QVERIFY2(names.contains(kept), qPrintable(kept));

        // A bare store's horizontal headers must be the field names, in the same order.
        EntrustStore store;
        QCOMPARE(store.columnCount(), EntrustFieldCount);
        QStringList headers;
        for (int column = 0; column < store.columnCount(); ++column)
            headers.append(store.headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers, names);
    }

    // Each row gives how to shape the order from the book, what to do after sending, the starting
    // balance, and the expected final status, fill count and cause. An empty cause means the desk
    // check passes.
    void everyPathEndsInOneFinalState_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<Then>("then");
        QTest::addColumn<Cents>("balance");
        QTest::addColumn<EntrustStatus>("status");
        QTest::addColumn<int>("fills");
        QTest::addColumn<QString>("cause"); // {limits}: "down to up"
        const Cents rich = Desk::DefaultBalance;
        // Amount equal to the volume at the best offer, so a buy at that level deals in exactly
        // one fill.
        const auto bestOffer = [](const Quote &q) { return q.sell[0].volume; };

        QTest::newRow("opposite best within the best offer: dealt")
            << set(u"1"_s, Direction::Buy, OpenClose::Open, bestOffer) << Then::Nothing << rich << EntrustStatus::Dealt
            << 1 << QString();
        QTest::newRow("market sell within the best bid: dealt")
            << set(u"3"_s, Direction::Sell, OpenClose::Open, [](const Quote &q) { return q.buy[0].volume; })
            << Then::Nothing << rich << EntrustStatus::Dealt << 1 << QString();
        // One more than the best offer's volume, priced at the second offer level. The order takes
        // all of level one and one unit of level two, giving two fills.
        QTest::newRow("limit through two levels: dealt in two fills") << set(
            u"2"_s, Direction::Buy, OpenClose::Open, [](const Quote &q) { return q.sell[0].volume + 1; },
            [](const Quote &q) { return q.sell[1].price; }) << Then::Nothing
                                                                      << rich << EntrustStatus::Dealt << 2 << QString();
        // Five more than the best offer holds. One fill comes at once, the remaining 5 still work,
        // and the cancel ends the order part-cancelled.
        QTest::newRow("partly dealt, then cancelled")
            << set(u"1"_s, Direction::Buy, OpenClose::Open, [](const Quote &q) { return q.sell[0].volume + 5; })
            << Then::Cancel << rich << EntrustStatus::PartCancelled << 1 << QString();
        // Priced at the best bid, so the buy does not reach the offer. It rests with no fill until
        // cancelled.
        QTest::newRow("resting, then cancelled")
            << set(u"2"_s, Direction::Buy, OpenClose::Open, fixed(5), [](const Quote &q) { return q.buy[0].price; })
            << Then::Cancel << rich << EntrustStatus::Cancelled << 0 << QString();
        // These two rows are expected to stay Reported on send and need venue advances before they
        // deal.
        QTest::newRow("own best resting, dealt as the quotes move")
            << set(u"4"_s, Direction::Buy, OpenClose::Open, fixed(1)) << Then::MoveUntilEnded << rich
            << EntrustStatus::Dealt << 1 << QString();
        QTest::newRow("last price sell, dealt as the quotes move")
            << set(u"5"_s, Direction::Sell, OpenClose::Open, fixed(1)) << Then::MoveUntilEnded << rich
            << EntrustStatus::Dealt << 1 << QString();

        // Field changes to the sample order, paired with the text that both the desk check and the
        // rejected entrust's revoke cause must show.
        const std::pair<QStringList, QString> venueRejects[] = {
            {{u"MM=W"_s}, u"no direction chosen: Buy or Sale"_s},
            {{u"KP=W"_s}, u"neither Open nor Close chosen"_s},
            {{u"Amount=0"_s}, u"the amount must be a whole number above 0"_s},
            {{u"Amount=101"_s}, u"the amount 101 is above the maximum 100"_s},
            {{u"PriceType=2"_s, u"Price=0"_s}, u"the price must be above 0 with at most two decimals"_s},
            {{u"PriceType=2"_s, u"Price=1"_s}, u"the price 1.00 is outside today's limits {limits}"_s},
            {{u"AssetId=1004"_s}, u"asset unit 1004 belongs to product 101, not to product 100"_s},
            {{u"ProductId=104"_s}, u"asset unit 1001 belongs to product 100, not to product 104"_s},
            {{u"InterCode=000002SZ"_s}, u"unknown instrument \"000002SZ\""_s},
            {{u"InvestType=z"_s}, u"unknown investment type \"z\""_s},
            {{u"PriceType=9"_s}, u"unknown price type \"9\""_s},
        };
        // One row per change list, tagged with the joined changes.
        for (const auto &[changes, cause] : venueRejects)
            QTest::addRow("rejected by the venue: %s", qPrintable(changes.join(u", "_s)))
                << ticketChanges(changes) << Then::Nothing << rich << EntrustStatus::Rejected << 0 << cause;

        // No position was opened in this test, so a close finds 0 available.
        QTest::newRow("rejected by the desk: no long position to close")
            << set(u"1"_s, Direction::Sell, OpenClose::Close, fixed(1)) << Then::Nothing << rich
            << EntrustStatus::Rejected << 0 << u"not enough long position to close: 0 available"_s;
        QTest::newRow("rejected by the desk: no short position to close")
            << set(u"1"_s, Direction::Buy, OpenClose::Close, fixed(1)) << Then::Nothing << rich
            << EntrustStatus::Rejected << 0 << u"not enough short position to close: 0 available"_s;
        // A balance of 100 cents shows as 1.00 available. The needed amount is filled in by the
        // test from money::freeze for 10 units at limit down.
        QTest::newRow("rejected by the desk: not enough funds")
            << set(u"2"_s, Direction::Buy, OpenClose::Open, fixed(10), [](const Quote &q) { return q.limitDown; })
            << Then::Nothing << Cents(100) << EntrustStatus::Rejected << 0
            << u"not enough funds: {10 at limit down} needed, 1.00 available"_s;
    }

    void everyPathEndsInOneFinalState()
    {
        QFETCH(Shape, shape);
        QFETCH(Then, then);
        QFETCH(Cents, balance);
        QFETCH(EntrustStatus, status);
        QFETCH(int, fills);
        QFETCH(QString, cause);

        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, 31);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue, balance);
        // The watchers are made before quotes are published and before sending, so every model
        // change in the test is checked and every final state recorded.
        ModelWatch models(desk);
        FinalWatch finals(desk.entrusts());
        // Quotes must be published before shaping, because shapes read the venue's book and the
        // placeholders read the desk's quote store.
        venue.publishQuotes();

        Order order = sampleOrder();
        shape(order, venue.quote(order.interCode));
        const Quote *book = desk.quotes()->find(Sz);
        QVERIFY(book);
        // Placeholders in the expected cause are filled from the desk's book: the limit range, and
        // the funds a buy-open of 10 at limit down would freeze.
        cause.replace(u"{limits}"_s, centsText(book->limitDown) + u" to "_s + centsText(book->limitUp))
            .replace(u"{10 at limit down}"_s,
                     centsText(money::freeze(reference.instrument(Sz)->terms, Direction::Buy, OpenClose::Open, 10,
                                             book->limitDown)));

        QCOMPARE(desk.check(order), cause); // what the ticket would show before sending
        // Serial 1 in every row, including the rejected ones: the desk numbers an entrust even
        // when it refuses it.
        const qint64 serial = desk.send(order);
        QCOMPARE(serial, 1);
        switch (then) {
        case Then::Nothing:
            break;
        case Then::Cancel:
            // The entrust must still be withdrawable before the cancel is tried.
            QVERIFY(canWithdraw(desk.entrusts()->find(serial)->status));
            QVERIFY(desk.cancel(serial));
            break;
        case Then::MoveUntilEnded:
            // Orders in these rows cannot deal on send, so they wait Reported. The loop stops at
            // the first final state or after 20000 steps; if none came, the status check below
            // fails.
            QCOMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Reported);
            for (int i = 0; i < 20000 && !isFinal(desk.entrusts()->find(serial)->status); ++i)
                venue.advance();
            break;
        }

        // Taken after all steps, since the record can change while the venue works.
        const EntrustRecord &entrust = *desk.entrusts()->find(serial);
        QCOMPARE(entrust.status, status);
        QCOMPARE(entrust.revokeCause, cause);
        QCOMPARE(fillsOf(desk, serial), fills);
        // The final shown through the model equals the record's, and no different final was ever
        // shown.
        QCOMPARE(finals.finals.value(serial), status);
        QVERIFY(finals.doubled.isEmpty());
        QVERIFY(!desk.cancel(serial)); // a final entrust cannot be withdrawn
        // One row even for a rejected order: a refusal still leaves an entrust record.
        QCOMPARE(desk.entrusts()->rowCount(), 1);
        // storeDisagreement checks the stores against each other from the starting balance; an
        // empty string means they agree.
        const QString disagreement = storeDisagreement(desk, balance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(desk.ignoredAnswers(), 0);
        // The venue must keep no working order once the entrust is final.
        QCOMPARE(venue.openOrderCount(), 0);
    }

    void closingFollowsOpening()
    {
        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, 37);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        ModelWatch models(desk);
        venue.publishQuotes();
        const auto agree = [&desk] {
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        };
        // Key of the long position the sample order opens under asset unit 1001 for Sz.
        const PositionStore::Key longKey{u"1001"_s, Sz, u"a"_s, PositionSide::Long};

        Order open = sampleOrder();
        const QuoteLevel offer = venue.quote(Sz).sell[0];
        // Buying exactly the best offer's volume deals at once at the offer price, so the
        // position's average is that price.
        open.amount = offer.volume;
        QCOMPARE(desk.entrusts()->find(desk.send(open))->status, EntrustStatus::Dealt);
        const PositionStore::Position *held = desk.positions()->find(longKey);
        QVERIFY(held);
        QCOMPARE(held->amount, offer.volume);
        QCOMPARE(held->available, offer.volume);
        QCOMPARE(held->averagePrice, double(offer.price));
        agree();

        // A resting close holds its amount back; more than the rest is refused.
        Order close = sampleOrder({u"MM=Sale"_s, u"KP=Close"_s, u"PriceType=4"_s});
        close.amount = 1;
        // Reported rather than dealt. While the close works, its amount of 1 is held back from
        // available.
        const qint64 resting = desk.send(close);
        QCOMPARE(desk.entrusts()->find(resting)->status, EntrustStatus::Reported);
        QCOMPARE(held->available, offer.volume - 1);
        // The full holding is now one more than available, so both the check and the sent entrust
        // carry the same refusal text.
        close.amount = offer.volume;
        const QString refused = u"not enough long position to close: %1 available"_s.arg(offer.volume - 1);
        QCOMPARE(desk.check(close), refused);
        QCOMPARE(desk.entrusts()->find(desk.send(close))->revokeCause, refused);
        // A refused close holds nothing back.
        QCOMPARE(held->available, offer.volume - 1);
        agree();

        // Cancelling gives it back; a market close deals it away.
        QVERIFY(desk.cancel(resting));
        QCOMPARE(held->available, offer.volume);
        close = sampleOrder({u"MM=Sale"_s, u"KP=Close"_s, u"PriceType=3"_s});
        close.amount = offer.volume;
        // A market close may need quote moves before it can deal, so the venue advances until the
        // entrust ends.
        const qint64 closing = desk.send(close);
        for (int i = 0; i < 20000 && !isFinal(desk.entrusts()->find(closing)->status); ++i)
            venue.advance();
        QCOMPARE(desk.entrusts()->find(closing)->status, EntrustStatus::Dealt);
        QCOMPARE(held->amount, 0);
        QCOMPARE(held->available, 0);
        // With nothing held, the floating profit is zero.
        QCOMPARE(held->floatingProfit(), 0.0);
        agree();
        QCOMPARE(desk.ignoredAnswers(), 0);
    }

    void positionsFollowTheLastPrice_data()
    {
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<PositionSide>("side");
        // The sample order opens, so buying makes a long position and selling a short one.
        QTest::newRow("long") << Direction::Buy << PositionSide::Long;
        QTest::newRow("short") << Direction::Sell << PositionSide::Short;
    }

    void positionsFollowTheLastPrice()
    {
        QFETCH(Direction, direction);
        QFETCH(PositionSide, side);
        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, 41);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        venue.publishQuotes();
        Order open = sampleOrder();
        open.direction = direction;
        // Amount 1, so the floating profit equals the per-unit difference checked below.
        open.amount = 1;
        desk.send(open);
        const PositionStore::Position *held = desk.positions()->find({u"1001"_s, Sz, u"a"_s, side});
        QVERIFY(held);
        bool gained = false, lost = false;
        // Each advance may move the last price; the position, the desk's quote store and the venue
        // must agree on it. For example, an average of 10000 with last 10003 gives 3 on a long
        // position and -3 on a short one.
        for (int i = 0; i < 400; ++i) {
            venue.advance();
            const Cents last = venue.quote(Sz).last;
            QCOMPARE(held->last, last);
            QCOMPARE(desk.quotes()->find(Sz)->last, last);
            const double perUnit = side == PositionSide::Long ? double(last) - held->averagePrice
                                                              : held->averagePrice - double(last);
            QCOMPARE(held->floatingProfit(), perUnit);
            gained |= perUnit > 0;
            lost |= perUnit < 0;
        }
        // Over 400 steps the price must cross the average both ways, so both signs of profit get
        // checked.
        QVERIFY(gained && lost);
    }

    void answersTheDeskCannotFollowAreIgnored_data()
    {
        // ack, reject, cancel, "fill N ID", "bust ID", "correct ID N" (the new fill's id is C and the
        // old one's), an "@serial" suffix
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<EntrustStatus>("status");
        QTest::addColumn<qint64>("dealt");
        QTest::addColumn<int>("ignored");
        // Each row gives the answers in order, the entrust's expected status and dealt amount, and
        // how many answers the desk must ignore. The rows treat 10 as the ordered amount: a fill
        // of 10 deals it, and 11 is above it.
        QTest::newRow("acknowledged twice")
            << QStringList{u"ack"_s, u"ack"_s} << EntrustStatus::Reported << qint64(0) << 1;
        QTest::newRow("cancelled twice") << QStringList{u"ack"_s, u"cancel"_s, u"cancel"_s} << EntrustStatus::Cancelled
                                         << qint64(0) << 1;
        // A gateway may send the trade after it reported the end.
        QTest::newRow("a fill after the end: taken")
            << QStringList{u"ack"_s, u"cancel"_s, u"fill 5 D1"_s} << EntrustStatus::PartCancelled << qint64(5) << 0;
        // The repeated deal id D1 is ignored, so 3 stays dealt.
        QTest::newRow("the same fill twice")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"fill 3 D1"_s} << EntrustStatus::PartDealt << qint64(3) << 1;
        QTest::newRow("a fill above the amount")
            << QStringList{u"ack"_s, u"fill 11 D1"_s} << EntrustStatus::Reported << qint64(0) << 1;
        // The second fill would make 12 of 10, so it is ignored and 6 stays.
        QTest::newRow("fills beyond the amount")
            << QStringList{u"ack"_s, u"fill 6 D1"_s, u"fill 6 D2"_s} << EntrustStatus::PartDealt << qint64(6) << 1;
        // A cancel after the order dealt fully is ignored, and the order stays dealt.
        QTest::newRow("dealt, then cancelled")
            << QStringList{u"ack"_s, u"fill 10 D1"_s, u"cancel"_s} << EntrustStatus::Dealt << qint64(10) << 1;
        QTest::newRow("rejected once acknowledged: taken")
            << QStringList{u"ack"_s, u"reject"_s} << EntrustStatus::Rejected << qint64(0) << 0;
        // A reject after a partial fill ends the rest, leaving part-cancelled with the 3 dealt.
        QTest::newRow("rejected once partly dealt: the rest ends")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"reject"_s} << EntrustStatus::PartCancelled << qint64(3) << 0;
        QTest::newRow("dealt, then rejected")
            << QStringList{u"fill 10 D1"_s, u"reject"_s} << EntrustStatus::Dealt << qint64(10) << 1;
        // Both answers are addressed to serial 99, which the desk never sent, so both are ignored.
        QTest::newRow("an answer for no entrust")
            << QStringList{u"ack"_s, u"cancel@99"_s, u"fill 1 D1@99"_s} << EntrustStatus::Reported << qint64(0) << 2;
        // A fill with no prior acknowledgement is taken.
        QTest::newRow("a fill before the acknowledgement")
            << QStringList{u"fill 4 D1"_s} << EntrustStatus::PartDealt << qint64(4) << 0;
        QTest::newRow("a fill taken back while the order works")
            << QStringList{u"ack"_s, u"fill 4 D1"_s, u"bust D1"_s} << EntrustStatus::Reported << qint64(0) << 0;
        // Taking back the only fill of a dealt order leaves nothing dealt, and the order ends
        // cancelled rather than working again.
        QTest::newRow("a fill taken back once the order dealt")
            << QStringList{u"ack"_s, u"fill 10 D1"_s, u"bust D1"_s} << EntrustStatus::Cancelled << qint64(0) << 0;
        // Correcting 10 down to 6 on a dealt order ends it part-cancelled with 6 dealt.
        QTest::newRow("a fill corrected to fewer once the order dealt")
            << QStringList{u"ack"_s, u"fill 10 D1"_s, u"correct D1 6"_s} << EntrustStatus::PartCancelled << qint64(6)
            << 0;
        QTest::newRow("a fill corrected to more while the order works")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"correct D1 5"_s} << EntrustStatus::PartDealt << qint64(5) << 0;
        // The second bust finds no fill D1 left, so it is ignored.
        QTest::newRow("a fill taken back twice")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"bust D1"_s, u"bust D1"_s} << EntrustStatus::Reported
            << qint64(0) << 1;
        QTest::newRow("a fill never taken, taken back")
            << QStringList{u"ack"_s, u"bust D9"_s} << EntrustStatus::Reported << qint64(0) << 1;
        QTest::newRow("a fill taken back for another entrust")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"bust D1@99"_s} << EntrustStatus::PartDealt << qint64(3) << 1;
        // D1 and D2 deal 3 + 5 = 8. Correcting D1 to 8 would give 8 + 5 = 13 of 10, so the
        // correction is ignored and 8 stays.
        QTest::newRow("a correction beyond the amount")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"fill 5 D2"_s, u"correct D1 8"_s} << EntrustStatus::PartDealt
            << qint64(8) << 1;
        // After the correction the fill's id is CD1, because the correct branch below prefixes C.
        // A new fill under CD1 is then a duplicate: it is ignored and 4 stays.
        QTest::newRow("a corrected fill's new id taken again")
            << QStringList{u"ack"_s, u"fill 3 D1"_s, u"correct D1 4"_s, u"fill 4 CD1"_s} << EntrustStatus::PartDealt
            << qint64(4) << 1;
    }

    void answersTheDeskCannotFollowAreIgnored()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, ignored);
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        ModelWatch models(desk);
        FinalWatch finals(desk.entrusts());
        // The scripted venue only records the submit, so the entrust changes only through the
        // answers below.
        const qint64 serial = desk.send(sampleOrder({u"PriceType=2"_s}));
        QCOMPARE(venue.submitted, QList<qint64>{serial});
        // Each ignored answer must log a warning starting with "desk: ignored". QTest fails the
        // test if an expected message never comes.
        for (int i = 0; i < ignored; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^desk: ignored "_s));
        for (const QString &answer : std::as_const(answers)) {
            // An @serial suffix sends the answer to that serial instead of the one sent. For
            // example, "fill 1 D1@99" goes to 99, with the words fill, 1 and D1.
            const qint64 to = answer.contains(u'@') ? answer.section(u'@', 1).toLongLong() : serial;
            const QStringList words = answer.section(u'@', 0, 0).split(u' ');
            // The first word picks the venue call. A bust replaces the fill with an empty zero
            // fill, a correct replaces it under id C plus the old id at 9900, and any other word
            // is read as "fill N ID" at 10000.
            if (words[0] == u"ack"_s)
                venue.answer(EntrustUpdate{to, EntrustStatus::Reported, 10000, u"X1"_s, {}, 0});
            else if (words[0] == u"reject"_s)
                venue.answer(EntrustUpdate{to, EntrustStatus::Rejected, 0, {}, u"no"_s, 0});
            else if (words[0] == u"cancel"_s)
                venue.answer(EntrustUpdate{to, EntrustStatus::Cancelled, 0, {}, {}, 0});
            else if (words[0] == u"bust"_s)
                venue.correct(to, words[1], Fill{to, {}, 0, 0, 0});
            else if (words[0] == u"correct"_s)
                venue.correct(to, words[1], Fill{to, u"C"_s + words[1], words[2].toLongLong(), 9900, 0});
            else
                venue.answer(Fill{to, words[2], words[1].toLongLong(), 10000, 0});
        }
        const EntrustRecord &entrust = *desk.entrusts()->find(serial);
        QTEST(entrust.status, "status");
        QTEST(entrust.dealtAmount, "dealt");
        QCOMPARE(desk.ignoredAnswers(), ignored);
        // Only the venue taking a fill back, or a trade after the end, may
        // move an ended order to another end.
        if (!answers.join(u' ').contains(u"bust"_s) && !answers.join(u' ').contains(u"correct"_s)
            && QByteArray(QTest::currentDataTag()) != "a fill after the end: taken")
            QVERIFY(finals.doubled.isEmpty());
        QCOMPARE(desk.entrusts()->rowCount(), 1);
        // Whatever was ignored, the stores must still agree.
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // A close's fill taken back: the position is the holder's again, and
    // what the close still works for is held back again; a correction of the
    // opening fill's price moves the average and the balance.
    void aCloseFillTakenBack()
    {
        // The scripted venue lets the test place each fill and correction exactly.
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        const auto agree = [&desk] {
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        };
        const qint64 opening = desk.send(sampleOrder({u"PriceType=2"_s, u"Price=100.00"_s}));
        // An opening fill of 10 at 10000 before any acknowledgement: the long position holds 10.
        venue.answer(Fill{opening, u"D1"_s, 10, 10000, 0});
        // A close of 6. After its fill of 4 the holding is 6, and the 2 still working are held
        // back, so available is 6 - 2 = 4.
        const qint64 closing =
            desk.send(sampleOrder({u"MM=Sale"_s, u"KP=Close"_s, u"PriceType=2"_s, u"Price=100.00"_s, u"Amount=6"_s}));
        venue.answer(EntrustUpdate{closing, EntrustStatus::Reported, 10000, u"X2"_s, {}, 0});
        venue.answer(Fill{closing, u"D2"_s, 4, 10000, 0});
        const PositionStore::Position &held =
            *desk.positions()->find({u"1001"_s, Sz, u"a"_s, PositionSide::Long});
        QCOMPARE(held.amount, 6);
        QCOMPARE(held.available, 4);
        agree();

        // Taking back D2 returns the holding to 10, and the whole 6 is held back again. Available
        // stays 10 - 6 = 4 while the close works Reported.
        venue.correct(closing, u"D2"_s, Fill{closing, {}, 0, 0, 0});
        QCOMPARE(desk.entrusts()->find(closing)->status, EntrustStatus::Reported);
        QCOMPARE(desk.entrusts()->find(closing)->heldBack, 6);
        QCOMPARE(held.amount, 10);
        QCOMPARE(held.available, 4);
        agree();

        const Cents balance = desk.funds()->find(u"1001"_s)->balance;
        // Repricing the opening fill from 10000 to 9950 moves the average to 9950, and the balance
        // gains 10 × 50 = 500 cents.
        venue.correct(opening, u"D1"_s, Fill{opening, u"D1a"_s, 10, 9950, 0});
        QCOMPARE(held.averagePrice, 9950.0);
        QCOMPARE(desk.funds()->find(u"1001"_s)->balance, balance + 10 * 50);
        agree();
        QCOMPARE(desk.ignoredAnswers(), 0);
    }

    void storesAgreeUnderAFlowOfOrders_data()
    {
        // Two fixed seeds. The flow's own generator uses seed + 1, so the venue and the order
        // stream draw from different streams.
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 3") << 3u;
        QTest::newRow("seed 2718") << 2718u;
    }

    // Random orders, sound and unsound, cancels and quote moves: the stores
    // agree throughout, and in the end every entrust has one final state. The
    // model testers watch the start of the flow (they check the whole model on
    // every change, which a long flow cannot afford).
    void storesAgreeUnderAFlowOfOrders()
    {
        QFETCH(quint32, seed);
        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, seed);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        // Held by pointer so the testers can be dropped partway through the flow.
        auto models = std::make_unique<ModelWatch>(desk);
        FinalWatch finals(desk.entrusts());
        venue.publishQuotes();

        QRandomGenerator flow(seed + 1);
        // Picks a uniformly random element; the list must not be empty.
        const auto pick = [&flow](const auto &list) { return list.at(qsizetype(flow.bounded(int(list.size())))); };
        // Unit 1004 belongs to another product in the sample reference data, so orders under it
        // are refused.
        const QStringList units = {u"1001"_s, u"1002"_s, u"1004"_s};
        const QList<Direction> directions = {Direction::Buy, Direction::Sell, Direction::None};
        const QList<OpenClose> openCloses = {OpenClose::Open, OpenClose::Close, OpenClose::None};
        qint64 sent = 0;
        // On each step the desk sends a new order half the time, cancels a random serial 20% of
        // the time, and advances the venue by 1 to 9 steps the remaining 30%.
        for (int step = 0; step < 4000; ++step) {
            const int what = flow.bounded(10);
            if (what < 5) {
                Order o = sampleOrder();
                o.interCode = pick(reference.instruments).interCode;
                o.assetId = pick(units);
                // Only when bounded(20) gives 0, 1 time in 20, can direction or open/close be
                // None, which the desk must refuse.
                o.direction = flow.bounded(20) ? pick(directions.mid(0, 2)) : pick(directions);
                o.openClose = flow.bounded(20) ? pick(openCloses.mid(0, 2)) : pick(openCloses);
                // Amounts from 0 to 110 cover both the zero and the above-maximum refusals. Prices
                // lie within 8 cents of the last price on either side.
                o.amount = flow.bounded(0, 111);
                o.priceType = QString::number(flow.bounded(1, 7));
                o.price = venue.quote(o.interCode).last + flow.bounded(-8, 9);
                // Every send, refused or not, takes the next serial.
                QCOMPARE(desk.send(o), ++sent);
            } else if (what < 7) {
                // Serials run from 1 to sent, so the target always exists. Cancels of entrusts
                // already final just return false, and the result is ignored.
                if (sent)
                    desk.cancel(1 + flow.bounded(sent));
            } else {
                venue.advance(flow.bounded(1, 10));
            }
            // After step 100 the testers are destroyed, since they check the whole model on every
            // change.
            if (step == 100)
                models.reset();
            // Agreement is checked every 200 steps, with the step number put before any
            // disagreement text.
            if (step % 200 == 0) {
                const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
                QVERIFY2(disagreement.isEmpty(), qPrintable(u"step %1: "_s.arg(step) + disagreement));
            }
        }
        // Every entrust still working is withdrawn, so all of them end final.
        for (const EntrustRecord &e : desk.entrusts()->records())
            if (canWithdraw(e.status))
                QVERIFY(desk.cancel(e.serial));

        QCOMPARE(desk.entrusts()->rowCount(), int(sent));
        // Every serial's final status was seen through the model, and none ever showed two
        // different ones.
        QCOMPARE(finals.finals.size(), qsizetype(sent));
        QVERIFY(finals.doubled.isEmpty());
        QSet<EntrustStatus> seen;
        for (const EntrustRecord &e : desk.entrusts()->records()) {
            QVERIFY(isFinal(e.status));
            seen.insert(e.status);
        }
        QCOMPARE(seen.size(), 4); // dealt, part-cancelled, cancelled and rejected all came up
        // Over 100 deal rows show the flow really traded.
        QVERIFY(desk.deals()->rowCount() > 100);
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(desk.ignoredAnswers(), 0);
        QCOMPARE(venue.openOrderCount(), 0);
    }

    void storesShowTheirRecords()
    {
        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, 43);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        venue.publishQuotes();
        Order o = sampleOrder();
        const QuoteLevel offer = venue.quote(Sz).sell[0];
        // Five above the best offer. The offer's volume deals and the 5 left are cancelled, giving
        // one deal row and a part-cancelled entrust.
        o.amount = offer.volume + 5;
        const qint64 serial = desk.send(o);
        desk.cancel(serial);

        // Looks a cell up by its header text. A missing header returns a string naming the column,
        // so the comparison fails showing which one.
        const auto cell = [](const QAbstractItemModel *model, int row, const QString &header) {
            for (int column = 0; column < model->columnCount(); ++column)
                if (model->headerData(column, Qt::Horizontal).toString() == header)
                    return model->index(row, column).data();
            return QVariant(u"no column "_s + header);
        };
        const EntrustStore *entrusts = desk.entrusts();
        QCOMPARE(cell(entrusts, 0, u"L_ENTRUST_SERIAL_NO"_s).toLongLong(), serial);
        QCOMPARE(cell(entrusts, 0, u"L_FUND_ID"_s).toString(), u"100"_s);
        QCOMPARE(cell(entrusts, 0, u"L_ASSET_ID"_s).toString(), u"1001"_s);
        QCOMPARE(cell(entrusts, 0, u"C_MARKET_NO"_s).toString(), u"2"_s); // from the reference data
        QCOMPARE(cell(entrusts, 0, u"VC_REPORT_CODE"_s).toString(), u"000001"_s);
        QCOMPARE(cell(entrusts, 0, u"C_ENTRUST_DIRECTION"_s).toString(), u"1"_s);
        QCOMPARE(cell(entrusts, 0, u"C_CLOSE_DIRECTION"_s).toString(), u"1"_s);
        QCOMPARE(cell(entrusts, 0, u"C_ENTRUST_STATUS"_s).toString(), u"5"_s);
        QCOMPARE(cell(entrusts, 0, u"C_CAN_WITHDRAW"_s).toString(), u"0"_s);
        QCOMPARE(cell(entrusts, 0, u"L_ENTRUST_AMOUNT"_s).toLongLong(), offer.volume + 5);
        // Dealt, cancelled and entrusted amounts must sum: volume plus 5 cancelled equals the
        // amount sent.
        QCOMPARE(cell(entrusts, 0, u"L_BUSIN_AMOUNT"_s).toLongLong(), offer.volume);
        QCOMPARE(cell(entrusts, 0, u"L_CANCEL_AMOUNT"_s).toLongLong(), 5);
        // Money cells show cents divided by 100. For example, 7 at 1234 cents shows 86.38.
        QCOMPARE(cell(entrusts, 0, u"EN_BUSIN_BALANCE"_s).toDouble(), double(offer.volume * offer.price) / 100.0);
        QCOMPARE(cell(entrusts, 0, u"EN_FACT_PRICE"_s).toDouble(), double(offer.price) / 100.0);
        // Today's date as a yyyyMMdd integer.
        QCOMPARE(cell(entrusts, 0, u"L_DATE"_s).toInt(), QDate::currentDate().toString(u"yyyyMMdd"_s).toInt());
        QVERIFY(!cell(entrusts, 0, u"VC_CONFIRM_NO"_s).toString().isEmpty());
        QVERIFY(!cell(entrusts, 0, u"L_BATCH_SERIAL_NO"_s).isValid()); // a field the desk keeps nothing in

        const DealStore *deals = desk.deals();
        QCOMPARE(deals->rowCount(), 1);
        QCOMPARE(cell(deals, 0, u"L_BUSIN_AMOUNT"_s).toLongLong(), offer.volume);
        QCOMPARE(cell(deals, 0, u"EN_FACT_PRICE"_s).toDouble(), double(offer.price) / 100.0);
        // Deal detail ids count from 1.
        QCOMPARE(cell(deals, 0, u"L_DETAIL_ID"_s).toLongLong(), 1);

        const QuoteStore *quotes = desk.quotes();
        const Quote book = venue.quote(Sz);
        QCOMPARE(cell(quotes, 0, u"InterCode"_s).toString(), Sz);
        // The book is read from the venue after the deal, so its first offer price is compared
        // while its volume shows zero.
        QCOMPARE(cell(quotes, 0, u"Sale1"_s).toDouble(), double(book.sell[0].price) / 100.0);
        QCOMPARE(cell(quotes, 0, u"Sale1Volume"_s).toLongLong(), 0); // dealt away
        QCOMPARE(cell(quotes, 0, u"Buy5Volume"_s).toLongLong(), book.buy[4].volume);
        QCOMPARE(cell(quotes, 0, u"LimitDown"_s).toDouble(), double(book.limitDown) / 100.0);

        const FundStore *funds = desk.funds();
        // Five fund rows; the checks below take row 0 as the account the order used.
        QCOMPARE(funds->rowCount(), 5);
        // Bought at the offer and marked to the last price below it: the
        // floating loss counts against what is available.
        const double fees = cell(funds, 0, u"Fees"_s).toDouble();
        const double floating = cell(funds, 0, u"FloatingProfit"_s).toDouble();
        QVERIFY(fees > 0);
        // Floating profit is the volume times last minus offer. For example, 3 units at an offer
        // of 1000 with last 998 give -0.06.
        QCOMPARE(floating, double(offer.volume * (book.last - offer.price)) / 100.0);
        // Available is the balance less the cost, less fees, plus the floating profit, all in
        // currency units.
        QCOMPARE(cell(funds, 0, u"Available"_s).toDouble(),
                 double(Desk::DefaultBalance - offer.volume * offer.price) / 100.0 - fees + floating);
        QCOMPARE(cell(desk.positions(), 0, u"Amount"_s).toLongLong(), offer.volume);
    }
};

// Runs the tests without a GUI application; the moc include supplies the meta-object for the test
// slots.
QTEST_GUILESS_MAIN(tst_Desk)
#include "tst_desk.moc"
