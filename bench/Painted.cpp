/*
 * timePainted installs an application-wide event filter while the action runs. It times the action
 * plus event handling until the filter sees a Paint in any widget of the named window, or 3 s
 * pass, and then settles. timeSettled instead times the action plus a single processEvents pass.
 */
#include "Painted.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace bench {

namespace {

// Notes a paint in any widget of one top-level window.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(const QString &windowName)
        : m_windowName(windowName)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the top-level window's objectName is compared, so the window must carry that name.
        // Once set, painted stays true.
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window()->objectName() == m_windowName)
            painted = true;
        // Returning false passes every event on to its receiver.
        return false;
    }

private:
    QString m_windowName;
};

constexpr int PaintTimeoutMs = 3000;

} // namespace

void settle()
{
    // Three passes let the deletions and events posted by the previous pass's handlers run as
    // well.
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

Timing timePainted(const QString &windowName, const std::function<void()> &action)
{
    PaintWatch watch(windowName);
    QElapsedTimer waited;
    const Timing timing = timeOf([&] {
        action();
        waited.start();
        while (!watch.painted && waited.elapsed() < PaintTimeoutMs)
            QCoreApplication::processEvents();
    });
    if (!watch.painted)
        std::fprintf(stderr, "bench: %s was not painted\n", qPrintable(windowName));
    settle();
    return timing;
}

Timing timeSettled(const std::function<void()> &action)
{
    const Timing timing = timeOf([&] {
        action();
        QCoreApplication::processEvents();
    });
    settle();
    return timing;
}

} // namespace bench
