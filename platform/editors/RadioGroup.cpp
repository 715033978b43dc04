/*
 * Shows a set of string items as radio buttons in a grid of columns filled row by row, and edits
 * one chosen item as its value. RadioGroup is the live editor: each button's id in a QButtonGroup
 * is its item index, a click stores that item and emits editValueChanged only when the value
 * changes, and setEditValue checks the matching button without emitting. Keyboard focus follows
 * the checked button through a focus proxy. RadioGroupItem keeps the items, captions and column
 * count, creates the editor, and paints an idle cell in an even grid of the same shape, without
 * any widgets.
 */
#include "editors/RadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace pb {

namespace {

int rowsFor(int itemCount, int columns)
{
    // Rounds up and gives at least one row even with no items: 5 items in 2 columns give (5 + 1) /
    // 2 = 3 rows. Callers must pass at least one column.
    return qMax(1, (itemCount + columns - 1) / columns);
}

} // namespace

RadioGroup::RadioGroup(QWidget *parent, const QStringList &items, int columns, const QStringList &captions)
    : InplaceEditor(parent)
    , m_items(items)
    , m_group(new QButtonGroup(this))
{
    // Keeps i / columns and i % columns below from dividing by zero.
    columns = qMax(1, columns);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        // captions may be shorter than items; value() then yields an empty string and the item
        // text is shown.
        const QString caption = captions.value(i);
        auto *button = new QRadioButton(caption.isEmpty() ? items.at(i) : caption, this);
        // Arrow keys arrive at the focused button, not at this widget, so the group filters each
        // button's events.
        button->installEventFilter(this);
        // The id equals the item index, which idClicked, select and the loops over button(i) rely
        // on.
        m_group->addButton(button, i);
        // With 3 columns, item 4 lands at row 1, column 1.
        layout->addWidget(button, i / columns, i % columns);
    }
    // Equal stretch gives every column the same width, as itemRect does when painting.
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        focusSelected();
        const QString value = m_items.at(id);
        // A click on the button already chosen emits nothing.
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT editValueChanged();
    });
    focusSelected();
}

QString RadioGroup::editValue() const
{
    return m_value;
}

void RadioGroup::setEditValue(const QString &value)
{
    // A value matching no item leaves every button unchecked while editValue still returns it.
    m_value = value;
    // An exclusive group never lets its last checked button go: clear it
    // without exclusivity, then check the match, if any.
    m_group->setExclusive(false);
    for (int i = 0; i < m_items.size(); ++i)
        m_group->button(i)->setChecked(m_items.at(i) == value);
    m_group->setExclusive(true);
    focusSelected();
}

QList<QRadioButton *> RadioGroup::buttons() const
{
    QList<QRadioButton *> out;
    const auto all = m_group->buttons();
    for (QAbstractButton *button : all)
        out.append(static_cast<QRadioButton *>(button));
    return out;
}

void RadioGroup::mousePressEvent(QMouseEvent *event)
{
    // The whole cell of a button counts, not only its text.
    auto *grid = static_cast<QGridLayout *>(layout());
    // Brings the cell geometry up to date before it is hit-tested.
    grid->activate();
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        auto *button = qobject_cast<QRadioButton *>(grid->itemAt(i)->widget());
        // A click in the empty part of a cell, beside a short caption, still picks that cell's
        // button.
        if (button && grid->cellRect(row, column).contains(pos)) {
            button->click();
            event->accept();
            return;
        }
    }
    InplaceEditor::mousePressEvent(event);
}

bool RadioGroup::eventFilter(QObject *watched, QEvent *event)
{
    // Arrow keys step from the focused button and select the one they reach;
    // at either end they select the end itself, so any arrow makes a choice.
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (event->type() == QEvent::KeyPress && button && m_group->id(button) >= 0) {
        const auto *key = static_cast<QKeyEvent *>(event);
        int step = 0;
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)
            step = -1;
        else if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
            step = 1;
        // Keypad arrows carry KeypadModifier, which is masked out so they count; arrows with Shift
        // or Ctrl pass on unhandled.
        if (step && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // At index 0, Left gives qBound(0, -1, n - 1) = 0, so the first button is clicked
            // again.
            select(qBound(0, m_group->id(button) + step, int(m_items.size()) - 1));
            return true;
        }
    }
    return InplaceEditor::eventFilter(watched, event);
}

void RadioGroup::select(int index)
{
    if (QAbstractButton *button = m_group->button(index))
        button->click();
}

void RadioGroup::focusSelected()
{
    // The focus goes to the selected button, the first while none is.
    QAbstractButton *target = m_group->checkedButton() ? m_group->checkedButton() : m_group->button(0);
    // Read before the proxy changes, so focus moves only when this editor or a child already holds
    // it.
    const bool hadFocus = hasFocus() || isAncestorOf(QApplication::focusWidget());
    setFocusProxy(target);
    // target is null when there are no items.
    if (hadFocus && target)
        target->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------------------

QString RadioGroupItem::caption(int index) const
{
    const QString caption = m_captions.value(index);
    return caption.isEmpty() ? m_items.value(index) : caption;
}

void RadioGroupItem::setColumns(int columns)
{
    // Keeps the divisions in itemRect and rowsFor valid.
    m_columns = qMax(1, columns);
}

InplaceEditor *RadioGroupItem::createEditor(QWidget *parent) const
{
    return new RadioGroup(parent, m_items, m_columns, m_captions);
}

QRect RadioGroupItem::itemRect(const QRect &rect, int index) const
{
    const int rows = rowsFor(int(m_items.size()), m_columns);
    const int row = index / m_columns;
    const int column = index % m_columns;
    // Edges are taken as fractions of the full width, so cells tile without gaps: width 100 in 3
    // columns gives edges at 0, 33, 66 and 100.
    const int left = rect.left() + rect.width() * column / m_columns;
    const int right = rect.left() + rect.width() * (column + 1) / m_columns;
    const int top = rect.top() + rect.height() * row / rows;
    const int bottom = rect.top() + rect.height() * (row + 1) / rows;
    // A rectangle built from two points includes both, so one is taken off to leave the next
    // cell's first pixel out.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void RadioGroupItem::paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                               bool selected) const
{
    painter->save();
    if (selected)
        painter->fillRect(rect, palette.color(QPalette::Highlight));
    const QStyle *style = QApplication::style();
    for (int i = 0; i < m_items.size(); ++i) {
        QStyleOptionButton option;
        // The same 2-pixel side margins as the editor's layout.
        option.rect = itemRect(rect.adjusted(2, 0, -2, 0), i);
        option.text = caption(i);
        option.palette = palette;
        if (selected)
            option.palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
        // Only an exact match with value is drawn checked.
        option.state = QStyle::State_Enabled | (m_items.at(i) == value ? QStyle::State_On : QStyle::State_Off);
        style->drawControl(QStyle::CE_RadioButton, &option, painter);
    }
    painter->restore();
}

} // namespace pb
