/*
 * Implements a lookup editor whose value is a key from a list table reached through a DataSource.
 * The line edit shows the display text of the key's row, and a drop-down QTableView shows the
 * table's list columns. LookupComboBoxProperties answers every lookup through the table and gives
 * empty results while it is not bound. Private::listChanged is the common refresh: it binds models
 * and signal connections, applies the columns, selects the key's row, places the drop-down again
 * and refreshes the text. Every change of key goes through choose(), and editValueChanged is
 * emitted last, through reportChange.
 */
#include "editors/LookupComboBox.h"

#include "models/DataSource.h"
#include "models/MemTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace pb {

bool LookupListColumn::isVisible() const
{
    // A column with both widths at zero or below is hidden; a width of zero or below alone means
    // an automatic width in columnWidth.
    return width > 0 || minWidth > 0;
}

// ---------------------------------------------------------------------------

MemTable *LookupComboBoxProperties::listTable() const
{
    // Null while no list source is set.
    return listSource ? listSource->DataSet() : nullptr;
}

bool LookupComboBoxProperties::isBound() const
{
    const MemTable *table = listTable();
    // A single list column that names a missing field leaves the whole list unbound, and every
    // lookup below then gives an empty result.
    if (!table || KeyFieldNames.isEmpty() || table->fieldColumn(KeyFieldNames) < 0)
        return false;
    for (const LookupListColumn &column : listColumns)
        if (column.fieldName.isEmpty() || table->fieldColumn(column.fieldName) < 0)
            return false;
    return true;
}

int LookupComboBoxProperties::rowCount() const
{
    return isBound() ? listTable()->rowCount() : 0;
}

int LookupComboBoxProperties::rowOfKey(const QString &key) const
{
    // Rows are the table's rows; an unknown key or an unbound list gives -1.
    return isBound() ? listTable()->findRow(KeyFieldNames, key) : -1;
}

QString LookupComboBoxProperties::keyAt(int visibleRow) const
{
    return isBound() ? listTable()->value(visibleRow, KeyFieldNames) : QString();
}

QString LookupComboBoxProperties::displayTextAt(int visibleRow) const
{
    // ListFieldIndex picks the list column that supplies the display text; an index outside the
    // columns gives an empty text.
    if (!isBound() || ListFieldIndex < 0 || ListFieldIndex >= listColumns.size())
        return QString();
    return listTable()->value(visibleRow, listColumns.at(ListFieldIndex).fieldName);
}

QString LookupComboBoxProperties::displayText(const QString &key) const
{
    const int row = rowOfKey(key);
    // A key with no row shows as empty text.
    return row < 0 ? QString() : displayTextAt(row);
}

int LookupComboBoxProperties::rowMatchingText(const QString &text) const
{
    if (text.isEmpty() || !isBound() || ListFieldIndex < 0 || ListFieldIndex >= listColumns.size())
        return -1;
    // The table searches its column in place: a list of a million rows
    // makes no million copies of its texts.
    const MemTable *table = listTable();
    const QString &shown = listColumns.at(ListFieldIndex).fieldName;
    const int row = table->findRow(shown, text, loCaseInsensitive);
    // A full case-insensitive match is searched first, so it wins over an earlier row that matches
    // only partly.
    return row >= 0 ? row : table->findRow(shown, text, loCaseInsensitive | loPartialKey);
}

QString LookupComboBoxProperties::caption(int listColumn) const
{
    const LookupListColumn &column = listColumns.at(listColumn);
    // A column without a caption is titled by its field name.
    return column.caption.isEmpty() ? column.fieldName : column.caption;
}

// ---------------------------------------------------------------------------

namespace {

// A header that names each section by the caption of its list column rather
// than by the table's field name.
class CaptionHeader final : public QHeaderView {
public:
    CaptionHeader(std::function<QString(int)> captionOfSection, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_captionOfSection(std::move(captionOfSection))
    {
    }

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override
    {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The base class fills in the style first; only the text is replaced afterwards.
        option->text = m_captionOfSection(logicalIndex);
    }

private:
    std::function<QString(int)> m_captionOfSection;
};

bool isPlainNavigation(const QKeyEvent *event)
{
    // The keypad modifier is ignored, so keypad arrows count as plain navigation; any other
    // modifier does not.
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isTyping(const QKeyEvent *event)
{
    // Shift is allowed, so capital letters count as typing. Backspace and Delete count too, so the
    // drop-down passes them on to the line edit.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
           || (!event->text().isEmpty() && event->text().at(0).isPrint());
}

} // namespace

struct LookupComboBox::Private {
    LookupComboBox *q;
    LookupComboBoxProperties props;
    // The editor's value; it need not name any row of the list.
    QString key;
    QString shownText; // the text last shown for the key
    QString typedText; // what the operator typed since the text was last shown
    QLineEdit *edit = nullptr;
    QToolButton *button = nullptr;
    // A window of its own, deleted explicitly in the destructor.
    QTableView *popup = nullptr;
    // A model with no rows and one captioned column per list column, shown while the list is not
    // bound.
    QStandardItemModel *emptyList = nullptr;
    // Kept so that the previous source and table can be disconnected when they change; they turn
    // null if the object is deleted.
    QPointer<DataSource> watchedSource;
    QPointer<MemTable> watchedTable;

    explicit Private(LookupComboBox *owner)
        : q(owner)
    {
    }

    // The list column shown in a model section, -1 if none.
    int listColumnOfSection(int section) const
    {
        // In the empty list, sections map one to one onto list columns. With a table, a section is
        // a table column and is matched by field name, and the first list column naming it wins.
        if (popup->model() == emptyList)
            return section < props.listColumns.size() ? section : -1;
        const MemTable *table = props.listTable();
        for (int i = 0; i < props.listColumns.size(); ++i)
            if (table && table->fieldColumn(props.listColumns.at(i).fieldName) == section)
                return i;
        return -1;
    }

    int sectionOfListColumn(int listColumn) const
    {
        if (popup->model() == emptyList)
            return listColumn;
        const MemTable *table = props.listTable();
        // -1 when there is no table.
        return table ? table->fieldColumn(props.listColumns.at(listColumn).fieldName) : -1;
    }

    QString captionOfSection(int section) const
    {
        const int listColumn = listColumnOfSection(section);
        // Sections that no list column shows keep the model's own header text.
        return listColumn < 0 ? popup->model()->headerData(section, Qt::Horizontal).toString()
                              : props.caption(listColumn);
    }

    int columnWidth(int listColumn) const
    {
        const LookupListColumn &column = props.listColumns.at(listColumn);
        // An explicit width is used as given, raised to minWidth if needed. Otherwise the width is
        // the field's width in '0' characters plus 4, and at least the caption plus two header
        // margins. For example, a '0' advance of 7 and a field width of 10 give 74; a 100-pixel
        // caption with margin 4 raises that to 108, and a minWidth of 120 raises it to 120.
        int width = column.width;
        if (width <= 0) {
            const MemTable *table = props.listTable();
            const Field *field = table ? table->field(column.fieldName) : nullptr;
            const int characters = field ? field->width() : MemTable::DefaultWidth;
            width = popup->fontMetrics().horizontalAdvance(u'0') * characters + 4;
            const QHeaderView *header = popup->horizontalHeader();
            const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            width = qMax(width, header->fontMetrics().horizontalAdvance(props.caption(listColumn)) + 2 * margin);
        }
        return qMax(width, column.minWidth);
    }

    // Follows the list source to its table and shows the table, or the empty
    // captioned list while the table cannot be shown.
    void bind()
    {
        // The source is reconnected only when it changes, so repeated refreshes add no duplicate
        // connections.
        if (watchedSource != props.listSource) {
            if (watchedSource)
                QObject::disconnect(watchedSource, nullptr, q, nullptr);
            watchedSource = props.listSource;
            if (watchedSource)
                QObject::connect(watchedSource, &DataSource::dataSetChanged, q, [this] { listChanged(); });
        }
        // The table serves directly as the view's model.
        QAbstractItemModel *wanted = props.isBound() ? static_cast<QAbstractItemModel *>(props.listTable()) : emptyList;
        if (wanted == emptyList) {
            // The captions are rewritten on each bind, so the empty list follows changes to the
            // properties.
            emptyList->setColumnCount(int(props.listColumns.size()));
            for (int i = 0; i < props.listColumns.size(); ++i)
                emptyList->setHeaderData(i, Qt::Horizontal, props.caption(i));
        }
        const bool switched = popup->model() != wanted;
        if (switched) {
            // setModel leaves the previous selection model alive, so it is deleted here.
            QItemSelectionModel *oldSelection = popup->selectionModel();
            popup->setModel(wanted);
            delete oldSelection;
        }
        // Connected after the view, so that the view has followed a change
        // before we place the current item and the columns again.
        if (switched || watchedTable != props.listTable()) {
            // Removes every connection from the old table to the editor before the new one is
            // watched.
            if (watchedTable)
                QObject::disconnect(watchedTable, nullptr, q, nullptr);
            watchedTable = props.listTable();
            if (watchedTable) {
                MemTable *table = watchedTable;
                const auto changed = [this] { listChanged(); };
                QObject::connect(table, &QAbstractItemModel::modelReset, q, changed);
                QObject::connect(table, &QAbstractItemModel::rowsInserted, q, changed);
                QObject::connect(table, &QAbstractItemModel::rowsRemoved, q, changed);
                QObject::connect(table, &QAbstractItemModel::columnsInserted, q, changed);
                QObject::connect(table, &QAbstractItemModel::columnsRemoved, q, changed);
                QObject::connect(table, &QAbstractItemModel::layoutChanged, q, changed);
                QObject::connect(table, &QAbstractItemModel::dataChanged, q, changed);
                // A table that is deleted also triggers a refresh.
                QObject::connect(table, &QObject::destroyed, q, changed);
            }
        }
    }

    // Shows the list columns, in list order and at their widths; hides the rest.
    void applyColumns()
    {
        QHeaderView *header = popup->horizontalHeader();
        header->setVisible(props.showHeader);
        // Every section is hidden first, so table fields that no list column names stay hidden.
        for (int section = 0; section < header->count(); ++section)
            header->setSectionHidden(section, true);
        int visual = 0;
        for (int i = 0; i < props.listColumns.size(); ++i) {
            const int section = sectionOfListColumn(i);
            if (section < 0 || section >= header->count() || !props.listColumns.at(i).isVisible())
                continue;
            header->setSectionHidden(section, false);
            header->resizeSection(section, columnWidth(i));
            // Each shown section moves to the next visual position, so columns appear in list
            // order. For example, list columns naming table columns 3 and 1 end up at visual
            // positions 0 and 1.
            header->moveSection(header->visualIndex(section), visual++);
        }
    }

    int firstShownSection() const
    {
        const QHeaderView *header = popup->horizontalHeader();
        // The leftmost visible section, so that the current index always lies on a cell the
        // operator can see.
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                return header->logicalIndex(visual);
        return -1;
    }

    // Makes the held key's row the drop-down's current item.
    void syncCurrent()
    {
        const int row = props.rowOfKey(key);
        const int section = firstShownSection();
        // With no row for the key, or no visible column, nothing is current or selected.
        if (row < 0 || section < 0) {
            popup->clearSelection();
            popup->setCurrentIndex(QModelIndex());
            return;
        }
        const QModelIndex index = popup->model()->index(row, section);
        popup->setCurrentIndex(index);
        popup->scrollTo(index);
    }

    // Places the drop-down under the editor (above it when there is more room
    // there), inside the screen's available area. Its columns show whole
    // wherever the screen is wide enough for them; where it is not, a scroll
    // bar reaches the rest. Rows the screen has no room for scroll.
    void placePopup()
    {
        // Rows as high as the text needs, in the font the list has now.
        popup->verticalHeader()->setDefaultSectionSize(popup->fontMetrics().height() + 4);
        // Read back from the header rather than computed again.
        const int rowHeight = popup->verticalHeader()->defaultSectionSize();
        const int headerHeight = props.showHeader ? popup->horizontalHeader()->sizeHint().height() : 0;
        // Sum of the visible sections' widths.
        const int columns = popup->horizontalHeader()->length();
        const int frame = 2 * popup->frameWidth();
        const int extent = popup->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, popup);
        const int rows = popup->model()->rowCount();

        const QRect editor(q->mapToGlobal(QPoint(0, 0)), q->size());
        const QScreen *screen = q->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect();
        // Without a screen, the room below is treated as unlimited and the drop-down always opens
        // below.
        const int roomBelow = screen ? available.bottom() - editor.bottom() : QWIDGETSIZE_MAX;
        const int roomAbove = screen ? editor.top() - available.top() : 0;
        const int room = qMax(roomBelow, roomAbove);

        // Starts from the row count kept between 1 and dropDownRows (itself at least 1). For
        // example, 0 rows give 1, and 50 rows with dropDownRows 8 give 8.
        int shownRows = qBound(1, rows, qMax(1, props.dropDownRows));
        bool scrollsRows = false;
        bool scrollsColumns = false;
        int width = 0;
        int height = 0;
        // Twice at most: rows cut to the screen's height bring a scroll bar
        // that takes width from the columns.
        for (int pass = 0; pass < 2; ++pass) {
            scrollsRows = rows > shownRows;
            const int rowsBar = scrollsRows ? extent : 0;
            width = columns + frame + rowsBar;
            // With automatic sizing on, the drop-down is only as wide as its columns need.
            if (!props.dropDownAutoSize)
                width = qMax(width, q->width()); // as wide as the editor, at least
            if (screen)
                width = qMin(width, available.width());
            scrollsColumns = columns > width - frame - rowsBar;
            const int fixed = headerHeight + frame + (scrollsColumns ? extent : 0);
            height = fixed + shownRows * rowHeight;
            // For example, take 50 rows, dropDownRows 40, row height 20, header 24, frame 4 and
            // room 500, with no column scroll bar. The first pass needs 828, so shownRows becomes
            // (500-28)/20 = 23; the second pass needs 488, which fits.
            if (height <= room || shownRows == 1)
                break;
            shownRows = qMax(1, (room - fixed) / rowHeight);
        }
        // The bars are fixed on or off, because the size above was computed for exactly these
        // bars.
        popup->setVerticalScrollBarPolicy(scrollsRows ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        popup->setHorizontalScrollBarPolicy(scrollsColumns ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

        QPoint topLeft(editor.left(), editor.bottom() + 1);
        if (screen) {
            height = qMin(height, room);
            // Opens above only when the cut height does not fit below; the height was already cut
            // to the larger of the two rooms.
            if (height > roomBelow)
                topLeft.setY(editor.top() - height);
            // QRect::right() is inclusive, hence the +1: the right edge is kept on the screen, and
            // the left edge wins when the drop-down is wider than the screen.
            topLeft.setX(qBound(available.left(), topLeft.x(), available.right() + 1 - width));
            // The qMax keeps the bounds in order when the drop-down is taller than the available
            // area; the top then stays on the screen.
            topLeft.setY(qBound(available.top(), topLeft.y(), qMax(available.top(), available.bottom() + 1 - height)));
        }
        popup->setGeometry(QRect(topLeft, QSize(width, height)));
    }

    // Shows the held key's text, all selected: what the operator types next
    // starts a new search.
    void showKeyText()
    {
        shownText = props.displayText(key);
        typedText.clear();
        // setText does not raise textEdited, so showing the text never starts a search.
        edit->setText(shownText);
        edit->selectAll();
    }

    // The list changed under us (filter, data, another table): follow it.
    void listChanged()
    {
        bind();
        applyColumns();
        syncCurrent();
        if (popup->isVisible())
            placePopup();
        // The text is refreshed only if the operator has not typed since it was last shown, so a
        // search in progress is left alone.
        if (edit->text() == shownText)
            showKeyText();
    }

    // Makes row's key the value; returns whether that is another key. The
    // caller reports the change as its last step, so that a receiver may
    // close the editor.
    bool choose(int row)
    {
        // rowCount() is 0 while unbound, so every row is out of range then, and the key stays as
        // it is.
        if (row < 0 || row >= props.rowCount())
            return false;
        const QString picked = props.keyAt(row);
        const bool changed = picked != key;
        key = picked;
        // The drop-down's current item follows the new key.
        syncCurrent();
        return changed;
    }

    void reportChange(bool changed)
    {
        if (changed)
            Q_EMIT q->editValueChanged();
    }

    // Moves from the held key's row by delta rows, within the list; from no
    // row, to the first.
    void step(int delta)
    {
        const int rows = props.rowCount();
        if (rows == 0)
            return;
        const int current = props.rowOfKey(key);
        // Without a current row, any step goes to the first row. Otherwise it stops at the ends:
        // from row 5, a delta of -8 gives row 0.
        goTo(current < 0 ? 0 : qBound(0, current + delta, rows - 1));
    }

    void goTo(int row)
    {
        const bool changed = choose(row);
        // The text is shown again even when the key is unchanged, which discards what was typed.
        showKeyText();
        reportChange(changed);
    }

    // Typing selects the first item its text matches and completes the text
    // to that item; a text that matches none leaves the value alone.
    void typed(const QString &text)
    {
        // Completion is inserted only when the text grew; after Backspace it would put the deleted
        // characters straight back.
        const bool grew = text.size() > typedText.size();
        typedText = text;
        const int row = props.rowMatchingText(text);
        // A text that matches nothing keeps the old key, and the edit keeps what was typed.
        if (row < 0)
            return;
        const bool changed = choose(row);
        shownText = props.displayText(key);
        if (grew) {
            edit->setText(shownText);
            // The completed tail is selected backwards from the end. For example, "ab" matching
            // "Abcde" shows "Abcde" with "cde" selected, so the next typed character replaces the
            // tail. The shown case is the row's, not the operator's.
            edit->setSelection(int(shownText.size()), int(text.size() - shownText.size()));
        }
        reportChange(changed);
    }

    void togglePopup()
    {
        if (popup->isVisible())
            q->hidePopup();
        else
            q->showPopup();
    }

    // Keys of the closed editor; returns whether the key was used.
    bool editorKey(QKeyEvent *event)
    {
        const bool alt = event->modifiers() & Qt::AltModifier;
        switch (event->key()) {
        case Qt::Key_F4:
            togglePopup();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
            // Alt+Down opens the drop-down and Alt+Up closes it; neither changes the value.
            if (alt) {
                if (event->key() == Qt::Key_Down)
                    q->showPopup();
                else
                    q->hidePopup();
                return true;
            }
            if (!isPlainNavigation(event))
                return false;
            step(event->key() == Qt::Key_Down ? 1 : -1);
            return true;
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            if (!isPlainNavigation(event))
                return false;
            // Pages are as long as dropDownRows.
            step(event->key() == Qt::Key_PageDown ? props.dropDownRows : -props.dropDownRows);
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (!isPlainNavigation(event))
                return false;
            // On an empty list End gives row -1, which changes nothing but still shows the key's
            // text again.
            goTo(event->key() == Qt::Key_End ? props.rowCount() - 1 : 0);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Text that was typed and matched nothing is dropped before the host is asked to close
            // the editor.
            showKeyText();
            Q_EMIT q->editingFinished();
            return true;
        case Qt::Key_Escape:
            showKeyText();
            return false; // the host decides what Escape means beyond that
        default:
            return false;
        }
    }

    // Keys of the open drop-down; returns whether the key was used.
    bool popupKey(QKeyEvent *event)
    {
        const bool alt = event->modifiers() & Qt::AltModifier;
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter picks the current row; with none, it only closes the drop-down.
            if (popup->currentIndex().isValid())
                q->pickRow(popup->currentIndex().row());
            else
                q->hidePopup();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            q->hidePopup();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            // Plain Up and Down are left to the table view, which moves its current item without
            // changing the value. Alt+Down is taken and does nothing.
            if (!alt)
                return false;
            if (event->key() == Qt::Key_Up)
                q->hidePopup();
            return true;
        default:
            if (!isTyping(event))
                return false;
            // Typing goes on in the line edit while the list is open; it raises textEdited there
            // and searches as usual.
            QCoreApplication::sendEvent(edit, event);
            return true;
        }
    }
};

LookupComboBox::LookupComboBox(QWidget *parent)
    : InplaceEditor(parent)
    , d(std::make_unique<Private>(this))
{
    d->edit = new QLineEdit(this);
    d->button = new QToolButton(this);
    d->button->setArrowType(Qt::DownArrow);
    // Clicking the button leaves focus in the line edit.
    d->button->setFocusPolicy(Qt::NoFocus);
    d->button->setCursor(Qt::ArrowCursor);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->edit, 1);
    layout->addWidget(d->button);
    // Focus given to the editor goes to the line edit.
    setFocusProxy(d->edit);
    // Watched for key presses and for focus loss, which restores the key's text.
    d->edit->installEventFilter(this);

    // Owned by the editor.
    d->emptyList = new QStandardItemModel(0, 0, this);
    d->popup = new QTableView(this);
    // The list is a window of its own, yet it belongs to the editor: it takes
    // the editor's font and colours, not the application's.
    d->popup->setAttribute(Qt::WA_WindowPropagation);
    // Although its parent is the editor, the flag makes it a separate top-level window.
    d->popup->setWindowFlags(Qt::Popup);
    d->popup->setHorizontalHeader(
        new CaptionHeader([this](int section) { return d->captionOfSection(section); }, d->popup));
    // The operator cannot reorder columns; applyColumns sets their order.
    d->popup->horizontalHeader()->setSectionsMovable(false);
    d->popup->horizontalHeader()->setHighlightSections(false);
    d->popup->verticalHeader()->hide();
    // Fixed rows with no minimum, so the row height that placePopup sets is the height they get.
    d->popup->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->popup->verticalHeader()->setMinimumSectionSize(0);
    d->popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->popup->setSelectionMode(QAbstractItemView::SingleSelection);
    d->popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->popup->setTabKeyNavigation(false);
    d->popup->setModel(d->emptyList);
    // Its key presses go to popupKey, and its mouse presses are checked against the button.
    d->popup->installEventFilter(this);

    connect(d->button, &QToolButton::clicked, this, [this] { d->togglePopup(); });
    // textEdited fires only for the operator's edits, never for setText.
    connect(d->edit, &QLineEdit::textEdited, this, [this](const QString &text) { d->typed(text); });
    connect(d->popup, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { pickRow(index.row()); });
}

LookupComboBox::~LookupComboBox()
{
    // Our children must not call back into d while it is torn down.
    d->edit->removeEventFilter(this);
    // Deleted here, while d still exists; left to the QWidget base, it would be destroyed after d,
    // and its header's caption lookup and its signals reach into d.
    delete d->popup;
}

const LookupComboBoxProperties &LookupComboBox::properties() const
{
    return d->props;
}

void LookupComboBox::setProperties(const LookupComboBoxProperties &properties)
{
    d->props = properties;
    // listChanged shows the key's text only if the operator has not typed, so the text is shown
    // again unconditionally below.
    d->listChanged();
    d->showKeyText();
}

void LookupComboBox::setFrame(bool on)
{
    d->edit->setFrame(on);
    // Without a frame, the button is drawn flat until hovered.
    d->button->setAutoRaise(!on);
}

QString LookupComboBox::editValue() const
{
    return d->key;
}

void LookupComboBox::setEditValue(const QString &value)
{
    // Emits nothing; the key need not exist in the list, and it then shows as empty text.
    d->key = value;
    d->syncCurrent();
    d->showKeyText();
}

QString LookupComboBox::text() const
{
    return d->edit->text();
}

void LookupComboBox::showPopup()
{
    if (d->popup->isVisible())
        return;
    // The list is refreshed before it is measured, so the size fits the current rows and columns.
    d->listChanged();
    // A press on the button that closed the drop-down last time may have set this attribute; it is
    // cleared for the new opening.
    d->popup->setAttribute(Qt::WA_NoMouseReplay, false);
    d->placePopup();
    d->popup->show();
    // With focus on the drop-down, its key presses reach popupKey.
    d->popup->setFocus(Qt::PopupFocusReason);
    // Repeated after showing, now that the view has its size, so that scrollTo can bring the row
    // into view.
    d->syncCurrent();
}

void LookupComboBox::hidePopup()
{
    d->popup->hide();
}

bool LookupComboBox::isPopupVisible() const
{
    return d->popup->isVisible();
}

QTableView *LookupComboBox::popup() const
{
    return d->popup;
}

QAbstractItemModel *LookupComboBox::listModel() const
{
    return d->popup->model();
}

QStringList LookupComboBox::visibleListKeys() const
{
    // Keys in table row order; empty while unbound.
    QStringList keys;
    const int rows = d->props.rowCount();
    for (int row = 0; row < rows; ++row)
        keys.append(d->props.keyAt(row));
    return keys;
}

void LookupComboBox::pickRow(int visibleRow)
{
    // The drop-down closes before the change is reported, so a receiver that closes the editor
    // finds it already shut.
    hidePopup();
    d->goTo(visibleRow);
}

void LookupComboBox::keyPressEvent(QKeyEvent *event)
{
    // Handles keys that reach the editor itself rather than the line edit.
    if (!d->editorKey(event))
        InplaceEditor::keyPressEvent(event);
}

bool LookupComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->edit) {
        if (event->type() == QEvent::KeyPress && d->editorKey(static_cast<QKeyEvent *>(event)))
            return true;
        // Focus that moves into the drop-down keeps the typed text; any other loss of focus
        // restores the key's text.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
            d->showKeyText();
    } else if (watched == d->popup) {
        // popupKey's result is returned as is: a used key stops there, and any other key goes on
        // to the table view.
        if (event->type() == QEvent::KeyPress)
            return d->popupKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::MouseButtonPress) {
            // A press on our own button closes the drop-down; it must not
            // reach the button too and open it again.
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            const QRect buttonArea(d->button->mapToGlobal(QPoint(0, 0)), d->button->size());
            if (buttonArea.contains(global))
                d->popup->setAttribute(Qt::WA_NoMouseReplay);
        }
    }
    // Other events pass through unchanged.
    return InplaceEditor::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

LookupComboBoxItem::LookupComboBoxItem(QObject *parent, const QString &name)
    : EditRepositoryItem(parent, name)
{
}

InplaceEditor *LookupComboBoxItem::createEditor(QWidget *parent) const
{
    // Each editor gets its own copy of the properties; later changes to the item do not reach
    // editors that already exist.
    auto *editor = new LookupComboBox(parent);
    editor->setFrame(false);
    editor->setProperties(m_properties);
    return editor;
}

QString LookupComboBoxItem::displayText(const QString &value) const
{
    // Empty when the key has no row or the list is not bound.
    return m_properties.displayText(value);
}

void LookupComboBoxItem::paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                                   bool selected) const
{
    // Without the button, the cell is painted exactly as the base class paints it.
    if (!m_properties.idleButtonVisible) {
        EditRepositoryItem::paintIdle(painter, rect, value, palette, selected);
        return;
    }
    const QStyle *style = QApplication::style();
    // The button is as wide as a scroll bar, but never wider than the cell.
    const int buttonWidth = qMin(rect.width(), style->pixelMetric(QStyle::PM_ScrollBarExtent));
    QRect textRect = rect;
    textRect.setRight(rect.right() - buttonWidth);
    EditRepositoryItem::paintIdle(painter, textRect, value, palette, selected);

    QStyleOptionButton button;
    // The button starts just right of the text area and fills the cell's height.
    button.rect = QRect(textRect.right() + 1, rect.top(), buttonWidth, rect.height());
    button.palette = palette;
    // Always drawn enabled and raised; mouse state is not shown.
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    painter->save();
    style->drawPrimitive(QStyle::PE_PanelButtonTool, &button, painter);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &button, painter);
    painter->restore();
}

} // namespace pb
