/*
 * Adds nothing to DockNode except the Qt object type, so its layout and painting are DockNode's.
 */
#include "docking/LayoutDockSite.h"

namespace pb {

LayoutDockSite::LayoutDockSite(QWidget *parent)
    : DockNode(parent)
{
}

LayoutDockSite::~LayoutDockSite() = default;

} // namespace pb
