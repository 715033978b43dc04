/*
 * A panel shows a caption bar only where its parent shows child captions, and only then paints a
 * one-pixel frame in the palette's Mid color.
 */
#include "docking/DockPanel.h"

#include <QPainter>

namespace pb {

DockPanel::DockPanel(QWidget *parent)
    : DockNode(parent)
{
}

DockPanel::~DockPanel() = default;

bool DockPanel::showsCaptionBar() const
{
    return parentShowsChildCaptions();
}

int DockPanel::frameWidth() const
{
    return showsCaptionBar() ? 1 : 0;
}

void DockPanel::paintEvent(QPaintEvent *)
{
    if (frameWidth() == 0)
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pb
