// The pre-trade risk rules of an asset unit: each refuses what it is for,
// naming itself and its figures, and lets the rest go; the settings file
// sets them unit by unit.

#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/RiskLimits.h"
#include "desksupport.h"
#include "filesizecap.h"
#include "scriptedvenue.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace desk;

using support::ScriptedVenue;

namespace {

const QString Sz = u"000001SZ"_s;
const QString Ic = u"IC1609ZJ"_s;

Order limitOrder(const QString &interCode, Direction direction, qint64 amount, Cents price)
{
    Order order = sampleOrder({u"PriceType=2"_s});
    order.interCode = interCode;
    order.direction = direction;
    order.amount = amount;
    order.price = price;
    return order;
}

// What stands before the order is checked: limits set, orders sent, fills.
using Setup = std::function<void(Desk &, ScriptedVenue &)>;

// Returns a Setup that fills a default-constructed RiskLimits (not RiskLimits::defaults()) through
// set and installs it before running then. Orders sent by then are therefore counted under the new
// limits, which the order-rate row relies on.
Setup limited(std::function<void(RiskLimits &)> set, Setup then = {})
{
    return [=](Desk &desk, ScriptedVenue &venue) {
        RiskLimits limits;
        set(limits);
        desk.setRiskLimits(limits);
        if (then)
            then(desk, venue);
    };
}

} // namespace

// Lets Order travel in a QTest data column; addColumn and QFETCH need the type registered with the
// meta-type system.
Q_DECLARE_METATYPE(desk::Order)

class tst_Risk : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives a setup, an order, the refusal text check must produce (a leading part is
    // enough) and whether confirmation must ask the operator. Each row sets one rule.
    void eachRuleRefusesWithItsFigures_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<Order>("order");
        QTest::addColumn<QString>("refused"); // empty: it goes
        QTest::addColumn<bool>("confirm");    // the operator is asked first
        // Both price-band rows use the same 5 % band. Only fatFingerRefuses differs, turning the
        // breach from a refusal into a question for the operator.
        const auto band = [](bool refuses) {
            return limited([refuses](RiskLimits &l) {
                l.fatFingerPercent = 5;
                l.fatFingerRefuses = refuses;
            });
        };
        // The last price of 000001SZ is 100.00 throughout.
        QTest::newRow("price band: refused") << band(true) << limitOrder(Sz, Direction::Buy, 10, 10600)
                                             << u"price band: 106.00 is more than 5 % from the last price 100.00"_s
                                             << false;
        // With fatFingerRefuses false the 106.00 buy passes the check, yet confirmation is
        // non-empty: the breach is asked about, not refused.
        QTest::newRow("price band: asked") << band(false) << limitOrder(Sz, Direction::Buy, 10, 10600) << QString()
                                           << true;
        // A sell at 95.00 is exactly 5 % under 100.00 and goes, so the band's edge itself counts
        // as inside the band.
        QTest::newRow("price band: within it")
            << band(true) << limitOrder(Sz, Direction::Sell, 10, 9500) << QString() << false;
        // A buy 11 cents above the last price of 100.00 is refused as more than 10 ticks away.
        // This rule is set through fatFingerTicks instead of fatFingerPercent.
        QTest::newRow("price band in ticks")
            << limited([](RiskLimits &l) {
                   l.fatFingerTicks = 10;
                   l.fatFingerRefuses = true;
               })
            << limitOrder(Sz, Direction::Buy, 10, 10011)
            << u"price band: 100.11 is more than 10 ticks from the last price 100.00"_s << false;
        // The two orders sent in the setup fill the limit of 2 per second, so the checked third
        // one is refused. The text counts orders of asset unit 1001, the sample ticket's unit.
        QTest::newRow("order rate")
            << limited([](RiskLimits &l) { l.ordersPerSecond = 2; },
                       [](Desk &d, ScriptedVenue &) {
                           d.send(limitOrder(Sz, Direction::Buy, 1, 9900));
                           d.send(limitOrder(Sz, Direction::Buy, 1, 9900));
                       })
            << limitOrder(Sz, Direction::Buy, 1, 9900)
            << u"order rate: 2 orders of asset unit 1001 in the last second, the limit is 2"_s << false;
        // 10 lots bought and filled plus 6 asked makes 16, one over the limit of 15.
        QTest::newRow("position limit: held")
            << limited([](RiskLimits &l) { l.maxPosition = 15; },
                       [](Desk &d, ScriptedVenue &v) { v.fill(d.send(limitOrder(Sz, Direction::Buy, 10, 10000)), 10, 10000); })
            << limitOrder(Sz, Direction::Buy, 6, 9900)
            << u"position limit: 16 lots of 000001SZ held and working with this order, the limit is 15"_s << false;
        // Here the 10 lots are only sent, never filled, and still count: working orders are added
        // to the position, giving the same 16.
        QTest::newRow("position limit: working")
            << limited([](RiskLimits &l) { l.maxPosition = 15; },
                       [](Desk &d, ScriptedVenue &) { d.send(limitOrder(Sz, Direction::Buy, 10, 9900)); })
            << limitOrder(Sz, Direction::Buy, 6, 9900)
            << u"position limit: 16 lots of 000001SZ held and working"_s << false;
        // A sell of 6 against a working buy of 10 is not added to the buy side, so it passes under
        // the limit of 15.
        QTest::newRow("position limit: the other side is apart")
            << limited([](RiskLimits &l) { l.maxPosition = 15; },
                       [](Desk &d, ScriptedVenue &) { d.send(limitOrder(Sz, Direction::Buy, 10, 9900)); })
            << limitOrder(Sz, Direction::Sell, 6, 10100) << QString() << false;
        // 10 filled lots of a second instrument in the same unit plus 3 of 000001SZ give 13, one
        // over the unit-wide limit of 12.
        QTest::newRow("position limit of the unit")
            << limited([](RiskLimits &l) { l.maxUnitPosition = 12; },
                       [](Desk &d, ScriptedVenue &v) {
                           Order other = limitOrder(u"600571SH"_s, Direction::Buy, 10, 1000);
                           other.stockCode = u"600571"_s;
                           v.fill(d.send(other), 10, 1000);
                       })
            << limitOrder(Sz, Direction::Buy, 3, 9900)
            << u"position limit: 13 lots in asset unit 1001 held and working with this order, the limit is 12"_s
            << false;
        // One IC at 5,000.00 takes 12 % of 1,000,000.00 of value.
        QTest::newRow("margin limit") << limited([](RiskLimits &l) { l.maxMargin = 3000000; })
                                      << limitOrder(Ic, Direction::Buy, 1, 500000)
                                      << u"margin limit: 0.00 in use and frozen and 120000.00 for this order, the "
                                         "limit is 30000.00"_s
                                      << false;
        // Turns selfTrade on and sends a resting sell of 10 at 100.00 first. Being the desk's
        // first order, it is entrust 1, which the refusal texts name.
        const Setup restingSell = limited([](RiskLimits &l) { l.selfTrade = true; },
                                          [](Desk &d, ScriptedVenue &) { d.send(limitOrder(Sz, Direction::Sell, 10, 10000)); });
        // A buy at 100.00 meets that offer exactly and is refused; the text gives the resting
        // order's side, size and price.
        QTest::newRow("self-trade: crossing the desk's own offer")
            << restingSell << limitOrder(Sz, Direction::Buy, 5, 10000)
            << u"self-trade: it would deal with the desk's own entrust 1 (sell 10 at 100.00)"_s << false;
        // A market buy (PriceType=3) carries no price, so it would take any offer and is refused.
        // Only the text up to the serial is compared.
        QTest::newRow("self-trade: a market buy") << restingSell << sampleOrder({u"PriceType=3"_s})
                                                  << u"self-trade: it would deal with the desk's own entrust 1"_s
                                                  << false;
        // One cent under the offer does not cross it, so the order goes.
        QTest::newRow("self-trade: below the offer")
            << restingSell << limitOrder(Sz, Direction::Buy, 5, 9999) << QString() << false;
        // An empty setup leaves the desk's limits as constructed. A 100-lot buy at 109.00, 9 %
        // over the last price, is expected to go.
        QTest::newRow("no rules") << Setup([](Desk &, ScriptedVenue &) {})
                                  << limitOrder(Sz, Direction::Buy, 100, 10900) << QString() << false;
    }

    // Runs one row: a fresh venue and desk, quotes, the row's setup, then check, confirmation and
    // send on the same order, and finally the stores checked against the default balance.
    void eachRuleRefusesWithItsFigures()
    {
        QFETCH(Setup, setup);
        QFETCH(Order, order);
        QFETCH(QString, refused);
        QFETCH(bool, confirm);
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        // Quotes come before the setup so the price band has a last price to measure from and the
        // setup's orders meet a quoted book.
        venue.quote(Sz, 10000);
        venue.quote(Ic, 500000);
        setup(desk, venue);
        const QString said = desk.check(order);
        // An empty expectation demands an empty answer. Otherwise contains lets a row give only
        // the head of the text, as the working-position row does.
        QVERIFY2(refused.isEmpty() ? said.isEmpty() : said.contains(refused), qPrintable(said));
        QCOMPARE(!desk.confirmation(order).isEmpty(), confirm);
        // What the check refuses, sending refuses too, with the same words.
        const qint64 serial = desk.send(order);
        // Dereferenced without a check: send must record every order, a refused one included,
        // under the serial it returns.
        const EntrustRecord &e = *desk.entrusts()->find(serial);
        QCOMPARE(e.status == EntrustStatus::Rejected, !refused.isEmpty());
        // This holds for accepted orders too, where both sides are empty.
        QCOMPARE(e.revokeCause, said);
        // Whatever the row sent, filled or refused, the stores must still agree with
        // Desk::DefaultBalance.
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // Cancels are counted by instrument over the day, journal or not: told
    // at the warning, refused beyond the limit.
    void cancelsAreCountedAndLimited()
    {
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        // Sets a warning at 2 cancels and a limit of 3. The same order is cancelled again and
        // again below, so each request counts, not each order.
        RiskLimits limits;
        limits.cancelsPerInstrument = 3;
        limits.cancelWarning = 2;
        desk.setRiskLimits(limits);
        const qint64 serial = desk.send(limitOrder(Sz, Direction::Buy, 1, 9900));
        // The venue's acknowledgement (Reported, confirm number S1) makes the order cancellable.
        // The spy starts after it, so it counts only what the cancels raise.
        Q_EMIT venue.entrustUpdated(EntrustUpdate{serial, EntrustStatus::Reported, 9900, u"S1"_s, {}, 0});
        QSignalSpy attention(&desk, &Desk::attention);
        QVERIFY(desk.cancel(serial));
        QCOMPARE(attention.size(), 0);
        // The second request reaches the warning count of 2 and raises one attention signal naming
        // the count and the instrument.
        QVERIFY(desk.cancel(serial));
        QCOMPARE(attention.size(), 1);
        QVERIFY2(attention.last().first().toString().contains(u"2 cancels of 000001SZ"_s),
                 qPrintable(attention.last().first().toString()));
        // The third request is still allowed and reaches the limit of 3. The fourth is refused and
        // raises the second signal, the limit text.
        QVERIFY(desk.cancel(serial));
        QVERIFY(!desk.cancel(serial));
        QCOMPARE(attention.size(), 2);
        QVERIFY2(attention.last().first().toString().contains(u"Cancel limit: 3 cancels of 000001SZ"_s),
                 qPrintable(attention.last().first().toString()));
        // The refused request is not counted, and counts are kept per instrument, so IC1609ZJ
        // stays at 0.
        QCOMPARE(desk.cancelsOf(Sz), 3);
        QCOMPARE(desk.cancelsOf(Ic), 0);
    }

    // Cancel all, of an instrument or of the desk; the kill switch cancels
    // all, withdraws what the venue takes later too, and refuses every new
    // order until released.
    void cancelAllAndTheKillSwitch()
    {
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        // acknowledge makes the venue report a serial as Reported with confirm number S<serial>;
        // cancelled makes it report the order ended with nothing dealt.
        const auto acknowledge = [&venue](qint64 serial) {
            Q_EMIT venue.entrustUpdated(EntrustUpdate{serial, EntrustStatus::Reported, 9900, u"S%1"_s.arg(serial), {}, 0});
        };
        const auto cancelled = [&venue](qint64 serial) {
            Q_EMIT venue.entrustUpdated(EntrustUpdate{serial, EntrustStatus::Cancelled, 0, {}, {}, 0});
        };
        const qint64 sz = desk.send(limitOrder(Sz, Direction::Buy, 1, 9900));
        const qint64 ic = desk.send(limitOrder(Ic, Direction::Buy, 1, 500000));
        // waiting is never acknowledged before the switch, yet openCount counts it with the other
        // two.
        const qint64 waiting = desk.send(limitOrder(Sz, Direction::Buy, 2, 9800));
        acknowledge(sz);
        acknowledge(ic);
        QCOMPARE(desk.openCount(), 3);
        // cancelAll returns the serials it asked the venue to cancel. The IC order is asked again
        // while no answer has come, and only the Cancelled report takes it off the list.
        QCOMPARE(desk.cancelAll(Ic), QList<qint64>{ic});
        QCOMPARE(desk.cancelAll(Ic), QList<qint64>{ic}); // asked again: the venue has not answered
        cancelled(ic);
        QCOMPARE(desk.cancelAll(Ic), QList<qint64>{});

        QSignalSpy halted(&desk, &Desk::haltedChanged);
        // Pressing the switch emits haltedChanged once and cancels 000001SZ's acknowledged order,
        // counted as one cancel. The unacknowledged order cannot be cancelled yet.
        desk.setHalted(true);
        QCOMPARE(halted.size(), 1);
        QCOMPARE(desk.cancelsOf(Sz), 1);
        // The one the venue had not taken yet is withdrawn as soon as it does.
        acknowledge(waiting);
        // Its acknowledgement triggers the withdrawal, bringing the count to 2.
        QCOMPARE(desk.cancelsOf(Sz), 2);
        // While halted, check names the kill switch, and send records a new order as Rejected even
        // on the sell side.
        const QString refused = desk.check(limitOrder(Sz, Direction::Buy, 1, 9900));
        QVERIFY2(refused.contains(u"kill switch"_s), qPrintable(refused));
        QCOMPARE(desk.entrusts()->find(desk.send(limitOrder(Sz, Direction::Sell, 1, 9900)))->status,
                 EntrustStatus::Rejected);
        // Releasing the switch emits the signal a second time, and orders pass the check again.
        desk.setHalted(false);
        QCOMPARE(halted.size(), 2);
        QCOMPARE(desk.check(limitOrder(Sz, Direction::Buy, 1, 9900)), QString());
        // The cancels and refusals must leave the stores in agreement with the default balance.
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

    // [risk] for every unit, [risk-ID] over it for one; what cannot be read is named.
    void settingsSetTheRulesUnitByUnit()
    {
        // The writer lives in its own scope, so its QSettings is destroyed and written to the file
        // before the reader opens it.
        QTemporaryDir dir;
        const QString path = dir.filePath(u"pbdesk.ini"_s);
        {
            QSettings write(path, QSettings::IniFormat);
            write.setValue(u"risk/maxPosition"_s, 50);
            write.setValue(u"risk/fatFingerRefuses"_s, u"true"_s);
            // A money value is written as text in currency units and read into cents: 12345.67
            // becomes 1234567.
            write.setValue(u"risk/maxMargin"_s, u"12345.67"_s);
            write.setValue(u"risk-1002/maxPosition"_s, 5);
            // Two values that cannot be taken, the word many and a negative warning count, both in
            // the unit's section.
            write.setValue(u"risk-1002/ordersPerSecond"_s, u"many"_s);
            write.setValue(u"risk-1002/cancelWarning"_s, -1);
        }
        QSettings read(path, QSettings::IniFormat);
        QStringList problems;
        const RiskLimits all = RiskLimits::read(read, u"risk"_s, RiskLimits::defaults(), &problems);
        // The unit's section is read over the result for all units. Keys it leaves out, like
        // maxMargin, come from [risk], and keys neither section sets come from defaults().
        const RiskLimits unit = RiskLimits::read(read, u"risk-1002"_s, all, &problems);
        QCOMPARE(all.maxPosition, 50);
        QCOMPARE(all.maxMargin, 1234567);
        QVERIFY(all.fatFingerRefuses);
        QCOMPARE(all.fatFingerPercent, RiskLimits::defaults().fatFingerPercent);
        QCOMPARE(unit.maxPosition, 5);
        QCOMPARE(unit.maxMargin, 1234567);
        // A value that cannot be read keeps the base value, which here is the default.
        QCOMPARE(unit.ordersPerSecond, RiskLimits::defaults().ordersPerSecond);
        QCOMPARE(unit.cancelWarning, RiskLimits::defaults().cancelWarning);
        // Exactly the two bad values of [risk-1002] are reported, and a report names the section,
        // the key and the text.
        QCOMPARE(problems.size(), 2);
        QVERIFY2(problems.join(u'\n').contains(u"[risk-1002] ordersPerSecond=many"_s), qPrintable(problems.join(u'\n')));
    }

    // The kill switch is journaled: a restart finds it on until released.
    void theKillSwitchHoldsAcrossARestart()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"day.journal"_s);
        // Each restart opens the same journal file with a new Journal, venue and desk. The desk
        // starts fresh, so any halt it shows must come from the journal it is attached to.
        const auto restart = [&](const std::function<void(Desk &)> &then) {
            Journal journal;
            QVERIFY2(desk::openJournal(journal, path), qPrintable(journal.problem()));
            ScriptedVenue venue;
            Desk desk(desk::sample::reference(), &venue);
            desk.attachJournal(&journal);
            then(desk);
        };
        // The first run presses the switch. The second finds it on and refusing, then releases it.
        // The third finds it off and orders passing.
        restart([](Desk &desk) { desk.setHalted(true); });
        restart([](Desk &desk) {
            QVERIFY(desk.isHalted());
            QVERIFY2(desk.check(limitOrder(Sz, Direction::Buy, 1, 9900)).contains(u"kill switch"_s),
                     qPrintable(desk.check(limitOrder(Sz, Direction::Buy, 1, 9900))));
            desk.setHalted(false);
        });
        restart([](Desk &desk) {
            QVERIFY(!desk.isHalted());
            QCOMPARE(desk.check(limitOrder(Sz, Direction::Buy, 1, 9900)), QString());
        });
    }

    // Its cancels pass the day's cancel limit, and are counted.
    void theKillSwitchPassesTheCancelLimit()
    {
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        // Starts from defaults() this time, with one cancel allowed per instrument and a warning
        // count of 0.
        RiskLimits limits = RiskLimits::defaults();
        limits.cancelsPerInstrument = 1;
        limits.cancelWarning = 0;
        desk.setRiskLimits(limits);
        const qint64 first = desk.send(limitOrder(Sz, Direction::Buy, 1, 9900));
        const qint64 second = desk.send(limitOrder(Sz, Direction::Buy, 1, 9800));
        // Both orders are acknowledged, so either could be cancelled.
        venue.acknowledge(first, 9900);
        venue.acknowledge(second, 9800);
        // The first cancel spends the day's only one. The second is refused and never reaches the
        // venue.
        QVERIFY(desk.cancel(first));
        QVERIFY(!desk.cancel(second)); // the limit
        QCOMPARE(venue.cancelled, QList<qint64>{first});
        // The switch cancels the second despite the limit and asks for the first again, which is
        // still open: 1 + 2 = 3 counted.
        desk.setHalted(true);
        QVERIFY(venue.cancelled.contains(second));
        QCOMPARE(desk.cancelsOf(Sz), 3); // the first again, and the second
    }

    // An order still waiting for the disk when the switch is pressed never
    // goes: it ends withdrawn, holding nothing.
    void anOrderWaitingForTheDiskIsWithdrawn()
    {
        // With the flush in the background, send returns before the order is on disk, and the
        // order does not go to the venue until it is written.
        QTemporaryDir folder;
        Journal journal;
        journal.setFlushInBackground(true); // as the program runs it
        QVERIFY(desk::openJournal(journal, folder.filePath(u"day.journal"_s)));
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        desk.attachJournal(&journal);
        const qint64 serial = desk.send(limitOrder(Sz, Direction::Buy, 1, 9900));
        QVERIFY(serial > 0);
        QCOMPARE(desk.waitingForDisk(), 1); // the flush runs on a thread of its own
        // The switch is pressed while the order still waits; QTRY then waits for the background
        // flush to finish.
        desk.setHalted(true);
        QTRY_COMPARE(desk.waitingForDisk(), 0);
        // The order never reached the venue. It ends Cancelled with the kill switch as its cause,
        // and its frozen money is released both on the entrust and on its asset unit's funds.
        QVERIFY(venue.submitted.isEmpty());
        const EntrustRecord &entrust = *desk.entrusts()->find(serial);
        QCOMPARE(entrust.status, EntrustStatus::Cancelled);
        QVERIFY2(entrust.revokeCause.contains(u"kill switch"_s), qPrintable(entrust.revokeCause));
        QCOMPARE(entrust.frozen, 0);
        QCOMPARE(desk.funds()->find(entrust.assetId)->frozen, 0);
    }

    // While the journal cannot write (a full disk, made real), the switch
    // still cancels; what it asked is written once the disk has room.
    void theKillSwitchCancelsWhileTheJournalCannotWrite()
    {
#ifndef Q_OS_LINUX
        // FileSizeCap works through a Linux file size limit, so on other systems the test is
        // skipped rather than passed.
        QSKIP("the file size cap that makes the write fail is Linux's");
#else
        QTemporaryDir folder;
        Journal journal;
        QVERIFY(desk::openJournal(journal, folder.filePath(u"day.journal"_s)));
        ScriptedVenue venue;
        Desk desk(desk::sample::reference(), &venue);
        desk.attachJournal(&journal);
        const qint64 serial = desk.send(limitOrder(Sz, Direction::Buy, 1, 9900));
        // Waits for the order's own journal write before the cap is set, so only later writes
        // fail.
        QTRY_COMPARE(desk.waitingForDisk(), 0);
        venue.acknowledge(serial, 9900);
        {
            // The cap holds for this scope only; after the closing brace, writes can succeed
            // again.
            FileSizeCap full(1);
            QVERIFY(full.isCapped());
            // A plain cancel is refused while writes fail, and the journal reports that it cannot
            // write.
            QVERIFY(!desk.cancel(serial)); // a plain cancel waits for the disk
            QVERIFY(!journal.canWrite());
            // The switch sends the cancel to the venue at once, without waiting for the disk.
            desk.setHalted(true);
            QCOMPARE(venue.cancelled, QList<qint64>{serial});
        }
        // With the cap lifted, the venue ends the order, and QTRY waits for the journal to be able
        // to write again.
        venue.end(serial, 0);
        QTRY_VERIFY(journal.canWrite());
        bool halt = false;
        bool asked = false;
        // The halt and the cancel asked for this serial, both made while the disk was full, must
        // now be among the journal's events.
        for (const JournalEvent &event : journal.events()) {
            halt = halt || event.kind == JournalEvent::Kind::Halt;
            asked = asked || (event.kind == JournalEvent::Kind::CancelAsked && event.serial == serial);
        }
        QVERIFY(halt && asked);
        QCOMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Cancelled);
#endif
    }
};

// Runs without a GUI application; the QTRY macros spin the event loop that the core application
// provides.
QTEST_GUILESS_MAIN(tst_Risk)
#include "tst_risk.moc"
