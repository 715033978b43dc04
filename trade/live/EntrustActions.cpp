/*
 * Puts the commands on open entrusts into the Undeal table's context menu and turns them into desk
 * requests. bind makes the actions once per Undeal view and ties their shortcuts and enabled state
 * to the venue, and the kill switch to the desk's halt. Before bind every action pointer is null,
 * which retranslate and the event filter allow for. The handlers read the selection into entrust
 * keys, ask the desk for each, and report on the shared check line; Delete in the table reaches
 * the cancel action through the event filter.
 */
#include "trade/live/EntrustActions.h"

#include "desk/engine/Desk.h"
#include "platform/grid/Grid.h"
#include "platform/kernel/Guard.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/CheckLine.h"
#include "trade/live/LiveViews.h"
#include "trade/live/OrderPanelBinding.h"

#include <QAction>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QSet>
#include <QTableView>

#include <algorithm>
#include <tuple>

using namespace Qt::StringLiterals;

namespace pbdesk {

namespace {

bool isDeleteKey(const QEvent *event)
{
    // The cast to a key event is made only after the type says KeyPress.
    return event->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(event)->key() == Qt::Key_Delete;
}

} // namespace

EntrustActions::EntrustActions(desk::Desk *desk, CheckLine *line, const OrderPanelBinding *orderPanel, QObject *parent)
    : QObject(parent)
    , m_desk(desk)
    , m_line(line)
    , m_orderPanel(orderPanel)
{
}

EntrustActions::~EntrustActions() = default;

void EntrustActions::bind(const LiveViews &views)
{
    TfrmFutureSingleTradeUndeal *undeal = views.undeal;
    // Nothing is made without a desk or an Undeal view, or for the view already bound; a new
    // Undeal view gets a fresh set of actions.
    if (!m_desk || !undeal || m_undeal == undeal)
        return;
    m_undeal = undeal;
    QTableView *table = undeal->grdMain->tableView();
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_undealTable = table;
    table->installEventFilter(this);
    // Each row binds an action member by reference, so the loop's assignment fills that member.
    const struct {
        QAction *&action;
        const char16_t *name;
        void (EntrustActions::*handler)();
        const char16_t *keys; // anywhere in the workspace
        bool needsVenue;      // what it asks would go nowhere while the venue is away
    } commands[] = {
        {actCancelEntrust, u"actCancelEntrust", &EntrustActions::actCancelEntrustExecute, nullptr, true},
        {actQueryEntrust, u"actQueryEntrust", &EntrustActions::actQueryEntrustExecute, nullptr, true},
        {actCancelAll, u"actCancelAll", &EntrustActions::actCancelAllExecute, u"Ctrl+Shift+Del", true},
        {actCancelInstrument, u"actCancelInstrument", &EntrustActions::actCancelInstrumentExecute, nullptr, true},
        {actKillSwitch, u"actKillSwitch", &EntrustActions::actKillSwitchExecute, u"Ctrl+Shift+K", false},
    };
    for (const auto &[action, name, handler, keys, needsVenue] : commands) {
        action = new QAction(table);
        action->setObjectName(QString::fromUtf16(name));
        table->addAction(action);
        pb::bindHandler(action, &QAction::triggered, this, handler);
        if (keys) {
            action->setShortcut(QKeySequence(QString::fromUtf16(keys)));
            // Window context: the shortcut works with focus anywhere in the table's window, not
            // only in the table.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (!needsVenue)
            continue;
        // Enabled from the venue's state now, then kept in step by runningChanged; with no venue
        // at bind time nothing here turns these on.
        action->setEnabled(venueReady());
        if (desk::Venue *venue = m_desk->venue())
            connect(venue, &desk::Venue::runningChanged, action, &QAction::setEnabled);
    }
    // Triggering toggles the check first, the handler passes it to the desk, and haltedChanged
    // brings the check back in line with the desk's state.
    actKillSwitch->setCheckable(true);
    actKillSwitch->setChecked(m_desk->isHalted());
    connect(m_desk, &desk::Desk::haltedChanged, actKillSwitch, &QAction::setChecked);
    retranslate();
}

QList<desk::EntrustKey> EntrustActions::selectedOpenEntrusts() const
{
    if (!m_desk || !m_undeal)
        return {};
    QTableView *table = m_undeal->grdMain->tableView();
    const QAbstractItemModel *model = table->model();
    // Another seat's entrusts are listed too: a serial is that seat's.
    int serialColumn = -1, seatColumn = -1;
    // Columns are found by field name, and a column's place in the grid view is used as its model
    // column.
    const QList<pb::GridColumn *> columns = m_undeal->gvMain->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns.at(c)->fieldName() == u"L_ENTRUST_SERIAL_NO"_s)
            serialColumn = c;
        else if (columns.at(c)->fieldName() == u"L_OPERATOR_NO"_s)
            seatColumn = c;
    }
    if (!model || serialColumn < 0)
        return {};
    // A set, since the selection lists each selected cell: a row with five cells selected counts
    // once.
    QSet<int> rows;
    if (table->selectionModel())
        for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
            rows.insert(index.row());
    if (rows.isEmpty() && table->currentIndex().isValid())
        rows.insert(table->currentIndex().row());
    const QString ownSeat = m_desk->entrusts()->seat();
    QList<desk::EntrustKey> keys;
    for (int row : std::as_const(rows)) {
        // The own seat's entrusts carry an empty seat; without a seat column every key has one.
        const QString seat = seatColumn < 0 ? QString() : model->index(row, seatColumn).data().toString();
        keys.append({model->index(row, serialColumn).data().toLongLong(), seat == ownSeat ? QString() : seat});
    }
    // Sorted by seat, then serial, since set order is unspecified: own 12, seat B 7 and own 3 come
    // out as own 3, own 12, B 7.
    std::sort(keys.begin(), keys.end(), [](const desk::EntrustKey &a, const desk::EntrustKey &b) {
        return std::tie(a.seat, a.serial) < std::tie(b.seat, b.serial);
    });
    return keys;
}

void EntrustActions::actCancelEntrustExecute()
{
    // Every entrust is read first: a cancel takes its row out of the list.
    for (const desk::EntrustKey &key : selectedOpenEntrusts())
        m_desk->cancel(key);
}

void EntrustActions::actCancelAllExecute()
{
    // cancelAll gives the serials it asked to cancel; their count picks the plural form.
    const QList<qint64> asked = m_desk->cancelAll();
    m_line->show(tr("Asked to cancel %n open entrust(s)", nullptr, int(asked.size())), false);
}

void EntrustActions::actCancelInstrumentExecute()
{
    // The ticket's instrument, unless the first selected entrust (the lowest own serial when one
    // is selected) is in the entrust store.
    QString interCode = m_orderPanel->ticketOrder().interCode;
    if (const QList<desk::EntrustKey> selected = selectedOpenEntrusts(); !selected.isEmpty())
        if (const desk::EntrustRecord *e = m_desk->entrusts()->find(selected.constFirst()))
            interCode = e->interCode;
    // With no instrument from either, nothing is asked and nothing shown.
    if (interCode.isEmpty())
        return;
    const QList<qint64> asked = m_desk->cancelAll(interCode);
    m_line->show(tr("Asked to cancel %n open entrust(s) of %1", nullptr, int(asked.size())).arg(interCode), false);
}

void EntrustActions::actKillSwitchExecute()
{
    // The ticket's check follows the desk's halt.
    m_desk->setHalted(actKillSwitch->isChecked());
}

void EntrustActions::actQueryEntrustExecute()
{
    QStringList asked, notAsked;
    for (const desk::EntrustKey &key : selectedOpenEntrusts())
        (m_desk->query(key) ? asked : notAsked) << QString::number(key.serial);
    // Any entrust not asked wins the line, in red; with nothing selected the line is left as it
    // was.
    if (!notAsked.isEmpty())
        m_line->show(tr("The venue cannot be asked about entrust %1 now").arg(notAsked.join(u", "_s)), true);
    else if (!asked.isEmpty())
        m_line->show(tr("Asked the venue where entrust %1 stands").arg(asked.join(u", "_s)), false);
}

bool EntrustActions::venueReady() const
{
    return m_desk && m_desk->venue() && m_desk->venue()->isRunning();
}

bool EntrustActions::eventFilter(QObject *watched, QEvent *event)
{
    // The watched table is compared by address only: events come here while
    // it is being destroyed too.
    if (isDeleteKey(event) && watched == m_undealTable && actCancelEntrust) {
        // The action runs the same handler as the menu, and returning true keeps Delete from the
        // table itself.
        actCancelEntrust->trigger();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void EntrustActions::retranslate()
{
    // Each action is checked, since this may run before bind.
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
}

} // namespace pbdesk
