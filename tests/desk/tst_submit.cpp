// The one place a send is decided: the desk answers each order the operator
// submits (sent, refused and why, a question first, or not written), and what
// its books hold afterwards agrees with the answer. Every screen only shows it.

#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Money.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "filesizecap.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QString Sz = u"000001SZ"_s;
constexpr Cents PoorBalance = 1000; // a balance of 10.00: too little for any order of the sample

// What the desk is like when the order comes.
enum class Situation {
    Ready,           // the venue running, no journal, no risk rule
    VenueAway,       // the venue stopped
    JournalUnopened, // a journal that could not be opened
    DiskFull,        // a journal whose next write fails
    KillSwitch,      // halted
    BandRefuses,     // a limit 5 % from the last price is refused
    BandAsks,        // ... or asked about
    Poor,            // too little money
};

// A resting order: a limit buy at the day's lower limit, below every offer,
// 10 % below the last price.
const QStringList Resting = {u"PriceType=2"_s, u"Price={down}"_s};

} // namespace

class tst_Submit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        m_cap.reset(); // whatever a failed test left capped
    }

    void theDeskAnswersEveryOrder_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<QStringList>("changes"); // to the sample order, "Field=value"
        QTest::addColumn<bool>("confirm");        // the operator's answer to a question
        QTest::addColumn<QString>("question");    // asked first; empty: none
        QTest::addColumn<SendResult::Outcome>("outcome");
        QTest::addColumn<QString>("text"); // {up}, {down}, {last}, {needed}, {journal}: as the desk has them
        using Outcome = SendResult::Outcome;
        const QString band = u"the price {down} is {away} from the last price {last} ({percent} %): send it?"_s;

        QTest::newRow("sent") << Situation::Ready << Resting << false << QString() << Outcome::Sent << QString();
        QTest::newRow("refused: the venue is not connected") << Situation::VenueAway << Resting << false << QString()
                                                             << Outcome::Refused << u"the venue is not connected"_s;
        QTest::newRow("refused: an invalid order") << Situation::Ready << QStringList{u"MM=W"_s} << false << QString()
                                                   << Outcome::Refused << u"no direction chosen: Buy or Sale"_s;
        QTest::newRow("refused: beyond today's limits")
            << Situation::Ready << QStringList{u"PriceType=2"_s, u"Price={up}+1"_s} << false << QString()
            << Outcome::Refused << u"the price {up}+1 is outside today's limits {down} to {up}"_s;
        QTest::newRow("refused: nothing held to close")
            << Situation::Ready << QStringList{u"MM=Sale"_s, u"KP=Close"_s} << false << QString() << Outcome::Refused
            << u"not enough long position to close: 0 available"_s;
        QTest::newRow("refused: not enough funds")
            << Situation::Poor << Resting << false << QString() << Outcome::Refused
            << u"not enough funds: {needed} needed, 10.00 available"_s;
        QTest::newRow("refused: the kill switch is on")
            << Situation::KillSwitch << Resting << false << QString() << Outcome::Refused
            << u"the kill switch is on: no new orders until it is released"_s;
        QTest::newRow("refused: the price band")
            << Situation::BandRefuses << Resting << false << QString() << Outcome::Refused
            << u"price band: {down} is more than 5 % from the last price {last}"_s;
        QTest::newRow("refused: the journal cannot be opened")
            << Situation::JournalUnopened << Resting << false << QString() << Outcome::Refused << u"{journal}"_s;
        QTest::newRow("asked about the price band, then confirmed")
            << Situation::BandAsks << Resting << true << band << Outcome::Sent << QString();
        QTest::newRow("asked about the price band, not confirmed")
            << Situation::BandAsks << Resting << false << band << Outcome::AskFirst << band;
        QTest::newRow("not asked about an order refused anyway")
            << Situation::BandAsks << Resting + QStringList{u"MM=W"_s} << false << QString() << Outcome::Refused
            << u"no direction chosen: Buy or Sale"_s;
        QTest::newRow("not written: the disk is full")
            << Situation::DiskFull << Resting << false << QString() << Outcome::NotWritten << u"{journal}"_s;
    }

    void theDeskAnswersEveryOrder()
    {
        QFETCH(Situation, situation);
        QFETCH(QStringList, changes);
        QFETCH(bool, confirm);
        QFETCH(QString, question);
        QFETCH(SendResult::Outcome, outcome);
        QFETCH(QString, text);
#ifndef Q_OS_LINUX
        if (situation == Situation::DiskFull)
            QSKIP("the file size cap that makes the write fail is Linux's");
#endif
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Journal journal; // outlives the desk
        const ReferenceData reference = sample::reference();
        SimVenue venue(reference, 7);
        venue.setQuoteRate(0);
        const Cents balance = situation == Situation::Poor ? PoorBalance : Desk::DefaultBalance;
        Desk desk(reference, &venue, balance);
        if (situation == Situation::JournalUnopened) {
            // Its folder runs through a file.
            QFile file(folder.filePath(u"file"_s));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
            file.close();
            QVERIFY(!desk::openJournal(journal, folder.filePath(u"file/day.journal"_s)));
            desk.attachJournal(&journal);
        } else if (situation == Situation::DiskFull) {
            QVERIFY(desk::openJournal(journal, folder.filePath(u"day.journal"_s)));
            desk.attachJournal(&journal);
        }
        venue.start();
        if (situation == Situation::VenueAway)
            venue.stop();
        if (situation == Situation::KillSwitch)
            desk.setHalted(true);
        if (situation == Situation::BandRefuses || situation == Situation::BandAsks) {
            RiskLimits limits;
            limits.fatFingerPercent = 5;
            limits.fatFingerRefuses = situation == Situation::BandRefuses;
            desk.setRiskLimits(limits);
        }

        const Quote *quote = desk.quotes()->find(Sz);
        QVERIFY(quote && quote->limitDown > 0 && quote->last > 0);
        const Cents away = quote->last - quote->limitDown;
        const auto filled = [&](QString line) {
            return line.replace(u"{up}+1"_s, centsText(quote->limitUp + 1))
                .replace(u"{up}"_s, centsText(quote->limitUp))
                .replace(u"{down}"_s, centsText(quote->limitDown))
                .replace(u"{last}"_s, centsText(quote->last))
                .replace(u"{away}"_s, centsText(away))
                .replace(u"{percent}"_s, QString::number(double(away) * 100.0 / double(quote->last), 'f', 1))
                .replace(u"{needed}"_s, centsText(money::freeze(reference.instrument(Sz)->terms, Direction::Buy,
                                                                OpenClose::Open, 10, quote->limitDown)))
                .replace(u"{journal}"_s, journal.problem());
        };
        QStringList filledChanges;
        for (const QString &change : std::as_const(changes))
            filledChanges << filled(change);
        const Order order = sampleOrder(filledChanges);

        if (situation == Situation::DiskFull) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^journal: cannot write the journal "_s));
            m_cap.emplace(1);
            QVERIFY(m_cap->isCapped());
        }
        SendResult answer = desk.submit(order);
        m_cap.reset();
        if (!question.isEmpty()) {
            QCOMPARE(answer.outcome, SendResult::Outcome::AskFirst);
            QCOMPARE(answer.text, filled(question));
            QCOMPARE(answer.serial, qint64(0));
            QCOMPARE(desk.entrusts()->rowCount(), 0); // nothing goes while the operator thinks
            if (confirm)
                answer = desk.submit(order, true);
        }

        QCOMPARE(answer.outcome, outcome);
        if (outcome == SendResult::Outcome::Sent) {
            // One entrust, the order as it was given, working at the venue
            // and holding its money.
            QCOMPARE(answer.text, QString());
            QCOMPARE(desk.entrusts()->rowCount(), 1);
            const EntrustRecord &entrust = desk.entrusts()->record(0);
            QCOMPARE(answer.serial, entrust.serial);
            QCOMPARE(entrust.interCode, order.interCode);
            QCOMPARE(entrust.direction, order.direction);
            QCOMPARE(entrust.amount, order.amount);
            QCOMPARE(entrust.price, order.price);
            QCOMPARE(entrust.status, EntrustStatus::Reported);
            QCOMPARE(venue.openOrderCount(), 1);
            QVERIFY(desk.funds()->find(order.assetId)->frozen > 0);
        } else {
            // Nothing in the books, nothing at the venue, nothing held.
            if (situation == Situation::JournalUnopened || situation == Situation::DiskFull)
                QVERIFY2(!journal.problem().isEmpty(), "the journal has no problem to tell");
            QCOMPARE(answer.text, filled(text));
            QCOMPARE(answer.serial, qint64(0));
            QCOMPARE(desk.entrusts()->rowCount(), 0);
            QCOMPARE(venue.openOrderCount(), 0);
            QCOMPARE(desk.funds()->find(order.assetId)->frozen, Cents(0));
        }
        const QString disagreement = storeDisagreement(desk, balance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
    }

private:
    std::optional<FileSizeCap> m_cap;
};

QTEST_GUILESS_MAIN(tst_Submit)
#include "tst_submit.moc"
