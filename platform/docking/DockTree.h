#pragma once
// Building a whole dock tree from a table: one row per node, parents before
// their children, children in their order.

#include "docking/DockTypes.h"

#include <QMetaObject>
#include <QStringView>
#include <span>

class QWidget;

namespace pb {

class DockingManager;
class DockNode;
class DockSite;

enum class DockNodeKind { Site, LayoutSite, HorizContainer, VertContainer, TabContainer, Panel };

struct DockNodeSpec {
    QStringView name; // objectName
    DockNodeKind kind;
    QStringView parent; // empty for the root site (the first row)
    DockingType side;
    int extent;        // width for dtLeft/dtRight, height for dtTop/dtBottom; 0 otherwise
    int originalWidth; // floating size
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

// The node named name in the tree under site, of the given type; throws
// pb::Error naming the node when there is none, so a table and the code that
// reads it cannot drift apart silently.
DockNode *requireDockNode(const DockSite *site, QStringView name, const QMetaObject &type);
template <class T>
T *dockNode(const DockSite *site, QStringView name)
{
    return static_cast<T *>(requireDockNode(site, name, T::staticMetaObject));
}

} // namespace pb
