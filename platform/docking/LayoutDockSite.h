#pragma once
// A layout site: the area that remains in a node after a sibling was docked to
// one of its sides; it holds the next level of the tree. An empty one shows
// only its background, so under a dtClient sibling it shows nothing.

#include "docking/DockNode.h"

namespace pb {

class LayoutDockSite final : public DockNode {
    Q_OBJECT
public:
    explicit LayoutDockSite(QWidget *parent = nullptr);
    ~LayoutDockSite() override;
};

} // namespace pb
