#pragma once
// An empty ribbon window, without even a ribbon.

#include "platform/ribbon/RibbonForm.h"

#include <QPointer>

class TfrmTest final : public pb::RibbonForm {
    Q_OBJECT
public:
    explicit TfrmTest(QWidget *owner);
public Q_SLOTS:
    void FormShow() override;
};

extern QPointer<TfrmTest> frmTest;
