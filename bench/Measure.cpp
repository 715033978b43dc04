/*
 * Reads the clocks and memory figures. timeOf reads both clocks around one call. medianOf repeats
 * that after an untimed prepare and reduces each clock separately, so the wall and processor
 * medians may come from different runs. Memory is read from /proc/self/status, so a system without
 * it reports -1.
 */
#include "Measure.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <ctime>
#endif

using namespace Qt::StringLiterals;

namespace bench {

double monotonicMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double processCpuMs()
{
#if defined(Q_OS_WIN)
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ticks = [](const FILETIME &t) { return (quint64(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    // FILETIME counts 100 ns units, so 10 000 of them make a millisecond. A failed query reports 0
    // ms.
    return double(ticks(kernel) + ticks(user)) / 1e4; // 100 ns ticks
#else
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
#endif
}

Timing timeOf(const std::function<void()> &f)
{
    QElapsedTimer wall;
    // The processor reading is taken before the wall timer starts and after it is read, because
    // braced initialisers are evaluated left to right.
    const double cpu = processCpuMs();
    wall.start();
    f();
    return {double(wall.nsecsElapsed()) / 1e6, processCpuMs() - cpu};
}

Timing medianOf(int runs, const std::function<void()> &prepare, const std::function<void()> &f)
{
    QList<Timing> timings;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        timings.append(timeOf(f));
    }
    return median(timings);
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    // An even count averages the two middle values: {1, 5, 3, 9} sorts to {1, 3, 5, 9} and gives
    // 4.
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    // Nearest rank: p 0.5 of 10 values gives ceil(5) - 1 = index 4, the fifth smallest. The clamp
    // sends p 0 to index 0 and any p above 1 to the last value.
    const qsizetype at = qBound(qsizetype(0), qsizetype(std::ceil(p * double(values.size()))) - 1, values.size() - 1);
    return values.at(at);
}

Timing median(QList<Timing> timings)
{
    QList<double> wall;
    QList<double> cpu;
    for (const Timing &t : timings) {
        wall.append(t.wallMs);
        cpu.append(t.cpuMs);
    }
    return {median(wall), median(cpu)};
}

namespace {

// A "Name:   1234 kB" line of /proc/self/status, in MiB.
double statusMb(const char *name)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

double peakRssMb()
{
    return statusMb("VmHWM");
}

double currentRssMb()
{
    return statusMb("VmRSS");
}

} // namespace bench
