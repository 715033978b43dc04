#pragma once
// How late a 1 ms timer fires, again and again, on the thread it lives on:
// the time an event waits for the loop to come round to it.

#include <QList>
#include <QObject>
#include <QTimer>

namespace bench {

class LatencyProbe final : public QObject {
public:
    LatencyProbe();
    void start();
    void stop();

    QList<double> lateness; // ms

private:
    void arm();

    QTimer m_timer;
    double m_due = 0;
};

// Runs the event loop for ms.
void runLoop(int ms);

// The seconds a flow runs: --flow-seconds N, or otherwise.
int flowSeconds(int otherwise);

} // namespace bench
