#pragma once
// A frame of ten captioned text editors inside a bordered region, used to time
// creating and embedding a frame.

#include "platform/kernel/Form.h"

#include <QPointer>

class QFrame;
namespace pb {
class LayoutControl;
}

class TfrmTestFrame final : public pb::Frame {
    Q_OBJECT
public:
    explicit TfrmTestFrame(QWidget *owner);
    QFrame *IWFrameRegion;
    pb::LayoutControl *dxLayoutControl1;
};

extern QPointer<TfrmTestFrame> frmTestFrame;
