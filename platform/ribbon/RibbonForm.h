#pragma once
// A ribbon form: a window with a ribbon across the top, a status bar along the
// bottom and a body between them. Both bars are optional; without them the
// body is the whole client area. The form places the three itself, so callers
// align their own children inside body(), which has no layout of its own.

#include "kernel/Form.h"

#include <memory>

namespace pb {

class Ribbon;
class RibbonStatusBar;

class RibbonForm : public Form {
    Q_OBJECT
public:
    explicit RibbonForm(QWidget *owner);
    ~RibbonForm() override;

    // The form takes ribbon as a child and shows it across the top, at the
    // ribbon's own height; null removes it (without deleting it).
    void setRibbon(Ribbon *ribbon);
    Ribbon *ribbon() const;
    // The same for the status bar, along the bottom.
    void setStatusBar(RibbonStatusBar *statusBar);
    RibbonStatusBar *statusBar() const;

    // The area between the bars. Callers place their components here, with
    // pb::setAlign or by hand.
    QWidget *body() const;

    // Whether the window keeps the desktop's glass frame. The ribbon always
    // draws its title row inside the client area, so this is only recorded.
    void setDisableAero(bool on);
    bool disableAero() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrange();
    void watchBar(QWidget *bar);
    void forgetBar(QWidget *bar);

    struct Private;
    std::unique_ptr<Private> d;
};

// The status bar of the ribbon form that widget is shown in, if any.
RibbonStatusBar *ribbonStatusBarOf(const QWidget *widget);

} // namespace pb
