#pragma once
// The model a view presents: one column per view column, and the rows of the
// bound table model, if any. Values of bound columns are read from the table
// as they are painted; check boxes of unbound columns are kept here, per row.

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    bool unboundChecked(const GridColumn *column, int row) const;

    // Which table column each view column shows, by field name.
    void mapFields();
    void follow(QAbstractItemModel *source);

    GridTableView *m_view;
    QPointer<QAbstractItemModel> m_source;
    QHash<int, int> m_fields; // view column -> table column
    QHash<const GridColumn *, std::vector<char>> m_unboundChecks;
};

} // namespace pb
