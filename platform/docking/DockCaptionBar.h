#pragma once
// The caption bar of a dock panel (and of a floating dock window): the caption
// text and small standard buttons. It only reports clicks; the node it belongs
// to decides what they do. The docking manager makes caption bars through a
// replaceable factory, so the look can change without touching the layout.

#include "docking/DockTypes.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace pb {

class DockCaptionBar : public QWidget {
    Q_OBJECT
public:
    // The buttons are children named "btnFloat", "btnDock" and "btnClose".
    enum Button { NoButton = 0x0, FloatButton = 0x1, DockButton = 0x2, CloseButton = 0x4 };
    Q_DECLARE_FLAGS(Buttons, Button)

    explicit DockCaptionBar(QWidget *parent = nullptr);
    ~DockCaptionBar() override;

    void setCaption(const QString &caption);
    QString caption() const;
    void setButtons(Buttons buttons);
    Buttons buttons() const;
    void setDockingStyle(DockingStyle style);
    DockingStyle dockingStyle() const;
    // On a floating window's bar, dragging the bar moves the window.
    void setMovesWindow(bool moves);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void floatClicked();
    void dockClicked();
    void closeClicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placeButtons();

    struct Private;
    std::unique_ptr<Private> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DockCaptionBar::Buttons)

// Makes a caption bar as a child of parent (which owns it).
using DockCaptionBarFactory = std::function<DockCaptionBar *(QWidget *parent)>;

} // namespace pb
