#pragma once
// The FIX session settings the bench's flows write on loopback: the venue
// listens on a port, the desk connects to it, open all day whatever the hour
// the bench runs at, with a broker's heartbeat.

#include <QString>

namespace bench {

enum class FixSide { Venue, Desk };

// Writes the side's settings for port to path; the run ends when it cannot.
void writeFixSettings(const QString &path, FixSide side, int port);

} // namespace bench
