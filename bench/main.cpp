// pbdesk_bench: measures pbdesk at a desk's scale against Qt's own floor and
// prints one table. Run it from ./dev bench (offscreen, optimised build).
//   pbdesk_bench [--only GROUP]... [--flow-seconds N]
//     GROUP: start-up, shows, memory, ticket, table, grid, flow, journal,
//            fix-rate, reference, chart, export
//     N: how long the flow runs (a minute by default; fix-rate 20 s)
// The start-up, show, memory and flow figures run in fresh processes:
// bench_bare and bench_startup beside this program, and this program itself
// with --scenario desk-shows | floor-shows | flow (and flow --flow-journal,
// the same on a day's journal, and flow --flow-seat NAME --flow-url URL, a
// seat of two on one PostgreSQL database); fix-rate's venue serves from one more, with
// --scenario fix-rate-venue --folder DIR.

#include "ChartFigures.h"
#include "ExportFigures.h"
#include "FixRateFigures.h"
#include "FlowFigures.h"
#include "GridFigures.h"
#include "JournalFigures.h"
#include "Measure.h"
#include "ReferenceFigures.h"
#include "Report.h"
#include "ShowScenarios.h"
#include "TableFigures.h"
#include "TicketFigures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iterator>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int StartupRuns = 11;
constexpr int ShowRuns = 7;

// Runs a program of the bench (beside this one) to its end; its standard
// output, split into lines of words.
QList<QStringList> runChild(const QString &program, const QStringList &arguments, double *startedMs = nullptr)
{
    QProcess process;
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(program);
    if (startedMs)
        *startedMs = monotonicMs();
    process.start(path, arguments);
    const bool finished = process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit
                          && process.exitCode() == 0;
    // The offscreen platform's notes on what it cannot do are no news; ours are.
    for (const QByteArray &line : process.readAllStandardError().split('\n'))
        if (!finished || line.startsWith("bench:"))
            std::fprintf(stderr, "%s\n", line.constData());
    if (!finished)
        qFatal("bench: %s %s failed", qPrintable(program), qPrintable(arguments.join(u' ')));
    QList<QStringList> lines;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty())
            lines.append(QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts));
    return lines;
}

// The first line that starts with word.
QStringList lineStarting(const QList<QStringList> &lines, const QString &word)
{
    for (const QStringList &line : lines)
        if (line.value(0) == word)
            return line;
    qFatal("bench: no line %s", qPrintable(word));
}

// The value after name in a line of "name value" pairs.
double field(const QStringList &line, const QString &name)
{
    const qsizetype at = line.indexOf(name);
    return at < 0 ? -1 : line.value(at + 1).toDouble();
}

struct Startup {
    Timing timing;
    double peakMb;
    Timing whole; // from start to exit, wall clock only
};

// A program that reports when its first window is painted and it is idle.
Startup startUp(const QString &program, const QStringList &arguments = {})
{
    double started = 0;
    const QStringList line = lineStarting(runChild(program, arguments, &started), u"idle"_s);
    const double wholeMs = monotonicMs() - started;
    return {{field(line, u"idle"_s) - started, field(line, u"cpu"_s)}, field(line, u"rss"_s), {wholeMs, wholeMs}};
}

double bareRssMb = -1;

void startupFigures(Report &report)
{
    QList<Timing> bare, text, desk, textWhole, deskWhole;
    QList<double> bareRss;
    for (int run = 0; run < StartupRuns; ++run) {
        const Startup b = startUp(u"bench_bare"_s);
        bare.append(b.timing);
        bareRss.append(b.peakMb);
        const Startup t = startUp(u"bench_bare"_s, {u"--text"_s});
        text.append(t.timing);
        textWhole.append(t.whole);
        const Startup d = startUp(u"bench_startup"_s);
        desk.append(d.timing);
        deskWhole.append(d.whole);
    }
    bareRssMb = median(bareRss);
    report.addTime(u"start-up"_s, u"launcher shown, event loop idle"_s, median(desk), u"bare Qt window"_s, median(bare),
                   Target::ratioAtMost(1.2));
    // What a Qt program pays for its first text, which the bare window shows none of.
    report.addTime(u"start-up"_s, u"launcher shown, event loop idle"_s, median(desk), u"bare window, 5 captions"_s,
                   median(text), Target::ratioAtMost(1.15));
    report.addTime(u"start-up"_s, u"bare window with 5 captions"_s, median(text), u"bare Qt window"_s, median(bare),
                   Target{});
    // The process as a whole, loading and teardown included, by the wall clock.
    report.addTime(u"start-up"_s, u"whole process, start to exit (wall)"_s, median(deskWhole),
                   u"bare window, 5 captions"_s, median(textWhole), Target{});
}

void showFigures(Report &report)
{
    QHash<QString, QList<Timing>> desk, floor;
    for (int run = 0; run < ShowRuns; ++run) {
        for (const auto &[scenario, into] : {std::pair{u"desk-shows"_s, &desk}, std::pair{u"floor-shows"_s, &floor}})
            for (const QStringList &line :
                 runChild(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), {u"--scenario"_s, scenario}))
                (*into)[line.value(0)].append({line.value(1).toDouble(), line.value(2).toDouble()});
    }
    const struct {
        const char16_t *key, *figure, *floor;
    } shows[] = {
        {u"probe.form", u"timing probe TestCreateForm", u"plain form of 10 rows"},
        {u"probe.frame", u"timing probe TestCreateFrame", u"plain boxed form"},
        {u"pb", u"PB workspace", u"plain main window"},
        {u"futures", u"futures workspace", u"plain dock widgets"},
        {u"login", u"component test window", u"plain dock widgets"},
    };
    for (const auto &show : shows) {
        const QString key = QString::fromUtf16(show.key);
        const QString figure = QString::fromUtf16(show.figure);
        const QString base = QString::fromUtf16(show.floor);
        report.addTime(u"shown and painted"_s, figure + u", first"_s, median(desk.value(key + u".first"_s)), base,
                       median(floor.value(key + u".first"_s)), Target::ratioAtMost(1.1));
        report.addTime(u"shown and painted"_s, figure + u", later"_s, median(desk.value(key + u".later"_s)), base,
                       median(floor.value(key + u".later"_s)), Target::atMost(Frame));
    }
}

void memoryFigures(Report &report)
{
    if (bareRssMb < 0) {
        QList<double> bareRss;
        for (int run = 0; run < 3; ++run)
            bareRss.append(startUp(u"bench_bare"_s).peakMb);
        bareRssMb = median(bareRss);
    }
    QList<double> windows;
    for (int run = 0; run < 3; ++run)
        windows.append(field(lineStarting(runChild(u"bench_startup"_s, {u"--open-all"_s}), u"windows"_s), u"rss"_s));
    report.addSize(u"memory"_s, u"peak RSS, every window open"_s, median(windows), u"bare Qt window"_s, bareRssMb,
                   Target::atMost(bareRssMb + 40));

    const QStringList rows = lineStarting(runChild(u"bench_startup"_s, {u"--open-all"_s, u"--entrust"_s, u"1000000"_s}),
                                          u"rows"_s);
    const double text = field(rows, u"text"_s);
    const double loaded = field(rows, u"after"_s) - field(rows, u"before"_s);
    report.addSize(u"memory"_s, u"1,000,000 entrust rows loaded"_s, loaded, u"text they hold"_s, text,
                   Target::ratioAtMost(2));
    report.addSize(u"memory"_s, u"peak RSS, with them"_s, field(rows, u"rss"_s), u"bare Qt window"_s, bareRssMb,
                   Target::atMost(bareRssMb + 40 + 2 * text));
}

QString firstLine(const QString &path, const QString &prefix)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n'))
            if (QString::fromUtf8(line).startsWith(prefix))
                return QString::fromUtf8(line);
    return {};
}

QString loadAverage()
{
    return firstLine(u"/proc/loadavg"_s, {}).section(u' ', 0, 2);
}

QString machine()
{
    const QString cpu = firstLine(u"/proc/cpuinfo"_s, u"model name"_s).section(u':', 1).trimmed();
    return u"%1 cores%2, %3, Qt %4, platform %5"_s.arg(QThread::idealThreadCount())
        .arg(cpu.isEmpty() ? QString() : u" ("_s + cpu + u')')
        .arg(QSysInfo::prettyProductName(), QString::fromLatin1(qVersion()), QGuiApplication::platformName());
}

} // namespace

} // namespace bench

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype scenario = args.indexOf(u"--scenario"_s);
    if (scenario >= 0) {
        const QString name = args.value(scenario + 1);
        if (name == u"desk-shows")
            return bench::runDeskShows();
        if (name == u"floor-shows")
            return bench::runFloorShows();
        if (name == u"flow")
            return bench::runFlowScenario(args.value(args.indexOf(u"--flow-seconds"_s) + 1).toInt());
        if (name == u"fix-rate-venue")
            return bench::runFixRateVenue(args.value(args.indexOf(u"--folder"_s) + 1));
        std::fprintf(stderr, "pbdesk_bench: no scenario %s\n", qPrintable(name));
        return 2;
    }
    QStringList only;
    for (qsizetype i = args.indexOf(u"--only"_s); i >= 0; i = args.indexOf(u"--only"_s, i + 1))
        only << args.value(i + 1);
    const auto wanted = [&only](const QString &group) { return only.isEmpty() || only.contains(group); };

    const QString loadBefore = bench::loadAverage();
    bench::Report report;
    const struct {
        const char16_t *group;
        void (*run)(bench::Report &);
    } groups[] = {
        {u"start-up", bench::startupFigures}, {u"shows", bench::showFigures},
        {u"memory", bench::memoryFigures},    {u"ticket", bench::ticketFigures},
        {u"table", bench::tableFigures},      {u"grid", bench::gridFigures},
        {u"flow", bench::flowFigures},        {u"journal", bench::journalFigures},
        {u"fix-rate", bench::fixRateFigures}, {u"reference", bench::referenceFigures},
        {u"chart", bench::chartFigures},      {u"export", bench::exportFigures},
    };
    for (const QString &name : std::as_const(only)) {
        if (std::none_of(std::begin(groups), std::end(groups),
                         [&name](const auto &group) { return name == QString::fromUtf16(group.group); })) {
            std::fprintf(stderr, "usage: pbdesk_bench "
                                 "[--only start-up|shows|memory|ticket|table|grid|flow|journal|fix-rate|reference|"
                                 "chart|export]... [--flow-seconds N]\n");
            return 2;
        }
    }
    for (const auto &group : groups) {
        const QString name = QString::fromUtf16(group.group);
        if (!wanted(name))
            continue;
        std::fprintf(stderr, "pbdesk_bench: %s...\n", qPrintable(name));
        group.run(report);
    }
    std::printf("%s\n", qPrintable(report.table()));
    std::printf("Targets met: %d of %d. Medians of several runs; value and base in processor time,\n"
                "(wall) the wall clock. Machine: %s; load average %s before, %s after.\n",
                report.targets() - report.missed(), report.targets(), qPrintable(bench::machine()),
                qPrintable(loadBefore), qPrintable(bench::loadAverage()));
    for (const QString &note : report.notes())
        std::printf("%s\n", qPrintable(note));
    return 0;
}
