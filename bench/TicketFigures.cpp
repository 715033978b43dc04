/*
 * Times the order ticket's lookups at scale: picking a product or an instrument and the cascade
 * that follows, and opening and typing into the instrument drop-down at 100 000 rows.
 * TicketAtScale builds a ticket in a sized panel, replaces its data center's product, asset and
 * instrument tables with generated rows, shows it and waits for its first paint. Its helpers then
 * click through the real grid, editor and popup. Each figure sits beside a plain baseline over the
 * same rows: string-list searches for the cascades and a bare QTableView for the drop-down.
 */
#include "TicketFigures.h"

#include "DeskData.h"
#include "Floors.h"
#include "Painted.h"
#include "Report.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

using Ticket = TfrmFutureSingleTradeOrderInputGrid;

constexpr int Runs = 9;

// A ticket in its 300 x 237 input slot, as in the order panel, its lists
// holding count rows (0: the sample data).
struct TicketAtScale {
    std::unique_ptr<pb::Panel> slot;
    Ticket *ticket = nullptr;
    QList<QStringList> products, assets, instruments;

    explicit TicketAtScale(int count)
        : slot(std::make_unique<pb::Panel>(nullptr, u"pnlInput"_s))
    {
        slot->setOuterBevel(false);
        slot->resize(300, 237);
        // The ticket is made as a child of the slot, so its paints count as paints of the
        // top-level pnlInput that timePainted watches.
        ticket = pb::create<Ticket>(slot.get());
        TfrmFutureSingleTradeDataCenter *center = ticket->dataCenter();
        // The sample rows are read first. Generated rows build on them, and at count 0 they are
        // used as they are.
        products = center->mdProductInfoO->storedRows();
        assets = center->mdAssetInfoO->storedRows();
        instruments = center->mdStockInfoO->storedRows();
        if (count > 0) {
            products = productRows(products, count);
            assets = assetRows(assets, count);
            instruments = instrumentRows(instruments, count);
            reload(center->mdProductInfoO, products);
            reload(center->mdAssetInfoO, assets);
            reload(center->mdStockInfoO, instruments);
        }
        ticket->show();
        // The slot's first paint is waited for untimed, so no figure includes it.
        timePainted(u"pnlInput"_s, [this] { slot->show(); });
    }

    pb::VerticalGrid *grid() const { return ticket->grdMain; }

    // Clicks the lookup's cell, which opens its editor.
    pb::LookupComboBox *openEditor(pb::VerticalGridRow *row)
    {
        const QRect cell = grid()->cellRect(row, 0);
        // A real mouse click on the cell's centre, so the grid opens its editor as it would for a
        // user.
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        auto *editor = qobject_cast<pb::LookupComboBox *>(grid()->activeEditor());
        if (!editor)
            qFatal("bench: no lookup editor on %s", qPrintable(row->objectName()));
        // The name lets timePainted wait for the popup's own window to paint.
        editor->popup()->setObjectName(u"lookupPopup"_s);
        return editor;
    }

    static void dropDown(pb::LookupComboBox *editor)
    {
        editor->findChild<QToolButton *>()->click();
        settle();
    }

    // The place of a row in the open drop-down, scrolled into view. The row
    // is given, not looked up: a search here would leave its answer to the
    // timed pick.
    static QPoint placeOf(pb::LookupComboBox *editor, int row)
    {
        QTableView *popup = editor->popup();
        const QHeaderView *header = popup->horizontalHeader();
        int section = -1;
        // Finds the first visible column in visual order, skipping hidden ones; its logical index
        // places the click.
        for (int visual = 0; visual < header->count() && section < 0; ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                section = header->logicalIndex(visual);
        const QModelIndex index = popup->model()->index(row, section);
        // Scrolled first so that the row's rect lies in the viewport the click is sent to.
        popup->scrollTo(index);
        settle();
        return popup->visualRect(index).center();
    }

    // Picks rows in turn from the drop-down; the median of the picks, each
    // timed from the click until the ticket is painted again.
    Timing pickInTurn(pb::VerticalGridRow *row, const QList<QStringList> &rows, const QList<int> &picked)
    {
        pb::LookupComboBox *editor = openEditor(row);
        QList<Timing> picks;
        for (int run = 0; run < Runs; ++run) {
            // Runs cycle through the picked rows. With two, runs 0, 2, 4 and on take the first and
            // runs 1, 3 and on the second, so each pick changes the value.
            const int pick = picked.at(run % picked.size());
            const QString key = rows.at(pick).at(0);
            // Opening the drop-down and placing the row are untimed; only the click that picks it
            // is timed.
            dropDown(editor);
            const QPoint at = placeOf(editor, pick);
            picks.append(timePainted(u"pnlInput"_s, [editor, at] {
                QTest::mouseClick(editor->popup()->viewport(), Qt::LeftButton, {}, at);
            }));
            // The pick must reach the ticket's own table: the product row writes ProductId, and
            // any other row writes InterCode.
            if (ticket->mdMain->value(0, row == ticket->erProductId ? u"ProductId"_s : u"InterCode"_s) != key)
                qFatal("bench: picking %s did not take", qPrintable(key));
        }
        grid()->closeEditor();
        settle();
        return median(picks);
    }
};

// The last two rows, which a search reaches last; at the sample data, the
// two products with asset units.
QList<int> lastRows(const QList<QStringList> &rows)
{
    // For 10 000 rows this gives indices 9 999 and then 9 998.
    return {int(rows.size()) - 1, int(rows.size()) - 2};
}

QStringList keysOf(const QList<QStringList> &rows, const QList<int> &picked)
{
    QStringList keys;
    for (int row : picked)
        keys.append(rows.at(row).at(0));
    return keys;
}

// The cascades' own steps over plain string lists: find the key letter case
// ignored, then (for a product) list the record numbers of its asset units.
Timing productFloor(const TicketAtScale &t, const QStringList &keys)
{
    // run persists across the timed calls, so the keys alternate as in pickInTurn.
    int run = 0;
    QList<int> units;
    return medianOf(Runs, {}, [&] {
        const QString key = keys.at(run++ % keys.size());
        qsizetype found = -1;
        for (qsizetype i = 0; i < t.products.size() && found < 0; ++i)
            if (t.products.at(i).at(0).compare(key, Qt::CaseInsensitive) == 0)
                found = i;
        // Column 0 of a product row is its id and column 2 of an asset row its product; units
        // collects one-based record numbers.
        const QString id = t.products.at(found).at(0);
        units.clear();
        for (qsizetype r = 0; r < t.assets.size(); ++r)
            if (t.assets.at(r).at(2) == id)
                units.append(int(r + 1));
    });
}

Timing instrumentFloor(const TicketAtScale &t, const QStringList &keys)
{
    int run = 0;
    QStringList copied;
    return medianOf(Runs, {}, [&] {
        const QString key = keys.at(run++ % keys.size());
        for (const QStringList &row : t.instruments)
            if (row.at(0).compare(key, Qt::CaseInsensitive) == 0) {
                // Columns 1 to 3 of the first matching row are copied, and the search stops there.
                copied = row.mid(1, 3);
                break;
            }
    });
}

QString scale(int count)
{
    return count == 0 ? u"sample data"_s : u"%L1 rows"_s.arg(count);
}

void cascades(Report &report, int count)
{
    TicketAtScale t(count);
    // With the sample data, the products at rows 1 and 0 are picked; with generated data, the last
    // two rows.
    const QList<int> products = count == 0 ? QList<int>{1, 0} : lastRows(t.products);
    const QList<int> instruments = lastRows(t.instruments);
    // The sample data must cascade within 1 ms, and generated data within one 60 Hz frame, about
    // 16.7 ms.
    const Target target = Target::atMost(count == 0 ? 1.0 : Frame);
    const QString floor = u"the steps on string lists"_s;
    report.addTime(u"ticket cascade"_s, u"product pick, %1"_s.arg(scale(count)),
                   t.pickInTurn(t.ticket->erProductId, t.products, products), floor,
                   productFloor(t, keysOf(t.products, products)), target);
    report.addTime(u"ticket cascade"_s, u"instrument pick, %1"_s.arg(scale(count)),
                   t.pickInTurn(t.ticket->erStockCode, t.instruments, instruments), floor,
                   instrumentFloor(t, keysOf(t.instruments, instruments)), target);
}

// A plain QTableView drop-down over the same rows, the same size as ours.
struct PopupFloor {
    RowsModel model;
    QTableView popup;
    QStringList codes;

    PopupFloor(const QList<QStringList> &rows, const QRect &geometry)
        : model(rows, {u"InterCode"_s, u"MarketNo"_s, u"StockCode"_s, u"StockName"_s}, int(rows.size()))
    {
        popup.setObjectName(u"floorPopup"_s);
        popup.setWindowFlags(Qt::Popup);
        popup.setModel(&model);
        // Hiding columns 0 and 1 makes the code, column 2, the first shown; type() selects in that
        // column.
        popup.setColumnHidden(0, true);
        popup.setColumnHidden(1, true);
        popup.verticalHeader()->hide();
        popup.setSelectionBehavior(QAbstractItemView::SelectRows);
        popup.setGeometry(geometry);
        // The codes are the third field of each row, kept apart for type() to search.
        for (const QStringList &row : rows)
            codes.append(row.at(2));
    }

    // The first code equal to text, else the first it starts with, case ignored.
    void type(const QString &text)
    {
        qsizetype exact = -1;
        qsizetype prefix = -1;
        // The loop ends on an exact match, and a prefix match is used only when none is exact.
        // Typing 6 selects an instrument coded 6 if there is one, else the first code starting
        // with 6.
        for (qsizetype i = 0; i < codes.size() && exact < 0; ++i) {
            if (codes.at(i).compare(text, Qt::CaseInsensitive) == 0)
                exact = i;
            else if (prefix < 0 && codes.at(i).startsWith(text, Qt::CaseInsensitive))
                prefix = i;
        }
        const QModelIndex index = model.index(int(exact >= 0 ? exact : prefix), 2);
        popup.setCurrentIndex(index);
        popup.scrollTo(index);
    }
};

void dropDownFigures(Report &report)
{
    constexpr int Count = 100000;
    TicketAtScale t(Count);
    pb::LookupComboBox *editor = t.openEditor(t.ticket->erStockCode);
    QTableView *popup = editor->popup();
    QList<Timing> opens;
    for (int run = 0; run < Runs; ++run) {
        // Hidden and settled before each run, so every timed click opens the drop-down afresh and
        // waits for its paint.
        popup->hide();
        settle();
        opens.append(timePainted(u"lookupPopup"_s, [editor] { editor->findChild<QToolButton *>()->click(); }));
    }

    // Each key selects another instrument, which runs the cascade as well.
    auto *input = qobject_cast<QLineEdit *>(editor->focusProxy());
    const Qt::Key keys[] = {Qt::Key_6, Qt::Key_0};
    QList<Timing> typings;
    for (int run = 0; run < Runs; ++run) {
        // The text is selected so that each key replaces it, the runs alternating between 6 and 0.
        input->selectAll();
        typings.append(timeSettled([&] { QTest::keyClick(popup, keys[run % 2]); }));
    }
    // The popup's geometry is kept before it closes, so the floor popup gets the same size and
    // place.
    const QRect geometry = popup->geometry();
    t.grid()->closeEditor();
    settle();

    PopupFloor floor(t.instruments, geometry);
    QList<Timing> floorOpens;
    QList<Timing> floorTypings;
    for (int run = 0; run < Runs; ++run) {
        floor.popup.hide();
        settle();
        floorOpens.append(timePainted(u"floorPopup"_s, [&floor] { floor.popup.show(); }));
    }
    for (int run = 0; run < Runs; ++run)
        floorTypings.append(timeSettled([&] { floor.type(run % 2 ? u"0"_s : u"6"_s); }));

    const QString base = u"plain QTableView popup"_s;
    // Both drop-down figures must stay within one 60 Hz frame.
    report.addTime(u"lookup, 100,000 rows"_s, u"open the drop-down"_s, median(opens), base, median(floorOpens),
                   Target::atMost(Frame));
    report.addTime(u"lookup, 100,000 rows"_s, u"type a key into it"_s, median(typings), base, median(floorTypings),
                   Target::atMost(Frame));
}

} // namespace

void ticketFigures(Report &report)
{
    // Count 0 runs the cascades on the sample data, before the three generated scales.
    for (int count : {0, 10000, 100000, 1000000})
        cascades(report, count);
    dropDownFigures(report);
}

} // namespace bench
