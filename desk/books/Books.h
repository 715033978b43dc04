#pragma once
// The books: the day's entrusts, fills, positions and funds, and the alerts,
// as the day's events make them, and the quotes and bars as they come.
// Applying an event changes the stores and says what else it asks to be done
// (an alert to raise, another seat's cancel request to honour): a desk taking
// the event as it happens carries that out, a replay of the journal drops it,
// since it was done when the event first came. The same events give the same
// stores either way.
//
// Funds follow cash: a buy pays price times amount, a sell receives it, opening
// or closing alike. An entrust freezes, from its order's freeze price, what it
// may still deal, a close holds back the position it may still take, and both
// are given back as it deals and when it ends.
//
// In a database the other seats' entrusts and fills come in too, each under
// its seat (EntrustKey): positions and funds are the team's. What another
// seat's venue, alerts and carried day say is that seat's own and left out.

#include "desk/books/AlertStore.h"
#include "desk/books/BarStore.h"
#include "desk/books/DealStore.h"
#include "desk/books/EntrustStore.h"
#include "desk/books/FundStore.h"
#include "desk/books/PositionLedger.h"
#include "desk/books/PositionStore.h"
#include "desk/books/QuoteStore.h"
#include "desk/model/DeskExport.h"
#include "desk/model/JournalEvent.h"
#include "desk/model/Quote.h"
#include "desk/model/ReferenceData.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

namespace desk {

class DESK_EXPORT Books final : public QObject {
    Q_OBJECT
public:
    // Each asset unit starting with balance; the stores are its children.
    Books(const ReferenceData &reference, Cents balance, QObject *parent = nullptr);
    ~Books() override;
    Q_DISABLE_COPY_MOVE(Books)

    const ReferenceData &reference() const;
    EntrustStore *entrusts() const;
    DealStore *deals() const;
    PositionStore *positions() const;
    FundStore *funds() const;
    QuoteStore *quotes() const;
    AlertStore *alerts() const;
    BarStore *bars() const;

    // The seat whose events are the own ones (those with no seat); none at first.
    void setSeat(const QString &seat);
    QString seat() const;
    bool isOwn(const EntrustRecord &entrust) const;

    // What an event asks to be done besides its change to the stores.
    struct Effect {
        enum class Kind {
            Raise,        // an alert to raise and journal, also a warning on the log
            Show,         // a journaled alert just added: the operator has not seen it
            HonourCancel, // another seat asks this one to cancel its entrust serial
        };
        Kind kind = Kind::Raise;
        AlertSeverity severity = AlertSeverity::Info;
        AlertSource source = AlertSource::Desk;
        qint64 serial = 0;
        QString text;
    };
    struct Applied {
        bool taken = false; // false: the event does not fit the books, which it left as they were
        QList<Effect> effects;
    };
    Applied apply(const JournalEvent &event);

    // A day's events replayed, their effects dropped.
    struct Replayed {
        qint64 notTaken = 0;
        // By other seat: the last of its events taken.
        QHash<QString, qint64> seqs;
        // The other seats' events after the last place the own marked them
        // seen: not taken, for the caller to take in now.
        QList<JournalEvent> unseen;
    };
    // Replays the own events in order, and the other seats' (seat by seat in
    // seq order, as Journal::otherSeatsEvents gives them) each where an own
    // seen event marked it taken in, so that the books come out as they were
    // live. The books must be untouched. progress, if given, is told now and
    // then how many events of how many have been replayed.
    Replayed replay(const QList<JournalEvent> &own, const QList<JournalEvent> &others,
                    const std::function<void(qint64 done, qint64 total)> &progress = {});

    // A quote (not journaled): the quote store, the bars, and the last price
    // and floating profit of the positions in the instrument; now in ms since
    // the epoch.
    void takeQuote(const Quote &quote, qint64 now);

    // What the events tell besides the stores.
    qint64 lastSerial() const;   // the own seat's latest entrust
    qint64 lastVenueSeq() const; // the venue's last message among the own events
    // Cancels asked of an entrust of the own seat, and of an instrument.
    int cancelsAsked(qint64 serial) const;
    int cancelsOf(const QString &interCode) const;
    // Own entrusts another seat asked to cancel and this one has not yet.
    const QSet<qint64> &cancelRequests() const;
    // Whether the own kill switch is on, as the last halt event left it.
    bool halted() const;

private:
    bool applyOrder(const JournalEvent &event, const QDateTime &at);
    bool applyFill(const JournalEvent &event, const QDateTime &at, QList<Effect> *effects);
    bool applyCorrection(const JournalEvent &event, QList<Effect> *effects);
    bool applyCarriedPosition(const JournalEvent &event);
    // The ledger of a position's fills, made with its first.
    PositionLedger &ledgerOf(const PositionStore::Key &key);
    static PositionLedger::Move fillMove(const EntrustRecord &entrust, const QString &fill, qint64 lots, Cents price);
    // Carries what the ledger booked for an entrust's fill into the stores:
    // the position as the ledger has it, the funds' change with the entrust's
    // freeze as it stands now, and the lots its close holds back now; entrust
    // is as it was before, holding what it held.
    void settle(const EntrustRecord &entrust, const PositionStore::Key &position, const Holding &holding,
                FundStore::Change change);
    // The asset unit's floating profit, from its positions.
    void refreshFloating(const QString &assetId);
    // A fill row of the deal store: the entrust as it stands now, with the fill's figures.
    void addDealRow(const EntrustKey &key, const QString &dealId, qint64 amount, Cents price,
                    const PositionLedger::Step &booked);
    // Makes what an entrust holds fit it as it stands now (before: as it was,
    // holding what it held); the change to the frozen funds, for the caller to book.
    Cents rehold(const EntrustRecord &before);
    // The local time of an event.
    QDateTime localTime(qint64 msecs);

    ReferenceData m_reference;
    EntrustStore *m_entrusts;
    DealStore *m_deals;
    PositionStore *m_positions;
    FundStore *m_funds;
    QuoteStore *m_quotes;
    AlertStore *m_alerts;
    BarStore *m_bars;
    QString m_seat;
    qint64 m_lastSerial = 0;
    qint64 m_lastDeal = 0;
    qint64 m_lastVenueSeq = 0;
    // The fills taken, by the venue's deal ids; a corrected one is kept,
    // so that it is not taken again, and marked.
    struct BookedFill {
        qint64 serial = 0;
        qint64 amount = 0;
        Cents price = 0;
        bool corrected = false;
    };
    QHash<QString, BookedFill> m_fills; // by seat and deal id (fillKey)
    QHash<QString, PositionLedger> m_ledgers; // by position
    QHash<qint64, int> m_cancelsAsked;
    QHash<QString, int> m_cancelsByInstrument;
    QSet<qint64> m_cancelRequests;
    bool m_halted = false;
    qint64 m_offsetQuarter = -1;
    int m_offsetSeconds = 0;
};

} // namespace desk
