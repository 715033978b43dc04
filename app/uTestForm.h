#pragma once
// An empty ribbon window.

#include "platform/Form.h"

#include <QPointer>

class TfrmTest final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmTest(QWidget *owner);
public Q_SLOTS:
    void FormShow() override;
};

extern QPointer<TfrmTest> frmTest;
