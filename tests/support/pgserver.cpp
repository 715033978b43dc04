/*
 * Builds, runs and removes a scratch PostgreSQL server for tests. The constructor has
 * Private::make find the binaries and the QPSQL driver, make a temporary folder, run initdb, start
 * postgres and create the pbdesk database, with the first failure kept in problem. Private::start
 * picks a loopback port, launches postgres and polls with SELECT 1 until it answers. query opens a
 * short-lived, uniquely named connection for each call. kill imitates a crash by SIGKILLing the
 * postmaster and the children found just before, start relaunches on the same data folder, and
 * stop, which the destructor also runs, asks for a fast shutdown and kills the server if it hangs.
 */
#include "pgserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#endif

using namespace Qt::StringLiterals;

namespace {

// Milliseconds allowed for most waits on the server: starting, answering, being reaped, and child
// processes vanishing. initdb gets four times this, 120 s.
constexpr int StartMs = 30000;
// The superuser that initdb creates and that every connection and url uses; with trust
// authentication it needs no password.
const QString User = u"pbdesk"_s;

// The folder holding initdb and postgres: PBDESK_PG_BIN, else Debian's
// newest /usr/lib/postgresql/N/bin, else the path.
QString serverBinaries()
{
    // A folder counts only when both initdb and postgres inside it are executable.
    const auto complete = [](const QString &folder) {
        return QFileInfo(QDir(folder).filePath(u"initdb"_s)).isExecutable()
               && QFileInfo(QDir(folder).filePath(u"postgres"_s)).isExecutable();
    };
    // A PBDESK_PG_BIN that is set is final: if it is incomplete, the result is empty and no other
    // place is searched.
    if (const QString given = qEnvironmentVariable("PBDESK_PG_BIN"); !given.isEmpty())
        return complete(given) ? given : QString();
    QStringList versions = QDir(u"/usr/lib/postgresql"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Sorts the newest version first by numeric value, so "16" comes before "9". A folder name
    // that is not a number reads as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &version : std::as_const(versions))
        if (const QString folder = u"/usr/lib/postgresql/%1/bin"_s.arg(version); complete(folder))
            return folder;
    // As a last resort, uses the folder of the initdb found on PATH, but only if postgres sits
    // beside it.
    const QString initdb = QStandardPaths::findExecutable(u"initdb"_s);
    return !initdb.isEmpty() && complete(QFileInfo(initdb).absolutePath()) ? QFileInfo(initdb).absolutePath()
                                                                           : QString();
}

#ifdef Q_OS_LINUX
// A port of 127.0.0.1 free a moment ago; 0 when none could be had.
int freePort()
{
    // Binding to port 0 lets the kernel pick a free port, which getsockname then reads. The socket
    // is closed at once, so another process can take the port before postgres binds it; start
    // retries when that happens.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

// The processes whose parent is pid, from /proc.
QList<pid_t> childrenOf(pid_t pid)
{
    QList<pid_t> out;
    for (const QString &entry : QDir(u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const pid_t child = entry.toInt(&number);
        if (!number)
            continue;
        QFile stat(u"/proc/%1/stat"_s.arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, not ')'.
        const QByteArray line = stat.readAll();
        // Skipping past the last ')' and its space leaves "state ppid ...", so field 1 is the
        // parent pid.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == pid)
            out.append(child);
    }
    return out;
}

// Gone, or a zombie holding nothing.
bool isGone(pid_t pid)
{
    // A stat file that cannot be opened means the process is gone. Otherwise the state letter just
    // after the name's ')' marks a zombie with "Z".
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}
#endif

} // namespace

bool postgresqlRequired()
{
    // Only the exact value 1 requires the server; when the variable is unset or holds any other
    // value, the test may skip.
    return qEnvironmentVariableIntValue("PBDESK_REQUIRE_POSTGRESQL") == 1;
}

// Holds all of the server's state; every public method of PgServer forwards to it.
struct PgServer::Private {
    PgServer::Disk disk = PgServer::Disk::Fast;
    QString problem;
    QString binaries;
    // Declared before postgres. Members are destroyed in reverse order, so the process object goes
    // first and the folder is removed after it.
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<QProcess> postgres;
    int port = 0;
#ifdef Q_OS_LINUX
    // Whom initdb and postgres run as when this process is root.
    bool switchUser = false;
    // Owner of the folder and the identity the children switch to; make sets them only when
    // running as root.
    uid_t uid = 0;
    gid_t gid = 0;
#endif

    QString dataFolder() const
    {
        return QDir(folder->path()).filePath(u"data"_s);
    }
    QString logFile() const
    {
        return QDir(folder->path()).filePath(u"server.log"_s);
    }

    // A process of the server's binaries, as the server's user, dying with
    // this process.
    std::unique_ptr<QProcess> process(const QString &program, const QStringList &arguments) const
    {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QDir(binaries).filePath(program));
        child->setArguments(arguments);
        child->setWorkingDirectory(folder->path());
#ifdef Q_OS_LINUX
        // The modifier runs in the forked child before exec, so it takes copies of these values
        // instead of reading through this object.
        const bool switching = switchUser;
        const uid_t toUid = uid;
        const gid_t toGid = gid;
        child->setChildProcessModifier([switching, toUid, toGid] {
            // Supplementary groups and the group are dropped before the user, because after setuid
            // the child could no longer change them. Any failure ends the child with code 126
            // before it can exec.
            if (switching && (::setgroups(0, nullptr) != 0 || ::setgid(toGid) != 0 || ::setuid(toUid) != 0))
                ::_exit(126);
            // After the change of user, which clears it.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
#endif
        return child;
    }

    // Gives the last three lines of server.log, each with its whitespace squeezed, joined by " / "
    // for use in problem. It is empty when the log cannot be read.
    QString tail() const
    {
        QFile log(logFile());
        if (!log.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
        QStringList last;
        for (qsizetype i = qMax<qsizetype>(0, lines.size() - 3); i < lines.size(); ++i)
            last << QString::fromLocal8Bit(lines.at(i)).simplified();
        return last.join(u" / "_s);
    }

    // Stops at the first failure with problem set, so problem names the earliest missing piece.
    // The constructor then stops whatever did start.
    bool make()
    {
        binaries = serverBinaries();
        if (binaries.isEmpty()) {
            problem = u"no PostgreSQL server binaries (initdb, postgres) in /usr/lib/postgresql/*/bin, "
                      "PBDESK_PG_BIN or the path (Debian: apt-get install postgresql)"_s;
            return false;
        }
        if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s)) {
            problem = u"no Qt PostgreSQL driver QPSQL (Debian: apt-get install libqt6sql6-psql)"_s;
            return false;
        }
#ifndef Q_OS_LINUX
        problem = u"the test server runs on Linux only"_s;
        return false;
#else
        // Under /tmp, which every user can reach, when another user runs the server.
        folder = std::make_unique<QTemporaryDir>(geteuid() == 0 ? u"/tmp/pbdesk-pg-XXXXXX"_s
                                                                : QDir::temp().filePath(u"pbdesk-pg-XXXXXX"_s));
        if (!folder->isValid()) {
            problem = u"cannot make a folder for the server: "_s + folder->errorString();
            return false;
        }
        // As root, the folder is handed to the postgres user, or else to nobody, so that the user
        // the children switch to can write the data folder and the log.
        if (geteuid() == 0) {
            const passwd *user = ::getpwnam("postgres");
            if (!user)
                user = ::getpwnam("nobody");
            if (!user || ::chown(QFile::encodeName(folder->path()).constData(), user->pw_uid, user->pw_gid) != 0) {
                problem = u"running as root, and no user to run the server as (postgres, nobody)"_s;
                return false;
            }
            switchUser = true;
            uid = user->pw_uid;
            gid = user->pw_gid;
        }
        // Trust authentication for user pbdesk lets query connect without a password. --no-sync
        // skips flushing the new cluster to disk. The output goes to the log so that tail can
        // quote it.
        const std::unique_ptr<QProcess> initdb = process(u"initdb"_s,
                                                         {u"-D"_s, dataFolder(), u"-U"_s, User, u"-A"_s, u"trust"_s,
                                                          u"-E"_s, u"UTF8"_s, u"--no-locale"_s, u"--no-sync"_s});
        initdb->setStandardOutputFile(logFile());
        initdb->setProcessChannelMode(QProcess::MergedChannels);
        initdb->start();
        // Not finishing in time, crashing, or exiting with a nonzero code all count as failure.
        if (!initdb->waitForFinished(4 * StartMs) || initdb->exitStatus() != QProcess::NormalExit
            || initdb->exitCode() != 0) {
            problem = u"initdb failed: "_s + tail();
            return false;
        }
        // start fills in problem itself when it fails.
        if (!start())
            return false;
        QString error;
        // Zero columns are asked for, because only the error matters here.
        query(u"postgres"_s, u"CREATE DATABASE pbdesk"_s, 0, &error);
        if (!error.isEmpty()) {
            problem = u"cannot make the test database: "_s + error;
            return false;
        }
        return true;
#endif
    }

    bool start()
    {
#ifdef Q_OS_LINUX
        // A port taken between the look and the bind: another.
        for (int attempt = 0; attempt < 5; ++attempt) {
            // The first attempt keeps a port that is already set, so a restart after kill reuses
            // the earlier port and url stays valid. Only retries draw a fresh port.
            if (port == 0 || attempt > 0)
                port = freePort();
            // Answers committed without waiting for the disk stay in the
            // server's memory for seconds, so that a kill loses them as a
            // crash would; sync commits reach the operating system.
            postgres = process(u"postgres"_s,
                               {u"-D"_s, dataFolder(), u"-p"_s, QString::number(port), u"-k"_s, folder->path(), u"-c"_s,
                                u"listen_addresses=127.0.0.1"_s, u"-c"_s,
                                disk == PgServer::Disk::Fast ? u"fsync=off"_s : u"fsync=on"_s, u"-c"_s,
                                u"wal_writer_delay=10s"_s, u"-c"_s, u"max_connections=40"_s});
            // Appended after initdb's output, so tail shows the server's latest lines.
            postgres->setStandardOutputFile(logFile(), QIODevice::Append);
            postgres->setProcessChannelMode(QProcess::MergedChannels);
            postgres->start();
            if (!postgres->waitForStarted(StartMs)) {
                problem = u"postgres did not start: "_s + postgres->errorString();
                return false;
            }
            QElapsedTimer clock;
            clock.start();
            // Polls every 30 ms until SELECT 1 succeeds, postgres exits, or StartMs runs out.
            while (postgres->state() == QProcess::Running && clock.elapsed() < StartMs) {
                QString error;
                query(u"postgres"_s, u"SELECT 1"_s, 1, &error);
                if (error.isEmpty()) {
                    problem.clear();
                    return true;
                }
                QThread::msleep(30);
            }
            // A server that exited or never answered is cleaned up before deciding whether to
            // retry.
            postgres->kill();
            postgres->waitForFinished(StartMs);
            problem = u"postgres did not come up: "_s + tail();
            // Only bind or socket-creation failures, which signal a port taken in the meantime,
            // lead to another attempt. Any other failure returns at once, with the log's tail in
            // problem. After five attempts the last problem stands.
            if (!tail().contains(u"could not bind"_s) && !tail().contains(u"could not create"_s))
                return false;
        }
        return false;
#else
        return false;
#endif
    }

    QList<QVariantList> query(const QString &database, const QString &sql, int columns, QString *error) const
    {
        QList<QVariantList> rows;
        // A fresh connection name for each call means calls share no connection, and a server that
        // went down shows as an open error instead of a stale handle.
        const QString name = u"pgserver-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
        {
            // The database handle and the query live in this inner block so that they are
            // destroyed before removeDatabase, which Qt requires of a connection being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, name);
            db.setHostName(u"127.0.0.1"_s);
            db.setPort(port);
            db.setUserName(User);
            db.setDatabaseName(database);
            db.setConnectOptions(u"connect_timeout=5"_s);
            if (!db.open()) {
                *error = db.lastError().text().simplified();
            } else {
                QSqlQuery q(db);
                if (q.exec(sql)) {
                    // Walks every result of a ';'-separated batch. Each result set replaces the
                    // rows, so what is kept comes from the last statement that returned a result
                    // set, even if that set is empty.
                    do {
                        if (q.isSelect()) {
                            rows.clear();
                            while (q.next()) {
                                QVariantList row;
                                for (int i = 0; i < columns; ++i)
                                    row << q.value(i);
                                rows << row;
                            }
                        }
                    } while (q.nextResult());
                }
                *error = q.lastError().isValid() ? q.lastError().text().simplified() : QString();
                q.finish();
                db.close();
            }
        }
        // Done after the block has ended, once no handle to the connection remains.
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    void kill()
    {
#ifdef Q_OS_LINUX
        if (!postgres || postgres->state() == QProcess::NotRunning)
            return;
        // The postmaster's pid; its children are looked up from it before anything is killed,
        // because killed children may no longer show it as their parent.
        const pid_t postmaster = pid_t(postgres->processId());
        // Its children first found, then every one killed at once.
        const QList<pid_t> children = childrenOf(postmaster);
        ::kill(postmaster, SIGKILL);
        for (const pid_t child : children)
            ::kill(child, SIGKILL);
        // Reaps the postmaster. The children, no longer its own, are then watched through /proc
        // until each is gone or a zombie, all within one StartMs budget measured from here.
        postgres->waitForFinished(StartMs);
        QElapsedTimer clock;
        clock.start();
        for (const pid_t child : children)
            while (!isGone(child) && clock.elapsed() < StartMs)
                QThread::msleep(5);
#endif
    }

    void stop()
    {
#ifdef Q_OS_LINUX
        if (!postgres || postgres->state() == QProcess::NotRunning)
            return;
        // A fast shutdown: sessions ended, the server's state written.
        ::kill(pid_t(postgres->processId()), SIGINT);
        // Allows ten seconds for the shutdown, then falls back to the crash path.
        if (!postgres->waitForFinished(10000))
            kill();
#endif
    }
};

PgServer::PgServer(Disk disk)
    : d(std::make_unique<Private>())
{
    d->disk = disk;
    // A make that fails late, for example when creating the database, leaves postgres running, so
    // stop ends it.
    if (!d->make())
        d->stop();
}

PgServer::~PgServer()
{
    // Runs before the members are destroyed, so the server is down before its folder is removed.
    d->stop();
}

QString PgServer::problem() const
{
    return d->problem;
}

bool PgServer::isRunning() const
{
    return d->postgres && d->postgres->state() == QProcess::Running;
}

// Uses the current port, which start keeps across a kill and restart.
QString PgServer::url(const QString &database) const
{
    return u"postgresql://%1@127.0.0.1:%2/%3"_s.arg(User).arg(d->port).arg(database);
}

bool PgServer::createDatabase(const QString &name, QString *error)
{
    QString why;
    // The name is quoted as an identifier, so its case is kept.
    d->query(u"postgres"_s, u"CREATE DATABASE \"%1\""_s.arg(name), 0, &why);
    if (error)
        *error = why;
    // Success is judged only by the error being empty.
    return why.isEmpty();
}

void PgServer::kill()
{
    d->kill();
}

bool PgServer::start()
{
    return d->start();
}

QList<QVariantList> PgServer::query(const QString &database, const QString &sql, int columns, QString *error) const
{
    return d->query(database, sql, columns, error);
}
