// The futures order panel: the quote ladder beside the order ticket, both
// made by the panel's first show and kept for every later one.

#include "formsupport.h"

#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/editors/SpinEdit.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uConsts.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

// Test class that keeps one order panel at a time inside a parentless host panel; each test builds
// it through showOrderPanel, and cleanupTest destroys the host before reading the dialog recorder,
// so dialogs raised while the views are torn down are caught too. liveReferences is overridden to
// return liveGlobalReferences().
class tst_OrderPanel : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    // Top-level panel named pnlOrder that owns the order panel as a child widget; resetting it
    // destroys the panel, and laterShowsCreateNothing checks that the ladder, ticket and data
    // center go with it.
    std::unique_ptr<pb::Panel> host;
    // Non-owning pointer into host's children; cleanupTest nulls it right after the host is
    // destroyed, so no later test can reach a deleted panel.
    TfrmFutureSingleTradeOrder *order = nullptr;

    // The order panel created into a dock panel's place and shown there.
    void showOrderPanel()
    {
        // Created without a parent, so the panel is its own window; the mouse tests send events
        // through its window handle.
        host = std::make_unique<pb::Panel>(nullptr, u"pnlOrder"_s);
        host->setOuterBevel(false);
        // 516 x 237 is exactly the two slots that showPlacesLadderBesideTicket expects: 216 wide
        // for the ladder plus 300 for the ticket, both 237 high.
        host->resize(516, 237);
        order = pb::create<TfrmFutureSingleTradeOrder>(host.get());
        // After this show the tests read the ladder and ticket through the globals
        // frmFutureSingleTradeOrderHq and frmFutureSingleTradeOrderInputGrid.
        order->show();
        host->show();
        // Clicks and key presses in the tests need the host to be the active window, so the helper
        // waits for that instead of only for exposure.
        QVERIFY(QTest::qWaitForWindowActive(host.get()));
    }

    // Saves picture as name.png into the directory PBDESK_SHOTS names, if any.
    static void saveShot(const QImage &picture, const QString &name)
    {
        // With the variable unset or empty, nothing is written and the shots cost nothing.
        const QString dir = qEnvironmentVariable("PBDESK_SHOTS");
        if (!dir.isEmpty())
            QVERIFY2(picture.save(dir + u'/' + name + u".png"_s), qPrintable(name));
    }

    // The host as the operator sees it, with the windows that belong to it
    // (an open drop-down) painted at their places over it.
    QImage shotWithPopups(const QList<QWidget *> &popups) const
    {
        // A drop-down is a window of its own whose geometry() is in screen coordinates, so the
        // host's origin is moved into screen coordinates too, letting both be combined in one
        // rectangle.
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        QRect area(origin, host->size());
        // The rectangle grows to the union of host and popups. For example, a host at (100,100)
        // sized 516 x 237 and a popup at (150,337) sized 200 x 80 give an area at (100,100) sized
        // 516 x 317.
        for (const QWidget *popup : popups)
            area |= popup->geometry();
        QImage picture(area.size(), QImage::Format_ARGB32);
        // Dark gray fills any part of the union that neither the host nor a popup covers.
        picture.fill(Qt::darkGray);
        QPainter painter(&picture);
        // Subtracting area.topLeft() turns screen positions into picture positions; the host lands
        // at (0,0) unless a popup reaches above or left of it.
        painter.drawPixmap(origin - area.topLeft(), host->grab());
        // Popups are painted after the host and in list order, so each lies over the host the way
        // the open drop-down does on screen.
        for (QWidget *popup : popups)
            painter.drawPixmap(popup->geometry().topLeft() - area.topLeft(), popup->grab());
        return picture;
    }

    // The references outlive their views' owners; none may reach the next test.
    QStringList liveReferences() const override { return liveGlobalReferences(); }
    // A new recorder for each test, so only dialogs raised during that test are reported.
    void initTest() override { dialogs = std::make_unique<DialogRecorder>(); }
    void cleanupTest() override
    {
        host.reset();
        order = nullptr;
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        // Any recorded dialog text fails the test, and the message lists all of them one per line.
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void showPlacesLadderBesideTicket();
    void laterShowsCreateNothing();
    void pickingInsideThePanel();
    // Supplies the rows that ladderPriceToTicket runs once each.
    void ladderPriceToTicket_data();
    void ladderPriceToTicket();
    void ladderPriceCommitsTheOpenEdit();
};

// Checks that the first show puts the ladder in pnlHq and the ticket in pnlInput, each filling its
// slot, and that the panel's picture is exactly those two views side by side.
void tst_OrderPanel::showPlacesLadderBesideTicket()
{
    showOrderPanel();
    QCOMPARE(order->objectName(), u"frmFutureSingleTradeOrder"_s);
    QCOMPARE(order->caption(), u"frmFutureSingleTradeOrder"_s);
    QCOMPARE(order->parentWidget(), host.get());
    // The order panel fills the host from its origin.
    QCOMPARE(order->geometry(), QRect(0, 0, 516, 237));

    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    QVERIFY(ladder);
    QVERIFY(ticket);
    // Each view with its slot and the place it is expected to take in the order panel; the two
    // places tile the 516 x 237 panel without gap or overlap.
    const struct {
        pb::Form *view;
        pb::Panel *slot;
        QRect place; // in the order panel
    } views[] = {
        {ladder, order->pnlHq, QRect(0, 0, 216, 237)},
        {ticket, order->pnlInput, QRect(216, 0, 300, 237)},
    };
    for (const auto &v : views) {
        // Owned by its slot, shown in it, filling it without a border.
        QCOMPARE(v.view->parent(), v.slot);
        QCOMPARE(v.view->parentWidget(), v.slot);
        QVERIFY(!v.view->isWindow());
        QCOMPARE(v.view->borderStyle(), pb::BorderStyle::None);
        QCOMPARE(v.view->align(), pb::Align::Client);
        QVERIFY(v.view->isVisible());
        // Equal to the slot's own rect means it starts at the slot's (0,0) and covers the slot
        // completely.
        QCOMPARE(v.view->geometry(), v.slot->rect());
        // Maps the view's origin into the order panel, so the place is checked in the panel's
        // coordinates rather than the slot's.
        QCOMPARE(QRect(v.view->mapTo(order, QPoint(0, 0)), v.view->size()), v.place);
    }
    // The ladder grid has 13 rows of header text.
    QCOMPARE(ladder->grdMain->headerTexts().size(), 13);
    // Cell 1 of the product row shows the name of the default product 100.
    QCOMPARE(ticket->grdMain->cellDisplayText(ticket->erProductId, 1), u"产品1"_s);

    // The ticket made one data center, its own, and the newest of the process.
    const auto centers = order->findChildren<TfrmFutureSingleTradeDataCenter *>();
    // Exactly one data center under the order panel, the ticket's own, and the global points at
    // that same one.
    QCOMPARE(centers.size(), 1);
    QCOMPARE(centers.first(), ticket->dataCenter());
    QCOMPARE(frmFutureSingleTradeDataCenter.data(), ticket->dataCenter());

    // Nothing of the slots' own captions is left uncovered: the picture is
    // the two views side by side.
    const QImage picture = order->grab().toImage();
    const QImage ladderPicture = ladder->grab().toImage();
    const QImage ticketPicture = ticket->grab().toImage();
    // A pixel-for-pixel comparison: a slot caption or border showing through anywhere would make a
    // region differ from the view's own grab.
    QCOMPARE(picture.copy(views[0].place), ladderPicture);
    QCOMPARE(picture.copy(views[1].place), ticketPicture);
}

// Shows the panel repeatedly and checks that the ladder, ticket and data center from the first
// show are reused, keep their state and are destroyed with the host.
void tst_OrderPanel::laterShowsCreateNothing()
{
    showOrderPanel();
    // QPointer guards become null when their objects are deleted, which is how the end of this
    // test detects destruction.
    const QPointer<TfrmFutureSingleTradeOrderHq> ladder = frmFutureSingleTradeOrderHq;
    const QPointer<TfrmFutureSingleTradeOrderInputGrid> ticket = frmFutureSingleTradeOrderInputGrid;
    const QPointer<TfrmFutureSingleTradeDataCenter> center = frmFutureSingleTradeDataCenter;
    QVERIFY(ladder && ticket && center);
    // A value different from the built-in amount of 10, so a ticket rebuilt by a later show would
    // show up as an amount other than 20.
    ticket->mdMainAmount->setAsString(u"20"_s); // what the operator left on the ticket

    // Two rounds, so both the second and the third show are checked.
    for (int round = 0; round < 2; ++round) {
        order->hide();
        // Hiding the order panel also hides the ticket inside it.
        QVERIFY(!ticket->isVisible());
        order->show();
        // Exposure is enough here, because no input is sent in the loop.
        QVERIFY(QTest::qWaitForWindowExposed(host.get()));

        // The globals must still point at the first show's objects, and each type must appear
        // exactly once under the panel.
        QCOMPARE(frmFutureSingleTradeOrderHq.data(), ladder.data());
        QCOMPARE(frmFutureSingleTradeOrderInputGrid.data(), ticket.data());
        QCOMPARE(frmFutureSingleTradeDataCenter.data(), center.data());
        QCOMPARE(order->findChildren<TfrmFutureSingleTradeOrderHq *>().size(), 1);
        QCOMPARE(order->findChildren<TfrmFutureSingleTradeOrderInputGrid *>().size(), 1);
        QCOMPARE(order->findChildren<TfrmFutureSingleTradeDataCenter *>().size(), 1);
        QVERIFY(ladder->isVisible());
        QVERIFY(ticket->isVisible());
        QCOMPARE(ticket->mdMainAmount->AsString(), u"20"_s);
    }

    // The panel's views and the data center go with it.
    host.reset();
    // All three guards are null once the host is gone.
    QVERIFY(!ladder);
    QVERIFY(!ticket);
    QVERIFY(!center);
}

// Drives the ticket inside the full panel: picks an instrument through its drop-down, then checks
// where the product drop-down opens and how it is laid out.
void tst_OrderPanel::pickingInsideThePanel()
{
    showOrderPanel();
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    QVERIFY(ticket);
    // Checks mdMain against the item-model rules for the rest of the test and reports any breach
    // as a test failure.
    QAbstractItemModelTester tester(ticket->mdMain, QAbstractItemModelTester::FailureReportingMode::QtTest);
    pb::VerticalGrid *grid = ticket->grdMain;
    saveShot(host->grab().toImage(), u"orderpanel-default"_s);

    // The instrument: click its cell, open the drop-down, click IC1609.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(ticket->erStockCode, 0).center());
    // Clicking cell 0 of the instrument row opens a lookup editor in it.
    auto *stock = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    QVERIFY(stock);
    // The editor's drop-down button is its QToolButton child.
    QTest::mouseClick(stock->findChild<QToolButton *>(), Qt::LeftButton);
    QVERIFY(stock->isPopupVisible());
    QTableView *popup = stock->popup();
    // The row is looked up by key among the visible list keys; a key that is not offered gives -1
    // and fails the check.
    const int row = int(stock->visibleListKeys().indexOf(u"IC1609ZJ"_s));
    QVERIFY(row >= 0);
    // The click goes to the StockCode column of that row in the popup.
    const QModelIndex code = popup->model()->index(row,
                                                   ticket->dataCenter()->mdStockInfoO->fieldColumn(u"StockCode"_s));
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(code).center());
    // Clicking a row both picks it and closes the popup.
    QVERIFY(!stock->isPopupVisible());
    // Leave the cell, as the operator moves on to the amount.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(ticket->erAmount, 0).center());
    // Escape closes the amount editor that the click opened, leaving no editor active, so what
    // follows reads the committed record.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!grid->activeEditor());

    // Picking IC1609ZJ sets market 7 and narrows the name cell to its minimum width, which makes
    // the investment type cell visible beside it.
    QCOMPARE(ticket->mdMainMarketNo->AsString(), u"7"_s);
    QCOMPARE(ticket->erStockCode->cell(1)->width(), FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN);
    QCOMPARE(grid->cellDisplayText(ticket->erStockCode, 0), u"IC1609"_s);
    QCOMPARE(grid->cellDisplayText(ticket->erStockCode, 2), u"投机"_s);
    QVERIFY(!grid->cellRect(ticket->erStockCode, 2).isEmpty());
    saveShot(host->grab().toImage(), u"orderpanel-ic1609"_s);

    // The product drop-down opens below its cell, over the panel.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(ticket->erProductId, 0).center());
    auto *product = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    QVERIFY(product);
    QTest::mouseClick(product->findChild<QToolButton *>(), Qt::LeftButton);
    QVERIFY(product->isPopupVisible());
    // The cell's top-left is mapped to screen coordinates, the same space as the popup window's
    // geometry.
    const QRect cell(grid->viewport()->mapToGlobal(grid->cellRect(ticket->erProductId, 0).topLeft()),
                     grid->cellRect(ticket->erProductId, 0).size());
    QCOMPARE(product->popup()->geometry().left(), cell.left());
    // Left edges match, and the popup starts at or below the cell's bottom edge, so it does not
    // cover the cell.
    QVERIFY(product->popup()->geometry().top() >= cell.bottom());
    // The product list offers four rows.
    QCOMPARE(product->popup()->model()->rowCount(), 4);
    QVERIFY(product->popup()->horizontalHeader()->isVisible());
    // Both columns whole, within the screen.
    QVERIFY(product->screen()->availableGeometry().contains(product->popup()->geometry()));
    // The viewport exactly as wide as the header's total section length means every column fits in
    // full and no horizontal scrolling is needed.
    QCOMPARE(product->popup()->viewport()->width(), product->popup()->horizontalHeader()->length());
    QVERIFY(!product->popup()->horizontalScrollBar()->isVisible());
    QCOMPARE(product->popup()->font(), grid->font()); // the ticket's font, not the application's
    saveShot(shotWithPopups({product->popup()}), u"orderpanel-product-dropdown"_s);
    // Escape closes the popup without picking, so the product stays at 100.
    QTest::keyClick(product->popup(), Qt::Key_Escape);
    QVERIFY(!product->isPopupVisible());
    QCOMPARE(ticket->mdMainProductId->AsString(), u"100"_s);
}

// Each row writes a text into one ladder cell, clicks or double-clicks it, and gives the price and
// buy/sell value the ticket must then hold.
void tst_OrderPanel::ladderPriceToTicket_data()
{
    QTest::addColumn<QString>("level");
    QTest::addColumn<int>("record"); // the ladder's value column
    // The text written into the ladder cell before the click.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QString>("price");     // the ticket's price afterwards
    QTest::addColumn<QString>("direction"); // and its buy/sell choice
    // A single click takes the price but never the direction, which stays at the initial W.
    QTest::newRow("click a sell level") << u"Sale1"_s << 0 << u"3012"_s << false << u"3012"_s << u"W"_s;
    QTest::newRow("click a buy level, second column") << u"Buy2"_s << 1 << u"3009"_s << false << u"3009"_s << u"W"_s;
    QTest::newRow("click a limit") << u"LimitUp"_s << 0 << u"3300"_s << false << u"3300"_s << u"W"_s;
    QTest::newRow("click with blanks around") << u"Sale2"_s << 0 << u" 3013 "_s << false << u"3013"_s << u"W"_s;
    QTest::newRow("click a fraction") << u"Sale3"_s << 0 << u"3013.5"_s << false << u"3013.5"_s << u"W"_s;
    // A double-click on a sell level chooses Buy and one on a buy level chooses Sale, while a
    // double-click on the last price takes the price only.
    QTest::newRow("double-click a sell level buys") << u"Sale3"_s << 1 << u"3014"_s << true << u"3014"_s << u"Buy"_s;
    QTest::newRow("double-click a buy level sells") << u"Buy1"_s << 0 << u"3011"_s << true << u"3011"_s << u"Sale"_s;
    QTest::newRow("double-click the last price") << u"Last"_s << 0 << u"3011"_s << true << u"3011"_s << u"W"_s;
    // In these rows the cell holds no usable number (a placeholder, a letter inside the digits,
    // nothing, or a lone point), so the ticket keeps its built-in price of 100 and its W.
    QTest::newRow("click the placeholder") << u"Sale1"_s << 0 << u"-"_s << false << u"100"_s << u"W"_s;
    QTest::newRow("double-click the placeholder") << u"Buy1"_s << 1 << u"-"_s << true << u"100"_s << u"W"_s;
    QTest::newRow("click no number") << u"Buy2"_s << 0 << u"3O12"_s << false << u"100"_s << u"W"_s;
    QTest::newRow("double-click an empty cell") << u"Sale2"_s << 0 << QString() << true << u"100"_s << u"W"_s;
    QTest::newRow("double-click a lone point") << u"Sale2"_s << 0 << u"."_s << true << u"100"_s << u"W"_s;
}

// Writes the quote, clicks it through the host's window, and checks the ticket's price and
// direction, the ladder's unchanged quote and the state of the ticket's price editor.
void tst_OrderPanel::ladderPriceToTicket()
{
    QFETCH(QString, level);
    QFETCH(int, record);
    QFETCH(QString, cell);
    QFETCH(bool, doubleClick);
    QFETCH(QString, price);
    QFETCH(QString, direction);
    showOrderPanel();
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    // Stores the text in the ladder's record at column record under the field named by level, for
    // example Sale1.
    ladder->mdMain->setValue(record, level, cell);
    // Ladder rows are named erMain followed by the level, for example erMainSale1.
    pb::VerticalGridRow *row = ladder->grdMain->row(u"erMain"_s + level);
    QVERIFY(row);
    const QRect rect = ladder->grdMain->cellRect(row, 0, record);
    // The cell's center must lie inside the viewport, or the click would land somewhere else.
    QVERIFY(ladder->grdMain->viewport()->rect().contains(rect.center()));

    // Through the window system, as a mouse gives them.
    const QPoint inWindow = ladder->grdMain->viewport()->mapTo(host.get(), rect.center());
    if (doubleClick)
        QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {}, inWindow);
    else
        QTest::mouseClick(host->windowHandle(), Qt::LeftButton, {}, inWindow);
    QCOMPARE(ticket->mdMainPrice->AsString(), price);
    QCOMPARE(ticket->mdMainMM->AsString(), direction);
    QCOMPARE(ladder->mdMain->value(record, level), cell); // the ladder keeps its quote
    // The built-in price is 100 and no row takes 100 from the ladder, so an expected 100 means
    // nothing was taken.
    const bool taken = price != u"100"_s;
    auto *editor = qobject_cast<pb::SpinEdit *>(ticket->grdMain->activeEditor());
    // The ticket has an open price editor exactly when the price was taken.
    QCOMPARE(bool(editor), taken);
    if (!taken)
        return;
    // The price cell is open with its whole text selected: typing replaces it.
    QCOMPARE(ticket->grdMain->focusedRow(), ticket->erPrice);
    // Cell 1 of the price row is the price itself; cell 0 is the price type lookup.
    QCOMPARE(ticket->grdMain->focusedCellIndex(), 1);
    QLineEdit *text = editor->spinBox()->findChild<QLineEdit *>();
    QVERIFY(text->hasFocus());
    QVERIFY(!text->text().isEmpty());
    QCOMPARE(text->selectedText(), text->text());
    if (!price.contains(u'.')) // the price editor holds whole numbers
        QCOMPARE(text->text(), price);
    // The click leaves no editor open in the ladder.
    QVERIFY(!ladder->grdMain->activeEditor());
    // The whole text is selected, so typing replaces it and Return commits 2999 while the
    // direction stays as the click left it.
    QTest::keyClicks(text, u"2999"_s);
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(ticket->mdMainPrice->AsString(), u"2999"_s);
    QCOMPARE(ticket->mdMainMM->AsString(), direction);
}

// Checks that a ladder click first commits the ticket edit in progress and only then writes the
// quote.
void tst_OrderPanel::ladderPriceCommitsTheOpenEdit()
{
    // An amount half typed when the operator double-clicks a buy level: the
    // amount is kept, then the quote taken.
    showOrderPanel();
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    // Opens the buy/sell radio group in the ticket.
    QVERIFY(ticket->grdMain->editCell(ticket->erMainMM));
    auto *group = ticket->grdMain->activeEditor();
    QVERIFY(group);
    // Only the editor has changed; the record still holds W until the edit is committed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // "Buy", not yet in the record
    QCOMPARE(ticket->mdMainMM->AsString(), u"W"_s);
    ladder->mdMain->setValue(0, u"Buy1"_s, u"3011"_s);
    // A double-click on Buy1, sent through the host window, commits the pending Buy and then sets
    // Sale with price 3011.
    QTest::mouseDClick(host->windowHandle(), Qt::LeftButton, {},
                       ladder->grdMain->viewport()
                           ->mapTo(host.get(), ladder->grdMain->cellRect(ladder->erMainBuy1, 0, 0).center()));
    QCOMPARE(ticket->mdMainMM->AsString(), u"Sale"_s); // the quote's direction wins
    QCOMPARE(ticket->mdMainPrice->AsString(), u"3011"_s);

    // Opens the amount editor; Ctrl+A selects its text so that 7 replaces it rather than being
    // added to it.
    QVERIFY(ticket->grdMain->editCell(ticket->erAmount));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    // The sell quote goes into record 1, and the single click goes straight to the ladder's
    // viewport at that record's cell.
    ladder->mdMain->setValue(1, u"Sale1"_s, u"3012"_s);
    QTest::mouseClick(ladder->grdMain->viewport(), Qt::LeftButton, {},
                      ladder->grdMain->cellRect(ladder->erMainSale1, 0, 1).center());
    // The typed 7 is committed before the price changes to 3012, and a single click leaves the
    // Sale chosen before.
    QCOMPARE(ticket->mdMainAmount->AsString(), u"7"_s);
    QCOMPARE(ticket->mdMainPrice->AsString(), u"3012"_s);
    QCOMPARE(ticket->mdMainMM->AsString(), u"Sale"_s);
}

// Generates the main function that runs every private slot of tst_OrderPanel as a test.
QTEST_MAIN(tst_OrderPanel)
#include "tst_orderpanel.moc"
