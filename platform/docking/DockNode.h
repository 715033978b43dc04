#pragma once
// A node of a dock tree: the dock site at the root, layout sites, horizontal,
// vertical and tab containers, and dock panels at the leaves. Each node is docked
// to a side of its parent node and keeps its extent across that side; the
// dtClient node takes what remains. Nodes are laid out by this layer's own code
// (no QLayout), so the sizing rules hold to the pixel and a dock panel can host
// a view that pb::setAlign() aligns to the panel's client area.
//
// A node made with a dock node as its QWidget parent becomes that node's last
// dock child. Closing a node (QWidget::close() or hide(), or its caption bar's
// close button) hides it with everything in it and gives its space to its
// siblings; show() brings it back. Floating tears it out into a window of its
// own at its floating size; dockBack() returns it to where it was.

#include "docking/DockTypes.h"

#include <QList>
#include <QWidget>
#include <memory>

namespace pb {

class DockCaptionBar;
class DockFloatingWindow;
class DockSite;
class DockingManager;

class DockNode : public QWidget {
    Q_OBJECT
public:
    ~DockNode() override;

    DockingType dockingType() const;
    void setDockingType(DockingType type);
    // Width when docked dtLeft or dtRight, height when dtTop or dtBottom. For a
    // node docked to a side it is also its floating extent across that side.
    int extent() const;
    // Sets the extent as designed; the layout changes extent() afterwards,
    // designExtent() stays.
    void setExtent(int extent);
    int designExtent() const;
    // Floating size (OriginalWidth x OriginalHeight): the size of the node's
    // floating window.
    int originalWidth() const;
    int originalHeight() const;
    void setOriginalSize(int width, int height);
    bool allowFloating() const;
    void setAllowFloating(bool allow);
    // Whether the node may be docked (back) into a tree.
    bool isDockable() const;
    void setDockable(bool dockable);
    int imageIndex() const;
    void setImageIndex(int index);
    // Auto-hide (sliding out of a side tab strip) is not offered: nodes always
    // stay in place.
    bool autoHide() const;
    QString caption() const;
    void setCaption(const QString &caption);
    // What the node's caption bar (or floating window) shows.
    virtual QString captionBarText() const;

    // The node's own manager, else the one of the node it is docked in. The
    // manager is not owned.
    DockingManager *manager() const;
    void setManager(DockingManager *manager);

    // The node this one is docked in; null for the root and while floating.
    DockNode *parentNode() const;
    // The node this one is docked in, or docks back into while it floats.
    DockNode *logicalParentNode() const;
    // The dock site at the root of the node's tree, floating or not; null for
    // a node outside any site.
    DockSite *dockSite() const;
    QList<DockNode *> dockChildren() const;
    // Docks child into this node at index (-1: last); this node takes ownership.
    void addDockChild(DockNode *child, int index = -1);

    // Closed by the operator or by code; a closed node stays closed (and
    // hidden) wherever it is moved until it is shown again.
    bool isClosed() const;
    // Whether the node occupies space in its parent: not closed and, for a
    // container, holding at least one child that does.
    bool takesSpace() const;

    bool isFloating() const;
    void setFloating(bool floating);
    // Returns false when the node cannot float (the root, or floating not allowed).
    bool makeFloating();
    // Returns false when the node cannot go back (its parent is gone, or it is
    // not dockable).
    bool dockBack();
    // The node's floating window, once it has floated; it is reused.
    DockFloatingWindow *floatingWindow() const;

    // The bar shown above the node's client area; null while none was needed.
    DockCaptionBar *captionBar() const;

    // Lays out the node's decorations and its dock children now.
    void relayout();

Q_SIGNALS:
    void floatingChanged(bool floating);

protected:
    explicit DockNode(QWidget *parent);

    // Places the dock children inside area (the node's client area). The
    // default docks them to the sides of area in child order and stacks the
    // dtClient ones in what remains, later ones in front.
    virtual void layoutDockChildren(const QRect &area);
    // Containers hide while none of their children takes space.
    virtual bool hidesWhenEmpty() const;
    virtual bool showsCaptionBar() const;
    virtual bool showsChildCaptionBars() const;
    virtual int frameWidth() const;
    // child came back (shown again, or docked back) and wants its place.
    virtual void dockChildReturned(DockNode *child);
    // The child at index left this node (it floated).
    virtual void dockChildRemoved(int index);
    virtual void applyLook();

    // For the layout code of subclasses.
    void placeDockChild(DockNode *child, const QRect &rect, bool shown = true);
    void hideDockChild(DockNode *child);
    void setDockChildExtent(DockNode *child, int extent);
    int dockChildMinimum(const DockNode *child, Qt::Orientation orientation) const;
    bool parentShowsChildCaptions() const;
    // Lays out the whole tree this node is docked in, now or soon.
    void relayoutTree();
    void scheduleRelayout();

    bool event(QEvent *event) override;
    // On the node's own area, its caption bar or its tab strip: the panel menu
    // of its site. What a hosted view leaves unhandled is not taken.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The floating window tells its node, from its destructor, that it goes
    // (and takes the node with it as its child).
    friend class DockFloatingWindow;
    void forgetFloatingWindow();

    DockNode *logicalParent() const;
    void setShownByLayer(bool shown);
    void markClosed();
    void reopen();
    void compactChildren();
    void ensureCaptionBar();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
