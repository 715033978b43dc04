// What each program maps into memory: pbdesk pays for the FIX engine (and the
// TLS it brings) only when started on the FIX venue, which it then loads from
// beside itself, and says so when it cannot; pbdesk-venue is a headless server
// that loads no widget and no GUI library and needs no display. Read from the
// running processes' /proc/PID/maps, so on Linux only.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int WaitMs = 30000;

// The libraries a process has mapped, by file name.
QStringList mappedLibraries(qint64 pid)
{
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList libraries;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype slash = line.lastIndexOf('/');
        if (slash >= 0 && line.contains(".so"))
            libraries.append(QString::fromUtf8(line.mid(slash + 1)));
    }
    libraries.removeDuplicates();
    return libraries;
}

bool maps(const QStringList &libraries, const QString &prefix)
{
    return std::any_of(libraries.begin(), libraries.end(), [&](const QString &l) { return l.startsWith(prefix); });
}

// A FIX session settings file for a desk connecting to port, or for a venue
// listening there.
QString writeSettings(const QTemporaryDir &dir, const QString &name, bool acceptor, int port)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    const QString session =
        acceptor ? u"ConnectionType=acceptor\n[SESSION]\nBeginString=FIX.4.4\nSenderCompID=VENUE\nTargetCompID=DESK\n"
                   "SocketAcceptPort=%1\n"_s
                 : u"ConnectionType=initiator\nStartTime=00:00:00\nEndTime=00:00:00\n[SESSION]\nBeginString=FIX.4."
                   u"4\nSenderCompID=DESK\nTargetCompID=VENUE\n"
                   "SocketConnectHost=127.0.0.1\nSocketConnectPort=%1\nHeartBtInt=30\n"_s;
    file.write((u"[DEFAULT]\n"_s + session.arg(port)).toUtf8());
    return path;
}

// A process in its own data folder, ended with the test.
struct Run {
    QTemporaryDir home;
    QProcess process;

    explicit Run(bool display)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        environment.remove(u"DISPLAY"_s);
        environment.remove(u"WAYLAND_DISPLAY"_s);
        if (display)
            environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        else
            environment.remove(u"QT_QPA_PLATFORM"_s);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~Run()
    {
        process.kill();
        process.waitForFinished();
    }
    // Waits until the process maps a library starting with prefix.
    bool waitToMap(const QString &prefix)
    {
        return QTest::qWaitFor(
            [&] { return process.state() == QProcess::Running && maps(mappedLibraries(process.processId()), prefix); },
            WaitMs);
    }
};

} // namespace

class tst_Loading : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QFile::exists(u"/proc/self/maps"_s))
            QSKIP("reads /proc/PID/maps: Linux only");
    }

    void withoutTheFixVenueNoFixEngine()
    {
        Run run(true);
        run.process.start(QString::fromUtf8(PBDESK_EXECUTABLE), {u"--venue"_s, u"sim"_s, u"--seed"_s, u"1"_s});
        // The desk core is a library of the program's: mapped before main runs,
        // as QuickFIX would be if the program were linked with it.
        QVERIFY2(run.waitToMap(u"libpbdesk_desk"_s), run.process.readAll().constData());
        QVERIFY(run.waitToMap(u"libQt6Widgets"_s));
        const QStringList libraries = mappedLibraries(run.process.processId());
        for (const QString &absent : {u"libquickfix"_s, u"libssl"_s, u"libpbdesk_fixvenue"_s})
            QVERIFY2(!maps(libraries, absent), qPrintable(absent + u" is mapped"_s));
    }

    void theFixVenueIsLoadedWhenAskedFor()
    {
#ifndef PBDESK_VENUE_EXECUTABLE
        QSKIP("built without QuickFIX");
#else
        Run run(true);
        // Nobody listens there: the venue keeps trying, the program keeps running.
        const QString settings = writeSettings(run.home, u"desk.cfg"_s, false, 9);
        run.process.start(QString::fromUtf8(PBDESK_EXECUTABLE), {u"--venue"_s, u"fix"_s, u"--fix-config"_s, settings});
        QVERIFY2(run.waitToMap(u"libpbdesk_fixvenue"_s), run.process.readAll().constData());
        // Its dependencies are mapped after it, a moment later under load.
        QVERIFY(run.waitToMap(u"libquickfix"_s));
#endif
    }

    void withoutItsLibraryTheFixVenueSaysSo()
    {
        // The program alone in a folder: its venue library is not beside it.
        QTemporaryDir alone;
        const QString program = alone.filePath(u"pbdesk"_s);
        QVERIFY(QFile::copy(QString::fromUtf8(PBDESK_EXECUTABLE), program));
        Run run(true);
        const QString settings = writeSettings(run.home, u"desk.cfg"_s, false, 9);
        run.process.start(program, {u"--venue"_s, u"fix"_s, u"--fix-config"_s, settings});
        QVERIFY(run.process.waitForFinished(WaitMs));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(run.process.readAll());
        QVERIFY2(err.startsWith(u"pbdesk: the FIX venue is not available: "_s), qPrintable(err));
        QVERIFY2(err.contains(u"libquickfix-dev"_s), qPrintable(err));
        QCOMPARE(err.count(u'\n'), 1);
    }

    void theVenueServerNeedsNoDisplayAndNoWidgets()
    {
#ifndef PBDESK_VENUE_EXECUTABLE
        QSKIP("built without QuickFIX");
#else
        // On a loopback port found free by trying.
        std::unique_ptr<Run> run;
        for (int attempt = 0; attempt < 10 && !run; ++attempt) {
            run = std::make_unique<Run>(false);
            const int port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            const QString settings = writeSettings(run->home, u"venue.cfg"_s, true, port);
            run->process.start(QString::fromUtf8(PBDESK_VENUE_EXECUTABLE), {u"--fix-config"_s, settings});
            QVERIFY(run->process.waitForStarted());
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return run->process.state() != QProcess::Running
                           || QString::fromLocal8Bit(run->process.peek(4096)).contains(u"serving"_s);
                },
                WaitMs));
            if (run->process.state() != QProcess::Running) {
                qWarning("pbdesk-venue on port %d: %s", port, run->process.readAll().constData());
                run.reset();
            }
        }
        QVERIFY2(run, "pbdesk-venue found no port to serve on");
        const QStringList libraries = mappedLibraries(run->process.processId());
        QVERIFY(maps(libraries, u"libQt6Core"_s));
        for (const QString &absent : {u"libQt6Widgets"_s, u"libQt6Gui"_s})
            QVERIFY2(!maps(libraries, absent), qPrintable(absent + u" is mapped"_s));
#endif
    }
};

QTEST_GUILESS_MAIN(tst_Loading)

#include "tst_loading.moc"
