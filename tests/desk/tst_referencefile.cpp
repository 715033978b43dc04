// The reference file: a good file read back field by field, money and
// prices as exact decimals, every bad entry named with its line and reason,
// syntax errors with theirs, the sample written and read back, and the
// tables and funds that follow the reference data in use.

#include "desk/books/FundStore.h"
#include "desk/reference/ReferenceFile.h"
#include "desk/reference/ReferenceInUse.h"
#include "desk/reference/SampleReference.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace desk;

namespace {

using Kind = ReferenceData::Terms::Kind;

// One entry a line, so that each case below knows the line of its entry:
// products on 3 and 4, asset units on 7 to 9, instruments on 12 and 13,
// invest types on 15, price types on 16, maxAmount on 17.
const QString kGood = uR"({
  "products": [
    {"id": "P1", "name": "Fund one"},
    {"id": "P2", "name": "基金二"}
  ],
  "assetUnits": [
    {"id": "U1", "name": "Unit one", "product": "P1", "balance": "1234.56"},
    {"id": "U2", "name": "Unit two", "product": "P2", "balance": 50000},
    {"id": "U3", "name": "Unit three", "product": "P1"}
  ],
  "instruments": [
    {"interCode": "600000SH", "market": "1", "code": "600000", "name": "浦发银行", "kind": "stock", "multiplier": 1, "tick": "0.01", "lot": 100, "fees": {"open": {"rate": 0.0003}, "close": {"perLot": "0.05", "rate": "0.0013"}}},
    {"interCode": "IF2409ZJ", "market": "7", "code": "IF2409", "name": "IF2409", "kind": "future", "multiplier": 300, "tick": "0.2", "lot": 1, "precision": 1, "longMargin": 0.12, "shortMargin": "0.15", "fees": {"open": {"perLot": "1.5", "rate": 0.000023}, "close": {"perLot": 1.5}, "closeToday": {"perLot": "0.015", "rate": 0.00023}}, "maxOrder": 20, "closeTodayApart": true}
  ],
  "investTypes": [{"code": "a", "name": "Speculation"}],
  "priceTypes": [{"code": "2", "name": "Limit"}, {"code": "3", "name": "Market"}],
  "maxAmount": 500
}
)"_s;

// Every field of the reference data as a line, for comparing two whole.
QStringList describe(const ReferenceData &reference)
{
    // Builds one line per entry and one for maxAmount, so that a QCOMPARE of two lists points at
    // the line that differs rather than at a whole struct.
    QStringList lines;
    for (const ReferenceData::Product &p : reference.products)
        lines << u"product %1 %2"_s.arg(p.id, p.name);
    for (const ReferenceData::AssetUnit &u : reference.assetUnits)
        lines << u"unit %1 %2 %3 %4"_s.arg(u.id, u.name, u.productId).arg(u.startBalance);
    // Rates are printed with 17 significant digits, so two doubles that differ only in their last
    // bits still give different lines; perLot uses the default form.
    const auto fee = [](const ReferenceData::Fee &f) { return u"%1+%2"_s.arg(f.perLot).arg(f.rate, 0, 'g', 17); };
    for (const ReferenceData::Instrument &i : reference.instruments) {
        const ReferenceData::Terms &t = i.terms;
        // Each half fills its own %1, %2 and so on before the two are joined, because the .arg
        // calls bind tighter than +; the kind is printed as its enumerator number.
        lines << u"instrument %1 %2 %3 %4 kind %5 x%6 tick %7 lot %8 prec %9"_s
                         .arg(i.interCode, i.marketNo, i.code, i.name)
                         .arg(int(t.kind))
                         .arg(t.multiplier)
                         .arg(t.tick)
                         .arg(t.lot)
                         .arg(t.precision)
                     + u" margin %1/%2 fees %3 %4 %5 max %6 apart %7"_s.arg(t.longMargin, 0, 'g', 17)
                           .arg(t.shortMargin, 0, 'g', 17)
                           .arg(fee(t.open), fee(t.close), fee(t.closeToday))
                           .arg(t.maxOrder)
                           .arg(t.closeTodayApart);
    }
    for (const ReferenceData::InvestType &t : reference.investTypes)
        lines << u"invest %1 %2"_s.arg(t.code, t.name);
    for (const ReferenceData::PriceType &t : reference.priceTypes)
        lines << u"price %1 %2"_s.arg(t.code, t.name);
    lines << u"maxAmount %1"_s.arg(reference.maxAmount);
    return lines;
}

// kGood with from replaced by to; from must be there exactly once.
QString changed(const QString &from, const QString &to)
{
    // qFatal stops the whole run, so a case whose text is missing, or found twice, cannot quietly
    // test the unchanged good file or change two places at once, as replace would change every
    // occurrence.
    if (kGood.count(from) != 1)
        qFatal("the case's text \"%s\" is not once in the good file", qPrintable(from));
    return QString(kGood).replace(from, to);
}

const QString kFuture = u"\"interCode\": \"IF2409ZJ\""_s;

} // namespace

// A Qt Test class: each private slot is one test, and each _data slot feeds rows to the slot of
// the same name, which reads them with QFETCH row by row.
class tst_ReferenceFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aGoodFileReadsBackFieldByField();
    void moneyIsReadAsExactDecimals_data();
    void moneyIsReadAsExactDecimals();
    void whatIsLeftOutTakesItsDefault();
    void badEntriesAreNamedWithTheirLines_data();
    void badEntriesAreNamedWithTheirLines();
    void anEntryIsNamedByTheLineItStartsOn();
    void syntaxErrorsNameTheirLine_data();
    void syntaxErrorsNameTheirLine();
    void unknownFieldsAreWarnedOfAndIgnored();
    void aMissingFileIsOneProblem();
    void theSampleWrittenReadsBackTheSame();
    void theReferenceInUseGivesTheTables();
    void aUnitsOwnBalanceIsItsStartBalance();
    void progressIsToldAsEntriesAreRead();
};

// The file is written into a temporary folder so that readReferenceFile goes through a real path;
// the folder is removed when it goes out of scope.
void tst_ReferenceFile::aGoodFileReadsBackFieldByField()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"desk.json"_s);
    QFile file(path);
    // QVERIFY returns from the test on failure, so nothing is read from a file that was never
    // written.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kGood.toUtf8());
    file.close();

    // The good file must read with no problems and no warnings, and ok() must agree.
    const ReferenceFile read = readReferenceFile(path);
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.warnings, QStringList());
    QVERIFY(read.ok());
    const ReferenceData &r = read.reference;

    QCOMPARE(r.products.size(), 2);
    QCOMPARE(r.products[1].id, u"P2"_s);
    QCOMPARE(r.products[1].name, u"基金二"_s);

    QCOMPARE(r.assetUnits.size(), 3);
    QCOMPARE(r.assetUnits[0].id, u"U1"_s);
    QCOMPARE(r.assetUnits[0].name, u"Unit one"_s);
    QCOMPARE(r.assetUnits[0].productId, u"P1"_s);
    // Cents count hundredths: the text "1234.56" reads as 123456, and the bare number 50000 reads
    // as 5000000.
    QCOMPARE(r.assetUnits[0].startBalance, Cents(123456));
    QCOMPARE(r.assetUnits[1].startBalance, Cents(5000000));
    QCOMPARE(r.assetUnits[2].startBalance, Cents(-1)); // the desk's own

    QCOMPARE(r.instruments.size(), 2);
    const ReferenceData::Instrument &stock = r.instruments[0];
    QCOMPARE(stock.interCode, u"600000SH"_s);
    QCOMPARE(stock.marketNo, u"1"_s);
    QCOMPARE(stock.code, u"600000"_s);
    QCOMPARE(stock.name, u"浦发银行"_s);
    QVERIFY(stock.terms.kind == Kind::Stock);
    QCOMPARE(stock.terms.multiplier, qint64(1));
    // The tick "0.01" is 1 cent and the future's "0.2" is 20 cents; the stock gives no precision
    // and reads 2, while the future gives 1.
    QCOMPARE(stock.terms.tick, Cents(1));
    QCOMPARE(stock.terms.lot, qint64(100));
    QCOMPARE(stock.terms.precision, 2);
    // Every field the stock's entry leaves out reads as zero or false: margins, open.perLot, the
    // whole closeToday fee, maxOrder and closeTodayApart.
    QCOMPARE(stock.terms.longMargin, 0.0);
    QCOMPARE(stock.terms.open.perLot, 0.0);
    QCOMPARE(stock.terms.open.rate, 0.0003);
    // A fee per lot is kept in cents as a double: "0.05" reads 5.0, the future's "1.5" and 1.5
    // read 150.0, and "0.015" reads 1.5. Rates stay as given, whether written as text or as a
    // number.
    QCOMPARE(stock.terms.close.perLot, 5.0);
    QCOMPARE(stock.terms.close.rate, 0.0013);
    QCOMPARE(stock.terms.closeToday.perLot, 0.0);
    QCOMPARE(stock.terms.closeToday.rate, 0.0);
    QCOMPARE(stock.terms.maxOrder, qint64(0));
    QVERIFY(!stock.terms.closeTodayApart);

    const ReferenceData::Instrument &future = r.instruments[1];
    QCOMPARE(future.interCode, u"IF2409ZJ"_s);
    QVERIFY(future.terms.kind == Kind::Future);
    QCOMPARE(future.terms.multiplier, qint64(300));
    QCOMPARE(future.terms.tick, Cents(20));
    QCOMPARE(future.terms.lot, qint64(1));
    QCOMPARE(future.terms.precision, 1);
    QCOMPARE(future.terms.longMargin, 0.12);
    QCOMPARE(future.terms.shortMargin, 0.15);
    QCOMPARE(future.terms.open.perLot, 150.0);
    QCOMPARE(future.terms.open.rate, 0.000023);
    QCOMPARE(future.terms.close.perLot, 150.0);
    QCOMPARE(future.terms.close.rate, 0.0);
    QCOMPARE(future.terms.closeToday.perLot, 1.5);
    QCOMPARE(future.terms.closeToday.rate, 0.00023);
    QCOMPARE(future.terms.maxOrder, qint64(20));
    QVERIFY(future.terms.closeTodayApart);

    QCOMPARE(r.investTypes.size(), 1);
    QCOMPARE(r.investTypes[0].code, u"a"_s);
    QCOMPARE(r.investTypes[0].name, u"Speculation"_s);
    QCOMPARE(r.priceTypes.size(), 2);
    QCOMPARE(r.priceTypes[1].code, u"3"_s);
    QCOMPARE(r.priceTypes[1].name, u"Market"_s);
    QCOMPARE(r.maxAmount, qint64(500));
}

// Each row replaces one piece of kGood and gives what the stock's tick, unit U1's balance and the
// stock's close.perLot must then read.
void tst_ReferenceFile::moneyIsReadAsExactDecimals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<Cents>("tick");
    QTest::addColumn<Cents>("balance");
    QTest::addColumn<double>("perLot"); // cents, parts of a cent kept

    // The stock's: precision 2, so that any whole cent is a tick.
    const QString tick = u"\"tick\": \"0.01\""_s;
    const QString balance = u"\"balance\": \"1234.56\""_s;
    const QString perLot = u"\"perLot\": \"0.05\""_s;
    // Every row names all three values, so each case also checks that the two it leaves alone keep
    // the values of the good file.
    const auto row = [](const char *name, const QString &from, const QString &to, Cents t, Cents b, double p) {
        QTest::newRow(name) << from << to << t << b << p;
    };
    // The unchanged file: tick 1 cent, balance 123456 cents and perLot 5 cents.
    row("as given", tick, tick, 1, 123456, 5);
    // 0.29 × 100 is 28.999999999999996 in binary: a rounding reader gets 28.
    row("tick 0.29 as a number", tick, u"\"tick\": 0.29"_s, 29, 123456, 5);
    // "0.200" reads as 20 cents; the extra zeros do not count against the stock's precision of 2.
    row("tick with trailing zeros", tick, u"\"tick\": \"0.200\""_s, 20, 123456, 5);
    row("whole tick", tick, u"\"tick\": \"5\""_s, 500, 123456, 5);
    // Leading zeros are accepted: "00.20" reads as 20 cents.
    row("tick with leading zeros", tick, u"\"tick\": \"00.20\""_s, 20, 123456, 5);
    // Neither 0.07 nor 1.13 has an exact binary form, so these rows expect 7 and 113 cents from
    // the number as written, not from the double scaled by 100.
    row("balance 0.07 as a number", balance, u"\"balance\": 0.07"_s, 1, 7, 5);
    row("balance 1.13 as a number", balance, u"\"balance\": 1.13"_s, 1, 113, 5);
    // 987654321012.34 reads as 98765432101234 cents, far more than 32 bits can hold.
    row("large balance", balance, u"\"balance\": \"987654321012.34\""_s, 1, 98765432101234, 5);
    row("zero balance", balance, u"\"balance\": \"0\""_s, 1, 0, 5);
    // Spaces around a decimal in text are accepted: " 12.5 " reads as 1250 cents.
    row("balance with spaces", balance, u"\"balance\": \" 12.5 \""_s, 1, 1250, 5);
    // Fees per lot keep parts of a cent where ticks and balances may not: "0.035" reads as 3.5
    // cents, and the number 0.29 reads as exactly 29.
    row("per lot in parts of a cent", perLot, u"\"perLot\": \"0.035\""_s, 1, 123456, 3.5);
    row("per lot 0.29 as a number", perLot, u"\"perLot\": 0.29"_s, 1, 123456, 29);
}

void tst_ReferenceFile::moneyIsReadAsExactDecimals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(Cents, tick);
    QFETCH(Cents, balance);
    QFETCH(double, perLot);
    // Parsing the bytes directly skips the file, since these rows are about values only; each row
    // must leave no problems.
    const ReferenceFile read = parseReferenceFile(changed(from, to).toUtf8());
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.reference.instruments[0].terms.tick, tick);
    QCOMPARE(read.reference.assetUnits[0].startBalance, balance);
    QCOMPARE(read.reference.instruments[0].terms.close.perLot, perLot);
}

// The file leaves out investTypes, priceTypes and maxAmount, and gives the stock's tick as the
// number 0.01.
void tst_ReferenceFile::whatIsLeftOutTakesItsDefault()
{
    const ReferenceFile read = parseReferenceFile(R"({
        "products": [{"id": "P", "name": "p"}],
        "assetUnits": [{"id": "U", "name": "u", "product": "P"}],
        "instruments": [{"interCode": "X", "market": "1", "code": "X", "name": "x", "kind": "stock",
                         "multiplier": 1, "tick": 0.01, "lot": 1}]
    })");
    QCOMPARE(read.problems, QStringList());
    // The sample's invest and price types, and every default of the types.
    ReferenceData expected = sample::reference();
    expected.maxAmount = ReferenceData().maxAmount;
    expected.products = {{u"P"_s, u"p"_s}};
    // Only ids, names and products are set here, so the unit's balance takes its default.
    ReferenceData::AssetUnit unit;
    unit.id = u"U"_s;
    unit.name = u"u"_s;
    unit.productId = u"P"_s;
    expected.assetUnits = {unit};
    // Likewise only the names and codes are set, so the file's kind, multiplier, tick and lot must
    // match a default-built Instrument's terms for the comparison to hold.
    ReferenceData::Instrument instrument;
    instrument.interCode = instrument.code = u"X"_s;
    instrument.marketNo = u"1"_s;
    instrument.name = u"x"_s;
    expected.instruments = {instrument};
    // Comparing the described lines names the field that differs when the defaults change.
    QCOMPARE(describe(read.reference), describe(expected));
}

void tst_ReferenceFile::badEntriesAreNamedWithTheirLines_data()
{
    // Each row is kGood changed in one place, together with every problem expected, in the order
    // the reader reports them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("problems");

    // Each message begins with the line where its entry starts and names the entry by its key.
    const auto bad = [](const char *name, const QString &from, const QString &to, const QStringList &problems) {
        QTest::newRow(name) << changed(from, to) << problems;
    };
    const QString future = u"line 13: instrument \"IF2409ZJ\": "_s;
    const QString tick = u"\"tick\": \"0.2\""_s;
    // A tick given as text and finer than a cent earns an extra explanation. Given as a number, as
    // in the next case, it is shown without quotes and without that explanation.
    bad("tick finer than a cent", tick, u"\"tick\": \"0.003\""_s,
        {future + u"tick \"0.003\" is not a whole number of cents: ticks finer than 0.01 are not supported"_s});
    bad("tick of parts of a cent", tick, u"\"tick\": 0.015"_s,
        {future + u"tick 0.015 is not a whole number of cents"_s});
    // Zero and negative ticks are refused alike; text values appear quoted in messages and numbers
    // appear bare.
    bad("tick 0", tick, u"\"tick\": \"0\""_s, {future + u"tick \"0\" is not above 0"_s});
    bad("negative tick", tick, u"\"tick\": -0.2"_s, {future + u"tick -0.2 is not above 0"_s});
    // Only plain decimals are accepted in text, so neither a decimal comma nor the exponent form
    // "2e-1" is read.
    bad("tick not a number", tick, u"\"tick\": \"0,2\""_s, {future + u"tick \"0,2\" is not a decimal number"_s});
    bad("tick in exponent form", tick, u"\"tick\": \"2e-1\""_s, {future + u"tick \"2e-1\" is not a decimal number"_s});
    // Removing the key together with the ", " after it keeps the JSON valid, so only the missing
    // field is reported.
    bad("no tick", tick + u", "_s, QString(), {future + u"tick is missing"_s});
    // 0.25 is a whole 25 cents but needs two decimals, and the future's precision is 1.
    bad("tick beyond the precision", tick, u"\"tick\": \"0.25\""_s,
        {future + u"tick \"0.25\" needs more decimals than precision 1"_s});
    // Precision may be only 0, 1 or 2, because prices are whole cents.
    bad("precision beyond cents", u"\"precision\": 1"_s, u"\"precision\": 3"_s,
        {future + u"precision 3 is not from 0 to 2: prices are whole cents"_s});

    const QString multiplier = u"\"multiplier\": 300"_s;
    bad("no multiplier", multiplier + u", "_s, QString(), {future + u"multiplier is missing"_s});
    // The multiplier must be a JSON whole number above 0; text is refused even where it holds
    // "300", unlike a tick, which may be text.
    bad("multiplier 0", multiplier, u"\"multiplier\": 0"_s, {future + u"multiplier 0 is not a whole number above 0"_s});
    bad("negative multiplier", multiplier, u"\"multiplier\": -300"_s,
        {future + u"multiplier -300 is not a whole number above 0"_s});
    bad("multiplier in parts", multiplier, u"\"multiplier\": 2.5"_s,
        {future + u"multiplier 2.5 is not a whole number above 0"_s});
    bad("multiplier as text", multiplier, u"\"multiplier\": \"300\""_s,
        {future + u"multiplier \"300\" is not a whole number above 0"_s});
    bad("lot 0", u"\"lot\": 100"_s, u"\"lot\": 0"_s,
        {u"line 12: instrument \"600000SH\": lot 0 is not a whole number above 0"_s});
    // "lot": 1 followed by ", " matches only the future's entry, because the stock's reads "lot":
    // 100.
    bad("no lot", u"\"lot\": 1, "_s, QString(), {future + u"lot is missing"_s});
    // A maxOrder of 0 is allowed, as the stock reads it by default, but -1 is not.
    bad("negative maxOrder", u"\"maxOrder\": 20"_s, u"\"maxOrder\": -1"_s,
        {future + u"maxOrder -1 is not a whole number of 0 or more"_s});

    bad("unknown kind", u"\"kind\": \"future\""_s, u"\"kind\": \"option\""_s,
        {future + u"kind \"option\" is neither \"stock\" nor \"future\""_s});
    bad("no kind", u"\"kind\": \"future\", "_s, QString(), {future + u"kind is missing: \"stock\" or \"future\""_s});
    // A future's margins must be above 0 and at most 1; the stock case below allows 0, so its
    // message reads "from 0 to 1".
    bad("margin above 1", u"\"longMargin\": 0.12"_s, u"\"longMargin\": 1.2"_s,
        {future + u"longMargin 1.2 is not a rate above 0 and at most 1"_s});
    bad("a future without margin", u"\"shortMargin\": \"0.15\""_s, u"\"shortMargin\": 0"_s,
        {future + u"shortMargin 0 is not a rate above 0 and at most 1"_s});
    bad("a future's margin missing", u"\"longMargin\": 0.12, "_s, QString(), {future + u"longMargin is missing"_s});
    // The stock gains a margin it did not have, to show that a stock's margin is checked too.
    bad("a stock's margin above 1", u"\"lot\": 100"_s, u"\"lot\": 100, \"longMargin\": 2"_s,
        {u"line 12: instrument \"600000SH\": longMargin 2 is not a rate from 0 to 1"_s});

    // The first "perLot": "1.5" is the future's opening fee, and the message gives the field's
    // full path under fees.
    bad("negative fee per lot", u"\"perLot\": \"1.5\""_s, u"\"perLot\": \"-1.5\""_s,
        {future + u"fees.open.perLot \"-1.5\" is negative"_s});
    bad("negative fee rate", u"\"rate\": 0.000023"_s, u"\"rate\": -0.000023"_s,
        {future + u"fees.open.rate -0.000023 is not a rate from 0 to 1"_s});
    // A fee must be an object; a bare number is refused and quoted back in the message.
    bad("a fee that is not an object", u"\"close\": {\"perLot\": 1.5}"_s, u"\"close\": 1.5"_s,
        {future + u"fees.close must be an object with \"perLot\" and \"rate\", not 1.5"_s});
    bad("closeTodayApart not true or false", u"\"closeTodayApart\": true"_s, u"\"closeTodayApart\": 1"_s,
        {future + u"closeTodayApart 1 is neither true nor false"_s});

    // A repeated inter-code names the line of the repeat and the line where it was first given.
    bad("a repeated inter-code", kFuture, u"\"interCode\": \"600000SH\""_s,
        {u"line 13: instrument \"600000SH\" is given twice (first on line 12)"_s});
    // Without an interCode the instrument is named by its place in the list, counting from 1.
    bad("no inter-code", kFuture + u", "_s, QString(), {u"line 13: instrument 2: interCode is missing"_s});
    bad("a name that is not text", u"\"name\": \"IF2409\""_s, u"\"name\": 2409"_s,
        {future + u"name must be text, not 2409"_s});
    // An empty string is refused in the same way as a value that is not text.
    bad("an empty code", u"\"code\": \"IF2409\""_s, u"\"code\": \"\""_s, {future + u"code must be text, not \"\""_s});
    bad("an instrument that is not an object", u"\"instruments\": [\n"_s, u"\"instruments\": [\n    42,\n"_s,
        {u"line 12: instrument 1 is not an object: 42"_s});

    // Renaming P2 to P1 both repeats P1 and leaves U2 pointing at a product that is gone, so two
    // problems follow, in file order.
    bad("a repeated product", u"{\"id\": \"P2\""_s, u"{\"id\": \"P1\""_s,
        {u"line 4: product \"P1\" is given twice (first on line 3)"_s,
         u"line 8: asset unit \"U2\": product \"P2\" is not among the products"_s});
    bad("an asset unit of no product", u"\"product\": \"P2\""_s, u"\"product\": \"P9\""_s,
        {u"line 8: asset unit \"U2\": product \"P9\" is not among the products"_s});
    bad("an asset unit without a product", u", \"product\": \"P2\""_s, QString(),
        {u"line 8: asset unit \"U2\": product is missing"_s});
    // A balance must be whole cents: "1234.567" has a part of a cent.
    bad("a balance of parts of a cent", u"\"1234.56\""_s, u"\"1234.567\""_s,
        {u"line 7: asset unit \"U1\": balance \"1234.567\" is not a whole number of cents"_s});
    bad("a negative balance", u"\"balance\": 50000"_s, u"\"balance\": -50000"_s,
        {u"line 8: asset unit \"U2\": balance -50000 is negative"_s});

    // Price type codes must be one of "1" to "5", whatever their name.
    bad("an unknown price type", u"{\"code\": \"3\", \"name\": \"Market\"}"_s, u"{\"code\": \"9\", \"name\": \"?\"}"_s,
        {u"line 16: price type \"9\": code \"9\" is not a price type the desk knows (\"1\" to \"5\")"_s});
    bad("a repeated invest type", u"[{\"code\": \"a\", \"name\": \"Speculation\"}]"_s,
        u"[{\"code\": \"a\", \"name\": \"S\"}, {\"code\": \"a\", \"name\": \"T\"}]"_s,
        {u"line 15: invest type \"a\" is given twice (first on line 15)"_s});
    bad("maxAmount 0", u"\"maxAmount\": 500"_s, u"\"maxAmount\": 0"_s,
        {u"line 17: \"maxAmount\" 0 is not a whole number above 0"_s});
    bad("no instruments", u"\"instruments\""_s, u"\"instrumentList\""_s, {u"line 1: \"instruments\" is missing"_s});
    bad("instruments not a list", u"\"investTypes\""_s, u"\"instruments\": {}, \"investTypes\""_s,
        {u"line 15: \"instruments\" is given twice (first on line 11)"_s,
         u"line 15: \"instruments\" must be a list, not an object"_s});
    bad("no products", u"\"products\": [\n    {\"id\": \"P1\", \"name\": \"Fund one\"},\n    "_s,
        u"\"products\": [],\n  \"old\": [\n    "_s,
        {u"line 2: \"products\" has no entries"_s,
         u"line 7: asset unit \"U1\": product \"P1\" is not among the products"_s,
         u"line 8: asset unit \"U2\": product \"P2\" is not among the products"_s,
         u"line 9: asset unit \"U3\": product \"P1\" is not among the products"_s});
}

void tst_ReferenceFile::badEntriesAreNamedWithTheirLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, problems);
    // Every row must give exactly its listed problems, no more, and must not read as ok.
    const ReferenceFile read = parseReferenceFile(text.toUtf8());
    QCOMPARE(read.problems, problems);
    QVERIFY(!read.ok());
}

// An entry written over several lines is named by the line of its "{",
// whichever of its lines is wrong.
void tst_ReferenceFile::anEntryIsNamedByTheLineItStartsOn()
{
    const QString text = changed(u"{\"interCode\": \"IF2409ZJ\", "_s, u"{\n      \"interCode\": \"IF2409ZJ\",\n"_s)
                             .replace(u"\"tick\": \"0.2\""_s, u"\n      \"tick\": \"0.003\"\n"_s);
    const ReferenceFile read = parseReferenceFile(text.toUtf8());
    // startsWith leaves the rest of the wording free, checking only the line, the entry and the
    // field.
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems[0].startsWith(u"line 13: instrument \"IF2409ZJ\": tick \"0.003\""_s),
             qPrintable(read.problems[0]));
}

void tst_ReferenceFile::syntaxErrorsNameTheirLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // how the one problem starts

    QTest::newRow("a missing comma") << changed(u"\"Fund one\"},"_s, u"\"Fund one\"}"_s)
                                     << u"line 4: not valid JSON: "_s;
    QTest::newRow("a comma too many") << changed(u"\"maxAmount\": 500"_s, u"\"maxAmount\": 500,"_s)
                                      << u"line 18: not valid JSON: "_s;
    QTest::newRow("an unclosed string") << changed(u"\"IF2409\", \"kind\""_s, u"\"IF2409, \"kind\""_s)
                                        << u"line 13: not valid JSON: "_s;
    QTest::newRow("an empty file") << QString() << u"line 1: not valid JSON: "_s;
    QTest::newRow("a list, not an object") << u"\n[]"_s << u"line 1: the file must be one JSON object"_s;
}

void tst_ReferenceFile::syntaxErrorsNameTheirLine()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const ReferenceFile read = parseReferenceFile(text.toUtf8());
    // A syntax error must give exactly one problem, with no entry checks reported after it.
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems[0].startsWith(problem), qPrintable(read.problems[0]));
    QVERIFY(read.problems[0].size() > problem.size()); // and says what is wrong
}

// A misspelt optional field would otherwise pass unseen.
void tst_ReferenceFile::unknownFieldsAreWarnedOfAndIgnored()
{
    // closeTodayApar is a misspelling, so closeTodayApart must keep its true value.
    QString text = changed(u"\"closeTodayApart\": true"_s, u"\"closeTodayApart\": true, \"closeTodayApar\": false"_s);
    // An unknown key inside a fee is named by its full path, "fees.close.rates".
    text.replace(u"\"close\": {\"perLot\": 1.5}"_s, u"\"close\": {\"perLot\": 1.5, \"rates\": 2}"_s);
    text.replace(u"\"maxAmount\""_s, u"\"comment\": \"mine\",\n  \"maxAmount\""_s);
    const ReferenceFile read = parseReferenceFile(text.toUtf8());
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.warnings,
             (QStringList{u"line 13: instrument \"IF2409ZJ\": unknown field \"closeTodayApar\" ignored"_s,
                          u"line 13: instrument \"IF2409ZJ\": unknown field \"fees.close.rates\" ignored"_s,
                          u"line 17: unknown field \"comment\" ignored"_s}));
    // The unknown keys change nothing: closeTodayApart stays true and close.rate stays 0.
    QVERIFY(read.reference.instruments[1].terms.closeTodayApart);
    QCOMPARE(read.reference.instruments[1].terms.close.rate, 0.0);
}

void tst_ReferenceFile::aMissingFileIsOneProblem()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"none.json"_s);
    // A path in an empty temporary folder cannot exist, and the one problem must begin with that
    // path.
    const ReferenceFile read = readReferenceFile(path);
    QCOMPARE(read.problems.size(), 1);
    QVERIFY2(read.problems[0].startsWith(u"cannot read the reference file %1: "_s.arg(path)),
             qPrintable(read.problems[0]));
}

// Every field of the sample, written and read back. The sample's unit 1005
// belongs to a product it has no row for, which a file may not do.
void tst_ReferenceFile::theSampleWrittenReadsBackTheSame()
{
    ReferenceData reference = sample::reference();
    // product() finds nothing for the last unit's product id, which is what makes the sample
    // refused below.
    QVERIFY(!reference.product(reference.assetUnits.last().productId));
    // referenceFileText writes the reference data as the bytes of a reference file.
    const QByteArray whole = referenceFileText(reference);
    const ReferenceFile refused = parseReferenceFile(whole);
    // The expected line is counted from the written text, with one plus the newlines before the
    // first "1005", so the test does not fix the writer's layout.
    const int line = 1 + int(whole.left(whole.indexOf("\"1005\"")).count('\n'));
    QCOMPARE(refused.problems,
             QStringList{u"line %1: asset unit \"1005\": product \"102\" is not among the products"_s.arg(line)});

    // With the unlinked unit gone, fields are changed from the sample's values so that a large
    // balance, maxAmount, a per-lot fee of parts of a cent and closeTodayApart are all written and
    // read back.
    reference.assetUnits.removeLast();
    reference.assetUnits[0].startBalance = 12345678901;
    reference.maxAmount = 77;
    reference.instruments[3].terms.open.perLot = 1.5;
    reference.instruments[3].terms.closeTodayApart = true;
    // The round trip must give neither problems nor warnings, and every described line must match.
    const ReferenceFile read = parseReferenceFile(referenceFileText(reference));
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.warnings, QStringList());
    QCOMPARE(describe(read.reference), describe(reference));
}

void tst_ReferenceFile::theReferenceInUseGivesTheTables()
{
    // The tables are fetched again on each call, so each call shows whatever reference is in use
    // at that moment.
    const auto rows = [] {
        return QList<ReferenceTable>{inUse::products(), inUse::assetUnits(), inUse::instruments(), inUse::investTypes(),
                                     inUse::priceTypes()};
    };
    const QList<ReferenceTable> samples{sample::products(), sample::assetUnits(), sample::instruments(),
                                        sample::investTypes(), sample::priceTypes()};
    // Tables match when their field names and all their rows match, in order.
    const auto compare = [](const QList<ReferenceTable> &a, const QList<ReferenceTable> &b) {
        QCOMPARE(a.size(), b.size());
        for (qsizetype i = 0; i < a.size(); ++i) {
            QCOMPARE(a[i].fields, b[i].fields);
            QCOMPARE(a[i].rows, b[i].rows);
        }
    };
    // Tables built from the sample's data must equal the sample's own tables, and before any
    // setReference the tables in use are the sample's.
    const ReferenceData sampleData = sample::reference();
    // The sample's data as tables is the sample's tables.
    compare({productTable(sampleData), assetUnitTable(sampleData), instrumentTable(sampleData),
             investTypeTable(sampleData), priceTypeTable(sampleData)},
            samples);
    compare(rows(), samples);

    const ReferenceFile read = parseReferenceFile(kGood.toUtf8());
    QVERIFY(read.ok());
    // Once kGood is in use, the guard resets it when the test leaves, even through a failed
    // QCOMPARE, so later tests start from the sample.
    inUse::setReference(read.reference);
    const auto reset = qScopeGuard([] { inUse::reset(); });
    const QList<ReferenceTable> tables = rows();
    // The field names stay the sample's while the rows come from the file.
    QCOMPARE(tables[0].fields, samples[0].fields);
    QCOMPARE(tables[0].rows, (QList<QStringList>{{u"P1"_s, u"Fund one"_s}, {u"P2"_s, u"基金二"_s}}));
    QCOMPARE(tables[1].fields, samples[1].fields);
    // A unit's row holds its id, name and product, but not its balance.
    QCOMPARE(tables[1].rows.last(), (QStringList{u"U3"_s, u"Unit three"_s, u"P1"_s}));
    QCOMPARE(tables[2].fields, samples[2].fields);
    QCOMPARE(tables[2].rows, (QList<QStringList>{{u"600000SH"_s, u"1"_s, u"600000"_s, u"浦发银行"_s},
                                                 {u"IF2409ZJ"_s, u"7"_s, u"IF2409"_s, u"IF2409"_s}}));
    QCOMPARE(tables[3].rows, (QList<QStringList>{{u"a"_s, u"Speculation"_s}}));
    QCOMPARE(tables[4].rows, (QList<QStringList>{{u"2"_s, u"Limit"_s}, {u"3"_s, u"Market"_s}}));
    // The reference in use is the one that was set.
    QCOMPARE(describe(inUse::reference()), describe(read.reference));

    // After reset the tables are the sample's again; the guard then resets once more, which
    // changes nothing.
    inUse::reset();
    compare(rows(), samples);
}

// A unit's balance from the file; the desk's own for a unit without one.
void tst_ReferenceFile::aUnitsOwnBalanceIsItsStartBalance()
{
    const ReferenceFile read = parseReferenceFile(kGood.toUtf8());
    // 777 is the balance given to units whose balance reads -1, here U3, while U1 and U2 keep
    // their own balances.
    const FundStore funds(read.reference.assetUnits, 777);
    QCOMPARE(funds.find(u"U1"_s)->balance, Cents(123456));
    QCOMPARE(funds.find(u"U2"_s)->balance, Cents(5000000));
    QCOMPARE(funds.find(u"U3"_s)->balance, Cents(777));
}


// A large file tells how far the reading is, rising to its entry count.
void tst_ReferenceFile::progressIsToldAsEntriesAreRead()
{
    // The unit without a product is dropped so the large file reads with no problems.
    ReferenceData reference = sample::reference();
    reference.assetUnits.removeLast();
    const ReferenceData::Instrument model = reference.instruments.first();
    // 2000 copies of the first instrument, each with its own inter-code and code, since a repeated
    // inter-code would be a problem.
    for (int i = 0; i < 2000; ++i) {
        ReferenceData::Instrument instrument = model;
        instrument.interCode = u"X%1"_s.arg(i);
        instrument.code = u"X%1"_s.arg(i);
        reference.instruments.append(instrument);
    }
    const QByteArray text = referenceFileText(reference);
    QList<QPair<qint64, qint64>> told;
    // The callback records each report of entries done against the total.
    const ReferenceFile read = parseReferenceFile(text, [&](qint64 done, qint64 total) { told.append({done, total}); });
    QCOMPARE(read.problems, QStringList());
    // The total counts the entries of the five lists; maxAmount is not an entry.
    const qint64 entries = reference.products.size() + reference.assetUnits.size() + reference.instruments.size()
                           + reference.investTypes.size() + reference.priceTypes.size();
    // About two thousand entries must give at least seven reports.
    QVERIFY(told.size() >= 7);
    for (qsizetype i = 0; i < told.size(); ++i) {
        QCOMPARE(told[i].second, entries);
        QVERIFY(told[i].first <= entries);
        // Every report carries the same total, never goes past it, and rises strictly from the one
        // before.
        QVERIFY(i == 0 || told[i].first > told[i - 1].first);
    }
    // The last report must come within 256 entries of the total, without having to equal it.
    QVERIFY(told.last().first > entries - 256);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_ReferenceFile)
#include "tst_referencefile.moc"
