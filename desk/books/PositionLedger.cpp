/*
 * Keeps, for one side of one instrument, the ordered list of moves (carried lots and fills that
 * open or close) and the holding they add up to. step is the rule that applies one move to a
 * holding without touching the ledger; it returns the new holding and the FundStore::Change the
 * move causes. book applies a step to the running total. rebook removes or replaces one fill
 * anywhere in the list and replays the whole list to learn how the holding and the funds differ.
 * book and rebook keep m_total equal to a replay of m_moves from an empty holding.
 */
#include "desk/books/PositionLedger.h"

#include "desk/model/Money.h"

namespace desk {

PositionLedger::PositionLedger(const ReferenceData::Terms &terms, PositionSide side)
    : m_terms(terms)
    , m_side(side)
{
}

bool PositionLedger::contains(const QString &fill) const
{
    // Only Fill moves are compared, so carried moves never match.
    for (const Move &move : m_moves)
        if (move.kind == Move::Kind::Fill && move.fill == fill)
            return true;
    return false;
}

PositionLedger::Step PositionLedger::book(const Move &move)
{
    // The step is returned so that the caller can pass done.change on to the funds.
    const Step done = step(m_total.after, move);
    m_moves.append(move);
    m_total.after = done.after;
    m_total.change += done.change;
    return done;
}

std::optional<PositionLedger::Rebooked> PositionLedger::rebook(const QString &fill,
                                                               const std::optional<Move> &replacement)
{
    qsizetype index = -1;
    // Only the first fill with this id is found.
    for (qsizetype i = 0; i < m_moves.size() && index < 0; ++i)
        if (m_moves.at(i).kind == Move::Kind::Fill && m_moves.at(i).fill == fill)
            index = i;
    if (index < 0)
        return std::nullopt;
    Step removed;
    // Replays with the fill still in place and keeps its own step in removed, because how many of
    // its lots came from yesterday is needed below.
    const Step before = replay(m_moves, index, &removed);
    QList<Move> moves = m_moves;
    moves.removeAt(index);
    // The list is replayed rather than the one step undone, because the margin, average and
    // yesterday/today split of every later move depend on what came before them.
    const Step without = replay(moves);
    Step added;
    Step after = without;
    if (replacement) {
        // The replacement goes back at the same position, so later moves replay in their original
        // order.
        moves.insert(index, *replacement);
        after = replay(moves, index, &added);
    }
    m_moves = moves;
    m_total = after;
    Rebooked rebooked;
    // This is the effect of the removal alone. For example, if total fees were 30 with the fill
    // and 20 without, takenBack carries -10. Its yesterday lots are negated to hand them back.
    rebooked.takenBack = {without.after, without.change - before.change, -removed.fromYesterday};
    // This is the replacement's effect on top of the removal. With no replacement, after equals
    // without, so the change is zero.
    rebooked.again = {after.after, after.change - without.change, added.fromYesterday};
    return rebooked;
}

PositionLedger::Step PositionLedger::replay(const QList<Move> &moves, qsizetype index, Step *at) const
{
    Step total;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const Step done = step(total.after, moves.at(i));
        if (i == index && at)
            *at = done;
        total.after = done.after;
        total.change += done.change;
    }
    return total;
}

PositionLedger::Step PositionLedger::step(const Holding &holding, const Move &move) const
{
    Step done;
    Holding &h = done.after;
    h = holding;
    FundStore::Change &change = done.change;
    const qint64 held = holding.amount();
    if (move.kind == Move::Kind::Carried) {
        // Margin on what is carried is used as the earlier day left it.
        h.yesterday += move.lots;
        // This is a weighted average. For example, 2 lots held at 100 plus 3 carried at 110 give
        // (200 + 330) / 5 = 106.
        h.average = h.amount() ? (holding.average * double(held) + move.average * double(move.lots)) / double(h.amount())
                               : 0;
        h.margin += move.margin;
        change.usedMargin = move.margin;
        return done;
    }
    const qint64 lots = move.lots;
    if (move.openClose == OpenClose::Open) {
        const Cents margin = money::margin(m_terms, m_side, lots, move.price);
        change.fees = money::fee(m_terms.open, m_terms, lots, move.price);
        change.usedMargin = margin;
        h.today += lots;
        h.average = h.amount() ? (holding.average * double(held) + double(move.price) * double(lots)) / double(h.amount())
                               : 0;
        h.margin += margin;
    } else {
        // Yesterday's first, unless the order names the part.
        const qint64 fromYesterday = move.openClose == OpenClose::CloseToday       ? 0
                                     : move.openClose == OpenClose::CloseYesterday ? lots
                                                : qBound<qint64>(0, holding.yesterday, lots);
        const qint64 fromToday = lots - fromYesterday;
        // A close of lots the books do not hold realizes nothing.
        const double average = held ? holding.average : double(move.price);
        // Closing all lots held, or more, frees the whole margin; otherwise it is freed pro rata.
        // For example, margin 1000 over 4 lots and a close of 1 frees 250.
        const Cents margin = lots >= held ? holding.margin
                                          : money::roundCents(double(holding.margin) * double(lots) / double(held));
        // Yesterday's lots are charged under the close fee terms, today's under closeToday.
        change.fees = money::fee(m_terms.close, m_terms, fromYesterday, move.price)
                      + money::fee(m_terms.closeToday, m_terms, fromToday, move.price);
        change.realized = money::realized(m_terms, m_side, lots, average, move.price);
        change.usedMargin = -margin;
        h.yesterday -= fromYesterday;
        h.today -= fromToday;
        h.margin -= margin;
        h.realized += change.realized;
        // A flat holding has no average price.
        if (h.amount() == 0)
            h.average = 0;
        done.fromYesterday = fromYesterday;
    }
    // For a future the balance moves only by realized profit less fees; margin is counted apart in
    // usedMargin.
    if (money::isFuture(m_terms))
        change.balance = change.realized - change.fees;
    else // cash: a buy pays, a sale receives
        change.balance = (move.direction == Direction::Buy ? -1 : 1) * money::value(m_terms, lots, move.price)
                         - change.fees;
    return done;
}

} // namespace desk
