/*
 * Builds the entrust grid: a client-aligned grid whose level glMain shows gvMain. gvMain holds a
 * check-box column, then one column per entrust field in the desk core's order, each named
 * "gvMain" plus the field and bound by field name. gtvCommon and its two columns are built, but no
 * level shows them.
 */
#include "forms/common/uCommonGridForm.h"

#include "desk/model/EntrustFields.h"
#include "platform/grid/Grid.h"

using namespace Qt::StringLiterals;

// The column set is the desk core's: one table for the stores and the grids.
const QStringList &entrustFieldNames()
{
    return desk::entrustFieldNames();
}

pb::GridColumn *addFieldColumn(pb::GridTableView *view, const QString &name, const QString &field, desk::FieldSet set)
{
    auto *column = new pb::GridColumn(view, name);
    column->setFieldName(field);
    // The caption is a function of set and field, not a fixed string, so it can follow the desk's
    // language; both are captured by value.
    column->setTranslatedCaption([set, field] { return desk::fieldCaption(set, field); });
    return column;
}

TfrmCommonGrid::TfrmCommonGrid(QWidget *owner)
    : TfrmCommon(owner)
{
    setObjectName(u"frmCommonGrid"_s);
    setCaption(u"frmCommonGrid"_s);
    setClientSize(705, 368);

    grdMain = new pb::Grid(this, u"grdMain"_s);
    pb::setAlign(grdMain, pb::Align::Client);

    gvMain = new pb::GridDBTableView(grdMain, u"gvMain"_s);
    gvMain->setGroupByBoxVisible(false);
    dcolChk = new pb::GridColumn(gvMain, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    for (const QString &field : entrustFieldNames())
        addFieldColumn(gvMain, u"gvMain"_s + field, field, desk::FieldSet::Entrust);

    gtvCommon = new pb::GridTableView(grdMain, u"gtvCommon"_s);
    gtvCommon->setGroupByBoxVisible(false);
    colChk = new pb::GridColumn(gtvCommon, u"colChk"_s, u"Chk"_s);
    colEntrustNo = new pb::GridColumn(gtvCommon, u"colEntrustNo"_s, u"EntrustNo"_s);

    glMain = new pb::GridLevel(grdMain, u"glMain"_s, u"Common"_s);
    glMain->setGridView(gvMain);
}
