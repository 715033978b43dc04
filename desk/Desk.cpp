#include "Desk.h"

#include <QDateTime>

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
{
    if (!venue)
        return;
    connect(venue, &Venue::entrustUpdated, this, &Desk::onEntrustUpdated);
    connect(venue, &Venue::dealt, this, &Desk::onDealt);
    connect(venue, &Venue::quoted, this, &Desk::onQuoted);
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

int Desk::ignoredAnswers() const
{
    return m_ignored;
}

QString Desk::check(const Order &order) const
{
    const QString cause = orderProblem(order, m_reference, m_quotes->find(order.interCode));
    if (!cause.isEmpty())
        return cause;
    Cents freezePrice = 0;
    return bookProblem(order, &freezePrice);
}

QString Desk::bookProblem(const Order &order, Cents *freezePrice) const
{
    *freezePrice = 0;
    if (order.direction == Direction::Buy) {
        Cents price = order.price;
        if (!isPriced(*priceKind(order.priceType))) {
            const Quote *quote = m_quotes->find(order.interCode);
            if (!quote)
                return tr("no quote for %1 yet").arg(order.interCode);
            price = quote->limitUp;
        }
        const FundStore::Fund *fund = m_funds->find(order.assetId);
        const Cents available = fund ? fund->available() : 0;
        if (price * order.amount > available)
            return tr("not enough funds: %1 needed, %2 available")
                .arg(centsText(price * order.amount), centsText(available));
        *freezePrice = price;
    }
    if (order.openClose == OpenClose::Close) {
        const PositionStore::Key key = positionKey(order);
        const PositionStore::Position *position = m_positions->find(key);
        const qint64 available = position ? position->available : 0;
        if (order.amount > available)
            return (key.side == PositionSide::Long ? tr("not enough long position to close: %1 available")
                                                   : tr("not enough short position to close: %1 available"))
                .arg(available);
    }
    return {};
}

qint64 Desk::send(const Order &order)
{
    const QDateTime now = QDateTime::currentDateTime();
    EntrustRecord entrust;
    entrust.serial = ++m_lastSerial;
    entrust.productId = order.productId;
    entrust.assetId = order.assetId;
    entrust.interCode = order.interCode;
    const ReferenceData::Instrument *instrument = m_reference.instrument(order.interCode);
    entrust.marketNo = instrument ? instrument->marketNo : order.marketNo;
    entrust.stockCode = instrument ? instrument->code : order.stockCode;
    entrust.direction = order.direction;
    entrust.openClose = order.openClose;
    entrust.investType = order.investType;
    entrust.priceType = order.priceType;
    entrust.price = order.price;
    entrust.amount = order.amount;
    entrust.entrustTime = entrust.updated = now;

    // What the venue will refuse holds nothing; the limits are the venue's to check.
    const bool valid = orderProblem(order, m_reference).isEmpty();
    Cents freezePrice = 0;
    QString cause = valid ? bookProblem(order, &freezePrice) : QString();
    if (cause.isEmpty() && !m_venue)
        cause = tr("no venue to send to");
    if (valid && cause.isEmpty()) {
        entrust.freezePrice = freezePrice;
        entrust.frozen = freezePrice * order.amount;
        entrust.heldBack = order.openClose == OpenClose::Close ? order.amount : 0;
    }
    m_entrusts->add(entrust);
    if (!cause.isEmpty()) {
        m_entrusts->reject(entrust.serial, cause, now);
        return entrust.serial;
    }
    if (entrust.frozen)
        m_funds->adjust(entrust.assetId, 0, entrust.frozen);
    if (entrust.heldBack)
        m_positions->holdBack(positionKey(entrust), entrust.heldBack);
    m_entrusts->markSent(entrust.serial, now);
    m_venue->submit(entrust.serial, order);
    return entrust.serial;
}

bool Desk::cancel(qint64 serial)
{
    const EntrustRecord *entrust = m_entrusts->find(serial);
    if (!entrust || !canWithdraw(entrust->status) || !m_venue)
        return false;
    m_venue->cancel(serial);
    return true;
}

void Desk::onEntrustUpdated(const EntrustUpdate &update)
{
    const QDateTime now = QDateTime::currentDateTime();
    bool taken = false;
    switch (update.status) {
    case EntrustStatus::Reported:
        taken = m_entrusts->acknowledge(update.serial, update.price, update.confirmNo, now);
        break;
    case EntrustStatus::Rejected:
        taken = m_entrusts->reject(update.serial, update.revokeCause, now);
        break;
    case EntrustStatus::Cancelled:
    case EntrustStatus::PartCancelled:
        taken = m_entrusts->cancel(update.serial, now);
        break;
    case EntrustStatus::Unreported:
    case EntrustStatus::PartDealt:
    case EntrustStatus::Dealt:
        break; // the desk's own states, or the fills'
    }
    if (!taken) {
        ignore("an entrust update", update.serial);
        return;
    }
    const EntrustRecord entrust = *m_entrusts->find(update.serial);
    if (isFinal(entrust.status))
        release(entrust);
}

void Desk::onDealt(const Fill &fill)
{
    if (m_dealIds.contains(fill.dealId)) {
        ignore("a fill already taken", fill.serial);
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    if (!m_entrusts->fill(fill.serial, fill.amount, fill.price, now)) {
        ignore("a fill", fill.serial);
        return;
    }
    m_dealIds.insert(fill.dealId);
    EntrustRecord entrust = *m_entrusts->find(fill.serial);
    const Cents balance = fill.amount * fill.price;
    if (entrust.direction == Direction::Buy) {
        const Cents unfrozen = qMin(entrust.frozen, fill.amount * entrust.freezePrice);
        entrust.frozen -= unfrozen;
        m_funds->adjust(entrust.assetId, -balance, -unfrozen);
    } else {
        m_funds->adjust(entrust.assetId, balance, 0);
    }
    if (entrust.openClose == OpenClose::Open) {
        m_positions->open(positionKey(entrust), fill.amount, fill.price);
    } else {
        m_positions->close(positionKey(entrust), fill.amount);
        entrust.heldBack -= fill.amount;
    }
    m_entrusts->setHeld(entrust.serial, entrust.frozen, entrust.heldBack);

    EntrustRecord deal = *m_entrusts->find(fill.serial);
    deal.dealNo = ++m_lastDeal;
    deal.dealId = fill.dealId;
    deal.dealAmount = fill.amount;
    deal.dealPrice = fill.price;
    m_deals->add(deal);

    if (isFinal(deal.status))
        release(deal);
}

void Desk::onQuoted(const Quote &quote)
{
    m_quotes->apply(quote);
    m_positions->setLast(quote.interCode, quote.last);
}

void Desk::release(const EntrustRecord &entrust)
{
    if (entrust.frozen)
        m_funds->adjust(entrust.assetId, 0, -entrust.frozen);
    if (entrust.heldBack)
        m_positions->holdBack(positionKey(entrust), -entrust.heldBack);
    if (entrust.frozen || entrust.heldBack)
        m_entrusts->setHeld(entrust.serial, 0, 0);
}

void Desk::ignore(const char *what, qint64 serial)
{
    ++m_ignored;
    qWarning("desk: ignored %s for entrust %lld", what, serial);
}

} // namespace desk
