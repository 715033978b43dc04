// The captions over the desk's fields: every field of each set the desk
// shows (the entrust columns and the position, fund and quote stores'
// columns, as the stores name them) has one, short enough for a grid header,
// unlike any other of its set and not the field's code; a name outside the
// set has none.

#include "desk/books/AlertStore.h"
#include "desk/books/FieldCaptions.h"
#include "desk/books/FundStore.h"
#include "desk/books/PositionStore.h"
#include "desk/books/QuoteStore.h"
#include "desk/model/EntrustFields.h"
#include "desk/reference/SampleReference.h"
#include "desksupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

// A grid header shows about this much before a column gets wider than its values.
constexpr int MaxCaptionLength = 24;

const QRegularExpression PlainWord(u"^[A-Z][a-z]+$"_s);

QStringList headerNames(const QAbstractItemModel &model)
{
    QStringList names;
    for (int column = 0; column < model.columnCount(); ++column)
        names << model.headerData(column, Qt::Horizontal).toString();
    return names;
}

} // namespace

class tst_FieldCaptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyFieldHasItsOwnShortCaption_data();
    void everyFieldHasItsOwnShortCaption();
    void namesOutsideTheSetHaveNone();
};

void tst_FieldCaptions::everyFieldHasItsOwnShortCaption_data()
{
    QTest::addColumn<FieldSet>("set");
    QTest::addColumn<QStringList>("fields");
    const ReferenceData reference = sample::reference();
    QTest::newRow("entrust") << FieldSet::Entrust << entrustFieldNames();
    QTest::newRow("position") << FieldSet::Position << headerNames(PositionStore());
    QTest::newRow("fund") << FieldSet::Fund << headerNames(FundStore(reference.assetUnits, 0));
    QTest::newRow("quote") << FieldSet::Quote << headerNames(QuoteStore(reference.instruments));
    QTest::newRow("alert") << FieldSet::Alert << headerNames(AlertStore());
}

void tst_FieldCaptions::everyFieldHasItsOwnShortCaption()
{
    QFETCH(FieldSet, set);
    QFETCH(QStringList, fields);
    QVERIFY(!fields.isEmpty());
    QHash<QString, QString> fieldOfCaption;
    for (const QString &field : std::as_const(fields)) {
        const QString caption = fieldCaption(set, field);
        QVERIFY2(!caption.isEmpty(), qPrintable(field));
        QVERIFY2(caption.size() <= MaxCaptionLength, qPrintable(caption));
        // A code ("L_ENTRUST_SERIAL_NO", "FloatingProfit") is no caption;
        // a plain word ("Fees") is its own.
        QVERIFY2(caption != field || PlainWord.match(field).hasMatch(), qPrintable(field));
        QVERIFY2(caption == caption.trimmed(), qPrintable(caption));
        const QString same = fieldOfCaption.value(caption);
        QVERIFY2(same.isEmpty(), qPrintable(u"%1 and %2 both read \"%3\""_s.arg(same, field, caption)));
        fieldOfCaption.insert(caption, field);
    }
}

void tst_FieldCaptions::namesOutsideTheSetHaveNone()
{
    QCOMPARE(fieldCaption(FieldSet::Entrust, u"L_ENTRUST_SERIAL_NO"_s), u"Entrust no."_s);
    QCOMPARE(fieldCaption(FieldSet::Entrust, u"NOT_A_FIELD"_s), QString());
    QCOMPARE(fieldCaption(FieldSet::Entrust, u"FloatingProfit"_s), QString()); // a position field
    QCOMPARE(fieldCaption(FieldSet::Position, u"L_ENTRUST_SERIAL_NO"_s), QString());
    QCOMPARE(fieldCaption(FieldSet::Quote, u"l_entrust_serial_no"_s), QString());
    QCOMPARE(fieldCaption(FieldSet::Fund, QString()), QString());
    // Fields of the same meaning read alike across the sets.
    QCOMPARE(fieldCaption(FieldSet::Position, u"InterCode"_s), fieldCaption(FieldSet::Entrust, u"VC_INTER_CODE"_s));
    QCOMPARE(fieldCaption(FieldSet::Fund, u"AssetId"_s), fieldCaption(FieldSet::Entrust, u"L_ASSET_ID"_s));
}

QTEST_GUILESS_MAIN(tst_FieldCaptions)
#include "tst_fieldcaptions.moc"
