/*
 * Looks in the model's meta-object for an invokable columnNumbers(int) and calls it directly; a
 * null model or one without the method gives an empty list.
 */
#include "models/ColumnNumbers.h"

#include <QAbstractItemModel>
#include <QMetaObject>

namespace pb {

QList<double> columnNumbers(QAbstractItemModel *model, int column)
{
    QList<double> numbers;
    if (!model || model->metaObject()->indexOfMethod("columnNumbers(int)") < 0)
        return numbers;
    QMetaObject::invokeMethod(model, "columnNumbers", Qt::DirectConnection, Q_RETURN_ARG(QList<double>, numbers),
                              Q_ARG(int, column));
    return numbers;
}

} // namespace pb
