// The price chart driven as an operator would: zoom by wheel and keys, scroll
// by keys and by dragging, following the newest candle, the crosshair's
// labels, markers on their candles, what is painted where, and live changes
// repainting at most once a frame and, while the scale holds, only their
// candle's column.

#include "platform/chart/PriceChart.h"
#include "testsupport.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using pb::PriceChart;

namespace {

const QDateTime Start(QDate(2026, 12, 14), QTime(9, 0));
constexpr qint64 Minute = 60'000;

// count one-minute candles from 09:00: even ones rise 0.04, odd ones fall
// 0.04, from a base that climbs 0.02 a minute and starts again every 20.
PriceChart::Candle candle(int i)
{
    const double base = 12.00 + (i % 20) * 0.02;
    const bool rises = i % 2 == 0;
    PriceChart::Candle c;
    c.time = Start.toMSecsSinceEpoch() + i * Minute;
    c.open = rises ? base : base + 0.04;
    c.close = rises ? base + 0.04 : base;
    c.high = base + 0.05;
    c.low = base - 0.01;
    c.volume = 10 + i % 7;
    return c;
}

QList<PriceChart::Candle> candles(int count)
{
    QList<PriceChart::Candle> out;
    for (int i = 0; i < count; ++i)
        out.append(candle(i));
    return out;
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons,
               Qt::MouseButton button = Qt::NoButton)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget *widget, const QPoint &at, int angle)
{
    QWheelEvent event(QPointF(at), QPointF(widget->mapToGlobal(at)), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The regions the chart painted, one a paint event.
class PaintLog final : public QObject {
public:
    explicit PaintLog(QWidget *widget) { widget->installEventFilter(this); }
    QList<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

} // namespace

class tst_PriceChart : public LeftoverCheckedTest {
    Q_OBJECT

    PriceChart *chart = nullptr;

    void initTest() override
    {
        chart = new PriceChart(nullptr, u"chPrice"_s);
        chart->resize(800, 400);
        chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart));
    }
    void cleanupTest() override { delete chart; }

    // The candles that fit: the candle area's width in whole candles.
    int fitting() const { return int(chart->priceRect().width() / chart->barWidth()); }

private Q_SLOTS:
    void followsTheNewest();
    void zoomsWithKeys_data();
    void zoomsWithKeys();
    void wheelZoomsAroundTheCursor_data();
    void wheelZoomsAroundTheCursor();
    void scrollsWithKeys_data();
    void scrollsWithKeys();
    void dragScrolls();
    void crosshairNamesPriceAndTime();
    void markersSitOnTheirCandles_data();
    void markersSitOnTheirCandles();
    void paintsCandlesLinesAndMarkers();
    void liveChangesRepaintOnceAFrameAndOnlyTheirColumn();
};

void tst_PriceChart::followsTheNewest()
{
    QCOMPARE(chart->firstVisible(), -1);
    QCOMPARE(chart->lastVisible(), -1);
    // A few candles sit at the left, room for more on the right.
    chart->setCandles(candles(5));
    QCOMPARE(chart->firstVisible(), 0);
    QCOMPARE(chart->lastVisible(), 4);
    QVERIFY(chart->isFollowing());
    QCOMPARE(chart->visibleCount(), fitting());

    chart->setCandles(candles(600));
    QVERIFY(chart->isFollowing());
    QCOMPARE(chart->lastVisible(), 599);
    QCOMPARE(chart->firstVisible(), 600 - fitting());
    QSignalSpy moved(chart, &PriceChart::viewChanged);
    chart->appendCandle(candle(600));
    QCOMPARE(chart->lastVisible(), 600);
    QCOMPARE(chart->firstVisible(), 601 - fitting());
    QCOMPARE(moved.size(), 1);

    // A narrower chart still ends at the newest.
    chart->resize(500, 400);
    QCOMPARE(chart->lastVisible(), 600);
    QCOMPARE(chart->firstVisible(), 601 - fitting());
}

void tst_PriceChart::zoomsWithKeys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<double>("width");
    const double w = PriceChart::DefaultBarWidth;
    const double step = PriceChart::ZoomStep;
    QTest::newRow("+") << QList<int>{Qt::Key_Plus} << w * step;
    QTest::newRow("= as +, unshifted") << QList<int>{Qt::Key_Equal} << w * step;
    QTest::newRow("-") << QList<int>{Qt::Key_Minus} << w / step;
    QTest::newRow("+ + -") << QList<int>{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Minus} << w * step;
    QList<int> manyIn(30, Qt::Key_Plus);
    QTest::newRow("in to the widest") << manyIn << PriceChart::MaxBarWidth;
    QList<int> manyOut(30, Qt::Key_Minus);
    QTest::newRow("out to the narrowest") << manyOut << PriceChart::MinBarWidth;
}

void tst_PriceChart::zoomsWithKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(double, width);
    chart->setCandles(candles(600));
    for (const int key : std::as_const(keys))
        QTest::keyClick(chart, Qt::Key(key));
    QVERIFY(qAbs(chart->barWidth() - width) < 1e-9);
    // Zooming while following keeps the newest at the right edge.
    QVERIFY(chart->isFollowing());
    QCOMPARE(chart->lastVisible(), 599);
    QCOMPARE(chart->visibleCount(), fitting());
    QCOMPARE(chart->firstVisible(), qMax(0, 600 - fitting()));
}

void tst_PriceChart::wheelZoomsAroundTheCursor_data()
{
    QTest::addColumn<int>("angle");
    QTest::addColumn<double>("width");
    const double w = PriceChart::DefaultBarWidth;
    QTest::newRow("a notch in") << 120 << w * PriceChart::ZoomStep;
    QTest::newRow("a notch out") << -120 << w / PriceChart::ZoomStep;
    QTest::newRow("three notches in") << 360 << w * std::pow(PriceChart::ZoomStep, 3);
    QTest::newRow("half a notch: nothing yet") << 60 << w;
}

void tst_PriceChart::wheelZoomsAroundTheCursor()
{
    QFETCH(int, angle);
    QFETCH(double, width);
    chart->setCandles(candles(600));
    chart->scrollToOldest();
    chart->scrollBy(200);
    const int first = chart->firstVisible();
    const int under = first + chart->visibleCount() / 3;
    const QPoint at(chart->xOf(under), chart->priceRect().center().y());
    sendWheel(chart, at, angle);
    QVERIFY(qAbs(chart->barWidth() - width) < 1e-9);
    // The candle under the cursor stays under it.
    QCOMPARE(chart->candleAt(at.x()), under);
    QVERIFY(!chart->isFollowing());
    QCOMPARE(chart->visibleCount(), fitting());
    if (width > PriceChart::DefaultBarWidth)
        QVERIFY(chart->firstVisible() > first);
    else if (width < PriceChart::DefaultBarWidth)
        QVERIFY(chart->firstVisible() < first);
}

void tst_PriceChart::scrollsWithKeys_data()
{
    // Keys from following the newest of 600 candles; where the first visible
    // candle is then, counted back from the last place it can be (-1: the
    // newest's screen less one), or from 0 ("oldest").
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("fromOldest");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("following");
    QTest::newRow("left") << QList<int>{Qt::Key_Left} << false << -1 << false;
    QTest::newRow("left twice, right") << QList<int>{Qt::Key_Left, Qt::Key_Left, Qt::Key_Right} << false << -1 << false;
    QTest::newRow("right at the newest: stays") << QList<int>{Qt::Key_Right} << false << 0 << true;
    QTest::newRow("left, then back right: follows again")
        << QList<int>{Qt::Key_Left, Qt::Key_Right} << false << 0 << true;
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << true << 0 << false;
    QTest::newRow("home, right") << QList<int>{Qt::Key_Home, Qt::Key_Right} << true << 1 << false;
    QTest::newRow("home, left: stays") << QList<int>{Qt::Key_Home, Qt::Key_Left} << true << 0 << false;
    QTest::newRow("home, end") << QList<int>{Qt::Key_Home, Qt::Key_End} << false << 0 << true;
    QTest::newRow("page up") << QList<int>{Qt::Key_PageUp} << false << -99999 << false;
}

void tst_PriceChart::scrollsWithKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, fromOldest);
    QFETCH(int, offset);
    QFETCH(bool, following);
    chart->setCandles(candles(600));
    const int newestScreen = 600 - fitting();
    for (const int key : std::as_const(keys))
        QTest::keyClick(chart, Qt::Key(key));
    const int expected = offset == -99999 ? newestScreen - fitting() : fromOldest ? offset : newestScreen + offset;
    QCOMPARE(chart->firstVisible(), expected);
    QCOMPARE(chart->isFollowing(), following);

    // A new candle moves the view only while following.
    chart->appendCandle(candle(600));
    QCOMPARE(chart->firstVisible(), following ? expected + 1 : expected);
    QCOMPARE(chart->lastVisible(), following ? 600 : expected + fitting() - 1);
    // End follows the newest again.
    QTest::keyClick(chart, Qt::Key_End);
    QVERIFY(chart->isFollowing());
    QCOMPARE(chart->lastVisible(), 600);
}

void tst_PriceChart::dragScrolls()
{
    chart->setCandles(candles(600));
    const int first = chart->firstVisible();
    const int width = int(chart->barWidth());
    const QPoint from = chart->priceRect().center();
    sendMouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Dragging to the right brings earlier candles into view.
    sendMouse(chart, QEvent::MouseMove, from + QPoint(5 * width, 0), Qt::LeftButton);
    QCOMPARE(chart->firstVisible(), first - 5);
    QVERIFY(!chart->isFollowing());
    sendMouse(chart, QEvent::MouseMove, from + QPoint(2 * width, 0), Qt::LeftButton);
    QCOMPARE(chart->firstVisible(), first - 2);
    sendMouse(chart, QEvent::MouseButtonRelease, from + QPoint(2 * width, 0), Qt::NoButton, Qt::LeftButton);
    // Moving without the button pressed only moves the crosshair.
    sendMouse(chart, QEvent::MouseMove, from + QPoint(40 * width, 0), Qt::NoButton);
    QCOMPARE(chart->firstVisible(), first - 2);
    // Dragging back past the newest follows it again.
    sendMouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(chart, QEvent::MouseMove, from - QPoint(10 * width, 0), Qt::LeftButton);
    sendMouse(chart, QEvent::MouseButtonRelease, from - QPoint(10 * width, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(chart->firstVisible(), first);
    QVERIFY(chart->isFollowing());
}

void tst_PriceChart::crosshairNamesPriceAndTime()
{
    chart->setCandles(candles(30));
    QVERIFY(!chart->hasCrosshair());
    // Candle 10 opened 12.20 and closed 12.24, at 09:10.
    const QPoint at(chart->xOf(10) + 1, chart->yOf(12.34));
    sendMouse(chart, QEvent::MouseMove, at, Qt::NoButton);
    QVERIFY(chart->hasCrosshair());
    QCOMPARE(chart->candleAt(at.x()), 10);
    QCOMPARE(chart->crosshairPriceText(), u"12.34"_s);
    QCOMPARE(chart->crosshairTimeText(), u"09:10"_s);
    QCOMPARE(chart->infoText(), u"09:10  O 12.20  H 12.25  L 12.19  C 12.24  V 13"_s);

    // Over the volumes: the time, no price.
    QVERIFY(!chart->volumeRect().isEmpty());
    sendMouse(chart, QEvent::MouseMove, QPoint(chart->xOf(3), chart->volumeRect().center().y()), Qt::NoButton);
    QCOMPARE(chart->crosshairPriceText(), QString());
    QCOMPARE(chart->crosshairTimeText(), u"09:03"_s);

    // Past the newest candle: the time its period will have.
    sendMouse(chart, QEvent::MouseMove, QPoint(chart->xOf(34), chart->yOf(12.10)), Qt::NoButton);
    QCOMPARE(chart->candleAt(chart->xOf(34)), -1);
    QCOMPARE(chart->crosshairTimeText(), u"09:34"_s);
    QCOMPARE(chart->crosshairPriceText(), u"12.10"_s);
    // The top line then tells of the newest.
    QVERIFY2(chart->infoText().startsWith(u"09:29  O 12.22  H 12.23"_s), qPrintable(chart->infoText()));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(chart, &leave);
    QVERIFY(!chart->hasCrosshair());
    QCOMPARE(chart->crosshairTimeText(), QString());
}

void tst_PriceChart::markersSitOnTheirCandles_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("candle");
    QTest::newRow("inside a minute") << QTime(9, 10, 30) << 10;
    QTest::newRow("at its first millisecond") << QTime(9, 10) << 10;
    QTest::newRow("at the last millisecond before") << QTime(9, 9, 59, 999) << 9;
    QTest::newRow("the newest candle") << QTime(9, 29, 59) << 29;
    QTest::newRow("before the oldest") << QTime(8, 59, 59) << -1;
    QTest::newRow("after the newest's minute") << QTime(9, 30) << -1;
}

void tst_PriceChart::markersSitOnTheirCandles()
{
    QFETCH(QTime, time);
    QFETCH(int, candle);
    chart->setCandles(candles(30));
    const qint64 at = QDateTime(Start.date(), time).toMSecsSinceEpoch();
    chart->setMarkers({{at, 12.22, PriceChart::MarkerShape::TriangleUpBelow, Qt::blue, u"Buy"_s},
                       {at, 12.30, PriceChart::MarkerShape::TriangleDownAbove, Qt::magenta, u"Sale"_s}});
    for (int m = 0; m < 2; ++m) {
        QCOMPARE(chart->markerCandle(m), candle);
        const QRect drawn = chart->markerRect(m);
        if (candle < 0) {
            QVERIFY(drawn.isEmpty());
            continue;
        }
        QVERIFY(qAbs(drawn.center().x() - chart->xOf(candle)) <= 1);
        // A buy points up at its price from below, a sale down from above.
        if (m == 0)
            QCOMPARE(drawn.top(), chart->yOf(12.22) + 1);
        else
            QCOMPARE(drawn.bottom(), chart->yOf(12.30) - 1);
    }
    // Scrolled out of view, it is not drawn.
    if (candle >= 0) {
        chart->setCandles(candles(600));
        chart->scrollToOldest();
        chart->scrollBy(200);
        QVERIFY(chart->firstVisible() > candle);
        QCOMPARE(chart->markerCandle(0), candle);
        QVERIFY(chart->markerRect(0).isEmpty());
    }
}

void tst_PriceChart::paintsCandlesLinesAndMarkers()
{
    chart->setCandles(candles(30));
    const QColor limit(0x20, 0x40, 0xc0);
    chart->setLines({{12.30, u"High"_s, limit}, {13.50, u"Far"_s, limit}});
    const qint64 buyAt = QDateTime(Start.date(), QTime(9, 20, 15)).toMSecsSinceEpoch();
    chart->setMarkers({{buyAt, 12.01, PriceChart::MarkerShape::TriangleUpBelow, QColor(0xff, 0x80, 0x00), {}}});
    QTest::qWait(2 * PriceChart::FrameMs); // lines and markers come with the next frame
    const QImage image = chart->grab().toImage();

    // Candle 10 rose from 12.20 to 12.24, candle 11 fell from 12.26 to 12.22.
    const auto pixel = [&image](int x, int y) { return image.pixelColor(x, y); };
    const auto middle = [this](double a, double b) { return (chart->yOf(a) + chart->yOf(b)) / 2; };
    QCOMPARE(pixel(chart->xOf(10), middle(12.20, 12.24)), chart->upColor());
    QCOMPARE(pixel(chart->xOf(11), middle(12.26, 12.22)), chart->downColor());
    // The wick reaches the high and goes no further.
    QCOMPARE(pixel(chart->xOf(10), chart->yOf(12.25)), chart->upColor());
    QVERIFY(pixel(chart->xOf(10), chart->yOf(12.25) - 2) != chart->upColor());
    // The volumes stand on the bottom of their area, in the candles' colours.
    const QColor background = chart->palette().color(QPalette::Base);
    const int floor = chart->volumeRect().bottom();
    const QColor upVolume = pixel(chart->xOf(10) + 1, floor);
    const QColor downVolume = pixel(chart->xOf(11) + 1, floor);
    QVERIFY(upVolume != background && downVolume != background && upVolume != downVolume);
    QVERIFY(upVolume.red() > upVolume.green() && downVolume.green() > downVolume.red());

    // The line in range crosses the chart (dashed), the far one is named at the top.
    const int y = chart->yOf(12.30);
    int onLine = 0;
    for (int x = chart->priceRect().left(); x <= chart->priceRect().right(); ++x)
        onLine += pixel(x, y) == limit ? 1 : 0;
    QVERIFY2(onLine > chart->priceRect().width() / 4, qPrintable(QString::number(onLine)));
    int named = 0;
    for (int x = chart->priceRect().left(); x < chart->priceRect().left() + 200; ++x)
        for (int row = chart->priceRect().top(); row < chart->priceRect().top() + chart->fontMetrics().height(); ++row)
            named += pixel(x, row).blue() > pixel(x, row).red() + 60 ? 1 : 0;
    QVERIFY(named > 0);

    // The marker is drawn where it says it is.
    const QRect marker = chart->markerRect(0);
    QCOMPARE(chart->markerCandle(0), 20);
    QCOMPARE(pixel(marker.center().x(), marker.center().y() + 1), QColor(0xff, 0x80, 0x00));
}

void tst_PriceChart::liveChangesRepaintOnceAFrameAndOnlyTheirColumn()
{
    chart->setCandles(candles(600));
    QTest::qWait(3 * PriceChart::FrameMs);
    PaintLog log(chart);
    const int newest = 599;
    PriceChart::Candle c = chart->candles().at(newest);
    const QPoint farAway(chart->xOf(chart->firstVisible() + 5), chart->priceRect().center().y());

    // A burst of changes inside the scale: one repaint, of the newest's column.
    for (int tick = 0; tick < 50; ++tick) {
        c.close = c.low + (c.high - c.low) * (tick % 10) / 10.0;
        c.volume = 15 - tick % 2; // below the largest volume in view
        chart->setCandle(newest, c);
    }
    QVERIFY(c.close > c.open);
    QTRY_COMPARE(log.regions.size(), 1);
    QTest::qWait(3 * PriceChart::FrameMs);
    QCOMPARE(log.regions.size(), 1);
    const QRegion column = log.regions.first();
    QVERIFY(column.contains(QPoint(chart->xOf(newest), chart->yOf(c.close))));
    QVERIFY(!column.contains(farAway));
    const QImage image = chart->grab().toImage();
    QCOMPARE(image.pixelColor(chart->xOf(newest), chart->yOf(c.high)), chart->upColor());
    const QList<PriceChart::Candle> shown = chart->candles();

    // A change beyond the scale redraws it all.
    log.regions.clear();
    c.high += 1.0;
    c.close = c.high;
    chart->setCandle(newest, c);
    QTRY_COMPARE(log.regions.size(), 1);
    QVERIFY(log.regions.first().contains(farAway));

    // The column repainted alone looked as the whole chart drawn afresh.
    PriceChart fresh(nullptr, u"chFresh"_s);
    fresh.resize(chart->size());
    fresh.setCandles(shown);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    QCOMPARE(fresh.grab().toImage(), image);
}

QTEST_MAIN(tst_PriceChart)
#include "tst_pricechart.moc"
