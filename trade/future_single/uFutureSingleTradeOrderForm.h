#pragma once
// The order panel: the quote ladder beside the order ticket.

#include "forms/common/uCommonOrderForm.h"

#include <QPointer>

class TfrmFutureSingleTradeOrder final : public TfrmCommonOrder {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeOrder(QWidget *owner);

public Q_SLOTS:
    void FormShow() override;
};

extern QPointer<TfrmFutureSingleTradeOrder> frmFutureSingleTradeOrder;
