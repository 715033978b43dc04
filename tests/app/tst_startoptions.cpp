// The program's options: what they ask for, what is refused, and that a
// refused option ends the program with exit code 2 before any window.

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "desk/engine/Desk.h"
#include "desk/books/FundStore.h"
#include "desk/books/QuoteStore.h"
#include "formsupport.h"
#include "pgserver.h"
#include "platform/kernel/Create.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;
using pbdesk::StartOptions;

// The parse tests call parseStartOptions directly; the others start the real program
// (PBDESK_EXECUTABLE) or this test binary with a child flag through runSelf, each in a separate
// process, and check its exit code, its output streams and the files it leaves.
class tst_StartOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // In each row, an empty error means the arguments are accepted; sim tells whether the venue
    // must be Sim.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<qint64>("seed"); // -1: none given
        QTest::addColumn<QString>("error");

        QTest::newRow("nothing") << QStringList{} << false << qint64(-1) << QString();
        // A value may follow the option as the next argument or be joined to it with "="; both
        // spellings must parse the same way.
        QTest::newRow("--venue sim") << QStringList{u"--venue"_s, u"sim"_s} << true << qint64(-1) << QString();
        QTest::newRow("--venue=sim") << QStringList{u"--venue=sim"_s} << true << qint64(-1) << QString();
        QTest::newRow("with a seed") << QStringList{u"--venue"_s, u"sim"_s, u"--seed"_s, u"42"_s} << true << qint64(42)
                                     << QString();
        QTest::newRow("seed first") << QStringList{u"--seed=7"_s, u"--venue"_s, u"sim"_s} << true << qint64(7)
                                    << QString();
        QTest::newRow("seed 0") << QStringList{u"--venue=sim"_s, u"--seed=0"_s} << true << qint64(0) << QString();
        // 4294967295 is the top of the range the error message names; the row at "seed too large"
        // refuses the next number up.
        QTest::newRow("largest seed") << QStringList{u"--venue=sim"_s, u"--seed=4294967295"_s} << true
                                      << qint64(4294967295) << QString();

        // Every refused row expects no Sim venue and no seed, even when --venue sim or a valid
        // seed came before the mistake, as in "seed twice"; an error result carries no partial
        // options.
        const auto refused = [](const char *name, const QStringList &arguments, const QString &error) {
            QTest::newRow(name) << arguments << false << qint64(-1) << error;
        };
        refused("unknown option", {u"--bogus"_s}, u"unknown option \"--bogus\""_s);
        // An option with a single dash is refused as unknown, just as --bogus is.
        refused("single-dash option", {u"-platform"_s, u"offscreen"_s}, u"unknown option \"-platform\""_s);
        refused("a bare word", {u"sim"_s}, u"unexpected argument \"sim\""_s);
        refused("unknown venue", {u"--venue"_s, u"lse"_s}, u"unknown venue \"lse\": the venues are sim or fix"_s);
        refused("venue without a value", {u"--venue"_s}, u"--venue needs a venue: sim or fix"_s);
        // An argument that begins with "--" is not taken as the venue's value, so --venue counts
        // as having none.
        refused("venue followed by an option", {u"--venue"_s, u"--seed"_s, u"1"_s},
                u"--venue needs a venue: sim or fix"_s);
        // "--venue=" gives an empty name, which counts as an unknown venue, not as a missing
        // value.
        refused("empty venue", {u"--venue="_s}, u"unknown venue \"\": the venues are sim or fix"_s);
        // The FIX venue and --fix-config must be given together; each is refused without the
        // other.
        refused("fix without its settings", {u"--venue=fix"_s}, u"--venue fix needs --fix-config FILE"_s);
        refused("settings without fix", {u"--venue=sim"_s, u"--fix-config=a.cfg"_s},
                u"--fix-config is for the FIX venue: give --venue fix with it"_s);
        refused("settings without a file", {u"--venue=fix"_s, u"--fix-config"_s},
                u"--fix-config needs the FIX session settings file"_s);
        refused("settings twice", {u"--venue=fix"_s, u"--fix-config=a"_s, u"--fix-config=b"_s},
                u"--fix-config is given twice"_s);
        refused("a seed for fix", {u"--venue=fix"_s, u"--fix-config=a"_s, u"--seed=1"_s},
                u"--seed is for the simulated venue: give --venue sim with it"_s);
        refused("venue twice", {u"--venue=sim"_s, u"--venue=sim"_s}, u"--venue is given twice"_s);
        refused("seed without a venue", {u"--seed"_s, u"5"_s},
                u"--seed is for the simulated venue: give --venue sim with it"_s);
        // A missing value is reported with empty quotes, in the same message as a malformed
        // number.
        refused("seed without a value", {u"--venue=sim"_s, u"--seed"_s},
                u"--seed needs a whole number from 0 to 4294967295, not \"\""_s);
        refused("negative seed", {u"--venue=sim"_s, u"--seed"_s, u"-1"_s},
                u"--seed needs a whole number from 0 to 4294967295, not \"-1\""_s);
        refused("seed too large", {u"--venue=sim"_s, u"--seed=4294967296"_s},
                u"--seed needs a whole number from 0 to 4294967295, not \"4294967296\""_s);
        refused("seed not a number", {u"--venue=sim"_s, u"--seed=12a"_s},
                u"--seed needs a whole number from 0 to 4294967295, not \"12a\""_s);
        refused("seed twice", {u"--venue=sim"_s, u"--seed=1"_s, u"--seed=2"_s}, u"--seed is given twice"_s);
        refused("a profile without a venue", {u"--profile=desk1"_s},
                u"--profile names the journal of a desk trading on a venue: give --venue with it"_s);
        // "../x" holds characters outside letters, digits, - and _, so the name is refused.
        refused("a profile that climbs out of its folder", {u"--venue=sim"_s, u"--profile=../x"_s},
                u"--profile needs a name of 1 to 32 letters, digits, - or _, not \"../x\""_s);
        refused("a profile without a name", {u"--venue=sim"_s, u"--profile"_s},
                u"--profile needs a name of 1 to 32 letters, digits, - or _, not \"\""_s);
        refused("a profile twice", {u"--venue=sim"_s, u"--profile=a"_s, u"--profile=b"_s},
                u"--profile is given twice"_s);
        refused("reference data without a file", {u"--venue=sim"_s, u"--reference"_s},
                u"--reference needs the reference data file"_s);
        // A following "--" argument is not taken as the file name, so --reference is left without
        // a file; --reference alone needs no venue (see aReferenceFileIsAnOption).
        refused("reference data followed by an option", {u"--reference"_s, u"--venue=sim"_s},
                u"--reference needs the reference data file"_s);
        refused("reference data twice", {u"--reference=a.json"_s, u"--reference=b.json"_s},
                u"--reference is given twice"_s);
        // An accepted row written out in full because it does not fit the refused helper: Sim
        // venue, no seed, no error.
        QTest::newRow("a journal in a database")
            << QStringList{u"--venue=sim"_s, u"--journal"_s, u"postgresql://desk@db.example:5432/book"_s} << true
            << qint64(-1) << QString();
        refused("a journal without a venue", {u"--journal=postgresql://desk@db/book"_s},
                u"--journal keeps the journal of a desk trading on a venue: give --venue with it"_s);
        // The URL carries a password after the user name; the error points to PGPASSWORD or
        // ~/.pgpass instead.
        refused("a journal URL with a password", {u"--venue=sim"_s, u"--journal=postgresql://desk:secret@db/book"_s},
                u"--journal: the URL holds a password: give it in PGPASSWORD or ~/.pgpass instead"_s);
        refused("a journal that is not a database", {u"--venue=sim"_s, u"--journal=/tmp/day.journal"_s},
                u"--journal: \"/tmp/day.journal\" is not a PostgreSQL URL (postgresql://user@host:port/database)"_s);
        // The URL has a user and a host but no database path after the host.
        refused("a journal without a database", {u"--venue=sim"_s, u"--journal=postgresql://desk@db"_s},
                u"--journal: the URL postgresql://desk@db names no database (postgresql://user@host:port/database)"_s);
        refused("a journal twice",
                {u"--venue=sim"_s, u"--journal=postgresql://a@b/c"_s, u"--journal=postgresql://a@b/c"_s},
                u"--journal is given twice"_s);
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, sim);
        QFETCH(qint64, seed);
        QFETCH(QString, error);
        const StartOptions options = pbdesk::parseStartOptions(arguments);
        QCOMPARE(options.error, error);
        QCOMPARE(options.venue == StartOptions::Venue::Sim, sim);
        // Column seed -1 means no seed, so the optional must hold a value exactly when the column
        // is 0 or more.
        QCOMPARE(options.seed.has_value(), seed >= 0);
        if (options.seed)
            QCOMPARE(qint64(*options.seed), seed);
        // The error must be a single line, because it is printed inside the one stderr line that
        // aRefusedOptionEndsWithTwo checks.
        QVERIFY(!options.error.contains(u'\n'));
    }

    // The program itself, with no display at all: a refused option is
    // reported before a window could be opened.
    void aRefusedOptionEndsWithTwo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown option") << QStringList{u"--bogus"_s} << u"unknown option \"--bogus\""_s;
        QTest::newRow("malformed seed") << QStringList{u"--venue"_s, u"sim"_s, u"--seed"_s, u"x"_s}
                                        << u"--seed needs a whole number from 0 to 4294967295, not \"x\""_s;
    }

    // Runs the real executable with no display variables, then expects exit code 2 and exactly one
    // stderr line built from the error and startUsage().
    void aRefusedOptionEndsWithTwo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removing DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM leaves the process no window
        // system to use.
        for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(PBDESK_EXECUTABLE), arguments);
        // waitForFinished returns false if the program has not finished within 30 s, and the test
        // then fails instead of hanging.
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        // A refused option prints nothing to stdout; everything goes to stderr.
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(err, u"pbdesk: %1 (usage: %2)\n"_s.arg(error, pbdesk::startUsage()));
    }

    // --help and --version print to stdout and end at once with 0, display or not.
    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("starts");
        QTest::newRow("--version") << QStringList{u"--version"_s} << u"pbdesk %1\n"_s.arg(QStringLiteral(PBDESK_VERSION));
        QTest::newRow("--help") << QStringList{u"--help"_s} << u"Usage: %1\n"_s.arg(pbdesk::startUsage());
        QTest::newRow("-h with others") << QStringList{u"--venue"_s, u"sim"_s, u"-h"_s} << u"Usage: "_s;
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, starts);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
            environment.remove(name);
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(PBDESK_EXECUTABLE), arguments);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        QVERIFY2(out.startsWith(starts), qPrintable(out));
        QCOMPARE(program.readAllStandardError(), QByteArray());
        // Only the --help row is checked for the option list; the -h row is covered by the prefix
        // alone.
        if (arguments.contains(u"--help"_s))
            for (const QString &option : {u"--venue sim"_s, u"--fix-config"_s, u"--profile"_s, u"--reference"_s})
                QVERIFY2(out.contains(option), qPrintable(option));
    }

    void theFixVenueTakesItsSettingsFile()
    {
        // Both the separate and the "=" spellings, in either order, must give the Fix venue and
        // the file.
        for (const QStringList &arguments : {QStringList{u"--venue"_s, u"fix"_s, u"--fix-config"_s, u"desk.cfg"_s},
                                             QStringList{u"--fix-config=desk.cfg"_s, u"--venue=fix"_s}}) {
            const StartOptions options = pbdesk::parseStartOptions(arguments);
            QCOMPARE(options.error, QString());
            QVERIFY(options.venue == StartOptions::Venue::Fix);
            QCOMPARE(options.fixConfig, u"desk.cfg"_s);
        }
    }

    // Settings the FIX venue cannot use end the program before any window.
    void unusableFixSettingsEndWithTwo()
    {
        // XDG_DATA_HOME points to the temporary folder, so the run writes nothing into the user's
        // real data folder; missing.cfg is never created.
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        program.setProcessEnvironment(environment);
        const QString missing = home.filePath(u"missing.cfg"_s);
        program.start(QString::fromUtf8(PBDESK_EXECUTABLE), {u"--venue"_s, u"fix"_s, u"--fix-config"_s, missing});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // endsWith rather than an exact match, so other stderr output may come before the message.
        QVERIFY2(err.endsWith(u"pbdesk: cannot read the FIX settings file %1\n"_s.arg(missing)), qPrintable(err));
    }

    // A reference file goes with any venue, or none: the data centers show it.
    void aReferenceFileIsAnOption_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("sim");
        QTest::newRow("alone") << QStringList{u"--reference"_s, u"desk.json"_s} << false;
        QTest::newRow("inline") << QStringList{u"--reference=desk.json"_s} << false;
        QTest::newRow("with the simulated venue")
            << QStringList{u"--venue"_s, u"sim"_s, u"--reference"_s, u"desk.json"_s, u"--seed=3"_s} << true;
        QTest::newRow("first") << QStringList{u"--reference"_s, u"desk.json"_s, u"--venue=sim"_s} << true;
    }

    // Besides the row's arguments, checks that referenceFile stays empty when --reference is not
    // given.
    void aReferenceFileIsAnOption()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, sim);
        const StartOptions options = pbdesk::parseStartOptions(arguments);
        QCOMPARE(options.error, QString());
        QCOMPARE(options.referenceFile, u"desk.json"_s);
        QCOMPARE(options.venue == StartOptions::Venue::Sim, sim);
        QVERIFY(pbdesk::parseStartOptions({u"--venue=sim"_s}).referenceFile.isEmpty());
    }

    // A file the desk cannot fully read: each problem a line naming its
    // line in the file, exit code 2, and no desk started (nothing journaled).
    void aBadReferenceFileEndsWithTwo()
    {
        QTemporaryDir home;
        const QString path = home.filePath(u"desk.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({
  "products": [{"id": "P1", "name": "One"}],
  "assetUnits": [{"id": "U1", "name": "Unit", "product": "P9"}],
  "instruments": [
    {"interCode": "IC1609ZJ", "market": "7", "code": "IC1609", "name": "IC1609", "kind": "future",
     "multiplier": 200, "tick": "0.003", "lot": 1, "longMargin": 0.12, "shortMargin": 0.12}
  ]
}
)");
        file.close();
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        program.setProcessEnvironment(environment);
        program.start(QString::fromUtf8(PBDESK_EXECUTABLE), {u"--venue"_s, u"sim"_s, u"--reference"_s, path});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // U1 names product P9, while the only product is P1; the tick 0.003 is finer than one
        // cent.
        const QString expected = u"pbdesk: line 3: asset unit \"U1\": product \"P9\" is not among the products\n"
                                 "pbdesk: line 5: instrument \"IC1609ZJ\": tick \"0.003\" is not a whole number of "
                                 "cents: ticks finer than 0.01 are not supported\n"_s;
        QVERIFY2(err.endsWith(expected), qPrintable(err));
        // No journal folder under the data home shows that the desk never started.
        QVERIFY(!QFileInfo::exists(home.filePath(u"pbdesk/journal"_s)));
    }

    // A good file: the venue quotes its instruments, the funds start from
    // its balances, and a data center made then shows its rows.
    void theDeskTradesOnTheReferenceFile()
    {
        // U70's balance "250000.50" must come out as 25000050 (in cents), and U71, which has no
        // balance, as Desk::DefaultBalance; the table row fields are interCode, market, code and
        // name joined by |.
        QTemporaryDir home;
        const QString path = home.filePath(u"desk.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({
  "products": [{"id": "P7", "name": "Macro"}],
  "assetUnits": [{"id": "U70", "name": "Rates", "product": "P7", "balance": "250000.50"},
                 {"id": "U71", "name": "Credit", "product": "P7"}],
  "instruments": [
    {"interCode": "T2412ZJ", "market": "7", "code": "T2412", "name": "10Y", "kind": "future",
     "multiplier": 10000, "tick": "0.01", "lot": 1, "longMargin": 0.02, "shortMargin": 0.02},
    {"interCode": "601398SH", "market": "1", "code": "601398", "name": "ICBC", "kind": "stock",
     "multiplier": 1, "tick": "0.01", "lot": 100}
  ]
}
)");
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"PBDESK_TEST_REFERENCE"_s, path);
        // The child reads the file's path from PBDESK_TEST_REFERENCE and prints four lines, which
        // are compared in order; SkipEmptyParts drops the empty part after the last newline.
        const ChildRun child = runSelf(u"--reference-startup-child"_s, environment);
        QCOMPARE(child.status, QProcess::NormalExit);
        QVERIFY2(child.exitCode == 0, child.err.constData());
        QCOMPARE(QString::fromUtf8(child.out).split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"instruments T2412ZJ 601398SH"_s, u"quoted T2412ZJ 601398SH"_s,
                              u"funds U70=25000050 U71=%1"_s.arg(desk::Desk::DefaultBalance),
                              u"table T2412ZJ|7|T2412|10Y 601398SH|1|601398|ICBC"_s}));
    }

    void aProfileNamesItsJournal()
    {
        // Underscore and hyphen are among the characters a profile name allows.
        const StartOptions options = pbdesk::parseStartOptions({u"--venue=sim"_s, u"--profile"_s, u"desk_2-b"_s});
        QCOMPARE(options.error, QString());
        QCOMPARE(options.profile, u"desk_2-b"_s);
    }

    // With a venue the day is journaled in the user's data folder; without
    // one nothing is written there.
    void withTheSimulatedVenueTheRunEndsAsAlways()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The tests' own data folder (QStandardPaths' test mode) is under HOME.
        environment.insert(u"HOME"_s, home.path());
        const ChildRun child = runSelf(u"--sim-startup-child"_s, environment);
        QCOMPARE(child.status, QProcess::NormalExit);
        QCOMPARE(child.exitCode, 0);
        // The run on the simulated venue must not report any ignored desk event on stderr.
        QVERIFY2(!child.err.contains("desk: ignored"), child.err.constData());
        const QStringList journals =
            QDir(home.filePath(u".qttest/share/tst_startoptions/journal/default"_s)).entryList({u"*.journal"_s}, QDir::Files);
        // Exactly one .journal file: one run makes one journal for the day.
        QCOMPARE(journals.size(), 1);
    }

    void withoutAVenueNothingIsJournaled()
    {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, home.path());
        const ChildRun child = runSelf(u"--plain-startup-child"_s, environment);
        QCOMPARE(child.exitCode, 0);
        // Not even the journal folder may exist after a run without a venue.
        QVERIFY(!QFileInfo::exists(home.filePath(u".qttest/share/tst_startoptions/journal"_s)));
    }

    // A second desk on the same profile and day says who has the journal and ends.
    void aSecondDeskOnTheSameJournalEndsWithTwo()
    {
        // The first desk is left running; QTRY_VERIFY_WITH_TIMEOUT polls for up to 30 s until a
        // .journal.lock file appears in the seat's folder, which shows the first desk holds the
        // journal before the second one starts.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        const QStringList arguments{u"--venue"_s, u"sim"_s, u"--profile"_s, u"seat"_s};
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QString::fromUtf8(PBDESK_EXECUTABLE), arguments);
        const QDir folder(home.filePath(u"pbdesk/journal/seat"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!folder.entryList({u"*.journal.lock"_s}, QDir::Files).isEmpty(), 30000);
        QProcess second;
        second.setProcessEnvironment(environment);
        second.start(QString::fromUtf8(PBDESK_EXECUTABLE), arguments);
        QVERIFY(second.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(second.readAllStandardError());
        // The process id is read before kill, so it can be matched against the id the second desk
        // names in its message.
        const qint64 holder = first.processId();
        first.kill();
        first.waitForFinished();
        QCOMPARE(second.exitCode(), 2);
        QVERIFY2(err.contains(u"is in use by another pbdesk (process %1)"_s.arg(holder)), qPrintable(err));
    }

    // The journal in a database: the first desk takes its seat there (from
    // --journal and --profile), a second desk of the seat (from pbdesk.ini's
    // [journal] url and seat) says who has it and ends; a password in the
    // settings file is refused.
    void aSecondDeskOfTheSameSeatInADatabaseEndsWithTwo()
    {
        PgServer server;
        REQUIRE_POSTGRESQL(server);
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        QProcess first;
        first.setProcessEnvironment(environment);
        first.start(QString::fromUtf8(PBDESK_EXECUTABLE),
                    {u"--venue"_s, u"sim"_s, u"--profile"_s, u"seat"_s, u"--journal"_s, server.url()});
        // Counts the advisory locks granted in PostgreSQL's pg_locks view; a count above zero is
        // taken as the first desk having taken its seat.
        const auto seated = [&server] {
            QString error;
            const QList<QVariantList> rows =
                server.query(u"pbdesk"_s, u"SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND granted"_s, 1,
                             &error);
            return error.isEmpty() && !rows.isEmpty() && rows.constFirst().constFirst().toInt() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(seated(), 30000);

        const QString settings = home.filePath(u"pbdesk/pbdesk.ini"_s);
        // Writes pbdesk.ini with the given URL and seat=seat, then starts a desk with only --venue
        // sim, so the journal URL and the seat come from the settings file; stderr is left in
        // m_err for the checks after each call.
        const auto runSecond = [&](const QString &url) {
            QVERIFY(writeSettings(settings, u"[journal]\nurl=%1\nseat=seat\n"_s.arg(url)));
            QProcess second;
            second.setProcessEnvironment(environment);
            second.start(QString::fromUtf8(PBDESK_EXECUTABLE), {u"--venue"_s, u"sim"_s});
            QVERIFY(second.waitForFinished(30000));
            QCOMPARE(second.exitCode(), 2);
            m_err = QString::fromLocal8Bit(second.readAllStandardError());
        };
        // The first run happens while the first desk still holds the seat, so exit code 2 must
        // come from the seat being taken.
        runSecond(server.url());
        const qint64 holder = first.processId();
        first.kill();
        first.waitForFinished();
        QVERIFY2(m_err.contains(u"is in use by another pbdesk (process %1 on "_s.arg(holder)), qPrintable(m_err));
        // The first desk has been killed by now, so this refusal comes from the password in the
        // URL; the message must not repeat the password.
        runSecond(server.url().replace(u"pbdesk@"_s, u"pbdesk:secret@"_s));
        QVERIFY2(m_err.contains(u"the URL holds a password"_s), qPrintable(m_err));
        QVERIFY2(!m_err.contains(u"secret"_s), qPrintable(m_err));
    }

private:
    // Creates the parent folder, replaces any earlier content, and returns true only if every
    // UTF-8 byte was written.
    static bool writeSettings(const QString &path, const QString &text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && file.write(text.toUtf8()) == text.toUtf8().size();
    }
    // Stderr of the last second desk started in the database test, set by its runSecond lambda.
    QString m_err;
};

// Run as a child process: the whole run on the simulated venue, moving fast,
// until the launcher is closed.
static int runSimStartupChild(int argc, char **argv)
{
    // Closing the launcher after 300 ms ends startUp's run, so the child exits by itself with the
    // program's own exit code.
    QApplication app(argc, argv);
    QTimer::singleShot(300, &app, [] { frmMain->close(); });
    return pbdesk::startUp(app, pbdesk::parseStartOptions({u"--venue"_s, u"sim"_s, u"--seed"_s, u"5"_s}));
}

// The run on the simulated venue with the reference file named in
// PBDESK_TEST_REFERENCE, telling what the desk and a data center hold.
static int runReferenceStartupChild(int argc, char **argv)
{
    // The check runs 300 ms after start, once startUp has built the desk, and prints what it finds
    // before closing the launcher.
    QApplication app(argc, argv);
    QTimer::singleShot(300, &app, [] {
        const desk::Desk *core = frmMain->desk();
        QStringList instruments, quoted, funds, table;
        for (const desk::ReferenceData::Instrument &instrument : core->reference().instruments) {
            instruments << instrument.interCode;
            // An instrument counts as quoted only when the quote store finds it by its interCode.
            if (core->quotes()->find(instrument.interCode))
                quoted << instrument.interCode;
        }
        for (const desk::FundStore::Fund &fund : core->funds()->funds())
            funds << u"%1=%2"_s.arg(fund.assetId).arg(fund.balance);
        // A data center made with no parent after the desk exists, so it shows the reference data;
        // with no parent, it is deleted by hand below.
        auto *center = pb::create<TfrmFutureSingleTradeDataCenter>(nullptr);
        // Each row becomes its field values in fieldNames order joined by |, and rows are joined
        // by spaces, giving the "table" line the parent expects.
        for (int row = 0; row < center->mdStockInfoO->RecordCount(); ++row) {
            QStringList values;
            for (const QString &name : center->mdStockInfoO->fieldNames())
                values << center->mdStockInfoO->value(row, name);
            table << values.join(u'|');
        }
        delete center;
        // Prints the four lines in the order the parent's expected list has them: instruments,
        // quoted, funds, table.
        std::printf("instruments %s\nquoted %s\nfunds %s\ntable %s\n", qPrintable(instruments.join(u' ')),
                    qPrintable(quoted.join(u' ')), qPrintable(funds.join(u' ')), qPrintable(table.join(u' ')));
        frmMain->close();
    });
    return pbdesk::startUp(app,
                           pbdesk::parseStartOptions({u"--venue"_s, u"sim"_s, u"--seed"_s, u"5"_s, u"--reference"_s,
                                                      qEnvironmentVariable("PBDESK_TEST_REFERENCE")}));
}

// The same run without a venue.
static int runPlainStartupChild(int argc, char **argv)
{
    // The same 300 ms close without any options, so no venue is set and nothing is journaled.
    QApplication app(argc, argv);
    QTimer::singleShot(300, &app, [] { frmMain->close(); });
    return pbdesk::startUp(app);
}

int main(int argc, char **argv)
{
    // Maps each child flag that runSelf passes to the function that runs that child; the last
    // argument runs the QTest suite.
    return testMain(argc, argv,
                    {{"--sim-startup-child", runSimStartupChild},
                     {"--plain-startup-child", runPlainStartupChild},
                     {"--reference-startup-child", runReferenceStartupChild}},
                    [](int testArgc, char **testArgv) {
                        tst_StartOptions test;
                        return QTest::qExec(&test, testArgc, testArgv);
                    });
}

#include "tst_startoptions.moc"
