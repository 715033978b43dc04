#pragma once
// Exports at a day's scale: 100 000 rows of a grid written to CSV and to
// XLSX while the event loop keeps turning, in rows a second beside writing
// the same model's text straight to a file; and how long the loop waits
// meanwhile, against a frame.

namespace bench {

class Report;

void exportFigures(Report &report);

} // namespace bench
