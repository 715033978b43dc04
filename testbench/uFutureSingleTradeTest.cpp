#include "testbench/uFutureSingleTradeTest.h"

QPointer<TfrmFutureSingleTradeTest> frmFutureSingleTradeTest;

TfrmFutureSingleTradeTest::TfrmFutureSingleTradeTest(QWidget *owner)
    : TfrmFutureSingleTradeOrderInputGrid(owner)
{
    setObjectName(QStringLiteral("frmFutureSingleTradeTest"));
    setCaption(QStringLiteral("frmFutureSingleTradeTest"));
}
