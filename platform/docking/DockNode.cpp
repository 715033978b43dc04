/*
 * Base of the dock tree: each node is a widget that lays out its dock children by side, can tear
 * out into a DockFloatingWindow and dock back where it was, and keeps track of being closed.
 * Children are held in an ordered list of QPointers alongside the widget tree, and dockChildren
 * filters it to the ones still parented here. Changes go through scheduleRelayout, which posts one
 * LayoutRequest to the topmost node, or through relayoutTree, which lays the top out at once when
 * it is visible. relayout then sets the margins for the caption bar and calls layoutDockChildren,
 * which places each child through placeDockChild. Show and hide events that the layer did not
 * cause itself become reopen and markClosed, and virtual hooks let subclasses change the frame and
 * caption and react to children leaving and returning.
 */
#include "docking/DockNode.h"

#include "docking/DockCaptionBar.h"
#include "docking/DockFloatingWindow.h"
#include "docking/DockSite.h"
#include "docking/DockingManager.h"
#include "kernel/Align.h"
#include "kernel/Guard.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabBar>

namespace pb {

struct DockNode::Private {
    DockingType dockingType = dtClient;
    int extent = 0;
    // The last value given to setExtent; setDockChildExtent changes extent but leaves this alone.
    int designExtent = 0;
    // Floating size; for side nodes, one dimension follows extent through syncFloatingExtent.
    int originalWidth = 0;
    int originalHeight = 0;
    bool allowFloating = true;
    bool dockable = true;
    int imageIndex = -1;
    QString caption;
    // Only this node's own manager; manager() falls back along the logical parents.
    QPointer<DockingManager> manager;
    // The manager whose lookChanged is connected. relayout calls applyLook whenever manager()
    // differs from it.
    QPointer<DockingManager> appliedManager;
    // Layout order of the dock children. Entries become null when a child is deleted and are swept
    // out in ChildRemoved and compactChildren.
    QList<QPointer<DockNode>> children;
    bool closed = false;
    // Set while this layer itself shows, hides or reparents the node, so that
    // only the operator's and other code's show/hide count as closing/reopening.
    bool changingVisibility = false;
    // Set while a parent's placeDockChild sets the geometry, so resizeEvent leaves the relayout to
    // placeDockChild.
    bool placing = false;
    // Used on the topmost node, so at most one LayoutRequest is posted at a time.
    bool relayoutPending = false;
    // The size at the last relayout. It starts at (-1,-1), so the first resize always lays out.
    QSize laidOutSize{-1, -1};
    QPointer<DockCaptionBar> captionBar;
    QPointer<DockFloatingWindow> floatingWindow;
    QPointer<DockNode> dockBackParent;
    int dockBackIndex = -1;

    // Example: a left node with extent 200 gets originalWidth 200, a top node gets originalHeight
    // 200, and client and none nodes are left unchanged.
    void syncFloatingExtent()
    {
        if (dockingType == dtLeft || dockingType == dtRight)
            originalWidth = extent;
        else if (dockingType == dtTop || dockingType == dtBottom)
            originalHeight = extent;
    }
};

DockNode::DockNode(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setAutoFillBackground(true);
    // Registered at the end of the parent's list when created directly under a dock node; other
    // parents are not tracked.
    if (auto *parentNode = qobject_cast<DockNode *>(parent)) {
        parentNode->d->children.append(this);
        parentNode->scheduleRelayout();
    }
}

DockNode::~DockNode()
{
    // A floating window kept for reuse goes with its node. A window that is
    // itself going (and deleting this node as its child) has already said so
    // through forgetFloatingWindow(), so it is neither read nor deleted here.
    if (d->floatingWindow) {
        // A floating node is a child of its window, so the window is deleted later rather than
        // while this child is being destroyed. A docked node's kept window is not its parent and
        // can go at once.
        if (isFloating())
            d->floatingWindow->deleteLater();
        else
            delete d->floatingWindow;
    }
}

void DockNode::forgetFloatingWindow()
{
    // Called from the window's destructor, so neither ~DockNode nor isFloating touches that window
    // again.
    d->floatingWindow = nullptr;
}

DockingType DockNode::dockingType() const
{
    return d->dockingType;
}

void DockNode::setDockingType(DockingType type)
{
    if (d->dockingType == type)
        return;
    d->dockingType = type;
    scheduleRelayout();
}

int DockNode::extent() const
{
    return d->extent;
}

void DockNode::setExtent(int extent)
{
    // Recorded even when the extent does not change.
    d->designExtent = extent;
    if (d->extent == extent)
        return;
    d->extent = extent;
    d->syncFloatingExtent();
    scheduleRelayout();
}

int DockNode::designExtent() const
{
    return d->designExtent;
}

int DockNode::originalWidth() const
{
    return d->originalWidth;
}

int DockNode::originalHeight() const
{
    return d->originalHeight;
}

void DockNode::setOriginalSize(int width, int height)
{
    d->originalWidth = width;
    d->originalHeight = height;
}

bool DockNode::allowFloating() const
{
    return d->allowFloating;
}

void DockNode::setAllowFloating(bool allow)
{
    d->allowFloating = allow;
    // The caption bar's float button depends on this flag.
    scheduleRelayout();
}

bool DockNode::isDockable() const
{
    return d->dockable;
}

void DockNode::setDockable(bool dockable)
{
    d->dockable = dockable;
    // The floating window's dock button depends on this flag.
    if (d->floatingWindow)
        d->floatingWindow->updateCaption();
}

int DockNode::imageIndex() const
{
    return d->imageIndex;
}

void DockNode::setImageIndex(int index)
{
    d->imageIndex = index;
}

bool DockNode::autoHide() const
{
    return false;
}

QString DockNode::caption() const
{
    return d->caption;
}

void DockNode::setCaption(const QString &caption)
{
    if (d->caption == caption)
        return;
    d->caption = caption;
    if (d->floatingWindow)
        d->floatingWindow->updateCaption();
    scheduleRelayout();
}

QString DockNode::captionBarText() const
{
    return d->caption;
}

DockingManager *DockNode::manager() const
{
    // Walks logical parents, so a floating node finds the manager of the tree it docks back into.
    for (const DockNode *node = this; node; node = node->logicalParent())
        if (node->d->manager)
            return node->d->manager;
    return nullptr;
}

void DockNode::setManager(DockingManager *manager)
{
    d->manager = manager;
    scheduleRelayout();
}

DockNode *DockNode::parentNode() const
{
    // Null at the root and while floating, because the parent is then the floating window.
    return qobject_cast<DockNode *>(parentWidget());
}

DockNode *DockNode::logicalParent() const
{
    if (DockNode *parent = parentNode())
        return parent;
    // Only a floating node falls back to the parent it will dock back into.
    return isFloating() ? d->dockBackParent.data() : nullptr;
}

DockNode *DockNode::logicalParentNode() const
{
    return logicalParent();
}

DockSite *DockNode::dockSite() const
{
    const DockNode *root = this;
    while (const DockNode *up = root->logicalParent())
        root = up;
    // Null when the outermost logical ancestor is not a DockSite.
    return qobject_cast<DockSite *>(const_cast<DockNode *>(root));
}

QList<DockNode *> DockNode::dockChildren() const
{
    QList<DockNode *> children;
    for (const QPointer<DockNode> &child : d->children)
        if (child && child->parentWidget() == this)
            children.append(child);
    return children;
}

void DockNode::compactChildren()
{
    d->children.removeIf([this](const QPointer<DockNode> &child) { return !child || child->parentWidget() != this; });
}

void DockNode::addDockChild(DockNode *child, int index)
{
    // Refuses null, self, and any node that contains this one, which would make a cycle.
    if (!child || child == this || child->isAncestorOf(this))
        return;
    const bool wasFloating = child->isFloating();
    DockNode *oldParent = child->parentNode();
    if (oldParent) {
        // The index is taken before removal so that dockChildRemoved learns where the child was.
        const int oldIndex = int(oldParent->dockChildren().indexOf(child));
        oldParent->d->children.removeAll(child);
        oldParent->dockChildRemoved(oldIndex);
    }
    {
        // setParent hides the widget, and the flag keeps that hide from counting as closing the
        // child.
        const QScopedValueRollback<bool> layerChange(child->d->changingVisibility, true);
        child->setParent(this);
    }
    // The window stays alive with no node in it, ready for the next makeFloating.
    if (wasFloating)
        child->d->floatingWindow->hide();
    // The child is removed after compacting, so re-adding it under the same parent cannot list it
    // twice.
    compactChildren();
    d->children.removeAll(child);
    // Out-of-range indices append. Example: index 7 or -1 with 3 children becomes 3.
    if (index < 0 || index > d->children.size())
        index = int(d->children.size());
    d->children.insert(index, child);
    // A closed child is listed but not announced; reopen announces it later.
    if (!child->d->closed)
        dockChildReturned(child);
    if (oldParent)
        oldParent->relayoutTree();
    relayoutTree();
    // Emitted only after both trees have been laid out again.
    if (wasFloating)
        Q_EMIT child->floatingChanged(false);
}

bool DockNode::isClosed() const
{
    return d->closed;
}

bool DockNode::takesSpace() const
{
    // A container that hides when empty takes space only while one of its children does, checked
    // recursively.
    if (d->closed)
        return false;
    if (!hidesWhenEmpty())
        return true;
    const QList<DockNode *> children = dockChildren();
    return std::any_of(children.begin(), children.end(), [](const DockNode *child) { return child->takesSpace(); });
}

bool DockNode::isFloating() const
{
    // The window outlives docking back, so having a window pointer alone does not mean the node
    // floats.
    return d->floatingWindow && parentWidget() == d->floatingWindow;
}

void DockNode::setFloating(bool floating)
{
    if (floating)
        makeFloating();
    else
        dockBack();
}

bool DockNode::makeFloating()
{
    if (isFloating())
        return true;
    DockNode *parent = parentNode();
    // A root node or one that may not float stays put and reports failure.
    if (!parent || !d->allowFloating)
        return false;
    // The window is parented to the outermost logical ancestor, so it hides and shows with that
    // site.
    DockNode *root = parent;
    while (DockNode *up = root->logicalParent())
        root = up;
    // Torn out in place: the window opens where the node was, at its floating size.
    const QSize floatingSize = d->originalWidth > 0 && d->originalHeight > 0
                                   ? QSize(d->originalWidth, d->originalHeight)
                                   : size();
    const QRect windowGeometry(mapToGlobal(QPoint(0, 0)), floatingSize);
    const int index = int(parent->dockChildren().indexOf(this));
    d->dockBackParent = parent;
    d->dockBackIndex = index;
    if (!d->floatingWindow)
        d->floatingWindow = new DockFloatingWindow(this, root);
    // Removed from the parent's list before reparenting, so the parent's ChildRemoved handling
    // does not see it.
    parent->d->children.removeAll(this);
    {
        const QScopedValueRollback<bool> layerChange(d->changingVisibility, true);
        setParent(d->floatingWindow);
        // A closed node moves into the window still hidden.
        setVisible(!d->closed);
    }
    parent->dockChildRemoved(index);
    d->floatingWindow->setGeometry(windowGeometry);
    d->floatingWindow->updateCaption();
    d->floatingWindow->placeNode();
    if (!d->closed)
        d->floatingWindow->showWithSite();
    parent->relayoutTree();
    Q_EMIT floatingChanged(true);
    return true;
}

bool DockNode::dockBack()
{
    // A node that is not floating counts as docked when it has a parent node.
    if (!isFloating())
        return parentNode() != nullptr;
    if (!d->dockBackParent || !d->dockable)
        return false;
    // addDockChild reparents the node, hides the window and relays out both trees.
    d->dockBackParent->addDockChild(this, d->dockBackIndex);
    return true;
}

DockFloatingWindow *DockNode::floatingWindow() const
{
    return d->floatingWindow;
}

DockCaptionBar *DockNode::captionBar() const
{
    return d->captionBar;
}

// Created lazily by the first relayout that shows a caption; the float button and a double-click
// tear the node out.
void DockNode::ensureCaptionBar()
{
    if (d->captionBar)
        return;
    DockingManager *manager = this->manager();
    d->captionBar = manager ? manager->createCaptionBar(this) : new DockCaptionBar(this);
    if (manager) {
        d->captionBar->setDockingStyle(manager->dockingStyle());
        if (manager->font().resolveMask())
            d->captionBar->setFont(manager->font());
    }
    connect(d->captionBar, &DockCaptionBar::floatClicked, this, [this] { guarded([this] { makeFloating(); }); });
    connect(d->captionBar, &DockCaptionBar::doubleClicked, this, [this] { guarded([this] { makeFloating(); }); });
    connect(d->captionBar, &DockCaptionBar::closeClicked, this, [this] { guarded([this] { close(); }); });
}

void DockNode::relayout()
{
    // Cleared first, so a change made during this layout can schedule another one.
    d->relayoutPending = false;
    d->laidOutSize = size();
    if (d->appliedManager != manager())
        applyLook();
    const bool caption = showsCaptionBar();
    if (caption)
        ensureCaptionBar();
    const int frame = frameWidth();
    const int captionHeight = caption ? d->captionBar->sizeHint().height() : 0;
    // Example: frame 2 and caption height 20 give margins (2,22,2,2).
    const QMargins margins(frame, frame + captionHeight, frame, frame);
    if (contentsMargins() != margins) {
        setContentsMargins(margins);
        // A hosted view follows the new client area at once.
        if (QLayout *hosted = layout())
            hosted->activate();
    }
    if (d->captionBar) {
        if (caption) {
            d->captionBar->setCaption(captionBarText());
            d->captionBar->setButtons(d->allowFloating ? DockCaptionBar::FloatButton | DockCaptionBar::CloseButton
                                                       : DockCaptionBar::Buttons(DockCaptionBar::CloseButton));
            d->captionBar->setGeometry(frame, frame, width() - 2 * frame, captionHeight);
        }
        // A bar that is no longer wanted stays alive but hidden.
        d->captionBar->setVisible(caption);
    }
    if (isFloating())
        d->floatingWindow->updateCaption();
    layoutDockChildren(contentsRect());
}

namespace {

Align edgeOf(DockingType side)
{
    switch (side) {
    case dtTop:
        return Align::Top;
    case dtBottom:
        return Align::Bottom;
    case dtLeft:
        return Align::Left;
    case dtRight:
        return Align::Right;
    case dtClient:
        return Align::Client;
    case dtNone:
        break;
    }
    return Align::None;
}

} // namespace

void DockNode::layoutDockChildren(const QRect &area)
{
    const QList<DockNode *> children = dockChildren();
    QRect free = area;
    const DockingType sideOrder[] = {dtTop, dtBottom, dtLeft, dtRight};
    // Sides go in a fixed order (top, bottom, left, right) and within a side in list order; each
    // child gets its rect from takeStrip on the shared free area.
    for (DockingType side : sideOrder) {
        for (DockNode *child : children) {
            if (child->dockingType() != side || !child->takesSpace())
                continue;
            placeDockChild(child, takeStrip(free, edgeOf(side), child->extent()));
        }
    }
    QList<DockNode *> clients;
    // dtNone children keep the geometry they already have and still get laid out inside.
    for (DockNode *child : children) {
        if (!child->takesSpace())
            hideDockChild(child);
        else if (child->dockingType() == dtClient)
            clients.append(child);
        else if (child->dockingType() == dtNone)
            placeDockChild(child, child->geometry());
    }
    // Client nodes share what is left; a later one lies in front of an earlier one.
    for (DockNode *client : std::as_const(clients)) {
        placeDockChild(client, free);
        // Raising in list order leaves the last client on top.
        if (clients.size() > 1)
            client->raise();
    }
}

bool DockNode::hidesWhenEmpty() const
{
    return false;
}

bool DockNode::showsCaptionBar() const
{
    return false;
}

bool DockNode::showsChildCaptionBars() const
{
    return true;
}

int DockNode::frameWidth() const
{
    return 0;
}

void DockNode::dockChildReturned(DockNode *)
{
}

void DockNode::dockChildRemoved(int)
{
}

void DockNode::applyLook()
{
    DockingManager *manager = this->manager();
    // Moves the lookChanged connection to the new manager and drops the old one.
    if (d->appliedManager != manager) {
        if (d->appliedManager)
            disconnect(d->appliedManager, nullptr, this, nullptr);
        d->appliedManager = manager;
        if (manager)
            connect(manager, &DockingManager::lookChanged, this, [this] { applyLook(); });
    }
    if (!manager)
        return;
    // An invalid colour keeps the current palette.
    if (manager->color().isValid()) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, manager->color());
        setPalette(pal);
    }
    if (d->captionBar) {
        d->captionBar->setDockingStyle(manager->dockingStyle());
        if (manager->font().resolveMask())
            d->captionBar->setFont(manager->font());
    }
    if (d->floatingWindow)
        d->floatingWindow->updateCaption();
}

void DockNode::placeDockChild(DockNode *child, const QRect &rect, bool shown)
{
    {
        // The flag covers only the geometry change; the explicit relayout follows.
        const QScopedValueRollback<bool> placing(child->d->placing, true);
        child->setGeometry(rect);
    }
    child->relayout();
    child->setShownByLayer(shown);
}

void DockNode::hideDockChild(DockNode *child)
{
    child->setShownByLayer(false);
}

void DockNode::setDockChildExtent(DockNode *child, int extent)
{
    // Leaves designExtent alone and schedules nothing; the caller lays out afterwards.
    child->d->extent = extent;
    child->d->syncFloatingExtent();
}

int DockNode::dockChildMinimum(const DockNode *child, Qt::Orientation orientation) const
{
    return orientation == Qt::Horizontal ? child->minimumWidth() : child->minimumHeight();
}

bool DockNode::parentShowsChildCaptions() const
{
    const DockNode *parent = parentNode();
    return parent && parent->showsChildCaptionBars();
}

void DockNode::setShownByLayer(bool shown)
{
    // The flag keeps this show or hide from counting as the operator closing or reopening the
    // node.
    const QScopedValueRollback<bool> layerChange(d->changingVisibility, true);
    setVisible(shown);
}

void DockNode::relayoutTree()
{
    DockNode *top = this;
    // Climbs widget parents only, so a floating node is the top of its own tree.
    while (DockNode *up = top->parentNode())
        top = up;
    if (top->isVisible())
        top->relayout();
    else
        top->scheduleRelayout(); // done when shown, at its real size
}

void DockNode::scheduleRelayout()
{
    DockNode *top = this;
    while (DockNode *up = top->parentNode())
        top = up;
    // A second request before the first is handled adds nothing.
    if (top->d->relayoutPending)
        return;
    top->d->relayoutPending = true;
    QCoreApplication::postEvent(top, new QEvent(QEvent::LayoutRequest));
}

void DockNode::markClosed()
{
    d->closed = true;
    // A floating node hides its window; a docked one gives its space back through a relayout.
    if (isFloating())
        d->floatingWindow->hide();
    else
        relayoutTree();
}

void DockNode::reopen()
{
    d->closed = false;
    if (isFloating()) {
        d->floatingWindow->showWithSite();
        return;
    }
    // The parent is told the child is back, for example so it can bring a tab forward.
    if (DockNode *parent = parentNode())
        parent->dockChildReturned(this);
    relayoutTree();
}

bool DockNode::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
        // A show that the layer did not cause reopens a closed node.
        if (!d->changingVisibility && d->closed)
            reopen();
        break;
    case QEvent::HideToParent:
        // A hide that the layer did not cause closes the node.
        if (!d->changingVisibility && !d->closed)
            markClosed();
        break;
    case QEvent::ChildRemoved:
        // A dock child deleted while this node lives gives its space back. Its
        // guarded entry is empty by now; children moved by this layer have
        // left the list before, and are laid out by the move itself.
        if (d->children.removeAll(nullptr) > 0)
            relayoutTree();
        break;
    case QEvent::LayoutRequest:
        // A hidden tree may not have its real size yet: laying it out now could
        // share out a row's width wrongly, so it waits until it is shown.
        if (d->relayoutPending && isVisible())
            relayout();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void DockNode::contextMenuEvent(QContextMenuEvent *event)
{
    // The direct child under the pointer: none is the node's own area.
    QWidget *part = childAt(event->pos());
    while (part && part->parentWidget() != this)
        part = part->parentWidget();
    // The node's own parts are its area with no child under the pointer, its caption bar and a tab
    // bar; hosted views handle their own menus.
    const bool ownPart = !part || qobject_cast<DockCaptionBar *>(part) || qobject_cast<QTabBar *>(part);
    DockSite *site = dockSite();
    if (!ownPart || !site) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->globalPos();
    guarded([site, at] { site->popupPanelMenu(at); });
}

void DockNode::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A parent placing this node lays it out right after; anyone else's resize
    // (the host of the site, a floating window) is followed here.
    if (!d->placing && size() != d->laidOutSize)
        relayout();
}

void DockNode::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A layout deferred while the node was hidden runs now, at the node's real size.
    if (d->relayoutPending)
        relayout();
}

void DockNode::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // A close that is accepted marks the node closed; the HideToParent that follows then finds it
    // closed already.
    if (event->isAccepted() && !d->closed)
        markClosed();
}

} // namespace pb
