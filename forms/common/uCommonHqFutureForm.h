#pragma once
// The futures quote ladder: the quote ladder under its own name.

#include "forms/common/uCommonHqForm.h"

class TfrmCommonHqFuture : public TfrmCommonHq {
    Q_OBJECT
public:
    explicit TfrmCommonHqFuture(QWidget *owner);
};
