/*
 * Gathers the source's dataChanged ranges into one bounding rectangle kept in source coordinates,
 * and announces it when the single-shot timer fires or just before any change of shape.
 * setSourceModel connects the source's about-to signals to flush before handing the source to the
 * identity base, then swaps the base's forwarding of dataChanged for gather. The rectangle is
 * empty while m_top is -1, and flush empties it before it emits.
 */
#include "models/CoalescingProxyModel.h"

#include "models/ColumnNumbers.h"

#include <QTimer>

namespace pb {

CoalescingProxyModel::CoalescingProxyModel(QObject *parent, int intervalMs)
    : QIdentityProxyModel(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(intervalMs);
    connect(m_timer, &QTimer::timeout, this, &CoalescingProxyModel::flush);
}

CoalescingProxyModel::~CoalescingProxyModel() = default;

void CoalescingProxyModel::setSourceModel(QAbstractItemModel *source)
{
    if (QAbstractItemModel *old = sourceModel())
        disconnect(old, nullptr, this, nullptr);
    // Drops a range gathered from the old source, so it is never announced against the new one.
    m_top = m_left = m_bottom = m_right = -1;
    m_timer->stop();
    if (source) {
        // Gathered cells are source positions: they are announced before
        // the shape changes, so these run ahead of the identity model's own
        // handlers, which are connected after them.
        const auto flushFirst = [this] { flush(); };
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, flushFirst);
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, flushFirst);
        connect(source, &QAbstractItemModel::rowsAboutToBeMoved, this, flushFirst);
        connect(source, &QAbstractItemModel::columnsAboutToBeInserted, this, flushFirst);
        connect(source, &QAbstractItemModel::columnsAboutToBeRemoved, this, flushFirst);
        connect(source, &QAbstractItemModel::columnsAboutToBeMoved, this, flushFirst);
        connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, flushFirst);
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, flushFirst);
    }
    QIdentityProxyModel::setSourceModel(source);
    if (!source)
        return;
    // Value changes are ours to announce; the identity model would pass each on.
    disconnect(source, &QAbstractItemModel::dataChanged, this, nullptr);
    connect(source, &QAbstractItemModel::dataChanged, this, &CoalescingProxyModel::gather);
}

int CoalescingProxyModel::intervalMs() const
{
    return m_timer->interval();
}

bool CoalescingProxyModel::hasPending() const
{
    return m_top >= 0;
}

void CoalescingProxyModel::gather(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // Ranges under a parent, as in a tree, are not gathered.
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid())
        return; // a table model's cells only
    if (m_top < 0) {
        m_top = topLeft.row();
        m_left = topLeft.column();
        m_bottom = bottomRight.row();
        m_right = bottomRight.column();
    } else {
        // The union is a bounding box: e.g. (2,1)-(2,1) and then (5,3)-(6,3) gives (2,1)-(6,3),
        // which also covers unchanged cells in between and costs only a repaint.
        m_top = qMin(m_top, topLeft.row());
        m_left = qMin(m_left, topLeft.column());
        m_bottom = qMax(m_bottom, bottomRight.row());
        m_right = qMax(m_right, bottomRight.column());
    }
    // A running timer is not restarted, so a steady stream of changes is still announced once an
    // interval instead of being put off.
    if (!m_timer->isActive())
        m_timer->start();
}

void CoalescingProxyModel::flush()
{
    m_timer->stop();
    if (m_top < 0)
        return;
    const int top = m_top, left = m_left, bottom = m_bottom, right = m_right;
    // Cleared before emitting, so a change made by a slot of this signal starts a new range.
    m_top = m_left = m_bottom = m_right = -1;
    const QAbstractItemModel *source = sourceModel();
    // A range that reaches beyond the source's current rows or columns is dropped without an
    // announcement.
    if (!source || bottom >= source->rowCount() || right >= source->columnCount())
        return;
    Q_EMIT dataChanged(mapFromSource(source->index(top, left)), mapFromSource(source->index(bottom, right)));
}

QList<double> CoalescingProxyModel::columnNumbers(int column) const
{
    // Rows and values are the source's own: its numbers are ours.
    return pb::columnNumbers(sourceModel(), column);
}

} // namespace pb
