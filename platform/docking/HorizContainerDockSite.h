#pragma once
// A horizontal container: a row whose children are docked to the left and lie side
// by side, left to right in child order.

#include "docking/SideContainerDockSite.h"

namespace pb {

class HorizContainerDockSite final : public SideContainerDockSite {
    Q_OBJECT
public:
    explicit HorizContainerDockSite(QWidget *parent = nullptr);
    ~HorizContainerDockSite() override;
};

} // namespace pb
