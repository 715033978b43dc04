/*
 * Test scaffolding shared by the suites: standard paths in test mode, recording of dialogs through
 * pb's dialog sink, an end-of-test check for leftover top-level windows and global references, and
 * running this same executable as a child for a named scenario. testMain dispatches on argv[1]: a
 * matching scenario runs before any QApplication is made here, and any other call builds the
 * application and runs the tests. LeftoverCheckedTest creates a check in init and destroys it at
 * the very end of cleanup, and that destruction fails the test when windows or references outlive
 * it.
 */
#include "testsupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

bool enableTestPaths()
{
    QStandardPaths::setTestModeEnabled(true);
    return true;
}

DialogRecorder::DialogRecorder()
{
    // Each dialog shown while the recorder lives is appended with its kind; the destructor
    // detaches the recorder by installing an empty function.
    pb::setDialogSink([this](pb::DialogKind kind, const QString &text) { dialogs.append({kind, text}); });
}

DialogRecorder::~DialogRecorder()
{
    pb::setDialogSink({});
}

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const auto &d : dialogs)
        out << d.second;
    return out;
}

LeftoverCheck::LeftoverCheck(std::function<QStringList()> liveReferences)
    : m_liveReferences(std::move(liveReferences))
{
}

LeftoverCheck::~LeftoverCheck()
{
    // Let deferred deletions run first: processEvents() alone leaves those
    // posted by the test function itself, outside any event loop, waiting.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList left = leftovers();
    // Windows are deleted even when the check fails, so one test's leftovers do not also fail the
    // next test.
    deleteTopLevelWidgets();
    if (!left.isEmpty())
        QTest::qFail(qPrintable(u"left behind: "_s + left.join(u", ")), __FILE__, __LINE__);
}

QStringList LeftoverCheck::leftovers() const
{
    QStringList left;
    const auto widgets = QApplication::topLevelWidgets();
    // Only windows without a parent widget count.
    for (const QWidget *w : widgets)
        if (!w->parentWidget())
            left << u"window %1 (%2)"_s.arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()));
    if (m_liveReferences)
        for (const QString &name : m_liveReferences())
            left << u"reference %1"_s.arg(name);
    return left;
}

void LeftoverCheckedTest::init()
{
    // The lambda calls the virtual liveReferences when the check runs, not when init runs, and so
    // sees the subclass's override.
    m_leftovers.emplace([this] { return liveReferences(); });
    initTest();
}

void LeftoverCheckedTest::cleanup()
{
    const auto endCheck = qScopeGuard([this] { m_leftovers.reset(); }); // last, even after a failure
    cleanupTest();
}

void removeSettingsFile(const QString &path)
{
    QFile::remove(path);
    QDir(path).removeRecursively();
    QSettings(path, QSettings::IniFormat).allKeys();
}

QuietRaise::QuietRaise()
{
    // s_previous is static, so filter, a plain function pointer, can forward messages to the
    // handler that was installed before.
    s_previous = qInstallMessageHandler(&filter);
}

QuietRaise::~QuietRaise()
{
    qInstallMessageHandler(s_previous);
}

void QuietRaise::filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only this exact message is dropped; every other message reaches the earlier handler
    // unchanged.
    if (message != u"This plugin does not support raise()"_s)
        s_previous(type, context, message);
}

void deleteTopLevelWidgets()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (!w->parentWidget())
            delete w;
    QApplication::processEvents();
}

QObject *requireChild(QObject *root, const QString &name, const QMetaObject &type)
{
    QObject *found = nullptr;
    if (root) {
        const auto candidates = root->findChildren<QObject *>(name);
        for (QObject *c : candidates)
            if (type.cast(c)) {
                found = c;
                break;
            }
    }
    // A miss records a failure and still returns null; qFail does not leave the calling test
    // function, so callers have to check the result.
    if (!found)
        QTest::qFail(qPrintable(u"no %1 named %2 under %3"_s.arg(QString::fromLatin1(type.className()), name,
                                                                 root ? root->objectName() : u"(null)"_s)),
                     __FILE__, __LINE__);
    return found;
}

ChildRun runSelf(const QString &scenario, const QProcessEnvironment &environment)
{
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {scenario});
    ChildRun run;
    // A child still running after 30 s is killed and reported only through err; its exit status
    // and output are not read.
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
        run.err = "child process did not finish within 30 s";
        return run;
    }
    run.status = child.exitStatus();
    run.exitCode = child.exitCode();
    run.out = child.readAllStandardOutput();
    // Appended, since err is still empty on this path.
    run.err += child.readAllStandardError();
    return run;
}

int testMain(int argc, char **argv, std::initializer_list<ChildScenario> scenarios,
             const std::function<int(int, char **)> &tests)
{
    // argv[1] selects a child scenario, as runSelf passes it; the first scenario whose argument
    // matches runs, and anything else falls through to the tests.
    if (argc > 1)
        for (const ChildScenario &s : scenarios)
            if (qstrcmp(argv[1], s.argument) == 0)
                return s.run(argc, argv);
    QApplication app(argc, argv);
    return tests(argc, argv);
}
