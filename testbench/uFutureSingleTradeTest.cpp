/*
 * Constructs the test ticket and gives it the object name and caption frmFutureSingleTradeTest;
 * the global guarded pointer reads as null once that ticket is deleted.
 */
#include "testbench/uFutureSingleTradeTest.h"

using namespace Qt::StringLiterals;

QPointer<TfrmFutureSingleTradeTest> frmFutureSingleTradeTest;

TfrmFutureSingleTradeTest::TfrmFutureSingleTradeTest(QWidget *owner)
    : TfrmFutureSingleTradeOrderInputGrid(owner)
{
    setObjectName(u"frmFutureSingleTradeTest"_s);
    setCaption(u"frmFutureSingleTradeTest"_s);
}
