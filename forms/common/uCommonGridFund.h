#pragma once
// The base of fund grids.

#include "forms/common/uCommonGridForm.h"

class TfrmCommonGridFund : public TfrmCommonGrid {
    Q_OBJECT
public:
    explicit TfrmCommonGridFund(QWidget *owner);
};
