#pragma once
// The reference file at a desk's scale: 1 000 instruments, half stocks and
// half futures, each with its fees, read and checked entry by entry, beside
// reading the same file and parsing its JSON alone.

namespace bench {

class Report;

void referenceFigures(Report &report);

} // namespace bench
