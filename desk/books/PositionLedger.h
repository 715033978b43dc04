#pragma once
// A position's own figures as its moves make them, in the order they came:
// the lots carried from earlier days, then each fill. What a fill does
// depends on what came before it (the average a close realizes against,
// the earlier days' lots it takes first, the margin it frees), so a fill the
// venue takes back is not undone against the position as it stands now: the
// ledger books the day again without it (or with its correction in its
// place), and the funds take the difference. The position and the funds then
// read as if the fill had never come, or had come as corrected.

#include "desk/books/FundStore.h"
#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

#include <QList>
#include <QString>

#include <optional>

namespace desk {

// What a position holds of its own making: the lots opened today and on
// earlier days, their average price (in cents), the margin they use and the
// profit its closes realized today.
struct DESK_EXPORT Holding {
    qint64 today = 0;
    qint64 yesterday = 0;
    double average = 0;
    Cents margin = 0;
    Cents realized = 0;
    qint64 amount() const { return today + yesterday; }
};

class DESK_EXPORT PositionLedger {
public:
    struct Move {
        enum class Kind { Carried, Fill };
        Kind kind = Kind::Fill;
        // Of a fill: its order's direction and open/close, its lots and price.
        Direction direction = Direction::Buy;
        OpenClose openClose = OpenClose::Open;
        qint64 lots = 0;
        Cents price = 0;
        // Carried: the average and margin the earlier day left.
        double average = 0;
        Cents margin = 0;
        // The fill's key among the day's fills; empty when carried.
        QString fill;
    };
    // What one move did: the holding after it, what it did to the funds
    // (the freeze aside), and of a close how many lots came from earlier days.
    struct Step {
        Holding after;
        FundStore::Change change;
        qint64 fromYesterday = 0;
    };

    PositionLedger(const ReferenceData::Terms &terms, PositionSide side);

    bool contains(const QString &fill) const;
    // Books the move after the others.
    Step book(const Move &move);
    // Takes the fill's move out and books the day again without it, then with
    // the replacement in its place when there is one. takenBack is what taking
    // it out did (its fromYesterday negative), again what the replacement did.
    // Null when the fill is not in the ledger.
    struct Rebooked {
        Step takenBack;
        Step again;
    };
    std::optional<Rebooked> rebook(const QString &fill, const std::optional<Move> &replacement);

private:
    Step step(const Holding &holding, const Move &move) const;
    // The holding and the funds' sum after the moves; at, when given, is
    // told the step of the move of that index.
    Step replay(const QList<Move> &moves, qsizetype index = -1, Step *at = nullptr) const;

    ReferenceData::Terms m_terms;
    PositionSide m_side;
    QList<Move> m_moves;
    Step m_total;
};

} // namespace desk
