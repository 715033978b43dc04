/*
 * Builds a reference of 1 000 instruments over 10 products of 5 asset units each and writes it
 * once to a temporary file. It then times reading that file back through the desk's reader against
 * reading and parsing the JSON alone, 21 runs each, with the result cleared untimed before every
 * run. Both results are checked after timing, and any failure stops the program through qFatal.
 */
#include "ReferenceFigures.h"

#include "Report.h"
#include "desk/reference/ReferenceFile.h"
#include "desk/reference/SampleReference.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

constexpr int Instruments = 1000;
constexpr int Products = 10;
constexpr int UnitsPerProduct = 5;
constexpr int Runs = 21;

// A desk's own reference data: every field given, as a file would give it.
desk::ReferenceData deskReference()
{
    using Kind = desk::ReferenceData::Terms::Kind;
    // Invest and price types are taken unchanged from the sample reference; everything else is
    // generated here.
    const desk::ReferenceData sample = desk::sample::reference();
    desk::ReferenceData reference;
    reference.investTypes = sample.investTypes;
    reference.priceTypes = sample.priceTypes;
    for (int p = 0; p < Products; ++p) {
        const QString product = QString::number(100 + p);
        reference.products.append({product, u"Product %1"_s.arg(p + 1)});
        for (int u = 0; u < UnitsPerProduct; ++u) {
            // A unit code is the product code followed by the two-digit unit index: product 103,
            // unit 4 gives 10304.
            const QString unit = u"%1%2"_s.arg(product).arg(u, 2, 10, QChar(u'0'));
            reference.assetUnits.append({unit, u"Unit %1"_s.arg(unit), product, 100'000'000 + u});
        }
    }
    for (int i = 0; i < Instruments; ++i) {
        desk::ReferenceData::Instrument instrument;
        desk::ReferenceData::Terms &terms = instrument.terms;
        // Odd indices are futures and even ones stocks, 500 of each. For example, i 7 gives code
        // F00007 and inter code F00007ZJ.
        if (i % 2) {
            instrument.code = u"F%1"_s.arg(i, 5, 10, QChar(u'0'));
            instrument.marketNo = u"7"_s;
            instrument.interCode = instrument.code + u"ZJ"_s;
            terms.kind = Kind::Future;
            terms.multiplier = 200;
            terms.tick = 20;
            terms.precision = 1;
            terms.longMargin = terms.shortMargin = 0.12;
            terms.open = terms.close = {150, 0.000023};
            terms.closeToday = {1500, 0.00023};
            terms.maxOrder = 20;
            // Only i 1, 5, 9 and so on set closeTodayApart, a quarter of all instruments.
            terms.closeTodayApart = i % 4 == 1;
        } else {
            instrument.code = u"6%1"_s.arg(i, 5, 10, QChar(u'0'));
            instrument.marketNo = u"1"_s;
            instrument.interCode = instrument.code + u"SH"_s;
            terms.lot = 100;
            terms.open = {0, 0.00025};
            terms.close = terms.closeToday = {0, 0.00125};
        }
        instrument.name = u"Instrument %1"_s.arg(i + 1);
        reference.instruments.append(instrument);
    }
    reference.maxAmount = 1000;
    return reference;
}

} // namespace

void referenceFigures(Report &report)
{
    const desk::ReferenceData reference = deskReference();
    QTemporaryDir folder;
    const QString path = folder.filePath(u"desk.json"_s);
    QFile file(path);
    // The temporary folder lives until this function returns, so path stays valid for all the runs
    // below.
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(desk::referenceFileText(reference)) < 0)
        qFatal("bench: cannot write the reference file in %s", qPrintable(folder.path()));
    file.close();

    desk::ReferenceFile read;
    const Timing load = medianOf(
        Runs, [&] { read = {}; }, [&] { read = desk::readReferenceFile(path); });
    // The last instrument, index 999, is odd and so a future with a closeToday per-lot fee of
    // 1500. The check therefore covers the fees read entry by entry, not just the count.
    if (!read.ok() || read.reference.instruments.size() != Instruments
        || read.reference.instruments.last().terms.closeToday.perLot != 1500)
        qFatal("bench: the reference file was not read back: %s", qPrintable(read.problems.value(0)));

    QJsonDocument document;
    const Timing parse = medianOf(
        Runs, [&] { document = {}; },
        [&] {
            // Each run opens the file anew, so both figures include the file read.
            QFile json(path);
            if (json.open(QIODevice::ReadOnly))
                document = QJsonDocument::fromJson(json.readAll());
        });
    if (!document.isObject())
        qFatal("bench: the reference file is not JSON");

    // The target of 100 ms applies to the full read, judged by processor time.
    report.addTime(u"reference file"_s, u"%L1 instruments read and checked"_s.arg(Instruments), load,
                   u"read and parse the JSON alone"_s, parse, Target::atMost(100));
}

} // namespace bench
