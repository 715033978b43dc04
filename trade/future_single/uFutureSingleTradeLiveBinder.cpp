/*
 * Wires the futures single-trade workspace's forms to a live desk: the order ticket with its price
 * ladder and Send area, the entrust, fill, open-entrust, position, fund and quote grids, the
 * alerts, the chart, and an export command per grid. bindViews runs the bind steps in order, and
 * each step remembers what it has bound and skips it next time, so the steps can run again as
 * forms appear. Two single-shot timers absorb bursts: quote changes for the ladder's instrument
 * refresh the ladder once a frame, and fund or position changes recheck the ticket once a frame.
 * The ticket's instrument, kept in m_ladderInterCode, decides what the ladder shows, what the
 * venue is asked to watch and what the chart shows. The Undeal grid's actions ask the desk to
 * cancel, query or halt, and the outcomes are reported in the check line through showCheck.
 */
#include "trade/future_single/uFutureSingleTradeLiveBinder.h"

#include "desk/engine/Desk.h"
#include "desk/journal/DayJournal.h"
#include "desk/model/Codes.h"
#include "desk/model/EntrustFields.h"
#include "desk/model/Order.h"
#include "desk/model/Quote.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/docking/DockPanel.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/LayoutKeeper.h"
#include "platform/kernel/Panel.h"
#include "platform/models/CoalescingProxyModel.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/uFutureSingleTradeAlertsForm.h"
#include "trade/future_single/uFutureSingleTradeChartForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The quote record's fields, top to bottom, with what each shows of a quote:
// a limit, the last price, or a level (1 to 5) of one side.
enum class LadderPart { LimitUp, Sell, Last, Buy, LimitDown };
// name is the ladder record's field; level counts from 1 for Sell and Buy fields and is 0 for the
// others.
struct LadderField {
    const char16_t *name;
    LadderPart part;
    int level;
};
// Top to bottom: limit up, sells from level 5 down to level 1, the last price, buys from level 1
// to level 5, then limit down.
const LadderField kLadder[] = {
    {u"LimitUp", LadderPart::LimitUp, 0},
    {u"Sale5", LadderPart::Sell, 5},
    {u"Sale4", LadderPart::Sell, 4},
    {u"Sale3", LadderPart::Sell, 3},
    {u"Sale2", LadderPart::Sell, 2},
    {u"Sale1", LadderPart::Sell, 1},
    {u"Last", LadderPart::Last, 0},
    {u"Buy1", LadderPart::Buy, 1},
    {u"Buy2", LadderPart::Buy, 2},
    {u"Buy3", LadderPart::Buy, 3},
    {u"Buy4", LadderPart::Buy, 4},
    {u"Buy5", LadderPart::Buy, 5},
    {u"LimitDown", LadderPart::LimitDown, 0},
};
// The ladder's two records: prices, then the levels' volumes.
constexpr int PriceRecord = 0;
// Passed to the ladder form in bindOrderPanel and used by refreshLadder when writing volumes.
constexpr int VolumeRecord = 1;
// What a ladder cell shows when there is nothing to show.
const QString NoValue = u"-"_s;

// The price and the volume one ladder field shows of quote (null: none yet).
QPair<QString, QString> ladderValues(const LadderField &field, const desk::Quote *quote)
{
    // With no quote for the instrument yet, every cell shows NoValue.
    if (!quote)
        return {NoValue, NoValue};
    // A price of 0 or less shows NoValue rather than a zero price.
    const auto price = [](desk::Cents cents) { return cents > 0 ? desk::centsText(cents) : NoValue; };
    switch (field.part) {
    case LadderPart::LimitUp:
        return {price(quote->limitUp), NoValue};
    case LadderPart::LimitDown:
        return {price(quote->limitDown), NoValue};
    case LadderPart::Last:
        return {price(quote->last), NoValue};
    case LadderPart::Sell:
    case LadderPart::Buy: {
        // level - 1 turns the 1-based level into an array index: Sale1 reads sell[0], and Buy5
        // reads buy[4].
        const desk::QuoteLevel &level = (field.part == LadderPart::Sell ? quote->sell
                                                                        : quote->buy)[size_t(field.level - 1)];
        // An empty level hides its volume too, so no volume is shown without a price.
        if (level.price <= 0)
            return {NoValue, NoValue};
        return {price(level.price), QString::number(level.volume)};
    }
    }
    // Reached only by a part the switch does not handle.
    return {NoValue, NoValue};
}

// One column per header of model, named prefix plus the header, bound to it
// and headed by its caption in the set; prices and money (the stores'
// fractional numbers) to the cent.
void addStoreColumns(pb::GridTableView *view, const QAbstractItemModel *model, const QString &prefix,
                     desk::FieldSet set)
{
    // A model header "Balance" with the prefix "gvFund" gives a column named "gvFundBalance" bound
    // to the field "Balance"; every column is set to two decimals.
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->headerData(c, Qt::Horizontal).toString();
        addFieldColumn(view, prefix + field, field, set)->setDecimals(2);
    }
}

// The open statuses, as the status field shows them: what Undeal lists.
QRegularExpression openStatusPattern()
{
    using desk::EntrustStatus;
    // Each status is tried and only those desk::isFinal does not call final are kept, escaped so
    // that their code texts match literally.
    QStringList codes;
    for (EntrustStatus status :
         {EntrustStatus::Unreported, EntrustStatus::Reported, EntrustStatus::PartDealt, EntrustStatus::Dealt,
          EntrustStatus::PartCancelled, EntrustStatus::Cancelled, EntrustStatus::Rejected})
        if (!desk::isFinal(status))
            codes << QRegularExpression::escape(desk::codeText(status));
    // The anchors make the status field match an open code as a whole, never as part of a longer
    // code.
    return QRegularExpression(u"^(%1)$"_s.arg(codes.join(u'|')));
}

bool isEnterKey(const QEvent *event)
{
    // The type is checked first because only a KeyPress event can be read as a QKeyEvent.
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    // Both the main Return key and the keypad's Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The trading day in the names of exported files, yyyyMMdd.
QString tradingDayText()
{
    // desk::tradingDay maps the current time to its trading day, so the file names carry that day
    // rather than the calendar date.
    return desk::tradingDay(QDateTime::currentDateTime()).toString(u"yyyyMMdd"_s);
}

bool isDeleteKey(const QEvent *event)
{
    // && stops at the type check, so the cast is reached only for key presses.
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Delete;
}

} // namespace

// The workspace is the parent, so the binder is destroyed with it.
TFutureSingleTradeLiveBinder::TFutureSingleTradeLiveBinder(TfrmFutureSingleTradeMain *workspace, desk::Desk *desk)
    : QObject(workspace)
    , m_workspace(workspace)
    , m_desk(desk)
{
    setObjectName(u"liveBinder"_s);
    m_frame = new QTimer(this);
    // The first change starts the single shot and later changes in the same frame find it active;
    // refreshLadder stops it, so a refresh made meanwhile also absorbs a pending one.
    m_frame->setSingleShot(true);
    m_frame->setInterval(FrameMs);
    connect(m_frame, &QTimer::timeout, this, [this] { pb::guarded([this] { refreshLadder(); }); });
    m_checkFrame = new QTimer(this);
    m_checkFrame->setSingleShot(true);
    m_checkFrame->setInterval(FrameMs);
    connect(m_checkFrame, &QTimer::timeout, this, [this] { pb::guarded([this] { checkTicket(); }); });
    if (m_desk) {
        // Quotes arrive far more often than a screen can show them: the
        // ladder takes the newest once a frame.
        connect(m_desk->quotes(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    // The changed rows are scanned for the ladder's instrument; one match is
                    // enough, since a single refresh reads the newest quote.
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        if (m_desk->quotes()->index(row, desk::QuoteStore::InterCode).data().toString()
                            == m_ladderInterCode) {
                            if (!m_frame->isActive())
                                m_frame->start();
                            return;
                        }
                });
    }
}

TFutureSingleTradeLiveBinder::~TFutureSingleTradeLiveBinder() = default;

desk::Desk *TFutureSingleTradeLiveBinder::desk() const
{
    return m_desk;
}

void TFutureSingleTradeLiveBinder::bindViews()
{
    // Without a workspace or a desk nothing is bound.
    if (!m_workspace || !m_desk)
        return;
    // The order matters: bindAlertsAndChart needs the gvHq that bindStoreGrids creates, and
    // bindExports places its actions before actExportDay, which bindEntrustGrids creates.
    bindOrderPanel();
    bindEntrustGrids();
    bindStoreGrids();
    bindAlertsAndChart();
    bindExports();
}

void TFutureSingleTradeLiveBinder::bindOrderPanel()
{
    TfrmFutureSingleTradeOrder *order = frmFutureSingleTradeOrder;
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    // All three forms are needed; the same order form again is skipped, so the Send area is never
    // built twice for it.
    if (!order || !ticket || !ladder || m_boundOrder == order)
        return;
    m_boundOrder = order;

    // Room beside the ticket for the Send button and the check.
    const int spare = m_workspace->pnlOrder->designExtent() + m_workspace->pnlPosition->designExtent()
                      - OrderPanelWidth;
    if (spare > 0) {
        m_workspace->pnlOrder->setExtent(OrderPanelWidth);
        m_workspace->pnlPosition->setExtent(spare);
    }

    // pnlSend is a plain child of the order form without a layout, so placeSendArea positions it
    // by hand.
    pnlSend = new QWidget(order);
    pnlSend->setObjectName(u"pnlSend"_s);
    auto *layout = new QVBoxLayout(pnlSend);
    layout->setContentsMargins(0, 0, 0, 0);
    btnSend = new QPushButton(pnlSend);
    btnSend->setObjectName(u"btnSend"_s);
    btnSend->setFocusPolicy(Qt::TabFocus);
    layout->addWidget(btnSend);
    lblOrderCheck = new QLabel(pnlSend);
    lblOrderCheck->setObjectName(u"lblOrderCheck"_s);
    lblOrderCheck->setWordWrap(true);
    lblOrderCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Stretch 1 gives the check label all the height the button does not use.
    layout->addWidget(lblOrderCheck, 1);
    pb::bindHandler(btnSend, &QPushButton::clicked, this, &TFutureSingleTradeLiveBinder::btnSendClick);
    m_orderView = order;
    // The order form's resizes and language changes reach eventFilter, which then moves the Send
    // area or retranslates it.
    order->installEventFilter(this);
    placeSendArea();
    pnlSend->show();
    pnlSend->raise();

    // Enter in the ticket sends; an open editor takes its Enter first.
    m_ticketGrid = ticket->grdMain;
    // Key presses may reach either the grid or its viewport, so both are filtered and remembered
    // for eventFilter to recognise.
    m_ticketViewport = ticket->grdMain->viewport();
    ticket->grdMain->installEventFilter(this);
    ticket->grdMain->viewport()->installEventFilter(this);
    // An edit to the ticket may change the instrument, so the ladder is refreshed at once and the
    // ticket checked again.
    connect(ticket->mdMain, &QAbstractItemModel::dataChanged, this, [this] {
        pb::guarded([this] {
            refreshLadder();
            checkTicket();
        });
    });
    // Fills move the funds and positions an order's check looks at, up to
    // thousands of times a second: checked again once a frame.
    const auto checkSoon = [this] {
        // Starts only an idle timer, so a burst of changes leads to a single check when it fires.
        if (!m_checkFrame->isActive())
            m_checkFrame->start();
    };
    for (QAbstractItemModel *store :
         {static_cast<QAbstractItemModel *>(m_desk->funds()), static_cast<QAbstractItemModel *>(m_desk->positions())}) {
        connect(store, &QAbstractItemModel::dataChanged, this, checkSoon);
        connect(store, &QAbstractItemModel::rowsInserted, this, checkSoon);
    }

    // Nothing goes while the venue is away; the status bar says why.
    if (desk::Venue *venue = m_desk->venue())
        connect(venue, &desk::Venue::runningChanged, this, [this] { pb::guarded([this] { checkTicket(); }); });
    // Nor while the journal cannot write.
    connect(m_desk, &desk::Desk::journalProblemChanged, this, [this] { pb::guarded([this] { checkTicket(); }); });
    // What the operator must see at once stands in the check line until the next check.
    connect(m_desk, &desk::Desk::attention, this,
            [this](const QString &text) { pb::guarded([this, text] { showCheck(text, true); }); });

    // The ladder, the Send button and the check line are filled at once rather than after the
    // first change.
    ladder->setVolumeRecord(VolumeRecord);
    retranslate();
    refreshLadder();
    checkTicket();
}

void TFutureSingleTradeLiveBinder::bindEntrustGrids()
{
    if (!frmEntrust) {
        // The Entrust panel, empty without a desk, lists every entrust.
        frmEntrust = pb::create<TfrmCommonGrid>(m_workspace->pnlEntrust);
        frmEntrust->setObjectName(u"frmFutureSingleTradeEntrust"_s);
        frmEntrust->setCaption(u"frmFutureSingleTradeEntrust"_s);
        pb::embed(frmEntrust, m_workspace->pnlEntrust);
        pb::showAndRaise(frmEntrust);
        // The grid reads the store through a coalescing proxy instead of reading it directly.
        frmEntrust->gvMain->setDataModel(coalesced(m_desk->entrusts()));
        keepColumns(frmEntrust->gvMain, u"EntrustColumns"_s, QT_TR_NOOP("the columns of Entrust"));
    }
    if (TfrmFutureSingleTradeDeal *deal = frmFutureSingleTradeDeal; deal && m_boundDeal != deal) {
        m_boundDeal = deal;
        deal->gvMain->setDataModel(coalesced(m_desk->deals())); // its column choices are kept as without a desk
    }
    if (TfrmFutureSingleTradeUndeal *undeal = frmFutureSingleTradeUndeal; undeal && m_boundUndeal != undeal) {
        m_boundUndeal = undeal;
        // The filter proxy is built once and reused when a new Undeal form is bound.
        if (!openEntrusts) {
            openEntrusts = new QSortFilterProxyModel(this);
            openEntrusts->setObjectName(u"openEntrusts"_s);
            openEntrusts->setSourceModel(m_desk->entrusts());
            // The status column is found by field name, so the filter follows wherever the entrust
            // store places it.
            openEntrusts->setFilterKeyColumn(desk::entrustFieldColumn(u"C_ENTRUST_STATUS"_s));
            openEntrusts->setFilterRegularExpression(openStatusPattern());
        }
        // One column per entrust field, added before the model is set.
        for (const QString &field : desk::entrustFieldNames())
            addFieldColumn(undeal->gvMain, u"gvMain"_s + field, field, desk::FieldSet::Entrust);
        undeal->gvMain->setDataModel(openEntrusts);
        QTableView *table = undeal->grdMain->tableView();
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        m_undealTable = table;
        table->installEventFilter(this);
        using Binder = TFutureSingleTradeLiveBinder;
        // The table drives the setup: action is a reference to the member pointer, so the loop
        // below also fills actCancelEntrust and the other members.
        const struct {
            QAction *&action;
            const char16_t *name;
            void (Binder::*handler)();
            const char16_t *keys; // anywhere in the workspace
            bool needsVenue;      // what it asks would go nowhere while the venue is away
        } undealActions[] = {
            {actCancelEntrust, u"actCancelEntrust", &Binder::actCancelEntrustExecute, nullptr, true},
            {actQueryEntrust, u"actQueryEntrust", &Binder::actQueryEntrustExecute, nullptr, true},
            {actCancelAll, u"actCancelAll", &Binder::actCancelAllExecute, u"Ctrl+Shift+Del", true},
            {actCancelInstrument, u"actCancelInstrument", &Binder::actCancelInstrumentExecute, nullptr, true},
            {actKillSwitch, u"actKillSwitch", &Binder::actKillSwitchExecute, u"Ctrl+Shift+K", false},
            {actExportDay, u"actExportDay", &Binder::actExportDayExecute, nullptr, false},
        };
        for (const auto &[action, name, handler, keys, needsVenue] : undealActions) {
            // Each action belongs to the table, and since the table uses ActionsContextMenu each
            // one appears in its context menu.
            action = new QAction(table);
            action->setObjectName(QString::fromUtf16(name));
            table->addAction(action);
            pb::bindHandler(action, &QAction::triggered, this, handler);
            if (keys) {
                action->setShortcut(QKeySequence(QString::fromUtf16(keys)));
                // WindowShortcut lets the keys fire anywhere in the window, not only when the
                // table has focus.
                action->setShortcutContext(Qt::WindowShortcut);
            }
            if (!needsVenue)
                continue;
            // Starts out matching the venue's state, and runningChanged's argument then enables or
            // disables it directly.
            action->setEnabled(venueReady());
            if (desk::Venue *venue = m_desk->venue())
                connect(venue, &desk::Venue::runningChanged, action, &QAction::setEnabled);
        }
        // The kill switch is kept in step with the desk both ways: actKillSwitchExecute sets the
        // halt from the check state, and haltedChanged sets the check state from the desk.
        actKillSwitch->setCheckable(true);
        actKillSwitch->setChecked(m_desk->isHalted());
        connect(m_desk, &desk::Desk::haltedChanged, actKillSwitch, &QAction::setChecked);
        // The new actions get their texts here.
        retranslate();
        keepColumns(undeal->gvMain, u"UndealColumns"_s, QT_TR_NOOP("the columns of Undeal"));
    }
}

void TFutureSingleTradeLiveBinder::bindStoreGrids()
{
    if (TfrmFutureSingleTradePosition *position = frmFutureSingleTradePosition;
        position && m_boundPosition != position) {
        m_boundPosition = position;
        // The columns are added before the model is set, one per column of the position store.
        addStoreColumns(position->gvMain, m_desk->positions(), u"gvMain"_s, desk::FieldSet::Position);
        position->gvMain->setDataModel(coalesced(m_desk->positions()));
        keepColumns(position->gvMain, u"PositionColumns"_s, QT_TR_NOOP("the columns of Position"));
    }
    // Fund and Hq show their stores in views of their own, keeping the
    // entrust view the design gives them off screen; their column choices are
    // kept under the keys the entrust views have without a desk.
    if (TfrmFutureSingleTradeFund *fund = frmFutureSingleTradeFund; fund && m_boundFund != fund) {
        m_boundFund = fund;
        // A new view on the form's grid replaces the entrust view once setGridView installs it.
        gvFund = new pb::GridDBTableView(fund->grdMain, u"gvFund"_s);
        gvFund->setGroupByBoxVisible(false);
        addStoreColumns(gvFund, m_desk->funds(), u"gvFund"_s, desk::FieldSet::Fund);
        gvFund->setDataModel(coalesced(m_desk->funds()));
        fund->glMain->setGridView(gvFund);
        fund->grdMain->tableView()->resizeColumnsToContents(); // balances are wider than their headers
        keepColumns(gvFund, u"FundColumns"_s, QT_TR_NOOP("the columns of Fund"));
    }
    if (TfrmFutureSingleTradeHqMain *hq = frmFutureSingleTradeHqMain; hq && m_boundHq != hq) {
        m_boundHq = hq;
        gvHq = new pb::GridDBTableView(hq->grdMain, u"gvHq"_s);
        gvHq->setGroupByBoxVisible(false);
        addStoreColumns(gvHq, m_desk->quotes(), u"gvHq"_s, desk::FieldSet::Quote);
        gvHq->setDataModel(coalesced(m_desk->quotes()));
        hq->glMain->setGridView(gvHq);
        hq->grdMain->tableView()->resizeColumnsToContents();
        keepColumns(gvHq, u"HqColumns"_s, QT_TR_NOOP("the columns of Hq"));
        // Hq lists every instrument: a venue that sends only what is watched
        // is asked for them all.
        if (desk::Venue *venue = m_desk->venue()) {
            const desk::QuoteStore *quotes = m_desk->quotes();
            // Only the instruments already in the quote store at bind time are asked for.
            for (int row = 0; row < quotes->rowCount(); ++row)
                venue->watch(quotes->index(row, desk::QuoteStore::InterCode).data().toString());
        }
    }
}

void TFutureSingleTradeLiveBinder::bindAlertsAndChart()
{
    if (TfrmFutureSingleTradeAlerts *alerts = frmFutureSingleTradeAlerts; alerts && m_boundAlerts != alerts) {
        m_boundAlerts = alerts;
        alerts->bind(m_desk->alerts());
        keepColumns(alerts->gvMain, u"AlertColumns"_s, QT_TR_NOOP("the columns of Alerts"));
    }
    if (TfrmFutureSingleTradeChart *chart = frmFutureSingleTradeChart; chart && m_boundChart != chart) {
        m_boundChart = chart;
        chart->bind(m_desk->bars(), m_desk->deals());
        // The chart starts on the ladder's instrument; refreshLadder keeps it in step after that.
        chart->setInstrument(m_ladderInterCode);
    }
    // gvHq exists only after bindStoreGrids, and m_hqTable makes sure the double-click is
    // connected once.
    if (gvHq && !m_hqTable) {
        QTableView *table = frmFutureSingleTradeHqMain->grdMain->tableView();
        m_hqTable = table;
        connect(table, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex &index) { pb::guarded([&] { chartHqRow(index.row()); }); });
    }
}

void TFutureSingleTradeLiveBinder::chartHqRow(int row)
{
    TfrmFutureSingleTradeChart *chart = frmFutureSingleTradeChart;
    // The model the table shows, so row is a row of the view as the operator sees it.
    const QAbstractItemModel *shown = gvHq ? gvHq->grid()->tableView()->model() : nullptr;
    if (!chart || !shown)
        return;
    // The instrument column as the grid shows it, wherever the operator moved it.
    for (int c = 0; c < shown->columnCount(); ++c)
        if (gvHq->columns().value(c) && gvHq->columns().at(c)->fieldName() == u"InterCode"_s) {
            chart->setInstrument(shown->index(row, c).data().toString());
            // Without an InterCode column the double-click does nothing.
            m_workspace->showChart();
            return;
        }
}

QList<TFutureSingleTradeLiveBinder::ExportedGrid> TFutureSingleTradeLiveBinder::exportedGrids() const
{
    // A missing form gives a null grid, which bindExports, actExportDayExecute and retranslate
    // skip.
    const auto grid = [](auto *form) { return form ? form->grdMain : nullptr; };
    // The last value is ofTheDay: only entrusts, fills, positions and funds go into the day's
    // export.
    return {
        {grid(frmEntrust), u"actExportEntrust", u"entrusts", true},
        {grid(frmFutureSingleTradeDeal.data()), u"actExportDeal", u"fills", true},
        {grid(frmFutureSingleTradeUndeal.data()), u"actExportUndeal", u"open-entrusts", false},
        {grid(frmFutureSingleTradePosition.data()), u"actExportPosition", u"positions", true},
        {grid(frmFutureSingleTradeFund.data()), u"actExportFund", u"funds", true},
        {grid(frmFutureSingleTradeHqMain.data()), u"actExportHq", u"quotes", false},
        {grid(frmFutureSingleTradeAlerts.data()), u"actExportAlerts", u"alerts", false},
    };
}

void TFutureSingleTradeLiveBinder::bindExports()
{
    for (const ExportedGrid &exported : exportedGrids()) {
        const QString name = QString::fromUtf16(exported.action);
        // Grids that are absent or already have their export action are skipped, so each table
        // gets one however often this runs.
        if (!exported.grid || exported.grid->tableView()->findChild<QAction *>(name))
            continue;
        QTableView *table = exported.grid->tableView();
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        // After the grid's own commands (Undeal's), and before the day's export.
        QAction *before = table->actions().contains(actExportDay) ? actExportDay : nullptr;
        // The separator comes between the table's existing commands and the export; a table with
        // no actions gets none.
        if (!table->actions().isEmpty() && table->actions().constFirst() != before) {
            auto *separator = new QAction(table);
            separator->setSeparator(true);
            table->insertAction(before, separator);
        }
        auto *action = new QAction(table);
        action->setObjectName(name);
        // WidgetWithChildrenShortcut lets Ctrl+S fire only in the grid that has focus, so the
        // grids' same keys do not collide.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table->insertAction(before, action);
        // The grid is held by a QPointer, so a grid destroyed before the action fires is not
        // exported.
        const QPointer<pb::Grid> grid = exported.grid;
        const QString file = QString::fromUtf16(exported.file);
        connect(action, &QAction::triggered, this, [this, grid, file] {
            pb::guarded([&] {
                if (grid)
                    exportGrid(grid, file);
            });
        });
    }
    retranslate();
}

void TFutureSingleTradeLiveBinder::exportGrid(pb::Grid *grid, const QString &file)
{
    // The suggested name is the grid's file name, "-", then the trading day as yyyyMMdd.
    const QString path = pb::GridExporter::askSavePath(grid->window(), tr("Export"), file + u'-' + tradingDayText());
    // An empty path means the operator cancelled.
    if (!path.isEmpty())
        runExport({{grid, path}}, path);
}

void TFutureSingleTradeLiveBinder::actExportDayExecute()
{
    const QString folder = pb::GridExporter::askFolder(m_workspace, tr("Export the day into"));
    if (folder.isEmpty())
        return;
    // One file per day grid present, in the chosen folder, named like "fills-" plus the trading
    // day plus ".csv".
    QList<QPair<pb::Grid *, QString>> targets;
    for (const ExportedGrid &exported : exportedGrids())
        if (exported.ofTheDay && exported.grid)
            targets.append({exported.grid, QDir(folder).filePath(QString::fromUtf16(exported.file) + u'-'
                                                                 + tradingDayText() + u".csv"_s)});
    // The folder, not a file, is what the success message names.
    runExport(targets, folder);
}

void TFutureSingleTradeLiveBinder::runExport(const QList<QPair<pb::Grid *, QString>> &targets, const QString &where)
{
    QList<pb::GridExporter::Target> files;
    for (const auto &[grid, path] : targets)
        files.append({grid, path});
    // The exporter belongs to the binder and is deleted later from its own finished handler, since
    // it is still the sender while the handler runs.
    auto *exporter = new pb::GridExporter(files, this);
    connect(exporter, &pb::GridExporter::finished, this, [this, exporter, where](pb::GridExporter::Outcome outcome) {
        exporter->deleteLater();
        pb::guarded([&] {
            // A failure opens a dialog, a written export shows in the check line if there is one,
            // and any other outcome shows nothing.
            if (outcome == pb::GridExporter::Outcome::Failed)
                pb::showMessageDialog(tr("Nothing was exported: %1").arg(exporter->errorString()));
            else if (outcome == pb::GridExporter::Outcome::Written && lblOrderCheck)
                showCheck(tr("Exported to %1").arg(QDir::toNativeSeparators(where)), false);
        });
    });
    exporter->start();
}

QAbstractItemModel *TFutureSingleTradeLiveBinder::coalesced(QAbstractItemModel *store)
{
    // Each call makes a new proxy, owned by the binder.
    auto *proxy = new pb::CoalescingProxyModel(this);
    proxy->setSourceModel(store);
    return proxy;
}

void TFutureSingleTradeLiveBinder::keepColumns(pb::GridTableView *view, const QString &key, const char *title)
{
    pb::LayoutKeeper *keeper = m_workspace->layoutKeeper;
    // A key already kept is not added again, so a grid bound a second time adds no second part.
    if (!keeper->hasPart(key))
        keeper->addPart(pb::columnLayoutPart(view, key, tr(title)));
}

desk::Order TFutureSingleTradeLiveBinder::ticketOrder() const
{
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    if (!ticket)
        return {};
    QHash<QString, QString> record;
    // Row 0 is the ticket's only record; every field is read as text.
    for (const QString &field : ticket->mdMain->fieldNames())
        record.insert(field, ticket->mdMain->value(0, field));
    return desk::Order::fromTicket(record);
}

void TFutureSingleTradeLiveBinder::btnSendClick()
{
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    if (!m_desk || !ticket)
        return;
    // What the operator is typing counts; a value the editor cannot hold
    // leaves the editor open, and nothing is sent.
    if (ticket->grdMain->activeEditor()) {
        ticket->grdMain->closeEditor(true);
        if (ticket->grdMain->activeEditor())
            return;
    }
    const desk::Order order = ticketOrder();
    desk::SendResult result = m_desk->submit(order);
    // AskFirst means the desk wants the operator's confirmation; yes submits again with the second
    // argument true.
    if (result.outcome == desk::SendResult::Outcome::AskFirst) {
        const QString ask = result.text;
        // The question text is shown with its first letter upper-cased.
        if (!pb::askQuestion(ask.at(0).toUpper() + ask.mid(1))) {
            // Declining reports the question as the reason nothing was sent.
            showCheck(tr("Not sent: %1").arg(ask), true);
            return;
        }
        result = m_desk->submit(order, true);
    }
    if (result.outcome == desk::SendResult::Outcome::Sent)
        showCheck(tr("Sent as entrust %1.").arg(result.serial), false);
    else
        showCheck(tr("Not sent: %1").arg(result.text), true);
}

QList<desk::EntrustKey> TFutureSingleTradeLiveBinder::selectedOpenEntrusts() const
{
    TfrmFutureSingleTradeUndeal *undeal = frmFutureSingleTradeUndeal;
    if (!m_desk || !undeal)
        return {};
    QTableView *table = undeal->grdMain->tableView();
    const QAbstractItemModel *model = table->model();
    // Another seat's entrusts are listed too: a serial is that seat's.
    int serialColumn = -1, seatColumn = -1;
    const QList<pb::GridColumn *> columns = undeal->gvMain->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c)->fieldName() == u"L_ENTRUST_SERIAL_NO"_s)
            serialColumn = c;
        else if (columns.at(c)->fieldName() == u"L_OPERATOR_NO"_s)
            seatColumn = c;
    }
    // Without a serial column no entrust can be named, so nothing is returned.
    if (!model || serialColumn < 0)
        return {};
    QSet<int> rows;
    // selectedIndexes has one entry per selected cell; the set keeps one per row.
    if (table->selectionModel())
        for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
            rows.insert(index.row());
    // With no selection, the current row counts.
    if (rows.isEmpty() && table->currentIndex().isValid())
        rows.insert(table->currentIndex().row());
    const QString ownSeat = m_desk->entrusts()->seat();
    QList<desk::EntrustKey> keys;
    for (int row : std::as_const(rows)) {
        const QString seat = seatColumn < 0 ? QString() : model->index(row, seatColumn).data().toString();
        // The operator's own entrusts get an empty seat in their key, and so does every row when
        // there is no seat column.
        keys.append({model->index(row, serialColumn).data().toLongLong(), seat == ownSeat ? QString() : seat});
    }
    // Sorting by seat then serial groups each seat's entrusts in rising serial order: ("", 7),
    // ("", 12), then ("B", 3).
    std::sort(keys.begin(), keys.end(), [](const desk::EntrustKey &a, const desk::EntrustKey &b) {
        return std::tie(a.seat, a.serial) < std::tie(b.seat, b.serial);
    });
    return keys;
}

void TFutureSingleTradeLiveBinder::actCancelEntrustExecute()
{
    // Every entrust is read first: a cancel takes its row out of the list.
    for (const desk::EntrustKey &key : selectedOpenEntrusts())
        m_desk->cancel(key);
}

void TFutureSingleTradeLiveBinder::actCancelAllExecute()
{
    // cancelAll returns the serials it asked to cancel, and only their count is shown.
    const QList<qint64> asked = m_desk->cancelAll();
    showCheck(tr("Asked to cancel %n open entrust(s)", nullptr, int(asked.size())), false);
}

void TFutureSingleTradeLiveBinder::actCancelInstrumentExecute()
{
    // The ticket's instrument is the default; a selected open entrust's instrument takes its place
    // when the desk finds it.
    QString interCode = ticketOrder().interCode;
    if (const QList<desk::EntrustKey> selected = selectedOpenEntrusts(); !selected.isEmpty())
        if (const desk::EntrustRecord *e = m_desk->entrusts()->find(selected.constFirst()))
            interCode = e->interCode;
    // With no instrument from either source, nothing is cancelled.
    if (interCode.isEmpty())
        return;
    const QList<qint64> asked = m_desk->cancelAll(interCode);
    showCheck(tr("Asked to cancel %n open entrust(s) of %1", nullptr, int(asked.size())).arg(interCode), false);
}

void TFutureSingleTradeLiveBinder::actKillSwitchExecute()
{
    // The check state after the trigger decides whether the desk halts or resumes.
    m_desk->setHalted(actKillSwitch->isChecked());
    // The check line is refreshed so that it reflects the new halt state.
    checkTicket();
}

void TFutureSingleTradeLiveBinder::actQueryEntrustExecute()
{
    QStringList asked, notAsked;
    for (const desk::EntrustKey &key : selectedOpenEntrusts())
        (m_desk->query(key) ? asked : notAsked) << QString::number(key.serial);
    // Failures are reported ahead of successes; with nothing selected, nothing is shown.
    if (!notAsked.isEmpty())
        showCheck(tr("The venue cannot be asked about entrust %1 now").arg(notAsked.join(u", "_s)), true);
    else if (!asked.isEmpty())
        showCheck(tr("Asked the venue where entrust %1 stands").arg(asked.join(u", "_s)), false);
}

bool TFutureSingleTradeLiveBinder::eventFilter(QObject *watched, QEvent *event)
{
    // Events come here while the watched widgets are being destroyed too:
    // the type is looked at first, and the widgets only for key presses,
    // resizes and language changes, which come to live ones.
    if (isEnterKey(event) && (watched == m_ticketGrid || watched == m_ticketViewport)) {
        TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
        // With an editor open, the Enter goes on to the editor, which commits first; only a closed
        // editor sends.
        if (ticket && !ticket->grdMain->activeEditor()) {
            pb::guarded([this] { btnSendClick(); });
            // The Enter is consumed, so the grid does not also act on it.
            return true;
        }
    } else if (isDeleteKey(event) && watched == m_undealTable && actCancelEntrust) {
        // Delete in the Undeal table runs the cancel action on the selection, and the key is
        // consumed.
        actCancelEntrust->trigger();
        return true;
    } else if (event->type() == QEvent::Resize && watched == m_orderView) {
        placeSendArea();
    } else if (event->type() == QEvent::LanguageChange && watched == m_orderView) {
        retranslate();
    }
    // Everything not consumed above goes on as usual, resizes and language changes included.
    return QObject::eventFilter(watched, event);
}

void TFutureSingleTradeLiveBinder::placeSendArea()
{
    TfrmFutureSingleTradeOrder *order = frmFutureSingleTradeOrder;
    if (!order || !pnlSend)
        return;
    constexpr int Gap = 6;
    // The input panel's rectangle in the order form's coordinates.
    const QRect input(order->pnlInput->mapTo(order, QPoint(0, 0)), order->pnlInput->size());
    const int left = input.right() + 1 + Gap;
    // The area starts Gap to the right of the input panel and keeps Gap from the top, the right
    // and the bottom; with an input right edge at 399 it starts at 406, and qMax keeps the size
    // from going negative on a narrow form.
    pnlSend->setGeometry(left, Gap, qMax(0, order->width() - left - Gap), qMax(0, input.height() - 2 * Gap));
}

void TFutureSingleTradeLiveBinder::checkTicket()
{
    if (!m_desk || !lblOrderCheck)
        return;
    // The button follows the venue, whatever the check finds.
    btnSend->setEnabled(venueReady());
    if (!venueReady()) {
        showCheck(tr("The venue is not connected: nothing can be sent"), true);
        return;
    }
    // check returns an empty text when the order would be accepted.
    const QString problem = m_desk->check(ticketOrder());
    // An empty problem clears the label and its red.
    showCheck(problem.isEmpty() ? QString() : tr("Would be refused: %1").arg(problem), !problem.isEmpty());
}

bool TFutureSingleTradeLiveBinder::venueReady() const
{
    return m_desk && m_desk->venue() && m_desk->venue()->isRunning();
}

void TFutureSingleTradeLiveBinder::showCheck(const QString &text, bool problem)
{
    // What is shown now stands until the books next move: a check they asked
    // for before is done with.
    m_checkFrame->stop();
    // The text is set only when it differs.
    if (lblOrderCheck->text() != text)
        lblOrderCheck->setText(text);
    // A style sheet set restyles the label, even the same one: only on a change.
    const QVariant was = lblOrderCheck->property("problem");
    // The property is invalid before the first call, so the first call always sets the style.
    if (was.isValid() && was.toBool() == problem)
        return;
    lblOrderCheck->setProperty("problem", problem);
    lblOrderCheck->setStyleSheet(problem ? u"color: #c00000;"_s : QString());
}

void TFutureSingleTradeLiveBinder::refreshLadder()
{
    // A refresh now covers any pending frame, so the timer is stopped.
    m_frame->stop();
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    if (!m_desk || !ticket || !ladder)
        return;
    // The instrument comes from the ticket's first record.
    const QString interCode = ticket->mdMain->value(0, u"InterCode"_s);
    // Only a change of instrument moves the chart, and only the chart this binder has bound.
    if (std::exchange(m_ladderInterCode, interCode) != interCode)
        if (TfrmFutureSingleTradeChart *chart = frmFutureSingleTradeChart; chart && m_boundChart == chart)
            chart->setInstrument(interCode);
    // A venue that sends only the quotes asked for sends this one from now on.
    if (desk::Venue *venue = m_desk->venue())
        venue->watch(m_ladderInterCode);
    // find may return null for an instrument without a quote; every cell then shows NoValue.
    const desk::Quote *quote = m_desk->quotes()->find(m_ladderInterCode);
    pb::MemTable *table = ladder->mdMain;
    for (const LadderField &field : kLadder) {
        const QString name = QString::fromUtf16(field.name);
        const auto [price, volume] = ladderValues(field, quote);
        // Unchanged cells are left alone, so that only what moved is repainted.
        if (table->value(PriceRecord, name) != price)
            table->setValue(PriceRecord, name, price);
        if (table->value(VolumeRecord, name) != volume)
            table->setValue(VolumeRecord, name, volume);
    }
}

void TFutureSingleTradeLiveBinder::retranslate()
{
    // Each widget and action is checked, because they are created in different bind steps and some
    // may not exist yet.
    if (btnSend)
        btnSend->setText(tr("Send"));
    if (actCancelEntrust)
        actCancelEntrust->setText(tr("Cancel entrust"));
    if (actQueryEntrust)
        actQueryEntrust->setText(tr("Ask the venue where it stands"));
    if (actCancelAll)
        actCancelAll->setText(tr("Cancel all"));
    if (actCancelInstrument)
        actCancelInstrument->setText(tr("Cancel all of this instrument"));
    if (actKillSwitch)
        actKillSwitch->setText(tr("Kill switch: cancel all and stop orders"));
    if (actExportDay)
        actExportDay->setText(tr("Export the day…"));
    // The export actions are found by object name in their tables, so grids without one are
    // skipped.
    for (const ExportedGrid &exported : exportedGrids()) {
        const QString name = QString::fromUtf16(exported.action);
        if (QAction *action = exported.grid ? exported.grid->tableView()->findChild<QAction *>(name) : nullptr)
            action->setText(tr("Export…"));
    }
}
