// The table between the desk and FIX, both ways, without a session: orders
// come out as they went in, the books the desk rebuilds from market data are
// the venue's, and every execution report reads as the desk's answer.

#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "fix/FixMapping.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// Every test here uses this one instrument, and the sample reference data must hold it:
// theDeskRebuildsTheVenuesBooks dereferences reference.instrument(Sz) without a check.
const QString Sz = u"000001SZ"_s;

// Renders a whole quote as one line, so QCOMPARE can compare two books and print every figure on a
// mismatch: code, limits, last, volume, then each level as buy price x volume / sell price x
// volume. For example, a level with bid 1250 for 300 and ask 1251 for 200 reads
// "1250x300/1251x200".
QString bookText(const Quote &q)
{
    QStringList levels;
    // All QuoteLevels levels are written, emptied ones too, so a level a book should have dropped
    // but kept shows up as a difference.
    for (int k = 0; k < QuoteLevels; ++k)
        levels << u"%1x%2/%3x%4"_s.arg(q.buy[size_t(k)].price)
                      .arg(q.buy[size_t(k)].volume)
                      .arg(q.sell[size_t(k)].price)
                      .arg(q.sell[size_t(k)].volume);
    return u"%1 %2..%3 last %4 volume %5 | %6"_s.arg(q.interCode)
        .arg(q.limitDown)
        .arg(q.limitUp)
        .arg(q.last)
        .arg(q.volume)
        .arg(levels.join(u' '));
}

// Builds an execution report with ClOrdID "K-1" and ExecID "E1" always set, then the given tags in
// order. Each row then varies only the type and the extra tags, and the test checks that "K-1"
// comes back every time.
fix::Message report(const char *execType, std::initializer_list<std::pair<int, const char *>> more)
{
    // Made with its type rather than assigned it: GCC 12 at -O2 warns wrongly
    // (-Wrestrict) about that assignment here.
    fix::Message message{fix::MsgType::ExecutionReport, {}, false};
    message.body.set(fix::Tag::ClOrdID, "K-1");
    message.body.set(fix::Tag::ExecID, "E1");
    message.body.set(fix::Tag::ExecType, execType);
    // Pairs are set in the order given; a row passes only the tags its case needs.
    for (const auto &[tag, value] : more)
        message.body.set(tag, value);
    return message;
}

} // namespace

// Lets fix::Message sit in a QTest data column, which executionReportsReadAsTheDesksAnswers_data
// needs.
Q_DECLARE_METATYPE(fix::Message)

class tst_FixMapping : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Prices are read to whole cents, and a third decimal place is rounded half away from zero:
    // "12.345" gives 1235, "-0.015" gives -2, and "3501.124" gives 350112. Exponent form such as
    // "1e3" and empty text give no price.
    void pricesAreWholeCents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents"); // -1: no price
        QTest::newRow("two places") << u"12.30"_s << qint64(1230);
        QTest::newRow("one place") << u"12.3"_s << qint64(1230);
        QTest::newRow("whole") << u"12"_s << qint64(1200);
        QTest::newRow("trailing zeros") << u"12.3000"_s << qint64(1230);
        QTest::newRow("a cent") << u"0.01"_s << qint64(1);
        QTest::newRow("negative") << u"-1.5"_s << qint64(-150);
        QTest::newRow("a third place, rounded up") << u"12.345"_s << qint64(1235);
        QTest::newRow("a third place, rounded down") << u"3501.124"_s << qint64(350112);
        QTest::newRow("negative, rounded away from 0") << u"-0.015"_s << qint64(-2);
        QTest::newRow("a point and nothing") << u"12."_s << qint64(1200);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("letters") << u"1e3"_s << qint64(-1);
    }

    // A quantity must be a whole, non-negative number: "10.000" reads as 10, while a fraction or a
    // minus sign is refused.
    void quantitiesAreWholeNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("amount"); // -1: refused
        QTest::newRow("whole") << u"10"_s << qint64(10);
        QTest::newRow("a decimal of a whole") << u"10.000"_s << qint64(10);
        QTest::newRow("a fraction") << u"10.6"_s << qint64(-1);
        QTest::newRow("negative") << u"-1"_s << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }

    void quantitiesAreWholeNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, amount);
        // value_or(-1) folds a refusal into the column's -1. This works because no accepted text
        // can read as -1, since negatives are refused.
        QCOMPARE(fix::quantityFromText(text.toStdString()).value_or(-1), amount);
    }

    // Besides the reading, checks the round trip through priceText. For example, "12.345" reads as
    // 1235, and the text written from 1235 must read back as 1235.
    void pricesAreWholeCents()
    {
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        const std::optional<Cents> read = fix::priceFromText(text.toStdString());
        // A price must be read exactly when the row expects one.
        QCOMPARE(read.has_value(), cents != -1);
        if (read) {
            QCOMPARE(*read, cents);
            QCOMPARE(fix::priceFromText(fix::priceText(*read)), read);
        }
    }

    // Price types "1" to "5", each as buy to open and as sell to close, plus three limit rows. The
    // "arrives" column differs from openClose only for close yesterday, which comes back as a
    // plain Close.
    void anOrderArrivesAsSent_data()
    {
        QTest::addColumn<QString>("priceType");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<OpenClose>("openClose");
        QTest::addColumn<OpenClose>("arrives"); // as the venue reads it
        for (const QString &type : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}) {
            QTest::addRow("price type %s, buy to open", qPrintable(type))
                << type << Direction::Buy << OpenClose::Open << OpenClose::Open;
            QTest::addRow("price type %s, sell to close", qPrintable(type))
                << type << Direction::Sell << OpenClose::Close << OpenClose::Close;
        }
        // No standard FIX 4.4 value tells yesterday's apart: a plain close.
        QTest::newRow("close today") << u"2"_s << Direction::Sell << OpenClose::CloseToday << OpenClose::CloseToday;
        QTest::newRow("close yesterday") << u"2"_s << Direction::Buy << OpenClose::CloseYesterday << OpenClose::Close;
        // Holds the same values as a limit buy to open; only its data tag marks it, and the test
        // body makes it a hedging order.
        QTest::newRow("hedging") << u"2"_s << Direction::Buy << OpenClose::Open << OpenClose::Open;
    }

    // Order to NewOrderSingle and back: each field the desk sent must survive the wire, and the
    // result must still pass the desk's own checks.
    void anOrderArrivesAsSent()
    {
        QFETCH(QString, priceType);
        QFETCH(Direction, direction);
        QFETCH(OpenClose, openClose);
        const ReferenceData reference = desk::sample::reference();
        Order sent = sampleOrder();
        sent.priceType = priceType;
        sent.direction = direction;
        sent.openClose = openClose;
        sent.amount = 37;
        sent.price = 1234;
        // The columns hold no investment type, so the hedging row is picked out by its tag.
        if (QByteArray(QTest::currentDataTag()) == "hedging")
            sent.investType = u"b"_s;
        // A market-type order deals at once or not at all: IOC; the rest work through the day.
        const fix::Message wire = fix::newOrderSingle(u"K-7"_s, sent);
        QCOMPARE(wire.body.value(fix::Tag::TimeInForce), priceType == u"1"_s || priceType == u"3"_s ? "3" : "0");
        // HedgeFlag is "3" for investment type "b" and "1" for any other.
        QCOMPARE(wire.body.value(fix::Tag::HedgeFlag), sent.investType == u"b"_s ? "3" : "1");

        QString clOrdId;
        // SymbolIndex, built from the same reference data, maps the wire's symbol back to the
        // desk's codes; the ClOrdID read is written through the pointer.
        const Order arrived = fix::orderFromNewOrderSingle(fix::newOrderSingle(u"K-7"_s, sent), reference,
                                                           fix::SymbolIndex(reference), &clOrdId);
        QCOMPARE(clOrdId, u"K-7"_s);
        QCOMPARE(arrived.productId, sent.productId);
        QCOMPARE(arrived.assetId, sent.assetId);
        QCOMPARE(arrived.interCode, sent.interCode);
        QCOMPARE(arrived.stockCode, sent.stockCode);
        QCOMPARE(arrived.marketNo, sent.marketNo);
        QCOMPARE(arrived.direction, direction);
        // Compared against "arrives", not the sent value, because close yesterday is lost on the
        // wire.
        QTEST(arrived.openClose, "arrives");
        QCOMPARE(arrived.amount, 37);
        QCOMPARE(arrived.investType, sent.investType);
        QCOMPARE(arrived.priceType, priceType);
        // Only a limit order carries its price.
        QCOMPARE(arrived.price, priceType == u"2"_s ? 1234 : 0);
        // An empty problem text means the order read back is one the desk would accept as it
        // stands.
        QVERIFY(orderProblem(arrived, reference).isEmpty());
    }

    // A snapshot seeds the book, then 400 venue steps each send an incremental only when the quote
    // changed. The book is compared after every step, so a step with no message must also leave
    // the book matching the venue.
    void theDeskRebuildsTheVenuesBooks()
    {
        const ReferenceData reference = desk::sample::reference();
        const ReferenceData::Instrument &instrument = *reference.instrument(Sz);
        SimVenue venue(reference, 7);
        venue.setQuoteRate(0);
        QHash<QString, Quote> books;
        Quote sent = venue.quote(Sz);
        // applyMarketData returns the codes whose books it changed; the snapshot here changes only
        // Sz.
        QCOMPARE(fix::applyMarketData(fix::marketDataSnapshot(u"R1"_s, sent, instrument), fix::SymbolIndex(reference),
                                      books),
                 QStringList{Sz});
        QCOMPARE(bookText(books.value(Sz)), bookText(sent));
        int updates = 0;
        for (int step = 0; step < 400; ++step) {
            venue.advance();
            const Quote now = venue.quote(Sz);
            if (const auto update = fix::marketDataIncremental(u"R1"_s, sent, now, instrument)) {
                ++updates;
                fix::applyMarketData(*update, fix::SymbolIndex(reference), books);
            }
            // Tracks the last quote the desk was told of, so the next difference is taken against
            // it and not against the venue's previous state.
            sent = now;
            QCOMPARE(bookText(books.value(Sz)), bookText(now));
        }
        // Without at least one update, the loop would prove nothing about incrementals.
        QVERIFY(updates > 0);

        // A level that empties at a limit is taken off the book.
        Quote atLimit = sent;
        // The sell levels at indices 3 and 4 are cleared, so the incremental must delete them
        // rather than leave stale figures.
        atLimit.sell[4] = {};
        atLimit.sell[3] = {};
        fix::applyMarketData(*fix::marketDataIncremental(u"R1"_s, sent, atLimit, instrument),
                             fix::SymbolIndex(reference), books);
        QCOMPARE(bookText(books.value(Sz)), bookText(atLimit));
        // An unchanged quote produces no message at all.
        QVERIFY(!fix::marketDataIncremental(u"R1"_s, atLimit, atLimit, instrument));
    }

    // An incremental that arrives before any snapshot leaves the book unmade: no code is returned
    // and books stays empty.
    void anUpdateBeforeItsSnapshotWaitsForIt()
    {
        const ReferenceData reference = desk::sample::reference();
        SimVenue venue(reference, 7);
        Quote moved = venue.quote(Sz);
        moved.last += 1;
        QHash<QString, Quote> books;
        const auto update = fix::marketDataIncremental(u"R1"_s, venue.quote(Sz), moved, *reference.instrument(Sz));
        QVERIFY(fix::applyMarketData(*update, fix::SymbolIndex(reference), books).isEmpty());
        QVERIFY(books.isEmpty());
    }

    // Each row pairs a report with the line the test renders from the desk's reading. The
    // new-order row reads price "12.5" as 1250 and OrderID as the confirm number. A cancel becomes
    // status 6 with CumQty 0 and status 5 with CumQty 4. A reject's Text becomes the cause, with
    // "rejected by the venue" when it is missing.
    void executionReportsReadAsTheDesksAnswers_data()
    {
        QTest::addColumn<fix::Message>("message");
        QTest::addColumn<QString>("reads");
        QTest::newRow("new") << report("0", {{fix::Tag::OrderID, "S9"}, {fix::Tag::Price, "12.5"}})
                             << u"update 2 at 1250, confirm S9"_s;
        QTest::newRow("new, market") << report("0", {{fix::Tag::OrderID, "S9"}}) << u"update 2 at 0, confirm S9"_s;
        QTest::newRow("trade") << report("F", {{fix::Tag::LastQty, "3"}, {fix::Tag::LastPx, "10.01"}})
                               << u"fill E1 of 3 at 1001"_s;
        QTest::newRow("trade without a price")
            << report("F", {{fix::Tag::LastQty, "3"}}) << u"problem: a trade report without a price or an amount"_s;
        QTest::newRow("cancelled, nothing dealt")
            << report("4", {{fix::Tag::CumQty, "0"}}) << u"update 6 at 0, confirm "_s;
        QTest::newRow("cancelled after fills")
            << report("4", {{fix::Tag::CumQty, "4"}}) << u"update 5 at 0, confirm "_s;
        QTest::newRow("rejected") << report("8", {{fix::Tag::Text, "too late"}})
                                  << u"update 7 at 0, confirm , cause too late"_s;
        QTest::newRow("rejected without a word")
            << report("8", {}) << u"update 7 at 0, confirm , cause rejected by the venue"_s;
        QTest::newRow("status: working, partly filled")
            << report("I", {{fix::Tag::OrdStatus, "1"}, {fix::Tag::OrderID, "S9"}, {fix::Tag::Price, "12.5"}})
            << u"update 2 at 1250, confirm S9"_s;
        QTest::newRow("status: expired after fills")
            << report("I", {{fix::Tag::OrdStatus, "C"}, {fix::Tag::CumQty, "2"}}) << u"update 5 at 0, confirm "_s;
        QTest::newRow("status: never had it")
            << report("I", {{fix::Tag::OrdStatus, "8"}, {fix::Tag::Text, "unknown order"}})
            << u"update 7 at 0, confirm , cause unknown order"_s;
        // A pending status gives no update, no fill, no correction and an empty problem, so it
        // renders as "problem: " with nothing after it.
        QTest::newRow("status: pending") << report("I", {{fix::Tag::OrdStatus, "A"}}) << u"problem: "_s;
        QTest::newRow("done for the day") << report("3", {}) << u"update 6 at 0, confirm , cause done for the day"_s;
        QTest::newRow("expired after fills")
            << report("C", {{fix::Tag::CumQty, "2"}}) << u"update 5 at 0, confirm , cause expired"_s;
        // A cancel or a correction names its ExecRefID as the fill it takes back, and a correction
        // carries its own new fill under ExecID E1.
        QTest::newRow("a trade cancel")
            << report("H", {{fix::Tag::ExecRefID, "E0"}}) << u"takes back E0 (trade cancelled by the venue)"_s;
        QTest::newRow("a trade correction")
            << report("G", {{fix::Tag::ExecRefID, "E0"}, {fix::Tag::LastQty, "2"}, {fix::Tag::LastPx, "9.5"}})
            << u"takes back E0 (trade corrected by the venue), fill E1 of 2 at 950"_s;
        QTest::newRow("a trade correction without figures")
            << report("G", {{fix::Tag::ExecRefID, "E0"}})
            << u"problem: a trade correction without a price or an amount"_s;
        QTest::newRow("a trade cancel naming no fill")
            << report("H", {}) << u"problem: a trade cancel or correction that names no fill (ExecRefID)"_s;
        QTest::newRow("a type the desk does not know") << report("D", {})
                                                       << u"problem: an execution report of type \"D\""_s;
    }

    // Renders the reading in a fixed priority: problem, then correction with its optional fill,
    // then update, then fill. The status is printed as its character, and an Execution holding
    // none of these renders as "problem: " followed by whatever problem holds.
    void executionReportsReadAsTheDesksAnswers()
    {
        QFETCH(fix::Message, message);
        QFETCH(QString, reads);
        // ClOrdID must be read on every row, including the rows that end in a problem.
        const fix::Execution e = fix::readExecutionReport(message);
        QCOMPARE(e.clOrdId, u"K-1"_s);
        QString text;
        if (!e.problem.isEmpty())
            text = u"problem: "_s + e.problem;
        else if (!e.correctedExecId.isEmpty())
            text = u"takes back %1 (%2)"_s.arg(e.correctedExecId, e.correctionCause)
                   + (e.fill ? u", fill %1 of %2 at %3"_s.arg(e.fill->dealId).arg(e.fill->amount).arg(e.fill->price)
                             : QString());
        else if (e.update)
            text = u"update %1 at %2, confirm %3"_s.arg(QChar(char16_t(e.update->status)))
                       .arg(e.update->price)
                       .arg(e.update->confirmNo)
                   + (e.update->revokeCause.isEmpty() ? QString() : u", cause "_s + e.update->revokeCause);
        else if (e.fill)
            text = u"fill %1 of %2 at %3"_s.arg(e.fill->dealId).arg(e.fill->amount).arg(e.fill->price);
        else
            text = u"problem: "_s + e.problem;
        // The whole rendered line is compared, so a stray cause, confirm number or fill also fails
        // the row.
        QCOMPARE(text, reads);
    }
};

QTEST_GUILESS_MAIN(tst_FixMapping)
#include "tst_fixmapping.moc"
