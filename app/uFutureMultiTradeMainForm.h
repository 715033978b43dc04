#pragma once
// The multi-trade workspace, a placeholder for now: two edit boxes.

#include "platform/kernel/Form.h"

#include <QPointer>

class QLineEdit;

class TfrmFutureMultiTradeMain final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmFutureMultiTradeMain(QWidget *owner);
    QLineEdit *Edit1;
    QLineEdit *cxTextEdit1;
};

extern QPointer<TfrmFutureMultiTradeMain> frmFutureMultiTradeMain;
