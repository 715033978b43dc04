#pragma once
// Helpers for the tests of the desk core, which see no widget: an order like
// the ticket's default one, and the check that the stores agree with each
// other. The sample reference data are the desk's own (desk/reference/SampleReference.h).

#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The order of the ticket's default record with Buy and Open chosen:
// product 100, asset unit 1001, 000001SZ (code 000001, no market), investment
// type "a", amount 10, price type "1", price 100.00; with changes made to it,
// each "Field=value" by the ticket's field names: "MM=Sale", "KP=Close" ("W",
// or anything but Buy/Sale and Open/Close, chooses nothing), "Amount=5" (not a
// whole number: 0), "Price=12.30" (not in whole cents: 0), "InterCode=..." and
// so on.
desk::Order sampleOrder(const QStringList &changes = {});
// The sample order as a limit buy of amount at price.
desk::Order limitBuy(qint64 amount, desk::Cents price);

// The first way the desk's stores disagree with each other, or empty:
// serials unique and increasing; every entrust's dealt amount and balance are
// the sum of its fills and its status fits them; every fill paid the fee its
// instrument's terms give; an open entrust holds what its rest calls for
// (what money::freeze gives at its freeze price, a close the units), an
// ended one nothing; positions are the opening fills less the closing ones,
// less what open closes hold back, today's and yesterday's adding up to them;
// a unit's balance is the start balance moved by its stocks' cash, its
// futures' realized profit and its fees, its margin its positions' margin,
// its frozen funds exactly the open entrusts' freezes.
QString storeDisagreement(const desk::Desk &desk, desk::Cents startBalance);

// The stores as one line of text: every entrust, fill, position and fund with
// the fields a replay must give back. withTimes adds the entrusts' times and
// client ids, which differ between two runs of the same seed.
QString storeText(const desk::Desk &desk, bool withTimes);
QString storeText(const desk::Books &books, bool withTimes);
// A short digest of storeText, for a child process to print.
QString storeDigest(const desk::Desk &desk, bool withTimes);

// The books as every desk of a team must hold them, whatever order the
// seats' events came in: entrusts by seat and serial, fills by seat, serial
// and deal id (not the desk's own fill numbers), positions and funds; lines
// sorted.
QString teamBooks(const desk::Desk &desk);

// The serial of the desk's own latest entrust (its seat's), 0 before the first.
qint64 lastOwnSerial(const desk::Desk &desk);
// Waits (the event loop turning) until nothing the desk journaled waits for
// the disk, for at most 10 s; false when something still does.
bool waitForDisk(const desk::Desk &desk);

// A seeded stretch of trading on the desk's own seat: opens of every price
// type (some resting, some dealing), closes of what is held, cancels of its
// open entrusts and quote moves, every order under the next serial. With
// outliers, now and then an order beyond the limit up or a close of more than
// is available; with settle, each order and cancel is on the disk (and gone to
// the venue) before the next step. The first thing that went wrong, or empty.
struct SeededTrading {
    bool outliers = false;
    bool settle = false;
};
QString tradeSeeded(desk::Desk &desk, desk::SimVenue &venue, QRandomGenerator &flow, int steps,
                    SeededTrading how);

// Session settings on loopback for the desk's side (an initiator
// reconnecting every second, open all day whatever the hour) and the venue's.
QString fixDeskSettings(int port);
QString fixVenueSettings(int port);
// Writes text to path, replacing it; false when it cannot.
bool writeTextFile(const QString &path, const QString &text);
