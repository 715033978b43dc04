/*
 * Holds the look and the container defaults that dock nodes take from their manager. Changing the
 * style, color or font emits lookChanged(). The container defaults emit nothing and reach a
 * container only when applyContainerDefaults() is called on it. Caption bars come from an optional
 * factory.
 */
#include "docking/DockingManager.h"

#include "docking/SideContainerDockSite.h"
#include "docking/TabContainerDockSite.h"

namespace pb {

struct DockingManager::Private {
    DockingStyle style = dsStandard;
    QColor color;
    QFont font;
    DockContainerDefaults sideDefaults;
    DockContainerDefaults tabDefaults;
    DockCaptionBarFactory captionBarFactory;
};

DockingManager::DockingManager(QObject *owner, const QString &name)
    : QObject(owner)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
}

DockingManager::~DockingManager() = default;

DockingStyle DockingManager::dockingStyle() const
{
    return d->style;
}

void DockingManager::setDockingStyle(DockingStyle style)
{
    d->style = style;
    Q_EMIT lookChanged();
}

QColor DockingManager::color() const
{
    return d->color;
}

void DockingManager::setColor(const QColor &color)
{
    d->color = color;
    Q_EMIT lookChanged();
}

QFont DockingManager::font() const
{
    return d->font;
}

void DockingManager::setFont(const QFont &font)
{
    d->font = font;
    Q_EMIT lookChanged();
}

DockContainerDefaults DockingManager::sideContainerDefaults() const
{
    return d->sideDefaults;
}

void DockingManager::setSideContainerDefaults(const DockContainerDefaults &defaults)
{
    d->sideDefaults = defaults;
}

DockContainerDefaults DockingManager::tabContainerDefaults() const
{
    return d->tabDefaults;
}

void DockingManager::setTabContainerDefaults(const DockContainerDefaults &defaults)
{
    d->tabDefaults = defaults;
}

void DockingManager::applyContainerDefaults(DockNode *container) const
{
    // Tab containers are tested first and take all four tab defaults. Side containers take only
    // dockable and the image index, and any other node is left unchanged.
    if (auto *tabs = qobject_cast<TabContainerDockSite *>(container)) {
        tabs->setDockable(d->tabDefaults.dockable);
        tabs->setImageIndex(d->tabDefaults.imageIndex);
        tabs->setShowCaption(d->tabDefaults.showCaption);
        tabs->setTabsPosition(d->tabDefaults.tabsPosition);
    } else if (qobject_cast<SideContainerDockSite *>(container)) {
        container->setDockable(d->sideDefaults.dockable);
        container->setImageIndex(d->sideDefaults.imageIndex);
    }
}

void DockingManager::setCaptionBarFactory(DockCaptionBarFactory factory)
{
    d->captionBarFactory = std::move(factory);
}

DockCaptionBar *DockingManager::createCaptionBar(QWidget *parent) const
{
    // An unset factory, or one that returns null, falls back to a plain DockCaptionBar under the
    // same parent.
    DockCaptionBar *bar = d->captionBarFactory ? d->captionBarFactory(parent) : nullptr;
    return bar ? bar : new DockCaptionBar(parent);
}

} // namespace pb
