#include "FixVenue.h"

#include "FixEngine.h"
#include "FixMapping.h"
#include "FixSession.h"

#include <QDateTime>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace desk;

namespace fix {

namespace {

// Text from the wire as a terminal may show it: control characters (an
// escape sequence, a line break) as \xNN, and no longer than a line.
QString printable(const QString &text)
{
    QString out;
    for (const QChar c : text.left(120)) {
        if (c.isPrint() && c != u'\\')
            out += c;
        else
            out += u"\\x%1"_s.arg(uint(c.unicode()), 2, 16, QChar(u'0'));
    }
    return out;
}

} // namespace

FixVenue::FixVenue(const ReferenceData &reference, QObject *parent)
    : Venue(parent)
    , m_reference(reference)
    , m_idPrefix(QString::number(QDateTime::currentMSecsSinceEpoch(), 36).toUpper())
    , m_symbols(reference)
{
    connect(&m_answerWatch, &QTimer::timeout, this, &FixVenue::chaseUnanswered);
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
    events.intercept = [self](const fix::Message &message) { return self->takeMarketData(message); };
    events.loggedOn = [self] { self->onLoggedOn(); };
    events.loggedOut = [self] { self->onLoggedOut(); };
    events.received = [self](const fix::Message &message) { self->onMessage(message); };
    events.event = [self](const QString &text) { self->onEvent(text); };
    events.notSent = [self](const QString &clOrdId, bool cancel) { self->onNotSent(clOrdId, cancel); };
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
    m_answerWatch.start(1000);
    Q_EMIT runningChanged(false);
    return true;
}

void FixVenue::askStatus(const Sent &sent)
{
    if (!m_answersStatus)
        return;
    long long seq = 0;
    if (m_engine->send(fix::orderStatusRequest(sent.clOrdId, sent.orderId, sent.order), nullptr, &seq))
        m_statusAsked.insert(seq);
}

void FixVenue::statusRefused(const QString &why)
{
    if (!std::exchange(m_answersStatus, false))
        return;
    Q_EMIT remarked(tr("The venue refuses status requests (%1): the desk asks it no more where an order stands")
                        .arg(why));
}

bool FixVenue::query(qint64 serial)
{
    const auto sent = m_sent.constFind(serial);
    if (!m_loggedOn || !m_answersStatus || sent == m_sent.cend() || !sent->open)
        return false;
    askStatus(*sent);
    return true;
}

void FixVenue::chaseUnanswered()
{
    if (!m_loggedOn)
        return;
    bool ok = false;
    const int seconds = QString::fromStdString(m_engine->setting("AnswerSeconds")).toInt(&ok);
    const qint64 due = QDateTime::currentMSecsSinceEpoch() - qint64(ok ? seconds : DefaultAnswerSeconds) * 1000;
    for (auto it = m_sent.begin(); it != m_sent.end(); ++it) {
        Sent &sent = it.value();
        if (!sent.open || sent.acknowledged || sent.chased || sent.sentAt == 0 || sent.sentAt > due)
            continue;
        sent.chased = true;
        Q_EMIT noted(it.key(),
                     tr("no answer from the venue in %1 s: asked where it stands")
                         .arg(ok ? seconds : DefaultAnswerSeconds),
                     0);
        askStatus(sent);
    }
}

bool FixVenue::begin(QString *error)
{
    return start(error);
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
    const QString clOrdId = clientOrderId(m_idPrefix, serial);
    m_sent.insert(serial, Sent{clOrdId, order, 0, {}, 0, false, true, QDateTime::currentMSecsSinceEpoch(), false, -1});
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
    long long seq = 0;
    if (!m_engine->send(fix::newOrderSingle(clOrdId, wire), &why, &seq))
        reject(serial, tr("not sent: %1").arg(QString::fromStdString(why)));
    else
        m_sentUnder.insert(seq, {serial, false});
}

void FixVenue::cancel(qint64 serial)
{
    const auto sent = m_sent.find(serial);
    if (sent == m_sent.end())
        return;
    // Asked while the line is down: it goes at the next logon, after the
    // order's status is asked.
    if (!m_loggedOn) {
        m_cancelAtLogon.insert(serial);
        return;
    }
    const QString clOrdId = sent->clOrdId + u"-C"_s + QString::number(++sent->cancels);
    m_serialOf.insert(clOrdId, serial);
    long long seq = 0;
    if (m_engine->send(fix::orderCancelRequest(clOrdId, sent->clOrdId, sent->order), nullptr, &seq))
        m_sentUnder.insert(seq, {serial, true});
}

void FixVenue::resume(const QString &idPrefix, const QList<DayOrder> &orders, qint64 lastVenueSeq)
{
    if (!idPrefix.isEmpty())
        m_idPrefix = idPrefix;
    for (const DayOrder &day : orders) {
        Order wire = day.order;
        if (const ReferenceData::Instrument *instrument = m_reference.instrument(wire.interCode)) {
            wire.stockCode = instrument->code;
            wire.marketNo = instrument->marketNo;
        }
        const QString clOrdId = day.clientId.isEmpty() ? clientOrderId(m_idPrefix, day.serial) : day.clientId;
        Sent sent{clOrdId, wire, day.cancelsAsked, day.confirmNo, day.dealt,
                  day.status != EntrustStatus::Unreported, !isFinal(day.status), 0, false, -1};
        sent.dealtValue = day.dealtBalance;
        m_sent.insert(day.serial, sent);
        m_serialOf.insert(clOrdId, day.serial);
        for (int c = 1; c <= day.cancelsAsked; ++c)
            m_serialOf.insert(clOrdId + u"-C"_s + QString::number(c), day.serial);
        for (const QString &dealId : day.dealIds)
            m_execIds.insert(dealId);
    }
    // What the venue sent after the last report the journal holds comes
    // again: the reports taken since the journal's last were lost with the
    // run that took them, from the first if it holds none.
    if (!orders.isEmpty() && m_engine->nextIncomingSequence() > lastVenueSeq + 1)
        m_engine->setNextIncomingSequence(int(lastVenueSeq + 1));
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
    m_sent[serial].open = false;
    Q_EMIT entrustUpdated(EntrustUpdate{serial, EntrustStatus::Rejected, 0, {}, cause, 0});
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
    // What happened to the open orders while the line was down or the desk away.
    for (const Sent &sent : std::as_const(m_sent))
        if (sent.open)
            askStatus(sent);
    for (const qint64 serial : std::exchange(m_cancelAtLogon, {}))
        if (m_sent.value(serial).open)
            cancel(serial);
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
    if (m_loggedOn)
        return;
    if (text.startsWith(u"SSL_connect failed"_s) || text.contains(u"SSL handshake"_s))
        m_detail = tr("cannot connect to %1 over TLS: the handshake failed (a certificate not trusted?); "
                      "retrying every %2 s")
                       .arg(address())
                       .arg(fix::ReconnectSeconds);
    else if (text.startsWith(u"Socket Error"_s) || text.startsWith(u"Timed out"_s) || text.contains(u"rejected"_s))
        m_detail = tr("cannot connect to %1; retrying every %2 s").arg(address()).arg(fix::ReconnectSeconds);
    else
        return;
    Q_EMIT connectFailed(m_detail);
    Q_EMIT runningChanged(false);
}

void FixVenue::onMessage(const fix::Message &message)
{
    if (message.type == fix::MsgType::ExecutionReport) {
        onExecutionReport(message);
    } else if (message.type == fix::MsgType::OrderCancelReject) {
        const QString orig = QString::fromStdString(message.body.value(fix::Tag::OrigClOrdID));
        const QString id = QString::fromStdString(message.body.value(fix::Tag::ClOrdID));
        if (const qint64 serial = m_serialOf.value(orig, m_serialOf.value(id)))
            Q_EMIT noted(serial, tr("cancel refused: %1").arg(answerText(message, tr("the venue keeps the order"))),
                         message.seqNum);
    } else if (message.type == fix::MsgType::SessionReject || message.type == fix::MsgType::BusinessMessageReject) {
        onReject(message);
    }
}

void FixVenue::onNotSent(const QString &clOrdId, bool cancel)
{
    const qint64 serial = m_serialOf.value(clOrdId);
    if (!serial)
        return;
    const QString cause = tr("not sent again after the line came back: older than %1 s")
                              .arg(QString::fromStdString(m_engine->setting("StaleSeconds")));
    if (cancel) {
        Q_EMIT noted(serial, tr("cancel refused: %1").arg(cause), 0);
        return;
    }
    // Unless the venue has answered it meanwhile, it never reached the venue.
    if (!m_sent.value(serial).acknowledged && m_sent.value(serial).open)
        reject(serial, cause);
}

QString FixVenue::answerText(const fix::Message &message, const QString &otherwise)
{
    const QString text = QString::fromStdString(message.body.value(fix::Tag::Text));
    return text.isEmpty() ? otherwise : text;
}

void FixVenue::onReject(const fix::Message &message)
{
    // The session's reject names the message by its sequence number; a
    // business reject by the ClOrdID it refused, or the same. A refused
    // status request leaves the order as it was.
    const long long refSeq = std::atoll(message.body.value(fix::Tag::RefSeqNum).c_str());
    if (m_statusAsked.contains(refSeq) || message.body.value(fix::Tag::RefMsgType) == fix::MsgType::OrderStatusRequest)
        return statusRefused(answerText(message, tr("refused by the venue")));
    const auto bySeq = m_sentUnder.constFind(refSeq);
    const QString refId = QString::fromStdString(message.body.value(fix::Tag::BusinessRejectRefID));
    qint64 serial = m_serialOf.value(refId);
    bool cancel = refId.contains(u"-C"_s);
    if (!serial && bySeq != m_sentUnder.cend()) {
        serial = bySeq->first;
        cancel = bySeq->second;
    }
    if (!serial)
        return;
    const QString cause = answerText(message, tr("refused by the venue"));
    if (cancel) {
        Q_EMIT noted(serial, tr("cancel refused: %1").arg(cause), message.seqNum);
        return;
    }
    Sent &sent = m_sent[serial];
    if (!sent.open)
        return;
    EntrustUpdate update{serial, EntrustStatus::Rejected, 0, {}, cause, message.seqNum};
    follow(sent, &update, nullptr);
    Q_EMIT entrustUpdated(update);
}

bool FixVenue::takeMarketData(const fix::Message &message)
{
    if (message.type != fix::MsgType::MarketDataSnapshot && message.type != fix::MsgType::MarketDataIncremental)
        return false;
    const QMutexLocker lock(&m_bookLock);
    for (const QString &interCode : fix::applyMarketData(message, m_symbols, m_books))
        m_changed.insert(interCode);
    if (!m_changed.isEmpty() && !std::exchange(m_deliveryQueued, true))
        QMetaObject::invokeMethod(this, &FixVenue::deliverBooks, Qt::QueuedConnection);
    return true;
}

void FixVenue::deliverBooks()
{
    QList<Quote> books;
    {
        const QMutexLocker lock(&m_bookLock);
        for (const QString &interCode : std::as_const(m_changed))
            books.append(m_books.value(interCode));
        m_changed.clear();
        m_deliveryQueued = false;
    }
    for (const Quote &book : std::as_const(books))
        Q_EMIT quoted(book);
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
        qWarning("fix venue: a report for order %s, which this desk did not send",
                 qPrintable(printable(execution.clOrdId)));
        Q_EMIT reportRefused(tr("a report for order %1, which this desk did not send").arg(printable(execution.clOrdId)));
        return;
    }
    if (!execution.problem.isEmpty()) {
        qWarning("fix venue: %s for order %s", qPrintable(printable(execution.problem)),
                 qPrintable(printable(execution.clOrdId)));
        Q_EMIT reportRefused(tr("%1 for order %2").arg(printable(execution.problem), printable(execution.clOrdId)));
        return;
    }
    if (execution.status)
        return reconcile(serial, execution, report);
    Sent &sent = m_sent[serial];
    m_execIds.insert(execution.execId);
    const std::optional<qint64> venueDealt = fix::quantityFromText(report.body.value(fix::Tag::CumQty));
    // An order's end may come before the trades it counts: they are awaited.
    bool awaitsTrades = false;
    if (!execution.correctedExecId.isEmpty()) {
        Fill correction = execution.fill.value_or(Fill{0, execution.execId, 0, 0, 0});
        correction.serial = serial;
        correction.venueSeq = report.seqNum;
        // Fills of an earlier run are known by id only; the venue's CumQty then tells.
        const Fill was = m_fills.value(execution.correctedExecId);
        sent.dealt += correction.amount - was.amount;
        sent.dealtValue += correction.amount * correction.price - was.amount * was.price;
        m_fills.insert(correction.dealId, correction);
        sent.open = sent.open && sent.dealt < sent.order.amount;
        Q_EMIT fillCorrected(serial, execution.correctedExecId, correction, execution.correctionCause);
    } else if (execution.update) {
        EntrustUpdate update = *execution.update;
        update.serial = serial;
        update.venueSeq = report.seqNum;
        if (update.status != EntrustStatus::Reported && venueDealt) {
            update.dealt = *venueDealt;
            awaitsTrades = *venueDealt > sent.dealt;
        }
        follow(sent, &update, nullptr);
        Q_EMIT entrustUpdated(update);
    }
    if (execution.fill && execution.correctedExecId.isEmpty()) {
        Fill fill = *execution.fill;
        fill.serial = serial;
        fill.venueSeq = report.seqNum;
        if (sent.reconciled > 0 && (!venueDealt || *venueDealt <= sent.dealt)) {
            // Lots a status answer booked already: this is their trade, not another.
            sent.reconciled -= qMin(sent.reconciled, fill.amount);
        } else {
            follow(sent, nullptr, &fill);
            Q_EMIT dealt(fill);
        }
    }
    // The venue's sum against the desk's: a fill lost on the way, or one the
    // venue no longer counts, leaves them apart. Told once a figure, and the
    // venue asked where the order stands.
    Sent &now = m_sent[serial];
    if (venueDealt && !awaitsTrades && *venueDealt != now.dealt && *venueDealt != now.venueDealt) {
        noteCounts(serial, now, *venueDealt, report.seqNum);
        askStatus(now);
    }
}

void FixVenue::noteCounts(qint64 serial, Sent &sent, qint64 venueDealt, qint64 venueSeq)
{
    sent.venueDealt = venueDealt;
    Q_EMIT noted(serial, tr("the venue counts %1 dealt, the desk %2").arg(venueDealt).arg(sent.dealt), venueSeq);
}

void FixVenue::reconcile(qint64 serial, const fix::Execution &answer, const fix::Message &report)
{
    Sent &sent = m_sent[serial];
    const std::optional<qint64> venueDealt = fix::quantityFromText(report.body.value(fix::Tag::CumQty));
    std::optional<EntrustUpdate> update = answer.update;
    if (update) {
        update->serial = serial;
        update->venueSeq = report.seqNum;
    }
    // Acknowledged at the venue, and not yet heard so here: first, so that
    // what dealt follows the acknowledgement.
    if (update && update->status == EntrustStatus::Reported && !sent.acknowledged && sent.open) {
        follow(sent, &*update, nullptr);
        Q_EMIT entrustUpdated(*update);
    }
    // What dealt while the desk did not hear (a drop, a gap the venue filled):
    // booked at once, at the venue's average over those lots, under an id
    // that says so; the trade reports of those lots, if they come, are
    // matched to it and not booked again.
    const qint64 missing = venueDealt ? qMin(*venueDealt, sent.order.amount) - sent.dealt : 0;
    if (missing > 0) {
        // AvgPx in full: rounded to the cent first, the lots' price could be a cent off.
        bool given = false;
        const double average =
            QString::fromStdString(report.body.value(fix::Tag::AvgPx)).toDouble(&given) * 100.0;
        Cents price = given && average > 0
                          ? qRound64((average * double(sent.dealt + missing) - double(sent.dealtValue)) / double(missing))
                          : 0;
        if (price <= 0)
            price = given && average > 0 ? qRound64(average) : sent.order.price;
        const QString id = answer.execId.isEmpty() ? sent.clOrdId + u'-' + QString::number(sent.dealt + missing)
                                                   : answer.execId;
        Fill fill{serial, u"R-"_s + id, missing, price, report.seqNum};
        follow(sent, nullptr, &fill);
        sent.reconciled += missing;
        Q_EMIT dealt(fill);
        Q_EMIT noted(serial, tr("%1 dealt while the desk did not hear, booked from the venue's count at %2")
                                 .arg(missing)
                                 .arg(centsText(price)),
                     report.seqNum);
    } else if (venueDealt && *venueDealt < sent.dealt && *venueDealt != sent.venueDealt) {
        // The venue counts less than the desk booked: told, the books left as they are.
        noteCounts(serial, sent, *venueDealt, report.seqNum);
    }
    // Ended at the venue while open here.
    if (update && update->status != EntrustStatus::Reported && sent.open) {
        update->dealt = venueDealt.value_or(0);
        follow(sent, &*update, nullptr);
        Q_EMIT entrustUpdated(*update);
    }
}

void FixVenue::follow(Sent &sent, EntrustUpdate *update, const Fill *fill)
{
    if (update && update->status == EntrustStatus::Reported) {
        // A gateway that leaves the price out of its acknowledgement: the order's own.
        if (update->price == 0 && priceKind(sent.order.priceType) == PriceKind::Limit)
            update->price = sent.order.price;
        sent.acknowledged = true;
        sent.orderId = update->confirmNo;
    } else if (update) {
        sent.open = false;
    }
    if (fill) {
        m_fills.insert(fill->dealId, *fill);
        sent.dealt += fill->amount;
        sent.dealtValue += fill->amount * fill->price;
        sent.open = sent.open && sent.dealt < sent.order.amount;
    }
}

} // namespace fix
