#pragma once
// A dock tree's layout as a map, by node name: for each node where it is
// docked (its parent and side, kept as a check, since the tree keeps the shape
// of its design), its extent and floating size, whether it is closed, whether
// it floats and where its window is, and for a tab group the page in front.
// Node names must be unique in the tree; unnamed nodes are not kept.

#include "kernel/LayoutKeeper.h"

#include <QVariantMap>

namespace pb {

class DockSite;

QVariantMap saveDockLayout(const DockSite *site);

// Restores a map that saveDockLayout() made for a tree of the same shape:
// whole, or not at all when anything in it does not fit this tree (a node it
// does not have, an impossible extent, a floating window off every screen).
// Returns why not; empty when restored.
QString restoreDockLayout(DockSite *site, const QVariantMap &state);

// The tree's layout as the part "docking" of a window's layout.
LayoutKeeper::Part dockLayoutPart(DockSite *site, const QString &title);

} // namespace pb
