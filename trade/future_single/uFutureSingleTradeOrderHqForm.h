#pragma once
// The quote ladder of the futures single-trade order panel.

#include "forms/common/uCommonOrderHqFutureForm.h"

#include <QPointer>

class TfrmFutureSingleTradeOrderHq final : public TfrmCommonOrderHqFuture {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeOrderHq(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeOrderHq> frmFutureSingleTradeOrderHq;
