#pragma once
// A price chart painted with QPainter: candles over time with their volumes
// below, horizontal lines at given prices, markers at given times and prices,
// a price axis on the right and a time axis at the bottom, and a crosshair
// with the price and time under the mouse.
//
// The chart shows a run of neighbouring candles, as wide as barWidth() each:
// - it follows the newest candle until the operator scrolls away, and again
//   after End (or after scrolling back to the newest);
// - the mouse wheel zooms around the cursor, a drag with the left button
//   scrolls; keys: + and - zoom (around the newest candle while following,
//   else around the middle), Left and Right scroll a candle, Page Up and Page
//   Down a screen, Home goes to the oldest candle, End follows the newest;
// - the price scale fits the candles and markers in view; a line outside it
//   is named at the edge it lies beyond.
//
// Live changes (appendCandle, setCandle) reach the screen at most once a
// frame, and a change to a candle that fits the scale in view repaints that
// candle's column alone; what the chart draws is kept in a picture, so the
// crosshair moves over it without drawing the candles again.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace pb {

class PriceChart final : public QWidget {
    Q_OBJECT
public:
    struct Candle {
        qint64 time = 0; // the start of its period, ms since the epoch
        double open = 0;
        double high = 0;
        double low = 0;
        double close = 0;
        double volume = 0;
    };
    // A marker points at its price from below or from above.
    enum class MarkerShape { TriangleUpBelow, TriangleDownAbove };
    struct Marker {
        qint64 time = 0; // it sits on the candle whose period holds this time
        double price = 0;
        MarkerShape shape = MarkerShape::TriangleUpBelow;
        QColor color;
        QString toolTip;
    };
    struct Line {
        double price = 0;
        QString label;
        QColor color;
    };

    static constexpr double MinBarWidth = 1;
    static constexpr double MaxBarWidth = 48;
    static constexpr double DefaultBarWidth = 8;
    static constexpr double ZoomStep = 1.25; // a wheel notch or a key press
    static constexpr int FrameMs = 16;

    PriceChart(QWidget *parent, const QString &name);
    ~PriceChart() override;
    Q_DISABLE_COPY_MOVE(PriceChart)

    // The candles, oldest first, each period after the one before.
    void setCandles(const QList<Candle> &candles);
    void appendCandle(const Candle &candle);
    // Changes candle index (the newest, as a live update usually does).
    void setCandle(int index, const Candle &candle);
    const QList<Candle> &candles() const;
    void setLines(const QList<Line> &lines);
    const QList<Line> &lines() const;
    void setMarkers(const QList<Marker> &markers);
    const QList<Marker> &markers() const;

    // A candle's period, in ms (a minute unless set).
    void setPeriod(qint64 ms);
    qint64 period() const;
    // Prices are written with this many decimals (2 unless set).
    void setPriceDecimals(int decimals);
    int priceDecimals() const;
    // How the time axis and the crosshair write a candle's time, in local
    // time (QDateTime's format; "HH:mm" unless set).
    void setTimeFormat(const QString &format);
    void setVolumeVisible(bool visible);
    bool isVolumeVisible() const;
    void setUpColor(const QColor &color); // a candle that closed above its open
    QColor upColor() const;
    void setDownColor(const QColor &color);
    QColor downColor() const;
    QColor flatColor() const; // a candle that closed at its open

    // What is in view: candles firstVisible() to lastVisible(); at most
    // visibleCount() fit.
    double barWidth() const;
    // Zooms to width pixels a candle, keeping the candle at x where it is.
    void setBarWidth(double width, int x);
    void setBarWidth(double width);
    int firstVisible() const;
    int lastVisible() const;
    int visibleCount() const;
    bool isFollowing() const;
    // Scrolls by candles (later for a positive count).
    void scrollBy(int candles);
    // The oldest candle to the left edge.
    void scrollToOldest();
    // The newest candle to the right edge, and following it from now on.
    void follow();

    // Where things are, in the chart's coordinates.
    QRect priceRect() const;  // the candles' area
    QRect volumeRect() const; // the volumes' area below it (empty when hidden)
    // The candle under x, -1 for none.
    int candleAt(int x) const;
    // The middle column of a candle in view, and the row of a price.
    int xOf(int index) const;
    int yOf(double price) const;
    double priceAt(int y) const;
    // The candle a marker sits on (-1 for none), and where it is drawn (empty
    // when out of view).
    int markerCandle(int marker) const;
    QRect markerRect(int marker) const;

    // The crosshair follows the mouse over the candles and volumes; its labels.
    bool hasCrosshair() const;
    QString crosshairPriceText() const; // empty over the volumes
    QString crosshairTimeText() const;
    // What the top line says: the candle under the crosshair, or the newest.
    QString infoText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // What is in view changed: a zoom, a scroll, following on or off, or a
    // new candle moved the view.
    void viewChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
