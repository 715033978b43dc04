/*
 * Joins the books, the pre-trade risk, the watch and the seat follower to a venue and, when one is
 * attached, a journal. Each venue answer, alert and switch press becomes a JournalEvent that
 * record appends to the journal, applies to the books, and whose effects it then carries out. An
 * order passes check and confirmation in submit and may be split in send. In sendOne it gets its
 * serial and risk decision under the journal's reservation, and it reaches the venue only once the
 * journal is flushed; cancels are likewise written before they go. attachJournal replays the day
 * before the venue resumes.
 */
#include "desk/engine/Desk.h"

#include "desk/engine/DeskWatch.h"
#include "desk/engine/PreTradeRisk.h"
#include "desk/engine/SeatFollower.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

PositionStore::Key positionKey(const Order &order)
{
    // The side comes from the direction and the open/close together, not from the direction alone.
    return {order.assetId, order.interCode, order.investType, positionSide(order.direction, order.openClose)};
}

} // namespace

// Risk, watch and follower all work on the same books, taken by reference.
Desk::Desk(const ReferenceData &reference, Venue *venue, Cents balance, QObject *parent)
    : QObject(parent)
    , m_venue(venue)
    , m_books(new Books(reference, balance, this))
    , m_risk(std::make_unique<PreTradeRisk>(*m_books))
    , m_watch(new DeskWatch(*m_books, this))
    , m_follower(new SeatFollower(*m_books, this))
{
    connect(m_watch, &DeskWatch::alert, this, &Desk::raise);
    connect(m_follower, &SeatFollower::alert, this, &Desk::raise);
    connect(m_follower, &SeatFollower::applied, this, &Desk::carryOut);
    connect(m_follower, &SeatFollower::ignored, m_watch, &DeskWatch::ignoreOtherSeat);
    connect(m_follower, &SeatFollower::marked, this, [this](const QString &seat, qint64 seq) {
        // A Seen event keeps how far another seat's events were taken in: the seat goes in ref and
        // its seq in amount.
        JournalEvent seen;
        seen.kind = JournalEvent::Kind::Seen;
        seen.ref = seat;
        seen.amount = seq;
        record(seen, QT_TR_NOOP("a mark of another seat's events"));
    });
    // The follower's cancel is made under this desk's own seat.
    connect(m_follower, &SeatFollower::cancelWanted, this, [this](qint64 serial) { cancel({serial, seat()}); });
    // Without a venue only the books' own wiring is made, and submit then refuses every order.
    if (!venue)
        return;
    connect(venue, &Venue::connectFailed, this,
            [this](const QString &detail) { m_watch->connectFailed(m_venue ? m_venue->name() : QString(), detail); });
    connect(venue, &Venue::entrustUpdated, this, &Desk::onEntrustUpdated);
    connect(venue, &Venue::dealt, this, &Desk::onDealt);
    connect(venue, &Venue::fillCorrected, this, &Desk::onFillCorrected);
    connect(venue, &Venue::quoted, this, &Desk::onQuoted);
    connect(venue, &Venue::runningChanged, this, &Desk::onVenueRunning);
    connect(venue, &Venue::noted, this, &Desk::onNoted);
    connect(venue, &Venue::reportRefused, this, [this](const QString &why) {
        raise(AlertSeverity::Warning, AlertSource::Report, 0, tr("Not taken: %1").arg(why));
    });
    connect(venue, &Venue::remarked, this,
            [this](const QString &text) { raise(AlertSeverity::Warning, AlertSource::Venue, 0, text); });
}

Desk::~Desk() = default;

const ReferenceData &Desk::reference() const
{
    return m_books->reference();
}

Venue *Desk::venue() const
{
    return m_venue;
}

const Books &Desk::books() const
{
    return *m_books;
}

EntrustStore *Desk::entrusts() const
{
    return m_books->entrusts();
}

DealStore *Desk::deals() const
{
    return m_books->deals();
}

PositionStore *Desk::positions() const
{
    return m_books->positions();
}

FundStore *Desk::funds() const
{
    return m_books->funds();
}

QuoteStore *Desk::quotes() const
{
    return m_books->quotes();
}

AlertStore *Desk::alerts() const
{
    return m_books->alerts();
}

BarStore *Desk::bars() const
{
    return m_books->bars();
}

void Desk::raise(AlertSeverity severity, AlertSource source, qint64 serial, const QString &text)
{
    // Alerts go through record like any answer, so they are journaled with the rest of the day:
    // the severity goes in amount and the source's code in ref.
    JournalEvent event;
    event.kind = JournalEvent::Kind::Alert;
    event.serial = serial;
    event.amount = qint64(severity);
    event.ref = AlertStore::sourceCode(source);
    event.detail = text;
    record(event, QT_TR_NOOP("an alert"));
}

void Desk::carryOut(const QList<Books::Effect> &effects)
{
    // Raise journals the alert and also logs it. Show only marks the alert unread in the alert
    // store, without journaling it, and asks for attention unless it is Info. HonourCancel hands
    // the serial to the follower.
    for (const Books::Effect &effect : effects) {
        switch (effect.kind) {
        case Books::Effect::Kind::Raise:
            qWarning("desk: %s", qPrintable(effect.text));
            raise(effect.severity, effect.source, effect.serial, effect.text);
            break;
        case Books::Effect::Kind::Show:
            m_books->alerts()->markUnread({{}, effect.severity, effect.source, effect.serial, effect.text});
            if (effect.severity != AlertSeverity::Info)
                Q_EMIT attention(effect.text);
            break;
        case Books::Effect::Kind::HonourCancel:
            m_follower->honour(effect.serial);
            break;
        }
    }
}

void Desk::setStaleQuoteAfter(int msecs)
{
    m_watch->setStaleQuoteAfter(msecs);
}

void Desk::checkQuotes(qint64 now)
{
    m_watch->checkQuotes(now);
}

void Desk::setAwaitTradesFor(int msecs)
{
    m_watch->setAwaitTradesFor(msecs);
}

void Desk::checkAwaitedTrades(qint64 now)
{
    m_watch->checkAwaitedTrades(now);
}

int Desk::ignoredAnswers() const
{
    return m_watch->ignoredAnswers();
}

QString Desk::check(const Order &order) const
{
    // Checked in this order: a journal that cannot be written, then the order against the
    // reference data and its instrument's current quote, then the books' risk. The freeze price
    // found is not used here.
    if (const QString problem = journalProblem(); !problem.isEmpty())
        return problem;
    const QString cause = orderProblem(order, reference(), quotes()->find(order.interCode));
    if (!cause.isEmpty())
        return cause;
    Cents freezePrice = 0;
    return m_risk->bookProblem(order, &freezePrice);
}

void Desk::setRiskLimits(const RiskLimits &limits)
{
    m_risk->setRiskLimits(limits);
}

void Desk::setRiskLimits(const QString &assetId, const RiskLimits &limits)
{
    m_risk->setRiskLimits(assetId, limits);
}

const RiskLimits &Desk::riskLimits(const QString &assetId) const
{
    return m_risk->riskLimits(assetId);
}

int Desk::cancelsOf(const QString &interCode) const
{
    return m_books->cancelsOf(interCode);
}

QString Desk::confirmation(const Order &order) const
{
    return m_risk->confirmation(order);
}

void Desk::setCloseTodayFirst(bool first)
{
    m_closeTodayFirst = first;
}

qint64 Desk::send(const Order &order)
{
    // Where the exchange takes them apart, a close goes as a close of
    // yesterday's and one of today's, each its own entrust.
    const PositionStore::Position *position = positions()->find(positionKey(order));
    // No split when the instrument does not take closes apart, when the order is not a plain
    // Close, or when there is no such position.
    if (!reference().terms(order.interCode).closeTodayApart || order.openClose != OpenClose::Close || !position)
        return sendOne(order);
    Order first = order;
    Order second = order;
    first.openClose = m_closeTodayFirst ? OpenClose::CloseToday : OpenClose::CloseYesterday;
    second.openClose = m_closeTodayFirst ? OpenClose::CloseYesterday : OpenClose::CloseToday;
    // With today first and 4 of today's lots available, a close of 10 goes as CloseToday 4 and
    // CloseYesterday 6; only the first part is bounded by what is available.
    first.amount = qMin(order.amount, position->availableFor(first.openClose));
    second.amount = order.amount - first.amount;
    // When either part is 0 the order goes whole as one entrust; with nothing of the first kind
    // available, the second kind carries all 10.
    if (first.amount == 0 || second.amount == 0)
        return sendOne(first.amount ? first : second);
    const qint64 serial = sendOne(first);
    // The second part goes only when the first was written, and the caller gets only the first
    // part's serial.
    if (serial)
        sendOne(second);
    return serial;
}

SendResult Desk::submit(const Order &order, bool confirmed)
{
    using Outcome = SendResult::Outcome;
    // Refused before any journal write when the venue is missing or down, or when check finds a
    // problem. When a confirmation is due and not given, the caller is asked first.
    if (!m_venue || !m_venue->isRunning())
        return {Outcome::Refused, 0, tr("the venue is not connected")};
    if (const QString problem = check(order); !problem.isEmpty())
        return {Outcome::Refused, 0, problem};
    if (const QString ask = confirmation(order); !ask.isEmpty() && !confirmed)
        return {Outcome::AskFirst, 0, ask};
    if (const qint64 serial = send(order))
        return {Outcome::Sent, serial, {}};
    // A serial of 0 means sendOne wrote nothing, so the journal's problem is given as the reason.
    return {Outcome::NotWritten, 0, journalProblem()};
}

qint64 Desk::sendOne(const Order &order)
{
    // A journal that cannot take a write ends the order here: nothing is applied and 0 is
    // returned.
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
        // The serial is the next one after the last serial the books hold when the reservation is
        // made.
        serial = m_books->lastSerial() + 1;
        // What the venue will refuse holds nothing; the limits are the venue's to check.
        const bool valid = orderProblem(order, reference()).isEmpty();
        Cents freezePrice = 0;
        // An order the venue will refuse passes here with no cause and is sent as it is; only a
        // valid order is put to the books' risk.
        cause = valid ? m_risk->bookProblem(order, &freezePrice) : QString();
        if (cause.isEmpty() && !m_venue)
            cause = tr("no venue to send to");
        const ReferenceData::Instrument *instrument = reference().instrument(order.interCode);
        QJsonObject fields{{u"product"_s, order.productId},
                           {u"asset"_s, order.assetId},
                           {u"instrument"_s, order.interCode},
                           {u"market"_s, instrument ? instrument->marketNo : order.marketNo},
                           {u"code"_s, instrument ? instrument->code : order.stockCode},
                           {u"direction"_s, codeText(order.direction)},
                           {u"openClose"_s, codeText(order.openClose)},
                           {u"investType"_s, order.investType},
                           {u"priceType"_s, order.priceType}};
        // The freeze price goes into the order's detail only when the order is valid and passed
        // the risk.
        if (valid && cause.isEmpty())
            fields.insert(u"freezePrice"_s, freezePrice);
        taken.at = now;
        taken.kind = JournalEvent::Kind::Order;
        taken.serial = serial;
        taken.amount = order.amount;
        taken.price = order.price;
        // The client order id is made from the journal's prefix and the serial; without a prefix
        // the ref stays empty.
        taken.ref = m_idPrefix.isEmpty() ? QString() : clientOrderId(m_idPrefix, serial);
        taken.detail = QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact));
        next.at = now;
        next.serial = serial;
        // Any cause, whether the risk's or the lack of a venue, turns the second event into a
        // refusal.
        next.kind = cause.isEmpty() ? JournalEvent::Kind::Sent : JournalEvent::Kind::Rejected;
        next.detail = cause;
        return {taken, next};
    };
    if (m_journal) {
        // When the reservation fails nothing is written, so neither event is applied.
        if (!m_journal->appendReserved(order.assetId, decide))
            return 0;
    } else {
        decide();
    }
    // An order and its sending or refusal ask nothing more of the desk.
    m_books->apply(taken);
    m_books->apply(next);
    const bool sending = cause.isEmpty();
    if (!sending)
        raise(AlertSeverity::Warning, AlertSource::Risk, serial,
              tr("Entrust %1 refused by the desk: %2").arg(serial).arg(cause));
    if (sending) {
        m_risk->noteSent(order.assetId, now);
        // The venue is told only after the flush; the serial lets a failed flush end the order
        // with a refusal.
        whenOnDisk(
            [this, serial, order] {
                // The kill switch pressed while it waited for the disk: it never goes.
                if (m_risk->isHalted()) {
                    JournalEvent withdrawn;
                    withdrawn.kind = JournalEvent::Kind::Cancelled;
                    withdrawn.serial = serial;
                    withdrawn.detail = tr("withdrawn by the kill switch before it went");
                    record(withdrawn, QT_TR_NOOP("a withdrawal"));
                    return;
                }
                if (m_venue)
                    m_venue->submit(serial, order);
            },
            serial);
    }
    return serial;
}

bool Desk::cancel(const EntrustKey &key)
{
    const EntrustRecord *entrust = entrusts()->find(key);
    // Only an entrust that can still be withdrawn, and only with a venue to tell.
    if (!entrust || !canWithdraw(entrust->status) || !m_venue)
        return false;
    // Another seat's entrust goes as a request through the follower, not to the venue.
    if (!m_books->isOwn(*entrust))
        return m_follower->askToCancel(*entrust);
    // Passed as a copy, because withdraw applies an event to the books that hold the record.
    return withdraw(EntrustRecord(*entrust), false);
}

bool Desk::withdraw(const EntrustRecord &entrust, bool halting)
{
    const qint64 serial = entrust.serial;
    // The kill switch withdraws even what the risk would refuse, and the risk's warning is raised
    // in either case.
    if (const QString problem = m_risk->cancelProblem(entrust); !problem.isEmpty() && !halting) {
        raise(AlertSeverity::Warning, AlertSource::Risk, serial, problem);
        return false;
    }
    if (const QString warning = m_risk->cancelWarning(entrust); !warning.isEmpty())
        raise(AlertSeverity::Warning, AlertSource::Risk, serial, warning);
    JournalEvent asked;
    asked.at = QDateTime::currentMSecsSinceEpoch();
    asked.kind = JournalEvent::Kind::CancelAsked;
    asked.serial = serial;
    // The kill switch's cancel is kept in the journal's memory when it
    // cannot be written now, and goes at once: a cancel lost with a crash
    // costs less than an order left working.
    const bool written = !m_journal || m_journal->append({asked}, halting);
    // An ordinary cancel that could not be written is dropped, with nothing applied.
    if (!written && !halting)
        return false;
    m_books->apply(asked);
    const auto go = [this, serial] {
        if (m_venue)
            m_venue->cancel(serial);
    };
    // A written cancel goes after the flush, with serial 0, so a failed flush records no refusal
    // for it; an unwritten cancel from the kill switch goes at once.
    if (written)
        whenOnDisk(go, 0);
    else
        go();
    return true;
}

QList<qint64> Desk::cancelAll(const QString &interCode)
{
    QList<qint64> open;
    // An empty instrument code takes every own entrust that can be withdrawn.
    for (const EntrustRecord &e : entrusts()->records())
        if (m_books->isOwn(e) && canWithdraw(e.status) && (interCode.isEmpty() || e.interCode == interCode))
            open.append(e.serial);
    QList<qint64> asked;
    // The serials are gathered first, as in setHalted; the result holds only those whose cancel
    // was asked.
    for (const qint64 serial : std::as_const(open))
        if (cancel(serial))
            asked.append(serial);
    return asked;
}

void Desk::setMayCancelOtherSeats(bool may)
{
    m_follower->setMayCancelOtherSeats(may);
}

void Desk::setHalted(bool halted)
{
    // Only a change is journaled, and the risk is switched after the event is recorded.
    const bool changes = m_risk->isHalted() != halted;
    if (changes) {
        JournalEvent pressed;
        pressed.kind = JournalEvent::Kind::Halt;
        pressed.amount = halted ? 1 : 0;
        // Kept in the journal's memory if it cannot be written now: the switch holds regardless.
        record(pressed, QT_TR_NOOP("the kill switch"));
        m_risk->setHalted(halted);
    }
    // Pressed again, it asks again. The serials first: a venue may answer a
    // cancel at once, changing the entrusts while they are walked.
    if (halted) {
        QList<qint64> open;
        for (const EntrustRecord &e : entrusts()->records())
            if (m_books->isOwn(e) && canWithdraw(e.status))
                open.append(e.serial);
        // Each entrust is looked up again, because an earlier withdrawal's answer may have ended
        // it meanwhile.
        for (const qint64 serial : std::as_const(open))
            if (const EntrustRecord *e = entrusts()->find(serial); e && canWithdraw(e->status))
                withdraw(EntrustRecord(*e), true);
    }
    // Pressing the switch on again only asks for the cancels again; no alert or signal repeats.
    if (!changes)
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
    return m_risk->isHalted();
}

int Desk::openCount() const
{
    int count = 0;
    // Counts own entrusts not yet final, whether or not they can be withdrawn.
    for (const EntrustRecord &e : entrusts()->records())
        count += m_books->isOwn(e) && !isFinal(e.status) ? 1 : 0;
    return count;
}

bool Desk::query(const EntrustKey &key)
{
    const EntrustRecord *entrust = entrusts()->find(key);
    // Only an own, unfinished entrust that has a report time can be queried, and the venue must
    // also take the query.
    return entrust && m_books->isOwn(*entrust) && !isFinal(entrust->status) && entrust->reportTime.isValid() && m_venue
           && m_venue->query(entrust->serial);
}

QString Desk::seat() const
{
    return m_books->seat();
}

void Desk::onEntrustUpdated(const EntrustUpdate &update)
{
    JournalEvent event;
    event.serial = update.serial;
    event.venueSeq = update.venueSeq;
    // Reported becomes an acknowledgement carrying the venue's price and confirmation number; a
    // rejection or a cancel carries how much was dealt.
    switch (update.status) {
    case EntrustStatus::Reported:
        event.kind = JournalEvent::Kind::Acknowledged;
        event.price = update.price;
        event.ref = update.confirmNo;
        break;
    case EntrustStatus::Rejected:
        event.kind = JournalEvent::Kind::Rejected;
        event.detail = update.revokeCause;
        event.amount = update.dealt;
        break;
    case EntrustStatus::Cancelled:
    case EntrustStatus::PartCancelled:
        event.kind = JournalEvent::Kind::Cancelled;
        event.detail = update.revokeCause;
        event.amount = update.dealt;
        break;
    case EntrustStatus::Unreported:
    case EntrustStatus::PartDealt:
    case EntrustStatus::Dealt:
        // Such an update is only counted by the watch and is never journaled.
        m_watch->ignore(QT_TR_NOOP("an entrust update"), update.serial); // the desk's own states, or the fills'
        return;
    }
    record(event, QT_TR_NOOP("an entrust update"));
    if (event.kind == JournalEvent::Kind::Rejected)
        raise(AlertSeverity::Error, AlertSource::Venue, update.serial,
              tr("Entrust %1 refused by the venue: %2").arg(update.serial).arg(update.revokeCause));
    // What the kill switch could not withdraw before the venue took it goes now.
    if (m_risk->isHalted())
        if (const EntrustRecord *e = entrusts()->find(update.serial); e && m_books->isOwn(*e) && canWithdraw(e->status))
            withdraw(EntrustRecord(*e), true);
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
    // ref names the fill being taken back. The correction's own deal id and the cause go in the
    // detail as JSON, and its amount and price go in the event itself.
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
    // Every note is both journaled and raised as a warning.
    raise(AlertSeverity::Warning, AlertSource::Venue, serial, tr("Entrust %1: %2").arg(serial).arg(event.detail));
}

void Desk::onVenueRunning(bool running)
{
    JournalEvent event;
    event.kind = JournalEvent::Kind::Venue;
    event.amount = running ? 1 : 0;
    // The venue's name and state detail are kept with each change; both are empty without a venue.
    event.ref = m_venue ? m_venue->name() : QString();
    event.detail = m_venue ? m_venue->stateDetail() : QString();
    record(event, QT_TR_NOOP("a venue state"));
    m_watch->venueRunning(running, m_venue ? m_venue->name() : QString(), event.detail);
}

void Desk::onQuoted(const Quote &quote)
{
    // The books and the watch get the same arrival time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_books->takeQuote(quote, now);
    m_watch->quoted(quote.interCode, now);
}

void Desk::record(JournalEvent event, const char *what)
{
    // Any time already set on the event is replaced by now.
    event.at = QDateTime::currentMSecsSinceEpoch();
    // An answer that cannot be written now waits in the journal's memory and
    // goes later, in order; the desk takes it meanwhile.
    if (m_journal && m_journal->isOpen())
        m_journal->append({event});
    // The event reaches the books even when no journal is open; it then simply goes unwritten.
    const Books::Applied applied = m_books->apply(event);
    // An event the books do not take is counted by the watch under the given description.
    if (!applied.taken)
        m_watch->ignore(what, event.serial);
    carryOut(applied.effects);
}

void Desk::attachJournal(Journal *journal, const std::function<void(qint64 done, qint64 total)> &progress)
{
    m_journal = journal;
    // With a null journal the desk has none, and sends and cancels then go without waiting for a
    // disk.
    if (!journal)
        return;
    connect(journal, &Journal::problemChanged, this, &Desk::journalProblemChanged);
    connect(journal, &Journal::problemChanged, m_watch, &DeskWatch::journalProblem);
    // A journal that did not open is reported to the watch, and nothing is replayed.
    if (!journal->isOpen()) {
        m_watch->journalProblem(journal->problem());
        return;
    }
    // The id prefix and the seat are set before the replay, so the books replay under this seat.
    m_idPrefix = journal->meta(u"idPrefix"_s);
    m_books->setSeat(journal->meta(u"seat"_s));
    // The other seats' events, seat by seat in seq order: each taken in
    // where the desk marked it seen, the rest after the own. While the
    // replay runs (the event loop turns for its progress) the day is not
    // taken up: what the watch sees meanwhile is not raised.
    // A day that cannot be read whole is not traded on: the journal closes
    // saying why, and the desk sends nothing.
    const QList<JournalEvent> own = journal->events();
    if (!journal->isOpen())
        return;
    Books::Replayed replayed;
    {
        const QSignalBlocker quiet(m_watch);
        replayed = m_books->replay(own, journal->otherSeatsEvents(), progress);
    }
    // What the replay could not take is counted only after the blocker has ended.
    m_watch->countIgnored(replayed.notTaken);
    m_follower->takeUp(journal, replayed);
    // The kill switch holds across a restart until released.
    if (m_books->halted() && !m_risk->isHalted()) {
        m_risk->setHalted(true);
        Q_EMIT haltedChanged(true);
    }
    // The venue resumes last, with the day's own orders and the last venue seq the books saw.
    if (m_venue)
        m_venue->resume(m_idPrefix, dayOrders(), m_books->lastVenueSeq());
}

void Desk::whenOnDisk(std::function<void()> go, qint64 serial)
{
    if (!m_journal) {
        go();
        return;
    }
    // Counts the sends and cancels still waiting for the flush, as read by waitingForDisk.
    ++m_waitingForDisk;
    m_journal->afterFlush(this, [this, go = std::move(go), serial](bool flushed) {
        --m_waitingForDisk;
        if (flushed) {
            go();
            return;
        }
        // What the disk may not keep does not go: the order ends here.
        JournalEvent refused;
        // A cancel passes serial 0, so a failed flush only drops it; an order gets a Rejected
        // event for its serial.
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
    // Empty when there is no journal or when the journal can write.
    if (!m_journal || m_journal->canWrite())
        return {};
    return m_journal->problem();
}

QList<DayOrder> Desk::dayOrders() const
{
    QHash<qint64, QStringList> dealIds;
    // Own deal ids are gathered by serial first, for each order's list below.
    for (const EntrustRecord &deal : deals()->records())
        if (m_books->isOwn(deal))
            dealIds[deal.serial].append(deal.dealId);
    QList<DayOrder> out;
    for (const EntrustRecord &e : entrusts()->records()) {
        if (!m_books->isOwn(e))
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
        day.dealtBalance = e.dealtBalance;
        day.fills = e.dealCount;
        day.dealIds = dealIds.value(e.serial);
        day.cancelsAsked = m_books->cancelsAsked(e.serial);
        out.append(day);
    }
    return out;
}

} // namespace desk
