#pragma once
// The order panel on a live desk: the ticket sends its order with Enter (no
// cell being edited) or the Send button beside it, and the check line shows
// there, before anything is sent, why the desk would refuse the order, and
// after, what the desk answered; the desk decides, the panel only asks the
// operator the question the desk puts. The quote ladder shows the ticket's
// instrument, prices in its first record and volumes in its second, at most
// once a frame however fast the quotes come.

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class TfrmFutureSingleTradeOrder;
class TfrmFutureSingleTradeOrderHq;
class TfrmFutureSingleTradeOrderInputGrid;
namespace desk {
class Desk;
struct Order;
} // namespace desk

namespace pbdesk {

class CheckLine;
struct LiveViews;

class OrderPanelBinding final : public QObject {
    Q_OBJECT
public:
    // Trading on desk and speaking on line (neither owned; the desk followed
    // by a guarded pointer).
    OrderPanelBinding(desk::Desk *desk, CheckLine *line, QObject *parent);
    ~OrderPanelBinding() override;
    Q_DISABLE_COPY_MOVE(OrderPanelBinding)

    // Binds the order panel of views (its view, ticket and ladder), once for
    // each order view made.
    void bind(const LiveViews &views);

    // Made as the order panel is bound; null before.
    QWidget *pnlSend = nullptr; // the order panel's free area, right of the ticket
    QPushButton *btnSend = nullptr;
    QLabel *lblOrderCheck = nullptr; // the check line's label

    // The order the ticket holds now (an edit under way included).
    desk::Order ticketOrder() const;
    // The instrument the ladder shows.
    QString instrument() const;

    // The button's word in the desk's language.
    void retranslate();

public Q_SLOTS:
    // Submits the ticket's order to the desk and shows its answer; when the
    // desk asks first, the operator answers.
    void btnSendClick();
    // Shows why the ticket's order would be refused, or nothing.
    void checkTicket();

Q_SIGNALS:
    // The ticket has another instrument, which the ladder shows from now on.
    void instrumentChanged(const QString &interCode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeSendArea();
    // The venue takes orders now.
    bool venueReady() const;
    // The ladder from the quote of the ticket's instrument, now.
    void refreshLadder();

    QPointer<desk::Desk> m_desk;
    CheckLine *m_line;
    QPointer<TfrmFutureSingleTradeOrder> m_order;
    QPointer<TfrmFutureSingleTradeOrderInputGrid> m_ticket;
    QPointer<TfrmFutureSingleTradeOrderHq> m_ladder;
    // The widgets whose events are filtered, compared by address only.
    const QObject *m_orderView = nullptr;
    const QObject *m_ticketGrid = nullptr;
    const QObject *m_ticketViewport = nullptr;
    QTimer *m_ladderFrame;     // one ladder refresh a frame
    QString m_ladderInterCode; // the instrument the ladder shows
};

} // namespace pbdesk
