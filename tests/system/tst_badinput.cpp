// Bad input, case by case: text that names no item, numbers the editors must
// not change, scripts and characters the tables cut, rapid double-clicks on
// every button, a burst of worker presses, and the launcher closed in the
// middle of them. Every case ends with the application answering and its data
// consistent.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "app/uTestCreateForm.h"
#include "app/uTestCreateFrame.h"
#include "app/uTestForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/EditRepository.h"
#include "platform/editors/SpinEdit.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/grid/VerticalGridCell.h"
#include "platform/grid/VerticalGridRow.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/Ribbon.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "testbench/uTTestThread.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <memory>
#include <string_view>

using namespace Qt::StringLiterals;

using Ticket = TfrmFutureSingleTradeOrderInputGrid;

namespace {

// ------------------------------------------------------------- the operator

// The helpers below act on the focused widget, and do nothing without one:
// the child processes use them too, outside any test function, so they fail
// nothing themselves; the checks that follow them do.

// Enters text into the focused editor as an operator would: Latin-1 by keys,
// anything else composed by an input method, as Chinese is typed.
void enter(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Keys are sent only when every character is below 0x100. A single character beyond that, as
    // in "10一", sends the whole text as one committed composition, so a lookup sees it arrive at
    // once instead of matching key by key.
    const bool keys = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (keys) {
        QTest::keyClicks(focus, text);
        return;
    }
    // A commit-only input method event carries no preedit text, so the editor inserts the text at
    // once, like a finished composition.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(focus, &commit);
}

// Empties the focused editor, then enters or pastes text.
void replaceText(const QString &text, bool paste = false)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Ctrl+A then Delete empties the editor first, so the new text replaces the value the cell
    // opened with instead of being added to it.
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(focus, Qt::Key_Delete);
    if (paste) {
        // The text goes through the system clipboard and stays there after the call; a pasted text
        // keeps its newlines intact, as the "pasted with newlines" case needs.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
    } else {
        enter(text);
    }
}

void pressKey(Qt::Key key)
{
    if (QWidget *focus = QApplication::focusWidget())
        QTest::keyClick(focus, key);
}

// A double-click as the window system delivers it: press, release, the second
// press reported as a double-click, release. (QTest::mouseDClick sends only
// the double-click, which a button never takes for a click.) Whatever the
// first click hid or deleted gets no second one.
void doubleClick(QWidget *widget)
{
    // The QPointer turns null if an earlier event deletes the widget, so reachable() stops later
    // events from going to a freed object or to a hidden one.
    const QPointer<QWidget> target = widget;
    const auto reachable = [&target] { return target && target->isVisible(); };
    // The first press always goes out; each of the three later events first checks that the target
    // is still alive and visible.
    QTest::mousePress(widget, Qt::LeftButton);
    if (reachable())
        QTest::mouseRelease(widget, Qt::LeftButton);
    if (reachable())
        QTest::mouseDClick(widget, Qt::LeftButton);
    if (reachable())
        QTest::mouseRelease(widget, Qt::LeftButton);
}

// Opens the editor of a cell of grid by a click, as the operator does.
pb::InplaceEditor *openCell(pb::VerticalGrid *grid, const pb::VerticalGridRow *row, int cell, int record = -1)
{
    if (!grid)
        return nullptr;
    // An empty rect means the cell has no place to click. Nothing is clicked then and null is
    // returned, which the caller's QVERIFY turns into a failure.
    const QRect rect = grid->cellRect(row, cell, record);
    if (rect.isEmpty())
        return nullptr;
    // The click goes to the viewport at the cell's centre. The active editor is read straight
    // after it, so the result is null unless the click opened an editor synchronously.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    return grid->activeEditor();
}

// ------------------------------------------------------ what must always hold

QString value(const Ticket *ticket, const QString &field)
{
    // Reads the named field from row 0 of the ticket's mdMain.
    return ticket->mdMain->value(0, field);
}

// The stored row of table whose first column is key; empty if none.
QStringList referenceRow(const pb::MemTable *table, const QString &key)
{
    // This is a linear scan in stored order, and the first row whose column 0 equals key wins.
    for (const QStringList &row : table->storedRows())
        if (row.value(0) == key)
            return row;
    return {};
}

// What is wrong with a ticket's record: every id names a row of its data
// center, every name is that row's, the asset unit belongs to the product,
// the name display's width follows the market, the amount and price are
// whole numbers.
QStringList ticketFaults(const Ticket *ticket)
{
    QStringList faults;
    const TfrmFutureSingleTradeDataCenter *center = ticket->dataCenter();
    // Without a data center none of the other checks can run, so this is the only fault reported.
    if (!center)
        return {u"no data center"_s};
    const auto v = [ticket](const char16_t *field) { return value(ticket, QString::fromUtf16(field)); };
    // Column 1 is the product's name. An id that matches no row, and a name that is not that
    // row's, both give the same single fault.
    const QStringList product = referenceRow(center->mdProduct, v(u"ProductId"));
    if (product.isEmpty() || product.value(1) != v(u"ProductName"))
        faults << u"product %1 named %2"_s.arg(v(u"ProductId"), v(u"ProductName"));
    // An asset unit left fully blank passes. Once either its id or its name is set, both must
    // match one row, and that row's column 2 must be the ticket's product.
    if (!v(u"AssetId").isEmpty() || !v(u"AssetName").isEmpty()) {
        const QStringList asset = referenceRow(center->mdAsset, v(u"AssetId"));
        if (asset.isEmpty() || asset.value(1) != v(u"AssetName") || asset.value(2) != v(u"ProductId"))
            faults << u"asset unit %1 named %2 under product %3"_s.arg(v(u"AssetId"), v(u"AssetName"), v(u"ProductId"));
    }
    // The stock table's columns are used as 1 market, 2 code and 3 name. The market is compared
    // only when the ticket has one.
    const QStringList stock = referenceRow(center->mdStock, v(u"InterCode"));
    if (stock.isEmpty() || stock.value(2) != v(u"StockCode") || stock.value(3) != v(u"StockName")
        || (!v(u"MarketNo").isEmpty() && stock.value(1) != v(u"MarketNo")))
        faults << u"instrument %1 as %2 %3 on market %4"_s.arg(v(u"InterCode"), v(u"StockCode"), v(u"StockName"),
                                                               v(u"MarketNo"));
    // Cell 1 of the instrument row displays the name. For example, market 7 with a width of 300 is
    // a fault, and any other market with 100 is one too.
    const int nameWidth = ticket->erStockCode->cell(1)->width();
    if (nameWidth != (v(u"MarketNo") == u"7" ? 100 : 300))
        faults << u"name display %1 wide on market %2"_s.arg(nameWidth).arg(v(u"MarketNo"));
    // Only presence is checked here: any row keyed by the investment type or price type passes.
    if (referenceRow(center->mdInvest, v(u"InvestType")).isEmpty())
        faults << u"investment type %1"_s.arg(v(u"InvestType"));
    if (referenceRow(center->mdPrice, v(u"PriceType")).isEmpty())
        faults << u"price type %1"_s.arg(v(u"PriceType"));
    // Amount and price must pass SpinEdit::isWholeNumber, so text such as "1.5" that reached the
    // record counts as a fault.
    for (const char16_t *field : {u"Amount", u"Price"})
        if (!pb::SpinEdit::isWholeNumber(v(field)))
            faults << u"%1 %2"_s.arg(QString::fromUtf16(field), v(field));
    return faults;
}

template <class T>
QList<T *> live()
{
    QList<T *> found;
    const auto widgets = QApplication::allWidgets();
    // Classes are matched exactly by meta-object, so subclasses are not counted; this is why
    // applicationFaults adds the test forms to the tickets by hand.
    for (QWidget *w : widgets)
        if (w->metaObject() == &T::staticMetaObject)
            found << static_cast<T *>(w);
    return found;
}

// What is wrong with the application as a whole: a create-once reference with
// a second instance beside it, a ticket whose record pairs the wrong data, a
// data center that no ticket owns.
QStringList applicationFaults()
{
    QStringList faults;
    // Each create-once form is listed with its global pointer and the number of live widgets of
    // exactly its class.
    const struct {
        const char *name;
        QObject *reference;
        qsizetype instances;
    } once[] = {
        {"frmMain", frmMain, live<TfrmMain>().size()},
        {"frmPb", frmPb, live<TfrmPb>().size()},
        {"frmTest", frmTest, live<TfrmTest>().size()},
        {"frmTestForm", frmTestForm, live<TfrmTestForm>().size()},
        {"frmTestFrame", frmTestFrame, live<TfrmTestFrame>().size()},
        {"frmLogin", frmLogin, live<TfrmLogin>().size()},
        {"frmFutureMultiTradeMain", frmFutureMultiTradeMain, live<TfrmFutureMultiTradeMain>().size()},
        {"frmFutureSingleTradeMain", frmFutureSingleTradeMain, live<TfrmFutureSingleTradeMain>().size()},
        {"frmFutureSingleTradeFund", frmFutureSingleTradeFund, live<TfrmFutureSingleTradeFund>().size()},
        {"frmFutureSingleTradeHqMain", frmFutureSingleTradeHqMain, live<TfrmFutureSingleTradeHqMain>().size()},
        {"frmFutureSingleTradeOrder", frmFutureSingleTradeOrder, live<TfrmFutureSingleTradeOrder>().size()},
        {"frmFutureSingleTradeOrderHq", frmFutureSingleTradeOrderHq, live<TfrmFutureSingleTradeOrderHq>().size()},
        {"frmFutureSingleTradeOrderInputGrid", frmFutureSingleTradeOrderInputGrid, live<Ticket>().size()},
        {"frmFutureSingleTradePosition", frmFutureSingleTradePosition, live<TfrmFutureSingleTradePosition>().size()},
        {"frmFutureSingleTradeUndeal", frmFutureSingleTradeUndeal, live<TfrmFutureSingleTradeUndeal>().size()},
        {"frmFutureSingleTradeDeal", frmFutureSingleTradeDeal, live<TfrmFutureSingleTradeDeal>().size()},
        {"frmFutureSingleTradeTest", frmFutureSingleTradeTest, live<TfrmFutureSingleTradeTest>().size()},
    };
    // When the global is set, one instance is allowed; when it is null, none is. For example, a
    // null frmLogin with one TfrmLogin alive gives "1 instances of frmLogin".
    for (const auto &o : once)
        if (o.instances > (o.reference ? 1 : 0))
            faults << u"%1 instances of %2"_s.arg(o.instances).arg(QString::fromLatin1(o.name));
    // The test forms convert to Ticket pointers and are checked as tickets too, since
    // live<Ticket>() does not find them.
    QList<Ticket *> tickets = live<Ticket>();
    for (TfrmFutureSingleTradeTest *test : live<TfrmFutureSingleTradeTest>())
        tickets << test;
    for (const Ticket *ticket : std::as_const(tickets))
        for (const QString &fault : ticketFaults(ticket))
            faults << ticket->objectName() + u": "_s + fault;
    // Only counts are compared: there must be exactly as many data centers as tickets, test forms
    // included.
    if (live<TfrmFutureSingleTradeDataCenter>().size() != tickets.size())
        faults << u"%1 data centers for %2 tickets"_s.arg(live<TfrmFutureSingleTradeDataCenter>().size())
                      .arg(tickets.size());
    return faults;
}

// The only boxes an operator may see here: the timing probes' reports.
QStringList unexpectedDialogs(const QStringList &texts)
{
    // The pattern is static, so it compiles once. It is anchored at both ends, so a probe text
    // with anything after its digits counts as unexpected.
    static const QRegularExpression probe(u"^frmTest(Create|FrameCreate)=\\d+$"_s);
    QStringList unexpected;
    for (const QString &text : texts)
        if (!probe.match(text).hasMatch())
            unexpected << text;
    return unexpected;
}

// ------------------------------------------------------------ the way there

Ticket *openWorkspaceTicket()
{
    // Clicks the PB launcher button, then the ribbon's future-single-trade action. The ticket
    // global is returned only once frmPb is active, and null if that never happens within the
    // wait's timeout.
    frmMain->btnPb->click();
    frmPb->btnFutureSingleTrade->trigger();
    if (!QTest::qWaitForWindowActive(frmPb))
        return nullptr;
    return frmFutureSingleTradeOrderInputGrid;
}

void openPb()
{
    frmMain->btnPb->click();
}

// These are the same steps as openWorkspaceTicket without the wait, for use as a reach step, where
// a missing button fails the test later instead.
void openWorkspace()
{
    frmMain->btnPb->click();
    frmPb->btnFutureSingleTrade->trigger();
}

void openWorkspaceAndFloatHq()
{
    openWorkspace();
    // Floating the Hq panel makes its floating window's caption buttons exist, so they can be
    // looked up.
    frmFutureSingleTradeMain->pnlHq->makeFloating();
}

void openLogin()
{
    frmMain->btnLogin->click();
}

void openLoginEditors()
{
    frmMain->btnLogin->click();
    // Tab 1 of the login form shows the worker button; textIsCutAtACharacterBoundary switches to
    // tab 0 to reach the grid.
    frmLogin->dxTabContainerDockSite1->setActiveChildIndex(1);
}

QWidget *ribbonButton(pb::Bar *bar, const QString &caption)
{
    // Looks in the trade-manage tab's group for this bar. Buttons are matched by text and the
    // first match wins; a null result fails the caller's QVERIFY.
    QWidget *group = frmPb->rbMain->groupWidget(frmPb->rtTradeManage, bar);
    if (!group)
        return nullptr;
    const auto buttons = group->findChildren<QToolButton *>();
    for (QToolButton *b : buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// A caption-bar button of the Hq panel, or of its floating window.
QWidget *hqButton(bool floatingWindow, const QString &name)
{
    // hq is null before the workspace exists. The panel's own bar is used unless floatingWindow is
    // asked for, and the floating bar is used only when the panel has a floating window.
    const pb::DockPanel *hq = frmFutureSingleTradeMain ? frmFutureSingleTradeMain->pnlHq : nullptr;
    const pb::DockCaptionBar *bar = nullptr;
    if (hq && !floatingWindow)
        bar = hq->captionBar();
    else if (hq && hq->floatingWindow())
        bar = hq->floatingWindow()->captionBar();
    return bar ? bar->findChild<QToolButton *>(name) : nullptr;
}

// Every button of the application, with the way to reach it.
const struct ButtonCase {
    // A null reach marks a launcher button, which is shown from the start.
    const char *name;
    void (*reach)();
    // The button is looked up only after reach has run, because the widget may not exist before
    // it.
    QWidget *(*button)();
} kButtons[] = {
    {"launcher TestForm", nullptr, [] { return static_cast<QWidget *>(frmMain->btnTest); }},
    {"launcher Login", nullptr, [] { return static_cast<QWidget *>(frmMain->btnLogin); }},
    {"launcher TestCreateForm", nullptr, [] { return static_cast<QWidget *>(frmMain->btnTestCreateForm); }},
    {"launcher TestCreateFrame", nullptr, [] { return static_cast<QWidget *>(frmMain->btnTestCreateFrame); }},
    {"launcher PB", nullptr, [] { return static_cast<QWidget *>(frmMain->btnPb); }},
    {"ribbon StockSingleTrade", openPb, [] { return ribbonButton(frmPb->barStockTrade, u"StockSingleTrade"_s); }},
    {"ribbon StockMultiTrade", openPb, [] { return ribbonButton(frmPb->barStockTrade, u"StockMultiTrade"_s); }},
    {"ribbon FutureSingleTrade", openPb, [] { return ribbonButton(frmPb->barFutureTrade, u"FutureSingleTrade"_s); }},
    {"ribbon FutureMultiTrade", openPb, [] { return ribbonButton(frmPb->barFutureTrade, u"FutureMultiTrade"_s); }},
    {"panel float", openWorkspace, [] { return hqButton(false, u"btnFloat"_s); }},
    {"panel close", openWorkspace, [] { return hqButton(false, u"btnClose"_s); }},
    {"floating window dock", openWorkspaceAndFloatHq, [] { return hqButton(true, u"btnDock"_s); }},
    {"floating window close", openWorkspaceAndFloatHq, [] { return hqButton(true, u"btnClose"_s); }},
    {"test window worker", openLoginEditors, [] { return static_cast<QWidget *>(frmLogin->cxButton1); }},
};

// Where each lookup of the ticket sits in its grid.
const struct LookupCell {
    const char16_t *item;
    // This is a member pointer, so one table serves any ticket; ticket->*row picks that ticket's
    // grid row.
    pb::VerticalGridRow *Ticket::*row;
    int cell;
    const char16_t *field;
} kLookups[] = {
    {u"comProductId", &Ticket::erProductId, 0, u"ProductId"},
    {u"comAssetId", &Ticket::erAssetId, 0, u"AssetId"},
    {u"comStockCode", &Ticket::erStockCode, 0, u"InterCode"},
    {u"comInvestType", &Ticket::erStockCode, 2, u"InvestType"},
    {u"comPriceType", &Ticket::erPrice, 0, u"PriceType"},
};

const LookupCell &lookupCell(const QString &item)
{
    for (const LookupCell &cell : kLookups)
        if (QString::fromUtf16(cell.item) == item)
            return cell;
    // qFatal aborts the whole process, so a data row naming a lookup missing from kLookups ends
    // every test, not just one.
    qFatal("no lookup %s", qPrintable(item));
}

QString ucs4(std::u32string_view text)
{
    // Builds the text from UTF-32, so characters beyond the BMP become surrogate pairs; for
    // example, U+20000 gives a QString of size 2.
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

} // namespace

// Each test creates the startup forms afresh in initTest and removes them in cleanupTest, before
// the base class's leftover check runs.
class tst_BadInput : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;

    void expectConsistent()
    {
        // Data faults are checked before dialogs; the first QVERIFY2 that fails returns from this
        // helper and records the failure.
        const QStringList faults = applicationFaults();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        const QStringList unexpected = unexpectedDialogs(dialogs->texts());
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        // The recorder is made before any form, so every box from startup on is recorded instead
        // of shown.
        dialogs = std::make_unique<DialogRecorder>();
        pbdesk::createStartupForms();
        frmMain->show();
    }
    void cleanupTest() override
    {
        // Workers must end before the forms are destroyed. QTRY_COMPARE keeps the event loop
        // running while it polls, so their queued UI steps can run.
        QTRY_COMPARE(TTestThread::liveCount(), 0);
        pbdesk::destroyStartupForms();
        // Windows a scenario opened outside the startup forms are deleted here, so they do not
        // fail the leftover check.
        deleteTopLevelWidgets();
        // The recorder is dropped last, after every form that could show a box is gone.
        dialogs.reset();
    }

private Q_SLOTS:
    void lookupsKeepTheirValueForTextOfNoItem_data();
    void lookupsKeepTheirValueForTextOfNoItem();
    void amountAndPriceStoreOnlyWholeNumbers_data();
    void amountAndPriceStoreOnlyWholeNumbers();
    void textIsCutAtACharacterBoundary_data();
    void textIsCutAtACharacterBoundary();
    void doubleClickOnEveryButton_data();
    void doubleClickOnEveryButton();
    void hundredWorkerPresses();
};

void tst_BadInput::lookupsKeepTheirValueForTextOfNoItem_data()
{
    // Keys typed one by one select as they go: "101 " picks 101 at its third
    // key and the space matches nothing after it. Text composed by an input
    // method arrives whole.
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    // The stored value is the lookup's default (100, 1001, 000001SZ, a, 1) whenever the text
    // matches no item.
    QTest::addColumn<QString>("stored"); // the lookup's field afterwards
    const struct {
        const char *name;
        const char16_t *item;
        QString text;
        const char16_t *stored;
    } rows[] = {
        {"product: no such item", u"comProductId", u"999"_s, u"100"},
        {"product: emptied", u"comProductId", QString(), u"100"},
        {"product: leading space", u"comProductId", u" 101"_s, u"100"},
        {"product: trailing space", u"comProductId", u"101 "_s, u"101"},
        {"product: Chinese", u"comProductId", u"产品二"_s, u"100"},
        {"product: full-width digits", u"comProductId", u"１０１"_s, u"100"},
        {"product: mixed scripts", u"comProductId", u"10一"_s, u"100"},
        {"product: combining mark", u"comProductId", u"10\u03011"_s, u"100"},
        {"product: surrogate pair", u"comProductId", ucs4(U"\U00020000"), u"100"},
        {"asset unit: no such item", u"comAssetId", u"9999"_s, u"1001"},
        {"asset unit: emptied", u"comAssetId", QString(), u"1001"},
        {"asset unit: leading space", u"comAssetId", u" 1002"_s, u"1001"},
        {"asset unit: trailing space", u"comAssetId", u"1002 "_s, u"1002"},
        {"asset unit: its name", u"comAssetId", u"单元2"_s, u"1001"},
        {"instrument: no such item", u"comStockCode", u"zzz"_s, u"000001SZ"},
        {"instrument: emptied", u"comStockCode", QString(), u"000001SZ"},
        {"instrument: leading space", u"comStockCode", u" 600571"_s, u"000001SZ"},
        {"instrument: trailing space", u"comStockCode", u"600571 "_s, u"600571SH"},
        {"instrument: its name", u"comStockCode", u"深发展A"_s, u"000001SZ"},
        {"instrument: emoji", u"comStockCode", ucs4(U"\U0001F44D\U0001F3FD"), u"000001SZ"},
        {"investment type: no such item", u"comInvestType", u"zzz"_s, u"a"},
        {"investment type: emptied", u"comInvestType", QString(), u"a"},
        {"investment type: leading space", u"comInvestType", u" 套保"_s, u"a"},
        {"investment type: its name", u"comInvestType", u"套保"_s, u"b"},
        {"price type: no such item", u"comPriceType", u"不存在"_s, u"1"},
        {"price type: emptied", u"comPriceType", QString(), u"1"},
        {"price type: trailing space", u"comPriceType", u"市价 "_s, u"1"},
        {"price type: its name", u"comPriceType", u"市价"_s, u"3"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromUtf16(row.item) << row.text << QString::fromUtf16(row.stored);
}

void tst_BadInput::lookupsKeepTheirValueForTextOfNoItem()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    Ticket *ticket = openWorkspaceTicket();
    QVERIFY(ticket);
    pb::VerticalGrid *grid = ticket->grdMain;
    if (item == u"comInvestType") {
        // The investment type has room only beside a futures instrument.
        QVERIFY(openCell(grid, ticket->erStockCode, 0));
        // IC1609 selects the instrument stored as IC1609ZJ; the compare below proves that a
        // futures row is in place before the investment type is edited.
        replaceText(u"IC1609"_s);
        pressKey(Qt::Key_Return);
        QCOMPARE(value(ticket, u"InterCode"_s), u"IC1609ZJ"_s);
    }
    const LookupCell &cell = lookupCell(item);
    const QString field = QString::fromUtf16(cell.field);
    // ticket->*cell.row resolves the member pointer from kLookups to this ticket's row.
    pb::InplaceEditor *editor = openCell(grid, ticket->*cell.row, cell.cell);
    QVERIFY(editor);
    replaceText(text);
    pressKey(Qt::Key_Return);

    // The editor must close for every text, so bad text never traps the operator in the cell.
    QVERIFY(!grid->activeEditor());
    QCOMPARE(value(ticket, field), stored);
    const pb::EditRepositoryItem *repositoryItem = (ticket->*cell.row)->cell(cell.cell)->item();
    // The grid must display what the repository item shows for the stored value, so the grid and
    // the record cannot disagree.
    QCOMPARE(grid->cellDisplayText(ticket->*cell.row, cell.cell), repositoryItem->displayText(stored));
    expectConsistent();
}

void tst_BadInput::amountAndPriceStoreOnlyWholeNumbers_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("wholeNumber");
    const struct {
        const char *name;
        QString text;
        bool pasted;
        bool wholeNumber;
    } cases[] = {
        {"letters", u"abc"_s, false, false},
        {"negative", u"-5"_s, false, true},
        {"zero", u"0"_s, false, true},
        {"beyond 32 bits", u"2147483648"_s, false, true},
        {"below 32 bits", u"-2147483649"_s, false, true},
        {"beyond 64 bits", u"18446744073709551616"_s, false, true},
        {"decimal", u"1.5"_s, false, false},
        {"exponent", u"1e9"_s, false, false},
        {"Chinese numeral", u"十"_s, false, false},
        {"pasted with newlines", u"1\n2\n"_s, true, false}, // shown as "1 2 "
        {"pasted whole number", u"250"_s, true, true},
    };
    // Every case runs against both editors: 22 rows, named like "amount: letters".
    for (const char *editor : {"amount", "price"})
        for (const auto &c : cases)
            QTest::addRow("%s: %s", editor, c.name)
                << QString::fromLatin1(editor) << c.text << c.pasted << c.wholeNumber;
}

void tst_BadInput::amountAndPriceStoreOnlyWholeNumbers()
{
    // Any whole number is stored as text, as shown; anything else is never
    // turned into a number: it stays as typed, shown as invalid, Enter keeps
    // it open, and Escape leaves the record as it was.
    QFETCH(QString, editor);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(bool, wholeNumber);
    Ticket *ticket = openWorkspaceTicket();
    QVERIFY(ticket);
    pb::VerticalGrid *grid = ticket->grdMain;
    pb::VerticalGridRow *row = editor == u"amount" ? ticket->erAmount : ticket->erPrice;
    // Amount is cell 0 of its row; price is cell 1 of erPrice, beside the price type in cell 0.
    const int cell = editor == u"amount" ? 0 : 1;
    const QString field = editor == u"amount" ? u"Amount"_s : u"Price"_s;
    // The value before editing, for the checks that bad text leaves the record alone.
    const QString before = value(ticket, field);
    auto *spin = qobject_cast<pb::SpinEdit *>(openCell(grid, row, cell));
    QVERIFY(spin);
    replaceText(text, pasted);
    // editValue holds the raw text, newlines included, before any conversion.
    QCOMPARE(spin->editValue(), text);
    pressKey(Qt::Key_Return);

    // Values past 64 bits count as whole numbers: "18446744073709551616" must come back unchanged
    // in both the record and the display.
    if (wholeNumber) {
        QVERIFY(!grid->activeEditor());
        QCOMPARE(value(ticket, field), text);
        QCOMPARE(grid->cellDisplayText(row, cell), text);
    } else {
        // Enter leaves this same editor open; the grid does not open another one.
        QCOMPARE(grid->activeEditor(), spin);
        QVERIFY(!spin->hasAcceptableValue());
        // The text box shows a line break as a space.
        QCOMPARE(spin->spinBox()->text(), QString(text).replace(u'\n', u' '));
        // The invalid state is checked only as a text colour that differs from the grid's.
        QVERIFY(spin->spinBox()->palette().color(QPalette::Text) != grid->palette().color(QPalette::Text));
        QCOMPARE(value(ticket, field), before);
        // Escape closes the editor, and the record and the display must still hold the value from
        // before.
        pressKey(Qt::Key_Escape);
        QVERIFY(!grid->activeEditor());
        QCOMPARE(value(ticket, field), before);
        QCOMPARE(grid->cellDisplayText(row, cell), before);
    }
    expectConsistent();
}

void tst_BadInput::textIsCutAtACharacterBoundary_data()
{
    // Typed into the test window's grid, whose fields hold 20 places: a
    // character beyond Latin-1 takes two, and a character is never cut, be it
    // a surrogate pair or a letter with its combining marks.
    QTest::addColumn<QString>("text");
    // The table holds 20 places, with one place for each Latin-1 character and two for any other.
    QTest::addColumn<QString>("stored");
    QTest::newRow("fits") << u"xyz"_s << u"xyz"_s;
    // Thirteen Chinese characters need 26 places; the first ten fill all 20, so the last three are
    // dropped.
    QTest::newRow("Chinese over the width") << u"中华人民共和国万岁万万岁啊"_s << u"中华人民共和国万岁万"_s;
    // Trade takes 5, 交易 takes 4 and Сделк takes 10, for 19 in all; the final а would make 21.
    QTest::newRow("mixed scripts") << u"Trade交易Сделка取引"_s << u"Trade交易Сделк"_s;
    // The text reaches 20 places at the x, but the x's mark would make 22, so the x goes with its
    // mark and the text ends at the space.
    QTest::newRow("combining marks") << u"Cre\u0300me bru\u0302le\u0301e x\u0301"_s
                                     << u"Cre\u0300me bru\u0302le\u0301e "_s;
    // Eleven supplementary characters of 2 places each: ten fill 20, so the eleventh is dropped
    // whole.
    QTest::newRow("surrogate pairs") << ucs4(U"\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005"
                                             U"\U00020006\U00020007\U00020008\U00020009\U0002000A")
                                     << ucs4(U"\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005"
                                             U"\U00020006\U00020007\U00020008\U00020009");
    // The a takes 1 place and nine characters take 18, which makes 19; a tenth would need 21.
    QTest::newRow("surrogate pairs after one place")
        << ucs4(U"a\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005\U00020006\U00020007\U00020008"
                U"\U00020009")
        << ucs4(U"a\U00020000\U00020001\U00020002\U00020003\U00020004\U00020005\U00020006\U00020007\U00020008");
    // The 17 letters and the thumb make 19, but the skin tone would make 21; they form one
    // character, so both go.
    QTest::newRow("emoji with its skin tone")
        << ucs4(U"abcdefghijklmnopq\U0001F44D\U0001F3FD") << u"abcdefghijklmnopq"_s;
}

void tst_BadInput::textIsCutAtACharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    openLogin();
    TfrmLogin *form = frmLogin;
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->dxTabContainerDockSite1->setActiveChildIndex(0);
    pb::VerticalGrid *grid = form->cxDBVerticalGrid1;
    pb::MemTable *table = form->dxMemData1;
    // Record 1 is read before and after, to prove the edit touched record 0 only.
    const QString untouched = table->value(1, u"1"_s);
    QVERIFY(openCell(grid, form->cxDBVerticalGrid1DBEditorRow1, 0, 0));
    replaceText(text);
    pressKey(Qt::Key_Return);

    QVERIFY(!grid->activeEditor());
    const QString kept = table->value(0, u"1"_s);
    QCOMPARE(kept, stored);
    // isValidUtf16 fails on a lone surrogate, which is what a pair cut in half would leave.
    QVERIFY(kept.isValidUtf16());
    QCOMPARE(grid->cellDisplayText(form->cxDBVerticalGrid1DBEditorRow1, 0, 0), stored);
    QCOMPARE(table->value(1, u"1"_s), untouched);
    expectConsistent();
}

void tst_BadInput::doubleClickOnEveryButton_data()
{
    QTest::addColumn<int>("index");
    // One row per button, named after its entry in kButtons, with the index as its data.
    for (int i = 0; i < int(std::size(kButtons)); ++i)
        QTest::newRow(kButtons[i].name) << i;
}

void tst_BadInput::doubleClickOnEveryButton()
{
    QFETCH(int, index);
    const ButtonCase &c = kButtons[index];
    // Reach runs first, since the lookup may return null before it.
    if (c.reach)
        c.reach();
    auto *button = qobject_cast<QAbstractButton *>(c.button());
    QVERIFY(button);
    QVERIFY(button->isVisible());
    const QPointer<QAbstractButton> guard = button; // a click may hide it
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    doubleClick(button);
    // The second double-click happens only if the first left the button alive and visible.
    if (guard && guard->isVisible())
        doubleClick(button);
    // Queued events run before the clicks and dialogs are counted.
    QApplication::processEvents();
    QVERIFY(!clicked.isEmpty());
    expectConsistent();
    QVERIFY(frmMain->isVisible());
    // A timing probe answers every click with its report; nothing else reports.
    const bool probe = button == frmMain->btnTestCreateForm || button == frmMain->btnTestCreateFrame;
    // A probe button must show exactly one dialog per clicked emission the spy counted; every
    // other button must show none.
    QCOMPARE(dialogs->dialogs.size(), probe ? clicked.size() : 0);
    QTRY_COMPARE(TTestThread::liveCount(), 0);
}

void tst_BadInput::hundredWorkerPresses()
{
    openLogin();
    TfrmLogin *form = frmLogin;
    QVERIFY(form);
    for (int i = 0; i < 100; ++i)
        form->cxButton1->click();
    // None ends while the UI thread has not run its step; all end once it has.
    QCOMPARE(TTestThread::waitingCount(), 100);
    // Allows a minute for a hundred workers; events keep running while it waits, so each worker's
    // UI step can happen.
    QTRY_COMPARE_WITH_TIMEOUT(TTestThread::liveCount(), 0, 60000);
    QCOMPARE(TTestThread::waitingCount(), 0);
    QVERIFY(form->isVisible());
    expectConsistent();
    // Worker presses show no box at all, not even a probe report.
    QVERIFY(dialogs->dialogs.isEmpty());
}

// ---------------------------------------------------------------------------
// Closing the launcher in the middle of each burst, in a child process: the
// run ends with code 0, without a report, and no worker is left behind.

namespace {

using Burst = void (*)(int step);

// Half the burst, the launcher closed, the other half: what the operator's
// queued input would do once the close is on its way.
int closeMidway(int argc, char **argv, int steps, Burst burst)
{
    // The child makes its own application, and the recorder keeps any box from blocking the run.
    QApplication app(argc, argv);
    const DialogRecorder dialogs;
    // Queued at 0 ms, so the burst starts only once the event loop runs, after startUp has made
    // the forms.
    QTimer::singleShot(0, &app, [steps, burst] {
        for (int i = 0; i < steps; ++i) {
            // At steps/2 (step 50 of 100) the launcher is closed, and the remaining steps still
            // run.
            if (i == steps / 2)
                frmMain->close();
            burst(i);
        }
        // Printed only after every step has run; the parent test looks for it.
        std::printf("burst done\n");
        std::fflush(stdout);
    });
    const int code = pbdesk::startUp(app);
    // Printed after startUp returns; the parent expects "workers left: 0".
    std::printf("workers left: %d\n", TTestThread::liveCount());
    return code;
}

int workersChild(int argc, char **argv)
{
    // The login form opens at step 0. Every step, that one included, presses its worker button:
    // 100 presses, with the close at step 50.
    return closeMidway(argc, argv, 100, [](int step) {
        if (step == 0)
            frmMain->btnLogin->click();
        frmLogin->cxButton1->click();
    });
}

int doubleClicksChild(int argc, char **argv)
{
    // One step per button, reach included, with the close halfway through the list. A lookup that
    // finds nothing after the close means that step clicks nothing.
    return closeMidway(argc, argv, int(std::size(kButtons)), [](int step) {
        const ButtonCase &c = kButtons[step];
        if (c.reach)
            c.reach();
        if (QWidget *button = c.button())
            doubleClick(button);
    });
}

int typingChild(int argc, char **argv)
{
    return closeMidway(argc, argv, 4, [](int step) {
        // Static, so the ticket opened at step 0 is still there at steps 2 and 3. The close comes
        // at step 2 (4/2), before the product editor opens.
        static Ticket *ticket = nullptr;
        switch (step) {
        case 0:
            ticket = openWorkspaceTicket();
            openCell(ticket->grdMain, ticket->erAmount, 0);
            break;
        case 1:
            replaceText(u"1.5"_s);
            break;
        case 2:
            openCell(ticket->grdMain, ticket->erProductId, 0);
            break;
        default:
            replaceText(u"产品二"_s);
            break;
        }
    });
}

} // namespace

// A separate class without a LeftoverCheck: each scenario runs in a child process, so this process
// opens no forms.
class tst_BadInputAtExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closingTheLauncherMidway_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("a hundred worker presses") << u"--close-during-workers"_s;
        QTest::newRow("double-clicks on every button") << u"--close-during-double-clicks"_s;
        QTest::newRow("typing bad text") << u"--close-during-typing"_s;
    }
    void closingTheLauncherMidway()
    {
        QFETCH(QString, scenario);
        const ChildRun child = runSelf(scenario);
        // The child's stderr is the failure message for the exit checks, and its stdout for the
        // output checks.
        QVERIFY2(child.status == QProcess::NormalExit, child.err.constData());
        QVERIFY2(child.exitCode == 0, child.err.constData());
        QVERIFY2(child.out.contains("burst done"), child.out.constData());
        QVERIFY2(child.out.contains("workers left: 0"), child.out.constData());
    }
};

int main(int argc, char **argv)
{
    // Each scenario argument maps to its child function; without one, both test classes run in
    // turn.
    return testMain(argc, argv,
                    {{"--close-during-workers", workersChild},
                     {"--close-during-double-clicks", doubleClicksChild},
                     {"--close-during-typing", typingChild}},
                    [](int testArgc, char **testArgv) {
                        tst_BadInput input;
                        tst_BadInputAtExit atExit;
                        const int status = QTest::qExec(&input, testArgc, testArgv);
                        // The statuses are ORed, so the result is nonzero if either class failed,
                        // and the second class runs even when the first fails.
                        return status | QTest::qExec(&atExit, testArgc, testArgv);
                    });
}

#include "tst_badinput.moc"
