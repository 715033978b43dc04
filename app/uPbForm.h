#pragma once
// The PB workspace.

#include "platform/Form.h"

#include <QPointer>

class TfrmPb final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmPb(QWidget *owner);
public Q_SLOTS:
    void FormCreate() override;
    void btnFutureSingleTradeClick();
    void btnFutureMultiTradeClick();
};

extern QPointer<TfrmPb> frmPb;
