/*
 * Reads the desk's reference file, a JSON object of lists, into ReferenceData with line-numbered
 * problems and warnings, and writes ReferenceData back out as such text. parseReferenceFile has
 * QJsonDocument check the syntax first. scanLines then finds the lines of top-level keys and list
 * entries, and Reader walks each list, handing every object entry to an Entry that checks its
 * fields into problem lists the Reader owns. An entry with any problem is left out, but reading
 * goes on, so one pass reports every problem, sorted by line. referenceFileText writes one entry
 * to a line, so each entry of the text it makes sits on a line of its own.
 */
#include "desk/reference/ReferenceFile.h"

#include "desk/model/Codes.h"
#include "desk/reference/SampleReference.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace desk {

namespace {

// Entries read between two reports of progress.
constexpr qint64 ProgressStep = 256;

// The line each top-level key and each entry of a top-level list starts on,
// found in the text itself, as QJsonDocument keeps no positions. Called on
// text QJsonDocument has taken, so only strings and brackets need care.
struct Lines {
    // A line of 0 means the key was never seen; entries holds, by list index, the line where each
    // entry's first character stands.
    struct Key {
        int line = 0;
        QList<int> entries;
    };
    QHash<QString, Key> keys;
    // A key found again: the line of this occurrence and the line of the one before it.
    struct Repeat {
        QString key;
        int line;
        int first;
    };
    QList<Repeat> repeated; // a top-level key given again

    int keyLine(const QString &key) const { return keys.value(key).line; }
    // An index past the recorded entries falls back to the key's own line, and an unknown key
    // gives 0.
    int entryLine(const QString &key, qsizetype entry) const
    {
        const Key found = keys.value(key);
        return found.entries.value(entry, found.line);
    }
};

// Tracks only bracket depth: depth 1 is the top object and depth 2 the value of a top-level key. A
// string met at depth 1 while a key is expected is a key. The first non-blank character after '['
// or ',' inside a top-level list marks an entry's line, unless that character closes the list.
Lines scanLines(const QByteArray &text)
{
    Lines lines;
    int line = 1;
    int depth = 0;
    bool expectKey = false;   // in the top object, after '{' or ','
    bool expectEntry = false; // in a top-level list, after '[' or ','
    bool inList = false;      // the value open below the top object is a list
    // The key whose value is being scanned; entry lines are added to it.
    Lines::Key *current = nullptr;
    const char *const data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c == '\n') {
            ++line;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r')
            continue;
        // This runs before the switch changes depth, so an entry's opening '{' is counted while
        // depth is still 2.
        if (expectEntry && depth == 2 && c != ']' && current)
            current->entries.append(line);
        expectEntry = false;
        switch (c) {
        case '"': {
            const qsizetype start = i + 1;
            // Skips to the closing quote, stepping over each escaped character so that an escaped
            // quote does not end the string.
            for (++i; i < size && data[i] != '"'; ++i)
                if (data[i] == '\\')
                    ++i;
            if (expectKey && depth == 1) {
                const QString key = QString::fromUtf8(text.mid(start, i - start));
                // operator[] creates the key's slot when the key is new; a slot whose line is
                // already set means the key was given before.
                current = &lines.keys[key];
                if (current->line)
                    lines.repeated.append({key, line, current->line});
                // The last one given counts, as in QJsonObject.
                *current = Lines::Key{line, {}};
                expectKey = false;
            }
            break;
        }
        case '{':
        case '[':
            ++depth;
            // Only an object at the top yields keys; parseReferenceFile refuses anything else
            // before scanning.
            if (depth == 1)
                expectKey = c == '{';
            else if (depth == 2)
                expectEntry = inList = c == '[';
            break;
        case '}':
        case ']':
            --depth;
            break;
        case ',':
            // A comma deeper inside an entry clears both flags, so only the commas of the top
            // object and of the top-level lists start a key or an entry.
            expectKey = depth == 1;
            expectEntry = depth == 2 && inList;
            break;
        default:
            break;
        }
    }
    return lines;
}

int lineAt(const QByteArray &text, qsizetype offset)
{
    // Counts the newlines before offset: an offset on the third line follows two of them and gives
    // 3.
    return 1 + int(text.left(offset).count('\n'));
}

// A value as the file gives it, for a message: text quoted, a number as the
// shortest decimal that reads back the same.
QString shown(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return u'"' + value.toString() + u'"';
    case QJsonValue::Double:
        // FloatingPointShortest writes 0.1 as 0.1, not as 0.100000.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QJsonValue::Bool:
        return value.toBool() ? u"true"_s : u"false"_s;
    case QJsonValue::Array:
        return u"a list"_s;
    case QJsonValue::Object:
        return u"an object"_s;
    // Null and an absent value both show as null.
    default:
        return u"null"_s;
    }
}

// An exact decimal: units / 10^scale.
struct Decimal {
    // The sign is carried by units; decimalOf keeps scale from 0 to 15, with no trailing zero in
    // the fraction.
    qint64 units = 0;
    int scale = 0;

    // Whole cents, or none when it has a part of a cent.
    std::optional<Cents> cents() const
    {
        qint64 value = units;
        int digits = scale;
        // Example: units 125 at scale 3 (0.125) leaves 5 on the first step and gives none; units 5
        // at scale 1 (0.5) is multiplied once to 50 cents; units 12 at scale 0 becomes 1200.
        for (; digits > 2; --digits) {
            if (value % 10)
                return std::nullopt;
            value /= 10;
        }
        for (; digits < 2; ++digits)
            value *= 10;
        return value;
    }
    // In cents, parts of a cent kept.
    double centsWithParts() const
    {
        // Example: units 15 at scale 4 (0.0015) is 15 / 100 = 0.15 cents, and units 3 at scale 0
        // is 300.
        double value = double(units);
        for (int digits = scale; digits < 2; ++digits)
            value *= 10;
        double divisor = 1;
        for (int digits = scale; digits > 2; --digits)
            divisor *= 10;
        return value / divisor;
    }
};

// A decimal given as text or as a JSON number, read without rounding: a
// number by its shortest decimal form, which is what was written for any
// number of up to 15 digits.
std::optional<Decimal> decimalOf(const QJsonValue &value)
{
    // Only plain forms pass: an optional minus, digits and an optional fraction. A plus sign, an
    // exponent, a bare leading dot or a non-finite number give none.
    QString text;
    if (value.isString())
        text = value.toString().trimmed();
    else if (value.isDouble() && std::isfinite(value.toDouble()))
        text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    else
        return std::nullopt;
    static const QRegularExpression form(u"^(-?)([0-9]+)(?:\\.([0-9]+))?$"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString digits = match.captured(2) + match.captured(3);
    int scale = int(match.capturedLength(3));
    // Trailing zeros of the fraction say nothing; leading zeros neither.
    while (scale > 0 && digits.endsWith(u'0')) {
        digits.chop(1);
        --scale;
    }
    while (digits.size() > 1 && digits.startsWith(u'0'))
        digits.remove(0, 1);
    // Fifteen digits keep units well inside qint64 and exact as a double.
    if (digits.size() > 15 || scale > 15) // beyond any money or price this desk holds
        return std::nullopt;
    Decimal decimal{digits.toLongLong(), scale};
    // The sign is applied last, so -0.00 comes out as units 0.
    if (!match.captured(1).isEmpty())
        decimal.units = -decimal.units;
    return decimal;
}

// Money in currency units as the file's text writes it.
QString moneyText(Cents cents)
{
    // Same layout as centsText: 5 gives "0.05", and -1205 gives "-12.05".
    const QString sign = cents < 0 ? u"-"_s : QString();
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return u"%1%2.%3"_s.arg(sign).arg(magnitude / 100).arg(magnitude % 100, 2, 10, QChar(u'0'));
}

QString decimalText(double value)
{
    // Writes the shortest form that reads back to the same double: 1.5 rather than 1.500000.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// line is where the message points; read puts it in front of the text at the end.
struct Problem {
    int line;
    QString text;
};

// Checks the fields of one entry, naming the entry in each problem.
class Entry {
public:
    // problems and warnings are held by reference and belong to the Reader, which must outlive the
    // Entry; every message carries the entry's line and label.
    Entry(const QJsonObject &object, int line, QString label, QList<Problem> &problems, QList<Problem> &warnings)
        : m_object(object)
        , m_line(line)
        , m_label(std::move(label))
        , m_problems(problems)
        , m_warnings(warnings)
    {
    }

    int line() const { return m_line; }
    const QString &label() const { return m_label; }
    // True once any problem has been raised for this entry; warnings leave it false, and the
    // callers drop a failed entry.
    bool failed() const { return m_failed; }

    void problem(const QString &text)
    {
        m_failed = true;
        m_problems.append({m_line, m_label + u": "_s + text});
    }

    // Warns of the fields not in known.
    void allowOnly(std::initializer_list<const char16_t *> known, const QJsonObject &object, const QString &prefix = {})
    {
        // Each unknown key is only a warning, so an extra field never makes the entry fail; prefix
        // names nested fields, as in fees.open.x.
        for (const QString &key : object.keys())
            if (std::none_of(known.begin(), known.end(), [&](const char16_t *name) { return key == name; }))
                m_warnings.append({m_line, u"%1: unknown field \"%2%3\" ignored"_s.arg(m_label, prefix, key)});
    }

    // Text, not empty.
    QString text(const QString &field)
    {
        const QJsonValue value = m_object.value(field);
        if (value.isUndefined())
            problem(u"%1 is missing"_s.arg(field));
        else if (!value.isString() || value.toString().isEmpty())
            problem(u"%1 must be text, not %2"_s.arg(field, shown(value)));
        // A non-string value reads as empty text, so callers get an empty string after any problem
        // here.
        return value.toString();
    }

    // A whole number of at least min; fallback when absent and optional.
    qint64 whole(const QString &field, qint64 min, std::optional<qint64> fallback = std::nullopt)
    {
        const QJsonValue value = m_object.value(field);
        // The fallback serves only an absent field; a present but wrong value is still a problem,
        // even for an optional field.
        if (value.isUndefined() && fallback)
            return *fallback;
        if (value.isUndefined()) {
            problem(u"%1 is missing"_s.arg(field));
            return 0;
        }
        const double number = value.toDouble(-1);
        // Refuses non-numbers, fractions such as 2.5, values under min and values above 1e15; 0 is
        // returned on failure.
        if (!value.isDouble() || number != std::trunc(number) || number < double(min) || number > 1e15) {
            problem(min > 0 ? u"%1 %2 is not a whole number above 0"_s.arg(field, shown(value))
                            : u"%1 %2 is not a whole number of 0 or more"_s.arg(field, shown(value)));
            return 0;
        }
        return qint64(number);
    }

    // A rate of value from 0 to 1, 0 itself only when zeroAllowed; fallback
    // when absent and optional.
    double rate(const QJsonValue &value, const QString &field, bool zeroAllowed, std::optional<double> fallback)
    {
        if (value.isUndefined() && fallback)
            return *fallback;
        if (value.isUndefined()) {
            problem(u"%1 is missing"_s.arg(field));
            return 0;
        }
        bool number = value.isDouble();
        double rate = value.toDouble();
        // A rate may also be given as numeric text: "0.12" reads as 0.12, while "abc" fails.
        if (value.isString())
            rate = value.toString().trimmed().toDouble(&number);
        // Example: 0 passes for a stock's margin, where zeroAllowed is true, and fails for a
        // future's; 1.2 fails either way.
        if (!number || !std::isfinite(rate) || rate < 0 || rate > 1 || (!zeroAllowed && rate == 0)) {
            problem(zeroAllowed ? u"%1 %2 is not a rate from 0 to 1"_s.arg(field, shown(value))
                                : u"%1 %2 is not a rate above 0 and at most 1"_s.arg(field, shown(value)));
            return 0;
        }
        return rate;
    }

    double rate(const QString &field, bool zeroAllowed, std::optional<double> fallback)
    {
        return rate(m_object.value(field), field, zeroAllowed, fallback);
    }

    // An exact decimal of currency units, not negative; none when absent,
    // and when wrong (said).
    std::optional<Decimal> money(const QJsonValue &value, const QString &field)
    {
        // An absent value gives none with no problem; a wrong one also gives none, after raising a
        // problem, so both lead a caller to its fallback.
        if (value.isUndefined())
            return std::nullopt;
        const std::optional<Decimal> decimal = decimalOf(value);
        if (!decimal)
            problem(u"%1 %2 is not a decimal number"_s.arg(field, shown(value)));
        else if (decimal->units < 0)
            problem(u"%1 %2 is negative"_s.arg(field, shown(value)));
        else
            return decimal;
        return std::nullopt;
    }

    // Money in whole cents, not negative; fallback when absent.
    Cents cents(const QString &field, Cents fallback)
    {
        const QJsonValue value = m_object.value(field);
        const std::optional<Decimal> decimal = money(value, field);
        if (!decimal)
            return fallback;
        const std::optional<Cents> cents = decimal->cents();
        // A part of a cent, as in 1.005, is a problem, and the fallback is returned.
        if (!cents)
            problem(u"%1 %2 is not a whole number of cents"_s.arg(field, shown(value)));
        return cents.value_or(fallback);
    }

    // A fee, both parts optional.
    ReferenceData::Fee fee(const QJsonObject &fees, const QString &name)
    {
        const QJsonValue value = fees.value(name);
        const QString field = u"fees."_s + name;
        // An absent fee is zero in both parts.
        if (value.isUndefined())
            return {};
        if (!value.isObject()) {
            problem(u"%1 must be an object with \"perLot\" and \"rate\", not %2"_s.arg(field, shown(value)));
            return {};
        }
        const QJsonObject fee = value.toObject();
        allowOnly({u"perLot", u"rate"}, fee, field + u'.');
        ReferenceData::Fee out;
        // perLot keeps parts of a cent: 0.015 becomes 1.5 cents.
        if (const std::optional<Decimal> perLot = money(fee.value(u"perLot"_s), field + u".perLot"_s))
            out.perLot = perLot->centsWithParts();
        // An absent rate is 0, and 0 is allowed.
        out.rate = rate(fee.value(u"rate"_s), field + u".rate"_s, true, 0.0);
        return out;
    }

    const QJsonObject &object() const { return m_object; }

private:
    QJsonObject m_object;
    int m_line;
    QString m_label;
    QList<Problem> &m_problems;
    QList<Problem> &m_warnings;
    bool m_failed = false;
};

using Kind = ReferenceData::Terms::Kind;

// Holds the parsed top object and the line map, and gathers every problem and warning while read
// builds the ReferenceFile. m_lines and m_progress are references, so both must outlive the
// Reader.
class Reader {
public:
    Reader(const QJsonObject &top, const Lines &lines, const ReferenceProgress &progress)
        : m_top(top)
        , m_lines(lines)
        , m_progress(progress)
    {
        // Totals every list's length up front for the progress callback; a key whose value is not
        // a list counts 0.
        for (const char16_t *list : {u"products", u"assetUnits", u"instruments", u"investTypes", u"priceTypes"})
            m_entries += m_top.value(QString::fromUtf16(list)).toArray().size();
    }

    ReferenceFile read()
    {
        // Repeated top-level keys are problems, even though the JSON reader has already kept the
        // last value.
        for (const Lines::Repeat &repeat : m_lines.repeated)
            m_problems.append(
                {repeat.line, u"\"%1\" is given twice (first on line %2)"_s.arg(repeat.key).arg(repeat.first)});
        static const char16_t *const known[] = {u"products",    u"assetUnits", u"instruments",
                                                u"investTypes", u"priceTypes", u"maxAmount"};
        // An unknown top-level key is only warned of, at its own line.
        for (const QString &key : m_top.keys())
            if (std::none_of(std::begin(known), std::end(known), [&](const char16_t *k) { return key == k; }))
                m_warnings.append({m_lines.keyLine(key), u"unknown field \"%1\" ignored"_s.arg(key)});

        ReferenceFile file;
        ReferenceData &reference = file.reference;
        const ReferenceData sample = sample::reference();
        // Investment and price types start as the sample reference's and are replaced only when
        // the file gives its own list; products, units and instruments start empty.
        reference.investTypes = sample.investTypes;
        reference.priceTypes = sample.priceTypes;

        QHash<QString, int> seen;
        forEachEntry(u"products"_s, u"product"_s, u"id"_s, [&](Entry &entry) {
            ReferenceData::Product product{entry.text(u"id"_s), entry.text(u"name"_s)};
            entry.allowOnly({u"id", u"name"}, entry.object());
            // unique runs first and records the id even when another field has failed, so the
            // entry is dropped but later duplicates still point at it.
            if (unique(entry, seen, product.id) && !entry.failed())
                reference.products.append(product);
        });
        // Holds every product id given, including those of refused entries, so an asset unit
        // naming a product refused for another field is not also refused for naming it.
        const QHash<QString, int> products = seen;
        seen.clear();
        forEachEntry(u"assetUnits"_s, u"asset unit"_s, u"id"_s, [&](Entry &entry) {
            ReferenceData::AssetUnit unit{entry.text(u"id"_s), entry.text(u"name"_s), entry.text(u"product"_s)};
            // An absent or wrong balance gives -1, which the reference data take as the desk's own
            // start balance.
            unit.startBalance = entry.cents(u"balance"_s, -1);
            entry.allowOnly({u"id", u"name", u"product", u"balance"}, entry.object());
            // An empty product was already reported by text, so only a named but unknown product
            // is checked here.
            if (!unit.productId.isEmpty() && !products.contains(unit.productId))
                entry.problem(u"product \"%1\" is not among the products"_s.arg(unit.productId));
            if (unique(entry, seen, unit.id) && !entry.failed())
                reference.assetUnits.append(unit);
        });
        seen.clear();
        forEachEntry(u"instruments"_s, u"instrument"_s, u"interCode"_s, [&](Entry &entry) {
            const ReferenceData::Instrument instrument = readInstrument(entry);
            // The raw interCode is the key, so a non-text value gives an empty key that unique
            // lets pass; readInstrument has already raised its problem.
            if (unique(entry, seen, entry.object().value(u"interCode"_s).toString()) && !entry.failed())
                reference.instruments.append(instrument);
        });
        if (m_top.contains(u"investTypes"_s)) {
            reference.investTypes.clear();
            seen.clear();
            forEachEntry(u"investTypes"_s, u"invest type"_s, u"code"_s, [&](Entry &entry) {
                ReferenceData::InvestType type{entry.text(u"code"_s), entry.text(u"name"_s)};
                entry.allowOnly({u"code", u"name"}, entry.object());
                if (unique(entry, seen, type.code) && !entry.failed())
                    reference.investTypes.append(type);
            });
        }
        if (m_top.contains(u"priceTypes"_s)) {
            reference.priceTypes.clear();
            seen.clear();
            forEachEntry(u"priceTypes"_s, u"price type"_s, u"code"_s, [&](Entry &entry) {
                ReferenceData::PriceType type{entry.text(u"code"_s), entry.text(u"name"_s)};
                entry.allowOnly({u"code", u"name"}, entry.object());
                // priceKind decides which codes the desk accepts; a code it does not map is
                // refused.
                if (!type.code.isEmpty() && !priceKind(type.code))
                    entry.problem(u"code \"%1\" is not a price type the desk knows (\"1\" to \"5\")"_s.arg(type.code));
                if (unique(entry, seen, type.code) && !entry.failed())
                    reference.priceTypes.append(type);
            });
        }
        // maxAmount is optional; without it the reference data's own default stays.
        if (m_top.contains(u"maxAmount"_s)) {
            const QJsonValue value = m_top.value(u"maxAmount"_s);
            const double number = value.toDouble(-1);
            if (!value.isDouble() || number != std::trunc(number) || number < 1 || number > 1e15)
                m_problems.append({m_lines.keyLine(u"maxAmount"_s),
                                   u"\"maxAmount\" %1 is not a whole number above 0"_s.arg(shown(value))});
            else
                reference.maxAmount = qint64(number);
        }

        // In the file's order, so that they read from the top.
        std::stable_sort(m_problems.begin(), m_problems.end(),
                         [](const Problem &a, const Problem &b) { return a.line < b.line; });
        // The sort is stable, so messages on the same line keep the order in which they were
        // raised.
        std::stable_sort(m_warnings.begin(), m_warnings.end(),
                         [](const Problem &a, const Problem &b) { return a.line < b.line; });
        // Each message becomes "line N: text" only now, after the sort by number.
        for (const Problem &problem : std::as_const(m_problems))
            file.problems.append(u"line %1: %2"_s.arg(problem.line).arg(problem.text));
        for (const Problem &warning : std::as_const(m_warnings))
            file.warnings.append(u"line %1: %2"_s.arg(warning.line).arg(warning.text));
        return file;
    }

private:
    // Calls check on each entry of the list at key that is an object.
    template <class Check>
    void forEachEntry(const QString &key, const QString &what, const QString &keyField, Check check)
    {
        const QJsonValue list = m_top.value(key);
        const int line = m_lines.keyLine(key);
        if (list.isUndefined()) {
            m_problems.append({1, u"\"%1\" is missing"_s.arg(key)});
            return;
        }
        if (!list.isArray()) {
            m_problems.append({line, u"\"%1\" must be a list, not %2"_s.arg(key, shown(list))});
            return;
        }
        const QJsonArray entries = list.toArray();
        // An empty list is a problem, yet the loop below simply has nothing to do.
        if (entries.isEmpty())
            m_problems.append({line, u"\"%1\" has no entries"_s.arg(key)});
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const int entryLine = m_lines.entryLine(key, i);
            const QJsonValue value = entries.at(i);
            const QJsonValue name = value.toObject().value(keyField);
            // The label names the entry by its key field when that is non-empty text, and
            // otherwise by its 1-based place: product "P1" or product 3.
            const QString label = name.isString() && !name.toString().isEmpty()
                                      ? u"%1 \"%2\""_s.arg(what, name.toString())
                                      : u"%1 %2"_s.arg(what).arg(i + 1);
            if (!value.isObject()) {
                m_problems.append({entryLine, u"%1 is not an object: %2"_s.arg(label, shown(value))});
                continue;
            }
            // Only object entries are counted. The callback fires at the 256th, the 512th and so
            // on across all lists, and never when fewer are read; the total, m_entries, also
            // includes non-object entries.
            if (m_progress && ++m_done % ProgressStep == 0)
                m_progress(m_done, m_entries);
            Entry entry(value.toObject(), entryLine, label, m_problems, m_warnings);
            check(entry);
        }
    }

    // Whether key is new in seen (an empty key is said missing elsewhere).
    bool unique(Entry &entry, QHash<QString, int> &seen, const QString &key)
    {
        // An empty key is let through and not recorded, so two empty ids are not called
        // duplicates.
        if (key.isEmpty())
            return true;
        const auto first = seen.constFind(key);
        if (first != seen.cend()) {
            // The first entry is kept; each later one is refused and points back at the first
            // one's line.
            m_problems.append({entry.line(), u"%1 is given twice (first on line %2)"_s.arg(entry.label()).arg(*first)});
            return false;
        }
        seen.insert(key, entry.line());
        return true;
    }

    static ReferenceData::Instrument readInstrument(Entry &entry)
    {
        // Every field is read even after a problem, so one pass names all of an entry's problems.
        ReferenceData::Instrument instrument;
        instrument.interCode = entry.text(u"interCode"_s);
        instrument.marketNo = entry.text(u"market"_s);
        instrument.code = entry.text(u"code"_s);
        instrument.name = entry.text(u"name"_s);
        entry.allowOnly({u"interCode", u"market", u"code", u"name", u"kind", u"multiplier", u"tick", u"lot",
                         u"precision", u"longMargin", u"shortMargin", u"fees", u"maxOrder", u"closeTodayApart"},
                        entry.object());
        ReferenceData::Terms &terms = instrument.terms;

        const QJsonValue kind = entry.object().value(u"kind"_s);
        // On a missing or unknown kind, terms.kind stays Stock; the entry has failed in either
        // case.
        if (kind.isUndefined())
            entry.problem(u"kind is missing: \"stock\" or \"future\""_s);
        else if (kind.toString() == u"stock")
            terms.kind = Kind::Stock;
        else if (kind.toString() == u"future")
            terms.kind = Kind::Future;
        else
            entry.problem(u"kind %1 is neither \"stock\" nor \"future\""_s.arg(shown(kind)));

        terms.multiplier = entry.whole(u"multiplier"_s, 1);
        terms.lot = entry.whole(u"lot"_s, 1);
        // Precision is optional, 2 by default, and is set back to 2 after a problem; it is read
        // before the tick, which is checked against it.
        terms.precision = int(entry.whole(u"precision"_s, 0, 2));
        if (terms.precision > 2) {
            entry.problem(u"precision %1 is not from 0 to 2: prices are whole cents"_s.arg(terms.precision));
            terms.precision = 2;
        }
        terms.tick = readTick(entry, terms.precision);

        // A future trades on margin; a stock for cash, a margin rate allowed
        // (a financing desk's).
        const bool future = terms.kind == Kind::Future;
        // A future needs both margin rates, each above 0; a stock's default to 0 and may be 0.
        const std::optional<double> noMargin = future ? std::nullopt : std::optional<double>(0.0);
        terms.longMargin = entry.rate(u"longMargin"_s, !future, noMargin);
        terms.shortMargin = entry.rate(u"shortMargin"_s, !future, noMargin);

        const QJsonValue fees = entry.object().value(u"fees"_s);
        // Without fees, every fee is zero.
        if (fees.isObject()) {
            const QJsonObject object = fees.toObject();
            entry.allowOnly({u"open", u"close", u"closeToday"}, object, u"fees."_s);
            terms.open = entry.fee(object, u"open"_s);
            terms.close = entry.fee(object, u"close"_s);
            terms.closeToday = entry.fee(object, u"closeToday"_s);
        } else if (!fees.isUndefined()) {
            entry.problem(
                u"fees must be an object with \"open\", \"close\" and \"closeToday\", not %1"_s.arg(shown(fees)));
        }

        // maxOrder is optional, 0 by default, and 0 is allowed.
        terms.maxOrder = entry.whole(u"maxOrder"_s, 0, 0);
        const QJsonValue apart = entry.object().value(u"closeTodayApart"_s);
        if (!apart.isUndefined() && !apart.isBool())
            entry.problem(u"closeTodayApart %1 is neither true nor false"_s.arg(shown(apart)));
        // toBool gives false for an absent value.
        terms.closeTodayApart = apart.toBool();
        return instrument;
    }

    // The tick in whole cents, above 0, written at the precision.
    static Cents readTick(Entry &entry, int precision)
    {
        const QJsonValue value = entry.object().value(u"tick"_s);
        // Each failure returns a tick of 1 cent, but the entry has failed and will be dropped.
        if (value.isUndefined()) {
            entry.problem(u"tick is missing"_s);
            return 1;
        }
        const std::optional<Decimal> decimal = decimalOf(value);
        if (!decimal) {
            entry.problem(u"tick %1 is not a decimal number"_s.arg(shown(value)));
            return 1;
        }
        if (decimal->units <= 0) {
            entry.problem(u"tick %1 is not above 0"_s.arg(shown(value)));
            return 1;
        }
        const std::optional<Cents> tick = decimal->cents();
        if (!tick) {
            entry.problem(
                decimal->centsWithParts() < 1
                    ? u"tick %1 is not a whole number of cents: ticks finer than 0.01 are not supported"_s.arg(
                        shown(value))
                    : u"tick %1 is not a whole number of cents"_s.arg(shown(value)));
            return 1;
        }
        // step is the smallest price the precision can write: precision 2 gives 1, 1 gives 10, 0
        // gives 100. A tick of 0.05 at precision 1 leaves 5 over 10 and is refused.
        Cents step = 1;
        for (int digits = precision; digits < 2; ++digits)
            step *= 10;
        if (*tick % step != 0)
            entry.problem(u"tick %1 needs more decimals than precision %2"_s.arg(shown(value)).arg(precision));
        return *tick;
    }

    QJsonObject m_top;
    const Lines &m_lines;
    const ReferenceProgress &m_progress;
    qint64 m_entries = 0; // in every list
    qint64 m_done = 0;
    QList<Problem> m_problems;
    QList<Problem> m_warnings;
};

QJsonObject feeObject(const ReferenceData::Fee &fee)
{
    // perLot is held in cents and written in currency units as text: 150 becomes "1.5", which the
    // reader's centsWithParts turns back into 150.
    return {{u"perLot"_s, decimalText(fee.perLot / 100)}, {u"rate"_s, fee.rate}};
}

// One entry a line, so that a problem's line names one entry.
void appendList(QByteArray &text, const char *key, const QList<QJsonObject> &entries, bool last = false)
{
    // Each entry is compacted onto its own line, so scanLines finds a distinct line for each
    // entry; an empty list is written as [].
    text += "  \"";
    text += key;
    text += "\": [";
    for (qsizetype i = 0; i < entries.size(); ++i) {
        text += i ? ",\n    " : "\n    ";
        text += QJsonDocument(entries.at(i)).toJson(QJsonDocument::Compact);
    }
    text += entries.isEmpty() ? "]" : "\n  ]";
    // last drops the trailing comma; every call here leaves it false, because maxAmount always
    // follows.
    text += last ? "\n" : ",\n";
}

} // namespace

ReferenceFile readReferenceFile(const QString &path, const ReferenceProgress &progress)
{
    QFile file(path);
    // An unreadable file gives one problem, without a line, and empty reference data.
    if (!file.open(QIODevice::ReadOnly)) {
        ReferenceFile out;
        out.problems.append(u"cannot read the reference file %1: %2"_s.arg(path, file.errorString()));
        return out;
    }
    return parseReferenceFile(file.readAll(), progress);
}

ReferenceFile parseReferenceFile(const QByteArray &text, const ReferenceProgress &progress)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        ReferenceFile out;
        // QJsonDocument reports a byte offset, which lineAt turns into a line.
        out.problems.append(u"line %1: not valid JSON: %2"_s.arg(lineAt(text, error.offset)).arg(error.errorString()));
        return out;
    }
    if (!document.isObject()) {
        ReferenceFile out;
        out.problems.append(u"line 1: the file must be one JSON object, with \"products\", \"assetUnits\" and "
                            "\"instruments\""_s);
        return out;
    }
    // Lines are scanned only once the text has parsed, which scanLines relies on.
    const Lines lines = scanLines(text);
    return Reader(document.object(), lines, progress).read();
}

QByteArray referenceFileText(const ReferenceData &reference)
{
    QList<QJsonObject> products, units, instruments, investTypes, priceTypes;
    for (const ReferenceData::Product &product : reference.products)
        products.append({{u"id"_s, product.id}, {u"name"_s, product.name}});
    for (const ReferenceData::AssetUnit &unit : reference.assetUnits) {
        QJsonObject object{{u"id"_s, unit.id}, {u"name"_s, unit.name}, {u"product"_s, unit.productId}};
        // A negative start balance is left out, so it reads back as absent, that is -1.
        if (unit.startBalance >= 0)
            object.insert(u"balance"_s, moneyText(unit.startBalance));
        units.append(object);
    }
    for (const ReferenceData::Instrument &instrument : reference.instruments) {
        const ReferenceData::Terms &terms = instrument.terms;
        // The tick goes out through moneyText, 5 as "0.05", which readTick turns back into 5
        // cents; the fees go out as objects of perLot text and a rate.
        instruments.append({
            {u"interCode"_s, instrument.interCode},
            {u"market"_s, instrument.marketNo},
            {u"code"_s, instrument.code},
            {u"name"_s, instrument.name},
            {u"kind"_s, terms.kind == Kind::Future ? u"future"_s : u"stock"_s},
            {u"multiplier"_s, terms.multiplier},
            {u"tick"_s, moneyText(terms.tick)},
            {u"lot"_s, terms.lot},
            {u"precision"_s, terms.precision},
            {u"longMargin"_s, terms.longMargin},
            {u"shortMargin"_s, terms.shortMargin},
            {u"fees"_s, QJsonObject{{u"open"_s, feeObject(terms.open)},
                                    {u"close"_s, feeObject(terms.close)},
                                    {u"closeToday"_s, feeObject(terms.closeToday)}}},
            {u"maxOrder"_s, terms.maxOrder},
            {u"closeTodayApart"_s, terms.closeTodayApart},
        });
    }
    for (const ReferenceData::InvestType &type : reference.investTypes)
        investTypes.append({{u"code"_s, type.code}, {u"name"_s, type.name}});
    for (const ReferenceData::PriceType &type : reference.priceTypes)
        priceTypes.append({{u"code"_s, type.code}, {u"name"_s, type.name}});

    QByteArray text = "{\n";
    appendList(text, "products", products);
    appendList(text, "assetUnits", units);
    appendList(text, "instruments", instruments);
    appendList(text, "investTypes", investTypes);
    appendList(text, "priceTypes", priceTypes);
    // maxAmount comes last, without a comma, and closes the object.
    text += "  \"maxAmount\": " + QByteArray::number(reference.maxAmount) + "\n}\n";
    return text;
}

} // namespace desk
