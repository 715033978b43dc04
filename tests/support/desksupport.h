#pragma once
// Helpers for the tests of the desk core, which see no widget: the ticket's
// default order and the check that the stores agree with each other. The
// sample reference data are the desk's own (desk/SampleReference.h).

#include "desk/Desk.h"
#include "desk/SampleReference.h"

#include <QHash>
#include <QString>
#include <QStringList>

// The ticket's default record with Buy and Open chosen: product 100, asset
// unit 1001, 000001SZ, investment type "a", amount 10, price type "1", price 100.
QHash<QString, QString> sampleTicket();

// The order of that ticket with changes made to it, each "Field=value".
desk::Order sampleOrder(const QStringList &changes = {});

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
// A short digest of storeText, for a child process to print.
QString storeDigest(const desk::Desk &desk, bool withTimes);

// Session settings on loopback for the desk's side (an initiator
// reconnecting every second, open all day whatever the hour) and the venue's.
QString fixDeskSettings(int port);
QString fixVenueSettings(int port);
// Writes text to path, replacing it; false when it cannot.
bool writeTextFile(const QString &path, const QString &text);
