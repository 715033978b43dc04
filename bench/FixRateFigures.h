#pragma once
// The desk on FIX at a broker's rate: 1 000 quote updates a second over 800
// instruments reaching a desk that watches them all. The venue serves the
// market from a process of its own (this program with --scenario
// fix-rate-venue), as a gateway would, so that what the desk's process pays
// is the desk's alone: the lateness of its event loop, the quotes that reach
// its QuoteStore, its processor time, and what its FIX message log and
// message store grow by in an hour.

#include <QString>

namespace bench {

class Report;

// Runs for --flow-seconds N seconds, 20 by default.
void fixRateFigures(Report &report);

// The venue's process: serves the market of the same 800 instruments on a
// free loopback port, its files under folder, and says "serving <port>" on
// standard output once it listens. Ends when its standard input closes.
int runFixRateVenue(const QString &folder);

} // namespace bench
