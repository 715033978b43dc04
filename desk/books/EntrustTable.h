#pragma once
// Rows of the entrust column set as a table model: one column per field name
// of EntrustFields.h, headed by the name. The entrust and deal stores build on it.

#include "desk/model/DeskExport.h"
#include "desk/model/EntrustRecord.h"

#include <QAbstractTableModel>
#include <QList>

namespace desk {

class DESK_EXPORT EntrustTable : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const EntrustRecord &record(int row) const;
    const QList<EntrustRecord> &records() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // DisplayRole and EditRole: EntrustRecord::value.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The numbers of a column, one a row, NaN where data() gives no number:
    // views that sort many rows read them at once instead of cell by cell.
    Q_INVOKABLE QList<double> columnNumbers(int column) const;

protected:
    void append(const EntrustRecord &record);
    void replace(int row, const EntrustRecord &record);

private:
    QList<EntrustRecord> m_rows;
};

} // namespace desk
