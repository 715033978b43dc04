#pragma once
// The market quote view of the futures single-trade workspace.

#include "forms/common/uCommonGridHqFutureForm.h"

#include <QPointer>

class TfrmFutureSingleTradeHqMain final : public TfrmCommonGridHqFuture {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeHqMain(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeHqMain> frmFutureSingleTradeHqMain;
