// The docking layer: tree building, the sizing rules, hosting a view, tabs,
// closing, floating and docking back.

#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/docking/HorizContainerDockSite.h"
#include "platform/docking/LayoutDockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/docking/VertContainerDockSite.h"
#include "platform/kernel/Align.h"
#include "platform/kernel/Create.h"
#include "testsupport.h"

#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Kind = pb::DockNodeKind;

namespace {

// The futures single-trade workspace: four bands (Fund, Hq, Order | Position,
// tab group | Deal) in nested layout sites.
const pb::DockNodeSpec kWorkspaceTree[] = {
    {u"dxDockSite1", Kind::Site, {}, pb::dtNone, 0, 1360, 739},
    {u"dxLayoutDockSite4", Kind::LayoutSite, u"dxDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite3", Kind::LayoutSite, u"dxLayoutDockSite4", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite2", Kind::LayoutSite, u"dxLayoutDockSite3", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite1", Kind::LayoutSite, u"dxLayoutDockSite2", pb::dtClient, 0, 300, 200},
    {u"dxHorizContainerDockSite2", Kind::HorizContainer, u"dxLayoutDockSite2", pb::dtClient, 0, 185, 140},
    {u"dxTabContainerDockSite1",
     Kind::TabContainer,
     u"dxHorizContainerDockSite2",
     pb::dtLeft,
     520,
     520,
     140,
     {},
     0,
     false},
    {u"pnlUndeal", Kind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Undeal"},
    {u"pnlEntrust", Kind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 520, 140, u"Entrust"},
    {u"pnlDeal", Kind::Panel, u"dxHorizContainerDockSite2", pb::dtLeft, 840, 840, 140, u"Deal"},
    {u"dxHorizContainerDockSite1", Kind::HorizContainer, u"dxLayoutDockSite3", pb::dtTop, 237, 1348, 237},
    {u"pnlOrder", Kind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 520, 520, 237, u"Order"},
    {u"pnlPosition", Kind::Panel, u"dxHorizContainerDockSite1", pb::dtLeft, 840, 840, 237, u"Position"},
    {u"pnlHq", Kind::Panel, u"dxLayoutDockSite4", pb::dtTop, 150, 185, 150, u"Hq"},
    {u"pnlFund", Kind::Panel, u"dxDockSite1", pb::dtTop, 80, 185, 80, u"Fund"},
};

// A site whose empty client layout site lies under a client tab container.
const pb::DockNodeSpec kPbTree[] = {
    {u"dsMain", Kind::Site, {}, pb::dtNone, 0, 1362, 551},
    {u"ldsMain", Kind::LayoutSite, u"dsMain", pb::dtClient, 0, 300, 200},
    {u"tdsMain", Kind::TabContainer, u"dsMain", pb::dtClient, 0, 185, 140, {}, 0, false},
    {u"pnlFutureSingleTrade", Kind::Panel, u"tdsMain", pb::dtClient, 0, 185, 140, u"FutureSingleTrade"},
    {u"pnlFutureMultiTrade", Kind::Panel, u"tdsMain", pb::dtClient, 0, 185, 140, u"FutureMultiTrade"},
};

// A panel behind a tab container whose third page is in front.
const pb::DockNodeSpec kLoginTree[] = {
    {u"dxDockSite1", Kind::Site, {}, pb::dtNone, 0, 920, 592},
    {u"dxLayoutDockSite1", Kind::LayoutSite, u"dxDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite2", Kind::LayoutSite, u"dxLayoutDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxDockPanel3", Kind::Panel, u"dxLayoutDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel3"},
    {u"dxTabContainerDockSite1", Kind::TabContainer, u"dxDockSite1", pb::dtClient, 0, 185, 140, {}, 2},
    {u"dxDockPanel1", Kind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel1"},
    {u"dxDockPanel2", Kind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel2"},
    {u"dxDockPanel4", Kind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel4"},
};

// The widget's own rectangle in the ancestor's coordinates: its top-left corner mapped through
// every parent between them, with its size unchanged. Every expected rectangle below is measured
// this way, most of them from the dock site's top-left corner.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// Looks for the caption bar only among the owner's direct children, so a bar that belongs to a
// nested panel is not picked up. It then searches the whole bar for the named tool button. The
// result is null when the owner has no caption bar of its own; containers and tab pages have none.
QToolButton *captionButton(QWidget *owner, const QString &name)
{
    auto *bar = owner->findChild<pb::DockCaptionBar *>(QString(), Qt::FindDirectChildrenOnly);
    return bar ? bar->findChild<QToolButton *>(name) : nullptr;
}

} // namespace

// Each test builds its own tree in a new host. m_host and m_site are QPointers, so they read null
// once a test deletes the host itself, as floatingNodeGoesWithItsOwner does.
class tst_Docking : public LeftoverCheckedTest {
    Q_OBJECT

    void cleanupTest() override;

private Q_SLOTS:
    // QTest runs each slot that has a _data partner once per row the partner adds, and QFETCH
    // reads that row's columns by name and type.
    void buildsTheTreeFromItsTable();
    void rejectsRowsWithoutParent();
    void namedNodeLookupFailsLoudly();
    void keepsBandHeights_data();
    void keepsBandHeights();
    void sharesRowWidth_data();
    void sharesRowWidth();
    void resizesRowFromLastWidths();
    void hiddenTreeWaitsForItsSize();
    void distributeLength_data();
    void distributeLength();
    void verticalContainerStacksParts();
    void maximizedPartTakesTheRow();
    void panelHostsClientAlignedView();
    void tabPageHostsViewBelowTheTabs();
    void tabContainerShowsActivePage();
    void tabContainerOverEmptyLayoutSiteFillsSite();
    void panelBehindTabContainerShowsWhenItCloses();
    void closingHidesPanelAndGivesSpace_data();
    void closingHidesPanelAndGivesSpace();
    void reopenedPartsShareTheRow_data();
    void reopenedPartsShareTheRow();
    void closingActiveTabShowsNextPage();
    void floatsAtFloatingSizeAndDocksBack_data();
    void floatsAtFloatingSizeAndDocksBack();
    void closingFloatingWindowClosesNode();
    void floatingNodeGoesWithItsOwner_data();
    void floatingNodeGoesWithItsOwner();
    void refusesToFloatWhenNotAllowed();
    void managerGivesLookAndDefaults();

private:
    pb::DockSite *build(std::span<const pb::DockNodeSpec> rows, QSize size);
    template <class T = pb::DockNode>
    T *node(const QString &name) const
    {
        // Searches the host's descendants at any depth by object name. findChild with T also
        // type-checks the match, so the result is null when there is no host, no node by that
        // name, or a node of another type.
        return m_host ? m_host->findChild<T *>(name) : nullptr;
    }
    QMap<QString, QRect> panelRects() const;

    // Holds the top-level widget the tree is built in. Deleting it takes down the site, the
    // manager made with it as first argument, and every node still parented below it.
    QPointer<QWidget> m_host;
    QPointer<pb::DockSite> m_site;
    pb::DockingManager *m_manager = nullptr;
};

// Makes a fresh host at the given size, which every call sets to the root row's width and height.
// It adds a manager in the VS2005 style, builds the tree from the rows, aligns the site to the
// host's client area and shows the host. It returns null only when the window never gets exposed,
// and each caller's QVERIFY turns that into a failure.
pb::DockSite *tst_Docking::build(std::span<const pb::DockNodeSpec> rows, QSize size)
{
    m_host = new QWidget;
    m_host->resize(size);
    m_manager = new pb::DockingManager(m_host, u"dmMain"_s);
    // The style is set before buildDockTree, as managerGivesLookAndDefaults does too, so caption
    // bars made while building get it.
    m_manager->setDockingStyle(pb::dsVS2005);
    m_site = pb::buildDockTree(m_host, rows, m_manager);
    // Client alignment makes the site fill the host and follow its resizes. The sizing tests rely
    // on this when they resize m_host and expect the nodes to move.
    pb::setAlign(m_site, pb::Align::Client);
    m_host->show();
    // Geometry is only checked after the window is exposed, so the first layout has happened at
    // the design size.
    if (!QTest::qWaitForWindowExposed(m_host))
        return nullptr;
    return m_site;
}

// Maps every DockPanel below the site, visible or hidden, to its rectangle in site coordinates.
// Comparing two such maps shows that a round trip, such as close and reopen or float and dock
// back, put every panel back where it was.
QMap<QString, QRect> tst_Docking::panelRects() const
{
    QMap<QString, QRect> rects;
    const auto panels = m_site->findChildren<pb::DockPanel *>();
    for (const pb::DockPanel *panel : panels)
        rects.insert(panel->objectName(), rectIn(panel, m_site));
    return rects;
}

// The host owns the whole tree. When a test has already deleted it, m_host reads null, and
// deleting a null pointer does nothing.
void tst_Docking::cleanupTest()
{
    delete m_host;
}

void tst_Docking::buildsTheTreeFromItsTable()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    QCOMPARE(m_site->objectName(), u"dxDockSite1"_s);
    QCOMPARE(m_site->dockingType(), pb::dtNone);
    for (const pb::DockNodeSpec &row : kWorkspaceTree) {
        // The root row is checked through the pointer buildDockTree returned. This also proves the
        // returned site is the node for that row.
        pb::DockNode *n = row.kind == Kind::Site ? m_site.data() : node(row.name.toString());
        QVERIFY2(n, qPrintable(row.name.toString()));
        QCOMPARE(n->dockingType(), row.side);
        QCOMPARE(n->originalWidth(), row.originalWidth);
        QCOMPARE(n->originalHeight(), row.originalHeight);
        QCOMPARE(n->caption(), row.caption.toString());
        // The table has no columns for these settings, so every built node must get the same
        // defaults.
        QVERIFY(n->allowFloating());
        QVERIFY(!n->autoHide());
        // Only the root row has an empty parent name, and it has no parent node to compare.
        if (!row.parent.isEmpty()) {
            QCOMPARE(n->parentNode()->objectName(), row.parent.toString());
        }
    }
    // Children in table order.
    const QList<pb::DockNode *> row = node(u"dxHorizContainerDockSite1"_s)->dockChildren();
    QCOMPARE(row.size(), 2);
    QCOMPARE(row[0]->objectName(), u"pnlOrder"_s);
    QCOMPARE(row[1]->objectName(), u"pnlPosition"_s);
    // An index of -1 means no part of the row is maximized; maximizedPartTakesTheRow sets and
    // clears one.
    QCOMPARE(node<pb::HorizContainerDockSite>(u"dxHorizContainerDockSite2"_s)->activeChildIndex(), -1);
    QVERIFY(qobject_cast<pb::TabContainerDockSite *>(node(u"dxTabContainerDockSite1"_s)));
    QVERIFY(qobject_cast<pb::LayoutDockSite *>(node(u"dxLayoutDockSite1"_s)));
    // Containers show no caption bar; docked panels do, tab pages do not.
    QVERIFY(!node(u"dxHorizContainerDockSite1"_s)->captionBar());
    QVERIFY(!node(u"dxTabContainerDockSite1"_s)->captionBar());
    // A docked panel's bar shows the caption column of its table row.
    QVERIFY(node(u"pnlFund"_s)->captionBar()->isVisible());
    QCOMPARE(node(u"pnlFund"_s)->captionBar()->caption(), u"Fund"_s);
    // A tab page gets no caption bar at all, not just a hidden one; its tab carries the caption.
    QVERIFY(!node(u"pnlUndeal"_s)->captionBar());
}

// No table row is named "nowhere", so building must throw pb::Error.
void tst_Docking::rejectsRowsWithoutParent()
{
    const pb::DockNodeSpec rows[] = {
        {u"site", Kind::Site, {}, pb::dtNone, 0, 100, 100},
        {u"panel", Kind::Panel, u"nowhere", pb::dtTop, 10, 10, 10},
    };
    QWidget host;
    QVERIFY_THROWS_EXCEPTION(pb::Error, pb::buildDockTree(&host, rows, nullptr));
    // The site made for the first row must not stay behind after the throw: the host ends up with
    // no child widgets.
    QVERIFY(host.findChildren<QWidget *>().isEmpty());
    // A table whose only row is a parentless panel, with no site row to hang it on, is refused
    // too.
    const pb::DockNodeSpec noSite[] = {{u"panel", Kind::Panel, {}, pb::dtTop, 10, 10, 10}};
    QVERIFY_THROWS_EXCEPTION(pb::Error, pb::buildDockTree(&host, noSite, nullptr));
}

// pb::dockNode finds a node by name and type below the site, and throws when it can't.
void tst_Docking::namedNodeLookupFailsLoudly()
{
    QVERIFY(build(kLoginTree, {920, 592}));
    QCOMPARE(pb::dockNode<pb::DockPanel>(m_site, u"dxDockPanel3"), node(u"dxDockPanel3"_s));
    QCOMPARE(pb::dockNode<pb::DockSite>(m_site, u"dxDockSite1"), m_site.data());
    // Returns the thrown error's message, or a fixed text when the lookup succeeded. That way a
    // lookup that wrongly finds something fails the comparison with a readable value.
    const auto messageOf = [this](auto lookup) {
        try {
            lookup();
        } catch (const pb::Error &e) {
            return e.message();
        }
        return u"no exception"_s;
    };
    // A missing node and a node of another kind are named in the error.
    QCOMPARE(messageOf([this] { pb::dockNode<pb::DockPanel>(m_site, u"dxDockPanel9"); }),
             u"The dock tree has no pb::DockPanel named dxDockPanel9."_s);
    // dxDockPanel1 exists but is a panel. Asking for it as a tab container gives the same message
    // as a missing name.
    QCOMPARE(messageOf([this] { pb::dockNode<pb::TabContainerDockSite>(m_site, u"dxDockPanel1"); }),
             u"The dock tree has no pb::TabContainerDockSite named dxDockPanel1."_s);
}

// band4 is the height of the fourth band, the one that takes up what the top bands leave. At 739
// px: 739 − 80 (Fund) − 150 (Hq) − 237 (Order row) = 272. Adding or removing 100 px gives 372 or
// 172.
void tst_Docking::keepsBandHeights_data()
{
    QTest::addColumn<int>("extraHeight");
    QTest::addColumn<int>("band4");
    QTest::newRow("design size") << 0 << 272;
    QTest::newRow("100 px taller") << 100 << 372;
    QTest::newRow("100 px shorter") << -100 << 172;
}

void tst_Docking::keepsBandHeights()
{
    QFETCH(int, extraHeight);
    QFETCH(int, band4);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    // Resizing the shown host after building checks that the top bands keep their heights and only
    // the client band absorbs the change.
    m_host->resize(1360, 739 + extraHeight);

    QCOMPARE(rectIn(node(u"pnlFund"_s), m_site), QRect(0, 0, 1360, 80));
    QCOMPARE(rectIn(node(u"pnlHq"_s), m_site), QRect(0, 80, 1360, 150));
    QCOMPARE(rectIn(node(u"dxHorizContainerDockSite1"_s), m_site), QRect(0, 230, 1360, 237));
    QCOMPARE(rectIn(node(u"dxHorizContainerDockSite2"_s), m_site), QRect(0, 467, 1360, band4));
    // The layout site below Fund starts at y 80 and holds everything else: 739 − 80 = 659, plus
    // the extra height.
    QCOMPARE(rectIn(node(u"dxLayoutDockSite4"_s), m_site), QRect(0, 80, 1360, 659 + extraHeight));
    // Parts of both rows keep their widths and span their band's height.
    QCOMPARE(rectIn(node(u"pnlOrder"_s), m_site), QRect(0, 230, 520, 237));
    QCOMPARE(rectIn(node(u"pnlPosition"_s), m_site), QRect(520, 230, 840, 237));
    QCOMPARE(rectIn(node(u"dxTabContainerDockSite1"_s), m_site), QRect(0, 467, 520, band4));
    QCOMPARE(rectIn(node(u"pnlDeal"_s), m_site), QRect(520, 467, 840, band4));
    // The empty layout site lies under the row.
    QCOMPARE(rectIn(node(u"dxLayoutDockSite1"_s), m_site), QRect(0, 467, 1360, band4));
}

// The row's change in width is split evenly between its two parts, and any odd pixel goes to or
// comes from the first part. At 1357 (−3), each part gives 1 and the first gives the leftover one:
// 520 → 518 and 840 → 839. A minimum is set on the first part only.
void tst_Docking::sharesRowWidth_data()
{
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("minimum"); // of the first part
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("design width") << 1360 << 0 << 520 << 840;
    QTest::newRow("2 px wider: one each") << 1362 << 0 << 521 << 841;
    QTest::newRow("1 px wider: remainder to the first") << 1361 << 0 << 521 << 840;
    QTest::newRow("40 px narrower") << 1320 << 0 << 500 << 820;
    QTest::newRow("3 px narrower: remainder from the first") << 1357 << 0 << 518 << 839;
    // An even share of −20 would take the first part to 510, below its 515 minimum. It stops at
    // 515, and the second part gives the rest: 1340 − 515 = 825.
    QTest::newRow("minimum stops the share") << 1340 << 515 << 515 << 825;
    // The first part already sits at its 520 minimum. The spare pixel therefore goes to the second
    // part: 840 → 841.
    QTest::newRow("remainder skips a part at its minimum") << 1361 << 520 << 520 << 841;
}

void tst_Docking::sharesRowWidth()
{
    QFETCH(int, rowWidth);
    QFETCH(int, minimum);
    QFETCH(int, first);
    QFETCH(int, second);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    // Both two-part rows, the one with panels and the one led by a tab group, must share width by
    // the same rule.
    const QList<QPair<QString, QString>> rows = {{u"pnlOrder"_s, u"pnlPosition"_s},
                                                 {u"dxTabContainerDockSite1"_s, u"pnlDeal"_s}};
    for (const auto &[left, right] : rows)
        node(left)->setMinimumWidth(minimum);
    m_host->resize(rowWidth, 739);

    for (const auto &[left, right] : rows) {
        pb::DockNode *a = node(left);
        pb::DockNode *b = node(right);
        QCOMPARE(a->width(), first);
        QCOMPARE(b->width(), second);
        QCOMPARE(a->x(), 0);
        QCOMPARE(b->x(), first);
        // The new widths are the parts' extents now, and their floating widths.
        QCOMPARE(a->extent(), first);
        QCOMPARE(b->extent(), second);
        QCOMPARE(b->originalWidth(), second);
    }
}

// The share is taken from the widths after the last resize, not from the design widths. At 1362
// the parts are 521 and 841. Going to 1361 then takes the odd pixel from the first part, giving
// 520 and 841. Starting from the design widths, 1361 would give 521 and 840.
void tst_Docking::resizesRowFromLastWidths()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    pb::DockNode *order = node(u"pnlOrder"_s);
    m_host->resize(1362, 739);
    QCOMPARE(order->width(), 521);
    m_host->resize(1361, 739); // 521 + 841 is one too many: the first part gives it
    QCOMPARE(order->width(), 520);
    QCOMPARE(node(u"pnlPosition"_s)->width(), 841);
}

// The expected 520 and 840 show that the tree does not share out the 100 px width it was built in.
// The parts start from their design widths once the host has its real size.
void tst_Docking::hiddenTreeWaitsForItsSize()
{
    // A form builds its tree, aligns it in a host that has no size yet, changes
    // a setting, and only then gets its client size.
    m_host = new QWidget;
    m_host->resize(100, 100);
    // The tree is built without a manager, and without build(), which would show the host at once.
    m_site = pb::buildDockTree(m_host, kWorkspaceTree, nullptr);
    pb::setAlign(m_site, pb::Align::Client);
    node(u"pnlOrder"_s)->setCaption(u"Order 2"_s);
    // Runs any posted work while the host is still hidden and 100 px wide, before it gets its real
    // size.
    QCoreApplication::processEvents();
    m_host->resize(1360, 739);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host));
    QCOMPARE(node(u"pnlOrder"_s)->width(), 520);
    QCOMPARE(node(u"pnlPosition"_s)->width(), 840);
    QCOMPARE(node(u"pnlOrder"_s)->captionBar()->caption(), u"Order 2"_s);
}

// Each row gives current sizes, minimums and a target length. The whole remainder of an even split
// goes to the first part. At 305 over three parts of 100: +5 is +1 each, and the first takes the
// other 2, giving 103, 101, 101.
void tst_Docking::distributeLength_data()
{
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<QList<int>>("minimums");
    QTest::addColumn<int>("length");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("no parts") << QList<int>{} << QList<int>{} << 100 << QList<int>{};
    QTest::newRow("three parts, remainder first")
        << QList<int>{100, 100, 100} << QList<int>{0, 0, 0} << 305 << QList<int>{103, 101, 101};
    // An even −20 would give roughly −7 each, which would take the first two parts below their
    // minimums. They stop at 95 and 98, and the third takes the rest: 280 − 95 − 98 = 87.
    QTest::newRow("clamped parts push the rest on")
        << QList<int>{100, 100, 100} << QList<int>{95, 98, 0} << 280 << QList<int>{95, 98, 87};
    QTest::newRow("all at minimum: first grows")
        << QList<int>{10, 10} << QList<int>{10, 10} << 21 << QList<int>{11, 10};
    // 60 cannot hold two minimums of 40. The minimums win and the result adds up to 80, not 60.
    QTest::newRow("too short for the minimums") << QList<int>{50, 50} << QList<int>{40, 40} << 60 << QList<int>{40, 40};
}

void tst_Docking::distributeLength()
{
    QFETCH(QList<int>, sizes);
    QFETCH(QList<int>, minimums);
    QFETCH(int, length);
    QFETCH(QList<int>, expected);
    // A static function: it is called here with plain lists, without building any tree.
    QCOMPARE(pb::SideContainerDockSite::distributeLength(sizes, minimums, length), expected);
}

void tst_Docking::verticalContainerStacksParts()
{
    const pb::DockNodeSpec rows[] = {
        {u"site", Kind::Site, {}, pb::dtNone, 0, 300, 200},
        {u"column", Kind::VertContainer, u"site", pb::dtClient, 0, 300, 200},
        {u"upper", Kind::Panel, u"column", pb::dtTop, 80, 300, 80, u"upper"},
        {u"lower", Kind::Panel, u"column", pb::dtTop, 120, 300, 120, u"lower"},
    };
    QVERIFY(build(rows, {300, 200}));
    // Three extra pixels over two parts: +1 each, and the first takes the remainder. That gives 80
    // → 82 and 120 → 121, with the lower part starting right under the upper one.
    m_host->resize(300, 203);
    QCOMPARE(rectIn(node(u"upper"_s), m_site), QRect(0, 0, 300, 82));
    QCOMPARE(rectIn(node(u"lower"_s), m_site), QRect(0, 82, 300, 121));
}

void tst_Docking::maximizedPartTakesTheRow()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    auto *row = node<pb::HorizContainerDockSite>(u"dxHorizContainerDockSite1"_s);
    pb::DockNode *order = node(u"pnlOrder"_s);
    pb::DockNode *position = node(u"pnlPosition"_s);
    order->setMinimumWidth(30);
    // Maximizing part 1 squeezes every other part to its minimum, here 30 px. Position gets the
    // rest: 1360 − 30 = 1330, starting at x 30.
    row->setActiveChildIndex(1);
    QCOMPARE(order->width(), 30);
    QCOMPARE(position->geometry(), QRect(30, 0, 1330, 237));
    // Clearing the maximized part restores the design widths, not the squeezed ones.
    row->setActiveChildIndex(-1);
    QCOMPARE(order->width(), 520);
    QCOMPARE(position->width(), 840);
}

void tst_Docking::panelHostsClientAlignedView()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    pb::DockNode *panel = node(u"pnlPosition"_s);
    auto *view = pb::create<pb::Form>(panel);
    pb::embed(view, panel);
    pb::showAndRaise(view);

    // The bar's real height depends on the font, so the view's position is checked against the
    // bar's measured geometry.
    const QRect bar = panel->captionBar()->geometry();
    QVERIFY(bar.height() >= 18);
    QCOMPARE(view->geometry(), panel->contentsRect());
    QCOMPARE(view->y(), bar.bottom() + 1);
    QCOMPARE(view->height(), 237 - bar.height() - 2); // a one-pixel frame above and below
    QVERIFY(!view->geometry().intersects(bar));
    QVERIFY(view->isVisible());

    // The row grows by 100, so each part gets +50: Position becomes 890. The view loses a
    // one-pixel frame on each side: 888.
    m_host->resize(1460, 839);
    QCOMPARE(panel->width(), 890);
    QCOMPARE(view->geometry(), panel->contentsRect());
    QCOMPARE(view->width(), 888);
}

void tst_Docking::tabPageHostsViewBelowTheTabs()
{
    QVERIFY(build(kPbTree, {1362, 551}));
    pb::DockNode *page = node(u"pnlFutureSingleTrade"_s);
    // The page sits inside the 1362 × 551 site, 2 px in from the left, right and bottom, and 26 px
    // down for the tab strip. That gives 1362 − 4 = 1358 wide and 551 − 26 − 2 = 523 high.
    QCOMPARE(rectIn(page, m_site), QRect(2, 26, 1358, 523));
    auto *view = pb::create<pb::Form>(page);
    pb::embed(view, page);
    pb::showAndRaise(view);
    // A tab page has no bar or frame, so the view covers the whole page.
    QCOMPARE(view->geometry(), page->rect());
    QCOMPARE(page->contentsRect(), page->rect()); // no caption bar, no frame
    auto *tabs = node<pb::TabContainerDockSite>(u"tdsMain"_s);
    QVERIFY(rectIn(tabs->tabBar(), m_site).bottom() < 26);
}

void tst_Docking::tabContainerShowsActivePage()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    auto *tabs = node<pb::TabContainerDockSite>(u"dxTabContainerDockSite1"_s);
    pb::DockNode *undeal = node(u"pnlUndeal"_s);
    pb::DockNode *entrust = node(u"pnlEntrust"_s);
    // This table row gives no active index, so the first page is in front.
    QCOMPARE(tabs->activeChildIndex(), 0);
    QCOMPARE(tabs->tabBar()->count(), 2);
    QCOMPARE(tabs->tabBar()->tabText(0), u"Undeal"_s);
    QCOMPARE(tabs->tabBar()->tabText(1), u"Entrust"_s);
    QCOMPARE(tabs->tabBar()->currentIndex(), 0);
    QVERIFY(undeal->isVisible());
    QVERIFY(!entrust->isVisible());
    // The hidden page already has the same geometry as the one in front, so switching pages needs
    // no new layout.
    QCOMPARE(entrust->geometry(), undeal->geometry());

    // A view made and shown in the page behind leaves the page in front.
    auto *view = pb::create<pb::Form>(entrust);
    pb::embed(view, entrust);
    pb::showAndRaise(view);
    // Showing a view inside a hidden page does not change which page is in front. The view stays
    // invisible until its page is.
    QCOMPARE(tabs->activeChildIndex(), 0);
    QVERIFY(!view->isVisible());

    QSignalSpy changed(tabs, &pb::TabContainerDockSite::activeChildChanged);
    tabs->setActiveChildIndex(1);
    // The spy checks that one page change emits exactly one signal.
    QCOMPARE(changed.count(), 1);
    QVERIFY(entrust->isVisible());
    QVERIFY(view->isVisible());
    QCOMPARE(view->geometry(), entrust->rect());
    QVERIFY(!undeal->isVisible());
    // A page hidden behind another is not closed. isClosed is a separate state from visibility.
    QVERIFY(!undeal->isClosed());
    QCOMPARE(tabs->tabBar()->currentIndex(), 1);
    QCOMPARE(tabs->activeChild(), entrust);

    // Picking the tab as the operator does.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    // A click on the tab bar goes through the same active-page change as setActiveChildIndex.
    QCOMPARE(tabs->activeChildIndex(), 0);
    QVERIFY(undeal->isVisible());

    // The third page in front from the table.
    delete m_host;
    // The first tree is deleted just above because build replaces m_host, and cleanupTest deletes
    // only the last one.
    QVERIFY(build(kLoginTree, {920, 592}));
    auto *loginTabs = node<pb::TabContainerDockSite>(u"dxTabContainerDockSite1"_s);
    // The active index comes from the table row's value of 2, not from a click.
    QCOMPARE(loginTabs->activeChildIndex(), 2);
    QVERIFY(node(u"dxDockPanel4"_s)->isVisible());
    QVERIFY(!node(u"dxDockPanel1"_s)->isVisible());
    QCOMPARE(loginTabs->tabBar()->currentIndex(), 2);
}

void tst_Docking::tabContainerOverEmptyLayoutSiteFillsSite()
{
    QVERIFY(build(kPbTree, {1362, 551}));
    pb::DockNode *tabs = node(u"tdsMain"_s);
    // Both the tab container and the layout site are docked client to the same site, so each
    // covers the whole of it.
    QCOMPARE(tabs->geometry(), m_site->rect());
    QCOMPARE(node(u"ldsMain"_s)->geometry(), m_site->rect());
    // The tab container lies in front of the layout site.
    QWidget *front = m_site->childAt(m_site->rect().center());
    QVERIFY(front == tabs || tabs->isAncestorOf(front));
    m_host->resize(1920, 1000);
    QCOMPARE(tabs->geometry(), QRect(0, 0, 1920, 1000));
    // The page keeps the same 2 px borders and 26 px tab strip at any size: 1920 − 4 = 1916 and
    // 1000 − 28 = 972.
    QCOMPARE(node(u"pnlFutureSingleTrade"_s)->size(), QSize(1916, 972));
}

void tst_Docking::panelBehindTabContainerShowsWhenItCloses()
{
    QVERIFY(build(kLoginTree, {920, 592}));
    pb::DockNode *tabs = node(u"dxTabContainerDockSite1"_s);
    pb::DockNode *behind = node(u"dxDockPanel3"_s);
    const QPoint centre = m_site->rect().center();
    // At the site's centre the widget found belongs to the tab container, which covers the panel.
    QVERIFY(tabs->isAncestorOf(m_site->childAt(centre)));
    QCOMPARE(rectIn(behind, m_site), m_site->rect());

    // Closing the tab container uncovers the panel under it, together with that panel's caption
    // bar.
    tabs->close();
    QVERIFY(behind->isAncestorOf(m_site->childAt(centre)) || m_site->childAt(centre) == behind);
    QVERIFY(behind->captionBar()->isVisible());
    tabs->show();
    QVERIFY(tabs->isAncestorOf(m_site->childAt(centre)));
    // Showing the container again brings back the same page in front, index 2.
    QCOMPARE(node<pb::TabContainerDockSite>(u"dxTabContainerDockSite1"_s)->activeChildIndex(), 2);
}

// Whoever is next in line takes the closed space. With Fund closed, Hq moves up to y 0. With the
// whole Order row closed, band 4 starts at 230 and gets 739 − 230 = 509. With Deal closed, the tab
// group widens to 1360.
void tst_Docking::closingHidesPanelAndGivesSpace_data()
{
    QTest::addColumn<QStringList>("closed");
    QTest::addColumn<QString>("sibling");
    QTest::addColumn<QRect>("siblingRect");
    QTest::newRow("top strip") << QStringList{u"pnlFund"_s} << u"pnlHq"_s << QRect(0, 0, 1360, 150);
    QTest::newRow("row part") << QStringList{u"pnlOrder"_s} << u"pnlPosition"_s << QRect(0, 150 + 80, 1360, 237);
    QTest::newRow("whole row") << QStringList{u"pnlOrder"_s, u"pnlPosition"_s} << u"dxHorizContainerDockSite2"_s
                               << QRect(0, 230, 1360, 509);
    QTest::newRow("row part in band 4") << QStringList{u"pnlDeal"_s} << u"dxTabContainerDockSite1"_s
                                        << QRect(0, 467, 1360, 272);
}

// A view is embedded and shown in each panel before it is closed, so the test can check what
// happens to the views.
void tst_Docking::closingHidesPanelAndGivesSpace()
{
    QFETCH(QStringList, closed);
    QFETCH(QString, sibling);
    QFETCH(QRect, siblingRect);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    const QMap<QString, QRect> before = panelRects();
    QList<QPointer<pb::Form>> views;
    for (const QString &name : closed) {
        pb::DockNode *panel = node(name);
        auto *view = pb::create<pb::Form>(panel);
        pb::embed(view, panel);
        pb::showAndRaise(view);
        views << view;
    }
    // The first through its caption bar's button, as the operator does.
    QTest::mouseClick(captionButton(node(closed.first()), u"btnClose"_s), Qt::LeftButton);
    // The other panels are closed through the API; close returns true when it closes the panel.
    for (const QString &name : closed.mid(1))
        QVERIFY(node(name)->close());
    // Flushing deferred deletes before the QPointer checks would expose any panel or view that
    // close had scheduled for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Showing a view again does not bring its closed panel back.
    for (const auto &view : std::as_const(views))
        pb::showAndRaise(view);

    // Each closed panel is still reachable by name and is only hidden. Its view is still alive but
    // invisible.
    for (int i = 0; i < closed.size(); ++i) {
        pb::DockNode *panel = node(closed[i]);
        QVERIFY(panel); // hidden, not destroyed
        QVERIFY(panel->isClosed());
        QVERIFY(panel->isHidden());
        QVERIFY(views[i]);
        QVERIFY(!views[i]->isVisible());
    }
    // The sibling's rectangle shows it took the closed space.
    QCOMPARE(rectIn(node(sibling), m_site), siblingRect);

    // Shown again in the reverse order, each takes its old place back.
    for (auto name = closed.crbegin(); name != closed.crend(); ++name)
        node(*name)->show();
    // The panels are reopened in reverse closing order, and every panel must be back at its exact
    // old rectangle.
    QCOMPARE(panelRects(), before);
    for (const auto &view : std::as_const(views))
        QVERIFY(view->isVisible());
}

// For each two-part row, this covers closing one part, or both parts in either order, and
// reopening in the same or the opposite order.
void tst_Docking::reopenedPartsShareTheRow_data()
{
    QTest::addColumn<QStringList>("closed");   // in closing order
    QTest::addColumn<QStringList>("reopened"); // in reopening order
    const QList<QPair<QString, QStringList>> rows = {
        {u"Order | Position"_s, {u"pnlOrder"_s, u"pnlPosition"_s}},
        {u"tab group | Deal"_s, {u"dxTabContainerDockSite1"_s, u"pnlDeal"_s}},
    };
    for (const auto &[row, parts] : rows) {
        const QStringList leftFirst = parts;
        const QStringList rightFirst{parts[1], parts[0]};
        // addRow formats the row label into each test name, so one loop serves both rows.
        QTest::addRow("%s: left closed, back", qPrintable(row)) << QStringList{parts[0]} << QStringList{parts[0]};
        QTest::addRow("%s: right closed, back", qPrintable(row)) << QStringList{parts[1]} << QStringList{parts[1]};
        QTest::addRow("%s: left then right, back as closed", qPrintable(row)) << leftFirst << leftFirst;
        QTest::addRow("%s: left then right, back reversed", qPrintable(row)) << leftFirst << rightFirst;
        QTest::addRow("%s: right then left, back as closed", qPrintable(row)) << rightFirst << rightFirst;
        QTest::addRow("%s: right then left, back reversed", qPrintable(row)) << rightFirst << leftFirst;
    }
}

void tst_Docking::reopenedPartsShareTheRow()
{
    QFETCH(QStringList, closed);
    QFETCH(QStringList, reopened);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    const QMap<QString, QRect> before = panelRects();
    // Both parts of a row share a parent, so the first closed part leads to the row whatever the
    // closing order.
    pb::DockNode *row = node(closed.first())->parentNode();
    // The parts are listed before anything closes, so closed parts still appear and are skipped in
    // the loop by isClosed.
    const QList<pb::DockNode *> parts = row->dockChildren();
    for (const QString &name : closed)
        QVERIFY(node(name)->close());

    for (const QString &name : reopened) {
        node(name)->show();
        // Every part back in the row has a usable width, and together they fill it.
        int sum = 0;
        for (pb::DockNode *part : parts) {
            if (part->isClosed())
                continue;
            // The floor is the part's design extent, capped at half the row. Order (520) must be
            // at least 520, while Deal or Position (840) need only reach 680.
            QVERIFY2(part->width() >= qMin(part->designExtent(), 1360 / 2),
                     qPrintable(u"%1 is %2 px wide after %3 came back"_s.arg(part->objectName())
                                    .arg(part->width())
                                    .arg(name)));
            sum += part->width();
        }
        // After each reopening, the open parts fill the 1360 px row exactly, with no gap and no
        // overlap.
        QCOMPARE(sum, 1360);
    }
    // All back: each at its design width, and the row shares a change again.
    QCOMPARE(panelRects(), before);
    // Once all parts are back, a +2 resize gives +1 each, as in sharesRowWidth. This shows the
    // reopened row shares width normally.
    m_host->resize(1362, 739);
    QCOMPARE(parts[0]->width(), 521);
    QCOMPARE(parts[1]->width(), 841);
}

void tst_Docking::closingActiveTabShowsNextPage()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    auto *tabs = node<pb::TabContainerDockSite>(u"dxTabContainerDockSite1"_s);
    node(u"pnlUndeal"_s)->close();
    // The closed page's tab leaves the bar, so Entrust is now tab 0.
    QCOMPARE(tabs->tabBar()->count(), 1);
    QCOMPARE(tabs->tabBar()->tabText(0), u"Entrust"_s);
    // The active index still counts the closed page. It is 1 even though Entrust is at tab
    // position 0.
    QCOMPARE(tabs->activeChildIndex(), 1);
    QVERIFY(node(u"pnlEntrust"_s)->isVisible());
    // The last page closed: the group gives its place to its row sibling.
    node(u"pnlEntrust"_s)->close();
    QVERIFY(!tabs->isVisible());
    // With the whole tab group gone, Deal takes the row from x 0: all 1360 px, at the band's 272
    // px height.
    QCOMPARE(node(u"pnlDeal"_s)->geometry(), QRect(0, 0, 1360, 272));
}

// floatBy and dockBy pick a route. "button" clicks the float or dock button, "double-click"
// double-clicks a caption bar, "tab" double-clicks the node's tab, and any other value calls the
// API. floatingSize is the node's table size, originalWidth × originalHeight.
void tst_Docking::floatsAtFloatingSizeAndDocksBack_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("floatBy");
    QTest::addColumn<QString>("dockBy");
    QTest::addColumn<QSize>("floatingSize");
    QTest::addColumn<QString>("sibling");
    QTest::addColumn<QRect>("siblingWhileFloating");
    QTest::newRow("top strip by buttons")
        << u"pnlFund"_s << u"button"_s << u"button"_s << QSize(185, 80) << u"pnlHq"_s << QRect(0, 0, 1360, 150);
    QTest::newRow("row part by api, double-click back")
        << u"pnlOrder"_s << u"api"_s << u"double-click"_s << QSize(520, 237) << u"pnlPosition"_s
        << QRect(0, 230, 1360, 237);
    QTest::newRow("row part by double-click, api back")
        << u"pnlDeal"_s << u"double-click"_s << u"api"_s << QSize(840, 140) << u"dxTabContainerDockSite1"_s
        << QRect(0, 467, 1360, 272);
    // Undeal, left alone in the group at (0, 467, 520, 272), sits 2 px in from the sides and 26 px
    // under the tabs: 520 − 4 = 516 wide and 272 − 26 − 2 = 244 high.
    QTest::newRow("tab page by its tab") << u"pnlEntrust"_s << u"tab"_s << u"button"_s << QSize(520, 140)
                                         << u"pnlUndeal"_s << QRect(2, 467 + 26, 516, 244);
    QTest::newRow("tab group") << u"dxTabContainerDockSite1"_s << u"api"_s << u"button"_s << QSize(520, 140)
                               << u"pnlDeal"_s << QRect(0, 467, 1360, 272);
}

void tst_Docking::floatsAtFloatingSizeAndDocksBack()
{
    QFETCH(QString, name);
    QFETCH(QString, floatBy);
    QFETCH(QString, dockBy);
    QFETCH(QSize, floatingSize);
    QFETCH(QString, sibling);
    QFETCH(QRect, siblingWhileFloating);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    pb::DockNode *n = node(name);
    pb::DockNode *parent = n->parentNode();
    // The node's place among its siblings is saved, so docking back can be checked to restore the
    // same position.
    const int index = int(parent->dockChildren().indexOf(n));
    const QMap<QString, QRect> before = panelRects();
    // A view in the node, or in its first page when it is a group.
    pb::DockNode *host = qobject_cast<pb::DockPanel *>(n) ? n : n->dockChildren().first();
    // For the tab group, the view goes into its first page, because the group itself is a
    // container.
    auto *view = pb::create<pb::Form>(host);
    pb::embed(view, host);
    pb::showAndRaise(view);
    // The spy counts one floatingChanged signal per move, one on floating and one on docking back.
    QSignalSpy floatingChanged(n, &pb::DockNode::floatingChanged);

    if (floatBy == u"button")
        QTest::mouseClick(captionButton(n, u"btnFloat"_s), Qt::LeftButton);
    else if (floatBy == u"double-click")
        QTest::mouseDClick(n->captionBar(), Qt::LeftButton);
    else if (floatBy == u"tab") {
        // The node's index in its parent's children is its tab position here, since no page of the
        // group is closed.
        auto *tabs = qobject_cast<pb::TabContainerDockSite *>(parent);
        QTest::mouseDClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        // Lets any work the double-click posted finish before the floating state is checked.
        QCoreApplication::processEvents();
    } else
        QVERIFY(n->makeFloating());

    QVERIFY(n->isFloating());
    QCOMPARE(floatingChanged.count(), 1);
    pb::DockFloatingWindow *window = n->floatingWindow();
    QVERIFY(window);
    // The floating node now sits in its floating window as its top-level parent.
    QCOMPARE(n->window(), window);
    QVERIFY(window->isVisible());
    QVERIFY(window->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(window->size(), floatingSize);
    QCOMPARE(window->captionBar()->caption(), n->captionBarText());
    QVERIFY(n->isVisible());
    QVERIFY(view->isVisible());
    QCOMPARE(view->geometry(), host->contentsRect());
    // While floating, the node has no parent node and is gone from its old parent's children. That
    // is why its sibling takes the space.
    QCOMPARE(n->parentNode(), nullptr);
    QVERIFY(!parent->dockChildren().contains(n));
    QCOMPARE(rectIn(node(sibling), m_site), siblingWhileFloating);

    if (dockBy == u"button")
        QTest::mouseClick(window->captionBar()->findChild<QToolButton *>(u"btnDock"_s), Qt::LeftButton);
    else if (dockBy == u"double-click")
        QTest::mouseDClick(window->captionBar(), Qt::LeftButton);
    else
        QVERIFY(n->dockBack());

    QVERIFY(!n->isFloating());
    QCOMPARE(floatingChanged.count(), 2);
    // Docking back hides the window. floatingNodeGoesWithItsOwner shows the window is kept, not
    // destroyed.
    QVERIFY(!window->isVisible());
    QCOMPARE(n->parentNode(), parent);
    // The node returns to the index it had before floating, with every panel at its old rectangle.
    QCOMPARE(parent->dockChildren().indexOf(n), index);
    QCOMPARE(panelRects(), before);
    QVERIFY(view->isVisible());
    QCOMPARE(view->geometry(), host->contentsRect());
}

void tst_Docking::closingFloatingWindowClosesNode()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    pb::DockNode *hq = node(u"pnlHq"_s);
    QVERIFY(hq->makeFloating());
    pb::DockFloatingWindow *window = hq->floatingWindow();
    // The window's close button closes the node but leaves it floating. Showing the node again
    // shows the window.
    QTest::mouseClick(window->captionBar()->findChild<QToolButton *>(u"btnClose"_s), Qt::LeftButton);
    QVERIFY(hq->isClosed());
    QVERIFY(!window->isVisible());
    QVERIFY(hq->isFloating());
    hq->show();
    QVERIFY(window->isVisible());
    QVERIFY(hq->isVisible());
    // Docked back after the operator resized the window: same band, new floating size.
    window->resize(300, 200);
    QVERIFY(hq->dockBack());
    // Back in its band, Hq takes the band's 150 px height from the tree, not the window's height.
    QCOMPARE(rectIn(hq, m_site), QRect(0, 80, 1360, 150));
    // The window's last size becomes the node's table size, and so its next floating size.
    QCOMPARE(QSize(hq->originalWidth(), hq->originalHeight()), QSize(300, 200));
}

// The host, the node or the floating window is deleted, with the node floating or docked back. The
// node survives only when it is docked back and its kept, now empty, window is deleted.
void tst_Docking::floatingNodeGoesWithItsOwner_data()
{
    QTest::addColumn<bool>("dockedBack");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<bool>("nodeStays");
    QTest::newRow("floating, with the dock site") << false << u"host"_s << false;
    QTest::newRow("floating, by itself") << false << u"node"_s << false;
    QTest::newRow("floating, with its window") << false << u"window"_s << false;
    QTest::newRow("docked back, with the dock site") << true << u"host"_s << false;
    QTest::newRow("docked back, by itself") << true << u"node"_s << false;
    QTest::newRow("docked back, its kept window") << true << u"window"_s << true;
}

void tst_Docking::floatingNodeGoesWithItsOwner()
{
    // A node deleted from its floating window's destructor once read the
    // half-destroyed window and deleted it again later (undefined behaviour
    // that UBSan reports at exit with a panel left floating).
    QFETCH(bool, dockedBack);
    QFETCH(QString, deleted);
    QFETCH(bool, nodeStays);
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    QPointer<pb::DockNode> hq = node(u"pnlHq"_s);
    // A child of Hq tracked by a QPointer. It lives exactly as long as Hq does.
    QPointer<QWidget> view = new QWidget(hq);
    QVERIFY(hq->makeFloating());
    QPointer<pb::DockFloatingWindow> window = hq->floatingWindow();
    QVERIFY(window && window->isVisible());
    if (dockedBack)
        QVERIFY(hq->dockBack());

    if (deleted == u"host")
        delete m_host.data();
    else if (deleted == u"node")
        delete hq.data();
    else
        delete window.data();
    // Flushing deferred deletes makes any deleteLater of the node or its window happen before the
    // QPointer checks.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The window is gone in every row, whether deleted itself or taken down with the node or host.
    QVERIFY(!window);
    QCOMPARE(bool(hq), nodeStays);
    QCOMPARE(bool(view), nodeStays);
    // No floating window is left as a top-level widget; only the host may remain.
    QVERIFY(QApplication::topLevelWidgets().size() <= 1); // the host, when it stays
    // With the host deleted there is no tree left to check.
    if (!m_host)
        return;
    // The tree goes on without the node, or with it where it was.
    QCOMPARE(rectIn(node(u"pnlFund"_s), m_site), QRect(0, 0, 1360, 80));
    // With Hq gone, the Order row moves up to sit under Fund at 80. With Hq docked back, the row
    // stays at 80 + 150 = 230.
    QCOMPARE(rectIn(node(u"dxHorizContainerDockSite1"_s), m_site).top(), nodeStays ? 230 : 80);
    if (nodeStays) {
        QVERIFY(!hq->isFloating());
        QVERIFY(hq->makeFloating()); // in a new window
        QVERIFY(hq->floatingWindow() && hq->floatingWindow()->isVisible());
    }
}

void tst_Docking::refusesToFloatWhenNotAllowed()
{
    QVERIFY(build(kWorkspaceTree, {1360, 739}));
    QVERIFY(!m_site->makeFloating()); // the root is docked to nothing
    pb::DockNode *fund = node(u"pnlFund"_s);
    fund->setAllowFloating(false);
    // Processing events lets the caption bar catch up with the setting before its button is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(captionButton(fund, u"btnFloat"_s)->isHidden());
    QVERIFY(!fund->makeFloating());
    QVERIFY(!fund->isFloating());
    fund->setAllowFloating(true);
    // A node that may float but is not dockable can't dock back, and its window hides the dock
    // button.
    fund->setDockable(false);
    QVERIFY(fund->makeFloating());
    QVERIFY(fund->floatingWindow()->captionBar()->findChild<QToolButton *>(u"btnDock"_s)->isHidden());
    QVERIFY(!fund->dockBack());
    QVERIFY(fund->isFloating());
}

namespace {
// A subclass that adds nothing. It exists only so dynamic_cast can tell bars made by the factory
// from default ones.
class MarkedCaptionBar final : public pb::DockCaptionBar {
public:
    using pb::DockCaptionBar::DockCaptionBar;
};
} // namespace

void tst_Docking::managerGivesLookAndDefaults()
{
    // Stack objects with no parent, so the tree and manager go when the test returns, outside
    // build and cleanupTest.
    QWidget host;
    host.resize(400, 300);
    pb::DockingManager manager(nullptr, u"dmMain"_s);
    manager.setDockingStyle(pb::dsVS2005);
    int made = 0;
    // The factory counts its calls. The two-row tree has one panel, and exactly one bar is made
    // while building.
    manager.setCaptionBarFactory([&made](QWidget *parent) {
        ++made;
        return new MarkedCaptionBar(parent);
    });
    const pb::DockNodeSpec rows[] = {
        {u"site", Kind::Site, {}, pb::dtNone, 0, 400, 300},
        {u"panel", Kind::Panel, u"site", pb::dtClient, 0, 100, 100, u"panel"},
    };
    pb::DockSite *site = pb::buildDockTree(&host, rows, &manager);
    auto *panel = site->findChild<pb::DockNode *>(u"panel"_s);
    QVERIFY(dynamic_cast<MarkedCaptionBar *>(panel->captionBar()));
    QCOMPARE(made, 1);
    QCOMPARE(panel->captionBar()->dockingStyle(), pb::dsVS2005);

    QFont font(u"Tahoma"_s);
    font.setPixelSize(11);
    // Colour and font are set after building, and the existing panel and its bar still pick them
    // up.
    manager.setColor(QColor(236, 233, 216));
    manager.setFont(font);
    QCOMPARE(panel->palette().color(QPalette::Window), QColor(236, 233, 216));
    QCOMPARE(panel->captionBar()->font().pixelSize(), 11);

    pb::DockContainerDefaults tabDefaults;
    tabDefaults.showCaption = false;
    manager.setTabContainerDefaults(tabDefaults);
    // A stand-alone container outside any tree. applyContainerDefaults is called on it directly.
    pb::TabContainerDockSite tabs;
    tabs.setImageIndex(3);
    tabs.setDockable(false);
    manager.applyContainerDefaults(&tabs);
    QVERIFY(!tabs.showCaption());
    QCOMPARE(tabs.tabsPosition(), pb::tpTop);
    // Applying the defaults overrides values set earlier: the image index goes back to -1 and
    // dockable back to true.
    QCOMPARE(tabs.imageIndex(), -1);
    QVERIFY(tabs.isDockable());
    pb::HorizContainerDockSite row;
    row.setImageIndex(3);
    manager.applyContainerDefaults(&row);
    // The row's image index is reset too, though no defaults were set for rows.
    QCOMPARE(row.imageIndex(), -1);
}

// QTEST_MAIN creates the application object and runs the slots in their declared order.
QTEST_MAIN(tst_Docking)
#include "tst_docking.moc"
