// A floating dock window is seen only while the dock site it belongs to is:
// closing the site's window (or hiding the page the site is on) takes the
// floating panels away with it, and showing it again brings them back as they
// were left.

#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/kernel/Align.h"
#include "testsupport.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = pb::DockNodeKind;

namespace {

// A strip over a client panel, and a second client panel in front of the
// first: enough for a panel to float from each kind of place.
const pb::DockNodeSpec kTree[] = {
    {u"site", Kind::Site, {}, pb::dtNone, 0, 600, 400},
    {u"pnlTop", Kind::Panel, u"site", pb::dtTop, 100, 200, 100, u"Top"},
    {u"pnlRest", Kind::Panel, u"site", pb::dtClient, 0, 200, 150, u"Rest"},
};

// A window holding a tree, deleted with the fixture.
struct Host {
    QPointer<QWidget> window;
    pb::DockSite *site = nullptr;

    Host()
        : window(new QWidget)
    {
        window->resize(600, 400);
        site = pb::buildDockTree(window, kTree, nullptr);
        pb::setAlign(site, pb::Align::Client);
        window->show();
    }
    ~Host() { delete window.data(); }
    Q_DISABLE_COPY_MOVE(Host)

    pb::DockNode *node(const QString &name) const { return site->findChild<pb::DockNode *>(name); }
};

} // namespace

class tst_FloatingWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        deleteTopLevelWidgets();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void hidesAndReturnsWithItsSite_data();
    void hidesAndReturnsWithItsSite();
    void closedNodeStaysClosed();
    void dockedBackWhileHiddenStaysDocked();
    void floatedWhileHiddenWaitsForItsSite();
    void nestedSiteFollowsTheOuterWindow();
};

void tst_FloatingWindow::hidesAndReturnsWithItsSite_data()
{
    QTest::addColumn<bool>("wholeWindow"); // else only the site, as on a page in the back
    QTest::addColumn<QString>("panel");
    QTest::newRow("window closed, strip") << true << u"pnlTop"_s;
    QTest::newRow("window closed, client") << true << u"pnlRest"_s;
    QTest::newRow("site hidden, strip") << false << u"pnlTop"_s;
}

void tst_FloatingWindow::hidesAndReturnsWithItsSite()
{
    QFETCH(bool, wholeWindow);
    QFETCH(QString, panel);
    Host host;
    pb::DockNode *node = host.node(panel);
    QVERIFY(node->makeFloating());
    pb::DockFloatingWindow *floating = node->floatingWindow();
    floating->setGeometry(40, 50, 250, 160);
    QVERIFY(floating->isVisible());

    if (wholeWindow)
        host.window->close();
    else
        host.site->hide();
    QVERIFY(!floating->isVisible());
    QVERIFY(node->isFloating());
    QVERIFY(!node->isClosed());

    if (wholeWindow)
        host.window->show();
    else
        host.site->show();
    QVERIFY(floating->isVisible());
    QCOMPARE(floating->geometry(), QRect(40, 50, 250, 160));
    QVERIFY(node->isVisible());
}

void tst_FloatingWindow::closedNodeStaysClosed()
{
    Host host;
    pb::DockNode *node = host.node(u"pnlTop"_s);
    QVERIFY(node->makeFloating());
    node->floatingWindow()->close();
    QVERIFY(node->isClosed());
    host.window->close();
    host.window->show();
    QVERIFY(!node->floatingWindow()->isVisible());
    // Reopened while its site is hidden, it waits for the site.
    host.window->close();
    node->show();
    QVERIFY(!node->isClosed());
    QVERIFY(!node->floatingWindow()->isVisible());
    host.window->show();
    QVERIFY(node->floatingWindow()->isVisible());
}

void tst_FloatingWindow::dockedBackWhileHiddenStaysDocked()
{
    Host host;
    pb::DockNode *node = host.node(u"pnlTop"_s);
    QVERIFY(node->makeFloating());
    pb::DockFloatingWindow *floating = node->floatingWindow();
    host.window->close();
    QVERIFY(node->dockBack());
    host.window->show();
    QVERIFY(!floating->isVisible());
    QCOMPARE(node->parentNode(), host.site);
    QVERIFY(node->isVisible());
}

void tst_FloatingWindow::floatedWhileHiddenWaitsForItsSite()
{
    Host host;
    pb::DockNode *node = host.node(u"pnlTop"_s);
    host.window->close();
    QVERIFY(node->makeFloating());
    QVERIFY(!node->floatingWindow()->isVisible());
    host.window->show();
    QVERIFY(node->floatingWindow()->isVisible());
}

void tst_FloatingWindow::nestedSiteFollowsTheOuterWindow()
{
    // A second tree inside a panel of the first, as a workspace in a page.
    Host outer;
    pb::DockNode *page = outer.node(u"pnlRest"_s);
    auto *inner = pb::buildDockTree(page, kTree, nullptr);
    pb::setAlign(inner, pb::Align::Client);
    pb::DockNode *innerPanel = inner->findChild<pb::DockNode *>(u"pnlTop"_s);
    QVERIFY(page->makeFloating());
    QVERIFY(innerPanel->makeFloating());
    QVERIFY(page->floatingWindow()->isVisible() && innerPanel->floatingWindow()->isVisible());

    outer.window->close();
    QVERIFY(!page->floatingWindow()->isVisible());
    QVERIFY(!innerPanel->floatingWindow()->isVisible());
    outer.window->show();
    QVERIFY(page->floatingWindow()->isVisible());
    QVERIFY(innerPanel->floatingWindow()->isVisible());
}

QTEST_MAIN(tst_FloatingWindow)
#include "tst_floatingwindow.moc"
