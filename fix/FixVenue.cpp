#include "FixVenue.h"

#include "FixEngine.h"
#include "FixMapping.h"
#include "FixSession.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace desk;

namespace fix {

FixVenue::FixVenue(const ReferenceData &reference, QObject *parent)
    : Venue(parent)
    , m_reference(reference)
    , m_idPrefix(QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper())
{
}

FixVenue::~FixVenue()
{
    stop();
}

std::unique_ptr<FixVenue> FixVenue::create(const ReferenceData &reference, const QString &settingsPath,
                                           const QString &dataFolder, QString *error, QObject *parent)
{
    std::unique_ptr<FixVenue> venue(new FixVenue(reference, parent));
    FixVenue *self = venue.get();
    fix::SessionEvents events;
    events.loggedOn = [self] { self->onLoggedOn(); };
    events.loggedOut = [self] { self->onLoggedOut(); };
    events.received = [self](const fix::Message &message) { self->onMessage(message); };
    events.event = [self](const QString &text) { self->onEvent(text); };
    venue->m_engine = fix::createSession(self, fix::Engine::Role::Initiator, settingsPath, dataFolder,
                                         std::move(events), error);
    if (!venue->m_engine)
        return nullptr;
    return venue;
}

bool FixVenue::start(QString *error)
{
    std::string why;
    if (!m_engine->start(&why)) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    m_detail = tr("connecting to %1").arg(address());
    Q_EMIT runningChanged(false);
    return true;
}

void FixVenue::stop()
{
    if (m_engine)
        m_engine->stop();
}

QString FixVenue::address() const
{
    return QString::fromStdString(m_engine->setting("SocketConnectHost")) + u':'
           + QString::fromStdString(m_engine->setting("SocketConnectPort"));
}

QString FixVenue::name() const
{
    return u"fix"_s;
}

bool FixVenue::isRunning() const
{
    return m_loggedOn;
}

QString FixVenue::stateDetail() const
{
    return m_detail;
}

void FixVenue::requestResendFrom(int sequence)
{
    m_engine->setNextIncomingSequence(sequence);
}

int FixVenue::duplicateReports() const
{
    return m_duplicates;
}

int FixVenue::unknownReports() const
{
    return m_unknown;
}

void FixVenue::submit(qint64 serial, const Order &order)
{
    if (m_sent.contains(serial)) {
        qWarning("fix venue: serial %lld already taken; the order is ignored", serial);
        return;
    }
    const QString clOrdId = m_idPrefix + u'-' + QString::number(serial);
    m_sent.insert(serial, Sent{clOrdId, order, 0});
    m_serialOf.insert(clOrdId, serial);
    // What FIX does not carry (product, investment type) is checked here,
    // the rest again by the venue.
    if (const QString problem = orderProblem(order, m_reference); !problem.isEmpty())
        return reject(serial, problem);
    if (!m_loggedOn)
        return reject(serial, tr("not connected to the venue"));
    watch(order.interCode);
    // The instrument's code and market as the reference data have them.
    Order wire = order;
    const ReferenceData::Instrument *instrument = m_reference.instrument(order.interCode);
    wire.stockCode = instrument->code;
    wire.marketNo = instrument->marketNo;
    m_sent[serial].order = wire;
    std::string why;
    if (!m_engine->send(fix::newOrderSingle(clOrdId, wire), &why))
        reject(serial, tr("not sent: %1").arg(QString::fromStdString(why)));
}

void FixVenue::cancel(qint64 serial)
{
    const auto sent = m_sent.find(serial);
    if (sent == m_sent.end() || !m_loggedOn)
        return;
    const QString clOrdId = sent->clOrdId + u"-C"_s + QString::number(++sent->cancels);
    m_serialOf.insert(clOrdId, serial);
    m_engine->send(fix::orderCancelRequest(clOrdId, sent->clOrdId, sent->order), nullptr);
}

void FixVenue::watch(const QString &interCode)
{
    if (interCode.isEmpty() || m_watched.contains(interCode) || !m_reference.instrument(interCode))
        return;
    m_watched.insert(interCode);
    if (m_loggedOn)
        subscribe(interCode);
}

void FixVenue::subscribe(const QString &interCode)
{
    const ReferenceData::Instrument *instrument = m_reference.instrument(interCode);
    const QString reqId = m_idPrefix + u"-MD"_s + QString::number(++m_lastRequest);
    m_engine->send(fix::marketDataRequest(reqId, *instrument), nullptr);
}

void FixVenue::reject(qint64 serial, const QString &cause)
{
    Q_EMIT entrustUpdated(EntrustUpdate{serial, EntrustStatus::Rejected, 0, {}, cause});
}

void FixVenue::onLoggedOn()
{
    if (m_loggedOn)
        return;
    m_loggedOn = true;
    m_detail = tr("connected to %1").arg(address());
    // A new session's subscriptions: the venue forgets them with the connection.
    for (const QString &interCode : std::as_const(m_watched))
        subscribe(interCode);
    Q_EMIT runningChanged(true);
}

void FixVenue::onLoggedOut()
{
    if (!m_loggedOn)
        return;
    m_loggedOn = false;
    m_detail = tr("connection to %1 lost; reconnecting").arg(address());
    Q_EMIT runningChanged(false);
}

void FixVenue::onEvent(const QString &text)
{
    // QuickFIX's account of a connection or logon that did not come about.
    if (m_loggedOn
        || !(text.startsWith(u"Socket Error"_s) || text.startsWith(u"Timed out"_s) || text.contains(u"rejected"_s)))
        return;
    m_detail = tr("cannot connect to %1; retrying every %2 s").arg(address()).arg(fix::ReconnectSeconds);
    Q_EMIT connectFailed(m_detail);
    Q_EMIT runningChanged(false);
}

void FixVenue::onMessage(const fix::Message &message)
{
    if (message.type == fix::MsgType::ExecutionReport) {
        onExecutionReport(message);
    } else if (message.type == fix::MsgType::MarketDataSnapshot
               || message.type == fix::MsgType::MarketDataIncremental) {
        for (const QString &interCode : fix::applyMarketData(message, m_reference, m_books))
            Q_EMIT quoted(m_books.value(interCode));
    }
}

void FixVenue::onExecutionReport(const fix::Message &report)
{
    const fix::Execution execution = fix::readExecutionReport(report);
    if (m_execIds.contains(execution.execId)) {
        ++m_duplicates;
        return;
    }
    const qint64 serial = m_serialOf.value(execution.clOrdId, m_serialOf.value(execution.origClOrdId, 0));
    if (!serial) {
        ++m_unknown;
        qWarning("fix venue: a report for order %s, which this run did not send", qPrintable(execution.clOrdId));
        return;
    }
    if (!execution.problem.isEmpty()) {
        qWarning("fix venue: %s for order %s", qPrintable(execution.problem), qPrintable(execution.clOrdId));
        return;
    }
    m_execIds.insert(execution.execId);
    if (execution.update) {
        EntrustUpdate update = *execution.update;
        update.serial = serial;
        Q_EMIT entrustUpdated(update);
    }
    if (execution.fill) {
        Fill fill = *execution.fill;
        fill.serial = serial;
        Q_EMIT dealt(fill);
    }
}

} // namespace fix
