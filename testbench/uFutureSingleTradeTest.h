#pragma once
// The test copy of the order ticket that the component test window embeds.

#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

class TfrmFutureSingleTradeTest final : public TfrmFutureSingleTradeOrderInputGrid {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeTest(QWidget *owner);
};

extern QPointer<TfrmFutureSingleTradeTest> frmFutureSingleTradeTest;
