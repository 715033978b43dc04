/*
 * Replays journal events into the desk's stores, all children of Books: entrusts, deals,
 * positions, funds, quotes, alerts and bars. apply takes one event and returns whether it was
 * taken, plus effects (alerts to show or raise, cancels to honour) for the caller to act on;
 * replay runs the own journal in order and weaves in other seats' events at each Seen marker. A
 * fill goes through the entrust store, a per-position ledger that yields the holding and a funds
 * change, then settle, which restates the position, recomputes what the entrust still freezes and
 * holds back, and refreshes floating profit. m_fills keeps every fill key taken, so duplicates and
 * corrections can be checked.
 */
#include "desk/books/Books.h"

#include "desk/model/Money.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

using Kind = JournalEvent::Kind;

PositionStore::Key positionKey(const EntrustRecord &e)
{
    return {e.assetId, e.interCode, e.investType, positionSide(e.direction, e.openClose)};
}

// What an entrust holds while it works, and once ended for the trades the
// venue counted and the desk still awaits: funds for what it may still deal,
// and for a close the position it may still take.
qint64 stillToDeal(const EntrustRecord &e)
{
    // A working entrust holds for remaining(); a final one only for awaited(), so a final entrust
    // with nothing awaited holds nothing.
    return isFinal(e.status) ? e.awaited() : e.remaining();
}

Cents frozenFor(const EntrustRecord &e, const ReferenceData::Terms &terms)
{
    // Nothing is frozen without a freeze price or with nothing left to deal; otherwise
    // money::freeze prices the lots still to deal at the freeze price.
    return !e.freezePrice || !stillToDeal(e)
               ? 0
               : money::freeze(terms, e.direction, e.openClose, stillToDeal(e), e.freezePrice);
}

qint64 heldBackFor(const EntrustRecord &e)
{
    // Only a close holds back position; an open holds none.
    return isClose(e.openClose) ? stillToDeal(e) : 0;
}

// Where a fill is kept among those taken: deal ids are each venue's own, so
// another seat's venue may give one this seat's has given.
QString fillKey(const QString &seat, const QString &dealId)
{
    // Own fills, with an empty seat, keep the bare deal id; for seat B and deal 77 the key is B, a
    // unit separator, then 77, so equal ids from two venues stay apart.
    return seat.isEmpty() ? dealId : seat + u'\x1f' + dealId;
}

// A one-character code as its enum value; 0 for none.
char16_t firstCode(const QString &code)
{
    // Only the first character counts; an empty code gives 0.
    return code.isEmpty() ? 0 : code.front().unicode();
}

// Another seat's events of these kinds are that seat's own: its venue, its
// alerts, its carried day, its cancels and marks.
bool isSeatsOwn(Kind kind)
{
    // For another seat, apply takes these in as done and changes nothing.
    return kind == Kind::Venue || kind == Kind::Alert || kind == Kind::CarryFund || kind == Kind::CarryPosition
           || kind == Kind::CancelAsked || kind == Kind::Noted || kind == Kind::Seen || kind == Kind::Halt;
}

} // namespace

// Each store has Books as its QObject parent; funds are built from the reference asset units and
// the opening balance, quotes from the reference instruments.
Books::Books(const ReferenceData &reference, Cents balance, QObject *parent)
    : QObject(parent)
    , m_reference(reference)
    , m_entrusts(new EntrustStore(this))
    , m_deals(new DealStore(this))
    , m_positions(new PositionStore(this))
    , m_funds(new FundStore(reference.assetUnits, balance, this))
    , m_quotes(new QuoteStore(reference.instruments, this))
    , m_alerts(new AlertStore(this))
    , m_bars(new BarStore(this))
{
}

Books::~Books() = default;

const ReferenceData &Books::reference() const
{
    return m_reference;
}

EntrustStore *Books::entrusts() const
{
    return m_entrusts;
}

DealStore *Books::deals() const
{
    return m_deals;
}

PositionStore *Books::positions() const
{
    return m_positions;
}

FundStore *Books::funds() const
{
    return m_funds;
}

QuoteStore *Books::quotes() const
{
    return m_quotes;
}

AlertStore *Books::alerts() const
{
    return m_alerts;
}

BarStore *Books::bars() const
{
    return m_bars;
}

void Books::setSeat(const QString &seat)
{
    // The entrust store is told too; own orders are stamped with this seat, and a cancel request
    // from another seat must name it.
    m_seat = seat;
    m_entrusts->setSeat(seat);
}

QString Books::seat() const
{
    return m_seat;
}

bool Books::isOwn(const EntrustRecord &entrust) const
{
    return entrust.seat == m_seat;
}

qint64 Books::lastSerial() const
{
    return m_lastSerial;
}

qint64 Books::lastVenueSeq() const
{
    return m_lastVenueSeq;
}

int Books::cancelsAsked(qint64 serial) const
{
    // 0 for a serial never asked to cancel; cancelsOf gives 0 likewise for an unknown instrument.
    return m_cancelsAsked.value(serial);
}

int Books::cancelsOf(const QString &interCode) const
{
    return m_cancelsByInstrument.value(interCode);
}

const QSet<qint64> &Books::cancelRequests() const
{
    return m_cancelRequests;
}

bool Books::halted() const
{
    return m_halted;
}

Books::Applied Books::apply(const JournalEvent &event)
{
    Applied applied;
    const QDateTime at = localTime(event.at);
    // An empty seat marks this desk's own event.
    const bool own = event.seat.isEmpty();
    const EntrustKey entrustKey(event.serial, event.seat);
    // Handled before the seat filter below and taken in every case, so it never counts as not
    // taken.
    if (event.kind == Kind::CancelRequest) {
        // Another seat asks this one: honoured once the replay is over, or now.
        if (!own && event.ref == m_seat && m_entrusts->find(event.serial)) {
            m_cancelRequests.insert(event.serial);
            applied.effects.append(
                {Effect::Kind::HonourCancel, AlertSeverity::Info, AlertSource::Desk, event.serial, {}});
        }
        applied.taken = true;
        return applied;
    }
    // Own events move the venue sequence forward only, so an older event replayed later leaves the
    // highest one seen.
    if (own)
        m_lastVenueSeq = qMax(m_lastVenueSeq, event.venueSeq);
    else if (isSeatsOwn(event.kind)) {
        applied.taken = true;
        return applied;
    }
    switch (event.kind) {
    case Kind::Order:
        applied.taken = applyOrder(event, at);
        break;
    case Kind::Sent:
        applied.taken = m_entrusts->markSent(entrustKey, at);
        break;
    case Kind::Acknowledged:
        applied.taken = m_entrusts->acknowledge(entrustKey, event.price, event.ref, at);
        break;
    case Kind::Rejected:
    case Kind::Cancelled:
    {
        // Amount: what the venue counted dealt, when it said.
        const EntrustRecord *before = m_entrusts->find(entrustKey);
        const EntrustRecord was = before ? *before : EntrustRecord{};
        applied.taken = event.kind == Kind::Rejected ? m_entrusts->reject(entrustKey, event.detail, at, event.amount)
                                                     : m_entrusts->cancel(entrustKey, at, event.detail, event.amount);
        // Only when taken does the freeze change from rehold reach the funds of the entrust's
        // asset unit.
        if (applied.taken)
            m_funds->adjust(was.assetId, 0, rehold(was));
        break;
    }
    case Kind::FillCorrected:
        applied.taken = applyCorrection(event, &applied.effects);
        break;
    case Kind::Fill:
        applied.taken = applyFill(event, at, &applied.effects);
        break;
    case Kind::CancelAsked:
        // The pending request is answered now, so it leaves the set; asks are counted per serial,
        // and per instrument only when the entrust is known.
        m_cancelRequests.remove(event.serial);
        ++m_cancelsAsked[event.serial];
        if (const EntrustRecord *e = m_entrusts->find(event.serial))
            ++m_cancelsByInstrument[e->interCode];
        applied.taken = true;
        break;
    case Kind::Noted:
        applied.taken = m_entrusts->note(entrustKey, event.detail, at);
        break;
    case Kind::Venue:
    case Kind::CancelRequest: // taken above
    case Kind::Seen:          // the replay takes the other seat's events in here
        applied.taken = true;
        break;
    case Kind::Alert: {
        Alert alert;
        alert.at = at;
        // The amount is clamped to 0..2: 5 gives Error and -1 gives Info, which also keeps
        // severityText's table index in range.
        alert.severity = AlertSeverity(qBound<qint64>(0, event.amount, qint64(AlertSeverity::Error)));
        if (!AlertStore::sourceFromCode(event.ref, &alert.source))
            alert.source = AlertSource::Desk;
        alert.serial = event.serial;
        alert.text = event.detail;
        // Read once told: what a replay brings back was told before the restart.
        m_alerts->add(alert, true);
        applied.effects.append({Effect::Kind::Show, alert.severity, alert.source, alert.serial, alert.text});
        applied.taken = true;
        break;
    }
    case Kind::CarryFund:
        // Taken only for a known asset unit; the balance is moved by the gap between the carried
        // figure in price and the current balance, e.g. 10000 carried over 9000 passes 1000.
        if (const FundStore::Fund *fund = m_funds->find(event.ref)) {
            m_funds->adjust(event.ref, event.price - fund->balance, 0);
            applied.taken = true;
        }
        break;
    case Kind::CarryPosition:
        applied.taken = applyCarriedPosition(event);
        break;
    case Kind::Halt:
        // Any nonzero amount halts; 0 lifts the halt.
        m_halted = event.amount != 0;
        applied.taken = true;
        break;
    }
    return applied;
}

bool Books::applyOrder(const JournalEvent &event, const QDateTime &at)
{
    const bool own = event.seat.isEmpty();
    // detail holds the order as JSON; a missing field reads as an empty string, and a missing
    // direction or open/close becomes code 0.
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
    // Without a freeze price nothing is frozen or held back for this entrust.
    if (fields.contains(u"freezePrice"_s)) {
        entrust.freezePrice = fields.value(u"freezePrice"_s).toInteger();
        entrust.frozen = frozenFor(entrust, m_reference.terms(entrust.interCode));
        entrust.heldBack = heldBackFor(entrust);
    }
    // When the store refuses the entrust nothing else is booked: no serial, no freeze, no hold.
    if (!m_entrusts->add(entrust))
        return false;
    // Only own orders advance the last serial.
    if (own)
        m_lastSerial = entrust.serial;
    if (entrust.frozen)
        m_funds->adjust(entrust.assetId, 0, entrust.frozen);
    if (entrust.heldBack)
        m_positions->holdBack(positionKey(entrust), entrust.heldBack, entrust.openClose);
    return true;
}

bool Books::applyCarriedPosition(const JournalEvent &event)
{
    const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
    // ref is the asset unit; instrument, investment type and side come from the JSON detail.
    const PositionStore::Key key{event.ref, fields.value(u"instrument"_s).toString(),
                                 fields.value(u"investType"_s).toString(),
                                 PositionSide(firstCode(fields.value(u"side"_s).toString()))};
    // Margin on what is carried is counted at its average price, and used.
    const ReferenceData::Terms &terms = m_reference.terms(key.interCode);
    PositionLedger::Move carried;
    carried.kind = PositionLedger::Move::Kind::Carried;
    carried.lots = event.amount;
    carried.average = fields.value(u"average"_s).toDouble();
    // The margin is priced at the average rounded to whole cents.
    carried.margin = money::margin(terms, key.side, event.amount, money::roundCents(carried.average));
    // The ledger returns the holding after the move and the funds change; the first restates the
    // position, the second goes to the unit's funds.
    const PositionLedger::Step booked = ledgerOf(key).book(carried);
    m_positions->restate(key, booked.after, terms.multiplier);
    m_funds->apply(key.assetId, booked.change);
    return true;
}

bool Books::applyFill(const JournalEvent &event, const QDateTime &at, QList<Effect> *effects)
{
    const EntrustKey key(event.serial, event.seat);
    const QString fill = fillKey(event.seat, event.ref);
    // A deal key already taken, or a fill the entrust store refuses, is not taken and books
    // nothing.
    if (m_fills.contains(fill) || !m_entrusts->fill(key, event.amount, event.price, at))
        return false;
    // Recorded before booking, so a replayed copy of this deal is refused; corrected starts false.
    m_fills.insert(fill, {event.serial, event.amount, event.price, false});
    // As it stands after the fill, still holding what it held before.
    const EntrustRecord entrust = *m_entrusts->find(key);
    // A fill is a fact, booked whatever its price; one worse than the order's
    // limit is for the operator to see.
    const bool worse = entrust.direction == Direction::Buy ? event.price > entrust.price : event.price < entrust.price;
    // Only own entrusts with a limit price raise the warning; other fills book without one.
    if (event.seat.isEmpty() && priceKind(entrust.priceType) == PriceKind::Limit && worse)
        effects->append({Effect::Kind::Raise, AlertSeverity::Warning, AlertSource::Fill, entrust.serial,
                         tr("Entrust %1 dealt %2 at %3, outside its price %4")
                             .arg(entrust.serial)
                             .arg(event.amount)
                             .arg(centsText(event.price), centsText(entrust.price))});
    const PositionStore::Key position = positionKey(entrust);
    // The ledger's step feeds both settle and the deal row, so the position, funds and fees come
    // from one booking.
    const PositionLedger::Step booked = ledgerOf(position).book(fillMove(entrust, fill, event.amount, event.price));
    settle(entrust, position, booked.after, booked.change);
    addDealRow(key, event.ref, event.amount, event.price, booked);
    return true;
}

PositionLedger &Books::ledgerOf(const PositionStore::Key &key)
{
    // The ledger is keyed by unit, instrument, investment type and side joined with a unit
    // separator, and made on first use with the instrument's terms and the side.
    const QString name = QStringList{key.assetId, key.interCode, key.investType, codeText(key.side)}.join(u'\x1f');
    auto found = m_ledgers.find(name);
    if (found == m_ledgers.end())
        found = m_ledgers.emplace(name, m_reference.terms(key.interCode), key.side);
    return *found;
}

PositionLedger::Move Books::fillMove(const EntrustRecord &entrust, const QString &fill, qint64 lots, Cents price)
{
    PositionLedger::Move move;
    move.direction = entrust.direction;
    move.openClose = entrust.openClose;
    move.lots = lots;
    move.price = price;
    // The fill key lets the ledger find this fill again when a correction rebooks it.
    move.fill = fill;
    return move;
}

void Books::settle(const EntrustRecord &entrust, const PositionStore::Key &position, const Holding &holding,
                   FundStore::Change change)
{
    // The position is restated from the ledger's holding with the instrument's multiplier.
    m_positions->restate(position, holding, m_reference.terms(entrust.interCode).multiplier);
    // The frozen part of the change is replaced by what rehold recomputes from the entrust as it
    // stands now.
    change.frozen = rehold(entrust);
    m_funds->apply(entrust.assetId, change);
    // Floating profit is summed again for the whole asset unit.
    refreshFloating(entrust.assetId);
}

Cents Books::rehold(const EntrustRecord &before)
{
    // before is the record as it was; the entrust must still be in the store, since find is
    // dereferenced.
    const EntrustKey key(before.serial, before.seat);
    const EntrustRecord &now = *m_entrusts->find(key);
    const Cents frozen = frozenFor(now, m_reference.terms(now.interCode));
    const qint64 heldBack = heldBackFor(now);
    // If a close that held back 10 needs 6 after a fill, -4 goes to the position, giving those
    // lots back.
    if (heldBack != before.heldBack)
        m_positions->holdBack(positionKey(before), heldBack - before.heldBack, before.openClose);
    if (frozen != before.frozen || heldBack != before.heldBack)
        m_entrusts->setHeld(key, frozen, heldBack);
    // The return is the change in freeze, for the caller to pass to the funds.
    return frozen - before.frozen;
}

void Books::refreshFloating(const QString &assetId)
{
    // Summed as doubles over every position of the unit and rounded once, so no rounding is done
    // per position.
    double floating = 0;
    for (const PositionStore::Position &position : m_positions->positions())
        if (position.key.assetId == assetId)
            floating += position.floatingProfit();
    m_funds->setFloating(assetId, money::roundCents(floating));
}

void Books::addDealRow(const EntrustKey &key, const QString &dealId, qint64 amount, Cents price,
                       const PositionLedger::Step &booked)
{
    EntrustRecord deal = *m_entrusts->find(key);
    // Each row, take-backs included, gets the next number after m_lastDeal.
    deal.dealNo = ++m_lastDeal;
    deal.dealId = dealId;
    deal.dealAmount = amount;
    deal.dealPrice = price;
    deal.dealFee = booked.change.fees;
    deal.dealFromYesterday = booked.fromYesterday;
    m_deals->add(deal);
}

bool Books::applyCorrection(const JournalEvent &event, QList<Effect> *effects)
{
    // The position and the funds are booked again as if the old fill had not
    // come and the new one, if any, had come in its place; a row of the deal
    // store takes the old one back (its amount negative), another books the new.
    const EntrustKey key(event.serial, event.seat);
    const QString oldFill = fillKey(event.seat, event.ref);
    const auto old = m_fills.find(oldFill);
    const QJsonObject fields = QJsonDocument::fromJson(event.detail.toUtf8()).object();
    const QString newDealId = fields.value(u"deal"_s).toString();
    const QString newFill = fillKey(event.seat, newDealId);
    const QString cause = fields.value(u"cause"_s).toString();
    // Refused when the old fill is unknown, belongs to another entrust or was corrected already,
    // or when a replacement (amount above 0) lacks a deal id or reuses a taken one; an amount of 0
    // or less takes the fill back with nothing in its place.
    if (old == m_fills.end() || old->serial != event.serial || old->corrected
        || (event.amount > 0 && (newDealId.isEmpty() || m_fills.contains(newFill))))
        return false;
    const EntrustRecord *found = m_entrusts->find(key);
    if (!found)
        return false;
    const EntrustRecord before = *found;
    const PositionStore::Key position = positionKey(before);
    PositionLedger &ledger = ledgerOf(position);
    // Nothing changes unless the ledger still holds the old fill and the entrust store accepts the
    // rebook.
    if (!ledger.contains(oldFill)
        || !m_entrusts->rebook(key, old->amount, old->price, event.amount, event.price, cause, localTime(event.at)))
        return false;
    // The old key stays in m_fills, marked, so it can be neither corrected again nor taken as a
    // new fill.
    old->corrected = true;
    // Copied now: the insert below may rehash m_fills and leave old dangling.
    const BookedFill was = *old;
    std::optional<PositionLedger::Move> replacement;
    if (event.amount > 0) {
        m_fills.insert(newFill, {event.serial, event.amount, event.price, false});
        replacement = fillMove(before, newFill, event.amount, event.price);
    }
    // takenBack undoes the old fill and again books the replacement, if any; their funds changes
    // are summed and settled once.
    const PositionLedger::Rebooked rebooked = *ledger.rebook(oldFill, replacement);
    FundStore::Change change = rebooked.takenBack.change;
    change += rebooked.again.change;
    settle(before, position, rebooked.again.after, change);

    // The take-back row keeps the old deal id with a negative amount.
    addDealRow(key, event.ref, -was.amount, was.price, rebooked.takenBack);
    if (event.amount > 0)
        addDealRow(key, newDealId, event.amount, event.price, rebooked.again);
    // Only own entrusts raise the warning.
    if (event.seat.isEmpty())
        effects->append({Effect::Kind::Raise, AlertSeverity::Warning, AlertSource::Fill, event.serial,
                         event.amount > 0 ? tr("Entrust %1: the venue corrected fill %2 from %3 at %4 to %5 at %6")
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
                                                .arg(centsText(was.price))});
    return true;
}

QDateTime Books::localTime(qint64 msecs)
{
    // Asking the time zone costs more than the rest of an event's replay: its
    // offset is kept for the quarter hour, the step in which zones change it.
    constexpr qint64 Quarter = 15 * 60 * 1000;
    // Rounds down to the quarter hour, also before the epoch: 1,000,000 ms gives 900,000, and
    // -100,000 gives -900,000.
    const qint64 quarter = msecs - ((msecs % Quarter) + Quarter) % Quarter;
    if (quarter != m_offsetQuarter) {
        m_offsetQuarter = quarter;
        // The offset is the local zone's, looked up at the event's own instant.
        m_offsetSeconds = QDateTime::fromMSecsSinceEpoch(msecs).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_offsetSeconds);
}

void Books::takeQuote(const Quote &quote, qint64 now)
{
    // The quote reaches the quote table, the instrument's bars and the positions' last price
    // before floating profit is refreshed.
    m_quotes->apply(quote);
    m_bars->onQuoted(quote, now);
    m_positions->setLast(quote.interCode, quote.last);
    QSet<QString> units;
    // Only asset units with a nonzero position in this instrument are refreshed, each once.
    for (const PositionStore::Position &position : m_positions->positions())
        if (position.key.interCode == quote.interCode && position.amount != 0)
            units.insert(position.key.assetId);
    for (const QString &assetId : std::as_const(units))
        refreshFloating(assetId);
}

Books::Replayed Books::replay(const QList<JournalEvent> &own, const QList<JournalEvent> &others,
                              const std::function<void(qint64 done, qint64 total)> &progress)
{
    Replayed replayed;
    // Each seat's events are expected together and in seq order; this marks where each seat's run
    // starts.
    QHash<QString, qsizetype> seatNext; // by seat: its first event not yet taken
    for (qsizetype i = 0; i < others.size(); ++i)
        if (i == 0 || others.at(i).seat != others.at(i - 1).seat)
            seatNext.insert(others.at(i).seat, i);
    qsizetype othersTaken = 0;
    // A seat's events up to upTo, where the own marked them taken in.
    const auto takeOthers = [&](const QString &seat, qint64 upTo) {
        const auto at = seatNext.find(seat);
        if (at == seatNext.end())
            return;
        // i is a reference into seatNext, so each call resumes where the last one stopped and ends
        // at upTo or the end of the seat's run.
        for (qsizetype &i = *at; i < others.size() && others.at(i).seat == seat && others.at(i).seq <= upTo; ++i) {
            const JournalEvent &event = others.at(i);
            ++othersTaken;
            // Once each: a journal followed by two desks tells both.
            qint64 &last = replayed.seqs[event.seat];
            // A seq this seat already had is skipped, though othersTaken still counts it for
            // progress.
            if (event.seq <= last)
                continue;
            last = event.seq;
            if (!apply(event).taken)
                ++replayed.notTaken;
        }
    };
    const qint64 total = own.size() + others.size();
    constexpr qsizetype ProgressStep = 1024;
    for (qsizetype i = 0; i < own.size(); ++i) {
        // Progress is reported every 1024 own events and counts the others taken so far.
        if (progress && i % ProgressStep == 0)
            progress(i + othersTaken, total);
        const JournalEvent &event = own.at(i);
        // A Seen marker names the seat in ref and the last seq it took in amount; every other own
        // event is applied in order.
        if (event.kind == Kind::Seen)
            takeOthers(event.ref, event.amount);
        else if (!apply(event).taken)
            ++replayed.notTaken;
    }
    // What no Seen marker reached is handed back as unseen, in the order given.
    for (qsizetype i = 0; i < others.size(); ++i)
        if (i >= seatNext.value(others.at(i).seat))
            replayed.unseen.append(others.at(i));
    if (progress)
        progress(total, total);
    return replayed;
}

} // namespace desk
