// The order pane: two fixed slots flush at the top left of the view.

#include "formsupport.h"

#include "forms/common/uCommonOrderForm.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/LayoutControl.h"
#include "platform/kernel/Panel.h"

#include <QTest>

using namespace Qt::StringLiterals;

class tst_OrderPane : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override { return liveGlobalReferences(); }

private Q_SLOTS:
    void slotsSitFlushAtTopLeft_data();
    void slotsSitFlushAtTopLeft();
    void definition();
};

// slotHeight is the smaller of the host height and the design height 237: 516x237 gives 237,
// 616x337 still gives 237 because the slots do not stretch, and 516x217 cuts them to 217.
void tst_OrderPane::slotsSitFlushAtTopLeft_data()
{
    QTest::addColumn<QSize>("hostSize");
    QTest::addColumn<int>("slotHeight");
    QTest::newRow("design size") << QSize(516, 237) << 237;
    QTest::newRow("100 px wider and taller") << QSize(616, 337) << 237;
    // Under a dock panel's caption bar: the slots end at the view's bottom
    // rather than running on below it unseen.
    QTest::newRow("20 px lower") << QSize(516, 217) << 217;
    QTest::newRow("20 px lower, wider") << QSize(616, 217) << 217;
}

void tst_OrderPane::slotsSitFlushAtTopLeft()
{
    QFETCH(QSize, hostSize);
    QFETCH(int, slotHeight);
    // Deleting the heap-allocated host at the end also deletes the pane, because the pane is
    // created as its Qt child.
    auto *host = new pb::Panel(nullptr, u"pnlOrder"_s);
    // With the outer bevel off the host's contents rect is its whole rect, so the pane, which
    // fills the contents rect, can be expected at (0,0) with the full host size.
    host->setOuterBevel(false);
    host->resize(hostSize);
    TfrmCommonOrder *pane = pb::create<TfrmCommonOrder>(host);
    pane->show();
    host->show();
    // Waiting for exposure lets the layout settle and the grab below paint what is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(host));

    QCOMPARE(pane->geometry(), QRect(QPoint(0, 0), hostSize)); // the pane fills its host
    // pnlHq takes x 0 to 215 and pnlInput x 216 to 515, together the design width 516, so in the
    // 616 px wide rows the 100 px to their right stays empty.
    const struct {
        pb::Panel *panel;
        QRect place;
        QString caption;
    } expectedSlots[] = {
        {pane->pnlHq, QRect(0, 0, 216, slotHeight), u"pnlHq"_s},
        {pane->pnlInput, QRect(216, 0, 300, slotHeight), u"pnlInput"_s},
    };
    // The pane is grabbed once, and each slot's corner pixels are read from this picture; a bevel
    // drawn by a slot would change their colour from the window background.
    const QImage picture = pane->grab().toImage();
    const QColor background = pane->palette().color(QPalette::Window);
    for (const auto &slot : expectedSlots) {
        // mapTo gives the slot's origin in pane coordinates even though the slot sits inside the
        // layout control.
        QCOMPARE(QRect(slot.panel->mapTo(pane, QPoint(0, 0)), slot.panel->size()), slot.place);
        QVERIFY(slot.panel->isVisible());
        QCOMPARE(slot.panel->caption(), slot.caption);
        QVERIFY(!slot.panel->outerBevel());
        // No bevel line at the slot's corners.
        QCOMPARE(picture.pixelColor(slot.place.topLeft()), background);
        // A QRect's bottomRight is (x+w-1, y+h-1), so for pnlInput at design size the pixel read
        // is (515, 236), the last one inside the slot.
        QCOMPARE(picture.pixelColor(slot.place.bottomRight()), background);
    }
    // The layout shows no captions of its own beside the slots.
    for (QWidget *w : pane->lcMain->findChildren<QWidget *>())
        if (w != pane->pnlHq && w != pane->pnlInput && w->parentWidget() == pane->lcMain)
            QVERIFY2(!w->isVisible(), w->metaObject()->className());
    // Given room again, the block takes back its design height.
    host->resize(hostSize + QSize(0, 100));
    // Even in the 217 px rows, a host grown by 100 px gives the slots back their full 237 px
    // height.
    QCOMPARE(pane->pnlHq->size(), QSize(216, 237));
    QCOMPARE(pane->pnlInput->size(), QSize(300, 237));
    delete host;
}

// The host is never shown here, so the checks cover only what creation builds.
void tst_OrderPane::definition()
{
    auto *host = new pb::Panel(nullptr, u"pnlOrder"_s);
    TfrmCommonOrder *pane = pb::create<TfrmCommonOrder>(host);
    QCOMPARE(pane->objectName(), u"frmCommonOrder"_s);
    QCOMPARE(pane->caption(), u"frmCommonOrder"_s);
    QCOMPARE(pane->parentWidget(), host); // embedded on creation
    QVERIFY(!pane->isVisible());
    QCOMPARE(pane->lgMain, pane->lcMain->root());
    QCOMPARE(pane->lgMain->objectName(), u"lgMain"_s);
    // The root group reports hidden while its child group carries the two slots.
    QVERIFY(pane->lgMain->isHidden());
    QCOMPARE(pane->lgMain->children(), (QList<pb::LayoutElement *>{pane->lgCommonOrder}));
    QCOMPARE(pane->lgCommonOrder->direction(), pb::LayoutGroup::Direction::Horizontal);
    QCOMPARE(pane->lgCommonOrder->children(), (QList<pb::LayoutElement *>{pane->liView, pane->liInput}));
    QCOMPARE(pane->liView->control(), pane->pnlHq);
    QCOMPARE(pane->liInput->control(), pane->pnlInput);
    for (pb::LayoutItem *item : {pane->liView, pane->liInput}) {
        QCOMPARE(item->caption(), u"Panel1"_s);
        QVERIFY(!item->showCaption());
    }
    const pb::LayoutOffsets offsets = pane->lcMain->offsets();
    QCOMPARE(offsets.controlOffsetHorz + offsets.controlOffsetVert + offsets.itemOffset
                 + offsets.rootItemsAreaOffsetHorz + offsets.rootItemsAreaOffsetVert,
             0);
    QCOMPARE(pane->lafStandard->parent(), pane->lafMain);
    // findChild searches recursively, so each name may belong to any descendant of the pane, not
    // only a direct child.
    for (const char16_t *name : {u"lcMain", u"lgCommonOrder", u"pnlHq", u"pnlInput", u"liView", u"liInput", u"lafMain",
                                 u"lafStandard", u"lfcMain"})
        QVERIFY2(pane->findChild<QObject *>(QString::fromUtf16(name)), qPrintable(QString::fromUtf16(name)));
    delete host;
}

QTEST_MAIN(tst_OrderPane)
#include "tst_commonorderform.moc"
