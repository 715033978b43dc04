#pragma once
// Clocks, medians and memory readings for the benchmarks. Every timing is
// taken twice: by the wall clock and by the processor time of the process,
// which is the steadier of the two on a machine that others share.

#include <QList>
#include <functional>

namespace bench {

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// A monotonic clock that every process of the machine reads alike, in ms.
double monotonicMs();
// Processor time this process has used so far (all its threads), in ms.
double processCpuMs();

// Times one call of f.
Timing timeOf(const std::function<void()> &f);
// Calls prepare (untimed), then times f, runs times; the median of each clock.
Timing medianOf(int runs, const std::function<void()> &prepare, const std::function<void()> &f);
// The median of each clock over several timings.
Timing median(QList<Timing> timings);
double median(QList<double> values);
// The smallest value at or above the fraction p (0..1] of the values, by
// nearest rank; -1 for none.
double percentile(QList<double> values, double p);

// This process's resident memory in MiB: the peak so far and the present;
// -1 where the system does not tell.
double peakRssMb();
double currentRssMb();

} // namespace bench
