#pragma once
// The journal at a desk's scale: replaying a day of 10 000 orders and 20 000
// fills into a fresh desk, and what writing every event before it takes
// effect (an order flushed to the disk before it goes, an answer not) adds
// to a send and to a fill, beside the same desk without a journal. The
// journal lives on the machine's disk, never on a file system in memory, so
// that its flushes cost what they cost. The sends and fills are timed again
// with the journal in a PostgreSQL database, on a server the bench starts
// (JournalServer), when one can be had.

#include <QString>

#include <memory>

class QTemporaryDir;

namespace desk {
class Journal;
}

namespace bench {

class Report;

void journalFigures(Report &report);

// A fresh folder for journals on the machine's disk: the temporary folder,
// or beside this program where that one lives in memory.
std::unique_ptr<QTemporaryDir> journalFolder();
// Opens the bench's journal for today at place, a file or a database's URL
// (there as seat, else as the profile); ends the bench when it cannot.
void openBenchJournal(desk::Journal &journal, const QString &place, const QString &seat = {});

} // namespace bench
