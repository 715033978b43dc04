#pragma once
// The desk: sends the operator's orders to a venue and keeps what comes back
// in its books (Books.h tells how funds and positions move). Every order sent
// becomes an entrust under a new serial number, unique and increasing, and
// ends in exactly one final state.
//
// A buy freezes its price times amount (a market-type, own-best or last order
// its limit up times amount, refused while the limits are not known).
//
// With a journal, every change is an event written to it before it takes
// effect, and the books are what a replay of the journal gives.
//
// In a database, the other seats' entrusts and fills of the day come into
// the books too, each under its seat (EntrustKey), as they are written:
// positions and funds are the team's, so the desk's checks see what the
// team holds and has working. They are not journaled again here, and this
// desk neither sends nor cancels them.
//
// The desk is the front of its parts: the books, the checks before an order
// goes (PreTradeRisk), the other seats followed (SeatFollower) and the watch
// on quotes, the line and the journal (DeskWatch).

#include "desk/books/Books.h"
#include "desk/engine/SendResult.h"
#include "desk/journal/Journal.h"
#include "desk/model/DeskExport.h"
#include "desk/model/Order.h"
#include "desk/model/ReferenceData.h"
#include "desk/model/RiskLimits.h"
#include "desk/venues/Venue.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace desk {

class DeskWatch;
class PreTradeRisk;
class SeatFollower;

class DESK_EXPORT Desk final : public QObject {
    Q_OBJECT
public:
    static constexpr Cents DefaultBalance = 1'000'000'000; // 10 000 000.00 an asset unit

    // Trades on venue, which it does not own, each asset unit starting with
    // balance; the books are its child.
    Desk(const ReferenceData &reference, Venue *venue, Cents balance = DefaultBalance, QObject *parent = nullptr);
    ~Desk() override;
    Q_DISABLE_COPY_MOVE(Desk)

    const ReferenceData &reference() const;
    Venue *venue() const;
    const Books &books() const;
    EntrustStore *entrusts() const;
    DealStore *deals() const;
    PositionStore *positions() const;
    FundStore *funds() const;
    QuoteStore *quotes() const;
    // What the operator must not miss, as it happened; kept in the journal.
    AlertStore *alerts() const;
    // One-minute bars of every instrument quoted since the desk started (not journaled).
    BarStore *bars() const;

    // Takes up the day of the journal, which it does not own: replays its
    // events into the books, which must be untouched, then writes every
    // change to it before the change takes effect, and lets the venue pick
    // the day up. A journal that failed to open leaves the desk refusing
    // every order, saying why. The other seats' events of the day follow the
    // own ones, and then come as they are written (Journal::followOtherSeats).
    // progress, if given, is told now and then how many events of how many
    // have been replayed.
    void attachJournal(Journal *journal, const std::function<void(qint64 done, qint64 total)> &progress = {});
    Journal *journal() const;
    // The seat the desk writes as (its journal's); empty for a file.
    QString seat() const;
    // Why nothing can be sent for want of a journal that writes; empty when
    // orders can go (or there is no journal).
    QString journalProblem() const;
    // Orders and cancels journaled and waiting for the disk before they go.
    int waitingForDisk() const;

    // Why sending the order now would be refused, by the venue's check or for
    // want of funds or position, in the desk's language; empty when it would
    // go. For the ticket, before anything is sent.
    QString check(const Order &order) const;
    // Sends the order and returns its serial. An order the venue's check
    // refuses goes to the venue, which rejects it; one the funds or positions
    // cannot carry is rejected here and never leaves. 0, taking nothing, when
    // the journal cannot write it. A close of an instrument whose exchange
    // takes close-today and close-yesterday apart goes as one of each, as
    // the position has them (yesterday's first unless set otherwise), under
    // consecutive serials; the first is returned.
    qint64 send(const Order &order);
    // The operator's order, decided in one place: refused while the venue is
    // not running or when check() finds a problem; the question first when
    // confirmation() asks one and the operator has not yet said yes
    // (confirmed); not written when the journal cannot take it; else sent.
    SendResult submit(const Order &order, bool confirmed = false);
    void setCloseTodayFirst(bool first);

    // The risk rules of every asset unit, or of one, which then has its own.
    void setRiskLimits(const RiskLimits &limits);
    void setRiskLimits(const QString &assetId, const RiskLimits &limits);
    const RiskLimits &riskLimits(const QString &assetId) const;
    // What the operator must confirm before the order goes (a price far from
    // the market), in the desk's language; empty when nothing.
    QString confirmation(const Order &order) const;
    // Cancels asked today of an instrument.
    int cancelsOf(const QString &interCode) const;
    // Asks the venue to cancel an open entrust; false, asking nothing, when it
    // cannot be withdrawn. Another seat's entrust is not this desk's venue
    // session's to cancel: refused, the alert saying so, unless this seat may
    // ask the others (setMayCancelOtherSeats): then its seat is asked through
    // the journal, and cancels it as soon as it reads the request, or when
    // it takes the day up.
    bool cancel(const EntrustKey &key);
    void setMayCancelOtherSeats(bool may);
    // Asks the venue where an open entrust of the desk's stands; false when it
    // cannot be asked.
    bool query(const EntrustKey &key);
    // Asks to cancel every entrust of the desk's that can be withdrawn, or
    // those of one instrument; the serials asked for.
    QList<qint64> cancelAll(const QString &interCode = {});
    // The kill switch: on, every entrust is asked to cancel and no order goes
    // until it is released. It is journaled, and holds across a restart. Its
    // cancels pass the cancel limit (and count), go while the journal cannot
    // write, and an order still waiting for the disk is withdrawn, never sent.
    void setHalted(bool halted);
    bool isHalted() const;
    // The desk's entrusts still open at the venue.
    int openCount() const;

    // Quotes that stop for this long while an instrument has open entrusts
    // raise an alert, once until they move again; 0 (the default) watches
    // nothing. Checked every second.
    void setStaleQuoteAfter(int msecs);
    // Raises the alerts of instruments whose quotes are stale at now (ms since the epoch).
    void checkQuotes(qint64 now);
    // An entrust the venue ended counting trades that have not come this
    // long after raises an alert, once; 0 (the default) watches nothing.
    void setAwaitTradesFor(int msecs);
    void checkAwaitedTrades(qint64 now);

    // Answers the desk did not take: for an unknown serial, a state they cannot
    // follow from, a fill larger than the rest, or a fill already taken. Each is
    // also a warning on the log.
    int ignoredAnswers() const;

Q_SIGNALS:
    void journalProblemChanged(const QString &problem);
    void haltedChanged(bool halted);
    // Something the operator must see at once: a fill outside its order's
    // price, what the venue noted of an order.
    void attention(const QString &text);

private:
    void onEntrustUpdated(const desk::EntrustUpdate &update);
    void onDealt(const desk::Fill &fill);
    void onFillCorrected(qint64 serial, const QString &dealId, const desk::Fill &correction, const QString &cause);
    void onQuoted(const desk::Quote &quote);
    void onVenueRunning(bool running);
    void onNoted(qint64 serial, const QString &text, qint64 venueSeq);
    // Journals an alert and shows it; warnings and errors also call for attention.
    void raise(AlertSeverity severity, AlertSource source, qint64 serial, const QString &text);
    // Journals an event of now, then takes it into the books; what (named
    // with QT_TR_NOOP) is what the operator is told was not taken, if it is not.
    void record(desk::JournalEvent event, const char *what);
    // Does what applying an event asked for.
    void carryOut(const QList<desk::Books::Effect> &effects);
    // Calls go once what the journal holds is on the disk; an order (serial)
    // the disk may not have ends Rejected instead.
    void whenOnDisk(std::function<void()> go, qint64 serial);
    // Asks the venue to cancel an own entrust; the kill switch's (halting)
    // pass the cancel limit and go even when the journal cannot write now.
    bool withdraw(const EntrustRecord &entrust, bool halting);
    // The day's orders as the venue must know them after a restart.
    QList<desk::DayOrder> dayOrders() const;
    qint64 sendOne(const Order &order);

    QPointer<Venue> m_venue;
    Books *m_books;
    std::unique_ptr<PreTradeRisk> m_risk;
    DeskWatch *m_watch;
    SeatFollower *m_follower;
    QPointer<Journal> m_journal;
    QString m_idPrefix;
    bool m_closeTodayFirst = false;
    int m_waitingForDisk = 0;
};

} // namespace desk
