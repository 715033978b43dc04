/*
 * Draws and edits a record-oriented grid: each row shows one or more fields of a MemTable reached
 * through a DataSource, with a fixed header column at the left and, to its right, either the
 * current record alone (single-record layout) or every record side by side, scrolling horizontally
 * (multi-record layout). Private holds the state and the geometry: visibleRows and rowHeight give
 * each row's top, recordSpan gives each record's horizontal stretch, and layoutCells splits that
 * stretch among a row's cells. Painting, hit testing, cell rectangles and editor placement all go
 * through these same functions. At most one in-place editor is open at a time, made by the cell's
 * EditRepositoryItem, and only closeEditor ends it, writing the value back when asked to. Table
 * signals relayout the grid and close the editor; keys, mouse, focus and Tab move the focused cell
 * and open editors, and an event filter on the editor takes Enter, Escape and double clicks.
 */
#include "grid/VerticalGrid.h"

#include "editors/EditRepository.h"
#include "editors/TextEditItem.h"
#include "models/DataSource.h"
#include "models/MemTable.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <optional>

namespace pb {

namespace {

// A horizontal stretch [left, right) of a row; empty when not shown.
struct Span {
    int left = 0;
    int right = 0;
    // A default Span {0, 0} counts as not shown, which is how layoutCells marks cells and
    // separators that the area's edge cuts off.
    bool shown() const { return right > left; }
};

struct CellLayout {
    // Entries past the cut keep their default and so stay unshown; the last cell's separator is
    // always left default.
    QList<Span> cells;      // one per cell of the row
    QList<Span> separators; // separators[i] follows cells[i]
};

// Width between cells when the row has no separator text: a one-pixel line.
constexpr int DividerWidth = 1;
constexpr int GridLineWidth = 1;        // below each row
constexpr int RowAir = 4;               // above and below a row's text, together
constexpr int CompactRowAir = 1;        // what rows keep when they squeeze to fit
constexpr int SeparatorTextPadding = 4; // each side of a separator text
// Inset of header text from the left edge of its cell.
constexpr int TextPadding = 3;

// Whether w is inside ancestor, across window borders (a drop-down list is a
// window of its own that still belongs to its editor).
bool isInside(const QWidget *w, const QWidget *ancestor)
{
    // Walks up through parentWidget, which also steps from a window to the widget it was created
    // under; a null w gives false.
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

} // namespace

// State and helpers behind the grid's public functions; q points back to the widget.
struct VerticalGrid::Private {
    explicit Private(VerticalGrid *grid)
        : q(grid)
        , textItem(new TextEditItem(grid))
    {
    }

    VerticalGrid *q;
    // Guarded pointers: a source or table deleted elsewhere reads as null, and recordCount then
    // gives 0.
    QPointer<DataSource> source;
    QPointer<MemTable> table;
    // Connections to the current table only, kept so that bindTable can cut exactly these when the
    // table changes.
    QList<QMetaObject::Connection> tableConnections;

    LayoutStyle style = LayoutStyle::SingleRecord;
    int headerWidth = DefaultHeaderWidth;
    int valueWidth = DefaultValueWidth;
    // The least width layoutCells gives a cell, whatever the cell's own width says.
    int minCellWidth = DefaultRowHeaderMinWidth;
    QList<VerticalGridRow *> rows;
    // itemOf falls back to this item for cells whose own item is null.
    TextEditItem *textItem; // the kind of cells without one of their own

    QPointer<VerticalGridRow> focusRow;
    // Index into focusRow's cells; setFocusedCell is the only place that sets it and it raises
    // negative values to 0.
    int focusCell = 0;

    // The open editor and what it edits: all null and editRecord -1 while none is open. Guarded,
    // so a cell or item deleted during an edit reads as null and closeEditor skips the write.
    QPointer<InplaceEditor> editor;
    QPointer<VerticalGridCell> editCell;
    QPointer<EditRepositoryItem> editItem;
    int editRecord = -1;
    QPointer<QWidget> mouseTarget; // receives the rest of a press that opened an editor
    bool forwarding = false;       // a mouse event is on its way to mouseTarget
    // Connection to the application's focusChanged, cut in the destructor.
    QMetaObject::Connection focusWatch;

    // Model and layout.
    void bindTable();
    int recordCount() const { return table ? table->rowCount() : 0; }
    int contentWidth() const
    {
        // Example, multi-record: header 120 and five records of 100 give 620. In the single-record
        // layout it is 0, so nothing scrolls horizontally.
        return style == LayoutStyle::MultiRecord ? headerWidth + recordCount() * valueWidth : 0;
    }
    int currentRecord() const;
    int resolveRecord(int record) const;
    QList<VerticalGridRow *> visibleRows() const;
    std::optional<int> rowTop(const VerticalGridRow *row) const;
    Span recordSpan(int record) const;
    int separatorWidth(const VerticalGridRow *row) const;
    CellLayout layoutCells(const VerticalGridRow *row, Span area) const;
    QRect spanRect(Span span, int top) const { return QRect(span.left, top, span.right - span.left, q->rowHeight()); }
    void updateScrollBars();
    void relayout();
    void scrollTo(const VerticalGridRow *row, int record);

    // Cells.
    EditRepositoryItem *itemOf(const VerticalGridCell *cell) const;
    bool canEdit(const VerticalGridRow *row, int cellIndex) const;
    QString value(int record, const QString &fieldName) const;
    void write(int record, const QString &fieldName, const QString &value);
    bool hitTest(const QPoint &pos, VerticalGridRow **row, int *cellIndex, int *record) const;
    bool nextTabStop(bool forward, VerticalGridRow **row, int *cellIndex) const;
    bool moveRow(int step);
    bool moveCell(int step);

    // Editing.
    // The editor takes the focus for reason: a Tab reason selects its text,
    // as Tab does in any field.
    bool openEditor(VerticalGridRow *row, int cellIndex, int record, Qt::FocusReason reason = Qt::OtherFocusReason);
    void editValueChanged();
    void updateEditorGeometry();
    void watchEditor(QWidget *widget);
    void forwardMouse(QMouseEvent *event);

    // Painting.
    QColor lineColor() const;
    void paintSeparators(QPainter &p, const VerticalGridRow *row, const CellLayout &layout, int top,
                         const QColor &textColor) const;
    void paintHeader(QPainter &p, const VerticalGridRow *row, int top) const;
    void paintValues(QPainter &p, const VerticalGridRow *row, int record, int top) const;
};

// Follows the source's current data set. When the table is the same one, nothing happens, so a
// repeated dataSetChanged leaves an open editor alone.
void VerticalGrid::Private::bindTable()
{
    MemTable *newTable = source ? source->DataSet() : nullptr;
    if (newTable == table)
        return;
    // The edited record belongs to the old table, so the editor closes without writing before the
    // switch.
    q->closeEditor(false);
    for (const auto &c : std::as_const(tableConnections))
        QObject::disconnect(c);
    tableConnections.clear();
    table = newTable;
    if (table) {
        // A changed value alters no geometry, so a repaint is enough.
        auto repaint = [this] { q->viewport()->update(); };
        // A change of the rows may move or drop the edited record: the editor
        // closes without writing anywhere.
        auto rowsChanged = [this] {
            q->closeEditor(false);
            relayout();
        };
        tableConnections << QObject::connect(table, &QAbstractItemModel::dataChanged, q, repaint)
                         << QObject::connect(table, &QAbstractItemModel::modelReset, q, rowsChanged)
                         << QObject::connect(table, &QAbstractItemModel::layoutChanged, q, rowsChanged)
                         << QObject::connect(table, &QAbstractItemModel::rowsInserted, q, rowsChanged)
                         << QObject::connect(table, &QAbstractItemModel::rowsRemoved, q, rowsChanged)
                         << QObject::connect(table, &QAbstractItemModel::rowsMoved, q, rowsChanged)
                         << QObject::connect(table, &MemTable::currentRowChanged, q, [this](int row) {
                                // A move of the current row commits an editor open on another
                                // record before the layout changes; an editor on the new current
                                // row stays open.
                                if (editor && editRecord != row)
                                    q->closeEditor(true);
                                relayout();
                            });
    }
    // Also runs with a null table, so scroll ranges and painting drop to an empty grid.
    relayout();
}

// The record the grid treats as current: -1 only when there are no records; a table current row
// out of range, such as -1, falls back to record 0.
int VerticalGrid::Private::currentRecord() const
{
    if (recordCount() == 0)
        return -1;
    const int current = table->currentRow();
    return current >= 0 && current < recordCount() ? current : 0;
}

// Turns a record argument into a record the grid shows: a negative one means the current record,
// while one past the end, or any but the current one in the single-record layout, gives -1.
// Callers compare the result with their argument to learn whether a record is shown.
int VerticalGrid::Private::resolveRecord(int record) const
{
    const int current = currentRecord();
    if (record < 0)
        return current;
    if (record >= recordCount())
        return -1;
    if (style == LayoutStyle::SingleRecord && record != current)
        return -1;
    return record;
}

QList<VerticalGridRow *> VerticalGrid::Private::visibleRows() const
{
    QList<VerticalGridRow *> out;
    for (VerticalGridRow *row : rows)
        if (row->isVisible())
            out << row;
    return out;
}

// Top of a row in viewport coordinates: its place among visible rows times rowHeight, less the
// vertical scroll. Example: A visible, B hidden, C visible, rows 21 high, scrolled by 10: C's top
// is 21 - 10 = 11. Null, hidden or unlisted rows give nullopt.
std::optional<int> VerticalGrid::Private::rowTop(const VerticalGridRow *row) const
{
    if (!row || !row->isVisible())
        return std::nullopt;
    int index = 0;
    for (const VerticalGridRow *r : rows) {
        if (r == row)
            return index * q->rowHeight() - q->verticalScrollBar()->value();
        if (r->isVisible())
            ++index;
    }
    return std::nullopt;
}

// Horizontal stretch of a record's values; the header itself never scrolls. In the single-record
// layout it is all right of the header, whatever the record. Example, multi-record: header 120,
// values 100, record 2, scrolled by 50: left is 120 + 200 - 50 = 270, right 370.
Span VerticalGrid::Private::recordSpan(int record) const
{
    if (style == LayoutStyle::SingleRecord)
        return {headerWidth, q->viewport()->width()};
    const int left = headerWidth + record * valueWidth - q->horizontalScrollBar()->value();
    return {left, left + valueWidth};
}

// Gap between neighbouring cells: a one-pixel line, or the separator text with padding on both
// sides.
int VerticalGrid::Private::separatorWidth(const VerticalGridRow *row) const
{
    if (row->separator().isEmpty())
        return DividerWidth;
    return q->fontMetrics().horizontalAdvance(row->separator()) + 2 * SeparatorTextPadding;
}

// Splits area among the row's cells left to right: each takes its own width but at least
// minCellWidth, the last takes all that remains, and a cell reaching the right edge ends the
// layout. Example: area [100, 300), gap 1, minCellWidth 60, widths 50 and 80: cell 0 is [100,
// 160), its separator [160, 161), cell 1 [161, 300).
CellLayout VerticalGrid::Private::layoutCells(const VerticalGridRow *row, Span area) const
{
    CellLayout layout;
    const int count = row->cellCount();
    layout.cells.resize(count);
    layout.separators.resize(count);
    const int gap = separatorWidth(row);
    int x = area.left;
    for (int i = 0; i < count && x < area.right; ++i) {
        const bool last = i == count - 1;
        const int end = last ? area.right : qMin(x + qMax(row->cell(i)->width(), minCellWidth), area.right);
        layout.cells[i] = {x, end};
        if (end >= area.right)
            break; // cut at the edge: nothing after it is shown
        // A separator the edge cuts keeps only its visible part; the next x then lies at or past
        // the edge and the loop ends.
        layout.separators[i] = {end, qMin(end + gap, area.right)};
        x = end + gap;
    }
    return layout;
}

void VerticalGrid::Private::updateScrollBars()
{
    // Decide from the whole area which bars are needed; judging from the
    // viewport as it is would keep bars that an earlier, smaller size needed.
    const int contentHeight = int(visibleRows().size()) * q->rowHeight();
    const int contentWidth = this->contentWidth();
    const int extent = q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, q);
    QSize view = q->maximumViewportSize();
    // First each bar is judged against the full area. A vertical bar narrows the view, which may
    // call for the horizontal one; a horizontal bar lowers it, which may call for the vertical one
    // after all. Example: rows 400 high in a view 405 high, content wider than the view: the
    // horizontal bar leaves less than 400, so the width shrinks for a vertical bar too.
    bool vertical = contentHeight > view.height();
    bool horizontal = contentWidth > view.width();
    if (vertical)
        view.rwidth() -= extent;
    if (!horizontal && contentWidth > view.width())
        horizontal = true;
    if (horizontal)
        view.rheight() -= extent;
    if (!vertical && contentHeight > view.height())
        view.rwidth() -= extent;

    QScrollBar *v = q->verticalScrollBar();
    // Ranges are the overflow, never negative; a page is what fits.
    v->setRange(0, qMax(0, contentHeight - view.height()));
    v->setPageStep(qMax(1, view.height()));
    v->setSingleStep(q->rowHeight());
    QScrollBar *h = q->horizontalScrollBar();
    h->setRange(0, qMax(0, contentWidth - view.width()));
    // The header stays put, so a horizontal page is the value area's width and a single step one
    // record.
    h->setPageStep(qMax(1, view.width() - headerWidth));
    h->setSingleStep(qMax(1, valueWidth));
}

// Runs after anything that changes sizes, rows or records. Scroll ranges come first, since setting
// them may clamp the scroll values the editor's position is computed from.
void VerticalGrid::Private::relayout()
{
    updateScrollBars();
    updateEditorGeometry();
    q->viewport()->update();
}

// Scrolls the least that shows the row, and in the multi-record layout also the record. Example:
// top -5 scrolls up by 5; top 390 with rows 21 high in a 400 high viewport leaves 11 below, so it
// scrolls down by 11. Taking the smaller of below and top keeps the row's top in view when the row
// is taller than the viewport.
void VerticalGrid::Private::scrollTo(const VerticalGridRow *row, int record)
{
    const std::optional<int> top = rowTop(row);
    if (!top)
        return;
    QScrollBar *v = q->verticalScrollBar();
    const int below = *top + q->rowHeight() - q->viewport()->height();
    if (*top < 0 || below > 0)
        v->setValue(v->value() + (*top < 0 ? *top : qMin(below, *top)));
    if (style != LayoutStyle::MultiRecord || record < 0)
        return;
    QScrollBar *h = q->horizontalScrollBar();
    const Span span = recordSpan(record);
    const int beyond = span.right - q->viewport()->width();
    // A record partly behind the header is hidden there, so the header's edge counts as the left
    // boundary.
    if (span.left < headerWidth)
        h->setValue(h->value() - (headerWidth - span.left));
    else if (beyond > 0)
        h->setValue(h->value() + qMin(beyond, span.left - headerWidth));
}

EditRepositoryItem *VerticalGrid::Private::itemOf(const VerticalGridCell *cell) const
{
    EditRepositoryItem *item = cell ? cell->item() : nullptr;
    // Never null, also for a null cell.
    return item ? item : textItem;
}

bool VerticalGrid::Private::canEdit(const VerticalGridRow *row, int cellIndex) const
{
    const VerticalGridCell *cell = row ? row->cell(cellIndex) : nullptr;
    // Editable when the cell exists, its item is not read-only and cellRect gives it a non-empty
    // rectangle, so a cell the layout cuts off cannot take an editor.
    return cell && !itemOf(cell)->isReadOnly() && !q->cellRect(row, cellIndex).isEmpty();
}

// Reads the edit-role value as text; no table, an unknown field or an out-of-range record give an
// empty string, so such cells show empty.
QString VerticalGrid::Private::value(int record, const QString &fieldName) const
{
    const int column = table ? table->fieldColumn(fieldName) : -1;
    if (column < 0 || record < 0 || record >= recordCount())
        return QString();
    return table->index(record, column).data(Qt::EditRole).toString();
}

// The same checks as value; on failure nothing happens. Writing only a changed text keeps an
// unchanged commit away from setData and the table's dataChanged.
void VerticalGrid::Private::write(int record, const QString &fieldName, const QString &text)
{
    const int column = table ? table->fieldColumn(fieldName) : -1;
    if (column < 0 || record < 0 || record >= recordCount())
        return;
    const QModelIndex index = table->index(record, column);
    if (index.data(Qt::EditRole).toString() != text)
        table->setData(index, text, Qt::EditRole);
}

// Finds what lies under a viewport point. false above the rows or below the last visible one;
// otherwise true with the row, and cellIndex and record -1 unless the point is on a shown value
// cell rather than the header, a separator or space past the records. Example: y 30, no scroll,
// rows 21 high: 30 / 21 = 1, the second visible row.
bool VerticalGrid::Private::hitTest(const QPoint &pos, VerticalGridRow **row, int *cellIndex, int *record) const
{
    const int h = q->rowHeight();
    const int index = (pos.y() + q->verticalScrollBar()->value()) / h;
    const QList<VerticalGridRow *> visible = visibleRows();
    if (pos.y() < 0 || index >= visible.size())
        return false;
    *row = visible.at(index);
    *cellIndex = -1;
    *record = -1;
    if (pos.x() < headerWidth)
        return true;
    // The row comes from visibleRows, so rowTop has a value for it.
    const int top = *rowTop(*row);
    for (int rec : q->shownRecords()) {
        const CellLayout layout = layoutCells(*row, recordSpan(rec));
        for (int i = 0; i < layout.cells.size(); ++i) {
            if (layout.cells[i].shown() && spanRect(layout.cells[i], top).contains(pos)) {
                *cellIndex = i;
                *record = rec;
                return true;
            }
        }
    }
    return true;
}

bool VerticalGrid::Private::nextTabStop(bool forward, VerticalGridRow **row, int *cellIndex) const
{
    // The tab stops of the current record, rows top to bottom, cells left to right.
    QList<QPair<VerticalGridRow *, int>> stops;
    int before = -1;  // stops before the focused cell, once it is passed
    int focused = -1; // the focused cell's own stop, if it is one
    // Only cells that canEdit are stops, so read-only and cut-off cells are passed over.
    for (VerticalGridRow *r : visibleRows()) {
        for (int i = 0; i < r->cellCount(); ++i) {
            const bool isFocused = r == focusRow && i == focusCell;
            if (isFocused)
                before = int(stops.size());
            if (r->cell(i)->tabStop() && canEdit(r, i)) {
                if (isFocused)
                    focused = int(stops.size());
                stops.append({r, i});
            }
        }
    }
    // before is where the focused cell would sit among the stops: forward takes the stop there,
    // the first after it, backward the one before. Example: stops at cells 1, 3 and 5 of a row
    // with focus on cell 4: before is 2, so forward gives cell 5 and backward cell 3. With no
    // focused cell found, forward starts at the first stop and backward at the last.
    int target;
    if (focused >= 0)
        target = forward ? focused + 1 : focused - 1;
    else if (before >= 0)
        target = forward ? before : before - 1;
    else
        target = forward ? 0 : int(stops.size()) - 1;
    // false past either end, which lets focusNextPrevChild leave the grid.
    if (target < 0 || target >= stops.size())
        return false;
    *row = stops[target].first;
    *cellIndex = stops[target].second;
    return true;
}

// Moves focus by step visible rows; with no focused row, or one no longer visible, it goes to the
// first row, which is how step 0 picks a first row. The cell index is kept, clamped to the new
// row's last cell, then moved left past cells without a rectangle. Example: focus on cell 3, new
// row of two cells with cell 1 cut off: 3 becomes 1, then 0.
bool VerticalGrid::Private::moveRow(int step)
{
    const QList<VerticalGridRow *> visible = visibleRows();
    if (visible.isEmpty())
        return false;
    const int at = int(visible.indexOf(focusRow.data()));
    const int to = at < 0 ? 0 : at + step;
    if (to < 0 || to >= visible.size())
        return false;
    VerticalGridRow *row = visible.at(to);
    int cell = qMin(focusCell, row->cellCount() - 1);
    while (cell > 0 && q->cellRect(row, cell).isEmpty())
        --cell;
    // A row without cells gives -1, raised to 0 here.
    q->setFocusedCell(row, qMax(cell, 0));
    return true;
}

// Moves by step cells within the focused row, onto cells that have a rectangle; with no focused
// row it only focuses one.
bool VerticalGrid::Private::moveCell(int step)
{
    if (!focusRow)
        return moveRow(0);
    const int to = focusCell + step;
    if (to >= 0 && to < focusRow->cellCount() && !q->cellRect(focusRow, to).isEmpty()) {
        q->setFocusedCell(focusRow, to);
        return true;
    }
    // Past the row's ends: the neighbouring record, in the multi-record layout.
    const int record = currentRecord() + step;
    if (style != LayoutStyle::MultiRecord || record < 0 || record >= recordCount())
        return false;
    // Changing the table's current row fires currentRowChanged, which relayouts; the focused row
    // stays and its first or last visible cell takes focus.
    table->setCurrentRow(record);
    int cell = step > 0 ? 0 : focusRow->cellCount() - 1;
    while (cell > 0 && q->cellRect(focusRow, cell).isEmpty())
        --cell;
    q->setFocusedCell(focusRow, cell);
    return true;
}

bool VerticalGrid::Private::openEditor(VerticalGridRow *row, int cellIndex, int record, Qt::FocusReason reason)
{
    // The record must already be one the grid shows: negative or unshown records are refused, not
    // resolved, so editRecord always names a record on screen.
    if (!canEdit(row, cellIndex) || resolveRecord(record) != record || record < 0)
        return false;
    // Commits any editor already open, so there is never more than one.
    q->closeEditor(true);
    if (!canEdit(row, cellIndex)) // the commit may have changed the layout
        return false;
    VerticalGridCell *cell = row->cell(cellIndex);
    EditRepositoryItem *item = itemOf(cell);
    InplaceEditor *created = item->createEditor(q->viewport());
    editor = created;
    editCell = cell;
    editItem = item;
    editRecord = record;
    // Loaded before the signals are connected, so this first value does not reach
    // editValueChanged.
    created->setEditValue(value(record, cell->fieldName()));
    updateEditorGeometry();
    // Filters the editor and its present children for Enter, Escape and double clicks.
    watchEditor(created);
    QObject::connect(created, &InplaceEditor::editValueChanged, q, [this, created] {
        // A closed editor lives on until deleteLater and may still signal; only the open one is
        // heard.
        if (editor == created)
            editValueChanged();
    });
    QObject::connect(created, &InplaceEditor::editingFinished, q, [this, created] {
        if (editor == created)
            q->closeEditor(true);
    });
    created->show();
    created->setFocus(reason);
    q->viewport()->update();
    return true;
}

// Hands an editor's change on to its item's signal. The write runs the table's signal handlers
// before the emit, which is why item is checked again afterwards.
void VerticalGrid::Private::editValueChanged()
{
    QPointer<InplaceEditor> sender = editor;
    QPointer<EditRepositoryItem> item = editItem;
    if (!item)
        return;
    // A kind that posts at once puts the new value into the record before
    // anyone hears of the change, so the change event reads it from there.
    if (item->immediatePost() && editCell && sender->hasAcceptableValue())
        write(editRecord, editCell->fieldName(), sender->editValue());
    if (item)
        Q_EMIT item->editValueChanged(sender.data());
}

void VerticalGrid::Private::updateEditorGeometry()
{
    // Places the editor over its cell, or commits and closes it when the cell has no rectangle any
    // more: scrolled out, its row hidden, or its record no longer shown.
    if (!editor)
        return;
    VerticalGridRow *row = editCell ? editCell->row() : nullptr;
    const int index = row ? row->indexOf(editCell) : -1;
    const QRect rect = row ? q->cellRect(row, index, editRecord) : QRect();
    if (rect.isEmpty()) {
        q->closeEditor(true);
        return;
    }
    // Leave the grid lines below and right of the cell visible.
    const QRect area = q->valueAreaRect(row, editRecord);
    // The value area's last pixel column carries the record's column line (see paintEvent), so the
    // editor stops one short there; the bottom pixel row always stays free for the row's grid
    // line.
    const int right = rect.right() == area.right() ? rect.right() - 1 : rect.right();
    editor->setGeometry(QRect(QPoint(rect.left(), rect.top()), QPoint(right, rect.bottom() - 1)));
}

void VerticalGrid::Private::watchEditor(QWidget *widget)
{
    // Only children that exist now are filtered; any the editor makes later are not.
    widget->installEventFilter(q);
    const auto children = widget->findChildren<QWidget *>();
    for (QWidget *child : children)
        child->installEventFilter(q);
}

void VerticalGrid::Private::forwardMouse(QMouseEvent *event)
{
    // Without a target, as between a release and the next press that opens an editor, nothing is
    // sent.
    QWidget *target = mouseTarget;
    if (!target || forwarding)
        return;
    // What the editor leaves unused travels up to its parent, our viewport,
    // and so back to us: we take it there, once.
    const QScopedValueRollback<bool> guard(forwarding, true);
    const QPointF local = target->mapFrom(q->viewport(), event->position());
    QMouseEvent forwarded(event->type(), local, event->scenePosition(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers(), event->pointingDevice());
    // The same moment as the real event: Qt keeps the last press's time with
    // the device, and a forwarded press of another time would stop the next
    // press from making a double click.
    forwarded.setTimestamp(event->timestamp());
    QCoreApplication::sendEvent(target, &forwarded);
}

QColor VerticalGrid::Private::lineColor() const
{
    // A shade darker than the button background; used for every grid line and divider.
    return q->palette().color(QPalette::Button).darker(125);
}

void VerticalGrid::Private::paintSeparators(QPainter &p, const VerticalGridRow *row, const CellLayout &layout, int top,
                                            const QColor &textColor) const
{
    const int h = q->rowHeight();
    // Separators lie only between cells, hence i + 1 < size; cut-off ones are skipped. A plain
    // line ends just above the row's grid line.
    for (int i = 0; i + 1 < layout.cells.size(); ++i) {
        const Span sep = layout.separators[i];
        if (!sep.shown())
            continue;
        if (row->separator().isEmpty()) {
            p.setPen(lineColor());
            p.drawLine(sep.left, top, sep.left, top + h - 2);
        } else {
            p.setPen(textColor);
            p.drawText(spanRect(sep, top).adjusted(0, 0, 0, -1), Qt::AlignCenter, row->separator());
        }
    }
}

void VerticalGrid::Private::paintHeader(QPainter &p, const VerticalGridRow *row, int top) const
{
    const QPalette &pal = q->palette();
    p.fillRect(QRect(0, top, headerWidth, q->rowHeight()), pal.color(QPalette::Button));
    // Header cells are split by the same layoutCells rule, over [0, headerWidth), and each caption
    // is clipped to its cell less padding.
    const CellLayout layout = layoutCells(row, {0, headerWidth});
    p.setPen(pal.color(QPalette::ButtonText));
    for (int i = 0; i < layout.cells.size(); ++i) {
        if (!layout.cells[i].shown())
            continue;
        const QRect rect = spanRect(layout.cells[i], top).adjusted(TextPadding, 0, -1, -1);
        p.save();
        p.setClipRect(rect);
        p.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, row->cell(i)->headerText());
        p.restore();
    }
    paintSeparators(p, row, layout, top, pal.color(QPalette::ButtonText));
}

void VerticalGrid::Private::paintValues(QPainter &p, const VerticalGridRow *row, int record, int top) const
{
    const QPalette &pal = q->palette();
    const CellLayout layout = layoutCells(row, recordSpan(record));
    // The focus marker goes to one cell: only while the grid itself has focus and no editor is
    // open, and only in the current record of the focused row.
    const bool focusedRecord = q->hasFocus() && !editor && record == currentRecord() && row == focusRow;
    for (int i = 0; i < layout.cells.size(); ++i) {
        if (!layout.cells[i].shown())
            continue;
        const VerticalGridCell *cell = row->cell(i);
        const QRect rect = spanRect(layout.cells[i], top).adjusted(0, 0, 0, -1);
        p.save();
        p.setClipRect(rect);
        // Each item paints its own idle look from the stored value; the clip keeps a long value
        // inside its cell.
        itemOf(cell)->paintIdle(&p, rect, value(record, cell->fieldName()), pal, focusedRecord && i == focusCell);
        p.restore();
    }
    paintSeparators(p, row, layout, top, pal.color(QPalette::Text));
}

// --- VerticalGrid ---------------------------------------------------------

VerticalGrid::VerticalGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<Private>(this))
{
    setFrameShape(QFrame::NoFrame);
    // The margin on each side is where event paints the border, outside the viewport.
    setViewportMargins(1, 1, 1, 1); // room for the grid's own thin border
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    // Kept in focusWatch so the destructor can cut it before the grid is gone.
    d->focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that leaves the grid commits the edit; a drop-down list that
        // opens from the editor or a window switch does not.
        if (d->editor && now && !isInside(now, this) && !QApplication::activePopupWidget())
            closeEditor(true);
    });
}

VerticalGrid::~VerticalGrid()
{
    // Deleting the children moves the focus and may make the editor signal:
    // neither may reach a half-destroyed grid.
    disconnect(d->focusWatch);
    if (d->editor)
        d->editor->disconnect(this);
}

void VerticalGrid::setDataSource(DataSource *source)
{
    if (d->source == source)
        return;
    // Drops every connection from the old source to this grid, not only dataSetChanged.
    if (d->source)
        d->source->disconnect(this);
    d->source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, [this] { d->bindTable(); });
    // Picks up the new source's data set at once, not only on its next change.
    d->bindTable();
}

DataSource *VerticalGrid::dataSource() const
{
    return d->source;
}

MemTable *VerticalGrid::table() const
{
    return d->table;
}

// A style change alters contentWidth, the records shown and row height, so everything relayouts.
void VerticalGrid::setLayoutStyle(LayoutStyle style)
{
    if (d->style == style)
        return;
    d->style = style;
    d->relayout();
}

VerticalGrid::LayoutStyle VerticalGrid::layoutStyle() const
{
    return d->style;
}

void VerticalGrid::setHeaderWidth(int width)
{
    // Clamped at 0. Each size setter relayouts, since scroll ranges, rowHeight and cell layout all
    // read these widths.
    d->headerWidth = qMax(0, width);
    d->relayout();
}

int VerticalGrid::headerWidth() const
{
    return d->headerWidth;
}

void VerticalGrid::setValueWidth(int width)
{
    d->valueWidth = qMax(0, width);
    d->relayout();
}

int VerticalGrid::valueWidth() const
{
    return d->valueWidth;
}

void VerticalGrid::setRowHeaderMinWidth(int width)
{
    d->minCellWidth = qMax(0, width);
    d->relayout();
}

int VerticalGrid::rowHeaderMinWidth() const
{
    return d->minCellWidth;
}

int VerticalGrid::rowHeight() const
{
    // Text with a little air, and a grid line below. Rows that would not all
    // fit the grid's height give up air first (compact rows); only when they
    // still do not fit does the grid scroll. Never a row cut off unseen.
    const int text = fontMetrics().height();
    const int full = text + RowAir + GridLineWidth;
    const int compact = text + CompactRowAir + GridLineWidth;
    const int rows = int(d->visibleRows().size());
    // No visible rows: nothing to share the height among, so rows keep their full height.
    if (rows == 0)
        return full;
    const QSize view = maximumViewportSize();
    int height = view.height();
    // A needed horizontal scroll bar takes its height from what the rows may share.
    if (d->contentWidth() > view.width())
        height -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Example: text 16 high gives full 21 and compact 18. Ten rows in 230 pixels get 23, capped to
    // 21; in 200 pixels 20; in 150 pixels 15, raised to 18, and the grid scrolls.
    return qBound(compact, height / rows, full);
}

VerticalGridRow *VerticalGrid::addEditorRow(const QString &name, const QString &fieldName, EditRepositoryItem *item)
{
    auto *row = new VerticalGridRow(this, VerticalGridRow::Kind::Editor, name);
    // itemOf uses the shared text item whenever the cell's item is null.
    row->addCell(item, fieldName);
    d->rows.append(row);
    connect(row, &VerticalGridRow::changed, this, [this] { d->relayout(); });
    d->relayout();
    return row;
}

VerticalGridRow *VerticalGrid::addMultiEditorRow(const QString &name)
{
    // Starts without cells; its changed signal relayouts the grid as for editor rows.
    auto *row = new VerticalGridRow(this, VerticalGridRow::Kind::MultiEditor, name);
    d->rows.append(row);
    connect(row, &VerticalGridRow::changed, this, [this] { d->relayout(); });
    d->relayout();
    return row;
}

const QList<VerticalGridRow *> &VerticalGrid::rows() const
{
    return d->rows;
}

VerticalGridRow *VerticalGrid::row(const QString &name) const
{
    // The first row with that object name, or null.
    for (VerticalGridRow *r : d->rows)
        if (r->objectName() == name)
            return r;
    return nullptr;
}

QRect VerticalGrid::headerRect(const VerticalGridRow *row) const
{
    const std::optional<int> top = d->rowTop(row);
    return top ? QRect(0, *top, d->headerWidth, rowHeight()) : QRect();
}

// The record's whole value stretch in this row; empty for hidden rows, unshown records or a
// stretch with no width.
QRect VerticalGrid::valueAreaRect(const VerticalGridRow *row, int record) const
{
    const std::optional<int> top = d->rowTop(row);
    const int rec = d->resolveRecord(record);
    if (!top || rec < 0)
        return {};
    const Span span = d->recordSpan(rec);
    return span.shown() ? d->spanRect(span, *top) : QRect();
}

// One cell's rectangle, possibly partly outside the viewport; empty for a cell the layout cut off
// or an index out of range.
QRect VerticalGrid::cellRect(const VerticalGridRow *row, int cellIndex, int record) const
{
    const std::optional<int> top = d->rowTop(row);
    const int rec = d->resolveRecord(record);
    if (!top || rec < 0 || cellIndex < 0 || cellIndex >= row->cellCount())
        return {};
    const Span span = d->layoutCells(row, d->recordSpan(rec)).cells.at(cellIndex);
    return span.shown() ? d->spanRect(span, *top) : QRect();
}

QRect VerticalGrid::headerCellRect(const VerticalGridRow *row, int cellIndex) const
{
    const std::optional<int> top = d->rowTop(row);
    if (!top || cellIndex < 0 || cellIndex >= row->cellCount())
        return {};
    const Span span = d->layoutCells(row, {0, d->headerWidth}).cells.at(cellIndex);
    return span.shown() ? d->spanRect(span, *top) : QRect();
}

QString VerticalGrid::cellValue(const VerticalGridRow *row, int cellIndex, int record) const
{
    const VerticalGridCell *cell = row ? row->cell(cellIndex) : nullptr;
    // record goes through resolveRecord: negative reads the current record, unshown ones read
    // empty.
    return cell ? d->value(d->resolveRecord(record), cell->fieldName()) : QString();
}

QString VerticalGrid::cellDisplayText(const VerticalGridRow *row, int cellIndex, int record) const
{
    const VerticalGridCell *cell = row ? row->cell(cellIndex) : nullptr;
    // The cell's item turns the stored value into the text it shows.
    return cell ? d->itemOf(cell)->displayText(cellValue(row, cellIndex, record)) : QString();
}

// One string per visible row: the captions of header cells that have room, joined with '|'.
QStringList VerticalGrid::headerTexts() const
{
    QStringList out;
    for (const VerticalGridRow *row : d->visibleRows()) {
        QStringList shown;
        for (int i = 0; i < row->cellCount(); ++i)
            if (!headerCellRect(row, i).isEmpty())
                shown << row->cell(i)->headerText();
        out << shown.join(u'|');
    }
    return out;
}

// Single-record: the current record, or none without records. Multi-record: every record, also
// those scrolled out of view; painting and hit testing pass them over by geometry.
QList<int> VerticalGrid::shownRecords() const
{
    QList<int> out;
    if (d->style == LayoutStyle::SingleRecord) {
        if (d->currentRecord() >= 0)
            out << d->currentRecord();
        return out;
    }
    for (int i = 0; i < d->recordCount(); ++i)
        out << i;
    return out;
}

VerticalGridRow *VerticalGrid::focusedRow() const
{
    return d->focusRow;
}

int VerticalGrid::focusedCellIndex() const
{
    return d->focusCell;
}

void VerticalGrid::setFocusedCell(VerticalGridRow *row, int cellIndex)
{
    // Commits the editor when focus moves to another cell or the current record is no longer the
    // edited one.
    if (d->editor && (d->editCell != (row ? row->cell(cellIndex) : nullptr) || d->editRecord != d->currentRecord()))
        closeEditor(true);
    d->focusRow = row;
    d->focusCell = qMax(0, cellIndex);
    // Brings the row, and in the multi-record layout the current record, into view.
    d->scrollTo(row, d->currentRecord());
    viewport()->update();
}

bool VerticalGrid::editCell(VerticalGridRow *row, int cellIndex)
{
    // Only rows of this grid. Focus moves even when the cell then turns out not to be editable.
    if (!row || !d->rows.contains(row))
        return false;
    setFocusedCell(row, cellIndex);
    return d->openEditor(row, cellIndex, d->currentRecord());
}

InplaceEditor *VerticalGrid::activeEditor() const
{
    return d->editor;
}

void VerticalGrid::closeEditor(bool commit)
{
    if (!d->editor)
        return;
    // Forget the editor first: what the commit triggers must not reach it.
    InplaceEditor *editor = d->editor;
    QPointer<VerticalGridCell> cell = d->editCell;
    QPointer<EditRepositoryItem> item = d->editItem;
    const int record = d->editRecord;
    d->editor = nullptr;
    d->editCell = nullptr;
    d->editItem = nullptr;
    d->editRecord = -1;
    d->mouseTarget = nullptr;
    editor->disconnect(this);
    // Asked before hiding: a focused editor that hides would pass focus on elsewhere, so the grid
    // takes it back.
    const bool hadFocus = isInside(QApplication::focusWidget(), editor);
    // A value the editor cannot hold is abandoned: nothing is written.
    if (commit && cell && item && !item->immediatePost() && editor->hasAcceptableValue())
        d->write(record, cell->fieldName(), editor->editValue());
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    // Later: the editor may be in the middle of the signal that closed it.
    editor->deleteLater();
    viewport()->update();
}

bool VerticalGrid::event(QEvent *event)
{
    switch (event->type()) {
    // Row height reads font metrics and the scroll bar extent, so font and style changes relayout.
    case QEvent::FontChange:
    case QEvent::StyleChange:
        d->relayout();
        break;
    default:
        break;
    }
    const bool result = QAbstractScrollArea::event(event);
    // Painted after the base class, so the border lies on top, in the margin setViewportMargins
    // left.
    if (event->type() == QEvent::Paint) {
        // The thin border around the viewport.
        QPainter p(this);
        p.setPen(d->lineColor().darker(115));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    return result;
}

bool VerticalGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on the open editor is a double click on its cell too;
    // the editor still gets it. Told once, by the widget it was meant for,
    // not again by the parents it may travel up to.
    if (event->type() == QEvent::MouseButtonDblClick && d->editor && d->editCell && !d->forwarding) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        // childAt finding nothing means watched is the deepest widget at the point. The event
        // still goes on to the base class afterwards, so the editor receives it.
        if (mouse->button() == Qt::LeftButton && widget && widget->window() == window() && isInside(widget, d->editor)
            && !widget->childAt(mouse->position().toPoint())) {
            VerticalGridRow *row = d->editCell->row();
            Q_EMIT cellDoubleClicked(row, row->indexOf(d->editCell), d->editRecord);
        }
    }
    // Keys the grid takes from its editor: Enter commits, Escape leaves the
    // record as it is. Windows of the editor's own (drop-down lists) keep theirs.
    if (event->type() == QEvent::KeyPress && d->editor) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == window() && isInside(widget, d->editor)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                // An entry the editor cannot hold stays open, shown as
                // invalid, until it is corrected or abandoned with Escape.
                if (key == Qt::Key_Escape || d->editor->hasAcceptableValue())
                    closeEditor(key != Qt::Key_Escape);
                // Consumed in every case, so an unacceptable Enter neither reaches the editor nor
                // closes it.
                return true;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Paints row by row: the values of every shown record clipped to the area right of the header,
// then the header, then the row's grid line. Records scrolled under the header are hidden by that
// clip.
void VerticalGrid::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const int h = rowHeight();
    const int width = viewport()->width();
    const int height = viewport()->height();
    const QList<int> records = shownRecords();
    int right = width;
    if (d->style == LayoutStyle::MultiRecord)
        right = qMin(width, d->recordSpan(int(records.size())).left);
    int bottom = 0;
    for (const VerticalGridRow *row : d->rows) {
        const std::optional<int> top = d->rowTop(row);
        if (!top)
            continue;
        // bottom is taken before the off-screen check, so the column lines reach the last visible
        // row even when it is scrolled out.
        bottom = *top + h;
        if (bottom <= 0 || *top >= height)
            continue;
        p.save();
        p.setClipRect(QRect(d->headerWidth, *top, qMax(0, width - d->headerWidth), h));
        for (int record : records)
            d->paintValues(p, row, record, *top);
        p.restore();
        d->paintHeader(p, row, *top);
        p.setPen(d->lineColor());
        // The row's last pixel row, across the header and as far as the records reach.
        p.drawLine(0, bottom - 1, qMax(right, d->headerWidth) - 1, bottom - 1);
    }
    // Column lines: right of the headers and of each record.
    p.setPen(d->lineColor());
    // Without visible rows there are no column lines.
    if (bottom > 0) {
        p.drawLine(d->headerWidth - 1, 0, d->headerWidth - 1, bottom - 1);
        if (d->style == LayoutStyle::MultiRecord) {
            for (int record : records) {
                const int x = d->recordSpan(record).right - 1;
                // Lines of records scrolled under the header are skipped.
                if (x >= d->headerWidth)
                    p.drawLine(x, 0, x, bottom - 1);
            }
        }
    }
}

void VerticalGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Row height and scroll ranges depend on the viewport's size.
    d->relayout();
}

void VerticalGrid::scrollContentsBy(int, int)
{
    // Everything is painted from the scroll values, so no pixels are moved: the editor follows its
    // cell and the viewport repaints.
    d->updateEditorGeometry();
    viewport()->update();
}

void VerticalGrid::mousePressEvent(QMouseEvent *event)
{
    if (d->forwarding)
        return; // the editor's own press, handed back unused
    VerticalGridRow *row = nullptr;
    int cellIndex = -1;
    int record = -1;
    setFocus(Qt::MouseFocusReason);
    // A press off any value cell, on the header, a separator or empty space, commits and closes
    // the editor.
    if (!d->hitTest(event->position().toPoint(), &row, &cellIndex, &record) || cellIndex < 0) {
        closeEditor(true);
        return;
    }
    // In the multi-record layout a press on another record commits the edit, then makes that
    // record current.
    if (record != d->currentRecord()) {
        closeEditor(true);
        d->table->setCurrentRow(record);
    }
    setFocusedCell(row, cellIndex);
    if (event->button() != Qt::LeftButton)
        return;
    // Only the left button opens an editor; cellClicked goes out for any button.
    if (d->openEditor(row, cellIndex, record)) {
        // The press that opened the editor belongs to it (a click on a radio
        // button selects it at once); so do the moves and the release that follow.
        const QPoint inEditor = d->editor->mapFrom(viewport(), event->position().toPoint());
        // The deepest child under the point gets the press, as if the editor had been there when
        // it happened.
        QWidget *target = d->editor->childAt(inEditor);
        d->mouseTarget = target ? target : d->editor.data();
        d->forwardMouse(event);
    }
    Q_EMIT cellClicked(row, cellIndex, record);
}

void VerticalGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Carries only the moves between a press that opened an editor and its release.
    d->forwardMouse(event);
}

void VerticalGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (d->forwarding)
        return;
    // The release ends forwarding, so later moves go nowhere.
    d->forwardMouse(event);
    d->mouseTarget = nullptr;
}

void VerticalGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click acts as a press, then tells of the
    // double click.
    if (d->forwarding)
        return; // the editor's own double click, handed back unused
    // Runs the press's logic, such as opening an editor, before hitTest is asked again for the
    // signal.
    mousePressEvent(event);
    VerticalGridRow *row = nullptr;
    int cellIndex = -1;
    int record = -1;
    if (event->button() == Qt::LeftButton && d->hitTest(event->position().toPoint(), &row, &cellIndex, &record)
        && cellIndex >= 0)
        Q_EMIT cellDoubleClicked(row, cellIndex, record);
}

void VerticalGrid::keyPressEvent(QKeyEvent *event)
{
    if (d->editor) {
        event->ignore(); // what the editor leaves is not ours to use
        return;
    }
    // Arrow keys count as handled even when the move fails, so they never reach the base class.
    bool handled = true;
    switch (event->key()) {
    case Qt::Key_Up:
        d->moveRow(-1);
        break;
    case Qt::Key_Down:
        d->moveRow(1);
        break;
    case Qt::Key_Left:
        d->moveCell(-1);
        break;
    case Qt::Key_Right:
        d->moveCell(1);
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        editCell(d->focusRow, d->focusCell);
        break;
    default:
        handled = false;
    }
    const QString text = event->text();
    // A printable key without Ctrl or Alt starts an edit; Shift is allowed, so capitals type too.
    const bool typed = !handled && !text.isEmpty() && text.at(0).isPrint()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (typed && d->focusRow && editCell(d->focusRow, d->focusCell)) {
        // The key that opened the editor is its first keystroke.
        QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                            ushort(event->count()));
        // openEditor gave the editor focus, so the focus widget is the part of it meant for the
        // key.
        QWidget *target = QApplication::focusWidget();
        if (target && isInside(target, d->editor))
            QCoreApplication::sendEvent(target, &forwarded);
        handled = true;
    }
    if (handled)
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void VerticalGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Gaining focus without a focused row picks the first visible row.
    if (!d->focusRow)
        d->moveRow(0);
    // Repaints so the focus marker appears; focusOutEvent repaints to remove it.
    viewport()->update();
}

void VerticalGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

bool VerticalGrid::focusNextPrevChild(bool next)
{
    // Tab walks the tab-stop cells of the record and edits each in turn; past
    // the first or last one it leaves the grid.
    VerticalGridRow *row = nullptr;
    int cellIndex = 0;
    if (d->nextTabStop(next, &row, &cellIndex)) {
        setFocusedCell(row, cellIndex);
        // Its result is not needed: nextTabStop yields only cells that canEdit.
        d->openEditor(row, cellIndex, d->currentRecord(), next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Leaving the grid commits the edit before focus moves on.
    closeEditor(true);
    return QAbstractScrollArea::focusNextPrevChild(next);
}

} // namespace pb
