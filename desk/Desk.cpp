/*
 * Keeps the trading desk's books by turning orders, venue answers and carried balances into
 * journal events and applying each event to the entrust, deal, position, fund and quote stores.
 * send and cancel append their events to the journal first and apply them, then reach the venue
 * only once the journal has flushed. Venue signals go through record, which appends an event and
 * then applies it. attachJournal replays the stored events through the same apply with m_replaying
 * set, which silences warnings and attention signals, and then resumes the venue. Funds frozen by
 * buys and positions held back by closes are tracked on each entrust and released when it ends.
 */
#include "Desk.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// The side comes from the direction together with open or close, so a close is matched against the
// position that the opposite open built.
PositionStore::Key positionKey(const EntrustRecord &e)
{
    return {e.assetId, e.interCode, e.investType, positionSide(e.direction, e.openClose)};
}

PositionStore::Key positionKey(const Order &order)
{
    return {order.assetId, order.interCode, order.investType, positionSide(order.direction, order.openClose)};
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
{
    // Without a venue the desk still checks and replays, but send rejects every order it books.
    if (!venue)
        return;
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

int Desk::ignoredAnswers() const
{
    return m_ignored;
}

// Runs the checks in the order send meets them: journal state, the order against the reference
// data and the current quote, then funds and positions. It returns the first problem's text, or an
// empty string.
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

// On a buy it fills freezePrice with the price that funds are frozen at. A market-type buy is
// priced at the limit-up: buying 3 with a limit-up of 1250 cents needs 3750 available. A close
// must not exceed the available amount of its position.
QString Desk::bookProblem(const Order &order, Cents *freezePrice) const
{
    *freezePrice = 0;
    if (order.direction == Direction::Buy) {
        Cents price = order.price;
        if (!isPriced(*priceKind(order.priceType))) {
            const Quote *quote = m_quotes->find(order.interCode);
            if (!quote)
                return tr("no quote for %1 yet").arg(order.interCode);
            if (quote->limitUp <= 0)
                return tr("the limits of %1 are not known yet: a market-type buy cannot be priced")
                    .arg(order.interCode);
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

// Returns the new serial, or 0 when the journal cannot take the events. Even an order refused by
// the books, or one with no venue, gets a serial and a Rejected row.
qint64 Desk::send(const Order &order)
{
    if (m_journal && !m_journal->canWrite())
        return 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 serial = m_lastSerial + 1;
    // What the venue will refuse holds nothing; the limits are the venue's to check.
    const bool valid = orderProblem(order, m_reference).isEmpty();
    Cents freezePrice = 0;
    QString cause = valid ? bookProblem(order, &freezePrice) : QString();
    if (cause.isEmpty() && !m_venue)
        cause = tr("no venue to send to");
    const bool sending = cause.isEmpty();

    const ReferenceData::Instrument *instrument = m_reference.instrument(order.interCode);
    // Market and code come from the reference data when the instrument is known there, otherwise
    // from the order itself.
    QJsonObject fields{{u"product"_s, order.productId},
                       {u"asset"_s, order.assetId},
                       {u"instrument"_s, order.interCode},
                       {u"market"_s, instrument ? instrument->marketNo : order.marketNo},
                       {u"code"_s, instrument ? instrument->code : order.stockCode},
                       {u"direction"_s, codeText(order.direction)},
                       {u"openClose"_s, codeText(order.openClose)},
                       {u"investType"_s, order.investType},
                       {u"priceType"_s, order.priceType}};
    // The presence of freezePrice is what apply reads to freeze funds and hold back positions, so
    // only an order that passes and is sent holds anything.
    if (valid && sending)
        fields.insert(u"freezePrice"_s, freezePrice);
    JournalEvent taken;
    taken.at = now;
    taken.kind = JournalEvent::Kind::Order;
    taken.serial = serial;
    taken.amount = order.amount;
    taken.price = order.price;
    taken.ref = m_idPrefix.isEmpty() ? QString() : clientOrderId(m_idPrefix, serial);
    taken.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
    JournalEvent next;
    next.at = now;
    next.serial = serial;
    next.kind = sending ? JournalEvent::Kind::Sent : JournalEvent::Kind::Rejected;
    next.detail = cause;
    // When the journal refuses the pair, nothing is applied and 0 is returned, so the books take
    // no order that the journal lacks.
    if (m_journal && !m_journal->append({taken, next}, false))
        return 0;
    apply(taken);
    apply(next);
    // The serial is passed so that a failed flush records this order as Rejected instead of
    // submitting it.
    if (sending)
        whenOnDisk(
            [this, serial, order] {
                if (m_venue)
                    m_venue->submit(serial, order);
            },
            serial);
    return serial;
}

// Refuses an unknown entrust, one whose status cannot be withdrawn, or a desk without a venue.
// Passing serial 0 to whenOnDisk means a failed flush records nothing, and the entrust keeps its
// state.
bool Desk::cancel(qint64 serial)
{
    const EntrustRecord *entrust = m_entrusts->find(serial);
    if (!entrust || !canWithdraw(entrust->status) || !m_venue)
        return false;
    if (m_journal) {
        JournalEvent asked;
        asked.at = QDateTime::currentMSecsSinceEpoch();
        asked.kind = JournalEvent::Kind::CancelAsked;
        asked.serial = serial;
        if (!m_journal->append({asked}, false))
            return false;
        // The count of cancels asked goes into dayOrders for the venue's resume.
        apply(asked);
    }
    whenOnDisk(
        [this, serial] {
            if (m_venue)
                m_venue->cancel(serial);
        },
        0);
    return true;
}

bool Desk::query(qint64 serial)
{
    const EntrustRecord *entrust = m_entrusts->find(serial);
    // Only an entrust that the venue has reported and that has not ended can be queried.
    return entrust && !isFinal(entrust->status) && entrust->reportTime.isValid() && m_venue && m_venue->query(serial);
}

// Turns a venue status into a journal event. Statuses the desk sets itself, or that fills produce,
// are counted as ignored and not journaled.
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
        ignore("an entrust update", update.serial); // the desk's own states, or the fills'
        return;
    }
    record(event, "an entrust update");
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
    record(event, "a fill");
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
    record(event, "a fill correction");
}

void Desk::onNoted(qint64 serial, const QString &text, qint64 venueSeq)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Noted;
    event.serial = serial;
    event.detail = text;
    event.venueSeq = venueSeq;
    record(event, "a note");
    if (!m_replaying)
        Q_EMIT attention(tr("Entrust %1: %2").arg(serial).arg(event.detail));
}

void Desk::onVenueRunning(bool running)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Venue;
    event.amount = running ? 1 : 0;
    event.ref = m_venue ? m_venue->name() : QString();
    event.detail = m_venue ? m_venue->stateDetail() : QString();
    record(event, "a venue state");
}

// Stamps the event with its time of receipt, not the venue's. The event is applied whether or not
// the journal is open; one that does not fit the books is counted as ignored.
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

// Returns false when an event does not fit the books: a duplicate order serial, an unknown
// entrust, a repeated deal id or an unknown fund. It also raises m_lastVenueSeq to the highest
// venue sequence seen, including during replay.
bool Desk::apply(const JournalEvent &event)
{
    using Kind = JournalEvent::Kind;
    const QDateTime at = localTime(event.at);
    m_lastVenueSeq = qMax(m_lastVenueSeq, event.venueSeq);
    switch (event.kind) {
    // The order is rebuilt from the JSON detail that send wrote, so live sends and replays build
    // the same record.
    case Kind::Order: {
        const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
        EntrustRecord entrust;
        entrust.serial = event.serial;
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
        // A buy with freezePrice 500 for 10 freezes 5000 cents. A close holds back its whole
        // amount, and a sell that opens holds nothing.
        if (fields.contains(u"freezePrice"_s)) {
            entrust.freezePrice = fields.value(u"freezePrice"_s).toInteger();
            entrust.frozen = entrust.freezePrice * entrust.amount;
            entrust.heldBack = entrust.openClose == OpenClose::Close ? entrust.amount : 0;
        }
        if (!m_entrusts->add(entrust))
            return false;
        // The next send numbers its order m_lastSerial + 1, which still holds after a replay.
        m_lastSerial = entrust.serial;
        if (entrust.frozen)
            m_funds->adjust(entrust.assetId, 0, entrust.frozen);
        if (entrust.heldBack)
            m_positions->holdBack(positionKey(entrust), entrust.heldBack);
        return true;
    }
    case Kind::Sent:
        return m_entrusts->markSent(event.serial, at);
    case Kind::Acknowledged:
        return m_entrusts->acknowledge(event.serial, event.price, event.ref, at);
    case Kind::Rejected:
    case Kind::Cancelled: {
        const bool taken = event.kind == Kind::Rejected ? m_entrusts->reject(event.serial, event.detail, at)
                                                        : m_entrusts->cancel(event.serial, at, event.detail);
        // A rejected or cancelled entrust frees whatever it still held.
        if (taken)
            release(*m_entrusts->find(event.serial));
        return taken;
    }
    case Kind::FillCorrected:
        return applyCorrection(event);
    case Kind::Fill:
        // A deal id already booked is refused, so a repeated fill books only once.
        if (m_fills.contains(event.ref) || !m_entrusts->fill(event.serial, event.amount, event.price, at))
            return false;
        applyFill(event);
        return true;
    case Kind::CancelAsked:
        ++m_cancelsAsked[event.serial];
        return true;
    case Kind::Noted:
        return m_entrusts->note(event.serial, event.detail, at);
    case Kind::Venue:
        return true;
    case Kind::CarryFund: {
        const FundStore::Fund *fund = m_funds->find(event.ref);
        if (!fund)
            return false;
        // Sets the balance to the carried value by adjusting by the difference: a balance of 1000
        // carried at 1500 is raised by 500.
        m_funds->adjust(event.ref, event.price - fund->balance, 0);
        return true;
    }
    case Kind::CarryPosition: {
        const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
        // The asset comes from ref; the instrument, invest type and side come from the JSON
        // detail.
        const PositionStore::Key key{event.ref, fields.value(u"instrument"_s).toString(),
                                     fields.value(u"investType"_s).toString(),
                                     PositionSide(firstCode(fields.value(u"side"_s).toString()))};
        m_positions->carry(key, event.amount, fields.value(u"average"_s).toDouble());
        return true;
    }
    }
    return false;
}

// Books one fill under its deal id, moves cash and positions, adds a deal row, and releases what
// the entrust still holds if the fill ended it.
void Desk::applyFill(const JournalEvent &event)
{
    m_fills.insert(event.ref, {event.serial, event.amount, event.price, false});
    EntrustRecord entrust = *m_entrusts->find(event.serial);
    // A fill is a fact, booked whatever its price; one worse than the order's
    // limit is for the operator to see.
    const bool worse = entrust.direction == Direction::Buy ? event.price > entrust.price : event.price < entrust.price;
    if (!m_replaying && priceKind(entrust.priceType) == PriceKind::Limit && worse) {
        const QString text = tr("Entrust %1 dealt %2 at %3, outside its price %4")
                                 .arg(entrust.serial)
                                 .arg(event.amount)
                                 .arg(centsText(event.price), centsText(entrust.price));
        qWarning("desk: %s", qPrintable(text));
        Q_EMIT attention(text);
    }
    const Cents balance = event.amount * event.price;
    if (entrust.direction == Direction::Buy) {
        // The unfreeze is capped at what is still frozen. With freezePrice 1250, a fill of 4 at
        // 1200 unfreezes 5000 and charges 4800, so the other 200 is freed.
        const Cents unfrozen = qMin(entrust.frozen, event.amount * entrust.freezePrice);
        entrust.frozen -= unfrozen;
        m_funds->adjust(entrust.assetId, -balance, -unfrozen);
    } else {
        m_funds->adjust(entrust.assetId, balance, 0);
    }
    if (entrust.openClose == OpenClose::Open) {
        m_positions->open(positionKey(entrust), event.amount, event.price);
    } else {
        m_positions->close(positionKey(entrust), event.amount);
        // A close's hold shrinks by what it has dealt.
        entrust.heldBack -= event.amount;
    }
    m_entrusts->setHeld(entrust.serial, entrust.frozen, entrust.heldBack);

    addDealRow(event.serial, event.ref, event.amount, event.price);
    // The entrust is fetched again because fill has moved its status and setHeld its holdings, so
    // release sees the current amounts.
    const EntrustRecord &after = *m_entrusts->find(event.serial);
    if (isFinal(after.status))
        release(after);
}

// Copies the entrust's fields into a deal row and numbers it with the next value of m_lastDeal.
void Desk::addDealRow(qint64 serial, const QString &dealId, qint64 amount, Cents price)
{
    EntrustRecord deal = *m_entrusts->find(serial);
    deal.dealNo = ++m_lastDeal;
    deal.dealId = dealId;
    deal.dealAmount = amount;
    deal.dealPrice = price;
    m_deals->add(deal);
}

bool Desk::applyCorrection(const JournalEvent &event)
{
    // The old fill is taken back out of the books and the new one, if any,
    // booked in its place: a row of the deal store takes the old one back
    // (its amount negative), another books the new.
    const auto old = m_fills.find(event.ref);
    const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
    const QString newDealId = fields.value(u"deal"_s).toString();
    const QString cause = fields.value(u"cause"_s).toString();
    // Refuses an unknown old deal, one booked on another entrust or already corrected, or a
    // replacement with an empty or already-booked deal id. An amount of 0 cancels the fill
    // outright.
    if (old == m_fills.end() || old->serial != event.serial || old->corrected
        || (event.amount > 0 && (newDealId.isEmpty() || m_fills.contains(newDealId))))
        return false;
    const EntrustRecord before = *m_entrusts->find(event.serial);
    if (!m_entrusts->rebook(event.serial, old->amount, old->price, event.amount, event.price, cause, localTime(event.at)))
        return false;
    old->corrected = true;
    const BookedFill was = *old;
    if (event.amount > 0)
        m_fills.insert(newDealId, {event.serial, event.amount, event.price, false});

    // The cash difference between the new fill and the old: changing 10 at 500 into 8 at 510 gives
    // 4080 - 5000 = -920, so a buy gets 920 back.
    const Cents cash = event.amount * event.price - was.amount * was.price;
    m_funds->adjust(before.assetId, before.direction == Direction::Buy ? -cash : cash, 0);
    const PositionStore::Key key = positionKey(before);
    if (before.openClose == OpenClose::Open) {
        // The old open is undone by opening its negative amount at its old price.
        m_positions->open(key, -was.amount, was.price);
        if (event.amount > 0)
            m_positions->open(key, event.amount, event.price);
    } else {
        // What the close no longer took is the holder's again.
        m_positions->close(key, event.amount - was.amount);
        m_positions->holdBack(key, event.amount - was.amount);
    }
    // An open order holds again for what works again; one that ended, nothing.
    const EntrustRecord &after = *m_entrusts->find(event.serial);
    const bool open = !isFinal(after.status);
    // The holds are recomputed from what remains. With 5 remaining and freezePrice 500 the frozen
    // amount is 2500, and the stores are moved by the difference from the amounts held before.
    const Cents frozen = open ? after.remaining() * after.freezePrice : 0;
    const qint64 heldBack = open && after.openClose == OpenClose::Close ? after.remaining() : 0;
    m_funds->adjust(after.assetId, 0, frozen - before.frozen);
    m_positions->holdBack(key, heldBack - before.heldBack);
    m_entrusts->setHeld(after.serial, frozen, heldBack);

    // A negative row under the old deal id takes the old fill back out of the deal store.
    addDealRow(event.serial, event.ref, -was.amount, was.price);
    if (event.amount > 0)
        addDealRow(event.serial, newDealId, event.amount, event.price);
    if (!m_replaying) {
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
        Q_EMIT attention(text);
    }
    return true;
}

QDateTime Desk::localTime(qint64 msecs)
{
    // Asking the time zone costs more than the rest of an event's replay: its
    // offset is kept for the quarter hour, the step in which zones change it.
    constexpr qint64 Quarter = 15 * 60 * 1000;
    // Floors to the quarter hour, negative times included: for -1 the remainder works out to
    // Quarter - 1, so the floor is -Quarter; for 1000000 it is 900000.
    const qint64 quarter = msecs - ((msecs % Quarter) + Quarter) % Quarter;
    if (quarter != m_offsetQuarter) {
        m_offsetQuarter = quarter;
        // The offset found for the first time seen in a quarter is reused for every later event in
        // that quarter.
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offsetSeconds);
}

// Replays every stored event before the venue resumes, and counts the ones that do not fit as
// ignored. The id prefix comes from the journal's metadata, so replayed and new client ids share
// it.
void Desk::attachJournal(Journal *journal)
{
    m_journal = journal;
    if (!journal)
        return;
    connect(journal, &Journal::problemChanged, this, &Desk::journalProblemChanged);
    if (!journal->isOpen())
        return;
    m_idPrefix = journal->meta(u"idPrefix"_s);
    m_replaying = true;
    for (const JournalEvent &event : journal->events())
        if (!apply(event))
            ignore("an event", event.serial);
    m_replaying = false;
    if (m_venue)
        m_venue->resume(m_idPrefix, dayOrders(), m_lastVenueSeq);
}

void Desk::whenOnDisk(std::function<void()> go, qint64 serial)
{
    // Without a journal there is nothing to wait for, so the action runs at once.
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
        // Serial 0, the value cancels pass, records nothing on a failed flush.
        if (serial)
            record(refused, "a refusal");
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

// Rebuilds the day's orders for the venue's resume. Deal ids are gathered from the deal rows, so a
// corrected fill's old id appears on both its booking row and its reversing row.
QList<DayOrder> Desk::dayOrders() const
{
    QHash<qint64, QStringList> dealIds;
    for (const EntrustRecord &deal : m_deals->records())
        dealIds[deal.serial].append(deal.dealId);
    QList<DayOrder> out;
    for (const EntrustRecord &e : m_entrusts->records()) {
        if (e.reportTime.isNull() && e.status == EntrustStatus::Rejected)
            continue; // refused by the desk: no venue heard of it
        DayOrder day;
        day.serial = e.serial;
        day.clientId = e.clientId;
        day.order.productId = e.productId;
        day.order.assetId = e.assetId;
        day.order.interCode = e.interCode;
        day.order.marketNo = e.marketNo;
        day.order.stockCode = e.stockCode;
        day.order.investType = e.investType;
        day.order.direction = e.direction;
        day.order.openClose = e.openClose;
        day.order.amount = e.amount;
        day.order.priceType = e.priceType;
        day.order.price = e.price;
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

// The quote also gives positions their last price.
void Desk::onQuoted(const Quote &quote)
{
    m_quotes->apply(quote);
    m_positions->setLast(quote.interCode, quote.last);
}

// Gives back the funds and positions the entrust still holds and zeroes its holdings. It touches a
// store only where an amount is held.
void Desk::release(const EntrustRecord &entrust)
{
    if (entrust.frozen)
        m_funds->adjust(entrust.assetId, 0, -entrust.frozen);
    if (entrust.heldBack)
        m_positions->holdBack(positionKey(entrust), -entrust.heldBack);
    if (entrust.frozen || entrust.heldBack)
        m_entrusts->setHeld(entrust.serial, 0, 0);
}

// Counts the event during replay too, but warns only when live.
void Desk::ignore(const char *what, qint64 serial)
{
    ++m_ignored;
    if (!m_replaying)
        qWarning("desk: ignored %s for entrust %lld", what, serial);
}

} // namespace desk
