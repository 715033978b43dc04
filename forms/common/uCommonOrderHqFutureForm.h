#pragma once
// The quote ladder of an order panel.

#include "forms/common/uCommonHqFutureForm.h"

class TfrmCommonOrderHqFuture : public TfrmCommonHqFuture {
    Q_OBJECT
public:
    explicit TfrmCommonOrderHqFuture(QWidget *owner);
};
