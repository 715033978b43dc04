#pragma once
// The PB workspace: a ribbon window whose body is a tabbed dock area with one
// page per trading workspace.

#include "platform/ribbon/RibbonForm.h"

#include <QPointer>

class QToolButton;
namespace desk {
class Desk;
} // namespace desk

namespace pb {
class Bar;
class BarApplicationMenu;
class BarButton;
class BarManager;
class BarScreenTipRepository;
class DockPanel;
class DockSite;
class DockingManager;
class LookAndFeelController;
class Ribbon;
class RibbonPopupMenu;
class RibbonStatusBar;
class RibbonTab;
} // namespace pb

class TfrmPb final : public pb::RibbonForm {
    Q_OBJECT
public:
    // With desk (not owned, followed by a guarded pointer), the status bar
    // follows its venue and alerts, and the futures workspace trades on it.
    explicit TfrmPb(QWidget *owner, desk::Desk *desk = nullptr);

    pb::BarManager *bmMain;
    pb::Ribbon *rbMain;
    pb::RibbonTab *rtTradeManage;
    pb::RibbonTab *rtQueryManage;
    pb::Bar *barApp;
    pb::Bar *barStockTrade;
    pb::Bar *barFutureTrade;
    pb::BarButton *btnStockSingleTrade;
    pb::BarButton *btnStockMultiTrade;
    pb::BarButton *btnFutureSingleTrade;
    pb::BarButton *btnFutureMultiTrade;
    pb::BarApplicationMenu *bamMain;
    pb::RibbonStatusBar *rsbMain;
    pb::RibbonPopupMenu *rpmMain;
    pb::BarScreenTipRepository *bstMain;
    pb::LookAndFeelController *lfcMain;
    pb::DockingManager *dmMain;
    pb::DockSite *dsMain;
    pb::DockPanel *pnlFutureSingleTrade;
    pb::DockPanel *pnlFutureMultiTrade;
    // With a live desk, in the status bar: the unread warnings and errors; a
    // click opens the futures workspace's Alerts panel. Null without.
    QToolButton *btnAlerts = nullptr;

public Q_SLOTS:
    void FormCreate() override;
    void btnFutureSingleTradeClick();
    void btnFutureMultiTradeClick();
    void btnAlertsClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    // The ribbon's tabs, groups and buttons and the pages in the desk's language.
    void retranslate();
    // The venue line at the right of the status bar, when there is a venue.
    void showVenueState();
    void showUnreadAlerts();

    QPointer<desk::Desk> m_desk;
};

extern QPointer<TfrmPb> frmPb;
