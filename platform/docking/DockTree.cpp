/*
 * Turns a table of node rows into a live dock tree. Each row creates a widget under an earlier
 * container row found by name, then applies its settings. The finished tree is sized to the first
 * row's floating size, laid out once and recorded as its site's design. requireDockNode() finds
 * nodes by name and type, throwing instead of returning null.
 */
#include "docking/DockTree.h"

#include "docking/DockPanel.h"
#include "docking/DockSite.h"
#include "docking/HorizContainerDockSite.h"
#include "docking/LayoutDockSite.h"
#include "docking/TabContainerDockSite.h"
#include "docking/VertContainerDockSite.h"
#include "kernel/Guard.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
DockNode *makeNode(DockNodeKind kind, DockNode *parent)
{
    // A Site row never reaches this switch, because buildDockTree() rejects it before calling
    // makeNode().
    switch (kind) {
    case DockNodeKind::LayoutSite:
        return new LayoutDockSite(parent);
    case DockNodeKind::HorizContainer:
        return new HorizContainerDockSite(parent);
    case DockNodeKind::VertContainer:
        return new VertContainerDockSite(parent);
    case DockNodeKind::TabContainer:
        return new TabContainerDockSite(parent);
    case DockNodeKind::Panel:
        return new DockPanel(parent);
    case DockNodeKind::Site:
        break;
    }
    return nullptr;
}

void applySpec(DockNode *node, const DockNodeSpec &row)
{
    // The views are copied into QStrings, so the table's strings need not outlive the nodes.
    node->setObjectName(row.name.toString());
    node->setDockingType(row.side);
    node->setExtent(row.extent);
    node->setOriginalSize(row.originalWidth, row.originalHeight);
    node->setCaption(row.caption.toString());
    node->setAllowFloating(row.allowFloating);
    if (auto *tabs = qobject_cast<TabContainerDockSite *>(node)) {
        tabs->setShowCaption(row.showCaption);
        tabs->setActiveChildIndex(row.activeChildIndex);
    } else if (auto *side = qobject_cast<SideContainerDockSite *>(node)) {
        side->setActiveChildIndex(row.activeChildIndex);
    }
}
} // namespace

DockSite *buildDockTree(QWidget *host, std::span<const DockNodeSpec> rows, DockingManager *manager)
{
    if (rows.empty() || rows.front().kind != DockNodeKind::Site)
        throw Error(u"A dock tree starts with its dock site."_s);
    // Held by unique_ptr until the end: if a row throws, the root is deleted, and Qt deletes the
    // nodes already made under it.
    auto root = std::make_unique<DockSite>(host);
    root->setManager(manager);
    applySpec(root.get(), rows.front());
    QHash<QString, DockNode *> containers{{root->objectName(), root.get()}};
    for (const DockNodeSpec &row : rows.subspan(1)) {
        // Only the root and container rows are registered. A parent that names a panel, a later
        // row or an unknown name therefore gives null and throws, and a repeated container name
        // resolves to the latest one.
        DockNode *parent = containers.value(row.parent.toString());
        if (!parent || row.kind == DockNodeKind::Site)
            throw Error(u"Dock node %1 cannot be placed in %2."_s.arg(row.name.toString(), row.parent.toString()));
        DockNode *node = makeNode(row.kind, parent);
        applySpec(node, row);
        if (row.kind != DockNodeKind::Panel)
            containers.insert(node->objectName(), node);
    }
    // The tree is designed at the root's size; sizing rules apply from there.
    root->setGeometry(QRect(root->pos(), QSize(rows.front().originalWidth, rows.front().originalHeight)));
    root->relayout();
    root->recordDesign();
    return root.release();
}

DockNode *requireDockNode(const DockSite *site, QStringView name, const QMetaObject &type)
{
    const QString wanted = name.toString();
    if (site) {
        // findChildren() searches only below site, so the site itself is tested first;
        // QMetaObject::cast() also accepts subclasses of type.
        if (site->objectName() == wanted && type.cast(const_cast<DockSite *>(site)))
            return const_cast<DockSite *>(site);
        const auto nodes = site->findChildren<DockNode *>(wanted);
        for (DockNode *node : nodes)
            if (type.cast(node))
                return node;
    }
    throw Error(u"The dock tree has no %1 named %2."_s.arg(QString::fromLatin1(type.className()), wanted));
}

} // namespace pb
