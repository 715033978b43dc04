// The alerts: every source raises its alert once, with its severity and
// words; the journal keeps them through a restart; warnings and errors count
// as unread until read.

#include "desksupport.h"
#include "scriptedvenue.h"

#include "desk/books/AlertStore.h"
#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/reference/SampleReference.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace desk;
using support::ScriptedVenue;

namespace {

const QString Sz = u"000001SZ"_s;

// Sends a limit buy the venue acknowledges; its serial.
qint64 working(Desk &desk, ScriptedVenue &venue, Cents price = 10000)
{
    // limitBuy(10, price) asks for 10 lots; on a fresh desk the first send gets serial 1, which is
    // why the expected texts below say "Entrust 1".
    const qint64 serial = desk.send(limitBuy(10, price));
    // Acknowledging at the order's own price leaves it working at that price, so a later fill can
    // be judged against it: 10000 cents reads as 100.00.
    venue.acknowledge(serial, price);
    return serial;
}

using Action = std::function<void(Desk &, ScriptedVenue &)>;

// Counts alerts that match both source and severity, so a repeated alert gives 2 or more and fails
// the test's check for exactly 1.
int countOf(const AlertStore &alerts, AlertSource source, AlertSeverity severity)
{
    int n = 0;
    for (const Alert &alert : alerts.alerts())
        n += alert.source == source && alert.severity == severity ? 1 : 0;
    return n;
}

} // namespace

// QTest data columns need these types registered as metatypes: the std::function action and both
// alert enums.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(desk::AlertSource)
Q_DECLARE_METATYPE(desk::AlertSeverity)

class tst_Alerts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachSourceRaisesItsAlertOnce_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<AlertSource>("source");
        QTest::addColumn<AlertSeverity>("severity");
        QTest::addColumn<QString>("words");
        // The venue refuses serial 1 outright, which the row expects as an Error from the Venue.
        QTest::newRow("the venue refuses an order")
            << Action([](Desk &d, ScriptedVenue &v) { v.reject(d.send(limitBuy(10, 10000)), u"no such account"_s); })
            << AlertSource::Venue << AlertSeverity::Error << u"Entrust 1 refused by the venue: no such account"_s;
        QTest::newRow("a cancel refused")
            << Action([](Desk &d, ScriptedVenue &v) {
                   const qint64 serial = working(d, v);
                   // A note on an order that is already working is expected as a Warning that
                   // quotes the venue's words after "Entrust 1:".
                   Q_EMIT v.noted(serial, u"too late to cancel"_s, 0);
               })
            << AlertSource::Venue << AlertSeverity::Warning << u"Entrust 1: too late to cancel"_s;
        // 2 lots dealt at 10010, that is 100.10, on a buy limited to 10000, that is 100.00, is
        // outside its price and raises a Fill warning.
        QTest::newRow("a fill outside the order's price")
            << Action([](Desk &d, ScriptedVenue &v) { v.fill(working(d, v), 2, 10010); }) << AlertSource::Fill
            << AlertSeverity::Warning << u"Entrust 1 dealt 2 at 100.10, outside its price 100.00"_s;
        QTest::newRow("a fill the venue cancels")
            << Action([](Desk &d, ScriptedVenue &v) {
                   const qint64 serial = working(d, v);
                   v.fill(serial, 2, 10000);
                   // The replacement fill carries zeros, and the expected text reports it as the
                   // venue cancelling D1-1, the 2 lots at 100.00.
                   Q_EMIT v.fillCorrected(serial, u"D1-1"_s, Fill{serial, u"D1-2"_s, 0, 0, 0}, u"bust"_s);
               })
            << AlertSource::Fill << AlertSeverity::Warning << u"the venue cancelled fill D1-1 of 2 at 100.00"_s;
        // Serial 77 was never sent, so the desk cannot match the fill and reports it as "Not
        // taken".
        QTest::newRow("a report the desk cannot match")
            << Action([](Desk &, ScriptedVenue &v) { v.fill(77, 1, 10000); }) << AlertSource::Report
            << AlertSeverity::Warning << u"Not taken: a fill for entrust 77"_s;
        QTest::newRow("the line drops")
            << Action([](Desk &, ScriptedVenue &v) {
                   v.setRunning(true);
                   v.setRunning(false);
                   // Running is set to false a second time, and the row still expects exactly one
                   // drop alert.
                   v.setRunning(false);
               })
            << AlertSource::Line << AlertSeverity::Error << u"The line to venue scripted dropped"_s;
        QTest::newRow("the line is back")
            << Action([](Desk &, ScriptedVenue &v) {
                   v.setRunning(true);
                   v.setRunning(false);
                   v.setRunning(true);
                   // The repeated true must not add a second "is up" alert.
                   v.setRunning(true);
               })
            << AlertSource::Line << AlertSeverity::Info << u"The line to venue scripted is up"_s;
        QTest::newRow("connecting fails, again and again")
            << Action([](Desk &, ScriptedVenue &v) {
                   // Three identical failures must give one Error alert, not three.
                   for (int i = 0; i < 3; ++i)
                       Q_EMIT v.connectFailed(u"connection refused"_s);
               })
            << AlertSource::Line << AlertSeverity::Error << u"Cannot connect to venue scripted: connection refused"_s;
        QTest::newRow("a risk rule refuses")
            << Action([](Desk &d, ScriptedVenue &) {
                   RiskLimits limits;
                   // A position limit of 5 against a buy of 10 lots means the desk refuses the
                   // order itself, before the venue sees it, and the serial is still 1.
                   limits.maxPosition = 5;
                   d.setRiskLimits(limits);
                   d.send(limitBuy(10, 10000));
               })
            << AlertSource::Risk << AlertSeverity::Warning
            << u"Entrust 1 refused by the desk: position limit: 10 lots of 000001SZ"_s;
        QTest::newRow("cancels near the limit")
            << Action([](Desk &d, ScriptedVenue &v) {
                   RiskLimits limits;
                   limits.cancelsPerInstrument = 5;
                   // With cancelWarning at 1 the very first cancel already warns, far below the
                   // limit of 5.
                   limits.cancelWarning = 1;
                   d.setRiskLimits(limits);
                   d.cancel(working(d, v));
               })
            << AlertSource::Risk << AlertSeverity::Warning << u"1 cancels of 000001SZ asked today"_s;
        QTest::newRow("quotes stop with entrusts open")
            << Action([](Desk &d, ScriptedVenue &v) {
                   // Quotes count as stale after 5000 ms of silence, and only while an entrust on
                   // the instrument is open.
                   d.setStaleQuoteAfter(5000);
                   v.quote(Sz, 10000);
                   working(d, v);
                   const qint64 now = QDateTime::currentMSecsSinceEpoch();
                   d.checkQuotes(now + 1000); // not yet
                   // 6000 ms is past the 5000 ms threshold; the text is checked with contains, so
                   // the few ms between the quote and now do not matter.
                   d.checkQuotes(now + 6000);
                   d.checkQuotes(now + 9000); // told already
               })
            << AlertSource::Quotes << AlertSeverity::Warning << u"No quote of 000001SZ for 6 s"_s;
    }

    // Each row builds its own venue and desk, so serials start again at 1 and earlier rows leave
    // no alerts behind.
    void eachSourceRaisesItsAlertOnce()
    {
        QFETCH(Action, action);
        QFETCH(AlertSource, source);
        QFETCH(AlertSeverity, severity);
        QFETCH(QString, words);
        ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        action(desk, venue);
        QCOMPARE(countOf(*desk.alerts(), source, severity), 1);
        // The count above is 1, so find_if finds an alert and the iterator is not end.
        const auto it = std::find_if(desk.alerts()->alerts().cbegin(), desk.alerts()->alerts().cend(),
                                     [&](const Alert &a) { return a.source == source && a.severity == severity; });
        // On a mismatch the alert's actual text is printed.
        QVERIFY2(it->text.contains(words), qPrintable(it->text));
        QVERIFY(it->at.isValid());
        // Warnings and errors wait to be read; news that things are well does not.
        const auto unread = std::count_if(desk.alerts()->alerts().cbegin(), desk.alerts()->alerts().cend(),
                                          [](const Alert &a) { return a.severity != AlertSeverity::Info; });
        // The unread count must equal the number of non-Info alerts, whatever else the action
        // raised.
        QCOMPARE(desk.alerts()->unreadCount(), int(unread));
    }

    // Quotes that keep coming, or come back, raise nothing more; an
    // instrument with nothing open is not watched.
    void quotesThatMoveAreNotStale()
    {
        ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        desk.setStaleQuoteAfter(5000);
        venue.quote(Sz, 10000);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Nothing is open yet, so even 60 s of silence raises nothing.
        desk.checkQuotes(now + 60000); // nothing open
        working(desk, venue);
        desk.checkQuotes(now + 1000);
        venue.quote(Sz, 10001);
        // The offset uses the clock read after the new quote, so it counts from that quote: 4000
        // ms is still under 5000.
        desk.checkQuotes(QDateTime::currentMSecsSinceEpoch() + 4000);
        QCOMPARE(desk.alerts()->rowCount(), 0);
        // 6000 ms after the last quote is past the threshold, which gives the first alert.
        desk.checkQuotes(QDateTime::currentMSecsSinceEpoch() + 6000);
        QCOMPARE(desk.alerts()->rowCount(), 1);
        venue.quote(Sz, 10002); // moves again: a later stop is told again
        desk.checkQuotes(QDateTime::currentMSecsSinceEpoch() + 6000);
        QCOMPARE(desk.alerts()->rowCount(), 2);
    }

    // A journal that cannot be opened is an error alert, raised once.
    void aJournalProblemIsAnAlert()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(u"file"_s);
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        Journal journal;
        // The path puts the journal under a plain file, not a directory, so opening it must fail.
        QVERIFY(!openJournal(journal, blocker + u"/day.journal"_s));
        ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        // Attaching the journal that failed to open is expected to raise one Journal error.
        desk.attachJournal(&journal);
        QCOMPARE(countOf(*desk.alerts(), AlertSource::Journal, AlertSeverity::Error), 1);
        // It is the only alert, so it is the first one.
        QVERIFY(desk.alerts()->alerts().constFirst().text.startsWith(u"Journal: "_s));
    }

    // Alerts are events of the day: a restart replays them, as read, in the
    // same order with the same words and times.
    void theJournalKeepsThem()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"day.journal"_s);
        QList<Alert> before;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path));
            ScriptedVenue venue;
            Desk desk(sample::reference(), &venue);
            desk.attachJournal(&journal);
            venue.reject(desk.send(limitBuy(10, 10000)), u"closed"_s);
            // 10050 on a buy limited to 10000 is a fill outside its price, which is a Warning.
            venue.fill(working(desk, venue), 1, 10050);
            desk.setHalted(true);
            desk.setHalted(false);
            before = desk.alerts()->alerts();
            // Four alerts but only three unread, so exactly one of them is Info.
            QCOMPARE(before.size(), 4);
            QCOMPARE(desk.alerts()->unreadCount(), 3);
        }
        Journal journal;
        QVERIFY(openJournal(journal, path));
        ScriptedVenue venue;
        Desk desk(sample::reference(), &venue);
        // Attaching the reopened journal replays its alerts into the new desk's store.
        desk.attachJournal(&journal);
        const QList<Alert> &after = desk.alerts()->alerts();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            QCOMPARE(after[i].text, before[i].text);
            QCOMPARE(after[i].source, before[i].source);
            QCOMPARE(after[i].severity, before[i].severity);
            QCOMPARE(after[i].serial, before[i].serial);
            // Times are compared as ms since the epoch.
            QCOMPARE(after[i].at.toMSecsSinceEpoch(), before[i].at.toMSecsSinceEpoch());
        }
        // Replayed alerts come in as read.
        QCOMPARE(desk.alerts()->unreadCount(), 0);
    }

    // The table the views show: newest first, its fields by name, and the
    // count of unread warnings and errors.
    void theStoreShowsNewestFirst()
    {
        AlertStore store;
        const QDateTime at(QDate(2026, 12, 14), QTime(9, 30, 5));
        store.add({at, AlertSeverity::Info, AlertSource::Line, 0, u"up"_s});
        // This alert comes one second later, at 09:30:06, so with newest first it is row 0.
        store.add({at.addSecs(1), AlertSeverity::Error, AlertSource::Venue, 12, u"refused"_s});
        QStringList headers;
        for (int c = 0; c < store.columnCount(); ++c)
            headers << store.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{u"AlertTime"_s, u"Severity"_s, u"Source"_s, u"Serial"_s, u"Text"_s}));
        const auto text = [&](int row, int column) { return store.index(row, column).data(Qt::EditRole).toString(); };
        QCOMPARE(text(0, AlertStore::Time), u"09:30:06"_s);
        QCOMPARE(text(0, AlertStore::Severity), u"Error"_s);
        QCOMPARE(text(0, AlertStore::Source), u"Venue"_s);
        QCOMPARE(text(0, AlertStore::Serial), u"12"_s);
        // Serial 0 shows as an empty cell, not "0".
        QCOMPARE(text(1, AlertStore::Serial), QString());
        QCOMPARE(text(1, AlertStore::Text), u"up"_s);
        // Only the Error counts; the Info alert is never unread.
        QCOMPARE(store.unreadCount(), 1);
        store.markAllRead();
        QCOMPARE(store.unreadCount(), 0);
        // Added with true, the warning comes in already read, so the count stays 0.
        store.add({at, AlertSeverity::Warning, AlertSource::Quotes, 0, u"stale"_s}, true);
        QCOMPARE(store.unreadCount(), 0);
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(tst_Alerts)
#include "tst_alerts.moc"
