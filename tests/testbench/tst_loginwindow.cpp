// The component test window: its docked tabs, the multi-record grid, the
// stand-alone editors, the test ticket made afresh on every showing, and the
// worker threads, also while the process ends.

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "formsupport.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/LayoutDockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/CheckComboBox.h"
#include "platform/editors/ListBox.h"
#include "platform/editors/ListView.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Panel.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "testbench/uTTestThread.h"

#include <QAbstractItemModelTester>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Counts every live widget whose dynamic type is T or derives from it, found through qobject_cast
// over all widgets of the application; the tests use it to prove that tickets and data centers are
// neither duplicated nor left behind.
template <class T>
int liveWidgets()
{
    const auto widgets = QApplication::allWidgets();
    return int(std::count_if(widgets.begin(), widgets.end(), [](QWidget *w) { return qobject_cast<T *>(w); }));
}

// Walks up the parent chain starting at widget itself, so a hit-test result counts as inside when
// it is the ancestor or any descendant of it; a null widget gives false.
bool isInside(const QWidget *widget, const QWidget *ancestor)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

// The window's top-level widgets: with the ticket's data center, its forms
// that are windows of their own though never shown.
int topLevelCount()
{
    // QApplication::topLevelWidgets also lists hidden windows, so forms that are windows but never
    // shown are counted too.
    return int(QApplication::topLevelWidgets().size());
}

} // namespace

// Each test starts from freshly created start-up forms with the launcher shown, and ends by
// waiting until no worker thread is left before destroying the forms; the base class is handed
// liveGlobalReferences through liveReferences.
class tst_LoginWindow : public LeftoverCheckedTest {
    Q_OBJECT
private:
    // Goes through the launcher's Login button as a user would, then returns whatever the global
    // frmLogin points at; when the window is already open this is the same window as before.
    TfrmLogin *openLogin()
    {
        frmMain->btnLogin->click();
        return frmLogin;
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        pbdesk::createStartupForms();
        frmMain->show();
    }
    void cleanupTest() override
    {
        // QTRY_COMPARE spins the event loop until every worker has been released, so the forms are
        // destroyed only once the count is zero, and a worker left running by a test fails that
        // test here.
        QTRY_COMPARE(TTestThread::liveCount(), 0);
        pbdesk::destroyStartupForms();
        // The window goes with the launcher's Panel2, the ticket and its data center with it.
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeDataCenter>(), 0);
    }

private Q_SLOTS:
    void firstLoginOpensTheWindowOnTheTicketTab()
    {
        // frmLogin is still null after createStartupForms, so the window is made only by the first
        // click.
        QVERIFY(!frmLogin);
        TfrmLogin *form = openLogin();
        QVERIFY(form);
        // Parented to the launcher's Panel2 yet a window of its own: it shows separately but is
        // destroyed with its parent.
        QCOMPARE(form->parent(), frmMain->Panel2);
        QVERIFY(form->isWindow());
        QVERIFY(form->isVisible());
        QCOMPARE(form->objectName(), u"frmLogin"_s);
        QCOMPARE(form->windowTitle(), u"frmLogin"_s);
        QCOMPARE(form->size(), QSize(920, 592));
        QCOMPARE(form->dxDockSite1->geometry(), form->rect());

        pb::TabContainerDockSite *tabs = form->dxTabContainerDockSite1;
        // Index 2 is dxDockPanel4 because the tab bar holds three pages, dxDockPanel1,
        // dxDockPanel2 and dxDockPanel4; dxDockPanel3 is not among them.
        QCOMPARE(tabs->activeChildIndex(), 2);
        QCOMPARE(tabs->activeChild(), form->dxDockPanel4);
        QCOMPARE(tabs->tabsPosition(), pb::tpTop);
        QStringList tabTexts;
        for (int i = 0; i < tabs->tabBar()->count(); ++i)
            tabTexts << tabs->tabBar()->tabText(i);
        QCOMPARE(tabTexts, (QStringList{u"dxDockPanel1"_s, u"dxDockPanel2"_s, u"dxDockPanel4"_s}));
        QCOMPARE(tabs->tabBar()->currentIndex(), 2);
        // Only the page in front is visible; the other two tab pages are hidden.
        QVERIFY(form->dxDockPanel4->isVisible());
        QVERIFY(!form->dxDockPanel1->isVisible());
        QVERIFY(!form->dxDockPanel2->isVisible());
        // The tab container keeps its caption bar, naming the page in front.
        QVERIFY(tabs->captionBar() && tabs->captionBar()->isVisible());
        QCOMPARE(tabs->captionBar()->caption(), u"dxDockPanel4"_s);

        // The ticket: embedded in dxDockPanel4 without border, on the panel's
        // client area, aligned to nothing.
        TfrmFutureSingleTradeTest *ticket = frmFutureSingleTradeTest;
        QVERIFY(ticket);
        QCOMPARE(ticket->objectName(), u"frmFutureSingleTradeTest"_s);
        QCOMPARE(ticket->caption(), u"frmFutureSingleTradeTest"_s);
        QCOMPARE(ticket->parent(), form->dxDockPanel4);
        QVERIFY(!ticket->isWindow());
        QVERIFY(ticket->isVisible());
        QCOMPARE(ticket->align(), pb::Align::None);
        QCOMPARE(ticket->borderStyle(), pb::BorderStyle::None);
        const QRect clientArea = form->dxDockPanel4->contentsRect();
        // The size floor keeps the geometry comparison below from passing on a panel that has
        // collapsed to almost nothing.
        QVERIFY(clientArea.width() > 800 && clientArea.height() > 500);
        QCOMPARE(ticket->geometry(), clientArea);
        QCOMPARE(ticket->dataCenter(), frmFutureSingleTradeDataCenter.data());

        // It no longer follows the panel.
        form->resize(1100, 700);
        // Posted layout and resize events are delivered first, so the panel's client area has
        // really changed before the ticket is compared with the old one.
        QApplication::sendPostedEvents();
        QVERIFY(form->dxDockPanel4->contentsRect() != clientArea);
        QCOMPARE(ticket->geometry(), clientArea);

        // Pressed while the window is open, "Login" only brings it to the front.
        QCOMPARE(openLogin(), form);
        // The same ticket pointer and a single live ticket show the second click created nothing.
        QCOMPARE(frmFutureSingleTradeTest.data(), ticket);
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeTest>(), 1);
    }

    void ticketShowsTheDefaultOrder()
    {
        openLogin();
        TfrmFutureSingleTradeTest *ticket = frmFutureSingleTradeTest;
        QVERIFY(ticket);
        // The single record of mdMain, field by field; MarketNo is expected to hold an empty
        // string.
        const QList<QPair<QString, QString>> record = {
            {u"ProductId"_s, u"100"_s},
            {u"ProductName"_s, u"产品1"_s},
            {u"AssetId"_s, u"1001"_s},
            {u"AssetName"_s, u"单元1"_s},
            {u"InterCode"_s, u"000001SZ"_s},
            {u"MarketNo"_s, QString()},
            {u"StockCode"_s, u"000001"_s},
            {u"StockName"_s, u"深发展A"_s},
            {u"InvestType"_s, u"a"_s},
            {u"MM"_s, u"W"_s},
            {u"KP"_s, u"W"_s},
            {u"EntrustDirection"_s, u"W"_s},
            {u"Amount"_s, u"10"_s},
            {u"AmountMax"_s, u"100"_s},
            {u"PriceType"_s, u"1"_s},
            {u"Price"_s, u"100"_s},
        };
        QCOMPARE(ticket->mdMain->RecordCount(), 1);
        for (const auto &[field, value] : record)
            QCOMPARE(ticket->mdMain->value(0, field), value);
        // Of the sixteen fields in the record, the grid shows only these seven, in this order.
        QCOMPARE(ticket->grdMain->headerTexts(), (QStringList{u"ProductId"_s, u"AssetId"_s, u"StockCode"_s, u"MM"_s,
                                                              u"KP"_s, u"Amount"_s, u"Price"_s}));
        // The Price cell's displayed text is not the stored Price of 100, so the display does not
        // simply echo the field value.
        QCOMPARE(ticket->grdMain->cellDisplayText(ticket->erPrice, 0), u"对盘价"_s);
    }

    void dockPanel3LiesBehindTheTabContainer()
    {
        TfrmLogin *form = openLogin();
        pb::TabContainerDockSite *tabs = form->dxTabContainerDockSite1;
        // dxDockPanel3 and dxLayoutDockSite2 are siblings under dxLayoutDockSite1, and both cover
        // the same rectangle.
        QCOMPARE(form->dxDockPanel3->parentWidget(), form->dxLayoutDockSite1);
        QCOMPARE(form->dxLayoutDockSite2->parentWidget(), form->dxLayoutDockSite1);
        QCOMPARE(form->dxDockPanel3->caption(), u"dxDockPanel3"_s);
        // Both fill the site; the tab container is the later child, in front.
        QCOMPARE(tabs->geometry(), form->dxLayoutDockSite1->geometry());
        QCOMPARE(tabs->geometry(), form->dxDockSite1->rect());
        // childAt returns the topmost widget under the point, so a hit test at the form's centre
        // tells which of the overlapping children is in front.
        const QPoint centre = form->rect().center();
        QVERIFY(isInside(form->childAt(centre), tabs));

        // Closing the tab container brings dxDockPanel3 into view.
        tabs->close();
        QApplication::sendPostedEvents();
        QVERIFY(form->dxDockPanel3->isVisible());
        QVERIFY(isInside(form->childAt(centre), form->dxDockPanel3));
        tabs->show();
        QApplication::sendPostedEvents();
        QVERIFY(isInside(form->childAt(centre), tabs));
        // Showing the container again keeps the tab that was active before it was closed.
        QCOMPARE(tabs->activeChild(), form->dxDockPanel4);
    }

    void gridShowsTheRecordsAsColumns()
    {
        TfrmLogin *form = openLogin();
        // For as long as it lives the tester checks every change and read of the model and fails
        // the test through QtTest, including during the grid's reads below.
        QAbstractItemModelTester tester(form->dxMemData1, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList header;
        for (int c = 0; c < form->dxMemData1->columnCount(); ++c)
            header << form->dxMemData1->headerData(c, Qt::Horizontal).toString();
        // Three columns: RecId and two fields named 1 and 2.
        QCOMPARE(header, (QStringList{u"RecId"_s, u"1"_s, u"2"_s}));
        QCOMPARE(form->DataSource1->DataSet(), form->dxMemData1);

        // Index 0 brings dxDockPanel1, which holds the grid, to the front so the grid is visible
        // and laid out.
        form->dxTabContainerDockSite1->setActiveChildIndex(0);
        pb::VerticalGrid *grid = form->cxDBVerticalGrid1;
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->dataSource(), form->DataSource1);
        QCOMPARE(grid->layoutStyle(), pb::VerticalGrid::LayoutStyle::MultiRecord);
        QCOMPARE(grid->headerWidth(), 60);
        QCOMPARE(grid->valueWidth(), 40);
        // The RecId row is bound to RecId but hidden, so the header texts list only the rows for 1
        // and 2.
        QVERIFY(!form->cxDBVerticalGrid1RecId->isVisible());
        QCOMPARE(form->cxDBVerticalGrid1RecId->cell(0)->fieldName(), u"RecId"_s);
        QCOMPARE(grid->headerTexts(), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(grid->geometry(), form->dxDockPanel1->contentsRect());

        const QStringList rows[] = {{u"fda"_s, u"123"_s},
                                    {u"213"_s, u"3424"_s},
                                    {u"42"_s, u"123"_s},
                                    {u"dt4"_s, u"dfa"_s}};
        // All four records are shown, in the store's order.
        QCOMPARE(grid->shownRecords(), (QList<int>{0, 1, 2, 3}));
        // Starting at -1 lets the first column pass the left-to-right check wherever it begins.
        int previousLeft = -1;
        for (int record = 0; record < 4; ++record) {
            QCOMPARE(form->dxMemData1->value(record, u"1"_s), rows[record][0]);
            QCOMPARE(form->dxMemData1->value(record, u"2"_s), rows[record][1]);
            QCOMPARE(grid->cellDisplayText(form->cxDBVerticalGrid1DBEditorRow1, 0, record), rows[record][0]);
            QCOMPARE(grid->cellDisplayText(form->cxDBVerticalGrid1DBEditorRow2, 0, record), rows[record][1]);
            // Side by side, one 40-pixel column per record, right of the headers.
            const QRect area = grid->valueAreaRect(form->cxDBVerticalGrid1DBEditorRow1, record);
            QVERIFY(!area.isEmpty());
            // With a 60-pixel header, record 0 must begin at x 60 or further right; the width is
            // allowed one pixel of slack around 40.
            QVERIFY(area.left() >= 60);
            QVERIFY(qAbs(area.width() - 40) <= 1);
            QVERIFY(area.left() > previousLeft);
            // Both rows of a record share one column, so their value areas start at the same x.
            QCOMPARE(grid->valueAreaRect(form->cxDBVerticalGrid1DBEditorRow2, record).left(), area.left());
            // QRect::right() is left + width - 1, so a column spanning 60 to 99 makes the next one
            // start at 100 or later.
            previousLeft = area.right();
        }
    }

    void standAloneControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size"); // height -1: not stated
        // Positions are relative to the panel's client area; the combo boxes have only their width
        // checked.
        QTest::newRow("cxCheckComboBox1") << u"cxCheckComboBox1"_s << QPoint(80, 40) << QSize(121, -1);
        QTest::newRow("cxLookupComboBox1") << u"cxLookupComboBox1"_s << QPoint(232, 40) << QSize(145, -1);
        QTest::newRow("cxListView1") << u"cxListView1"_s << QPoint(400, 40) << QSize(113, 97);
        QTest::newRow("cxButton1") << u"cxButton1"_s << QPoint(88, 88) << QSize(75, 25);
        QTest::newRow("cxMemo1") << u"cxMemo1"_s << QPoint(16, 136) << QSize(185, 89);
        QTest::newRow("cxListBox1") << u"cxListBox1"_s << QPoint(128, 272) << QSize(121, 97);
    }
    void standAloneControls()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        TfrmLogin *form = openLogin();
        auto *w = child<QWidget>(form->dxDockPanel2, name);
        if (!w)
            return; // child() has failed the test, naming what is missing
        QCOMPARE(w->parentWidget(), form->dxDockPanel2);
        // Measuring from contentsRect means a frame or caption on the panel does not shift the
        // expected coordinates: cxButton1 must lie at origin plus (88, 88).
        const QPoint origin = form->dxDockPanel2->contentsRect().topLeft();
        QCOMPARE(w->pos() - origin, position);
        QCOMPARE(w->width(), size.width());
        if (size.height() >= 0)
            QCOMPARE(w->height(), size.height());
    }

    void standAloneControlsSettingsAndTabOrder()
    {
        TfrmLogin *form = openLogin();
        QCOMPARE(form->cxCheckComboBox1->count(), 2);
        QCOMPARE(form->cxCheckComboBox1->itemText(0), u"1"_s);
        QCOMPARE(form->cxCheckComboBox1->itemText(1), u"2"_s);
        QVERIFY(form->cxCheckComboBox1->checkedItems().isEmpty());
        QCOMPARE(form->cxListView1->count(), 6);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(form->cxListView1->item(i)->text(), QString::number(i + 1));
        // Only the sixth list item carries a sub-item; the fifth has none.
        QCOMPARE(form->cxListView1->subItems(5), QStringList{u"7"_s});
        QVERIFY(form->cxListView1->subItems(4).isEmpty());
        QCOMPARE(form->cxButton1->text(), u"cxButton1"_s);
        QCOMPARE(form->cxMemo1->toPlainText(), u"cxMemo1"_s);
        QCOMPARE(form->cxListBox1->count(), 0);
        QCOMPARE(form->cxListBox1->itemHeight(), 13);

        // Tab order: the six controls in the stated order, whatever inner
        // widgets lie between them in the focus chain.
        const QList<QWidget *> expected = {form->cxCheckComboBox1, form->cxLookupComboBox1, form->cxListView1,
                                           form->cxButton1,        form->cxMemo1,           form->cxListBox1};
        QList<QWidget *> seen;
        QWidget *w = expected.first();
        // The walk starts at the first control and follows nextInFocusChain, recording each
        // expected control the first time it is met; because the focus chain is circular, the
        // 1000-step cap ends the walk when a control is never reached, and the comparison then
        // fails instead of looping forever.
        for (int steps = 0; steps < 1000 && seen.size() < expected.size(); ++steps, w = w->nextInFocusChain())
            if (expected.contains(w) && !seen.contains(w))
                seen << w;
        QCOMPARE(seen, expected);
    }

    void lookupComboBoxShowsAnEmptyTwoColumnList()
    {
        TfrmLogin *form = openLogin();
        pb::LookupComboBox *combo = form->cxLookupComboBox1;
        const pb::LookupComboBoxProperties &p = combo->properties();
        QCOMPARE(p.listSource.data(), form->DataSource1);
        QVERIFY(p.KeyFieldNames.isEmpty());
        QCOMPARE(p.listColumns.size(), 2);
        QVERIFY(!p.isBound());

        // The list source is DataSource1, whose dataset dxMemData1 holds four records, yet the
        // list model has no rows: only its two column headers, taken from fields 1 and 2, come
        // through.
        QAbstractItemModel *list = combo->listModel();
        QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->columnCount(), 2);
        QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), u"1"_s);
        QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), u"2"_s);

        // Index 1 brings dxDockPanel2, which holds the combo box, to the front before the popup is
        // opened.
        form->dxTabContainerDockSite1->setActiveChildIndex(1);
        combo->showPopup();
        QVERIFY(combo->isPopupVisible());
        QCOMPARE(combo->popup()->model()->rowCount(), 0);
        // Down and Return on an empty list select nothing, so the edit value and the text stay
        // empty.
        QTest::keyClick(combo->popup(), Qt::Key_Down);
        QTest::keyClick(combo->popup(), Qt::Key_Return);
        combo->hidePopup();
        QVERIFY(!combo->isPopupVisible());
        QVERIFY(combo->editValue().isEmpty());
        QVERIFY(combo->text().isEmpty());
    }

    void reopeningGivesAFreshTicket()
    {
        TfrmLogin *form = openLogin();
        // A QPointer becomes null when its object is deleted, which lets the test see that closing
        // and reopening destroyed the first ticket and its data center.
        QPointer<TfrmFutureSingleTradeTest> first = frmFutureSingleTradeTest;
        QPointer<TfrmFutureSingleTradeDataCenter> firstCenter = first->dataCenter();
        QVERIFY(first && firstCenter);

        form->close();
        QVERIFY(form->isHidden());
        QCOMPARE(openLogin(), form);
        QVERIFY(form->isVisible());
        QVERIFY(!first);
        QVERIFY(!firstCenter);
        TfrmFutureSingleTradeTest *second = frmFutureSingleTradeTest;
        QVERIFY(second);
        QCOMPARE(second->parent(), form->dxDockPanel4);
        QVERIFY(second->isVisible());
        QCOMPARE(second->geometry(), form->dxDockPanel4->contentsRect());
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeTest>(), 1);
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeDataCenter>(), 1);
        QCOMPARE(second->dataCenter(), frmFutureSingleTradeDataCenter.data());
        // Exactly one ticket under the panel shows that the old one was removed, not merely
        // hidden.
        QCOMPARE(form->dxDockPanel4->findChildren<TfrmFutureSingleTradeTest *>().size(), 1);
    }

    void failedTicketIsReportedBare()
    {
        // The recorder takes the dialog's kind and text instead of showing a modal box, so the
        // test neither blocks nor needs a user.
        DialogRecorder dialogs;
        TfrmLogin *form = openLogin();
        QVERIFY(frmFutureSingleTradeTest);
        form->close();
        // The creation hook is swapped only after the close, so the next showing uses it; the
        // saved original is put back later for the retry.
        const auto createNormally = form->createTestTicket;
        form->createTestTicket = [](QWidget *) -> TfrmFutureSingleTradeTest * { throw pb::Error(u"boom"_s); };
        openLogin();
        // One message dialog carrying exactly the error's text, while the window still shows, now
        // with no ticket at all.
        QCOMPARE(dialogs.dialogs.size(), 1);
        QCOMPARE(dialogs.dialogs.first().first, pb::DialogKind::Message);
        QCOMPARE(dialogs.dialogs.first().second, u"boom"_s);
        QVERIFY(form->isVisible());
        QVERIFY(!frmFutureSingleTradeTest);
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeTest>(), 0);

        // The next showing tries again.
        form->close();
        form->createTestTicket = createNormally;
        openLogin();
        // Still one dialog: the retry with the normal hook raised nothing new and made a ticket on
        // dxDockPanel4.
        QCOMPARE(dialogs.dialogs.size(), 1);
        QVERIFY(frmFutureSingleTradeTest);
        QCOMPARE(frmFutureSingleTradeTest->parent(), form->dxDockPanel4);
    }

    void quickWorkerPressesAllFinish()
    {
        TfrmLogin *form = openLogin();
        // Index 1 brings dxDockPanel2, where cxButton1 lies, to the front.
        form->dxTabContainerDockSite1->setActiveChildIndex(1);
        for (int i = 0; i < 20; ++i)
            form->cxButton1->click();
        // None can end before the UI thread runs its step: they are given time
        // to, while the UI thread runs nothing. (Counting live workers proves
        // nothing here: they are released by the event loop either way.)
        QTest::qSleep(200);
        // qSleep blocks without processing events, so after 200 ms all twenty workers are still
        // both waiting and alive.
        QCOMPARE(TTestThread::waitingCount(), 20);
        QCOMPARE(TTestThread::liveCount(), 20);
        // Once the UI thread runs the steps, every one ends and is released.
        QTRY_COMPARE(TTestThread::waitingCount(), 0);
        // Workers are released only after they end, so liveCount is polled after waitingCount has
        // reached zero.
        QTRY_COMPARE(TTestThread::liveCount(), 0);
        QVERIFY(form->isVisible());
    }

    void thousandShowingsLeaveNothingBehind()
    {
        TfrmLogin *form = openLogin();
        // One close and reopen before taking the baseline, plus flushing deferred deletions, makes
        // the counts describe a reshowing rather than the very first showing.
        form->close();
        openLogin();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const int tickets = liveWidgets<TfrmFutureSingleTradeTest>();
        const int centers = liveWidgets<TfrmFutureSingleTradeDataCenter>();
        const int topLevels = topLevelCount();
        const int widgets = int(QApplication::allWidgets().size());
        QCOMPARE(tickets, 1);
        QCOMPARE(centers, 1);
        // The ticket of the baseline showing; it must be gone after the loop.
        const QPointer<TfrmFutureSingleTradeTest> earlier = frmFutureSingleTradeTest.data();
        {
            const QuietRaise quiet;
            for (int i = 0; i < 1000; ++i) {
                form->close();
                openLogin();
            }
        }
        QVERIFY(!earlier);
        QVERIFY(frmFutureSingleTradeTest);
        // Deletions deferred during the loop are flushed so the counts are compared in the same
        // state as the baseline.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeTest>(), tickets);
        QCOMPARE(liveWidgets<TfrmFutureSingleTradeDataCenter>(), centers);
        // Top-level and overall widget counts equal the baseline, so a thousand showings left no
        // widget behind.
        QCOMPARE(topLevelCount(), topLevels);
        QCOMPARE(int(QApplication::allWidgets().size()), widgets);
        // The window itself is reused on every showing and never replaced.
        QCOMPARE(frmLogin.data(), form);
    }
};

// Run as a child process: the real start-up, then the launcher is closed at
// once while the workers wait for the UI thread.
static int runWorkersAtExitChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The single-shot timer fires only once an event loop runs, which here happens inside startUp,
    // so the clicks reach a launcher that has fully started.
    QTimer::singleShot(100, &app, [] {
        frmMain->btnLogin->click();
        for (int i = 0; i < 5; ++i)
            frmLogin->cxButton1->click();
        std::printf("waiting workers: %d\n", TTestThread::liveCount());
        // The count is flushed at once so it reaches the parent's pipe before the launcher is
        // closed.
        std::fflush(stdout);
        frmMain->close();
    });
    // startUp's return value becomes the child's exit code, which the parent expects to be 0.
    const int code = pbdesk::startUp(app);
    // Printed after startUp has returned, the count shows how many workers were still registered
    // once the event loop had ended.
    std::printf("workers left: %d\n", TTestThread::liveCount());
    return code;
}

class tst_LoginExit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closingTheLauncherWhileWorkersWaitEndsWithZero()
    {
        // runSelf starts this executable again with the flag, which main pairs with
        // runWorkersAtExitChild.
        const ChildRun child = runSelf(u"--workers-at-exit"_s);
        QCOMPARE(child.status, QProcess::NormalExit);
        QCOMPARE(child.exitCode, 0);
        // The child's output serves as the failure message, so a mismatch shows everything the
        // child printed.
        QVERIFY2(child.out.contains("waiting workers: 5"), child.out.constData());
        // Each ran its step, ended and was released before the process ended.
        QVERIFY2(child.out.contains("workers left: 0"), child.out.constData());
    }
};

int main(int argc, char **argv)
{
    // The table pairs --workers-at-exit with the child entry point; the lambda runs both test
    // objects one after the other, and OR-ing their statuses makes the result nonzero when either
    // fails.
    return testMain(argc, argv, {{"--workers-at-exit", runWorkersAtExitChild}}, [](int testArgc, char **testArgv) {
        tst_LoginWindow window;
        tst_LoginExit exit;
        const int status = QTest::qExec(&window, testArgc, testArgv);
        return status | QTest::qExec(&exit, testArgc, testArgv);
    });
}

#include "tst_loginwindow.moc"
