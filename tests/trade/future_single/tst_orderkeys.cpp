// The futures workspace without the mouse: F12 starts an order in the ticket,
// Tab and Shift+Tab walk its fields, typing, arrows and Space fill them, and
// Ctrl+Tab and Ctrl+Shift+Tab go from panel to panel, floating ones included.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uPbForm.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/Ribbon.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Workspace = TfrmFutureSingleTradeMain;

// The panels in the order Ctrl+Tab walks them, by caption.
const QStringList kPanelOrder = {u"Fund"_s, u"Hq"_s, u"Order"_s, u"Position"_s, u"Undeal"_s, u"Entrust"_s, u"Deal"_s};

// The panel that holds the focus, by caption; empty if none.
QString focusedPanel()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *panel = qobject_cast<pb::DockPanel *>(w))
            return panel->caption();
    return {};
}

void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void type(const QString &text)
{
    QVERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

class tst_OrderKeys : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;

    // Start-up, the PB workspace shown and active, its single-trade page open.
    Workspace *openWorkspace()
    {
        pbdesk::createStartupForms();
        frmPb->show();
        frmPb->btnFutureSingleTrade->trigger();
        frmPb->activateWindow();
        if (!QTest::qWaitForWindowActive(frmPb))
            return nullptr;
        return frmFutureSingleTradeMain;
    }

    // The field of the ticket cell being edited; empty when none is.
    static QString editedField()
    {
        const pb::VerticalGrid *grid = frmFutureSingleTradeOrderInputGrid->grdMain;
        if (!grid->activeEditor() || !grid->focusedRow())
            return {};
        return grid->focusedRow()->cell(grid->focusedCellIndex())->fieldName();
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override { dialogs = std::make_unique<DialogRecorder>(); }
    void cleanupTest() override
    {
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        pbdesk::destroyStartupForms();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void wholeOrderByKeys();
    void shiftTabWalksBack();
    void ctrlTabWalksPanels();
    void ctrlTabReachesFloatingPanels();
    void f12BringsTheTicketBack();
};

void tst_OrderKeys::wholeOrderByKeys()
{
    QVERIFY(openWorkspace());
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    const pb::MemTable *order = ticket->mdMain;

    // F12 from the ribbon's window: the product opens for typing.
    press(Qt::Key_F12);
    QCOMPARE(editedField(), u"ProductId"_s);
    QCOMPARE(focusedPanel(), u"Order"_s);
    type(u"101"_s);
    QCOMPARE(order->value(0, u"ProductId"_s), u"101"_s);
    QCOMPARE(order->value(0, u"AssetId"_s), u"1004"_s);

    // Each step: Tab, the field that opens, what the operator does there.
    const struct {
        const char16_t *field;
        int key; // 0: type text instead
        const char16_t *text;
    } steps[] = {
        {u"AssetId", Qt::Key_Down, nullptr}, // 1004 is the product's only unit
        {u"InterCode", 0, u"IC"},
        {u"InvestType", Qt::Key_Down, nullptr},
        {u"MM", Qt::Key_Right, nullptr},
        {u"KP", Qt::Key_Space, nullptr},
        {u"Amount", 0, u"5"},
        {u"PriceType", Qt::Key_Down, nullptr},
        {u"Price", 0, u"3000"},
    };
    for (const auto &step : steps) {
        press(Qt::Key_Tab);
        QCOMPARE(editedField(), QString::fromUtf16(step.field));
        if (step.key)
            press(step.key);
        else
            type(QString::fromUtf16(step.text));
    }
    press(Qt::Key_Return);
    QCOMPARE(editedField(), QString());

    const struct {
        const char16_t *field;
        const char16_t *value;
    } expected[] = {
        {u"ProductId", u"101"},    {u"ProductName", u"产品2"},  {u"AssetId", u"1004"},
        {u"AssetName", u"单元4"},  {u"InterCode", u"IC1609ZJ"}, {u"MarketNo", u"7"},
        {u"StockCode", u"IC1609"}, {u"InvestType", u"b"},       {u"MM", u"Sale"},
        {u"KP", u"Open"},          {u"Amount", u"5"},           {u"PriceType", u"2"},
        {u"Price", u"3000"},       {u"EntrustDirection", u"W"}, {u"AmountMax", u"100"},
    };
    for (const auto &column : expected)
        QCOMPARE(order->value(0, QString::fromUtf16(column.field)), QString::fromUtf16(column.value));
}

void tst_OrderKeys::shiftTabWalksBack()
{
    // Forward and back over the same cells, labels never among them; the
    // investment type only while an instrument of market 7 gives it room.
    QVERIFY(openWorkspace());
    press(Qt::Key_F12);
    QStringList forward{editedField()};
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        forward << editedField();
    }
    QCOMPARE(forward, (QStringList{u"ProductId"_s, u"AssetId"_s, u"InterCode"_s, u"MM"_s, u"KP"_s, u"Amount"_s,
                                   u"PriceType"_s}));
    press(Qt::Key_Tab);
    QCOMPARE(editedField(), u"Price"_s);
    QStringList back;
    for (int i = 0; i < 7; ++i) {
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        back << editedField();
    }
    QCOMPARE(back, (QStringList{u"PriceType"_s, u"Amount"_s, u"KP"_s, u"MM"_s, u"InterCode"_s, u"AssetId"_s,
                                u"ProductId"_s}));
    // Before the first field the focus leaves the ticket.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(editedField(), QString());
    QVERIFY(!frmFutureSingleTradeOrderInputGrid->isAncestorOf(QApplication::focusWidget()));
}

void tst_OrderKeys::ctrlTabWalksPanels()
{
    Workspace *w = openWorkspace();
    QVERIFY(w);
    // From the ribbon, where no panel has the focus: the first.
    frmPb->rbMain->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focusedPanel(), QString());
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focusedPanel(), u"Fund"_s);
    QStringList walked;
    for (int i = 0; i < kPanelOrder.size(); ++i) {
        press(Qt::Key_Tab, Qt::ControlModifier);
        walked << focusedPanel();
    }
    QCOMPARE(walked, kPanelOrder.mid(1) + kPanelOrder.mid(0, 1));

    // The Entrust page comes to the front of its tab group when reached.
    auto *tabs = qobject_cast<pb::TabContainerDockSite *>(w->pnlEntrust->parentNode());
    QVERIFY(tabs);
    QCOMPARE(tabs->activeChild(), w->pnlEntrust);

    // Back from Fund, both spellings of Ctrl+Shift+Tab.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(focusedPanel(), u"Deal"_s);
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(focusedPanel(), u"Entrust"_s);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(focusedPanel(), u"Undeal"_s);
    QCOMPARE(tabs->activeChild(), w->pnlUndeal);
    QVERIFY(w->pnlUndeal->isAncestorOf(QApplication::focusWidget())); // its grid, not the panel

    // A closed panel is passed over.
    w->pnlHq->close();
    press(Qt::Key_Tab, Qt::ControlModifier); // Entrust
    press(Qt::Key_Tab, Qt::ControlModifier); // Deal
    press(Qt::Key_Tab, Qt::ControlModifier); // Fund
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focusedPanel(), u"Order"_s);
}

void tst_OrderKeys::ctrlTabReachesFloatingPanels()
{
    Workspace *w = openWorkspace();
    QVERIFY(w);
    QVERIFY(w->pnlPosition->makeFloating());
    pb::DockFloatingWindow *window = w->pnlPosition->floatingWindow();
    QVERIFY(window && window->isVisible());
    frmPb->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frmPb));

    press(Qt::Key_F12);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(focusedPanel(), u"Position"_s);
    // The keys keep working from the floating window.
    press(Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::activeWindow(), frmPb.data());
    QCOMPARE(focusedPanel(), u"Undeal"_s);
    press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    press(Qt::Key_F12);
    QTRY_COMPARE(QApplication::activeWindow(), frmPb.data());
    QCOMPARE(editedField(), u"ProductId"_s);
}

void tst_OrderKeys::f12BringsTheTicketBack()
{
    // The order panel closed, or behind another page of its own: F12 shows
    // it and starts the order.
    Workspace *w = openWorkspace();
    QVERIFY(w);
    w->pnlOrder->close();
    QVERIFY(!frmFutureSingleTradeOrderInputGrid->isVisible());
    press(Qt::Key_F12);
    QVERIFY(!w->pnlOrder->isClosed());
    QVERIFY(frmFutureSingleTradeOrderInputGrid->isVisible());
    QCOMPARE(editedField(), u"ProductId"_s);
    QCOMPARE(focusedPanel(), u"Order"_s);
}

QTEST_MAIN(tst_OrderKeys)
#include "tst_orderkeys.moc"
