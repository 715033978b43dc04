#pragma once
// The base of the order tickets: a single-record vertical grid, still empty.

#include "forms/common/uCommonGridVerticalForm.h"

class TfrmCommonOrderInputGrid : public TfrmCommonGridVertical {
    Q_OBJECT
public:
    explicit TfrmCommonOrderInputGrid(QWidget *owner);
};
