#pragma once
// A table grid inside a layout: an empty, hidden group above the grid and
// another below, for views that later put controls there. The grid fills the
// view edge to edge.

#include "forms/common/uCommonForm.h"

namespace pb {
class Grid;
class GridDBTableView;
class GridLevel;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class LayoutLookAndFeel;
} // namespace pb

class TfrmCommonGridEx : public TfrmCommon {
    Q_OBJECT
public:
    explicit TfrmCommonGridEx(QWidget *owner);

    pb::LayoutControl *lcMain;
    pb::LayoutGroup *lgMain;
    pb::LayoutGroup *lgTop;
    pb::LayoutGroup *lgGrid;
    pb::LayoutItem *liGird;
    pb::LayoutGroup *lgBottom;
    pb::Grid *grdMain;
    pb::GridDBTableView *gvMain;
    pb::GridLevel *glMain;
    QObject *lafMain;
    pb::LayoutLookAndFeel *lafStandard;
};
