/*
 * Shows a widget, raises it, and activates it if a window.
 */
#include "kernel/Create.h"

namespace pb {

void showAndRaise(QWidget *widget)
{
    widget->show();
    widget->raise();
    if (widget->isWindow())
        widget->activateWindow();
}

} // namespace pb
