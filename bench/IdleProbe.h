#pragma once
// Watches a program start: once its first window has been painted and the
// event loop has nothing left to do, it writes one line to standard output,
//   idle <monotonic ms> cpu <processor ms> rss <peak MiB>
// and then runs its follow-up (by default it quits the event loop).

#include <QObject>
#include <functional>

namespace bench {

class IdleProbe final : public QObject {
    Q_OBJECT
public:
    // Watches the whole application from now on.
    explicit IdleProbe(std::function<void()> then = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    std::function<void()> m_then;
    bool m_painted = false;
};

} // namespace bench
