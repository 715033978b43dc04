/*
 * Builds the status bar line about the desk's venue. venueOnlyText picks one of four forms: "No
 * venue" when there is no desk or the desk has no venue; the simulated venue with its seed; any
 * other venue with its state detail in parentheses when that detail is not empty; or name and
 * state alone. venueStateText then appends the journal's problem to whichever form was chosen.
 */
#include "app/VenueState.h"

#include "desk/engine/Desk.h"
#include "desk/venues/SimVenue.h"

#include <QCoreApplication>

namespace pbdesk {

namespace {

QString venueOnlyText(const desk::Desk *desk)
{
    const desk::Venue *venue = desk ? desk->venue() : nullptr;
    if (!venue)
        return QCoreApplication::translate("pbdesk::VenueState", "No venue");
    const QString state = venue->isRunning() ? QCoreApplication::translate("pbdesk::VenueState", "running")
                                             : QCoreApplication::translate("pbdesk::VenueState", "stopped");
    // The simulated venue is tested before the detail, so its line shows the seed and never a
    // state detail.
    if (const auto *sim = qobject_cast<const desk::SimVenue *>(venue))
        return QCoreApplication::translate("pbdesk::VenueState", "Venue %1: %2, seed %3")
            .arg(venue->name(), state)
            .arg(sim->seed());
    if (const QString detail = venue->stateDetail(); !detail.isEmpty())
        return QCoreApplication::translate("pbdesk::VenueState", "Venue %1: %2 (%3)").arg(venue->name(), state, detail);
    return QCoreApplication::translate("pbdesk::VenueState", "Venue %1: %2").arg(venue->name(), state);
}

} // namespace

QString venueStateText(const desk::Desk *desk)
{
    QString text = venueOnlyText(desk);
    // While the journal cannot write nothing goes, and the bar says why.
    if (const QString problem = desk ? desk->journalProblem() : QString(); !problem.isEmpty())
        text += QCoreApplication::translate("pbdesk::VenueState", "; nothing can be sent: %1").arg(problem);
    return text;
}

} // namespace pbdesk
