/*
 * Keeps a dock tree's recorded design and builds the operator's panel menu from it. panels() lists
 * panels in recorded screen order, then any the record lacks. Each check mark in the menu toggles
 * setPanelShown(), which closes a panel or reopens its closed ancestors outermost first. Layout
 * commands appear only while a keeper is set.
 */
#include "docking/DockSite.h"

#include "docking/DockPanel.h"
#include "docking/TabContainerDockSite.h"
#include "kernel/Guard.h"
#include "kernel/LayoutKeeper.h"

#include <QHash>
#include <QMenu>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// Screen order among siblings: strips along the top first, then the left,
// the client area, the right and the bottom.
int screenRank(DockingType side)
{
    // dtNone, and any value not listed, ranks last, after dtBottom.
    switch (side) {
    case dtTop:
        return 0;
    case dtLeft:
        return 1;
    case dtClient:
        return 2;
    case dtRight:
        return 3;
    case dtBottom:
        return 4;
    case dtNone:
        break;
    }
    return 5;
}

// The docked panels under node, in screen order.
void collectPanels(const DockNode *node, QList<DockPanel *> &out)
{
    // Depth first, so a container's panels are listed at the container's rank among its siblings.
    // Children docked dtBottom, dtLeft, dtClient are visited left, client, bottom, and the stable
    // sort keeps two dtLeft children in their own order.
    QList<DockNode *> children = node->dockChildren();
    std::stable_sort(children.begin(), children.end(), [](const DockNode *a, const DockNode *b) {
        return screenRank(a->dockingType()) < screenRank(b->dockingType());
    });
    for (DockNode *child : std::as_const(children)) {
        if (auto *panel = qobject_cast<DockPanel *>(child))
            out.append(panel);
        collectPanels(child, out);
    }
}

} // namespace

struct DockSite::Private {
    // Panels in the order recordDesign() found them; QPointer turns a deleted panel into null,
    // which panels() skips.
    QList<QPointer<DockPanel>> designPanels;
    QHash<QString, int> designIndexes; // by node name
    QPointer<LayoutKeeper> keeper;
};

DockSite::DockSite(QWidget *parent)
    : DockNode(parent)
    , d(std::make_unique<Private>())
{
    setDockingType(dtNone);
}

DockSite::~DockSite() = default;

void DockSite::recordDesign()
{
    d->designPanels.clear();
    d->designIndexes.clear();
    QList<DockPanel *> ordered;
    collectPanels(this, ordered);
    for (DockPanel *panel : std::as_const(ordered))
        d->designPanels.append(panel);
    const auto nodes = findChildren<DockNode *>();
    // Floating nodes and the site itself have no parentNode(), so neither gets an index. With
    // duplicate names, the last node inserted wins.
    for (const DockNode *node : nodes)
        if (const DockNode *parent = node->parentNode(); parent && node->dockSite() == this)
            d->designIndexes.insert(node->objectName(), int(parent->dockChildren().indexOf(node)));
    d->designIndexes.remove(QString()); // unnamed nodes cannot be told apart
}

int DockSite::designIndex(const DockNode *node) const
{
    return node->objectName().isEmpty() ? -1 : d->designIndexes.value(node->objectName(), -1);
}

QList<DockPanel *> DockSite::panels() const
{
    QList<DockPanel *> ordered;
    // Design order comes first, dropping panels that were deleted or now belong to another site.
    for (const QPointer<DockPanel> &panel : d->designPanels)
        if (panel && panel->dockSite() == this)
            ordered.append(panel);
    // Panels the design does not know: docked ones in screen order, then
    // floating ones.
    QList<DockPanel *> docked;
    collectPanels(this, docked);
    const auto all = findChildren<DockPanel *>();
    // docked comes before all, so a panel found in both keeps its screen position.
    for (const QList<DockPanel *> &more : {docked, all})
        for (DockPanel *panel : more)
            if (!ordered.contains(panel) && panel->dockSite() == this)
                ordered.append(panel);
    return ordered;
}

bool DockSite::isPanelShown(const DockPanel *panel)
{
    // The walk ends at the root or at a floating node, whose parentNode() is null, so a floating
    // panel's docking ancestors are not checked.
    for (const DockNode *node = panel; node; node = node->parentNode())
        if (node->isClosed())
            return false;
    return true;
}

void DockSite::setPanelShown(DockPanel *panel, bool shown)
{
    if (!shown) {
        panel->close();
        return;
    }
    // Outermost first, so that each node comes back into a shown parent.
    QList<DockNode *> closed;
    // Walking up meets the innermost node first, and prepend reverses that. With a closed row
    // holding a closed panel, closed becomes [row, panel].
    for (DockNode *node = panel; node; node = node->parentNode())
        if (node->isClosed())
            closed.prepend(node);
    for (DockNode *node : std::as_const(closed))
        node->show();
    // A page comes back in front of its group.
    if (auto *tabs = qobject_cast<TabContainerDockSite *>(panel->parentNode()))
        tabs->setActiveChildIndex(int(tabs->dockChildren().indexOf(panel)));
}

void DockSite::setLayoutKeeper(LayoutKeeper *keeper)
{
    d->keeper = keeper;
}

LayoutKeeper *DockSite::layoutKeeper() const
{
    return d->keeper;
}

QMenu *DockSite::createPanelMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(u"panelMenu"_s);
    const QList<DockPanel *> all = panels();
    for (DockPanel *panel : all) {
        // A panel without a caption is listed by its objectName, which also names its action.
        const QString caption = panel->caption().isEmpty() ? panel->objectName() : panel->caption();
        QAction *action = menu->addAction(caption);
        action->setObjectName(panel->objectName());
        action->setCheckable(true);
        // This is set before the connect below, so setting the initial state does not call
        // setPanelShown().
        action->setChecked(isPanelShown(panel));
        // The QPointer makes a toggle on a deleted panel do nothing, and the site as context
        // object drops the connection when the site goes.
        const QPointer<DockPanel> target = panel;
        connect(action, &QAction::toggled, this, [this, target](bool on) {
            guarded([&] {
                if (target)
                    setPanelShown(target, on);
            });
        });
    }
    if (!d->keeper)
        return menu;
    menu->addSeparator();
    // Copied into each lambda, so a keeper deleted while the menu is open turns these commands
    // into no-ops.
    const QPointer<LayoutKeeper> keeper = d->keeper;
    QAction *save = menu->addAction(tr("Save layout"));
    save->setObjectName(u"actSaveLayout"_s);
    connect(save, &QAction::triggered, this, [keeper] {
        guarded([&] {
            if (keeper)
                keeper->saveLayout();
        });
    });
    QAction *restore = menu->addAction(tr("Restore saved layout"));
    restore->setObjectName(u"actRestoreLayout"_s);
    // Read once when the menu is built; a layout saved while the menu is open does not enable this
    // action.
    restore->setEnabled(keeper->hasSavedLayout());
    connect(restore, &QAction::triggered, this, [keeper] {
        guarded([&] {
            if (keeper)
                keeper->restoreSavedLayout();
        });
    });
    QAction *reset = menu->addAction(tr("Reset layout"));
    reset->setObjectName(u"actResetLayout"_s);
    connect(reset, &QAction::triggered, this, [keeper] {
        guarded([&] {
            if (keeper)
                keeper->resetLayout();
        });
    });
    return menu;
}

void DockSite::popupPanelMenu(const QPoint &globalPos)
{
    QMenu *menu = createPanelMenu(this);
    // popup() returns at once, so the menu cannot be deleted here; WA_DeleteOnClose frees it once
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

} // namespace pb
