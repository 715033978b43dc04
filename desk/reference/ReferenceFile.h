#pragma once
// Reference data from a JSON file (pbdesk --reference FILE), so that a desk
// trades its own products, asset units and instruments. The file is checked
// entry by entry, and every problem is named with the line its entry starts
// on; a file with any problem gives no reference data to trade on.
//
// The file is one object:
//
// | key           | value                                                | when absent  |
// |---------------|------------------------------------------------------|--------------|
// | "products"    | [{"id", "name"}], at least one                       | refused      |
// | "assetUnits"  | [{"id", "name", "product", "balance"}], at least one | refused      |
// | "instruments" | [{...}] as below, at least one                       | refused      |
// | "investTypes" | [{"code", "name"}]                                   | the sample's |
// | "priceTypes"  | [{"code", "name"}], codes "1" to "5" (Codes.h)       | the sample's |
// | "maxAmount"   | the most one order may ask, a whole number above 0   | 100          |
//
// An instrument:
//
// | field             | value                                                  | when absent        |
// |-------------------|--------------------------------------------------------|--------------------|
// | "interCode"       | its key, e.g. "IC1609ZJ"                               | refused            |
// | "market"          | its market number, text                                | refused            |
// | "code", "name"    | the exchange's code and its name, text                 | refused            |
// | "kind"            | "stock" or "future"                                    | refused            |
// | "multiplier"      | units of the underlying a lot, whole, above 0          | refused            |
// | "tick"            | the price step in currency units, e.g. "0.2"           | refused            |
// | "lot"             | amounts are whole multiples of it, whole, above 0      | refused            |
// | "precision"       | decimals a price is written with, 0 to 2, fits tick    | 2                  |
// | "longMargin"      | rate of the value held long: a future's above 0, <= 1  | 0; future: refused |
// | "shortMargin"     | the same, held short                                   | 0; future: refused |
// | "fees"            | {"open", "close", "closeToday"}: each {"perLot",       | 0                  |
// |                   | "rate"}, per lot in currency units and a rate of the   |                    |
// |                   | traded value, neither negative                         |                    |
// | "maxOrder"        | the most one order of it may ask; 0: "maxAmount"       | 0                  |
// | "closeTodayApart" | the exchange takes close-today orders apart            | false              |
//
// An asset unit's "balance" is its funds at the start in currency units; when
// absent, the desk's own start balance. Money and prices (balance, tick,
// perLot) are exact decimals, as text ("0.2") or as JSON numbers (0.2, read
// back as the shortest decimal that gives the same number), never rounded:
// a tick or balance that is not a whole number of cents is refused. Keys are
// compared exactly and must be unique within their list; an asset unit must
// name a product of the file. A field the reader does not know is ignored
// with a warning (a misspelt optional field would otherwise pass unseen).

#include "desk/model/DeskExport.h"
#include "desk/model/ReferenceData.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace desk {

struct DESK_EXPORT ReferenceFile {
    ReferenceData reference; // to trade on only when problems is empty
    // "line N: what is wrong", ordered by line; a file that cannot be read
    // at all has one problem without a line.
    QStringList problems;
    // "line N: ...": fields it does not know, ignored.
    QStringList warnings;

    bool ok() const { return problems.isEmpty(); }
};

// Told now and then how many of the file's entries have been read, of how many.
using ReferenceProgress = std::function<void(qint64 done, qint64 total)>;

// Reads the reference file at path.
DESK_EXPORT ReferenceFile readReferenceFile(const QString &path, const ReferenceProgress &progress = {});
// Reads a reference file's text (UTF-8).
DESK_EXPORT ReferenceFile parseReferenceFile(const QByteArray &text, const ReferenceProgress &progress = {});
// The reference data as a file's text, one entry a line, that the reader
// gives back the same (the asset units' products must be in it).
DESK_EXPORT QByteArray referenceFileText(const ReferenceData &reference);

} // namespace desk
