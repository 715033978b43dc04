#pragma once
// The order panel: the quote ladder beside the order ticket. A click on a
// ladder price hands it to the ticket.

#include "forms/common/uCommonHqForm.h"
#include "forms/common/uCommonOrderForm.h"

#include <QPointer>

class TfrmFutureSingleTradeOrder final : public TfrmCommonOrder {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeOrder(QWidget *owner);

public Q_SLOTS:
    void FormShow() override;
    // A ladder price clicked: the ticket takes it. Double-clicked: the ticket
    // also takes the direction that trades against the level, buy from a sell
    // level and sell to a buy level.
    void frmHqPriceClick(const QString &price, TfrmCommonHq::QuoteSide side);
    void frmHqPriceDblClick(const QString &price, TfrmCommonHq::QuoteSide side);
};

extern QPointer<TfrmFutureSingleTradeOrder> frmFutureSingleTradeOrder;
