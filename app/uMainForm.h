#pragma once
// The launcher: the main window of the process, with the buttons that open the
// PB workspace and the test bench.

#include "platform/kernel/Form.h"

#include <QPointer>

class QPushButton;
namespace pb {
class Panel;
}

class TfrmMain final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *owner);

    pb::Panel *Panel1;
    pb::Panel *Panel2;
    pb::Panel *Panel3;
    pb::Panel *Panel4;
    QPushButton *btnTest;
    QPushButton *btnLogin;
    QPushButton *btnTestCreateForm;
    QPushButton *btnTestCreateFrame;
    QPushButton *btnPb;

public Q_SLOTS:
    void btnTestClick();
    void btnLoginClick();
    void btnTestCreateFormClick();
    void btnTestCreateFrameClick();
    void btnPbClick();

protected:
    // With entrusts still working at the venue, asks before pbdesk ends.
    bool closeQuery() override;
};

extern QPointer<TfrmMain> frmMain;
