// Edge alignment: strips take their extent from the free area in order, the
// client takes what is left.

#include "platform/kernel/Align.h"
#include "testsupport.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <optional>

class tst_Align : public QObject {
    Q_OBJECT

    std::optional<LeftoverCheck> leftovers;

private Q_SLOTS:
    void init() { leftovers.emplace(); }
    void cleanup() { leftovers.reset(); }

    void alignmentHandsOutAreaInOrder()
    {
        QWidget host;
        host.resize(597, 283);
        auto *top = new QWidget(&host);
        auto *left = new QWidget(&host);
        auto *right = new QWidget(&host);
        auto *client = new QWidget(&host);
        top->resize(10, 41);
        left->resize(257, 10);
        right->resize(277, 10);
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
        QApplication::processEvents();
        QCOMPARE(client->geometry(), QRect(257, 41, 63, 242));
        QCOMPARE(right->geometry(), QRect(423, 41, 277, 259));
    }
};

QTEST_MAIN(tst_Align)
#include "tst_align.moc"
