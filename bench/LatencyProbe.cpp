/*
 * Measures event-loop delay with a single-shot 1 ms precise timer. start() arms it, and each
 * timeout records how far past its due time it fired, then arms it again, until stop(). runLoop
 * and flowSeconds are small helpers for the flows that use the probe.
 */
#include "LatencyProbe.h"

#include "Measure.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace bench {

LatencyProbe::LatencyProbe()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        lateness.append(monotonicMs() - m_due);
        arm();
    });
}

void LatencyProbe::start()
{
    arm();
}

void LatencyProbe::stop()
{
    m_timer.stop();
}

void LatencyProbe::arm()
{
    // The due time is taken when the timer is armed, so a timer that fires on time records about 0
    // ms of lateness.
    m_due = monotonicMs() + 1;
    m_timer.start();
}

void runLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

int flowSeconds(int otherwise)
{
    const QStringList args = QCoreApplication::arguments();
    const qsizetype at = args.indexOf(u"--flow-seconds"_s);
    bool ok = false;
    const int seconds = at < 0 ? 0 : args.value(at + 1).toInt(&ok);
    return ok && seconds > 0 ? seconds : otherwise;
}

} // namespace bench
