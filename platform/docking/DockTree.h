#pragma once
// Building a whole dock tree from a table: one row per node, parents before
// their children, children in their order.

#include "docking/DockTypes.h"

#include <QStringView>
#include <span>

class QWidget;

namespace pb {

class DockingManager;
class DockSite;

enum class DockNodeKind { Site, LayoutSite, HorizContainer, VertContainer, TabContainer, Panel };

struct DockNodeSpec {
    QStringView name;   // objectName
    DockNodeKind kind;
    QStringView parent; // empty for the root site (the first row)
    DockingType side;
    int extent;         // width for dtLeft/dtRight, height for dtTop/dtBottom; 0 otherwise
    int originalWidth;  // floating size
    int originalHeight;
    QStringView caption = {};
    // Tab container: the page in front; horizontal/vertical container: the
    // maximized part (-1: none).
    int activeChildIndex = -1;
    bool showCaption = true; // tab containers: caption bar above the tabs
    bool allowFloating = true;
};

// Builds the tree of rows as a child of host (which owns it), with manager
// giving it its look (not owned; may be null), and lays it out at the root's
// floating size, which is its design size. Throws pb::Error for a row whose
// parent is not an earlier container row, and for a first row that is not a
// root site.
DockSite *buildDockTree(QWidget *host, std::span<const DockNodeSpec> rows, DockingManager *manager);

} // namespace pb
