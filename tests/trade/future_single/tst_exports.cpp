// Exports from the single-trade workspace on a live desk: each grid has
// Export… in its context menu and on Ctrl+S in the grid, which writes what
// that grid shows where the operator says; Undeal's Export the day… writes
// the day's entrusts, fills, positions and funds into a folder, one CSV file
// each, named with the trading day.

#include "formsupport.h"

#include "../../platform/grid/exportedfiles.h"

#include "app/Startup.h"
#include "desk/journal/DayJournal.h"
#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridExporter.h"
#include "platform/kernel/Create.h"
#include "platform/models/MemTable.h"
#include "trade/future_single/AlertsForm.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/GridExports.h"
#include "trade/live/LiveBinder.h"
#include "trade/live/OrderPanelBinding.h"
#include "trade/live/StoreGrids.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using Exporter = pb::GridExporter;

// Each test builds a simulated venue, a desk on it and the workspace on the desk, and replaces the
// exporter's path prompt, so no file dialog opens. Each prompt is recorded in requests and
// answered with answer. Cleanup undoes this in reverse, and it fails the test if any dialog text
// was reported, even one raised while tearing down.
class tst_Exports : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    // The folder the exports are written into; replaced for every test, so each test starts with
    // an empty folder.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<desk::SimVenue> venue;
    // The desk keeps a pointer to venue, so cleanupTest resets it before the venue.
    std::unique_ptr<desk::Desk> core;
    std::unique_ptr<TfrmFutureSingleTradeMain> workspace;
    // Every request the exporter passed to the prompt, in order; one export is expected to ask
    // exactly once.
    QList<Exporter::PathRequest> requests;
    // It stays empty unless a test sets it; declinedExportWritesNothing relies on the empty answer
    // and expects nothing written.
    QString answer; // what the operator picks in the file dialog

    // These read through workspace, so they are only usable after openTradedWorkspace has made it.
    pbdesk::LiveBinder *binder() const { return workspace->liveBinder; }
    pbdesk::OrderPanelBinding *orderPanel() const { return binder()->orderPanel(); }
    pbdesk::AlertsForm *alertsForm() const { return workspace->alertsForm; }

    // The workspace on a live desk with a fill (Deal, Position, Fund) and
    // an open entrust (Undeal).
    void openTradedWorkspace()
    {
        const desk::ReferenceData reference = desk::sample::reference();
        // The venue quotes from the same sample reference data that the desk is built on.
        venue = std::make_unique<desk::SimVenue>(reference, 7);
        venue->setQuoteRate(0);
        core = std::make_unique<desk::Desk>(reference, venue.get());
        // The venue is started only after the desk is connected to it.
        venue->start();
        workspace.reset(pb::create<TfrmFutureSingleTradeMain>(nullptr, core.get()));
        workspace->resize(1362, 741);
        workspace->show();
        QVERIFY(QTest::qWaitForWindowExposed(workspace.get()));
        QVERIFY(binder());
        // The ticket is the order input grid's table; row 0 is the order the order panel sends.
        pb::MemTable *ticket = frmFutureSingleTradeOrderInputGrid->mdMain;
        ticket->setValue(0, u"MM"_s, u"Buy"_s);
        ticket->setValue(0, u"KP"_s, u"Open"_s);
        // The first send is expected to fill, which gives Deal, Position and Fund rows. The second
        // send, a buy priced at the instrument's limit down, is expected to stay open and give
        // Undeal its row. The checks below want two entrusts and at least one fill.
        orderPanel()->btnSendClick();
        ticket->setValue(0, u"PriceType"_s, u"2"_s);
        ticket->setValue(0, u"Price"_s, desk::centsText(venue->quote(u"000001SZ"_s).limitDown));
        orderPanel()->btnSendClick();
        QCOMPARE(core->entrusts()->rowCount(), 2);
        QVERIFY(core->deals()->rowCount() > 0);
        // Every grid shows its store's rows (the coalescing proxies within a frame).
        // One the venue refuses, beyond the limit up: an alert.
        desk::Order refused = orderPanel()->ticketOrder();
        // limitUp is in cents, so adding 100 prices the order one whole unit above the limit up.
        refused.price = venue->quote(u"000001SZ"_s).limitUp + 100;
        core->send(refused);
        QVERIFY(core->alerts()->rowCount() > 0);
        // QTRY_VERIFY polls, because the grids' proxies may only show the stores' rows after the
        // event loop runs.
        for (pb::Grid *grid :
             {binder()->storeGrids()->frmEntrust->grdMain, frmFutureSingleTradeDeal->grdMain,
              frmFutureSingleTradeUndeal->grdMain, frmFutureSingleTradePosition->grdMain, alertsForm()->grdMain})
            QTRY_VERIFY(grid->tableView()->model()->rowCount() > 0);
    }

    // The grid whose Export… action has this name.
    pb::Grid *gridOf(const QString &action) const
    {
        // Maps each Export… action's objectName to the grid that carries it, covering all seven
        // grids.
        const struct {
            const char16_t *action;
            pb::Grid *grid;
        } grids[] = {
            {u"actExportEntrust", binder()->storeGrids()->frmEntrust->grdMain},
            {u"actExportDeal", frmFutureSingleTradeDeal->grdMain},
            {u"actExportUndeal", frmFutureSingleTradeUndeal->grdMain},
            {u"actExportPosition", frmFutureSingleTradePosition->grdMain},
            {u"actExportFund", frmFutureSingleTradeFund->grdMain},
            {u"actExportHq", frmFutureSingleTradeHqMain->grdMain},
            {u"actExportAlerts", alertsForm()->grdMain},
        };
        // A linear match on the name; an unknown name gives nullptr, which callers check with
        // QVERIFY.
        for (const auto &entry : grids)
            if (action == QString::fromUtf16(entry.action))
                return entry.grid;
        return nullptr;
    }

    // Brings the tab page that holds widget to the front, as a click on its tab would.
    static void bringToFront(QWidget *widget)
    {
        // Walks up from widget to the top. At every level whose parent is a tab group it activates
        // that page, so nested tab groups are all brought forward, not only the nearest one.
        for (QWidget *page = widget; page && page->parentWidget(); page = page->parentWidget())
            if (auto *tabs = qobject_cast<pb::TabContainerDockSite *>(page->parentWidget()))
                tabs->setActiveChildIndex(int(tabs->dockChildren().indexOf(qobject_cast<pb::DockNode *>(page))));
    }

    // The trading day of the current time as yyyyMMdd; the suggested file names end with it.
    static QString day() { return desk::tradingDay(QDateTime::currentDateTime()).toString(u"yyyyMMdd"_s); }

    // The file holds what the grid shows now.
    static void verifyShows(const QString &path, const pb::Grid *grid)
    {
        QString fault;
        // The reader's message is put into the failure text along with the path, so a file that
        // can't be parsed names itself.
        const std::optional<QList<QStringList>> records = exported::readCsvFile(path, &fault);
        QVERIFY2(records, qPrintable(path + u": "_s + fault));
        const QList<QStringList> shown = exported::shownTable(grid);
        // More than one row means a header row plus at least one data row, so an empty grid can't
        // pass.
        QVERIFY(shown.size() > 1);
        QCOMPARE(records->size(), shown.size());
        // Rows are compared in order, so the file must keep the grid's current sort and column
        // arrangement, not the store's order.
        for (qsizetype r = 0; r < shown.size(); ++r)
            QCOMPARE(records->at(r), shown.at(r));
    }

    // An exporter lives as a child of the binder while it writes. Waiting until none is left is
    // how the tests know the files are complete.
    void waitForExports() { QTRY_VERIFY(!binder()->findChild<Exporter *>()); }

    // The fixture holds no form in a global of its own, so only the shared global references are
    // reported.
    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        dialogs = std::make_unique<DialogRecorder>();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The exporter's settings file is removed before and after each test, so nothing it stored
        // carries from one test to the next.
        removeSettingsFile(Exporter::settingsFile());
        requests.clear();
        answer.clear();
        // The lambda captures this, so it is reset in cleanupTest before the fixture's members go.
        Exporter::setPathPrompt([this](const Exporter::PathRequest &request) {
            requests << request;
            return answer;
        });
    }
    void cleanupTest() override
    {
        // The prompt is reset first. The workspace goes before the startup forms, and the desk
        // goes before the venue it points to.
        Exporter::setPathPrompt({});
        workspace.reset();
        pbdesk::destroyStartupForms();
        core.reset();
        venue.reset();
        dir.reset();
        removeSettingsFile(Exporter::settingsFile());
        // Dialog texts are read only after the workspace and desk are gone, so dialogs raised
        // during teardown also fail the test.
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void everyGridExportsWhatItShows_data();
    void everyGridExportsWhatItShows();
    void theDayGoesIntoOneFolder();
    void declinedExportWritesNothing();
};

// Seven grids, each tried once from its context menu and once by Ctrl+S: fourteen rows.
void tst_Exports::everyGridExportsWhatItShows_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("field");   // of a column of the grid
    QTest::addColumn<QString>("caption"); // what heads it in the file
    // field is a name the grid's model uses for a column header, and caption is what the export
    // must write over that column instead.
    const struct {
        const char16_t *action, *file, *field, *caption;
    } grids[] = {
        {u"actExportEntrust", u"entrusts", u"L_ENTRUST_SERIAL_NO", u"Entrust no."},
        {u"actExportDeal", u"fills", u"EN_BUSIN_BALANCE", u"Deal amount"},
        {u"actExportUndeal", u"open-entrusts", u"C_ENTRUST_STATUS", u"Status"},
        {u"actExportPosition", u"positions", u"FloatingProfit", u"Floating P/L"},
        {u"actExportFund", u"funds", u"Available", u"Available funds"},
        {u"actExportHq", u"quotes", u"Sale1Volume", u"Ask 1 vol."},
        {u"actExportAlerts", u"alerts", u"Text", u"Alert"},
    };
    for (const auto &grid : grids)
        for (bool byKeys : {false, true})
            QTest::addRow("%s, %s", QString::fromUtf16(grid.action).toUtf8().constData(),
                          byKeys ? "Ctrl+S" : "context menu")
                << QString::fromUtf16(grid.action) << QString::fromUtf16(grid.file) << byKeys
                << QString::fromUtf16(grid.field) << QString::fromUtf16(grid.caption);
}

// Exports one grid, through its action or its shortcut, to the answered path. It checks the
// suggested name, the file's rows against what the grid shows after a sort, the header captions,
// and the order panel's report of the path.
void tst_Exports::everyGridExportsWhatItShows()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    QFETCH(bool, byKeys);
    QFETCH(QString, field);
    QFETCH(QString, caption);
    openTradedWorkspace();
    pb::Grid *grid = gridOf(action);
    QVERIFY(grid);
    QTableView *table = grid->tableView();
    // The action is found among the table view's children by its objectName, which is the same as
    // the action name in the data row.
    auto *act = table->findChild<QAction *>(action);
    QVERIFY(act);
    // In the grid's context menu, on Ctrl+S while the grid has the focus.
    QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
    QVERIFY(table->actions().contains(act));
    QCOMPARE(act->text(), u"Export…"_s);
    QCOMPARE(act->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // With this context Ctrl+S only fires in the grid that holds the focus, so the seven actions
    // can share one key sequence.
    QCOMPARE(act->shortcutContext(), Qt::WidgetWithChildrenShortcut);

    // The Alerts panel is closed until the operator opens it.
    if (action == u"actExportAlerts"_s)
        workspace->showAlerts();
    // A grid arranged by the operator: sorted by its second column, downwards.
    table->sortByColumn(1, Qt::DescendingOrder);
    answer = dir->filePath(u"export.csv"_s);
    // The shortcut needs focus inside the grid. The window must be active and the grid's tab page
    // in front, because Entrust and Undeal share one tab group and one of them is hidden.
    if (byKeys) {
        workspace->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(workspace.get()));
        bringToFront(table);
        QTRY_VERIFY(table->isVisible());
        table->setFocus();
        QTRY_VERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_S, Qt::ControlModifier);
    } else {
        act->trigger();
    }
    // Exactly one prompt. The suggested file has the row's file name plus the trading day, as
    // file-yyyyMMdd.csv.
    QCOMPARE(requests.size(), 1);
    QCOMPARE(QFileInfo(requests.first().suggested).fileName(), file + u'-' + day() + u".csv"_s);
    waitForExports();
    // The grid was sorted descending on its second column just before, so this proves the export
    // follows the view's order.
    verifyShows(answer, grid);
    // Its columns are headed by their captions, not by the fields the grid's
    // model names them by.
    QStringList names;
    // The model's horizontal header data holds the field names, not the captions.
    for (int c = 0; c < table->model()->columnCount(); ++c)
        names << table->model()->headerData(c, Qt::Horizontal).toString();
    QVERIFY(names.contains(field));
    QString fault;
    const std::optional<QList<QStringList>> records = exported::readCsvFile(answer, &fault);
    QVERIFY2(records && !records->isEmpty(), qPrintable(fault));
    // The first CSV record is the header row.
    QVERIFY2(records->first().contains(caption), qPrintable(records->first().join(u'|')));
    QVERIFY2(!records->first().contains(field), qPrintable(records->first().join(u'|')));
    // The order panel's check label is where the written path is reported, in the platform's
    // native separators.
    QVERIFY2(orderPanel()->lblOrderCheck->text().contains(QDir::toNativeSeparators(answer)),
             qPrintable(orderPanel()->lblOrderCheck->text()));
}

// Triggers Export the day… with a folder as the answer. Exactly the four day files must appear
// there, each matching its grid.
void tst_Exports::theDayGoesIntoOneFolder()
{
    openTradedWorkspace();
    // The day action belongs to the binder's grid exports and is also offered in the Undeal grid's
    // context menu.
    QAction *act = binder()->gridExports()->actExportDay;
    QVERIFY(act);
    QCOMPARE(act->objectName(), u"actExportDay"_s);
    QVERIFY(frmFutureSingleTradeUndeal->grdMain->tableView()->actions().contains(act));
    QCOMPARE(act->text(), u"Export the day…"_s);

    answer = dir->path();
    act->trigger();
    QCOMPARE(requests.size(), 1);
    // No file filters in the request means the exporter asked for a folder, not a file.
    QVERIFY2(requests.first().filters.isEmpty(), "a folder is asked for");
    waitForExports();
    // The open entrusts, the quotes and the alerts are not part of the day's export.
    const struct {
        const char *file;
        pb::Grid *grid;
    } files[] = {
        {"entrusts", binder()->storeGrids()->frmEntrust->grdMain},
        {"fills", frmFutureSingleTradeDeal->grdMain},
        {"positions", frmFutureSingleTradePosition->grdMain},
        {"funds", frmFutureSingleTradeFund->grdMain},
    };
    QStringList expected;
    for (const auto &entry : files) {
        const QString name = QLatin1StringView(entry.file) + u'-' + day() + u".csv"_s;
        expected << name;
        verifyShows(dir->filePath(name), entry.grid);
    }
    expected.sort();
    // entryList sorts by name, so expected is sorted too. Hidden files are listed as well, so no
    // leftover or temporary file can pass unnoticed.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), expected);
}

// answer is left empty, so both prompts are declined.
void tst_Exports::declinedExportWritesNothing()
{
    openTradedWorkspace();
    const QString before = orderPanel()->lblOrderCheck->text();
    binder()->gridExports()->actExportDay->trigger();
    // The Fund grid's own Export… action, triggered directly, without the shortcut.
    gridOf(u"actExportFund"_s)->tableView()->findChild<QAction *>(u"actExportFund"_s)->trigger();
    QCOMPARE(requests.size(), 2);
    // A declined prompt starts no exporter at all, so there is nothing to wait for.
    QVERIFY(!binder()->findChild<Exporter *>());
    // NoDotAndDotDot leaves only real entries; the folder must stay empty.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(orderPanel()->lblOrderCheck->text(), before);
}

QTEST_MAIN(tst_Exports)

#include "tst_exports.moc"
