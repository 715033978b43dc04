// Parts that come back to a row (docked back from floating, or shown again
// after closing) share the row with the parts already in it: the returning
// part gets its width back when the others can spare it, and never takes the
// whole row from them.

#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/kernel/Align.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>

using namespace Qt::StringLiterals;
using Kind = pb::DockNodeKind;

namespace {

// One row of two parts, 520 and 840 wide, as the workspace's Order | Position.
const pb::DockNodeSpec kRow[] = {
    {u"site", Kind::Site, {}, pb::dtNone, 0, 1360, 237},
    {u"row", Kind::HorizContainer, u"site", pb::dtClient, 0, 1360, 237},
    {u"pnlOrder", Kind::Panel, u"row", pb::dtLeft, 520, 520, 237, u"Order"},
    {u"pnlPosition", Kind::Panel, u"row", pb::dtLeft, 840, 840, 237, u"Position"},
};

// Takes a part out of the row, or puts it back, the way a step says.
void takeOut(pb::DockNode *part, bool byFloating)
{
    if (byFloating)
        QVERIFY(part->makeFloating());
    else
        part->close();
}

void putBack(pb::DockNode *part, bool byFloating)
{
    if (byFloating)
        QVERIFY(part->dockBack());
    else
        part->show();
}

} // namespace

class tst_RowReturn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        deleteTopLevelWidgets();
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void partsShareTheRowAgain_data();
    void partsShareTheRowAgain();
};

void tst_RowReturn::partsShareTheRowAgain_data()
{
    QTest::addColumn<bool>("byFloating");
    QTest::addColumn<QStringList>("out");  // taken out in this order
    QTest::addColumn<QStringList>("back"); // put back in this order
    QTest::addColumn<int>("orderWidth");
    QTest::addColumn<int>("positionWidth");
    // One part out and back: the design widths again.
    QTest::newRow("float one") << true << QStringList{u"pnlOrder"_s} << QStringList{u"pnlOrder"_s} << 520 << 840;
    QTest::newRow("close one") << false << QStringList{u"pnlOrder"_s} << QStringList{u"pnlOrder"_s} << 520 << 840;
    // Both out, the one that was last alone in the row back last: the whole
    // row it remembers would leave the other nothing, so it comes back at its
    // design width and the other keeps the rest.
    QTest::newRow("float both, last alone back last") << true << QStringList{u"pnlPosition"_s, u"pnlOrder"_s}
                                                      << QStringList{u"pnlPosition"_s, u"pnlOrder"_s} << 520 << 840;
    QTest::newRow("close both, last alone back last") << false << QStringList{u"pnlPosition"_s, u"pnlOrder"_s}
                                                      << QStringList{u"pnlPosition"_s, u"pnlOrder"_s} << 520 << 840;
}

void tst_RowReturn::partsShareTheRowAgain()
{
    QFETCH(bool, byFloating);
    QFETCH(QStringList, out);
    QFETCH(QStringList, back);
    QFETCH(int, orderWidth);
    QFETCH(int, positionWidth);
    QWidget host;
    host.resize(1360, 237);
    pb::DockSite *site = pb::buildDockTree(&host, kRow, nullptr);
    pb::setAlign(site, pb::Align::Client);
    host.show();
    const auto part = [site](const QString &name) { return site->findChild<pb::DockNode *>(name); };

    for (const QString &name : out)
        takeOut(part(name), byFloating);
    for (const QString &name : back)
        putBack(part(name), byFloating);

    pb::DockNode *order = part(u"pnlOrder"_s);
    pb::DockNode *position = part(u"pnlPosition"_s);
    QVERIFY(order->isVisible() && position->isVisible());
    QCOMPARE(order->geometry(), QRect(0, 0, orderWidth, 237));
    QCOMPARE(position->geometry(), QRect(orderWidth, 0, positionWidth, 237));
    // Taken out and put back again, they keep what they have.
    takeOut(order, byFloating);
    putBack(order, byFloating);
    QCOMPARE(order->width(), orderWidth);
    QCOMPARE(position->width(), positionWidth);
}

QTEST_MAIN(tst_RowReturn)
#include "tst_rowreturn.moc"
