/*
 * Saves and restores a dock tree's layout as a QVariantMap keyed by node objectName. Each entry
 * holds the node's parent and side, its extent, floating size, closed and floating flags, its
 * window rectangle when floating, and its front page for a tab group. restoreDockLayout first
 * checks the whole map: names must be unique, no name may be unknown or missing, and every entry
 * must pass readNode into a NodeState. Only then does apply change the tree, in a fixed order:
 * dock back, restore child order, float, close or show, sizes, front pages, and finally one
 * relayout of the site. dockLayoutPart wraps both as a LayoutKeeper part that does nothing once
 * the site is gone.
 */
#include "docking/DockLayout.h"

#include "docking/DockFloatingWindow.h"
#include "docking/DockSite.h"
#include "docking/TabContainerDockSite.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

struct SideName {
    DockingType side;
    const char16_t *name;
};

// Saved side names; sideName returns an empty string for any side not in this table.
const SideName kSideNames[] = {
    {dtClient, u"client"}, {dtLeft, u"left"},     {dtTop, u"top"},
    {dtRight, u"right"},   {dtBottom, u"bottom"}, {dtNone, u"none"},
};

QString sideName(DockingType side)
{
    for (const SideName &entry : kSideNames)
        if (entry.side == side)
            return QString::fromUtf16(entry.name);
    return {};
}

// The keys of a node's entry.
const QString kParent = u"parent"_s;
const QString kSide = u"side"_s;
const QString kExtent = u"extent"_s;
const QString kFloatingWidth = u"floatingWidth"_s;
const QString kFloatingHeight = u"floatingHeight"_s;
const QString kClosed = u"closed"_s;
const QString kFloating = u"floating"_s;
// Only floating nodes have this key: a map of kX, kY, kWidth and kHeight.
const QString kWindow = u"window"_s;
const QString kActivePage = u"activePage"_s;
const QString kX = u"x"_s;
const QString kY = u"y"_s;
const QString kWidth = u"width"_s;
const QString kHeight = u"height"_s;

// A node's saved entry, read and checked.
struct NodeState {
    DockNode *node = nullptr;
    int extent = 0;
    int floatingWidth = 0;
    int floatingHeight = 0;
    bool closed = false;
    bool floating = false;
    // Screen geometry of the floating window; set only when floating.
    QRect window;
    // Read only for a TabContainerDockSite. When empty, the front page is left as it is.
    QString activePage;
};

// Every named widget below site whose outermost logical ancestor is site. Nodes in floating
// windows are found too, because those windows are descendants of the root. Nodes of another tree
// lying among the descendants are dropped by the dockSite check.
QList<DockNode *> treeNodes(const DockSite *site)
{
    QList<DockNode *> nodes;
    const auto all = site->findChildren<DockNode *>();
    for (DockNode *node : all)
        if (node->dockSite() == site && !node->objectName().isEmpty())
            nodes.append(node);
    return nodes;
}

// Uses the logical parent, so a floating node reports its dock-back parent; the root reports an
// empty name.
QString parentName(const DockNode *node)
{
    const DockNode *parent = node->logicalParentNode();
    return parent ? parent->objectName() : QString();
}

// True when the rectangle meets the available area of at least one screen; with no screens it is
// false.
bool onSomeScreen(const QRect &window)
{
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&window](const QScreen *screen) { return screen->availableGeometry().intersects(window); });
}

// Reads saved into state; returns why it does not fit node.
QString readNode(DockNode *node, const QVariantMap &saved, NodeState &state)
{
    const QString name = node->objectName();
    state.node = node;
    // A restore never moves nodes between parents or sides, so a mismatch means the map belongs to
    // a differently shaped tree.
    if (saved.value(kParent).toString() != parentName(node)
        || saved.value(kSide).toString() != sideName(node->dockingType()))
        return QCoreApplication::translate("pb::DockLayout", "%1 was saved in another place").arg(name);
    // Extent and floating sizes are read within 0 to MaxWindowCoordinate; if savedInt leaves any
    // of them empty, the entry is rejected.
    const auto extent = savedInt(saved.value(kExtent), 0, MaxWindowCoordinate);
    const auto floatingWidth = savedInt(saved.value(kFloatingWidth), 0, MaxWindowCoordinate);
    const auto floatingHeight = savedInt(saved.value(kFloatingHeight), 0, MaxWindowCoordinate);
    if (!extent || !floatingWidth || !floatingHeight)
        return QCoreApplication::translate("pb::DockLayout", "%1 has an impossible size").arg(name);
    const auto closed = savedBool(saved.value(kClosed));
    const auto floating = savedBool(saved.value(kFloating));
    if (!closed || !floating)
        return QCoreApplication::translate("pb::DockLayout", "%1 has unreadable settings").arg(name);
    state.extent = *extent;
    state.floatingWidth = *floatingWidth;
    state.floatingHeight = *floatingHeight;
    state.closed = *closed;
    state.floating = *floating;
    // Floating is wanted: a node that already floats passes, and a docked node needs the same
    // things makeFloating checks, namely allowFloating and a parent node.
    if (state.floating) {
        if (!node->isFloating() && (!node->allowFloating() || !node->parentNode()))
            return QCoreApplication::translate("pb::DockLayout", "%1 cannot float").arg(name);
        const QVariantMap window = saved.value(kWindow).toMap();
        const auto x = savedInt(window.value(kX), -MaxWindowCoordinate, MaxWindowCoordinate);
        const auto y = savedInt(window.value(kY), -MaxWindowCoordinate, MaxWindowCoordinate);
        // x and y may be negative for screens left of or above the primary one, but width and
        // height start at 1.
        const auto width = savedInt(window.value(kWidth), 1, MaxWindowCoordinate);
        const auto height = savedInt(window.value(kHeight), 1, MaxWindowCoordinate);
        if (!x || !y || !width || !height)
            return QCoreApplication::translate("pb::DockLayout", "the floating window of %1 has an impossible size")
                .arg(name);
        state.window = QRect(*x, *y, *width, *height);
        // Example: a saved rectangle (5000,5000,300,200) with a single 1920x1080 screen meets no
        // screen, so it is rejected.
        if (!onSomeScreen(state.window))
            return QCoreApplication::translate("pb::DockLayout", "the floating window of %1 lies off every screen")
                .arg(name);
    } else if (node->isFloating() && (!node->isDockable() || !node->logicalParentNode())) {
        return QCoreApplication::translate("pb::DockLayout", "%1 cannot dock back").arg(name);
    }
    // The name is checked against the tree later, in restoreDockLayout, once all nodes are known.
    if (qobject_cast<TabContainerDockSite *>(node))
        state.activePage = saved.value(kActivePage).toString();
    return {};
}

// Puts the docked children of each container back in their design order,
// which floating and docking back may have changed.
void restoreChildOrder(DockSite *site, const QList<NodeState> &states)
{
    // The containers are the site plus every named node. A container is skipped when any of its
    // docked children has a negative designIndex.
    QList<DockNode *> containers{site};
    for (const NodeState &state : states)
        containers.append(state.node);
    for (DockNode *container : std::as_const(containers)) {
        QList<DockNode *> children = container->dockChildren();
        if (std::any_of(children.begin(), children.end(),
                        [site](const DockNode *c) { return site->designIndex(c) < 0; }))
            continue;
        QList<DockNode *> ordered = children;
        std::stable_sort(ordered.begin(), ordered.end(), [site](const DockNode *a, const DockNode *b) {
            return site->designIndex(a) < site->designIndex(b);
        });
        // Example: children [C,A,B] with design indices A=0, B=1, C=2. A sits at index 1, so it
        // moves to 0, giving [A,C,B]. B then moves to 1, giving [A,B,C], and C is already in
        // place. Each move relays out the tree.
        for (int i = 0; i < ordered.size(); ++i)
            if (container->dockChildren().indexOf(ordered[i]) != i)
                container->addDockChild(ordered[i], i);
    }
}

void apply(DockSite *site, const QList<NodeState> &states)
{
    // Moving in and out first: it changes the siblings' places and sizes,
    // which are set afterwards.
    for (const NodeState &state : states)
        if (!state.floating && state.node->isFloating())
            state.node->dockBack();
    restoreChildOrder(site, states);
    for (const NodeState &state : states) {
        if (!state.floating)
            continue;
        // readNode has already checked that makeFloating can succeed here, so floatingWindow()
        // exists afterwards.
        if (!state.node->isFloating())
            state.node->makeFloating();
        // Setting the geometry fires the window's resizeEvent, which writes originalSize from the
        // window; the size loop below overwrites that with the saved floating size.
        state.node->floatingWindow()->setGeometry(state.window);
    }
    // Outer nodes before inner ones, so that a node comes back into a shown parent.
    for (const NodeState &state : states) {
        // States are ordered parents first. close() marks the node closed through closeEvent, and
        // show() reopens it through ShowToParent.
        if (state.closed && !state.node->isClosed())
            state.node->close();
        else if (!state.closed && state.node->isClosed())
            state.node->show();
    }
    for (const NodeState &state : states) {
        // setExtent also records the design extent and, for a side node, copies the extent into
        // one floating dimension, so setOriginalSize must come after it.
        state.node->setExtent(state.extent);
        state.node->setOriginalSize(state.floatingWidth, state.floatingHeight);
    }
    for (const NodeState &state : states) {
        // The front page is looked up by name among the current pages, after docking and floating
        // have settled.
        auto *tabs = qobject_cast<TabContainerDockSite *>(state.node);
        if (!tabs || state.activePage.isEmpty())
            continue;
        const QList<DockNode *> pages = tabs->dockChildren();
        const auto page = std::find_if(pages.begin(), pages.end(),
                                       [&state](const DockNode *p) { return p->objectName() == state.activePage; });
        if (page != pages.end())
            tabs->setActiveChildIndex(int(std::distance(pages.begin(), page)));
    }
    // One layout of the whole tree after all changes, instead of one per change.
    site->relayout();
}

} // namespace

QVariantMap saveDockLayout(const DockSite *site)
{
    QVariantMap layout;
    const QList<DockNode *> nodes = treeNodes(site);
    for (const DockNode *node : nodes) {
        // Every value is written as it stands; readNode is the one that checks them.
        QVariantMap entry{
            {kParent, parentName(node)},
            {kSide, sideName(node->dockingType())},
            {kExtent, node->extent()},
            {kFloatingWidth, node->originalWidth()},
            {kFloatingHeight, node->originalHeight()},
            {kClosed, node->isClosed()},
            {kFloating, node->isFloating()},
        };
        if (node->isFloating()) {
            // A floating node always has its window, because isFloating requires it.
            const QRect window = node->floatingWindow()->geometry();
            entry.insert(kWindow, QVariantMap{{kX, window.x()},
                                              {kY, window.y()},
                                              {kWidth, window.width()},
                                              {kHeight, window.height()}});
        }
        // A tab group with no active child gets no activePage key.
        if (const auto *tabs = qobject_cast<const TabContainerDockSite *>(node))
            if (const DockNode *active = tabs->activeChild())
                entry.insert(kActivePage, active->objectName());
        // Nodes with the same name overwrite each other here; restoreDockLayout rejects such a
        // tree.
        layout.insert(node->objectName(), entry);
    }
    return layout;
}

QString restoreDockLayout(DockSite *site, const QVariantMap &state)
{
    // Parents before children: the order in which nodes are closed and shown.
    QList<DockNode *> nodes = treeNodes(site);
    // Counts logical ancestors, for example 0 for the root and 1 for its children. The stable sort
    // keeps treeNodes' order within each level.
    const auto depth = [](const DockNode *node) {
        int levels = 0;
        for (const DockNode *up = node->logicalParentNode(); up; up = up->logicalParentNode())
            ++levels;
        return levels;
    };
    std::stable_sort(nodes.begin(), nodes.end(),
                     [&depth](const DockNode *a, const DockNode *b) { return depth(a) < depth(b); });

    QHash<QString, DockNode *> byName;
    for (DockNode *node : std::as_const(nodes)) {
        // Duplicate names are rejected before anything in the tree changes.
        if (byName.contains(node->objectName()))
            return QCoreApplication::translate("pb::DockLayout", "two of its panels are named %1")
                .arg(node->objectName());
        byName.insert(node->objectName(), node);
    }
    // A key naming no node in this tree means the map was made for another tree.
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        if (!byName.contains(it.key()))
            return QCoreApplication::translate("pb::DockLayout", "it names %1, which this window does not have")
                .arg(it.key());

    QList<NodeState> states;
    for (DockNode *node : std::as_const(nodes)) {
        // Every named node must have an entry; partial maps are refused.
        const QVariant saved = state.value(node->objectName());
        if (!saved.isValid())
            return QCoreApplication::translate("pb::DockLayout", "it does not mention %1").arg(node->objectName());
        if (saved.typeId() != QMetaType::QVariantMap)
            return QCoreApplication::translate("pb::DockLayout", "%1 has unreadable settings").arg(node->objectName());
        NodeState read;
        if (const QString why = readNode(node, saved.toMap(), read); !why.isEmpty())
            return why;
        states.append(read);
    }
    // The front page must name a node whose logical parent is this tab group, so a page of another
    // group is refused.
    for (const NodeState &read : std::as_const(states)) {
        if (read.activePage.isEmpty())
            continue;
        const DockNode *page = byName.value(read.activePage);
        if (!page || page->logicalParentNode() != read.node)
            return QCoreApplication::translate("pb::DockLayout", "the page in front of %1 is not one of its pages")
                .arg(read.node->objectName());
    }
    // Reached only when every entry has passed, so the layout is applied whole or not at all.
    apply(site, states);
    return {};
}

LayoutKeeper::Part dockLayoutPart(DockSite *site, const QString &title)
{
    // A QPointer, so after the site is deleted, saving yields an empty map and restoring returns
    // an empty reason.
    const QPointer<DockSite> tree = site;
    return {u"docking"_s, title, [tree] { return tree ? saveDockLayout(tree) : QVariantMap(); },
            [tree](const QVariantMap &state) { return tree ? restoreDockLayout(tree, state) : QString(); }};
}

} // namespace pb
