#pragma once
// The common part of horizontal and vertical containers: a row (or column) of
// parts that lie side by side in child order, each keeping its extent. When the
// row's length differs from the sum of its parts', the difference is shared
// equally (integer division) without taking a part below its minimum, and what
// is left over goes to the first part from the left that is above its minimum.
// The parts keep the lengths they get as their new extents. A part that comes
// back (shown again, docked back) gets its last extent, or its design extent
// when the last one would leave the others less than a usable length. A
// container shows no caption bar of its own.

#include "docking/DockNode.h"

namespace pb {

class SideContainerDockSite : public DockNode {
    Q_OBJECT
public:
    ~SideContainerDockSite() override;

    Qt::Orientation orientation() const;
    // The maximized part takes what its siblings' minimums leave; -1: none.
    int activeChildIndex() const;
    void setActiveChildIndex(int index);

    // The sharing rule: sizes (one per part, with its minimum) made to sum to
    // length where the minimums allow.
    static QList<int> distributeLength(QList<int> sizes, const QList<int> &minimums, int length);

protected:
    SideContainerDockSite(Qt::Orientation orientation, QWidget *parent);

    void layoutDockChildren(const QRect &area) override;
    bool hidesWhenEmpty() const override;
    void dockChildReturned(DockNode *child) override;
    void dockChildRemoved(int index) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
