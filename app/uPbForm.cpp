#include "app/uPbForm.h"

QPointer<TfrmPb> frmPb;

TfrmPb::TfrmPb(QWidget *owner)
    : pb::Form(owner)
{
    setObjectName(QStringLiteral("frmPb"));
    setCaption(QStringLiteral("frmPb"));
    resize(1362, 741);
}

void TfrmPb::FormCreate()
{
    setWindowState(Qt::WindowMaximized);
}

void TfrmPb::btnFutureSingleTradeClick()
{
}

void TfrmPb::btnFutureMultiTradeClick()
{
}
