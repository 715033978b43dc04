#pragma once
// Helpers shared by every test: recorded dialogs, a fixture that proves a test
// left nothing behind and a base test class that applies it to every test,
// child lookup that fails loudly, and tests that run a scenario in a child
// process of their own executable. Every test runs with Qt's test mode for the
// standard paths, so no saved layout of a real profile is read or written.

#include "platform/kernel/Guard.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

// No test reads or writes the profile of whoever runs it: what the program
// keeps under the standard paths (saved layouts) goes to Qt's test folders.
// Switched on before main() in every test, since every test includes this.
bool enableTestPaths();
inline const bool testPathsEnabled = enableTestPaths();

// Deletes the settings file at path (or a folder standing where it should
// be), and lets QSettings' cache see it gone: a file written again in the
// same millisecond could otherwise slip past it.
void removeSettingsFile(const QString &path);

// Mutes the offscreen platform's complaint that it cannot raise windows, for
// as long as it lives.
class QuietRaise {
public:
    QuietRaise();
    ~QuietRaise();

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message);
    static inline QtMessageHandler s_previous = nullptr;
};

// Records the modal boxes the program shows instead of showing them, for as
// long as it lives.
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    QList<QPair<pb::DialogKind, QString>> dialogs;
    QStringList texts() const;
};

// Made in a test's init() and destroyed at the end of its cleanup(), after the
// test's own teardown: whatever top-level window or live global reference is
// left then fails the test (by name), and is deleted so that the next test
// starts clean. liveReferences lists the global references still set.
class LeftoverCheck {
public:
    explicit LeftoverCheck(std::function<QStringList()> liveReferences = {});
    ~LeftoverCheck();
    Q_DISABLE_COPY_MOVE(LeftoverCheck)

    // What is left now, without failing or deleting anything.
    QStringList leftovers() const;

private:
    std::function<QStringList()> m_liveReferences;
};

// The base of a test class whose every test function must leave nothing
// behind: init() starts a LeftoverCheck, cleanup() ends it, last, even after a
// failure. A derived class puts its own set-up and teardown in initTest() and
// cleanupTest(), outside its slots (QtTest would run them as tests). init()
// and cleanup() are final: QtTest calls them by name, so a derived class's own
// would silently replace the check.
class LeftoverCheckedTest : public QObject {
    Q_OBJECT
protected:
    // What else counts as left over: the global references still set.
    virtual QStringList liveReferences() const { return {}; }
    // Run after the check starts, and before it ends.
    virtual void initTest() {}
    virtual void cleanupTest() {}

private Q_SLOTS:
    virtual void init() final;
    virtual void cleanup() final;

private:
    std::optional<LeftoverCheck> m_leftovers;
};

// Deletes every top-level widget without a parent widget; for set-ups that
// must start from nothing.
void deleteTopLevelWidgets();

// Finds a descendant of root by objectName and type, or fails the test.
QObject *requireChild(QObject *root, const QString &name, const QMetaObject &type);
template <class T>
T *child(QObject *root, const QString &name)
{
    return static_cast<T *>(requireChild(root, name, T::staticMetaObject));
}

// A run of this test executable as a child process, with the given first
// argument, in the given environment (by default this process's).
struct ChildRun {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ChildRun runSelf(const QString &scenario,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// main() of a test executable with child scenarios: when the first argument
// names a scenario, only that runs (it makes its own application); otherwise
// an application is made and tests() runs the test objects, returning
// QTest::qExec's combined status.
struct ChildScenario {
    const char *argument;
    int (*run)(int argc, char **argv);
};
int testMain(int argc, char **argv, std::initializer_list<ChildScenario> scenarios,
             const std::function<int(int, char **)> &tests);
