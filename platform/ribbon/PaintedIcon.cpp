#include "ribbon/PaintedIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace pb {

namespace {

class PaintedIconEngine final : public QIconEngine {
public:
    explicit PaintedIconEngine(IconDrawing draw)
        : m_draw(std::move(draw))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Square, centred in rect, as pixmap icons are drawn.
        const int side = qMin(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (mode == QIcon::Disabled)
            painter->setOpacity(painter->opacity() * 0.4);
        m_draw(*painter, box);
        painter->restore();
    }

    // size is in device pixels: QIcon asks for the scaled size on a high-DPI
    // screen, so the drawing is made at the resolution it is shown at.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        if (pixmap.isNull())
            return pixmap; // a button squeezed to nothing asks for an empty icon
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedIconEngine(m_draw); }

private:
    IconDrawing m_draw;
};

} // namespace

QIcon paintedIcon(IconDrawing draw)
{
    return QIcon(new PaintedIconEngine(std::move(draw))); // the icon owns the engine
}

} // namespace pb
