#include "testbench/uTTestThread.h"

#include <QCoreApplication>
#include <atomic>

namespace {
std::atomic<int> g_live{0};
std::atomic<int> g_waiting{0};
} // namespace

TTestThread::TTestThread()
{
    ++g_live;
    ++g_waiting; // counted before the body can start, so that none is missed
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // The worker's last act, once Qt has queued the deletion above. wait()
    // orders it before the destructor through Qt's own locks, which
    // ThreadSanitizer cannot see into in a Qt not built for it; the flag
    // states the same order in a form it can.
    connect(
        this, &QThread::finished, this, [this] { m_ended.store(true, std::memory_order_release); },
        Qt::DirectConnection);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TTestThread::finishAtExit);
    start();
}

TTestThread::~TTestThread()
{
    wait();
    (void)m_ended.load(std::memory_order_acquire); // see the constructor
    --g_live;
}

int TTestThread::liveCount()
{
    return g_live;
}

int TTestThread::waitingCount()
{
    return g_waiting;
}

void TTestThread::UpdateCaption()
{
}

void TTestThread::run()
{
    // The thread object lives in the UI thread, so the step runs there.
    QMetaObject::invokeMethod(this, &TTestThread::UpdateCaption, Qt::BlockingQueuedConnection);
    --g_waiting;
}

void TTestThread::finishAtExit()
{
    // The loop has ended and will run no more queued work: run the step the
    // worker waits for here, let it end, and release it now, as no deferred
    // deletion runs any more either.
    while (!wait(10))
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    delete this;
}
