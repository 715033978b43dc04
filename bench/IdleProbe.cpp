#include "IdleProbe.h"

#include "Measure.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace bench {

IdleProbe::IdleProbe(std::function<void()> then)
    : m_then(std::move(then))
{
    qApp->installEventFilter(this);
}

bool IdleProbe::eventFilter(QObject *watched, QEvent *event)
{
    // The first paint of any widget: a window covered by its children gets none of its own.
    if (!m_painted && event->type() == QEvent::Paint && watched->isWidgetType()) {
        m_painted = true;
        qApp->removeEventFilter(this);
        // A zero timer fires once the events queued so far have been handled.
        QTimer::singleShot(0, this, [this] { report(); });
    }
    return false;
}

void IdleProbe::report()
{
    std::printf("idle %.3f cpu %.3f rss %.3f\n", monotonicMs(), processCpuMs(), peakRssMb());
    std::fflush(stdout);
    if (m_then)
        m_then();
    else
        QCoreApplication::quit();
}

} // namespace bench
