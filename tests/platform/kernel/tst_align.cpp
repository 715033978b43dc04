// Edge alignment: strips take their extent from the free area in order, the
// client takes what is left.

#include "platform/kernel/Align.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Checks pb::takeStrip on bare rectangles first, then the same rule through pb::setAlign on real
// child widgets of a shown host.
class tst_Align : public LeftoverCheckedTest {
    Q_OBJECT

private Q_SLOTS:
    // The rule every container follows, alone: what the strip gets and what is
    // left free, including extents larger than what is free, and negative ones.
    void takeStrip_data()
    {
        QTest::addColumn<QRect>("free");
        QTest::addColumn<pb::Align>("side");
        QTest::addColumn<int>("extent");
        QTest::addColumn<QRect>("strip");
        QTest::addColumn<QRect>("left");
        // The free area spans x 10 to 110 and y 20 to 70, so each row's strip and remainder can be
        // traced by hand.
        const QRect area(10, 20, 100, 50);
        QTest::newRow("top") << area << pb::Align::Top << 15 << QRect(10, 20, 100, 15) << QRect(10, 35, 100, 35);
        QTest::newRow("bottom") << area << pb::Align::Bottom << 15 << QRect(10, 55, 100, 15) << QRect(10, 20, 100, 35);
        QTest::newRow("left") << area << pb::Align::Left << 30 << QRect(10, 20, 30, 50) << QRect(40, 20, 70, 50);
        QTest::newRow("right") << area << pb::Align::Right << 30 << QRect(80, 20, 30, 50) << QRect(10, 20, 70, 50);
        QTest::newRow("client takes all") << area << pb::Align::Client << 0 << area << area;
        // An extent of 80 exceeds the height of 50, so the strip is clamped to the whole area and
        // what is left is a zero-height rectangle at its bottom edge, y 70.
        QTest::newRow("top wider than free") << area << pb::Align::Top << 80 << area << QRect(10, 70, 100, 0);
        QTest::newRow("right wider than free") << area << pb::Align::Right << 500 << area << QRect(10, 20, 0, 50);
        // A negative extent acts as zero: the strip is empty at the left edge and the free area is
        // untouched.
        QTest::newRow("negative extent") << area << pb::Align::Left << -5 << QRect(10, 20, 0, 50) << area;
        QTest::newRow("nothing free") << QRect(0, 0, 0, 0) << pb::Align::Bottom << 10 << QRect(0, 0, 0, 0)
                                      << QRect(0, 0, 0, 0);
    }

    void takeStrip()
    {
        QFETCH(QRect, free);
        QFETCH(pb::Align, side);
        QFETCH(int, extent);
        QFETCH(QRect, strip);
        QFETCH(QRect, left);
        QCOMPARE(pb::takeStrip(free, side, extent), strip);
        // free was passed to takeStrip by reference and shrunk in place, so this checks what is
        // left after the strip.
        QCOMPARE(free, left);
    }

    void alignmentHandsOutAreaInOrder()
    {
        QWidget host;
        host.resize(597, 283);
        auto *top = new QWidget(&host);
        auto *left = new QWidget(&host);
        auto *right = new QWidget(&host);
        auto *client = new QWidget(&host);
        // Only the extent across each strip's side counts: 41 is top's height, and 257 and 277 are
        // the widths of left and right; the other dimension is overwritten.
        top->resize(10, 41);
        left->resize(257, 10);
        right->resize(277, 10);
        // These calls run in the reverse of creation order, yet the expected rectangles still have
        // top take its strip before left and right. From 597 by 283, top gets (0,0,597,41) and
        // left gets (0,41,257,242). Right starts at 257+340-277 = 320, and the client gets the 63
        // pixels between.
        pb::setAlign(client, pb::Align::Client);
        pb::setAlign(right, pb::Align::Right);
        pb::setAlign(left, pb::Align::Left);
        pb::setAlign(top, pb::Align::Top);
        host.show();
        QCOMPARE(top->geometry(), QRect(0, 0, 597, 41));
        QCOMPARE(left->geometry(), QRect(0, 41, 257, 242));
        QCOMPARE(right->geometry(), QRect(320, 41, 277, 242));
        QCOMPARE(client->geometry(), QRect(257, 41, 63, 242));
        pb::setAlign(client, pb::Align::None); // keeps where it is, no longer follows
        host.resize(700, 300);
        // Lets the host's resize be handled before the new geometries are read.
        QApplication::processEvents();
        QCOMPARE(client->geometry(), QRect(257, 41, 63, 242));
        // With the host at 700 by 300, the free area below top is 259 high, so right moves to
        // 700-277 = 423 while the unaligned client stays put.
        QCOMPARE(right->geometry(), QRect(423, 41, 277, 259));
    }
};

QTEST_MAIN(tst_Align)
#include "tst_align.moc"
