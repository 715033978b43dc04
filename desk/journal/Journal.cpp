#include "desk/journal/Journal.h"

#include "desk/journal/JournalStore.h"

#include <QHash>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

constexpr int RetryMs = 1000;
// How often the other seats' events are asked for when no notice came: the
// longest a lost notice delays them.
constexpr int OthersPollMs = 1000;
// How long the read of the other seats' events waits after a notice for more
// to come: a busy seat writes hundreds of times a second, and a read of each
// would hold every desk's thread up; an order reads them anyway.
constexpr int OthersNoticeMs = 50;

} // namespace

struct Journal::Private {
    QString path;
    // How the journal is named in its problems: the file, or the database
    // with the day and the seat.
    QString name;
    std::unique_ptr<JournalStore> store;
    bool open = false;
    Failure failure = Failure::None;
    QString problem;
    qint64 lastSeq = 0;
    QList<JournalEvent> waiting;
    QTimer retry;
    bool background = false;
    QThreadPool flusher; // one thread: flushes in order
    // The other seats' events taken, by seat: the last seq of each.
    QHash<QString, qint64> othersSeen;
    QTimer othersPoll;
    // A notice's read, once however many notices came meanwhile.
    QTimer othersSoon;
    // Within a reservation: appends wait for its one write.
    bool reserving = false;
};

Journal::Journal(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->flusher.setMaxThreadCount(1);
    d->retry.setSingleShot(true);
    d->retry.setInterval(RetryMs);
    connect(&d->retry, &QTimer::timeout, this, [this] {
        if (d->open && !writeWaiting())
            d->retry.start();
    });
    d->othersPoll.setInterval(OthersPollMs);
    connect(&d->othersPoll, &QTimer::timeout, this, &Journal::pollOtherSeats);
    d->othersSoon.setSingleShot(true);
    d->othersSoon.setInterval(OthersNoticeMs);
    connect(&d->othersSoon, &QTimer::timeout, this, &Journal::pollOtherSeats);
}

Journal::~Journal()
{
    // A flush under way uses the store.
    d->flusher.waitForDone();
}

bool Journal::fail(Failure failure, const QString &problem)
{
    d->failure = failure;
    d->open = false;
    d->store.reset();
    setProblem(problem);
    return false;
}

bool Journal::open(std::unique_ptr<JournalStore> store, const QString &profile, const QString &tradingDay)
{
    d->flusher.waitForDone();
    d->store.reset();
    d->open = false;
    d->waiting.clear();
    d->lastSeq = 0;
    d->othersSeen.clear();
    d->othersPoll.stop();
    d->othersSoon.stop();
    d->store = std::move(store);
    d->path = d->store->place();
    QString problem;
    const Failure failure = d->store->open(profile, tradingDay, &problem);
    d->name = d->store->name();
    if (failure != Failure::None)
        return fail(failure, problem);
    d->lastSeq = d->store->lastSeq();
    d->open = true;
    d->failure = Failure::None;
    setProblem({});
    return true;
}

bool Journal::isOpen() const
{
    return d->open;
}

Journal::Failure Journal::failure() const
{
    return d->failure;
}

QString Journal::path() const
{
    return d->path;
}

QString Journal::problem() const
{
    return d->problem;
}

bool Journal::canWrite() const
{
    return d->open && d->waiting.isEmpty() && d->problem.isEmpty();
}

QString Journal::meta(const QString &key) const
{
    return d->open ? d->store->meta(key) : QString();
}

qint64 Journal::lastSeq() const
{
    return d->lastSeq;
}

QString Journal::previousDay() const
{
    return d->open ? d->store->previousDay() : QString();
}

QList<JournalEvent> Journal::events(qint64 upTo)
{
    if (!d->open)
        return {};
    const qint64 last = upTo < 0 ? d->lastSeq : qMin(upTo, d->lastSeq);
    QString problem;
    QList<JournalEvent> read = d->store->events(last, &problem);
    if (problem.isEmpty() && last > 0 && (read.isEmpty() || read.constLast().seq != last))
        problem = tr("%1 of its %2 events read").arg(read.size()).arg(last);
    if (problem.isEmpty())
        return read;
    fail(Failure::Unreadable, tr("cannot read the journal %1: %2").arg(d->name, problem));
    return {};
}

bool Journal::append(QList<JournalEvent> events, bool keep)
{
    if (!d->open)
        return false;
    const qint64 before = d->lastSeq + d->waiting.size();
    for (qsizetype i = 0; i < events.size(); ++i)
        events[i].seq = before + i + 1;
    d->waiting.append(events);
    if (d->reserving || writeWaiting())
        return true;
    if (!keep)
        d->waiting.resize(d->waiting.size() - events.size());
    if (!d->retry.isActive())
        d->retry.start();
    return false;
}

bool Journal::writeWaiting()
{
    if (d->waiting.isEmpty()) {
        // Nothing kept, but the last write failed: the store tells whether
        // it writes again.
        if (d->problem.isEmpty())
            return true;
        const QString error = d->store->check();
        setProblem(error.isEmpty() ? QString() : tr("cannot write the journal %1: %2").arg(d->name, error));
        return error.isEmpty();
    }
    const bool mustKeep = std::any_of(d->waiting.cbegin(), d->waiting.cend(),
                                      [](const JournalEvent &e) { return JournalEvent::isFlushed(e.kind); });
    if (const QString error = d->store->write(d->waiting, mustKeep, d->background); !error.isEmpty()) {
        setProblem(tr("cannot write the journal %1: %2").arg(d->name, error));
        return false;
    }
    d->lastSeq = d->waiting.constLast().seq;
    d->waiting.clear();
    setProblem({});
    return true;
}

namespace {

// Each once, and none past a gap: what follows one not yet read waits for it.
QList<JournalEvent> inOrder(QList<JournalEvent> read, QHash<QString, qint64> *seen)
{
    QList<JournalEvent> out;
    out.reserve(read.size());
    for (JournalEvent &event : read) {
        qint64 &last = (*seen)[event.seat];
        if (event.seq != last + 1)
            continue;
        last = event.seq;
        out.append(std::move(event));
    }
    return out;
}

} // namespace

bool Journal::appendReserved(const QString &key, const std::function<QList<JournalEvent>()> &decide)
{
    if (!canWrite())
        return false;
    if (!d->store->hasOtherSeats())
        return append(decide(), false);
    const auto fail = [this](const QString &error) {
        d->store->release();
        setProblem(tr("cannot write the journal %1: %2").arg(d->name, error));
        if (!d->retry.isActive())
            d->retry.start();
        return false;
    };
    QList<JournalEvent> others;
    if (const QString error = d->store->reserve(key, d->othersSeen, &others); !error.isEmpty())
        return fail(error);
    // What the desk writes meanwhile (its marks of the other seats' events,
    // an alert) goes in the reservation's one write, after them.
    d->reserving = true;
    if (d->othersPoll.isActive())
        deliverOtherSeats(std::move(others));
    const qsizetype before = d->waiting.size();
    append(decide(), false);
    d->reserving = false;
    if (d->waiting.isEmpty()) {
        d->store->release();
        return true;
    }
    if (writeWaiting())
        return true;
    // What decide gave is dropped, its marks wait for the retry.
    d->waiting.resize(before);
    if (!d->retry.isActive())
        d->retry.start();
    return false;
}

QList<JournalEvent> Journal::otherSeatsEvents() const
{
    if (!d->open || !d->store->hasOtherSeats())
        return {};
    QString error;
    QHash<QString, qint64> seen;
    return inOrder(d->store->otherSeatsAfter(seen, &error), &seen);
}

void Journal::followOtherSeats(const QHash<QString, qint64> &from)
{
    if (!d->open || !d->store->hasOtherSeats() || d->othersPoll.isActive())
        return;
    d->othersSeen = from;
    // A notice arrives inside the driver's reading of the connection: the
    // events are read after it, once however many notices came.
    d->store->watchOtherSeats(this, [this] {
        if (!d->othersSoon.isActive())
            d->othersSoon.start();
    });
    d->othersPoll.start();
}

void Journal::pollOtherSeats()
{
    d->othersSoon.stop();
    if (!d->open)
        return;
    QString error;
    if (!takeOtherSeats(&error)) {
        // A lost connection loses its notices too: the store makes it again
        // (listening again), or the journal cannot write either and says so
        // until the retry brings it back.
        if (const QString why = d->store->check(); !why.isEmpty()) {
            setProblem(tr("cannot write the journal %1: %2").arg(d->name, why));
            if (!d->retry.isActive())
                d->retry.start();
        }
        return;
    }
}

bool Journal::takeOtherSeats(QString *error)
{
    const QList<JournalEvent> read = d->store->otherSeatsAfter(d->othersSeen, error);
    if (!error->isEmpty())
        return false;
    deliverOtherSeats(read);
    return true;
}

void Journal::deliverOtherSeats(QList<JournalEvent> read)
{
    if (const QList<JournalEvent> events = inOrder(std::move(read), &d->othersSeen); !events.isEmpty())
        Q_EMIT otherSeatsWrote(events);
}

void Journal::setFlushInBackground(bool background)
{
    d->background = background;
}

void Journal::afterFlush(QObject *context, std::function<void(bool flushed)> done)
{
    if (!d->background) {
        done(true);
        return;
    }
    std::function<bool()> flush = d->open ? d->store->flushTask() : [] { return false; };
    d->flusher.start([this, flush = std::move(flush), context, done = std::move(done)] {
        const bool flushed = flush();
        if (!flushed)
            QMetaObject::invokeMethod(
                this, [this] { setProblem(tr("cannot flush the journal %1 to the disk").arg(d->name)); },
                Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            context, [done, flushed] { done(flushed); }, Qt::QueuedConnection);
    });
}

void Journal::setProblem(const QString &problem)
{
    if (problem == d->problem)
        return;
    d->problem = problem;
    // A failed open is told by whoever opened; a failed write here, once.
    if (!problem.isEmpty() && d->open)
        qWarning("journal: %s", qPrintable(problem));
    Q_EMIT problemChanged(problem);
}

} // namespace desk
