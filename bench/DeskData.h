#pragma once
// Data at a desk's scale, made up but shaped like the real thing: reference
// tables of tens of thousands to a million rows, and a day's entrusts.

#include <QList>
#include <QStringList>

namespace pb {
class MemTable;
}

namespace bench {

// The reference rows of the order ticket's lists at count rows: the built-in
// sample rows, then generated ones. Each generated product owns one asset
// unit, in the same order; instruments cycle through the markets, so the last
// row lies on market "7".
QList<QStringList> productRows(const QList<QStringList> &sample, int count);
QList<QStringList> assetRows(const QList<QStringList> &sample, int count);
QList<QStringList> instrumentRows(const QList<QStringList> &sample, int count);

// Entrust records over the entrust column set, with values typical of each
// field's kind (dates, serial numbers, amounts, codes, flags). With distinct
// below count the rows repeat, sharing their text, which keeps the stored
// rows small; the table that loads them still holds every value.
QList<QStringList> entrustRows(int count, int distinct);

// The text the rows hold as the table stores it: one byte a Latin-1
// character, two for any other.
double textMb(const QList<QStringList> &rows);

// Replaces an open table's rows: closes it, stores rows and opens it again.
void reload(pb::MemTable *table, const QList<QStringList> &rows);

// A table of the entrust column set holding rows.
pb::MemTable *entrustTable(const QList<QStringList> &rows);

} // namespace bench
