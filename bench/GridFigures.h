#pragma once
// The entrust grid bound to 100 000 and 1 000 000 rows: binding, the first
// paint, scrolling a page and resizing a column.

namespace bench {

class Report;

void gridFigures(Report &report);

} // namespace bench
