/*
 * Makes a SideContainerDockSite with vertical orientation, so its parts are laid out along the
 * height.
 */
#include "docking/VertContainerDockSite.h"

namespace pb {

VertContainerDockSite::VertContainerDockSite(QWidget *parent)
    : SideContainerDockSite(Qt::Vertical, parent)
{
}

VertContainerDockSite::~VertContainerDockSite() = default;

} // namespace pb
