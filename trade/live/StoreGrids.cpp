/*
 * Binds each grid of a live desk to one of the desk's stores. bind runs three steps in order: the
 * entrust grids, then position, fund and Hq, then alerts and chart. Each step skips a view that
 * equals the guarded pointer to the view it last bound, so calling bind again with the same views
 * does nothing new. Most grids read their store through a coalescing proxy that this object owns,
 * while Undeal reads a filter proxy laid directly over the entrusts. Most bound grids register
 * their columns once with the layout keeper, and a double click in the Hq table points the chart
 * at that row's instrument and emits chartWanted.
 */
#include "trade/live/StoreGrids.h"

#include "desk/model/Codes.h"
#include "desk/engine/Desk.h"
#include "desk/model/EntrustFields.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/LayoutKeeper.h"
#include "platform/models/CoalescingProxyModel.h"
#include "trade/future_single/AlertsForm.h"
#include "trade/future_single/ChartForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/LiveViews.h"

#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// One column per header of model, named prefix plus the header, bound to it
// and headed by its caption in the set; prices and money (the stores'
// fractional numbers) to the cent.
void addStoreColumns(pb::GridTableView *view, const QAbstractItemModel *model, const QString &prefix,
                     desk::FieldSet set)
{
    // Each header's text serves as both the bound field and the column name's suffix: with prefix
    // gvFund and a header Balance, the column is named gvFundBalance. Two decimals are set on
    // every column added this way.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->headerData(c, Qt::Horizontal).toString();
        addFieldColumn(view, prefix + field, field, set)->setDecimals(2);
    }
}

// The open statuses, as the status field shows them: what Undeal lists.
QRegularExpression openStatusPattern()
{
    using desk::EntrustStatus;
    // Only statuses that desk::isFinal rejects go into the pattern, and each code is escaped so
    // that regex characters in its text match literally.
    QStringList codes;
    for (EntrustStatus status :
         {EntrustStatus::Unreported, EntrustStatus::Reported, EntrustStatus::PartDealt, EntrustStatus::Dealt,
          EntrustStatus::PartCancelled, EntrustStatus::Cancelled, EntrustStatus::Rejected})
        if (!desk::isFinal(status))
            codes << QRegularExpression::escape(desk::codeText(status));
    // The anchors make a code match only as the whole status text, never as part of a longer code.
    // If every listed status were final, the pattern would be ^()$ and Undeal would show no rows.
    return QRegularExpression(u"^(%1)$"_s.arg(codes.join(u'|')));
}

} // namespace

StoreGrids::StoreGrids(desk::Desk *desk, QObject *parent)
    : QObject(parent)
    , m_desk(desk)
{
}

StoreGrids::~StoreGrids() = default;

void StoreGrids::bind(const LiveViews &views, const QString &instrument)
{
    // Once the desk is gone, the guarded pointer is null and bind leaves every view as it is.
    if (!m_desk)
        return;
    // Order matters because the Hq double-click hookup in the last step needs gvHq, which the step
    // before creates.
    bindEntrustGrids(views);
    bindPositionFundAndHq(views);
    bindAlertsAndChart(views, instrument);
}

void StoreGrids::bindEntrustGrids(const LiveViews &views)
{
    // The Entrust grid is created only once, and only when an Entrust panel exists; a non-null
    // frmEntrust prevents a second one.
    if (!frmEntrust && views.entrustPanel) {
        frmEntrust = pb::create<TfrmCommonGrid>(views.entrustPanel);
        frmEntrust->setObjectName(u"frmFutureSingleTradeEntrust"_s);
        frmEntrust->setCaption(u"frmFutureSingleTradeEntrust"_s);
        pb::embed(frmEntrust, views.entrustPanel);
        pb::showAndRaise(frmEntrust);
        frmEntrust->gvMain->setDataModel(coalesced(m_desk->entrusts()));
        keepColumns(views.layoutKeeper, frmEntrust->gvMain, u"EntrustColumns"_s, QT_TR_NOOP("the columns of Entrust"));
    }
    if (TfrmFutureSingleTradeDeal *deal = views.deal; deal && m_boundDeal != deal) {
        m_boundDeal = deal;
        deal->gvMain->setDataModel(coalesced(m_desk->deals())); // its column choices are kept as without a desk
    }
    if (TfrmFutureSingleTradeUndeal *undeal = views.undeal; undeal && m_boundUndeal != undeal) {
        m_boundUndeal = undeal;
        // A single openEntrusts proxy is built and reused for every Undeal view bound later. It
        // filters on the status column and is not coalesced, so rows appear and disappear as soon
        // as statuses change.
        if (!openEntrusts) {
            openEntrusts = new QSortFilterProxyModel(this);
            openEntrusts->setObjectName(u"openEntrusts"_s);
            openEntrusts->setSourceModel(m_desk->entrusts());
            openEntrusts->setFilterKeyColumn(desk::entrustFieldColumn(u"C_ENTRUST_STATUS"_s));
            openEntrusts->setFilterRegularExpression(openStatusPattern());
        }
        // The columns are added before the model is set, with one column for each entrust field.
        for (const QString &field : desk::entrustFieldNames())
            addFieldColumn(undeal->gvMain, u"gvMain"_s + field, field, desk::FieldSet::Entrust);
        undeal->gvMain->setDataModel(openEntrusts);
        keepColumns(views.layoutKeeper, undeal->gvMain, u"UndealColumns"_s, QT_TR_NOOP("the columns of Undeal"));
    }
}

void StoreGrids::bindPositionFundAndHq(const LiveViews &views)
{
    if (TfrmFutureSingleTradePosition *position = views.position; position && m_boundPosition != position) {
        m_boundPosition = position;
        addStoreColumns(position->gvMain, m_desk->positions(), u"gvMain"_s, desk::FieldSet::Position);
        position->gvMain->setDataModel(coalesced(m_desk->positions()));
        keepColumns(views.layoutKeeper, position->gvMain, u"PositionColumns"_s, QT_TR_NOOP("the columns of Position"));
    }
    // Fund and Hq show their stores in views of their own, keeping the
    // entrust view the design gives them off screen; their column choices are
    // kept under the keys the entrust views have without a desk.
    if (TfrmFutureSingleTradeFund *fund = views.fund; fund && m_boundFund != fund) {
        m_boundFund = fund;
        gvFund = new pb::GridDBTableView(fund->grdMain, u"gvFund"_s);
        gvFund->setGroupByBoxVisible(false);
        addStoreColumns(gvFund, m_desk->funds(), u"gvFund"_s, desk::FieldSet::Fund);
        gvFund->setDataModel(coalesced(m_desk->funds()));
        fund->glMain->setGridView(gvFund);
        // Widths are fitted after the model is set, so they reflect the rows already present.
        fund->grdMain->tableView()->resizeColumnsToContents(); // balances are wider than their headers
        keepColumns(views.layoutKeeper, gvFund, u"FundColumns"_s, QT_TR_NOOP("the columns of Fund"));
    }
    if (TfrmFutureSingleTradeHqMain *hq = views.hq; hq && m_boundHq != hq) {
        m_boundHq = hq;
        gvHq = new pb::GridDBTableView(hq->grdMain, u"gvHq"_s);
        gvHq->setGroupByBoxVisible(false);
        addStoreColumns(gvHq, m_desk->quotes(), u"gvHq"_s, desk::FieldSet::Quote);
        gvHq->setDataModel(coalesced(m_desk->quotes()));
        hq->glMain->setGridView(gvHq);
        hq->grdMain->tableView()->resizeColumnsToContents();
        keepColumns(views.layoutKeeper, gvHq, u"HqColumns"_s, QT_TR_NOOP("the columns of Hq"));
        // Hq lists every instrument: a venue that sends only what is watched
        // is asked for them all.
        if (desk::Venue *venue = m_desk->venue()) {
            const desk::QuoteStore *quotes = m_desk->quotes();
            for (int row = 0; row < quotes->rowCount(); ++row)
                venue->watch(quotes->index(row, desk::QuoteStore::InterCode).data().toString());
        }
    }
}

void StoreGrids::bindAlertsAndChart(const LiveViews &views, const QString &instrument)
{
    if (AlertsForm *alerts = views.alerts; alerts && m_boundAlerts != alerts) {
        m_boundAlerts = alerts;
        alerts->bind(m_desk->alerts());
        keepColumns(views.layoutKeeper, alerts->gvMain, u"AlertColumns"_s, QT_TR_NOOP("the columns of Alerts"));
    }
    if (ChartForm *chart = views.chart; chart && m_boundChart != chart) {
        m_boundChart = chart;
        chart->bind(m_desk->bars(), m_desk->deals());
        chart->setInstrument(instrument);
    }
    // The double click is connected at most once, and only after gvHq exists; m_hqTable stays set
    // as long as that table lives.
    if (gvHq && views.hq && !m_hqTable) {
        QTableView *table = views.hq->grdMain->tableView();
        m_hqTable = table;
        connect(table, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { pb::guarded([&] { chartHqRow(index.row()); }); });
    }
}

void StoreGrids::showInstrument(const QString &interCode)
{
    if (m_boundChart)
        m_boundChart->setInstrument(interCode);
}

void StoreGrids::chartHqRow(int row)
{
    // The row index belongs to the model the table shows, which is the coalescing proxy, so the
    // instrument is read from that model.
    const QAbstractItemModel *shown = gvHq ? gvHq->grid()->tableView()->model() : nullptr;
    if (!m_boundChart || !shown)
        return;
    // The instrument column as the grid shows it, wherever the operator moved it.
    for (int c = 0; c < shown->columnCount(); ++c)
        if (gvHq->columns().value(c) && gvHq->columns().at(c)->fieldName() == u"InterCode"_s) {
            m_boundChart->setInstrument(shown->index(row, c).data().toString());
            Q_EMIT chartWanted();
            return;
        }
}

QAbstractItemModel *StoreGrids::coalesced(QAbstractItemModel *store)
{
    // Every call creates a new proxy parented to this object, so the proxy lives as long as
    // StoreGrids does.
    auto *proxy = new pb::CoalescingProxyModel(this);
    proxy->setSourceModel(store);
    return proxy;
}

void StoreGrids::keepColumns(pb::LayoutKeeper *keeper, pb::GridTableView *view, const QString &key, const char *title)
{
    // A key is added only once. A view bound later under the same key leaves the part that was
    // registered first in place.
    if (keeper && !keeper->hasPart(key))
        keeper->addPart(pb::columnLayoutPart(view, key, tr(title)));
}

} // namespace pbdesk
