/*
 * Runs the venue side of a FIX session on top of a simulated venue. Messages from the desk arrive
 * through the session's received callback into onMessage. New orders, cancels and market data
 * requests go on to the SimVenue, and status requests are answered from the orders kept here. The
 * venue's signals come back through onEntrustUpdated, onDealt and onQuoted, which update the kept
 * VenueOrder or subscription and send an execution report or an incremental refresh. Each order is
 * keyed by a serial the server assigns, and m_serialOf maps its ClOrdID to that serial; a server
 * comes from create, which makes the engine that start needs.
 */
#include "FixServer.h"

#include "FixEngine.h"
#include "FixSession.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace desk;

namespace fix {

FixServer::FixServer(const ReferenceData &reference, quint32 seed, QObject *parent)
    : QObject(parent)
    , m_reference(reference)
    , m_symbols(reference)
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
    fix::SessionEvents events;
    events.loggedOn = [self] { Q_EMIT self->loggedOnChanged(true); };
    events.loggedOut = [self] {
        // The desk asks again for what it wants after it logs on again.
        self->m_subscriptions.clear();
        Q_EMIT self->loggedOnChanged(false);
    };
    events.received = [self](const fix::Message &message) { self->onMessage(message); };
    server->m_engine = fix::createSession(self, fix::Engine::Role::Acceptor, settingsPath, dataFolder,
                                          std::move(events), error);
    // createSession has already written the cause into error, so a failed session returns no
    // server at all.
    if (!server->m_engine)
        return nullptr;
    return server;
}

bool FixServer::start(QString *error)
{
    std::string why;
    // The venue starts only once the session has, so it raises no signals before reports can be
    // sent.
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
    // The venue is stopped first so its signals end before the session does; the engine is checked
    // because stop also runs from the destructor.
    m_market->stop();
    if (m_engine)
        m_engine->stop();
}

SimVenue *FixServer::market() const
{
    return m_market.get();
}

QList<fix::VenueOrder> FixServer::orders() const
{
    return m_orders.values();
}

int FixServer::rejectsReceived() const
{
    return m_rejects;
}

void FixServer::dropConnection()
{
    m_engine->dropConnection();
}

bool FixServer::sendRaw(const fix::Message &message)
{
    return m_engine->send(message, nullptr);
}

QString FixServer::nextExecId()
{
    // The counter is raised before use, so the first id is the prefix followed by -E1, then -E2
    // and so on.
    return m_idPrefix + u"-E"_s + QString::number(++m_lastExec);
}

void FixServer::onMessage(const fix::Message &message)
{
    if (message.type == fix::MsgType::NewOrderSingle) {
        onNewOrder(message);
    } else if (message.type == fix::MsgType::OrderCancelRequest) {
        onCancel(message);
    } else if (message.type == fix::MsgType::OrderStatusRequest) {
        // An unknown ClOrdID yields serial 0, and no order has serial 0 because serials start at
        // 1. The lookup then fails and the report says the venue never had the order.
        const qint64 serial = m_serialOf.value(QString::fromStdString(message.body.value(fix::Tag::ClOrdID)));
        const auto order = m_orders.constFind(serial);
        m_engine->send(fix::orderStatusReport(order == m_orders.cend() ? nullptr : &*order, message, nextExecId()),
                       nullptr);
    } else if (message.type == fix::MsgType::MarketDataRequest) {
        onMarketDataRequest(message);
    } else if (message.type == fix::MsgType::SessionReject) {
        // Any other message type is ignored.
        ++m_rejects;
        Q_EMIT rejectReceived();
    }
}

void FixServer::onNewOrder(const fix::Message &message)
{
    QString clOrdId;
    const Order order = fix::orderFromNewOrderSingle(message, m_reference, m_symbols, &clOrdId);
    // A resent order already taken is the same order.
    if (clOrdId.isEmpty() || m_serialOf.contains(clOrdId))
        return;
    // Serials start at 1, so 0 can stand for no order in onCancel and in the status lookup.
    const qint64 serial = ++m_lastSerial;
    m_serialOf.insert(clOrdId, serial);
    m_orders.insert(serial, fix::VenueOrder{clOrdId, order, {}, 0, 0, EntrustStatus::Unreported});
    m_market->submit(serial, order);
}

void FixServer::onCancel(const fix::Message &message)
{
    const std::string *original = message.body.find(fix::Tag::OrigClOrdID);
    // A missing or unknown OrigClOrdID gives serial 0, and nothing is cancelled or answered.
    if (const qint64 serial = original ? m_serialOf.value(QString::fromStdString(*original)) : 0)
        m_market->cancel(serial);
}

void FixServer::onMarketDataRequest(const fix::Message &message)
{
    const std::string *reqId = message.body.find(fix::Tag::MDReqID);

    const fix::Group *symbols = message.body.group(fix::Tag::NoRelatedSym);
    if (!reqId || !symbols)
        return;
    for (const fix::Fields &symbol : symbols->entries) {
        const QString interCode = m_symbols.interCodeOf(symbol);
        const ReferenceData::Instrument *instrument = m_reference.instrument(interCode);
        if (!instrument)
            continue;
        // Type "2" drops the instrument's subscription. Any other value subscribes or
        // resubscribes, sends a full snapshot and keeps that quote as the base for later
        // incremental diffs.
        if (message.body.value(fix::Tag::SubscriptionRequestType) == "2") {
            m_subscriptions.remove(interCode);
            continue;
        }
        const Quote quote = m_market->quote(interCode);
        m_subscriptions.insert(interCode, Subscription{QString::fromStdString(*reqId), quote});
        m_engine->send(fix::marketDataSnapshot(QString::fromStdString(*reqId), quote, *instrument), nullptr);
    }
}

void FixServer::onEntrustUpdated(const EntrustUpdate &update)
{
    const auto order = m_orders.find(update.serial);
    if (order == m_orders.end())
        return;
    // A Reported update carries the confirm number and the working price. Keeping them lets every
    // later report and status answer repeat them.
    if (update.status == EntrustStatus::Reported) {
        order->orderId = update.confirmNo;
        order->order.price = update.price;
    }
    order->status = update.status;
    m_engine->send(fix::executionReport(*order, nextExecId(), update), nullptr);
}

void FixServer::onDealt(const Fill &fill)
{
    const auto order = m_orders.find(fill.serial);
    if (order == m_orders.end())
        return;
    order->cumQty += fill.amount;
    // For example, 100 at 1230 cents and then 200 at 1240 give cumQty 300 and dealtValue 371000.
    // The order is Dealt once cumQty reaches its amount.
    order->dealtValue += fill.amount * fill.price;
    order->status = order->cumQty >= order->order.amount ? EntrustStatus::Dealt : EntrustStatus::PartDealt;
    m_engine->send(fix::executionReport(*order, nextExecId(), fill), nullptr);
}

void FixServer::onQuoted(const Quote &quote)
{
    const auto subscription = m_subscriptions.find(quote.interCode);
    const ReferenceData::Instrument *instrument = m_reference.instrument(quote.interCode);
    if (subscription == m_subscriptions.end() || !instrument)
        return;
    // Only the levels that differ from the quote last sent go out, and nothing goes out when none
    // differ. The new quote always becomes the next base.
    if (const auto update = fix::marketDataIncremental(subscription->reqId, subscription->sent, quote, *instrument))
        m_engine->send(*update, nullptr);
    subscription->sent = quote;
}

} // namespace fix
