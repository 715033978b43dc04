/*
 * Lays out the pages of a tab container and keeps a QTabBar in step with them. Children that take
 * space become pages that share one rectangle beside a tab strip of fixed height; the others are
 * hidden. The active index in Private counts all dock children, not tabs. layoutDockChildren first
 * moves that index to a page that takes space, then rebuilds or retitles the tabs through syncTabs
 * while the syncing flag is set, and only then sets the geometry. A click on a tab goes back
 * through setActiveChildIndex, and paintEvent draws the strip and page frame from the rectangles
 * that the last layout stored.
 */
#include "docking/TabContainerDockSite.h"

#include "docking/DockingManager.h"
#include "kernel/Guard.h"

#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
// Pixel height of the strip; used both as the tabs' height and as what the layout cuts from the
// container.
constexpr int kTabStripHeight = 24;
// Inset of the page on every side, which leaves room for the one-pixel frame paintEvent draws;
// also the tab bar's horizontal inset.
constexpr int kPageFrame = 2;

// Tabs as tall as the strip, whatever height the style would give them.
class DockTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Keeps the width the style asks for but forces the height, so the bar fills the strip
    // exactly.
    QSize tabSizeHint(int index) const override { return QSize(QTabBar::tabSizeHint(index).width(), kTabStripHeight); }
    QSize minimumTabSizeHint(int index) const override
    {
        return QSize(QTabBar::minimumTabSizeHint(index).width(), kTabStripHeight);
    }
};
} // namespace

// State that layout, syncTabs, the tab bar handlers and paintEvent share.
struct TabContainerDockSite::Private {
    QTabBar *tabBar = nullptr;
    // Index into dockChildren(), hidden children included; -1 for none.
    int activeIndex = -1;
    bool showCaption = true;
    TabsPosition tabsPosition = tpTop;
    // Weak pointers: a page deleted between layouts reads as null here, which the tab bar handlers
    // check before use.
    QList<QPointer<DockNode>> tabPages; // the page behind each tab
    // True while syncTabs changes the bar, so the currentChanged signals that those changes raise
    // are not taken as clicks.
    bool syncing = false;
    // Rectangles from the last layout, used only by paintEvent; pageRect stays null until the
    // first layout, and painting is skipped until then.
    QRect strip;
    QRect pageRect;
};

TabContainerDockSite::TabContainerDockSite(QWidget *parent)
    : DockNode(parent)
    , d(std::make_unique<Private>())
{
    d->tabBar = new DockTabBar(this);
    d->tabBar->setObjectName(u"tabBar"_s);
    // No base line under the tabs; the container fills the strip itself in paintEvent.
    d->tabBar->setDrawBase(false);
    d->tabBar->setExpanding(false);
    d->tabBar->setElideMode(Qt::ElideRight);
    d->tabBar->setDocumentMode(true);
    // Maps the tab to its page, then to the page's position among all dock children. For example,
    // with children A (hidden), B and C the tabs are B and C, so a click on tab 1 gives index 2.
    connect(d->tabBar, &QTabBar::currentChanged, this, [this](int tab) {
        if (d->syncing || tab < 0 || tab >= d->tabPages.size() || !d->tabPages[tab])
            return;
        const int index = int(dockChildren().indexOf(d->tabPages[tab].data()));
        guarded([this, index] { setActiveChildIndex(index); });
    });
    // Queued: the page leaves the tab bar, which is still handling the click.
    connect(
        d->tabBar, &QTabBar::tabBarDoubleClicked, this,
        [this](int tab) {
            if (tab < 0 || tab >= d->tabPages.size() || !d->tabPages[tab])
                return;
            // Copied as a weak pointer so that the page is checked again when the call runs.
            const QPointer<DockNode> page = d->tabPages[tab];
            guarded([page] {
                if (page)
                    page->makeFloating();
            });
        },
        Qt::QueuedConnection);
}

TabContainerDockSite::~TabContainerDockSite() = default;

int TabContainerDockSite::activeChildIndex() const
{
    return d->activeIndex;
}

void TabContainerDockSite::setActiveChildIndex(int index)
{
    // The signal fires only on a real change, but the layout call below is made either way.
    if (d->activeIndex != index) {
        d->activeIndex = index;
        Q_EMIT activeChildChanged(index);
    }
    relayout();
}

DockNode *TabContainerDockSite::activeChild() const
{
    const QList<DockNode *> children = dockChildren();
    // Null for -1 or an index past the end. Between layouts it can return a child that does not
    // take space.
    return d->activeIndex >= 0 && d->activeIndex < children.size() ? children[d->activeIndex] : nullptr;
}

bool TabContainerDockSite::showCaption() const
{
    return d->showCaption;
}

void TabContainerDockSite::setShowCaption(bool show)
{
    d->showCaption = show;
    // Takes effect at the next scheduled layout rather than at once.
    scheduleRelayout();
}

TabsPosition TabContainerDockSite::tabsPosition() const
{
    return d->tabsPosition;
}

void TabContainerDockSite::setTabsPosition(TabsPosition position)
{
    d->tabsPosition = position;
    scheduleRelayout();
}

QTabBar *TabContainerDockSite::tabBar() const
{
    return d->tabBar;
}

QString TabContainerDockSite::captionBarText() const
{
    const DockNode *active = activeChild();
    // With no active page, the container's own caption shows.
    return active ? active->caption() : caption();
}

void TabContainerDockSite::layoutDockChildren(const QRect &area)
{
    const QList<DockNode *> children = dockChildren();
    QList<DockNode *> pages;
    for (DockNode *child : children) {
        if (child->takesSpace())
            pages.append(child);
        else
            hideDockChild(child);
    }
    // The active index falls to the nearest page that takes space, later ones first.
    DockNode *active = nullptr;
    if (!pages.isEmpty()) {
        // Clamps the search start into the children's range: -1 starts at 0, and an index past the
        // end starts at the last child. pages is not empty here, so the range is never empty. For
        // example, with 4 children where child 3 is hidden and child 2 takes space, an active
        // index of 3 searches forward and finds nothing, then searches back and finds 2.
        const int from = qBound(0, d->activeIndex, int(children.size()) - 1);
        int found = -1;
        for (int i = from; i < children.size() && found < 0; ++i)
            if (children[i]->takesSpace())
                found = i;
        for (int i = from - 1; i >= 0 && found < 0; --i)
            if (children[i]->takesSpace())
                found = i;
        if (found != d->activeIndex) {
            d->activeIndex = found;
            Q_EMIT activeChildChanged(found);
        }
        // found is at least 0 here, because some child takes space.
        active = children[found];
    }
    // The tabs are set before any geometry, so the bar's current tab already matches the page that
    // is placed in front.
    syncTabs(pages, active);

    const bool top = d->tabsPosition == tpTop;
    d->strip = area;
    QRect page = area;
    if (top) {
        d->strip.setHeight(kTabStripHeight);
        page.setTop(area.top() + kTabStripHeight);
    } else {
        // QRect::bottom() is inclusive, hence the +1. For an area with top 0 and height 100 the
        // bottom is 99, so the strip spans rows 76 to 99 (24 rows) and the page ends at row 75.
        d->strip.setTop(area.bottom() + 1 - kTabStripHeight);
        page.setBottom(area.bottom() - kTabStripHeight);
    }
    d->pageRect = page.adjusted(kPageFrame, kPageFrame, -kPageFrame, -kPageFrame);
    d->tabBar->setShape(top ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
    // Only the sides are inset; the tabs keep the full strip height.
    d->tabBar->setGeometry(d->strip.adjusted(kPageFrame, 0, -kPageFrame, 0));
    d->tabBar->setVisible(!pages.isEmpty());
    for (DockNode *child : std::as_const(pages))
        placeDockChild(child, d->pageRect, child == active);
    update();
}

// Rebuilds every tab when the pages differ in order or membership, and otherwise only retitles
// tabs whose captions changed. The rollback resets syncing on every return path.
void TabContainerDockSite::syncTabs(const QList<DockNode *> &pages, DockNode *active)
{
    const QScopedValueRollback<bool> syncing(d->syncing, true);
    // Compares the stored weak pointers with the current pages one by one; a page deleted since
    // the last layout reads as null and forces a rebuild.
    bool same = d->tabPages.size() == pages.size();
    for (int i = 0; same && i < pages.size(); ++i)
        same = d->tabPages[i] == pages[i];
    if (!same) {
        while (d->tabBar->count() > 0)
            d->tabBar->removeTab(0);
        d->tabPages.clear();
        for (DockNode *page : pages) {
            d->tabBar->addTab(page->caption());
            d->tabPages.append(page);
        }
    } else {
        for (int i = 0; i < pages.size(); ++i)
            if (d->tabBar->tabText(i) != pages[i]->caption())
                d->tabBar->setTabText(i, pages[i]->caption());
    }
    // indexOf gives -1 when active is null, which leaves the bar with no current tab.
    d->tabBar->setCurrentIndex(int(pages.indexOf(active)));
}

bool TabContainerDockSite::hidesWhenEmpty() const
{
    return true;
}

bool TabContainerDockSite::showsCaptionBar() const
{
    // A container without a parent node shows no caption bar, whatever showCaption says.
    return d->showCaption && parentNode();
}

bool TabContainerDockSite::showsChildCaptionBars() const
{
    // Pages draw no caption bar of their own; the container's bar shows the active page's caption
    // through captionBarText.
    return false;
}

void TabContainerDockSite::dockChildReturned(DockNode *child)
{
    // The page that comes back becomes the one in front.
    const int index = int(dockChildren().indexOf(child));
    if (index != d->activeIndex) {
        d->activeIndex = index;
        Q_EMIT activeChildChanged(index);
    }
}

void TabContainerDockSite::dockChildRemoved(int index)
{
    // The page after the one that left takes its place in front.
    if (index < d->activeIndex) {
        // The same page stays in front after an earlier sibling leaves. When the last child was
        // the active one, the index now points past the end, and the next layout clamps it back to
        // the new last page.
        --d->activeIndex;
        Q_EMIT activeChildChanged(d->activeIndex);
    }
}

void TabContainerDockSite::applyLook()
{
    DockNode::applyLook();
    // resolveMask() is nonzero only when the manager's font sets some property explicitly; a
    // default QFont leaves the tab bar's own font alone.
    if (DockingManager *manager = this->manager(); manager && manager->font().resolveMask())
        d->tabBar->setFont(manager->font());
}

void TabContainerDockSite::paintEvent(QPaintEvent *)
{
    if (d->pageRect.isNull())
        return;
    QPainter p(this);
    // The strip is filled slightly darker than the window colour, even when the tab bar is hidden.
    p.fillRect(d->strip, palette().color(QPalette::Window).darker(106));
    p.setPen(palette().color(QPalette::Mid));
    // With a one-pixel pen, drawRect covers one pixel beyond the right and bottom edges; growing
    // the rectangle by one pixel at the top and left puts the frame one pixel outside the page on
    // all four sides, inside the kPageFrame margin.
    p.drawRect(d->pageRect.adjusted(-1, -1, 0, 0));
}

} // namespace pb
