#pragma once
// The position view of the futures single-trade workspace.

#include "forms/common/uCommonGridExForm.h"

#include <QPointer>

class TfrmFutureSingleTradePosition final : public TfrmCommonGridEx {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradePosition(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradePosition> frmFutureSingleTradePosition;
