#include "trade/live/CheckLine.h"

#include "desk/engine/SendResult.h"
#include "platform/kernel/Guard.h"
#include "trade/live/LiveViews.h"

#include <QLabel>
#include <QTimer>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace pbdesk {

CheckLine::CheckLine(QObject *parent)
    : QObject(parent)
    , m_frame(new QTimer(this))
{
    m_frame->setSingleShot(true);
    m_frame->setInterval(LiveFrameMs);
    connect(m_frame, &QTimer::timeout, this, [this] { pb::guarded([this] { Q_EMIT checkDue(); }); });
}

CheckLine::~CheckLine() = default;

void CheckLine::setLabel(QLabel *label)
{
    m_label = label;
}

void CheckLine::show(const QString &text, bool problem)
{
    if (!m_label)
        return;
    // What is shown now stands until the books next move: a check they asked
    // for before is done with.
    m_frame->stop();
    if (m_label->text() != text)
        m_label->setText(text);
    // A style sheet set restyles the label, even the same one: only on a change.
    const QVariant was = m_label->property("problem");
    if (was.isValid() && was.toBool() == problem)
        return;
    m_label->setProperty("problem", problem);
    m_label->setStyleSheet(problem ? u"color: #c00000;"_s : QString());
}

void CheckLine::showAnswer(const desk::SendResult &answer)
{
    if (answer.outcome == desk::SendResult::Outcome::Sent)
        show(tr("Sent as entrust %1.").arg(answer.serial), false);
    else
        show(tr("Not sent: %1").arg(answer.text), true);
}

void CheckLine::checkSoon()
{
    if (!m_frame->isActive())
        m_frame->start();
}

} // namespace pbdesk
