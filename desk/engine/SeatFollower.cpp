#include "desk/engine/SeatFollower.h"

#include <QDateTime>

namespace desk {

namespace {

// Whether an event of the kind changes the books, and so must be marked
// where the own events took it in.
bool movesBooks(JournalEvent::Kind kind)
{
    using Kind = JournalEvent::Kind;
    return kind == Kind::Order || kind == Kind::Sent || kind == Kind::Acknowledged || kind == Kind::Rejected
           || kind == Kind::Fill || kind == Kind::FillCorrected || kind == Kind::Cancelled
           || kind == Kind::CancelRequest;
}

} // namespace

SeatFollower::SeatFollower(Books &books, QObject *parent)
    : QObject(parent)
    , m_books(books)
{
}

SeatFollower::~SeatFollower() = default;

void SeatFollower::setMayCancelOtherSeats(bool may)
{
    m_mayCancelOthers = may;
}

void SeatFollower::takeUp(Journal *journal, const Books::Replayed &replayed)
{
    m_journal = journal;
    m_seqs = replayed.seqs;
    // Taken in now, after the own: marked so that the next replay does the same.
    if (!replayed.unseen.isEmpty())
        take(replayed.unseen);
    for (const qint64 serial : m_books.cancelRequests())
        honour(serial);
    connect(journal, &Journal::otherSeatsWrote, this, &SeatFollower::take);
    journal->followOtherSeats(m_seqs);
}

void SeatFollower::take(const QList<JournalEvent> &events)
{
    bool moved = false; // the seat's run so far changed the books
    for (qsizetype i = 0; i < events.size(); ++i) {
        const JournalEvent &event = events.at(i);
        if (i == 0 || events.at(i - 1).seat != event.seat)
            moved = false;
        // Once each: a journal followed by two desks tells both.
        qint64 &last = m_seqs[event.seat];
        if (event.seq <= last)
            continue;
        last = event.seq;
        moved = moved || movesBooks(event.kind);
        const Books::Applied result = m_books.apply(event);
        if (!result.taken)
            Q_EMIT ignored(event.seat, event.serial);
        if (!result.effects.isEmpty())
            Q_EMIT applied(result.effects);
        // Where a seat's run came among the desk's own events: a replay
        // takes it in there, and gives the same books, averages and fill
        // numbers as here. A run that changed nothing needs no mark: the
        // other seats' marks of this one's events end there.
        if (moved && (i + 1 == events.size() || events.at(i + 1).seat != event.seat))
            Q_EMIT marked(event.seat, event.seq);
    }
}

void SeatFollower::honour(qint64 serial)
{
    // Out of the reading of the other seats' events: the cancel is journaled
    // and goes to the venue as the operator's would.
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (m_books.cancelRequests().contains(serial))
                Q_EMIT cancelWanted(serial);
        },
        Qt::QueuedConnection);
}

bool SeatFollower::askToCancel(const EntrustRecord &entrust)
{
    // The venue knows an order by the serial of the seat that sent it: asked
    // here, it would cancel this seat's order of the same serial.
    if (!m_mayCancelOthers) {
        Q_EMIT alert(AlertSeverity::Warning, AlertSource::Desk, 0,
                     tr("Entrust %1 of seat %2 not cancelled: only its own seat can cancel it")
                         .arg(entrust.serial)
                         .arg(entrust.seat));
        return false;
    }
    JournalEvent request;
    request.at = QDateTime::currentMSecsSinceEpoch();
    request.kind = JournalEvent::Kind::CancelRequest;
    request.serial = entrust.serial;
    request.ref = entrust.seat;
    if (m_journal && !m_journal->append({request}, false))
        return false;
    Q_EMIT alert(AlertSeverity::Info, AlertSource::Desk, 0,
                 tr("Entrust %1 of seat %2: its seat is asked to cancel it").arg(request.serial).arg(request.ref));
    return true;
}

} // namespace desk
