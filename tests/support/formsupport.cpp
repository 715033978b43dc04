/*
 * Lists which of the workstation's global form references still hold an object, for the leftover
 * check run at the end of each window test. Each reference is read through data(), and one that
 * reads null is left out. The names returned are the references' own names, in the table's order.
 */
#include "formsupport.h"

#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "app/uTestCreateForm.h"
#include "app/uTestCreateFrame.h"
#include "app/uTestForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

QStringList liveGlobalReferences()
{
    using namespace Qt::StringLiterals;
    // Pairs each global reference's name with its current object, sorted by name. A global form
    // reference has to be listed here for the leftover check to see it.
    const std::pair<QString, QObject *> references[] = {
        {u"frmFutureMultiTradeMain"_s, frmFutureMultiTradeMain.data()},
        {u"frmFutureSingleTradeDataCenter"_s, frmFutureSingleTradeDataCenter.data()},
        {u"frmFutureSingleTradeDeal"_s, frmFutureSingleTradeDeal.data()},
        {u"frmFutureSingleTradeFund"_s, frmFutureSingleTradeFund.data()},
        {u"frmFutureSingleTradeHqMain"_s, frmFutureSingleTradeHqMain.data()},
        {u"frmFutureSingleTradeMain"_s, frmFutureSingleTradeMain.data()},
        {u"frmFutureSingleTradeOrder"_s, frmFutureSingleTradeOrder.data()},
        {u"frmFutureSingleTradeOrderHq"_s, frmFutureSingleTradeOrderHq.data()},
        {u"frmFutureSingleTradeOrderInputGrid"_s, frmFutureSingleTradeOrderInputGrid.data()},
        {u"frmFutureSingleTradePosition"_s, frmFutureSingleTradePosition.data()},
        {u"frmFutureSingleTradeTest"_s, frmFutureSingleTradeTest.data()},
        {u"frmFutureSingleTradeUndeal"_s, frmFutureSingleTradeUndeal.data()},
        {u"frmLogin"_s, frmLogin.data()},
        {u"frmMain"_s, frmMain.data()},
        {u"frmPb"_s, frmPb.data()},
        {u"frmTest"_s, frmTest.data()},
        {u"frmTestForm"_s, frmTestForm.data()},
        {u"frmTestFrame"_s, frmTestFrame.data()},
    };
    QStringList live;
    // Only non-null instances are kept, so an empty list means every reference in the table has
    // been cleared.
    for (const auto &[name, instance] : references)
        if (instance)
            live << name;
    return live;
}
