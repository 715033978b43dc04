// pbdesk-venue: serves the desk's simulated market over FIX, for a desk
// started with --venue fix. Runs until interrupted; needs no display.
#include "FixServer.h"

#include "desk/reference/SampleReference.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Set by the signal handler, which may do nothing more; the event loop looks.
volatile std::sig_atomic_t stopAsked = 0;

// Handler for SIGINT and SIGTERM. It only sets the flag, because a signal handler may safely touch
// nothing but a sig_atomic_t; the stopWatch timer in main turns the flag into a quit.
void askToStop(int)
{
    stopAsked = 1;
}

// Prints the problem with a usage line and returns 2, the exit status main hands back for any
// argument it cannot read.
int usage(const QString &error)
{
    std::fprintf(stderr, "pbdesk-venue: %s (usage: pbdesk-venue --fix-config FILE [--seed N] [--quote-rate N])\n",
                 qPrintable(error));
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(u"pbdesk-venue"_s);

    QString settings;
    quint32 seed = 1;
    int quoteRate = desk::SimVenue::DefaultQuoteRate;
    const QStringList arguments = app.arguments().mid(1);
    // One to nine digits, so toUInt and toInt cannot overflow: the largest, 999999999, is below
    // 2147483647. A sign, a blank or ten digits fails and ends in usage.
    static const QRegularExpression number(u"^[0-9]{1,9}$"_s);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        // Every option takes the next argument as its value, empty at the end of the list. An
        // unknown word, or an option whose value fails its check, ends the run: "--seed abc" gives
        // "cannot read "--seed"".
        const QString value = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (name == u"--fix-config"_s && !value.isEmpty())
            settings = value;
        else if (name == u"--seed"_s && number.match(value).hasMatch())
            seed = value.toUInt();
        else if (name == u"--quote-rate"_s && number.match(value).hasMatch())
            quoteRate = value.toInt();
        else
            return usage(u"cannot read \"%1\""_s.arg(name));
        // Skips the value just taken, so the loop moves two arguments at a time.
        ++i;
    }
    if (settings.isEmpty())
        return usage(u"--fix-config FILE is needed"_s);

    // The server keeps its files in a "fix" folder under the per-user application data location.
    const QString folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(u"fix"_s);
    QString error;
    const std::unique_ptr<fix::FixServer> server = fix::FixServer::create(desk::sample::reference(), seed, settings,
                                                                          folder, &error);
    // Failing to create and failing to start both explain themselves through error and exit with
    // 2, as bad arguments do.
    if (!server || !server->start(&error)) {
        std::fprintf(stderr, "pbdesk-venue: %s\n", qPrintable(error));
        return 2;
    }
    server->market()->setQuoteRate(quoteRate);
    QObject::connect(server.get(), &fix::FixServer::loggedOnChanged, [](bool loggedOn) {
        std::fprintf(stderr, "pbdesk-venue: desk %s\n", loggedOn ? "logged on" : "gone");
    });
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [] {
        if (stopAsked)
            QCoreApplication::quit();
    });
    // Polled every 100 ms, so the program quits at most about that long after a signal.
    stopWatch.start(100);
    std::fprintf(stderr, "pbdesk-venue: serving seed %u at %d quotes a second\n", seed, quoteRate);
    return app.exec();
}
