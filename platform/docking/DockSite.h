#pragma once
// The root of a dock tree: docked to nothing (dtNone), sized by its host. Its
// children dock to its sides and fill what remains.

#include "docking/DockNode.h"

namespace pb {

class DockSite final : public DockNode {
    Q_OBJECT
public:
    explicit DockSite(QWidget *parent = nullptr);
    ~DockSite() override;
};

} // namespace pb
