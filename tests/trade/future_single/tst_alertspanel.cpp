// The Alerts panel on a live desk: closed until the operator opens it, from
// the panel menu or the status bar's count of unread warnings and errors;
// newest first, narrowed by severity and text; opened, the count goes.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uPbForm.h"
#include "desk/books/AlertStore.h"
#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/grid/Grid.h"
#include "platform/ribbon/Bar.h"
#include "trade/future_single/AlertsForm.h"
#include "trade/future_single/TicketOrder.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace desk;

// Each test builds a fresh desk on a simulated venue with a quote rate of 0, shows the main form,
// and in cleanup tears down the forms first, then the desk, then the venue, failing when any
// dialog text was recorded.
class tst_AlertsPanel : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    std::unique_ptr<SimVenue> venue;
    std::unique_ptr<Desk> core;

    // Puts an alert straight into the desk's alert store, stamped with the current time.
    void raise(AlertSeverity severity, AlertSource source, const QString &text)
    {
        core->alerts()->add({QDateTime::currentDateTime(), severity, source, 0, text});
    }

    // The texts the Alerts grid shows, top to bottom.
    // The Alerts panel's view, once the workspace has made it.
    static pbdesk::AlertsForm *alertsForm()
    {
        return frmFutureSingleTradeMain ? frmFutureSingleTradeMain->alertsForm.data() : nullptr;
    }

    // Reads the view's model rather than the store, so the panel's ordering and filtering are what
    // is seen; alertsForm() must be non-null when it is called.
    static QStringList shownTexts()
    {
        const QAbstractItemModel *shown = alertsForm()->grdMain->tableView()->model();
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row)
            texts << shown->index(row, AlertStore::Text).data().toString();
        return texts;
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        dialogs = std::make_unique<DialogRecorder>();
        const ReferenceData reference = sample::reference();
        venue = std::make_unique<SimVenue>(reference, 7);
        venue->setQuoteRate(0);
        // The desk is handed a raw pointer to the venue, so the venue is made first and is reset
        // only after the desk in cleanup.
        core = std::make_unique<Desk>(reference, venue.get());
        venue->start();
        pbdesk::createStartupForms(core.get());
        frmPb->show();
        // Waiting until the window is exposed makes the later mouse clicks land on a window that
        // is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(frmPb));
    }
    void cleanupTest() override
    {
        pbdesk::destroyStartupForms();
        core.reset();
        venue.reset();
        // The texts are taken before the recorder is destroyed, so a dialog raised at any point,
        // teardown included, fails the test with its text.
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    // The design keeps the seven panels as they were: the alerts and the
    // chart wait in the panel menu.
    void closedUntilAsked()
    {
        // Triggering the launcher's action creates the workspace form checked below.
        frmPb->btnFutureSingleTrade->trigger();
        TfrmFutureSingleTradeMain *w = frmFutureSingleTradeMain;
        QVERIFY(w && w->pnlAlerts && w->pnlChart);
        QVERIFY(!pb::DockSite::isPanelShown(w->pnlAlerts));
        QVERIFY(!pb::DockSite::isPanelShown(w->pnlChart));
        QVERIFY(pb::DockSite::isPanelShown(w->pnlUndeal));
        // Panels that are closed are still listed by the dock site.
        const QList<pb::DockPanel *> listed = w->dxDockSite1->panels();
        QVERIFY(listed.contains(w->pnlAlerts) && listed.contains(w->pnlChart));
        w->dxDockSite1->setPanelShown(w->pnlAlerts, true);
        QVERIFY(pb::DockSite::isPanelShown(w->pnlAlerts));
        QCOMPARE(w->pnlAlerts->caption(), u"Alerts"_s);
        // Resetting the layout closes it again.
        w->layoutKeeper->resetLayout();
        QVERIFY(!pb::DockSite::isPanelShown(w->pnlAlerts));
    }

    // The status bar counts warnings and errors not yet seen; a click opens
    // the panel, which reads them; what comes while it is shown is read.
    void theStatusBarCountsUnread()
    {
        QToolButton *count = frmPb->btnAlerts;
        QVERIFY(count);
        QCOMPARE(count->text(), u"Alerts"_s);
        raise(AlertSeverity::Info, AlertSource::Line, u"up"_s);
        // An Info alert does not count toward unread.
        QCOMPARE(count->text(), u"Alerts"_s);
        raise(AlertSeverity::Warning, AlertSource::Quotes, u"stale"_s);
        raise(AlertSeverity::Error, AlertSource::Venue, u"refused"_s);
        // Only the warning and the error are counted: two.
        QCOMPARE(count->text(), u"Alerts: 2 unread"_s);
        QTest::mouseClick(count, Qt::LeftButton);
        TfrmFutureSingleTradeMain *w = frmFutureSingleTradeMain;
        QVERIFY(w && pb::DockSite::isPanelShown(w->pnlAlerts));
        // The view is polled for, since the panel's form may be made after the click returns.
        QTRY_VERIFY(alertsForm() && alertsForm()->isVisible());
        QCOMPARE(core->alerts()->unreadCount(), 0);
        QCOMPARE(count->text(), u"Alerts"_s);
        // Newest first: the alert raised last is at the top.
        QCOMPARE(shownTexts(), (QStringList{u"refused"_s, u"stale"_s, u"up"_s}));
        raise(AlertSeverity::Error, AlertSource::Journal, u"disk full"_s);
        QCOMPARE(core->alerts()->unreadCount(), 0);
        w->dxDockSite1->setPanelShown(w->pnlAlerts, false);
        raise(AlertSeverity::Error, AlertSource::Journal, u"still full"_s);
        // After the panel is closed, one new error makes one unread; those seen earlier stay read.
        QCOMPARE(count->text(), u"Alerts: 1 unread"_s);
    }

    void narrowedBySeverityAndText_data()
    {
        QTest::addColumn<int>("severity"); // the box's choice
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // Box index 0 keeps every severity, 1 warnings and errors, 2 errors only, as the expected
        // lists show.
        QTest::newRow("everything") << 0 << QString()
                                    << QStringList{u"quotes of IC1609 stale"_s, u"refused: closed"_s, u"line up"_s};
        QTest::newRow("warnings and errors") << 1 << QString()
                                             << QStringList{u"quotes of IC1609 stale"_s, u"refused: closed"_s};
        QTest::newRow("errors") << 2 << QString() << QStringList{u"refused: closed"_s};
        // The text matches regardless of case and also against the source, so Venue picks out the
        // venue's refusal.
        QTest::newRow("a text, any case") << 0 << u"ic1609"_s << QStringList{u"quotes of IC1609 stale"_s};
        QTest::newRow("a source") << 0 << u"Venue"_s << QStringList{u"refused: closed"_s};
        // Severity and text combine: the only alert containing line is an Info one, dropped by
        // index 1.
        QTest::newRow("nothing matches") << 1 << u"line"_s << QStringList{};
    }

    void narrowedBySeverityAndText()
    {
        QFETCH(int, severity);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        // The button opens the panel, so alertsForm exists from here on.
        frmPb->btnAlerts->click();
        QVERIFY(alertsForm());
        raise(AlertSeverity::Info, AlertSource::Line, u"line up"_s);
        raise(AlertSeverity::Error, AlertSource::Venue, u"refused: closed"_s);
        raise(AlertSeverity::Warning, AlertSource::Quotes, u"quotes of IC1609 stale"_s);
        alertsForm()->cbSeverity->setCurrentIndex(severity);
        // The text is typed key by key, as a user would, rather than set directly.
        QTest::keyClicks(alertsForm()->edFilter, text);
        QCOMPARE(shownTexts(), shown);
        // What comes later is narrowed the same way.
        raise(AlertSeverity::Error, AlertSource::Venue, u"refused again: IC1609 closed"_s);
        // The later alert is an error from the venue whose text contains IC1609, so it passes
        // every row's filter except the one for line.
        const bool matches = text.isEmpty() || text == u"ic1609"_s || text == u"Venue"_s;
        // Being the newest, it lands above the earlier list.
        QCOMPARE(shownTexts(), matches ? QStringList{u"refused again: IC1609 closed"_s} + shown : shown);
    }

    // A venue's refusal reaches the panel through the desk.
    void aRefusalOfTheVenueIsListed()
    {
        frmPb->btnAlerts->click();
        Order order = pbdesk::orderFromTicket({{u"ProductId"_s, u"100"_s},
                                               {u"AssetId"_s, u"1001"_s},
                                               {u"InterCode"_s, u"000001SZ"_s},
                                               {u"StockCode"_s, u"000001"_s},
                                               {u"InvestType"_s, u"a"_s},
                                               {u"MM"_s, u"Buy"_s},
                                               {u"KP"_s, u"Open"_s},
                                               {u"Amount"_s, u"10"_s},
                                               {u"PriceType"_s, u"2"_s},
                                               {u"Price"_s, u"100000"_s}}); // beyond the limit up
        // The refusal may arrive later than this call, so the grid is polled until it shows one
        // line.
        core->send(order);
        QTRY_COMPARE(shownTexts().size(), 1);
        // Only the start of the text is fixed; the whole text serves as the failure message.
        QVERIFY2(shownTexts().constFirst().startsWith(u"Entrust 1 refused by the venue: "_s),
                 qPrintable(shownTexts().constFirst()));
    }
};

QTEST_MAIN(tst_AlertsPanel)
#include "tst_alertspanel.moc"
