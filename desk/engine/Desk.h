#pragma once
// The desk: sends the operator's orders to a venue and keeps what comes back
// in its stores. Every order sent becomes an entrust under a new serial number,
// unique and increasing, and ends in exactly one final state. Buys freeze funds
// and closes hold back position until they end; fills move positions and funds.
//
// Funds follow cash: a buy pays price times amount, a sell receives it, opening
// or closing alike. A buy freezes its price times amount (a market-type, own-
// best or last order its limit up times amount, refused while the limits are
// not known) and gives back what it no
// longer needs as it deals and when it ends.
//
// With a journal, every change is an event written to it before it takes
// effect, and the stores are what replaying the journal gives.
//
// In a database, the other seats' entrusts and fills of the day come into
// the stores too, each under its seat (EntrustKey), as they are written:
// positions and funds are the team's, so the desk's checks see what the
// team holds and has working. They are not journaled again here, and this
// desk neither sends nor cancels them.

#include "desk/books/AlertStore.h"
#include "desk/books/BarStore.h"
#include "desk/books/DealStore.h"
#include "desk/books/EntrustStore.h"
#include "desk/books/FundStore.h"
#include "desk/books/PositionStore.h"
#include "desk/books/QuoteStore.h"
#include "desk/engine/SendResult.h"
#include "desk/journal/Journal.h"
#include "desk/model/DeskExport.h"
#include "desk/model/Order.h"
#include "desk/model/ReferenceData.h"
#include "desk/model/RiskLimits.h"
#include "desk/venues/Venue.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>

namespace desk {

class DESK_EXPORT Desk final : public QObject {
    Q_OBJECT
public:
    static constexpr Cents DefaultBalance = 1'000'000'000; // 10 000 000.00 an asset unit

    // Trades on venue, which it does not own, each asset unit starting with
    // balance; the stores are its children.
    Desk(const ReferenceData &reference, Venue *venue, Cents balance = DefaultBalance, QObject *parent = nullptr);
    ~Desk() override;
    Q_DISABLE_COPY_MOVE(Desk)

    const ReferenceData &reference() const;
    Venue *venue() const;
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
    // events into the stores, which must be untouched, then writes every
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
    // until it is released.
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
    void onConnectFailed(const QString &detail);
    void onJournalProblem(const QString &problem);
    // Journals an alert and shows it; warnings and errors also call for
    // attention. Nothing while replaying: the journal holds those alerts.
    void raise(AlertSeverity severity, AlertSource source, qint64 serial, const QString &text);
    // Journals an event of now, then applies it.
    void record(desk::JournalEvent event, const char *what);
    // What an event does to the stores; false when it is not taken.
    bool apply(const desk::JournalEvent &event);
    // Takes the other seats' events in; an event not taken is counted as ignored.
    void applyOtherSeats(const QList<desk::JournalEvent> &events);
    bool isOwn(const EntrustRecord &entrust) const;
    // What booking a fill did: to the funds (the freeze aside), and of a
    // close, how many lots came from earlier days.
    struct Booked {
        FundStore::Change change;
        qint64 fromYesterday = 0;
    };
    void applyFill(const desk::JournalEvent &event);
    bool applyCorrection(const desk::JournalEvent &event);
    // Books a fill of lots at price (below 0: takes one back) into the
    // position and returns what it does to the funds, the freeze aside.
    Booked book(const EntrustRecord &entrust, qint64 lots, Cents price);
    // The asset unit's floating profit, from its positions.
    void refreshFloating(const QString &assetId);
    // A fill row of the deal store: the entrust as it stands now, with the fill's figures.
    void addDealRow(const EntrustKey &key, const QString &dealId, qint64 amount, Cents price, const Booked &booked);
    // Calls go once what the journal holds is on the disk; an order (serial)
    // the disk may not have ends Rejected instead.
    void whenOnDisk(std::function<void()> go, qint64 serial);
    // The local time of an event.
    QDateTime localTime(qint64 msecs);
    // The day's orders as the venue must know them after a restart.
    QList<desk::DayOrder> dayOrders() const;
    // Why the funds or positions cannot carry a valid order; its freeze price for a buy.
    QString bookProblem(const Order &order, Cents *freezePrice) const;
    // Gives back what an entrust that has just ended still holds.
    void release(const EntrustRecord &entrust);
    void ignore(const char *what, qint64 serial);
    // Which risk rule refuses the order, and with what figures; empty when none.
    QString riskProblem(const Order &order) const;
    qint64 sendOne(const Order &order);

    ReferenceData m_reference;
    QPointer<Venue> m_venue;
    EntrustStore *m_entrusts;
    DealStore *m_deals;
    PositionStore *m_positions;
    FundStore *m_funds;
    QuoteStore *m_quotes;
    AlertStore *m_alerts;
    BarStore *m_bars;
    qint64 m_lastSerial = 0;
    qint64 m_lastDeal = 0;
    // The fills taken, by the venue's deal ids; a corrected one is kept,
    // so that it is not taken again, and marked.
    struct BookedFill {
        qint64 serial = 0;
        qint64 amount = 0;
        Cents price = 0;
        bool corrected = false;
    };
    QHash<QString, BookedFill> m_fills; // by seat and deal id (fillKey)
    QString m_seat;
    QHash<QString, qint64> m_otherSeqs; // by seat: the last of its events taken
    int m_ignored = 0;
    QPointer<Journal> m_journal;
    QString m_idPrefix;
    QHash<qint64, int> m_cancelsAsked;
    bool m_mayCancelOthers = false;
    // Own entrusts another seat asked to cancel and this one has not yet.
    QSet<qint64> m_cancelRequests;
    void honourCancelRequest(qint64 serial);
    qint64 m_lastVenueSeq = 0;
    bool m_replaying = false;
    bool m_closeTodayFirst = false;
    bool m_halted = false;
    RiskLimits m_risk;
    QHash<QString, RiskLimits> m_unitRisk;
    QHash<QString, QList<qint64>> m_sentTimes; // by asset unit: when its orders of the last second went
    QHash<QString, int> m_cancelsByInstrument;
    int m_waitingForDisk = 0;
    bool m_lineUp = false;       // the venue was running: its stop is a drop
    bool m_lineDownTold = false; // a drop or a failed connect was told, until the line is up
    QString m_journalTold;       // the journal's problem as last told
    int m_staleAfter = 0;
    QTimer *m_staleTimer = nullptr;
    QHash<QString, qint64> m_quoteAt; // by instrument: its last quote, or when its watch began
    QSet<QString> m_staleTold;
    qint64 m_offsetQuarter = -1;
    int m_offsetSeconds = 0;
};

} // namespace desk
