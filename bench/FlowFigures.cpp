#include "FlowFigures.h"

#include "FixSettings.h"
#include "LatencyProbe.h"

#include "Floors.h"
#include "JournalFigures.h"
#include "JournalServer.h"
#include "Measure.h"
#include "Painted.h"
#include "Report.h"
#include "desk/engine/Desk.h"
#include "desk/journal/Journal.h"
#include "desk/model/EntrustFields.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#ifdef PBDESK_WITH_FIX
#include "fix/FixVenue.h"
#endif
#include "forms/common/uCommonGridForm.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Create.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/live/LiveBinder.h"
#include "trade/live/StoreGrids.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr quint32 Seed = 20261213;
constexpr int QuotesPerSecond = 1000;
constexpr int OrdersPerSecond = 100;
constexpr int DefaultSeconds = 60;
// Open orders beyond this are cancelled, oldest first, as an operator
// cleaning up would: the flow stays a flow, not a pile.
constexpr int MaxOpenOrders = 100;
constexpr int GridEntrusts = 100000;
constexpr int GridRuns = 5;

// The futures workspace on a window of its own at its design size, bound to
// core, with the Entrust page in front.
std::unique_ptr<TfrmFutureSingleTradeMain> openWorkspace(desk::Desk *core)
{
    std::unique_ptr<TfrmFutureSingleTradeMain> workspace(pb::create<TfrmFutureSingleTradeMain>(nullptr, core));
    workspace->resize(1362, 741);
    workspace->show();
    settle();
    if (auto *tabs = qobject_cast<pb::TabContainerDockSite *>(workspace->pnlEntrust->parentNode()))
        tabs->setActiveChildIndex(int(tabs->dockChildren().indexOf(workspace->pnlEntrust)));
    settle();
    return workspace;
}

// Orders as an operator's ticket would make them: any instrument, an asset
// unit of product 100, buy or sell to open, at the opposite best or at a limit
// a few ticks from the last price.
desk::Order flowOrder(QRandomGenerator &random, const desk::Desk &core)
{
    const desk::ReferenceData &reference = core.reference();
    const desk::ReferenceData::Instrument &instrument = reference.instruments.at(
        random.bounded(int(reference.instruments.size())));
    desk::Order order;
    order.productId = u"100"_s;
    order.assetId = QString::number(1001 + random.bounded(3));
    order.interCode = instrument.interCode;
    order.marketNo = instrument.marketNo;
    order.stockCode = instrument.code;
    order.investType = reference.investTypes.first().code;
    order.direction = random.bounded(2) ? desk::Direction::Buy : desk::Direction::Sell;
    order.openClose = desk::OpenClose::Open;
    order.amount = 1 + random.bounded(20);
    if (random.bounded(2)) {
        order.priceType = u"1"_s;
    } else {
        const desk::Quote *quote = core.quotes()->find(order.interCode);
        order.priceType = u"2"_s;
        order.price = (quote ? quote->last : 1000) + random.bounded(-5, 6);
    }
    return order;
}

// The event loop for seconds with nothing to do, watched by the probe.
void idleScenario(int seconds)
{
    LatencyProbe idle;
    idle.start();
    runLoop(seconds * 1000);
    idle.stop();
    std::printf("idle p99 %.4f max %.4f n %lld\n", percentile(idle.lateness, 0.99), percentile(idle.lateness, 1.0),
                qint64(idle.lateness.size()));
}

// A desk under the flow: on venue, writing its day to journal when there is
// one, the futures workspace bound to it; once started, the operator's
// orders go out and a probe watches how late the event loop comes round.
// Several can flow at once, each with its own workspace.
class FlowSeat final {
public:
    FlowSeat(const desk::ReferenceData &reference, desk::Venue &venue, desk::Journal *journal, quint32 seed)
        : m_core(reference, &venue, desk::Cents(1) << 50)
        , m_journal(journal)
        , m_random(seed)
    {
        if (journal)
            m_core.attachJournal(journal);
        // Each seat's workspace trades on its own desk.
        m_workspace = openWorkspace(&m_core);
        settle();
        QObject::connect(&venue, &desk::Venue::quoted, &m_core, [this] { ++m_quotes; });
        m_orders.setInterval(10);
        QObject::connect(&m_orders, &QTimer::timeout, &m_core, [this] { sendDue(); });
    }

    ~FlowSeat()
    {
        m_workspace.reset();
        settle();
    }
    Q_DISABLE_COPY_MOVE(FlowSeat)

    void start()
    {
        m_clock.start();
        m_orders.start();
        m_probe.start();
    }

    void stop()
    {
        m_probe.stop();
        m_orders.stop();
    }

    qint64 sent() const { return m_sent; }

    // Entrusts in the desk's store that another seat sent.
    int othersEntrusts() const { return othersIn(m_core.entrusts()->records()); }

    // One line: the loop's lateness, what flowed (its own fills, the other
    // seats' entrusts seen), and cpuMs, the process's processor time over
    // the flow.
    void print(const char *prefix, double cpuMs) const
    {
        const QList<desk::EntrustRecord> &deals = m_core.deals()->records();
        std::printf("%sflow p50 %.4f p99 %.4f max %.4f n %lld quotes %lld orders %lld deals %d others %d cpu %.1f\n",
                    prefix, percentile(m_probe.lateness, 0.5), percentile(m_probe.lateness, 0.99),
                    percentile(m_probe.lateness, 1.0), qint64(m_probe.lateness.size()), m_quotes, m_sent,
                    int(deals.size()) - othersIn(deals), othersEntrusts(), cpuMs);
    }

    // Ends the bench unless the journal took the flow: each order journaled
    // as taken and as sent, at the least.
    void checkJournal() const
    {
        if (m_journal && (!m_journal->problem().isEmpty() || m_journal->lastSeq() < 2 * m_sent))
            qFatal("bench: the journal did not take the flow (%lld events): %s", m_journal->lastSeq(),
                   qPrintable(m_journal->problem()));
    }

private:
    int othersIn(const QList<desk::EntrustRecord> &records) const
    {
        return int(std::count_if(records.cbegin(), records.cend(),
                                 [this](const desk::EntrustRecord &r) { return r.seat != m_core.seat(); }));
    }

    // The orders due by now at OrdersPerSecond; beyond MaxOpenOrders open,
    // the oldest cancelled.
    void sendDue()
    {
        const qint64 due = m_clock.elapsed() * OrdersPerSecond / 1000 - m_sent;
        for (qint64 i = 0; i < due; ++i) {
            const qint64 serial = m_core.send(flowOrder(m_random, m_core));
            if (serial == 0)
                qFatal("bench: the desk refused to send: %s", qPrintable(m_core.journalProblem()));
            ++m_sent;
            if (!desk::isFinal(m_core.entrusts()->find(serial)->status))
                m_open.push_back(serial);
        }
        while (!m_open.empty() && desk::isFinal(m_core.entrusts()->find(m_open.front())->status))
            m_open.pop_front();
        while (m_open.size() > size_t(MaxOpenOrders)) {
            m_core.cancel(m_open.front());
            m_open.pop_front();
        }
    }

    desk::Desk m_core;
    desk::Journal *m_journal;
    std::unique_ptr<TfrmFutureSingleTradeMain> m_workspace;
    QRandomGenerator m_random;
    std::deque<qint64> m_open;
    qint64 m_quotes = 0;
    qint64 m_sent = 0;
    QElapsedTimer m_clock;
    QTimer m_orders;
    LatencyProbe m_probe;
};

// The seats' flows at once for seconds; the processor time they took.
double runFlows(const QList<FlowSeat *> &seats, int seconds)
{
    const double cpu = processCpuMs();
    for (FlowSeat *seat : seats)
        seat->start();
    runLoop(seconds * 1000);
    for (FlowSeat *seat : seats)
        seat->stop();
    return processCpuMs() - cpu;
}

// The event loop for seconds, watched by the probe, while the venue's quotes
// and the desk's orders flow into the workspace's views, the desk writing
// its day to journal when there is one. The lines it prints start with prefix.
void flowScenario(int seconds, const desk::ReferenceData &reference, desk::Venue &venue, const char *prefix,
                  desk::Journal *journal = nullptr)
{
    FlowSeat seat(reference, venue, journal, Seed + 1);
    const double rssStart = currentRssMb();
    const double cpuMs = runFlows({&seat}, seconds);
    settle();
    const double rssEnd = currentRssMb();
    seat.print(prefix, cpuMs);
    std::printf("%srss start %.2f end %.2f\n", prefix, rssStart, rssEnd);
    std::fflush(stdout);
    seat.checkJournal();
}

// A day's worth of entrusts: resting limits, some dealing as they come.
void fillDesk(desk::Desk &core, int count)
{
    QRandomGenerator random(Seed + 2);
    for (int i = 0; i < count; ++i) {
        desk::Order order = flowOrder(random, core);
        order.priceType = u"2"_s;
        const desk::Quote *quote = core.quotes()->find(order.interCode);
        order.price = order.direction == desk::Direction::Buy ? quote->limitDown + random.bounded(40)
                                                              : quote->limitUp - random.bounded(40);
        core.send(order);
    }
}

struct GridTimings {
    QList<Timing> scroll, sort, arrive;
};

// Scrolls a page down, sorts by the amount one way and the other, and sends
// one more entrust while sorted, each until windowName has been painted.
void gridCycle(GridTimings &out, const QString &windowName, QTableView *table, int amountColumn,
               const std::function<void()> &sendOne)
{
    for (int run = 0; run < GridRuns; ++run)
        out.scroll.append(timePainted(windowName, [table] {
            table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }));
    for (int run = 0; run < GridRuns; ++run)
        out.sort.append(timePainted(windowName, [table, amountColumn, run] {
            table->sortByColumn(amountColumn, run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
        }));
    for (int run = 0; run < GridRuns; ++run)
        out.arrive.append(timePainted(windowName, sendOne));
}

void gridScenario()
{
    const desk::ReferenceData reference = desk::sample::reference();
    desk::SimVenue venue(reference, Seed);
    venue.setQuoteRate(0);
    desk::Desk core(reference, &venue, desk::Cents(1) << 50);
    venue.start();
    fillDesk(core, GridEntrusts);
    QRandomGenerator random(Seed + 3);
    const auto sendOne = [&] { core.send(flowOrder(random, core)); };
    const int amountField = desk::entrustFieldColumn(u"L_ENTRUST_AMOUNT"_s);

    GridTimings ours;
    {
        std::unique_ptr<TfrmFutureSingleTradeMain> workspace = openWorkspace(&core);
        TfrmCommonGrid *entrust = workspace->liveBinder->storeGrids()->frmEntrust;
        QTableView *table = entrust->grdMain->tableView();
        int amountColumn = -1;
        const QList<pb::GridColumn *> columns = entrust->gvMain->columns();
        for (int c = 0; c < columns.size() && amountColumn < 0; ++c)
            if (columns.at(c)->fieldName() == u"L_ENTRUST_AMOUNT"_s)
                amountColumn = c;
        if (amountColumn < 0 || table->model()->rowCount() < GridEntrusts || !table->isVisible())
            qFatal("bench: the Entrust grid does not show the entrusts");
        gridCycle(ours, workspace->objectName(), table, amountColumn, sendOne);
        workspace.reset();
        settle();
    }

    // The floor: a plain table view sorting through a plain proxy.
    GridTimings floor;
    {
        QWidget window;
        window.setObjectName(u"floorFlowGrid"_s);
        window.resize(1280, 720);
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(core.entrusts());
        auto *table = new QTableView(&window);
        table->setGeometry(window.rect());
        table->setModel(&proxy);
        table->setSortingEnabled(true);
        table->sortByColumn(-1, Qt::AscendingOrder);
        window.show();
        settle();
        gridCycle(floor, window.objectName(), table, amountField, sendOne);
    }
    const auto line = [](const char *name, const QList<Timing> &timings) {
        const Timing t = median(timings);
        std::printf(" %s %.4f %.4f", name, t.wallMs, t.cpuMs);
    };
    std::printf("grid");
    line("scroll", ours.scroll);
    line("sort", ours.sort);
    line("arrive", ours.arrive);
    line("floorscroll", floor.scroll);
    line("floorsort", floor.sort);
    line("floorarrive", floor.arrive);
    std::printf(" rows %d\n", core.entrusts()->rowCount());
    std::fflush(stdout);
}

#ifdef PBDESK_WITH_FIX
// The same flow over FIX on loopback: pbdesk-venue serves the market in a
// process of its own at the same rates, and the desk asks for every
// instrument's quotes, so that all of them cross the wire.
void fixFlowScenario(int seconds, const desk::ReferenceData &reference)
{
    QTemporaryDir dir;
    QProcess server;
    int port = 0;
    for (int attempt = 0; attempt < 20 && server.state() != QProcess::Running; ++attempt) {
        port = 20000 + int(QRandomGenerator::global()->bounded(40000));
        const QString venueSettings = dir.filePath(u"venue.cfg"_s);
        writeFixSettings(venueSettings, FixSide::Venue, port);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, dir.path());
        server.setProcessEnvironment(environment);
        server.start(QString::fromUtf8(PBDESK_VENUE_EXECUTABLE),
                     {u"--fix-config"_s, venueSettings, u"--seed"_s, QString::number(Seed), u"--quote-rate"_s,
                      QString::number(QuotesPerSecond)});
        // It says it serves once it listens, or ends when it cannot.
        while (server.waitForReadyRead(10000) || server.state() == QProcess::Running)
            if (server.readAllStandardError().contains("serving") || server.state() != QProcess::Running)
                break;
    }
    if (server.state() != QProcess::Running)
        qFatal("bench: pbdesk-venue did not start");

    const QString deskSettings = dir.filePath(u"desk.cfg"_s);
    writeFixSettings(deskSettings, FixSide::Desk, port);
    QString error;
    const std::unique_ptr<fix::FixVenue> venue = fix::FixVenue::create(reference, deskSettings, dir.filePath(u"desk"_s),
                                                                       &error);
    if (!venue || !venue->start(&error))
        qFatal("bench: the FIX venue did not start: %s", qPrintable(error));
    QElapsedTimer wait;
    wait.start();
    while (!venue->isRunning() && wait.elapsed() < 20000)
        runLoop(50);
    if (!venue->isRunning())
        qFatal("bench: the FIX venue did not log on");
    for (const desk::ReferenceData::Instrument &instrument : reference.instruments)
        venue->watch(instrument.interCode);
    runLoop(500);
    flowScenario(seconds, reference, *venue, "fix");
    venue->stop();
    server.terminate();
    server.waitForFinished(10000);
}
#endif

// The flow on the embedded venue again, the desk journaling its day to the
// machine's disk.
void journalFlowScenario(int seconds, const desk::ReferenceData &reference)
{
    const std::unique_ptr<QTemporaryDir> folder = journalFolder();
    desk::Journal journal;
    openBenchJournal(journal, folder->filePath(u"flow.journal"_s));
    desk::SimVenue venue(reference, Seed);
    venue.setQuoteRate(QuotesPerSecond);
    venue.start();
    flowScenario(seconds, reference, venue, "journal", &journal);
    venue.stop();
}

// The seats of the team flow, each in a process of its own as a team runs
// them, on its own venue (seeded apart) and its own connection to one
// database, for the same trading day.
const char *const TeamSeats[] = {"a", "b"};

// One seat of the team flow in this process: its journal on the database at
// url as seat name. Its lines start with "team" and its name; it flows for
// seconds, then takes the other seat's last events in before it says what
// it saw.
void seatFlowScenario(int seconds, const desk::ReferenceData &reference, const QString &name, const QString &url)
{
    const quint32 n = quint32(name == QString::fromLatin1(TeamSeats[0]) ? 0 : 1);
    const QByteArray prefix = "team" + name.toLatin1();
    desk::Journal journal;
    openBenchJournal(journal, url, name);
    desk::SimVenue venue(reference, Seed + n);
    venue.setQuoteRate(QuotesPerSecond);
    venue.start();
    {
        FlowSeat flow(reference, venue, &journal, Seed + 1 + 10 * n);
        const double rssStart = currentRssMb();
        const double cpuMs = runFlows({&flow}, seconds);
        // The other seat ends its flow at about the same moment.
        runLoop(2000);
        settle();
        const double rssEnd = currentRssMb();
        flow.print(prefix.constData(), cpuMs);
        std::printf("%srss start %.2f end %.2f\n", prefix.constData(), rssStart, rssEnd);
        std::fflush(stdout);
        flow.checkJournal();
    }
    venue.stop();
}

// The value after name in a line of "name value" pairs.
double field(const QStringList &line, const QString &name, int offset = 1)
{
    const qsizetype at = line.indexOf(name);
    return at < 0 ? -1 : line.value(at + offset).toDouble();
}

// The rows of one flow: its event-loop lateness beside base's, and its
// memory at the end beside its start; each row's name ends with suffix.
void addFlowRows(Report &report, const QString &group, const QStringList &flow, const QStringList &rss,
                 const QString &baseName, const QStringList &base, const QString &suffix = {})
{
    // Lateness is a wall-clock figure: the same in both columns.
    const auto wall = [](double ms) { return Timing{ms, ms}; };
    report.addTime(group, u"event-loop lateness, 99th percentile"_s + suffix, wall(field(flow, u"p99"_s)), baseName,
                   wall(field(base, u"p99"_s)), Target::atMost(Frame));
    report.addTime(group, u"event-loop lateness, worst"_s + suffix, wall(field(flow, u"max"_s)), baseName,
                   wall(field(base, u"max"_s)), Target{});
    // The stores keep every entrust and fill of the day; beyond what they
    // hold, nothing may grow.
    const double start = field(rss, u"start"_s);
    report.addSize(group, u"RSS at the end"_s + suffix, field(rss, u"end"_s), u"RSS at the start"_s + suffix, start,
                   Target::atMost(start + 64));
}

// Starts this program's flow scenario in a process of its own, with options added.
std::unique_ptr<QProcess> startFlow(int seconds, const QStringList &options)
{
    auto process = std::make_unique<QProcess>();
    process->start(QCoreApplication::applicationFilePath(),
                   QStringList{u"--scenario"_s, u"flow"_s, u"--flow-seconds"_s, QString::number(seconds)} + options);
    return process;
}

// What a flow process said once it ended: its lines by their first word.
QHash<QString, QStringList> linesOf(QProcess &process, int seconds)
{
    if (!process.waitForFinished(seconds * 4000 + 600000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", process.readAllStandardError().constData());
        qFatal("bench: the flow scenario failed");
    }
    for (const QByteArray &line : process.readAllStandardError().split('\n'))
        if (line.startsWith("bench:"))
            std::fprintf(stderr, "%s\n", line.constData());
    QHash<QString, QStringList> lines;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            lines.insert(words.first(), words);
    }
    return lines;
}

// Runs this program's flow scenario in a process of its own, with options
// added; its lines by their first word.
QHash<QString, QStringList> flowLines(int seconds, const QStringList &options)
{
    const std::unique_ptr<QProcess> process = startFlow(seconds, options);
    return linesOf(*process, seconds);
}

// Given to the flow scenario: run the flow with the journal on, and only that.
const QString JournalOption = u"--flow-journal"_s;
// Given to the flow scenario with a seat's name and the database's URL: run
// that seat of the team, and only that.
const QString SeatOption = u"--flow-seat"_s;
const QString UrlOption = u"--flow-url"_s;

// The two seats flowing at once, each in a process of its own, on one
// database of a server started here: their lines, and "teamserver" with what
// the server is; "teamskipped" with why when none can be had. Each seat must
// have seen every entrust the other sent.
QHash<QString, QStringList> teamLines(int seconds)
{
    const JournalServer server;
    if (!server.problem().isEmpty())
        return {{u"teamskipped"_s, QStringList{u"teamskipped"_s} + server.problem().split(u' ')}};
    std::vector<std::unique_ptr<QProcess>> seats;
    for (const char *seat : TeamSeats)
        seats.push_back(startFlow(seconds, {SeatOption, QString::fromLatin1(seat), UrlOption, server.url()}));
    QHash<QString, QStringList> lines{
        {u"teamserver"_s, QStringList{u"teamserver"_s} + server.description().split(u' ')}};
    for (const std::unique_ptr<QProcess> &seat : seats)
        lines.insert(linesOf(*seat, seconds));
    const QStringList a = lines.value(u"teamaflow"_s), b = lines.value(u"teambflow"_s);
    if (field(a, u"others"_s) < field(b, u"orders"_s) || field(b, u"others"_s) < field(a, u"orders"_s))
        qFatal("bench: the seats did not see each other's entrusts");
    return lines;
}

// The rows of the seats flowing at once on one database, each seat's event
// loop lateness beside one desk's flow without a journal (single); a note
// instead when they could not run.
void addTeamRows(Report &report, int seconds, const QHash<QString, QStringList> &lines, const QStringList &single)
{
    const auto rest = [&lines](const QString &name) { return lines.value(name).mid(1).join(u' '); };
    if (lines.contains(u"teamskipped"_s)) {
        report.addNote(u"flow: the two seats on one PostgreSQL database are skipped: "_s + rest(u"teamskipped"_s));
        return;
    }
    QStringList flowed;
    for (const char *seat : TeamSeats) {
        const QString name = u"team"_s + QString::fromLatin1(seat) + u"flow"_s;
        if (!lines.contains(name))
            qFatal("bench: the team flow gave no line %s", qPrintable(name));
        const QStringList flow = lines.value(name);
        flowed << u"%1: %L2 orders, %L3 fills"_s.arg(QString::fromLatin1(seat))
                      .arg(qint64(field(flow, u"orders"_s)))
                      .arg(qint64(field(flow, u"deals"_s)));
    }
    const QString group = u"flow, two seats at once on one database (%1), each in a process of its own with its "
                          u"venue, journal and workspace: %L2 quotes + %L3 orders a second each, %4 s (%5)"_s
                              .arg(rest(u"teamserver"_s))
                              .arg(QuotesPerSecond)
                              .arg(OrdersPerSecond)
                              .arg(seconds)
                              .arg(flowed.join(u"; "_s));
    const auto wall = [](double ms) { return Timing{ms, ms}; };
    const QString base = u"one desk, journal off"_s;
    for (const char *seat : TeamSeats) {
        const QStringList flow = lines.value(u"team"_s + QString::fromLatin1(seat) + u"flow"_s);
        const QString suffix = u", seat "_s + QString::fromLatin1(seat);
        report.addTime(group, u"event-loop lateness, median"_s + suffix, wall(field(flow, u"p50"_s)), base,
                       wall(field(single, u"p50"_s)), Target{});
        report.addTime(group, u"event-loop lateness, 99th percentile"_s + suffix, wall(field(flow, u"p99"_s)), base,
                       wall(field(single, u"p99"_s)), Target::atMost(Frame));
        report.addTime(group, u"event-loop lateness, worst"_s + suffix, wall(field(flow, u"max"_s)), base,
                       wall(field(single, u"max"_s)), Target{});
    }
    for (const char *seat : TeamSeats) {
        const QStringList rss = lines.value(u"team"_s + QString::fromLatin1(seat) + u"rss"_s);
        report.addSize(group, u"RSS at the end, seat "_s + QString::fromLatin1(seat), field(rss, u"end"_s),
                       u"RSS at the start"_s, field(rss, u"start"_s), Target{});
    }
}

} // namespace

int runFlowScenario(int seconds)
{
    seconds = seconds > 0 ? seconds : DefaultSeconds;
    const desk::ReferenceData reference = desk::sample::reference();
    if (QCoreApplication::arguments().contains(JournalOption)) {
        journalFlowScenario(seconds, reference);
        return 0;
    }
    if (const qsizetype seat = QCoreApplication::arguments().indexOf(SeatOption); seat > 0) {
        const QStringList arguments = QCoreApplication::arguments();
        seatFlowScenario(seconds, reference, arguments.value(seat + 1),
                         arguments.value(arguments.indexOf(UrlOption) + 1));
        return 0;
    }
    idleScenario(seconds);
    {
        desk::SimVenue venue(reference, Seed);
        venue.setQuoteRate(QuotesPerSecond);
        venue.start();
        flowScenario(seconds, reference, venue, "");
        venue.stop();
    }
#ifdef PBDESK_WITH_FIX
    fixFlowScenario(seconds, reference);
#endif
    gridScenario();
    return 0;
}

void flowFigures(Report &report)
{
    const int seconds = flowSeconds(DefaultSeconds);
    const QHash<QString, QStringList> lines = flowLines(seconds, {});
    // With the journal in a process of its own, so that its memory readings
    // are its own too.
    const QHash<QString, QStringList> journalLines = flowLines(seconds, {JournalOption});
    const QHash<QString, QStringList> team = teamLines(seconds);
    for (const QString &name : {u"idle"_s, u"flow"_s, u"rss"_s, u"grid"_s})
        if (!lines.contains(name))
            qFatal("bench: the flow scenario gave no line %s", qPrintable(name));
    for (const QString &name : {u"journalflow"_s, u"journalrss"_s})
        if (!journalLines.contains(name))
            qFatal("bench: the flow scenario with the journal gave no line %s", qPrintable(name));
    const QStringList idle = lines.value(u"idle"_s), flow = lines.value(u"flow"_s);
    const QStringList rss = lines.value(u"rss"_s), grid = lines.value(u"grid"_s);

    const QString group = u"flow: %L1 quotes + %L2 orders a second, %3 s (%L4 orders, %L5 fills)"_s.arg(QuotesPerSecond)
                              .arg(OrdersPerSecond)
                              .arg(seconds)
                              .arg(qint64(field(flow, u"orders"_s)))
                              .arg(qint64(field(flow, u"deals"_s)));
    addFlowRows(report, group, flow, rss, u"idle event loop"_s, idle);
    addFlowRows(report, group, journalLines.value(u"journalflow"_s), journalLines.value(u"journalrss"_s),
                u"journal off"_s, flow, u", journal on"_s);
    addTeamRows(report, seconds, team, flow);

    // The same flow over FIX, beside the embedded venue's figures.
    if (lines.contains(u"fixflow"_s) && lines.contains(u"fixrss"_s)) {
        const QStringList fixFlow = lines.value(u"fixflow"_s);
        const QString fixGroup = u"flow over FIX on loopback (pbdesk-venue): %L1 quotes + %L2 orders a second, %3 s "
                                 u"(%L4 quotes and %L5 fills arrived)"_s.arg(QuotesPerSecond)
                                     .arg(OrdersPerSecond)
                                     .arg(seconds)
                                     .arg(qint64(field(fixFlow, u"quotes"_s)))
                                     .arg(qint64(field(fixFlow, u"deals"_s)));
        addFlowRows(report, fixGroup, fixFlow, lines.value(u"fixrss"_s), u"embedded venue"_s, flow);
    }

    const QString gridGroup = u"entrust grid, %L1 live entrusts"_s.arg(qint64(field(grid, u"rows"_s)));
    const auto timing = [&grid](const QString &name) { return Timing{field(grid, name), field(grid, name, 2)}; };
    const QString floorBase = u"QTableView, QSortFilterProxyModel"_s;
    const Target frame = Target::atMost(Frame);
    report.addTime(gridGroup, u"scroll a page"_s, timing(u"scroll"_s), floorBase, timing(u"floorscroll"_s), frame);
    report.addTime(gridGroup, u"sort by amount"_s, timing(u"sort"_s), floorBase, timing(u"floorsort"_s), frame);
    report.addTime(gridGroup, u"an entrust arrives, sorted"_s, timing(u"arrive"_s), floorBase, timing(u"floorarrive"_s),
                   frame);
}

} // namespace bench
