/*
 * Makes a SideContainerDockSite with horizontal orientation, so its parts are laid out along the
 * width.
 */
#include "docking/HorizContainerDockSite.h"

namespace pb {

HorizContainerDockSite::HorizContainerDockSite(QWidget *parent)
    : SideContainerDockSite(Qt::Horizontal, parent)
{
}

HorizContainerDockSite::~HorizContainerDockSite() = default;

} // namespace pb
