#pragma once
// The launcher: the main window of the process, with the buttons that open the
// PB workspace and the test bench.

#include "platform/kernel/Form.h"

#include <QPointer>

class QPushButton;
namespace desk {
class Desk;
} // namespace desk
namespace pb {
class Panel;
}

class TfrmMain final : public pb::Form {
    Q_OBJECT
public:
    // With desk (not owned, followed by a guarded pointer), the PB workspace
    // it opens trades on it.
    explicit TfrmMain(QWidget *owner, desk::Desk *desk = nullptr);

    // The desk the windows trade on; null without a venue.
    desk::Desk *desk() const;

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

private:
    QPointer<desk::Desk> m_desk;
};

extern QPointer<TfrmMain> frmMain;
