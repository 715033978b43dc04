/*
 * Maps each journal event kind to the code the file writes for it, and to whether its write is
 * flushed, through one table. Every look-up is a linear scan over that table, and the first row
 * whose kind or code matches wins.
 */
#include "desk/model/JournalEvent.h"

namespace desk {

namespace {

using Kind = JournalEvent::Kind;

struct KindCode {
    Kind kind;
    const char16_t *code;
    bool flushed;
};
// clang-format off
constexpr KindCode kKindCodes[] = {
    {Kind::Order, u"order", true},             {Kind::Sent, u"sent", true},
    {Kind::Acknowledged, u"acknowledged", false}, {Kind::Rejected, u"rejected", false},
    {Kind::Fill, u"fill", false},              {Kind::FillCorrected, u"fill-corrected", false},
    {Kind::CancelAsked, u"cancel-asked", true},
    {Kind::Cancelled, u"cancelled", false},    {Kind::Noted, u"noted", false},
    {Kind::Venue, u"venue", false},
    {Kind::CarryFund, u"carry-fund", true},    {Kind::CarryPosition, u"carry-position", true},
    {Kind::Alert, u"alert", false},            {Kind::Seen, u"seen", false},
    {Kind::CancelRequest, u"cancel-request", false}, {Kind::Halt, u"halt", true},
};
// clang-format on

} // namespace

QString JournalEvent::kindCode(Kind kind)
{
    for (const KindCode &code : kKindCodes)
        if (code.kind == kind)
            return QString::fromUtf16(code.code);
    // A kind with no row in the table gives an empty string.
    return {};
}

bool JournalEvent::kindFromCode(const QString &text, Kind *kind)
{
    for (const KindCode &code : kKindCodes) {
        // Codes compare exactly, case included; *kind is left untouched when no row matches.
        if (text == QStringView(code.code)) {
            *kind = code.kind;
            return true;
        }
    }
    return false;
}

bool JournalEvent::isFlushed(Kind kind)
{
    for (const KindCode &code : kKindCodes)
        if (code.kind == kind)
            return code.flushed;
    // A kind missing from the table counts as flushed.
    return true;
}

} // namespace desk
