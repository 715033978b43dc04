#pragma once
// Which trading day it is, and the journal of a desk profile for a day. A
// new day's journal starts from the close of the latest day before it: its
// balances and positions are carried over as the first events, so that
// yesterday's positions can be closed today. They are what a replay of that
// day into Books gives.

#include "desk/journal/Journal.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/Codes.h"
#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace desk {

// Chinese futures: the night session, from 21:00, belongs to the next
// trading day; the day's session has closed by 15:15.
inline const QTime DefaultDayChange{18, 0};

// The trading day a local time belongs to: from dayChange on the next
// calendar day; a Saturday or Sunday the Monday after. Holidays are not known.
DESK_EXPORT QDate tradingDay(const QDateTime &local, QTime dayChange = DefaultDayChange);

// A profile name safe in a path: 1 to 32 letters, digits, '-' or '_'.
DESK_EXPORT bool isProfileName(const QString &profile);

// folder/profile/yyyyMMdd.journal
DESK_EXPORT QString journalPath(const QString &folder, const QString &profile, QDate day);

// Opens the profile's journal for the day (see Journal::open); a new one gets
// the close of the latest earlier day in folder carried over. False, with
// the journal saying why, when it cannot be opened. With a database's URL
// for folder (isJournalDatabase), the seat's journal for the day there (the
// profile's name when no seat is given), the close of the seat's latest
// earlier day there carried over.
DESK_EXPORT bool openDayJournal(Journal &journal, const QString &folder, const QString &profile, QDate day,
                                const ReferenceData &reference, Cents balance, const QString &seat = {});

} // namespace desk
