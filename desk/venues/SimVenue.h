#pragma once
// The embedded simulated venue: a market for every instrument of the
// reference data, deterministic from its seed. Quotes take a random walk
// inside the day's limits with five levels a side, the day's volume growing
// with each move and each fill; orders are checked, acknowledged and dealt
// against those levels. It answers at once, inside submit and cancel, and
// moves its quotes on a timer or when told to.

#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"
#include "desk/venues/Venue.h"

#include <memory>

namespace desk {

class DESK_EXPORT SimVenue final : public Venue {
    Q_OBJECT
public:
    static constexpr int DefaultQuoteRate = 20;

    SimVenue(const ReferenceData &reference, quint32 seed, QObject *parent = nullptr);
    ~SimVenue() override;
    Q_DISABLE_COPY_MOVE(SimVenue)

    quint32 seed() const;

    // Quote updates a second while running; each moves one instrument's quote,
    // the instruments in turn. 0 moves nothing on its own.
    void setQuoteRate(int updatesPerSecond);
    int quoteRate() const;

    QString name() const override;
    bool isRunning() const override;
    // Publishes every instrument's quote, then moves quotes at the rate.
    void start();
    void stop();

    // What the timer does, now: count updates, each moving the next
    // instrument's quote, dealing its open orders against the new levels and
    // publishing the quote.
    void advance(int count = 1);
    // Publishes every instrument's quote as it stands.
    void publishQuotes();

    // The book as it stands; an empty quote for an unknown instrument.
    Quote quote(const QString &interCode) const;
    int openOrderCount() const;

    // Checks the order (orderProblem, with the instrument's limits): refused
    // with the cause, or acknowledged and dealt against the book at once, the
    // rest working until dealt or cancelled. Limit, own-best and last orders
    // deal at every level their price reaches; market-type orders at the
    // opposite best level only. A serial already taken is ignored.
    void submit(qint64 serial, const desk::Order &order) override;
    void cancel(qint64 serial) override;
    // Takes the day's open orders back into the book where they stood; an
    // order it had not answered is rejected, its answer lost with the restart.
    void resume(const QString &idPrefix, const QList<desk::DayOrder> &orders, qint64 lastVenueSeq) override;

private:
    // Sends the answers waiting, in order, unless a delivery is already under way.
    void deliver();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace desk
