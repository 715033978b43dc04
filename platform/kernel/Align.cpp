/*
 * Docks child widgets to the sides of their parent. takeStrip cuts a strip off one side of a free
 * rectangle and shrinks that rectangle. AlignLayout keeps one item and side per entry. In
 * setGeometry it hands out strips in this order: Top, Bottom, Left, Right, then Client, and each
 * strip's thickness is the widget's current size. The free functions find the parent's
 * AlignLayout, or create it on the first real docking.
 */
#include "kernel/Align.h"

#include <QWidget>
#include <QWidgetItem>

namespace pb {

QRect takeStrip(QRect &free, Align side, int extent)
{
    const bool across = side == Align::Top || side == Align::Bottom;
    // The extent is clamped to 0..the space left. Example: free 200x100 at (0,0) with Top 30 gives
    // strip rows 0..29 and leaves free rows 30..99. Top 150 clamps to 100 and leaves free with
    // height 0.
    extent = qMax(0, qMin(extent, across ? free.height() : free.width()));
    QRect strip = free;
    switch (side) {
    case Align::Top:
        strip.setHeight(extent);
        free.setTop(free.top() + extent);
        break;
    case Align::Bottom:
        // Example: with free bottom at 99, Bottom 20 gives a strip over rows 80..99 and moves
        // free's bottom to 79.
        strip.setTop(free.bottom() + 1 - extent);
        free.setBottom(free.bottom() - extent);
        break;
    case Align::Left:
        strip.setWidth(extent);
        free.setLeft(free.left() + extent);
        break;
    case Align::Right:
        strip.setLeft(free.right() + 1 - extent);
        free.setRight(free.right() - extent);
        break;
    // These sides return the whole remaining area and leave free unchanged, so Client entries all
    // share the same rectangle.
    case Align::Client:
    case Align::None:
        break;
    }
    return strip;
}

AlignLayout::AlignLayout(QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout()
{
    // Only the layout items are deleted here; the widgets stay with their parent.
    for (const Entry &e : std::as_const(m_entries))
        delete e.item;
}

void AlignLayout::setAlign(QWidget *widget, Align side)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].item->widget() != widget)
            continue;
        // Undocking removes the entry but puts the widget back where the layout last placed it.
        if (side == Align::None) {
            const QRect kept = widget->geometry();
            delete m_entries.takeAt(i).item;
            widget->setGeometry(kept);
        } else {
            m_entries[i].side = side;
        }
        invalidate();
        return;
    }
    // Undocking a widget that was never docked does nothing.
    if (side == Align::None)
        return;
    // A newly docked widget is laid out at once.
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), side});
    invalidate();
    activate();
}

Align AlignLayout::alignOf(const QWidget *widget) const
{
    for (const Entry &e : m_entries)
        if (e.item->widget() == widget)
            return e.side;
    return Align::None;
}

void AlignLayout::addItem(QLayoutItem *item)
{
    // Items added through the generic QLayout interface fill the client area.
    m_entries.append({item, Align::Client});
}

QLayoutItem *AlignLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries[index].item : nullptr;
}

QLayoutItem *AlignLayout::takeAt(int index)
{
    return index >= 0 && index < m_entries.size() ? m_entries.takeAt(index).item : nullptr;
}

int AlignLayout::count() const
{
    return int(m_entries.size());
}

QSize AlignLayout::sizeHint() const
{
    // The hint is the parent's current size, and the minimum is zero, so the layout never asks the
    // parent to resize.
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize AlignLayout::minimumSize() const
{
    return QSize(0, 0);
}

void AlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect free = rect;
    // Top and bottom strips first, then left and right, then the client: the
    // order in which a container hands out its area.
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align pass : order) {
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.side != pass)
                continue;
            QWidget *w = e.item->widget();
            // Hidden widgets take no area, and later strips move up to fill the gap.
            if (w && w->isHidden())
                continue;
            // Top and Bottom strips keep the widget's height, and Left and Right keep its width.
            // An item without a widget has an empty size, so on a side it gets a strip of zero
            // thickness.
            const QSize kept = w ? w->size() : QSize();
            const bool across = pass == Align::Top || pass == Align::Bottom;
            const QRect r = takeStrip(free, pass, across ? kept.height() : kept.width());
            if (w)
                w->setGeometry(r); // exactly the area handed out, whatever the size hints say
            else
                e.item->setGeometry(r);
        }
    }
}

void setAlign(QWidget *widget, Align align)
{
    QWidget *parent = widget->parentWidget();
    // Top-level windows and parentless widgets cannot be docked.
    if (!parent || widget->isWindow())
        return;
    auto *layout = qobject_cast<AlignLayout *>(parent->layout());
    if (!layout) {
        // If the parent has no AlignLayout, undocking has nothing to remove, so no layout is
        // created.
        if (align == Align::None)
            return;
        Q_ASSERT(!parent->layout());
        layout = new AlignLayout(parent);
    }
    layout->setAlign(widget, align);
}

Align alignOf(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    const auto *layout = parent ? qobject_cast<const AlignLayout *>(parent->layout()) : nullptr;
    return layout ? layout->alignOf(widget) : Align::None;
}

} // namespace pb
