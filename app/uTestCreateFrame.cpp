/*
 * A frame holding a one-pixel bordered region that fills it, with a layout control filling the
 * region and holding the editor column built from kRows.
 */
#include "app/uTestCreateFrame.h"

#include "app/uTestEditorColumn.h"
#include "platform/kernel/LayoutControl.h"

#include <QFrame>

using namespace Qt::StringLiterals;

QPointer<TfrmTestFrame> frmTestFrame;

namespace {
// Every row but the cxTextEdit1 row is 183 px wide, and all show cxTextEdit1 as text; rows appear
// in table order, not by item number.
const TestEditorRow kRows[] = {
    {u"dxLayoutControl1Item4", u"cxTextEdit3", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item5", u"cxTextEdit4", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item8", u"cxTextEdit7", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item10", u"cxTextEdit9", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item9", u"cxTextEdit8", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item7", u"cxTextEdit6", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item6", u"cxTextEdit5", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item1", u"cxTextEdit1", u"cxTextEdit1", 121},
    {u"dxLayoutControl1Item3", u"cxTextEdit2", u"cxTextEdit1", 183},
    {u"dxLayoutControl1Item2", u"cxTextEdit10", u"cxTextEdit1", 183},
};
} // namespace

TfrmTestFrame::TfrmTestFrame(QWidget *owner)
    : pb::Frame(owner)
    , IWFrameRegion(new QFrame(this))
    , dxLayoutControl1(nullptr)
{
    setObjectName(u"frmTestFrame"_s);
    resize(500, 350);
    // The region: a solid one-pixel border around the layout.
    IWFrameRegion->setObjectName(u"IWFrameRegion"_s);
    IWFrameRegion->setFrameStyle(QFrame::Box | QFrame::Plain);
    IWFrameRegion->setLineWidth(1);
    pb::setAlign(IWFrameRegion, pb::Align::Client);
    // Created only here, once the region is set up, and parented to the region rather than the
    // frame, so the layout sits inside the border.
    dxLayoutControl1 = new pb::LayoutControl(IWFrameRegion, u"dxLayoutControl1"_s);
    pb::setAlign(dxLayoutControl1, pb::Align::Client);
    buildTestEditorColumn(dxLayoutControl1, kRows, int(std::size(kRows)));
}
