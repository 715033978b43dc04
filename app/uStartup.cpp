#include "app/uStartup.h"

#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"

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

int startUp(QApplication &app, void (*createForms)())
{
    // Only the launcher ends the process, whatever else is open.
    app.setQuitOnLastWindowClosed(false);
    const int code = pb::guardedMain([&app, createForms] {
        createForms();
        frmMain->show();
        return app.exec();
    });
    // Also after a failed start-up: what was made goes with its owner.
    destroyStartupForms();
    return code;
}

} // namespace pbdesk
