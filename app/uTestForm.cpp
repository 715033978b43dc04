/*
 * A ribbon form that sets only its name, caption and size; showing it does nothing.
 */
#include "app/uTestForm.h"

using namespace Qt::StringLiterals;

QPointer<TfrmTest> frmTest;

TfrmTest::TfrmTest(QWidget *owner)
    : pb::RibbonForm(owner)
{
    setObjectName(u"frmTest"_s);
    setCaption(u"frmTest"_s);
    resize(923, 628);
}

void TfrmTest::FormShow()
{
}
