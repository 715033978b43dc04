#pragma once
// The window a floating dock node lives in: a top-level tool window with a
// caption bar (dock back, close; double-click docks back; dragging moves it)
// and a size grip. Resizing it changes the node's floating size. It is seen
// only while the dock site it belongs to is: it hides with the site's window
// (or page) and comes back with it.

#include <QWidget>
#include <memory>

namespace pb {

class DockCaptionBar;
class DockNode;

class DockFloatingWindow final : public QWidget {
    Q_OBJECT
public:
    // parent (the dock site of node's tree) owns the window. The node itself is
    // moved in and out by DockNode.
    DockFloatingWindow(DockNode *node, QWidget *parent);
    ~DockFloatingWindow() override;

    DockNode *node() const;
    DockCaptionBar *captionBar() const;
    // Follows the node's caption and settings.
    void updateCaption();
    // Fits the node into the window's client area.
    void placeNode();
    // Shows the window now if its dock site is visible, else as soon as the
    // site shows.
    void showWithSite();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // On the caption bar or the border: the panel menu of the node's site.
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
