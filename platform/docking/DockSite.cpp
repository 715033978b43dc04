#include "docking/DockSite.h"

namespace pb {

DockSite::DockSite(QWidget *parent)
    : DockNode(parent)
{
    setDockingType(dtNone);
}

DockSite::~DockSite() = default;

} // namespace pb
