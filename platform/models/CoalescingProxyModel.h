#pragma once
// A table model as it stands, with its value changes gathered: the cells a
// source model changes are announced at most once an interval (a frame by
// default), as one range that covers them all. Rows and columns that come or
// go, resets and layout changes pass at once, after what was gathered. The
// values read through it are always the source's own, so a view never shows
// old data; it only repaints less often.

#include <QIdentityProxyModel>
#include <QPersistentModelIndex>

class QTimer;

namespace pb {

class CoalescingProxyModel final : public QIdentityProxyModel {
    Q_OBJECT
public:
    // One frame at 60 Hz.
    static constexpr int DefaultIntervalMs = 16;

    explicit CoalescingProxyModel(QObject *parent = nullptr, int intervalMs = DefaultIntervalMs);
    ~CoalescingProxyModel() override;
    Q_DISABLE_COPY_MOVE(CoalescingProxyModel)

    void setSourceModel(QAbstractItemModel *source) override;

    int intervalMs() const;
    // Whether changes wait to be announced.
    bool hasPending() const;
    // Announces what was gathered now.
    void flush();

    // The source's numbers of a column, when it offers them (see
    // ColumnNumbers.h); empty when it does not.
    Q_INVOKABLE QList<double> columnNumbers(int column) const;

private:
    void gather(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QTimer *m_timer;
    // The gathered range in source rows and columns; empty when none.
    int m_top = -1, m_left = -1, m_bottom = -1, m_right = -1;
};

} // namespace pb
