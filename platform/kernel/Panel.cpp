/*
 * Paints an optional one-pixel bevel, light along the top and left and dark along the bottom and
 * right, and draws the caption centred over the whole widget. The contents margins follow the
 * bevel, one pixel with it and none without, so children laid out in the contents rect leave the
 * bevel line showing. Alignment is handed to the free functions of Align.h.
 */
#include "kernel/Panel.h"

#include <QPainter>
#include <QStyleOptionFrame>

namespace pb {

Panel::Panel(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
    // The caption starts as the object name until setCaption replaces it.
    m_caption = name;
    // One pixel matches the bevel that m_bevel turns on by default.
    setContentsMargins(1, 1, 1, 1);
    setAutoFillBackground(true);
}

void Panel::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

QString Panel::caption() const
{
    return m_caption;
}

void Panel::setOuterBevel(bool raised)
{
    m_bevel = raised;
    const int m = raised ? 1 : 0;
    setContentsMargins(m, m, m, m);
    update();
}

bool Panel::outerBevel() const
{
    return m_bevel;
}

void Panel::setAlign(Align align)
{
    pb::setAlign(this, align);
}

Align Panel::align() const
{
    return pb::alignOf(this);
}

void Panel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_bevel) {
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

} // namespace pb
