/*
 * Supplies the default behaviour that concrete editors and items override: every entered value is
 * acceptable, the idle text is the stored value itself, and an idle cell is drawn as plain text
 * over a selection fill. The repository finds items by object name.
 */
#include "editors/EditRepository.h"

#include <QPainter>

namespace pb {

bool InplaceEditor::hasAcceptableValue() const
{
    return true;
}

EditRepositoryItem::EditRepositoryItem(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

QString EditRepositoryItem::displayText(const QString &value) const
{
    return value;
}

void EditRepositoryItem::paintIdle(QPainter *painter, const QRect &rect, const QString &value, const QPalette &palette,
                                   bool selected) const
{
    // Saved and restored so that the pen set here does not carry over to the caller's painter.
    painter->save();
    if (selected)
        painter->fillRect(rect, palette.color(QPalette::Highlight));
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Two-pixel inset on the left and right.
    painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, displayText(value));
    painter->restore();
}

EditRepository::EditRepository(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

EditRepositoryItem *EditRepository::item(const QString &name) const
{
    // Linear search; with duplicate names the first one added wins, and an unknown name gives
    // nullptr.
    for (EditRepositoryItem *i : m_items)
        if (i->objectName() == name)
            return i;
    return nullptr;
}

} // namespace pb
