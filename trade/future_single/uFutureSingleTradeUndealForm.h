#pragma once
// The open (unfilled) orders view of the futures single-trade workspace.

#include "forms/common/uCommonGridExForm.h"

#include <QPointer>

class TfrmFutureSingleTradeUndeal final : public TfrmCommonGridEx {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeUndeal(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeUndeal> frmFutureSingleTradeUndeal;
