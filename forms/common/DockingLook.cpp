/*
 * Gives the desk's docking managers one shared look: each takes the owner's palette button colour
 * and the Tahoma 8 desk font. The workspace manager, named dmMain, also gets the VS2005 style and
 * tab-group defaults with no caption and tabs on top. buildFillingDockTree lets pb::buildDockTree
 * lay out the rows and makes the site fill its host. deskLayoutFile appends layout.ini to the
 * per-user configuration folder.
 */
#include "forms/common/DockingLook.h"

#include "platform/docking/DockSite.h"
#include "platform/docking/DockingManager.h"
#include "platform/kernel/Align.h"

#include <QPalette>
#include <QStandardPaths>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace pbdesk {

QFont deskFont()
{
    return QFont(u"Tahoma"_s, 8);
}

pb::DockingManager *createDockingManager(QWidget *owner, const QString &name)
{
    auto *manager = new pb::DockingManager(owner, name);
    manager->setColor(owner->palette().color(QPalette::Button));
    manager->setFont(deskFont());
    return manager;
}

pb::DockingManager *createWorkspaceDockingManager(QWidget *owner)
{
    pb::DockingManager *manager = createDockingManager(owner, u"dmMain"_s);
    manager->setDockingStyle(pb::dsVS2005);
    // Tab groups made while the program runs look like the designed ones.
    pb::DockContainerDefaults tabDefaults = manager->tabContainerDefaults();
    tabDefaults.showCaption = false;
    tabDefaults.tabsPosition = pb::tpTop;
    manager->setTabContainerDefaults(tabDefaults);
    return manager;
}

pb::DockSite *buildFillingDockTree(QWidget *host, std::span<const pb::DockNodeSpec> rows, pb::DockingManager *manager)
{
    pb::DockSite *site = pb::buildDockTree(host, rows, manager);
    pb::setAlign(site, pb::Align::Client);
    return site;
}

QString deskLayoutFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + u"/layout.ini"_s;
}

} // namespace pbdesk
