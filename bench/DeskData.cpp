/*
 * Makes up benchmark rows as lists of strings and loads them into pb::MemTable objects. The
 * reference builders keep the given sample rows first and generate the rest from each row's
 * position, so generated rows line up by index across products, assets and instruments. Entrust
 * rows repeat a few templates built field by field from the entrust field names. textMb sizes the
 * text, and reload and entrustTable put rows into tables.
 */
#include "DeskData.h"

#include "forms/common/uCommonGridForm.h"
#include "platform/models/MemTable.h"

#include <functional>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

// Pads with zeros to at least width digits: digits(7, 2) gives "07", and a wider value keeps all
// its digits.
QString digits(qint64 value, int width)
{
    return u"%1"_s.arg(value, width, 10, QLatin1Char('0'));
}

// A value for one field of entrust row r, by the kind its prefix names.
QString entrustValue(const QString &field, int r, int c)
{
    // Row and column both move spread, so neighbouring cells differ: r 1, c 2 gives 217377, which
    // an EN_ field shows as "217377.77".
    const qint64 spread = qint64(r) * 7919 + qint64(c) * 104729;
    // Dates are tested before the L_ prefix, so L_DATE gets a date, not a number.
    if (field == u"L_DATE" || field.endsWith(u"_DATE"))
        return u"2024%1%2"_s.arg(digits(1 + r % 12, 2), digits(1 + r % 28, 2));
    if (field.startsWith(u"L_"))
        return QString::number(spread % 10000000);
    if (field.startsWith(u"EN_"))
        return u"%1.%2"_s.arg(spread % 1000000).arg(digits(spread % 100, 2));
    if (field.startsWith(u"VC_"))
        return u"%1%2"_s.arg(QChar(u'A' + c % 26)).arg(digits(spread % 100000000, 8));
    if (field.startsWith(u"C_"))
        return QString(QChar(u'0' + (r + c) % 10));
    return u"2024-06-13 09:%1:%2"_s.arg(digits(r / 60 % 60, 2), digits(r % 60, 2));
}

QList<QStringList> withSample(const QList<QStringList> &sample, int count,
                              const std::function<QStringList(int)> &generated)
{
    // Generated indices continue from the sample's length, so generated(i) always builds row i;
    // sample rows past count are dropped.
    QList<QStringList> rows = sample.mid(0, count);
    rows.reserve(count);
    for (int i = int(rows.size()); i < count; ++i)
        rows.append(generated(i));
    return rows;
}

} // namespace

QList<QStringList> productRows(const QList<QStringList> &sample, int count)
{
    return withSample(sample, count, [](int i) {
        return QStringList{QString::number(1000000 + i), u"产品%1"_s.arg(i)};
    });
}

QList<QStringList> assetRows(const QList<QStringList> &sample, int count)
{
    return withSample(sample, count, [](int i) {
        // The third column repeats the product code of the same index, which ties asset i to
        // product i.
        return QStringList{QString::number(10000000 + i), u"单元%1"_s.arg(i), QString::number(1000000 + i)};
    });
}

QList<QStringList> instrumentRows(const QList<QStringList> &sample, int count)
{
    static const char16_t *const markets[][2] = {{u"1", u"SH"}, {u"2", u"SZ"}, {u"7", u"ZJ"}};
    return withSample(sample, count, [count](int i) {
        // For the last row, i = count - 1, the index reduces to 2; with count 10, (9 + 3 - 1) % 3
        // = 2.
        const auto &market = markets[(i + 3 - count % 3) % 3]; // the last row on market "7"
        const QString code = digits(i, 6);
        return QStringList{code + QString::fromUtf16(market[1]), QString::fromUtf16(market[0]), code,
                           u"证券%1"_s.arg(i)};
    });
}

QList<QStringList> entrustRows(int count, int distinct)
{
    const QStringList &fields = entrustFieldNames();
    QList<QStringList> templates;
    // There is at least one template unless count is 0; then no row is made and r % made is never
    // reached.
    const int made = qMin(count, qMax(1, distinct));
    templates.reserve(made);
    for (int r = 0; r < made; ++r) {
        QStringList row;
        row.reserve(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            row.append(entrustValue(fields.at(c), r, c));
        templates.append(row);
    }
    QList<QStringList> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows.append(templates.at(r % made));
    return rows;
}

double textMb(const QList<QStringList> &rows)
{
    qint64 bytes = 0;
    for (const QStringList &row : rows)
        for (const QString &value : row)
            for (QChar c : value)
                bytes += c.unicode() < 0x100 ? 1 : 2;
    return double(bytes) / (1024.0 * 1024.0);
}

void reload(pb::MemTable *table, const QList<QStringList> &rows)
{
    table->close();
    table->setStoredRows(rows);
    table->open();
}

pb::MemTable *entrustTable(const QList<QStringList> &rows)
{
    auto *table = new pb::MemTable;
    for (const QString &field : entrustFieldNames())
        table->addField(u"mdEntrust"_s + field, field);
    table->setStoredRows(rows);
    return table;
}

} // namespace bench
