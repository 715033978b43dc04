#pragma once
// The desk's venue over FIX 4.4: orders go out as NewOrderSingle and
// OrderCancelRequest, execution reports and market data come back. QuickFIX
// keeps the session: its file store and resend carry the desk across a
// dropped connection, and a report seen twice (a resend after a drop) is
// taken once, by its ExecID.

#include "desk/model/ReferenceData.h"
#include "desk/venues/Venue.h"

#include "FixMapping.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QTimer>

#include <memory>

namespace fix {

class Engine;
struct Message;

class FixVenue final : public desk::Venue {
    Q_OBJECT
public:
    // An order still without an answer this long is told and asked after
    // (AnswerSeconds in the settings).
    static constexpr int DefaultAnswerSeconds = 10;

    // Reads the session settings file, with the defaults of FixSession.h for
    // what it leaves out under dataFolder (the per-user data location for the
    // desk); null, with one line saying why in error, when it cannot be used.
    static std::unique_ptr<FixVenue> create(const desk::ReferenceData &reference, const QString &settingsPath,
                                            const QString &dataFolder, QString *error, QObject *parent = nullptr);
    ~FixVenue() override;
    Q_DISABLE_COPY_MOVE(FixVenue)

    // Connects and logs on, and keeps reconnecting after a drop.
    bool start(QString *error);
    bool begin(QString *error) override;
    void stop();
    // host:port the session connects to.
    QString address() const;

    QString name() const override;
    // Logged on: orders can go.
    bool isRunning() const override;
    QString stateDetail() const override;
    // Refused here, and never sent, when the order is not valid or the
    // session is not logged on.
    void submit(qint64 serial, const desk::Order &order) override;
    void cancel(qint64 serial) override;
    bool query(qint64 serial) override;
    void watch(const QString &interCode) override;
    // Knows the day's orders again by their client ids, asks for what the
    // venue sent after lastVenueSeq again, and after every logon asks where
    // each open order stands.
    void resume(const QString &idPrefix, const QList<desk::DayOrder> &orders, qint64 lastVenueSeq) override;

    // After the next logon, asks the venue to send again everything from this
    // sequence number on, as after restoring an older store. What was taken
    // already is not taken twice.
    void requestResendFrom(int sequence);

    // Reports taken no further: seen before under their ExecID, or for no
    // order of this run.
    int duplicateReports() const;
    int unknownReports() const;

private:
    FixVenue(const desk::ReferenceData &reference, QObject *parent);
    void onLoggedOn();
    void onLoggedOut();
    void onEvent(const QString &text);
    void onMessage(const fix::Message &message);
    void onExecutionReport(const fix::Message &report);
    // A session or business reject of an order or a cancel the desk sent.
    void onReject(const fix::Message &message);
    void onNotSent(const QString &clOrdId, bool cancel);
    static QString answerText(const fix::Message &message, const QString &otherwise);
    void reject(qint64 serial, const QString &cause);
    void subscribe(const QString &interCode);

    struct Sent {
        QString clOrdId;
        desk::Order order;
        int cancels = 0;
        QString orderId;
        qint64 dealt = 0;
        bool acknowledged = false;
        bool open = true;
        qint64 sentAt = 0;      // ms since the epoch; 0 for an order of an earlier run
        bool chased = false;    // asked after for want of an answer
        qint64 venueDealt = -1; // the venue's CumQty last found apart from dealt
        desk::Cents dealtValue = 0; // price times lots of what dealt
        // Lots a status answer booked from the venue's count whose trade
        // reports have not come: those reports are matched to them.
        qint64 reconciled = 0;
    };
    // Asks the venue where an order stands, unless it answers no such request.
    void askStatus(const Sent &sent);
    // The venue's answer to a status request, compared with what the desk
    // knows: where the order stands, and what dealt while the desk did not hear.
    void reconcile(qint64 serial, const fix::Execution &answer, const fix::Message &report);
    // A status request the venue refused: asked no more, told once.
    void statusRefused(const QString &why);
    // Orders without an answer after the settings' AnswerSeconds: told, and asked after.
    void chaseUnanswered();
    // Follows what a report the desk takes does to the order; an
    // acknowledgement without a price gets the order's own.
    void follow(Sent &sent, desk::EntrustUpdate *update, const desk::Fill *fill);
    // Tells the operator the venue's count of what dealt, apart from the desk's.
    void noteCounts(qint64 serial, Sent &sent, qint64 venueDealt, qint64 venueSeq);

    desk::ReferenceData m_reference;
    std::unique_ptr<fix::Engine> m_engine;
    bool m_loggedOn = false;
    QString m_detail;
    // Unique across runs: the start time in base 36 before every serial, or
    // the day's prefix from the journal.
    QString m_idPrefix;
    QHash<qint64, Sent> m_sent;
    QHash<QString, qint64> m_serialOf; // by ClOrdID, the cancels' too
    // What went under each sequence number this run: the order's serial, and whether it was a cancel.
    QHash<long long, std::pair<qint64, bool>> m_sentUnder;
    QSet<QString> m_execIds;
    QHash<QString, desk::Fill> m_fills; // by ExecID, the fills of this run
    QSet<long long> m_statusAsked;     // the sequence numbers of the status requests of this run
    bool m_answersStatus = true;
    QSet<qint64> m_cancelAtLogon; // cancels asked while the line was down
    QSet<QString> m_watched;
    int m_lastRequest = 0;
    QTimer m_answerWatch;
    // Market data is applied to the books on the engine's thread and handed
    // to this one at most once a turn of its loop, the latest book of each
    // instrument that changed: at a thousand quotes a second the screen
    // needs no more. Order answers are never merged.
    bool takeMarketData(const fix::Message &message);
    void deliverBooks();
    const fix::SymbolIndex m_symbols;
    QMutex m_bookLock;
    QHash<QString, desk::Quote> m_books; // under m_bookLock
    QSet<QString> m_changed;             // under m_bookLock
    bool m_deliveryQueued = false;       // under m_bookLock
    int m_duplicates = 0;
    int m_unknown = 0;
};

} // namespace fix
