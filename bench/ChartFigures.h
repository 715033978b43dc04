#pragma once
// The price chart at a day's scale: 600 one-minute candles with their volumes
// drawn at once, a live tick to the newest candle until it is on the screen,
// and the crosshair moved, beside a plain widget that paints the same candles
// as QLines and QRects, all of them at every paint, as a Qt program would.

namespace bench {

class Report;

void chartFigures(Report &report);

} // namespace bench
