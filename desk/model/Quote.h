#pragma once
// One instrument's quote: the day's limits, five levels a side, the last price
// and the day's traded volume.

#include "desk/model/Codes.h"

#include <QString>

#include <array>

namespace desk {

inline constexpr int QuoteLevels = 5;

struct QuoteLevel {
    Cents price = 0; // 0: no order rests at this level
    qint64 volume = 0;
};

struct Quote {
    QString interCode;
    Cents limitUp = 0;
    Cents limitDown = 0;
    Cents last = 0;
    qint64 volume = 0; // lots traded so far today
    std::array<QuoteLevel, QuoteLevels> sell; // sell[0] is the best (lowest) offer, "Sale1"
    std::array<QuoteLevel, QuoteLevels> buy;  // buy[0] is the best (highest) bid, "Buy1"
};

} // namespace desk
