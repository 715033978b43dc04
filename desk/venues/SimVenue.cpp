#include "desk/venues/SimVenue.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>

#include <deque>
#include <variant>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Each update moves the last price by up to this many of the instrument's ticks either way.
constexpr int MaxStepTicks = 2;
constexpr int MaxLevelVolume = 50;
// Timer ticks at high rates carry several updates rather than waking every millisecond.
constexpr int MinTimerIntervalMs = 10;

struct Working {
    qint64 serial = 0;
    int book = 0;
    Direction direction = Direction::None;
    PriceKind kind = PriceKind::Limit;
    Cents limit = 0; // unused for market-type orders
    qint64 remaining = 0;
    qint64 dealt = 0;
    int fills = 0;
};

using Event = std::variant<EntrustUpdate, Fill, Quote>;

} // namespace

struct SimVenue::Private {
    ReferenceData reference;
    quint32 seed;
    QRandomGenerator random;
    QList<Quote> books; // one per instrument, in reference order
    int nextBook = 0;
    QList<Working> open; // in arrival order: the earlier order deals first
    QSet<qint64> serials;

    bool running = false;
    int rate = DefaultQuoteRate;
    QTimer timer;
    QElapsedTimer clock;
    qint64 updatesDone = 0;

    // Answers wait here and leave in order, so that a slot which submits or
    // cancels while an answer is being delivered never overtakes it.
    std::deque<Event> outbox;
    bool delivering = false;

    Private(const ReferenceData &ref, quint32 s)
        : reference(ref)
        , seed(s)
        , random(s)
    {
    }

    int bookOf(const QString &interCode) const
    {
        for (int i = 0; i < books.size(); ++i)
            if (books[i].interCode == interCode)
                return i;
        return -1;
    }

    qint64 volume() { return 1 + qint64(random.bounded(MaxLevelVolume)); }

    Cents tickOf(int bookIndex) const { return qMax<Cents>(1, reference.instruments.at(bookIndex).terms.tick); }

    // New levels around the last price, a tick apart; a level beyond a limit is empty.
    void relevel(Quote &book, Cents tick)
    {
        for (int k = 0; k < QuoteLevels; ++k) {
            const Cents sell = book.last + (k + 1) * tick;
            const Cents buy = book.last - (k + 1) * tick;
            const qint64 sellVolume = volume();
            const qint64 buyVolume = volume();
            book.sell[size_t(k)] = sell <= book.limitUp ? QuoteLevel{sell, sellVolume} : QuoteLevel{};
            book.buy[size_t(k)] = buy >= book.limitDown ? QuoteLevel{buy, buyVolume} : QuoteLevel{};
        }
    }

    void openBooks()
    {
        for (const ReferenceData::Instrument &instrument : std::as_const(reference.instruments)) {
            const Cents tick = tickOf(int(books.size()));
            Quote book;
            book.interCode = instrument.interCode;
            Cents close = 1000 + Cents(random.bounded(9000)); // 10.00 to 99.99
            close -= close % tick;
            book.last = close;
            book.limitUp = close * 110 / 100 / tick * tick;
            book.limitDown = ((close * 90 + 99) / 100 + tick - 1) / tick * tick;
            relevel(book, tick);
            books.append(book);
        }
    }

    void move(Quote &book, Cents tick)
    {
        const int ticks = int(random.bounded(2 * MaxStepTicks + 1)) - MaxStepTicks;
        const Cents was = book.last;
        book.last = qBound(book.limitDown, book.last + ticks * tick, book.limitUp);
        // The market trades as its price moves: part of the best levels it
        // leaves, more the further it goes. Drawn from the levels already
        // drawn, so that a seed's prices stay what they were.
        const qint64 touched = book.sell[0].volume + book.buy[0].volume;
        book.volume += touched / 4 + touched * qAbs(book.last - was) / tick;
        relevel(book, tick);
    }

    // Deals the order against the book, taking the volume it deals from the levels.
    bool deal(Working &order, Quote &book)
    {
        auto &levels = order.direction == Direction::Buy ? book.sell : book.buy;
        const int reach = isMarketType(order.kind) ? 1 : QuoteLevels;
        bool dealt = false;
        for (int k = 0; k < reach && order.remaining > 0; ++k) {
            QuoteLevel &level = levels[size_t(k)];
            if (level.price == 0)
                break;
            if (!isMarketType(order.kind)
                && (order.direction == Direction::Buy ? level.price > order.limit : level.price < order.limit))
                break;
            const qint64 amount = qMin(order.remaining, level.volume);
            if (amount == 0)
                continue;
            level.volume -= amount;
            book.volume += amount;
            order.remaining -= amount;
            order.dealt += amount;
            // Numbered by order, so that the ids stay unique when a restart picks the day up.
            outbox.push_back(
                Fill{order.serial, u"D%1.%2"_s.arg(order.serial).arg(++order.fills), amount, level.price, 0});
            dealt = true;
        }
        return dealt;
    }

    // The price an order works at when it arrives.
    Cents workingPrice(const Order &order, PriceKind kind, const Quote &book) const
    {
        const bool buy = order.direction == Direction::Buy;
        switch (kind) {
        case PriceKind::Limit:
            return order.price;
        case PriceKind::OwnBest: {
            const Cents best = buy ? book.buy[0].price : book.sell[0].price;
            return best ? best : book.last;
        }
        case PriceKind::Last:
            return book.last;
        case PriceKind::OppositeBest:
        case PriceKind::Market:
            break;
        }
        return 0;
    }
};

SimVenue::SimVenue(const ReferenceData &reference, quint32 seed, QObject *parent)
    : Venue(parent)
    , d(std::make_unique<Private>(reference, seed))
{
    d->openBooks();
    connect(&d->timer, &QTimer::timeout, this, [this] {
        const qint64 due = d->clock.elapsed() * d->rate / 1000 - d->updatesDone;
        // After a stall the market moves on rather than catching up in one burst.
        const qint64 count = qMin(due, qint64(qMax(1, d->rate / 10)));
        d->updatesDone += due;
        advance(int(count));
    });
}

SimVenue::~SimVenue() = default;

quint32 SimVenue::seed() const
{
    return d->seed;
}

void SimVenue::setQuoteRate(int updatesPerSecond)
{
    d->rate = qMax(0, updatesPerSecond);
    d->clock.restart();
    d->updatesDone = 0;
    if (d->running && d->rate > 0)
        d->timer.start(qMax(MinTimerIntervalMs, 1000 / d->rate));
    else
        d->timer.stop();
}

int SimVenue::quoteRate() const
{
    return d->rate;
}

QString SimVenue::name() const
{
    return u"sim"_s;
}

bool SimVenue::isRunning() const
{
    return d->running;
}

void SimVenue::start()
{
    if (d->running)
        return;
    d->running = true;
    publishQuotes();
    setQuoteRate(d->rate);
    Q_EMIT runningChanged(true);
}

void SimVenue::stop()
{
    if (!d->running)
        return;
    d->running = false;
    d->timer.stop();
    Q_EMIT runningChanged(false);
}

void SimVenue::advance(int count)
{
    if (d->books.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        const int b = d->nextBook;
        d->nextBook = (b + 1) % int(d->books.size());
        Quote &book = d->books[b];
        d->move(book, d->tickOf(b));
        for (Working &order : d->open)
            if (order.book == b)
                d->deal(order, book);
        d->open.removeIf([](const Working &order) { return order.remaining == 0; });
        d->outbox.push_back(book);
    }
    deliver();
}

void SimVenue::publishQuotes()
{
    for (const Quote &book : std::as_const(d->books))
        d->outbox.push_back(book);
    deliver();
}

Quote SimVenue::quote(const QString &interCode) const
{
    const int b = d->bookOf(interCode);
    return b < 0 ? Quote{} : d->books.at(b);
}

int SimVenue::openOrderCount() const
{
    return int(d->open.size());
}

void SimVenue::submit(qint64 serial, const Order &order)
{
    if (d->serials.contains(serial)) {
        qWarning("sim venue: serial %lld already taken; the order is ignored", serial);
        return;
    }
    d->serials.insert(serial);
    const int b = d->bookOf(order.interCode);
    const QString cause = orderProblem(order, d->reference, b < 0 ? nullptr : &d->books[b]);
    if (!cause.isEmpty()) {
        d->outbox.push_back(EntrustUpdate{serial, EntrustStatus::Rejected, 0, {}, cause, 0});
        deliver();
        return;
    }
    Quote &book = d->books[b];
    Working working;
    working.serial = serial;
    working.book = b;
    working.direction = order.direction;
    working.kind = *priceKind(order.priceType);
    working.limit = d->workingPrice(order, working.kind, book);
    working.remaining = order.amount;
    d->outbox.push_back(EntrustUpdate{serial, EntrustStatus::Reported, working.limit, u"S%1"_s.arg(serial), {}, 0});
    if (d->deal(working, book))
        d->outbox.push_back(book);
    if (working.remaining > 0)
        d->open.append(working);
    deliver();
}

void SimVenue::resume(const QString &, const QList<DayOrder> &orders, qint64)
{
    for (const DayOrder &day : orders) {
        d->serials.insert(day.serial);
        const int b = d->bookOf(day.order.interCode);
        if (day.status == EntrustStatus::Unreported) {
            // Its answer was lost with the market that went down with the desk.
            d->outbox.push_back(EntrustUpdate{
                day.serial, EntrustStatus::Rejected, 0, {}, tr("the simulated venue restarted before answering"), 0});
            continue;
        }
        if (isFinal(day.status) || b < 0)
            continue;
        Working working;
        working.serial = day.serial;
        working.book = b;
        working.direction = day.order.direction;
        working.kind = priceKind(day.order.priceType).value_or(PriceKind::Limit);
        working.limit = day.order.price;
        working.remaining = day.order.amount - day.dealt;
        working.dealt = day.dealt;
        working.fills = day.fills;
        if (working.remaining > 0)
            d->open.append(working);
    }
    deliver();
}

void SimVenue::cancel(qint64 serial)
{
    for (qsizetype i = 0; i < d->open.size(); ++i) {
        if (d->open[i].serial != serial)
            continue;
        const Working order = d->open.takeAt(i);
        const EntrustStatus status = order.dealt > 0 ? EntrustStatus::PartCancelled : EntrustStatus::Cancelled;
        d->outbox.push_back(EntrustUpdate{serial, status, 0, {}, {}, 0});
        deliver();
        return;
    }
}

void SimVenue::deliver()
{
    if (d->delivering)
        return; // the delivery further up the stack sends it, in order
    d->delivering = true;
    const auto done = qScopeGuard([this] { d->delivering = false; });
    while (!d->outbox.empty()) {
        const Event event = std::move(d->outbox.front());
        d->outbox.pop_front();
        if (const auto *update = std::get_if<EntrustUpdate>(&event))
            Q_EMIT entrustUpdated(*update);
        else if (const auto *fill = std::get_if<Fill>(&event))
            Q_EMIT dealt(*fill);
        else
            Q_EMIT quoted(std::get<Quote>(event));
    }
}

} // namespace desk
