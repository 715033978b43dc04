// The futures order ticket, driven through its grid as an operator would:
// clicks on cells, the lookups' drop-downs, arrow keys in closed editors and
// typing. Each ticket sits in a 300 x 237 slot, as in the order panel. And
// the order its record stands for.

#include "formsupport.h"

#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/editors/RadioGroup.h"
#include "platform/editors/SpinEdit.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/TicketOrder.h"
#include "trade/future_single/uConsts.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

using Ticket = TfrmFutureSingleTradeOrderInputGrid;

namespace {

// The built-in order, column by column.
const struct {
    // The mdMain field name and the text the ticket's single record holds for it when created;
    // MarketNo starts empty and is filled only by picking an instrument.
    const char16_t *field;
    const char16_t *value;
} kDefaultOrder[] = {
    {u"ProductId", u"100"},
    {u"ProductName", u"产品1"},
    {u"AssetId", u"1001"},
    {u"AssetName", u"单元1"},
    {u"InterCode", u"000001SZ"},
    {u"MarketNo", u""},
    {u"StockCode", u"000001"},
    {u"StockName", u"深发展A"},
    {u"InvestType", u"a"},
    {u"MM", u"W"},
    {u"KP", u"W"},
    {u"EntrustDirection", u"W"},
    {u"Amount", u"10"},
    {u"AmountMax", u"100"},
    {u"PriceType", u"1"},
    {u"Price", u"100"},
};

// Where each lookup of the ticket sits in the grid.
const struct LookupCell {
    // The name of the lookup repository item, as passed to erMain->item() and as used in the
    // "item=key" picks.
    const char16_t *item;
    // Pointer to the ticket member that holds the grid row the lookup sits in; comInvestType
    // shares the instrument row, and comPriceType shares the price row.
    pb::VerticalGridRow *Ticket::*row;
    // Index of the lookup's cell within that row.
    int cell;
} kLookupCells[] = {
    {u"comProductId", &Ticket::erProductId, 0}, {u"comAssetId", &Ticket::erAssetId, 0},
    {u"comStockCode", &Ticket::erStockCode, 0}, {u"comInvestType", &Ticket::erStockCode, 2},
    {u"comPriceType", &Ticket::erPrice, 0},
};

// A QMap is ordered by key, so comparing it with order() does not depend on the order of the
// table's columns.
QMap<QString, QString> defaultOrder()
{
    QMap<QString, QString> order;
    for (const auto &column : kDefaultOrder)
        order.insert(QString::fromUtf16(column.field), QString::fromUtf16(column.value));
    return order;
}

// The default order with "Field=value" changes applied.
QMap<QString, QString> orderWith(const QStringList &changes)
{
    QMap<QString, QString> order = defaultOrder();
    for (const QString &change : changes) {
        // The split is at the first '=', so a value may itself contain '='. "AssetId=" stores an
        // empty value, and an existing key is overwritten.
        const qsizetype at = change.indexOf(u'=');
        order.insert(change.left(at), change.mid(at + 1));
    }
    return order;
}

// A ticket created into its own input slot, both shown.
struct TicketInSlot {
    // Top-level panel named pnlInput; the ticket is created as its child, so resetting it destroys
    // the ticket and the ticket's data center.
    std::unique_ptr<pb::Panel> slot;
    Ticket *ticket = nullptr;
    // One tester for each model the ticket edits or looks up; each reports any breach of the
    // item-model rules as a test failure.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;

    // Builds a 300 x 237 slot, creates the ticket in it, attaches testers to mdMain and to the
    // five lists of the ticket's own data center, and shows both; it does not wait for the window,
    // so each test waits as it needs.
    TicketInSlot()
        : slot(std::make_unique<pb::Panel>(nullptr, u"pnlInput"_s))
    {
        slot->setOuterBevel(false);
        slot->resize(300, 237);
        ticket = pb::create<Ticket>(slot.get());
        TfrmFutureSingleTradeDataCenter *center = ticket->dataCenter();
        // Each table is cast to the common base type so that the initializer list has a single
        // element type.
        for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(ticket->mdMain),
                                          static_cast<QAbstractItemModel *>(center->mdProductInfoO),
                                          static_cast<QAbstractItemModel *>(center->mdAssetInfoO),
                                          static_cast<QAbstractItemModel *>(center->mdStockInfoO),
                                          static_cast<QAbstractItemModel *>(center->mdInvestInfoO),
                                          static_cast<QAbstractItemModel *>(center->mdPriceInfoO)})
            testers.push_back(
                std::make_unique<QAbstractItemModelTester>(model,
                                                           QAbstractItemModelTester::FailureReportingMode::QtTest));
        ticket->show();
        slot->show();
    }
    ~TicketInSlot()
    {
        // The testers are dropped before the slot, so none of them still watches a model while the
        // ticket and its data center are being destroyed.
        testers.clear();
        slot.reset();
    }

    pb::VerticalGrid *grid() const { return ticket->grdMain; }

    // Reads row 0 of every field of mdMain into a map, in the same form as defaultOrder() and
    // orderWith().
    QMap<QString, QString> order() const
    {
        QMap<QString, QString> values;
        for (const QString &field : ticket->mdMain->fieldNames())
            values.insert(field, ticket->mdMain->value(0, field));
        return values;
    }

    // Linear search of kLookupCells by item name; an unknown name aborts the whole test run rather
    // than failing only one test.
    const LookupCell &lookupCell(const QString &item) const
    {
        for (const LookupCell &cell : kLookupCells)
            if (QString::fromUtf16(cell.item) == item)
                return cell;
        qFatal("no lookup cell %s", qPrintable(item));
    }

    // What the grid shows, one entry per visible row: the texts of its shown
    // cells joined by "|"; a radio group shows its selected item, or nothing.
    QStringList shownTexts() const
    {
        QStringList rows;
        for (pb::VerticalGridRow *row : grid()->rows()) {
            // Hidden rows add no entry at all, not even an empty one.
            if (!row->isVisible())
                continue;
            QStringList cells;
            for (int i = 0; i < row->cellCount(); ++i) {
                // A cell with an empty rect is not drawn, for example the investment type when the
                // name cell is at its maximum width, and adds no text.
                if (grid()->cellRect(row, i).isEmpty())
                    continue;
                const auto *radio = qobject_cast<pb::RadioGroupItem *>(row->cell(i)->item());
                const QString text = grid()->cellDisplayText(row, i);
                // A radio value that is none of its captions shows as empty; the initial W of MM
                // and KP, which are neither Buy nor Sale and neither Open nor Close, gives the two
                // empty rows in defaultOrderAsShown.
                cells << (radio && !radio->items().contains(text) ? QString() : text);
            }
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Clicks inside a cell; a cell with no area fails the test with the row's name, and a null at
    // (the default) means the cell's center.
    void clickCell(pb::VerticalGridRow *row, int cell, QPoint at = {})
    {
        const QRect rect = grid()->cellRect(row, cell);
        QVERIFY2(!rect.isEmpty(), qPrintable(row->objectName()));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at.isNull() ? rect.center() : at);
    }

    // Clicks the lookup's cell; the lookup editor opens on it.
    pb::LookupComboBox *openLookup(const QString &item)
    {
        const LookupCell &cell = lookupCell(item);
        // Applies the member pointer to this ticket to get its row.
        clickCell(ticket->*cell.row, cell.cell);
        // Null when the cell's active editor is not a lookup.
        return qobject_cast<pb::LookupComboBox *>(grid()->activeEditor());
    }

    // Opens the lookup's drop-down with its button.
    static void dropDown(pb::LookupComboBox *editor)
    {
        // The drop-down button is found as the editor's QToolButton child.
        auto *button = editor->findChild<QToolButton *>();
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(editor->isPopupVisible());
    }

    // The keys the open drop-down offers, top to bottom.
    static QStringList offeredKeys(pb::LookupComboBox *editor)
    {
        QStringList keys;
        const QAbstractItemModel *model = editor->popup()->model();
        const auto *table = qobject_cast<const pb::MemTable *>(model);
        // The key column is found by the editor's KeyFieldNames; a popup model that is not a
        // MemTable gives -1, and a negative column gives an empty list.
        const int keyColumn = table ? table->fieldColumn(editor->properties().KeyFieldNames) : -1;
        for (int row = 0; keyColumn >= 0 && row < model->rowCount(); ++row)
            keys << model->index(row, keyColumn).data(Qt::EditRole).toString();
        return keys;
    }

    // What a lookup's drop-down offers; closes it and the editor again.
    QStringList offered(const QString &item)
    {
        pb::LookupComboBox *editor = openLookup(item);
        // A marker in place of the keys, so the comparison fails with a readable value.
        if (!editor)
            return {u"<no editor>"_s};
        dropDown(editor);
        const QStringList keys = offeredKeys(editor);
        // The first Escape closes the popup, and the second, sent to the focus proxy, closes the
        // editor.
        QTest::keyClick(editor->popup(), Qt::Key_Escape);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Escape);
        return keys;
    }

    // Opens the lookup's drop-down and clicks the row of key in it.
    void pick(const QString &item, const QString &key)
    {
        pb::LookupComboBox *editor = openLookup(item);
        QVERIFY2(editor, qPrintable(item));
        dropDown(editor);
        QTableView *popup = editor->popup();
        // The keys are listed in model row order, so the key's index is its model row.
        const int row = int(offeredKeys(editor).indexOf(key));
        QVERIFY2(row >= 0, qPrintable(key + u" not offered by "_s + item));
        const QHeaderView *header = popup->horizontalHeader();
        int section = -1;
        // Finds the leftmost visible column in visual order; the key column itself may be hidden,
        // and a hidden column has no place to click.
        for (int visual = 0; visual < header->count() && section < 0; ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                section = header->logicalIndex(visual);
        const QModelIndex index = popup->model()->index(row, section);
        // Scrolls the row into view, since a row outside the viewport could not be clicked.
        popup->scrollTo(index);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(index).center());
        QVERIFY(!editor->isPopupVisible());
    }

    // Picks for entries "item=key", in order.
    void pickAll(const QStringList &picks)
    {
        // Picks run in the given order, because a later pick may depend on an earlier one, for
        // example the investment type after an instrument.
        for (const QString &entry : picks) {
            const qsizetype at = entry.indexOf(u'=');
            pick(entry.left(at), entry.mid(at + 1));
            // pick reports a failure only by returning, so the loop stops at the first failed pick
            // instead of acting on a wrong ticket.
            if (QTest::currentTestFailed())
                return;
        }
    }
};

} // namespace

// Test class for a single ticket: each test builds its own TicketInSlot as a local, destroyed
// before cleanupTest runs, which then fails the test if any dialog was recorded.
class tst_OrderTicket : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;

    // A ticket makes its own data center the global one; both go with the ticket's slot.
    QStringList liveReferences() const override { return liveGlobalReferences(); }
    // A new recorder for each test, so only dialogs raised during that test are reported.
    void initTest() override { dialogs = std::make_unique<DialogRecorder>(); }
    void cleanupTest() override
    {
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void defaultOrder_data();
    void defaultOrder();
    void defaultOrderAsShown();
    void picks_data();
    void picks();
    void shownAfterPicks_data();
    void shownAfterPicks();
    void pickingTheHeldItemRunsNoHandler_data();
    void pickingTheHeldItemRunsNoHandler();
    void stepsInTheClosedEditor_data();
    void stepsInTheClosedEditor();
    void typingIntoALookup_data();
    void typingIntoALookup();
    void handlerStopsOnAKeyWithoutRow_data();
    void handlerStopsOnAKeyWithoutRow();
    void radioGroups_data();
    void radioGroups();
    void spinEditorsTakeAnyWholeNumber_data();
    void spinEditorsTakeAnyWholeNumber();
    void dropDownColumns_data();
    void dropDownColumns();
    void assetListHoldsOnlyTheProductsUnits();
    void twoTicketsKeepToTheirOwnLists();
    void dataCenterEndsWithItsTicket();
    void anOrderFromTheTicket_data();
    void anOrderFromTheTicket();
};

// One row for each built-in column, named by its field.
void tst_OrderTicket::defaultOrder_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    for (const auto &column : kDefaultOrder)
        QTest::addRow("%s", qPrintable(QString::fromUtf16(column.field)))
            << QString::fromUtf16(column.field) << QString::fromUtf16(column.value);
}

// Checks one built-in field: 16 columns, a single record, and the same text in the table and in
// the field member.
void tst_OrderTicket::defaultOrder()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    TicketInSlot t;
    QCOMPARE(t.ticket->mdMain->fieldNames().size(), int(std::size(kDefaultOrder)));
    QCOMPARE(t.ticket->mdMain->rowCount(), 1);
    QCOMPARE(t.ticket->mdMain->value(0, field), value);
    // Its member reads the same through the table's cursor.
    auto *member = t.ticket->findChild<pb::Field *>(u"mdMain"_s + field);
    QVERIFY(member);
    QCOMPARE(member->AsString(), value);
}

// Checks the ticket's layout as first shown: rows and texts, the wide name cell, and the two radio
// groups with nothing selected.
void tst_OrderTicket::defaultOrderAsShown()
{
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowExposed(t.slot.get()));
    pb::VerticalGrid *grid = t.grid();
    QCOMPARE(t.ticket->parentWidget(), t.slot.get());
    QCOMPARE(t.ticket->geometry(), QRect(0, 0, 300, 237));
    QCOMPARE(grid->geometry(), t.ticket->rect());

    QCOMPARE(grid->headerTexts(),
             (QStringList{u"ProductId"_s, u"AssetId"_s, u"StockCode"_s, u"MM"_s, u"KP"_s, u"Amount"_s, u"Price"_s}));
    // MM and KP show empty because W is not one of their captions; the amount row shows the amount
    // and its maximum, and the price row shows the name of price type 1 and the price.
    QCOMPARE(t.shownTexts(), (QStringList{u"100|产品1"_s, u"1001|单元1"_s, u"000001|深发展A"_s, QString(), QString(),
                                          u"10|100"_s, u"对盘价|100"_s}));
    QCOMPARE(t.ticket->erAmount->separator(), u"<="_s);

    // The name display is 300 wide and runs to the right edge: no room for
    // the investment type.
    QCOMPARE(t.ticket->erStockCode->cell(1)->width(), FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX);
    QCOMPARE(grid->cellRect(t.ticket->erStockCode, 1).right(), grid->valueAreaRect(t.ticket->erStockCode).right());
    QVERIFY(grid->cellRect(t.ticket->erStockCode, 2).isEmpty());

    // Buy/sell and open/close: two buttons side by side, none selected.
    const struct {
        pb::VerticalGridRow *row;
        QStringList captions;
    } radios[] = {{t.ticket->erMainMM, {u"Buy"_s, u"Sale"_s}}, {t.ticket->erMainKP, {u"Open"_s, u"Close"_s}}};
    for (const auto &radio : radios) {
        // The editors are opened with F2 on a focused cell rather than by a click, because a click
        // on the cell selects the button under it.
        grid->setFocus();
        grid->setFocusedCell(radio.row, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = qobject_cast<pb::RadioGroup *>(grid->activeEditor());
        QVERIFY(editor);
        const QList<QRadioButton *> buttons = editor->buttons();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), radio.captions.at(0));
        QCOMPARE(buttons.at(1)->text(), radio.captions.at(1));
        QVERIFY(!buttons.at(0)->isChecked() && !buttons.at(1)->isChecked());
        // Both buttons are on the same line, and the first is to the left of the second.
        QCOMPARE(buttons.at(0)->y(), buttons.at(1)->y());
        QVERIFY(buttons.at(0)->x() < buttons.at(1)->x());
        // Escape cancels the editor without writing.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!grid->activeEditor());
    }
    // Opening and cancelling both radio editors leaves the record exactly as built.
    QCOMPARE(t.order(), ::defaultOrder());
}

// Each row is a sequence of picks, the whole-order difference it must leave, and the asset units
// then offered.
void tst_OrderTicket::picks_data()
{
    QTest::addColumn<QStringList>("picks");      // "item=key", in order
    QTest::addColumn<QStringList>("changes");    // how the order then differs from the built-in one
    QTest::addColumn<QStringList>("assetUnits"); // what the asset-unit list then offers

    const QStringList product100Units{u"1001"_s, u"1002"_s, u"1003"_s};
    // Product 101 has one unit, 1004, which the ticket then takes as its asset unit.
    QTest::newRow("product 101") << QStringList{u"comProductId=101"_s}
                                 << QStringList{u"ProductId=101"_s, u"ProductName=产品2"_s, u"AssetId=1004"_s,
                                                u"AssetName=单元4"_s}
                                 << QStringList{u"1004"_s};
    // Returning to 100 leaves the order exactly as built, asset unit 1001 included, with all three
    // units of product 100 offered again.
    QTest::newRow("product 101, then 100")
        << QStringList{u"comProductId=101"_s, u"comProductId=100"_s} << QStringList{} << product100Units;
    // An asset unit picked before the product switches does not survive them: the order ends at
    // the built-in 1001.
    QTest::newRow("asset 1003, then product 101 and 100")
        << QStringList{u"comAssetId=1003"_s, u"comProductId=101"_s, u"comProductId=100"_s} << QStringList{}
        << product100Units;
    // Products 103 and 104 have no units, so the asset code and name are emptied and the list
    // offers nothing.
    QTest::newRow("product 103") << QStringList{u"comProductId=103"_s}
                                 << QStringList{u"ProductId=103"_s, u"ProductName=产品3"_s, u"AssetId="_s,
                                                u"AssetName="_s}
                                 << QStringList{};
    QTest::newRow("product 104") << QStringList{u"comProductId=104"_s}
                                 << QStringList{u"ProductId=104"_s, u"ProductName=产品4"_s, u"AssetId="_s,
                                                u"AssetName="_s}
                                 << QStringList{};
    QTest::newRow("asset 1002") << QStringList{u"comAssetId=1002"_s}
                                << QStringList{u"AssetId=1002"_s, u"AssetName=单元2"_s} << product100Units;
    QTest::newRow("asset 1002 after products 101 and 100")
        << QStringList{u"comProductId=101"_s, u"comProductId=100"_s, u"comAssetId=1002"_s}
        << QStringList{u"AssetId=1002"_s, u"AssetName=单元2"_s} << product100Units;
    // Picking an instrument fills InterCode, MarketNo, StockCode and StockName together and leaves
    // the asset list alone.
    QTest::newRow("instrument IC1609ZJ") << QStringList{u"comStockCode=IC1609ZJ"_s}
                                         << QStringList{u"InterCode=IC1609ZJ"_s, u"MarketNo=7"_s, u"StockCode=IC1609"_s,
                                                        u"StockName=IC1609"_s}
                                         << product100Units;
    QTest::newRow("instrument IC1609ZJ, then 600571SH")
        << QStringList{u"comStockCode=IC1609ZJ"_s, u"comStockCode=600571SH"_s}
        << QStringList{u"InterCode=600571SH"_s, u"MarketNo=1"_s, u"StockCode=600571"_s, u"StockName=信雅达"_s}
        << product100Units;
    // The investment type is picked after IC1609ZJ, because only that instrument makes its cell
    // visible.
    QTest::newRow("investment type b") << QStringList{u"comStockCode=IC1609ZJ"_s, u"comInvestType=b"_s}
                                       << QStringList{u"InterCode=IC1609ZJ"_s, u"MarketNo=7"_s, u"StockCode=IC1609"_s,
                                                      u"StockName=IC1609"_s, u"InvestType=b"_s}
                                       << product100Units;
    QTest::newRow("price type 3") << QStringList{u"comPriceType=3"_s} << QStringList{u"PriceType=3"_s}
                                  << product100Units;
}

// Applies the picks, then checks the order, the asset list and the order once more after the
// editor closes.
void tst_OrderTicket::picks()
{
    QFETCH(QStringList, picks);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, assetUnits);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    t.pickAll(picks);
    // A failed pick would leave a ticket in an unknown state, so nothing more is checked.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.order(), orderWith(changes));
    QCOMPARE(t.offered(u"comAssetId"_s), assetUnits);
    // Closing the editor leaves the order as the picks made it.
    QVERIFY(!t.grid()->activeEditor());
    QCOMPARE(t.order(), orderWith(changes));
}

// Each row gives picks, the texts the grid then shows, and the width the name cell must have
// afterwards.
void tst_OrderTicket::shownAfterPicks_data()
{
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("shown"); // rows top to bottom, shown cells joined by "|"
    QTest::addColumn<int>("nameWidth");

    const QString product = u"100|产品1"_s;
    const QString asset = u"1001|单元1"_s;
    const QString amount = u"10|100"_s;
    const QString price = u"对盘价|100"_s;
    const int wide = FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX;
    const int narrow = FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN;
    QTest::newRow("product 101") << QStringList{u"comProductId=101"_s}
                                 << QStringList{u"101|产品2"_s, u"1004|单元4"_s, u"000001|深发展A"_s, {}, {}, amount,
                                                price}
                                 << wide;
    // With no unit for product 103, the asset row shows only the "|" between two empty cells.
    QTest::newRow("product 103") << QStringList{u"comProductId=103"_s}
                                 << QStringList{u"103|产品3"_s, u"|"_s, u"000001|深发展A"_s, {}, {}, amount, price}
                                 << wide;
    // Only IC1609ZJ narrows the name cell and brings up the investment type, here showing the name
    // of the held type a.
    QTest::newRow("instrument IC1609ZJ") << QStringList{u"comStockCode=IC1609ZJ"_s}
                                         << QStringList{product, asset, u"IC1609|IC1609|投机"_s, {}, {}, amount, price}
                                         << narrow;
    // Moving on to 600571SH widens the name again and hides the investment type.
    QTest::newRow("instrument IC1609ZJ, then 600571SH")
        << QStringList{u"comStockCode=IC1609ZJ"_s, u"comStockCode=600571SH"_s}
        << QStringList{product, asset, u"600571|信雅达"_s, {}, {}, amount, price} << wide;
    QTest::newRow("instrument 609570SH") << QStringList{u"comStockCode=609570SH"_s}
                                         << QStringList{product, asset, u"609570|汇澜科技"_s, {}, {}, amount, price}
                                         << wide;
    QTest::newRow("investment type b") << QStringList{u"comStockCode=IC1609ZJ"_s, u"comInvestType=b"_s}
                                       << QStringList{product, asset, u"IC1609|IC1609|套保"_s, {}, {}, amount, price}
                                       << narrow;
    QTest::newRow("price type 3") << QStringList{u"comPriceType=3"_s}
                                  << QStringList{product, asset, u"000001|深发展A"_s, {}, {}, amount, u"市价|100"_s}
                                  << wide;
}

// Picks, compares the shown texts, and checks which of the name and the investment type reaches
// the row's right edge.
void tst_OrderTicket::shownAfterPicks()
{
    QFETCH(QStringList, picks);
    QFETCH(QStringList, shown);
    QFETCH(int, nameWidth);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    t.pickAll(picks);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.shownTexts(), shown);
    pb::VerticalGridRow *stock = t.ticket->erStockCode;
    QCOMPARE(stock->cell(1)->width(), nameWidth);
    // At 100 the investment type takes the rest of the row; at 300 the name does.
    const QRect name = t.grid()->cellRect(stock, 1);
    const QRect area = t.grid()->valueAreaRect(stock);
    // At the minimum width the name keeps exactly that width and the investment type ends at the
    // value area's right edge; otherwise the name ends there and the type has no area.
    if (nameWidth == FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN) {
        QCOMPARE(name.width(), nameWidth);
        QCOMPARE(t.grid()->cellRect(stock, 2).right(), area.right());
    } else {
        QCOMPARE(name.right(), area.right());
        QVERIFY(t.grid()->cellRect(stock, 2).isEmpty());
    }
}

// Each row picks the key the order already holds; investment type a needs IC1609ZJ first so that
// its cell is visible.
void tst_OrderTicket::pickingTheHeldItemRunsNoHandler_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("key");
    QTest::newRow("product 100") << QStringList{} << u"comProductId"_s << u"100"_s;
    QTest::newRow("asset 1001") << QStringList{} << u"comAssetId"_s << u"1001"_s;
    QTest::newRow("instrument 000001SZ") << QStringList{} << u"comStockCode"_s << u"000001SZ"_s;
    QTest::newRow("investment type a") << QStringList{u"comStockCode=IC1609ZJ"_s} << u"comInvestType"_s << u"a"_s;
    QTest::newRow("price type 1") << QStringList{} << u"comPriceType"_s << u"1"_s;
}

// Picks the held key again and checks that the item's value-changed signal does not fire and that
// the order, the asset filter and the name width are unchanged.
void tst_OrderTicket::pickingTheHeldItemRunsNoHandler()
{
    QFETCH(QStringList, before);
    QFETCH(QString, item);
    QFETCH(QString, key);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    t.pickAll(before);
    // All asset units visible again: a product handler that ran would filter
    // them back to the product's.
    TfrmFutureSingleTradeDataCenter *center = t.ticket->dataCenter();
    center->mdAssetInfoO->setProgrammedFilter(false);
    center->mdAssetInfoO->UpdateFilters();
    const QMap<QString, QString> order = t.order();
    const int width = t.ticket->erStockCode->cell(1)->width();
    // Spies on the repository item's value-changed signal; any emission would mean the pick was
    // handled as a change.
    QSignalSpy changed(t.ticket->erMain->item(item), &pb::EditRepositoryItem::editValueChanged);

    t.pick(item, key);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(t.order(), order);
    // All five asset units are still visible, so no product handler has filtered them again.
    QCOMPARE(center->mdAssetInfoO->RecordCount(), 5);
    QCOMPARE(t.ticket->erStockCode->cell(1)->width(), width);
}

// Each row gives a key pressed in a lookup with its drop-down closed, the change it makes and how
// many value-changed signals it raises.
void tst_OrderTicket::stepsInTheClosedEditor_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("runs");
    QTest::newRow("down from product 100")
        << u"comProductId"_s << int(Qt::Key_Down)
        << QStringList{u"ProductId=101"_s, u"ProductName=产品2"_s, u"AssetId=1004"_s, u"AssetName=单元4"_s} << 1;
    // Up on the first product has nowhere to go: no change and no signal.
    QTest::newRow("up on the first product") << u"comProductId"_s << int(Qt::Key_Up) << QStringList{} << 0;
    QTest::newRow("end of the products") << u"comProductId"_s << int(Qt::Key_End)
                                         << QStringList{u"ProductId=104"_s, u"ProductName=产品4"_s, u"AssetId="_s,
                                                        u"AssetName="_s}
                                         << 1;
    QTest::newRow("down from asset 1001")
        << u"comAssetId"_s << int(Qt::Key_Down) << QStringList{u"AssetId=1002"_s, u"AssetName=单元2"_s} << 1;
    // Page Down stops at 1003, the last of the three units offered for product 100.
    QTest::newRow("page down in asset units stops at 1003")
        << u"comAssetId"_s << int(Qt::Key_PageDown) << QStringList{u"AssetId=1003"_s, u"AssetName=单元3"_s} << 1;
    QTest::newRow("down from instrument 000001SZ")
        << u"comStockCode"_s << int(Qt::Key_Down)
        << QStringList{u"InterCode=609570SH"_s, u"MarketNo=1"_s, u"StockCode=609570"_s, u"StockName=汇澜科技"_s} << 1;
    QTest::newRow("end of the instruments")
        << u"comStockCode"_s << int(Qt::Key_End)
        << QStringList{u"InterCode=IC1609ZJ"_s, u"MarketNo=7"_s, u"StockCode=IC1609"_s, u"StockName=IC1609"_s} << 1;
    // Page Down in the price types lands on type 5.
    QTest::newRow("page down in price types")
        << u"comPriceType"_s << int(Qt::Key_PageDown) << QStringList{u"PriceType=5"_s} << 1;
}

// Opens the lookup, presses one key in it with the drop-down closed, and checks the signals and
// the order before and after Return.
void tst_OrderTicket::stepsInTheClosedEditor()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(QStringList, changes);
    QFETCH(int, runs);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    QSignalSpy changed(t.ticket->erMain->item(item), &pb::EditRepositoryItem::editValueChanged);
    pb::LookupComboBox *editor = t.openLookup(item);
    QVERIFY(editor);
    // Keys are sent to the focused widget, which must be the editor's focus proxy so that the keys
    // reach the lookup.
    QCOMPARE(QApplication::focusWidget(), editor->focusProxy());

    // The data column stores the key as an int, converted back to a Qt::Key here.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // A step never opens the drop-down.
    QVERIFY(!editor->isPopupVisible());
    QCOMPARE(changed.count(), runs);
    QCOMPARE(t.order(), orderWith(changes));
    // Enter closes the editor and keeps what the step wrote.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!t.grid()->activeEditor());
    QCOMPARE(t.order(), orderWith(changes));
}

// Each row types text into a lookup and gives the change expected after Return; an unknown key
// leaves the order as it was.
void tst_OrderTicket::typingIntoALookup_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("changes");
    QTest::newRow("unknown product 999") << u"comProductId"_s << u"999"_s << QStringList{};
    QTest::newRow("unknown asset unit 999") << u"comAssetId"_s << u"999"_s << QStringList{};
    // 1005 is among the stored asset rows but belongs to no product of the ticket, so typing it
    // picks nothing.
    QTest::newRow("asset unit 1005 of no product of ours") << u"comAssetId"_s << u"1005"_s << QStringList{};
    QTest::newRow("unknown instrument 999") << u"comStockCode"_s << u"999"_s << QStringList{};
    QTest::newRow("unknown price type 999") << u"comPriceType"_s << u"999"_s << QStringList{};
    QTest::newRow("product 101") << u"comProductId"_s << u"101"_s
                                 << QStringList{u"ProductId=101"_s, u"ProductName=产品2"_s, u"AssetId=1004"_s,
                                                u"AssetName=单元4"_s};
    // Lower-case, partial code text still resolves to IC1609ZJ.
    QTest::newRow("instrument by code ic16")
        << u"comStockCode"_s << u"ic16"_s
        << QStringList{u"InterCode=IC1609ZJ"_s, u"MarketNo=7"_s, u"StockCode=IC1609"_s, u"StockName=IC1609"_s};
}

// Replaces the lookup's text by typing, commits with Return, and checks the order, the signal
// count and, for products, the asset units then offered.
void tst_OrderTicket::typingIntoALookup()
{
    QFETCH(QString, item);
    QFETCH(QString, typed);
    QFETCH(QStringList, changes);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    QSignalSpy changed(t.ticket->erMain->item(item), &pb::EditRepositoryItem::editValueChanged);
    pb::LookupComboBox *editor = t.openLookup(item);
    QVERIFY(editor);
    QWidget *input = QApplication::focusWidget();
    QCOMPARE(input, editor->focusProxy());
    // Ctrl+A selects the current key, so the typed text replaces it.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input, typed);
    QTest::keyClick(input, Qt::Key_Return);

    QVERIFY(!t.grid()->activeEditor());
    QCOMPARE(t.order(), orderWith(changes));
    // One signal when the typed text changed the order, none otherwise.
    QCOMPARE(changed.count(), changes.isEmpty() ? 0 : 1);
    if (item == u"comProductId")
        QCOMPARE(t.offered(u"comAssetId"_s),
                 changes.isEmpty() ? (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}) : QStringList{u"1004"_s});
}

// Each row names a ticket handler slot, invoked by name, and the mdMain field that is set to a key
// no list holds before the call.
void tst_OrderTicket::handlerStopsOnAKeyWithoutRow_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QString>("field");
    QTest::newRow("product") << u"comProductIdPropertiesEditValueChanged"_s << u"ProductId"_s;
    QTest::newRow("asset unit") << u"comAssetIdPropertiesEditValueChanged"_s << u"AssetId"_s;
    QTest::newRow("instrument") << u"comStockCodePropertiesEditValueChanged"_s << u"InterCode"_s;
    QTest::newRow("investment type") << u"comInvestTypePropertiesEditValueChanged"_s << u"InvestType"_s;
    QTest::newRow("price type") << u"comPriceTypePropertiesEditValueChanged"_s << u"PriceType"_s;
}

// Writes an unknown key straight into the record, runs the handler, and checks that it copies
// nothing from any list's current row.
void tst_OrderTicket::handlerStopsOnAKeyWithoutRow()
{
    QFETCH(QString, handler);
    QFETCH(QString, field);
    TicketInSlot t;
    // Move every list's cursor off the ticket's keys: a handler that copied
    // from the current row would show it.
    TfrmFutureSingleTradeDataCenter *center = t.ticket->dataCenter();
    // Each list's cursor goes to its last row, away from the ticket's keys.
    for (pb::MemTable *table :
         {center->mdProductInfoO, center->mdStockInfoO, center->mdInvestInfoO, center->mdPriceInfoO})
        table->setCurrentRow(table->RecordCount() - 1);
    // The asset filter is turned off first, so that the cursor can be set on 1005 and a handler
    // that filters the list would change its count.
    center->mdAssetInfoO->setProgrammedFilter(false);
    center->mdAssetInfoO->UpdateFilters();
    center->mdAssetInfoO->setCurrentRow(4); // 1005
    const int assetUnitsBefore = center->mdAssetInfoO->RecordCount();

    // A key that no list holds, as another writer could leave it.
    const QString unknown = u"999"_s;
    // Written through the model directly, not through the editor, so no signal starts the handler.
    t.ticket->mdMain->setData(t.ticket->mdMain->index(0, t.ticket->mdMain->fieldColumn(field)), unknown);
    // Fails when the ticket has no invokable method with that name.
    QVERIFY(QMetaObject::invokeMethod(t.ticket, qPrintable(handler)));

    // Only the changed field differs from the built-in order, so the handler wrote nothing else.
    QCOMPARE(t.order(), orderWith({field + u'=' + unknown}));
    QCOMPARE(center->mdAssetInfoO->RecordCount(), assetUnitsBefore);
    // The name cell keeps its maximum width, so the instrument handler did not narrow it.
    QCOMPARE(t.ticket->erStockCode->cell(1)->width(), FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX);
}

// Each row gives a radio row, the button index to click and the text the field must then hold.
void tst_OrderTicket::radioGroups_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("Buy") << u"erMainMM"_s << 0 << u"MM"_s << u"Buy"_s;
    QTest::newRow("Sale") << u"erMainMM"_s << 1 << u"MM"_s << u"Sale"_s;
    QTest::newRow("Open") << u"erMainKP"_s << 0 << u"KP"_s << u"Open"_s;
    QTest::newRow("Close") << u"erMainKP"_s << 1 << u"KP"_s << u"Close"_s;
}

// Clicks one radio button on the idle cell, checks the editor that opens, then moves to another
// cell and checks what was committed.
void tst_OrderTicket::radioGroups()
{
    QFETCH(QString, row);
    QFETCH(int, button);
    QFETCH(QString, field);
    QFETCH(QString, value);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    pb::VerticalGridRow *gridRow = t.grid()->row(row);
    QVERIFY(gridRow);
    auto *item = qobject_cast<pb::RadioGroupItem *>(gridRow->cell(0)->item());
    QVERIFY(item);
    // One click on the button as the idle cell draws it selects it.
    const QRect cell = t.grid()->cellRect(gridRow, 0);
    // itemRect places the button as the idle cell draws it, inside the cell inset by 2 pixels on
    // the left and on the right, so the click falls on that button.
    t.clickCell(gridRow, 0, item->itemRect(cell.adjusted(2, 0, -2, 0), button).center());
    auto *editor = qobject_cast<pb::RadioGroup *>(t.grid()->activeEditor());
    QVERIFY(editor);
    QVERIFY(editor->buttons().at(button)->isChecked());
    // The editor's value is the button's caption.
    QCOMPARE(editor->editValue(), value);

    // Another cell clicked: the edit is committed, as text, and nothing else changes.
    t.clickCell(t.ticket->erAmount, 0);
    QCOMPARE(t.order(), orderWith({field + u'=' + value}));
    // Choosing MM does not change EntrustDirection, which stays W.
    QCOMPARE(t.order().value(u"EntrustDirection"_s), u"W"_s);
    QCOMPARE(t.grid()->cellDisplayText(gridRow, 0), value);
}

// Each row types a whole number into a spin editor that must accept it unchanged.
void tst_OrderTicket::spinEditorsTakeAnyWholeNumber_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    // 150 is above the AmountMax of 100 and -5 is below zero, and both are still stored as typed.
    QTest::newRow("amount 150 over the maximum 100") << u"erAmount"_s << 0 << u"150"_s << u"Amount"_s;
    QTest::newRow("negative amount") << u"erAmount"_s << 0 << u"-5"_s << u"Amount"_s;
    QTest::newRow("price 3105") << u"erPrice"_s << 1 << u"3105"_s << u"Price"_s;
}

// Types into a spin editor, commits with Return, and checks that the field and the cell hold the
// typed text while AmountMax stays 100.
void tst_OrderTicket::spinEditorsTakeAnyWholeNumber()
{
    QFETCH(QString, row);
    QFETCH(int, cell);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    pb::VerticalGridRow *gridRow = t.grid()->row(row);
    t.clickCell(gridRow, cell);
    auto *editor = qobject_cast<pb::SpinEdit *>(t.grid()->activeEditor());
    QVERIFY(editor);
    QWidget *input = QApplication::focusWidget();
    // Focus may be on the spin box itself or on a widget inside it, such as its line edit.
    QVERIFY(input == editor->spinBox() || editor->spinBox()->isAncestorOf(input));
    // Ctrl+A selects the current number, so the typed text replaces it.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(input, typed);
    QTest::keyClick(input, Qt::Key_Return);

    QVERIFY(!t.grid()->activeEditor());
    QCOMPARE(t.order(), orderWith({field + u'=' + typed}));
    QCOMPARE(t.grid()->cellDisplayText(gridRow, cell), typed);
    QCOMPARE(t.grid()->cellDisplayText(t.ticket->erAmount, 1), u"100"_s);
}

// Each row gives the picks needed first, a lookup, whether its popup shows a header, the visible
// columns with widths (0 not checked) and the row count.
void tst_OrderTicket::dropDownColumns_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("columns"); // fields shown, left to right
    QTest::addColumn<QList<int>>("widths");   // 0: not checked
    QTest::addColumn<int>("rows");
    QTest::newRow("products") << QStringList{} << u"comProductId"_s << true
                              << QStringList{u"ProductId"_s, u"ProductName"_s} << QList<int>{0, 0} << 4;
    QTest::newRow("asset units") << QStringList{} << u"comAssetId"_s << true
                                 << QStringList{u"AssetId"_s, u"AssetName"_s} << QList<int>{0, 0} << 3;
    QTest::newRow("instruments") << QStringList{} << u"comStockCode"_s << true
                                 << QStringList{u"StockCode"_s, u"StockName"_s} << QList<int>{70, 100} << 4;
    // Investment types are offered only after IC1609ZJ; the one-column lists show no header.
    QTest::newRow("investment types") << QStringList{u"comStockCode=IC1609ZJ"_s} << u"comInvestType"_s << false
                                      << QStringList{u"InvestTypeName"_s} << QList<int>{70} << 3;
    QTest::newRow("price types") << QStringList{} << u"comPriceType"_s << false << QStringList{u"PriceTypeName"_s}
                                 << QList<int>{100} << 5;
}

// Opens a lookup's drop-down and compares its header, visible columns, widths and rows, and which
// object owns the list.
void tst_OrderTicket::dropDownColumns()
{
    QFETCH(QStringList, before);
    QFETCH(QString, item);
    QFETCH(bool, header);
    QFETCH(QStringList, columns);
    QFETCH(QList<int>, widths);
    QFETCH(int, rows);
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    t.pickAll(before);
    pb::LookupComboBox *editor = t.openLookup(item);
    QVERIFY(editor);
    TicketInSlot::dropDown(editor);
    QTableView *popup = editor->popup();
    const QHeaderView *sections = popup->horizontalHeader();
    QCOMPARE(sections->isVisible(), header);
    QStringList shown;
    QList<int> shownWidths;
    // Walks the sections in visual order, skipping hidden ones, so index i in both lists is the
    // i-th column the operator sees.
    for (int visual = 0; visual < sections->count(); ++visual) {
        const int section = sections->logicalIndex(visual);
        if (sections->isSectionHidden(section))
            continue;
        shown << popup->model()->headerData(section, Qt::Horizontal).toString();
        shownWidths << sections->sectionSize(section);
    }
    QCOMPARE(shown, columns);
    for (int i = 0; i < widths.size(); ++i)
        if (widths.at(i) > 0)
            QCOMPARE(shownWidths.at(i), widths.at(i));
    QCOMPARE(popup->model()->rowCount(), rows);
    // The list is the ticket's own data center's table.
    QCOMPARE(popup->model()->parent(), t.ticket->dataCenter());
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!editor->isPopupVisible());
}

// Checks that the asset list offers only product 100's units, both in the drop-down and when
// stepping, while the stored rows keep all five.
void tst_OrderTicket::assetListHoldsOnlyTheProductsUnits()
{
    TicketInSlot t;
    QVERIFY(QTest::qWaitForWindowActive(t.slot.get()));
    const QStringList product100Units{u"1001"_s, u"1002"_s, u"1003"_s};
    // From creation on, 1005 (of a product that is not ours) is not offered.
    QCOMPARE(t.offered(u"comAssetId"_s), product100Units);
    // The built-in rows stay as they are.
    const pb::MemTable *assets = t.ticket->dataCenter()->mdAssetInfoO;
    QCOMPARE(assets->storedRows().size(), 5);
    QCOMPARE(assets->storedRows().at(4).first(), u"1005"_s);
    // Not by stepping either: End stops at 1003.
    pb::LookupComboBox *editor = t.openLookup(u"comAssetId"_s);
    QVERIFY(editor);
    // End with the drop-down closed moves to the last offered unit, and the order takes its code
    // and name.
    QTest::keyClick(editor->focusProxy(), Qt::Key_End);
    QCOMPARE(t.order().value(u"AssetId"_s), u"1003"_s);
    QCOMPARE(t.order().value(u"AssetName"_s), u"单元3"_s);
    QCOMPARE(editor->text(), u"1003"_s);
}

// Two tickets, each with its own data center; picks in one must not change the other's order or
// lists.
void tst_OrderTicket::twoTicketsKeepToTheirOwnLists()
{
    TicketInSlot first;
    TicketInSlot second;
    // Both slots are shown at once; the second is waited for here, and each is made active before
    // its own picks.
    QVERIFY(QTest::qWaitForWindowExposed(second.slot.get()));
    TfrmFutureSingleTradeDataCenter *firstCenter = first.ticket->dataCenter();
    TfrmFutureSingleTradeDataCenter *secondCenter = second.ticket->dataCenter();
    QVERIFY(firstCenter && secondCenter && firstCenter != secondCenter);
    // The global points at the data center created last.
    QCOMPARE(frmFutureSingleTradeDataCenter.data(), secondCenter); // the newest
    // Pairs each data source of the ticket with the table of the data center that it must read, as
    // member pointers applied to both tickets.
    const struct {
        pb::DataSource *Ticket::*source;
        pb::MemTable *TfrmFutureSingleTradeDataCenter::*table;
    } lists[] = {
        {&Ticket::dsProductInfo, &TfrmFutureSingleTradeDataCenter::mdProductInfoO},
        {&Ticket::dsAssetInfo, &TfrmFutureSingleTradeDataCenter::mdAssetInfoO},
        {&Ticket::dsStockInfo, &TfrmFutureSingleTradeDataCenter::mdStockInfoO},
        {&Ticket::dsInvestInfo, &TfrmFutureSingleTradeDataCenter::mdInvestInfoO},
        {&Ticket::dsPriceInfo, &TfrmFutureSingleTradeDataCenter::mdPriceInfoO},
    };
    for (const auto &list : lists) {
        QCOMPARE((first.ticket->*list.source)->DataSet(), firstCenter->*list.table);
        QCOMPARE((second.ticket->*list.source)->DataSet(), secondCenter->*list.table);
    }

    // The picks click and type into the slot's window, so that window is made active first.
    second.slot->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(second.slot.get()));
    second.pick(u"comProductId"_s, u"101"_s);
    QCOMPARE(second.order().value(u"AssetId"_s), u"1004"_s);
    QCOMPARE(second.offered(u"comAssetId"_s), QStringList{u"1004"_s});

    first.slot->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(first.slot.get()));
    QCOMPARE(first.offered(u"comAssetId"_s), (QStringList{u"1001"_s, u"1002"_s, u"1003"_s}));
    first.pick(u"comAssetId"_s, u"1002"_s);
    QCOMPARE(first.order(), orderWith({u"AssetId=1002"_s, u"AssetName=单元2"_s}));
    first.pick(u"comProductId"_s, u"103"_s);
    // Product 103 empties the first ticket's asset unit.
    QCOMPARE(first.order(), orderWith({u"ProductId=103"_s, u"ProductName=产品3"_s, u"AssetId="_s, u"AssetName="_s}));

    // The second ticket is left as it was.
    QCOMPARE(second.order(),
             orderWith({u"ProductId=101"_s, u"ProductName=产品2"_s, u"AssetId=1004"_s, u"AssetName=单元4"_s}));
    // The second data center's asset list still holds only the 1004 of product 101.
    QCOMPARE(secondCenter->mdAssetInfoO->RecordCount(), 1);
}

// Checks that each ticket owns its data center, that the global tracks the newest one, and that
// the global is null once no ticket remains.
void tst_OrderTicket::dataCenterEndsWithItsTicket()
{
    // Held through a pointer so that the ticket can be destroyed part way through the test.
    auto t = std::make_unique<TicketInSlot>();
    QPointer<TfrmFutureSingleTradeDataCenter> center = t->ticket->dataCenter();
    QVERIFY(center);
    QCOMPARE(frmFutureSingleTradeDataCenter.data(), center.data());
    // The ticket is the data center's QObject parent, so the data center is destroyed with the
    // ticket.
    QCOMPARE(center->parent(), t->ticket);
    QVERIFY(!center->isVisible()); // never shown
    QCOMPARE(center->objectName(), u"frmFutureSingleTradeDataCenter"_s);

    // A second ticket's data center registers beside the first one.
    auto other = std::make_unique<TicketInSlot>();
    // The second data center's object name gets the suffix _1.
    QCOMPARE(other->ticket->dataCenter()->objectName(), u"frmFutureSingleTradeDataCenter_1"_s);
    QCOMPARE(frmFutureSingleTradeDataCenter.data(), other->ticket->dataCenter());

    // Destroying the first ticket nulls its guard, while the second ticket's data center remains
    // and the global reads it.
    t.reset();
    QVERIFY(!center);
    QVERIFY(other->ticket->dataCenter());
    other.reset();
    // With the last ticket gone, the global reads as null.
    QVERIFY(!frmFutureSingleTradeDataCenter);
}

// Rows for orderFromTicket, which builds an order from a record as plain text with no widgets; the
// prices are in cents.
void tst_OrderTicket::anOrderFromTheTicket_data()
{
    using desk::Cents;
    using desk::Direction;
    using desk::OpenClose;
    QTest::addColumn<QStringList>("changes"); // to the built-in order with Buy and Open chosen, "Field=value"
    QTest::addColumn<Direction>("direction");
    QTest::addColumn<OpenClose>("openClose");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<Cents>("price");
    QTest::newRow("the ticket with Buy and Open")
        << QStringList{} << Direction::Buy << OpenClose::Open << qint64(10) << Cents(10000);
    // W in MM and KP gives no direction and no open/close.
    QTest::newRow("the ticket's initial W")
        << QStringList{u"MM=W"_s, u"KP=W"_s} << Direction::None << OpenClose::None << qint64(10) << Cents(10000);
    QTest::newRow("Sale and Close") << QStringList{u"MM=Sale"_s, u"KP=Close"_s} << Direction::Sell << OpenClose::Close
                                    << qint64(10) << Cents(10000);
    // The spaces around the amount are ignored, giving 7.
    QTest::newRow("amount between spaces")
        << QStringList{u"Amount= 7 "_s} << Direction::Buy << OpenClose::Open << qint64(7) << Cents(10000);
    // An amount that is not a whole number, or an empty one, gives 0.
    QTest::newRow("amount not whole") << QStringList{u"Amount=1.5"_s} << Direction::Buy << OpenClose::Open << qint64(0)
                                      << Cents(10000);
    QTest::newRow("amount empty") << QStringList{u"Amount="_s} << Direction::Buy << OpenClose::Open << qint64(0)
                                  << Cents(10000);
    // 12.3 gives 1230 cents and 12.34 gives 1234; three decimals, a negative price or text give a
    // price of 0.
    QTest::newRow("price with one decimal")
        << QStringList{u"Price=12.3"_s} << Direction::Buy << OpenClose::Open << qint64(10) << Cents(1230);
    QTest::newRow("price with two decimals")
        << QStringList{u"Price=12.34"_s} << Direction::Buy << OpenClose::Open << qint64(10) << Cents(1234);
    QTest::newRow("price with three decimals is none")
        << QStringList{u"Price=12.345"_s} << Direction::Buy << OpenClose::Open << qint64(10) << Cents(0);
    QTest::newRow("negative price is none")
        << QStringList{u"Price=-3"_s} << Direction::Buy << OpenClose::Open << qint64(10) << Cents(0);
    QTest::newRow("text price is none") << QStringList{u"Price=abc"_s} << Direction::Buy << OpenClose::Open
                                        << qint64(10) << Cents(0);
}

// Builds the record, calls orderFromTicket, and compares the converted fields with the row and the
// fields passed through with the built-in text.
void tst_OrderTicket::anOrderFromTheTicket()
{
    QFETCH(QStringList, changes);
    // A plain hash with the ticket's field names, built from the built-in order, takes the place
    // of a ticket.
    QHash<QString, QString> record;
    for (const auto &column : kDefaultOrder)
        record.insert(QString::fromUtf16(column.field), QString::fromUtf16(column.value));
    // Buy and Open are applied first, so a row's own MM or KP overrides them; the value is
    // everything after the first '='.
    for (const QString &change : QStringList{u"MM=Buy"_s, u"KP=Open"_s} + changes)
        record.insert(change.section(u'=', 0, 0), change.section(u'=', 1));
    const desk::Order o = pbdesk::orderFromTicket(record);
    QTEST(o.direction, "direction");
    QTEST(o.openClose, "openClose");
    QTEST(o.amount, "amount");
    QTEST(o.price, "price");
    // The identifying fields come through as the same text as in the record.
    QCOMPARE(o.productId, u"100"_s);
    QCOMPARE(o.assetId, u"1001"_s);
    QCOMPARE(o.interCode, u"000001SZ"_s);
    QCOMPARE(o.investType, u"a"_s);
    QCOMPARE(o.priceType, u"1"_s);
}

// Generates the main function that runs every private slot of tst_OrderTicket as a test.
QTEST_MAIN(tst_OrderTicket)
#include "tst_orderticket.moc"
