#pragma once
// The in-memory table: named text columns, stored rows, a cursor and a
// record-number filter. As a model it shows its visible rows; column 0 is the
// hidden automatic "RecId", the declared fields follow in declaration order.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <memory>

namespace pb {

class MemTable;

// A declared column; through it the current row's value is read and written
// as text, as a member of the form that declares the table.
class Field final : public QObject {
    Q_OBJECT
public:
    QString fieldName() const;
    int width() const;
    QString AsString() const;               // current row's value; absent reads as empty
    void setAsString(const QString &value); // edits the current row
    MemTable *table() const;

private:
    friend class MemTable;
    Field(MemTable *table, const QString &fieldName, int width);
    QString m_fieldName;
    int m_width;
};

// The record numbers to show while the filter is applied.
class FilterList final {
public:
    void Clear() { m_numbers.clear(); }
    void Add(int recordNumber) { m_numbers.append(recordNumber); }
    int Count() const { return int(m_numbers.size()); }
    const QList<int> &numbers() const { return m_numbers; }

private:
    QList<int> m_numbers;
};

enum LocateOption { loCaseInsensitive = 0x1, loPartialKey = 0x2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)

class MemTable final : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 20;
    static const QString RecIdField; // "RecId"

    explicit MemTable(QObject *parent = nullptr);
    ~MemTable() override;

    // Definition. Declares a text field; memberName names its Field object.
    Field *addField(const QString &memberName, const QString &fieldName, int width = DefaultWidth);
    // Replaces the stored rows (a later definition's rows replace an earlier one's).
    void setStoredRows(const QList<QStringList> &rows);
    const QList<QStringList> &storedRows() const;
    // Marks the table to open when its form is created.
    void setActiveOnCreate(bool active);
    bool activeOnCreate() const;

    // Opening loads the stored rows with the first current and no filter
    // applied; closing drops every row.
    void open();
    void close();
    bool isOpen() const;

    QStringList fieldNames() const;                  // declared fields, without "RecId"
    int fieldColumn(const QString &fieldName) const; // model column, -1 if none
    Field *field(const QString &fieldName) const;

    int currentRow() const;             // visible row of the cursor, -1 if none
    void setCurrentRow(int visibleRow); // a row outside the visible ones is ignored

    // The table's cursor operations under the names forms and scripts call them
    // by. In C++, rowCount() is the number of visible rows.
public Q_SLOTS:
    void First();
    void Next();
    bool Eof() const;
    bool Bof() const;
    int RecNo() const;       // record number, or visible position while filtered; 0 if none
    int RecordCount() const; // rowCount()
    // Makes the first visible row whose value equals value (or starts with it,
    // with loPartialKey) current; letter case is folded by the user's locale
    // with loCaseInsensitive. Finding nothing leaves the cursor where it was.
    bool Locate(const QString &fieldName, const QString &value, pb::LocateOptions options);

public:
    // The first visible row that Locate would make current, or -1; the cursor
    // stays. Without options a value matches only when it is the same text.
    int findRow(const QString &fieldName, const QString &value, pb::LocateOptions options = {}) const;
    // The record numbers, in stored order, of every record (shown or not) whose
    // text in fieldName is value, letter for letter; an absent value reads as empty.
    QList<int> recordNumbersWhere(const QString &fieldName, const QString &value) const;

    // Values by visible row; outside the visible rows nothing is read (empty) or written.
    QString value(int visibleRow, const QString &fieldName) const;
    void setValue(int visibleRow, const QString &fieldName, const QString &value);

    // Record-number filter: nothing visible changes before UpdateFilters().
    bool ProgrammedFilter() const;
    void setProgrammedFilter(bool on);
    pb::FilterList &FilterList();
    // Flag off: empties the list and shows every row. Flag on: shows the listed
    // records in list order, each once, passing over numbers that name none.
    // Either way the cursor goes to the first visible row and views are reset.
    // Does nothing on a closed table.
    void UpdateFilters();

    // Places text takes in the stored code page, GBK: its length in bytes.
    static int placesOf(const QString &text);
    // Text cut to width places, never inside a character.
    static QString fitToWidth(const QString &text, int width);

    // QAbstractTableModel: rows are the visible rows; EditRole and DisplayRole give the text.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // The cursor moved to another visible row (-1: none).
    void currentRowChanged(int visibleRow);

private:
    // Writes one value, cut to its field's width, by visible row and field index.
    void writeValue(int visibleRow, int fieldIndex, const QString &value);
    bool isCell(const QModelIndex &index) const;

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb

Q_DECLARE_OPERATORS_FOR_FLAGS(pb::LocateOptions)
