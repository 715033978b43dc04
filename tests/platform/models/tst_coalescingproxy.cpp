// The coalescing proxy: a burst of value changes reaches its views as one
// announcement covering them all, the values read through it are never old,
// and gathered changes are announced before rows or columns come or go, so
// that no announcement names cells that moved.

#include "platform/models/CoalescingProxyModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A rows x columns table of "r,c".
std::unique_ptr<QStandardItemModel> table(int rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(u"%1,%2"_s.arg(r).arg(c)));
    return model;
}

// What the proxy announced, in order: "data r1,c1-r2,c2", "insert", "remove", "reset".
class Announcements final : public QObject {
public:
    explicit Announcements(QAbstractItemModel *model)
    {
        connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
            log << u"data %1,%2-%3,%4"_s.arg(a.row()).arg(a.column()).arg(b.row()).arg(b.column());
        });
        connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { log << u"insert"_s; });
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { log << u"remove"_s; });
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { log << u"reset"_s; });
    }
    QStringList log;
};

} // namespace

class tst_CoalescingProxy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void burstIsOneAnnouncement();
    void announcedBeforeTheShapeChanges_data();
    void announcedBeforeTheShapeChanges();
    void followsANewSource();
};

void tst_CoalescingProxy::burstIsOneAnnouncement()
{
    const auto source = table(50, 6);
    pb::CoalescingProxyModel proxy;
    proxy.setSourceModel(source.get());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Announcements seen(&proxy);

    source->item(10, 2)->setText(u"a"_s);
    source->item(3, 4)->setText(u"b"_s);
    source->item(40, 1)->setText(u"c"_s);
    // Nothing announced yet, but what is read is new.
    QVERIFY(seen.log.isEmpty());
    QVERIFY(proxy.hasPending());
    QCOMPARE(proxy.index(3, 4).data().toString(), u"b"_s);

    QSignalSpy changed(&proxy, &QAbstractItemModel::dataChanged);
    QVERIFY(changed.wait());
    QCOMPARE(seen.log, QStringList{u"data 3,1-40,4"_s});
    QVERIFY(!proxy.hasPending());
    // Nothing gathered, nothing to announce.
    proxy.flush();
    QCOMPARE(seen.log.size(), 1);
}

void tst_CoalescingProxy::announcedBeforeTheShapeChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("announced");
    QTest::newRow("rows inserted") << u"insert"_s << u"insert"_s;
    QTest::newRow("rows removed under the changed cells") << u"remove"_s << u"remove"_s;
    QTest::newRow("reset") << u"reset"_s << u"reset"_s;
}

void tst_CoalescingProxy::announcedBeforeTheShapeChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, announced);
    const auto source = table(10, 3);
    pb::CoalescingProxyModel proxy;
    proxy.setSourceModel(source.get());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Announcements seen(&proxy);

    source->item(8, 1)->setText(u"x"_s);
    source->item(9, 2)->setText(u"y"_s);
    if (change == u"insert"_s)
        source->insertRows(0, 2);
    else if (change == u"remove"_s)
        source->removeRows(5, 5);
    else
        source->clear();

    QCOMPARE(seen.log, (QStringList{u"data 8,1-9,2"_s, announced}));
    QVERIFY(!proxy.hasPending());
    QCOMPARE(proxy.rowCount(), source->rowCount());
}

void tst_CoalescingProxy::followsANewSource()
{
    const auto first = table(5, 2);
    const auto second = table(3, 2);
    pb::CoalescingProxyModel proxy;
    proxy.setSourceModel(first.get());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    first->item(4, 1)->setText(u"old"_s);
    proxy.setSourceModel(second.get());
    // What the first source changed is gone with it, and it is heard no more.
    QVERIFY(!proxy.hasPending());
    first->item(0, 0)->setText(u"gone"_s);
    QVERIFY(!proxy.hasPending());
    second->item(2, 1)->setText(u"new"_s);
    QVERIFY(proxy.hasPending());
    Announcements seen(&proxy);
    proxy.flush();
    QCOMPARE(seen.log, QStringList{u"data 2,1-2,1"_s});
    QCOMPARE(proxy.index(2, 1).data().toString(), u"new"_s);
}

QTEST_MAIN(tst_CoalescingProxy)
#include "tst_coalescingproxy.moc"
