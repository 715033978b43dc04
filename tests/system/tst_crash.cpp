// The day survives a crash: a desk core in a child process trades a seeded
// flow on its journal and is killed (SIGKILL) at random moments, in a send,
// between a fill and what follows, while it takes the day up again, then
// started again on the same journal. After every kill the journal replays to
// exactly the stores the child last showed; the stores always agree with
// themselves; before the first kill they equal an uninterrupted run of the
// same seed. Over FIX, with the venue running on through every crash, the
// desk ends knowing every order the venue heard of exactly once, with the
// venue's fills, each booked once.
//
// The embedded venue's rounds run with the journal in its file and in a
// PostgreSQL database of a throw-away server (skipped without one, failed
// with PBDESK_REQUIRE_POSTGRESQL=1).
//
// PBDESK_LONG_TESTS=1 kills 50 times a venue; the default run a few.

#include "desksupport.h"
#include "pgserver.h"

#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#ifdef PBDESK_WITH_FIX
#include "fix/FixServer.h"
#endif

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

constexpr int Steps = 40;
constexpr int WaitMs = 30000;
// The trading day crash_desk keeps in a database.
const QString DatabaseDay = u"20260311"_s;

// Where a child's journal is: a file, or a seat in a database.
struct Place {
    QString where;
    QString seat;

    QStringList arguments() const
    {
        return seat.isEmpty() ? QStringList{u"--journal"_s, where}
                              : QStringList{u"--journal"_s, where, u"--seat"_s, seat};
    }
    bool open(Journal &journal) const
    {
        return seat.isEmpty() ? openJournal(journal, where) : openJournal(journal, where, seat, DatabaseDay, seat);
    }
};

int rounds()
{
    return qEnvironmentVariableIntValue("PBDESK_LONG_TESTS") ? 50 : 3;
}

// What a child said: its lines "replayed|state seq full content" in order.
struct Said {
    struct State {
        qint64 seq = 0;
        QString full;
        QString content;
    };
    QList<State> states;
    bool done = false;
};

// Runs the child; kills it once it has said killAfter states (and a moment
// more), or lets it run to its end when killAfter < 0.
Said runChild(const QStringList &arguments, int killAfter, int extraMs)
{
    Said said;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(PBDESK_CRASH_DESK), arguments);
    if (!child.waitForStarted(WaitMs))
        return said;
    QByteArray pending;
    bool killed = false;
    QElapsedTimer clock;
    clock.start();
    while (child.state() != QProcess::NotRunning && clock.elapsed() < 4 * WaitMs) {
        // The event loop runs meanwhile: the FIX venue lives on this thread.
        QTest::qWait(2);
        pending += child.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 4 && (words[0] == "replayed" || words[0] == "state"))
                said.states.append(
                    {words[1].toLongLong(), QString::fromLatin1(words[2]), QString::fromLatin1(words[3])});
            else if (words.value(0) == "done")
                said.done = words.value(1) == "settled";
        }
        if (killAfter >= 0 && !killed && said.states.size() > killAfter) {
            if (extraMs > 0)
                QTest::qWait(extraMs); // a moment into the next step
            child.kill();              // SIGKILL
            killed = true;
        }
    }
    child.waitForFinished(WaitMs);
    return said;
}

// The journal's stores up to seq, replayed on no venue.
struct Replayed {
    Journal journal;
    std::unique_ptr<Desk> desk;
    QString problem;
    explicit Replayed(const Place &place)
    {
        if (!place.open(journal)) {
            problem = journal.problem();
            return;
        }
        desk = std::make_unique<Desk>(sample::reference(), nullptr);
        desk->attachJournal(&journal);
    }
};

QString replayedUpTo(const Place &place, const QString &cut, qint64 seq, bool withTimes)
{
    Journal journal;
    if (!place.open(journal))
        return journal.problem();
    // A copy of the journal cut at seq, in a file, replayed as the desk replays one.
    QFile::remove(cut);
    Journal partial;
    if (!openJournal(partial, cut))
        return partial.problem();
    partial.append(journal.events(seq));
    Desk desk(sample::reference(), nullptr);
    desk.attachJournal(&partial);
    return storeDigest(desk, withTimes);
}

} // namespace

class tst_Crash : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<PgServer> m_server;

    // The server, started at the first test that asks for it.
    PgServer &server()
    {
        if (!m_server)
            m_server = std::make_unique<PgServer>();
        return *m_server;
    }

    // Kills the child round after round, checking the journal after each.
    void killAndRestart(const QTemporaryDir &dir, const Place &place, const QStringList &venueArguments, quint32 seed,
                        const QList<Said::State> &uninterrupted)
    {
        const QString cut = dir.filePath(u"cut.journal"_s);
        const QStringList arguments = place.arguments()
                                      + QStringList{u"--seed"_s, QString::number(seed), u"--steps"_s,
                                                    QString::number(Steps)}
                                      + venueArguments;
        QRandomGenerator random(seed);
        for (int round = 0; round < rounds(); ++round) {
            // Now and then at once, while the day is taken up again.
            const int killAfter = random.bounded(4) == 0 ? 0 : 1 + int(random.bounded(Steps));
            const Said said = runChild(arguments, killAfter, int(random.bounded(4)));
            QVERIFY2(!said.states.isEmpty(), qPrintable(u"round %1: the child said nothing"_s.arg(round)));

            // The journal gives back exactly what the child last showed...
            const Said::State last = said.states.constLast();
            QCOMPARE(replayedUpTo(place, cut, last.seq, true), last.full);
            // ...and whatever it wrote after, the stores agree with themselves.
            Replayed replayed(place);
            QVERIFY2(replayed.desk, qPrintable(replayed.problem));
            const QString disagreement = storeDisagreement(*replayed.desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(u"round %1: %2"_s.arg(round).arg(disagreement)));

            // Before the first kill the run is the uninterrupted one.
            if (round == 0)
                for (const Said::State &state : said.states)
                    for (const Said::State &whole : uninterrupted)
                        if (whole.seq == state.seq)
                            QCOMPARE(state.content, whole.content);
        }
        const Said last = runChild(arguments + QStringList{u"--finish"_s}, -1, 0);
        QVERIFY(last.done);
        QCOMPARE(replayedUpTo(place, cut, last.states.constLast().seq, true), last.states.constLast().full);
    }

private Q_SLOTS:
    void theEmbeddedVenueSurvivesKills_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgresql") << true;
    }

    void theEmbeddedVenueSurvivesKills()
    {
        QFETCH(bool, database);
        QTemporaryDir dir;
        Place whole{dir.filePath(u"whole.journal"_s), {}};
        Place day{dir.filePath(u"day.journal"_s), {}};
        if (database) {
            REQUIRE_POSTGRESQL(server());
            // A seat each, the uninterrupted run in a database of its own:
            // seats of one day and database share their books.
            QString error;
            QVERIFY2(server().createDatabase(u"whole"_s, &error), qPrintable(error));
            whole = {server().url(u"whole"_s), u"whole"_s};
            day = {server().url(), u"day"_s};
        }
        constexpr quint32 Seed = 7;
        // The same seed, never killed, on a journal of its own.
        const Said wholeRun = runChild(whole.arguments()
                                           + QStringList{u"--seed"_s, QString::number(Seed), u"--steps"_s,
                                                         QString::number(Steps)},
                                       -1, 0);
        QCOMPARE(wholeRun.states.size(), Steps + 1);
        killAndRestart(dir, day, {}, Seed, wholeRun.states);

        Replayed replayed(day);
        QVERIFY(replayed.desk);
        QSet<QString> dealIds;
        for (const EntrustRecord &deal : replayed.desk->deals()->records()) {
            QVERIFY2(!dealIds.contains(deal.dealId), qPrintable(u"fill %1 booked twice"_s.arg(deal.dealId)));
            dealIds.insert(deal.dealId);
        }
        QVERIFY2(!dealIds.isEmpty(), "the flow dealt nothing");
    }

#ifdef PBDESK_WITH_FIX
    void theFixVenueAndTheDeskAgreeAfterKills()
    {
        QTemporaryDir dir;
        const ReferenceData reference = sample::reference();
        std::unique_ptr<fix::FixServer> server;
        QString error;
        int port = 0;
        for (int attempt = 0; attempt < 20 && !server; ++attempt) {
            port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            QVERIFY(writeTextFile(dir.filePath(u"venue.cfg"_s), fixVenueSettings(port)));
            server = fix::FixServer::create(reference, 11, dir.filePath(u"venue.cfg"_s), dir.filePath(u"venue"_s),
                                            &error);
            if (server && !server->start(&error))
                server.reset();
        }
        QVERIFY2(server, qPrintable(error));
        // The market moves on while the desk is down: resting orders deal then.
        server->market()->setQuoteRate(200);
        QVERIFY(writeTextFile(dir.filePath(u"desk.cfg"_s), fixDeskSettings(port)));
        const Place day{dir.filePath(u"day.journal"_s), {}};
        killAndRestart(dir, day, {u"--fix"_s, dir.filePath(u"desk.cfg"_s), u"--fix-data"_s, dir.filePath(u"desk"_s)},
                       13, {});

        Replayed replayed(day);
        QVERIFY(replayed.desk);
        QHash<QString, const EntrustRecord *> byClientId;
        const QList<fix::VenueOrder> orders = server->orders();
        for (const EntrustRecord &e : replayed.desk->entrusts()->records()) {
            if (!isFinal(e.status)) {
                QString venueSays = u"never heard of it"_s;
                for (const fix::VenueOrder &order : orders)
                    if (order.clOrdId == e.clientId)
                        venueSays = u"has it with status %1, dealt %2"_s.arg(codeText(order.status)).arg(order.cumQty);
                QString history;
                for (const JournalEvent &event : replayed.journal.events())
                    if (event.serial == e.serial)
                        history += u"\n  %1 %2 %3 %4 %5"_s.arg(event.seq)
                                       .arg(JournalEvent::kindCode(event.kind))
                                       .arg(event.amount)
                                       .arg(event.ref, event.detail);
                QFAIL(qPrintable(u"entrust %1 (%2) still open, status %3; the venue %4; its journal:%5"_s
                                     .arg(e.serial)
                                     .arg(e.clientId, codeText(e.status), venueSays, history)));
            }
            if (!e.clientId.isEmpty())
                QVERIFY2(!byClientId.contains(e.clientId), qPrintable(e.clientId));
            byClientId.insert(e.clientId, &e);
        }
        QVERIFY(!orders.isEmpty());
        qint64 venueDealt = 0;
        for (const fix::VenueOrder &order : orders) {
            // Every order the venue heard of, once, as the venue has it.
            const EntrustRecord *e = byClientId.value(order.clOrdId);
            QVERIFY2(e, qPrintable(u"the venue's order %1 is not the desk's"_s.arg(order.clOrdId)));
            QCOMPARE(e->dealtAmount, order.cumQty);
            QCOMPARE(e->dealtBalance, order.dealtValue);
            venueDealt += order.cumQty;
        }
        qint64 deskDealt = 0;
        for (const EntrustRecord &e : replayed.desk->entrusts()->records())
            deskDealt += e.dealtAmount;
        QCOMPARE(deskDealt, venueDealt);
    }
#endif
};

QTEST_GUILESS_MAIN(tst_Crash)
#include "tst_crash.moc"
