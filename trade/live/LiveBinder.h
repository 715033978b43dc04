#pragma once
// Binds the views of the futures single-trade workspace to a live desk, when
// the program runs with a venue. The desk core knows no widget; this is where
// the two meet, one part for each job:
// - the order panel (OrderPanelBinding): Send, Enter, the ticket's check and
//   the quote ladder;
// - the commands on open entrusts in Undeal (EntrustActions);
// - the grids, each over its store, with the alerts and the chart (StoreGrids);
// - the exports of each grid and of the day (GridExports);
// all speaking to the operator in one check line beside the ticket (CheckLine).
// The workspace hands it the views it has made; it never reaches for them.

#include "trade/live/LiveViews.h"

#include <QObject>
#include <QPointer>

class QWidget;
namespace desk {
class Desk;
} // namespace desk

namespace pbdesk {

class CheckLine;
class EntrustActions;
class GridExports;
class OrderPanelBinding;
class StoreGrids;

class LiveBinder final : public QObject {
    Q_OBJECT
public:
    // How long quote and book updates are gathered before the screen shows
    // them: one frame at 60 Hz.
    static constexpr int FrameMs = LiveFrameMs;
    // The order panel's width in live mode, so that the Send button and the
    // check have room beside the ticket.
    static constexpr int OrderPanelWidth = 680;

    // A child of workspace, over which its dialogs open, trading on desk (not
    // owned, followed by a guarded pointer).
    LiveBinder(desk::Desk *desk, QWidget *workspace);
    ~LiveBinder() override;
    Q_DISABLE_COPY_MOVE(LiveBinder)

    desk::Desk *desk() const;

    // Binds every view of views not bound yet, each once. Call before the
    // workspace opens its saved layout: the bound grids add their column
    // choices to it.
    void bindViews(const LiveViews &views);
    // The words of what it made, in the desk's language.
    void retranslate();

    CheckLine *checkLine() const;
    OrderPanelBinding *orderPanel() const;
    EntrustActions *entrustActions() const;
    StoreGrids *storeGrids() const;
    GridExports *gridExports() const;

Q_SIGNALS:
    // The chart shows an instrument the operator picked and wants to be brought up.
    void chartWanted();

private:
    QPointer<desk::Desk> m_desk;
    CheckLine *m_checkLine;
    OrderPanelBinding *m_orderPanel;
    EntrustActions *m_entrustActions;
    StoreGrids *m_storeGrids;
    GridExports *m_gridExports;
};

} // namespace pbdesk
