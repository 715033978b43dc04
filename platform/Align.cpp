/*
 * Docks child widgets to an edge of their parent, or to the area that is left, through an
 * AlignLayout installed on the parent. The free setAlign creates that layout on first use and
 * hands each widget to it. The layout keeps one entry per widget, holding its item and side in the
 * order they were added. setGeometry hands out the parent's rect in passes, and each edge widget
 * keeps its current height or width. Align::None takes a widget out of the layout and leaves it
 * where it stands.
 */
#include "platform/Align.h"

#include <QWidget>
#include <QWidgetItem>

namespace pb {

AlignLayout::AlignLayout(QWidget *parent)
    : QLayout(parent)
{
    // Zero margins and spacing: docked widgets touch each other and the parent's edges.
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

AlignLayout::~AlignLayout()
{
    // The entries own their layout items; deleting a QWidgetItem leaves its widget alive.
    for (const Entry &e : std::as_const(m_entries))
        delete e.item;
}

void AlignLayout::setAlign(QWidget *widget, Align align)
{
    // A widget already present is changed in place, so it keeps its position among the widgets of
    // the same side; a new widget is appended after all the others.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].item->widget() != widget)
            continue;
        if (align == Align::None) {
            // The geometry is read before the item is deleted and put back afterwards, so the
            // widget stays where the layout last placed it.
            const QRect kept = widget->geometry();
            delete m_entries.takeAt(i).item;
            widget->setGeometry(kept);
        } else {
            m_entries[i].align = align;
        }
        invalidate();
        return;
    }
    if (align == Align::None)
        return;
    addChildWidget(widget);
    m_entries.append({new QWidgetItem(widget), align});
    invalidate();
    // activate lays the new widget out at once instead of on a later pass of the event loop.
    activate();
}

Align AlignLayout::alignOf(const QWidget *widget) const
{
    for (const Entry &e : m_entries)
        if (e.item->widget() == widget)
            return e.align;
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
    // The hint is the parent's own size, so the layout never asks the parent to grow or shrink.
    return parentWidget() ? parentWidget()->size() : QSize();
}

QSize AlignLayout::minimumSize() const
{
    return QSize(0, 0);
}

void AlignLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    // Example: in a 100x80 parent, a Top widget 20 high gets (0,0,100,20) and leaves
    // (0,20,100,60). A Left widget 30 wide then gets (0,20,30,60), and a Client widget gets
    // (30,20,70,60). Each strip is clipped to the space still free, so an oversized strip takes
    // all of it and later strips get zero.
    QRect free = rect;
    // Top and bottom strips first, then left and right, then the client: the
    // order in which a container hands out its area.
    const Align order[] = {Align::Top, Align::Bottom, Align::Left, Align::Right, Align::Client};
    for (Align pass : order) {
        for (const Entry &e : std::as_const(m_entries)) {
            if (e.align != pass)
                continue;
            QWidget *w = e.item->widget();
            // Hidden widgets take no space, and the widgets after them move up to close the gap.
            if (w && w->isHidden())
                continue;
            // An item without a widget has no size of its own here, so on an edge it gets zero
            // thickness.
            const QRect g = w ? w->geometry() : QRect();
            QRect r;
            switch (pass) {
            case Align::Top:
                r = QRect(free.left(), free.top(), free.width(), qMin(g.height(), free.height()));
                free.setTop(r.bottom() + 1);
                break;
            case Align::Bottom:
                r = QRect(free.left(), free.bottom() - qMin(g.height(), free.height()) + 1, free.width(),
                          qMin(g.height(), free.height()));
                free.setBottom(r.top() - 1);
                break;
            case Align::Left:
                r = QRect(free.left(), free.top(), qMin(g.width(), free.width()), free.height());
                free.setLeft(r.right() + 1);
                break;
            case Align::Right:
                r = QRect(free.right() - qMin(g.width(), free.width()) + 1, free.top(),
                          qMin(g.width(), free.width()), free.height());
                free.setRight(r.left() - 1);
                break;
            // Several Client entries each get the whole remaining rect and overlap.
            case Align::Client:
            case Align::None:
                r = free;
                break;
            }
            if (w)
                w->setGeometry(r); // exactly the area handed out, whatever the size hints say
            else
                e.item->setGeometry(r);
        }
    }
}

// Does nothing for a window or a widget without a parent. Setting None on a parent that has no
// AlignLayout creates nothing.
void setAlign(QWidget *widget, Align align)
{
    QWidget *parent = widget->parentWidget();
    if (!parent || widget->isWindow())
        return;
    auto *layout = qobject_cast<AlignLayout *>(parent->layout());
    if (!layout) {
        if (align == Align::None)
            return;
        // The parent must not already carry a layout of another kind.
        Q_ASSERT(!parent->layout());
        layout = new AlignLayout(parent);
    }
    layout->setAlign(widget, align);
}

Align alignOf(const QWidget *widget)
{
    // None when the parent has no AlignLayout or does not list the widget.
    const QWidget *parent = widget->parentWidget();
    const auto *layout = parent ? qobject_cast<const AlignLayout *>(parent->layout()) : nullptr;
    return layout ? layout->alignOf(widget) : Align::None;
}

} // namespace pb
