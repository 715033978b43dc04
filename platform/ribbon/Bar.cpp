/*
 * Implements a window's commands: BarManager is the QObject parent of its BarButtons and Bars,
 * finds them again as direct children, and keeps the categories and the font choice. A button
 * forwards QAction's triggered as clicked; a Bar holds guarded pointers to buttons and emits
 * changed on each edit.
 */
#include "ribbon/Bar.h"

#include <QApplication>

namespace pb {

// ---------------------------------------------------------------- BarButton

BarButton::BarButton(BarManager *manager, const QString &name, const QString &caption, const QString &hint)
    : QAction(caption, manager)
{
    setObjectName(name);
    setHint(hint);
    // A new button takes the manager's first category at construction; categories added later do
    // not change it.
    if (manager && !manager->categories().isEmpty())
        m_category = manager->categories().constFirst();
    connect(this, &QAction::triggered, this, &BarButton::clicked);
}

QString BarButton::caption() const
{
    return text();
}

void BarButton::setCaption(const QString &caption)
{
    setText(caption);
}

QString BarButton::hint() const
{
    return m_hint;
}

void BarButton::setHint(const QString &hint)
{
    // An empty hint leaves Qt's default tooltip, the caption.
    m_hint = hint;
    setToolTip(hint);
}

QString BarButton::category() const
{
    return m_category;
}

void BarButton::setCategory(const QString &category)
{
    m_category = category;
}

BarManager *BarButton::barManager() const
{
    // Null whenever the parent is not a BarManager, for instance after reparenting.
    return qobject_cast<BarManager *>(parent());
}

// ---------------------------------------------------------------------- Bar

Bar::Bar(BarManager *manager, const QString &name, const QString &caption)
    : QObject(manager)
    , m_caption(caption)
{
    setObjectName(name);
}

QString Bar::caption() const
{
    return m_caption;
}

void Bar::setCaption(const QString &caption)
{
    m_caption = caption;
    // changed is emitted unconditionally here, in addItem and in setVisible, even when nothing
    // differs.
    Q_EMIT changed();
}

void Bar::addItem(BarButton *button)
{
    // The same button may be added twice, and it then appears twice.
    m_items.append(button);
    Q_EMIT changed();
}

QList<BarButton *> Bar::items() const
{
    QList<BarButton *> out;
    // Buttons deleted since they were added read as null through their QPointer and are left out.
    for (const QPointer<BarButton> &b : m_items)
        if (b)
            out.append(b);
    return out;
}

bool Bar::isVisible() const
{
    return m_visible;
}

void Bar::setVisible(bool visible)
{
    m_visible = visible;
    Q_EMIT changed();
}

BarManager *Bar::barManager() const
{
    return qobject_cast<BarManager *>(parent());
}

// --------------------------------------------------------------- BarManager

BarManager::BarManager(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

void BarManager::addCategory(const QString &category)
{
    // Only exact, case-sensitive duplicates are ignored; the order of first addition holds.
    if (!m_categories.contains(category))
        m_categories.append(category);
}

QStringList BarManager::categories() const
{
    return m_categories;
}

QList<Bar *> BarManager::bars() const
{
    // Only objects whose direct parent is the manager count; deeper descendants are not found.
    return findChildren<Bar *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<BarButton *> BarManager::items() const
{
    return findChildren<BarButton *>(QString(), Qt::FindDirectChildrenOnly);
}

void BarManager::setFont(const QFont &font)
{
    m_font = font;
}

QFont BarManager::font() const
{
    return m_font;
}

void BarManager::setUseSystemFont(bool on)
{
    m_useSystemFont = on;
}

bool BarManager::useSystemFont() const
{
    return m_useSystemFont;
}

QFont BarManager::effectiveFont() const
{
    // Uses the application font registered for QMenu. setFont and setUseSystemFont only store
    // their value and notify no one.
    return m_useSystemFont ? QApplication::font("QMenu") : m_font;
}

} // namespace pb
