#pragma once
// Where a day's journal is kept: a SQLite file, or a trading day and seat in
// a PostgreSQL database, told apart by the place's name. What opens a journal
// chooses its store here; Journal itself knows only JournalStore.

#include "desk/journal/Journal.h"
#include "desk/model/DeskExport.h"

#include <QString>

namespace desk {

// Whether a journal's place is a PostgreSQL database (postgresql:// or
// postgres://) rather than a file.
DESK_EXPORT bool isJournalDatabase(const QString &place);
// Why place cannot be a journal's database (not such a URL, a password in
// it, no database named), or empty.
DESK_EXPORT QString journalDatabaseProblem(const QString &place);

// Opens the journal at place (see Journal::open): the file, made with its
// folder for the profile and trading day when it is new; or, with a
// database's URL, the journal of seat (the profile when none is given) for
// tradingDay (yyyyMMdd) there.
DESK_EXPORT bool openJournal(Journal &journal, const QString &place, const QString &profile = {},
                             const QString &tradingDay = {}, const QString &seat = {});

} // namespace desk
