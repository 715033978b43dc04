#include "FixServer.h"

#include "FixEngine.h"
#include "FixSession.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace desk {

FixServer::FixServer(const ReferenceData &reference, quint32 seed, QObject *parent)
    : QObject(parent)
    , m_reference(reference)
    , m_market(std::make_unique<SimVenue>(reference, seed))
    , m_idPrefix(QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper())
{
    connect(m_market.get(), &Venue::entrustUpdated, this, &FixServer::onEntrustUpdated);
    connect(m_market.get(), &Venue::dealt, this, &FixServer::onDealt);
    connect(m_market.get(), &Venue::quoted, this, &FixServer::onQuoted);
}

FixServer::~FixServer()
{
    stop();
}

std::unique_ptr<FixServer> FixServer::create(const ReferenceData &reference, quint32 seed, const QString &settingsPath,
                                             const QString &dataFolder, QString *error, QObject *parent)
{
    std::unique_ptr<FixServer> server(new FixServer(reference, seed, parent));
    FixServer *self = server.get();
    deskfix::SessionEvents events;
    events.loggedOn = [self] { Q_EMIT self->loggedOnChanged(true); };
    events.loggedOut = [self] {
        // The desk asks again for what it wants after it logs on again.
        self->m_subscriptions.clear();
        Q_EMIT self->loggedOnChanged(false);
    };
    events.received = [self](const fixengine::Message &message) { self->onMessage(message); };
    server->m_engine = deskfix::createSession(self, fixengine::Engine::Role::Acceptor, settingsPath, dataFolder,
                                              std::move(events), error);
    if (!server->m_engine)
        return nullptr;
    return server;
}

bool FixServer::start(QString *error)
{
    std::string why;
    if (!m_engine->start(&why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    m_market->start();
    return true;
}

void FixServer::stop()
{
    m_market->stop();
    if (m_engine)
        m_engine->stop();
}

SimVenue *FixServer::market() const
{
    return m_market.get();
}

int FixServer::rejectsReceived() const
{
    return m_rejects;
}

void FixServer::dropConnection()
{
    m_engine->dropConnection();
}

bool FixServer::sendRaw(const fixengine::Message &message)
{
    return m_engine->send(message, nullptr);
}

QString FixServer::nextExecId()
{
    return m_idPrefix + u"-E"_s + QString::number(++m_lastExec);
}

void FixServer::onMessage(const fixengine::Message &message)
{
    if (message.type == deskfix::MsgType::NewOrderSingle) {
        onNewOrder(message);
    } else if (message.type == deskfix::MsgType::OrderCancelRequest) {
        onCancel(message);
    } else if (message.type == deskfix::MsgType::MarketDataRequest) {
        onMarketDataRequest(message);
    } else if (message.type == deskfix::MsgType::SessionReject) {
        ++m_rejects;
        Q_EMIT rejectReceived();
    }
}

void FixServer::onNewOrder(const fixengine::Message &message)
{
    QString clOrdId;
    const Order order = deskfix::orderFromNewOrderSingle(message, m_reference, &clOrdId);
    // A resent order already taken is the same order.
    if (clOrdId.isEmpty() || m_serialOf.contains(clOrdId))
        return;
    const qint64 serial = ++m_lastSerial;
    m_serialOf.insert(clOrdId, serial);
    m_orders.insert(serial, deskfix::VenueOrder{clOrdId, order, {}, 0, 0});
    m_market->submit(serial, order);
}

void FixServer::onCancel(const fixengine::Message &message)
{
    const std::string *original = message.body.find(deskfix::Tag::OrigClOrdID);
    if (const qint64 serial = original ? m_serialOf.value(QString::fromStdString(*original)) : 0)
        m_market->cancel(serial);
}

void FixServer::onMarketDataRequest(const fixengine::Message &message)
{
    const std::string *reqId = message.body.find(deskfix::Tag::MDReqID);

    const fixengine::Group *symbols = message.body.group(deskfix::Tag::NoRelatedSym);
    if (!reqId || !symbols)
        return;
    for (const fixengine::Fields &symbol : symbols->entries) {
        const QString interCode = deskfix::interCodeOf(m_reference, symbol);
        const ReferenceData::Instrument *instrument = m_reference.instrument(interCode);
        if (!instrument)
            continue;
        if (message.body.value(deskfix::Tag::SubscriptionRequestType) == "2") {
            m_subscriptions.remove(interCode);
            continue;
        }
        const Quote quote = m_market->quote(interCode);
        m_subscriptions.insert(interCode, Subscription{QString::fromStdString(*reqId), quote});
        m_engine->send(deskfix::marketDataSnapshot(QString::fromStdString(*reqId), quote, *instrument), nullptr);
    }
}

void FixServer::onEntrustUpdated(const EntrustUpdate &update)
{
    const auto order = m_orders.find(update.serial);
    if (order == m_orders.end())
        return;
    if (update.status == EntrustStatus::Reported)
        order->orderId = update.confirmNo;
    m_engine->send(deskfix::executionReport(*order, nextExecId(), update), nullptr);
}

void FixServer::onDealt(const Fill &fill)
{
    const auto order = m_orders.find(fill.serial);
    if (order == m_orders.end())
        return;
    order->cumQty += fill.amount;
    order->dealtValue += fill.amount * fill.price;
    m_engine->send(deskfix::executionReport(*order, nextExecId(), fill), nullptr);
}

void FixServer::onQuoted(const Quote &quote)
{
    const auto subscription = m_subscriptions.find(quote.interCode);
    const ReferenceData::Instrument *instrument = m_reference.instrument(quote.interCode);
    if (subscription == m_subscriptions.end() || !instrument)
        return;
    if (const auto update = deskfix::marketDataIncremental(subscription->reqId, subscription->sent, quote, *instrument))
        m_engine->send(*update, nullptr);
    subscription->sent = quote;
}

} // namespace desk
