/*
 * A Qt widget that draws a candlestick chart: candles with volumes below, dashed price lines,
 * triangle markers, a price axis with the newest price's tag, time labels, a top info line and a
 * crosshair. Private holds all state; layout() places the parts from the widget size and font,
 * scale() maps the prices in view to rows, and draw() paints into a cached pixmap within a clip
 * rectangle. paintEvent copies that pixmap and paints the crosshair and info line over it, so
 * moving the mouse never redraws the candles. Live changes are queued and shown once a frame by
 * showFrame, which repaints only the changed columns while layout and scale stay the same. The
 * view keeps the newest candle at the right edge until the operator scrolls away.
 */
#include "chart/PriceChart.h"

#include "kernel/Guard.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QRegion>
#include <QTimeZone>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

constexpr int VolumeGap = 4;            // between the candles and the volumes
constexpr int MinVolumeHeight = 24;     // volumes are shown from this height...
constexpr int MinHeightForVolume = 120; // ...in an area at least this high
constexpr double BodyShare = 0.7;       // of a candle's width, its body's
constexpr int MinMarkerSize = 7;
constexpr int MaxMarkerSize = 13;
constexpr int AxisPadding = 6;   // around an axis label
constexpr int LabelSpacing = 16; // at least between two time labels
constexpr int WheelNotch = 120;  // angleDelta of one notch

// Red up, green down: as Chinese markets show them.
const QColor DefaultUp(0xd2, 0x2b, 0x2b);
const QColor DefaultDown(0x1a, 0x93, 0x4a);
const QColor Flat(0x80, 0x80, 0x80);

// Time labels every so many periods, the first that leaves them room.
constexpr qint64 LabelSteps[] = {1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720, 1440, 2880, 10080};

// The first of 1, 2 and 5 times a power of ten at or above raw.
double niceStep(double raw)
{
    // The negated test also rejects NaN, which fails every comparison. Example: 37 gives power 10;
    // 10 and 20 fall short and 50 is returned. The 1e-9 tolerance lets a raw value that is a hair
    // above a round step still take that step.
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double mantissa : {1.0, 2.0, 5.0, 10.0})
        if (mantissa * power >= raw * (1 - 1e-9))
            return mantissa * power;
    return 10 * power;
}

// The first of 1, 1.5, 2, 3, 5 and 7 times a power of ten at or above value.
double roundedUp(double value)
{
    // Zero, negative and non-finite values come back unchanged, so a maxVolume of 0 stays 0, and
    // draw checks for that before dividing. Example: 2300 gives power 1000; 1000, 1500 and 2000
    // fall short, so 3000.
    if (!(value > 0) || !std::isfinite(value))
        return value;
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double mantissa : {1.0, 1.5, 2.0, 3.0, 5.0, 7.0, 10.0})
        if (mantissa * power >= value)
            return mantissa * power;
    return 10 * power;
}

// Linear blend of the RGB channels: share 0 gives a, share 1 gives b. The result is always opaque,
// because the three-argument fromRgbF defaults alpha to 1.
QColor mixed(const QColor &a, const QColor &b, double share)
{
    return QColor::fromRgbF(float(a.redF() * (1 - share) + b.redF() * share),
                            float(a.greenF() * (1 - share) + b.greenF() * share),
                            float(a.blueF() * (1 - share) + b.blueF() * share));
}

} // namespace

// The widget's whole state and the computations behind drawing, hit testing and scrolling. The
// public PriceChart methods forward to it.
struct PriceChart::Private {
    explicit Private(PriceChart *chart)
        : q(chart)
    {
    }

    // Where the parts of the chart go at the present size and font.
    struct Layout {
        QRect info;      // the top line
        QRect price;     // the candles
        QRect volume;    // the volumes below them; empty when hidden
        QRect plot;      // both, and the gap between
        QRect priceAxis; // right of the plot
        QRect timeAxis;  // below it
        // Compared by showFrame against the layout the picture was drawn with.
        bool operator==(const Layout &) const = default;
    };
    // How prices map to rows over the candles in view.
    struct Scale {
        // Indices of the first and last candles in view; first 0 with last -1 means there are
        // none.
        int first = 0;
        int last = -1;
        double high = 1; // what the candles and markers in view reach
        double low = 0;
        double pad = 0;     // pixels above the highest and below the lowest
        double perUnit = 1; // pixels a price unit
        // The scale that volume bar heights are divided by; rounded up by roundedUp.
        double maxVolume = 0;
        // Any change here, such as a new high in view, makes showFrame redraw the whole picture.
        bool operator==(const Scale &) const = default;
    };

    // The owning widget, used for its font, palette, size and update calls.
    PriceChart *q;
    // candleOfTime searches these with upper_bound, so they must be in ascending order of time.
    QList<Candle> candles;
    // Kept index for index with candles by setCandles, appendCandle and setCandle.
    QList<qint64> localMs; // each candle's time in local time, for its label
    QList<Line> lines;
    QList<Marker> markers;
    // Rebuilt by setMarkers with a stable sort, so markers with equal times keep the order they
    // were given in.
    QList<int> markersByTime; // indices of markers, by time
    // One candle's length in ms. setPeriod keeps it at least 1 because draw and crossTime divide
    // by it or step with it.
    qint64 period = 60'000;
    // Clamped to 0..8 by setPriceDecimals.
    int decimals = 2;
    QString timeFormat = u"HH:mm"_s;
    bool volumeVisible = true;
    QColor up = DefaultUp;
    QColor down = DefaultDown;
    double widestPrice = 0; // the largest magnitude among the prices: the axis's width

    // Pixels per slot; it may be fractional, so candle x positions are floored per index.
    double barWidth = DefaultBarWidth;
    // Index of the leftmost candle in view.
    int first = 0;
    // While set, settleView pins the view so the newest candle sits at the right edge.
    bool following = true;

    // The picture of everything but the top line and the crosshair, and what
    // it was drawn with.
    QPixmap picture; // the screen's own format: painted onto it as it is
    // When set, paintEvent repaints the whole picture before copying it.
    bool pictureDirty = true;
    // Text widths, measured once: laying text out costs more than a candle.
    mutable int axisWidth = -1;      // the widest price's
    mutable int timeLabelWidth = -1; // a time label's
    // What the picture was drawn with; showFrame compares the current layout and scale against
    // these and paints partial updates with them.
    Layout drawnLayout;
    Scale drawnScale;
    QRect drawnTag;
    // Live changes gathered for the next frame.
    QList<int> changedCandles;
    // Set when a change cannot be shown column by column, for example a candle's time moving its
    // label.
    bool redrawAll = false;
    // Single-shot timer; its timeout runs showFrame.
    QTimer frame;
    // Measures from the last frame, so frames are spaced by at least FrameMs.
    QElapsedTimer sinceFrame;

    bool hasCursor = false;
    QPoint cursor;
    // Left-button drag state: the x at the press and the first visible index at that moment.
    bool dragging = false;
    int dragX = 0;
    int dragFirst = 0;
    int wheelRest = 0; // angleDelta not yet a step (high-resolution wheels)

    // Starts at the smallest value so the first toLocal call always asks the time zone.
    qint64 offsetQuarter = std::numeric_limits<qint64>::min();
    // The cached local offset in ms for offsetQuarter.
    qint64 offsetMs = 0;

    // --- text

    QString priceText(double price) const { return QString::number(price, 'f', decimals); }
    // The value passed in is already shifted to local time, so it is formatted as UTC to avoid a
    // second shift.
    QString timeText(qint64 local) const
    {
        return QDateTime::fromMSecsSinceEpoch(local, QTimeZone::utc()).toString(timeFormat);
    }
    qint64 toLocal(qint64 msecs)
    {
        // Asking the time zone costs more than drawing a candle: the offset
        // is kept for the quarter hour, the step in which zones change it.
        constexpr qint64 Quarter = 15 * 60'000;
        // Floors to the quarter hour, negative times included. Example: -1 gives remainder -1,
        // then 899999 after the fix-up, so the quarter is -900000. 1,000,000 gives remainder
        // 100,000, so 900,000.
        const qint64 quarter = msecs - (((msecs % Quarter) + Quarter) % Quarter);
        if (quarter != offsetQuarter) {
            offsetQuarter = quarter;
            // offsetFromUtc is in seconds, so it is scaled to ms.
            offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc()) * 1000;
        }
        return msecs + offsetMs;
    }
    // Only ever grows widestPrice; resetting axisWidth makes the next layout() remeasure.
    void widen(double price)
    {
        if (std::abs(price) > widestPrice) {
            widestPrice = std::abs(price);
            axisWidth = -1;
        }
    }
    void widen(const Candle &candle)
    {
        widen(candle.high);
        widen(candle.low);
    }
    // After a change of font, decimals or time format.
    void remeasure()
    {
        axisWidth = -1;
        timeLabelWidth = -1;
    }

    // --- geometry

    Layout layout() const
    {
        // Rebuilt on every call from the current size, font and volume setting. The price axis
        // width is cached in axisWidth until widen or remeasure clears it.
        const QFontMetrics metrics = q->fontMetrics();
        Layout l;
        const int infoHeight = metrics.height() + 4;
        if (axisWidth < 0)
            axisWidth = metrics.horizontalAdvance(priceText(-widestPrice)) + 2 * AxisPadding;
        const int timeHeight = metrics.height() + AxisPadding;
        const QRect all = q->rect();
        l.info = QRect(0, 0, all.width(), infoHeight);
        // Both sizes stay at least 1, so a tiny widget still gets a non-empty plot.
        l.plot = QRect(0, infoHeight, std::max(1, all.width() - axisWidth),
                       std::max(1, all.height() - infoHeight - timeHeight));
        l.price = l.plot;
        // Example: plot height 300 gives volumes max(24, 60) = 60 rows. Height 150 gives 30.
        // Height 100 is under 120, so the volume area stays empty.
        if (volumeVisible && l.plot.height() >= MinHeightForVolume) {
            const int height = std::max(MinVolumeHeight, l.plot.height() / 5);
            l.volume = QRect(l.plot.left(), l.plot.bottom() - height + 1, l.plot.width(), height);
            // Leaves VolumeGap rows between the candles' bottom and the volumes' top.
            l.price.setBottom(l.volume.top() - VolumeGap - 1);
        }
        l.priceAxis = QRect(l.plot.right() + 1, l.plot.top(), axisWidth, l.plot.height());
        // Spans the full width, so it also runs under the price axis.
        l.timeAxis = QRect(0, l.plot.bottom() + 1, all.width(), timeHeight);
        return l;
    }

    // Whole slots only, at least one. Example: 600 px at 8 px a bar gives 75.
    int visibleCount(const Layout &l) const { return std::max(1, int(double(l.plot.width()) / barWidth)); }
    int visibleCount() const { return visibleCount(layout()); }
    // The first index that puts the newest candle at the right edge; 0 when every candle fits.
    int maxFirst() const { return std::max(0, int(candles.size()) - visibleCount()); }
    // -1 when there are no candles.
    int lastVisible(const Layout &l) const { return std::min(int(candles.size()) - 1, first + visibleCount(l) - 1); }
    int xOf(const Layout &l, double index) const
    {
        // The middle of the slot. Example: first 10, barWidth 8, index 12, left 0 gives 2*8 + 4 =
        // 20.
        return l.plot.left() + int(std::floor((index - first) * barWidth + barWidth / 2));
    }
    // The slot (a candle's place, taken or not) under x; may lie outside the candles.
    int slotAt(const Layout &l, int x) const { return first + int(std::floor(double(x - l.plot.left()) / barWidth)); }
    int candleAt(const Layout &l, int x) const
    {
        if (x < l.plot.left() || x > l.plot.right())
            return -1;
        const int slot = slotAt(l, x);
        // Empty slots right of the newest candle also give -1.
        return slot >= first && slot <= lastVisible(l) ? slot : -1;
    }
    // Example: barWidth 10 gives 9; barWidth 4 gives the minimum 7.
    int markerSize() const { return std::clamp(int(barWidth * 0.9), MinMarkerSize, MaxMarkerSize); }

    // The candle whose period holds time, -1 for none.
    int candleOfTime(qint64 time) const
    {
        // upper_bound finds the first candle that starts after time; the one before it is the last
        // to start at or before time.
        const auto after = std::upper_bound(candles.cbegin(), candles.cend(), time,
                                            [](qint64 t, const Candle &c) { return t < c.time; });
        const int index = int(after - candles.cbegin()) - 1;
        // -1 when time is before the first candle or falls in a gap past that candle's period.
        // Example: candles at 0 and 60000 with a period of 60000; time 90000 gives 1, and 130000
        // gives -1.
        if (index < 0 || time >= candles[index].time + period)
            return -1;
        return index;
    }

    // The markers on candles from to to, by time.
    template <class F>
    void forMarkersOn(int from, int to, F f) const
    {
        // Both from and to index candles; an empty range or an empty chart calls f for nothing.
        if (from > to || candles.isEmpty())
            return;
        const qint64 start = candles[from].time;
        // Binary search over the time-sorted indices for the first marker at or after the start of
        // candle from.
        const auto begin = std::lower_bound(markersByTime.cbegin(), markersByTime.cend(), start,
                                            [this](int m, qint64 t) { return markers[m].time < t; });
        for (auto it = begin; it != markersByTime.cend(); ++it) {
            const int candle = candleOfTime(markers[*it].time);
            // Markers in gaps give -1, which is neither past to nor at or above from, so they are
            // skipped without ending the walk.
            if (candle > to)
                break;
            if (candle >= from)
                f(*it, candle);
        }
    }

    // The span covers the visible candles' highs and lows and the prices of the markers on them,
    // so triangles never fall outside the scale.
    Scale scale(const Layout &l) const
    {
        Scale s;
        s.first = first;
        s.last = lastVisible(l);
        double high = -std::numeric_limits<double>::infinity();
        double low = std::numeric_limits<double>::infinity();
        for (int i = s.first; i <= s.last; ++i) {
            const Candle &c = candles[i];
            high = std::max(high, c.high);
            low = std::min(low, c.low);
            s.maxVolume = std::max(s.maxVolume, c.volume);
        }
        forMarkersOn(s.first, s.last, [&](int m, int) {
            high = std::max(high, markers[m].price);
            low = std::min(low, markers[m].price);
        });
        // high < low only when nothing was found: no candle or marker in view.
        if (high < low) { // nothing in view: the lines, or a unit
            for (const Line &line : lines) {
                high = std::max(high, line.price);
                low = std::min(low, line.price);
            }
            if (high < low)
                high = low = 0;
        }
        // A flat run still gets a span, a few price steps wide.
        const double minSpan = std::max(4 * std::pow(10.0, -decimals), std::abs(high + low) / 2 * 0.002);
        if (high - low < minSpan) {
            const double middle = (high + low) / 2;
            high = middle + minSpan / 2;
            low = middle - minSpan / 2;
        }
        s.high = high;
        s.low = low;
        // The volumes' scale rounded up, so that the growing volume of the
        // newest candle seldom changes it.
        s.maxVolume = roundedUp(s.maxVolume);
        const int height = l.price.height();
        // Room for a marker above the highest and below the lowest price, but no more than a
        // quarter of the height.
        s.pad = std::min(double(markerSize() + 4), height / 4.0);
        // Example: height 200 with pad 13 leaves 173 rows; across a span of 2 that is 86.5 px a
        // unit. The max keeps the factor positive in a tiny area.
        s.perUnit = std::max(1.0, height - 2 * s.pad - 1) / (high - low);
        return s;
    }

    int yOf(const Layout &l, const Scale &s, double price) const
    {
        // Higher prices give smaller y. Example: high 101, pad 10, perUnit 50, top 20, price 100
        // gives 20 + 10 + 50 = 80.
        return l.price.top() + int(std::lround(s.pad + (s.high - price) * s.perUnit));
    }
    double priceAt(const Layout &l, const Scale &s, int y) const
    {
        // The inverse of yOf, without its rounding.
        return s.high - (double(y - l.price.top()) - s.pad) / s.perUnit;
    }

    QRect markerRect(const Layout &l, const Scale &s, int marker, int candle) const
    {
        const int size = markerSize();
        // Example: size 9 gives height 7; size 5 and under still gets 5.
        const int height = std::max(5, size * 4 / 5);
        const int x = xOf(l, candle) - size / 2;
        const int y = yOf(l, s, markers[marker].price);
        // TriangleUpBelow hangs just below the price's row; every other shape sits just above it.
        return markers[marker].shape == MarkerShape::TriangleUpBelow ? QRect(x, y + 1, size, height)
                                                                     : QRect(x, y - height, size, height);
    }

    // --- the view

    // Keeps first in range, at the newest while following; says whether it moved.
    bool settleView()
    {
        // Example: 100 candles with 75 in view give maxFirst 25. While following, first becomes
        // 25; otherwise a first of 30 after a resize is clamped to 25.
        const int was = first;
        first = following ? maxFirst() : std::clamp(first, 0, maxFirst());
        // Reaching the newest candle by any route turns following back on.
        if (first >= maxFirst())
            following = true;
        return first != was;
    }

    // An operator's scroll: follows again once it reaches the newest.
    void scrollTo(int wanted)
    {
        const int was = first;
        const bool wasFollowing = following;
        first = std::clamp(wanted, 0, maxFirst());
        // Scrolling to the newest edge re-enables following; scrolling anywhere older turns it
        // off.
        following = first >= maxFirst();
        // A scroll that changes nothing, such as one already at an edge, neither repaints nor
        // emits.
        viewMoved(first != was || following != wasFollowing);
    }

    void zoom(double width, double anchorX)
    {
        width = std::clamp(width, MinBarWidth, MaxBarWidth);
        // A request clamped to the current width changes nothing and emits no signal.
        if (width == barWidth)
            return;
        // The candle under the anchor stays under it.
        const Layout l = layout();
        const double offset = anchorX - l.plot.left();
        // Taken at the old width, before barWidth changes; the order matters.
        const int under = slotAt(l, int(anchorX));
        barWidth = width;
        // Example: anchor at 200 px, first 10, width 8 gives the slot under it as 35. At the new
        // width 10, floor(200/10) = 20, so first becomes 15 and slot 35 stays under the anchor.
        first = std::clamp(under - int(std::floor(offset / barWidth)), 0, maxFirst());
        following = first >= maxFirst();
        viewMoved(true);
    }

    void viewMoved(bool moved)
    {
        // Every view or appearance change goes through here: a full repaint at the next paint, and
        // viewChanged emitted.
        if (!moved)
            return;
        pictureDirty = true;
        q->update();
        Q_EMIT q->viewChanged();
    }

    // --- live changes, once a frame

    void scheduleFrame()
    {
        // A frame already pending picks up this change as well.
        if (frame.isActive())
            return;
        // With no frame shown yet, the timer fires at once; otherwise it waits out what remains of
        // FrameMs since the last frame.
        const qint64 since = sinceFrame.isValid() ? sinceFrame.elapsed() : FrameMs;
        frame.start(int(std::max<qint64>(0, FrameMs - since)));
    }

    void showFrame()
    {
        sinceFrame.restart();
        // Takes and clears the queued work, so changes made during this call go to the next frame.
        const QList<int> changed = std::exchange(changedCandles, {});
        const bool all = std::exchange(redrawAll, false);
        const Layout l = layout();
        // A new layout or scale, such as a new high, a wider price axis or a moved view, means
        // every row moves. The whole picture is marked dirty instead.
        if (all || pictureDirty || l != drawnLayout || scale(l) != drawnScale) {
            pictureDirty = true;
            q->update();
            return;
        }
        // The scale holds: only the changed candles' columns, the newest
        // price's tag where it was and where it goes, and the top line change.
        QRegion region(l.info);
        QPainter painter(&picture);
        for (const int index : changed) {
            if (index < drawnScale.first || index > drawnScale.last)
                continue;
            // Half a bar or half a marker, plus a pixel. Example: barWidth 8 gives max(4, 7/2 + 1)
            // + 1 = 5, so a column 11 px wide that runs from the plot top down through the time
            // axis.
            const int reach = std::max(int(std::ceil(barWidth / 2)), markerSize() / 2 + 1) + 1;
            const QRect column(xOf(l, index) - reach, l.plot.top(), 2 * reach + 1,
                               l.timeAxis.bottom() - l.plot.top() + 1);
            // Repaints the background and anything else reaching into the column, so neighbouring
            // candles are restored as well.
            draw(painter, l, drawnScale, column);
            region += column;
        }
        const QRect tag = tagRect(l, drawnScale);
        // The old tag's area is repainted to erase it, and the new one to draw it.
        for (const QRect &r : {drawnTag, tag}) {
            if (r.isEmpty())
                continue;
            draw(painter, l, drawnScale, r);
            region += r;
        }
        drawnTag = tag;
        // paintEvent then copies the updated picture and paints the overlay in this region.
        q->update(region);
    }

    // --- drawing

    void drawPicture()
    {
        const qreal ratio = q->devicePixelRatioF();
        // The pixmap is in device pixels; setting its ratio lets the same logical coordinates
        // paint into it.
        const QSize size = q->size() * ratio;
        if (picture.size() != size || picture.devicePixelRatio() != ratio) {
            picture = QPixmap(size);
            picture.setDevicePixelRatio(ratio);
        }
        drawnLayout = layout();
        drawnScale = scale(drawnLayout);
        drawnTag = tagRect(drawnLayout, drawnScale);
        QPainter painter(&picture);
        draw(painter, drawnLayout, drawnScale, q->rect());
        pictureDirty = false;
    }

    // Draws what lies in clip: the background, the grid, volumes, candles,
    // lines, markers and the axes.
    void draw(QPainter &p, const Layout &l, const Scale &s, const QRect &clip) const
    {
        // Paints only inside clip, so showFrame can reuse it for a narrow column. The ticks and
        // time labels are still worked out across the whole view, so partial repaints match the
        // full picture.
        const QPalette &palette = q->palette();
        const QColor background = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::Text);
        // A grid colour 10% of the way from the background to the text.
        const QColor grid = mixed(background, text, 0.1);
        const QFontMetrics metrics = q->fontMetrics();
        p.save();
        p.setClipRect(clip);
        p.setFont(q->font());
        // Everything under clip is covered, because the widget is marked opaque and the picture is
        // reused between paints.
        p.fillRect(clip, background);
        // Text outside clip is not laid out at all: a live change repaints a
        // narrow column, and laying out every label would cost more than it.
        const auto drawTextAt = [&](int x, int baseline, const QString &words, int width = -1) {
            // Without a width, the text row is taken to reach the clip's right edge.
            const QRect row(x, baseline - metrics.ascent(), width < 0 ? clip.right() + 1 - x : width, metrics.height());
            if (!row.intersects(clip))
                return;
            p.drawText(x, baseline, words);
        };

        // Price steps at least three lines of text apart.
        const double step = std::max(niceStep(3.0 * metrics.height() / s.perUnit), std::pow(10.0, -decimals));
        const double top = priceAt(l, s, l.price.top());
        const double bottom = priceAt(l, s, l.price.bottom());
        QList<double> ticks;
        // From the first multiple of step at or above the bottom price up to the top price.
        for (double tick = std::ceil(bottom / step) * step; tick <= top; tick += step)
            ticks.append(tick);
        p.setPen(grid);
        for (const double tick : std::as_const(ticks)) {
            const int y = yOf(l, s, tick);
            p.drawLine(l.price.left(), y, l.price.right(), y);
        }

        // Time labels on the periods a round number of them into the day.
        QList<int> labelled;
        int labelWidth = 0;
        if (s.first <= s.last) {
            if (timeLabelWidth < 0) // the last minute of a day: as wide as any
                timeLabelWidth = metrics.horizontalAdvance(timeText(24 * 3600'000 - 1)) + LabelSpacing;
            labelWidth = timeLabelWidth;
            // The smallest label step whose span in pixels fits a label. Example: barWidth 8 with
            // labels 60 px wide tries 8, 16 and 40, then takes 10 periods (80 px).
            qint64 every = LabelSteps[std::size(LabelSteps) - 1];
            for (const qint64 candidate : LabelSteps)
                if (candidate * barWidth >= labelWidth) {
                    every = candidate;
                    break;
                }
            int lastRight = std::numeric_limits<int>::min();
            for (int i = s.first; i <= s.last; ++i) {
                // Labels fall on round counts of periods in local time. With one-minute candles
                // and a step of 15, they land on the quarter hours.
                if ((localMs[i] / period) % every != 0)
                    continue;
                const int x = xOf(l, i);
                // Gaps in the data can bring two labelled candles close together; the second is
                // skipped if it would overlap the first.
                if (x - labelWidth / 2 < lastRight)
                    continue;
                lastRight = x + labelWidth / 2;
                labelled.append(i);
                // Each label also gets a vertical grid line.
                p.drawLine(x, l.plot.top(), x, l.plot.bottom());
            }
        }

        // The candles and volumes in clip, gathered by colour.
        const int reach = MaxMarkerSize;
        // Widened by MaxMarkerSize, so candles whose marker or body reaches into clip are drawn as
        // well.
        const int from = std::max(s.first, slotAt(l, clip.left() - reach));
        const int to = std::min(s.last, slotAt(l, clip.right() + reach));
        // Setting the low bit makes bodies odd-width from 3 px bars up, so they centre on the 1 px
        // wick. Example: barWidth 8 gives 5, and 6 gives 4|1 = 5.
        const int body = std::max(1, int(barWidth * BodyShare)) | (barWidth >= 3 ? 1 : 0);
        // Index 0 is up, 1 is down and 2 is flat, matching colourOf and colours.
        QList<QRect> wicks[3], bodies[3], volumes[3];
        const auto colourOf = [](const Candle &c) { return c.close > c.open ? 0 : c.close < c.open ? 1 : 2; };
        for (int i = from; i <= to; ++i) {
            const Candle &c = candles[i];
            const int x = xOf(l, i);
            const int kind = colourOf(c);
            const int high = yOf(l, s, c.high);
            const int low = yOf(l, s, c.low);
            wicks[kind].append(QRect(x, high, 1, low - high + 1));
            const int open = yOf(l, s, c.open);
            const int close = yOf(l, s, c.close);
            // A body is at least one row high, so a candle with open equal to close still shows a
            // line.
            bodies[kind].append(QRect(x - body / 2, std::min(open, close), body, std::abs(open - close) + 1));
            if (!l.volume.isEmpty() && s.maxVolume > 0 && c.volume > 0) {
                // Example: volume 1500 against a scale of 3000 in a 60-row area gives 30 rows; a
                // tiny volume still gets 1.
                const int height = std::max(1, int(std::lround(c.volume / s.maxVolume * l.volume.height())));
                volumes[kind].append(QRect(x - body / 2, l.volume.bottom() - height + 1, body, height));
            }
        }
        const QColor colours[3] = {up, down, Flat};
        p.setPen(Qt::NoPen);
        // Batched by colour, so each kind takes one brush change per layer: washed-out volumes
        // first, then wicks, then bodies on top.
        for (int kind = 0; kind < 3; ++kind) {
            p.setBrush(mixed(colours[kind], background, 0.55));
            p.drawRects(volumes[kind]);
            p.setBrush(colours[kind]);
            p.drawRects(wicks[kind]);
            p.drawRects(bodies[kind]);
        }

        // Lines across the candles, named at the left; one beyond the scale
        // is named at the edge it lies beyond.
        for (const Line &line : lines) {
            const QString name = line.label.isEmpty() ? priceText(line.price)
                                                      : line.label + u' ' + priceText(line.price);
            const int y = yOf(l, s, line.price);
            p.setPen(QPen(line.color, 1, Qt::DashLine));
            if (y >= l.price.top() && y <= l.price.bottom()) {
                p.drawLine(l.price.left(), y, l.price.right(), y);
                p.setPen(line.color);
                // The name goes just above the line, or below it when the line is too near the top
                // for the text.
                const int textY = y - 2 >= l.price.top() + metrics.ascent() ? y - 2 : y + metrics.ascent() + 1;
                drawTextAt(l.price.left() + 4, textY, name);
            } else {
                p.setPen(line.color);
                const bool above = y < l.price.top();
                // A line outside the scale is named against the top or bottom edge, with an arrow
                // pointing towards it.
                const int baseline = above ? l.price.top() + metrics.ascent() + 1
                                           : l.price.bottom() - metrics.descent() - 1;
                drawTextAt(l.price.left() + 4, baseline, (above ? u"\u2191 "_s : u"\u2193 "_s) + name);
            }
        }

        // Markers over the candles.
        p.setRenderHint(QPainter::Antialiasing, true);
        // The background-coloured outline separates a marker from the candles under it.
        p.setPen(QPen(background, 1));
        forMarkersOn(from, to, [&](int m, int candle) {
            const QRect r = markerRect(l, s, m, candle);
            QPolygonF triangle;
            // TriangleUpBelow points up; every other shape points down. The 0.5 centres the tip on
            // the slot's middle pixel.
            if (markers[m].shape == MarkerShape::TriangleUpBelow)
                triangle << QPointF(r.center().x() + 0.5, r.top()) << QPointF(r.left(), r.bottom() + 1)
                         << QPointF(r.right() + 1, r.bottom() + 1);
            else
                triangle << QPointF(r.center().x() + 0.5, r.bottom() + 1) << QPointF(r.left(), r.top())
                         << QPointF(r.right() + 1, r.top());
            p.setBrush(markers[m].color);
            p.drawPolygon(triangle);
        });
        p.setRenderHint(QPainter::Antialiasing, false);

        // The axes: the price steps, the newest price's tag, the time labels.
        p.setPen(palette.color(QPalette::Mid));
        p.drawLine(l.priceAxis.left(), l.plot.top(), l.priceAxis.left(), l.plot.bottom());
        p.drawLine(l.plot.left(), l.timeAxis.top(), l.plot.right(), l.timeAxis.top());
        p.setPen(text);
        for (const double tick : std::as_const(ticks)) {
            const int y = yOf(l, s, tick);
            // A price label whose text would cross the top or bottom of the price area is left
            // out.
            if (y - metrics.height() / 2 < l.price.top() || y + metrics.height() / 2 > l.price.bottom())
                continue;
            drawTextAt(l.priceAxis.left() + AxisPadding, y + metrics.ascent() / 2 - 1, priceText(tick),
                       l.priceAxis.width());
        }
        // The tag takes the newest candle's colour, with its close written in the background
        // colour.
        if (const QRect tag = tagRect(l, s); tag.intersects(clip)) {
            const Candle &newest = candles.last();
            p.fillRect(tag, colours[colourOf(newest)]);
            p.setPen(background);
            p.drawText(tag.adjusted(AxisPadding - 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       priceText(newest.close));
        }
        p.setPen(text);
        const int timeBaseline = l.timeAxis.top() + AxisPadding / 2 + metrics.ascent();
        for (const int i : std::as_const(labelled)) {
            // Far from clip: not even written out.
            if (!clip.intersects(QRect(xOf(l, i) - labelWidth, l.timeAxis.top(), 2 * labelWidth, l.timeAxis.height())))
                continue;
            const QString label = timeText(localMs[i]);
            const int width = metrics.horizontalAdvance(label);
            // Keeps a label whole inside the plot's width near the edges.
            const int x = std::clamp(xOf(l, i) - width / 2, l.plot.left() + 1, l.plot.right() - width);
            drawTextAt(x, timeBaseline, label, width);
        }
        p.restore();
    }

    // The newest price's tag on the price axis, beside the candles.
    QRect tagRect(const Layout &l, const Scale &s) const
    {
        // Empty when there are no candles, so showFrame and draw skip it.
        if (candles.isEmpty())
            return {};
        const int height = q->fontMetrics().height();
        // Clamped so the whole tag stays inside the price area, even when the close is off the
        // scale.
        const int y = std::clamp(yOf(l, s, candles.last().close), l.price.top() + height / 2,
                                 l.price.bottom() - height / 2);
        return QRect(l.priceAxis.left() + 1, y - height / 2, l.priceAxis.width() - 1, height);
    }

    // The crosshair and its labels, and the top line, over the picture.
    void drawOverlay(QPainter &p, const Layout &l, const Scale &s) const
    {
        const QPalette &palette = q->palette();
        const QFontMetrics metrics = q->fontMetrics();
        p.setPen(palette.color(QPalette::Text));
        p.drawText(l.info.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, info(l));
        if (!hasCursor)
            return;
        const QColor ink = palette.color(QPalette::Text);
        const QColor paper = palette.color(QPalette::Base);
        // Snaps to the middle of the candle under the cursor; away from any candle it follows the
        // cursor's x.
        const int x = crossX(l);
        p.setPen(QPen(mixed(paper, ink, 0.55), 1, Qt::DashLine));
        p.drawLine(x, l.plot.top(), x, l.plot.bottom());
        // The horizontal hair only shows over the candles, not over the volumes.
        if (l.price.contains(cursor))
            p.drawLine(l.plot.left(), cursor.y(), l.plot.right(), cursor.y());
        const QString price = crossPrice(l, s);
        if (!price.isEmpty()) {
            const QRect box = priceLabelRect(l);
            p.fillRect(box, ink);
            p.setPen(paper);
            p.drawText(box.adjusted(AxisPadding - 1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, price);
        }
        const QString time = crossTime(l);
        if (!time.isEmpty()) {
            const QRect box = timeLabelRect(l, metrics.horizontalAdvance(time));
            p.fillRect(box, ink);
            p.setPen(paper);
            p.drawText(box, Qt::AlignCenter, time);
        }
    }

    int crossX(const Layout &l) const
    {
        const int candle = candleAt(l, cursor.x());
        return candle >= 0 ? xOf(l, candle) : cursor.x();
    }
    QRect priceLabelRect(const Layout &l) const
    {
        const int height = q->fontMetrics().height();
        return QRect(l.priceAxis.left() + 1, cursor.y() - height / 2, l.priceAxis.width() - 1, height);
    }
    QRect timeLabelRect(const Layout &l, int textWidth) const
    {
        const int width = textWidth + 2 * AxisPadding;
        return QRect(crossX(l) - width / 2, l.timeAxis.top() + 1, width, l.timeAxis.height() - 1);
    }
    // What the crosshair covers: to repaint where it was and where it goes.
    QRegion overlayRegion(const Layout &l) const
    {
        QRegion region(l.info);
        if (!hasCursor)
            return region;
        const int x = crossX(l);
        region += QRect(x - 1, l.plot.top(), 3, l.plot.height());
        region += QRect(l.plot.left(), cursor.y() - 1, l.plot.width(), 3);
        region += priceLabelRect(l).adjusted(0, -1, 0, 1);
        region += QRect(l.plot.left(), l.timeAxis.top(), l.timeAxis.width(), l.timeAxis.height());
        return region;
    }

    QString crossPrice(const Layout &l, const Scale &s) const
    {
        // Empty outside the price area, for example over the volumes.
        return hasCursor && l.price.contains(cursor) ? priceText(priceAt(l, s, cursor.y())) : QString();
    }
    QString crossTime(const Layout &l) const
    {
        if (!hasCursor || candles.isEmpty())
            return {};
        // Left of the oldest candle there is no time to show.
        const int slot = slotAt(l, cursor.x());
        if (slot < 0)
            return {};
        if (slot < candles.size())
            return timeText(localMs[slot]);
        // Beyond the newest: the time its period will have.
        const int newest = int(candles.size()) - 1;
        // Example: newest index 99, slot 102 and a one-minute period give the newest time plus
        // 180000 ms.
        return timeText(localMs[newest] + (slot - newest) * period);
    }
    QString info(const Layout &l) const
    {
        if (candles.isEmpty())
            return {};
        const int under = hasCursor ? candleAt(l, cursor.x()) : -1;
        // Shows the candle under the cursor, or the newest one otherwise.
        const int index = under >= 0 ? under : int(candles.size()) - 1;
        const Candle &c = candles[index];
        return PriceChart::tr("%1  O %2  H %3  L %4  C %5  V %6")
            .arg(timeText(localMs[index]), priceText(c.open), priceText(c.high), priceText(c.low), priceText(c.close),
                 QString::number(c.volume, 'f', 0));
    }

    void moveCursor(bool inside, const QPoint &at)
    {
        const Layout l = layout();
        // The old and new overlay regions are joined and updated together, so the old crosshair is
        // covered by the picture and the new one drawn in one paint.
        QRegion region = overlayRegion(l);
        hasCursor = inside;
        cursor = at;
        region += overlayRegion(l);
        q->update(region);
    }
};

PriceChart::PriceChart(QWidget *parent, const QString &name)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    setObjectName(name);
    // Move events then arrive without a button held, so the crosshair follows the mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel with the picture, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->frame.setSingleShot(true);
    // Each frame runs inside guarded.
    connect(&d->frame, &QTimer::timeout, this, [this] { guarded([this] { d->showFrame(); }); });
}

PriceChart::~PriceChart() = default;

void PriceChart::setCandles(const QList<Candle> &candles)
{
    // Replaces everything. Local times and the widest price are rebuilt from the new candles and
    // the current lines; queued changes are dropped because the whole picture is redrawn.
    d->candles = candles;
    d->localMs.clear();
    d->localMs.reserve(candles.size());
    d->widestPrice = 0;
    d->axisWidth = -1;
    for (const Candle &candle : candles) {
        d->localMs.append(d->toLocal(candle.time));
        d->widen(candle);
    }
    for (const Line &line : std::as_const(d->lines))
        d->widen(line.price);
    d->changedCandles.clear();
    d->settleView();
    d->viewMoved(true);
}

void PriceChart::appendCandle(const Candle &candle)
{
    // widen only grows widestPrice, so appending never narrows the axis.
    d->candles.append(candle);
    d->localMs.append(d->toLocal(candle.time));
    d->widen(candle); // a wider price axis shows as a new layout at the frame
    // The view is shifted when following, or clamped otherwise. When it moves, every column
    // changes, so the next frame redraws everything and viewChanged is emitted now.
    if (d->settleView()) {
        d->redrawAll = true;
        Q_EMIT viewChanged();
    }
    d->changedCandles.append(int(d->candles.size()) - 1);
    d->scheduleFrame();
}

void PriceChart::setCandle(int index, const Candle &candle)
{
    // Indices outside the candles are ignored.
    if (index < 0 || index >= d->candles.size())
        return;
    // A new time can move time labels anywhere, so the whole picture is redrawn at the next frame.
    if (candle.time != d->candles[index].time) {
        d->localMs[index] = d->toLocal(candle.time);
        d->redrawAll = true;
    }
    d->candles[index] = candle;
    d->widen(candle);
    if (!d->changedCandles.contains(index))
        d->changedCandles.append(index);
    d->scheduleFrame();
}

const QList<PriceChart::Candle> &PriceChart::candles() const
{
    return d->candles;
}

void PriceChart::setLines(const QList<Line> &lines)
{
    d->lines = lines;
    // Lines only widen the price axis; dropping lines never narrows it.
    for (const Line &line : lines)
        d->widen(line.price);
    d->redrawAll = true;
    d->scheduleFrame();
}

const QList<PriceChart::Line> &PriceChart::lines() const
{
    return d->lines;
}

void PriceChart::setMarkers(const QList<Marker> &markers)
{
    d->markers = markers;
    // Rebuilt as 0..n-1, then stably sorted by time.
    d->markersByTime.resize(markers.size());
    std::iota(d->markersByTime.begin(), d->markersByTime.end(), 0);
    std::stable_sort(d->markersByTime.begin(), d->markersByTime.end(),
                     [this](int a, int b) { return d->markers[a].time < d->markers[b].time; });
    d->redrawAll = true;
    d->scheduleFrame();
}

const QList<PriceChart::Marker> &PriceChart::markers() const
{
    return d->markers;
}

void PriceChart::setPeriod(qint64 ms)
{
    // At least 1, since draw divides local times by it.
    d->period = std::max<qint64>(1, ms);
    d->viewMoved(true);
}

qint64 PriceChart::period() const
{
    return d->period;
}

void PriceChart::setPriceDecimals(int decimals)
{
    // Kept within 0..8; the price axis and time labels are remeasured for the new text.
    d->decimals = std::clamp(decimals, 0, 8);
    d->remeasure();
    d->viewMoved(true);
}

int PriceChart::priceDecimals() const
{
    return d->decimals;
}

void PriceChart::setTimeFormat(const QString &format)
{
    d->timeFormat = format;
    d->remeasure();
    d->viewMoved(true);
}

void PriceChart::setVolumeVisible(bool visible)
{
    d->volumeVisible = visible;
    d->viewMoved(true);
}

bool PriceChart::isVolumeVisible() const
{
    return d->volumeVisible;
}

void PriceChart::setUpColor(const QColor &color)
{
    d->up = color;
    d->viewMoved(true);
}

QColor PriceChart::upColor() const
{
    return d->up;
}

void PriceChart::setDownColor(const QColor &color)
{
    d->down = color;
    d->viewMoved(true);
}

QColor PriceChart::downColor() const
{
    return d->down;
}

QColor PriceChart::flatColor() const
{
    return Flat;
}

double PriceChart::barWidth() const
{
    return d->barWidth;
}

void PriceChart::setBarWidth(double width, int x)
{
    d->zoom(width, x);
}

void PriceChart::setBarWidth(double width)
{
    // While following there is no anchor: the newest candle stays at the right edge. The change is
    // announced only if clamping left a different width.
    if (d->following) {
        // The newest stays at the right edge.
        const double was = d->barWidth;
        d->barWidth = std::clamp(width, MinBarWidth, MaxBarWidth);
        d->settleView();
        d->viewMoved(d->barWidth != was);
        return;
    }
    // Not following: the candle at the middle of the plot stays there.
    d->zoom(width, d->layout().plot.center().x());
}

int PriceChart::firstVisible() const
{
    // -1 when there are no candles, matching lastVisible.
    return d->candles.isEmpty() ? -1 : d->first;
}

int PriceChart::lastVisible() const
{
    return d->lastVisible(d->layout());
}

int PriceChart::visibleCount() const
{
    return d->visibleCount();
}

bool PriceChart::isFollowing() const
{
    return d->following;
}

void PriceChart::scrollBy(int candles)
{
    d->scrollTo(d->first + candles);
}

void PriceChart::scrollToOldest()
{
    d->scrollTo(0);
}

void PriceChart::follow()
{
    // Repaints if the view moved or following was off, even when first was already at the newest.
    const bool was = d->following;
    d->following = true;
    d->viewMoved(d->settleView() || !was);
}

QRect PriceChart::priceRect() const
{
    return d->layout().price;
}

QRect PriceChart::volumeRect() const
{
    return d->layout().volume;
}

int PriceChart::candleAt(int x) const
{
    return d->candleAt(d->layout(), x);
}

int PriceChart::xOf(int index) const
{
    return d->xOf(d->layout(), index);
}

int PriceChart::yOf(double price) const
{
    // Layout and scale are computed from the current state for each call.
    const Private::Layout l = d->layout();
    return d->yOf(l, d->scale(l), price);
}

double PriceChart::priceAt(int y) const
{
    const Private::Layout l = d->layout();
    return d->priceAt(l, d->scale(l), y);
}

int PriceChart::markerCandle(int marker) const
{
    return marker >= 0 && marker < d->markers.size() ? d->candleOfTime(d->markers[marker].time) : -1;
}

QRect PriceChart::markerRect(int marker) const
{
    const int candle = markerCandle(marker);
    const Private::Layout l = d->layout();
    // An out-of-range marker gives -1, which is below first, so it also gets an empty rect.
    if (candle < d->first || candle > d->lastVisible(l))
        return {};
    return d->markerRect(l, d->scale(l), marker, candle);
}

bool PriceChart::hasCrosshair() const
{
    return d->hasCursor;
}

QString PriceChart::crosshairPriceText() const
{
    const Private::Layout l = d->layout();
    return d->crossPrice(l, d->scale(l));
}

QString PriceChart::crosshairTimeText() const
{
    return d->crossTime(d->layout());
}

QString PriceChart::infoText() const
{
    return d->info(d->layout());
}

QSize PriceChart::sizeHint() const
{
    return QSize(480, 300);
}

QSize PriceChart::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Room for four sample prices across and eight text lines down.
    return QSize(metrics.horizontalAdvance(u"0000.00"_s) * 4, metrics.height() * 8);
}

bool PriceChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The first marker, in index order, that has a tip and whose rect grown by 2 px holds the
        // point wins.
        for (int m = 0; m < d->markers.size(); ++m) {
            if (!d->markers[m].toolTip.isEmpty() && markerRect(m).adjusted(-2, -2, 2, 2).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), d->markers[m].toolTip, this);
                return true;
            }
        }
        // No marker under the point: any shown tip is hidden. The event is still reported as
        // handled, so QWidget shows no tip of its own.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void PriceChart::paintEvent(QPaintEvent *event)
{
    // A size or pixel ratio change since the last paint also forces a full redraw of the picture.
    if (d->pictureDirty || d->picture.size() != size() * devicePixelRatioF())
        d->drawPicture();
    QPainter painter(this);
    // Clipped to the region by the paint event: one call however many parts it has.
    painter.drawPixmap(0, 0, d->picture);
    // The overlay is clipped to the requested region, so nothing outside it is overwritten.
    painter.setClipRegion(event->region());
    d->drawOverlay(painter, d->drawnLayout, d->drawnScale);
}

void PriceChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The view is settled for the new width first; the picture is then marked dirty even when the
    // view did not move.
    d->viewMoved(d->settleView());
    d->pictureDirty = true;
}

void PriceChart::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
        // A new font, palette or style changes text widths and colours, so the cached widths are
        // dropped and the chart is redrawn.
        d->remeasure();
        d->settleView();
        d->viewMoved(true);
        break;
    default:
        break;
    }
}

void PriceChart::wheelEvent(QWheelEvent *event)
{
    // High-resolution wheels send small deltas; they are summed until a whole notch is reached.
    d->wheelRest += event->angleDelta().y();
    // Integer division truncates toward zero. Example: a rest of -130 gives -1 notch and leaves
    // -10.
    const int notches = d->wheelRest / WheelNotch;
    if (notches != 0) {
        d->wheelRest -= notches * WheelNotch;
        // Zooms by ZoomStep once per notch, anchored at the wheel's x.
        d->zoom(d->barWidth * std::pow(ZoomStep, notches), event->position().x());
    }
    event->accept();
}

void PriceChart::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    // = and _ are the same keys as + and - without shift.
    case Qt::Key_Equal:
        setBarWidth(d->barWidth * ZoomStep);
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        setBarWidth(d->barWidth / ZoomStep);
        break;
    case Qt::Key_Left:
        scrollBy(-1);
        break;
    case Qt::Key_Right:
        scrollBy(1);
        break;
    case Qt::Key_PageUp:
        scrollBy(-visibleCount());
        break;
    case Qt::Key_PageDown:
        scrollBy(visibleCount());
        break;
    case Qt::Key_Home:
        scrollToOldest();
        break;
    case Qt::Key_End:
        follow();
        break;
    default:
        // Keys not handled here go to QWidget and are not accepted.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PriceChart::mousePressEvent(QMouseEvent *event)
{
    // Only the left button drags; other buttons go to QWidget.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    d->dragging = true;
    d->dragX = event->position().toPoint().x();
    d->dragFirst = d->first;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PriceChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const Private::Layout l = d->layout();
    if (d->dragging)
        d->scrollTo(d->dragFirst - int(std::lround((at.x() - d->dragX) / d->barWidth)));
    // The crosshair shows only inside the plot; outside it, it is hidden but its position is still
    // updated.
    d->moveCursor(l.plot.contains(at), at);
    event->accept();
}

void PriceChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && d->dragging) {
        d->dragging = false;
        unsetCursor();
    }
    event->accept();
}

void PriceChart::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Hides the crosshair at its last position, so overlayRegion repaints where it was drawn.
    d->moveCursor(false, d->cursor);
}

} // namespace pb
