// The vertical-grid forms: the base record view, the quote ladder chain and
// the order-ticket base.

#include "forms/common/uCommonHqForm.h"
#include "forms/common/uCommonHqFutureForm.h"
#include "forms/common/uCommonOrderHqFutureForm.h"
#include "forms/common/uCommonOrderInputGridForm.h"
#include "formsupport.h"
#include "platform/editors/EditRepository.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The thirteen field names in ladder order, top to bottom. They serve as the expected field names
// and header texts, and, prefixed with "erMain", as the expected row object names.
const QStringList kLadder = {u"LimitUp"_s, u"Sale5"_s, u"Sale4"_s, u"Sale3"_s, u"Sale2"_s, u"Sale1"_s,    u"Last"_s,
                             u"Buy1"_s,    u"Buy2"_s,  u"Buy3"_s,  u"Buy4"_s,  u"Buy5"_s,  u"LimitDown"_s};

using LadderFactory = std::function<TfrmCommonHq *(QWidget *)>;

// Pairs the name each class must carry as both objectName and caption with a factory that builds
// that class under a given owner and hands it back as TfrmCommonHq, so one data-driven test covers
// all four.
struct LadderClass {
    const char *name;
    LadderFactory create;
};
// The data function adds one row per entry, in this order, and the test fetches the entry back by
// its index.
const LadderClass kLadderClasses[] = {
    {"frmCommonHq", [](QWidget *owner) -> TfrmCommonHq * { return pb::create<TfrmCommonHq>(owner); }},
    {"frmCommonHqFuture", [](QWidget *owner) -> TfrmCommonHq * { return pb::create<TfrmCommonHqFuture>(owner); }},
    {"frmCommonOrderHqFuture",
     [](QWidget *owner) -> TfrmCommonHq * { return pb::create<TfrmCommonOrderHqFuture>(owner); }},
    {"frmFutureSingleTradeOrderHq",
     [](QWidget *owner) -> TfrmCommonHq * { return pb::create<TfrmFutureSingleTradeOrderHq>(owner); }},
};

// The order panel's quote slot.
std::unique_ptr<QWidget> quoteSlot()
{
    // 216 by 237 is the size ladderInQuoteSlot expects the grid width and the grabbed image to
    // match. A form made with this slot as owner becomes its child, as ladderInQuoteSlot checks
    // through parentWidget.
    auto slot = std::make_unique<QWidget>();
    slot->resize(216, 237);
    return slot;
}

} // namespace

class tst_QuoteLadder : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override { return liveGlobalReferences(); }

private Q_SLOTS:
    void baseFormIsJoinedAndEmpty();
    void orderInputGridShowsEmptyGrid();
    void everyLadderClassShowsTheSameLadder_data();
    void everyLadderClassShowsTheSameLadder();
    void ladderInQuoteSlot();
    void ladderEditsOnlyItsOwnTable();
};

// The base form must find each part by object name as the same member, chain the grid through
// dsMain to mdMain, use 70-pixel header and value widths, and define nothing yet: no rows, a
// closed table with no fields, and no repository items.
void tst_QuoteLadder::baseFormIsJoinedAndEmpty()
{
    auto slot = quoteSlot();
    auto *form = pb::create<TfrmCommonGridVertical>(slot.get());
    QCOMPARE(form->objectName(), u"frmCommonGridVertical"_s);
    QCOMPARE(form->caption(), u"frmCommonGridVertical"_s);
    QCOMPARE(form->findChild<pb::VerticalGrid *>(u"grdMain"_s), form->grdMain);
    QCOMPARE(form->findChild<pb::MemTable *>(u"mdMain"_s), form->mdMain);
    QCOMPARE(form->findChild<pb::DataSource *>(u"dsMain"_s), form->dsMain);
    QCOMPARE(form->findChild<pb::EditRepository *>(u"erMain"_s), form->erMain);
    QCOMPARE(form->dsMain->DataSet(), form->mdMain);
    QCOMPARE(form->grdMain->dataSource(), form->dsMain);
    QCOMPARE(form->grdMain->table(), form->mdMain);
    QCOMPARE(form->grdMain->headerWidth(), 70);
    QCOMPARE(form->grdMain->valueWidth(), 70);
    QCOMPARE(form->grdMain->layoutStyle(), pb::VerticalGrid::LayoutStyle::SingleRecord);
    QCOMPARE(pb::alignOf(form->grdMain), pb::Align::Client);
    QVERIFY(form->grdMain->rows().isEmpty());
    QVERIFY(!form->mdMain->isOpen());
    QVERIFY(form->mdMain->fieldNames().isEmpty());
    QVERIFY(form->erMain->items().isEmpty());
}

void tst_QuoteLadder::orderInputGridShowsEmptyGrid()
{
    // Its design size, before it embeds itself.
    TfrmCommonOrderInputGrid design(nullptr);
    QCOMPARE(design.size(), QSize(500, 400));

    auto slot = quoteSlot();
    auto *form = pb::create<TfrmCommonOrderInputGrid>(slot.get());
    // The grid stays empty even once shown: no header texts, no shown records and a closed table.
    slot->show();
    QCOMPARE(form->objectName(), u"frmCommonOrderInputGrid"_s);
    QCOMPARE(form->caption(), u"frmCommonOrderInputGrid"_s);
    QCOMPARE(form->grdMain->layoutStyle(), pb::VerticalGrid::LayoutStyle::SingleRecord);
    QVERIFY(form->grdMain->headerTexts().isEmpty());
    QVERIFY(form->grdMain->shownRecords().isEmpty());
    QVERIFY(!form->mdMain->isOpen());
}

// Each row is named after its class, so a failure report names the class that broke.
void tst_QuoteLadder::everyLadderClassShowsTheSameLadder_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kLadderClasses)); ++i)
        QTest::newRow(kLadderClasses[i].name) << i;
}

void tst_QuoteLadder::everyLadderClassShowsTheSameLadder()
{
    QFETCH(int, index);
    const LadderClass &ladderClass = kLadderClasses[index];
    auto slot = quoteSlot();
    TfrmCommonHq *form = ladderClass.create(slot.get());
    // Watches mdMain for the rest of the test and reports any breach of the item-model contract as
    // a QtTest failure.
    QAbstractItemModelTester tester(form->mdMain, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString name = QString::fromLatin1(ladderClass.name);
    QCOMPARE(form->objectName(), name);
    QCOMPARE(form->caption(), name);
    pb::VerticalGrid *grid = form->grdMain;

    // Thirteen fields, each a member named after its table.
    QCOMPARE(form->mdMain->fieldNames(), kLadder);
    QCOMPARE(form->mdMainLimitUp->fieldName(), u"LimitUp"_s);
    QCOMPARE(form->mdMainLimitDown->objectName(), u"mdMainLimitDown"_s);
    // Fourteen rows, the first bound to "RecId" and hidden.
    QCOMPARE(grid->rows().size(), 14);
    QCOMPARE(grid->rows().first(), form->erMainRecId);
    QCOMPARE(form->erMainRecId->objectName(), u"erMainRecId"_s);
    QCOMPARE(form->erMainRecId->cell(0)->fieldName(), pb::MemTable::RecIdField);
    QVERIFY(!form->erMainRecId->isVisible());
    for (int i = 0; i < kLadder.size(); ++i) {
        pb::VerticalGridRow *row = grid->rows().at(i + 1);
        QCOMPARE(row->objectName(), u"erMain"_s + kLadder.at(i));
        QCOMPARE(row->kind(), pb::VerticalGridRow::Kind::Editor);
        // A cell with no repository item gets the default text editor.
        QVERIFY(!row->cell(0)->item()); // the plain text editor
    }
    QCOMPARE(form->erMainSale1, grid->row(u"erMainSale1"_s));

    // Two records of "-", although three definitions of some chains store them.
    QVERIFY(form->mdMain->isOpen());
    QCOMPARE(form->mdMain->rowCount(), 2);
    QCOMPARE(form->mdMain->currentRow(), 0);
    QCOMPARE(grid->layoutStyle(), pb::VerticalGrid::LayoutStyle::MultiRecord);
    QCOMPARE(grid->headerTexts(), kLadder);
    QCOMPARE(grid->shownRecords(), (QList<int>{0, 1}));
    // mid(1) skips the hidden RecId row, so 13 rows times 2 records gives 26 cells, each of which
    // must read "-".
    for (pb::VerticalGridRow *row : grid->rows().mid(1))
        for (int record = 0; record < 2; ++record)
            QCOMPARE(grid->cellDisplayText(row, 0, record), u"-"_s);
}

void tst_QuoteLadder::ladderInQuoteSlot()
{
    auto slot = quoteSlot();
    auto *ladder = pb::create<TfrmFutureSingleTradeOrderHq>(slot.get());
    QVERIFY(!frmFutureSingleTradeOrderHq); // only the order panel sets it
    ladder->show();                        // as its host does
    slot->show();
    // Waits until the window is exposed, so the geometry checks and the grab below see a laid-out
    // grid.
    QVERIFY(QTest::qWaitForWindowExposed(slot.get()));

    // The ladder fills the slot and its grid fills the ladder.
    QCOMPARE(ladder->parentWidget(), slot.get());
    QCOMPARE(ladder->geometry(), slot->rect());
    QCOMPARE(ladder->grdMain->geometry(), ladder->rect());
    QCOMPARE(ladder->grdMain->width(), 216);

    // Header column and record columns 70 each: 210, inside the slot's 216.
    pb::VerticalGrid *grid = ladder->grdMain;
    // With 70-pixel columns, the header spans x 0 to 70, record 0 spans 70 to 140 and record 1
    // spans 140 to 210. top grows by one rowHeight per row, reaching 13 times rowHeight after the
    // last row.
    int top = 0;
    for (pb::VerticalGridRow *row : grid->rows().mid(1)) {
        QCOMPARE(grid->headerRect(row), QRect(0, top, 70, grid->rowHeight()));
        QCOMPARE(grid->valueAreaRect(row, 0), QRect(70, top, 70, grid->rowHeight()));
        QCOMPARE(grid->valueAreaRect(row, 1), QRect(140, top, 70, grid->rowHeight()));
        // A cell's rectangle equals its value area, so a record column has no inner margin.
        QCOMPARE(grid->cellRect(row, 0, 1), grid->valueAreaRect(row, 1));
        top += grid->rowHeight();
    }
    // All thirteen rows are in view.
    QVERIFY(top <= grid->viewport()->height());
    QVERIFY(!grid->verticalScrollBar()->isVisible());
    QVERIFY(!grid->horizontalScrollBar()->isVisible());

    // The grab covers the whole slot, so its size must equal the slot's 216 by 237.
    const QImage shot = slot->grab().toImage();
    QCOMPARE(shot.size(), QSize(216, 237));
    // Header column in button face, record columns in the base colour.
    const QPoint origin = grid->viewport()->mapTo(slot.get(), QPoint(0, 0));
    const QRect lastRow = grid->headerRect(ladder->erMainLimitDown);
    // Both samples sit at the vertical centre of the LimitDown row, mapped into slot coordinates
    // from the viewport's origin. x 66 falls in the header column (0 to 70) and x 206 in record 1
    // (140 to 210).
    QCOMPARE(shot.pixelColor(origin + QPoint(66, lastRow.center().y())), grid->palette().color(QPalette::Button));
    QCOMPARE(shot.pixelColor(origin + QPoint(206, lastRow.center().y())), grid->palette().color(QPalette::Base));
    // If PBDESK_SHOTS is set, it names a folder where the grab is saved as ladder.png, and a
    // failed save fails the test.
    const QString shots = qEnvironmentVariable("PBDESK_SHOTS");
    if (!shots.isEmpty())
        QVERIFY(shot.save(shots + u"/ladder.png"_s));
}

// Two ladders in separate slots. An edit of Last in the first ladder's record 0 must reach only
// its own table. The second ladder still reads "-", and the first still holds two records after
// Return, so committing does not append a record.
void tst_QuoteLadder::ladderEditsOnlyItsOwnTable()
{
    auto slot = quoteSlot();
    auto *first = pb::create<TfrmFutureSingleTradeOrderHq>(slot.get());
    auto other = quoteSlot();
    auto *second = pb::create<TfrmFutureSingleTradeOrderHq>(other.get());
    slot->show();
    // Waits for the slot to become active, so that focusWidget is the editor opened by editCell
    // and the key clicks reach it.
    QVERIFY(QTest::qWaitForWindowActive(slot.get()));
    QVERIFY(first->grdMain->editCell(first->erMainLast));
    QTest::keyClicks(QApplication::focusWidget(), u"3105.2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(first->mdMain->value(0, u"Last"_s), u"3105.2"_s);
    QCOMPARE(second->mdMain->value(0, u"Last"_s), u"-"_s);
    QCOMPARE(first->mdMain->rowCount(), 2);
}

QTEST_MAIN(tst_QuoteLadder)
#include "tst_quoteladder.moc"
