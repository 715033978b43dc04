/*
 * A plain form whose client-aligned layout control holds the column of captioned editors built
 * from kRows.
 */
#include "app/uTestCreateForm.h"

#include "app/uTestEditorColumn.h"
#include "platform/kernel/LayoutControl.h"

using namespace Qt::StringLiterals;

QPointer<TfrmTestForm> frmTestForm;

namespace {
// Rows appear in table order, not item-number order; the text column repeats values, so the first
// and last two rows all show cxTextEdit1.
const TestEditorRow kRows[] = {
    {u"dxLayoutControl1Item7", u"cxTextEdit6", u"cxTextEdit1", 121},
    {u"dxLayoutControl1Item8", u"cxTextEdit7", u"cxTextEdit2", 121},
    {u"dxLayoutControl1Item9", u"cxTextEdit8", u"cxTextEdit3", 121},
    {u"dxLayoutControl1Item10", u"cxTextEdit9", u"cxTextEdit4", 121},
    {u"dxLayoutControl1Item1", u"cxTextEdit1", u"cxTextEdit1", 121},
    {u"dxLayoutControl1Item2", u"cxTextEdit2", u"cxTextEdit2", 121},
    {u"dxLayoutControl1Item3", u"cxTextEdit3", u"cxTextEdit3", 121},
    {u"dxLayoutControl1Item4", u"cxTextEdit4", u"cxTextEdit4", 121},
    {u"dxLayoutControl1Item6", u"cxTextEdit10", u"cxTextEdit1", 121},
    {u"dxLayoutControl1Item5", u"cxTextEdit5", u"cxTextEdit1", 121},
};
} // namespace

TfrmTestForm::TfrmTestForm(QWidget *owner)
    : pb::Form(owner)
    , dxLayoutControl1(new pb::LayoutControl(this, u"dxLayoutControl1"_s))
{
    setObjectName(u"frmTestForm"_s);
    setCaption(u"frmTestForm"_s);
    resize(484, 311);
    pb::setAlign(dxLayoutControl1, pb::Align::Client);
    // The count comes from the array, so a row added to the table needs no other change.
    buildTestEditorColumn(dxLayoutControl1, kRows, int(std::size(kRows)));
}
