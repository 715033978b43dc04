/*
 * Runs the same sequence of window shows twice, once through pbdesk's own forms and once through
 * plain-Qt floors, and prints each timing as a line on standard output. Each pair of figures is a
 * first show, timed until the window paints, then a later show after the window was closed or
 * switched away and the queue settled. Quitting on the last closed window is turned off so that
 * closing a window between steps does not end the application.
 */
#include "ShowScenarios.h"

#include "DeskWindows.h"
#include "Floors.h"
#include "Painted.h"
#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "platform/docking/TabContainerDockSite.h"
#include "testbench/uLoginForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QTabWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

void print(const char *key, const Timing &timing)
{
    std::printf("%s %.4f %.4f\n", key, timing.wallMs, timing.cpuMs);
    // Flushed at once so that a reader of the output sees each figure as soon as it is measured.
    std::fflush(stdout);
}

} // namespace

int runDeskShows()
{
    silenceDialogs();
    QApplication::setQuitOnLastWindowClosed(false);
    pbdesk::createStartupForms();
    // The main window is shown and painted untimed first, so the probe figures below do not
    // include it.
    timePainted(u"frmMain"_s, [] { frmMain->show(); });

    const auto press = [](QPushButton *button) { return [button] { button->click(); }; };
    print("probe.form.first", timePainted(u"frmMain"_s, press(frmMain->btnTestCreateForm)));
    // The later create is timed with one pass of events, not until a paint.
    print("probe.form.later", timeSettled(press(frmMain->btnTestCreateForm)));
    print("probe.frame.first", timePainted(u"frmMain"_s, press(frmMain->btnTestCreateFrame)));
    print("probe.frame.later", timeSettled(press(frmMain->btnTestCreateFrame)));

    print("pb.first", timePainted(u"frmPb"_s, press(frmMain->btnPb)));
    frmPb->close();
    settle();
    print("pb.later", timePainted(u"frmPb"_s, press(frmMain->btnPb)));

    print("futures.first", timePainted(u"frmPb"_s, [] { ribbonButton(u"FutureSingleTrade"_s)->click(); }));
    // Moving to page 1 untimed and then back to page 0 timed measures showing an existing page
    // again.
    pbPages()->setActiveChildIndex(1);
    settle();
    print("futures.later", timePainted(u"frmPb"_s, [] { pbPages()->setActiveChildIndex(0); }));

    print("login.first", timePainted(u"frmLogin"_s, press(frmMain->btnLogin)));
    frmLogin->close();
    settle();
    print("login.later", timePainted(u"frmLogin"_s, press(frmMain->btnLogin)));

    pbdesk::destroyStartupForms();
    return 0;
}

int runFloorShows()
{
    QApplication::setQuitOnLastWindowClosed(false);
    QWidget *launcher = launcherFloor();
    timePainted(u"floorLauncher"_s, [launcher] { launcher->show(); });

    QWidget *form = nullptr;
    // testFormFloor gets the launcher and a flag for form or frame. The widget it returns is kept
    // for the later show.
    print("probe.form.first", timePainted(u"floorLauncher"_s, [&] { form = testFormFloor(launcher, false); }));
    print("probe.form.later", timeSettled([&] { form->show(); }));
    QWidget *frame = nullptr;
    print("probe.frame.first", timePainted(u"floorLauncher"_s, [&] { frame = testFormFloor(launcher, true); }));
    print("probe.frame.later", timeSettled([&] { frame->show(); }));

    QMainWindow *pb = pbFloor();
    print("pb.first", timePainted(u"floorPb"_s, [pb] { pb->show(); }));
    pb->close();
    settle();
    print("pb.later", timePainted(u"floorPb"_s, [pb] { pb->show(); }));

    print("futures.first", timePainted(u"floorPb"_s, [pb] { futuresFloor(pbFloorPage(pb, 0)); }));
    // The floor's pages are found by object name, and the same page switch as on the desk follows.
    auto *pages = pb->findChild<QTabWidget *>(u"pages"_s);
    pages->setCurrentIndex(1);
    settle();
    print("futures.later", timePainted(u"floorPb"_s, [pages] { pages->setCurrentIndex(0); }));

    QMainWindow *login = nullptr;
    print("login.first", timePainted(u"floorLogin"_s, [&] {
              login = loginFloor();
              login->show();
          }));
    login->close();
    settle();
    print("login.later", timePainted(u"floorLogin"_s, [login] { login->show(); }));

    delete login;
    delete pb;
    delete launcher;
    return 0;
}

} // namespace bench
