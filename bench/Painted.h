#pragma once
// Timing what the operator sees: an action, then the events it caused, until
// the window it shows has been painted.

#include "Measure.h"

#include <QString>
#include <functional>

namespace bench {

// Handles the events queued so far, deferred deletions included.
void settle();

// Times action and the event handling after it, until a widget of the
// top-level window named windowName has been painted; then settles.
// A window that is never painted is reported on standard error.
Timing timePainted(const QString &windowName, const std::function<void()> &action);

// Times action and the handling of the events it queued, painting included.
Timing timeSettled(const std::function<void()> &action);

} // namespace bench
