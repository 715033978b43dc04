/*
 * Holds the one process-wide pointer to the desk the views trade on, and builds the status bar's
 * venue text from a desk. The pointer is a QPointer, so a desk destroyed while still set reads
 * back as null instead of dangling.
 */
#include "forms/common/uLiveDesk.h"

#include "desk/engine/Desk.h"
#include "desk/venues/SimVenue.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QPointer<desk::Desk> &currentDesk()
{
    // A function-local static: it is constructed on the first call, whatever order the program's
    // globals are set up in.
    static QPointer<desk::Desk> desk;
    return desk;
}

// The venue part only: "No venue" for a null desk or a desk without a venue. A simulated venue
// adds its seed, and any other venue adds its state detail only when that detail is non-empty.
QString venueOnlyText(const desk::Desk *desk)
{
    const desk::Venue *venue = desk ? desk->venue() : nullptr;
    if (!venue)
        return QCoreApplication::translate("LiveDesk", "No venue");
    const QString state = venue->isRunning() ? QCoreApplication::translate("LiveDesk", "running")
                                             : QCoreApplication::translate("LiveDesk", "stopped");
    if (const auto *sim = qobject_cast<const desk::SimVenue *>(venue))
        return QCoreApplication::translate("LiveDesk", "Venue %1: %2, seed %3")
            .arg(venue->name(), state)
            .arg(sim->seed());
    if (const QString detail = venue->stateDetail(); !detail.isEmpty())
        return QCoreApplication::translate("LiveDesk", "Venue %1: %2 (%3)").arg(venue->name(), state, detail);
    return QCoreApplication::translate("LiveDesk", "Venue %1: %2").arg(venue->name(), state);
}

} // namespace

desk::Desk *liveDesk()
{
    return currentDesk();
}

void setLiveDesk(desk::Desk *desk)
{
    currentDesk() = desk;
}

QString venueStateText(const desk::Desk *desk)
{
    // The journal problem is added after the venue part, so a desk with no venue but a journal
    // problem still shows both.
    QString text = venueOnlyText(desk);
    // While the journal cannot write nothing goes, and the bar says why.
    if (const QString problem = desk ? desk->journalProblem() : QString(); !problem.isEmpty())
        text += QCoreApplication::translate("LiveDesk", "; nothing can be sent: %1").arg(problem);
    return text;
}
