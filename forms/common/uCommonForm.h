#pragma once
// The base of every embedded view: on creation it places itself inside its
// owner, fills it and drops its border, before its creator gets it back.

#include "forms/common/uCommonCustomForm.h"

class TfrmCommon : public TfrmCommonCustom {
    Q_OBJECT
public:
    explicit TfrmCommon(QWidget *owner);

public Q_SLOTS:
    void FormCreate() override;
};
