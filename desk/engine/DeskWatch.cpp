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

void DeskWatch::setStaleQuoteAfter(int msecs)
{
    m_staleAfter = qMax(0, msecs);
    if (!m_staleTimer) {
        m_staleTimer = new QTimer(this);
        m_staleTimer->setInterval(1000);
        connect(m_staleTimer, &QTimer::timeout, this, [this] { checkQuotes(QDateTime::currentMSecsSinceEpoch()); });
    }
    if (m_staleAfter > 0)
        m_staleTimer->start();
    else
        m_staleTimer->stop();
}

void DeskWatch::checkQuotes(qint64 now)
{
    if (m_staleAfter <= 0)
        return;
    QSet<QString> watched;
    for (const EntrustRecord &e : m_books.entrusts()->records())
        if (!isFinal(e.status))
            watched.insert(e.interCode);
    for (const QString &interCode : std::as_const(watched)) {
        // An instrument never quoted is stale from when its watch began.
        const qint64 since = m_quoteAt.value(interCode, 0);
        if (since == 0) {
            m_quoteAt.insert(interCode, now);
            continue;
        }
        if (now - since < m_staleAfter || m_staleTold.contains(interCode))
            continue;
        m_staleTold.insert(interCode);
        Q_EMIT alert(AlertSeverity::Warning, AlertSource::Quotes, 0,
                     tr("No quote of %1 for %2 s, with entrusts open").arg(interCode).arg((now - since) / 1000));
    }
}

void DeskWatch::quoted(const QString &interCode, qint64 now)
{
    if (m_staleAfter <= 0)
        return;
    m_quoteAt.insert(interCode, now);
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
    if (!running && std::exchange(m_lineUp, false) && !std::exchange(m_lineDownTold, true))
        Q_EMIT alert(AlertSeverity::Error, AlertSource::Line, 0,
                     tr("The line to venue %1 dropped: %2").arg(venue, detail));
    else if (running && !std::exchange(m_lineUp, true) && std::exchange(m_lineDownTold, false))
        Q_EMIT alert(AlertSeverity::Info, AlertSource::Line, 0, tr("The line to venue %1 is up").arg(venue));
}

void DeskWatch::journalProblem(const QString &problem)
{
    if (problem == m_journalTold)
        return;
    const QString was = std::exchange(m_journalTold, problem);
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
    m_ignored += int(count);
}

int DeskWatch::ignoredAnswers() const
{
    return m_ignored;
}

} // namespace desk
