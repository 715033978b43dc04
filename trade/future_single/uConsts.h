#pragma once
// Widths of the order ticket's instrument-name display.

// Wide: the name takes the rest of the row.
constexpr int FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX = 300;
// Narrow, for futures: leaves room for the investment type beside the name.
constexpr int FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN = 100;
