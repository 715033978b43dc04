#pragma once
// A vertical container: a column whose children are docked to the top and lie
// one below the other, top to bottom in child order.

#include "docking/SideContainerDockSite.h"

namespace pb {

class VertContainerDockSite final : public SideContainerDockSite {
    Q_OBJECT
public:
    explicit VertContainerDockSite(QWidget *parent = nullptr);
    ~VertContainerDockSite() override;
};

} // namespace pb
