#include "desk/engine/Desk.h"

#include "desk/model/Money.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

PositionStore::Key positionKey(const EntrustRecord &e)
{
    return {e.assetId, e.interCode, e.investType, positionSide(e.direction, e.openClose)};
}

PositionStore::Key positionKey(const Order &order)
{
    return {order.assetId, order.interCode, order.investType, positionSide(order.direction, order.openClose)};
}

// Where a priced order's limit lies against the band its unit allows around
// the last price: the operator confirms it, or it is refused, as set.
enum class Band { Within, BeyondPercent, BeyondTicks };

Band bandOf(const RiskLimits &limits, const Order &order, const Quote *quote, Cents tick)
{
    const std::optional<PriceKind> kind = priceKind(order.priceType);
    if (!kind || !isPriced(*kind) || !quote || quote->last <= 0)
        return Band::Within;
    const Cents away = qAbs(order.price - quote->last);
    if (limits.fatFingerPercent > 0 && double(away) * 100.0 > limits.fatFingerPercent * double(quote->last))
        return Band::BeyondPercent;
    if (limits.fatFingerTicks > 0 && away > limits.fatFingerTicks * tick)
        return Band::BeyondTicks;
    return Band::Within;
}

// What an entrust holds while it works: funds for what it may still deal, and
// for a close the position it may still take.
Cents frozenFor(const EntrustRecord &e, const ReferenceData::Terms &terms)
{
    return isFinal(e.status) || !e.freezePrice
               ? 0
               : money::freeze(terms, e.direction, e.openClose, e.remaining(), e.freezePrice);
}

qint64 heldBackFor(const EntrustRecord &e)
{
    return isFinal(e.status) || !isClose(e.openClose) ? 0 : e.remaining();
}

// Where a fill is kept among those taken: deal ids are each venue's own, so
// another seat's venue may give one this seat's has given.
QString fillKey(const QString &seat, const QString &dealId)
{
    return seat.isEmpty() ? dealId : seat + u'\x1f' + dealId;
}

// A one-character code as its enum value; 0 for none.
char16_t firstCode(const QString &code)
{
    return code.isEmpty() ? 0 : code.front().unicode();
}

} // namespace

Desk::Desk(const ReferenceData &reference, Venue *venue, Cents balance, QObject *parent)
    : QObject(parent)
    , m_reference(reference)
    , m_venue(venue)
    , m_entrusts(new EntrustStore(this))
    , m_deals(new DealStore(this))
    , m_positions(new PositionStore(this))
    , m_funds(new FundStore(reference.assetUnits, balance, this))
    , m_quotes(new QuoteStore(reference.instruments, this))
    , m_alerts(new AlertStore(this))
    , m_bars(new BarStore(this))
{
    if (!venue)
        return;
    connect(venue, &Venue::connectFailed, this, &Desk::onConnectFailed);
    connect(venue, &Venue::entrustUpdated, this, &Desk::onEntrustUpdated);
    connect(venue, &Venue::dealt, this, &Desk::onDealt);
    connect(venue, &Venue::fillCorrected, this, &Desk::onFillCorrected);
    connect(venue, &Venue::quoted, this, &Desk::onQuoted);
    connect(venue, &Venue::runningChanged, this, &Desk::onVenueRunning);
    connect(venue, &Venue::noted, this, &Desk::onNoted);
}

Desk::~Desk() = default;

const ReferenceData &Desk::reference() const
{
    return m_reference;
}

Venue *Desk::venue() const
{
    return m_venue;
}

EntrustStore *Desk::entrusts() const
{
    return m_entrusts;
}

DealStore *Desk::deals() const
{
    return m_deals;
}

PositionStore *Desk::positions() const
{
    return m_positions;
}

FundStore *Desk::funds() const
{
    return m_funds;
}

QuoteStore *Desk::quotes() const
{
    return m_quotes;
}

AlertStore *Desk::alerts() const
{
    return m_alerts;
}

BarStore *Desk::bars() const
{
    return m_bars;
}

void Desk::raise(AlertSeverity severity, AlertSource source, qint64 serial, const QString &text)
{
    if (m_replaying)
        return;
    JournalEvent event;
    event.kind = JournalEvent::Kind::Alert;
    event.serial = serial;
    event.amount = qint64(severity);
    event.ref = AlertStore::sourceCode(source);
    event.detail = text;
    record(event, QT_TR_NOOP("an alert"));
    if (severity != AlertSeverity::Info)
        Q_EMIT attention(text);
}

void Desk::setStaleQuoteAfter(int msecs)
{
    m_staleAfter = qMax(0, msecs);
    if (!m_staleTimer) {
        m_staleTimer = new QTimer(this);
        m_staleTimer->setInterval(1000);
        connect(m_staleTimer, &QTimer::timeout, this, [this] { checkQuotes(QDateTime::currentMSecsSinceEpoch()); });
    }
    if (m_staleAfter > 0)
        m_staleTimer->start();
    else
        m_staleTimer->stop();
}

void Desk::checkQuotes(qint64 now)
{
    if (m_staleAfter <= 0)
        return;
    QSet<QString> watched;
    for (const EntrustRecord &e : m_entrusts->records())
        if (!isFinal(e.status))
            watched.insert(e.interCode);
    for (const QString &interCode : std::as_const(watched)) {
        // An instrument never quoted is stale from when its watch began.
        const qint64 since = m_quoteAt.value(interCode, 0);
        if (since == 0) {
            m_quoteAt.insert(interCode, now);
            continue;
        }
        if (now - since < m_staleAfter || m_staleTold.contains(interCode))
            continue;
        m_staleTold.insert(interCode);
        raise(AlertSeverity::Warning, AlertSource::Quotes, 0,
              tr("No quote of %1 for %2 s, with entrusts open").arg(interCode).arg((now - since) / 1000));
    }
}

void Desk::onConnectFailed(const QString &detail)
{
    // A venue that cannot be reached tries again and again: told once.
    if (std::exchange(m_lineDownTold, true))
        return;
    raise(AlertSeverity::Error, AlertSource::Line, 0,
          tr("Cannot connect to venue %1: %2").arg(m_venue ? m_venue->name() : QString(), detail));
}

void Desk::onJournalProblem(const QString &problem)
{
    if (problem == m_journalTold)
        return;
    const QString was = std::exchange(m_journalTold, problem);
    if (!problem.isEmpty())
        raise(AlertSeverity::Error, AlertSource::Journal, 0, tr("Journal: %1").arg(problem));
    else if (!was.isEmpty())
        raise(AlertSeverity::Info, AlertSource::Journal, 0, tr("The journal writes again"));
}

int Desk::ignoredAnswers() const
{
    return m_ignored;
}

QString Desk::check(const Order &order) const
{
    if (const QString problem = journalProblem(); !problem.isEmpty())
        return problem;
    const QString cause = orderProblem(order, m_reference, m_quotes->find(order.interCode));
    if (!cause.isEmpty())
        return cause;
    Cents freezePrice = 0;
    return bookProblem(order, &freezePrice);
}

void Desk::setRiskLimits(const RiskLimits &limits)
{
    m_risk = limits;
    m_unitRisk.clear();
}

void Desk::setRiskLimits(const QString &assetId, const RiskLimits &limits)
{
    m_unitRisk.insert(assetId, limits);
}

const RiskLimits &Desk::riskLimits(const QString &assetId) const
{
    const auto own = m_unitRisk.constFind(assetId);
    return own == m_unitRisk.cend() ? m_risk : *own;
}

int Desk::cancelsOf(const QString &interCode) const
{
    return m_cancelsByInstrument.value(interCode);
}

QString Desk::confirmation(const Order &order) const
{
    const RiskLimits &limits = riskLimits(order.assetId);
    const Quote *quote = m_quotes->find(order.interCode);
    if (limits.fatFingerRefuses
        || bandOf(limits, order, quote, m_reference.terms(order.interCode).tick) == Band::Within)
        return {};
    const Cents away = qAbs(order.price - quote->last);
    return tr("the price %1 is %2 from the last price %3 (%4 %): send it?")
        .arg(centsText(order.price), centsText(away), centsText(quote->last))
        .arg(double(away) * 100.0 / double(quote->last), 0, 'f', 1);
}

QString Desk::riskProblem(const Order &order) const
{
    if (m_halted)
        return tr("the kill switch is on: no new orders until it is released");
    const RiskLimits &limits = riskLimits(order.assetId);
    const ReferenceData::Terms &terms = m_reference.terms(order.interCode);
    const std::optional<PriceKind> kind = priceKind(order.priceType);
    const bool priced = kind && isPriced(*kind);
    const Quote *quote = m_quotes->find(order.interCode);
    const Band band = limits.fatFingerRefuses ? bandOf(limits, order, quote, terms.tick) : Band::Within;
    if (band == Band::BeyondPercent)
        return tr("price band: %1 is more than %2 % from the last price %3")
            .arg(centsText(order.price))
            .arg(limits.fatFingerPercent)
            .arg(centsText(quote->last));
    if (band == Band::BeyondTicks)
        return tr("price band: %1 is more than %2 ticks from the last price %3")
            .arg(centsText(order.price))
            .arg(limits.fatFingerTicks)
            .arg(centsText(quote->last));
    if (limits.ordersPerSecond > 0) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        qint64 recent = 0;
        for (const qint64 at : m_sentTimes.value(order.assetId))
            recent += at > now - 1000 ? 1 : 0;
        if (recent >= limits.ordersPerSecond)
            return tr("order rate: %1 orders of asset unit %2 in the last second, the limit is %3")
                .arg(recent)
                .arg(order.assetId)
                .arg(limits.ordersPerSecond);
    }
    const bool opening = order.openClose == OpenClose::Open;
    if (opening && (limits.maxPosition > 0 || limits.maxUnitPosition > 0)) {
        // Held, and working to be held.
        const PositionSide side = positionSide(order.direction, order.openClose);
        qint64 instrumentLots = order.amount;
        qint64 unitLots = order.amount;
        for (const PositionStore::Position &p : m_positions->positions()) {
            if (p.key.assetId != order.assetId)
                continue;
            unitLots += p.amount;
            if (p.key.interCode == order.interCode && p.key.side == side)
                instrumentLots += p.amount;
        }
        for (const EntrustRecord &e : m_entrusts->records()) {
            if (isFinal(e.status) || e.openClose != OpenClose::Open || e.assetId != order.assetId)
                continue;
            unitLots += e.remaining();
            if (e.interCode == order.interCode && positionSide(e.direction, e.openClose) == side)
                instrumentLots += e.remaining();
        }
        if (limits.maxPosition > 0 && instrumentLots > limits.maxPosition)
            return tr("position limit: %1 lots of %2 held and working with this order, the limit is %3")
                .arg(instrumentLots)
                .arg(order.interCode)
                .arg(limits.maxPosition);
        if (limits.maxUnitPosition > 0 && unitLots > limits.maxUnitPosition)
            return tr("position limit: %1 lots in asset unit %2 held and working with this order, the limit is %3")
                .arg(unitLots)
                .arg(order.assetId)
                .arg(limits.maxUnitPosition);
    }
    if (opening && limits.maxMargin > 0 && money::isFuture(terms)) {
        const FundStore::Fund *fund = m_funds->find(order.assetId);
        const Cents price = priced ? order.price : (quote ? quote->limitUp : 0);
        const Cents margin = money::margin(terms, positionSide(order.direction, order.openClose), order.amount, price);
        const Cents inUse = fund ? fund->usedMargin + fund->frozen : 0;
        if (inUse + margin > limits.maxMargin)
            return tr("margin limit: %1 in use and frozen and %2 for this order, the limit is %3")
                .arg(centsText(inUse), centsText(margin), centsText(limits.maxMargin));
    }
    if (limits.selfTrade) {
        // A resting order of the desk's own on the other side that this one would deal with.
        for (const EntrustRecord &e : m_entrusts->records()) {
            if (isFinal(e.status) || e.interCode != order.interCode || e.direction == order.direction
                || e.direction == Direction::None)
                continue;
            const bool restingPriced = priceKind(e.priceType) && isPriced(*priceKind(e.priceType));
            const bool crosses = !priced || !restingPriced
                                 || (order.direction == Direction::Buy ? order.price >= e.price : order.price <= e.price);
            if (crosses)
                return tr("self-trade: it would deal with the desk's own entrust %1 (%2 %3 at %4)")
                    .arg(e.serial)
                    .arg(e.direction == Direction::Buy ? tr("buy") : tr("sell"))
                    .arg(e.remaining())
                    .arg(restingPriced ? centsText(e.price) : tr("market"));
        }
    }
    return {};
}

QString Desk::bookProblem(const Order &order, Cents *freezePrice) const
{
    *freezePrice = 0;
    if (const QString risk = riskProblem(order); !risk.isEmpty())
        return risk;
    const ReferenceData::Terms &terms = m_reference.terms(order.interCode);
    const bool opening = order.openClose == OpenClose::Open;
    if (money::isFuture(terms) || order.direction == Direction::Buy) {
        Cents price = order.price;
        if (!isPriced(*priceKind(order.priceType))) {
            // A market-type order is counted at the price it could deal at worst.
            const Quote *quote = m_quotes->find(order.interCode);
            price = quote ? (quote->limitUp > 0 ? quote->limitUp : quote->last) : 0;
            if (opening || order.direction == Direction::Buy) {
                if (!quote)
                    return tr("no quote for %1 yet").arg(order.interCode);
                if (quote->limitUp <= 0)
                    return tr("the limits of %1 are not known yet: a market-type order cannot be priced")
                        .arg(order.interCode);
            }
        }
        const Cents needed = money::freeze(terms, order.direction, order.openClose, order.amount, price);
        const FundStore::Fund *fund = m_funds->find(order.assetId);
        const Cents available = fund ? fund->available() : 0;
        if (needed > available)
            return tr("not enough funds: %1 needed, %2 available").arg(centsText(needed), centsText(available));
        *freezePrice = price;
    }
    if (isClose(order.openClose)) {
        const PositionStore::Key key = positionKey(order);
        const PositionStore::Position *position = m_positions->find(key);
        const qint64 available = position ? position->availableFor(order.openClose) : 0;
        if (order.amount > available) {
            const QString which = order.openClose == OpenClose::CloseToday       ? tr("today's ")
                                  : order.openClose == OpenClose::CloseYesterday ? tr("yesterday's ")
                                                                                 : QString();
            return (key.side == PositionSide::Long ? tr("not enough %1long position to close: %2 available")
                                                   : tr("not enough %1short position to close: %2 available"))
                .arg(which)
                .arg(available);
        }
    }
    return {};
}

void Desk::setCloseTodayFirst(bool first)
{
    m_closeTodayFirst = first;
}

qint64 Desk::send(const Order &order)
{
    // Where the exchange takes them apart, a close goes as a close of
    // yesterday's and one of today's, each its own entrust.
    const PositionStore::Position *position = m_positions->find(positionKey(order));
    if (!m_reference.terms(order.interCode).closeTodayApart || order.openClose != OpenClose::Close || !position)
        return sendOne(order);
    Order first = order;
    Order second = order;
    first.openClose = m_closeTodayFirst ? OpenClose::CloseToday : OpenClose::CloseYesterday;
    second.openClose = m_closeTodayFirst ? OpenClose::CloseYesterday : OpenClose::CloseToday;
    first.amount = qMin(order.amount, position->availableFor(first.openClose));
    second.amount = order.amount - first.amount;
    if (first.amount == 0 || second.amount == 0)
        return sendOne(first.amount ? first : second);
    const qint64 serial = sendOne(first);
    if (serial)
        sendOne(second);
    return serial;
}

SendResult Desk::submit(const Order &order, bool confirmed)
{
    using Outcome = SendResult::Outcome;
    if (!m_venue || !m_venue->isRunning())
        return {Outcome::Refused, 0, tr("the venue is not connected")};
    if (const QString problem = check(order); !problem.isEmpty())
        return {Outcome::Refused, 0, problem};
    if (const QString ask = confirmation(order); !ask.isEmpty() && !confirmed)
        return {Outcome::AskFirst, 0, ask};
    if (const qint64 serial = send(order))
        return {Outcome::Sent, serial, {}};
    return {Outcome::NotWritten, 0, journalProblem()};
}

qint64 Desk::sendOne(const Order &order)
{
    if (m_journal && !m_journal->canWrite())
        return 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    qint64 serial = 0;
    QString cause;
    JournalEvent taken;
    JournalEvent next;
    // Decided on the team's books: in a shared journal the other seats'
    // orders of the unit come in first, and none comes between the check and
    // the write.
    const auto decide = [&]() -> QList<JournalEvent> {
        serial = m_lastSerial + 1;
        // What the venue will refuse holds nothing; the limits are the venue's to check.
        const bool valid = orderProblem(order, m_reference).isEmpty();
        Cents freezePrice = 0;
        cause = valid ? bookProblem(order, &freezePrice) : QString();
        if (cause.isEmpty() && !m_venue)
            cause = tr("no venue to send to");
        const ReferenceData::Instrument *instrument = m_reference.instrument(order.interCode);
        QJsonObject fields{{u"product"_s, order.productId},
                           {u"asset"_s, order.assetId},
                           {u"instrument"_s, order.interCode},
                           {u"market"_s, instrument ? instrument->marketNo : order.marketNo},
                           {u"code"_s, instrument ? instrument->code : order.stockCode},
                           {u"direction"_s, codeText(order.direction)},
                           {u"openClose"_s, codeText(order.openClose)},
                           {u"investType"_s, order.investType},
                           {u"priceType"_s, order.priceType}};
        if (valid && cause.isEmpty())
            fields.insert(u"freezePrice"_s, freezePrice);
        taken.at = now;
        taken.kind = JournalEvent::Kind::Order;
        taken.serial = serial;
        taken.amount = order.amount;
        taken.price = order.price;
        taken.ref = m_idPrefix.isEmpty() ? QString() : clientOrderId(m_idPrefix, serial);
        taken.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
        next.at = now;
        next.serial = serial;
        next.kind = cause.isEmpty() ? JournalEvent::Kind::Sent : JournalEvent::Kind::Rejected;
        next.detail = cause;
        return {taken, next};
    };
    if (m_journal) {
        if (!m_journal->appendReserved(order.assetId, decide))
            return 0;
    } else {
        decide();
    }
    apply(taken);
    apply(next);
    const bool sending = cause.isEmpty();
    if (!sending)
        raise(AlertSeverity::Warning, AlertSource::Risk, serial, tr("Entrust %1 refused by the desk: %2").arg(serial).arg(cause));
    if (sending) {
        QList<qint64> &times = m_sentTimes[order.assetId];
        times.removeIf([now](qint64 at) { return at <= now - 1000; });
        times.append(now);
        whenOnDisk(
            [this, serial, order] {
                if (m_venue)
                    m_venue->submit(serial, order);
            },
            serial);
    }
    return serial;
}

bool Desk::cancel(const EntrustKey &key)
{
    const EntrustRecord *entrust = m_entrusts->find(key);
    if (!entrust || !canWithdraw(entrust->status) || !m_venue)
        return false;
    // The venue knows an order by the serial of the seat that sent it: asked
    // here, it would cancel this seat's order of the same serial.
    if (!isOwn(*entrust)) {
        if (!m_mayCancelOthers) {
            raise(AlertSeverity::Warning, AlertSource::Desk, 0,
                  tr("Entrust %1 of seat %2 not cancelled: only its own seat can cancel it")
                      .arg(entrust->serial)
                      .arg(entrust->seat));
            return false;
        }
        JournalEvent request;
        request.at = QDateTime::currentMSecsSinceEpoch();
        request.kind = JournalEvent::Kind::CancelRequest;
        request.serial = entrust->serial;
        request.ref = entrust->seat;
        const QString seat = entrust->seat;
        if (m_journal && !m_journal->append({request}, false))
            return false;
        raise(AlertSeverity::Info, AlertSource::Desk, 0,
              tr("Entrust %1 of seat %2: its seat is asked to cancel it").arg(request.serial).arg(seat));
        return true;
    }
    const qint64 serial = entrust->serial;
    // The exchange flags an account that cancels too often: told before, none beyond.
    const RiskLimits &limits = riskLimits(entrust->assetId);
    const int cancels = cancelsOf(entrust->interCode);
    if (limits.cancelsPerInstrument > 0 && cancels >= limits.cancelsPerInstrument) {
        raise(AlertSeverity::Warning, AlertSource::Risk, serial,
              tr("Cancel limit: %1 cancels of %2 asked today, the limit is %3; entrust %4 not cancelled")
                  .arg(cancels)
                  .arg(entrust->interCode)
                  .arg(limits.cancelsPerInstrument)
                  .arg(serial));
        return false;
    }
    if (limits.cancelWarning > 0 && cancels + 1 == limits.cancelWarning)
        raise(AlertSeverity::Warning, AlertSource::Risk, serial,
              tr("%1 cancels of %2 asked today; no more than %3 are allowed")
                  .arg(cancels + 1)
                  .arg(entrust->interCode)
                  .arg(limits.cancelsPerInstrument));
    JournalEvent asked;
    asked.at = QDateTime::currentMSecsSinceEpoch();
    asked.kind = JournalEvent::Kind::CancelAsked;
    asked.serial = serial;
    if (m_journal && !m_journal->append({asked}, false))
        return false;
    apply(asked);
    whenOnDisk(
        [this, serial] {
            if (m_venue)
                m_venue->cancel(serial);
        },
        0);
    return true;
}

QList<qint64> Desk::cancelAll(const QString &interCode)
{
    QList<qint64> open;
    for (const EntrustRecord &e : m_entrusts->records())
        if (isOwn(e) && canWithdraw(e.status) && (interCode.isEmpty() || e.interCode == interCode))
            open.append(e.serial);
    QList<qint64> asked;
    for (const qint64 serial : std::as_const(open))
        if (cancel(serial))
            asked.append(serial);
    return asked;
}

void Desk::setMayCancelOtherSeats(bool may)
{
    m_mayCancelOthers = may;
}

void Desk::honourCancelRequest(qint64 serial)
{
    // Out of the reading of the other seats' events: the cancel is journaled
    // and goes to the venue as the operator's would.
    QMetaObject::invokeMethod(
        this,
        [this, serial] {
            if (m_cancelRequests.contains(serial))
                cancel(EntrustKey(serial, m_seat));
        },
        Qt::QueuedConnection);
}

void Desk::setHalted(bool halted)
{
    if (halted)
        cancelAll();
    if (std::exchange(m_halted, halted) == halted)
        return;
    raise(halted ? AlertSeverity::Warning : AlertSeverity::Info, AlertSource::Desk, 0,
          halted ? tr("Kill switch on: every open entrust asked to cancel, no new orders until released")
                 : tr("Kill switch released: orders may go again"));
    if (!halted)
        Q_EMIT attention(tr("Kill switch released: orders may go again"));
    Q_EMIT haltedChanged(halted);
}

bool Desk::isHalted() const
{
    return m_halted;
}

int Desk::openCount() const
{
    int count = 0;
    for (const EntrustRecord &e : m_entrusts->records())
        count += isOwn(e) && !isFinal(e.status) ? 1 : 0;
    return count;
}

bool Desk::query(const EntrustKey &key)
{
    const EntrustRecord *entrust = m_entrusts->find(key);
    return entrust && isOwn(*entrust) && !isFinal(entrust->status) && entrust->reportTime.isValid() && m_venue
           && m_venue->query(entrust->serial);
}

bool Desk::isOwn(const EntrustRecord &entrust) const
{
    return entrust.seat == m_seat;
}

QString Desk::seat() const
{
    return m_seat;
}

void Desk::applyOtherSeats(const QList<JournalEvent> &events)
{
    using Kind = JournalEvent::Kind;
    bool moved = false; // the seat's run so far changed the books
    for (qsizetype i = 0; i < events.size(); ++i) {
        const JournalEvent &event = events.at(i);
        if (i == 0 || events.at(i - 1).seat != event.seat)
            moved = false;
        // Once each: a journal followed by two desks tells both.
        qint64 &last = m_otherSeqs[event.seat];
        if (event.seq <= last)
            continue;
        last = event.seq;
        moved = moved || event.kind == Kind::Order || event.kind == Kind::Sent || event.kind == Kind::Acknowledged
                || event.kind == Kind::Rejected || event.kind == Kind::Fill || event.kind == Kind::FillCorrected
                || event.kind == Kind::Cancelled || event.kind == Kind::CancelRequest;
        if (!apply(event)) {
            // Another seat's books are that seat's to answer for: counted, not alerted.
            ++m_ignored;
            if (!m_replaying)
                qWarning("desk: ignored an event of seat %s for entrust %lld", qPrintable(event.seat), event.serial);
        }
        // Where a seat's run came among the desk's own events: a replay
        // takes it in there, and gives the same books, averages and fill
        // numbers as here. A run that changed nothing needs no mark: the
        // other seats' marks of this one's events end there.
        if (m_replaying || !moved || (i + 1 < events.size() && events.at(i + 1).seat == event.seat))
            continue;
        JournalEvent seen;
        seen.kind = JournalEvent::Kind::Seen;
        seen.ref = event.seat;
        seen.amount = event.seq;
        record(seen, QT_TR_NOOP("a mark of another seat's events"));
    }
}

void Desk::onEntrustUpdated(const EntrustUpdate &update)
{
    JournalEvent event;
    event.serial = update.serial;
    event.venueSeq = update.venueSeq;
    switch (update.status) {
    case EntrustStatus::Reported:
        event.kind = JournalEvent::Kind::Acknowledged;
        event.price = update.price;
        event.ref = update.confirmNo;
        break;
    case EntrustStatus::Rejected:
        event.kind = JournalEvent::Kind::Rejected;
        event.detail = update.revokeCause;
        break;
    case EntrustStatus::Cancelled:
    case EntrustStatus::PartCancelled:
        event.kind = JournalEvent::Kind::Cancelled;
        event.detail = update.revokeCause;
        break;
    case EntrustStatus::Unreported:
    case EntrustStatus::PartDealt:
    case EntrustStatus::Dealt:
        ignore(QT_TR_NOOP("an entrust update"), update.serial); // the desk's own states, or the fills'
        return;
    }
    record(event, QT_TR_NOOP("an entrust update"));
    if (event.kind == JournalEvent::Kind::Rejected)
        raise(AlertSeverity::Error, AlertSource::Venue, update.serial,
              tr("Entrust %1 refused by the venue: %2").arg(update.serial).arg(update.revokeCause));
    // What the kill switch could not withdraw before the venue took it goes now.
    if (m_halted && !m_replaying)
        if (const EntrustRecord *e = m_entrusts->find(update.serial); e && canWithdraw(e->status))
            cancel(update.serial);
}

void Desk::onDealt(const Fill &fill)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Fill;
    event.serial = fill.serial;
    event.amount = fill.amount;
    event.price = fill.price;
    event.ref = fill.dealId;
    event.venueSeq = fill.venueSeq;
    record(event, QT_TR_NOOP("a fill"));
}

void Desk::onFillCorrected(qint64 serial, const QString &dealId, const Fill &correction, const QString &cause)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::FillCorrected;
    event.serial = serial;
    event.amount = correction.amount;
    event.price = correction.price;
    event.ref = dealId;
    event.detail = QString::fromUtf8(
        QJsonDocument(QJsonObject{{u"deal"_s, correction.dealId}, {u"cause"_s, cause}}).toJson(QJsonDocument::Compact));
    event.venueSeq = correction.venueSeq;
    record(event, QT_TR_NOOP("a fill correction"));
}

void Desk::onNoted(qint64 serial, const QString &text, qint64 venueSeq)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Noted;
    event.serial = serial;
    event.detail = text;
    event.venueSeq = venueSeq;
    record(event, QT_TR_NOOP("a note"));
    raise(AlertSeverity::Warning, AlertSource::Venue, serial, tr("Entrust %1: %2").arg(serial).arg(event.detail));
}

void Desk::onVenueRunning(bool running)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Venue;
    event.amount = running ? 1 : 0;
    event.ref = m_venue ? m_venue->name() : QString();
    event.detail = m_venue ? m_venue->stateDetail() : QString();
    record(event, QT_TR_NOOP("a venue state"));
    const QString name = m_venue ? m_venue->name() : QString();
    if (!running && std::exchange(m_lineUp, false) && !std::exchange(m_lineDownTold, true))
        raise(AlertSeverity::Error, AlertSource::Line, 0, tr("The line to venue %1 dropped: %2").arg(name, event.detail));
    else if (running && !std::exchange(m_lineUp, true) && std::exchange(m_lineDownTold, false))
        raise(AlertSeverity::Info, AlertSource::Line, 0, tr("The line to venue %1 is up").arg(name));
}

void Desk::record(JournalEvent event, const char *what)
{
    event.at = QDateTime::currentMSecsSinceEpoch();
    // An answer that cannot be written now waits in the journal's memory and
    // goes later, in order; the desk takes it meanwhile.
    if (m_journal && m_journal->isOpen())
        m_journal->append({event});
    if (!apply(event))
        ignore(what, event.serial);
}

bool Desk::apply(const JournalEvent &event)
{
    using Kind = JournalEvent::Kind;
    const QDateTime at = localTime(event.at);
    // Another seat's event: its entrusts under its seat; what its venue, its
    // alerts and its carried day say is that seat's own.
    const bool own = event.seat.isEmpty();
    const EntrustKey entrustKey(event.serial, event.seat);
    if (event.kind == Kind::CancelRequest) {
        // Another seat asks this one: done once the replay is over, or now.
        if (!own && event.ref == m_seat && m_entrusts->find(event.serial)) {
            m_cancelRequests.insert(event.serial);
            if (!m_replaying)
                honourCancelRequest(event.serial);
        }
        return true;
    }
    if (own)
        m_lastVenueSeq = qMax(m_lastVenueSeq, event.venueSeq);
    else if (event.kind == Kind::Venue || event.kind == Kind::Alert || event.kind == Kind::CarryFund
             || event.kind == Kind::CarryPosition || event.kind == Kind::CancelAsked || event.kind == Kind::Noted
             || event.kind == Kind::Seen)
        return true;
    switch (event.kind) {
    case Kind::Order: {
        const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
        EntrustRecord entrust;
        entrust.serial = event.serial;
        entrust.seat = own ? m_seat : event.seat;
        entrust.clientId = event.ref;
        entrust.productId = fields.value(u"product"_s).toString();
        entrust.assetId = fields.value(u"asset"_s).toString();
        entrust.interCode = fields.value(u"instrument"_s).toString();
        entrust.marketNo = fields.value(u"market"_s).toString();
        entrust.stockCode = fields.value(u"code"_s).toString();
        entrust.direction = Direction(firstCode(fields.value(u"direction"_s).toString()));
        entrust.openClose = OpenClose(firstCode(fields.value(u"openClose"_s).toString()));
        entrust.investType = fields.value(u"investType"_s).toString();
        entrust.priceType = fields.value(u"priceType"_s).toString();
        entrust.price = event.price;
        entrust.amount = event.amount;
        entrust.entrustTime = entrust.updated = at;
        if (fields.contains(u"freezePrice"_s)) {
            entrust.freezePrice = fields.value(u"freezePrice"_s).toInteger();
            entrust.frozen = frozenFor(entrust, m_reference.terms(entrust.interCode));
            entrust.heldBack = heldBackFor(entrust);
        }
        if (!m_entrusts->add(entrust))
            return false;
        if (own)
            m_lastSerial = entrust.serial;
        if (entrust.frozen)
            m_funds->adjust(entrust.assetId, 0, entrust.frozen);
        if (entrust.heldBack)
            m_positions->holdBack(positionKey(entrust), entrust.heldBack, entrust.openClose);
        return true;
    }
    case Kind::Sent:
        return m_entrusts->markSent(entrustKey, at);
    case Kind::Acknowledged:
        return m_entrusts->acknowledge(entrustKey, event.price, event.ref, at);
    case Kind::Rejected:
    case Kind::Cancelled: {
        const bool taken = event.kind == Kind::Rejected ? m_entrusts->reject(entrustKey, event.detail, at)
                                                        : m_entrusts->cancel(entrustKey, at, event.detail);
        if (taken)
            release(*m_entrusts->find(entrustKey));
        return taken;
    }
    case Kind::FillCorrected:
        return applyCorrection(event);
    case Kind::Fill:
        if (m_fills.contains(fillKey(event.seat, event.ref)) || !m_entrusts->fill(entrustKey, event.amount, event.price, at))
            return false;
        applyFill(event);
        return true;
    case Kind::CancelAsked:
        m_cancelRequests.remove(event.serial);
        ++m_cancelsAsked[event.serial];
        if (const EntrustRecord *e = m_entrusts->find(event.serial))
            ++m_cancelsByInstrument[e->interCode];
        return true;
    case Kind::Noted:
        return m_entrusts->note(entrustKey, event.detail, at);
    case Kind::Venue:
    case Kind::CancelRequest: // taken above
    case Kind::Seen: // the replay takes the other seat's events in here
        return true;
    case Kind::Alert: {
        Alert alert;
        alert.at = at;
        alert.severity = AlertSeverity(qBound<qint64>(0, event.amount, qint64(AlertSeverity::Error)));
        if (!AlertStore::sourceFromCode(event.ref, &alert.source))
            alert.source = AlertSource::Desk;
        alert.serial = event.serial;
        alert.text = event.detail;
        // What a replay brings back was told before the restart.
        m_alerts->add(alert, m_replaying);
        return true;
    }
    case Kind::CarryFund: {
        const FundStore::Fund *fund = m_funds->find(event.ref);
        if (!fund)
            return false;
        m_funds->adjust(event.ref, event.price - fund->balance, 0);
        return true;
    }
    case Kind::CarryPosition: {
        const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
        const PositionStore::Key key{event.ref, fields.value(u"instrument"_s).toString(),
                                     fields.value(u"investType"_s).toString(),
                                     PositionSide(firstCode(fields.value(u"side"_s).toString()))};
        // Margin on what is carried is counted at its average price, and used.
        const ReferenceData::Terms &terms = m_reference.terms(key.interCode);
        const double average = fields.value(u"average"_s).toDouble();
        const Cents margin = money::margin(terms, key.side, event.amount, money::roundCents(average));
        m_positions->carry(key, event.amount, average, margin, terms.multiplier);
        m_funds->apply(key.assetId, FundStore::Change{0, 0, margin, 0, 0});
        return true;
    }
    }
    return false;
}

void Desk::applyFill(const JournalEvent &event)
{
    const EntrustKey key(event.serial, event.seat);
    m_fills.insert(fillKey(event.seat, event.ref), {event.serial, event.amount, event.price, false});
    EntrustRecord entrust = *m_entrusts->find(key);
    // A fill is a fact, booked whatever its price; one worse than the order's
    // limit is for the operator to see.
    const bool worse = entrust.direction == Direction::Buy ? event.price > entrust.price : event.price < entrust.price;
    if (!m_replaying && event.seat.isEmpty() && priceKind(entrust.priceType) == PriceKind::Limit && worse) {
        const QString text = tr("Entrust %1 dealt %2 at %3, outside its price %4")
                                 .arg(entrust.serial)
                                 .arg(event.amount)
                                 .arg(centsText(event.price), centsText(entrust.price));
        qWarning("desk: %s", qPrintable(text));
        raise(AlertSeverity::Warning, AlertSource::Fill, entrust.serial, text);
    }
    const Booked booked = book(entrust, event.amount, event.price);
    FundStore::Change change = booked.change;
    const EntrustRecord &after = *m_entrusts->find(key);
    const Cents frozen = frozenFor(after, m_reference.terms(after.interCode));
    change.frozen = frozen - entrust.frozen;
    m_funds->apply(entrust.assetId, change);
    m_entrusts->setHeld(key, frozen, heldBackFor(after));
    refreshFloating(entrust.assetId);

    addDealRow(key, event.ref, event.amount, event.price, booked);
}

Desk::Booked Desk::book(const EntrustRecord &entrust, qint64 lots, Cents price)
{
    // lots below 0 take a fill back (the venue cancelled or corrected it).
    const ReferenceData::Terms &terms = m_reference.terms(entrust.interCode);
    const PositionStore::Key key = positionKey(entrust);
    const qint64 size = qAbs(lots);
    const qint64 sign = lots < 0 ? -1 : 1;
    const Cents value = money::value(terms, size, price);
    FundStore::Change change;
    qint64 yesterdays = 0;
    if (entrust.openClose == OpenClose::Open) {
        const Cents margin = money::margin(terms, key.side, size, price);
        change.fees = money::fee(terms.open, terms, size, price);
        m_positions->open(key, lots, price, sign * margin, terms.multiplier);
        change.usedMargin = sign * margin;
    } else {
        const PositionStore::Position *position = m_positions->find(key);
        const qint64 held = position ? position->amount : 0;
        const double average = position ? position->averagePrice : double(price);
        // Yesterday's first, unless the order names the part; a fill taken
        // back goes back to the part it would have come from.
        const qint64 fromYesterday = entrust.openClose == OpenClose::CloseToday       ? 0
                                     : entrust.openClose == OpenClose::CloseYesterday ? size
                                     : lots < 0 ? size
                                                : qMin(size, position ? position->yesterday : 0);
        const qint64 fromToday = size - fromYesterday;
        yesterdays = sign * fromYesterday;
        change.fees = money::fee(terms.close, terms, fromYesterday, price)
                      + money::fee(terms.closeToday, terms, fromToday, price);
        const Cents margin = lots > 0 ? (size >= held ? (position ? position->margin : 0)
                                                      : money::roundCents(double(position->margin) * double(size)
                                                                          / double(held)))
                                      : money::margin(terms, key.side, size, money::roundCents(average));
        change.realized = sign * money::realized(terms, key.side, size, average, price);
        change.usedMargin = -sign * margin;
        // Taken back, the lots are held back for the order again, as before the fill.
        m_positions->close(key, entrust.openClose, sign * fromYesterday, sign * fromToday, sign * margin,
                           change.realized);
    }
    change.fees *= sign;
    if (money::isFuture(terms))
        change.balance = change.realized - change.fees;
    else // cash: a buy pays, a sale receives
        change.balance = (entrust.direction == Direction::Buy ? -sign : sign) * value - change.fees;
    return {change, yesterdays};
}

void Desk::refreshFloating(const QString &assetId)
{
    double floating = 0;
    for (const PositionStore::Position &position : m_positions->positions())
        if (position.key.assetId == assetId)
            floating += position.floatingProfit();
    m_funds->setFloating(assetId, money::roundCents(floating));
}

void Desk::addDealRow(const EntrustKey &key, const QString &dealId, qint64 amount, Cents price, const Booked &booked)
{
    EntrustRecord deal = *m_entrusts->find(key);
    deal.dealNo = ++m_lastDeal;
    deal.dealId = dealId;
    deal.dealAmount = amount;
    deal.dealPrice = price;
    deal.dealFee = booked.change.fees;
    deal.dealFromYesterday = booked.fromYesterday;
    m_deals->add(deal);
}

bool Desk::applyCorrection(const JournalEvent &event)
{
    // The old fill is taken back out of the books and the new one, if any,
    // booked in its place: a row of the deal store takes the old one back
    // (its amount negative), another books the new.
    const EntrustKey key(event.serial, event.seat);
    const auto old = m_fills.find(fillKey(event.seat, event.ref));
    const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
    const QString newDealId = fields.value(u"deal"_s).toString();
    const QString cause = fields.value(u"cause"_s).toString();
    if (old == m_fills.end() || old->serial != event.serial || old->corrected
        || (event.amount > 0 && (newDealId.isEmpty() || m_fills.contains(fillKey(event.seat, newDealId)))))
        return false;
    const EntrustRecord *found = m_entrusts->find(key);
    if (!found)
        return false;
    const EntrustRecord before = *found;
    if (!m_entrusts->rebook(key, old->amount, old->price, event.amount, event.price, cause, localTime(event.at)))
        return false;
    old->corrected = true;
    const BookedFill was = *old;
    if (event.amount > 0)
        m_fills.insert(fillKey(event.seat, newDealId), {event.serial, event.amount, event.price, false});

    const Booked takenBack = book(before, -was.amount, was.price);
    const Booked again = event.amount > 0 ? book(before, event.amount, event.price) : Booked{};
    FundStore::Change change = takenBack.change;
    change.balance += again.change.balance;
    change.usedMargin += again.change.usedMargin;
    change.fees += again.change.fees;
    change.realized += again.change.realized;
    // An open order holds again for what works again; one that ended, nothing.
    const EntrustRecord &after = *m_entrusts->find(key);
    const Cents frozen = frozenFor(after, m_reference.terms(after.interCode));
    const qint64 heldBack = heldBackFor(after);
    change.frozen = frozen - before.frozen;
    m_funds->apply(after.assetId, change);
    // Booking took the old fill's lots back into what the close holds and the new one's out.
    const qint64 heldNow = isClose(before.openClose) ? before.heldBack + was.amount - event.amount : 0;
    m_positions->holdBack(positionKey(before), heldBack - heldNow, before.openClose);
    m_entrusts->setHeld(key, frozen, heldBack);
    refreshFloating(before.assetId);

    addDealRow(key, event.ref, -was.amount, was.price, takenBack);
    if (event.amount > 0)
        addDealRow(key, newDealId, event.amount, event.price, again);
    if (!m_replaying && event.seat.isEmpty()) {
        const QString text = event.amount > 0
                                 ? tr("Entrust %1: the venue corrected fill %2 from %3 at %4 to %5 at %6")
                                       .arg(event.serial)
                                       .arg(event.ref)
                                       .arg(was.amount)
                                       .arg(centsText(was.price))
                                       .arg(event.amount)
                                       .arg(centsText(event.price))
                                 : tr("Entrust %1: the venue cancelled fill %2 of %3 at %4")
                                       .arg(event.serial)
                                       .arg(event.ref)
                                       .arg(was.amount)
                                       .arg(centsText(was.price));
        qWarning("desk: %s", qPrintable(text));
        raise(AlertSeverity::Warning, AlertSource::Fill, event.serial, text);
    }
    return true;
}

QDateTime Desk::localTime(qint64 msecs)
{
    // Asking the time zone costs more than the rest of an event's replay: its
    // offset is kept for the quarter hour, the step in which zones change it.
    constexpr qint64 Quarter = 15 * 60 * 1000;
    const qint64 quarter = msecs - ((msecs % Quarter) + Quarter) % Quarter;
    if (quarter != m_offsetQuarter) {
        m_offsetQuarter = quarter;
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offsetSeconds);
}

void Desk::attachJournal(Journal *journal, const std::function<void(qint64 done, qint64 total)> &progress)
{
    m_journal = journal;
    if (!journal)
        return;
    connect(journal, &Journal::problemChanged, this, &Desk::journalProblemChanged);
    connect(journal, &Journal::problemChanged, this, &Desk::onJournalProblem);
    if (!journal->isOpen()) {
        onJournalProblem(journal->problem());
        return;
    }
    m_idPrefix = journal->meta(u"idPrefix"_s);
    m_seat = journal->meta(u"seat"_s);
    m_entrusts->setSeat(m_seat);
    m_replaying = true;
    const QList<JournalEvent> events = journal->events();
    // The other seats' events, seat by seat in seq order: each taken in
    // where the desk marked it seen, the rest after the own.
    const QList<JournalEvent> others = journal->otherSeatsEvents();
    qsizetype nextOther = 0;
    QHash<QString, qsizetype> seatNext; // by seat: its first event not yet taken
    for (qsizetype i = 0; i < others.size(); ++i)
        if (i == 0 || others.at(i).seat != others.at(i - 1).seat)
            seatNext.insert(others.at(i).seat, i);
    const auto takeOthers = [&](const QString &seat, qint64 upTo) {
        const auto at = seatNext.find(seat);
        if (at == seatNext.end())
            return;
        QList<JournalEvent> batch;
        for (qsizetype &i = *at; i < others.size() && others.at(i).seat == seat && others.at(i).seq <= upTo; ++i)
            batch.append(others.at(i));
        nextOther += batch.size();
        applyOtherSeats(batch);
    };
    const qint64 total = events.size() + others.size();
    constexpr qsizetype ProgressStep = 1024;
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (progress && i % ProgressStep == 0)
            progress(i + nextOther, total);
        const JournalEvent &event = events.at(i);
        if (event.kind == JournalEvent::Kind::Seen)
            takeOthers(event.ref, event.amount);
        else if (!apply(event))
            ignore(QT_TR_NOOP("an event"), event.serial);
    }
    QList<JournalEvent> unseen;
    for (qsizetype i = 0; i < others.size(); ++i)
        if (i >= seatNext.value(others.at(i).seat))
            unseen.append(others.at(i));
    if (progress)
        progress(total, total);
    m_replaying = false;
    // Taken in now, after the own: marked so that the next replay does the same.
    if (!unseen.isEmpty())
        applyOtherSeats(unseen);
    for (const qint64 serial : std::as_const(m_cancelRequests))
        honourCancelRequest(serial);
    connect(journal, &Journal::otherSeatsWrote, this, &Desk::applyOtherSeats);
    journal->followOtherSeats(m_otherSeqs);
    if (m_venue)
        m_venue->resume(m_idPrefix, dayOrders(), m_lastVenueSeq);
}

void Desk::whenOnDisk(std::function<void()> go, qint64 serial)
{
    if (!m_journal) {
        go();
        return;
    }
    ++m_waitingForDisk;
    m_journal->afterFlush(this, [this, go = std::move(go), serial](bool flushed) {
        --m_waitingForDisk;
        if (flushed) {
            go();
            return;
        }
        // What the disk may not keep does not go: the order ends here.
        JournalEvent refused;
        refused.kind = JournalEvent::Kind::Rejected;
        refused.serial = serial;
        refused.detail = tr("not sent: the journal could not be flushed to the disk");
        if (serial)
            record(refused, QT_TR_NOOP("a refusal"));
    });
}

int Desk::waitingForDisk() const
{
    return m_waitingForDisk;
}

Journal *Desk::journal() const
{
    return m_journal;
}

QString Desk::journalProblem() const
{
    if (!m_journal || m_journal->canWrite())
        return {};
    return m_journal->problem();
}

QList<DayOrder> Desk::dayOrders() const
{
    QHash<qint64, QStringList> dealIds;
    for (const EntrustRecord &deal : m_deals->records())
        if (isOwn(deal))
            dealIds[deal.serial].append(deal.dealId);
    QList<DayOrder> out;
    for (const EntrustRecord &e : m_entrusts->records()) {
        if (!isOwn(e))
            continue; // another seat's venue session's
        if (e.reportTime.isNull() && e.status == EntrustStatus::Rejected)
            continue; // refused by the desk: no venue heard of it
        DayOrder day;
        day.serial = e.serial;
        day.clientId = e.clientId;
        day.order = e.order();
        day.status = e.status;
        day.confirmNo = e.confirmNo;
        day.dealt = e.dealtAmount;
        day.fills = e.dealCount;
        day.dealIds = dealIds.value(e.serial);
        day.cancelsAsked = m_cancelsAsked.value(e.serial);
        out.append(day);
    }
    return out;
}

void Desk::onQuoted(const Quote &quote)
{
    m_quotes->apply(quote);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_bars->onQuoted(quote, now);
    if (m_staleAfter > 0) {
        m_quoteAt.insert(quote.interCode, now);
        m_staleTold.remove(quote.interCode);
    }
    m_positions->setLast(quote.interCode, quote.last);
    QSet<QString> units;
    for (const PositionStore::Position &position : m_positions->positions())
        if (position.key.interCode == quote.interCode && position.amount != 0)
            units.insert(position.key.assetId);
    for (const QString &assetId : std::as_const(units))
        refreshFloating(assetId);
}

void Desk::release(const EntrustRecord &entrust)
{
    if (entrust.frozen)
        m_funds->adjust(entrust.assetId, 0, -entrust.frozen);
    if (entrust.heldBack)
        m_positions->holdBack(positionKey(entrust), -entrust.heldBack, entrust.openClose);
    if (entrust.frozen || entrust.heldBack)
        m_entrusts->setHeld({entrust.serial, entrust.seat}, 0, 0);
}

void Desk::ignore(const char *what, qint64 serial)
{
    ++m_ignored;
    if (m_replaying)
        return;
    qWarning("desk: ignored %s for entrust %lld", what, serial);
    raise(AlertSeverity::Warning, AlertSource::Report, serial,
          tr("Not taken: %1 for entrust %2").arg(tr(what)).arg(serial));
}

} // namespace desk
