#pragma once
// The base of quote grids.

#include "forms/common/uCommonGridForm.h"

class TfrmCommonGridHq : public TfrmCommonGrid {
    Q_OBJECT
public:
    explicit TfrmCommonGridHq(QWidget *owner);
};
