// Money as a futures desk counts it, worked out by hand: fees, margins,
// freezes and profit from an instrument's terms; and the desk booking them,
// with today's and yesterday's positions and a close split where the
// exchange takes close-today and close-yesterday apart.

#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Money.h"
#include "desksupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

using Terms = ReferenceData::Terms;

// An index future (IC): 200 a point, 12 % margin, 0.23 per 10,000 of value to
// open or close yesterday's, ten times that to close today's.
Terms indexFuture()
{
    // The sample instrument is dereferenced without a check; the sample must contain IC1609ZJ.
    return desk::sample::reference().instrument(u"IC1609ZJ"_s)->terms;
}

// Rebar on the Shanghai exchange: 10 t a lot, tick 1.00, 10 % margin, 1 per
// 10,000 of value each way, 1.505 a lot more to close today's, and
// close-today and close-yesterday apart.
Terms rebar()
{
    Terms terms;
    terms.kind = Terms::Kind::Future;
    terms.multiplier = 10;
    // In cents, so one tick is 1.00 and a price of 3,510.50 fails the tick test below.
    terms.tick = 100;
    terms.precision = 0;
    terms.longMargin = terms.shortMargin = 0.10;
    // Each pair is a per-lot amount in cents and a fraction of value. Opening and closing
    // yesterday's have no per-lot part; closing today's adds 150.5 cents, that is 1.505, a lot.
    terms.open = terms.close = {0, 0.0001};
    terms.closeToday = {150.5, 0.0001};
    terms.maxOrder = 500;
    // This makes the desk send closes as separate close-yesterday and close-today entrusts, as
    // aCloseSplitsIntoYesterdaysAndTodays checks.
    terms.closeTodayApart = true;
    return terms;
}

Terms stock()
{
    return desk::sample::reference().instrument(u"000001SZ"_s)->terms;
}

const QString Rebar = u"rb1701SQ"_s;

// The sample's reference data with rebar added.
ReferenceData withRebar()
{
    ReferenceData reference = desk::sample::reference();
    // Appended so that both the desk and orderProblem find rebar's terms by its code.
    reference.instruments.append({Rebar, u"3"_s, u"rb1701"_s, u"螺纹钢1701"_s, rebar()});
    return reference;
}

// A venue whose answers the test writes.
class ScriptedVenue final : public Venue {
public:
    QString name() const override { return u"scripted"_s; }
    bool isRunning() const override { return true; }
    // Submitting and cancelling send nothing, so an entrust stays Unreported until the test calls
    // fill.
    void submit(qint64, const Order &) override {}
    void cancel(qint64) override {}
    void fill(qint64 serial, qint64 amount, Cents price)
    {
        // Each fill gets its own deal id, D1, D2 and so on, from the counter, so repeated fills
        // are not taken as duplicates.
        Q_EMIT dealt(Fill{serial, u"D%1"_s.arg(++m_deals), amount, price, 0});
    }

private:
    int m_deals = 0;
};

Order rebarOrder(Direction direction, OpenClose openClose, qint64 amount, Cents price)
{
    // The sample order with its price type set, moved onto rebar.
    Order order = sampleOrder({u"PriceType=2"_s});
    order.interCode = Rebar;
    order.stockCode = u"rb1701"_s;
    order.marketNo = u"3"_s;
    order.direction = direction;
    order.openClose = openClose;
    order.amount = amount;
    order.price = price;
    return order;
}

} // namespace

// Lets Order be a column type of QTest data.
Q_DECLARE_METATYPE(desk::Order)

class tst_Money : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rulesWorkedOut_data()
    {
        QTest::addColumn<Cents>("figure");
        QTest::addColumn<Cents>("worked"); // by hand, in cents
        const Terms ic = indexFuture();
        const Terms rb = rebar();
        const Terms sz = stock();
        // 2 IC at 5,000.00: 5,000 × 2 × 200 = 2,000,000.00 of value.
        QTest::newRow("IC value") << money::value(ic, 2, 500000) << Cents(200000000);
        // 2,000,000.00 × 12 % = 240,000.00.
        QTest::newRow("IC margin: 12 %") << money::margin(ic, PositionSide::Long, 2, 500000) << Cents(24000000);
        // 2,000,000.00 × 0.23 / 10,000 = 46.00.
        QTest::newRow("IC open fee: 0.23 per 10,000") << money::fee(ic.open, ic, 2, 500000) << Cents(4600);
        // 240,000.00 + 46.00.
        QTest::newRow("IC open freeze: margin and fee")
            << money::freeze(ic, Direction::Buy, OpenClose::Open, 2, 500000) << Cents(24004600);
        QTest::newRow("IC sell to open freezes the same")
            << money::freeze(ic, Direction::Sell, OpenClose::Open, 2, 500000) << Cents(24004600);
        // Closing 1 at 5,010.00: 1,002,000.00 of value.
        QTest::newRow("IC close-today fee: 2.3 per 10,000") << money::fee(ic.closeToday, ic, 1, 501000)
                                                            << Cents(23046);
        // A plain Close may turn out to be today's, so it freezes the close-today fee, which here
        // is ten times the other.
        QTest::newRow("IC close freezes the larger fee")
            << money::freeze(ic, Direction::Sell, OpenClose::Close, 1, 501000) << Cents(23046);
        // 1,002,000.00 × 0.23 / 10,000 = 23.046, which rounds to 23.05.
        QTest::newRow("IC close-yesterday freezes its own fee")
            << money::freeze(ic, Direction::Sell, OpenClose::CloseYesterday, 1, 501000) << Cents(2305);
        // The average is a double; 10 points × 200 × 1 lot = 2,000.00.
        QTest::newRow("IC long realized: 10 points × 200")
            << money::realized(ic, PositionSide::Long, 1, 500000.0, 501000) << Cents(200000);
        QTest::newRow("IC short realized: the same move loses")
            << money::realized(ic, PositionSide::Short, 1, 500000.0, 501000) << Cents(-200000);
        // floating is passed through roundCents before it is compared with a whole-cent figure.
        QTest::newRow("IC floating, 10 points down")
            << money::roundCents(money::floating(ic, PositionSide::Long, 1, 500000.0, 499000)) << Cents(-200000);
        // A price of 0 means no quote yet, and it must give no profit or loss rather than the full
        // value.
        QTest::newRow("no floating before a quote")
            << money::roundCents(money::floating(ic, PositionSide::Long, 1, 500000.0, 0)) << Cents(0);
        // 3 rebar at 3,501: 105,030.00 of value; the fee 10.503 rounds to 10.50.
        QTest::newRow("rebar open fee, rounded down") << money::fee(rb.open, rb, 3, 350100) << Cents(1050);
        // 1 at 3,500: 3.50 by value and 1.505 a lot: 5.005 rounds half up to 5.01.
        QTest::newRow("rebar close-today fee, half a cent up")
            << money::fee(rb.closeToday, rb, 1, 350000) << Cents(501);
        // 105,030.00 × 10 %.
        QTest::newRow("rebar margin: 10 %") << money::margin(rb, PositionSide::Short, 3, 350100) << Cents(1050300);
        // (3,520 - 3,504) × 10 t × 4 = 640.00.
        QTest::newRow("rebar realized on an average of 3,504.00")
            << money::realized(rb, PositionSide::Long, 4, 350400.0, 352000) << Cents(64000);
        // (3,500.00 - 3,500.0025) × 10 = -0.025, or -2.5 cents, which rounds away from zero to -3.
        QTest::newRow("a realized fraction of a cent rounds")
            << money::realized(rb, PositionSide::Long, 1, 350000.25, 350000) << Cents(-3);
        // A stock: 10 shares at 100.00 pay 1,000.00 and 0.25 commission.
        QTest::newRow("stock buy freezes value and fee")
            << money::freeze(sz, Direction::Buy, OpenClose::Open, 10, 10000) << Cents(100025);
        // A sale takes money in, so nothing is set aside.
        QTest::newRow("stock sale freezes nothing")
            << money::freeze(sz, Direction::Sell, OpenClose::Close, 10, 10000) << Cents(0);
        // 1.25: the 0.25 commission as for the buy, plus 1.00 stamp duty.
        QTest::newRow("stock sale fee: commission and stamp duty") << money::fee(sz.close, sz, 10, 10000)
                                                                   << Cents(125);
        QTest::newRow("a stock uses no margin") << money::margin(sz, PositionSide::Long, 10, 10000) << Cents(0);
    }

    void rulesWorkedOut()
    {
        QFETCH(Cents, figure);
        QFETCH(Cents, worked);
        QCOMPARE(figure, worked);
    }

    // Yesterday's 3 long rebar at 3,500 and today's 2 at 3,510, then a sale of
    // some to close: the desk splits it as the position has them, and each
    // part pays its own fee.
    void aCloseSplitsIntoYesterdaysAndTodays_data()
    {
        QTest::addColumn<bool>("todayFirst");
        QTest::addColumn<qint64>("amount");
        // The list holds pairs, one for each entrust in order: yesterday's lots, then today's
        // lots. "yesterday's first, then today's" sends 3 close-yesterday and then 1 close-today.
        QTest::addColumn<QList<qint64>>("yesterdayToday"); // per entrust sent: lots of yesterday's, of today's
        QTest::newRow("within yesterday's") << false << qint64(2) << QList<qint64>{2, 0};
        QTest::newRow("yesterday's first, then today's") << false << qint64(4) << QList<qint64>{3, 0, 0, 1};
        QTest::newRow("today's first, as set") << true << qint64(4) << QList<qint64>{0, 2, 2, 0};
        QTest::newRow("all of it") << false << qint64(5) << QList<qint64>{3, 0, 0, 2};
    }

    void aCloseSplitsIntoYesterdaysAndTodays()
    {
        QFETCH(bool, todayFirst);
        QFETCH(qint64, amount);
        QFETCH(QList<qint64>, yesterdayToday);
        QTemporaryDir folder;
        Journal journal;
        QVERIFY(openJournal(journal, folder.filePath(u"day.journal"_s)));
        JournalEvent carried;
        // A carried position loads as yesterday's lots: 3 long rebar for account 1001 at an
        // average of 3,500.00.
        carried.kind = JournalEvent::Kind::CarryPosition;
        carried.amount = 3;
        carried.ref = u"1001"_s;
        carried.detail = QString::fromUtf8(
            QJsonDocument(QJsonObject{{u"instrument"_s, Rebar}, {u"investType"_s, u"a"_s}, {u"side"_s, u"1"_s},
                                      {u"average"_s, 350000.0}})
                .toJson(QJsonDocument::Compact));
        QVERIFY(journal.append({carried}));
        const ReferenceData reference = withRebar();
        ScriptedVenue venue;
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        // Chooses which half a close takes from first; the data rows show both orders.
        desk.setCloseTodayFirst(todayFirst);
        const PositionStore::Key key{u"1001"_s, Rebar, u"a"_s, PositionSide::Long};
        // A reference, so the later checks see the position as fills change it.
        const PositionStore::Position &held = *desk.positions()->find(key);
        QCOMPARE(held.yesterday, 3);
        // Yesterday's 3 at 3,500 use 10,500.00 of margin.
        QCOMPARE(desk.funds()->find(u"1001"_s)->usedMargin, 1050000);

        const qint64 opening = desk.send(rebarOrder(Direction::Buy, OpenClose::Open, 2, 351000));
        venue.fill(opening, 2, 351000);
        QCOMPARE(held.today, 2);
        // (3 × 3,500 + 2 × 3,510) / 5 = 3,504.
        QCOMPARE(held.averagePrice, 350400.0);
        const Cents feesBefore = desk.funds()->find(u"1001"_s)->fees;
        const Cents balanceBefore = desk.funds()->find(u"1001"_s)->balance;

        const qint64 first = desk.send(rebarOrder(Direction::Sell, OpenClose::Close, amount, 352000));
        QVERIFY(first > opening);
        // One entrust for the opening and one for each split part; the parts take consecutive
        // serials from first.
        const qint64 parts = qint64(yesterdayToday.size() / 2);
        QCOMPARE(desk.entrusts()->rowCount(), 1 + parts);
        Cents fees = 0;
        for (qint64 part = 0; part < parts; ++part) {
            const EntrustRecord &e = *desk.entrusts()->find(first + part);
            const qint64 yesterdays = yesterdayToday[part * 2];
            const qint64 todays = yesterdayToday[part * 2 + 1];
            QCOMPARE(e.amount, yesterdays + todays);
            // Every data row puts yesterday's and today's lots in separate parts, so a part with
            // any of yesterday's lots is close-yesterday.
            QCOMPARE(e.openClose, yesterdays ? OpenClose::CloseYesterday : OpenClose::CloseToday);
            QCOMPARE(e.status, EntrustStatus::Unreported);
            // Each part's expected fee is the close fee on its lots of yesterday's plus the
            // close-today fee on its lots of today's, at 3,520.
            fees += money::fee(rebar().close, rebar(), yesterdays, 352000)
                    + money::fee(rebar().closeToday, rebar(), todays, 352000);
        }
        // The lots are held back when the orders are sent, before any fill.
        QCOMPARE(held.available, 5 - amount);
        QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));

        for (qint64 part = 0; part < parts; ++part)
            venue.fill(first + part, desk.entrusts()->find(first + part)->amount, 352000);
        // Closed at 3,520 against the average of 3,504: 16.00 × 10 t = 160.00 a lot.
        const FundStore::Fund &fund = *desk.funds()->find(u"1001"_s);
        // 16.00 × 10 t = 160.00 a lot, and every split part realizes against the same average.
        QCOMPARE(fund.realized, 16000 * amount);
        QCOMPARE(fund.fees - feesBefore, fees);
        // The balance moves by the profit less the fees, and by nothing else.
        QCOMPARE(fund.balance - balanceBefore, 16000 * amount - fees);
        QCOMPARE(held.amount, 5 - amount);
        qint64 yesterdays = 0;
        for (qint64 part = 0; part < parts; ++part)
            yesterdays += yesterdayToday[part * 2];
        QCOMPARE(held.yesterday, 3 - yesterdays);
        QCOMPARE(held.today, 2 - (amount - yesterdays));
        disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        // Every scripted fill must have matched a sent entrust.
        QCOMPARE(desk.ignoredAnswers(), 0);

        // The journal gives the same books back.
        Desk replayed(reference, nullptr);
        replayed.attachJournal(&journal);
        QCOMPARE(storeText(replayed, true), storeText(desk, true));
    }

    // An instrument's terms refuse what its exchange would.
    void termsRefuseWhatTheExchangeWould_data()
    {
        QTest::addColumn<Order>("order");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a price off the tick")
            << rebarOrder(Direction::Buy, OpenClose::Open, 1, 351050) << u"not a whole number of ticks of 1.00"_s;
        QTest::newRow("on the tick") << rebarOrder(Direction::Buy, OpenClose::Open, 1, 351000) << QString();
        // The key=value strings override fields of the sample order; 21 lots is one above IC's
        // largest order.
        Order tooMany = sampleOrder({u"PriceType=2"_s, u"Price=5000.00"_s, u"Amount=21"_s});
        tooMany.interCode = u"IC1609ZJ"_s;
        QTest::newRow("above the instrument's largest order") << tooMany << u"above the maximum 20"_s;
        // 5,000.10 is not a whole number of 0.20 ticks.
        Order icTick = sampleOrder({u"PriceType=2"_s, u"Price=5000.10"_s, u"Amount=1"_s});
        icTick.interCode = u"IC1609ZJ"_s;
        QTest::newRow("IC moves by 0.2") << icTick << u"not a whole number of ticks of 0.20"_s;
    }

    void termsRefuseWhatTheExchangeWould()
    {
        QFETCH(Order, order);
        QFETCH(QString, problem);
        const QString said = orderProblem(order, withRebar());
        // An empty problem means the order must pass; otherwise the message need only contain the
        // expected words.
        QVERIFY2(problem.isEmpty() ? said.isEmpty() : said.contains(problem), qPrintable(said));
    }
};

QTEST_GUILESS_MAIN(tst_Money)
#include "tst_money.moc"
