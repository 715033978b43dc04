/*
 * Turns conditions that repeat into single alerts. A one-second timer, running only while a
 * stale-quote or awaited-trades threshold is set, scans the books' entrusts; sets of what was
 * already told keep each alert from coming twice, and quoted() clears an instrument's mark. The
 * line and the journal are followed with flags and the last problem told, so only changes raise.
 * Answers not taken are counted and logged; ignore() also raises an alert, while the other two
 * only count.
 */
#include "desk/engine/DeskWatch.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>

#include <utility>

namespace desk {

DeskWatch::DeskWatch(const Books &books, QObject *parent)
    : QObject(parent)
    , m_books(books)
{
}

DeskWatch::~DeskWatch() = default;

void DeskWatch::startChecks()
{
    // The timer is made on the first setting only; later calls just start or stop it.
    if (!m_checkTimer) {
        m_checkTimer = new QTimer(this);
        m_checkTimer->setInterval(1000);
        connect(m_checkTimer, &QTimer::timeout, this, [this] {
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            checkQuotes(now);
            checkAwaitedTrades(now);
        });
    }
    // Either threshold above 0 keeps it running; both at 0 stop it, so no scan runs.
    if (m_staleAfter > 0 || m_awaitFor > 0)
        m_checkTimer->start();
    else
        m_checkTimer->stop();
}

void DeskWatch::setStaleQuoteAfter(int msecs)
{
    // A negative value becomes 0, which watches nothing.
    m_staleAfter = qMax(0, msecs);
    startChecks();
}

void DeskWatch::setAwaitTradesFor(int msecs)
{
    m_awaitFor = qMax(0, msecs);
    startChecks();
}

void DeskWatch::checkAwaitedTrades(qint64 now)
{
    if (m_awaitFor <= 0)
        return;
    for (const EntrustRecord &e : m_books.entrusts()->records()) {
        // Skipped: other seats' entrusts, those awaiting no trades, those updated less than the
        // threshold ago, and those already told. With m_awaitFor 5000 and an update at 10 000, now
        // 14 000 gives 4000 and is skipped; at 15 000 it alerts.
        if (!m_books.isOwn(e) || e.awaited() == 0 || now - e.updated.toMSecsSinceEpoch() < m_awaitFor
            || m_awaitTold.contains(e.serial))
            continue;
        // The serial stays in the set for the life of the watch, so each entrust alerts at most
        // once.
        m_awaitTold.insert(e.serial);
        // The seconds are whole and truncated: 7 900 ms shows as 7.
        Q_EMIT alert(AlertSeverity::Warning, AlertSource::Venue, e.serial,
                     tr("Entrust %1: the venue ended it counting %2 dealt; the trades of %3 have not come in %4 s")
                         .arg(e.serial)
                         .arg(e.venueDealt)
                         .arg(e.awaited())
                         .arg((now - e.updated.toMSecsSinceEpoch()) / 1000));
    }
}

void DeskWatch::checkQuotes(qint64 now)
{
    if (m_staleAfter <= 0)
        return;
    // Any non-final entrust puts its instrument under watch, of every seat, unlike the own-only
    // check of awaited trades.
    QSet<QString> watched;
    for (const EntrustRecord &e : m_books.entrusts()->records())
        if (!isFinal(e.status))
            watched.insert(e.interCode);
    for (const QString &interCode : std::as_const(watched)) {
        // An instrument never quoted is stale from when its watch began.
        const qint64 since = m_quoteAt.value(interCode, 0);
        // An instrument with no quote recorded starts its clock at this scan, not at an alert.
        if (since == 0) {
            m_quoteAt.insert(interCode, now);
            continue;
        }
        // With m_staleAfter 3000 and since 10 000, now 12 500 passes; now 13 000 alerts, then
        // stays silent until quoted() clears the mark.
        if (now - since < m_staleAfter || m_staleTold.contains(interCode))
            continue;
        m_staleTold.insert(interCode);
        Q_EMIT alert(AlertSeverity::Warning, AlertSource::Quotes, 0,
                     tr("No quote of %1 for %2 s, with entrusts open").arg(interCode).arg((now - since) / 1000));
    }
}

void DeskWatch::quoted(const QString &interCode, qint64 now)
{
    // While stale checks are off quotes are not recorded, so a clock starts at the next quote or
    // the first scan.
    if (m_staleAfter <= 0)
        return;
    m_quoteAt.insert(interCode, now);
    // Clearing the mark lets a later stop be told again.
    m_staleTold.remove(interCode);
}

void DeskWatch::connectFailed(const QString &venue, const QString &detail)
{
    // A venue that cannot be reached tries again and again: told once.
    if (std::exchange(m_lineDownTold, true))
        return;
    Q_EMIT alert(AlertSeverity::Error, AlertSource::Line, 0, tr("Cannot connect to venue %1: %2").arg(venue, detail));
}

void DeskWatch::venueRunning(bool running, const QString &venue, const QString &detail)
{
    // A stop alerts only after the line had been up and no drop or failed connect was told; both
    // flags then change so repeats stay quiet.
    if (!running && std::exchange(m_lineUp, false) && !std::exchange(m_lineDownTold, true))
        Q_EMIT alert(AlertSeverity::Error, AlertSource::Line, 0,
                     tr("The line to venue %1 dropped: %2").arg(venue, detail));
    else if (running && !std::exchange(m_lineUp, true) && std::exchange(m_lineDownTold, false))
        Q_EMIT alert(AlertSeverity::Info, AlertSource::Line, 0, tr("The line to venue %1 is up").arg(venue));
}

void DeskWatch::journalProblem(const QString &problem)
{
    // Repeating the same problem, or empty again, raises nothing.
    if (problem == m_journalTold)
        return;
    const QString was = std::exchange(m_journalTold, problem);
    // A new problem raises an error, also when it replaces another; only going from a problem to
    // empty raises the info.
    if (!problem.isEmpty())
        Q_EMIT alert(AlertSeverity::Error, AlertSource::Journal, 0, tr("Journal: %1").arg(problem));
    else if (!was.isEmpty())
        Q_EMIT alert(AlertSeverity::Info, AlertSource::Journal, 0, tr("The journal writes again"));
}

void DeskWatch::ignore(const char *what, qint64 serial)
{
    ++m_ignored;
    qWarning("desk: ignored %s for entrust %lld", what, serial);
    Q_EMIT alert(AlertSeverity::Warning, AlertSource::Report, serial,
                 tr("Not taken: %1 for entrust %2").arg(QCoreApplication::translate("desk::Desk", what)).arg(serial));
}

void DeskWatch::ignoreOtherSeat(const QString &seat, qint64 serial)
{
    ++m_ignored;
    qWarning("desk: ignored an event of seat %s for entrust %lld", qPrintable(seat), serial);
}

void DeskWatch::countIgnored(qint64 count)
{
    // The count is narrowed to int.
    m_ignored += int(count);
}

int DeskWatch::ignoredAnswers() const
{
    return m_ignored;
}

} // namespace desk
