// The futures single-trade workspace as the operator arranges it: the panel
// menu on its captions, panels brought back, the layout with the entrust
// grids' columns saved, restored, reset and opened with, and every kind of bad
// saved file reported in the PB workspace's status bar.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "forms/common/DockingLook.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/LayoutKeeper.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/Ribbon.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

using Workspace = TfrmFutureSingleTradeMain;

// Object names of the seven dock panels, in the order each panel menu lists them; kPanelCaptions
// holds their captions at the same indexes, and the menu test expects each menu to hold
// kPanelNames followed by kCommands.
const QStringList kPanelNames = {u"pnlFund"_s,   u"pnlHq"_s,      u"pnlOrder"_s, u"pnlPosition"_s,
                                 u"pnlUndeal"_s, u"pnlEntrust"_s, u"pnlDeal"_s};
// Caption of the panel at the same index in kPanelNames; the menu test compares the text of action
// i with entry i.
const QStringList kPanelCaptions = {u"Fund"_s,   u"Hq"_s,      u"Order"_s, u"Position"_s,
                                    u"Undeal"_s, u"Entrust"_s, u"Deal"_s};
// The three layout commands that follow the panel entries in every panel menu; actionNames drops
// separators, so none appear between them.
const QStringList kCommands = {u"actSaveLayout"_s, u"actRestoreLayout"_s, u"actResetLayout"_s};

// Start-up, the PB workspace shown, its "FutureSingleTrade" button clicked.
// The PB window takes a desk-sized screen rather than the test screen's 800 x 600,
// so that every band of the workspace has room.
Workspace *openThroughPb()
{
    // Builds the start-up forms afresh each time; the workspace global is read only after the
    // button has been triggered, so the caller gets whatever that trigger left in it.
    pbdesk::createStartupForms();
    // The window state is cleared before resizing, so that resize sets the size rather than a
    // maximised state overriding it.
    frmPb->setWindowState(Qt::WindowNoState);
    frmPb->resize(1600, 1000);
    frmPb->show();
    frmPb->btnFutureSingleTrade->trigger();
    return frmFutureSingleTradeMain;
}

// The program ends and starts again.
Workspace *restartAndOpen()
{
    // Tears down the start-up forms so the next open reads the layout file anew, as a real restart
    // would; the file itself is not touched.
    pbdesk::destroyStartupForms();
    return openThroughPb();
}

QString statusLine()
{
    // The message the PB window's status bar currently shows; an empty string when nothing has
    // been said.
    return frmPb->rsbMain->currentMessage();
}

QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    // Maps the widget's top-left corner into the ancestor's coordinates and keeps the widget's own
    // size, so rectangles compare independently of where the window sits on screen.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

QMap<QString, QRect> shownPanelRects(const Workspace *w)
{
    // Closed panels are left out of the map entirely. A floating panel is recorded by its floating
    // window's geometry, and a docked one relative to the dock site.
    QMap<QString, QRect> rects;
    for (const QString &name : kPanelNames) {
        // findChild searches recursively, so it also finds panels that are pages of a tab
        // container.
        const auto *p = w->dxDockSite1->findChild<pb::DockPanel *>(name);
        if (p->isVisible())
            rects.insert(name, p->isFloating() ? p->floatingWindow()->geometry() : rectIn(p, w->dxDockSite1));
    }
    return rects;
}

// Right-clicks the widget as the operator does; the menu that opened.
QMenu *rightClick(QWidget *widget, QPoint pos)
{
    // Builds the context-menu event that a mouse right-click would send, with both the local and
    // the global position, and delivers it synchronously.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    // Null when the widget opened no popup, or opened one that is not a QMenu.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QMenu *panelMenuOn(pb::DockPanel *panel)
{
    pb::DockCaptionBar *bar = panel->captionBar();
    // Returns null for a panel without a visible caption bar, such as a tab page, and callers then
    // right-click its tab instead; the click point is 30 pixels in and vertically centred on the
    // bar.
    return bar && bar->isVisible() ? rightClick(bar, QPoint(30, bar->height() / 2)) : nullptr;
}

// Chooses the menu command named name from the menu of the Fund caption.
void command(Workspace *w, const QString &name)
{
    // Every command goes through the Fund caption's menu, so Fund must be shown with its caption
    // whenever this is called.
    QMenu *menu = panelMenuOn(w->pnlFund);
    QVERIFY(menu);
    QAction *action = menu->findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name));
    // A disabled command would silently do nothing, so it counts as a failure here instead of
    // being triggered.
    QVERIFY(action->isEnabled());
    action->trigger();
    // The menu is closed after the trigger, so no popup is left to catch the next right-click or
    // to be found by cleanupTest.
    menu->close();
}

QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    const auto actions = menu->actions();
    // Separators are skipped, so the names compare directly with kPanelNames + kCommands.
    for (const QAction *a : actions)
        if (!a->isSeparator())
            names << a->objectName();
    return names;
}

QHeaderView *header(pb::Grid *grid)
{
    return grid->tableView()->horizontalHeader();
}

// Logical index of a grid column by name.
int columnIndex(const pb::GridTableView *view, const QString &name)
{
    // Matches on the column's object name and returns its logical index; returns -1 when no column
    // has that name.
    for (int i = 0; i < view->columnCount(); ++i)
        if (view->column(i)->objectName() == name)
            return i;
    return -1;
}

bool fundColumnHidden()
{
    // True when the Fund grid hides its fund-id column, one of the two columns that
    // saveOperatorLayout hides.
    return header(frmFutureSingleTradeFund->grdMain)
        ->isSectionHidden(columnIndex(frmFutureSingleTradeFund->gvMain, u"gvMainL_FUND_ID"_s));
}

bool dealColumnHidden()
{
    // True when the Deal grid hides its date column, the other column that saveOperatorLayout
    // hides.
    return header(frmFutureSingleTradeDeal->grdMain)
        ->isSectionHidden(columnIndex(frmFutureSingleTradeDeal->gvMain, u"gvMainL_DATE"_s));
}

void removeLayoutFile()
{
    // Deletes the desk layout file, so a test starts as if nothing had ever been saved.
    removeSettingsFile(pbdesk::deskLayoutFile());
}

} // namespace

// Every test opens the workspace through the PB window and works on the global start-up forms; the
// cleanup tears those forms down again after each test.
class tst_WorkspaceLayout : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    // Filled by saveOperatorLayout before any change is made; badSavedFile compares against it
    // whenever the saved panels are rejected.
    QMap<QString, QRect> m_design; // the panels as designed, at the PB window's size

    // The operator's layout that the bad-file cases spoil: Hq closed, Deal
    // floating, a column hidden in Fund and in Deal; saved, then the program
    // ends.
    void saveOperatorLayout();

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        // The file is removed before the dialog recorder starts, so no test sees a file that an
        // earlier test left behind.
        removeLayoutFile();
        dialogs = std::make_unique<DialogRecorder>();
    }
    void cleanupTest() override
    {
        // A menu left open by a failed check would stay the active popup and catch the next test's
        // events, so it is closed first.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The texts are copied before the recorder is destroyed, and the check comes last, so the
        // forms and the file are gone even when it fails.
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        pbdesk::destroyStartupForms();
        removeLayoutFile();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The tests delete and write the desk layout file, so they refuse to run unless Qt's test
        // mode puts the config location under a .qttest directory rather than in a real user's
        // settings.
        QVERIFY(QStandardPaths::isTestModeEnabled());
        QVERIFY2(pbdesk::deskLayoutFile().startsWith(
                     QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
                 qPrintable(pbdesk::deskLayoutFile()));
        QVERIFY2(pbdesk::deskLayoutFile().contains(u"/.qttest/"_s), qPrintable(pbdesk::deskLayoutFile()));
    }

    void menuOnEveryCaptionAndTabListsThePanels();
    void panelClosedByItsButtonComesBack_data();
    void panelClosedByItsButtonComesBack();
    void saveResetRestoreRoundTrip();
    void opensWithTheSavedLayout();
    void badSavedFile_data();
    void badSavedFile();
};

void tst_WorkspaceLayout::menuOnEveryCaptionAndTabListsThePanels()
{
    Workspace *w = openThroughPb();
    QVERIFY(w);
    QCOMPARE(statusLine(), QString()); // nothing saved: nothing said
    for (const QString &name : kPanelNames) {
        auto *p = w->dxDockSite1->findChild<pb::DockPanel *>(name);
        QMenu *menu = nullptr;
        // Panels with a visible caption are right-clicked on it; any other panel must be a page of
        // a TabContainerDockSite, and its tab is right-clicked instead.
        if (p->captionBar() && p->captionBar()->isVisible()) {
            menu = panelMenuOn(p);
        } else { // a tab page: its tab stands for its caption
            auto *tabs = qobject_cast<pb::TabContainerDockSite *>(p->parentNode());
            QVERIFY2(tabs, qPrintable(name));
            // The panel's tab index is its position among the container's dock children.
            const int tab = int(tabs->dockChildren().indexOf(p));
            menu = rightClick(tabs->tabBar(), tabs->tabBar()->tabRect(tab).center());
        }
        QVERIFY2(menu, qPrintable(name));
        // Whichever panel the menu opens on, it lists all seven panels and then the three
        // commands.
        QCOMPARE(actionNames(menu), kPanelNames + kCommands);
        for (qsizetype i = 0; i < kPanelNames.size(); ++i) {
            QAction *a = menu->findChild<QAction *>(kPanelNames[i]);
            QCOMPARE(a->text(), kPanelCaptions[i]);
            // On a first start every panel is shown, so every panel entry is checked.
            QVERIFY(a->isChecked());
        }
        // initTest removed the layout file, so with nothing saved Restore is disabled.
        QVERIFY(!menu->findChild<QAction *>(u"actRestoreLayout"_s)->isEnabled());
        menu->close();
    }
}

void tst_WorkspaceLayout::panelClosedByItsButtonComesBack_data()
{
    QTest::addColumn<QString>("name");
    // Only these five panels are closed through a button on their caption; Undeal and Entrust, the
    // pages that the round-trip test switches between in the tab container, are not among the
    // rows.
    for (const QString &name : {u"pnlFund"_s, u"pnlHq"_s, u"pnlOrder"_s, u"pnlPosition"_s, u"pnlDeal"_s})
        QTest::newRow(qPrintable(name)) << name;
}

void tst_WorkspaceLayout::panelClosedByItsButtonComesBack()
{
    QFETCH(QString, name);
    Workspace *w = openThroughPb();
    auto *p = w->dxDockSite1->findChild<pb::DockPanel *>(name);
    // The panel's form is looked for among its direct children only.
    QWidget *view = p->findChild<pb::Form *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(view);
    // Taken before the close, so the test can check that bringing the panel back returns every
    // shown panel to exactly where it was.
    const QMap<QString, QRect> before = shownPanelRects(w);
    QTest::mouseClick(p->captionBar()->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    QVERIFY(!p->isVisible());

    // With Fund closed, its caption menu is gone, so Fund is brought back through Hq's menu and
    // every other panel through Fund's.
    QMenu *menu = panelMenuOn(name == u"pnlFund"_s ? w->pnlHq : w->pnlFund);
    QVERIFY(menu);
    QAction *a = menu->findChild<QAction *>(name);
    // The closed panel's entry is unchecked, and triggering it reopens the panel.
    QVERIFY(!a->isChecked());
    a->trigger();
    menu->close();
    QVERIFY(p->isVisible());
    QVERIFY(view->isVisible());
    // The form fills the panel's contents rectangle again once the panel is back.
    QCOMPARE(view->geometry(), p->contentsRect());
    QCOMPARE(shownPanelRects(w), before);
}

void tst_WorkspaceLayout::saveResetRestoreRoundTrip()
{
    Workspace *w = openThroughPb();
    // The design as first opened: the panel rectangles and the Fund grid's column state, which a
    // reset must reproduce.
    const QMap<QString, QRect> design = shownPanelRects(w);
    const QVariantMap fundDesign = frmFutureSingleTradeFund->grdMain->columnState(frmFutureSingleTradeFund->gvMain);
    auto *tabs = w->dxDockSite1->findChild<pb::TabContainerDockSite *>(u"dxTabContainerDockSite1"_s);

    // The operator's own arrangement.
    QTest::mouseClick(w->pnlHq->captionBar()->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    QTest::mouseClick(w->pnlDeal->captionBar()->findChild<QToolButton *>(u"btnFloat"_s), Qt::LeftButton);
    QVERIFY(w->pnlDeal->isFloating());
    w->pnlDeal->floatingWindow()->setGeometry(120, 110, 420, 260);
    // Clicks the second tab, making Entrust the container's active page in place of the designed
    // Undeal.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(tabs->activeChild(), w->pnlEntrust);
    pb::Grid *fund = frmFutureSingleTradeFund->grdMain;
    header(fund)->setSectionHidden(columnIndex(frmFutureSingleTradeFund->gvMain, u"gvMainL_FUND_ID"_s), true);
    // Moves the column at visual position 3 to the front, then widens logical column 2 to 200
    // pixels.
    header(fund)->moveSection(3, 0);
    header(fund)->resizeSection(2, 200);
    pb::Grid *deal = frmFutureSingleTradeDeal->grdMain;
    // Sorts Deal descending on column 1, so a reset can be seen to clear the sort.
    header(deal)->setSortIndicator(1, Qt::DescendingOrder);
    // The operator's arrangement, captured before saving, which a restore must reproduce exactly.
    const QMap<QString, QRect> chosen = shownPanelRects(w);
    const QVariantMap fundChosen = fund->columnState(frmFutureSingleTradeFund->gvMain);
    const QVariantMap dealChosen = deal->columnState(frmFutureSingleTradeDeal->gvMain);

    command(w, u"actSaveLayout"_s);
    QCOMPARE(statusLine(), u"Layout saved."_s);
    QVERIFY(QFileInfo(pbdesk::deskLayoutFile()).isFile());

    command(w, u"actResetLayout"_s);
    // Only the start of the reset message is fixed, so startsWith is used.
    QVERIFY(statusLine().startsWith(u"Layout reset to its design"_s));
    QCOMPARE(shownPanelRects(w), design);
    QVERIFY(!w->pnlDeal->isFloating());
    // Reset brings the designed active page, Undeal, back to the front.
    QCOMPARE(tabs->activeChild(), w->pnlUndeal);
    QCOMPARE(fund->columnState(frmFutureSingleTradeFund->gvMain), fundDesign);
    // A sort indicator section of -1 means no sort, so reset cleared the sort on Deal.
    QCOMPARE(header(deal)->sortIndicatorSection(), -1);

    command(w, u"actRestoreLayout"_s);
    QCOMPARE(statusLine(), u"Saved layout restored."_s);
    // Restore brings back the saved rectangles with Hq closed and Deal floating, the active tab,
    // and both grids' hidden, moved, resized and sorted columns.
    QCOMPARE(shownPanelRects(w), chosen);
    QCOMPARE(tabs->activeChild(), w->pnlEntrust);
    QCOMPARE(fund->columnState(frmFutureSingleTradeFund->gvMain), fundChosen);
    QCOMPARE(deal->columnState(frmFutureSingleTradeDeal->gvMain), dealChosen);

    // The Hq panel comes back through the menu, as it was before it closed.
    QMenu *menu = panelMenuOn(w->pnlFund);
    QVERIFY(menu);
    menu->findChild<QAction *>(u"pnlHq"_s)->trigger();
    menu->close();
    QVERIFY(w->pnlHq->isVisible());
    // Hq was closed at save time, yet once reopened it takes its designed rectangle.
    QCOMPARE(rectIn(w->pnlHq, w->dxDockSite1), design.value(u"pnlHq"_s));
}

void tst_WorkspaceLayout::saveOperatorLayout()
{
    Workspace *w = openThroughPb();
    // The design is captured at the same PB window size as every later open, so badSavedFile can
    // compare rectangles with it directly.
    m_design = shownPanelRects(w);
    w->pnlHq->close();
    QVERIFY(w->pnlDeal->makeFloating());
    w->pnlDeal->floatingWindow()->setGeometry(120, 110, 420, 260);
    header(frmFutureSingleTradeFund->grdMain)
        ->setSectionHidden(columnIndex(frmFutureSingleTradeFund->gvMain, u"gvMainL_FUND_ID"_s), true);
    header(frmFutureSingleTradeDeal->grdMain)
        ->setSectionHidden(columnIndex(frmFutureSingleTradeDeal->gvMain, u"gvMainL_DATE"_s), true);
    // Saves through the workspace's layout keeper without the menu, then destroys the forms so the
    // next open must read the file.
    QVERIFY(w->layoutKeeper->saveLayout());
    pbdesk::destroyStartupForms();
}

void tst_WorkspaceLayout::opensWithTheSavedLayout()
{
    saveOperatorLayout();
    Workspace *w = openThroughPb();
    // isClosed reports the closed state read from the file, separately from whether the panel is
    // visible.
    QVERIFY(w->pnlHq->isClosed());
    QVERIFY(!w->pnlHq->isVisible());
    QVERIFY(w->pnlDeal->isFloating());
    QVERIFY(w->pnlDeal->floatingWindow()->isVisible());
    QCOMPARE(w->pnlDeal->floatingWindow()->geometry(), QRect(120, 110, 420, 260));
    QVERIFY(fundColumnHidden());
    QVERIFY(dealColumnHidden());
    QCOMPARE(statusLine(), QString()); // all of it applied: nothing to say

    // Reset returns to the design; the next start still opens with the saved layout.
    command(w, u"actResetLayout"_s);
    QVERIFY(w->pnlHq->isVisible());
    QVERIFY(!w->pnlDeal->isFloating());
    QVERIFY(!fundColumnHidden());
    // Hq closed and the Fund column hidden again after the restart show that the reset left the
    // file unchanged.
    w = restartAndOpen();
    QVERIFY(w->pnlHq->isClosed());
    QVERIFY(fundColumnHidden());
}

void tst_WorkspaceLayout::badSavedFile_data()
{
    QTest::addColumn<QString>("key");    // under the workspace's group; "!folder", "!garbage", "!none": the whole file
    QTest::addColumn<QVariant>("value"); // invalid: the key or group removed
    QTest::addColumn<bool>("panels");    // the saved panels applied
    QTest::addColumn<bool>("dealColumns"); // Deal's saved columns applied
    QTest::addColumn<bool>("fundColumns");
    QTest::addColumn<QString>("message"); // a part of the status line; empty: none

    const QVariant none;
    // With no file, nothing is applied and nothing is said; every other row expects one line
    // naming what was wrong.
    QTest::newRow("no saved file") << u"!none"_s << none << false << false << false << QString();
    // A directory at the file's path and a file that is not settings text both reject the whole
    // file, so the panels and both grids stay as designed.
    QTest::newRow("unreadable") << u"!folder"_s << none << false << false << false << u"cannot be read"_s;
    QTest::newRow("not a settings file") << u"!garbage"_s << none << false << false << false << u"cannot be read"_s;
    // A version value of 2 rejects the whole file in the same way.
    QTest::newRow("another version") << u"version"_s << QVariant(2) << false << false << false
                                     << u"written by another version"_s;
    // A fault under the docking group rejects only the saved panels; both grids still take their
    // saved columns, and the message names the panel at fault.
    QTest::newRow("unknown panel") << u"docking/pnlGhost/extent"_s << QVariant(10) << false << true << true
                                   << u"the panels (it names pnlGhost, which this window does not have)"_s;
    QTest::newRow("panel missing") << u"docking/pnlFund"_s << none << false << true << true
                                   << u"it does not mention pnlFund"_s;
    QTest::newRow("impossible extent") << u"docking/pnlFund/extent"_s << QVariant(-80) << false << true << true
                                       << u"pnlFund has an impossible size"_s;
    QTest::newRow("window off every screen") << u"docking/pnlDeal/window/x"_s << QVariant(30000) << false << true
                                             << true << u"the floating window of pnlDeal lies off every screen"_s;
    // A fault in one view's columns drops only that view's saved columns; the panels and the other
    // grid still take the saved state.
    QTest::newRow("unknown column") << u"DealColumns/widths/gvMainGHOST"_s << QVariant(80) << true << false << true
                                    << u"the columns of Deal (it names column gvMainGHOST"_s;
    // The '*' value is expanded by badSavedFile into the names of every column of the view.
    QTest::newRow("every column hidden") << u"FundColumns/hidden"_s << QVariant(u"*"_s) << true << true << false
                                         << u"the columns of Fund (it hides every column)"_s;
    QTest::newRow("columns of a view gone")
        << u"FundColumns"_s << none << true << true << false << u"the columns of Fund (not saved)"_s;
    // An unknown group is reported, but everything else in the file is applied.
    QTest::newRow("a part of no window") << u"Extra/value"_s << QVariant(1) << true << true << true
                                         << u"Extra (not part of this window)"_s;
}

void tst_WorkspaceLayout::badSavedFile()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, panels);
    QFETCH(bool, dealColumns);
    QFETCH(bool, fundColumns);
    QFETCH(QString, message);

    // Each row starts from the same saved operator layout and then spoils one part of it.
    saveOperatorLayout();
    // Keys starting with '!' act on the whole file: it is removed, and then either left absent,
    // replaced by a directory, or replaced by text that is not settings syntax.
    if (key.startsWith(u'!')) {
        removeLayoutFile();
        if (key == u"!folder"_s) {
            QVERIFY(QDir().mkpath(pbdesk::deskLayoutFile()));
        } else if (key == u"!garbage"_s) {
            QFile file(pbdesk::deskLayoutFile());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x01\x02 not settings\n[[[\nno equals sign\n");
        }
    } else {
        // Edits the saved file in place, inside the workspace's group, so each row's key is
        // relative to that group.
        QSettings settings(pbdesk::deskLayoutFile(), QSettings::IniFormat);
        settings.beginGroup(u"FutureSingleTrade"_s);
        if (value == QVariant(u"*"_s)) { // every column of the view
            QStringList all;
            // Each field name from entrustFieldNames is prefixed with gvMain, and dcolChk is
            // added, giving one string list of hidden columns.
            for (const QString &field : entrustFieldNames())
                all << u"gvMain"_s + field;
            value = QStringList(all << u"dcolChk"_s);
        }
        // A valid value is written under the key; an invalid one removes the key along with any
        // keys beneath it, so a group name removes the whole group.
        if (value.isValid())
            settings.setValue(key, value);
        else
            settings.remove(key);
    }

    Workspace *w = openThroughPb();
    QVERIFY(w);
    // Applied panels means Hq is closed and Deal floats; rejected panels means neither, and then
    // every shown rectangle must equal the design.
    QCOMPARE(w->pnlHq->isClosed(), panels);
    QCOMPARE(w->pnlDeal->isFloating(), panels);
    if (!panels) // never half applied: all of the design
        QCOMPARE(shownPanelRects(w), m_design);
    QCOMPARE(dealColumnHidden(), dealColumns);
    QCOMPARE(fundColumnHidden(), fundColumns);
    const QString line = statusLine();
    if (message.isEmpty())
        QCOMPARE(line, QString());
    else
        QVERIFY2(line.contains(message) && !line.contains(u'\n'), qPrintable(line));
}

QTEST_MAIN(tst_WorkspaceLayout)
#include "tst_workspacelayout.moc"
