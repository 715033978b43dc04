#pragma once
// A tab container: its children fill it, one page each, with a tab strip in
// child order; only the active page is shown. Optionally a caption bar above
// the tabs (off for containers that only group their pages). Double-clicking a
// tab tears its page out into a floating window.

#include "docking/DockNode.h"

class QTabBar;

namespace pb {

class TabContainerDockSite final : public DockNode {
    Q_OBJECT
public:
    explicit TabContainerDockSite(QWidget *parent = nullptr);
    ~TabContainerDockSite() override;

    // Index of the page in front among the dock children. An index that does
    // not name a page taking space falls to the nearest one that does when the
    // container is laid out.
    int activeChildIndex() const;
    void setActiveChildIndex(int index);
    DockNode *activeChild() const;

    bool showCaption() const;
    void setShowCaption(bool show);
    TabsPosition tabsPosition() const;
    void setTabsPosition(TabsPosition position);
    QTabBar *tabBar() const;

    // The active page's caption.
    QString captionBarText() const override;

Q_SIGNALS:
    void activeChildChanged(int index);

protected:
    void layoutDockChildren(const QRect &area) override;
    bool hidesWhenEmpty() const override;
    bool showsCaptionBar() const override;
    bool showsChildCaptionBars() const override;
    void dockChildReturned(DockNode *child) override;
    void dockChildRemoved(int index) override;
    void applyLook() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void syncTabs(const QList<DockNode *> &pages, DockNode *active);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
