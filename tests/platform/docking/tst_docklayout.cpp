// What the operator does with a dock tree's panels beyond closing and
// floating: the panel menu that brings closed panels back, and the layout
// saved as a map, restored whole or not at all, and reset to the design.

#include "testsupport.h"

#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockLayout.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/kernel/Align.h"
#include "platform/kernel/LayoutKeeper.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = pb::DockNodeKind;

namespace {

// A strip along the top, then a row of two panels over a tab group of two
// pages; the tab group lies over an empty layout site, the free area.
const pb::DockNodeSpec kTree[] = {
    {u"site", Kind::Site, {}, pb::dtNone, 0, 800, 500},
    {u"ldsBody", Kind::LayoutSite, u"site", pb::dtClient, 0, 300, 200},
    {u"ldsFree", Kind::LayoutSite, u"ldsBody", pb::dtClient, 0, 300, 200},
    {u"tabs", Kind::TabContainer, u"ldsBody", pb::dtClient, 0, 300, 140, {}, 0, false},
    {u"pnlPage1", Kind::Panel, u"tabs", pb::dtClient, 0, 300, 140, u"Page1"},
    {u"pnlPage2", Kind::Panel, u"tabs", pb::dtClient, 0, 300, 140, u"Page2"},
    {u"row", Kind::HorizContainer, u"ldsBody", pb::dtTop, 200, 800, 200},
    {u"pnlLeft", Kind::Panel, u"row", pb::dtLeft, 300, 300, 200, u"Left"},
    {u"pnlRight", Kind::Panel, u"row", pb::dtLeft, 500, 500, 200, u"Right"},
    {u"pnlTop", Kind::Panel, u"site", pb::dtTop, 100, 185, 100, u"Top"},
};

// The order panels() gives and the panel menu lists: top to bottom, then left to right, so the Top
// strip comes first and the two pages come last, though the tree declares the pages before the
// row.
const QStringList kPanelsOnScreen = {u"pnlTop"_s, u"pnlLeft"_s, u"pnlRight"_s, u"pnlPage1"_s, u"pnlPage2"_s};

// A tree of its own, hosted in a panel of the other as a workspace is in a
// page of the PB window.
const pb::DockNodeSpec kInnerTree[] = {
    {u"innerSite", Kind::Site, {}, pb::dtNone, 0, 400, 180},
    {u"pnlInnerBody", Kind::Panel, u"innerSite", pb::dtClient, 0, 185, 140, u"InnerBody"},
    {u"pnlInnerTop", Kind::Panel, u"innerSite", pb::dtTop, 40, 185, 40, u"InnerTop"},
};

// Collects object names in list order, so two panel lists compare as one QStringList.
QStringList namesOf(const QList<pb::DockPanel *> &panels)
{
    QStringList names;
    for (const pb::DockPanel *p : panels)
        names << p->objectName();
    return names;
}

// The widget's own rectangle in the ancestor's coordinates. Docked panels then compare by where
// they sit in the site, whatever container lies between; ancestor must be one of widget's
// ancestors for mapTo.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Right-clicks widget at pos as the operator does; returns the popup menu
// that opened, if any.
QMenu *rightClick(QWidget *widget, QPoint pos)
{
    // The event is sent synchronously, so a menu that the handler opened as a popup is the active
    // popup when sendEvent returns; when no popup opened, the cast gives nullptr.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// Separators have no name to compare, so they are left out and only named actions are listed.
QStringList actionNames(const QMenu *menu)
{
    QStringList names;
    const auto actions = menu->actions();
    for (const QAction *action : actions)
        if (!action->isSeparator())
            names << action->objectName();
    return names;
}

// The first action with that object name, or nullptr when there is none.
QAction *action(const QMenu *menu, const QString &name)
{
    const auto actions = menu->actions();
    for (QAction *a : actions)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Every test that saves goes through this one file; cleanupTest removes it so a saved layout never
// carries over to the next test.
QString layoutFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/layout.ini"_s;
}

} // namespace

// Each test works on m_host and m_site, which initTest builds from kTree and cleanupTest deletes;
// the tests read panel places as rectangles and the layout as the map pb::saveDockLayout gives.
class tst_DockLayout : public LeftoverCheckedTest {
    Q_OBJECT

    QPointer<QWidget> m_host;
    // A QPointer turns null when the site is destroyed with its host, so it is never left pointing
    // at a freed site.
    QPointer<pb::DockSite> m_site;

    // findChild searches at any depth under the site, so rows, tab groups and pages are all found
    // by name; the result is nullptr when no child has that name or it is not a T.
    template <class T = pb::DockNode>
    T *node(const QString &name) const
    {
        return m_site->findChild<T *>(name);
    }
    pb::DockPanel *panel(const QString &name) const { return node<pb::DockPanel>(name); }
    QMap<QString, QRect> shownPanelRects() const;
    void initTest() override;
    void cleanupTest() override;

private Q_SLOTS:
    void panelsInScreenOrder();
    void menuChecksShownPanels();
    void togglingThroughTheMenu_data();
    void togglingThroughTheMenu();
    void closedFloatingPanelComesBackInItsWindow();
    void panelComesBackWithTheGroupItLiesIn();
    void menuOpensOnCaptionsTabsAndFreeArea_data();
    void menuOpensOnCaptionsTabsAndFreeArea();
    void menuOpensOnFloatingWindowCaption();
    void hostedViewKeepsItsOwnRightClick();
    void layoutCommandsOnlyWithAKeeper();
    void treeInAPanelKeepsToItself();

    void saveRestoreRoundTrip();
    void restoresFromTextAsAFileGivesIt();
    void badState_data();
    void badState();
    void restorePutsPagesBackInDesignOrder();
    void menuCommandsSaveRestoreAndReset();
};

// Only visible panels go in, so closing a panel removes its key. A floating panel gives its
// window's geometry and a docked one gives its place in the site, so moving or resizing any shown
// panel changes the map. The map is keyed by name, so comparisons do not depend on list order.
QMap<QString, QRect> tst_DockLayout::shownPanelRects() const
{
    QMap<QString, QRect> rects;
    const QList<pb::DockPanel *> panels = m_site->panels();
    for (const pb::DockPanel *p : panels)
        if (p->isVisible())
            rects.insert(p->objectName(), p->isFloating() ? p->floatingWindow()->geometry() : rectIn(p, m_site));
    return rects;
}

// The 800 by 500 host matches the site's size in kTree. The test waits until the window is exposed
// so that sizes and visibility are real before any test reads rectangles.
void tst_DockLayout::initTest()
{
    m_host = new QWidget;
    m_host->resize(800, 500);
    auto *manager = new pb::DockingManager(m_host, u"dmMain"_s);
    m_site = pb::buildDockTree(m_host, kTree, manager);
    pb::setAlign(m_site, pb::Align::Client);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
}

// A menu a test left open is closed before the host goes, so it does not stay the active popup for
// the next test.
void tst_DockLayout::cleanupTest()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    delete m_host;
    QFile::remove(layoutFile());
}

// The list is built inline here rather than through namesOf, and it is built twice: once as
// designed, and again after one panel floats and one closes.
void tst_DockLayout::panelsInScreenOrder()
{
    QStringList names;
    for (const pb::DockPanel *p : m_site->panels())
        names << p->objectName();
    QCOMPARE(names, kPanelsOnScreen);
    // Floating and closed panels keep their place in the list.
    QVERIFY(panel(u"pnlLeft"_s)->makeFloating());
    panel(u"pnlPage1"_s)->close();
    names.clear();
    for (const pb::DockPanel *p : m_site->panels())
        names << p->objectName();
    QCOMPARE(names, kPanelsOnScreen);
}

// Action texts are the panel captions, and a check mark means shown. Only pnlRight is closed here,
// so it is the only one unchecked.
void tst_DockLayout::menuChecksShownPanels()
{
    panel(u"pnlRight"_s)->close();
    // The menu has no parent, so unique_ptr owns it and deletes it when the test ends.
    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    QCOMPARE(actionNames(menu.get()), kPanelsOnScreen);
    const QStringList captions = {u"Top"_s, u"Left"_s, u"Right"_s, u"Page1"_s, u"Page2"_s};
    for (qsizetype i = 0; i < kPanelsOnScreen.size(); ++i) {
        QAction *a = action(menu.get(), kPanelsOnScreen[i]);
        QCOMPARE(a->text(), captions[i]);
        QVERIFY(a->isCheckable());
        // A page behind another tab is shown to the operator: its tab is there.
        QCOMPARE(a->isChecked(), kPanelsOnScreen[i] != u"pnlRight"_s);
    }
}

// One row for each panel, so every position in the tree, strip, row and page, is toggled.
void tst_DockLayout::togglingThroughTheMenu_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : kPanelsOnScreen)
        QTest::newRow(qPrintable(name)) << name;
}

// Closing and showing a panel through the menu must put the screen back as it was, to the pixel.
void tst_DockLayout::togglingThroughTheMenu()
{
    QFETCH(QString, name);
    pb::DockPanel *p = panel(name);
    auto *tabs = node<pb::TabContainerDockSite>(u"tabs"_s);
    // A page behind another tab is not visible and would be missing from the map, so the closing
    // could not be seen; bringing it to the front first avoids that. For a panel that is not a
    // page, indexOf gives -1.
    tabs->setActiveChildIndex(int(tabs->dockChildren().indexOf(p))); // a page: in front
    const QMap<QString, QRect> before = shownPanelRects();

    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    action(menu.get(), name)->trigger(); // unchecks
    QVERIFY(p->isClosed());
    QVERIFY(!p->isVisible());
    QVERIFY(!pb::DockSite::isPanelShown(p));
    // The others take its space.
    QVERIFY(!shownPanelRects().contains(name));
    // Something else moved or grew, so the panel's space was given away and not left empty.
    QVERIFY(shownPanelRects() != before);

    // A fresh menu is built because the check marks are read when the menu is made; the old menu's
    // state would not show the change.
    menu.reset(m_site->createPanelMenu(nullptr));
    QAction *again = action(menu.get(), name);
    QVERIFY(!again->isChecked());
    again->trigger(); // checks
    QVERIFY(!p->isClosed());
    QVERIFY(p->isVisible());
    // Back where it was, the others as they were.
    QCOMPARE(shownPanelRects(), before);
}

// Closing a panel's floating window counts as closing the panel. Checking it again floats it back
// at the window's last geometry instead of docking it.
void tst_DockLayout::closedFloatingPanelComesBackInItsWindow()
{
    pb::DockPanel *left = panel(u"pnlLeft"_s);
    QVERIFY(left->makeFloating());
    left->floatingWindow()->setGeometry(120, 90, 260, 180);
    QVERIFY(left->floatingWindow()->close());
    QVERIFY(!left->floatingWindow()->isVisible());

    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    QVERIFY(!action(menu.get(), u"pnlLeft"_s)->isChecked());
    action(menu.get(), u"pnlLeft"_s)->trigger();
    QVERIFY(left->isFloating());
    QVERIFY(left->floatingWindow()->isVisible());
    // The geometry set before the close, 120,90 sized 260 by 180, comes back unchanged.
    QCOMPARE(left->floatingWindow()->geometry(), QRect(120, 90, 260, 180));
}

void tst_DockLayout::panelComesBackWithTheGroupItLiesIn()
{
    // The whole tab group floats and its window is closed: its pages are gone
    // from the screen, and checking one brings the group back with it.
    auto *tabs = node<pb::TabContainerDockSite>(u"tabs"_s);
    // The tab group floats as a whole and the pages float with it, so closing its window hides
    // both pages.
    QVERIFY(tabs->makeFloating());
    QVERIFY(tabs->floatingWindow()->close());
    pb::DockPanel *page2 = panel(u"pnlPage2"_s);
    QVERIFY(!pb::DockSite::isPanelShown(page2));
    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    QVERIFY(!action(menu.get(), u"pnlPage1"_s)->isChecked());
    QVERIFY(!action(menu.get(), u"pnlPage2"_s)->isChecked());

    action(menu.get(), u"pnlPage2"_s)->trigger();
    QVERIFY(pb::DockSite::isPanelShown(page2));
    QVERIFY(tabs->floatingWindow()->isVisible());
    // The page that was checked comes to the front, even though Page1 was in front before.
    QCOMPARE(tabs->activeChild(), page2);
    QVERIFY(page2->isVisible());
}

// Places where a right-click must open the panel menu: a docked caption, a button on it, a tab, a
// panel with no view, and the free area.
void tst_DockLayout::menuOpensOnCaptionsTabsAndFreeArea_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("caption bar") << u"caption"_s;
    QTest::newRow("caption bar button") << u"button"_s;
    QTest::newRow("tab strip") << u"tabs"_s;
    QTest::newRow("empty panel") << u"panel"_s;
    QTest::newRow("free area") << u"free"_s;
}

void tst_DockLayout::menuOpensOnCaptionsTabsAndFreeArea()
{
    QFETCH(QString, where);
    QWidget *target = nullptr;
    QPoint pos;
    if (where == u"caption"_s) {
        target = panel(u"pnlTop"_s)->captionBar();
        pos = QPoint(20, target->height() / 2);
    } else if (where == u"button"_s) {
        // The close button is a child of the caption bar; a right-click on it opens the same menu.
        target = panel(u"pnlTop"_s)->captionBar()->findChild<QWidget *>(u"btnClose"_s);
        pos = target->rect().center();
    } else if (where == u"tabs"_s) {
        QTabBar *bar = node<pb::TabContainerDockSite>(u"tabs"_s)->tabBar();
        target = bar;
        // The second tab, Page2, which is behind Page1, so clicking a tab that is not in front
        // also works.
        pos = bar->tabRect(1).center();
    } else if (where == u"panel"_s) {
        target = panel(u"pnlLeft"_s);
        // A panel with nothing hosted in it takes the right-click itself.
        pos = target->contentsRect().center();
    } else {
        // With both pages closed the tab group has nothing to show, which leaves the empty layout
        // site under it in view.
        panel(u"pnlPage1"_s)->close();
        panel(u"pnlPage2"_s)->close();
        target = node(u"ldsFree"_s);
        QVERIFY(target->isVisible());
        pos = target->rect().center();
    }
    QVERIFY(target && target->isVisible());
    QMenu *menu = rightClick(target, pos);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), u"panelMenu"_s);
    QCOMPARE(actionNames(menu), kPanelsOnScreen);
    // Closed so the popup does not outlive this row.
    menu->close();
}

// A floating window's own caption bar opens the same menu as the docked ones, listing every panel
// in the tree.
void tst_DockLayout::menuOpensOnFloatingWindowCaption()
{
    pb::DockPanel *right = panel(u"pnlRight"_s);
    QVERIFY(right->makeFloating());
    pb::DockCaptionBar *bar = right->floatingWindow()->captionBar();
    QMenu *menu = rightClick(bar, QPoint(20, bar->height() / 2));
    QVERIFY(menu);
    QCOMPARE(actionNames(menu), kPanelsOnScreen);
    // Unchecking the floating panel closes its window.
    action(menu, u"pnlRight"_s)->trigger();
    menu->close();
    QVERIFY(right->isClosed());
    QVERIFY(!right->floatingWindow()->isVisible());
}

// Only a right-click on the tree's own chrome opens the panel menu; a right-click on a view hosted
// in a panel opens nothing.
void tst_DockLayout::hostedViewKeepsItsOwnRightClick()
{
    auto *view = new QLabel(u"view"_s, panel(u"pnlRight"_s));
    pb::setAlign(view, pb::Align::Client);
    view->show();
    QVERIFY(!rightClick(view, view->rect().center()));
}

// The three layout commands come after the panel entries, and only while a keeper is set.
void tst_DockLayout::layoutCommandsOnlyWithAKeeper()
{
    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    QCOMPARE(actionNames(menu.get()), kPanelsOnScreen);

    pb::LayoutKeeper keeper(nullptr, layoutFile(), u"Tree"_s);
    // The keeper saves the tree's layout as a part named "panels".
    keeper.addPart(pb::dockLayoutPart(m_site, u"panels"_s));
    m_site->setLayoutKeeper(&keeper);
    menu.reset(m_site->createPanelMenu(nullptr));
    const QStringList commands = {u"actSaveLayout"_s, u"actRestoreLayout"_s, u"actResetLayout"_s};
    QCOMPARE(actionNames(menu.get()), kPanelsOnScreen + commands);
    QCOMPARE(action(menu.get(), u"actSaveLayout"_s)->text(), u"Save layout"_s);
    QCOMPARE(action(menu.get(), u"actRestoreLayout"_s)->text(), u"Restore saved layout"_s);
    QCOMPARE(action(menu.get(), u"actResetLayout"_s)->text(), u"Reset layout"_s);
    // Nothing saved yet: nothing to restore.
    QVERIFY(!action(menu.get(), u"actRestoreLayout"_s)->isEnabled());
    // Cleared before the function ends, so the site is not left holding the stack keeper after it
    // is destroyed.
    m_site->setLayoutKeeper(nullptr);
}

// A tree built inside a panel of another tree has its own panels, its own saved map and its own
// menu, and each tree leaves the other's alone.
void tst_DockLayout::treeInAPanelKeepsToItself()
{
    // The view in the panel holds the tree, as a workspace form does.
    auto *view = new QWidget(panel(u"pnlRight"_s));
    pb::setAlign(view, pb::Align::Client);
    // The inner tree is built without a docking manager.
    pb::DockSite *inner = pb::buildDockTree(view, kInnerTree, nullptr);
    pb::setAlign(inner, pb::Align::Client);
    view->show();
    QCOMPARE(namesOf(m_site->panels()), kPanelsOnScreen);
    // Screen order puts InnerTop before InnerBody, though the spec lists the body first.
    QCOMPARE(namesOf(inner->panels()), (QStringList{u"pnlInnerTop"_s, u"pnlInnerBody"_s}));
    const QVariantMap outer = pb::saveDockLayout(m_site);
    QVERIFY(outer.contains(u"pnlRight"_s));
    QVERIFY(!outer.contains(u"pnlInnerTop"_s));
    // An empty string from restoreDockLayout means the layout was applied; any other text is the
    // reason it was refused.
    QCOMPARE(pb::restoreDockLayout(m_site, outer), QString());
    // Keys come back sorted by name because the map is a QVariantMap, so this is not screen order.
    QCOMPARE(pb::saveDockLayout(inner).keys(), (QStringList{u"pnlInnerBody"_s, u"pnlInnerTop"_s}));

    // Each tree's captions open its own menu.
    auto *innerTop = inner->findChild<pb::DockPanel *>(u"pnlInnerTop"_s);
    QVERIFY(innerTop->captionBar() && innerTop->captionBar()->isVisible());
    QMenu *menu = rightClick(innerTop->captionBar(), QPoint(20, innerTop->captionBar()->height() / 2));
    QVERIFY(menu);
    QCOMPARE(actionNames(menu), (QStringList{u"pnlInnerTop"_s, u"pnlInnerBody"_s}));
    menu->close();
}

// From the design to the operator's layout and back again, both ways; saving right after a restore
// must give the same map, so nothing is lost or added on the way.
void tst_DockLayout::saveRestoreRoundTrip()
{
    const QVariantMap design = pb::saveDockLayout(m_site);
    const QMap<QString, QRect> designRects = shownPanelRects();

    // The operator's layout: a taller top strip, the right panel closed, the
    // left one floating somewhere, the second page in front.
    panel(u"pnlTop"_s)->setExtent(140);
    panel(u"pnlRight"_s)->close();
    QVERIFY(panel(u"pnlLeft"_s)->makeFloating());
    panel(u"pnlLeft"_s)->floatingWindow()->setGeometry(200, 150, 320, 210);
    auto *tabs = node<pb::TabContainerDockSite>(u"tabs"_s);
    tabs->setActiveChildIndex(1);
    // Sizes and places are worked out again, so the rectangles recorded next show the new extent.
    m_site->relayout();
    const QVariantMap saved = pb::saveDockLayout(m_site);
    const QMap<QString, QRect> savedRects = shownPanelRects();
    // The floating flag is saved as a boolean and the front page by its name, not by its index.
    QCOMPARE(saved.value(u"pnlLeft"_s).toMap().value(u"floating"_s), QVariant(true));
    QCOMPARE(saved.value(u"tabs"_s).toMap().value(u"activePage"_s), QVariant(u"pnlPage2"_s));

    QCOMPARE(pb::restoreDockLayout(m_site, design), QString());
    QCOMPARE(shownPanelRects(), designRects);
    QVERIFY(!panel(u"pnlLeft"_s)->isFloating());
    QVERIFY(!panel(u"pnlLeft"_s)->floatingWindow()->isVisible());
    QCOMPARE(tabs->activeChild(), panel(u"pnlPage1"_s));
    QCOMPARE(pb::saveDockLayout(m_site), design);

    QCOMPARE(pb::restoreDockLayout(m_site, saved), QString());
    QCOMPARE(shownPanelRects(), savedRects);
    // The extent of a panel docked at the top is its height.
    QCOMPARE(panel(u"pnlTop"_s)->height(), 140);
    QVERIFY(panel(u"pnlRight"_s)->isClosed());
    QVERIFY(panel(u"pnlLeft"_s)->isFloating());
    QCOMPARE(panel(u"pnlLeft"_s)->floatingWindow()->geometry(), QRect(200, 150, 320, 210));
    QCOMPARE(tabs->activeChild(), panel(u"pnlPage2"_s));
    QCOMPARE(pb::saveDockLayout(m_site), saved);
}

// Values that were saved as numbers and booleans must restore the same when they come back as
// text.
void tst_DockLayout::restoresFromTextAsAFileGivesIt()
{
    panel(u"pnlTop"_s)->setExtent(120);
    panel(u"pnlPage2"_s)->close();
    m_site->relayout();
    const QVariantMap saved = pb::saveDockLayout(m_site);
    const QMap<QString, QRect> savedRects = shownPanelRects();
    // A settings file gives every value back as text.
    QVariantMap asText;
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        QVariantMap entry;
        const QVariantMap values = it.value().toMap();
        for (auto v = values.cbegin(); v != values.cend(); ++v)
            entry.insert(v.key(), v.value().toString());
        asText.insert(it.key(), entry);
    }
    // Taken while the changed layout still holds, so it equals saved. The last check shows that
    // restoring from text gives back the typed values, not strings.
    const QVariantMap design = pb::saveDockLayout(m_site);
    panel(u"pnlTop"_s)->setExtent(100);
    panel(u"pnlPage2"_s)->show();
    m_site->relayout();
    QCOMPARE(pb::restoreDockLayout(m_site, asText), QString());
    QCOMPARE(shownPanelRects(), savedRects);
    QCOMPARE(pb::saveDockLayout(m_site), design);
}

// Each row spoils one part of a good layout in one way. The restore must refuse the whole layout
// and give a reason that contains the message.
void tst_DockLayout::badState_data()
{
    QTest::addColumn<QString>("node");    // whose entry changes
    QTest::addColumn<QString>("key");     // empty: the whole entry
    QTest::addColumn<QVariant>("value");  // invalid: removed
    QTest::addColumn<QString>("message"); // a part of the reason given

    // An invalid QVariant marks an entry or key to remove.
    const QVariant removed;
    QTest::newRow("unknown panel") << u"pnlGhost"_s << QString() << QVariant(QVariantMap{{u"extent"_s, 10}})
                                   << u"it names pnlGhost, which this window does not have"_s;
    QTest::newRow("panel missing") << u"pnlRight"_s << QString() << removed << u"it does not mention pnlRight"_s;
    QTest::newRow("entry not readable") << u"pnlTop"_s << QString() << QVariant(u"x"_s)
                                        << u"pnlTop has unreadable settings"_s;
    QTest::newRow("moved to another parent")
        << u"pnlLeft"_s << u"parent"_s << QVariant(u"tabs"_s) << u"pnlLeft was saved in another place"_s;
    QTest::newRow("docked to another side")
        << u"pnlTop"_s << u"side"_s << QVariant(u"bottom"_s) << u"pnlTop was saved in another place"_s;
    QTest::newRow("negative extent") << u"pnlTop"_s << u"extent"_s << QVariant(-5)
                                     << u"pnlTop has an impossible size"_s;
    QTest::newRow("extent beyond any screen")
        << u"pnlLeft"_s << u"extent"_s << QVariant(40000) << u"pnlLeft has an impossible size"_s;
    QTest::newRow("extent not a number") << u"pnlTop"_s << u"extent"_s << QVariant(u"wide"_s)
                                         << u"pnlTop has an impossible size"_s;
    // Containers save a floating size too, so a missing size in the row's entry is refused like a
    // panel's.
    QTest::newRow("floating size missing")
        << u"row"_s << u"floatingWidth"_s << removed << u"row has an impossible size"_s;
    QTest::newRow("closed not a boolean")
        << u"pnlRight"_s << u"closed"_s << QVariant(u"maybe"_s) << u"pnlRight has unreadable settings"_s;
    // A window at 20000,20000 lies beyond any desktop the test runs on, so restoring it would
    // leave the panel where nobody can reach it.
    QTest::newRow("window off every screen")
        << u"pnlLeft"_s << u"window"_s
        << QVariant(QVariantMap{{u"x"_s, 20000}, {u"y"_s, 20000}, {u"width"_s, 300}, {u"height"_s, 200}})
        << u"the floating window of pnlLeft lies off every screen"_s;
    QTest::newRow("window without size")
        << u"pnlLeft"_s << u"window"_s
        << QVariant(QVariantMap{{u"x"_s, 10}, {u"y"_s, 10}, {u"width"_s, 0}, {u"height"_s, 200}})
        << u"the floating window of pnlLeft has an impossible size"_s;
    QTest::newRow("floating without window")
        << u"pnlLeft"_s << u"window"_s << removed << u"the floating window of pnlLeft has an impossible size"_s;
    QTest::newRow("page in front of another group") << u"tabs"_s << u"activePage"_s << QVariant(u"pnlLeft"_s)
                                                    << u"the page in front of tabs is not one of its pages"_s;
}

// The spoiled state starts from a layout that really differs from the design, so a partial restore
// would show in the checks below.
void tst_DockLayout::badState()
{
    QFETCH(QString, node);
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, message);

    // A good layout to spoil: the left panel floats on the screen.
    const QVariantMap design = pb::saveDockLayout(m_site);
    QVERIFY(panel(u"pnlLeft"_s)->makeFloating());
    panel(u"pnlLeft"_s)->floatingWindow()->setGeometry(100, 100, 300, 200);
    panel(u"pnlTop"_s)->setExtent(150);
    QVariantMap state = pb::saveDockLayout(m_site);
    // The tree goes back to the design first, so "nothing applied" can be checked against design.
    QCOMPARE(pb::restoreDockLayout(m_site, design), QString());

    // An empty key means the row replaces or removes the panel's whole entry instead of one value
    // in it.
    if (key.isEmpty()) {
        if (value.isValid())
            state.insert(node, value);
        else
            state.remove(node);
    } else {
        // toMap of an absent entry gives an empty map, so inserting a key would create the entry.
        QVariantMap entry = state.value(node).toMap();
        if (value.isValid())
            entry.insert(key, value);
        else
            entry.remove(key);
        state.insert(node, entry);
    }
    const QMap<QString, QRect> before = shownPanelRects();
    const QString why = pb::restoreDockLayout(m_site, state);
    // On failure the actual reason is printed, so a wrong message can be seen in the test log.
    QVERIFY2(why.contains(message), qPrintable(why));
    // Nothing of it applied: the tree is as it was.
    QCOMPARE(pb::saveDockLayout(m_site), design);
    QCOMPARE(shownPanelRects(), before);
    QVERIFY(!panel(u"pnlLeft"_s)->isFloating());
}

// Restore puts pages back in the order the design gives them, whatever order they were floated in.
// The tab texts follow that order, and the design's front page comes back to the front.
void tst_DockLayout::restorePutsPagesBackInDesignOrder()
{
    const QVariantMap design = pb::saveDockLayout(m_site);
    auto *tabs = node<pb::TabContainerDockSite>(u"tabs"_s);
    // Floated one after the other and docked back in the same order, the
    // pages would come back swapped.
    QVERIFY(panel(u"pnlPage1"_s)->makeFloating());
    QVERIFY(panel(u"pnlPage2"_s)->makeFloating());
    QCOMPARE(pb::restoreDockLayout(m_site, design), QString());
    QCOMPARE(tabs->dockChildren(), (QList<pb::DockNode *>{panel(u"pnlPage1"_s), panel(u"pnlPage2"_s)}));
    QCOMPARE(tabs->tabBar()->tabText(0), u"Page1"_s);
    QCOMPARE(tabs->tabBar()->tabText(1), u"Page2"_s);
    QCOMPARE(tabs->activeChild(), panel(u"pnlPage1"_s));
}

void tst_DockLayout::menuCommandsSaveRestoreAndReset()
{
    // Removed first so Restore cannot find a file from an earlier run.
    QFile::remove(layoutFile());
    pb::LayoutKeeper keeper(nullptr, layoutFile(), u"Tree"_s);
    keeper.addPart(pb::dockLayoutPart(m_site, u"panels"_s));
    m_site->setLayoutKeeper(&keeper);
    const QMap<QString, QRect> designRects = shownPanelRects();

    panel(u"pnlTop"_s)->setExtent(160);
    panel(u"pnlLeft"_s)->close();
    m_site->relayout();
    const QMap<QString, QRect> savedRects = shownPanelRects();
    std::unique_ptr<QMenu> menu(m_site->createPanelMenu(nullptr));
    // Save writes the file and reports through the keeper's last message.
    action(menu.get(), u"actSaveLayout"_s)->trigger();
    QCOMPARE(keeper.lastMessage(), u"Layout saved."_s);
    QVERIFY(QFile::exists(layoutFile()));

    menu.reset(m_site->createPanelMenu(nullptr));
    QVERIFY(action(menu.get(), u"actRestoreLayout"_s)->isEnabled());
    // Reset goes back to the design layout, not the saved one, and leaves the file in place for
    // Restore.
    action(menu.get(), u"actResetLayout"_s)->trigger();
    QCOMPARE(shownPanelRects(), designRects);
    QVERIFY(!panel(u"pnlLeft"_s)->isClosed());

    menu.reset(m_site->createPanelMenu(nullptr));
    // Restore reads the file back, so the top extent of 160 and the closed left panel return.
    action(menu.get(), u"actRestoreLayout"_s)->trigger();
    QCOMPARE(keeper.lastMessage(), u"Saved layout restored."_s);
    QCOMPARE(shownPanelRects(), savedRects);
    QVERIFY(panel(u"pnlLeft"_s)->isClosed());
    m_site->setLayoutKeeper(nullptr);
}

// QTEST_MAIN supplies the main function and the QApplication that the widgets and popups need.
QTEST_MAIN(tst_DockLayout)
#include "tst_docklayout.moc"
