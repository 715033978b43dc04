#pragma once
// The in-memory table at a desk's scale: loading 100 000 stored rows of the
// 116 entrust fields, and Locate and the record-number filter at 10 000,
// 100 000 and 1 000 000 rows.

namespace bench {

class Report;

void tableFigures(Report &report);

} // namespace bench
