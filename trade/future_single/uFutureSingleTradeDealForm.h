#pragma once
// The fills view of the futures single-trade workspace.

#include "forms/common/uCommonGridForm.h"

#include <QPointer>

class TfrmFutureSingleTradeDeal final : public TfrmCommonGrid {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeDeal(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeDeal> frmFutureSingleTradeDeal;
