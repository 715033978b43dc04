#pragma once
// The base of every embedded view: on creation it places itself inside its
// owner, fills it and drops its border, before its creator gets it back.

#include "forms/common/uCommonCustomForm.h"

namespace pb {
class LayoutControl;
class LayoutGroup;
class LayoutLookAndFeel;
} // namespace pb

class TfrmCommon : public TfrmCommonCustom {
    Q_OBJECT
public:
    explicit TfrmCommon(QWidget *owner);

public Q_SLOTS:
    void FormCreate() override;

protected:
    // The gap-free layout of a view built on a layout control: "lcMain" fills
    // the view, its root "lgMain" is hidden, and its look and feel
    // "lafStandard" (listed under "lafMain") has every offset 0, so controls
    // sit flush against each other and the edges.
    void buildGapFreeLayout(QObject *&lafMain, pb::LayoutLookAndFeel *&lafStandard, pb::LayoutControl *&lcMain,
                            pb::LayoutGroup *&lgMain);
};
