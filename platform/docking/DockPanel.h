#pragma once
// A dock panel: the leaf of a dock tree, hosting one view. Docked, it shows a
// thin frame and a caption bar; inside a tab container its tab stands for the
// caption bar. It has no QLayout of its own: the caption bar is reserved by the
// contents margins, so a view aligned to the panel's client area with
// pb::setAlign() fills exactly the area under the caption bar.

#include "docking/DockNode.h"

namespace pb {

class DockPanel final : public DockNode {
    Q_OBJECT
public:
    explicit DockPanel(QWidget *parent = nullptr);
    ~DockPanel() override;

protected:
    bool showsCaptionBar() const override;
    int frameWidth() const override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pb
