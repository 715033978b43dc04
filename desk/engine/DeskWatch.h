#pragma once
// The desk's watch: what the operator must hear of once rather than at every
// turn. Quotes that stop while an instrument has open entrusts, the line to
// the venue dropping or failing to connect and coming back, the journal
// failing and writing again; and the answers the desk could not take, counted.
// Each alert goes out through alert(), which the desk journals and shows.

#include "desk/books/Books.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QTimer;

namespace desk {

class DeskWatch final : public QObject {
    Q_OBJECT
public:
    // Watches books, which it does not own and which outlive it.
    explicit DeskWatch(const Books &books, QObject *parent = nullptr);
    ~DeskWatch() override;
    Q_DISABLE_COPY_MOVE(DeskWatch)

    // Quotes that stop for this long while an instrument has open entrusts
    // raise an alert, once until they move again; 0 watches nothing. Checked
    // every second.
    void setStaleQuoteAfter(int msecs);
    // Raises the alerts of instruments whose quotes are stale at now (ms since the epoch).
    void checkQuotes(qint64 now);
    // The instrument was quoted at now.
    void quoted(const QString &interCode, qint64 now);

    // An own entrust that ended counting trades the desk has not seen, whose
    // trades have not come this long after, raises an alert, once; 0 watches
    // nothing. Checked every second.
    void setAwaitTradesFor(int msecs);
    void checkAwaitedTrades(qint64 now);

    // The venue's line: it could not connect (told once until it is up), it
    // runs or stops (a stop after running is a drop).
    void connectFailed(const QString &venue, const QString &detail);
    void venueRunning(bool running, const QString &venue, const QString &detail);
    // The journal's problem, or empty: told as it changes.
    void journalProblem(const QString &problem);

    // An answer the desk did not take, what being named as the desk records
    // it (desk::Desk's words): counted, on the log, and raised.
    void ignore(const char *what, qint64 serial);
    // Another seat's event the books did not take: counted and on the log,
    // not raised, as that seat's books are its own to answer for.
    void ignoreOtherSeat(const QString &seat, qint64 serial);
    // Events a replay did not take, counted: they were told when they came.
    void countIgnored(qint64 count);
    int ignoredAnswers() const;

Q_SIGNALS:
    void alert(desk::AlertSeverity severity, desk::AlertSource source, qint64 serial, const QString &text);

private:
    const Books &m_books;
    int m_ignored = 0;
    bool m_lineUp = false;       // the venue was running: its stop is a drop
    bool m_lineDownTold = false; // a drop or a failed connect was told, until the line is up
    QString m_journalTold;       // the journal's problem as last told
    // Runs the checks of quotes and awaited trades every second while either watches.
    void startChecks();

    int m_staleAfter = 0;
    int m_awaitFor = 0;
    QTimer *m_checkTimer = nullptr;
    QSet<qint64> m_awaitTold; // own serials
    QHash<QString, qint64> m_quoteAt; // by instrument: its last quote, or when its watch began
    QSet<QString> m_staleTold;
};

} // namespace desk
