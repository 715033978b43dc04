/*
 * Measures a price chart against a plain QPainter widget drawing the same candles and adds the
 * results to a report. chartFigures builds a seeded day of candles, shows both widgets, and times
 * three cases through timePainted: the whole day drawn, repeated ticks to the newest candle, and
 * crosshair moves sent as mouse events. In each case the chart and the floor run alternately on
 * the same data, and each case is reported as a median against a one-frame target; the tick case
 * also reports the 99th percentile of wall time.
 */
#include "ChartFigures.h"

#include "Painted.h"
#include "Report.h"
#include "platform/chart/PriceChart.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

using Candle = pb::PriceChart::Candle;

constexpr int DayCandles = 600;
constexpr int DrawRuns = 41;
constexpr int Ticks = 300;
constexpr int CursorMoves = 101;
// Wider than a day of candles two pixels each, as a chart panel on a desk's screen.
constexpr int Width = 1400;
constexpr int Height = 500;
constexpr double CandleWidth = 2;
constexpr double Tick = 0.2;
// Between two ticks: longer than a frame, so that the chart's frame limit is not measured.
constexpr int TickGapMs = 20;

// A future's day of minutes: a walk of 20 ticks a minute from a seed, so
// every run draws the same day.
QList<Candle> tradingDay(QRandomGenerator &random)
{
    // A fixed start and one-minute steps of 60,000 ms, so candle times are identical from run to
    // run.
    const qint64 start = QDateTime(QDate(2026, 12, 14), QTime(9, 0)).toMSecsSinceEpoch();
    QList<Candle> day;
    double last = 3850.0;
    for (int i = 0; i < DayCandles; ++i) {
        Candle c;
        c.time = start + i * 60'000;
        c.open = c.high = c.low = last;
        for (int t = 0; t < 20; ++t) {
            // bounded(5) gives 0 to 4, so each step moves the price by -2 to +2 ticks, that is
            // -0.4 to +0.4.
            last += Tick * (int(random.bounded(5)) - 2);
            c.high = std::max(c.high, last);
            c.low = std::min(c.low, last);
        }
        c.close = last;
        // Volumes fall between 50 and 449.
        c.volume = 50 + random.bounded(400);
        day.append(c);
    }
    return day;
}

// The floor: a widget that paints every candle as a wick line and a body
// rectangle, and its volume as another, at every paint, in floating point,
// with the crosshair's two lines on top.
class PlainChart final : public QWidget {
public:
    PlainChart()
    {
        setObjectName(u"floorChart"_s);
        // Every paint fills the whole rectangle white first, so Qt need not clear the background.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QList<Candle> candles;
    QPoint cursor;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (candles.isEmpty())
            return;
        double high = candles.first().high, low = candles.first().low, volume = 0;
        for (const Candle &c : std::as_const(candles)) {
            high = std::max(high, c.high);
            low = std::min(low, c.low);
            volume = std::max(volume, c.volume);
        }
        // Prices take the top 75% and volume bars the bottom 20%: at 500 px high, prices span 0 to
        // 375 and a bar is at most 100 px tall.
        const double priceHeight = height() * 0.75;
        const double volumeHeight = height() * 0.2;
        const auto y = [&](double price) { return (high - price) / (high - low) * priceHeight; };
        for (int i = 0; i < candles.size(); ++i) {
            const Candle &c = candles[i];
            // A close at or above the open is red, otherwise green.
            const QColor colour = c.close >= c.open ? QColor(0xd2, 0x2b, 0x2b) : QColor(0x1a, 0x93, 0x4a);
            // Candle i sits at x = 2i + 1, so the 600th is at 1199, inside the 1400 px width.
            const double x = i * CandleWidth + 1;
            p.setPen(colour);
            p.drawLine(QLineF(x, y(c.high), x, y(c.low)));
            const double top = y(std::max(c.open, c.close));
            // The body is at least 1 px tall, so a candle that closes at its open still shows.
            p.fillRect(QRectF(x - 0.5, top, 1.5, std::max(1.0, y(std::min(c.open, c.close)) - top)), colour);
            const double bar = c.volume / volume * volumeHeight;
            p.fillRect(QRectF(x - 0.5, height() - bar, 1.5, bar), colour.lighter(150));
        }
        p.setPen(Qt::gray);
        p.drawLine(cursor.x(), 0, cursor.x(), height());
        p.drawLine(0, cursor.y(), width(), cursor.y());
    }
};

void moveMouse(QWidget *widget, const QPoint &at)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    // Sent directly rather than posted, so the chart handles the move inside the timed call.
    QCoreApplication::sendEvent(widget, &event);
}

void addMedianAndTail(Report &report, const QString &group, const QString &what, const QList<Timing> &ours,
                      const QString &floorName, const QList<Timing> &floor)
{
    report.addTime(group, what + u", median"_s, median(ours), floorName, median(floor), Target::atMost(Frame));
    QList<double> oursWall, floorWall;
    for (const Timing &t : ours)
        oursWall.append(t.wallMs);
    for (const Timing &t : floor)
        floorWall.append(t.wallMs);
    // The tail is taken over wall times only, and that one figure fills both values of the
    // reported timing.
    const double p99 = percentile(oursWall, 0.99);
    const double floorP99 = percentile(floorWall, 0.99);
    report.addTime(group, what + u", 99th percentile (wall)"_s, {p99, p99}, floorName, {floorP99, floorP99},
                   Target::atMost(Frame));
}

} // namespace

void chartFigures(Report &report)
{
    // A fixed seed, so every run draws the same day; the same generator then drives the ticks.
    QRandomGenerator random(20261214);
    const QList<Candle> day = tradingDay(random);
    const QString group = u"chart (%1 one-minute candles in view)"_s.arg(DayCandles);
    const QString floorName = u"plain QPainter, lines and rects"_s;

    auto chart = std::make_unique<pb::PriceChart>(nullptr, u"benchChart"_s);
    chart->resize(Width, Height);
    chart->setBarWidth(CandleWidth);
    auto plain = std::make_unique<PlainChart>();
    plain->resize(Width, Height);
    chart->show();
    plain->show();
    // Timing paints of a window that never became exposed would measure nothing, so the bench
    // stops.
    if (!QTest::qWaitForWindowExposed(chart.get()) || !QTest::qWaitForWindowExposed(plain.get()))
        qFatal("bench: the charts were not shown");
    settle();

    QList<Timing> drawn, drawnFloor;
    for (int run = 0; run < DrawRuns; ++run) {
        drawn.append(timePainted(u"benchChart"_s, [&] { chart->setCandles(day); }));
        drawnFloor.append(timePainted(u"floorChart"_s, [&] {
            plain->candles = day;
            plain->update();
        }));
    }
    // Confirms all 600 candles are in view, so the chart does the same work as the floor, which
    // always draws every candle.
    if (chart->firstVisible() != 0 || chart->lastVisible() != DayCandles - 1)
        qFatal("bench: the chart shows candles %d to %d, not the day", chart->firstVisible(), chart->lastVisible());
    report.addTime(group, u"a day drawn"_s, median(drawn), floorName, median(drawnFloor), Target::atMost(Frame));

    // Ticks to the newest candle: its close moves, now and then beyond its
    // high or low (and beyond what the chart's scale shows).
    QList<Timing> ticked, tickedFloor;
    Candle newest = day.last();
    for (int t = 0; t < Ticks; ++t) {
        // The close moves by -0.4 to +0.4 and high and low widen to take it in.
        newest.close += Tick * (int(random.bounded(5)) - 2);
        newest.high = std::max(newest.high, newest.close);
        newest.low = std::min(newest.low, newest.close);
        newest.volume += random.bounded(10);
        QTest::qWait(TickGapMs);
        // Index 599 replaces the newest candle in place.
        ticked.append(timePainted(u"benchChart"_s, [&] { chart->setCandle(DayCandles - 1, newest); }));
        tickedFloor.append(timePainted(u"floorChart"_s, [&] {
            plain->candles.last() = newest;
            plain->update();
        }));
    }
    addMedianAndTail(report, group, u"a live tick to the newest candle, painted"_s, ticked, floorName, tickedFloor);

    // The crosshair across the candles.
    QList<Timing> moved, movedFloor;
    for (int m = 0; m < CursorMoves; ++m) {
        // For m = 0 the point is (20, 40) and for m = 1 it is (57, 63); x wraps within 1200 px and
        // y within 250 px, so every point stays over the chart.
        const QPoint at(20 + (m * 37) % (Width - 200), 40 + (m * 23) % (Height / 2));
        moved.append(timePainted(u"benchChart"_s, [&] { moveMouse(chart.get(), at); }));
        movedFloor.append(timePainted(u"floorChart"_s, [&] {
            plain->cursor = at;
            plain->update();
        }));
    }
    report.addTime(group, u"the crosshair moved, median"_s, median(moved), floorName, median(movedFloor),
                   Target::atMost(Frame));
}

} // namespace bench
