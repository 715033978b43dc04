#pragma once
// The start-up sequence of the workstation.

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;
namespace desk {
class Desk;
} // namespace desk

namespace pbdesk {

// What the command line asks for. No arguments: the workstation as always.
struct StartOptions {
    enum class Venue { None, Sim, Fix };
    Venue venue = Venue::None;
    std::optional<quint32> seed; // --seed N; without it the simulated venue draws one
    QString fixConfig;           // --fix-config FILE: the FIX venue's session settings
    QString profile;             // --profile NAME: whose journal; empty for "default"
    QString journal;             // --journal URL: the day's journal in that PostgreSQL database
    QString referenceFile;       // --reference FILE: the reference data to trade on instead of the sample
    // --help or --version: that text is printed and nothing else is done.
    enum class Show { Nothing, Help, Version };
    Show show = Show::Nothing;
    // Not empty when the arguments are not understood: what is wrong, in one line.
    QString error;
};

// Reads the arguments after the program's name: none, "--venue sim" with an
// optional "--seed N" (N from 0 to 4294967295), or "--venue fix --fix-config
// FILE" (in a build with the FIX venue), either with an optional "--profile
// NAME" and an optional "--journal URL" (a PostgreSQL URL without a
// password); any of them, or none, with "--reference FILE"; each also as
// --name=value.
StartOptions parseStartOptions(const QStringList &arguments);

// How to call the program, for the line that reports an error.
QString startUsage();
// What --help and --version print.
QString helpText();
QString versionText();

// Whether the platform has a display to open windows on.
bool displayAvailable();

// Gives the desk the language of the default locale, then creates the
// launcher, which becomes the main window, and the PB workspace, hidden;
// stores them in frmMain and frmPb. With a desk (not owned, which must outlive
// them), both trade on it and hand it to the windows they open; without, no
// view is bound to anything.
void createStartupForms(desk::Desk *desk = nullptr);

// Destroys the two start-up windows and, through them, everything they own,
// as the application does at the end of the run.
void destroyStartupForms();

// The whole run: createForms (the start-up forms, given the desk or null),
// the event loop until the launcher is closed, then the forms the
// application owns are destroyed.
// Returns the exit code: 0, or 1 after the fatal-error box when an exception
// escapes the sequence, or 2 when the FIX venue's settings cannot be used or
// the day's journal is in use by another pbdesk, or when the reference file
// cannot be fully read (each of its problems is a line on stderr); a file's
// reference data is then what the desk trades on and what the data centers
// show. With a venue, the desk core
// trades on it for the length of the run, journaling the day in the per-user
// data folder (journal/PROFILE/yyyyMMdd.journal), or in the PostgreSQL
// database of --journal or [journal] url= as the seat [journal] seat= (the
// profile by default), and picking it up where it stood at start.
int startUp(QApplication &app, const StartOptions &options = {},
            void (*createForms)(desk::Desk *desk) = createStartupForms);

} // namespace pbdesk
