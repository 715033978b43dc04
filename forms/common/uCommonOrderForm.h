#pragma once
// The base of order panels: a fixed block at the top left made of a quote slot
// beside an input slot, each a plain panel that a derived panel fills with a
// view of its own. In a view lower than the block the slots end at its bottom.

#include "forms/common/uCommonForm.h"

namespace pb {
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class LayoutLookAndFeel;
class Panel;
} // namespace pb

class TfrmCommonOrder : public TfrmCommon {
    Q_OBJECT
public:
    explicit TfrmCommonOrder(QWidget *owner);

    pb::LayoutControl *lcMain;
    pb::LayoutGroup *lgMain;
    pb::LayoutGroup *lgCommonOrder;
    pb::Panel *pnlHq = nullptr;
    pb::Panel *pnlInput = nullptr;
    pb::LayoutItem *liView;
    pb::LayoutItem *liInput;
    QObject *lafMain;
    pb::LayoutLookAndFeel *lafStandard;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitSlotsToHeight();
};
