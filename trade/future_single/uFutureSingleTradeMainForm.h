#pragma once
// The futures single-trade workspace: seven dock panels, six of them filled
// with their views every time the window is shown. The operator's layout (the
// panels and the columns of the entrust grids) is kept in the desk's layout
// file; the first showing opens with the saved one, if any.

#include "platform/kernel/Form.h"

#include <QPointer>

class QAction;
class QScrollArea;
namespace desk {
class Desk;
} // namespace desk
namespace pb {
class DockPanel;
class DockSite;
class DockingManager;
class LayoutKeeper;
class Panel;
} // namespace pb
namespace pbdesk {
class AlertsForm;
class ChartForm;
class LiveBinder;
} // namespace pbdesk

class TfrmFutureSingleTradeMain final : public pb::Form {
    Q_OBJECT
public:
    // With desk (not owned, followed by a guarded pointer: the program's
    // venue), the views are bound to it as they are made; without, they show
    // no data.
    explicit TfrmFutureSingleTradeMain(QWidget *owner, desk::Desk *desk = nullptr);

    // The least room the panels keep before the page scrolls: every row
    // with its caption and a line or more of its view, the order band whole.
    static constexpr QSize MinimumPanelsSize{1280, 520};

    QScrollArea *scrPanel1;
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
    // With a live desk, two more panels, closed until the operator opens them
    // (panel menu, the status bar's alert count, a double click in Hq): the
    // alerts and the chart, tabs beside Undeal and Entrust. Null without.
    pb::DockPanel *pnlAlerts = nullptr;
    pb::DockPanel *pnlChart = nullptr;
    // Saves, restores and resets the layout; its lines go to the status bar
    // of the ribbon window the workspace is shown in.
    pb::LayoutKeeper *layoutKeeper;

    // Keys of the workspace, wherever its focus is (its floating panels
    // included): Ctrl+Tab and Ctrl+Shift+Tab go to the next and the previous
    // open panel, F12 to the order ticket.
    QAction *actNextPanel;
    QAction *actPreviousPanel;
    QAction *actOrderTicket;

    // With a live desk: the views of the Alerts and Chart panels, made as
    // the others are; null before, and without a desk.
    QPointer<pbdesk::AlertsForm> alertsForm;
    QPointer<pbdesk::ChartForm> chartForm;
    // With a live desk: binds the views to it as they are made. Null without
    // one.
    pbdesk::LiveBinder *liveBinder = nullptr;

public Q_SLOTS:
    void FormShow() override;
    // Fills the six panels with their views, creating each view only once.
    void showDockPanel();

    void actNextPanelExecute();
    void actPreviousPanelExecute();
    // Brings the order panel to the front (open again if it was closed) and
    // starts an order in its ticket.
    void actOrderTicketExecute();
    // Opens the Alerts panel in front; every alert counts as read.
    void showAlerts();
    // Opens the Chart panel in front.
    void showChart();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Adds the grids made so far to the layout; the first time, opens the
    // saved layout.
    void keepLayout();
    // The panel captions in the desk's language, and the live views' words.
    void retranslate();
    // The order panel takes the room the live binder's Send button and check
    // line need beside the ticket, from the Position panel.
    void widenOrderPanel();
    // Moves the focus step panels on from the one that holds it, in the
    // order of the design (Fund, Hq, Order, Position, Undeal, Entrust,
    // Deal), skipping closed panels and going round at the ends.
    void focusPanel(int step);

    QPointer<desk::Desk> m_desk;
    bool m_layoutOpened = false;
};

extern QPointer<TfrmFutureSingleTradeMain> frmFutureSingleTradeMain;
