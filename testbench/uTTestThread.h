#pragma once
// The test worker: hands an empty step to the UI thread, waits for it, ends.

#include <QThread>
#include <atomic>

class TTestThread final : public QThread {
    Q_OBJECT
public:
    // Starts at once. The worker deletes itself once it has finished; when the
    // application quits first, the steps still pending run and the worker is
    // waited for, so no worker hangs or breaks the exit.
    TTestThread();
    ~TTestThread() override;

    // Workers alive (started and not yet deleted).
    static int liveCount();
    // Workers whose body has not returned yet: started and still waiting for
    // the UI thread to run their step.
    static int waitingCount();

public Q_SLOTS:
    void UpdateCaption();

protected:
    void run() override;

private:
    void finishAtExit();
    std::atomic<bool> m_ended{false}; // set by the worker as its last act
};
