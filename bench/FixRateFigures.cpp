#include "FixRateFigures.h"

#include "FixSettings.h"
#include "LatencyProbe.h"

#include "JournalFigures.h"
#include "Measure.h"
#include "Report.h"
#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"
#ifdef PBDESK_WITH_FIX
#include "fix/FixServer.h"
#include "fix/FixVenue.h"
#endif

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace bench {

namespace {

#ifdef PBDESK_WITH_FIX

constexpr quint32 Seed = 20261213;
constexpr int QuotesPerSecond = 1000;
constexpr int InstrumentCount = 800;
constexpr int DefaultSeconds = 20;
// The desk's message log keeps orders and answers, not quotes: its growth
// at this rate is the session's own traffic.
constexpr double LogMbPerHourTarget = 100;
constexpr int StartTimeoutMs = 30000;
const QString VenueScenario = u"fix-rate-venue"_s;

// Where the generated instruments trade, taken in turn, and how their codes
// start: none meets a code of the sample's.
const struct {
    const char16_t *marketNo, *suffix, *codePrefix;
} GeneratedMarkets[] = {
    {u"1", u"SH", u"601"},
    {u"2", u"SZ", u"002"},
    {u"7", u"ZJ", u"IF"},
};

// The sample's reference data with instruments added up to InstrumentCount;
// the same in both processes.
desk::ReferenceData rateReference()
{
    desk::ReferenceData reference = desk::sample::reference();
    for (int i = 0; reference.instruments.size() < InstrumentCount; ++i) {
        const auto &market = GeneratedMarkets[i % std::size(GeneratedMarkets)];
        const QString prefix = QString::fromUtf16(market.codePrefix);
        const QString code =
            prefix + QString::number(i / int(std::size(GeneratedMarkets))).rightJustified(6 - prefix.size(), u'0');
        reference.instruments.append(
            {code + QString::fromUtf16(market.suffix), QString::fromUtf16(market.marketNo), code, code, {}});
    }
    return reference;
}

// Runs the event loop until done says so (checked every 20 ms) or timeoutMs
// have passed; without done, for timeoutMs exactly, with no timer of its own
// but the one that ends it. Whether done said so.
bool runEvents(int timeoutMs, const std::function<bool()> &done = {})
{
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(timeoutMs);
    QTimer check;
    if (done) {
        if (done())
            return true;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(20);
    }
    loop.exec();
    return done && done();
}

// Processor time of the calling thread, in ms; -1 where the system does not tell.
double threadCpuMs()
{
#if defined(Q_OS_UNIX) && defined(CLOCK_THREAD_CPUTIME_ID)
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0)
        return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
#endif
    return -1;
}

qint64 folderBytes(const QString &path)
{
    qint64 bytes = 0;
    QDirIterator files(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += files.nextFileInfo().size();
    return bytes;
}

// Starts this program as the venue's process, serving from folder; the port
// it listens on.
int startVenueProcess(QProcess &process, const QString &folder)
{
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {u"--scenario"_s, VenueScenario, u"--folder"_s, folder});
    process.waitForStarted(StartTimeoutMs);
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired()) {
        if (process.canReadLine()) {
            const QList<QByteArray> words = process.readLine().simplified().split(' ');
            if (words.value(0) == "serving")
                return words.value(1).toInt();
            continue;
        }
        if (process.state() != QProcess::Running || !process.waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    qFatal("bench: the venue's process did not start serving");
}

void endVenueProcess(QProcess &process)
{
    process.closeWriteChannel();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// What the desk's process has come to at one moment.
struct Reading {
    double wallMs = 0;
    double processCpuMs = 0;
    double guiCpuMs = 0;
    qint64 quotes = 0;
    qint64 logBytes = 0;
    qint64 storeBytes = 0;
};

struct Run {
    double seconds = 0;
    double p99 = 0;
    double worst = 0;
    qint64 quotes = 0;
    double processCpuMs = 0;
    double guiCpuMs = 0;
    qint64 logBytes = 0;
    qint64 storeBytes = 0;
};

// The desk on FIX against the venue's process, watching every instrument,
// for seconds once every instrument has its first quote.
Run runFlow(int seconds)
{
    const desk::ReferenceData reference = rateReference();
    // On the machine's disk, where the log's and the store's writes cost what they cost.
    const std::unique_ptr<QTemporaryDir> folder = journalFolder();
    const QString venueFolder = folder->filePath(u"venue"_s);
    const QString deskFolder = folder->filePath(u"desk"_s);
    if (!QDir().mkpath(venueFolder) || !QDir().mkpath(deskFolder))
        qFatal("bench: cannot make the FIX folders in %s", qPrintable(folder->path()));

    QProcess venueProcess;
    const int port = startVenueProcess(venueProcess, venueFolder);
    const QString settingsPath = QDir(deskFolder).filePath(u"desk.cfg"_s);
    writeFixSettings(settingsPath, FixSide::Desk, port);
    QString error;
    const std::unique_ptr<fix::FixVenue> venue = fix::FixVenue::create(reference, settingsPath, deskFolder, &error);
    if (!venue)
        qFatal("bench: the desk's FIX venue cannot be made: %s", qPrintable(error));
    desk::Desk core(reference, venue.get(), desk::Cents(1) << 50);
    qint64 quotes = 0;
    QObject::connect(core.quotes(), &QAbstractItemModel::dataChanged, &core, [&quotes] { ++quotes; });
    if (!venue->start(&error))
        qFatal("bench: the desk's FIX venue did not start: %s", qPrintable(error));
    if (!runEvents(StartTimeoutMs, [&venue] { return venue->isRunning(); }))
        qFatal("bench: the desk did not log on to the venue's process");
    for (const desk::ReferenceData::Instrument &instrument : reference.instruments)
        venue->watch(instrument.interCode);
    const auto everyQuoteIn = [&] {
        for (const desk::ReferenceData::Instrument &instrument : reference.instruments)
            if (!core.quotes()->find(instrument.interCode))
                return false;
        return true;
    };
    if (!runEvents(StartTimeoutMs, everyQuoteIn))
        qFatal("bench: not every instrument's quote reached the desk");
    // The snapshots' burst over, the flow is steady.
    runEvents(1000);

    LatencyProbe probe;
    probe.lateness.reserve(seconds * 1000);

    const QString logFolder = QDir(deskFolder).filePath(u"log"_s);
    const QString storeFolder = QDir(deskFolder).filePath(u"store"_s);
    const auto read = [&] {
        return Reading{monotonicMs(), processCpuMs(),         threadCpuMs(),
                       quotes,        folderBytes(logFolder), folderBytes(storeFolder)};
    };
    const Reading start = read();
    probe.start();
    runEvents(seconds * 1000);
    probe.stop();
    const Reading end = read();
    if (!venue->isRunning())
        qFatal("bench: the desk lost its session during the flow");
    venue->stop();
    endVenueProcess(venueProcess);

    Run run;
    run.seconds = (end.wallMs - start.wallMs) / 1000.0;
    run.p99 = percentile(probe.lateness, 0.99);
    run.worst = percentile(probe.lateness, 1.0);
    run.quotes = end.quotes - start.quotes;
    run.processCpuMs = end.processCpuMs - start.processCpuMs;
    run.guiCpuMs = start.guiCpuMs < 0 ? -1 : end.guiCpuMs - start.guiCpuMs;
    run.logBytes = end.logBytes - start.logBytes;
    run.storeBytes = end.storeBytes - start.storeBytes;
    return run;
}

#endif

} // namespace

#ifdef PBDESK_WITH_FIX

void fixRateFigures(Report &report)
{
    const Run run = runFlow(flowSeconds(DefaultSeconds));
    const double perSecond = 1.0 / run.seconds;
    const double perHourMb = 3600.0 / run.seconds / (1024.0 * 1024.0);
    const QString group = u"FIX flow at %L1 quotes a second over %L2 instruments (venue in its own process, %3 s; "
                          u"%L4 quotes a second reached the QuoteStore)"_s.arg(QuotesPerSecond)
                              .arg(InstrumentCount)
                              .arg(qRound(run.seconds))
                              .arg(qRound(double(run.quotes) * perSecond));
    // Lateness is a wall-clock figure: the same in both columns.
    report.addTime(group, u"event-loop lateness, 99th percentile"_s, {run.p99, run.p99}, {}, NoBase,
                   Target::atMost(Frame));
    report.addTime(group, u"event-loop lateness, worst"_s, {run.worst, run.worst}, {}, NoBase, Target{});
    // A thousand ms a second is one core.
    report.addTime(group, u"processor time a second, the desk's process"_s, {-1, run.processCpuMs * perSecond}, {},
                   NoBase, Target{});
    report.addTime(group, u"processor time a second, its GUI thread"_s, {-1, run.guiCpuMs * perSecond}, {}, NoBase,
                   Target{});
    // Quotes are left out of the log: what it grows by is the session's own
    // traffic (a heartbeat each 30 s the desk sends nothing else), and the
    // store keeps only what the desk sends. The bytes of the run, before
    // scaling, in the figure's name.
    report.addSize(group, u"FIX message log, per hour at that rate (%L1 bytes in the run)"_s.arg(run.logBytes),
                   double(run.logBytes) * perHourMb, {}, -1, Target::atMost(LogMbPerHourTarget));
    report.addSize(group, u"FIX message store, per hour at that rate (%L1 bytes in the run)"_s.arg(run.storeBytes),
                   double(run.storeBytes) * perHourMb, {}, -1, Target{});
}

int runFixRateVenue(const QString &folder)
{
    const desk::ReferenceData reference = rateReference();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        qFatal("bench: the venue's process needs a folder (--folder DIR)");
    const QString settingsPath = QDir(folder).filePath(u"venue.cfg"_s);
    std::unique_ptr<fix::FixServer> server;
    QString error;
    // A port nothing else listens on: tried until one is free.
    for (int attempt = 0; attempt < 20 && !server; ++attempt) {
        const int port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        writeFixSettings(settingsPath, FixSide::Venue, port);
        server = fix::FixServer::create(reference, Seed, settingsPath, folder, &error);
        if (server && server->start(&error)) {
            std::printf("serving %d\n", port);
            std::fflush(stdout);
        } else {
            server.reset();
        }
    }
    if (!server)
        qFatal("bench: the venue cannot serve: %s", qPrintable(error));
    server->market()->setQuoteRate(QuotesPerSecond);
    // Ends when the bench closes its end of the pipe, or is gone.
#ifdef Q_OS_UNIX
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&input] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
#endif
    return QCoreApplication::exec();
}

#else

void fixRateFigures(Report &)
{
    std::fprintf(stderr, "bench: built without QuickFIX; no FIX figures\n");
}

int runFixRateVenue(const QString &)
{
    std::fprintf(stderr, "bench: built without QuickFIX\n");
    return 2;
}

#endif

} // namespace bench
