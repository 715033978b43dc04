/*
 * Turns the desk's one-character enum codes into text and answers questions about them: whether a
 * status is final or may be withdrawn, what a price-type string means, and which position side an
 * order touches. Each enum's value is its code character, so a cast to char16_t gives the code.
 */
#include "desk/model/Codes.h"

using namespace Qt::StringLiterals;

namespace desk {

namespace {

QString charCode(char16_t code)
{
    // A zero code, the None of Direction and OpenClose, gives an empty string rather than a NUL
    // character.
    return code ? QString(QChar(code)) : QString();
}

} // namespace

QString codeText(EntrustStatus status)
{
    return charCode(char16_t(status));
}

QString codeText(Direction direction)
{
    return charCode(char16_t(direction));
}

QString codeText(OpenClose openClose)
{
    return charCode(char16_t(openClose));
}

QString codeText(PositionSide side)
{
    return charCode(char16_t(side));
}

bool isFinal(EntrustStatus status)
{
    switch (status) {
    case EntrustStatus::Dealt:
    case EntrustStatus::PartCancelled:
    case EntrustStatus::Cancelled:
    case EntrustStatus::Rejected:
        return true;
    case EntrustStatus::Unreported:
    case EntrustStatus::Reported:
    case EntrustStatus::PartDealt:
        break;
    }
    return false;
}

bool canWithdraw(EntrustStatus status)
{
    return status == EntrustStatus::Reported || status == EntrustStatus::PartDealt;
}

std::optional<PriceKind> priceKind(const QString &priceType)
{
    static constexpr PriceKind kinds[] = {PriceKind::OppositeBest, PriceKind::Limit, PriceKind::Market,
                                          PriceKind::OwnBest, PriceKind::Last};
    // Only a one-character string can match: "2" gives Limit, while "22" or an empty string gives
    // none.
    if (priceType.size() == 1)
        for (PriceKind kind : kinds)
            if (priceType.at(0) == QChar(char16_t(kind)))
                return kind;
    return std::nullopt;
}

bool isMarketType(PriceKind kind)
{
    return kind == PriceKind::OppositeBest || kind == PriceKind::Market;
}

bool isPriced(PriceKind kind)
{
    return kind == PriceKind::Limit;
}

PositionSide positionSide(Direction direction, OpenClose openClose)
{
    const bool buy = direction == Direction::Buy;
    const bool open = openClose == OpenClose::Open;
    // Buy+Open and Sell+Close give Long; Buy+Close and Sell+Open give Short. None counts as not
    // buying and not opening, so None with None gives Long.
    return buy == open ? PositionSide::Long : PositionSide::Short;
}

bool isClose(OpenClose openClose)
{
    return openClose == OpenClose::Close || openClose == OpenClose::CloseToday
           || openClose == OpenClose::CloseYesterday;
}

} // namespace desk
