#pragma once
// The table-grid view with the entrust column set: a check-box column, then
// one column per entrust field. Its views are bound to no data, so it shows
// headers and no rows.

#include "forms/common/uCommonForm.h"

#include <QStringList>

namespace pb {
class Grid;
class GridColumn;
class GridDBTableView;
class GridLevel;
class GridTableView;
} // namespace pb

// The entrust column set: the 116 field names of an entrust record, in the
// order the grid shows them.
const QStringList &entrustFieldNames();

class TfrmCommonGrid : public TfrmCommon {
    Q_OBJECT
public:
    explicit TfrmCommonGrid(QWidget *owner);

    pb::Grid *grdMain;
    // The view on screen: dcolChk, then the columns gvMain<field> bound by
    // field name, found by those names.
    pb::GridDBTableView *gvMain;
    pb::GridColumn *dcolChk;
    // An unbound view that no level shows.
    pb::GridTableView *gtvCommon;
    pb::GridColumn *colChk;
    pb::GridColumn *colEntrustNo;
    pb::GridLevel *glMain;
};
