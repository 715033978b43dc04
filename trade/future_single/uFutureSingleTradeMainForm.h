#pragma once
// The futures single-trade workspace: seven dock panels, six of them filled
// with their views every time the window is shown.

#include "platform/kernel/Form.h"

#include <QPointer>

class QAction;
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

    // Keys of the workspace, wherever its focus is (its floating panels
    // included): Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous
    // open panel, F12 to the order ticket.
    QAction *actNextPanel;
    QAction *actPreviousPanel;
    QAction *actOrderTicket;

public Q_SLOTS:
    void FormShow() override;
    // Fills the six panels with their views, creating each view only once.
    void showDockPanel();
    void actNextPanelExecute();
    void actPreviousPanelExecute();
    // Brings the order panel to the front (open again if it was closed) and
    // starts an order in its ticket.
    void actOrderTicketExecute();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The panel captions in the desk's language.
    void retranslate();
    // Moves the focus step panels on from the one that holds it, in the
    // order of the design (Fund, Hq, Order, Position, Undeal, Entrust,
    // Deal), skipping closed panels and going round at the ends.
    void focusPanel(int step);
};

extern QPointer<TfrmFutureSingleTradeMain> frmFutureSingleTradeMain;
