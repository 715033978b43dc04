#pragma once
// A data source names the table that views and lists show.

#include "models/MemTable.h"

#include <QObject>
#include <QPointer>

namespace pb {

class DataSource final : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject *parent = nullptr, MemTable *dataSet = nullptr)
        : QObject(parent)
        , m_dataSet(dataSet)
    {
    }
    MemTable *DataSet() const { return m_dataSet; }
    void setDataSet(MemTable *dataSet)
    {
        if (m_dataSet == dataSet)
            return;
        m_dataSet = dataSet;
        Q_EMIT dataSetChanged();
    }

Q_SIGNALS:
    void dataSetChanged();

private:
    QPointer<MemTable> m_dataSet;
};

} // namespace pb
