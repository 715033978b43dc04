#pragma once
// The docking look the desk's windows share, in one place: every docking
// manager takes the window's button colour and the desk font; a trading
// workspace's manager adds the VS2005 style and designed-looking tab groups.
// Also where the windows keep the layouts the operator saves.

#include "platform/docking/DockTree.h"

#include <QFont>
#include <QString>
#include <span>

class QWidget;

namespace pb {
class DockingManager;
class DockSite;
} // namespace pb

namespace pbdesk {

// The font of the desk's workspaces and dock captions: Tahoma 8.
QFont deskFont();

// A docking manager with the shared look, owned by owner.
pb::DockingManager *createDockingManager(QWidget *owner, const QString &name);

// The docking manager "dmMain" of a trading workspace, owned by owner.
pb::DockingManager *createWorkspaceDockingManager(QWidget *owner);

// Builds the rows as the dock tree that fills host, with manager's look.
pb::DockSite *buildFillingDockTree(QWidget *host, std::span<const pb::DockNodeSpec> rows, pb::DockingManager *manager);

// The file the desk's windows keep their saved layouts in, each in a group of
// its own: "layout.ini" in the user's configuration folder for the program.
QString deskLayoutFile();

// How long a line about the layout stays in a status bar.
constexpr int LayoutMessageMs = 30000;

} // namespace pbdesk
