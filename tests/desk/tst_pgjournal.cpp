// The day's journal in a PostgreSQL database, as in its file: the same day
// replays to the same stores on either store, a seat is held by one desk at a
// time, a new day carries the close over; and what only a database has: a
// server that dies mid-day loses none of the desk's events, two seats write
// one day side by side, an older database is brought up to date, and one
// that cannot be used is left as it is while the desk refuses to trade.
//
// One throw-away server for the whole program (tests/support/pgserver.h);
// each test a database of its own. Without a server or Qt's driver the
// database rows are skipped, or fail with PBDESK_REQUIRE_POSTGRESQL=1.

#include "desk/books/AlertStore.h"
#include "desk/engine/Desk.h"
#include "desk/journal/DayJournal.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "pgserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QString Sz = u"000001SZ"_s;
const QString Seat = u"desk1"_s;
const QString OtherSeat = u"desk2"_s;
const QString Sqlite = u"sqlite"_s;
const QString Postgresql = u"postgresql"_s;
const QDate Wednesday(2026, 3, 11);

int openEntrusts(const Desk &desk)
{
    int count = 0;
    for (const EntrustRecord &e : desk.entrusts()->records())
        count += isFinal(e.status) ? 0 : 1;
    return count;
}

// A limit buy three ticks under the last price: it rests.
Order restingBuy(const SimVenue &venue, qint64 amount = 5)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.amount = amount;
    o.price = venue.quote(Sz).last - 3;
    return o;
}

// A limit buy at the best offer for 5 lots more than it holds: it deals the
// offer and the rest works.
Order partlyDealing(const SimVenue &venue)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.price = venue.quote(Sz).sell[0].price;
    o.amount = venue.quote(Sz).sell[0].volume + 5;
    return o;
}

// Seqs from 1 without a gap, as many as the journal counts.
QString seqProblem(Journal &journal)
{
    const QList<JournalEvent> events = journal.events();
    if (events.size() != journal.lastSeq())
        return u"%1 events read, the journal counts %2"_s.arg(events.size()).arg(journal.lastSeq());
    for (qsizetype i = 0; i < events.size(); ++i)
        if (events[i].seq != i + 1)
            return u"event %1 has seq %2"_s.arg(i + 1).arg(events[i].seq);
    return {};
}

// What the desk sends nothing with: the journal's problem, for every order.
void refusesEverything(Desk &desk, const QString &problem)
{
    QCOMPARE(desk.journalProblem(), problem);
    QCOMPARE(desk.check(sampleOrder()), problem);
    QCOMPARE(desk.send(sampleOrder()), 0);
}

} // namespace

class tst_PgJournal : public QObject {
    Q_OBJECT

    std::unique_ptr<PgServer> m_server;
    std::optional<QTemporaryDir> m_files;
    int m_places = 0;

    // Where a test's journals live: a folder of its own for files, a
    // database of its own on the server. Empty when it cannot be had.
    QString newPlace(const QString &backend)
    {
        ++m_places;
        if (backend == Sqlite)
            return m_files->filePath(u"place%1"_s.arg(m_places));
        const QString name = u"place%1"_s.arg(m_places);
        QString error;
        if (!m_server->createDatabase(name, &error)) {
            qWarning("%s", qPrintable(error));
            return {};
        }
        return m_server->url(name);
    }
    QString databaseOf(const QString &url) const { return url.section(u'/', -1); }

    // The values of a query in the test's database, for a look inside.
    QList<QVariantList> look(const QString &url, const QString &sql, int columns)
    {
        QString error;
        const QList<QVariantList> rows = m_server->query(databaseOf(url), sql, columns, &error);
        if (!error.isEmpty())
            qWarning("%s: %s", qPrintable(sql), qPrintable(error));
        return rows;
    }

    static void backends()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << Sqlite;
        QTest::newRow("postgresql") << Postgresql;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_files.emplace();
        QVERIFY(m_files->isValid());
        QElapsedTimer clock;
        clock.start();
        m_server = std::make_unique<PgServer>();
        if (m_server->problem().isEmpty())
            qInfo("PostgreSQL test server up in %lld ms", clock.elapsed());
        else if (postgresqlRequired())
            QFAIL(qPrintable(m_server->problem()));
    }

    void cleanupTestCase() { m_server.reset(); }

    // A test that failed with the server down leaves it up for the next.
    void cleanup()
    {
        if (m_server && m_server->problem().isEmpty() && !m_server->isRunning())
            QVERIFY2(m_server->start(), qPrintable(m_server->problem()));
    }

    void aDayReplaysTheSame_data() { backends(); }

    // A seeded day flushed in the background as the program runs it; the
    // desk goes, and a fresh desk and venue take the journal up: the same
    // stores to the millisecond, seqs without a gap, the same meta; the day
    // goes on under the next serial, and replays again.
    void aDayReplaysTheSame()
    {
        QFETCH(QString, backend);
        if (backend == Postgresql)
            REQUIRE_POSTGRESQL(*m_server);
        const QString place = newPlace(backend);
        QVERIFY(!place.isEmpty());
        const ReferenceData reference = sample::reference();
        const quint32 seed = 5;
        QRandomGenerator flow(seed + 1);

        QString live, idPrefix;
        qint64 lastSeq = 0;
        int resting = 0;
        {
            Journal journal;
            journal.setFlushInBackground(true);
            QVERIFY2(openDayJournal(journal, place, Seat, Wednesday, reference, Desk::DefaultBalance),
                     qPrintable(journal.problem()));
            QCOMPARE(journal.meta(u"profile"_s), Seat);
            QCOMPARE(journal.meta(u"tradingDay"_s), u"20260311"_s);
            idPrefix = journal.meta(u"idPrefix"_s);
            QVERIFY(!idPrefix.isEmpty());
            SimVenue venue(reference, seed);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            const QString traded = tradeSeeded(desk, venue, flow, 200, {false, true});
            QVERIFY2(traded.isEmpty(), qPrintable(traded));
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(desk.entrusts()->find(desk.send(partlyDealing(venue)))->status, EntrustStatus::Unreported);
            QVERIFY(waitForDisk(desk));
            QVERIFY(desk.deals()->rowCount() > 20);
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
            resting = venue.openOrderCount();
            QVERIFY(resting > 0);
            QCOMPARE(resting, openEntrusts(desk));
            live = storeText(desk, true);
            lastSeq = journal.lastSeq();
            QCOMPARE(seqProblem(journal), QString());
            QCOMPARE(journal.problem(), QString());
        }

        Journal journal;
        journal.setFlushInBackground(true);
        QVERIFY2(openDayJournal(journal, place, Seat, Wednesday, reference, Desk::DefaultBalance),
                 qPrintable(journal.problem()));
        QCOMPARE(journal.lastSeq(), lastSeq);
        QCOMPARE(journal.meta(u"idPrefix"_s), idPrefix);
        SimVenue venue(reference, seed);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        QCOMPARE(storeText(desk, true), live);
        QCOMPARE(journal.lastSeq(), lastSeq); // taking the day up writes nothing
        QCOMPARE(venue.openOrderCount(), resting);
        venue.publishQuotes();

        const qint64 next = desk.send(restingBuy(venue));
        QCOMPARE(next, lastOwnSerial(desk));
        QCOMPARE(desk.entrusts()->find(next)->clientId, clientOrderId(idPrefix, next));
        QVERIFY(waitForDisk(desk));
        const QString traded = tradeSeeded(desk, venue, flow, 60, {false, true});
        QVERIFY2(traded.isEmpty(), qPrintable(traded));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(seqProblem(journal), QString());
        Desk again(reference, nullptr);
        again.attachJournal(&journal);
        QCOMPARE(storeText(again, true), storeText(desk, true));
    }

    void aSeatIsHeldWhileOpen_data() { backends(); }

    // A second desk of the same seat (profile) and day is refused, saying
    // which process holds it; another seat opens beside it; once the first
    // goes, the second opens on the day as the first left it.
    void aSeatIsHeldWhileOpen()
    {
        QFETCH(QString, backend);
        if (backend == Postgresql)
            REQUIRE_POSTGRESQL(*m_server);
        const QString place = newPlace(backend);
        QVERIFY(!place.isEmpty());
        const ReferenceData reference = sample::reference();

        auto first = std::make_unique<Journal>();
        QVERIFY2(openDayJournal(*first, place, Seat, Wednesday, reference, Desk::DefaultBalance),
                 qPrintable(first->problem()));
        QVERIFY(first->append({JournalEvent{0, 1, JournalEvent::Kind::Venue, 0, 1, 0, u"sim"_s, {}, 0, {}}}));

        Journal second;
        QVERIFY(!openDayJournal(second, place, Seat, Wednesday, reference, Desk::DefaultBalance));
        QCOMPARE(second.failure(), Journal::Failure::InUse);
        QVERIFY(!second.isOpen());
        const QString problem = second.problem();
        QVERIFY2(problem.contains(u"is in use by another pbdesk (process %1"_s.arg(QCoreApplication::applicationPid())),
                 qPrintable(problem));
        QVERIFY2(!problem.contains(u'\n'), qPrintable(problem));

        Journal other;
        QVERIFY2(openDayJournal(other, place, OtherSeat, Wednesday, reference, Desk::DefaultBalance),
                 qPrintable(other.problem()));
        QCOMPARE(other.lastSeq(), 0);

        first.reset();
        QVERIFY2(openDayJournal(second, place, Seat, Wednesday, reference, Desk::DefaultBalance),
                 qPrintable(second.problem()));
        QCOMPARE(second.problem(), QString());
        QCOMPARE(second.lastSeq(), 1);
        QCOMPARE(second.events().constFirst().ref, u"sim"_s);
    }

    void aNewDayCarriesOverTheClose_data() { backends(); }

    // Monday ends holding a long, a short and a resting buy; Tuesday starts
    // from Monday's balances and positions, the resting buy's freeze gone;
    // Tuesday opened again carries nothing twice; Thursday carries Tuesday's
    // close; another seat starts from the desk's balance.
    void aNewDayCarriesOverTheClose()
    {
        QFETCH(QString, backend);
        if (backend == Postgresql)
            REQUIRE_POSTGRESQL(*m_server);
        const QString place = newPlace(backend);
        QVERIFY(!place.isEmpty());
        const ReferenceData reference = sample::reference();
        const QDate monday(2026, 3, 9), tuesday(2026, 3, 10), thursday(2026, 3, 12);
        const PositionStore::Key longKey{u"1001"_s, Sz, u"a"_s, PositionSide::Long};

        QList<FundStore::Fund> mondayFunds;
        QList<PositionStore::Position> mondayHeld;
        {
            Journal journal;
            QVERIFY2(openDayJournal(journal, place, Seat, monday, reference, Desk::DefaultBalance),
                     qPrintable(journal.problem()));
            SimVenue venue(reference, 17);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            Order open = sampleOrder();
            open.amount = venue.quote(Sz).sell[0].volume;
            QCOMPARE(desk.entrusts()->find(desk.send(open))->status, EntrustStatus::Dealt);
            Order shortOpen = sampleOrder({u"AssetId=1002"_s, u"MM=Sale"_s, u"InterCode=600571SH"_s});
            shortOpen.amount = venue.quote(shortOpen.interCode).buy[0].volume;
            QCOMPARE(desk.entrusts()->find(desk.send(shortOpen))->status, EntrustStatus::Dealt);
            QCOMPARE(desk.entrusts()->find(desk.send(restingBuy(venue)))->status, EntrustStatus::Reported);
            QVERIFY(desk.funds()->find(u"1001"_s)->frozen > 0);
            mondayFunds = desk.funds()->funds();
            for (const PositionStore::Position &p : desk.positions()->positions())
                if (p.amount != 0)
                    mondayHeld.append(p);
        }
        QCOMPARE(mondayHeld.size(), 2);

        const auto carried = [&](Journal &journal) {
            int funds = 0;
            for (const JournalEvent &event : journal.events())
                funds += event.kind == JournalEvent::Kind::CarryFund ? 1 : 0;
            return funds;
        };
        QList<FundStore::Fund> tuesdayFunds;
        {
            Journal journal;
            QVERIFY2(openDayJournal(journal, place, Seat, tuesday, reference, Desk::DefaultBalance),
                     qPrintable(journal.problem()));
            QCOMPARE(journal.meta(u"tradingDay"_s), u"20260310"_s);
            QCOMPARE(carried(journal), reference.assetUnits.size());
            SimVenue venue(reference, 19);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            QCOMPARE(desk.entrusts()->rowCount(), 0);
            bool moved = false;
            for (const FundStore::Fund &fund : std::as_const(mondayFunds)) {
                QCOMPARE(desk.funds()->find(fund.assetId)->balance, fund.balance);
                QCOMPARE(desk.funds()->find(fund.assetId)->frozen, 0);
                moved |= fund.balance != Desk::DefaultBalance;
            }
            QVERIFY(moved);
            for (const PositionStore::Position &p : std::as_const(mondayHeld)) {
                const PositionStore::Position *position = desk.positions()->find(p.key);
                QVERIFY2(position, qPrintable(p.key.interCode));
                QCOMPARE(position->amount, p.amount);
                QCOMPARE(position->averagePrice, p.averagePrice);
            }
            // Yesterday's long closes today.
            Order close = sampleOrder({u"MM=Sale"_s, u"KP=Close"_s, u"PriceType=1"_s});
            close.amount = desk.positions()->find(longKey)->amount;
            QCOMPARE(desk.check(close), QString());
            QCOMPARE(desk.send(close), 1);
            tuesdayFunds = desk.funds()->funds();
        }
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, place, Seat, tuesday, reference, Desk::DefaultBalance));
            QCOMPARE(carried(journal), reference.assetUnits.size());
        }
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, place, Seat, thursday, reference, Desk::DefaultBalance));
            Desk desk(reference, nullptr);
            desk.attachJournal(&journal);
            for (const FundStore::Fund &fund : std::as_const(tuesdayFunds))
                QCOMPARE(desk.funds()->find(fund.assetId)->balance, fund.balance);
        }
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, place, OtherSeat, tuesday, reference, Desk::DefaultBalance));
            QCOMPARE(journal.lastSeq(), 0);
        }
    }

    // The server is killed (every process, SIGKILL) while the desk trades:
    // the venue's answers still reach the stores and wait in memory, in
    // order, nothing is sent meanwhile, and the answers the server had not
    // yet put on its disk are gone with it. Once it is back, the retry writes
    // what it lost and what waited, in order, and the day replays to the
    // stores as they are.
    void theServerGoingDownLosesNothing()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        const ReferenceData reference = sample::reference();
        Journal journal;
        QVERIFY2(openJournal(journal, url, Seat, u"20260311"_s), qPrintable(journal.problem()));
        SimVenue venue(reference, 23);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QSignalSpy problems(&desk, &Desk::journalProblemChanged);

        Order through = partlyDealing(venue);
        through.amount += 35;
        const qint64 partly = desk.send(through);
        QCOMPARE(desk.entrusts()->find(partly)->status, EntrustStatus::PartDealt);
        Order below = restingBuy(venue);
        below.price = venue.quote(Sz).limitDown;
        const qint64 resting = desk.send(below);
        // The resting buy's acknowledgement came after the last order: not
        // waited for, in the server's memory.
        QCOMPARE(desk.entrusts()->find(resting)->status, EntrustStatus::Reported);
        const qint64 written = journal.lastSeq();
        const int entrusts = desk.entrusts()->rowCount();

        QStringList said;
        connect(&venue, &Venue::dealt, this, [&said](const Fill &fill) { said << u"fill "_s + fill.dealId; });
        connect(&venue, &Venue::runningChanged, this,
                [&said](bool running) { said << u"venue %1"_s.arg(running ? 1 : 0); });

        m_server->kill();
        // Told once as the write fails, and once more as the retry finds no server.
        for (int told = 0; told < 2; ++told)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^journal: cannot write the journal "_s));
        const int dealsAtKill = desk.deals()->rowCount();
        for (int i = 0; i < 2000 && desk.deals()->rowCount() == dealsAtKill; ++i)
            venue.advance();
        QVERIFY(desk.deals()->rowCount() > dealsAtKill);
        const QString problem = journal.problem();
        QVERIFY2(problem.startsWith(u"cannot write the journal %1 (trading day 20260311, seat %2): "_s.arg(url, Seat)),
                 qPrintable(problem));
        QVERIFY2(!problem.contains(u'\n'), qPrintable(problem));
        QCOMPARE(journal.lastSeq(), written);
        QVERIFY(!journal.canWrite());
        QCOMPARE(problems.constLast().constFirst().toString(), problem);
        refusesEverything(desk, problem);
        QVERIFY(!desk.cancel(resting));
        QCOMPARE(desk.entrusts()->rowCount(), entrusts);
        venue.start();
        venue.stop();
        // The retry meanwhile finds no server.
        QTest::qWait(1300);
        QVERIFY2(journal.problem().startsWith(u"cannot write the journal %1"_s.arg(url)),
                 qPrintable(journal.problem()));
        QVERIFY(!journal.canWrite());

        QVERIFY2(m_server->start(), qPrintable(m_server->problem()));
        // The retry runs on this thread: before it does, the database is as
        // the crash left it, short of the last answers.
        const QList<QVariantList> held = look(url, u"SELECT max(seq) FROM event"_s, 1);
        QCOMPARE(held.size(), 1);
        QVERIFY2(held.constFirst().constFirst().toLongLong() < written,
                 qPrintable(
                     u"the server kept %1 of %2"_s.arg(held.constFirst().constFirst().toLongLong()).arg(written)));

        QTRY_VERIFY_WITH_TIMEOUT(journal.problem().isEmpty(), 5000);
        QVERIFY(journal.canWrite());
        QCOMPARE(desk.journalProblem(), QString());
        QCOMPARE(seqProblem(journal), QString());
        const QList<QVariantList> rows = look(url, u"SELECT count(*), max(seq) FROM event"_s, 2);
        QCOMPARE(rows.constFirst().at(0).toLongLong(), journal.lastSeq());
        QCOMPARE(rows.constFirst().at(1).toLongLong(), journal.lastSeq());
        QStringList kept;
        for (const JournalEvent &event : journal.events().mid(written))
            if (event.kind == JournalEvent::Kind::Fill || event.kind == JournalEvent::Kind::Venue)
                kept << (event.kind == JournalEvent::Kind::Fill ? u"fill "_s + event.ref
                                                                : u"venue %1"_s.arg(event.amount));
        QCOMPARE(kept, said);

        // Orders go again, and the day replays to the stores as they are.
        venue.start();
        QVERIFY(desk.send(restingBuy(venue)) > 0);
        QVERIFY(desk.cancel(resting));
        Desk replayed(reference, nullptr);
        replayed.attachJournal(&journal);
        QCOMPARE(storeText(replayed, true), storeText(desk, true));
    }

    // A seat whose process hangs holding an asset unit's lock (here a
    // session of the test's, in the middle of its transaction) holds the
    // unit's other orders up only a moment: they are not sent, the journal
    // says why, and once the lock is free the next order goes.
    void aHungSeatHoldsTheUnitUpOnlyAMoment()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        const ReferenceData reference = sample::reference();
        Journal journal;
        QVERIFY2(openJournal(journal, url, Seat, u"20260311"_s), qPrintable(journal.problem()));
        SimVenue venue(reference, 5);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QVERIFY(desk.send(sampleOrder()) > 0);

        const QUrl where(url);
        QSqlDatabase holder = QSqlDatabase::addDatabase(u"QPSQL"_s, u"holder"_s);
        holder.setHostName(where.host());
        holder.setPort(where.port());
        holder.setUserName(where.userName());
        holder.setDatabaseName(databaseOf(url));
        QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
        QSqlQuery hold(holder);
        QVERIFY2(hold.exec(u"BEGIN; UPDATE asset_unit SET orders = orders WHERE asset_id = '1001'"_s),
                 qPrintable(hold.lastError().text()));
        const qint64 entrusts = desk.entrusts()->rowCount();
        QCOMPARE(desk.send(sampleOrder()), 0);
        QCOMPARE(desk.entrusts()->rowCount(), entrusts);
        // Told as the journal's error; the journal itself writes on.
        const auto told = std::find_if(desk.alerts()->alerts().cbegin(), desk.alerts()->alerts().cend(),
                                       [](const Alert &alert) { return alert.severity == AlertSeverity::Error; });
        QVERIFY(told != desk.alerts()->alerts().cend());
        QVERIFY2(told->text.contains(u"lock timeout"_s), qPrintable(told->text));
        QVERIFY(hold.exec(u"ROLLBACK"_s));
        QTRY_VERIFY_WITH_TIMEOUT(journal.canWrite(), 3000);
        QVERIFY(desk.send(sampleOrder()) > 0);
        hold.finish();
        holder.close();
        holder = {};
        QSqlDatabase::removeDatabase(u"holder"_s);
    }

    // The server ends the desk's session (an administrator, a restart of
    // the line): the events wait, the retry makes a new session, takes the
    // seat again and writes them in order.
    void aDroppedSessionIsMadeAgain()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        Journal journal;
        QVERIFY2(openJournal(journal, url, Seat, u"20260311"_s), qPrintable(journal.problem()));
        const auto venueEvent = [](int running) {
            return JournalEvent{0, 1773200000000 + running, JournalEvent::Kind::Venue, 0, running, 0, u"sim"_s, {}, 0, {}};
        };
        QVERIFY(journal.append({venueEvent(1)}));
        const QList<QVariantList> ended =
            look(url,
                 u"SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                 "WHERE datname = current_database() AND application_name LIKE 'pbdesk %'"_s,
                 1);
        QCOMPARE(ended.value(0).value(0).toInt(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^journal: cannot write the journal "_s));
        QVERIFY(!journal.append({venueEvent(0), venueEvent(1)}));
        QVERIFY(!journal.canWrite());
        QTRY_VERIFY_WITH_TIMEOUT(journal.canWrite(), 5000);
        QCOMPARE(seqProblem(journal), QString());
        QList<qint64> running;
        for (const JournalEvent &event : journal.events())
            running << event.amount;
        QCOMPARE(running, (QList<qint64>{1, 0, 1}));
        // The new session holds the seat.
        Journal second;
        QVERIFY(!openJournal(second, url, Seat, u"20260311"_s));
        QCOMPARE(second.failure(), Journal::Failure::InUse);
    }

    // Two seats trade the same day in one database, each its own desk and
    // venue: each replays its own events to its own stores, the rows carry
    // their seat and the server's time, and their client order ids never
    // meet.
    void twoSeatsShareADay()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        const ReferenceData reference = sample::reference();
        const QString day = u"20260311"_s;
        const QList<QVariantList> started = look(url, u"SELECT now()"_s, 1);

        struct SeatDesk {
            Journal journal;
            std::unique_ptr<SimVenue> venue;
            std::unique_ptr<Desk> desk;
        };
        SeatDesk seats[2];
        const QString names[2] = {Seat, OtherSeat};
        for (int i = 0; i < 2; ++i) {
            seats[i].journal.setFlushInBackground(true);
            QVERIFY2(openJournal(seats[i].journal, url, names[i], day), qPrintable(seats[i].journal.problem()));
            seats[i].venue = std::make_unique<SimVenue>(reference, 31 + i);
            seats[i].venue->setQuoteRate(0);
            seats[i].desk = std::make_unique<Desk>(reference, seats[i].venue.get());
            seats[i].desk->attachJournal(&seats[i].journal);
            seats[i].venue->publishQuotes();
        }
        QVERIFY(seats[0].journal.meta(u"idPrefix"_s) != seats[1].journal.meta(u"idPrefix"_s));
        QRandomGenerator flow(41);
        for (int round = 0; round < 6; ++round)
            for (SeatDesk &seat : seats) {
                const QString traded = tradeSeeded(*seat.desk, *seat.venue, flow, 15, {false, true});
                QVERIFY2(traded.isEmpty(), qPrintable(traded));
                if (QTest::currentTestFailed())
                    return;
            }

        // Each desk has taken the other's events in, answers and fills to the
        // last, before its journal is replayed.
        const auto caughtUp = [&seats](int i) {
            const Desk &self = *seats[i].desk;
            const Desk &other = *seats[1 - i].desk;
            for (const EntrustRecord &e : other.entrusts()->records()) {
                const EntrustRecord *seen = self.entrusts()->find({e.serial, e.seat});
                if (!seen || seen->status != e.status || seen->dealtAmount != e.dealtAmount)
                    return false;
            }
            return self.deals()->rowCount() == other.deals()->rowCount();
        };
        QTRY_VERIFY_WITH_TIMEOUT(caughtUp(0) && caughtUp(1), 2000);
        QSet<QString> clientIds;
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(seqProblem(seats[i].journal), QString());
            Desk replayed(reference, nullptr);
            replayed.attachJournal(&seats[i].journal);
            QCOMPARE(storeText(replayed, true), storeText(*seats[i].desk, true));
            for (const EntrustRecord &e : seats[i].desk->entrusts()->records()) {
                if (e.seat != names[i])
                    continue;
                QVERIFY2(!clientIds.contains(e.clientId), qPrintable(e.clientId));
                clientIds.insert(e.clientId);
            }
        }
        const QList<QVariantList> bySeat =
            look(url,
                 u"SELECT seat, count(*), max(seq), bool_and(written >= %1) FROM event "
                 "WHERE trading_day = DATE '2026-03-11' GROUP BY seat ORDER BY seat"_s.arg(u"TIMESTAMPTZ '%1'"_s.arg(
                     started.constFirst().constFirst().toDateTime().toString(Qt::ISODateWithMs))),
                 4);
        QCOMPARE(bySeat.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(bySeat.at(i).at(0).toString(), names[i]);
            QCOMPARE(bySeat.at(i).at(1).toLongLong(), seats[i].journal.lastSeq());
            QCOMPARE(bySeat.at(i).at(2).toLongLong(), seats[i].journal.lastSeq());
            QVERIFY(bySeat.at(i).at(3).toBool());
            QCOMPARE(seats[i].journal.meta(u"seat"_s), names[i]);
        }
    }

    // A database a pbdesk of the layout's first version wrote: opening it
    // brings it to this version in order, and the day it holds replays as it
    // was and goes on.
    void anOlderDatabaseIsBroughtUpToDate()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        QString error;
        // The first version as it was released.
        m_server->query(
            databaseOf(url),
            u"CREATE TABLE journal_migration (version integer PRIMARY KEY, applied timestamptz NOT NULL DEFAULT now(), "
            "what text NOT NULL); "
            "INSERT INTO journal_migration (version, what) VALUES (1, 'the first'); "
            "CREATE TABLE meta (trading_day date NOT NULL, seat text NOT NULL, key text NOT NULL, value text NOT NULL, "
            "PRIMARY KEY (trading_day, seat, key)); "
            "CREATE TABLE event (trading_day date NOT NULL, seat text NOT NULL, seq bigint NOT NULL, at bigint NOT "
            "NULL, "
            "kind text NOT NULL, serial bigint NOT NULL, amount bigint NOT NULL, price bigint NOT NULL, ref text NOT "
            "NULL, "
            "detail text NOT NULL, venue_seq bigint NOT NULL, PRIMARY KEY (trading_day, seat, seq)); "
            "INSERT INTO meta VALUES ('2026-03-10', 'desk1', 'profile', 'desk1'), "
            "('2026-03-10', 'desk1', 'tradingDay', '20260310'), ('2026-03-10', 'desk1', 'seat', 'desk1'), "
            "('2026-03-10', 'desk1', 'idPrefix', 'OLD1'); "
            "INSERT INTO event VALUES ('2026-03-10', 'desk1', 1, 1773100000000, 'carry-fund', 0, 0, 123456789, '1001', "
            "'', 0), ('2026-03-10', 'desk1', 2, 1773100000001, 'venue', 0, 1, 0, 'sim', 'up', 0)"_s,
            0, &error);
        QCOMPARE(error, QString());

        const ReferenceData reference = sample::reference();
        Journal journal;
        QVERIFY2(openJournal(journal, url, Seat, u"20260310"_s), qPrintable(journal.problem()));
        QCOMPARE(journal.meta(u"schema"_s), u"3"_s);
        QCOMPARE(journal.meta(u"idPrefix"_s), u"OLD1"_s);
        QCOMPARE(journal.lastSeq(), 2);
        const QList<JournalEvent> events = journal.events();
        QCOMPARE(events.size(), 2);
        QCOMPARE(events.at(0).kind, JournalEvent::Kind::CarryFund);
        QCOMPARE(events.at(0).price, 123456789);
        QCOMPARE(events.at(1).detail, u"up"_s);
        Desk desk(reference, nullptr);
        desk.attachJournal(&journal);
        QCOMPARE(desk.funds()->find(u"1001"_s)->balance, 123456789);

        const QList<QVariantList> migrations =
            look(url, u"SELECT version FROM journal_migration ORDER BY applied, version"_s, 1);
        QCOMPARE(migrations.size(), 3);
        for (int i = 0; i < migrations.size(); ++i)
            QCOMPARE(migrations.at(i).at(0).toInt(), i + 1);
        QVERIFY(journal.append({JournalEvent{0, 1773100000002, JournalEvent::Kind::Venue, 0, 0, 0, u"sim"_s, {}, 0, {}}}));
        const QList<QVariantList> written = look(url,
                                                 u"SELECT count(*), count(written), count(DISTINCT seat) FROM event"_s,
                                                 3);
        QCOMPARE(written.constFirst().at(0).toInt(), 3);
        QCOMPARE(written.constFirst().at(1).toInt(), 3);
        QCOMPARE(written.constFirst().at(2).toInt(), 1);
    }

    void aDatabaseThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Journal::Failure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a password in the URL")
            << u"password"_s << Journal::Failure::Unreachable
            << u"the URL holds a password: give it in PGPASSWORD or ~/.pgpass instead"_s;
        QTest::newRow("no server there") << u"no server"_s << Journal::Failure::Unreachable << u"cannot connect to"_s;
        QTest::newRow("no such database") << u"no database"_s << Journal::Failure::Unreachable << u"does not exist"_s;
        QTest::newRow("another program's tables") << u"foreign tables"_s << Journal::Failure::Unreadable
                                                  << u"holds tables meta or event that are not a journal's"_s;
        QTest::newRow("a newer version") << u"newer"_s << Journal::Failure::OtherVersion
                                         << u"is of version 99, newer than 3; it is kept as it is"_s;
        QTest::newRow("the seat in use") << u"in use"_s << Journal::Failure::InUse
                                         << u"is in use by another pbdesk (process %1 on "_s.arg(
                                                QCoreApplication::applicationPid());
    }

    // Each way a database cannot be used is one line naming it and why; the
    // database is left as it was, and a desk on the journal replays nothing
    // and sends nothing.
    void aDatabaseThatCannotBeUsed()
    {
        REQUIRE_POSTGRESQL(*m_server);
        QFETCH(QString, fault);
        QFETCH(Journal::Failure, failure);
        QFETCH(QString, reason);
        QString url = newPlace(Postgresql);
        QVERIFY(!url.isEmpty());
        QString error;
        std::unique_ptr<Journal> holder;
        QString tables; // what the database holds before, to be the same after
        const QString listTables = u"SELECT string_agg(table_name || ':' || column_name, ',' ORDER BY table_name, "
                                   "column_name) FROM information_schema.columns WHERE table_schema = 'public'"_s;
        if (fault == u"password"_s) {
            url.replace(u"pbdesk@"_s, u"pbdesk:secret@"_s);
        } else if (fault == u"no server"_s) {
            url.replace(QRegularExpression(u":[0-9]+/"_s), u":1/"_s);
        } else if (fault == u"no database"_s) {
            url = m_server->url(u"nosuch"_s);
        } else if (fault == u"foreign tables"_s) {
            m_server->query(databaseOf(url), u"CREATE TABLE event (id integer, what text)"_s, 0, &error);
        } else if (fault == u"newer"_s) {
            m_server->query(databaseOf(url),
                            u"CREATE TABLE journal_migration (version integer PRIMARY KEY, applied timestamptz, "
                            "what text); INSERT INTO journal_migration VALUES (99, now(), 'later')"_s,
                            0, &error);
        } else if (fault == u"in use"_s) {
            holder = std::make_unique<Journal>();
            QVERIFY2(openJournal(*holder, url, Seat, u"20260311"_s), qPrintable(holder->problem()));
        }
        QCOMPARE(error, QString());
        if (fault != u"no server"_s && fault != u"no database"_s && fault != u"password"_s)
            tables = look(url, listTables, 1).value(0).value(0).toString();

        Journal journal;
        QVERIFY(!openJournal(journal, url, Seat, u"20260311"_s));
        QCOMPARE(journal.failure(), failure);
        QVERIFY(!journal.isOpen());
        const QString problem = journal.problem();
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        QVERIFY2(!problem.contains(u'\n'), qPrintable(problem));
        QVERIFY2(!problem.contains(u"secret"_s), qPrintable(problem));
        if (fault != u"password"_s && fault != u"no database"_s)
            QVERIFY2(problem.contains(url.section(u'?', 0, 0)), qPrintable(problem));
        QVERIFY(!journal.append({JournalEvent{}}));
        QVERIFY(journal.events().isEmpty());

        const ReferenceData reference = sample::reference();
        SimVenue venue(reference, 3);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QCOMPARE(desk.entrusts()->rowCount(), 0);
        refusesEverything(desk, problem);
        if (!tables.isEmpty())
            QCOMPARE(look(url, listTables, 1).value(0).value(0).toString(), tables);
    }
};

QTEST_GUILESS_MAIN(tst_PgJournal)
#include "tst_pgjournal.moc"
