#pragma once
// The fund view of the futures single-trade workspace.

#include "forms/common/uCommonGridFund.h"

#include <QPointer>

class TfrmFutureSingleTradeFund final : public TfrmCommonGridFund {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeFund(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeFund> frmFutureSingleTradeFund;
