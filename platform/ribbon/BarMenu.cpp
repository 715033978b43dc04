/*
 * Builds popup menus from bar buttons on demand: a BarMenu collects buttons, and its parentless
 * QMenu, owned by a unique_ptr, is created on the first menu() or popup() call. It is then filled
 * with the buttons still alive and given the manager's effective font. BarApplicationMenu and
 * RibbonPopupMenu reuse this, and RibbonPopupMenu also keeps a Ribbon pointer.
 */
#include "ribbon/BarMenu.h"

#include "ribbon/Bar.h"
#include "ribbon/Ribbon.h"

#include <QMenu>

namespace pb {

// ---------------------------------------------------------------- BarMenu

BarMenu::BarMenu(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

BarMenu::~BarMenu() = default;

void BarMenu::setBarManager(BarManager *manager)
{
    m_manager = manager;
}

BarManager *BarMenu::barManager() const
{
    return m_manager;
}

void BarMenu::addItem(BarButton *button)
{
    m_items.append(button);
    // Once the QMenu exists, new buttons go straight into it; before that they wait in m_items.
    if (m_menu)
        m_menu->addAction(button);
}

QList<BarButton *> BarMenu::items() const
{
    QList<BarButton *> out;
    for (const QPointer<BarButton> &b : m_items)
        if (b)
            out.append(b);
    return out;
}

QMenu *BarMenu::menu()
{
    if (!m_menu) {
        m_menu = std::make_unique<QMenu>();
        for (BarButton *b : items())
            m_menu->addAction(b);
        // An empty menu still opens as a pane, so the press visibly did something.
        if (m_items.isEmpty())
            m_menu->setMinimumSize(240, 160);
        // The font is read once, at creation, so later changes to the manager's font do not reach
        // this menu.
        if (m_manager)
            m_menu->setFont(m_manager->effectiveFont());
    }
    return m_menu.get();
}

void BarMenu::popup(const QPoint &globalPos)
{
    menu()->popup(globalPos);
}

BarApplicationMenu::BarApplicationMenu(QObject *parent, const QString &name)
    : BarMenu(parent, name)
{
}

RibbonPopupMenu::RibbonPopupMenu(QObject *parent, const QString &name)
    : BarMenu(parent, name)
{
}

void RibbonPopupMenu::setRibbon(Ribbon *ribbon)
{
    m_ribbon = ribbon;
}

Ribbon *RibbonPopupMenu::ribbon() const
{
    return m_ribbon;
}

BarScreenTipRepository::BarScreenTipRepository(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
}

} // namespace pb
