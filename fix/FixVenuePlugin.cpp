// The desk's FIX venue as a library loaded at run time (desk/venues/VenuePlugin.h):
// only a desk started with --venue fix maps QuickFIX and what it needs.
#include "FixVenue.h"

#include "desk/venues/VenuePlugin.h"

extern "C" Q_DECL_EXPORT desk::Venue *pbdeskCreateVenue(const desk::ReferenceData &reference,
                                                        const QString &settingsPath, const QString &dataFolder,
                                                        QString *error)
{
    static_assert(std::is_same_v<decltype(&pbdeskCreateVenue), desk::VenueFactory>);
    return fix::FixVenue::create(reference, settingsPath, dataFolder, error).release();
}
