#pragma once
// The start-up sequence of the workstation.

class QApplication;

namespace pbdesk {

// Whether the platform has a display to open windows on.
bool displayAvailable();

// Gives the desk the language of the default locale, then creates the
// launcher, which becomes the main window, and the PB workspace, hidden;
// stores them in frmMain and frmPb.
void createStartupForms();

// Destroys the two start-up windows and, through them, everything they own,
// as the application does at the end of the run.
void destroyStartupForms();

// The whole run: the start-up forms, the event loop until the launcher is
// closed, then the forms the application owns are destroyed. Returns the exit code.
int startUp(QApplication &app);

} // namespace pbdesk
