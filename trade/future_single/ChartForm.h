#pragma once
// The one-minute chart view of the futures single-trade workspace: one
// instrument's bars from the desk's bar store with the day's limits as
// lines, and the desk's own fills of it from the deal store as markers (a
// buy points up from below its price, a sale down from above), both live.

#include "forms/common/uCommonForm.h"
#include "platform/chart/PriceChart.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace desk {
class BarStore;
class DealStore;
class MinuteBars;
struct EntrustRecord;
} // namespace desk

namespace pbdesk {

class ChartForm final : public TfrmCommon {
    Q_OBJECT
public:
    explicit ChartForm(QWidget *owner);

    pb::PriceChart *chMain;

    // Shows what the stores hold (neither owned; followed by guarded
    // pointers) for the instrument set, and their changes as they come.
    void bind(desk::BarStore *bars, desk::DealStore *deals);
    QString instrument() const;

public Q_SLOTS:
    // The instrument to show, by its inter code; empty shows nothing.
    void setInstrument(const QString &interCode);

private:
    void showBars();
    void showLimits();
    void showFills();
    // Takes fills rows first to last of the deal store: a fill of the
    // instrument becomes a marker, one taken back loses its marker.
    bool takeFills(int first, int last);

    QPointer<desk::BarStore> m_barStore;
    QPointer<desk::DealStore> m_dealStore;
    QPointer<desk::MinuteBars> m_bars; // the instrument's, while shown
    QList<QMetaObject::Connection> m_barConnections;
    QString m_interCode;
    QList<pb::PriceChart::Marker> m_markers;
    QStringList m_markerDeals; // the venue's deal id of each marker
};

} // namespace pbdesk
