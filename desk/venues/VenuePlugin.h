#pragma once
// A venue in a library of its own, loaded only when asked for: the program
// then pays for the venue's libraries (the FIX engine, TLS) only when it uses
// them. The library exports one function, VenueFactoryName, of type
// VenueFactory: it reads its settings and hands the venue over, not yet
// started (Venue::begin), or returns null with one line saying why.

#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"
#include "desk/venues/Venue.h"

#include <QString>

namespace desk {

using VenueFactory = Venue *(*)(const ReferenceData &reference, const QString &settingsPath, const QString &dataFolder,
                                QString *error);
inline constexpr char VenueFactoryName[] = "pbdeskCreateVenue";

// Loads the venue library named baseName ("pbdesk_fixvenue", without prefix or
// suffix) from the program's folder, else from the system's library path, and
// finds its factory; null, with why in error, when it cannot. The library
// stays loaded for the rest of the run.
DESK_EXPORT VenueFactory loadVenueFactory(const QString &baseName, QString *error);

} // namespace desk
