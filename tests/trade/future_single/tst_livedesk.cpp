// The single-trade workspace bound to a live desk on the simulated venue: the
// ticket sends by Enter and by its Send button, the check line shows why the
// desk would refuse the order before anything is sent and, after, whatever
// the desk answered (tst_submit proves the answers on the desk itself),
// Undeal cancels, the ladder follows the ticket's instrument, every grid shows
// its store, and the PB status bar names the venue. Without a desk the
// workspace binds nothing.

#include "desksupport.h"
#include "filesizecap.h"
#include "formsupport.h"

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "desk/engine/Desk.h"
#include "desk/journal/JournalPlace.h"
#include "desk/model/EntrustFields.h"
#include "desk/books/FieldCaptions.h"
#include "desk/journal/Journal.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/docking/DockPanel.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/models/CoalescingProxyModel.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/Ribbon.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/EntrustActions.h"
#include "trade/live/LiveBinder.h"
#include "trade/live/OrderPanelBinding.h"
#include "trade/live/StoreGrids.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Workspace = TfrmFutureSingleTradeMain;

constexpr quint32 Seed = 7;

// Field values written into the ticket record, as its editors would.
using TicketValues = QList<QPair<QString, QString>>;

// The rows a grid shows now.
int shownRows(pb::Grid *grid)
{
    return grid->tableView()->model() ? grid->tableView()->model()->rowCount() : 0;
}

// The value a grid shows in row for the column bound to field; empty if none.
QString shownValue(pb::Grid *grid, int row, const QString &field)
{
    const QList<pb::GridColumn *> columns = grid->activeView()->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c)->fieldName() == field)
            return grid->tableView()->model()->index(row, c).data().toString();
    return {};
}

QString entrustValue(const desk::Desk *core, int row, const QString &field)
{
    return core->entrusts()->record(row).value(desk::entrustFieldColumn(field)).toString();
}

// How the operator answers the next question the program asks (a real box):
// no, clicked on its No button once it is up; its text goes to asked.
void answerTheNextQuestionNo(QString *asked)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, asked] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        *asked = box->text();
        box->button(QMessageBox::No)->click();
        poll->deleteLater();
    });
    poll->start();
}

} // namespace

// What the operator's send meets: an order the desk takes, one it refuses,
// one it asks about first (the operator saying no, or yes), and a disk that
// cannot take it.
enum class SendCase { Sound, Refused, AskedAndDeclined, AskedAndConfirmed, NotWritten };

class tst_LiveDesk : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    std::unique_ptr<QTemporaryDir> journalFolder;
    std::unique_ptr<desk::Journal> journal; // outlives the desk
    std::unique_ptr<desk::SimVenue> venue;
    std::unique_ptr<desk::Desk> core;
    std::unique_ptr<Workspace> workspace;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::optional<FileSizeCap> cap;

    // The simulated venue with a fixed seed, its quotes published once and
    // moved only when a test says so, and the desk on it, writing its day to
    // a journal when it is given one.
    void startDesk(bool withJournal = false)
    {
        const desk::ReferenceData reference = desk::sample::reference();
        venue = std::make_unique<desk::SimVenue>(reference, Seed);
        venue->setQuoteRate(0);
        core = std::make_unique<desk::Desk>(reference, venue.get());
        if (withJournal) {
            journalFolder = std::make_unique<QTemporaryDir>();
            QVERIFY(journalFolder->isValid());
            journal = std::make_unique<desk::Journal>();
            QVERIFY(desk::openJournal(*journal, journalFolder->filePath(u"day.journal"_s)));
            core->attachJournal(journal.get());
        }
        venue->start();
    }

    // The workspace on a window of its own at its design size, shown, its
    // views made and bound to the desk, if any.
    void openWorkspace()
    {
        workspace.reset(pb::create<Workspace>(nullptr, core.get()));
        workspace->resize(1362, 741);
        workspace->show();
        QVERIFY(QTest::qWaitForWindowExposed(workspace.get()));
        QVERIFY(frmFutureSingleTradeOrderInputGrid);
    }

    pbdesk::LiveBinder *binder() const { return workspace->liveBinder; }
    pbdesk::OrderPanelBinding *orderPanel() const { return binder() ? binder()->orderPanel() : nullptr; }
    pbdesk::EntrustActions *entrustActions() const { return binder() ? binder()->entrustActions() : nullptr; }
    pbdesk::StoreGrids *storeGrids() const { return binder() ? binder()->storeGrids() : nullptr; }
    TfrmFutureSingleTradeOrderInputGrid *ticket() const { return frmFutureSingleTradeOrderInputGrid; }

    // Fills the ticket in, value by value, as its editors write the record.
    void fillTicket(const TicketValues &values)
    {
        for (const auto &[field, value] : values)
            ticket()->mdMain->setValue(0, field, value);
    }

    // A buy-open order that works without dealing: a limit at the day's
    // lower limit, below every offer.
    TicketValues restingBuy() const
    {
        const desk::Quote quote = venue->quote(u"000001SZ"_s);
        return {{u"MM"_s, u"Buy"_s},
                {u"KP"_s, u"Open"_s},
                {u"PriceType"_s, u"2"_s},
                {u"Price"_s, desk::centsText(quote.limitDown)}};
    }

    void watch(QAbstractItemModel *model)
    {
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override { dialogs = std::make_unique<DialogRecorder>(); }
    void cleanupTest() override
    {
        cap.reset();
        testers.clear();
        workspace.reset();
        pbdesk::destroyStartupForms();
        core.reset();
        venue.reset();
        journal.reset();
        journalFolder.reset();
        const QStringList reported = dialogs ? dialogs->texts() : QStringList();
        dialogs.reset();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void sendMakesAnEntrust_data();
    void sendMakesAnEntrust();
    void enterClosesAnEditFirst();
    void theCheckLineShowsTheAnswer_data();
    void theCheckLineShowsTheAnswer();
    void theCheckLineSaysWhyBeforeSending_data();
    void theCheckLineSaysWhyBeforeSending();
    void checkFollowsTheBook();
    void theCommandsWaitForTheVenue();
    void aJournalThatCannotBeOpenedIsTold();
    void cancelFromUndeal_data();
    void cancelFromUndeal();
    void cancelAllAndTheKillSwitch();
    void closingWithEntrustsWorkingAsks();
    void ladderFollowsTheTicketsInstrument();
    void storeGridsShowTheirStores();
    void statusBarNamesTheVenue();
    void withoutVenueNothingIsBound();
};

void tst_LiveDesk::sendMakesAnEntrust_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter in the ticket") << true;
    QTest::newRow("Send button") << false;
}

void tst_LiveDesk::sendMakesAnEntrust()
{
    // The keys and the button reach the desk; the grids show what it made.
    QFETCH(bool, byEnter);
    startDesk();
    openWorkspace();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    pbdesk::StoreGrids *grids = storeGrids();
    QVERIFY(panel && panel->btnSend && grids && grids->frmEntrust);
    watch(grids->openEntrusts);
    watch(grids->frmEntrust->gvMain->model());

    // The Send button sits in the order panel, right of the ticket, in view.
    TfrmFutureSingleTradeOrder *order = frmFutureSingleTradeOrder;
    QVERIFY(panel->btnSend->isVisible());
    const QRect button(panel->btnSend->mapTo(order, QPoint(0, 0)), panel->btnSend->size());
    QVERIFY2(order->rect().contains(button),
             qPrintable(u"%1,%2 %3x%4"_s.arg(button.x()).arg(button.y()).arg(button.width()).arg(button.height())));
    QVERIFY(button.left() >= ticket()->mapTo(order, QPoint(ticket()->width(), 0)).x());

    // The ticket's default order with a direction and open/close chosen: 10
    // of 000001SZ at the opposite best, which the book deals at once.
    fillTicket({{u"MM"_s, u"Buy"_s}, {u"KP"_s, u"Open"_s}});
    QCOMPARE(panel->lblOrderCheck->text(), QString());
    if (byEnter) {
        ticket()->grdMain->setFocus();
        QTest::keyClick(ticket()->grdMain, Qt::Key_Return);
    } else {
        QTest::mouseClick(panel->btnSend, Qt::LeftButton);
    }

    QCOMPARE(core->entrusts()->rowCount(), 1);
    QCOMPARE(entrustValue(core.get(), 0, u"VC_INTER_CODE"_s), u"000001SZ"_s);
    QCOMPARE(entrustValue(core.get(), 0, u"L_ENTRUST_AMOUNT"_s), u"10"_s);
    QCOMPARE(entrustValue(core.get(), 0, u"C_ENTRUST_DIRECTION"_s), desk::codeText(desk::Direction::Buy));
    QVERIFY2(panel->lblOrderCheck->text().contains(entrustValue(core.get(), 0, u"L_ENTRUST_SERIAL_NO"_s)),
             qPrintable(panel->lblOrderCheck->text()));
    QVERIFY(!panel->lblOrderCheck->property("problem").toBool());

    // The Entrust grid shows the row as the store has it.
    pb::Grid *entrustGrid = grids->frmEntrust->grdMain;
    QCOMPARE(shownRows(entrustGrid), 1);
    for (const QString &field :
         {u"L_ENTRUST_SERIAL_NO"_s, u"VC_INTER_CODE"_s, u"C_ENTRUST_STATUS"_s, u"L_BUSIN_AMOUNT"_s})
        QCOMPARE(shownValue(entrustGrid, 0, field), entrustValue(core.get(), 0, field));

    // Dealt at once: Deal, Position and Fund follow their stores.
    QVERIFY(core->deals()->rowCount() > 0);
    QCOMPARE(shownRows(frmFutureSingleTradeDeal->grdMain), core->deals()->rowCount());
    QCOMPARE(shownRows(frmFutureSingleTradePosition->grdMain), core->positions()->rowCount());
    QCOMPARE(shownValue(frmFutureSingleTradePosition->grdMain, 0, u"InterCode"_s), u"000001SZ"_s);
    QCOMPARE(shownRows(frmFutureSingleTradeUndeal->grdMain), desk::isFinal(core->entrusts()->record(0).status) ? 0 : 1);

    // For looking at: the workspace after the send, into PBDESK_SHOTS if set.
    if (const QString dir = qEnvironmentVariable("PBDESK_SHOTS"); !dir.isEmpty() && !byEnter)
        QVERIFY(workspace->grab().save(dir + u"/live_workspace.png"_s));
}

void tst_LiveDesk::enterClosesAnEditFirst()
{
    // The operator types an amount and presses Enter: the first Enter
    // closes the edit, the second sends the order with that amount.
    startDesk();
    openWorkspace();
    workspace->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(workspace.get()));
    fillTicket({{u"MM"_s, u"Buy"_s}, {u"KP"_s, u"Open"_s}});
    pb::VerticalGrid *grid = ticket()->grdMain;
    grid->setFocus();
    grid->setFocusedCell(ticket()->erAmount, 0);
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    press(Qt::Key_F2);
    QVERIFY(grid->activeEditor());
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_2);
    press(Qt::Key_0);
    press(Qt::Key_Return);
    QVERIFY(!grid->activeEditor());
    QCOMPARE(ticket()->mdMain->value(0, u"Amount"_s), u"20"_s);
    QCOMPARE(core->entrusts()->rowCount(), 0);
    press(Qt::Key_Return);
    QCOMPARE(core->entrusts()->rowCount(), 1);
    QCOMPARE(entrustValue(core.get(), 0, u"L_ENTRUST_AMOUNT"_s), u"20"_s);
}

void tst_LiveDesk::theCheckLineShowsTheAnswer_data()
{
    QTest::addColumn<SendCase>("sendCase");
    QTest::addColumn<desk::SendResult::Outcome>("outcome");
    using Outcome = desk::SendResult::Outcome;
    QTest::newRow("sent") << SendCase::Sound << Outcome::Sent;
    QTest::newRow("refused") << SendCase::Refused << Outcome::Refused;
    QTest::newRow("asked, and the operator says no") << SendCase::AskedAndDeclined << Outcome::AskFirst;
    QTest::newRow("asked, and the operator says yes") << SendCase::AskedAndConfirmed << Outcome::Sent;
    QTest::newRow("not written") << SendCase::NotWritten << Outcome::NotWritten;
}

void tst_LiveDesk::theCheckLineShowsTheAnswer()
{
    // The Send button's handler submits the ticket's order and shows what
    // the desk answered, whatever it was.
    QFETCH(SendCase, sendCase);
    QFETCH(desk::SendResult::Outcome, outcome);
#ifndef Q_OS_LINUX
    if (sendCase == SendCase::NotWritten)
        QSKIP("the file size cap that makes the write fail is Linux's");
#endif
    startDesk(sendCase == SendCase::NotWritten);
    const bool asks = sendCase == SendCase::AskedAndDeclined || sendCase == SendCase::AskedAndConfirmed;
    if (asks) {
        desk::RiskLimits limits;
        limits.fatFingerPercent = 5;
        core->setRiskLimits(limits);
    }
    openWorkspace();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    QVERIFY(panel && panel->lblOrderCheck);
    fillTicket(restingBuy()); // the lower limit: 10 % below the last price
    if (sendCase == SendCase::Refused)
        fillTicket({{u"MM"_s, u"W"_s}});
    const desk::Order order = panel->ticketOrder();
    const int before = core->entrusts()->rowCount();

    QString asked;
    if (sendCase == SendCase::AskedAndDeclined) {
        dialogs.reset(); // a real box, answered no
        answerTheNextQuestionNo(&asked);
    }
    if (sendCase == SendCase::NotWritten) {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^journal: cannot write the journal "_s));
        cap.emplace(1);
        QVERIFY(cap->isCapped());
    }
    panel->btnSendClick();
    cap.reset();
    if (!dialogs)
        dialogs = std::make_unique<DialogRecorder>();

    // What the desk answered: the newest entrust, once sent; else the
    // answer it gives again, nothing having changed; the journal's problem
    // when it could not write.
    desk::SendResult answer;
    if (outcome == desk::SendResult::Outcome::Sent) {
        QCOMPARE(core->entrusts()->rowCount(), before + 1);
        answer = {outcome, lastOwnSerial(*core), {}};
    } else {
        QCOMPARE(core->entrusts()->rowCount(), before);
        answer = sendCase == SendCase::NotWritten ? desk::SendResult{outcome, 0, core->journalProblem()}
                                                  : core->submit(order);
        QVERIFY(!answer.text.isEmpty());
    }
    QCOMPARE(answer.outcome, outcome);
    QCOMPARE(panel->lblOrderCheck->text(), outcome == desk::SendResult::Outcome::Sent
                                               ? u"Sent as entrust %1."_s.arg(answer.serial)
                                               : u"Not sent: %1"_s.arg(answer.text));
    QCOMPARE(panel->lblOrderCheck->property("problem").toBool(), outcome != desk::SendResult::Outcome::Sent);

    // The question was the desk's, asked once, whatever the answer.
    if (sendCase == SendCase::AskedAndDeclined)
        QCOMPARE(asked, answer.text.at(0).toUpper() + answer.text.mid(1));
    if (sendCase == SendCase::AskedAndConfirmed) {
        QCOMPARE(dialogs->dialogs.size(), 1);
        QCOMPARE(dialogs->dialogs.first().first, pb::DialogKind::Question);
        QCOMPARE(dialogs->dialogs.first().second,
                 core->confirmation(order).at(0).toUpper() + core->confirmation(order).mid(1));
        dialogs->dialogs.clear();
    }
}

void tst_LiveDesk::theCheckLineSaysWhyBeforeSending_data()
{
    QTest::addColumn<TicketValues>("values");
    const TicketValues chosen = {{u"MM"_s, u"Buy"_s}, {u"KP"_s, u"Open"_s}};
    QTest::newRow("no direction (the initial W)") << TicketValues{{u"KP"_s, u"Open"_s}};
    QTest::newRow("no open or close") << TicketValues{{u"MM"_s, u"Sale"_s}};
    QTest::newRow("amount above the maximum") << chosen + TicketValues{{u"Amount"_s, u"150"_s}};
    QTest::newRow("amount 0") << chosen + TicketValues{{u"Amount"_s, u"0"_s}};
    QTest::newRow("amount not whole") << chosen + TicketValues{{u"Amount"_s, u"1.5"_s}};
    QTest::newRow("limit price 0") << chosen + TicketValues{{u"PriceType"_s, u"2"_s}, {u"Price"_s, u"0"_s}};
    QTest::newRow("asset unit of another product") << chosen + TicketValues{{u"AssetId"_s, u"1004"_s}};
    QTest::newRow("unknown instrument") << chosen + TicketValues{{u"InterCode"_s, u"NOSUCH"_s}};
    QTest::newRow("closing what is not held") << TicketValues{{u"MM"_s, u"Sale"_s}, {u"KP"_s, u"Close"_s}};
}

void tst_LiveDesk::theCheckLineSaysWhyBeforeSending()
{
    QFETCH(TicketValues, values);
    startDesk();
    openWorkspace();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    QVERIFY(panel && panel->lblOrderCheck);
    fillTicket(values);

    // The reason shows beside the ticket before anything is sent.
    const QString problem = core->check(panel->ticketOrder());
    QVERIFY(!problem.isEmpty());
    QVERIFY2(panel->lblOrderCheck->text().contains(problem), qPrintable(panel->lblOrderCheck->text()));
    QVERIFY(panel->lblOrderCheck->property("problem").toBool());
    QCOMPARE(core->entrusts()->rowCount(), 0);
}

void tst_LiveDesk::theCommandsWaitForTheVenue()
{
    // A venue that stops (a dropped connection) turns the send and cancel
    // actions off and says why; Delete cancels nothing until it is back.
    startDesk();
    openWorkspace();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    pbdesk::EntrustActions *actions = entrustActions();
    fillTicket(restingBuy());
    QVERIFY(panel->btnSend->isEnabled());
    QVERIFY(core->send(panel->ticketOrder()) > 0);
    QCOMPARE(core->entrusts()->rowCount(), 1);
    venue->stop();
    QVERIFY(!panel->btnSend->isEnabled());
    QVERIFY(!actions->actCancelEntrust->isEnabled());
    QVERIFY(!actions->actQueryEntrust->isEnabled());
    QVERIFY(panel->lblOrderCheck->property("problem").toBool());
    QVERIFY2(panel->lblOrderCheck->text().contains(u"not connected"_s), qPrintable(panel->lblOrderCheck->text()));
    QTableView *undeal = frmFutureSingleTradeUndeal->grdMain->tableView();
    undeal->setFocus();
    undeal->setCurrentIndex(undeal->model()->index(0, 0));
    QTest::keyClick(undeal, Qt::Key_Delete);
    actions->actCancelEntrust->trigger();
    QCOMPARE(venue->openOrderCount(), 1);
    QCOMPARE(core->entrusts()->record(0).status, desk::EntrustStatus::Reported);

    venue->start();
    QVERIFY(panel->btnSend->isEnabled());
    QVERIFY(actions->actCancelEntrust->isEnabled());
    QVERIFY(actions->actQueryEntrust->isEnabled());
    QCOMPARE(panel->lblOrderCheck->text(), QString());
}

void tst_LiveDesk::aJournalThatCannotBeOpenedIsTold()
{
    // A journal that cannot be made (its folder runs through a file): the
    // ticket's check line and the status bar say why nothing can be sent.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"file"_s));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a folder") > 0);
    file.close();
    journal = std::make_unique<desk::Journal>();
    QVERIFY(!desk::openJournal(*journal, dir.filePath(u"file/day.journal"_s)));
    startDesk();
    core->attachJournal(journal.get());
    pbdesk::createStartupForms(core.get());
    frmPb->show();
    openWorkspace();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    fillTicket(restingBuy());
    QVERIFY(panel->lblOrderCheck->property("problem").toBool());
    QVERIFY2(panel->lblOrderCheck->text().contains(u"cannot create the journal's folder"_s),
             qPrintable(panel->lblOrderCheck->text()));
    QVERIFY2(frmPb->rsbMain->permanentText().contains(u"nothing can be sent"_s),
             qPrintable(frmPb->rsbMain->permanentText()));
}

void tst_LiveDesk::checkFollowsTheBook()
{
    // Closing what is not held would be refused; once a buy has dealt the
    // position, the same ticket would go, though nothing on it changed.
    startDesk();
    openWorkspace();
    pbdesk::OrderPanelBinding *live = orderPanel();
    fillTicket({{u"MM"_s, u"Sale"_s}, {u"KP"_s, u"Close"_s}});
    QVERIFY(live->lblOrderCheck->property("problem").toBool());
    desk::Order buy = live->ticketOrder();
    buy.direction = desk::Direction::Buy;
    buy.openClose = desk::OpenClose::Open;
    core->send(buy);
    QCOMPARE(core->entrusts()->record(0).status, desk::EntrustStatus::Dealt);
    // Within a frame: the books move far more often than a screen shows.
    QTRY_VERIFY(!live->lblOrderCheck->property("problem").toBool());
    QCOMPARE(live->lblOrderCheck->text(), QString());
}

void tst_LiveDesk::cancelFromUndeal_data()
{
    QTest::addColumn<bool>("byDelete");
    QTest::newRow("Delete key") << true;
    QTest::newRow("context menu") << false;
}

void tst_LiveDesk::cancelFromUndeal()
{
    QFETCH(bool, byDelete);
    startDesk();
    openWorkspace();
    pbdesk::EntrustActions *live = entrustActions();
    QVERIFY(live && live->actCancelEntrust);
    watch(storeGrids()->openEntrusts);
    watch(frmFutureSingleTradeUndeal->gvMain->model());

    // Two resting orders; the second is cancelled, the first keeps working.
    fillTicket(restingBuy());
    orderPanel()->btnSendClick();
    orderPanel()->btnSendClick();
    QCOMPARE(core->entrusts()->rowCount(), 2);
    pb::Grid *undeal = frmFutureSingleTradeUndeal->grdMain;
    QCOMPARE(shownRows(undeal), 2);
    const QString second = entrustValue(core.get(), 1, u"L_ENTRUST_SERIAL_NO"_s);
    QCOMPARE(shownValue(undeal, 1, u"L_ENTRUST_SERIAL_NO"_s), second);

    QTableView *table = undeal->tableView();
    table->setFocus();
    table->setCurrentIndex(table->model()->index(1, 0));
    if (byDelete) {
        QTest::keyClick(table, Qt::Key_Delete);
    } else {
        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(table->actions().contains(live->actCancelEntrust));
        live->actCancelEntrust->trigger();
    }

    QCOMPARE(core->entrusts()->record(1).status, desk::EntrustStatus::Cancelled);
    QCOMPARE(core->entrusts()->record(0).status, desk::EntrustStatus::Reported);
    QCOMPARE(shownRows(undeal), 1);
    QCOMPARE(shownValue(undeal, 0, u"L_ENTRUST_SERIAL_NO"_s), entrustValue(core.get(), 0, u"L_ENTRUST_SERIAL_NO"_s));
    // Entrust keeps both, the cancelled one with its status.
    QCOMPARE(shownRows(storeGrids()->frmEntrust->grdMain), 2);
    QCOMPARE(shownValue(storeGrids()->frmEntrust->grdMain, 1, u"C_ENTRUST_STATUS"_s),
             desk::codeText(desk::EntrustStatus::Cancelled));
}

void tst_LiveDesk::cancelAllAndTheKillSwitch()
{
    // Undeal's menu cancels everything, or an instrument's; the kill switch
    // cancels all and stops the ticket until it is released.
    startDesk();
    openWorkspace();
    pbdesk::EntrustActions *live = entrustActions();
    pbdesk::OrderPanelBinding *panel = orderPanel();
    QTableView *table = frmFutureSingleTradeUndeal->grdMain->tableView();
    for (QAction *action : {live->actCancelAll, live->actCancelInstrument, live->actKillSwitch})
        QVERIFY(action && table->actions().contains(action));
    QCOMPARE(live->actCancelAll->shortcut(), QKeySequence(u"Ctrl+Shift+Del"_s));
    fillTicket(restingBuy());
    for (int i = 0; i < 3; ++i)
        panel->btnSendClick();
    QCOMPARE(core->openCount(), 3);
    table->setCurrentIndex(table->model()->index(0, 0));
    live->actCancelInstrument->trigger();
    QCOMPARE(core->openCount(), 0);
    QVERIFY2(panel->lblOrderCheck->text().contains(u"000001SZ"_s), qPrintable(panel->lblOrderCheck->text()));

    panel->btnSendClick();
    panel->btnSendClick();
    live->actCancelAll->trigger();
    QCOMPARE(core->openCount(), 0);

    panel->btnSendClick();
    QCOMPARE(core->openCount(), 1);
    live->actKillSwitch->trigger();
    QVERIFY(live->actKillSwitch->isChecked());
    QVERIFY(core->isHalted());
    QCOMPARE(core->openCount(), 0);
    const int entrusts = core->entrusts()->rowCount();
    panel->btnSendClick();
    QCOMPARE(core->entrusts()->rowCount(), entrusts);
    QVERIFY2(panel->lblOrderCheck->text().contains(u"kill switch"_s), qPrintable(panel->lblOrderCheck->text()));
    live->actKillSwitch->trigger();
    QVERIFY(!core->isHalted());
    panel->btnSendClick();
    QCOMPARE(core->entrusts()->rowCount(), entrusts + 1);
}

void tst_LiveDesk::closingWithEntrustsWorkingAsks()
{
    // Closing pbdesk with orders still working at the venue asks first.
    startDesk();
    pbdesk::createStartupForms(core.get());
    openWorkspace();
    fillTicket(restingBuy());
    QVERIFY(core->send(orderPanel()->ticketOrder()) > 0);
    QCOMPARE(core->openCount(), 1);
    frmMain->show();
    QVERIFY(frmMain->close());
    QCOMPARE(dialogs->dialogs.size(), 1);
    QCOMPARE(dialogs->dialogs.first().first, pb::DialogKind::Question);
    QVERIFY2(dialogs->dialogs.first().second.contains(u"still open"_s), qPrintable(dialogs->dialogs.first().second));
    dialogs->dialogs.clear();
}

void tst_LiveDesk::ladderFollowsTheTicketsInstrument()
{
    startDesk();
    openWorkspace();
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    const auto shows = [&](const QString &interCode) {
        const desk::Quote quote = venue->quote(interCode);
        return ladder->mdMain->value(0, u"Sale1"_s) == desk::centsText(quote.sell[0].price)
               && ladder->mdMain->value(1, u"Sale1"_s) == QString::number(quote.sell[0].volume)
               && ladder->mdMain->value(0, u"Buy1"_s) == desk::centsText(quote.buy[0].price)
               && ladder->mdMain->value(0, u"LimitUp"_s) == desk::centsText(quote.limitUp)
               && ladder->mdMain->value(0, u"LimitDown"_s) == desk::centsText(quote.limitDown);
    };
    QVERIFY(shows(u"000001SZ"_s));
    QVERIFY(venue->quote(u"000001SZ"_s).sell[0].price != venue->quote(u"IC1609ZJ"_s).sell[0].price);

    // Another instrument on the ticket: the ladder shows it at once.
    fillTicket({{u"InterCode"_s, u"IC1609ZJ"_s}});
    QVERIFY(shows(u"IC1609ZJ"_s));

    // The market moves: the ladder follows within a frame.
    const QString before = ladder->mdMain->value(0, u"Last"_s);
    for (int i = 0; i < 200 && venue->quote(u"IC1609ZJ"_s).last == 0; ++i)
        venue->advance();
    const int instruments = int(desk::sample::reference().instruments.size());
    for (int round = 0; round < 20 && desk::centsText(venue->quote(u"IC1609ZJ"_s).last) == before; ++round)
        venue->advance(instruments);
    QVERIFY(desk::centsText(venue->quote(u"IC1609ZJ"_s).last) != before);
    QTRY_VERIFY(shows(u"IC1609ZJ"_s));

    // A price cell hands its price to the ticket; a volume cell hands nothing.
    const QString sale1 = ladder->mdMain->value(0, u"Sale1"_s);
    QSignalSpy clicks(ladder, &TfrmCommonHq::priceClicked);
    ladder->grdMainCellClick(ladder->erMainSale1, 0, 1);
    QCOMPARE(clicks.size(), 0);
    ladder->grdMainCellClick(ladder->erMainSale1, 0, 0);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), sale1);
}

void tst_LiveDesk::storeGridsShowTheirStores()
{
    startDesk();
    openWorkspace();
    pbdesk::StoreGrids *live = storeGrids();
    QVERIFY(live && live->gvFund && live->gvHq);
    const struct {
        pb::Grid *grid;
        QAbstractItemModel *store;
        desk::FieldSet fields;
    } grids[] = {
        {frmFutureSingleTradeFund->grdMain, core->funds(), desk::FieldSet::Fund},
        {frmFutureSingleTradeHqMain->grdMain, core->quotes(), desk::FieldSet::Quote},
        {frmFutureSingleTradePosition->grdMain, core->positions(), desk::FieldSet::Position},
        {frmFutureSingleTradeUndeal->grdMain, live->openEntrusts, desk::FieldSet::Entrust},
        {frmFutureSingleTradeDeal->grdMain, core->deals(), desk::FieldSet::Entrust},
        {live->frmEntrust->grdMain, core->entrusts(), desk::FieldSet::Entrust},
    };
    for (const auto &entry : grids) {
        const QString name = entry.grid->parent()->objectName();
        pb::GridTableView *view = entry.grid->activeView();
        QVERIFY2(view, qPrintable(name));
        // Bound to the store, through a proxy that gathers its value changes.
        QAbstractItemModel *bound = static_cast<pb::GridDBTableView *>(view)->dataModel();
        if (auto *proxy = qobject_cast<pb::CoalescingProxyModel *>(bound))
            bound = proxy->sourceModel();
        QCOMPARE(bound, entry.store);
        QCOMPARE(shownRows(entry.grid), entry.store->rowCount());
        // Every header of the store is a column of the grid, found by its
        // field in the header of the grid's model, headed on screen by the
        // field's caption, with the field in the tooltip.
        const QAbstractItemModel *shown = entry.grid->tableView()->model();
        const auto *header = qobject_cast<pb::GridHeaderView *>(entry.grid->tableView()->horizontalHeader());
        QVERIFY2(header, qPrintable(name));
        QStringList shownFields;
        for (int c = 0; c < shown->columnCount(); ++c)
            shownFields << shown->headerData(c, Qt::Horizontal).toString();
        for (int c = 0; c < entry.store->columnCount(); ++c) {
            const QString field = entry.store->headerData(c, Qt::Horizontal).toString();
            const int at = int(shownFields.indexOf(field));
            QVERIFY2(at >= 0, qPrintable(name + u": "_s + field));
            QCOMPARE(view->column(at)->fieldName(), field);
            QCOMPARE(header->sectionText(at), desk::fieldCaption(entry.fields, field));
            QCOMPARE(shown->headerData(at, Qt::Horizontal, Qt::ToolTipRole).toString(),
                     header->sectionText(at) == field ? QString() : field);
        }
    }
    QCOMPARE(shownValue(frmFutureSingleTradeFund->grdMain, 0, u"AssetId"_s), core->funds()->funds().at(0).assetId);
    // Prices and money to the cent.
    QCOMPARE(shownValue(frmFutureSingleTradeHqMain->grdMain, 0, u"LimitUp"_s),
             desk::centsText(venue->quote(core->quotes()->index(0, 0).data().toString()).limitUp));
    QCOMPARE(shownValue(frmFutureSingleTradeFund->grdMain, 0, u"Balance"_s), QLocale().toString(1e7, 'f', 2));

    // The entrust view the design gives Fund and Hq stays, off screen; the
    // Entrust panel is filled.
    QCOMPARE(frmFutureSingleTradeFund->gvMain->columnCount(), desk::EntrustFieldCount + 1);
    QCOMPARE(live->frmEntrust->parent(), workspace->pnlEntrust);
    // Column choices of the bound grids are part of the kept layout.
    for (const QString &key : {u"FundColumns"_s, u"HqColumns"_s, u"DealColumns"_s, u"EntrustColumns"_s,
                               u"UndealColumns"_s, u"PositionColumns"_s})
        QVERIFY2(workspace->layoutKeeper->hasPart(key), qPrintable(key));
    QCOMPARE(workspace->layoutKeeper->group(), u"FutureSingleTradeLive"_s);

    // A burst of quotes reaches the Hq grid as one change, after the burst.
    QAbstractItemModel *hqShown = frmFutureSingleTradeHqMain->grdMain->tableView()->model();
    QSignalSpy hqChanges(hqShown, &QAbstractItemModel::dataChanged);
    QSignalSpy storeChanges(core->quotes(), &QAbstractItemModel::dataChanged);
    venue->advance(3 * core->quotes()->rowCount());
    QVERIFY(storeChanges.size() > 1);
    QCOMPARE(hqChanges.size(), 0);
    QVERIFY(hqChanges.wait());
    QCOMPARE(hqChanges.size(), 1);
    QCOMPARE(shownValue(frmFutureSingleTradeHqMain->grdMain, 0, u"Last"_s),
             desk::centsText(venue->quote(core->quotes()->index(0, 0).data().toString()).last));
}

void tst_LiveDesk::statusBarNamesTheVenue()
{
    startDesk();
    pbdesk::createStartupForms(core.get());
    frmPb->show();
    frmPb->btnFutureSingleTrade->trigger();
    QVERIFY(frmFutureSingleTradeMain && frmFutureSingleTradeMain->liveBinder);
    const QString text = frmPb->rsbMain->permanentText();
    QVERIFY2(text.contains(u"sim"_s) && text.contains(u"running"_s) && text.contains(QString::number(Seed)),
             qPrintable(text));
    // The layout keeper's lines do not replace it.
    frmPb->rsbMain->showMessage(u"Saved layout restored."_s);
    QCOMPARE(frmPb->rsbMain->permanentText(), text);

    venue->stop();
    QVERIFY2(frmPb->rsbMain->permanentText().contains(u"stopped"_s), qPrintable(frmPb->rsbMain->permanentText()));
}

void tst_LiveDesk::withoutVenueNothingIsBound()
{
    pbdesk::createStartupForms();
    QVERIFY(!frmMain->desk());
    frmPb->show();
    frmPb->btnFutureSingleTrade->trigger();
    Workspace *w = frmFutureSingleTradeMain;
    QVERIFY(w);
    QVERIFY(!w->liveBinder);
    QVERIFY(!w->findChild<QPushButton *>(u"btnSend"_s));
    QVERIFY(!w->findChild<QLabel *>(u"lblOrderCheck"_s));
    QVERIFY(w->pnlEntrust->findChildren<TfrmCommonGrid *>().isEmpty());
    QCOMPARE(w->pnlOrder->designExtent(), 520);
    QCOMPARE(w->layoutKeeper->group(), u"FutureSingleTrade"_s);
    QCOMPARE(frmPb->rsbMain->permanentText(), QString());
    QVERIFY(!frmPb->rsbMain->findChild<QLabel *>(u"lblPermanent"_s));
    for (pb::Grid *grid :
         {frmFutureSingleTradeFund->grdMain, frmFutureSingleTradeHqMain->grdMain, frmFutureSingleTradeDeal->grdMain,
          frmFutureSingleTradePosition->grdMain, frmFutureSingleTradeUndeal->grdMain}) {
        QVERIFY(!static_cast<pb::GridDBTableView *>(grid->activeView())->dataModel());
        QCOMPARE(shownRows(grid), 0);
    }
    QCOMPARE(frmFutureSingleTradeUndeal->gvMain->columnCount(), 0);
    QCOMPARE(frmFutureSingleTradePosition->gvMain->columnCount(), 0);
    QCOMPARE(frmFutureSingleTradeOrderHq->volumeRecord(), -1);
}

QTEST_MAIN(tst_LiveDesk)

#include "tst_livedesk.moc"
