#pragma once
// The commands on the desk's open entrusts, in the Undeal grid's context
// menu: cancel the selected ones (also with Delete), ask the venue where
// they stand, cancel all (Ctrl+Shift+Del) or all of one instrument, and the
// kill switch (Ctrl+Shift+K), which cancels all and stops orders while on.
// Those that ask the venue are off while it is away.

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class TfrmFutureSingleTradeUndeal;
namespace desk {
class Desk;
struct EntrustKey;
} // namespace desk

namespace pbdesk {

class CheckLine;
class OrderPanelBinding;
struct LiveViews;

class EntrustActions final : public QObject {
    Q_OBJECT
public:
    // Trading on desk (not owned, followed by a guarded pointer), saying what
    // was asked on line; "all of this instrument" without a row takes the
    // instrument of orderPanel's ticket.
    EntrustActions(desk::Desk *desk, CheckLine *line, const OrderPanelBinding *orderPanel, QObject *parent);
    ~EntrustActions() override;
    Q_DISABLE_COPY_MOVE(EntrustActions)

    // Gives the Undeal grid of views its commands, once for each Undeal view made.
    void bind(const LiveViews &views);

    // Made as Undeal is bound; null before.
    QAction *actCancelEntrust = nullptr;    // the selected entrusts
    QAction *actQueryEntrust = nullptr;     // asks the venue where the selected entrusts stand
    QAction *actCancelAll = nullptr;        // every open entrust
    QAction *actCancelInstrument = nullptr; // those of the selected instrument
    QAction *actKillSwitch = nullptr;       // cancels all, and stops orders while on

    // The commands' words in the desk's language.
    void retranslate();

public Q_SLOTS:
    // Asks to cancel the entrusts selected in Undeal (the current one if none).
    void actCancelEntrustExecute();
    // Asks the venue where the selected entrusts stand (one it has not
    // answered, say); the check line says what was asked.
    void actQueryEntrustExecute();
    void actCancelAllExecute();
    // The instrument of the current Undeal row, else the ticket's.
    void actCancelInstrumentExecute();
    void actKillSwitchExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The entrusts selected in Undeal (the current one if none), in order;
    // another seat's under its seat.
    QList<desk::EntrustKey> selectedOpenEntrusts() const;
    // The venue takes orders now.
    bool venueReady() const;

    QPointer<desk::Desk> m_desk;
    CheckLine *m_line;
    const OrderPanelBinding *m_orderPanel;
    QPointer<TfrmFutureSingleTradeUndeal> m_undeal;
    const QObject *m_undealTable = nullptr; // whose Delete cancels, compared by address only
};

} // namespace pbdesk
