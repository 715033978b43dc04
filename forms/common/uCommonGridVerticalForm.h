#pragma once
// The base of the record views: a vertical grid over an in-memory table, joined
// by a data source, and an edit repository for the editor kinds that derived
// views add and their grid rows name.

#include "forms/common/uCommonForm.h"

namespace pb {
class DataSource;
class EditRepository;
class MemTable;
class VerticalGrid;
} // namespace pb

class TfrmCommonGridVertical : public TfrmCommon {
    Q_OBJECT
public:
    explicit TfrmCommonGridVertical(QWidget *owner);

    pb::VerticalGrid *grdMain;
    pb::MemTable *mdMain;
    pb::DataSource *dsMain;
    pb::EditRepository *erMain;
};
