#pragma once
// The table-grid view with the entrust column set: a check-box column, then
// one column per entrust field under its caption. Its views are bound to no
// data, so it shows headers and no rows.

#include "desk/books/FieldCaptions.h"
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

// Appends to view a column named name that shows field, headed by the
// field's caption of the set in the desk's language (desk/FieldCaptions.h);
// the view owns it. The field name stays what the view's model gives.
pb::GridColumn *addFieldColumn(pb::GridTableView *view, const QString &name, const QString &field, desk::FieldSet set);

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
