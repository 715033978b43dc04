#pragma once
// The desk the views trade on when the program runs with a venue. The default
// start has none, and then no view is bound to anything.

#include <QString>

namespace desk {
class Desk;
} // namespace desk

// Null in the default start. The desk is not owned: whoever starts it sets it
// before the first window is made and clears it after the last is gone.
desk::Desk *liveDesk();
void setLiveDesk(desk::Desk *desk);

// The venue of desk, its state and, for the simulated venue, the seed, as the
// status bar shows them: "Venue sim: running, seed 7", and why nothing can be
// sent while the journal cannot write.
QString venueStateText(const desk::Desk *desk);
