#pragma once
// The model a view presents: one column per view column, and the rows of the
// bound table model, if any. Values of bound columns are read from the table
// as they are painted; check boxes of unbound columns are kept here, per row.
// Sorted by a column, the rows are the table's in that column's order (numbers
// by value, other text as the user's locale orders it; equal rows keep the
// table's order); sorting by column -1 returns to the table's order. A row
// the table adds while sorted takes its place in that order; the rows there
// stay put, so that a flow of new rows costs a search each, not a sort. A
// table that offers its numbers of a column at once (models/ColumnNumbers.h)
// has them read so for a sort, not cell by cell. The horizontal header gives
// each column's name under DisplayRole and its caption under
// HeaderCaptionRole (GridHeaderView.h).

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>

#include <vector>

namespace pb {

class GridColumn;
class GridTableView;

class GridViewModel final : public QAbstractTableModel {
public:
    explicit GridViewModel(GridTableView *view);

    void setSource(QAbstractItemModel *source);
    QAbstractItemModel *source() const;
    void columnAboutToBeAdded(int at);
    void columnAdded();
    void columnAboutToBeRemoved(int at);
    void columnRemoved(const GridColumn *column);
    void columnChanged(int column);
    void columnCaptionChanged(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    bool unboundChecked(const GridColumn *column, int sourceRow) const;
    // The table's row shown as row.
    int sourceRow(int row) const;
    // What the sort column holds in a table row, as the sort compares it.
    struct SortKey {
        bool isNumber = false;
        double number = 0;
        QString text;
    };
    SortKey sortKey(int sourceRow) const;
    SortKey sortKey(const GridColumn *column, int field, int sourceRow) const;
    // Whether table row a comes before table row b in the sort column's order.
    bool sortsBefore(int a, const SortKey &keyA, int b, const SortKey &keyB) const;
    // The table rows in the order the sort column gives now; empty unsorted.
    std::vector<int> sortedOrder() const;
    // Table rows first to last, just added while sorted, each put in its place.
    void insertSorted(int first, int last);

    // Which table column each view column shows, by field name.
    void mapFields();

    // The table's signals, each followed by its own function.
    void follow(QAbstractItemModel *source);
    void sourceModelAboutToBeReset();
    void sourceModelReset();
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToChange(int first, int last, bool inserting);
    void sourceRowsChanged(int first, int last, bool inserting);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceHeaderDataChanged(Qt::Orientation orientation);
    void sourceReshaped();
    void sourceDestroyed();

    GridTableView *m_view;
    QPointer<QAbstractItemModel> m_source;
    QHash<int, int> m_fields;                                     // view column -> table column
    QHash<const GridColumn *, std::vector<char>> m_unboundChecks; // by table row
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<int> m_order;       // table row of each row while sorted
    bool m_resetting = false;       // rows removed while sorted: a reset
    bool m_insertingSorted = false; // rows being added while sorted
    int m_removingColumn = -1;
};

} // namespace pb
