#include "app/TradeIcons.h"

#include "platform/ribbon/PaintedIcon.h"

#include <QPainter>

#include <cmath>
#include <iterator>

namespace pbdesk {

namespace {

enum class Glyph { LineChart, Candlesticks };

struct TradeIconDef {
    TradeIcon kind;
    QRgb ink;
    Glyph glyph;
    bool stacked; // several sheets: multi-trade
};

constexpr QRgb StockInk = 0x2B579A;  // blue
constexpr QRgb FutureInk = 0xC55A11; // amber

constexpr TradeIconDef kIcons[] = {
    {TradeIcon::StockSingle, StockInk, Glyph::LineChart, false},
    {TradeIcon::StockMulti, StockInk, Glyph::LineChart, true},
    {TradeIcon::FutureSingle, FutureInk, Glyph::Candlesticks, false},
    {TradeIcon::FutureMulti, FutureInk, Glyph::Candlesticks, true},
};

// The icons are designed on a 32 x 32 grid; box is the grid at its real size.
QRectF onGrid(const QRectF &box, qreal x, qreal y, qreal w, qreal h)
{
    const qreal unit = box.width() / 32;
    return QRectF(box.x() + x * unit, box.y() + y * unit, w * unit, h * unit);
}

// A point of r given as fractions of its width and height.
QPointF at(const QRectF &r, qreal fx, qreal fy)
{
    return QPointF(r.x() + fx * r.width(), r.y() + fy * r.height());
}

// A sheet's outline on whole device pixels: an odd line width is centred on
// a pixel's middle, so the edge is one sharp line, not two blurred ones.
QRectF onPixels(const QRectF &r, qreal line)
{
    const qreal shift = int(line) % 2 ? 0.5 : 0.0;
    const QPointF topLeft(std::round(r.left()) + shift, std::round(r.top()) + shift);
    const QPointF bottomRight(std::round(r.right()) - shift, std::round(r.bottom()) - shift);
    return QRectF(topLeft, bottomRight);
}

void drawSheet(QPainter &p, const QRectF &sheet, const QColor &ink, const QColor &fill, qreal line)
{
    p.setPen(QPen(ink, line));
    p.setBrush(fill);
    p.drawRoundedRect(onPixels(sheet, line), 2 * line, 2 * line);
}

void drawLineChart(QPainter &p, const QRectF &r, const QColor &ink, qreal line)
{
    const QPointF points[] = {at(r, 0.08, 0.85), at(r, 0.36, 0.5), at(r, 0.6, 0.68), at(r, 0.9, 0.18)};
    p.setPen(QPen(ink, 1.6 * line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points, int(std::size(points)));
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(points[std::size(points) - 1], 1.6 * line, 1.6 * line);
}

void drawCandlesticks(QPainter &p, const QRectF &r, const QColor &ink, qreal line)
{
    // Centre, wick and body, as fractions of r: three rising candles.
    struct Candle {
        qreal x, wickTop, wickBottom, bodyTop, bodyBottom;
    };
    constexpr Candle candles[] = {
        {0.18, 0.42, 0.98, 0.55, 0.85},
        {0.5, 0.2, 0.8, 0.32, 0.62},
        {0.82, 0.02, 0.55, 0.12, 0.4},
    };
    const qreal half = r.width() * 0.12;
    for (const Candle &c : candles) {
        p.setPen(QPen(ink, 1.2 * line, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(at(r, c.x, c.wickTop), at(r, c.x, c.wickBottom));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QPointF top = at(r, c.x, c.bodyTop);
        p.drawRect(QRectF(top.x() - half, top.y(), 2 * half, at(r, c.x, c.bodyBottom).y() - top.y()));
    }
}

void drawTradeIcon(QPainter &p, const QRectF &box, const TradeIconDef &def)
{
    const QColor ink(def.ink);
    QColor tint = ink;
    tint.setAlpha(48);
    const qreal line = qMax(1.0, std::round(box.width() / 24)); // whole device pixels
    QRectF front = onGrid(box, 4, 4, 24, 24);
    if (def.stacked) {
        drawSheet(p, onGrid(box, 11, 2, 19, 19), ink, tint, line);
        drawSheet(p, onGrid(box, 7, 6, 19, 19), ink, tint, line);
        front = onGrid(box, 2, 11, 19, 19);
    }
    drawSheet(p, front, ink, Qt::white, line);
    const qreal margin = front.width() * 0.14;
    const QRectF inside = front.adjusted(margin, margin, -margin, -margin);
    if (def.glyph == Glyph::LineChart)
        drawLineChart(p, inside, ink, line);
    else
        drawCandlesticks(p, inside, ink, line);
}

} // namespace

QIcon tradeIcon(TradeIcon kind)
{
    for (const TradeIconDef &def : kIcons)
        if (def.kind == kind)
            return pb::paintedIcon([def](QPainter &p, const QRectF &box) { drawTradeIcon(p, box, def); });
    return QIcon();
}

} // namespace pbdesk
