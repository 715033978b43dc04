#pragma once
// The desk's checks before an order goes, on the books as they stand: the
// kill switch, the risk rules of its asset unit (price band, order rate,
// position and margin limits, self-trade), and whether the funds or the
// position can carry it; and the rule on cancels of an instrument. Each
// answer is in the desk's language, empty when nothing stands in the way.

#include "desk/books/Books.h"
#include "desk/model/Order.h"
#include "desk/model/RiskLimits.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

namespace desk {

class PreTradeRisk final {
    Q_DECLARE_TR_FUNCTIONS(desk::PreTradeRisk)

public:
    // Reads books, which it does not own and which outlive it.
    explicit PreTradeRisk(const Books &books);
    Q_DISABLE_COPY_MOVE(PreTradeRisk)

    // The rules of every asset unit, or of one, which then has its own.
    void setRiskLimits(const RiskLimits &limits);
    void setRiskLimits(const QString &assetId, const RiskLimits &limits);
    const RiskLimits &riskLimits(const QString &assetId) const;

    // The kill switch: on, every order is refused.
    void setHalted(bool halted);
    bool isHalted() const;

    // What the operator must confirm before the order goes (a price far from
    // the market).
    QString confirmation(const Order &order) const;
    // Which risk rule refuses the order, and with what figures.
    QString riskProblem(const Order &order) const;
    // riskProblem, or why the funds or positions cannot carry a valid order;
    // *freezePrice is what a buy freezes at when it can.
    QString bookProblem(const Order &order, Cents *freezePrice) const;
    // Counts an order of the unit sent at now (ms since the epoch) toward its order rate.
    void noteSent(const QString &assetId, qint64 now);

    // Why entrust, an own one, must not be cancelled: its instrument's cancels
    // of the day are at the limit (the exchange flags an account that cancels
    // too often).
    QString cancelProblem(const EntrustRecord &entrust) const;
    // What to tell when cancelling entrust reaches the warning's count.
    QString cancelWarning(const EntrustRecord &entrust) const;

private:
    const Books &m_books;
    RiskLimits m_risk;
    QHash<QString, RiskLimits> m_unitRisk;
    QHash<QString, QList<qint64>> m_sentTimes; // by asset unit: when its orders of the last second went
    bool m_halted = false;
};

} // namespace desk
