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
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TTestThread::finishAtExit);
    start();
}

TTestThread::~TTestThread()
{
    wait();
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
