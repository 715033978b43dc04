// The desk on its FIX venue, end to end over loopback: a FixServer serves the
// simulated market, the desk's FixVenue trades on it through QuickFIX. Every
// order path ends as it does on the embedded venue with the same seed; a drop
// in the middle of fills loses and doubles nothing; a malformed report is
// refused by the session and the desk goes on; settings that cannot be used
// are told in one line.

#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Money.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "fix/FixMapping.h"
#include "fix/FixServer.h"
#include "fix/FixSession.h"
#include "fix/FixVenue.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;
using fix::FixServer;
using fix::FixVenue;

namespace {

// The instrument the FIX desk watches at connect; connectDesk counts the desk as up only once a
// quote of it has arrived, and the tests that compare markets read their books for it.
const QString Sz = u"000001SZ"_s;
// One seed for the served market and the embedded venue, so both start from the same book and move
// alike step for step; everyPathEndsAsOnTheEmbeddedVenue checks this by shaping one order from
// each book and comparing the amounts.
constexpr quint32 Seed = 31;
// The cap, in milliseconds, on every wait for the other end of a session; a wait that runs out
// fails the check that made it.
constexpr int WaitMs = 10000;

// QVERIFY returns only from this helper, so after a write that fails the caller goes on and fails
// later, at the create that reads the file.
void writeFile(const QString &path, const QString &text)
{
    QVERIFY(writeTextFile(path, text));
}

// A desk on the FIX venue, served on a loopback port found free by trying.
struct FixDesk {
    // Members are destroyed in reverse order: journal, desk, venue, server, reference, and the
    // folder last. The desk goes before the venue and journal it points at, and the files stay
    // until every end has closed.
    QTemporaryDir dir;
    ReferenceData reference = desk::sample::reference();
    std::unique_ptr<FixServer> server;
    std::unique_ptr<FixVenue> venue;
    std::unique_ptr<Desk> desk;
    std::unique_ptr<Journal> journal; // none unless a test opens one
    // The port of the server that started; aVenueThatRefusesIsToldAndTheDeskSendsNothing reads it
    // after stopping everything, to have a port nothing listens on.
    int port = 0;

    // Starts both ends and waits for the logon; the market moves only when told.
    bool start()
    {
        QString error;
        // Up to 20 tries, each on a random port from 20000 to 59999. A port already taken fails
        // create or start; resetting the server after a failed start keeps the loop going. The
        // settings file is rewritten each time because it names the port.
        for (int attempt = 0; attempt < 20 && !server; ++attempt) {
            port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            writeFile(dir.filePath(u"venue.cfg"_s), fixVenueSettings(port));
            server = FixServer::create(reference, Seed, dir.filePath(u"venue.cfg"_s), dir.filePath(u"venue"_s), &error);
            if (server && !server->start(&error))
                server.reset();
        }
        if (!server) {
            // All 20 tries failed; the last error is the one told.
            qWarning("no venue: %s", qPrintable(error));
            return false;
        }
        // A quote rate of 0 keeps the market still between advance calls, so every fill here comes
        // from steps a test asked for.
        server->market()->setQuoteRate(0);
        // The desk's settings name the port the server took.
        writeFile(dir.filePath(u"desk.cfg"_s), fixDeskSettings(port));
        return connectDesk();
    }

    // The desk's end, on the journal if there is one, taking its day up
    // before it connects.
    bool connectDesk()
    {
        QString error;
        // A fresh venue and desk on every call, so the same method also brings a desk back after
        // dropDesk, on the same folders and settings.
        venue = FixVenue::create(reference, dir.filePath(u"desk.cfg"_s), dir.filePath(u"desk"_s), &error);
        if (!venue) {
            qWarning("no desk venue: %s", qPrintable(error));
            return false;
        }
        // The desk holds a plain pointer to a venue this struct owns; that is why dropDesk resets
        // the desk first.
        desk = std::make_unique<Desk>(reference, venue.get());
        // Attached before begin, so the day the journal holds is in the stores before any answer
        // of the venue can arrive.
        if (journal)
            desk->attachJournal(journal.get());
        if (!venue->begin(&error)) {
            qWarning("no desk venue: %s", qPrintable(error));
            return false;
        }
        // Without a watched instrument no quote would come and the wait below could only time out.
        venue->watch(Sz);
        return QTest::qWaitFor([this] { return venue->isRunning() && desk->quotes()->find(Sz); }, WaitMs);
    }

    // The desk goes away, journal and all, as in a crash; the venue stays.
    void dropDesk()
    {
        // The desk first, since it points at both the venue and the journal.
        desk.reset();
        venue.reset();
        journal.reset();
    }

    std::unique_ptr<Journal> openJournal()
    {
        auto opened = std::make_unique<Journal>();
        // Always the same file, so a journal opened after dropDesk finds the day written before
        // it; null when the file cannot be opened.
        return desk::openJournal(*opened, dir.filePath(u"day.journal"_s)) ? std::move(opened) : nullptr;
    }

    // Waits until every entrust has ended or rests with nothing more to come.
    bool settled(int entrusts)
    {
        return QTest::qWaitFor(
            [this, entrusts] {
                // Fails while an entrust is missing as well, so a count given too small or too
                // large never settles.
                if (desk->entrusts()->rowCount() != entrusts)
                    return false;
                for (const EntrustRecord &e : desk->entrusts()->records())
                    if (e.status == EntrustStatus::Unreported)
                        return false;
                return true;
            },
            WaitMs);
    }
};

// The same desk on the embedded venue with the same seed.
struct SimDesk {
    // Declared before the venue and the desk, which are built in declaration order and take it by
    // reference.
    ReferenceData reference = desk::sample::reference();
    SimVenue venue{reference, Seed};
    Desk desk{reference, &venue};
    SimDesk()
    {
        // No quotes on a timer, as on the FIX market; publishQuotes hands the desk its first book
        // at once.
        venue.setQuoteRate(0);
        venue.publishQuotes();
    }
};

// What trading left in the stores, as far as the venue decides it: each
// entrust's state, amounts, price and cause, and each fill's amount and price.
QString tradeRecord(const Desk &desk)
{
    // One line per entrust in store order, then one per fill, so two desks print the same text
    // only if the venue decided every order alike. The status prints as the character its enum
    // value holds.
    QStringList lines;
    for (const EntrustRecord &e : desk.entrusts()->records())
        lines << u"entrust %1: status %2, dealt %3 for %4, cancelled %5, price %6, cause \"%7\""_s.arg(e.serial)
                     .arg(QChar(char16_t(e.status)))
                     .arg(e.dealtAmount)
                     .arg(e.dealtBalance)
                     .arg(e.cancelledAmount)
                     .arg(e.price)
                     .arg(e.revokeCause);
    // Fills sit in the deals store as EntrustRecords too, tied to their entrust by serial.
    for (const EntrustRecord &d : desk.deals()->records())
        lines << u"fill of %1: %2 at %3"_s.arg(d.serial).arg(d.dealAmount).arg(d.dealPrice);
    return lines.join(u'\n');
}

// An order shaped from the instrument's book as the venue has it.
using Shape = std::function<Order(const Quote &)>;

// Copies the sample order and sets its price type, direction and an amount read off the book. The
// price is read off the book only when a price function is given; otherwise the sample's own price
// stays.
Shape limitOrMarket(const QString &priceType, Direction direction, std::function<qint64(const Quote &)> amount,
                    std::function<Cents(const Quote &)> price = {})
{
    // Everything is captured by value, because the Shape is called long after the data function
    // that built it has returned.
    return [=](const Quote &q) {
        Order o = sampleOrder();
        o.priceType = priceType;
        o.direction = direction;
        o.amount = amount(q);
        if (price)
            o.price = price(q);
        return o;
    };
}

// Ignores the book: the order is the sample with key=value changes, for rows refused whatever the
// market does.
Shape changed(const QStringList &changes)
{
    return [changes](const Quote &) { return sampleOrder(changes); };
}

// What a row does once its order has settled: nothing, a cancel on both desks, or market steps
// until the order ends.
enum class Then { Nothing, Cancel, MoveMarket };

// A broker's gateway as the tests script it: it takes the desk's orders and
// answers only what a test tells it to, as a real gateway might.
struct Gateway : QObject {
    // Destroyed in reverse: received, desk before the journal it writes to, then venue, engine and
    // the folder last.
    QTemporaryDir dir;
    ReferenceData reference = desk::sample::reference();
    // The gateway end: an acceptor session that sends only what a test builds and sends by hand.
    std::unique_ptr<fix::Engine> engine;
    std::unique_ptr<FixVenue> venue;
    // Held by value and attached to the desk, so a second desk can replay it after the answers.
    Journal journal;
    std::unique_ptr<Desk> desk;
    QList<fix::Message> received; // the desk's application messages and session rejects
    // Behind each report's ExecID: X1, X2 and on. A fresh Gateway starts at X1, which the fillThen
    // rows count on when they name X2.
    int lastExec = 0;

    // extra: lines added to the desk's session settings.
    bool start(const QString &extra = {})
    {
        int port = 0;
        QString error;
        // The same port search as FixDesk::start. The receive hook appends every message the desk
        // sends into received, where lastOf and nextOf look.
        for (int attempt = 0; attempt < 20 && !engine; ++attempt) {
            port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            writeFile(dir.filePath(u"gateway.cfg"_s), fixVenueSettings(port));
            fix::SessionEvents events;
            events.received = [this](const fix::Message &message) { received.append(message); };
            engine = fix::createSession(this, fix::Engine::Role::Acceptor, dir.filePath(u"gateway.cfg"_s),
                                        dir.filePath(u"gateway"_s), std::move(events), &error);
            std::string why;
            // A session that fails to start is reset so the next try gets a new port.
            if (engine && !engine->start(&why))
                engine.reset();
        }
        if (!engine)
            return false;
        // extra is appended after the desk's settings, so a test can add keys such as StaleSeconds
        // or PasswordVariable; a key that cannot be used makes start return false.
        writeFile(dir.filePath(u"desk.cfg"_s), fixDeskSettings(port) + extra);
        venue = FixVenue::create(reference, dir.filePath(u"desk.cfg"_s), dir.filePath(u"desk"_s), &error);
        // start rather than begin, and nothing is watched: the gateway serves no market unless a
        // test sends a snapshot.
        if (!venue || !venue->start(&error)) {
            qWarning("no desk venue: %s", qPrintable(error));
            return false;
        }
        desk = std::make_unique<Desk>(reference, venue.get());
        // Opened here and attached after the venue starts; tests replay it into a second desk to
        // compare the stores.
        if (!desk::openJournal(journal, dir.filePath(u"desk.journal"_s)))
            return false;
        desk->attachJournal(&journal);
        // Waits only for the logon.
        return QTest::qWaitFor([this] { return venue->isRunning(); }, WaitMs);
    }

    // The last message of a type the desk sent, waited for a while.
    fix::Message lastOf(const char *type, int waitMs = WaitMs)
    {
        // Each poll scans all of received and keeps the latest match. An empty type means none
        // came in time; a wait of 0 just looks at what is already there.
        fix::Message found;
        (void)QTest::qWaitFor(
            [&] {
                for (const fix::Message &m : std::as_const(received))
                    if (m.type == type)
                        found = m;
                return !found.type.empty();
            },
            waitMs);
        return found;
    }

    // The first message of a type the desk sent after the first from of
    // those received, waited for a while.
    fix::Message nextOf(const char *type, qsizetype from)
    {
        fix::Message found;
        (void)QTest::qWaitFor(
            [&] {
                // Stops at the first match at or after from, so the messages of earlier orders on
                // a shared gateway are passed over.
                for (qsizetype i = from; i < received.size() && found.type.empty(); ++i)
                    if (received.at(i).type == type)
                        found = received.at(i);
                return !found.type.empty();
            },
            WaitMs);
        return found;
    }

    // An execution report for the order, with what every report carries.
    fix::Message report(const fix::Message &order, const char *execType, const char *ordStatus,
                        const std::vector<std::pair<int, std::string>> &fields = {})
    {
        // The defaults: OrderID always G1, nothing left, nothing dealt, no average. fields are set
        // after them.
        fix::Message out;
        out.type = fix::MsgType::ExecutionReport;
        out.body.set(fix::Tag::OrderID, "G1");
        // ClOrdID, Symbol and Side are copied from the order, which is how the desk ties the
        // report to it.
        out.body.set(fix::Tag::ClOrdID, order.body.value(fix::Tag::ClOrdID));
        // A new ExecID for each report, so no two reports of one gateway share one.
        out.body.set(fix::Tag::ExecID, "X" + std::to_string(++lastExec));
        out.body.set(fix::Tag::ExecType, execType);
        out.body.set(fix::Tag::OrdStatus, ordStatus);
        out.body.set(fix::Tag::Symbol, order.body.value(fix::Tag::Symbol));
        out.body.set(fix::Tag::Side, order.body.value(fix::Tag::Side));
        out.body.set(fix::Tag::LeavesQty, "0");
        out.body.set(fix::Tag::CumQty, "0");
        out.body.set(fix::Tag::AvgPx, "0");
        for (const auto &[tag, value] : fields)
            out.body.set(tag, value);
        return out;
    }
};

// What the gateway answers to the order (the NewOrderSingle it took).
using Script = std::function<void(Gateway &, const fix::Message &)>;

// A venue that takes orders and passes them nowhere.
class LostLine final : public Venue {
public:
    // Always running, so the desk sends to it; submit and cancel emit no answer, leaving the
    // entrust as the desk journaled it.
    QString name() const override { return u"fix"_s; }
    bool isRunning() const override { return true; }
    void submit(qint64, const Order &) override {}
    void cancel(qint64) override {}
};

} // namespace

// The sessions run on the event loop, so every check on the far end waits with qWaitFor or a QTRY
// macro.
class tst_FixVenue : public QObject {
    Q_OBJECT
    // One gateway for every row of aStatusAnswerIsAlwaysCompared, an order each.
    std::unique_ptr<Gateway> m_asked;
private Q_SLOTS:
    void settingsThatCannotBeUsedAreToldInOneLine_data()
    {
        QTest::addColumn<QString>("settings"); // empty: no file at all
        QTest::addColumn<QString>("told");
        // The session section shared by the rows below; each row puts a different DEFAULT section
        // in front of it.
        const QString session = u"[SESSION]\nBeginString=FIX.4.4\nSenderCompID=DESK\nTargetCompID=VENUE\n"_s;
        QTest::newRow("no file") << QString() << u"cannot read the FIX settings file"_s;
        // Every row's told is a piece the single error line must hold, not the whole line.
        QTest::newRow("no session") << u"[DEFAULT]\nConnectionType=initiator\n"_s << u"names 0 sessions, not one"_s;
        QTest::newRow("not a settings file") << u"SocketConnectPort\n[[[\n"_s << u"the FIX settings file"_s;
        QTest::newRow("an acceptor's file")
            << u"[DEFAULT]\nConnectionType=acceptor\nSocketAcceptPort=1\n"_s + session << u"not an initiator"_s;
        QTest::newRow("no port")
            << u"[DEFAULT]\nConnectionType=initiator\nHeartBtInt=1\nSocketConnectHost=127.0.0.1\n"_s + session
            << u"does not set SocketConnectPort"_s;
        QTest::newRow("a port out of range")
            << u"[DEFAULT]\nConnectionType=initiator\nHeartBtInt=1\nSocketConnectHost=127.0.0.1\nSocketConnectPort=70000\n"_s
                   + session
            << u"SocketConnectPort 70000 is not a port"_s;
        QTest::newRow("an unknown connection type")
            << u"[DEFAULT]\nConnectionType=both\n"_s + session << u"the FIX settings file"_s;
    }

    void settingsThatCannotBeUsedAreToldInOneLine()
    {
        QFETCH(QString, settings);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"desk.cfg"_s);
        // The no-file row writes nothing, so create finds no file at the path.
        if (!settings.isEmpty())
            writeFile(path, settings);
        QString error;
        const std::unique_ptr<FixVenue> venue = FixVenue::create(desk::sample::reference(), path,
                                                                 dir.filePath(u"data"_s), &error);
        // Each row: create returns no venue, the error names the problem, and it fits on one line.
        QVERIFY(!venue);
        QVERIFY2(error.contains(told), qPrintable(error));
        QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    }

    void aVenueThatRefusesIsToldAndTheDeskSendsNothing()
    {
        QTemporaryDir dir;
        // A port nothing listens on: one just used by a venue that has stopped.
        FixDesk probe;
        QVERIFY(probe.start());
        const int port = probe.port;
        // Desk, venue, then server, so the desk never outlives its venue and the port is let go.
        probe.desk.reset();
        probe.venue.reset();
        probe.server.reset();

        writeFile(dir.filePath(u"desk.cfg"_s), fixDeskSettings(port));
        QString error;
        const std::unique_ptr<FixVenue> venue = FixVenue::create(desk::sample::reference(), dir.filePath(u"desk.cfg"_s),
                                                                 dir.filePath(u"data"_s), &error);
        QVERIFY2(venue, qPrintable(error));
        // The spy is set before start so that a failure signalled during start is not missed.
        QSignalSpy failed(venue.get(), &FixVenue::connectFailed);
        QVERIFY(venue->start(&error));
        QVERIFY(failed.wait(WaitMs));
        // After the failure the venue is down and says why, naming the host and port it tried.
        QVERIFY(!venue->isRunning());
        QVERIFY2(venue->stateDetail().contains(u"cannot connect to 127.0.0.1:%1"_s.arg(port)),
                 qPrintable(venue->stateDetail()));

        QList<EntrustUpdate> answers;
        // The check right after submit, with no wait, expects the rejection to come within submit
        // itself.
        connect(venue.get(), &Venue::entrustUpdated, this, [&answers](const EntrustUpdate &u) { answers << u; });
        venue->submit(1, sampleOrder());
        QCOMPARE(answers.size(), 1);
        QCOMPARE(answers.first().status, EntrustStatus::Rejected);
        QCOMPARE(answers.first().revokeCause, u"not connected to the venue"_s);
    }

    void everyPathEndsAsOnTheEmbeddedVenue_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<Then>("then");
        QTest::addColumn<EntrustStatus>("status");
        // The volume at the best offer: a buy of exactly that much deals in one fill.
        const auto bestOffer = [](const Quote &q) { return q.sell[0].volume; };
        QTest::newRow("opposite best: dealt")
            << limitOrMarket(u"1"_s, Direction::Buy, bestOffer) << Then::Nothing << EntrustStatus::Dealt;
        QTest::newRow("market sell: dealt")
            << limitOrMarket(u"3"_s, Direction::Sell, [](const Quote &q) { return q.buy[0].volume; }) << Then::Nothing
            << EntrustStatus::Dealt;
        // One lot more than the best offer holds, priced at the second offer, so it takes the
        // first level whole and one lot of the next: two fills.
        QTest::newRow("limit through two levels: two fills") << limitOrMarket(
            u"2"_s, Direction::Buy, [](const Quote &q) { return q.sell[0].volume + 1; },
            [](const Quote &q) { return q.sell[1].price; }) << Then::Nothing
                                                             << EntrustStatus::Dealt;
        // Five lots more than the best offer holds: it deals that level and leaves five to cancel,
        // ending PartCancelled.
        QTest::newRow("partly dealt, then cancelled")
            << limitOrMarket(u"1"_s, Direction::Buy, [](const Quote &q) { return q.sell[0].volume + 5; })
            << Then::Cancel << EntrustStatus::PartCancelled;
        // Five lots at the best bid join the bid and rest until cancelled.
        QTest::newRow("resting, then cancelled") << limitOrMarket(
            u"2"_s, Direction::Buy, [](const Quote &) { return 5; }, [](const Quote &q) { return q.buy[0].price; })
                                                 << Then::Cancel << EntrustStatus::Cancelled;
        // One lot that does not deal at once and ends only as the market steps.
        QTest::newRow("own best, dealt as the market moves")
            << limitOrMarket(u"4"_s, Direction::Buy, [](const Quote &) { return 1; }) << Then::MoveMarket
            << EntrustStatus::Dealt;
        QTest::newRow("last price sell, dealt as the market moves")
            << limitOrMarket(u"5"_s, Direction::Sell, [](const Quote &) { return 1; }) << Then::MoveMarket
            << EntrustStatus::Dealt;
        // Refused by the served venue: the price outside the day's limits, then an amount of 101;
        // the last two rows the desk refuses before sending. Each must end as on the embedded
        // venue.
        QTest::newRow("rejected by the venue: outside the limits")
            << changed({u"PriceType=2"_s, u"Price=1"_s}) << Then::Nothing << EntrustStatus::Rejected;
        QTest::newRow("rejected by the venue: above the maximum")
            << changed({u"Amount=101"_s}) << Then::Nothing << EntrustStatus::Rejected;
        QTest::newRow("rejected before it goes: no direction")
            << changed({u"MM=W"_s}) << Then::Nothing << EntrustStatus::Rejected;
        QTest::newRow("rejected before it goes: another product's asset unit")
            << changed({u"AssetId=1004"_s}) << Then::Nothing << EntrustStatus::Rejected;
    }

    void everyPathEndsAsOnTheEmbeddedVenue()
    {
        QFETCH(Shape, shape);
        QFETCH(Then, then);
        QFETCH(EntrustStatus, status);

        SimDesk sim;
        FixDesk fix;
        QVERIFY(fix.start());
        // The order is shaped from the embedded venue's book; the check below shapes it again from
        // the served market and expects the same amount.
        const Order order = shape(sim.venue.quote(Sz));
        QCOMPARE(shape(fix.server->market()->quote(Sz)).amount, order.amount); // the same market

        // The same order to both desks; each has sent nothing before, so the serials agree.
        const qint64 simSerial = sim.desk.send(order);
        const qint64 fixSerial = fix.desk->send(order);
        QCOMPARE(fixSerial, simSerial);
        // Waits until the FIX entrust is answered, so a cancel finds it at the venue and the
        // market steps start from the same resting order.
        QVERIFY(fix.settled(1));
        if (then == Then::Cancel) {
            QVERIFY(sim.desk.cancel(simSerial));
            QVERIFY(fix.desk->cancel(fixSerial));
        } else if (then == Then::MoveMarket) {
            // The market moves by the same steps on both venues until the order ends.
            int steps = 0;
            // Steps are counted on the embedded venue, at most 20000, then handed to the served
            // market in one call; with one seed both reach the same state. If the embedded order
            // ends after 137 steps, the served market advances 137.
            while (!isFinal(sim.desk.entrusts()->find(simSerial)->status) && steps < 20000) {
                sim.venue.advance();
                ++steps;
            }
            fix.server->market()->advance(steps);
        }
        // On a timeout the message shows the FIX desk's record.
        QVERIFY2(QTest::qWaitFor([&] { return isFinal(fix.desk->entrusts()->find(fixSerial)->status); }, WaitMs),
                 qPrintable(tradeRecord(*fix.desk)));
        QCOMPARE(fix.desk->entrusts()->find(fixSerial)->status, status);
        QCOMPARE(tradeRecord(*fix.desk), tradeRecord(sim.desk));
        // No answer was passed over as unmatched.
        QCOMPARE(fix.desk->ignoredAnswers(), 0);
        // An empty text means the FIX desk's stores agree with each other from the default
        // balance.
        const QString disagreement = storeDisagreement(*fix.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // The kill switch pressed while the line is down: its cancels go at the
    // next logon, after the orders' status is asked, and the order ends.
    void theKillSwitchWhileTheLineIsDownCancelsAtLogon()
    {
        FixDesk fix;
        QVERIFY(fix.start());
        // The quote the desk took when it connected.
        const Quote quote = *fix.desk->quotes()->find(Sz);
        // Below the market: it rests.
        const qint64 serial =
            fix.desk->send(sampleOrder({u"PriceType=2"_s, u"Price="_s + centsText(quote.buy[0].price - 5)}));
        QVERIFY(fix.settled(1));
        QCOMPARE(fix.desk->entrusts()->find(serial)->status, EntrustStatus::Reported);
        // The server drops the line; the desk's session notices and the venue stops running.
        fix.server->dropConnection();
        QVERIFY(QTest::qWaitFor([&] { return !fix.venue->isRunning(); }, WaitMs));
        // Halted while down; the check after it shows the line is still down, so no cancel can
        // have gone yet.
        fix.desk->setHalted(true);
        QVERIFY(!fix.venue->isRunning()); // asked while down
        // Cancelled can only come after the session logs on again, which the next check confirms;
        // the server then holds no open order.
        QTRY_COMPARE_WITH_TIMEOUT(fix.desk->entrusts()->find(serial)->status, EntrustStatus::Cancelled, WaitMs);
        QVERIFY(fix.venue->isRunning());
        QCOMPARE(fix.server->market()->openOrderCount(), 0);
        const QString disagreement = storeDisagreement(*fix.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    void aDropInTheMiddleOfFillsLosesAndDoublesNothing()
    {
        SimDesk sim;
        FixDesk fix;
        QVERIFY(fix.start());
        // Orders that rest a tick below the market and deal as it moves.
        QList<Order> orders;
        // Even orders buy at the second bid, odd ones sell at the second offer, amounts 20 to 25.
        // With quote rate 0 the book read each time is the same.
        for (int i = 0; i < 6; ++i) {
            Order o = sampleOrder();
            o.priceType = u"2"_s;
            o.direction = i % 2 ? Direction::Sell : Direction::Buy;
            const Quote q = sim.venue.quote(Sz);
            o.price = i % 2 ? q.sell[1].price : q.buy[1].price;
            o.amount = 20 + i;
            orders << o;
            sim.desk.send(o);
            // Each order goes to both desks in the same order, so their serials match.
            fix.desk->send(o);
        }
        QVERIFY(fix.settled(int(orders.size())));

        // Dropped once all rest, so every fill happens while the desk is away.
        fix.server->dropConnection();
        QVERIFY(QTest::qWaitFor([&] { return !fix.venue->isRunning(); }, WaitMs));
        // The state detail says the line was lost rather than refused.
        QVERIFY2(fix.venue->stateDetail().contains(u"lost"_s), qPrintable(fix.venue->stateDetail()));
        // While the desk is away the market moves and the orders deal.
        const int steps = 3000;
        // The same 3000 steps on both markets, so both books and both sets of fills stay alike.
        sim.venue.advance(steps);
        fix.server->market()->advance(steps);
        QVERIFY(!tradeRecord(sim.desk).isEmpty());
        // The session comes back on its own; the records then must become equal to the embedded
        // desk's.
        QVERIFY(QTest::qWaitFor([&] { return fix.venue->isRunning(); }, WaitMs));
        QVERIFY2(QTest::qWaitFor([&] { return tradeRecord(*fix.desk) == tradeRecord(sim.desk); }, WaitMs),
                 qPrintable(tradeRecord(*fix.desk) + u"\n--- expected\n"_s + tradeRecord(sim.desk)));
        // At least one fill came while the desk was away, so the match above covers fills and not
        // just entrusts.
        QVERIFY(sim.desk.deals()->rowCount() > 0);

        // Everything the venue ever sent comes again, as possible duplicates:
        // taken once.
        const QString before = tradeRecord(*fix.desk);
        // At the next logon the venue asks for everything from the first message on. Each repeated
        // report must be counted as a duplicate, at least one per fill, and the records must stay
        // as before.
        fix.venue->requestResendFrom(1);
        fix.server->dropConnection();
        QVERIFY(
            QTest::qWaitFor([&] { return fix.venue->duplicateReports() >= fix.desk->deals()->rowCount(); }, WaitMs));
        QVERIFY(fix.venue->isRunning());
        QCOMPARE(tradeRecord(*fix.desk), before);
        QCOMPARE(fix.desk->ignoredAnswers(), 0);
        const QString disagreement = storeDisagreement(*fix.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    void whatHappenedWhileTheDeskWasAwayComesOutRight_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<EntrustStatus>("status");
        QTest::addColumn<QString>("cause");
        // cancel and deal act on the market while the desk is away; lost never reached it.
        QTest::newRow("cancelled at the venue") << u"cancel"_s << EntrustStatus::Cancelled << QString();
        QTest::newRow("dealt at the venue") << u"deal"_s << EntrustStatus::Dealt << QString();
        QTest::newRow("never reached the venue") << u"lost"_s << EntrustStatus::Rejected << u"unknown order"_s;
    }

    // The desk goes away with an order open; the venue works on; the desk
    // comes back on its journal and asks where the order stands.
    void whatHappenedWhileTheDeskWasAwayComesOutRight()
    {
        QFETCH(QString, meanwhile);
        QFETCH(EntrustStatus, status);
        QFETCH(QString, cause);
        FixDesk fix;
        // Opened before start, so connectDesk attaches it and the order is journaled.
        fix.journal = fix.openJournal();
        QVERIFY(fix.journal && fix.start());
        const Quote quote = *fix.desk->quotes()->find(Sz);
        // Below the market: it rests.
        const Order order = sampleOrder({u"PriceType=2"_s, u"Price="_s + centsText(quote.buy[0].price - 5)});
        qint64 serial = 0;
        if (meanwhile == u"lost"_s) {
            // Journaled as sent, and the desk gone before it left: a line
            // that swallows it stands for the moment between.
            LostLine line;
            // A second desk on the same journal, sending into a line that answers nothing; the
            // held amount shows the order was journaled as sent. The desk goes at the end of the
            // block.
            Desk sender(fix.reference, &line);
            sender.attachJournal(fix.journal.get());
            serial = sender.send(order);
            QVERIFY(sender.entrusts()->find(serial)->frozen > 0);
        } else {
            serial = fix.desk->send(order);
            // Answered and resting, the server's only order.
            QVERIFY(fix.settled(1));
        }
        QVERIFY(serial > 0);
        // Desk, venue and journal go; the server and its market run on.
        fix.dropDesk();

        if (meanwhile == u"cancel"_s) {
            // The market's order 1, which is the one the desk sent.
            fix.server->market()->cancel(1);
        } else if (meanwhile == u"deal"_s) {
            // Up to 5000 steps, until the market holds no open order.
            for (int i = 0; i < 5000 && fix.server->market()->openOrderCount() > 0; ++i)
                fix.server->market()->advance();
            QCOMPARE(fix.server->market()->openOrderCount(), 0);
        }
        // Waits until the server's record of its first order is no longer Reported, so the change
        // is made before the desk returns.
        QTRY_COMPARE_WITH_TIMEOUT(fix.server->orders().value(0).status == EntrustStatus::Reported, false, WaitMs);

        // The same file reopened; connectDesk attaches it before begin, so the entrust is back in
        // the stores, still open, when the session logs on.
        fix.journal = fix.openJournal();
        QVERIFY(fix.journal && fix.connectDesk());
        QTRY_VERIFY_WITH_TIMEOUT(isFinal(fix.desk->entrusts()->find(serial)->status), WaitMs);
        const EntrustRecord &entrust = *fix.desk->entrusts()->find(serial);
        QCOMPARE(entrust.status, status);
        // Rows with an empty cause pass this check whatever the cause says.
        QVERIFY2(entrust.revokeCause.contains(cause), qPrintable(entrust.revokeCause));
        // However it ended, nothing stays held for it.
        QCOMPARE(entrust.frozen, 0);
        const QString disagreement = storeDisagreement(*fix.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        if (status == EntrustStatus::Dealt)
            QCOMPARE(entrust.dealtAmount, fix.server->orders().value(0).cumQty);
        // Nothing more comes for it, and nothing is taken twice.
        QTest::qWait(300);
        QCOMPARE(fix.desk->ignoredAnswers(), 0);
    }

    void whatABrokerSends_data()
    {
        using fix::Tag::Text;
        QTest::addColumn<Script>("script");
        QTest::addColumn<EntrustStatus>("status");
        QTest::addColumn<qint64>("dealt");
        QTest::addColumn<Cents>("price");     // the entrust's price after the answers
        QTest::addColumn<QString>("cause");   // in the entrust's revoke cause
        QTest::addColumn<QString>("gateway"); // what the gateway hears back: a session reject's text
        // An acknowledgement that echoes the order's price and leaves its whole quantity. The
        // row's extra fields go first, then Price and LeavesQty.
        const auto ack = [](Gateway &g, const fix::Message &o, std::vector<std::pair<int, std::string>> extra = {}) {
            extra.emplace_back(fix::Tag::Price, o.body.value(fix::Tag::Price));
            extra.emplace_back(fix::Tag::LeavesQty, o.body.value(fix::Tag::OrderQty));
            g.engine->send(g.report(o, "0", "0", extra), nullptr);
        };
        // In cents: 1000 is 10.00, the price of every order these rows send.
        const Cents ordered = 1000; // the order below: 10 at 10.00
        // Fields the desk has no use for; it stays Reported with no cause and the session refuses
        // nothing.
        QTest::newRow("fields the desk does not use") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o, {{59, "0"}, {75, "20261214"}, {15, "CNY"}, {167, "FUT"}, {30, "XSGE"}, {5001, "own"}});
        }) << EntrustStatus::Reported << qint64(0) << ordered
                                                      << QString() << QString();
        // A fill of 4 with no acknowledgement before it still counts: PartDealt with 4.
        QTest::newRow("a fill before any acknowledgement") << Script([](Gateway &g, const fix::Message &o) {
            g.engine->send(g.report(o, "F", "1",
                                    {{fix::Tag::LastQty, "4"}, {fix::Tag::LastPx, "10.00"}, {fix::Tag::CumQty, "4"}}),
                           nullptr);
        }) << EntrustStatus::PartDealt << qint64(4) << ordered
                                                           << QString() << QString();
        // The acknowledgement carries no Price, and the entrust keeps the price it was sent with.
        QTest::newRow("a New without its price")
            << Script([](Gateway &g, const fix::Message &o) { g.engine->send(g.report(o, "0", "0"), nullptr); })
            << EntrustStatus::Reported << qint64(0) << ordered << QString() << QString();
        // A session reject that names the order message by its sequence number.
        QTest::newRow("a session reject of the order") << Script([](Gateway &g, const fix::Message &o) {
            fix::Message reject;
            reject.type = fix::MsgType::SessionReject;
            reject.body.set(fix::Tag::RefSeqNum, std::to_string(o.seqNum));
            reject.body.set(Text, "Required tag missing");
            g.engine->send(reject, nullptr);
        }) << EntrustStatus::Rejected << qint64(0) << ordered
                                                       << u"Required tag missing"_s << QString();
        // A business reject that names the order by sequence number, message type and ClOrdID.
        QTest::newRow("a business reject of the order") << Script([](Gateway &g, const fix::Message &o) {
            fix::Message reject;
            reject.type = fix::MsgType::BusinessMessageReject;
            reject.body.set(fix::Tag::RefSeqNum, std::to_string(o.seqNum));
            reject.body.set(fix::Tag::RefMsgType, "D");
            reject.body.set(fix::Tag::BusinessRejectRefID, o.body.value(fix::Tag::ClOrdID));
            reject.body.set(380, "4");
            reject.body.set(Text, "account not permitted");
            g.engine->send(reject, nullptr);
        }) << EntrustStatus::Rejected << qint64(0) << ordered
                                                        << u"account not permitted"_s << QString();
        // Acknowledged, then rejected with a reason that becomes the cause.
        QTest::newRow("a reject after the acknowledgement") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "8", "8", {{Text, "risk limit"}}), nullptr);
        }) << EntrustStatus::Rejected << qint64(0) << ordered
                                                            << u"risk limit"_s << QString();
        // Acknowledged, then ended at the venue with no fill: Cancelled, cause expired.
        QTest::newRow("expired") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "C", "C"), nullptr);
        }) << EntrustStatus::Cancelled
                                 << qint64(0) << ordered << u"expired"_s << QString();
        // A fill of 3, then done for the day counting 3: PartCancelled with 3.
        QTest::newRow("done for the day after a fill") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "F", "1",
                                    {{fix::Tag::LastQty, "3"}, {fix::Tag::LastPx, "10"}, {fix::Tag::CumQty, "3"}}),
                           nullptr);
            g.engine->send(g.report(o, "3", "3", {{fix::Tag::CumQty, "3"}}), nullptr);
        }) << EntrustStatus::PartCancelled << qint64(3) << ordered
                                                       << u"done for the day"_s << QString();
        // The cancel counting 3 comes before the fill of those 3; the fill is still taken and the
        // order ends PartCancelled with 3.
        QTest::newRow("cancelled before its trade comes") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "4", "4", {{fix::Tag::CumQty, "3"}}), nullptr);
            g.engine->send(g.report(o, "F", "4",
                                    {{fix::Tag::LastQty, "3"}, {fix::Tag::LastPx, "10"}, {fix::Tag::CumQty, "3"}}),
                           nullptr);
        }) << EntrustStatus::PartCancelled << qint64(3) << ordered
                                                     << QString() << QString();
        // 10.6 is not a whole quantity: the session refuses the report, the gateway hears why, and
        // the entrust stays Reported with nothing dealt.
        QTest::newRow("a quantity of 10.6") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "F", "1", {{fix::Tag::LastQty, "10.6"}, {fix::Tag::LastPx, "10"}}), nullptr);
        }) << EntrustStatus::Reported << qint64(0)
                                            << ordered << QString() << u"Value is incorrect"_s;
        // A fill price with three decimals is taken: Dealt with 10.
        QTest::newRow("a price with three decimals") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "F", "2",
                                    {{fix::Tag::LastQty, "10"}, {fix::Tag::LastPx, "9.995"}, {fix::Tag::CumQty, "10"}}),
                           nullptr);
        }) << EntrustStatus::Dealt << qint64(10) << ordered
                                                     << QString() << QString();
        // The script cancels from inside; its QVERIFY returns only from the script, which is why
        // whatABrokerSends checks currentTestFailed after it.
        QTest::newRow("a cancel refused") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            // Serial 1: each row has a fresh gateway and desk, so this is its first order.
            QVERIFY(QTest::qWaitFor([&] { return g.desk->entrusts()->find(1)->status == EntrustStatus::Reported; },
                                    WaitMs));
            QVERIFY(g.desk->cancel(1));
            const fix::Message cancel = g.lastOf(fix::MsgType::OrderCancelRequest);
            fix::Message refused;
            refused.type = fix::MsgType::OrderCancelReject;
            refused.body.set(fix::Tag::OrderID, "G1");
            refused.body.set(fix::Tag::ClOrdID, cancel.body.value(fix::Tag::ClOrdID));
            refused.body.set(fix::Tag::OrigClOrdID, o.body.value(fix::Tag::ClOrdID));
            refused.body.set(fix::Tag::OrdStatus, "0");
            refused.body.set(434, "1");
            refused.body.set(Text, "too late to cancel");
            g.engine->send(refused, nullptr);
        }) << EntrustStatus::Reported << qint64(0)
                                          << ordered << u"too late to cancel"_s << QString();
        // A fill above the order's price is still booked, Dealt with 10, and the desk is told at
        // once.
        QTest::newRow("a fill above the order's price") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            g.engine->send(g.report(o, "F", "2",
                                    {{fix::Tag::LastQty, "10"}, {fix::Tag::LastPx, "10.50"}, {fix::Tag::CumQty, "10"}}),
                           nullptr);
        }) << EntrustStatus::Dealt << qint64(10) << ordered
                                                        << QString() << QString();
        QTest::newRow("sums that disagree") << Script([ack](Gateway &g, const fix::Message &o) {
            ack(g, o);
            // A fill of 2 the desk never got: the venue counts 5.
            g.engine->send(g.report(o, "F", "1",
                                    {{fix::Tag::LastQty, "3"}, {fix::Tag::LastPx, "10"}, {fix::Tag::CumQty, "5"}}),
                           nullptr);
        }) << EntrustStatus::PartDealt << qint64(3)
                                            << ordered << u"the venue counts 5 dealt, the desk 3"_s << QString();
        // The acknowledgement is X1, the fill X2: the venue takes X2 back or replaces it.
        const auto fillThen = [ack](const char *lots, std::vector<std::pair<int, std::string>> change) {
            // mutable because change, a captured copy, grows by ExecRefID. The acknowledgement is
            // X1, the fill X2. With LastQty in change the third report replaces X2; without it, it
            // takes X2 back. A fill of 10 reports OrdStatus 2, any other 1.
            return Script([ack, lots, change](Gateway &g, const fix::Message &o) mutable {
                ack(g, o);
                g.engine->send(g.report(o, "F", std::string(lots) == "10" ? "2" : "1",
                                        {{fix::Tag::LastQty, lots}, {fix::Tag::LastPx, "10"}, {fix::Tag::CumQty, lots}}),
                               nullptr);
                change.emplace_back(fix::Tag::ExecRefID, "X2");
                const bool correct = std::any_of(change.begin(), change.end(),
                                                 [](const auto &field) { return field.first == fix::Tag::LastQty; });
                g.engine->send(g.report(o, correct ? "G" : "H", correct ? "2" : "0", change), nullptr);
            });
        };
        // Taking back a full fill leaves nothing dealt and the order Cancelled.
        QTest::newRow("a fill cancelled after the order dealt")
            << fillThen("10", {}) << EntrustStatus::Cancelled << qint64(0) << ordered
            << u"trade cancelled by the venue"_s << QString();
        // Taking back a part fill leaves the order working with nothing dealt; the Text becomes
        // the cause.
        QTest::newRow("a part fill cancelled while the order works")
            << fillThen("4", {{Text, "busted: erroneous trade"}}) << EntrustStatus::Reported << qint64(0) << ordered
            << u"busted: erroneous trade"_s << QString();
        QTest::newRow("a fill corrected to a lower price")
            << fillThen("10", {{fix::Tag::LastQty, "10"}, {fix::Tag::LastPx, "9.80"}, {fix::Tag::CumQty, "10"}})
            << EntrustStatus::Dealt << qint64(10) << ordered << u"trade corrected"_s << QString();
        // A correction to 6 of 10 leaves the order PartCancelled with 6.
        QTest::newRow("a fill corrected to fewer lots")
            << fillThen("10", {{fix::Tag::LastQty, "6"}, {fix::Tag::LastPx, "10"}, {fix::Tag::CumQty, "6"}})
            << EntrustStatus::PartCancelled << qint64(6) << ordered << u"trade corrected"_s << QString();
    }

    // Each answer as the stores and the operator see it.
    void whatABrokerSends()
    {
        QFETCH(Script, script);
        QFETCH(EntrustStatus, status);
        QFETCH(qint64, dealt);
        QFETCH(Cents, price);
        QFETCH(QString, cause);
        QFETCH(QString, gateway);
        Gateway g;
        QVERIFY(g.start());
        // The spy is set before sending, so an alert raised during the script is counted.
        QSignalSpy attention(g.desk.get(), &Desk::attention);
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        // Serial 1, which the cancel-refused script uses by number.
        QCOMPARE(serial, 1);
        const fix::Message order = g.lastOf(fix::MsgType::NewOrderSingle);
        QVERIFY(!order.type.empty());
        script(g, order);
        if (QTest::currentTestFailed())
            return;
        // The last answer taken, or refused at the session, and nothing more to come.
        (void)QTest::qWaitFor(
            [&] {
                const EntrustRecord &e = *g.desk->entrusts()->find(serial);
                return e.status == status && e.dealtAmount == dealt && e.revokeCause.contains(cause)
                       && (gateway.isEmpty() || !g.lastOf(fix::MsgType::SessionReject, 0).type.empty());
            },
            WaitMs);
        // A short wait so any late answer lands before the final checks.
        QTest::qWait(100);
        const EntrustRecord &e = *g.desk->entrusts()->find(serial);
        QCOMPARE(e.status, status);
        QCOMPARE(e.dealtAmount, dealt);
        QCOMPARE(e.price, price);
        QVERIFY2(e.revokeCause.contains(cause), qPrintable(e.revokeCause));
        const QString disagreement = storeDisagreement(*g.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        // A desk with no venue replays the journal; its stores must print the same as the live
        // desk's, so every change was journaled.
        Desk replayed(g.reference, nullptr);
        replayed.attachJournal(&g.journal);
        QCOMPARE(storeText(replayed, true), storeText(*g.desk, true));
        if (!gateway.isEmpty()) {
            const fix::Message reject = g.lastOf(fix::MsgType::SessionReject);
            QVERIFY2(QString::fromStdString(reject.body.value(fix::Tag::Text)).contains(gateway),
                     reject.body.value(fix::Tag::Text).c_str());
        }
        // A refused order or cancel, a fill worse than the order's price and
        // sums that disagree are told at once; for the last the venue is asked.
        const QByteArray tag = QTest::currentDataTag();
        // The rows expected to raise attention; all others must raise none.
        QCOMPARE(!attention.isEmpty(), tag == "a cancel refused" || tag == "a fill above the order's price"
                                           || tag == "sums that disagree" || tag.startsWith("a fill c")
                                           || tag.startsWith("a part fill c") || tag.contains("reject"));
        // Only the sums-disagree row sends a status request; a wait of 0 looks only at what is
        // already there.
        QCOMPARE(!g.lastOf(fix::MsgType::OrderStatusRequest, 0).type.empty(), tag == "sums that disagree");
    }

    // Every answer to a status request is compared with what the desk knows,
    // whatever it says: the order acknowledged here or not, each OrdStatus,
    // the venue counting more, as much or less than the desk. What dealt
    // unheard is booked once, at the venue's average over those lots, and
    // the trade report of those lots when it comes is not booked again.
    void aStatusAnswerIsAlwaysCompared_data()
    {
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("ordStatus");
        QTest::addColumn<qint64>("venueDealt");
        // The desk has 4 of 10 dealt at 10.00 when it asks.
        const struct {
            const char *name;
            const char *code;
        } statuses[] = {{"new", "0"}, {"partly filled", "1"}, {"filled", "2"}, {"cancelled", "4"}, {"rejected", "8"}};
        for (const bool acknowledged : {false, true})
            for (const auto &status : statuses)
                for (const qint64 venueDealt : {qint64(2), qint64(4), qint64(7)}) {
                    // A filled row counting 7 is made 10, as a filled order has dealt all 10;
                    // other rows keep their count. Filled and 2 stays 2. Thirty rows in all.
                    const qint64 counted = std::string(status.code) == "2" && venueDealt > 4 ? 10 : venueDealt;
                    QTest::addRow("%s, %s, the venue counting %lld", acknowledged ? "acknowledged" : "not acknowledged",
                                  status.name, counted)
                        << acknowledged << QString::fromLatin1(status.code) << counted;
                }
    }

    void aStatusAnswerIsAlwaysCompared()
    {
        QFETCH(bool, acknowledged);
        QFETCH(QString, ordStatus);
        QFETCH(qint64, venueDealt);
        // Made on the first row and again after each reset.
        if (!m_asked) {
            m_asked = std::make_unique<Gateway>();
            QVERIFY(m_asked->start());
        }
        Gateway &g = *m_asked;
        // Messages from earlier rows are passed over from here on.
        const qsizetype from = g.received.size();
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        const fix::Message order = g.nextOf(fix::MsgType::NewOrderSingle, from);
        QVERIFY(!order.type.empty());
        if (acknowledged)
            g.engine->send(g.report(order, "0", "0", {{fix::Tag::Price, "10.00"}}), nullptr);
        // The fill the desk hears: 4 of 10 at 10.00.
        g.engine->send(g.report(order, "F", "1",
                                {{fix::Tag::LastQty, "4"}, {fix::Tag::LastPx, "10.00"}, {fix::Tag::CumQty, "4"},
                                 {fix::Tag::AvgPx, "10.00"}}),
                       nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(g.desk->entrusts()->find(serial)->dealtAmount, 4, WaitMs);
        // The query sends the status request the gateway answers below.
        QVERIFY(g.desk->query(serial));
        const fix::Message asked = g.nextOf(fix::MsgType::OrderStatusRequest, from);
        QVERIFY(!asked.type.empty());
        // The lots dealt unheard went at 10.20: the average over all of them says so.
        const std::string average = QString::number((4 * 10.00 + (venueDealt - 4) * 10.20) / double(venueDealt), 'f', 6)
                                        .toStdString();
        // The status answer: the row's OrdStatus and count, the average when the venue counts more
        // than 4, nothing left.
        g.engine->send(g.report(order, "I", ordStatus.toLatin1().constData(),
                                {{fix::Tag::CumQty, std::to_string(venueDealt)},
                                 {fix::Tag::AvgPx, venueDealt > 4 ? average : "10.00"},
                                 {fix::Tag::LeavesQty, "0"}}),
                       nullptr);
        // The desk never drops below the 4 it heard: counting 2 leaves it at 4.
        const qint64 dealt = qMax<qint64>(4, venueDealt);
        const bool ended = ordStatus == u"4"_s || ordStatus == u"8"_s;
        // Cancelled and rejected end PartCancelled; otherwise 10 dealt is Dealt and fewer
        // PartDealt. Rejected counting 7 ends PartCancelled with 7; new counting 2 PartDealt with
        // 4.
        const EntrustStatus status = ended        ? EntrustStatus::PartCancelled
                                     : dealt == 10 ? EntrustStatus::Dealt
                                                   : EntrustStatus::PartDealt;
        QTRY_VERIFY_WITH_TIMEOUT(g.desk->entrusts()->find(serial)->status == status
                                     && g.desk->entrusts()->find(serial)->dealtAmount == dealt,
                                 WaitMs);
        QList<EntrustRecord> deals;
        const auto dealsOfTheOrder = [&] {
            deals.clear();
            for (const EntrustRecord &deal : g.desk->deals()->records())
                if (deal.serial == serial)
                    deals.append(deal);
            return deals;
        };
        // The lots the desk did not hear are booked from the count: 3 lots when the venue counts
        // 7, at the price the averages give, 10.20.
        if (venueDealt > 4) {
            // Booked at 10.20, under an id that says it came from a count.
            const EntrustRecord booked = dealsOfTheOrder().last();
            QCOMPARE(booked.dealAmount, venueDealt - 4);
            QCOMPARE(booked.dealPrice, Cents(1020));
            QVERIFY2(booked.dealId.startsWith(u"R-"_s), qPrintable(booked.dealId));
            // The trade of those lots comes after all: matched, not booked again.
            g.engine->send(g.report(order, "F", ordStatus.toLatin1().constData(),
                                    {{fix::Tag::LastQty, std::to_string(venueDealt - 4)},
                                     {fix::Tag::LastPx, "10.20"},
                                     {fix::Tag::CumQty, std::to_string(venueDealt)}}),
                           nullptr);
        }
        QTest::qWait(200);
        const EntrustRecord &entrust = *g.desk->entrusts()->find(serial);
        QCOMPARE(entrust.dealtAmount, dealt);
        QCOMPARE(entrust.status, status);
        // One fill for the 4 heard, and one more only when lots were booked from the count.
        QCOMPARE(dealsOfTheOrder().size(), venueDealt > 4 ? 2 : 1);
        // Told when the counts part, and not otherwise.
        bool told = false;
        // An alert counts only if it names this order and says the counts part.
        for (const Alert &alert : g.desk->alerts()->alerts())
            told = told
                   || (alert.serial == serial
                       && (alert.text.contains(u"did not hear"_s) || alert.text.contains(u"the venue counts"_s)));
        // Told whenever the venue counts 2 or 7, never when it counts 4.
        QCOMPARE(told, venueDealt != 4);
        QCOMPARE(g.desk->ignoredAnswers(), 0);
        const QString disagreement = storeDisagreement(*g.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        Desk replayed(g.reference, nullptr);
        replayed.attachJournal(&g.journal);
        QCOMPARE(storeText(replayed, true), storeText(*g.desk, true));
        // The tag matches both rejected rows counting 7, acknowledged or not, so each gets a fresh
        // gateway after it; after the last row none is left.
        if (QTest::currentTestFailed() || QByteArray(QTest::currentDataTag()).endsWith("rejected, the venue counting 7"))
            m_asked.reset(); // a fresh gateway after a failure, and none left after the last row
    }

    // A gateway that refuses status requests (a business reject naming the
    // order's ClOrdID, or a session reject of the request) leaves the order
    // as it was: still working, still holding, its later fills taken. The
    // desk says so once and asks no more.
    void aRefusedStatusRequestLeavesTheOrder_data()
    {
        QTest::addColumn<bool>("business");
        QTest::newRow("refused by a business reject") << true;
        QTest::newRow("refused by a session reject") << false;
    }

    void aRefusedStatusRequestLeavesTheOrder()
    {
        QFETCH(bool, business);
        Gateway g;
        QVERIFY(g.start());
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        const fix::Message order = g.lastOf(fix::MsgType::NewOrderSingle);
        // Acknowledged, so the order is working and holds money.
        g.engine->send(g.report(order, "0", "0", {{fix::Tag::Price, "10.00"}}), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(g.desk->entrusts()->find(serial)->status, EntrustStatus::Reported, WaitMs);
        // The held amount before the request, compared after the refusal.
        const Cents frozen = g.desk->entrusts()->find(serial)->frozen;
        QVERIFY(frozen > 0);
        QVERIFY(g.desk->query(serial));
        const fix::Message asked = g.lastOf(fix::MsgType::OrderStatusRequest);
        QVERIFY(!asked.type.empty());
        fix::Message refused;
        // One row refuses with a business reject naming the order's ClOrdID, the other with a
        // session reject of the request.
        refused.type = business ? fix::MsgType::BusinessMessageReject : fix::MsgType::SessionReject;
        refused.body.set(fix::Tag::RefSeqNum, std::to_string(asked.seqNum));
        if (business) {
            refused.body.set(fix::Tag::RefMsgType, fix::MsgType::OrderStatusRequest);
            refused.body.set(fix::Tag::BusinessRejectRefID, order.body.value(fix::Tag::ClOrdID));
            refused.body.set(380, "3");
        }
        refused.body.set(fix::Tag::Text, "status requests not supported");
        g.engine->send(refused, nullptr);
        // Counts the alerts saying the gateway refuses status requests.
        const auto told = [&] {
            int count = 0;
            for (const Alert &alert : g.desk->alerts()->alerts())
                count += alert.text.contains(u"refuses status requests"_s) ? 1 : 0;
            return count;
        };
        QTRY_COMPARE_WITH_TIMEOUT(told(), 1, WaitMs);
        const EntrustRecord &entrust = *g.desk->entrusts()->find(serial);
        QCOMPARE(entrust.status, EntrustStatus::Reported);
        QCOMPARE(entrust.frozen, frozen);
        // Once refused, the desk asks no more.
        QVERIFY(!g.desk->query(serial));
        // A later fill of all 10 is still taken, and the alert is not repeated.
        g.engine->send(g.report(order, "F", "2",
                                {{fix::Tag::LastQty, "10"}, {fix::Tag::LastPx, "10.00"}, {fix::Tag::CumQty, "10"}}),
                       nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(entrust.status, EntrustStatus::Dealt, WaitMs);
        QCOMPARE(told(), 1);
    }

    // The operator may ask where an open order stands; the venue is asked by
    // the order's ids. An ended order is not asked after.
    void theOperatorAsksWhereAnOrderStands()
    {
        Gateway g;
        QVERIFY(g.start());
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        const fix::Message order = g.lastOf(fix::MsgType::NewOrderSingle);
        QVERIFY(!order.type.empty());
        // An open order can be queried; an unknown serial cannot.
        QVERIFY(g.desk->query(serial));
        const fix::Message asked = g.lastOf(fix::MsgType::OrderStatusRequest);
        QCOMPARE(asked.body.value(fix::Tag::ClOrdID), order.body.value(fix::Tag::ClOrdID));
        QVERIFY(!g.desk->query(serial + 1));
        // Rejected by the venue, the order has ended and a query is refused.
        g.engine->send(g.report(order, "8", "8", {{fix::Tag::Text, "closed market"}}), nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(g.desk->entrusts()->find(serial)->status, EntrustStatus::Rejected, WaitMs);
        QVERIFY(!g.desk->query(serial));
    }

    // A gateway's book without the day's limits (fields FIX 4.4 gateways
    // rarely send): limit orders go, priced by their own price; a market-type
    // buy, which would be frozen at the limit up, is refused saying why.
    void aBookWithoutLimits()
    {
        Gateway g;
        QVERIFY(g.start());
        const QString interCode = sampleOrder().interCode;
        const ReferenceData::Instrument &instrument = *g.reference.instrument(interCode);
        // Seed 7 gives a book to serve; its limits are zeroed so the snapshot carries none.
        Quote book = SimVenue(g.reference, 7).quote(interCode);
        book.limitUp = book.limitDown = 0;
        fix::Message snapshot = fix::marketDataSnapshot(u"R1"_s, book, instrument);
        // The limit fields are removed outright, so the desk hears no limits at all.
        std::erase_if(snapshot.body.fields, [](const auto &field) {
            return field.first == fix::Tag::LowLimitPrice || field.first == fix::Tag::HighLimitPrice;
        });
        g.engine->send(snapshot, nullptr);
        // Waits until the snapshot's last price is on the desk's quote.
        QTRY_COMPARE_WITH_TIMEOUT(g.desk->quotes()->find(interCode) ? g.desk->quotes()->find(interCode)->last : 0,
                                  book.last, WaitMs);
        QCOMPARE(g.desk->quotes()->find(interCode)->limitUp, 0);
        const Order limit = sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s});
        QCOMPARE(g.desk->check(limit), QString());
        const qint64 serial = g.desk->send(limit);
        // The limit order is held at its own price, as money::freeze gives for it.
        QCOMPARE(g.desk->entrusts()->find(serial)->frozen,
                 money::freeze(instrument.terms, limit.direction, limit.openClose, limit.amount, limit.price));
        // The market-type order is refused before it goes, saying the limits are not known.
        const QString why = g.desk->check(sampleOrder({u"PriceType=3"_s}));
        QVERIFY2(why.contains(u"limits"_s) && why.contains(u"not known"_s), qPrintable(why));
    }

    // The logon carries the user and the password, which no file the desk
    // writes keeps; its store and log are the user's alone.
    void aPasswordIsSentAndNeverWritten()
    {
        // A random suffix, so the secret cannot turn up in a file by chance.
        const QByteArray secret = "s3cret-" + QByteArray::number(QRandomGenerator::global()->generate());
        qputenv("PBDESK_TEST_FIX_PASSWORD", secret);
        Gateway g;
        QVERIFY(g.start(u"Username=trader7\nPasswordVariable=PBDESK_TEST_FIX_PASSWORD\n"_s));
        // The venue stops before the scan so its files are written out.
        g.venue->stop();
        qunsetenv("PBDESK_TEST_FIX_PASSWORD");
        QByteArray gatewayLog, deskStore;
        QDirIterator files(g.dir.path(), QDir::Files, QDirIterator::Subdirectories);
        int read = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QVERIFY2(!text.contains(secret), qPrintable(path + u" holds the password"_s));
            if (path.contains(u"/gateway/log/"_s))
                gatewayLog += text;
            if (path.contains(u"/desk/store/"_s))
                deskStore += text;
            ++read;
        }
        // More than 4 files read, so the scan is not passing on an empty folder.
        QVERIFY(read > 4);
        // The gateway heard the user and a password, masked in its log.
        QVERIFY2(gatewayLog.contains("\001553=trader7\001") && gatewayLog.contains("\001554=***\001"),
                 gatewayLog.constData());
        // The desk's store keeps its logon, masked.
        QVERIFY2(deskStore.contains("\001554=***\001"), deskStore.constData());
#ifdef Q_OS_UNIX
        // On Unix the desk's store and log folders allow no reading by group or others and no
        // writing by others.
        for (const char *folder : {"desk/store", "desk/log"})
            QCOMPARE(QFileInfo(g.dir.filePath(QString::fromLatin1(folder))).permissions()
                         & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
#endif
    }

    // An order the session would send again after a drop, long after it was
    // first sent, is kept back and ends Rejected saying so.
    void aStaleOrderIsNotSentAgain()
    {
        Gateway g;
        // With StaleSeconds 0, any order older than a second is too old to send again.
        QVERIFY(g.start(u"StaleSeconds=0\n"_s));
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        const fix::Message order = g.lastOf(fix::MsgType::NewOrderSingle);
        QVERIFY(order.seqNum > 0);
        // The line drops, and the gateway lost what came from the order on:
        // at the next logon it asks for it again, which is a second old.
        QTest::qWait(1100);
        g.engine->dropConnection();
        // The gateway expects the order's sequence number again, so at logon it asks the desk to
        // send from there.
        g.engine->setNextIncomingSequence(int(order.seqNum));
        QTRY_COMPARE_WITH_TIMEOUT(g.desk->entrusts()->find(serial)->status, EntrustStatus::Rejected, WaitMs);
        QVERIFY2(g.desk->entrusts()->find(serial)->revokeCause.contains(u"not sent again"_s),
                 qPrintable(g.desk->entrusts()->find(serial)->revokeCause));
        // The order held nothing once refused.
        QCOMPARE(g.desk->entrusts()->find(serial)->frozen, 0);
        int orders = 0;
        for (const fix::Message &m : std::as_const(g.received))
            orders += m.type == fix::MsgType::NewOrderSingle;
        // The order reached the gateway only once.
        QCOMPARE(orders, 1);
    }

    // An order the venue does not answer is told, and the venue asked after it.
    void anUnansweredOrderIsToldAndAskedAfter()
    {
        Gateway g;
        // The desk waits one second for an answer before telling.
        QVERIFY(g.start(u"AnswerSeconds=1\n"_s));
        QSignalSpy attention(g.desk.get(), &Desk::attention);
        const qint64 serial = g.desk->send(sampleOrder({u"PriceType=2"_s, u"Price=10.00"_s}));
        const fix::Message order = g.lastOf(fix::MsgType::NewOrderSingle);
        // The desk asks after the order by its ClOrdID.
        const fix::Message asked = g.lastOf(fix::MsgType::OrderStatusRequest);
        QCOMPARE(asked.body.value(fix::Tag::ClOrdID), order.body.value(fix::Tag::ClOrdID));
        QTRY_VERIFY(!attention.isEmpty());
        QVERIFY2(g.desk->entrusts()->find(serial)->revokeCause.contains(u"no answer from the venue in 1 s"_s),
                 qPrintable(g.desk->entrusts()->find(serial)->revokeCause));
        // Still Unreported: no answer is not taken as a refusal.
        QCOMPARE(g.desk->entrusts()->find(serial)->status, EntrustStatus::Unreported);
    }

    // Wire text reaches the terminal escaped: an id cannot clear the screen.
    void wireTextIsEscapedOnTheTerminal()
    {
        Gateway g;
        QVERIFY(g.start());
        fix::Message stray;
        // An id holding an escape sequence.
        stray.body.set(fix::Tag::ClOrdID, "\x1b[2Jx");
        stray.body.set(fix::Tag::Symbol, "000001");
        stray.body.set(fix::Tag::Side, "1");
        // The expected warning shows the escape as the text \x1b, not the raw byte.
        QTest::ignoreMessage(QtWarningMsg, "fix venue: a report for order \\x1b[2Jx, which this desk did not send");
        QVERIFY(g.engine->send(g.report(stray, "0", "0"), nullptr));
        // The report names an order this desk never sent and is counted as unknown.
        QTRY_COMPARE_WITH_TIMEOUT(g.venue->unknownReports(), 1, WaitMs);
    }

    // A burst of quotes reaches the desk merged, the latest book of each
    // instrument winning; order answers in between are each taken.
    void aBurstOfQuotesArrivesMergedAndLatest()
    {
        FixDesk fix;
        QVERIFY(fix.start());
        QSignalSpy quoted(fix.venue.get(), &Venue::quoted);
        // The steps go round four instruments, so Sz moves about 100 times.
        constexpr int Updates = 400; // the four instruments in turn, a hundred each
        Order order = sampleOrder();
        // A market-type order, which deals while the quotes pour in.
        order.priceType = u"1"_s;
        const qint64 serial = fix.desk->send(order);
        fix.server->market()->advance(Updates);
        QVERIFY(fix.settled(1));
        // Waits until the desk's book of Sz shows the server's latest last price and best bid.
        QTRY_VERIFY_WITH_TIMEOUT(fix.desk->quotes()->find(Sz)
                                     && fix.desk->quotes()->find(Sz)->last == fix.server->market()->quote(Sz).last
                                     && fix.desk->quotes()->find(Sz)->buy[0].price
                                            == fix.server->market()->quote(Sz).buy[0].price,
                                 WaitMs);
        // A hundred updates of the watched instrument, a few books.
        QVERIFY2(quoted.size() < Updates / 8, qPrintable(QString::number(quoted.size())));
        QVERIFY(serial > 0);
        const QString disagreement = storeDisagreement(*fix.desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // The message log keeps the orders and their answers, not the quotes.
    void theLogKeepsOrdersNotQuotes()
    {
        FixDesk fix;
        QVERIFY(fix.start());
        // Steps before the order, so quotes did go over the session.
        fix.server->market()->advance(20);
        Order order = sampleOrder();
        order.priceType = u"1"_s;
        const qint64 serial = fix.desk->send(order);
        QVERIFY(fix.settled(1));
        QVERIFY(serial > 0);
        // The desk goes first, so its log files are closed before they are read.
        fix.dropDesk();
        QByteArray log;
        // Only the message logs, not the event logs.
        QDirIterator files(fix.dir.filePath(u"desk/log"_s), {u"*messages*"_s}, QDir::Files);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            log += file.readAll();
        }
        // The order and its answer must be in the log; the three quote types below must not.
        QVERIFY2(log.contains("\00135=D\001") && log.contains("\00135=8\001"), log.constData());
        for (const char *quotes : {"\00135=V\001", "\00135=W\001", "\00135=X\001"})
            QVERIFY2(!log.contains(quotes), quotes);
    }

    void aPasswordVariableThatIsNotSetIsTold()
    {
        Gateway g;
        // A password variable that is not set makes start fail.
        QVERIFY(!g.start(u"PasswordVariable=PBDESK_TEST_NOT_SET_ANYWHERE\n"_s));
    }

    void aMalformedReportIsRefusedByTheSessionAndTheDeskGoesOn()
    {
        FixDesk session;
        QVERIFY(session.start());
        fix::Message report;
        report.type = fix::MsgType::ExecutionReport;
        report.body.set(fix::Tag::OrderID, "X1");
        report.body.set(fix::Tag::ClOrdID, "nobody");
        report.body.set(fix::Tag::ExecType, "F");
        report.body.set(fix::Tag::OrdStatus, "2");
        report.body.set(fix::Tag::Symbol, "000001");
        report.body.set(fix::Tag::Side, "1");
        // A value that is not a quantity and no ExecID, so the desk's session refuses the report.
        report.body.set(fix::Tag::LastQty, "many"); // not a quantity; no ExecID either
        report.body.set(fix::Tag::LeavesQty, "0");
        report.body.set(fix::Tag::CumQty, "1");
        report.body.set(fix::Tag::AvgPx, "1");
        QSignalSpy rejected(session.server.get(), &FixServer::rejectReceived);
        // sendRaw puts the report on the wire as built.
        QVERIFY(session.server->sendRaw(report));
        QVERIFY(rejected.wait(WaitMs));
        QCOMPARE(session.server->rejectsReceived(), 1);
        QVERIFY(session.venue->isRunning());
        // Refused at the session, so the desk never saw it as a report.
        QCOMPARE(session.venue->unknownReports(), 0); // never reached the desk

        Order order = sampleOrder();
        order.priceType = u"1"_s;
        // A buy of the best offer's volume at market, to show the desk still trades after the
        // refusal.
        order.amount = session.server->market()->quote(Sz).sell[0].volume;
        const qint64 serial = session.desk->send(order);
        QVERIFY(QTest::qWaitFor([&] { return session.desk->entrusts()->find(serial)->status == EntrustStatus::Dealt; },
                                WaitMs));
    }
};

// A core application with no GUI, whose event loop carries both ends of every session.
QTEST_GUILESS_MAIN(tst_FixVenue)
#include "tst_fixvenue.moc"
