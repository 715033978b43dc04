#include "trade/live/OrderPanelBinding.h"

#include "desk/engine/Desk.h"
#include "desk/model/Quote.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/Panel.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/TicketOrder.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/live/CheckLine.h"
#include "trade/live/LiveViews.h"

#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPair>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

// The quote record's fields, top to bottom, with what each shows of a quote:
// a limit, the last price, or a level (1 to 5) of one side.
enum class LadderPart { LimitUp, Sell, Last, Buy, LimitDown };
struct LadderField {
    const char16_t *name;
    LadderPart part;
    int level;
};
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
constexpr int VolumeRecord = 1;
// What a ladder cell shows when there is nothing to show.
const QString NoValue = u"-"_s;

// The price and the volume one ladder field shows of quote (null: none yet).
QPair<QString, QString> ladderValues(const LadderField &field, const desk::Quote *quote)
{
    if (!quote)
        return {NoValue, NoValue};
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
        const desk::QuoteLevel &level = (field.part == LadderPart::Sell ? quote->sell
                                                                        : quote->buy)[size_t(field.level - 1)];
        if (level.price <= 0)
            return {NoValue, NoValue};
        return {price(level.price), QString::number(level.volume)};
    }
    }
    return {NoValue, NoValue};
}

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

OrderPanelBinding::OrderPanelBinding(desk::Desk *desk, CheckLine *line, QObject *parent)
    : QObject(parent)
    , m_desk(desk)
    , m_line(line)
    , m_ladderFrame(new QTimer(this))
{
    m_ladderFrame->setSingleShot(true);
    m_ladderFrame->setInterval(LiveFrameMs);
    connect(m_ladderFrame, &QTimer::timeout, this, [this] { pb::guarded([this] { refreshLadder(); }); });
    connect(m_line, &CheckLine::checkDue, this, &OrderPanelBinding::checkTicket);
    if (m_desk) {
        // Quotes arrive far more often than a screen can show them: the
        // ladder takes the newest once a frame.
        connect(m_desk->quotes(), &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                        if (m_desk->quotes()->index(row, desk::QuoteStore::InterCode).data().toString()
                            == m_ladderInterCode) {
                            if (!m_ladderFrame->isActive())
                                m_ladderFrame->start();
                            return;
                        }
                });
    }
}

OrderPanelBinding::~OrderPanelBinding() = default;

void OrderPanelBinding::bind(const LiveViews &views)
{
    TfrmFutureSingleTradeOrder *order = views.order;
    TfrmFutureSingleTradeOrderInputGrid *ticket = views.ticket;
    TfrmFutureSingleTradeOrderHq *ladder = views.ladder;
    if (!m_desk || !order || !ticket || !ladder || m_order == order)
        return;
    m_order = order;
    m_ticket = ticket;
    m_ladder = ladder;

    // Beside the ticket, in the room the workspace gives the order panel.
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
    layout->addWidget(lblOrderCheck, 1);
    m_line->setLabel(lblOrderCheck);
    pb::bindHandler(btnSend, &QPushButton::clicked, this, &OrderPanelBinding::btnSendClick);
    m_orderView = order;
    order->installEventFilter(this);
    placeSendArea();
    pnlSend->show();
    pnlSend->raise();

    // Enter in the ticket sends; an open editor takes its Enter first.
    m_ticketGrid = ticket->grdMain;
    m_ticketViewport = ticket->grdMain->viewport();
    ticket->grdMain->installEventFilter(this);
    ticket->grdMain->viewport()->installEventFilter(this);
    connect(ticket->mdMain, &QAbstractItemModel::dataChanged, this, [this] {
        pb::guarded([this] {
            refreshLadder();
            checkTicket();
        });
    });
    // Fills move the funds and positions an order's check looks at, up to
    // thousands of times a second: checked again once a frame.
    for (QAbstractItemModel *store :
         {static_cast<QAbstractItemModel *>(m_desk->funds()), static_cast<QAbstractItemModel *>(m_desk->positions())}) {
        connect(store, &QAbstractItemModel::dataChanged, m_line, &CheckLine::checkSoon);
        connect(store, &QAbstractItemModel::rowsInserted, m_line, &CheckLine::checkSoon);
    }

    // Nothing goes while the venue is away; the status bar says why.
    if (desk::Venue *venue = m_desk->venue())
        connect(venue, &desk::Venue::runningChanged, this, [this] { pb::guarded([this] { checkTicket(); }); });
    // Nor while the journal cannot write, nor while the kill switch is on.
    connect(m_desk, &desk::Desk::journalProblemChanged, this, [this] { pb::guarded([this] { checkTicket(); }); });
    connect(m_desk, &desk::Desk::haltedChanged, this, [this] { pb::guarded([this] { checkTicket(); }); });
    // What the operator must see at once stands in the check line until the next check.
    connect(m_desk, &desk::Desk::attention, this,
            [this](const QString &text) { pb::guarded([this, text] { m_line->show(text, true); }); });

    ladder->setVolumeRecord(VolumeRecord);
    retranslate();
    refreshLadder();
    checkTicket();
}

desk::Order OrderPanelBinding::ticketOrder() const
{
    if (!m_ticket)
        return {};
    QHash<QString, QString> record;
    for (const QString &field : m_ticket->mdMain->fieldNames())
        record.insert(field, m_ticket->mdMain->value(0, field));
    return orderFromTicket(record);
}

QString OrderPanelBinding::instrument() const
{
    return m_ladderInterCode;
}

void OrderPanelBinding::btnSendClick()
{
    if (!m_desk || !m_ticket)
        return;
    // What the operator is typing counts; a value the editor cannot hold
    // leaves the editor open, and nothing is sent.
    if (m_ticket->grdMain->activeEditor()) {
        m_ticket->grdMain->closeEditor(true);
        if (m_ticket->grdMain->activeEditor())
            return;
    }
    const desk::Order order = ticketOrder();
    desk::SendResult answer = m_desk->submit(order);
    if (answer.outcome == desk::SendResult::Outcome::AskFirst) {
        const QString ask = answer.text;
        if (!pb::askQuestion(ask.at(0).toUpper() + ask.mid(1))) {
            m_line->showAnswer(answer);
            return;
        }
        answer = m_desk->submit(order, true);
    }
    m_line->showAnswer(answer);
}

void OrderPanelBinding::checkTicket()
{
    if (!m_desk || !lblOrderCheck)
        return;
    btnSend->setEnabled(venueReady());
    if (!venueReady()) {
        m_line->show(tr("The venue is not connected: nothing can be sent"), true);
        return;
    }
    const QString problem = m_desk->check(ticketOrder());
    m_line->show(problem.isEmpty() ? QString() : tr("Would be refused: %1").arg(problem), !problem.isEmpty());
}

bool OrderPanelBinding::venueReady() const
{
    return m_desk && m_desk->venue() && m_desk->venue()->isRunning();
}

bool OrderPanelBinding::eventFilter(QObject *watched, QEvent *event)
{
    // Events come here while the watched widgets are being destroyed too:
    // the type is looked at first, and the widgets only for key presses and
    // resizes, which come to live ones.
    if (isEnterKey(event) && (watched == m_ticketGrid || watched == m_ticketViewport)) {
        if (m_ticket && !m_ticket->grdMain->activeEditor()) {
            pb::guarded([this] { btnSendClick(); });
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == m_orderView) {
        placeSendArea();
    }
    return QObject::eventFilter(watched, event);
}

void OrderPanelBinding::placeSendArea()
{
    if (!m_order || !pnlSend)
        return;
    constexpr int Gap = 6;
    const QRect input(m_order->pnlInput->mapTo(m_order, QPoint(0, 0)), m_order->pnlInput->size());
    const int left = input.right() + 1 + Gap;
    pnlSend->setGeometry(left, Gap, qMax(0, m_order->width() - left - Gap), qMax(0, input.height() - 2 * Gap));
}

void OrderPanelBinding::refreshLadder()
{
    m_ladderFrame->stop();
    if (!m_desk || !m_ticket || !m_ladder)
        return;
    const QString interCode = m_ticket->mdMain->value(0, u"InterCode"_s);
    if (std::exchange(m_ladderInterCode, interCode) != interCode)
        Q_EMIT instrumentChanged(interCode);
    // A venue that sends only the quotes asked for sends this one from now on.
    if (desk::Venue *venue = m_desk->venue())
        venue->watch(m_ladderInterCode);
    const desk::Quote *quote = m_desk->quotes()->find(m_ladderInterCode);
    pb::MemTable *table = m_ladder->mdMain;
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

void OrderPanelBinding::retranslate()
{
    if (btnSend)
        btnSend->setText(tr("Send"));
}

} // namespace pbdesk
