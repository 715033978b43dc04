#pragma once
// Driving pbdesk's windows from a benchmark, as the operator's clicks would.

#include <QString>

class QAbstractButton;

namespace pb {
class TabContainerDockSite;
}

namespace bench {

// Lets the message boxes the program shows (the timing probes') go unseen, so
// that nothing waits for a click.
void silenceDialogs();

// The ribbon button of the PB workspace with this caption.
QAbstractButton *ribbonButton(const QString &caption);
// The tab pages of the PB workspace.
pb::TabContainerDockSite *pbPages();

// After start-up: presses every button of the launcher and every workspace
// button of the ribbon, so that every window and view of the desk exists.
void openEveryWindow();

} // namespace bench
