// pbdesk: starts the workstation.
#include "app/Startup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The options are read before anything else, so that a wrong one opens no window.
    QStringList arguments;
    // Starting at 1 skips the program's name, which parseStartOptions would refuse as an
    // unexpected argument.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const pbdesk::StartOptions options = pbdesk::parseStartOptions(arguments);
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "pbdesk: %s (usage: %s)\n", qPrintable(options.error), qPrintable(pbdesk::startUsage()));
        // Exit code 2 for a command line that is not understood, the same code startUp returns for
        // a failed start.
        return 2;
    }
    if (options.show != pbdesk::StartOptions::Show::Nothing) {
        const QString text =
            options.show == pbdesk::StartOptions::Show::Help ? pbdesk::helpText() : pbdesk::versionText();
        // Help or version text goes to stdout and ends the run with 0 before any QApplication is
        // made.
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Checked before QApplication is built, so a missing display ends with this message and exit
    // code 1.
    if (!pbdesk::displayAvailable()) {
        std::fputs("pbdesk: no display to show windows on: run it inside a desktop session, "
                   "set DISPLAY (e.g. xvfb-run ./build/pbdesk), or set QT_QPA_PLATFORM=offscreen\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // startUp's result becomes the process's exit code.
    return pbdesk::startUp(app, options);
}
