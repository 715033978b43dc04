#pragma once
// A table model may offer the numbers of a column at once, for views that sort
// many rows and would spend most of the sort reading cell by cell:
//     Q_INVOKABLE QList<double> columnNumbers(int column) const;
// one number a row, NaN where data() gives no number. A proxy that keeps the
// rows and values of its source passes its source's on.

#include <QList>

class QAbstractItemModel;

namespace pb {

// The model's numbers of column; empty when it offers none.
QList<double> columnNumbers(QAbstractItemModel *model, int column);

} // namespace pb
