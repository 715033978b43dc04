// The books as a function of the day's events: the same events give the same
// books whether a desk takes them as they come, carrying out what they ask
// (an alert, a cancel for another seat), or a fresh Books replays them,
// dropping it; what an event asks is asked once, when it first comes.

#include "desksupport.h"
#include "scriptedvenue.h"

#include "desk/books/Books.h"
#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/reference/SampleReference.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;
using support::ScriptedVenue;

namespace {

const QString Sz = u"000001SZ"_s;

// The alerts as the operator reads them, newest first.
QStringList alertLines(const AlertStore &alerts)
{
    QStringList lines;
    for (const Alert &alert : alerts.alerts())
        lines << u"%1 %2 %3 %4 %5"_s.arg(alert.at.toMSecsSinceEpoch())
                     .arg(AlertStore::sourceCode(alert.source))
                     .arg(int(alert.severity))
                     .arg(alert.serial)
                     .arg(alert.text);
    return lines;
}

// An event of the own seat's (no seat), or of seat's when given.
JournalEvent eventOf(JournalEvent::Kind kind, qint64 serial, const QString &seat = {})
{
    JournalEvent e;
    e.kind = kind;
    e.serial = serial;
    e.seat = seat;
    e.at = QDateTime(QDate(2026, 3, 11), QTime(9, 30)).toMSecsSinceEpoch() + serial;
    return e;
}

// A limit buy of 10 at 100.00 of the sample's stock, as the journal keeps it.
JournalEvent orderEvent(qint64 serial)
{
    JournalEvent e = eventOf(JournalEvent::Kind::Order, serial);
    e.amount = 10;
    e.price = 10000;
    const QJsonObject fields{{u"product"_s, u"100"_s},
                             {u"asset"_s, u"1001"_s},
                             {u"instrument"_s, Sz},
                             {u"direction"_s, codeText(Direction::Buy)},
                             {u"openClose"_s, codeText(OpenClose::Open)},
                             {u"investType"_s, u"a"_s},
                             {u"priceType"_s, u"2"_s},
                             {u"freezePrice"_s, 10000}};
    e.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
    return e;
}

bool asksToHonour(const Books::Applied &applied, qint64 serial)
{
    for (const Books::Effect &effect : applied.effects)
        if (effect.kind == Books::Effect::Kind::HonourCancel && effect.serial == serial)
            return true;
    return false;
}

} // namespace

class tst_Books : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A day on a live desk, with what calls for the operator (a fill outside
    // its price, a fill the venue takes back, a refusal, an answer that
    // matches nothing, the kill switch), replayed from its journal into a
    // fresh Books: the same entrusts, fills, positions, funds and alerts, the
    // alerts once each and read.
    void aDayLiveAndReplayedGiveTheSameBooks()
    {
        QTemporaryDir dir;
        Journal journal;
        QVERIFY(openJournal(journal, dir.filePath(u"day.journal"_s)));
        ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        desk.attachJournal(&journal);
        venue.quote(Sz, 10000);
        const qint64 first = desk.send(limitBuy(10, 10000));
        venue.acknowledge(first, 10000);
        venue.fill(first, 4, 10000);
        venue.fill(first, 2, 10020); // outside its price
        Q_EMIT venue.fillCorrected(first, u"D1-1"_s, Fill{first, u"D1-3"_s, 3, 9990, 0}, u"corrected"_s);
        const qint64 second = desk.send(limitBuy(5, 9900));
        venue.reject(second, u"closed"_s);
        const qint64 third = desk.send(limitBuy(3, 9950));
        venue.acknowledge(third, 9950);
        desk.setHalted(true); // asks the first, partly dealt, and the third to cancel
        Q_EMIT venue.entrustUpdated({third, EntrustStatus::Cancelled, 0, {}, {}, 0});
        desk.setHalted(false);
        venue.fill(77, 1, 10000); // matches nothing
        QCOMPARE(venue.cancelled, (QList<qint64>{first, third}));
        QCOMPARE(storeDisagreement(desk, Desk::DefaultBalance), QString());
        QVERIFY(desk.alerts()->unreadCount() > 0);
        const QStringList told = alertLines(*desk.alerts());
        QCOMPARE(told.size(), 6);

        Books replayed(sample::reference(), Desk::DefaultBalance);
        replayed.setSeat(desk.seat());
        const Books::Replayed replay = replayed.replay(journal.events(), {});
        QCOMPARE(storeText(replayed, true), storeText(desk.books(), true));
        QCOMPARE(alertLines(*replayed.alerts()), told);
        QCOMPARE(replayed.alerts()->unreadCount(), 0);
        QCOMPARE(replay.notTaken, qint64(desk.ignoredAnswers()));
        QCOMPARE(replayed.cancelsOf(Sz), desk.cancelsOf(Sz));

        // Applied one by one, the journal's events ask again for what the live
        // desk did as they came: the replay above dropped it, or the fills'
        // alerts would be there twice.
        Books again(sample::reference(), Desk::DefaultBalance);
        int raised = 0;
        for (const JournalEvent &e : journal.events())
            for (const Books::Effect &effect : again.apply(e).effects)
                raised += effect.kind == Books::Effect::Kind::Raise ? 1 : 0;
        QCOMPARE(raised, 2);
        QCOMPARE(alertLines(*again.alerts()), told);
    }

    // Another seat's request to cancel an own entrust: asked of the desk when
    // it comes, and kept in the books until this seat asks the venue, so that
    // a desk that starts again honours what it had not yet, and nothing twice.
    void aCancelRequestWaitsInTheBooks_data()
    {
        QTest::addColumn<QString>("askedOf");
        QTest::addColumn<qint64>("serial");
        QTest::addColumn<bool>("cancelAskedSince");
        QTest::addColumn<bool>("honour");
        QTest::addColumn<bool>("waiting");
        QTest::newRow("asked of this seat") << u"A"_s << qint64(1) << false << true << true;
        QTest::newRow("asked, and asked of the venue since") << u"A"_s << qint64(1) << true << true << false;
        QTest::newRow("asked of another seat") << u"C"_s << qint64(1) << false << false << false;
        QTest::newRow("an entrust this seat does not have") << u"A"_s << qint64(9) << false << false << false;
    }

    void aCancelRequestWaitsInTheBooks()
    {
        QFETCH(QString, askedOf);
        QFETCH(qint64, serial);
        QFETCH(bool, cancelAskedSince);
        QFETCH(bool, honour);
        QFETCH(bool, waiting);
        JournalEvent request = eventOf(JournalEvent::Kind::CancelRequest, serial, u"B"_s);
        request.seq = 1;
        request.ref = askedOf;
        JournalEvent seen = eventOf(JournalEvent::Kind::Seen, 0);
        seen.ref = u"B"_s;
        seen.amount = 1;
        QList<JournalEvent> own{orderEvent(1), eventOf(JournalEvent::Kind::Sent, 1), seen};
        if (cancelAskedSince)
            own.append(eventOf(JournalEvent::Kind::CancelAsked, 1));

        Books live(sample::reference(), Desk::DefaultBalance);
        live.setSeat(u"A"_s);
        QVERIFY(live.apply(own[0]).taken);
        QVERIFY(live.apply(own[1]).taken);
        const Books::Applied applied = live.apply(request);
        QVERIFY(applied.taken);
        QCOMPARE(asksToHonour(applied, serial), honour);
        for (qsizetype i = 2; i < own.size(); ++i)
            QVERIFY(live.apply(own[i]).taken);

        Books replayed(sample::reference(), Desk::DefaultBalance);
        replayed.setSeat(u"A"_s);
        const Books::Replayed replay = replayed.replay(own, {request});
        QVERIFY(replay.unseen.isEmpty());
        QCOMPARE(replay.seqs.value(u"B"_s), qint64(1));
        QCOMPARE(replayed.cancelRequests(), live.cancelRequests());
        QCOMPARE(replayed.cancelRequests().contains(serial), waiting);
    }
};

QTEST_GUILESS_MAIN(tst_Books)
#include "tst_books.moc"
