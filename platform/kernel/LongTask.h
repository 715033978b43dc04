#pragma once
// Progress for work that runs on the screen's thread before anything else can
// (a start-up that reads a large file, say): nothing while the work is quick,
// a progress dialog once it has taken longer than a moment, gone when done.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace pb {

class LongTask final {
public:
    // What the dialog says, once the work has run for showAfterMs.
    explicit LongTask(const QString &label, int showAfterMs = 500);
    ~LongTask();
    LongTask(const LongTask &) = delete;
    LongTask &operator=(const LongTask &) = delete;

    // done of total steps are behind; the dialog, once shown, repaints.
    void step(qint64 done, qint64 total);
    // The dialog while shown; null before and after.
    QProgressDialog *dialog() const;

private:
    QString m_label;
    int m_showAfterMs;
    QElapsedTimer m_clock;
    qint64 m_lastPaint = -1;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace pb
