#pragma once
// The line the PB workspace's status bar keeps about the desk's venue.

#include <QString>

namespace desk {
class Desk;
} // namespace desk

namespace pbdesk {

// The venue of desk, its state and, for the simulated venue, the seed, as the
// status bar shows them: "Venue sim: running, seed 7", and why nothing can be
// sent while the journal cannot write.
QString venueStateText(const desk::Desk *desk);

} // namespace pbdesk
