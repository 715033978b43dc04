#include "docking/SideContainerDockSite.h"

#include <numeric>

namespace pb {

struct SideContainerDockSite::Private {
    Qt::Orientation orientation;
    int activeChildIndex = -1;
};

namespace {
int sum(const QList<int> &values)
{
    return std::accumulate(values.begin(), values.end(), 0);
}
} // namespace

SideContainerDockSite::SideContainerDockSite(Qt::Orientation orientation, QWidget *parent)
    : DockNode(parent)
    , d(std::make_unique<Private>(Private{orientation}))
{
}

SideContainerDockSite::~SideContainerDockSite() = default;

Qt::Orientation SideContainerDockSite::orientation() const
{
    return d->orientation;
}

int SideContainerDockSite::activeChildIndex() const
{
    return d->activeChildIndex;
}

void SideContainerDockSite::setActiveChildIndex(int index)
{
    if (d->activeChildIndex == index)
        return;
    d->activeChildIndex = index;
    relayout();
}

QList<int> SideContainerDockSite::distributeLength(QList<int> sizes, const QList<int> &minimums, int length)
{
    const int count = int(sizes.size());
    if (count == 0)
        return sizes;
    const int share = (length - sum(sizes)) / count; // truncates toward zero, as integer division does
    for (int i = 0; i < count; ++i)
        sizes[i] = qMax(minimums[i], sizes[i] + share);
    int rest = length - sum(sizes);
    // What the equal shares leave over goes to the first part above its
    // minimum; a part that cannot give up all of it passes the rest on.
    for (int i = 0; i < count && rest != 0; ++i) {
        if (sizes[i] <= minimums[i])
            continue;
        const int taken = qMax(rest, minimums[i] - sizes[i]);
        sizes[i] += taken;
        rest -= taken;
    }
    if (rest > 0) // every part at its minimum: the first one grows
        sizes[0] += rest;
    return sizes;
}

void SideContainerDockSite::layoutDockChildren(const QRect &area)
{
    const bool horizontal = d->orientation == Qt::Horizontal;
    const int length = horizontal ? area.width() : area.height();
    const QList<DockNode *> children = dockChildren();
    QList<DockNode *> parts;
    QList<int> sizes;
    QList<int> minimums;
    int maximized = -1;
    for (int i = 0; i < children.size(); ++i) {
        DockNode *child = children[i];
        if (!child->takesSpace()) {
            hideDockChild(child);
            continue;
        }
        if (i == d->activeChildIndex)
            maximized = int(parts.size());
        parts.append(child);
        sizes.append(child->extent());
        minimums.append(dockChildMinimum(child, d->orientation));
    }
    if (maximized >= 0) {
        // The others shrink to their minimums but keep their extents for later.
        sizes = minimums;
        sizes[maximized] = qMax(minimums[maximized], length - (sum(minimums) - minimums[maximized]));
    } else {
        sizes = distributeLength(sizes, minimums, length);
        for (int i = 0; i < parts.size(); ++i)
            setDockChildExtent(parts[i], sizes[i]);
    }
    int position = horizontal ? area.left() : area.top();
    for (int i = 0; i < parts.size(); ++i) {
        const QRect rect = horizontal ? QRect(position, area.top(), sizes[i], area.height())
                                      : QRect(area.left(), position, area.width(), sizes[i]);
        placeDockChild(parts[i], rect);
        position += sizes[i];
    }
}

bool SideContainerDockSite::hidesWhenEmpty() const
{
    return true;
}

void SideContainerDockSite::dockChildReturned(DockNode *child)
{
    // The returning part gets its extent back; the others make room for it.
    if (!takesSpace())
        return;
    const int length = d->orientation == Qt::Horizontal ? contentsRect().width() : contentsRect().height();
    QList<DockNode *> others;
    QList<int> sizes;
    QList<int> minimums;
    const QList<DockNode *> children = dockChildren();
    for (DockNode *other : children) {
        if (other == child || !other->takesSpace())
            continue;
        others.append(other);
        sizes.append(other->extent());
        minimums.append(dockChildMinimum(other, d->orientation));
    }
    sizes = distributeLength(sizes, minimums, length - child->extent());
    // A part that was last alone in the row remembers the whole row: taking
    // all of it back would leave the others nothing. Then the row is shared
    // out from the parts' extents as on any resize.
    for (int i = 0; i < others.size(); ++i)
        if (sizes[i] <= minimums[i])
            return;
    for (int i = 0; i < others.size(); ++i)
        setDockChildExtent(others[i], sizes[i]);
}

void SideContainerDockSite::dockChildRemoved(int index)
{
    if (index < d->activeChildIndex)
        --d->activeChildIndex;
    else if (index == d->activeChildIndex)
        d->activeChildIndex = -1;
}

} // namespace pb
