#pragma once
// The line beside the order ticket where the live desk speaks to the
// operator: why the ticket's order would be refused, what the desk answered
// a send, and what the other commands did. What it shows stands until the
// books next move: then, once a frame at most, the ticket is checked again.

#include <QObject>
#include <QPointer>

class QLabel;
class QTimer;
namespace desk {
struct SendResult;
} // namespace desk

namespace pbdesk {

class CheckLine final : public QObject {
    Q_OBJECT
public:
    explicit CheckLine(QObject *parent);
    ~CheckLine() override;
    Q_DISABLE_COPY_MOVE(CheckLine)

    // The label it writes in (not owned, followed by a guarded pointer);
    // nothing shows before it is set.
    void setLabel(QLabel *label);

    // Shows text, in red when it is a problem; a check asked for before is
    // done with.
    void show(const QString &text, bool problem);
    // Shows what the desk answered an order: its entrust, or why it was not
    // sent (an unanswered question included).
    void showAnswer(const desk::SendResult &answer);

    // Asks for checkDue once the frame is over, however often it is asked.
    void checkSoon();

Q_SIGNALS:
    // The books moved since checkSoon(): the ticket's check is due.
    void checkDue();

private:
    QPointer<QLabel> m_label;
    QTimer *m_frame; // one check of the ticket a frame as the books move
};

} // namespace pbdesk
