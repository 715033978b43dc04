// The component test window's panels as the operator arranges them: the panel
// menu, its layout saved and opened with, and the line at the window's bottom
// that says what became of a saved layout.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "forms/common/DockingLook.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/kernel/LayoutKeeper.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "testbench/uTTestThread.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QStringList kPanels = {u"dxDockPanel3"_s, u"dxDockPanel1"_s, u"dxDockPanel2"_s, u"dxDockPanel4"_s};

TfrmLogin *openLogin()
{
    frmMain->btnLogin->click();
    return frmLogin;
}

// The program ends, starts again and the operator presses "Login".
TfrmLogin *restartAndOpenLogin()
{
    pbdesk::destroyStartupForms();
    pbdesk::createStartupForms();
    frmMain->show();
    return openLogin();
}

// The menu of the tab group's caption bar, as a right click opens it.
QMenu *panelMenu(TfrmLogin *form)
{
    pb::DockCaptionBar *bar = form->dxTabContainerDockSite1->captionBar();
    if (!bar || !bar->isVisible())
        return nullptr;
    const QPoint at(30, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void choose(TfrmLogin *form, const QString &action)
{
    QMenu *menu = panelMenu(form);
    QVERIFY(menu);
    QAction *a = menu->findChild<QAction *>(action);
    QVERIFY2(a, qPrintable(action));
    a->trigger();
    menu->close();
}

void removeLayoutFile()
{
    removeSettingsFile(pbdesk::deskLayoutFile());
}

} // namespace

class tst_LoginLayout : public LeftoverCheckedTest {
    Q_OBJECT

    std::optional<QuietRaise> quiet;

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        removeLayoutFile();
        quiet.emplace();
        pbdesk::createStartupForms();
        frmMain->show();
    }
    void cleanupTest() override
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QTRY_COMPARE(TTestThread::liveCount(), 0);
        pbdesk::destroyStartupForms();
        removeLayoutFile();
        quiet.reset();
    }

private Q_SLOTS:
    void menuListsTheFourPanels();
    void savedLayoutOpensWithTheWindow();
    void badSavedFileIsSaidAtTheBottom();
};

void tst_LoginLayout::menuListsTheFourPanels()
{
    TfrmLogin *form = openLogin();
    QVERIFY(form);
    QVERIFY(form->sbLayout->isHidden()); // nothing to say: the window as designed
    QCOMPARE(form->dxDockSite1->geometry(), form->rect());
    QMenu *menu = panelMenu(form);
    QVERIFY(menu);
    QStringList names;
    const auto actions = menu->actions();
    for (const QAction *a : actions)
        if (!a->isSeparator())
            names << a->objectName();
    const QStringList commands = {u"actSaveLayout"_s, u"actRestoreLayout"_s, u"actResetLayout"_s};
    QCOMPARE(names, kPanels + commands);
    for (const QString &panel : kPanels) {
        QCOMPARE(menu->findChild<QAction *>(panel)->text(), panel); // captions named after the components
        QVERIFY(menu->findChild<QAction *>(panel)->isChecked());
    }
    menu->close();

    // dxDockPanel3 lies behind the tab group; closing the group's pages
    // through the menu brings it into view, and they come back.
    for (const QString &page : {u"dxDockPanel1"_s, u"dxDockPanel2"_s, u"dxDockPanel4"_s})
        choose(form, page);
    QVERIFY(form->dxDockPanel3->isVisible());
    QVERIFY(!form->dxTabContainerDockSite1->isVisible());
    pb::DockCaptionBar *bar = form->dxDockPanel3->captionBar();
    const QPoint at(30, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QApplication::sendEvent(bar, &event);
    menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    menu->findChild<QAction *>(u"dxDockPanel4"_s)->trigger();
    menu->close();
    QVERIFY(form->dxTabContainerDockSite1->isVisible());
    QCOMPARE(form->dxTabContainerDockSite1->activeChild(), form->dxDockPanel4);
    QVERIFY(frmFutureSingleTradeTest->isVisible());
}

void tst_LoginLayout::savedLayoutOpensWithTheWindow()
{
    TfrmLogin *form = openLogin();
    choose(form, u"dxDockPanel2"_s);
    form->dxTabContainerDockSite1->setActiveChildIndex(0);
    choose(form, u"actSaveLayout"_s);
    QVERIFY(form->sbLayout->isVisible());
    QCOMPARE(form->sbLayout->currentMessage(), u"Layout saved."_s);
    QVERIFY(form->dxDockSite1->geometry().height() < form->height()); // the line takes the bottom

    form = restartAndOpenLogin();
    QVERIFY(form);
    QVERIFY(form->dxDockPanel2->isClosed());
    QCOMPARE(form->dxTabContainerDockSite1->activeChild(), form->dxDockPanel1);
    QVERIFY(form->sbLayout->isHidden()); // all of it applied
    // The ticket was made after the layout: it has its panel's area.
    QCOMPARE(frmFutureSingleTradeTest->geometry(), form->dxDockPanel4->contentsRect());

    choose(form, u"actResetLayout"_s);
    QVERIFY(!form->dxDockPanel2->isClosed());
    QCOMPARE(form->dxTabContainerDockSite1->activeChild(), form->dxDockPanel4);
    QVERIFY(form->sbLayout->currentMessage().startsWith(u"Layout reset to its design"_s));
}

void tst_LoginLayout::badSavedFileIsSaidAtTheBottom()
{
    {
        QSettings settings(pbdesk::deskLayoutFile(), QSettings::IniFormat);
        settings.setValue(u"Login/version"_s, pb::LayoutKeeper::FormatVersion);
        settings.setValue(u"Login/docking/dxDockPanel9/extent"_s, 10);
    }
    TfrmLogin *form = openLogin();
    QVERIFY(form);
    QVERIFY(form->sbLayout->isVisible());
    const QString line = form->sbLayout->currentMessage();
    QVERIFY2(line.contains(u"dxDockPanel9, which this window does not have"_s), qPrintable(line));
    // The window as designed.
    QCOMPARE(form->dxTabContainerDockSite1->activeChild(), form->dxDockPanel4);
    for (pb::DockPanel *panel : form->dxDockSite1->panels())
        QVERIFY(!panel->isClosed());
}

QTEST_MAIN(tst_LoginLayout)
#include "tst_loginlayout.moc"
