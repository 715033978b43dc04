// The compact text column under the in-memory table: every kind of value
// comes back as it went in, and a value rewritten at another length or in
// another encoding leaves its neighbours as they were.

#include "platform/models/TextColumn.h"

#include <QTest>

using namespace Qt::StringLiterals;
using pb::TextColumn;

namespace {

// A null, an empty, a Latin-1, a wide and a surrogate-pair value.
const QStringList kValues = {QString(), u""_s, u"IC1609ZJ"_s, u"École"_s, u"深发展A"_s, u"a\U0001F600b"_s};

QStringList valuesOf(const TextColumn &column)
{
    QStringList values;
    for (qsizetype row = 0; row < column.size(); ++row)
        values.append(column.value(row));
    return values;
}

// Compares nullness too, which QStringList's == does not.
void compareExactly(const QStringList &actual, const QStringList &expected)
{
    QCOMPARE(actual, expected);
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(actual.at(i).isNull() == expected.at(i).isNull(), qPrintable(u"row %1"_s.arg(i)));
}

} // namespace

class tst_TextColumn : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesComeBack();
    void refReadsInPlace();
    void rewrite_data();
    void rewrite();
    void resizeAddsAbsentValues();
    void holdsLatin1InOneByte();
};

void tst_TextColumn::valuesComeBack()
{
    TextColumn column;
    for (const QString &value : kValues)
        column.append(value);
    QCOMPARE(column.size(), kValues.size());
    compareExactly(valuesOf(column), kValues);
    column.clear();
    QCOMPARE(column.size(), 0);
}

void tst_TextColumn::refReadsInPlace()
{
    TextColumn column;
    for (const QString &value : kValues)
        column.append(value);
    for (qsizetype row = 0; row < kValues.size(); ++row) {
        const QString &value = kValues.at(row);
        const TextColumn::Ref ref = column.at(row);
        QCOMPARE(ref.isNull(), value.isNull());
        QCOMPARE(ref.size(), value.size());
        for (qsizetype i = 0; i < value.size(); ++i)
            QCOMPARE(ref.at(i), value.at(i).unicode());
        QVERIFY(ref.equals(value, value.isNull()));
        // Empty and absent are told apart; so is one letter more or less.
        QCOMPARE(ref.equals(u""_s, false), !value.isNull() && value.isEmpty());
        QVERIFY(!ref.equals(value + u'x', false));
        if (!value.isEmpty())
            QVERIFY(!ref.equals(value.chopped(1), false));
    }
    QCOMPARE(column.at(2).isLatin1(), true);
    QCOMPARE(column.at(3).isLatin1(), true);
    QCOMPARE(column.at(4).isLatin1(), false);
}

void tst_TextColumn::rewrite_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("value");
    for (int row = 0; row < int(kValues.size()); ++row)
        for (const QString &value : kValues + QStringList{u"a much longer Latin-1 value"_s, u"更长的中文内容在这里"_s})
            QTest::addRow("row %d to \"%s\"%s", row, qPrintable(value), value.isNull() ? " (null)" : "")
                << row << value;
}

void tst_TextColumn::rewrite()
{
    QFETCH(int, row);
    QFETCH(QString, value);
    TextColumn column;
    for (const QString &v : kValues)
        column.append(v);
    column.setValue(row, value);
    QStringList expected = kValues;
    expected[row] = value;
    compareExactly(valuesOf(column), expected);
    // And back again.
    column.setValue(row, kValues.at(row));
    compareExactly(valuesOf(column), kValues);
}

void tst_TextColumn::resizeAddsAbsentValues()
{
    TextColumn column;
    column.append(u"1001"_s);
    column.resize(3);
    compareExactly(valuesOf(column), {u"1001"_s, QString(), QString()});
    column.append(u"1002"_s);
    column.resize(1);
    compareExactly(valuesOf(column), {u"1001"_s});
}

void tst_TextColumn::holdsLatin1InOneByte()
{
    TextColumn latin1;
    TextColumn wide;
    for (int i = 0; i < 1000; ++i) {
        latin1.append(u"IC1609ZJ"_s);
        wide.append(u"深发展A股"_s);
    }
    // The text, and four bytes a value for where it ends.
    QCOMPARE(latin1.byteSize(), 1000 * (8 + 4));
    QCOMPARE(wide.byteSize(), 1000 * (10 + 4));
}

QTEST_MAIN(tst_TextColumn)
#include "tst_textcolumn.moc"
