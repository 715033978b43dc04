#include "kernel/LongTask.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace pb {

namespace {

// The dialog's range: fine enough for a bar, whatever the step count.
constexpr int Scale = 1000;
// Repainting costs: at most once a frame.
constexpr qint64 FrameMs = 16;

} // namespace

LongTask::LongTask(const QString &label, int showAfterMs)
    : m_label(label)
    , m_showAfterMs(showAfterMs)
{
    m_clock.start();
}

LongTask::~LongTask()
{
    delete m_dialog;
}

void LongTask::step(qint64 done, qint64 total)
{
    const qint64 now = m_clock.elapsed();
    if (now < m_showAfterMs || total <= 0 || done >= total) {
        if (m_dialog && done >= total)
            delete m_dialog;
        return;
    }
    if (m_lastPaint >= 0 && now - m_lastPaint < FrameMs)
        return;
    m_lastPaint = now;
    if (!m_dialog) {
        m_dialog = new QProgressDialog(m_label, QString(), 0, Scale);
        m_dialog->setObjectName(QStringLiteral("dlgLongTask"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->show();
    }
    m_dialog->setValue(int(done * Scale / total));
    // Nothing else runs meanwhile: the dialog paints here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QProgressDialog *LongTask::dialog() const
{
    return m_dialog;
}

} // namespace pb
