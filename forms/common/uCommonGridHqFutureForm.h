#pragma once
// The base of futures quote grids.

#include "forms/common/uCommonGridHqForm.h"

class TfrmCommonGridHqFuture : public TfrmCommonGridHq {
    Q_OBJECT
public:
    explicit TfrmCommonGridHqFuture(QWidget *owner);
};
