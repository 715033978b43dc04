#pragma once
// The futures single-trade workspace: seven dock panels, six of them filled
// with their views every time the window is shown.

#include "platform/kernel/Form.h"

#include <QPointer>

namespace pb {
class DockPanel;
class DockSite;
class DockingManager;
class Panel;
} // namespace pb

class TfrmFutureSingleTradeMain final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeMain(QWidget *owner);

    pb::Panel *Panel1;
    pb::DockingManager *dmMain;
    pb::DockSite *dxDockSite1;
    pb::DockPanel *pnlFund;
    pb::DockPanel *pnlHq;
    pb::DockPanel *pnlOrder;
    pb::DockPanel *pnlPosition;
    pb::DockPanel *pnlUndeal;
    pb::DockPanel *pnlEntrust;
    pb::DockPanel *pnlDeal;

public Q_SLOTS:
    void FormShow() override;
    // Fills the six panels with their views, creating each view only once.
    void showDockPanel();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The panel captions in the desk's language.
    void retranslate();
};

extern QPointer<TfrmFutureSingleTradeMain> frmFutureSingleTradeMain;
