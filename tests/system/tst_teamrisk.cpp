// Risk as a team: two seats, each a desk core in a process of its own
// (team_seat) on one PostgreSQL database, send against one asset unit's
// funds at the same moment, round after round (a trading day each). What the
// unit froze never exceeds what it holds, and what was refused was refused
// because it did not fit; each seat sees the other's entrusts and fills
// within a second; a seat killed while it sends loses nothing of its day.
//
// PBDESK_LONG_TESTS=1 runs 30 rounds; the default run 4.

#include "desksupport.h"
#include "pgserver.h"

#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Money.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

constexpr int Orders = 25; // a seat's burst: the two together ask about 50 thirtieths
constexpr int WaitMs = 30000;
// The unit's funds: a few dozen of the burst's orders of several lots each.
constexpr Cents Balance = 50'000'000;
const QString Unit = u"1001"_s;
const QString Future = u"IC1609ZJ"_s;

int rounds()
{
    return qEnvironmentVariableIntValue("PBDESK_LONG_TESTS") ? 30 : 4;
}

// A seat's process and the lines it said.
struct Seat {
    QString name;
    QProcess process;
    QByteArray pending;
    QStringList lines;

    ~Seat()
    {
        process.kill();
        process.waitForFinished(WaitMs);
    }

    // Reads what it says for up to ms, or until it ends.
    void read(int ms)
    {
        if (process.state() != QProcess::NotRunning)
            process.waitForReadyRead(ms);
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            lines << QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
        }
    }
    // The first line it said that is word or starts with it, waiting up to WaitMs.
    QString waitFor(const QString &word)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            for (const QString &line : std::as_const(lines))
                if (line == word || line.startsWith(word + u' '))
                    return line;
            if (clock.elapsed() > WaitMs || process.state() == QProcess::NotRunning)
                return {};
            read(50);
        }
    }
    QStringList linesStarting(const QString &word) const
    {
        QStringList out;
        for (const QString &line : lines)
            if (line.startsWith(word + u' '))
                out << line.mid(word.size() + 1);
        return out;
    }
};

bool touch(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class tst_TeamRisk : public QObject {
    Q_OBJECT

    std::unique_ptr<PgServer> m_server;

private Q_SLOTS:
    void initTestCase() { m_server = std::make_unique<PgServer>(); }
    void cleanupTestCase() { m_server.reset(); }

    void twoSeatsSendingAtOnceNeverFreezeMoreThanTheUnitHolds()
    {
        REQUIRE_POSTGRESQL(*m_server);
        const ReferenceData reference = sample::reference();
        const ReferenceData::Terms &terms = reference.terms(Future);

        for (int round = 0; round < rounds(); ++round) {
            // A database a round: each day starts from the same balance.
            const QDate day(2026, 4, 1);
            QString error;
            const QString database = u"teamrisk%1"_s.arg(round);
            QVERIFY2(m_server->createDatabase(database, &error), qPrintable(error));
            const QString url = m_server->url(database);
            QTemporaryDir signalDir;
            const QDir flags(signalDir.path());
            Seat seats[2];
            seats[0].name = u"A"_s;
            seats[1].name = u"B"_s;
            for (Seat &seat : seats) {
                seat.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
                seat.process.start(QStringLiteral(PBDESK_TEAM_SEAT),
                                   {u"--journal"_s, url, u"--seat"_s, seat.name, u"--day"_s,
                                    day.toString(u"yyyyMMdd"_s), u"--balance"_s, QString::number(Balance), u"--signals"_s, flags.path(), u"--orders"_s,
                                    QString::number(Orders)});
            }
            for (Seat &seat : seats)
                QVERIFY2(!seat.waitFor(u"ready"_s).isEmpty(),
                         qPrintable(u"round %1: seat %2 never got ready"_s.arg(round).arg(seat.name)));

            // Both at the same moment, each seat polling for the word.
            QVERIFY(touch(flags, u"go"_s));
            int accepted = 0;
            for (Seat &seat : seats) {
                const QStringList burst = seat.waitFor(u"burst"_s).split(u' ');
                QCOMPARE(burst.size(), 3);
                accepted += burst.at(1).toInt();
                QCOMPARE(burst.at(1).toInt() + burst.at(2).toInt(), Orders);
                // Refused for the funds, and only for them.
                for (const QString &cause : seat.linesStarting(u"refused"_s))
                    QVERIFY2(cause.startsWith(u"not enough funds"_s), qPrintable(cause));
            }

            // A second on, each holds the other's entrusts and fills as it does.
            QTest::qWait(1000);
            QVERIFY(touch(flags, u"books"_s));
            const QString booksA = seats[0].waitFor(u"books"_s);
            const QString booksB = seats[1].waitFor(u"books"_s);
            QVERIFY(!booksA.isEmpty());
            QCOMPARE(booksA, booksB);

            // B goes on sending and is killed in the middle of it.
            QVERIFY(touch(flags, u"work"_s));
            QElapsedTimer clock;
            clock.start();
            while (seats[1].linesStarting(u"sent"_s).size() < 3 && clock.elapsed() < WaitMs)
                seats[1].read(50);
            seats[1].process.kill(); // SIGKILL
            seats[1].process.waitForFinished(WaitMs);
            seats[0].process.kill();
            seats[0].process.waitForFinished(WaitMs);
            const QStringList sentB = seats[1].linesStarting(u"sent"_s);
            QVERIFY(sentB.size() >= 3);

            // A third seat takes the day up: the team's books as the database has them.
            Journal journal;
            QVERIFY2(openJournal(journal, url, u"audit"_s, day.toString(u"yyyyMMdd"_s), u"audit"_s),
                     qPrintable(journal.problem()));
            Desk audit(reference, nullptr, Balance);
            audit.attachJournal(&journal);
            const QString disagreement = storeDisagreement(audit, Balance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));

            // Nothing of B's day lost: every order it said was journaled is there, as it said.
            for (const QString &sent : sentB) {
                const QStringList words = sent.split(u' ');
                const EntrustRecord *e = audit.entrusts()->find({words.at(0).toLongLong(), u"B"_s});
                QVERIFY2(e, qPrintable(u"round %1: B's entrust %2 lost"_s.arg(round).arg(words.at(0))));
                if (words.at(1) == codeText(EntrustStatus::Rejected))
                    QCOMPARE(codeText(e->status), words.at(1));
            }

            // Never more frozen than the unit holds, and what was refused did not fit.
            const FundStore::Fund *fund = audit.funds()->find(Unit);
            QVERIFY(fund);
            QVERIFY2(fund->available() >= 0,
                     qPrintable(u"round %1: %2 frozen and %3 margin over a balance of %4"_s.arg(round)
                                    .arg(centsText(fund->frozen), centsText(fund->usedMargin),
                                         centsText(fund->balance))));
            qint64 restingLots = 0;
            Cents oneOrder = 0;
            for (const EntrustRecord &e : audit.entrusts()->records())
                if (e.interCode == Future && canWithdraw(e.status)) {
                    restingLots += e.remaining();
                    oneOrder = money::freeze(terms, Direction::Buy, OpenClose::Open, e.amount, e.price);
                }
            QVERIFY(restingLots > 0 && oneOrder > 0);
            QVERIFY2(accepted < 2 * Orders, "the funds were meant to run out");
            QVERIFY2(fund->available() < oneOrder,
                     qPrintable(u"round %1: %2 left, enough for another order of %3"_s.arg(round)
                                    .arg(centsText(fund->available()), centsText(oneOrder))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_TeamRisk)
#include "tst_teamrisk.moc"
