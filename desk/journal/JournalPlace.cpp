#include "desk/journal/JournalPlace.h"

#include "desk/journal/SqliteJournalStore.h"
#include "desk/journal/pg/PgJournalStore.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

bool isJournalDatabase(const QString &place)
{
    return place.startsWith(u"postgresql://"_s) || place.startsWith(u"postgres://"_s);
}

QString journalDatabaseProblem(const QString &place)
{
    return PgJournalStore::urlProblem(place);
}

bool openJournal(Journal &journal, const QString &place, const QString &profile, const QString &tradingDay,
                 const QString &seat)
{
    std::unique_ptr<JournalStore> store;
    if (isJournalDatabase(place))
        store = std::make_unique<PgJournalStore>(place, seat.isEmpty() ? profile : seat);
    else
        store = std::make_unique<SqliteJournalStore>(place);
    return journal.open(std::move(store), profile, tradingDay);
}

} // namespace desk
