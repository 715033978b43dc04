#include "JournalFigures.h"

#include "JournalServer.h"
#include "Measure.h"
#include "Report.h"
#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

// Where the journals go: the temporary folder, unless it lives in memory,
// where a flush costs nothing; then beside this program.
std::unique_ptr<QTemporaryDir> journalFolder()
{
    const QString temp = QDir::tempPath();
    const QByteArray type = QStorageInfo(temp).fileSystemType();
    const bool inMemory = type == "tmpfs" || type == "ramfs";
    const QString parent = inMemory ? QCoreApplication::applicationDirPath() : temp;
    auto folder = std::make_unique<QTemporaryDir>(QDir(parent).filePath(u"pbdesk-journal-XXXXXX"_s));
    if (!folder->isValid())
        qFatal("bench: cannot make a folder for the journal in %s", qPrintable(parent));
    return folder;
}

void openBenchJournal(desk::Journal &journal, const QString &place, const QString &seat)
{
    // As the program runs it.
    journal.setFlushInBackground(true);
    if (!desk::openJournal(journal, place, u"bench"_s, QDate::currentDate().toString(u"yyyyMMdd"_s), seat))
        qFatal("bench: cannot open the journal: %s", qPrintable(journal.problem()));
}

namespace {

constexpr quint32 Seed = 20261213;
constexpr int DayOrders = 10000;
constexpr int FillsPerOrder = 2;
constexpr int ReplayRuns = 5;
// Sends and fills timed on each desk, after a few untimed ones.
constexpr int Samples = 2000;
constexpr int WarmUp = 20;
constexpr desk::Cents Balance = desk::Cents(1) << 50;

// A day as the desk journals it: each order taken, sent, acknowledged by the
// simulated venue and dealt in two fills, shaped as Desk::send and the
// venue's answers write them. Buys and sells to open, limits at the last
// price, a few milliseconds apart.
QList<desk::JournalEvent> dayEvents(const desk::ReferenceData &reference, const desk::SimVenue &venue,
                                    const QString &idPrefix)
{
    using Kind = desk::JournalEvent::Kind;
    QList<desk::JournalEvent> events;
    events.reserve(DayOrders * (3 + FillsPerOrder));
    qint64 at = QDateTime(QDate::currentDate(), QTime(9, 0)).toMSecsSinceEpoch();
    const auto event = [&](Kind kind, qint64 serial) {
        desk::JournalEvent e;
        e.at = at += 2;
        e.kind = kind;
        e.serial = serial;
        return e;
    };
    for (qint64 serial = 1; serial <= DayOrders; ++serial) {
        const desk::ReferenceData::Instrument &instrument = reference.instruments.at(
            int(serial % reference.instruments.size()));
        const desk::Direction direction = serial % 2 ? desk::Direction::Buy : desk::Direction::Sell;
        const qint64 amount = 2 + serial % 19;
        const desk::Cents price = venue.quote(instrument.interCode).last;
        const QJsonObject fields{{u"product"_s, u"100"_s},
                                 {u"asset"_s, QString::number(1001 + serial % 3)},
                                 {u"instrument"_s, instrument.interCode},
                                 {u"market"_s, instrument.marketNo},
                                 {u"code"_s, instrument.code},
                                 {u"direction"_s, desk::codeText(direction)},
                                 {u"openClose"_s, desk::codeText(desk::OpenClose::Open)},
                                 {u"investType"_s, reference.investTypes.first().code},
                                 {u"priceType"_s, u"2"_s},
                                 {u"freezePrice"_s, direction == desk::Direction::Buy ? price : 0}};
        desk::JournalEvent order = event(Kind::Order, serial);
        order.amount = amount;
        order.price = price;
        order.ref = desk::clientOrderId(idPrefix, serial);
        order.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
        events << order << event(Kind::Sent, serial);
        desk::JournalEvent acknowledged = event(Kind::Acknowledged, serial);
        acknowledged.price = price;
        acknowledged.ref = u"S%1"_s.arg(serial);
        events << acknowledged;
        for (int f = 1; f <= FillsPerOrder; ++f) {
            desk::JournalEvent fill = event(Kind::Fill, serial);
            fill.amount = f < FillsPerOrder ? amount / FillsPerOrder
                                            : amount - (FillsPerOrder - 1) * (amount / FillsPerOrder);
            fill.price = price;
            fill.ref = u"D%1.%2"_s.arg(serial).arg(f);
            events << fill;
        }
    }
    return events;
}

struct Replay {
    Timing replay;
    Timing read;
    double fileMb = 0;
};

// Writes the day to a journal at path once, then times opening it and the
// desk taking it up (the stores filled, the venue given the day back),
// beside opening it and reading its events alone.
Replay replayFigures(const desk::ReferenceData &reference, const QString &path)
{
    {
        const desk::SimVenue venue(reference, Seed);
        desk::Journal journal;
        openBenchJournal(journal, path);
        if (!journal.append(dayEvents(reference, venue, journal.meta(u"idPrefix"_s)), false))
            qFatal("bench: cannot write the day's journal: %s", qPrintable(journal.problem()));
    }
    Replay out;
    out.fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);

    std::unique_ptr<desk::SimVenue> venue;
    std::unique_ptr<desk::Desk> core;
    std::unique_ptr<desk::Journal> journal;
    const auto fresh = [&] {
        core.reset();
        journal.reset();
        venue = std::make_unique<desk::SimVenue>(reference, Seed);
        core = std::make_unique<desk::Desk>(reference, venue.get(), Balance);
        journal = std::make_unique<desk::Journal>();
    };
    out.replay = medianOf(ReplayRuns, fresh, [&] {
        openBenchJournal(*journal, path);
        core->attachJournal(journal.get());
    });
    const desk::EntrustRecord *last = core->entrusts()->find(DayOrders);
    if (core->entrusts()->rowCount() != DayOrders || core->deals()->rowCount() != DayOrders * FillsPerOrder
        || core->ignoredAnswers() != 0 || !last || last->status != desk::EntrustStatus::Dealt)
        qFatal("bench: the replay did not give the day back (%d entrusts, %d deals, %d ignored)",
               core->entrusts()->rowCount(), core->deals()->rowCount(), core->ignoredAnswers());

    qsizetype events = 0;
    out.read = medianOf(
        ReplayRuns,
        [&] {
            journal.reset();
            journal = std::make_unique<desk::Journal>();
        },
        [&] {
            openBenchJournal(*journal, path);
            events = journal->events().size();
        });
    if (events != DayOrders * (3 + FillsPerOrder))
        qFatal("bench: the journal holds %lld events", qint64(events));
    core.reset();
    return out;
}

// A desk on the simulated venue, with a journal at journalPlace (a file or a
// database) or without one, and the times of its sends and fills, wall clock
// and processor.
struct TimedDesk {
    TimedDesk(const desk::ReferenceData &reference, const QString &journalPlace)
        : venue(reference, Seed)
        , core(reference, &venue, Balance)
    {
        venue.setQuoteRate(0);
        if (!journalPlace.isEmpty()) {
            openBenchJournal(journal, journalPlace);
            core.attachJournal(&journal);
        }
        venue.start();
    }

    desk::SimVenue venue;
    desk::Journal journal;
    desk::Desk core;
    QList<qint64> resting;
    QList<Timing> sends, fills;
    QList<Timing> gone; // from the send until the venue has the order (wall)
};

// An order that rests: a buy at the limit down or a sell at the limit up.
desk::Order restingOrder(const desk::Desk &core, int i)
{
    const desk::ReferenceData &reference = core.reference();
    const desk::ReferenceData::Instrument &instrument = reference.instruments.at(i % reference.instruments.size());
    const desk::Quote *quote = core.quotes()->find(instrument.interCode);
    desk::Order order;
    order.productId = u"100"_s;
    order.assetId = QString::number(1001 + i % 3);
    order.interCode = instrument.interCode;
    order.marketNo = instrument.marketNo;
    order.stockCode = instrument.code;
    order.investType = reference.investTypes.first().code;
    order.direction = i % 2 ? desk::Direction::Sell : desk::Direction::Buy;
    order.openClose = desk::OpenClose::Open;
    order.amount = 10;
    order.priceType = u"2"_s;
    order.price = order.direction == desk::Direction::Buy ? quote->limitDown : quote->limitUp;
    return order;
}

// Sends a resting order on each desk in turn, then deals one lot of each,
// so that the desks see the same moments of the machine.
void timeSendsAndFills(const QList<TimedDesk *> &desks)
{
    for (int i = 0; i < WarmUp + Samples; ++i) {
        for (TimedDesk *timed : desks) {
            const desk::Order order = restingOrder(timed->core, i);
            qint64 serial = 0;
            const Timing sent = timeOf([&] { serial = timed->core.send(order); });
            // With the journal the order goes once a thread of its own has
            // flushed it: the send is what the screen's thread pays, the
            // order's way to the venue is longer.
            const double start = monotonicMs() - sent.wallMs;
            const auto rests = [&] {
                const desk::EntrustRecord *entrust = timed->core.entrusts()->find(serial);
                return entrust && entrust->status == desk::EntrustStatus::Reported;
            };
            // Woken by the flush's answer itself, not a poll.
            QTimer deadline;
            deadline.start(10000);
            while (!rests() && deadline.isActive())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!rests())
                qFatal("bench: the order did not rest");
            const double gone = monotonicMs() - start;
            if (i >= WarmUp) {
                timed->sends.append(sent);
                timed->gone.append(Timing{gone, gone});
            }
            timed->resting.append(serial);
        }
    }
    for (int i = 0; i < WarmUp + Samples; ++i) {
        for (TimedDesk *timed : desks) {
            const qint64 serial = timed->resting.at(i);
            const desk::Fill fill{serial, u"B%1.1"_s.arg(serial), 1, timed->core.entrusts()->find(serial)->price, 0};
            const int deals = timed->core.deals()->rowCount();
            const Timing dealt = timeOf([&] { Q_EMIT timed->venue.dealt(fill); });
            if (timed->core.deals()->rowCount() != deals + 1)
                qFatal("bench: the fill was not taken");
            if (i >= WarmUp)
                timed->fills.append(dealt);
        }
    }
}

QList<double> wallMs(const QList<Timing> &timings)
{
    QList<double> out;
    out.reserve(timings.size());
    for (const Timing &t : timings)
        out.append(t.wallMs);
    return out;
}

// A desk with a journal, and what its rows' names end with.
struct JournaledDesk {
    const TimedDesk *desk;
    QString marker;
};

// Each figure's median and 99th percentile, each journal's row beside the
// others', against the desk without one. The 99th percentile is by the wall
// clock: the journal's cost is mostly waiting for the disk or the server,
// which processor time does not see, and the event loop waits with it.
void addLatencyRows(Report &report, const QString &group, const QList<JournaledDesk> &journaled, const TimedDesk &off)
{
    const struct {
        const char16_t *what;
        QList<Timing> TimedDesk::*timings;
        // Paid on the screen's thread, within a frame; else on the way to the
        // venue, by the wall clock alone.
        bool onScreen;
    } figures[] = {
        {u"a send (an order that rests)", &TimedDesk::sends, true},
        {u"a fill", &TimedDesk::fills, true},
        {u"a send until the venue has it", &TimedDesk::gone, false},
    };
    const QString journalOff = u"journal off"_s;
    const auto wall = [](double ms) { return Timing{ms, ms}; };
    for (const auto &figure : figures) {
        const QString what = QString::fromUtf16(figure.what);
        const QList<Timing> &base = off.*figure.timings;
        for (const JournaledDesk &on : journaled) {
            const QList<Timing> &timings = on.desk->*figure.timings;
            if (figure.onScreen)
                report.addTime(group, what + u", median"_s + on.marker, median(timings), journalOff, median(base),
                               Target{});
            else
                report.addTime(group, what + u", median (wall)"_s + on.marker, wall(percentile(wallMs(timings), 0.5)),
                               journalOff, wall(percentile(wallMs(base), 0.5)), Target{});
        }
        for (const JournaledDesk &on : journaled)
            report.addTime(group, what + u", 99th percentile (wall)"_s + on.marker,
                           wall(percentile(wallMs(on.desk->*figure.timings), 0.99)), journalOff,
                           wall(percentile(wallMs(base), 0.99)), figure.onScreen ? Target::atMost(Frame) : Target{});
    }
}

} // namespace

void journalFigures(Report &report)
{
    const desk::ReferenceData reference = desk::sample::reference();
    const std::unique_ptr<QTemporaryDir> folder = journalFolder();
    const QStorageInfo disk(folder->path());
    // The database's figures beside the file's, when a server can be had.
    const JournalServer server;
    const bool database = server.problem().isEmpty();
    if (!database)
        report.addNote(u"journal: the PostgreSQL figures are skipped: "_s + server.problem());
    const QString group = u"journal (SQLite WAL, orders flushed, answers not, on %1 %2%3)"_s
                              .arg(QString::fromUtf8(disk.fileSystemType()), QString::fromUtf8(disk.device()),
                                   database ? u"; "_s + server.description() : QString());

    const Replay replay = replayFigures(reference, folder->filePath(u"day.journal"_s));
    report.addTime(group,
                   u"replay of a day of %L1 orders and %L2 fills"_s.arg(DayOrders).arg(DayOrders * FillsPerOrder),
                   replay.replay, u"open and read its events"_s, replay.read, Target::atMost(1000));
    report.addSize(group, u"the day's file"_s, replay.fileMb, {}, -1, Target{});

    TimedDesk off(reference, {});
    TimedDesk on(reference, folder->filePath(u"trading.journal"_s));
    const std::unique_ptr<TimedDesk> inDatabase = database ? std::make_unique<TimedDesk>(reference, server.url())
                                                           : nullptr;
    QList<TimedDesk *> desks{&off, &on};
    QList<JournaledDesk> journaled{{&on, {}}};
    if (inDatabase) {
        desks.append(inDatabase.get());
        journaled.append({inDatabase.get(), u" (PostgreSQL)"_s});
    }
    timeSendsAndFills(desks);
    for (const JournaledDesk &timed : std::as_const(journaled))
        if (timed.desk->core.journal()->lastSeq() < 4 * (WarmUp + Samples))
            qFatal("bench: the journal%s did not take the sends and fills", qPrintable(timed.marker));
    addLatencyRows(report, group, journaled, off);
}

} // namespace bench
