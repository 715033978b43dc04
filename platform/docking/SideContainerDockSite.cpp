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
    // The returning part gets its extent back and the others make room for
    // it, but never all of the row: a part that had the row to itself when it
    // left would squeeze the one that came back before it to nothing. Each
    // other part keeps a usable length (its design extent, at most an equal
    // share of the row); when the returning part's last extent does not fit
    // beside that, it comes back at its design extent.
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
    if (others.isEmpty())
        return; // alone, it takes the whole row
    const int share = length / int(others.size() + 1);
    const auto usable = [share](const DockNode *part) {
        return part->designExtent() > 0 ? qMin(part->designExtent(), share) : share;
    };
    int room = length;
    for (int i = 0; i < others.size(); ++i)
        room -= qMax(minimums[i], usable(others[i]));
    int extent = child->extent();
    if (extent <= 0 || extent > room)
        extent = child->designExtent() > 0 ? child->designExtent() : share;
    extent = qMax(dockChildMinimum(child, d->orientation), qMin(extent, room));
    setDockChildExtent(child, extent);
    sizes = distributeLength(sizes, minimums, length - extent);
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
