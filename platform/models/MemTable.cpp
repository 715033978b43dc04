#include "models/MemTable.h"

#include "models/TextColumn.h"

#include <QHash>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace pb {

const QString MemTable::RecIdField = u"RecId"_s;

namespace {

// The characters of U+0080..U+00FF that GBK (code page 936) holds, each in two
// bytes: the signs of GB 2312 row 1 and the pinyin vowels of row 8, as
// Microsoft's table for code page 936 maps them to Unicode (checked against
// Python's "gbk" codec). Sorted.
constexpr char16_t GbkDoubleByteLatin1[] = {
    0x00A4, 0x00A7, 0x00A8, 0x00B0, 0x00B1, 0x00B7, 0x00D7, // ¤ § ¨ ° ± · ×
    0x00E0, 0x00E1, 0x00E8, 0x00E9, 0x00EA, 0x00EC, 0x00ED, // à á è é ê ì í
    0x00F2, 0x00F3, 0x00F7, 0x00F9, 0x00FA, 0x00FC,         // ò ó ÷ ù ú ü
};

// Places (bytes) a code point takes in the stored text, GBK. ASCII is one
// byte. Below U+0100 a character GBK lacks is stored as its one-byte
// replacement "?". Above, GBK holds the Chinese characters and most other
// wide ones in two bytes; the rare ones it lacks count two as well, which can
// only cut a value sooner, never keep more than the field holds.
int placesOfCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80)
        return 1;
    if (codePoint < 0x100)
        return std::binary_search(std::begin(GbkDoubleByteLatin1), std::end(GbkDoubleByteLatin1), char16_t(codePoint))
                   ? 2
                   : 1;
    return 2;
}

// The code point that starts at i, and how many UTF-16 units it takes.
char32_t codePointAt(const QString &text, qsizetype i, qsizetype *units)
{
    const QChar c = text.at(i);
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text.at(i + 1));
    }
    *units = 1;
    return c.unicode();
}

// Finds values equal to (or starting with) a key, case-folded by the user's
// locale. Most values fold character by character to themselves or to their
// ASCII lower case (codes, digits, Chinese): those are compared in place, and
// only the rest are folded by the locale into a copy.
class KeyMatcher {
public:
    KeyMatcher(const QString &key, LocateOptions options)
        : m_partial(options.testFlag(loPartialKey))
        , m_caseInsensitive(options.testFlag(loCaseInsensitive))
    {
        if (!m_caseInsensitive) {
            m_key = key;
            return;
        }
        m_key = m_locale.toLower(key);
        // Turkish and Azeri fold "I" to a dotless i: leave their letters to the locale.
        m_plainAsciiFolding = m_locale.toLower(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s)
                              == QLatin1String("abcdefghijklmnopqrstuvwxyz");
    }

    bool matches(const TextColumn::Ref &value) const
    {
        if (value.isLatin1())
            return matches(value, [bytes = reinterpret_cast<const uchar *>(value.latin1())](qsizetype i) {
                return char16_t(bytes[i]);
            });
        return matches(value, [&value](qsizetype i) { return value.at(i); });
    }

private:
    // unit(i) reads the value's i-th UTF-16 unit.
    template <class Unit>
    bool matches(const TextColumn::Ref &value, Unit unit) const
    {
        const qsizetype size = value.size();
        if (!m_caseInsensitive) {
            if (m_partial ? size < m_key.size() : size != m_key.size())
                return false;
            for (qsizetype i = 0; i < m_key.size(); ++i)
                if (unit(i) != m_key.at(i).unicode())
                    return false;
            return true;
        }
        // Latin-1 folds letter for letter, so a folded value keeps its length.
        if (value.isLatin1() && (m_partial ? size < m_key.size() : size != m_key.size()))
            return false;
        // A character that folds to itself or to its ASCII lower case folds the
        // same whatever surrounds it, so the first such one that differs from
        // the key decides; any other character sends the value to the locale.
        const qsizetype common = std::min(size, m_key.size());
        const QChar *k = m_key.constData();
        for (qsizetype i = 0; i < common; ++i) {
            const char16_t c = unit(i);
            if (!foldsInPlace(c))
                return matchesFoldedCopy(value.toString());
            if (folded(c) != k[i].unicode())
                return false;
        }
        if (size == m_key.size() || (m_partial && size > m_key.size()))
            return true;
        for (qsizetype i = common; i < size; ++i)
            if (!foldsInPlace(unit(i)))
                return matchesFoldedCopy(value.toString());
        return false;
    }

    bool matchesFoldedCopy(const QString &value) const
    {
        const QString foldedValue = m_locale.toLower(value);
        return m_partial ? foldedValue.startsWith(m_key) : foldedValue == m_key;
    }

    static char16_t folded(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + (u'a' - u'A')) : c; }

    bool foldsInPlace(char16_t c) const
    {
        if (c < 0x80)
            return m_plainAsciiFolding || c < u'A' || c > u'Z';
        return !QChar::isSurrogate(c) && QChar::toLower(char32_t(c)) == c;
    }

    QLocale m_locale;
    QString m_key;
    bool m_partial;
    bool m_caseInsensitive;
    bool m_plainAsciiFolding = false;
};

} // namespace

// ---------------------------------------------------------------------------

Field::Field(MemTable *table, const QString &fieldName, int width)
    : QObject(table)
    , m_fieldName(fieldName)
    , m_width(width)
{
}

QString Field::fieldName() const
{
    return m_fieldName;
}

int Field::width() const
{
    return m_width;
}

MemTable *Field::table() const
{
    return static_cast<MemTable *>(parent());
}

QString Field::AsString() const
{
    const MemTable *t = table();
    return t->value(t->currentRow(), m_fieldName);
}

void Field::setAsString(const QString &value)
{
    MemTable *t = table();
    t->setValue(t->currentRow(), m_fieldName, value);
}

// ---------------------------------------------------------------------------

struct MemTable::Private {
    QList<Field *> fields;
    QHash<QString, int> fieldIndexByName; // field name -> index into fields
    QList<QStringList> storedRows;
    bool activeOnCreate = false;

    bool open = false;
    // Records in stored order, held by column: a search reads one column straight through.
    std::vector<int> recIds;         // assigned 1, 2, 3... as the records are added
    std::vector<TextColumn> columns; // one per field
    std::vector<int> visible;        // record indexes, in visible order
    bool filterApplied = false;
    int current = -1; // visible row of the cursor
    bool bof = true;
    bool eof = true;

    bool programmedFilter = false;
    pb::FilterList filterList;

    // The row each field's last exact search found (-1: none): a lookup asks
    // for the row of the same key several times a pick, and a scan of a
    // million rows takes milliseconds. Forgotten on any change of the table.
    struct Found {
        QString value;
        int row;
    };
    mutable QHash<int, Found> exactFound; // by field index

    int fieldIndex(const QString &fieldName) const { return fieldIndexByName.value(fieldName, -1); }
    bool validRow(int visibleRow) const { return visibleRow >= 0 && visibleRow < int(visible.size()); }

    void showAllRecords()
    {
        visible.resize(recIds.size());
        for (size_t i = 0; i < visible.size(); ++i)
            visible[i] = int(i);
        filterApplied = false;
    }

    TextColumn::Ref cell(int visibleRow, int fieldIndex) const
    {
        return columns[size_t(fieldIndex)].at(visible[size_t(visibleRow)]);
    }

    void clearRecords()
    {
        recIds.clear();
        for (TextColumn &column : columns)
            column.clear();
    }

    // Puts the cursor on the first visible row, as First does.
    void rewind()
    {
        current = visible.empty() ? -1 : 0;
        bof = true;
        eof = visible.empty();
    }
};

MemTable::MemTable(QObject *parent)
    : QAbstractTableModel(parent)
    , d(std::make_unique<Private>())
{
    // Connected first, so that no view asks again before the table forgets.
    const auto forget = [this] { d->exactFound.clear(); };
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::dataChanged, this, forget);
    connect(this, &QAbstractItemModel::columnsInserted, this, forget);
}

MemTable::~MemTable() = default;

Field *MemTable::addField(const QString &memberName, const QString &fieldName, int width)
{
    const int column = 1 + int(d->fields.size());
    beginInsertColumns({}, column, column);
    auto *field = new Field(this, fieldName, width);
    field->setObjectName(memberName);
    d->fieldIndexByName.insert(fieldName, int(d->fields.size()));
    d->fields.append(field);
    d->columns.emplace_back().resize(qsizetype(d->recIds.size()));
    endInsertColumns();
    return field;
}

void MemTable::setStoredRows(const QList<QStringList> &rows)
{
    d->storedRows = rows;
}

const QList<QStringList> &MemTable::storedRows() const
{
    return d->storedRows;
}

void MemTable::setActiveOnCreate(bool active)
{
    d->activeOnCreate = active;
}

bool MemTable::activeOnCreate() const
{
    return d->activeOnCreate;
}

void MemTable::open()
{
    if (d->open)
        return;
    beginResetModel();
    d->open = true;
    const size_t rowCount = size_t(d->storedRows.size());
    d->recIds.resize(rowCount);
    for (size_t row = 0; row < rowCount; ++row)
        d->recIds[row] = int(row) + 1;
    // Row by row, as the stored rows lie in memory; each column grows at its end.
    std::vector<int> widths;
    for (TextColumn &column : d->columns) {
        column.clear();
        column.reserve(qsizetype(rowCount));
    }
    for (const Field *field : std::as_const(d->fields))
        widths.push_back(field->width());
    const size_t fieldCount = d->columns.size();
    for (const QStringList &values : std::as_const(d->storedRows)) {
        const size_t given = std::min(fieldCount, size_t(values.size()));
        for (size_t field = 0; field < given; ++field) {
            // No UTF-16 unit takes more than two places: most values need no cut
            // and are stored as they are, without a copy.
            const QString &value = values.at(qsizetype(field));
            if (widths[field] > 0 && value.size() * 2 <= widths[field])
                d->columns[field].append(value);
            else
                d->columns[field].append(fitToWidth(value, widths[field]));
        }
        for (size_t field = given; field < fieldCount; ++field)
            d->columns[field].append(QString());
    }
    d->showAllRecords();
    d->rewind();
    endResetModel();
    Q_EMIT currentRowChanged(d->current);
}

void MemTable::close()
{
    if (!d->open)
        return;
    beginResetModel();
    d->open = false;
    d->clearRecords();
    d->visible.clear();
    d->filterApplied = false;
    d->rewind();
    endResetModel();
    Q_EMIT currentRowChanged(d->current);
}

bool MemTable::isOpen() const
{
    return d->open;
}

QStringList MemTable::fieldNames() const
{
    QStringList names;
    names.reserve(d->fields.size());
    for (const Field *field : std::as_const(d->fields))
        names.append(field->fieldName());
    return names;
}

int MemTable::fieldColumn(const QString &fieldName) const
{
    if (fieldName == RecIdField)
        return 0;
    const int index = d->fieldIndex(fieldName);
    return index < 0 ? -1 : index + 1;
}

Field *MemTable::field(const QString &fieldName) const
{
    const int index = d->fieldIndex(fieldName);
    return index < 0 ? nullptr : d->fields.at(index);
}

void MemTable::First()
{
    const int before = d->current;
    d->rewind();
    if (d->current != before)
        Q_EMIT currentRowChanged(d->current);
}

void MemTable::Next()
{
    if (d->eof)
        return;
    d->bof = false;
    if (d->current + 1 < int(d->visible.size())) {
        ++d->current;
        Q_EMIT currentRowChanged(d->current);
    } else {
        d->eof = true;
    }
}

bool MemTable::Eof() const
{
    return d->eof || d->visible.empty();
}

bool MemTable::Bof() const
{
    return d->bof || d->visible.empty();
}

int MemTable::RecNo() const
{
    if (!d->validRow(d->current))
        return 0;
    return d->filterApplied ? d->current + 1 : d->visible[size_t(d->current)] + 1;
}

int MemTable::RecordCount() const
{
    return int(d->visible.size());
}

int MemTable::currentRow() const
{
    return d->current;
}

void MemTable::setCurrentRow(int visibleRow)
{
    if (!d->validRow(visibleRow))
        return;
    d->bof = false;
    d->eof = false;
    if (visibleRow == d->current)
        return;
    d->current = visibleRow;
    Q_EMIT currentRowChanged(visibleRow);
}

bool MemTable::Locate(const QString &fieldName, const QString &value, LocateOptions options)
{
    const int row = findRow(fieldName, value, options);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}

int MemTable::findRow(const QString &fieldName, const QString &value, LocateOptions options) const
{
    const int index = d->fieldIndex(fieldName);
    if (index < 0 || d->visible.empty())
        return -1;
    // No character folds to a digit or a sign, so a key of nothing else
    // matches only itself, whatever the letter case option says.
    if (options.testFlag(loCaseInsensitive)
        && std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() < 0x80 && !c.isLetter(); }))
        options.setFlag(loCaseInsensitive, false);
    // Only an exact search is remembered: a folded one depends on the locale.
    const bool exact = !options;
    if (exact) {
        const auto found = d->exactFound.constFind(index);
        if (found != d->exactFound.cend() && found->value == value)
            return found->row;
    }
    const KeyMatcher matcher(value, options);
    const TextColumn &column = d->columns[size_t(index)];
    const bool everyRecord = !d->filterApplied; // each visible row is its record
    int result = -1;
    for (size_t row = 0; row < d->visible.size() && result < 0; ++row)
        if (matcher.matches(column.at(everyRecord ? qsizetype(row) : d->visible[row])))
            result = int(row);
    if (exact)
        d->exactFound.insert(index, {value, result});
    return result;
}

QList<int> MemTable::recordNumbersWhere(const QString &fieldName, const QString &value) const
{
    QList<int> numbers;
    const int index = d->fieldIndex(fieldName);
    if (index < 0)
        return numbers;
    const TextColumn &column = d->columns[size_t(index)];
    for (qsizetype record = 0; record < column.size(); ++record) {
        const TextColumn::Ref text = column.at(record);
        if (text.isNull() ? value.isEmpty() : text.equals(value, false))
            numbers.append(int(record) + 1);
    }
    return numbers;
}

QString MemTable::value(int visibleRow, const QString &fieldName) const
{
    const int index = d->fieldIndex(fieldName);
    if (index < 0 || !d->validRow(visibleRow))
        return QString();
    return d->cell(visibleRow, index).toString();
}

void MemTable::setValue(int visibleRow, const QString &fieldName, const QString &value)
{
    writeValue(visibleRow, d->fieldIndex(fieldName), value);
}

void MemTable::writeValue(int visibleRow, int index, const QString &value)
{
    if (index < 0 || index >= d->fields.size() || !d->validRow(visibleRow))
        return;
    d->columns[size_t(index)].setValue(d->visible[size_t(visibleRow)], fitToWidth(value, d->fields.at(index)->width()));
    const QModelIndex changed = createIndex(visibleRow, index + 1);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
}

bool MemTable::ProgrammedFilter() const
{
    return d->programmedFilter;
}

void MemTable::setProgrammedFilter(bool on)
{
    d->programmedFilter = on;
}

pb::FilterList &MemTable::FilterList()
{
    return d->filterList;
}

void MemTable::UpdateFilters()
{
    if (!d->open)
        return;
    beginResetModel();
    if (!d->programmedFilter) {
        d->filterList.Clear();
        d->showAllRecords();
    } else {
        // Each listed record shows once, at its first place in the list;
        // numbers that name no record are passed over. A short list is
        // checked against itself, a long one against a mark a record.
        const int recordCount = int(d->recIds.size());
        const QList<int> &numbers = d->filterList.numbers();
        constexpr qsizetype ShortList = 64;
        std::vector<bool> listed(numbers.size() > ShortList ? d->recIds.size() : 0, false);
        d->visible.clear();
        for (int number : numbers) {
            if (number < 1 || number > recordCount)
                continue;
            const size_t record = size_t(number - 1);
            if (listed.empty()) {
                if (std::find(d->visible.begin(), d->visible.end(), int(record)) != d->visible.end())
                    continue;
            } else if (listed[record]) {
                continue;
            } else {
                listed[record] = true;
            }
            d->visible.push_back(int(record));
        }
        d->filterApplied = true;
    }
    d->rewind();
    endResetModel();
    Q_EMIT currentRowChanged(d->current);
}

int MemTable::placesOf(const QString &text)
{
    int places = 0;
    for (qsizetype i = 0, units = 1; i < text.size(); i += units)
        places += placesOfCodePoint(codePointAt(text, i, &units));
    return places;
}

QString MemTable::fitToWidth(const QString &text, int width)
{
    if (width <= 0)
        return QString();
    // Most values fit: each UTF-16 unit takes at most two places.
    if (text.size() * 2 <= width)
        return text;
    qsizetype end = 0; // end of the longest prefix of whole code points that fits
    int places = 0;
    const qsizetype size = text.size();
    while (end < size) {
        qsizetype units = 1;
        const int next = places + placesOfCodePoint(codePointAt(text, end, &units));
        if (next > width)
            break;
        places = next;
        end += units;
    }
    if (end == size)
        return text;
    // Never cut through a character made of several code points (a base and
    // its combining marks): step back to where the last whole one ends.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(end);
    if (!graphemes.isAtBoundary())
        end = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return text.left(end);
}

int MemTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->visible.size());
}

int MemTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1 + int(d->fields.size());
}

QVariant MemTable::data(const QModelIndex &index, int role) const
{
    if (!isCell(index) || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    if (index.column() == 0)
        return d->recIds[size_t(d->visible[size_t(index.row())])];
    const TextColumn::Ref text = d->cell(index.row(), index.column() - 1);
    return text.isNull() ? u""_s : text.toString();
}

bool MemTable::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !isCell(index) || index.column() == 0)
        return false;
    writeValue(index.row(), index.column() - 1, value.toString());
    return true;
}

QVariant MemTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return RecIdField;
    if (section < 0 || section > d->fields.size())
        return {};
    return d->fields.at(section - 1)->fieldName();
}

bool MemTable::isCell(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < int(d->visible.size())
           && index.column() <= int(d->fields.size());
}

Qt::ItemFlags MemTable::flags(const QModelIndex &index) const
{
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (index.column() > 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace pb
