#pragma once
// A form of ten captioned text editors, used to time creating and embedding a form.

#include "platform/kernel/Form.h"

#include <QPointer>

namespace pb {
class LayoutControl;
}

class TfrmTestForm final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmTestForm(QWidget *owner);
    pb::LayoutControl *dxLayoutControl1;
};

extern QPointer<TfrmTestForm> frmTestForm;
