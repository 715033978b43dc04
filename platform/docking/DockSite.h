#pragma once
// The root of a dock tree: docked to nothing (dtNone), sized by its host. Its
// children dock to its sides and fill what remains.
//
// The site knows the panels of its tree, floating ones included, and offers
// the operator their menu: a right click on a caption bar, a tab strip or the
// free area of the tree lists the panels with check marks (unchecking closes
// a panel, checking shows it again where it was) and, when a layout keeper is
// set, the commands to save, restore and reset the layout.

#include "docking/DockNode.h"

class QMenu;

namespace pb {

class DockPanel;
class LayoutKeeper;

class DockSite final : public DockNode {
    Q_OBJECT
public:
    explicit DockSite(QWidget *parent = nullptr);
    ~DockSite() override;

    // Takes the tree as it stands as its design: the order in which the menu
    // lists the panels, and the order of each node's children that restoring
    // a layout returns to. buildDockTree() records the trees it builds.
    void recordDesign();
    // Where node stands among its parent's children in the design; -1 when
    // no design was recorded or node was not in it.
    int designIndex(const DockNode *node) const;

    // The dock panels of the tree, floating ones included, top to bottom and
    // left to right as the design places them.
    QList<DockPanel *> panels() const;
    // Whether the operator can see panel: neither it nor a node it lies in is
    // closed.
    static bool isPanelShown(const DockPanel *panel);
    // Closes panel, or shows it again where it was together with any closed
    // node it lies in (a row, a tab group, its floating window); a tab page
    // comes in front of its group.
    void setPanelShown(DockPanel *panel, bool shown);

    // The keeper whose commands the panel menu offers (not owned); null: none.
    void setLayoutKeeper(LayoutKeeper *keeper);
    LayoutKeeper *layoutKeeper() const;

    // The panel menu as it stands now, owned by parent.
    QMenu *createPanelMenu(QWidget *parent);
    // Pops the panel menu up at globalPos; it deletes itself once closed.
    void popupPanelMenu(const QPoint &globalPos);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
