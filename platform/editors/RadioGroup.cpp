#include "editors/RadioGroup.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QStyleOptionButton>

namespace pb {

namespace {

int rowsFor(int itemCount, int columns)
{
    return qMax(1, (itemCount + columns - 1) / columns);
}

} // namespace

RadioGroup::RadioGroup(QWidget *parent, const QStringList &items, int columns)
    : InplaceEditor(parent), m_group(new QButtonGroup(this))
{
    columns = qMax(1, columns);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_group->addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
    for (int column = 0; column < columns; ++column)
        layout->setColumnStretch(column, 1);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const QString caption = m_group->button(id)->text();
        if (caption == m_value)
            return;
        m_value = caption;
        Q_EMIT editValueChanged();
    });
}

QString RadioGroup::editValue() const
{
    return m_value;
}

void RadioGroup::setEditValue(const QString &value)
{
    m_value = value;
    // An exclusive group never lets its last checked button go: clear it
    // without exclusivity, then check the match, if any.
    m_group->setExclusive(false);
    const auto all = m_group->buttons();
    for (QAbstractButton *button : all)
        button->setChecked(button->text() == value);
    m_group->setExclusive(true);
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
    grid->activate();
    const QPoint pos = event->position().toPoint();
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        auto *button = qobject_cast<QRadioButton *>(grid->itemAt(i)->widget());
        if (button && grid->cellRect(row, column).contains(pos)) {
            button->click();
            event->accept();
            return;
        }
    }
    InplaceEditor::mousePressEvent(event);
}

// ---------------------------------------------------------------------------

void RadioGroupItem::setColumns(int columns)
{
    m_columns = qMax(1, columns);
}

InplaceEditor *RadioGroupItem::createEditor(QWidget *parent) const
{
    return new RadioGroup(parent, m_items, m_columns);
}

QRect RadioGroupItem::itemRect(const QRect &rect, int index) const
{
    const int rows = rowsFor(int(m_items.size()), m_columns);
    const int row = index / m_columns;
    const int column = index % m_columns;
    const int left = rect.left() + rect.width() * column / m_columns;
    const int right = rect.left() + rect.width() * (column + 1) / m_columns;
    const int top = rect.top() + rect.height() * row / rows;
    const int bottom = rect.top() + rect.height() * (row + 1) / rows;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void RadioGroupItem::paintIdle(QPainter *painter, const QRect &rect, const QString &value,
                               const QPalette &palette, bool selected) const
{
    painter->save();
    if (selected)
        painter->fillRect(rect, palette.color(QPalette::Highlight));
    const QStyle *style = QApplication::style();
    for (int i = 0; i < m_items.size(); ++i) {
        QStyleOptionButton option;
        option.rect = itemRect(rect.adjusted(2, 0, -2, 0), i);
        option.text = m_items.at(i);
        option.palette = palette;
        if (selected)
            option.palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
        option.state = QStyle::State_Enabled | (m_items.at(i) == value ? QStyle::State_On : QStyle::State_Off);
        style->drawControl(QStyle::CE_RadioButton, &option, painter);
    }
    painter->restore();
}

} // namespace pb
