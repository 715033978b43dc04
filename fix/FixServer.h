#pragma once
// A venue over FIX 4.4: serves the simulated market to one desk session, as
// the acceptor. Orders are checked and dealt by a SimVenue of its own; its
// answers go back as execution reports, its quotes as market data to the
// instruments the desk asked for; it tells where an order stands when asked. For demonstrations (pbdesk-venue) and for
// the desk's FIX tests, which also use the means to drop the connection.

#include "desk/model/ReferenceData.h"
#include "desk/venues/SimVenue.h"

#include "FixMapping.h"

#include <QHash>
#include <QObject>

#include <memory>

namespace fix {

class Engine;
struct Message;

class FixServer final : public QObject {
    Q_OBJECT
public:
    // Reads the acceptor's session settings; null, with one line saying why,
    // when they cannot be used. Files it keeps go under dataFolder unless the
    // settings say otherwise.
    static std::unique_ptr<FixServer> create(const desk::ReferenceData &reference, quint32 seed,
                                             const QString &settingsPath, const QString &dataFolder, QString *error,
                                             QObject *parent = nullptr);
    ~FixServer() override;
    Q_DISABLE_COPY_MOVE(FixServer)

    // Listens, and starts the market; false, with why, when it cannot listen.
    bool start(QString *error);
    void stop();

    desk::SimVenue *market() const;
    // Every order the desk sent, as the venue keeps it.
    QList<fix::VenueOrder> orders() const;
    // Session-level rejects the desk sent back, and the last one's text.
    int rejectsReceived() const;

    // Drops the desk's connection as a failing network does; the desk
    // reconnects, and what was sent meanwhile comes with the resend.
    void dropConnection();
    // Sends an application message as given: for malformed ones.
    bool sendRaw(const fix::Message &message);

Q_SIGNALS:
    void loggedOnChanged(bool loggedOn);
    void rejectReceived();

private:
    FixServer(const desk::ReferenceData &reference, quint32 seed, QObject *parent);
    void onMessage(const fix::Message &message);
    void onNewOrder(const fix::Message &message);
    void onCancel(const fix::Message &message);
    void onMarketDataRequest(const fix::Message &message);
    void onEntrustUpdated(const desk::EntrustUpdate &update);
    void onDealt(const desk::Fill &fill);
    void onQuoted(const desk::Quote &quote);
    QString nextExecId();

    struct Subscription {
        QString reqId;
        desk::Quote sent; // the book as the desk last heard it
    };

    desk::ReferenceData m_reference;
    const fix::SymbolIndex m_symbols;
    std::unique_ptr<desk::SimVenue> m_market;
    std::unique_ptr<fix::Engine> m_engine;
    QString m_idPrefix;
    qint64 m_lastSerial = 0;
    qint64 m_lastExec = 0;
    QHash<QString, qint64> m_serialOf; // by the desk's ClOrdID
    QHash<qint64, fix::VenueOrder> m_orders;
    QHash<QString, Subscription> m_subscriptions; // by instrument
    int m_rejects = 0;
};

} // namespace fix
