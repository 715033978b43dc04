// Several seats, one book: desks of different seats on one PostgreSQL
// database and trading day see each other's entrusts and fills as they are
// written, their positions and funds are the team's, and a desk that takes
// the day up later replays the same books. Two desks in this process, each
// on its own journal connection and its own embedded venue (seeds differ).

#include "desk/books/AlertStore.h"
#include "desk/engine/Desk.h"
#include "desk/journal/DayJournal.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/EntrustFields.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "pgserver.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QDate Wednesday(2026, 3, 11);
const QString Unit = u"1001"_s;

// One entrust as the team sees it: the figures every seat must agree on.
QString entrustText(const Desk &desk, const EntrustKey &key)
{
    const EntrustRecord *e = desk.entrusts()->find(key);
    if (!e)
        return u"none"_s;
    return u"%1/%2 %3 dealt %4 cancelled %5 frozen %6"_s.arg(e->seat)
        .arg(e->serial)
        .arg(codeText(e->status))
        .arg(e->dealtAmount)
        .arg(e->cancelledAmount)
        .arg(e->frozen);
}

// A seat at its desk: journal, venue and desk, trading one instrument.
struct SeatDesk {
    SeatDesk(const QString &seatName, const QString &instrument)
        : seat(seatName)
        , interCode(instrument)
    {
    }
    QString seat;
    QString interCode;
    Journal journal;
    std::unique_ptr<SimVenue> venue;
    std::unique_ptr<Desk> desk;
};

// A seeded order of the seat: a limit buy near the last price, or a sale
// of what the team holds of its instrument; zero when nothing is sold.
Order nextOrder(const SeatDesk &s, QRandomGenerator &flow)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.interCode = s.interCode;
    const Quote quote = s.venue->quote(s.interCode);
    o.price = quote.last + flow.bounded(-3, 4);
    if (flow.bounded(3) > 0) {
        o.amount = flow.bounded(1, 21);
        return o;
    }
    const PositionStore::Position *held =
        s.desk->positions()->find({Unit, s.interCode, o.investType, PositionSide::Long});
    if (!held || held->available <= 0)
        return {};
    o.direction = Direction::Sell;
    o.openClose = OpenClose::Close;
    o.amount = flow.bounded(1, int(qMin<qint64>(held->available, 20)) + 1);
    return o;
}

// A limit buy of the seat's instrument five cents under its last price, of
// amount lots: it rests at the seat's venue.
Order restingOrder(const SeatDesk &s, qint64 amount)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.interCode = s.interCode;
    o.amount = amount;
    o.price = s.venue->quote(s.interCode).last - 5;
    return o;
}

} // namespace

class tst_TeamDesk : public QObject {
    Q_OBJECT

    std::unique_ptr<PgServer> m_server;
    const ReferenceData m_reference = sample::reference();

    bool openSeat(SeatDesk &s, const QString &url, quint32 seed)
    {
        if (!openDayJournal(s.journal, url, s.seat, Wednesday, m_reference, Desk::DefaultBalance)) {
            qWarning("%s", qPrintable(s.journal.problem()));
            return false;
        }
        s.venue = std::make_unique<SimVenue>(m_reference, seed);
        s.venue->setQuoteRate(0);
        s.desk = std::make_unique<Desk>(m_reference, s.venue.get());
        s.desk->attachJournal(&s.journal);
        s.venue->publishQuotes();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QElapsedTimer clock;
        clock.start();
        m_server = std::make_unique<PgServer>();
        if (m_server->problem().isEmpty())
            qInfo("PostgreSQL test server up in %lld ms", clock.elapsed());
        else if (postgresqlRequired())
            QFAIL(qPrintable(m_server->problem()));
    }

    void cleanupTestCase() { m_server.reset(); }

    // Two seats trade on their own venues, their serials the same numbers:
    // each sees the other's entrusts and fills within a second, under the
    // other's seat; positions and funds move for both; neither cancels the
    // other's; the merged books agree with themselves and with each other,
    // and a third desk taking the day up replays them.
    void seatsShareOneBook()
    {
        REQUIRE_POSTGRESQL(*m_server);
        QString error;
        QVERIFY2(m_server->createDatabase(u"team"_s, &error), qPrintable(error));
        const QString url = m_server->url(u"team"_s);

        SeatDesk a(u"A"_s, u"000001SZ"_s);
        SeatDesk b(u"B"_s, u"609570SH"_s);
        QVERIFY(openSeat(a, url, 41));
        QVERIFY(openSeat(b, url, 42));
        QCOMPARE(a.desk->seat(), u"A"_s);
        QCOMPARE(b.desk->seat(), u"B"_s);
        QVERIFY(a.journal.meta(u"idPrefix"_s) != b.journal.meta(u"idPrefix"_s));

        QRandomGenerator flow(7);
        QList<SeatDesk *> seats{&a, &b};
        int seen = 0;
        for (int step = 0; step < 60; ++step) {
            SeatDesk &self = *seats.at(step % 2);
            SeatDesk &other = *seats.at(1 - step % 2);
            const int what = flow.bounded(10);
            qint64 serial = 0;
            if (what < 7) {
                const Order o = nextOrder(self, flow);
                if (o.amount == 0)
                    continue;
                serial = self.desk->send(o);
                QVERIFY2(serial > 0, qPrintable(self.desk->check(o)));
            } else if (what < 8) {
                QList<qint64> open;
                for (const EntrustRecord &e : self.desk->entrusts()->records())
                    if (e.seat == self.seat && canWithdraw(e.status))
                        open.append(e.serial);
                if (open.isEmpty())
                    continue;
                serial = open.at(flow.bounded(int(open.size())));
                QVERIFY(self.desk->cancel(serial));
            } else {
                self.venue->advance(flow.bounded(1, 4));
                continue;
            }
            // The venue answers at once: the other seat sees the entrust as
            // it stands now, answers and fills too.
            const EntrustKey key(serial, self.seat);
            QTRY_COMPARE_WITH_TIMEOUT(entrustText(*other.desk, key), entrustText(*self.desk, key), 1000);
            ++seen;
        }
        QVERIFY(seen > 30);

        // Fills of both seats, and the serials of one the other's too.
        int fillsA = 0, fillsB = 0;
        for (const EntrustRecord &d : a.desk->deals()->records())
            (d.seat == u"A"_s ? fillsA : fillsB) += 1;
        QVERIFY2(fillsA > 3 && fillsB > 3, qPrintable(u"%1 and %2 fills"_s.arg(fillsA).arg(fillsB)));
        QVERIFY(a.desk->entrusts()->find({1, u"A"_s}) && a.desk->entrusts()->find({1, u"B"_s}));

        // The operator column says whose each entrust is, this seat's too.
        const int operatorColumn = entrustFieldColumn(u"L_OPERATOR_NO"_s);
        QVERIFY(operatorColumn >= 0);
        for (const EntrustRecord &e : a.desk->entrusts()->records())
            QCOMPARE(e.value(operatorColumn).toString(), e.seat);

        // Positions and funds are the team's: B's fills move A's books.
        QTRY_COMPARE_WITH_TIMEOUT(teamBooks(*a.desk), teamBooks(*b.desk), 1000);
        const PositionStore::Position *bHeld =
            a.desk->positions()->find({Unit, b.interCode, u"a"_s, PositionSide::Long});
        QVERIFY(bHeld && bHeld->amount > 0);
        for (const SeatDesk *s : seats) {
            const QString disagreement = storeDisagreement(*s->desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(s->seat + u": "_s + disagreement));
        }

        // Another seat's open entrust is not this seat's venue session's to
        // cancel; the own entrust of the same serial stays as it was.
        const auto openOf = [](const Desk &desk, const QString &seat) -> qint64 {
            for (const EntrustRecord &e : desk.entrusts()->records())
                if (e.seat == seat && canWithdraw(e.status))
                    return e.serial;
            return 0;
        };
        const Order resting = restingOrder(b, 3);
        if (openOf(*b.desk, u"B"_s) == 0)
            QVERIFY(b.desk->send(resting) > 0);
        const qint64 theirs = openOf(*b.desk, u"B"_s);
        QTRY_VERIFY_WITH_TIMEOUT(a.desk->entrusts()->find({theirs, u"B"_s})
                                     && canWithdraw(a.desk->entrusts()->find({theirs, u"B"_s})->status),
                                 1000);
        const QString ownBefore = entrustText(*a.desk, theirs);
        const int venueOpen = a.venue->openOrderCount();
        const int alerts = a.desk->alerts()->rowCount();
        QVERIFY(!a.desk->cancel({theirs, u"B"_s}));
        QCOMPARE(a.desk->alerts()->rowCount(), alerts + 1);
        QCOMPARE(entrustText(*a.desk, theirs), ownBefore);
        QCOMPARE(a.venue->openOrderCount(), venueOpen);
        // Cancelling everything cancels A's own only: B's works on at B's venue.
        const int bOpen = b.venue->openOrderCount();
        a.desk->cancelAll();
        QCOMPARE(a.venue->openOrderCount(), 0);
        QCOMPARE(b.venue->openOrderCount(), bOpen);
        QVERIFY(canWithdraw(b.desk->entrusts()->find(theirs)->status));
        QTRY_COMPARE_WITH_TIMEOUT(teamBooks(*a.desk), teamBooks(*b.desk), 1000);

        // A's connection dies, and the notices with it: the poll finds it
        // gone, the connection is made again, and B's next entrust comes all
        // the same, in two polls at most.
        const QList<QVariantList> ended = m_server->query(
            u"team"_s,
            u"SELECT pg_terminate_backend(l.pid) FROM pg_locks l WHERE l.locktype = 'advisory' AND l.granted "
            "AND l.objsubid = 2 AND l.classid = 20260311::oid AND l.objid = hashtext('A')::oid"_s,
            1, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(ended.size(), 1);
        const qint64 afterDrop = b.desk->send(resting);
        QVERIFY(afterDrop > 0);
        QTRY_COMPARE_WITH_TIMEOUT(entrustText(*a.desk, {afterDrop, u"B"_s}), entrustText(*b.desk, afterDrop), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(a.journal.problem(), QString(), 3000);
        // Listening again: the next comes by notice, within the second.
        const qint64 next = b.desk->send(resting);
        QVERIFY(next > 0);
        QTRY_COMPARE_WITH_TIMEOUT(entrustText(*a.desk, {next, u"B"_s}), entrustText(*b.desk, next), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(teamBooks(*a.desk), teamBooks(*b.desk), 1000);

        // Each seat's journal marks where the other's events came among its
        // own: replayed, the same rows in the same order, fills numbered
        // the same, to the millisecond.
        for (SeatDesk *s : seats) {
            const qint64 written = s->journal.lastSeq();
            Desk again(m_reference, nullptr);
            again.attachJournal(&s->journal);
            QCOMPARE(storeText(again, true), storeText(*s->desk, true));
            // At most a mark of what the live desk had not taken yet (the
            // other's alerts and marks): nothing of the books.
            const QList<JournalEvent> events = s->journal.events();
            for (qsizetype i = written; i < events.size(); ++i)
                QCOMPARE(events.at(i).kind, JournalEvent::Kind::Seen);
        }

        // A third seat takes the day up: the same books, replayed.
        Journal third;
        QVERIFY(openDayJournal(third, url, u"C"_s, Wednesday, m_reference, Desk::DefaultBalance));
        Desk replayed(m_reference, nullptr);
        replayed.attachJournal(&third);
        QCOMPARE(replayed.ignoredAnswers(), 0);
        QCOMPARE(teamBooks(replayed), teamBooks(*a.desk));
        const QString disagreement = storeDisagreement(replayed, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(a.desk->ignoredAnswers(), 0);
        QCOMPARE(b.desk->ignoredAnswers(), 0);

        // Quiet seats write nothing: no seat answers the other's marks with
        // marks of its own.
        const qint64 quietA = a.journal.lastSeq();
        const qint64 quietB = b.journal.lastSeq();
        QTest::qWait(1500);
        QCOMPARE(a.journal.lastSeq(), quietA);
        QCOMPARE(b.journal.lastSeq(), quietB);
    }

    // While the database is down a seat sends nothing and says so; when it
    // is back the seat catches up with what the other wrote meanwhile, and
    // both hold one book again.
    void aSeatWithoutTheDatabaseSendsNothingAndCatchesUp()
    {
        REQUIRE_POSTGRESQL(*m_server);
        QString error;
        QVERIFY2(m_server->createDatabase(u"lost"_s, &error), qPrintable(error));
        const QString url = m_server->url(u"lost"_s);
        SeatDesk a(u"A"_s, u"000001SZ"_s);
        SeatDesk b(u"B"_s, u"609570SH"_s);
        QVERIFY(openSeat(a, url, 51));
        QVERIFY(openSeat(b, url, 52));
        QVERIFY(a.desk->send(restingOrder(a, 3)) > 0);
        QVERIFY(b.desk->send(restingOrder(b, 3)) > 0);
        QTRY_COMPARE_WITH_TIMEOUT(teamBooks(*a.desk), teamBooks(*b.desk), 1000);

        m_server->kill();
        const int venueOpen = a.venue->openOrderCount();
        const qint64 entrusts = a.desk->entrusts()->rowCount();
        QCOMPARE(a.desk->send(restingOrder(a, 3)), 0);
        QCOMPARE(a.venue->openOrderCount(), venueOpen);
        QCOMPARE(a.desk->entrusts()->rowCount(), entrusts);
        QVERIFY(a.desk->check(restingOrder(a, 3)).contains(u"cannot write the journal"_s));
        const Alert &told = a.desk->alerts()->alerts().constFirst();
        QCOMPARE(told.source, AlertSource::Journal);
        QCOMPARE(told.severity, AlertSeverity::Error);

        // B finds the database gone too, within its second of reading.
        QTRY_VERIFY_WITH_TIMEOUT(!b.journal.problem().isEmpty(), 3000);

        // B is back first and sends: A learns of it once it is back too.
        QVERIFY2(m_server->start(), qPrintable(m_server->problem()));
        QTRY_VERIFY_WITH_TIMEOUT(b.journal.canWrite(), 15000);
        const qint64 theirs = b.desk->send(restingOrder(b, 3));
        QVERIFY(theirs > 0);
        QTRY_VERIFY_WITH_TIMEOUT(a.desk->entrusts()->find({theirs, u"B"_s}), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(a.journal.canWrite(), 15000);
        QCOMPARE(a.desk->alerts()->alerts().constFirst().text, Desk::tr("The journal writes again"));
        const qint64 ours = a.desk->send(restingOrder(a, 3));
        QVERIFY(ours > 0);
        QTRY_VERIFY_WITH_TIMEOUT(b.desk->entrusts()->find({ours, u"A"_s}), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(teamBooks(*a.desk), teamBooks(*b.desk), 1000);

        Journal third;
        QVERIFY(openDayJournal(third, url, u"C"_s, Wednesday, m_reference, Desk::DefaultBalance));
        Desk replayed(m_reference, nullptr);
        replayed.attachJournal(&third);
        QCOMPARE(teamBooks(replayed), teamBooks(*a.desk));
        QCOMPARE(a.desk->ignoredAnswers(), 0);
        QCOMPARE(b.desk->ignoredAnswers(), 0);
    }

    // A seat the team lets ask the others cancels another's entrust through
    // the journal: that seat cancels it at its venue within a second, and
    // every book, a replay's too, says so.
    void aSeatMayAskAnotherToCancel()
    {
        REQUIRE_POSTGRESQL(*m_server);
        QString error;
        QVERIFY2(m_server->createDatabase(u"relay"_s, &error), qPrintable(error));
        const QString url = m_server->url(u"relay"_s);
        SeatDesk a(u"A"_s, u"000001SZ"_s);
        SeatDesk b(u"B"_s, u"609570SH"_s);
        QVERIFY(openSeat(a, url, 61));
        QVERIFY(openSeat(b, url, 62));
        a.desk->setMayCancelOtherSeats(true);
        const qint64 theirs = b.desk->send(restingOrder(b, 4));
        QVERIFY(theirs > 0);
        const EntrustKey key(theirs, u"B"_s);
        QTRY_VERIFY_WITH_TIMEOUT(a.desk->entrusts()->find(key) && canWithdraw(a.desk->entrusts()->find(key)->status),
                                 1000);
        QCOMPARE(b.venue->openOrderCount(), 1);

        QVERIFY(a.desk->cancel(key));
        QVERIFY(a.desk->alerts()->alerts().constFirst().text.contains(u"asked to cancel"_s));
        QTRY_COMPARE_WITH_TIMEOUT(b.venue->openOrderCount(), 0, 1000);
        QTRY_COMPARE_WITH_TIMEOUT(codeText(b.desk->entrusts()->find(theirs)->status),
                                  codeText(EntrustStatus::Cancelled), 1000);
        QTRY_COMPARE_WITH_TIMEOUT(entrustText(*a.desk, key), entrustText(*b.desk, key), 1000);
        // A request of an entrust already ended asks nothing.
        QVERIFY(!a.desk->cancel(key));

        // A third seat replays the same books.
        QVERIFY(waitForDisk(*b.desk));
        QTest::qWait(100);
        Desk again(m_reference, nullptr);
        {
            Journal journal;
            QVERIFY(openJournal(journal, url, u"B2"_s, Wednesday.toString(u"yyyyMMdd"_s), u"B2"_s));
            again.attachJournal(&journal);
        }
        QCOMPARE(teamBooks(again), teamBooks(*b.desk));
        QCOMPARE(a.desk->ignoredAnswers(), 0);
        QCOMPARE(b.desk->ignoredAnswers(), 0);
    }

    // A file has no other seats: nothing to take or follow, no seat on the
    // entrusts.
    void aFileHasNoOtherSeats()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Journal journal;
        QVERIFY(openDayJournal(journal, dir.path(), u"desk1"_s, Wednesday, m_reference, Desk::DefaultBalance));
        QVERIFY(journal.otherSeatsEvents().isEmpty());
        SimVenue venue(m_reference, 3);
        venue.setQuoteRate(0);
        Desk desk(m_reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        const qint64 serial = desk.send(sampleOrder({u"PriceType=2"_s}));
        QVERIFY(serial > 0);
        QCOMPARE(desk.seat(), QString());
        QCOMPARE(desk.entrusts()->find(serial)->seat, QString());
        QVERIFY(desk.cancel(serial) || !canWithdraw(desk.entrusts()->find(serial)->status));
    }
};

QTEST_GUILESS_MAIN(tst_TeamDesk)
#include "tst_teamdesk.moc"
