#pragma once
// The futures single-trade workspace: seven dock panels, six of them filled
// with their views every time the window is shown. The operator's layout (the
// panels and the columns of the entrust grids) is kept in the desk's layout
// file; the first showing opens with the saved one, if any.

#include "platform/kernel/Form.h"

#include <QPointer>

class QAction;
class QScrollArea;
class TFutureSingleTradeLiveBinder;
namespace pb {
class DockPanel;
class DockSite;
class DockingManager;
class LayoutKeeper;
class Panel;
} // namespace pb

class TfrmFutureSingleTradeMain final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmFutureSingleTradeMain(QWidget *owner);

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

    // With a live desk (the program started with a venue): binds the views to
    // it as they are made. Null without one, and the views show no data.
    TFutureSingleTradeLiveBinder *liveBinder = nullptr;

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
    // The panel captions in the desk's language.
    void retranslate();
    // Moves the focus step panels on from the one that holds it, in the
    // order of the design (Fund, Hq, Order, Position, Undeal, Entrust,
    // Deal), skipping closed panels and going round at the ends.
    void focusPanel(int step);

    bool m_layoutOpened = false;
};

extern QPointer<TfrmFutureSingleTradeMain> frmFutureSingleTradeMain;
