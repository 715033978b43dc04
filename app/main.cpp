// pbdesk: starts the workstation.
#include "app/uStartup.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (!pbdesk::displayAvailable()) {
        std::fputs("pbdesk: no display to show windows on: run it inside a desktop session, "
                   "set DISPLAY (e.g. xvfb-run ./build/pbdesk), or set QT_QPA_PLATFORM=offscreen\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    return pbdesk::startUp(app);
}
