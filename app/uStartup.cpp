#include "app/uStartup.h"

#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "forms/common/uDeskLanguage.h"
#include "platform/kernel/Create.h"

#include <QApplication>

namespace pbdesk {

bool displayAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

void createStartupForms()
{
    // The language step before any window, so that every window is built
    // with the desk's words.
    applyDeskLanguage();
    // Whichever is created first is the main window: the launcher.
    frmMain = pb::create<TfrmMain>(nullptr);
    pb::Form::setMainForm(frmMain);
    frmPb = pb::create<TfrmPb>(nullptr);
}

void destroyStartupForms()
{
    // The application owns the two start-up windows and, through them,
    // everything embedded in them.
    delete frmPb.data();
    delete frmMain.data();
    pb::Form::setMainForm(nullptr);
}

int startUp(QApplication &app)
{
    // Only the launcher ends the process, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    createStartupForms();
    frmMain->show();
    const int code = app.exec();
    destroyStartupForms();
    return code;
}

} // namespace pbdesk
