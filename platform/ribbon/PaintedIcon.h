#pragma once
// An icon drawn by a function at whatever size it is asked for: crisp at every
// scale factor, with no pixmaps to keep in several resolutions.

#include <QIcon>
#include <functional>

class QPainter;
class QRectF;

namespace pb {

// Draws an icon into a square box (in the painter's coordinates).
using IconDrawing = std::function<void(QPainter &painter, const QRectF &box)>;

// The icon that draw paints; a disabled icon is the same drawing, faded.
QIcon paintedIcon(IconDrawing draw);

} // namespace pb
