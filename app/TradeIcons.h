#pragma once
// The icons of the trade commands: a line chart for stocks, candlesticks for
// futures; one sheet for single trade, a stack of sheets for multi-trade.
// Painted at whatever size and scale they are shown.

#include <QIcon>

namespace pbdesk {

enum class TradeIcon { StockSingle, StockMulti, FutureSingle, FutureMulti };

QIcon tradeIcon(TradeIcon kind);

} // namespace pbdesk
