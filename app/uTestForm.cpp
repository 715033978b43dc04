#include "app/uTestForm.h"

QPointer<TfrmTest> frmTest;

TfrmTest::TfrmTest(QWidget *owner)
    : pb::RibbonForm(owner)
{
    setObjectName(QStringLiteral("frmTest"));
    setCaption(QStringLiteral("frmTest"));
    resize(923, 628);
}

void TfrmTest::FormShow()
{
}
