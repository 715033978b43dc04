#pragma once
// Popup menus that list a bar manager's buttons, and the store of screen tips.

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QMenu;
class QPoint;

namespace pb {

class BarButton;
class BarManager;
class Ribbon;

// A popup menu listing a manager's buttons. The menu itself is created on
// first use and belongs to this object.
class BarMenu : public QObject {
    Q_OBJECT
public:
    BarMenu(QObject *parent, const QString &name);
    ~BarMenu() override;

    void setBarManager(BarManager *manager);
    BarManager *barManager() const;
    void addItem(BarButton *button);
    QList<BarButton *> items() const;

    QMenu *menu();
    void popup(const QPoint &globalPos);

private:
    QPointer<BarManager> m_manager;
    QList<QPointer<BarButton>> m_items;
    std::unique_ptr<QMenu> m_menu;
};

// The menu behind a ribbon's application button. Opened empty it shows an
// empty pane rather than nothing at all.
class BarApplicationMenu final : public BarMenu {
    Q_OBJECT
public:
    BarApplicationMenu(QObject *parent, const QString &name);
};

// A context menu styled after its ribbon, attached to no control by itself.
class RibbonPopupMenu final : public BarMenu {
    Q_OBJECT
public:
    RibbonPopupMenu(QObject *parent, const QString &name);
    void setRibbon(Ribbon *ribbon);
    Ribbon *ribbon() const;

private:
    QPointer<Ribbon> m_ribbon;
};

// A store of rich tooltips that buttons may name; non-visual.
class BarScreenTipRepository final : public QObject {
    Q_OBJECT
public:
    BarScreenTipRepository(QObject *parent, const QString &name);
};

} // namespace pb
