// crash_desk: a desk core trading a seeded flow on its day's journal, for the
// crash test to kill at any moment and start again. It takes the day up from
// the journal, then sends, cancels and moves the market step by step,
// printing after the take-up and after each step the journal's last event
// and digests of its stores:
//   replayed|state <last seq> <digest with times> <digest without>
// With --finish it then cancels what is open, waits until nothing is, and
// prints "done".
//
// crash_desk --journal FILE|URL [--seat NAME] --seed N --steps N [--finish] [--fix SETTINGS --fix-data DIR]
//
// A postgresql:// URL puts the journal in that database, as the seat's (by
// default "crash") for one fixed trading day.

#include "desksupport.h"

#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/venues/SimVenue.h"
#ifdef PBDESK_WITH_FIX
#include "fix/FixVenue.h"
#endif

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

constexpr int SettleMs = 15000;

struct Options {
    QString journal;
    QString seat = u"crash"_s;
    quint32 seed = 1;
    int steps = 50;
    bool finish = false;
    QString fixSettings;
    QString fixData;
};

void say(const char *word, const Desk &desk, const Journal &journal)
{
    std::printf("%s %lld %s %s\n", word, journal.lastSeq(), qPrintable(storeDigest(desk, true)),
                qPrintable(storeDigest(desk, false)));
    std::fflush(stdout);
}

bool anyOpen(const Desk &desk)
{
    for (const EntrustRecord &e : desk.entrusts()->records())
        if (!isFinal(e.status))
            return true;
    return false;
}

// One step of the flow: an order near the market, a cancel, or the market moving.
class Flow {
public:
    Flow(Desk &desk, SimVenue *sim, quint32 seed)
        : m_desk(desk)
        , m_sim(sim)
        // A restart goes on with a flow of its own.
        , m_random(seed * 1000003u + quint32(desk.entrusts()->rowCount()))
    {
    }

    void step()
    {
        const int roll = int(m_random.bounded(100));
        if (roll < 50)
            send();
        else if (roll < 65)
            cancelOne();
        else if (m_sim)
            m_sim->advance(1 + int(m_random.bounded(5)));
    }

private:
    void send()
    {
        const QList<ReferenceData::Instrument> &instruments = m_desk.reference().instruments;
        const ReferenceData::Instrument &instrument = instruments.at(m_random.bounded(int(instruments.size())));
        const Quote *quote = m_desk.quotes()->find(instrument.interCode);
        const bool buy = m_random.bounded(2) == 0;
        const bool close = m_random.bounded(3) == 0;
        const Cents last = quote ? quote->last : 1000;
        const bool market = m_random.bounded(3) == 0;
        const Cents price = last + (buy ? -1 : 1) * (Cents(m_random.bounded(5)) - 1);
        Order order = sampleOrder({u"InterCode="_s + instrument.interCode, u"StockCode="_s + instrument.code,
                                   buy ? u"MM=Buy"_s : u"MM=Sale"_s, close ? u"KP=Close"_s : u"KP=Open"_s,
                                   u"Amount="_s + QString::number(1 + m_random.bounded(8)),
                                   market ? u"PriceType=1"_s : u"PriceType=2"_s,
                                   u"Price="_s + centsText(qMax<Cents>(1, price))});
        if (m_desk.check(order).isEmpty() || m_random.bounded(10) == 0)
            m_desk.send(order);
    }

    void cancelOne()
    {
        QList<qint64> open;
        for (const EntrustRecord &e : m_desk.entrusts()->records())
            if (canWithdraw(e.status))
                open << e.serial;
        if (!open.isEmpty())
            m_desk.cancel(open.at(m_random.bounded(int(open.size()))));
    }

    Desk &m_desk;
    SimVenue *m_sim;
    QRandomGenerator m_random;
};

bool parse(const QStringList &arguments, Options *options)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (name == u"--finish"_s) {
            options->finish = true;
            continue;
        }
        if (i + 1 >= arguments.size())
            return false;
        const QString value = arguments.at(++i);
        if (name == u"--journal"_s)
            options->journal = value;
        else if (name == u"--seat"_s)
            options->seat = value;
        else if (name == u"--seed"_s)
            options->seed = value.toUInt();
        else if (name == u"--steps"_s)
            options->steps = value.toInt();
        else if (name == u"--fix"_s)
            options->fixSettings = value;
        else if (name == u"--fix-data"_s)
            options->fixData = value;
        else
            return false;
    }
    return !options->journal.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parse(app.arguments(), &options)) {
        std::fprintf(stderr, "crash_desk: bad arguments\n");
        return 2;
    }
    const ReferenceData reference = sample::reference();
    Journal journal;
    journal.setFlushInBackground(true); // as the program runs it
    const bool opened = isJournalDatabase(options.journal)
                            ? openJournal(journal, options.journal, options.seat, u"20260311"_s, options.seat)
                            : openJournal(journal, options.journal);
    if (!opened) {
        std::fprintf(stderr, "crash_desk: %s\n", qPrintable(journal.problem()));
        return 3;
    }
    std::unique_ptr<Venue> venue;
    SimVenue *sim = nullptr;
    if (options.fixSettings.isEmpty()) {
        auto simVenue = std::make_unique<SimVenue>(reference, options.seed);
        simVenue->setQuoteRate(0);
        sim = simVenue.get();
        venue = std::move(simVenue);
    } else {
#ifdef PBDESK_WITH_FIX
        QString error;
        venue = fix::FixVenue::create(reference, options.fixSettings, options.fixData, &error);
        if (!venue) {
            std::fprintf(stderr, "crash_desk: %s\n", qPrintable(error));
            return 2;
        }
        for (const ReferenceData::Instrument &instrument : reference.instruments)
            venue->watch(instrument.interCode);
#else
        std::fprintf(stderr, "crash_desk: built without the FIX venue\n");
        return 2;
#endif
    }
    Desk desk(reference, venue.get());
    desk.attachJournal(&journal);
    say("replayed", desk, journal);
    QString error;
    if (sim)
        sim->start();
    else if (!venue->begin(&error)) {
        std::fprintf(stderr, "crash_desk: %s\n", qPrintable(error));
        return 2;
    }

    Flow flow(desk, sim, options.seed);
    int done = 0;
    QTimer stepper;
    QElapsedTimer settling;
    QSet<qint64> cancelled;
    // Over FIX a step waits for the line and leaves time for the answers.
    stepper.setInterval(sim ? 0 : 2);
    QObject::connect(&stepper, &QTimer::timeout, &app, [&] {
        // A step begins once the last one's orders have gone: the flow stays
        // the same whatever the disk's pace.
        if (!venue->isRunning() || desk.waitingForDisk() > 0)
            return;
        if (done < options.steps) {
            flow.step();
            ++done;
            say("state", desk, journal);
            return;
        }
        if (!options.finish) {
            app.quit();
            return;
        }
        if (!settling.isValid())
            settling.start();
        // An order whose answer was lost with a killed run is acknowledged
        // only when the venue answers the status asked at logon, which may
        // come after settling began: cancelled once it can be.
        for (const EntrustRecord &e : desk.entrusts()->records())
            if (canWithdraw(e.status) && !cancelled.contains(e.serial)) {
                cancelled.insert(e.serial);
                desk.cancel(e.serial);
            }
        if (!anyOpen(desk) || settling.elapsed() > SettleMs) {
            say("state", desk, journal);
            std::printf("done %s\n", anyOpen(desk) ? "open" : "settled");
            std::fflush(stdout);
            app.quit();
        }
    });
    stepper.start();
    return app.exec();
}
