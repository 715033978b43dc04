#include "forms/common/uCommonOrderForm.h"

#include "platform/kernel/LayoutControl.h"
#include "platform/kernel/Panel.h"

using namespace Qt::StringLiterals;

namespace {

// The two slots, left to right.
struct Slot {
    const char16_t *panel;
    int width;
    const char16_t *item;
};
constexpr Slot Slots[] = {
    {u"pnlHq", 216, u"liView"},
    {u"pnlInput", 300, u"liInput"},
};
constexpr int SlotHeight = 237;

} // namespace

TfrmCommonOrder::TfrmCommonOrder(QWidget *owner)
    : TfrmCommon(owner)
{
    setObjectName(u"frmCommonOrder"_s);
    setCaption(u"frmCommonOrder"_s);
    setClientSize(516, 237);

    // Zero offsets: the slots sit flush against each other and the edges.
    buildGapFreeLayout(lafMain, lafStandard, lcMain, lgMain);

    // The root keeps the size of its content at the top left instead of
    // stretching with the view.
    lgMain->setAlignHorz(pb::LayoutAlign::Natural);
    lgMain->setAlignVert(pb::LayoutAlign::Natural);

    lgCommonOrder = new pb::LayoutGroup(lgMain, u"lgCommonOrder"_s);
    lgCommonOrder->setCaption(u"New Group"_s);
    lgCommonOrder->setHidden(true);
    lgCommonOrder->setDirection(pb::LayoutGroup::Direction::Horizontal);

    pb::Panel *panels[2] = {};
    pb::LayoutItem *items[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Slot &slot = Slots[i];
        auto *panel = new pb::Panel(this, QString::fromUtf16(slot.panel));
        panel->setOuterBevel(false);
        panel->resize(slot.width, SlotHeight);
        auto *item = new pb::LayoutItem(lgCommonOrder, QString::fromUtf16(slot.item), panel, u"Panel1"_s);
        item->setShowCaption(false);
        panels[i] = panel;
        items[i] = item;
    }
    pnlHq = panels[0];
    pnlInput = panels[1];
    liView = items[0];
    liInput = items[1];
}

void TfrmCommonOrder::resizeEvent(QResizeEvent *event)
{
    TfrmCommon::resizeEvent(event);
    fitSlotsToHeight();
}

void TfrmCommonOrder::fitSlotsToHeight()
{
    // The block keeps its design height where the view has room for it. In a
    // lower view (a dock panel's client area under its caption bar) the slots
    // end at the view's bottom, so that the views in them see the height they
    // really have and fit or scroll in it, instead of being cut off unseen.
    if (!pnlHq || !pnlInput)
        return;                                                        // still being built
    const int height = qBound(0, contentsRect().height(), SlotHeight); // lcMain fills the view
    for (pb::Panel *slot : {pnlHq, pnlInput})
        slot->resize(slot->width(), height);
    lcMain->relayout();
}
