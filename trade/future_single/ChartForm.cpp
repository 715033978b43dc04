/*
 * Draws one instrument's minute candles on a PriceChart, with its limit-up and limit-down prices
 * as lines and the desk's fills of it as markers. bind attaches the bar and deal stores and
 * follows the deal store for the form's lifetime: inserted rows are taken one by one, and a reset
 * rebuilds every marker. setInstrument swaps only the per-instrument bar connections, then redraws
 * bars, limits and fills together. m_markers and m_markerDeals are parallel lists, index for
 * index, so a fill taken back can find its marker by deal id. Until bind supplies a bar store,
 * m_bars stays null and the chart stays empty.
 */
#include "trade/future_single/ChartForm.h"

#include "desk/books/BarStore.h"
#include "desk/books/DealStore.h"
#include "desk/books/MinuteBars.h"
#include "desk/model/EntrustRecord.h"
#include "desk/model/Order.h"
#include "platform/kernel/Align.h"
#include "platform/kernel/Guard.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// Told apart from the candles' red and green.
const QColor BuyMarker(0x1e, 0x6f, 0xe0);
const QColor SaleMarker(0xe0, 0x8a, 0x00);
const QColor LimitUpLine(0xb0, 0x1e, 0x1e);
const QColor LimitDownLine(0x12, 0x7a, 0x3a);

// Cents are hundredths of a unit: 12345 cents become 123.45 on the chart's price axis.
double units(desk::Cents cents)
{
    return double(cents) / 100.0;
}

// Prices go through units(); volume is only widened to double, since the chart takes doubles
// throughout.
pb::PriceChart::Candle candleOf(const desk::MinuteBars::Bar &bar)
{
    return {bar.minute, units(bar.open), units(bar.high), units(bar.low), units(bar.close), double(bar.volume)};
}

} // namespace

ChartForm::ChartForm(QWidget *owner)
    : TfrmCommon(owner)
{
    setObjectName(u"frmFutureSingleTradeChart"_s);
    setCaption(u"frmFutureSingleTradeChart"_s);
    setClientSize(635, 299);
    chMain = new pb::PriceChart(this, u"chMain"_s);
    pb::setAlign(chMain, pb::Align::Client);
}

void ChartForm::bind(desk::BarStore *bars, desk::DealStore *deals)
{
    // Every connection from the previous deal store to this form is dropped, so binding again does
    // not add each new fill twice.
    if (m_dealStore)
        disconnect(m_dealStore, nullptr, this, nullptr);
    m_barStore = bars;
    m_dealStore = deals;
    if (deals) {
        // Only the inserted rows are read, and the chart's markers are replaced only when
        // takeFills reports that one was added or removed.
        connect(deals, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            pb::guarded([&] {
                if (takeFills(first, last))
                    chMain->setMarkers(m_markers);
            });
        });
        // A reset can change any row, so the markers are rebuilt from the whole store.
        connect(deals, &QAbstractItemModel::modelReset, this, [this] { pb::guarded([this] { showFills(); }); });
    }
    // Emptying the stored code first defeats setInstrument's early return, so even the same
    // instrument is shown again from the new stores.
    const QString interCode = std::exchange(m_interCode, QString());
    setInstrument(interCode);
}

QString ChartForm::instrument() const
{
    return m_interCode;
}

void ChartForm::setInstrument(const QString &interCode)
{
    // The same instrument is skipped only while its bars are shown; a code whose bars were not
    // found (m_bars null) is looked up again.
    if (interCode == m_interCode && m_bars)
        return;
    m_interCode = interCode;
    // Only the previous instrument's bar connections are dropped; the deal-store connections made
    // in bind stay.
    for (const QMetaObject::Connection &connection : std::as_const(m_barConnections))
        disconnect(connection);
    m_barConnections.clear();
    // An empty code or a missing bar store leaves m_bars null, and the show methods below then
    // clear the chart.
    m_bars = m_barStore && !interCode.isEmpty() ? m_barStore->bars(interCode) : nullptr;
    if (desk::MinuteBars *bars = m_bars) {
        // New minutes come as rows, the current minute's changes as its row's data.
        m_barConnections << connect(bars, &QAbstractItemModel::rowsInserted, this,
                                    [this](const QModelIndex &, int first, int last) {
                                        pb::guarded([&] {
                                            // Inserted rows are appended in order, each read back
                                            // from the bars list by its row.
                                            for (int row = first; row <= last; ++row)
                                                chMain->appendCandle(candleOf(m_bars->bars().at(row)));
                                        });
                                    })
                         << connect(bars, &QAbstractItemModel::dataChanged, this,
                                    [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                                        pb::guarded([&] {
                                            // The model row is used as the chart's candle index,
                                            // matching the order in which showBars loaded the
                                            // candles.
                                            for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                                                chMain->setCandle(row, candleOf(m_bars->bars().at(row)));
                                        });
                                    })
                         << connect(bars, &QAbstractItemModel::modelReset, this,
                                    [this] { pb::guarded([this] { showBars(); }); })
                         << connect(bars, &desk::MinuteBars::limitsChanged, this,
                                    [this] { pb::guarded([this] { showLimits(); }); });
    }
    // All three are redrawn even without bars, so nothing of the previous instrument stays on the
    // chart.
    showBars();
    showLimits();
    showFills();
}

void ChartForm::showBars()
{
    // An empty list, when there are no bars, clears the candles.
    QList<pb::PriceChart::Candle> candles;
    if (m_bars) {
        candles.reserve(m_bars->bars().size());
        for (const desk::MinuteBars::Bar &bar : m_bars->bars())
            candles.append(candleOf(bar));
    }
    chMain->setCandles(candles);
    // A new instrument starts at its newest minute.
    chMain->follow();
}

void ChartForm::showLimits()
{
    QList<pb::PriceChart::Line> lines;
    // A limit of 0 or less counts as unknown and draws no line, so either line can appear without
    // the other.
    if (m_bars && m_bars->limitUp() > 0)
        lines.append({units(m_bars->limitUp()), tr("Limit up"), LimitUpLine});
    if (m_bars && m_bars->limitDown() > 0)
        lines.append({units(m_bars->limitDown()), tr("Limit down"), LimitDownLine});
    chMain->setLines(lines);
}

void ChartForm::showFills()
{
    // Both lists are cleared together so that they stay parallel.
    m_markers.clear();
    m_markerDeals.clear();
    if (m_dealStore)
        takeFills(0, m_dealStore->rowCount() - 1);
    chMain->setMarkers(m_markers);
}

bool ChartForm::takeFills(int first, int last)
{
    // With no store or no instrument nothing is taken, and false tells the caller not to push
    // markers.
    if (!m_dealStore || m_interCode.isEmpty())
        return false;
    bool changed = false;
    const QList<desk::EntrustRecord> &fills = m_dealStore->records();
    // first is clamped to 0 and last to the list's end, so a range reaching past the records reads
    // only the rows that exist.
    for (int row = std::max(0, first); row <= last && row < fills.size(); ++row) {
        const desk::EntrustRecord &fill = fills.at(row);
        if (fill.interCode != m_interCode)
            continue;
        // The marker removed is the one at the same index as the matching deal id in
        // m_markerDeals; a taken-back fill with no marker changes nothing.
        if (fill.dealAmount < 0) { // the venue took a fill back
            const qsizetype at = m_markerDeals.indexOf(fill.dealId);
            if (at >= 0) {
                m_markers.removeAt(at);
                m_markerDeals.removeAt(at);
                changed = true;
            }
            continue;
        }
        // A zero amount or a price of 0 or less draws nothing.
        if (fill.dealAmount == 0 || fill.dealPrice <= 0)
            continue;
        const bool buy = fill.direction == desk::Direction::Buy;
        // The tooltip holds the amount, the price as centsText writes it, and the fill's time as
        // HH:mm:ss.
        const QString text = (buy ? tr("Bought %1 at %2, %3") : tr("Sold %1 at %2, %3"))
                                 .arg(fill.dealAmount)
                                 .arg(desk::centsText(fill.dealPrice), fill.updated.toString(u"HH:mm:ss"_s));
        // The marker sits at the fill's time in epoch milliseconds and at its price in units; buys
        // and sales differ in shape and colour.
        m_markers.append(
            {fill.updated.toMSecsSinceEpoch(), units(fill.dealPrice),
             buy ? pb::PriceChart::MarkerShape::TriangleUpBelow : pb::PriceChart::MarkerShape::TriangleDownAbove,
             buy ? BuyMarker : SaleMarker, text});
        // The id is appended right after its marker, so index i of both lists is always the same
        // fill.
        m_markerDeals.append(fill.dealId);
        changed = true;
    }
    return changed;
}

} // namespace pbdesk
