#pragma once
// Following the other seats of a journal in a database. Their events come
// into the books each once, in seq order, and where a seat's run of events
// that moved the books ends, a mark is asked for among the own events (a seen
// event), so that a replay takes the run in at the same place and gives the
// same books. Their requests to cancel an own entrust are honoured; this seat
// asks theirs when it may.

#include "desk/books/Books.h"
#include "desk/journal/Journal.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace desk {

class SeatFollower final : public QObject {
    Q_OBJECT
public:
    // Takes events into books, which it does not own and which outlive it.
    explicit SeatFollower(Books &books, QObject *parent = nullptr);
    ~SeatFollower() override;
    Q_DISABLE_COPY_MOVE(SeatFollower)

    // Whether this seat may ask the others to cancel their entrusts.
    void setMayCancelOtherSeats(bool may);

    // Takes the day up where the replay of journal left it: the other seats'
    // events it did not place are taken in now, the requests to cancel are
    // honoured, and from then on the journal's other seats are followed.
    void takeUp(Journal *journal, const Books::Replayed &replayed);
    // Takes in those of the other seats' events not taken yet.
    void take(const QList<desk::JournalEvent> &events);
    // Another seat asks to cancel own entrust serial: asked once the event
    // loop turns, if it is still wanted then (cancelWanted).
    void honour(qint64 serial);
    // Asks the seat of entrust, another's, to cancel it through the journal:
    // true once asked; false when this seat may not (raising why) or the
    // journal cannot write it.
    bool askToCancel(const EntrustRecord &entrust);

Q_SIGNALS:
    void alert(desk::AlertSeverity severity, desk::AlertSource source, qint64 serial, const QString &text);
    // A seat's run up to seq moved the books: the desk journals the mark.
    void marked(const QString &seat, qint64 seq);
    // What applying another seat's event asks to be done.
    void applied(const QList<desk::Books::Effect> &effects);
    // Another seat's event the books did not take.
    void ignored(const QString &seat, qint64 serial);
    // Own entrust serial is to be cancelled at another seat's request.
    void cancelWanted(qint64 serial);

private:
    Books &m_books;
    QPointer<Journal> m_journal;
    QHash<QString, qint64> m_seqs; // by seat: the last of its events taken
    bool m_mayCancelOthers = false;
};

} // namespace desk
