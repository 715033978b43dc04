// The day's journal in process: a day replayed gives the stores back field
// for field, the embedded venue picks up its resting orders, a new day
// carries over the last close, and a journal that cannot be opened or
// written stops the desk from sending while losing nothing.

#include "desk/engine/Desk.h"
#include "desk/journal/DayJournal.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Money.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "filesizecap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

const QString Sz = u"000001SZ"_s;
const QString Profile = u"desk1"_s;

// What a replay must give back of an entrust or fill row: every field the
// desk keeps, the times to the millisecond.
struct RecordField {
    const char *name;
    QVariant (*value)(const EntrustRecord &);
};
// clang-format off
const RecordField kRecordFields[] = {
    {"serial",          [](const EntrustRecord &r) { return QVariant(r.serial); }},
    {"status",          [](const EntrustRecord &r) { return QVariant(codeText(r.status)); }},
    {"productId",       [](const EntrustRecord &r) { return QVariant(r.productId); }},
    {"assetId",         [](const EntrustRecord &r) { return QVariant(r.assetId); }},
    {"interCode",       [](const EntrustRecord &r) { return QVariant(r.interCode); }},
    {"marketNo",        [](const EntrustRecord &r) { return QVariant(r.marketNo); }},
    {"stockCode",       [](const EntrustRecord &r) { return QVariant(r.stockCode); }},
    {"direction",       [](const EntrustRecord &r) { return QVariant(codeText(r.direction)); }},
    {"openClose",       [](const EntrustRecord &r) { return QVariant(codeText(r.openClose)); }},
    {"investType",      [](const EntrustRecord &r) { return QVariant(r.investType); }},
    {"priceType",       [](const EntrustRecord &r) { return QVariant(r.priceType); }},
    {"price",           [](const EntrustRecord &r) { return QVariant(r.price); }},
    {"amount",          [](const EntrustRecord &r) { return QVariant(r.amount); }},
    {"frozen",          [](const EntrustRecord &r) { return QVariant(r.frozen); }},
    {"freezePrice",     [](const EntrustRecord &r) { return QVariant(r.freezePrice); }},
    {"heldBack",        [](const EntrustRecord &r) { return QVariant(r.heldBack); }},
    {"entrustTime",     [](const EntrustRecord &r) { return QVariant(r.entrustTime); }},
    {"reportTime",      [](const EntrustRecord &r) { return QVariant(r.reportTime); }},
    {"confirmTime",     [](const EntrustRecord &r) { return QVariant(r.confirmTime); }},
    {"firstDealTime",   [](const EntrustRecord &r) { return QVariant(r.firstDealTime); }},
    {"updated",         [](const EntrustRecord &r) { return QVariant(r.updated); }},
    {"dealtAmount",     [](const EntrustRecord &r) { return QVariant(r.dealtAmount); }},
    {"dealtBalance",    [](const EntrustRecord &r) { return QVariant(r.dealtBalance); }},
    {"dealCount",       [](const EntrustRecord &r) { return QVariant(r.dealCount); }},
    {"cancelledAmount", [](const EntrustRecord &r) { return QVariant(r.cancelledAmount); }},
    {"revokeCause",     [](const EntrustRecord &r) { return QVariant(r.revokeCause); }},
    {"confirmNo",       [](const EntrustRecord &r) { return QVariant(r.confirmNo); }},
    {"clientId",        [](const EntrustRecord &r) { return QVariant(r.clientId); }},
    {"dealNo",          [](const EntrustRecord &r) { return QVariant(r.dealNo); }},
    {"dealId",          [](const EntrustRecord &r) { return QVariant(r.dealId); }},
    {"dealAmount",      [](const EntrustRecord &r) { return QVariant(r.dealAmount); }},
    {"dealPrice",       [](const EntrustRecord &r) { return QVariant(r.dealPrice); }},
};
// clang-format on

QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime time = value.toDateTime();
        return time.isValid() ? time.toString(Qt::ISODateWithMs) : u"(none)"_s;
    }
    return u"\""_s + value.toString() + u'"';
}

// The desk's stores as they stand, kept past the desk.
struct Snapshot {
    QList<EntrustRecord> entrusts;
    QList<EntrustRecord> deals;
    QList<PositionStore::Position> positions;
    QList<FundStore::Fund> funds;

    static Snapshot of(const Desk &desk)
    {
        return {desk.entrusts()->records(), desk.deals()->records(), desk.positions()->positions(),
                desk.funds()->funds()};
    }
};

QString rowsDifference(const char *what, const QList<EntrustRecord> &live, const QList<EntrustRecord> &replayed)
{
    if (live.size() != replayed.size())
        return u"%1: %2 rows live, %3 replayed"_s.arg(QLatin1StringView(what)).arg(live.size()).arg(replayed.size());
    for (qsizetype row = 0; row < live.size(); ++row)
        for (const RecordField &field : kRecordFields)
            if (const QVariant a = field.value(live[row]), b = field.value(replayed[row]); a != b)
                return u"%1 row %2 (serial %3): %4 is %5 live, %6 replayed"_s.arg(QLatin1StringView(what))
                    .arg(row)
                    .arg(live[row].serial)
                    .arg(QLatin1StringView(field.name), valueText(a), valueText(b));
    return {};
}

// The first way two desks' stores differ, or empty. Positions' last prices
// are the market's, not the journal's, and are left out.
QString booksDifference(const Snapshot &live, const Snapshot &replayed)
{
    if (QString rows = rowsDifference("entrust", live.entrusts, replayed.entrusts); !rows.isEmpty())
        return rows;
    if (QString rows = rowsDifference("deal", live.deals, replayed.deals); !rows.isEmpty())
        return rows;
    if (live.positions.size() != replayed.positions.size())
        return u"%1 positions live, %2 replayed"_s.arg(live.positions.size()).arg(replayed.positions.size());
    for (qsizetype i = 0; i < live.positions.size(); ++i) {
        const PositionStore::Position &a = live.positions[i];
        const PositionStore::Position &b = replayed.positions[i];
        if (!(a.key == b.key) || a.amount != b.amount || a.available != b.available || a.averagePrice != b.averagePrice)
            return u"position %1 %2/%3: %4 (%5 available) at %6 live, %7/%8 %9 (%10 available) at %11 replayed"_s
                .arg(a.key.assetId, a.key.interCode, codeText(a.key.side))
                .arg(a.amount)
                .arg(a.available)
                .arg(a.averagePrice, 0, 'f', 6)
                .arg(b.key.interCode, codeText(b.key.side))
                .arg(b.amount)
                .arg(b.available)
                .arg(b.averagePrice, 0, 'f', 6);
    }
    if (live.funds.size() != replayed.funds.size())
        return u"%1 funds live, %2 replayed"_s.arg(live.funds.size()).arg(replayed.funds.size());
    for (qsizetype i = 0; i < live.funds.size(); ++i) {
        const FundStore::Fund &a = live.funds[i];
        const FundStore::Fund &b = replayed.funds[i];
        if (a.assetId != b.assetId || a.balance != b.balance || a.frozen != b.frozen)
            return u"funds of %1: %2 (%3 frozen) live, %4 (%5 frozen) replayed"_s.arg(a.assetId)
                .arg(a.balance)
                .arg(a.frozen)
                .arg(b.balance)
                .arg(b.frozen);
    }
    return {};
}

int openEntrusts(const Desk &desk)
{
    int count = 0;
    for (const EntrustRecord &e : desk.entrusts()->records())
        count += isFinal(e.status) ? 0 : 1;
    return count;
}

QSet<QString> dealIds(const Desk &desk)
{
    QSet<QString> ids;
    for (const EntrustRecord &deal : desk.deals()->records())
        ids.insert(deal.dealId);
    return ids;
}

// A limit buy of the ticket's instrument three ticks under the last price:
// nothing on offer reaches it, so it rests.
Order restingBuy(const SimVenue &venue, qint64 amount = 5)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.amount = amount;
    o.price = venue.quote(Sz).last - 3;
    return o;
}

// A limit buy at the best offer's price for 5 lots more than it holds: it
// deals the offer and the rest works.
Order partlyDealing(const SimVenue &venue)
{
    Order o = sampleOrder({u"PriceType=2"_s});
    o.price = venue.quote(Sz).sell[0].price;
    o.amount = venue.quote(Sz).sell[0].volume + 5;
    return o;
}

// Moves the market until the entrust has ended; false if it never does.
bool advanceUntilEnded(const Desk &desk, SimVenue &venue, qint64 serial)
{
    for (int i = 0; i < 20000 && !isFinal(desk.entrusts()->find(serial)->status); ++i)
        venue.advance();
    return isFinal(desk.entrusts()->find(serial)->status);
}

// A short day on the journal: a buy that deals and one that rests.
void tradeADay(Journal &journal, quint32 seed)
{
    const ReferenceData reference = sample::reference();
    SimVenue venue(reference, seed);
    venue.setQuoteRate(0);
    Desk desk(reference, &venue);
    desk.attachJournal(&journal);
    venue.publishQuotes();
    Order dealing = sampleOrder();
    dealing.amount = venue.quote(Sz).sell[0].volume;
    QCOMPARE(desk.entrusts()->find(desk.send(dealing))->status, EntrustStatus::Dealt);
    QCOMPARE(desk.entrusts()->find(desk.send(restingBuy(venue)))->status, EntrustStatus::Reported);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes, qint64 at = 0)
{
    QFile file(path); // made if missing; the bytes before and after are kept
    return file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(bytes) == bytes.size();
}

// A SQLite database without a table, its PRAGMA user_version set, byte for
// byte: the 100-byte file header, then the rest of page 1, an empty b-tree.
QByteArray emptyDatabase(quint8 userVersion)
{
    struct Part {
        int offset;
        QByteArray bytes;
    };
    // clang-format off
    const Part parts[] = {
        {0,   QByteArray("SQLite format 3", 16)},        // the magic string, with its 0
        {16,  QByteArray("\x10\x00\x01\x01\x00\x40\x20\x20", 8)}, // 4096-byte pages, versions, payload fractions
        {24,  QByteArray("\x00\x00\x00\x01", 4)},        // file change counter
        {28,  QByteArray("\x00\x00\x00\x01", 4)},        // size in pages
        {60,  QByteArray("\x00\x00\x00", 3) + char(userVersion)},
        {92,  QByteArray("\x00\x00\x00\x01", 4)},        // version-valid-for: the change counter
        {96,  QByteArray("\x00\x2e\x63\x01", 4)},        // the SQLite that wrote it, 3.40.1
        {100, QByteArray("\x0d\x00\x00\x00\x00\x10\x00\x00", 8)}, // a leaf table page, no cells
    };
    // clang-format on
    QByteArray file(4096, '\0');
    for (const Part &part : parts)
        file.replace(part.offset, part.bytes.size(), part.bytes);
    return file;
}

// A venue that takes orders and never answers, like one that went down with
// the desk before it could.
class SilentVenue final : public Venue {
public:
    QString name() const override { return u"silent"_s; }
    bool isRunning() const override { return true; }
    void submit(qint64, const Order &) override {}
    void cancel(qint64) override {}
};

// A journal file that cannot be opened, and what, if anything, puts it right.
struct Fault {
    QString path;
    std::unique_ptr<Journal> holder; // another instance holding it open
    std::function<void()> remedy;    // none for a file that is to be kept as it is
};
using MakeFault = std::function<void(const QString &folder, Fault *fault)>;

// The ways a journal cannot be opened, each made in folder.
void folderThroughAFile(const QString &folder, Fault *fault)
{
    const QString blocker = QDir(folder).filePath(u"journals"_s);
    QVERIFY(writeBytes(blocker, "a file where a folder must go"));
    fault->path = journalPath(blocker, Profile, QDate(2026, 3, 11));
    fault->remedy = [blocker] { QVERIFY(QFile::remove(blocker)); };
}

void openInAnotherInstance(const QString &folder, Fault *fault)
{
    fault->path = QDir(folder).filePath(u"day.journal"_s);
    fault->holder = std::make_unique<Journal>();
    QVERIFY(openJournal(*fault->holder, fault->path));
    tradeADay(*fault->holder, 3);
    fault->remedy = [fault] { fault->holder.reset(); };
}

void notADatabase(const QString &folder, Fault *fault)
{
    fault->path = QDir(folder).filePath(u"day.journal"_s);
    QByteArray garbage(8192, '\0');
    QRandomGenerator bytes(11);
    for (char &byte : garbage)
        byte = char(bytes.bounded(256));
    QVERIFY(writeBytes(fault->path, garbage));
}

void aDayWritten(const QString &path)
{
    Journal journal;
    QVERIFY(openJournal(journal, path));
    tradeADay(journal, 3);
}

void damagedPage(const QString &folder, Fault *fault)
{
    fault->path = QDir(folder).filePath(u"day.journal"_s);
    aDayWritten(fault->path);
    // Page 3, the meta table's, overwritten: only the check reads it when opening.
    QVERIFY(writeBytes(fault->path, QByteArray(4096, '\xff'), 2 * 4096));
}

void otherVersion(const QString &folder, Fault *fault)
{
    fault->path = QDir(folder).filePath(u"day.journal"_s);
    aDayWritten(fault->path);
    // PRAGMA user_version: the header's four bytes at 60, big-endian.
    QVERIFY(writeBytes(fault->path, QByteArray("\0\0\0\x63", 4), 60));
}

void emptyDatabaseOfOtherVersion(const QString &folder, Fault *fault)
{
    fault->path = QDir(folder).filePath(u"day.journal"_s);
    QVERIFY(writeBytes(fault->path, emptyDatabase(99)));
}

} // namespace

class tst_Journal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
#ifdef Q_OS_LINUX
        m_cap.reset(); // whatever a failed test left capped
#endif
    }

    void replayGivesTheStoresBack_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 5") << 5u;
        QTest::newRow("seed 90210") << 90210u;
    }

    // A seeded day, then the desk goes as a crash leaves it (the file just
    // closed) and a fresh desk and venue take up the journal: every store
    // comes back field for field, the venue holds the open orders again, and
    // the day goes on under new serials, client ids and deal ids.
    void replayGivesTheStoresBack()
    {
        QFETCH(quint32, seed);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"day.journal"_s);
        const ReferenceData reference = sample::reference();
        QRandomGenerator flow(seed + 1);

        Snapshot live;
        qint64 lastSeq = 0;
        int resting = 0;
        QString idPrefix;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path, Profile, u"20260311"_s));
            idPrefix = journal.meta(u"idPrefix"_s);
            QVERIFY(!idPrefix.isEmpty());
            SimVenue venue(reference, seed);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            const QString traded = tradeSeeded(desk, venue, flow, 300, {true, false});
            QVERIFY2(traded.isEmpty(), qPrintable(traded));
            if (QTest::currentTestFailed())
                return;
            // And one partly dealt, its rest working, as the day stops.
            QCOMPARE(desk.entrusts()->find(desk.send(partlyDealing(venue)))->status, EntrustStatus::PartDealt);
            QSet<EntrustStatus> seen;
            for (const EntrustRecord &e : desk.entrusts()->records())
                seen.insert(e.status);
            for (const EntrustStatus status :
                 {EntrustStatus::Reported, EntrustStatus::PartDealt, EntrustStatus::Dealt, EntrustStatus::PartCancelled,
                  EntrustStatus::Cancelled, EntrustStatus::Rejected})
                QVERIFY2(seen.contains(status), qPrintable(u"no entrust with status "_s + codeText(status)));
            QVERIFY(desk.deals()->rowCount() > 50);
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
            QCOMPARE(desk.ignoredAnswers(), 0);
            resting = venue.openOrderCount();
            QCOMPARE(resting, openEntrusts(desk));
            QVERIFY(resting > 0);
            live = Snapshot::of(desk);
            lastSeq = journal.lastSeq();
            QVERIFY(lastSeq > live.entrusts.size() + live.deals.size());
        }

        Journal journal;
        QVERIFY(openJournal(journal, path));
        QCOMPARE(journal.lastSeq(), lastSeq);
        QCOMPARE(journal.meta(u"idPrefix"_s), idPrefix);
        SimVenue venue(reference, seed);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        QCOMPARE(booksDifference(live, Snapshot::of(desk)), QString());
        QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(desk.ignoredAnswers(), 0);
        QCOMPARE(journal.lastSeq(), lastSeq); // taking the day up writes nothing
        QCOMPARE(venue.openOrderCount(), resting);
        venue.publishQuotes();

        // The day goes on where it stood.
        QSet<QString> clientIds;
        for (const EntrustRecord &e : desk.entrusts()->records())
            clientIds.insert(e.clientId);
        QCOMPARE(clientIds.size(), desk.entrusts()->rowCount());
        const qint64 next = desk.send(restingBuy(venue));
        QCOMPARE(next, live.entrusts.constLast().serial + 1);
        QCOMPARE(desk.entrusts()->find(next)->clientId, clientOrderId(idPrefix, next));
        QVERIFY(!clientIds.contains(clientOrderId(idPrefix, next)));
        const QString traded = tradeSeeded(desk, venue, flow, 120, {true, false});
        QVERIFY2(traded.isEmpty(), qPrintable(traded));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(desk.deals()->rowCount() > live.deals.size());
        QCOMPARE(dealIds(desk).size(), desk.deals()->rowCount());
        clientIds.clear();
        for (const EntrustRecord &e : desk.entrusts()->records()) {
            QVERIFY(e.clientId.startsWith(idPrefix + u'-'));
            clientIds.insert(e.clientId);
        }
        QCOMPARE(clientIds.size(), desk.entrusts()->rowCount());
        QCOMPARE(desk.ignoredAnswers(), 0); // no fill came twice under one id
        disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
        QCOMPARE(venue.openOrderCount(), openEntrusts(desk));

        // What the second session wrote replays as well as the first.
        Desk again(reference, nullptr);
        again.attachJournal(&journal);
        QCOMPARE(booksDifference(Snapshot::of(desk), Snapshot::of(again)), QString());
    }

    void restingOrdersComeBackToTheVenue_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled after the restart") << true;
        QTest::newRow("dealt as the market moves") << false;
    }

    // Flushing in the background, as the program does: an order is in the
    // stores at once and goes to the venue only once it is on the disk; a
    // cancel too. The replay is the same.
    void anOrderGoesOnceOnTheDisk()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"day.journal"_s);
        const ReferenceData reference = sample::reference();
        Journal journal;
        journal.setFlushInBackground(true);
        QVERIFY(openJournal(journal, path));
        SimVenue venue(reference, 7);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.start();
        const Cents below = venue.quote(sampleOrder().interCode).buy[0].price - 5;
        const qint64 serial = desk.send(sampleOrder({u"PriceType=2"_s, u"Price="_s + centsText(below)}));
        QCOMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Unreported);
        QVERIFY(desk.entrusts()->find(serial)->frozen > 0);
        QCOMPARE(venue.openOrderCount(), 0);
        QCOMPARE(desk.waitingForDisk(), 1);
        QTRY_COMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Reported);
        QCOMPARE(venue.openOrderCount(), 1);
        QVERIFY(desk.cancel(serial));
        QCOMPARE(venue.openOrderCount(), 1);
        QTRY_COMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Cancelled);
        QCOMPARE(desk.waitingForDisk(), 0);
        Desk replayed(reference, nullptr);
        replayed.attachJournal(&journal);
        QCOMPARE(storeText(replayed, true), storeText(desk, true));
    }

    // A buy resting below the market and one partly dealt, its rest working:
    // after a restart both are in the venue's book, and what the operator or
    // the market does to them then counts as it would have without it.
    void restingOrdersComeBackToTheVenue()
    {
        QFETCH(bool, cancel);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"day.journal"_s);
        const ReferenceData reference = sample::reference();
        const quint32 seed = 29;

        Snapshot live;
        qint64 below = 0, partly = 0;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path));
            SimVenue venue(reference, seed);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            below = desk.send(restingBuy(venue));
            partly = desk.send(partlyDealing(venue));
            QCOMPARE(desk.entrusts()->find(below)->status, EntrustStatus::Reported);
            QCOMPARE(desk.entrusts()->find(partly)->status, EntrustStatus::PartDealt);
            QCOMPARE(venue.openOrderCount(), 2);
            live = Snapshot::of(desk);
        }
        const QSet<QString> dealtBefore = [&] {
            QSet<QString> ids;
            for (const EntrustRecord &deal : std::as_const(live.deals))
                ids.insert(deal.dealId);
            return ids;
        }();

        Journal journal;
        QVERIFY(openJournal(journal, path));
        SimVenue venue(reference, seed);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        QCOMPARE(booksDifference(live, Snapshot::of(desk)), QString());
        QCOMPARE(venue.openOrderCount(), 2);
        QVERIFY(desk.funds()->find(u"1001"_s)->frozen > 0);
        venue.publishQuotes();

        if (cancel) {
            QVERIFY(desk.cancel(below));
            QVERIFY(desk.cancel(partly));
            QCOMPARE(desk.entrusts()->find(below)->status, EntrustStatus::Cancelled);
            QCOMPARE(desk.entrusts()->find(partly)->status, EntrustStatus::PartCancelled);
            QCOMPARE(desk.entrusts()->find(partly)->cancelledAmount, 5);
            QCOMPARE(desk.deals()->rowCount(), live.deals.size());
        } else {
            QVERIFY(advanceUntilEnded(desk, venue, below));
            QVERIFY(advanceUntilEnded(desk, venue, partly));
            QCOMPARE(desk.entrusts()->find(below)->status, EntrustStatus::Dealt);
            QCOMPARE(desk.entrusts()->find(partly)->status, EntrustStatus::Dealt);
            const QSet<QString> ids = dealIds(desk);
            QCOMPARE(ids.size(), desk.deals()->rowCount());
            QVERIFY(desk.deals()->rowCount() >= live.deals.size() + 2);
            for (const EntrustRecord &deal : desk.deals()->records().mid(live.deals.size()))
                QVERIFY2(!dealtBefore.contains(deal.dealId), qPrintable(deal.dealId));
        }
        QCOMPARE(venue.openOrderCount(), 0);
        QCOMPARE(desk.funds()->find(u"1001"_s)->frozen, 0);
        QCOMPARE(desk.ignoredAnswers(), 0);
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));

        Desk replayed(reference, nullptr);
        replayed.attachJournal(&journal);
        QCOMPARE(booksDifference(Snapshot::of(desk), Snapshot::of(replayed)), QString());
    }

    // Orders the venue took but never answered before the desk went down:
    // the restarted embedded venue rejects them, and what they held, funds
    // and position alike, is free again, for good.
    void anUnansweredOrderIsRejectedAtResume()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"day.journal"_s);
        const ReferenceData reference = sample::reference();
        const PositionStore::Key longKey{u"1001"_s, Sz, u"a"_s, PositionSide::Long};
        qint64 held = 0;
        Cents balance = 0;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path));
            SimVenue venue(reference, 13);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            Order open = sampleOrder();
            open.amount = venue.quote(Sz).sell[0].volume;
            QCOMPARE(desk.entrusts()->find(desk.send(open))->status, EntrustStatus::Dealt);
            held = desk.positions()->find(longKey)->amount;
            balance = desk.funds()->find(u"1001"_s)->balance;
        }
        qint64 buy = 0, close = 0;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path));
            SilentVenue venue;
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            buy = desk.send(sampleOrder({u"PriceType=2"_s, u"Price=20"_s}));
            close = desk.send(
                sampleOrder({u"MM=Sale"_s, u"KP=Close"_s, u"PriceType=2"_s, u"Price=20"_s, u"Amount=%1"_s.arg(held)}));
            for (const qint64 serial : {buy, close}) {
                QCOMPARE(desk.entrusts()->find(serial)->status, EntrustStatus::Unreported);
                QVERIFY(desk.entrusts()->find(serial)->reportTime.isValid());
            }
            QCOMPARE(desk.funds()->find(u"1001"_s)->frozen,
                     money::freeze(reference.instrument(sampleOrder().interCode)->terms, Direction::Buy,
                                   OpenClose::Open, 10, 2000));
            QCOMPARE(desk.positions()->find(longKey)->available, 0);
        }

        const QString cause = u"the simulated venue restarted before answering"_s;
        qint64 lastSeq = 0;
        Snapshot live;
        {
            Journal journal;
            QVERIFY(openJournal(journal, path));
            const qint64 before = journal.lastSeq();
            SimVenue venue(reference, 13);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            for (const qint64 serial : {buy, close}) {
                const EntrustRecord &e = *desk.entrusts()->find(serial);
                QCOMPARE(e.status, EntrustStatus::Rejected);
                QCOMPARE(e.revokeCause, cause);
                QCOMPARE(e.frozen, 0);
                QCOMPARE(e.heldBack, 0);
            }
            QCOMPARE(desk.funds()->find(u"1001"_s)->frozen, 0);
            QCOMPARE(desk.funds()->find(u"1001"_s)->balance, balance);
            QCOMPARE(desk.positions()->find(longKey)->available, held);
            QCOMPARE(venue.openOrderCount(), 0);
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
            QCOMPARE(journal.lastSeq(), before + 4); // the two rejections and their alerts, written
            lastSeq = journal.lastSeq();
            live = Snapshot::of(desk);
        }

        // The next start replays the rejections rather than making them again.
        Journal journal;
        QVERIFY(openJournal(journal, path));
        SimVenue venue(reference, 13);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        QCOMPARE(booksDifference(live, Snapshot::of(desk)), QString());
        QCOMPARE(journal.lastSeq(), lastSeq);
        QCOMPARE(desk.ignoredAnswers(), 0);
    }

    void tradingDayOfALocalTime_data()
    {
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QTime>("dayChange");
        QTest::addColumn<QDate>("day");
        const QDate wednesday(2026, 3, 11), thursday(2026, 3, 12), friday(2026, 3, 13), saturday(2026, 3, 14),
            sunday(2026, 3, 15), monday(2026, 3, 16);
        const auto at = [](QDate date, int h, int m, int s = 0, int ms = 0) {
            return QDateTime(date, QTime(h, m, s, ms));
        };
        const QTime change = DefaultDayChange;
        QTest::newRow("weekday morning") << at(wednesday, 9, 30) << change << wednesday;
        QTest::newRow("a millisecond before the change") << at(wednesday, 17, 59, 59, 999) << change << wednesday;
        QTest::newRow("exactly at the change") << at(wednesday, 18, 0) << change << thursday;
        QTest::newRow("night session") << at(wednesday, 21, 0) << change << thursday;
        QTest::newRow("night session after midnight") << at(thursday, 1, 30) << change << thursday;
        QTest::newRow("Friday night") << at(friday, 21, 0) << change << monday;
        QTest::newRow("Friday's night session after midnight") << at(saturday, 1, 0) << change << monday;
        QTest::newRow("Saturday") << at(saturday, 10, 0) << change << monday;
        QTest::newRow("Sunday afternoon") << at(sunday, 15, 0) << change << monday;
        QTest::newRow("Sunday evening") << at(sunday, 20, 0) << change << monday;
        QTest::newRow("Monday morning") << at(monday, 9, 0) << change << monday;
        QTest::newRow("a later change: before it") << at(wednesday, 19, 0) << QTime(20, 0) << wednesday;
        QTest::newRow("a later change: at it") << at(wednesday, 20, 0) << QTime(20, 0) << thursday;
    }

    void tradingDayOfALocalTime()
    {
        QFETCH(QDateTime, local);
        QFETCH(QTime, dayChange);
        QTEST(tradingDay(local, dayChange), "day");
    }

    // Monday trades and closes holding positions and a resting buy; Tuesday
    // starts from Monday's balances and positions, without the resting buy's
    // freeze, and can close Monday's position; opening Tuesday again carries
    // nothing twice; a later day carries the latest close; a profile or day
    // without an earlier journal starts from the desk's balance.
    void aNewDayCarriesOverTheClose()
    {
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const QString folder = temporary.path();
        const ReferenceData reference = sample::reference();
        const QDate monday(2026, 3, 9), tuesday(2026, 3, 10), thursday(2026, 3, 12);
        const PositionStore::Key longKey{u"1001"_s, Sz, u"a"_s, PositionSide::Long};

        Snapshot mondayClose;
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, folder, Profile, monday, reference, Desk::DefaultBalance));
            QCOMPARE(journal.path(), journalPath(folder, Profile, monday));
            QCOMPARE(journal.lastSeq(), 0);
            SimVenue venue(reference, 17);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            // Through two offers: an average between two prices.
            const Quote book = venue.quote(Sz);
            Order open = sampleOrder({u"PriceType=2"_s});
            open.price = book.sell[1].price;
            open.amount = book.sell[0].volume + book.sell[1].volume;
            QCOMPARE(desk.entrusts()->find(desk.send(open))->status, EntrustStatus::Dealt);
            const double average = desk.positions()->find(longKey)->averagePrice;
            QVERIFY(average > book.sell[0].price && average < book.sell[1].price);
            Order shortOpen = sampleOrder({u"AssetId=1002"_s, u"MM=Sale"_s, u"InterCode=600571SH"_s});
            shortOpen.amount = venue.quote(shortOpen.interCode).buy[0].volume;
            QCOMPARE(desk.entrusts()->find(desk.send(shortOpen))->status, EntrustStatus::Dealt);
            // Opened and closed the same day: nothing to carry.
            const QStringList roundTrip = {u"AssetId=1002"_s, u"InterCode=609570SH"_s, u"Amount=1"_s};
            QCOMPARE(desk.entrusts()->find(desk.send(sampleOrder(roundTrip)))->status, EntrustStatus::Dealt);
            const qint64 closing = desk.send(sampleOrder(roundTrip + QStringList{u"MM=Sale"_s, u"KP=Close"_s}));
            QVERIFY(advanceUntilEnded(desk, venue, closing));
            QCOMPARE(desk.entrusts()->find(closing)->status, EntrustStatus::Dealt);
            QCOMPARE(desk.entrusts()->find(desk.send(restingBuy(venue)))->status, EntrustStatus::Reported);
            QVERIFY(desk.funds()->find(u"1001"_s)->frozen > 0);
            const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
            QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));
            mondayClose = Snapshot::of(desk);
        }
        QList<PositionStore::Position> mondayHeld;
        for (const PositionStore::Position &p : std::as_const(mondayClose.positions))
            if (p.amount != 0)
                mondayHeld.append(p);
        QCOMPARE(mondayHeld.size(), 2);
        QCOMPARE(mondayClose.positions.size(), 3);

        // Tuesday: Monday's close and nothing else.
        Snapshot tuesdayLive;
        qint64 tuesdaySeq = 0;
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, folder, Profile, tuesday, reference, Desk::DefaultBalance));
            QCOMPARE(journal.meta(u"tradingDay"_s), u"20260310"_s);
            QCOMPARE(journal.meta(u"profile"_s), Profile);
            SimVenue venue(reference, 19);
            venue.setQuoteRate(0);
            Desk desk(reference, &venue);
            desk.attachJournal(&journal);
            venue.publishQuotes();
            QCOMPARE(desk.entrusts()->rowCount(), 0);
            QCOMPARE(desk.deals()->rowCount(), 0);
            QCOMPARE(desk.funds()->funds().size(), mondayClose.funds.size());
            bool moved = false;
            for (const FundStore::Fund &fund : std::as_const(mondayClose.funds)) {
                const FundStore::Fund *carried = desk.funds()->find(fund.assetId);
                QVERIFY(carried);
                QCOMPARE(carried->balance, fund.balance);
                QCOMPARE(carried->frozen, 0);
                moved |= fund.balance != Desk::DefaultBalance;
            }
            QVERIFY(moved);
            QCOMPARE(desk.positions()->positions().size(), mondayHeld.size());
            for (const PositionStore::Position &p : std::as_const(mondayHeld)) {
                const PositionStore::Position *carried = desk.positions()->find(p.key);
                QVERIFY2(carried, qPrintable(p.key.interCode));
                QCOMPARE(carried->amount, p.amount);
                QCOMPARE(carried->available, p.amount);
                QCOMPARE(carried->averagePrice, p.averagePrice);
            }

            const qint64 held = desk.positions()->find(longKey)->amount;
            Order close = sampleOrder({u"MM=Sale"_s, u"KP=Close"_s});
            close.amount = held;
            QCOMPARE(desk.check(close), QString());
            const qint64 serial = desk.send(close);
            QCOMPARE(serial, 1);
            QVERIFY(advanceUntilEnded(desk, venue, serial));
            const EntrustRecord &closed = *desk.entrusts()->find(serial);
            QCOMPARE(closed.status, EntrustStatus::Dealt);
            QCOMPARE(desk.positions()->find(longKey)->amount, 0);
            QCOMPARE(mondayClose.funds.constFirst().assetId, u"1001"_s);
            QCOMPARE(desk.funds()->find(u"1001"_s)->balance,
                     mondayClose.funds.constFirst().balance + closed.dealtBalance - desk.funds()->find(u"1001"_s)->fees);
            tuesdayLive = Snapshot::of(desk);
            tuesdaySeq = journal.lastSeq();
        }

        // Tuesday again: replayed, not carried over a second time.
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, folder, Profile, tuesday, reference, Desk::DefaultBalance));
            QCOMPARE(journal.lastSeq(), tuesdaySeq);
            int carriedFunds = 0;
            for (const JournalEvent &event : journal.events())
                carriedFunds += event.kind == JournalEvent::Kind::CarryFund ? 1 : 0;
            QCOMPARE(carriedFunds, reference.assetUnits.size());
            Desk desk(reference, nullptr);
            desk.attachJournal(&journal);
            QCOMPARE(booksDifference(tuesdayLive, Snapshot::of(desk)), QString());
        }

        // Thursday, after a day without a journal: Tuesday's close.
        {
            Journal journal;
            QVERIFY(openDayJournal(journal, folder, Profile, thursday, reference, Desk::DefaultBalance));
            Desk desk(reference, nullptr);
            desk.attachJournal(&journal);
            for (const FundStore::Fund &fund : std::as_const(tuesdayLive.funds))
                QCOMPARE(desk.funds()->find(fund.assetId)->balance, fund.balance);
            QCOMPARE(desk.positions()->positions().size(), 1); // the short; the long was closed on Tuesday
            QVERIFY(desk.positions()->positions().constFirst().key == mondayHeld.at(1).key);
            QCOMPARE(desk.positions()->positions().constFirst().amount, mondayHeld.at(1).amount);
        }

        // Another profile on Tuesday, and this profile before its first day: nothing to carry.
        const std::pair<QString, QDate> fresh[] = {{u"desk2"_s, tuesday}, {Profile, monday.addDays(-7)}};
        for (const auto &[profile, day] : fresh) {
            Journal journal;
            QVERIFY(openDayJournal(journal, folder, profile, day, reference, Desk::DefaultBalance));
            QCOMPARE(journal.lastSeq(), 0);
            Desk desk(reference, nullptr);
            desk.attachJournal(&journal);
            for (const FundStore::Fund &fund : desk.funds()->funds())
                QCOMPARE(fund.balance, Desk::DefaultBalance);
            QCOMPARE(desk.positions()->rowCount(), 0);
        }
    }

    void aJournalThatCannotBeOpened_data()
    {
        QTest::addColumn<MakeFault>("makeFault");
        QTest::addColumn<Journal::Failure>("failure");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("entrustsOnceRemedied"); // -1: kept as it is, no remedy

        const QString staysAsItIs = u"; it is kept as it is"_s;
        QTest::newRow("its folder runs through a file") << MakeFault(folderThroughAFile) << Journal::Failure::Folder
                                                        << u"cannot create the journal's folder"_s << 0;
        QTest::newRow("another instance has it open")
            << MakeFault(openInAnotherInstance) << Journal::Failure::InUse
            << u"is in use by another pbdesk (process %1)"_s.arg(QCoreApplication::applicationPid()) << 2;
        QTest::newRow("not a database") << MakeFault(notADatabase) << Journal::Failure::Unreadable
                                        << u"cannot be read (file is not a database"_s << -1;
        QTest::newRow("a journal with a damaged page")
            << MakeFault(damagedPage) << Journal::Failure::Unreadable << u"cannot be read ("_s << -1;
        QTest::newRow("a journal of another version") << MakeFault(otherVersion) << Journal::Failure::OtherVersion
                                                      << u"is of version 99, not 1"_s + staysAsItIs << -1;
        QTest::newRow("an empty database of another version")
            << MakeFault(emptyDatabaseOfOtherVersion) << Journal::Failure::OtherVersion
            << u"is of version 99, not 1"_s + staysAsItIs << -1;
    }

    // Each way a journal cannot be opened says so in one line naming the
    // file and the reason, leaves the file as it was, and leaves a desk on it
    // empty and refusing every order with that line. What can be put right
    // opens afterwards with the day intact.
    void aJournalThatCannotBeOpened()
    {
        QFETCH(MakeFault, makeFault);
        QFETCH(Journal::Failure, failure);
        QFETCH(QString, reason);
        QFETCH(int, entrustsOnceRemedied);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Fault fault;
        makeFault(folder.path(), &fault);
        if (QTest::currentTestFailed())
            return;
        const QByteArray bytes = fileBytes(fault.path);

        Journal journal;
        QSignalSpy problems(&journal, &Journal::problemChanged);
        QVERIFY(!openJournal(journal, fault.path, Profile, u"20260311"_s));
        QCOMPARE(journal.failure(), failure);
        QVERIFY(!journal.isOpen());
        QVERIFY(!journal.canWrite());
        const QString problem = journal.problem();
        QVERIFY2(problem.contains(QFileInfo(fault.path).absolutePath()), qPrintable(problem));
        if (failure != Journal::Failure::Folder)
            QVERIFY2(problem.contains(fault.path), qPrintable(problem));
        QVERIFY2(problem.contains(reason), qPrintable(problem));
        QVERIFY2(!problem.contains(u'\n'), qPrintable(problem)); // one line, for the status bar
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.constFirst().constFirst().toString(), problem);
        QVERIFY(!journal.append({JournalEvent{}}));
        QVERIFY(journal.events().isEmpty());
        QCOMPARE(journal.lastSeq(), 0);

        const ReferenceData reference = sample::reference();
        SimVenue venue(reference, 3);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QCOMPARE(desk.entrusts()->rowCount(), 0);
        QCOMPARE(desk.deals()->rowCount(), 0);
        QCOMPARE(desk.positions()->rowCount(), 0);
        for (const FundStore::Fund &fund : desk.funds()->funds()) {
            QCOMPARE(fund.balance, Desk::DefaultBalance);
            QCOMPARE(fund.frozen, 0);
        }
        QCOMPARE(venue.openOrderCount(), 0); // the venue was not handed the day either
        QCOMPARE(desk.journalProblem(), problem);
        const QList<QStringList> orders = {{},
                                           {u"MM=Sale"_s, u"PriceType=3"_s},
                                           {u"PriceType=2"_s, u"Amount=1"_s},
                                           {u"MM=Sale"_s, u"KP=Close"_s}};
        for (const QStringList &changes : orders) {
            QCOMPARE(desk.check(sampleOrder(changes)), problem);
            QCOMPARE(desk.send(sampleOrder(changes)), 0);
        }
        QCOMPARE(desk.entrusts()->rowCount(), 0);
        QVERIFY(!desk.cancel(1));

        QCOMPARE(fileBytes(fault.path), bytes);
        if (!fault.holder)
            QVERIFY(!QFile::exists(fault.path + u".lock"_s)); // nothing left to block the next try
        if (entrustsOnceRemedied < 0) {
            Journal again;
            QVERIFY(!openJournal(again, fault.path));
            QCOMPARE(again.failure(), failure);
            QCOMPARE(fileBytes(fault.path), bytes);
            return;
        }
        fault.remedy();
        Journal again;
        QVERIFY2(openJournal(again, fault.path), qPrintable(again.problem()));
        QCOMPARE(again.problem(), QString());
        Desk replayed(reference, nullptr);
        replayed.attachJournal(&again);
        QCOMPARE(replayed.entrusts()->rowCount(), entrustsOnceRemedied);
        QCOMPARE(replayed.journalProblem(), QString());
    }

    // A day that cannot be read whole (here an event of a kind this desk
    // does not know, as a later desk or damage would leave it) is not traded
    // on as if it were: the journal closes saying why, the desk sends
    // nothing, and the venue is not handed a day read short. The file stays
    // as it was.
    void aDayThatCannotBeReadWholeIsNotTradedOn()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"day.journal"_s);
        aDayWritten(path);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"damage"_s);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(u"UPDATE event SET kind = 'bogus' WHERE seq = 3"_s));
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"damage"_s);
        const QByteArray bytes = fileBytes(path);

        Journal journal;
        QVERIFY2(openJournal(journal, path), qPrintable(journal.problem()));
        const ReferenceData reference = sample::reference();
        SimVenue venue(reference, 3);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QVERIFY(!journal.isOpen());
        QCOMPARE(journal.failure(), Journal::Failure::Unreadable);
        const QString problem = desk.journalProblem();
        QVERIFY2(problem.contains(u"cannot read the journal"_s) && problem.contains(path)
                     && problem.contains(u"event 3"_s) && problem.contains(u"bogus"_s),
                 qPrintable(problem));
        QCOMPARE(desk.entrusts()->rowCount(), 0);
        QCOMPARE(venue.openOrderCount(), 0);
        QCOMPARE(desk.check(sampleOrder()), problem);
        QCOMPARE(desk.send(sampleOrder()), 0);
        bool told = false;
        for (const Alert &alert : desk.alerts()->alerts())
            told = told || alert.text.contains(problem);
        QVERIFY(told);
        QCOMPARE(fileBytes(path), bytes);
    }

    // A full disk while the desk trades, made real by a cap on the size of
    // the files this process writes: the venue's answers still reach the
    // stores and wait in memory, nothing new is sent meanwhile, and once the
    // disk has room the retry writes them all, in order, so that the file
    // replays to the stores as they are.
    void aWriteThatFailsIsKeptAndRetried()
    {
#ifndef Q_OS_LINUX
        QSKIP("the file size cap that makes the writes fail is Linux's");
#else
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"day.journal"_s);
        const ReferenceData reference = sample::reference();
        Journal journal;
        QVERIFY(openJournal(journal, path));
        SimVenue venue(reference, 23);
        venue.setQuoteRate(0);
        Desk desk(reference, &venue);
        desk.attachJournal(&journal);
        venue.publishQuotes();
        QSignalSpy problems(&desk, &Desk::journalProblemChanged);

        // A buy through the best offer whose rest deals as the market moves,
        // and one resting far below it.
        Order through = partlyDealing(venue);
        through.amount += 35;
        const qint64 partly = desk.send(through);
        QCOMPARE(desk.entrusts()->find(partly)->status, EntrustStatus::PartDealt);
        Order below = restingBuy(venue);
        below.price = venue.quote(Sz).limitDown;
        const qint64 resting = desk.send(below);
        const qint64 written = journal.lastSeq();
        const int entrusts = desk.entrusts()->rowCount();
        const int dealsBefore = desk.deals()->rowCount();

        // What the venue says from here on, as the journal must keep it.
        QStringList said;
        connect(&venue, &Venue::dealt, this, [&said](const Fill &fill) { said << u"fill "_s + fill.dealId; });
        connect(&venue, &Venue::runningChanged, this,
                [&said](bool running) { said << u"venue %1"_s.arg(running ? 1 : 0); });

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^journal: cannot write the journal "_s));
        QVERIFY(QFileInfo(path + u"-wal"_s).size() > 0);
        m_cap.emplace(qMax(QFileInfo(path).size(), QFileInfo(path + u"-wal"_s).size()) + 1000);
        QVERIFY(m_cap->isCapped());
        for (int i = 0; i < 2000 && desk.deals()->rowCount() == dealsBefore; ++i)
            venue.advance();
        QVERIFY(desk.deals()->rowCount() > dealsBefore); // the answer reached the stores
        const QString problem = journal.problem();
        QVERIFY2(problem.startsWith(u"cannot write the journal %1: "_s.arg(path)), qPrintable(problem));
        QVERIFY2(!problem.contains(u'\n'), qPrintable(problem));
        QCOMPARE(journal.lastSeq(), written);
        QVERIFY(!journal.canWrite());
        QCOMPARE(problems.size(), 1);
        QCOMPARE(problems.constFirst().constFirst().toString(), problem);

        // Nothing new leaves meanwhile: no order, no cancel.
        QCOMPARE(desk.journalProblem(), problem);
        QCOMPARE(desk.check(sampleOrder()), problem);
        QCOMPARE(desk.send(sampleOrder()), 0);
        QCOMPARE(desk.entrusts()->rowCount(), entrusts);
        QVERIFY(!desk.cancel(resting));
        QCOMPARE(desk.entrusts()->find(resting)->status, EntrustStatus::Reported);
        QCOMPARE(venue.openOrderCount(), openEntrusts(desk));

        // The venue goes on: the rest of the fill, its stopping and starting.
        QVERIFY(advanceUntilEnded(desk, venue, partly));
        venue.start();
        venue.stop();
        QVERIFY(said.size() >= 3);
        // The retry, every second, fails too while the disk is full; there is
        // no signal for a failed try, so the time of one passes.
        QTest::qWait(1300);
        QCOMPARE(journal.lastSeq(), written);
        QCOMPARE(journal.problem(), problem);
        const QString disagreement = storeDisagreement(desk, Desk::DefaultBalance);
        QVERIFY2(disagreement.isEmpty(), qPrintable(disagreement));

        m_cap.reset();
        QTRY_VERIFY_WITH_TIMEOUT(journal.problem().isEmpty(), 2500);
        QVERIFY(journal.canWrite());
        QCOMPARE(desk.journalProblem(), QString());
        QCOMPARE(problems.constLast().constFirst().toString(), QString());
        const QList<JournalEvent> events = journal.events();
        QCOMPARE(events.size(), journal.lastSeq());
        for (qsizetype i = 0; i < events.size(); ++i)
            QCOMPARE(events[i].seq, i + 1);
        QStringList kept, alerts;
        for (const JournalEvent &event : events.mid(written)) {
            if (event.kind == JournalEvent::Kind::Alert)
                alerts << event.detail; // what the operator was told meanwhile
            else
                kept << (event.kind == JournalEvent::Kind::Fill
                             ? u"fill "_s + event.ref
                             : u"%1 %2"_s.arg(JournalEvent::kindCode(event.kind)).arg(event.amount));
        }
        QCOMPARE(kept, said);
        QVERIFY2(alerts.contains(u"Journal: "_s + problem), qPrintable(alerts.join(u'\n')));

        // Orders go again, and the file replays to the stores as they are.
        const qint64 next = desk.send(restingBuy(venue));
        QCOMPARE(next, entrusts + 1);
        QVERIFY(desk.cancel(resting));
        Desk replayed(reference, nullptr);
        replayed.attachJournal(&journal);
        QCOMPARE(booksDifference(Snapshot::of(desk), Snapshot::of(replayed)), QString());
#endif
    }

private:
#ifdef Q_OS_LINUX
    std::optional<FileSizeCap> m_cap;
#endif
};

QTEST_GUILESS_MAIN(tst_Journal)
#include "tst_journal.moc"
