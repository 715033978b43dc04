/*
 * Gives each instrument a row fixed at construction, in the order given, and keeps its latest
 * quote, which is empty until the first one arrives. The ladder columns are found by arithmetic on
 * level numbers: sells run from the deepest level down after LimitUp, and buys from the best level
 * up after Last. apply replaces a row's quote whole.
 */
#include "desk/books/QuoteStore.h"

using namespace Qt::StringLiterals;

namespace desk {

namespace {

QVariant price(Cents cents)
{
    return cents ? QVariant(double(cents) / 100.0) : QVariant();
}

QVariant levelValue(const QuoteLevel &level, bool volume)
{
    // A level whose price is 0 counts as empty: neither its price nor its volume shows.
    if (level.price == 0)
        return {};
    return volume ? QVariant(level.volume) : price(level.price);
}

} // namespace

int QuoteStore::sellColumn(int level)
{
    // With five levels, as the Column values assume, level 5 gives 1 + 1 + 0 = 2 (Sale5) and level
    // 1 gives 2 + 8 = 10 (Sale1, its volume in 11).
    return LimitUp + 1 + 2 * (QuoteLevels - level);
}

int QuoteStore::buyColumn(int level)
{
    // Level 1 gives 12 + 1 + 0 = 13 (Buy1) and level 5 gives 13 + 8 = 21, with its volume at 22,
    // just before LimitDown.
    return Last + 1 + 2 * (level - 1);
}

QuoteStore::QuoteStore(const QList<ReferenceData::Instrument> &instruments, QObject *parent)
    : QAbstractTableModel(parent)
{
    for (const ReferenceData::Instrument &instrument : instruments) {
        // A repeated code points at its last row, leaving the earlier row without quotes.
        m_rowOf.insert(instrument.interCode, int(m_interCodes.size()));
        m_interCodes.append(instrument.interCode);
    }
    m_quotes.resize(m_interCodes.size());
}

const Quote *QuoteStore::find(const QString &interCode) const
{
    const int row = m_rowOf.value(interCode, -1);
    return row < 0 || !m_quotes[row] ? nullptr : &*m_quotes[row];
}

void QuoteStore::apply(const Quote &quote)
{
    const int row = m_rowOf.value(quote.interCode, -1);
    if (row < 0)
        return;
    m_quotes[row] = quote;
    // The whole row but InterCode is signalled, since a quote replaces everything at once.
    Q_EMIT dataChanged(index(int(row), LimitUp), index(int(row), LimitDown));
}

int QuoteStore::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_interCodes.size());
}

int QuoteStore::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuoteStore::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int column = index.column();
    if (column == InterCode)
        return m_interCodes.at(index.row());
    const std::optional<Quote> &quote = m_quotes.at(index.row());
    if (!quote)
        return {};
    if (column == LimitUp)
        return price(quote->limitUp);
    if (column == Last)
        return price(quote->last);
    if (column == LimitDown)
        return price(quote->limitDown);
    if (column < Last) { // Sale5 .. Sale1
        // Column 7: (7 − 2) / 2 = 2 gives level 3, and 7 − sellColumn(3) = 7 − 6 = 1 picks its
        // volume.
        const int level = QuoteLevels - (column - sellColumn(QuoteLevels)) / 2;
        return levelValue(quote->sell[size_t(level - 1)], (column - sellColumn(level)) == 1);
    }
    // Column 15: 1 + (15 − 13) / 2 = 2 gives level 2, and 15 − buyColumn(2) = 0 picks its price.
    const int level = 1 + (column - buyColumn(1)) / 2;
    return levelValue(quote->buy[size_t(level - 1)], (column - buyColumn(level)) == 1);
}

QVariant QuoteStore::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList names = [] {
        QStringList out{u"InterCode"_s, u"LimitUp"_s};
        for (int level = QuoteLevels; level >= 1; --level)
            out << u"Sale%1"_s.arg(level) << u"Sale%1Volume"_s.arg(level);
        out << u"Last"_s;
        for (int level = 1; level <= QuoteLevels; ++level)
            out << u"Buy%1"_s.arg(level) << u"Buy%1Volume"_s.arg(level);
        out << u"LimitDown"_s;
        return out;
    }();
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return names.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace desk
