#pragma once
// The order ticket at a desk's scale: the cascades of a product pick and an
// instrument pick through the lookup editors, with the reference tables at
// the sample data and at 10 000, 100 000 and 1 000 000 rows; opening a
// lookup's drop-down over 100 000 rows and typing a key into it.

namespace bench {

class Report;

void ticketFigures(Report &report);

} // namespace bench
