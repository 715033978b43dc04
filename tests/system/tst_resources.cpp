// Opening and closing every window again and again costs nothing lasting:
// after the first round, which makes what is made once, the process's memory
// (RSS) and its number of live QObjects stay within a small constant.
//
// A round opens and closes the plain test window, the test window (a new
// test ticket each time), the two embedded timing probes, the PB workspace
// with both of its pages, every floating window of the workspace and of the
// test window, a lookup's drop-down and the ribbon's application menu.
// PBDESK_RESOURCE_ROUNDS sets the number of rounds (the suite runs a few
// hundred; 1000 is the documented long run).

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "app/uTestForm.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/BarMenu.h"
#include "platform/ribbon/Ribbon.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>

using namespace Qt::StringLiterals;

// Qt's table of hooks for tools (QtCore's qhooks_p.h): a callback for every
// QObject made and destroyed. Versioned and kept stable since Qt 5.4.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace {

constexpr int kAddQObjectHook = 3;
constexpr int kRemoveQObjectHook = 4;
constexpr int kDefaultRounds = 200;

// How far the figures may drift from those after the first round.
constexpr qint64 kQObjectSlack = 16;
constexpr qint64 kRssSlackKb = 2048;

using ObjectHook = void (*)(QObject *);

// Counts the QObjects alive, from the moment it is made.
class QObjectCounter {
public:
    QObjectCounter()
    {
        s_previousAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddQObjectHook]);
        s_previousRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObjectHook]);
        qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveQObjectHook] = reinterpret_cast<quintptr>(&removed);
    }
    ~QObjectCounter()
    {
        qtHookData[kAddQObjectHook] = reinterpret_cast<quintptr>(s_previousAdd);
        qtHookData[kRemoveQObjectHook] = reinterpret_cast<quintptr>(s_previousRemove);
    }
    Q_DISABLE_COPY_MOVE(QObjectCounter)

    qint64 live() const { return s_live; }

private:
    static void added(QObject *object)
    {
        ++s_live;
        if (s_previousAdd)
            s_previousAdd(object);
    }
    static void removed(QObject *object)
    {
        --s_live;
        if (s_previousRemove)
            s_previousRemove(object);
    }

    static inline std::atomic<qint64> s_live{0};
    static inline ObjectHook s_previousAdd = nullptr;
    static inline ObjectHook s_previousRemove = nullptr;
};

// Mutes the headless platform's notes that it cannot raise windows or grab
// the keyboard: a thousand rounds of them would fill the test log, which
// stops at 2000 messages, before the figures are stated.
class QuietPlatform {
public:
    QuietPlatform() { s_previous = qInstallMessageHandler(&filter); }
    ~QuietPlatform() { qInstallMessageHandler(s_previous); }
    Q_DISABLE_COPY_MOVE(QuietPlatform)

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (!message.startsWith(u"This plugin does not support"))
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

// AddressSanitizer keeps freed memory in quarantine, so the resident set
// grows there without a leak (its leak checker stands in for this check).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The resident set size in KB; -1 where the platform does not tell it here.
qint64 residentKb()
{
#ifdef Q_OS_LINUX
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
#else
    return -1;
#endif
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Floats a panel out into its window and docks it back.
void floatAndDockBack(pb::DockNode *node)
{
    QVERIFY2(node->makeFloating(), qPrintable(node->objectName()));
    QVERIFY(node->floatingWindow()->isVisible());
    QVERIFY(node->dockBack());
}

int roundsToRun()
{
    bool ok = false;
    const int rounds = qEnvironmentVariableIntValue("PBDESK_RESOURCE_ROUNDS", &ok);
    return ok && rounds >= 2 ? rounds : kDefaultRounds;
}

// One round: every window opened and closed again.
void openAndCloseEveryWindow(DialogRecorder &dialogs)
{
    frmMain->btnTest->click();
    QVERIFY(frmTest->isVisible());
    frmTest->close();

    frmMain->btnTestCreateForm->click();
    frmMain->btnTestCreateFrame->click();
    QCOMPARE(dialogs.dialogs.size(), 2);
    dialogs.dialogs.clear();

    frmMain->btnLogin->click();
    QVERIFY(frmLogin->isVisible() && frmFutureSingleTradeTest);
    floatAndDockBack(frmLogin->dxTabContainerDockSite1);
    // The test ticket's product list, dropped down and closed.
    pb::VerticalGrid *grid = frmFutureSingleTradeTest->grdMain;
    QVERIFY(grid->editCell(frmFutureSingleTradeTest->erProductId, 0));
    auto *lookup = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    QVERIFY(lookup);
    lookup->showPopup();
    QVERIFY(lookup->popup()->isVisible());
    lookup->hidePopup();
    grid->closeEditor();
    frmLogin->close();

    frmMain->btnPb->click();
    QVERIFY(frmPb->isVisible());
    frmPb->btnFutureSingleTrade->trigger();
    frmPb->btnFutureMultiTrade->trigger();
    TfrmFutureSingleTradeMain *workspace = frmFutureSingleTradeMain;
    for (pb::DockPanel *panel : {workspace->pnlFund, workspace->pnlHq, workspace->pnlOrder, workspace->pnlPosition,
                                 workspace->pnlUndeal, workspace->pnlEntrust, workspace->pnlDeal}) {
        floatAndDockBack(panel);
        if (QTest::currentTestFailed())
            return;
    }
    auto *pages = pb::dockNode<pb::TabContainerDockSite>(frmPb->dsMain, u"tdsMain");
    pages->setActiveChildIndex(1);
    floatAndDockBack(frmPb->pnlFutureMultiTrade);
    pages->setActiveChildIndex(0);
    frmPb->bamMain->popup(frmPb->mapToGlobal(QPoint(0, 0)));
    QVERIFY(frmPb->bamMain->menu()->isVisible());
    frmPb->bamMain->menu()->close();
    frmPb->close();
    settle();
}

} // namespace

class tst_Resources : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowsOpenedAndClosedLeaveNothingBehind();
};

void tst_Resources::windowsOpenedAndClosedLeaveNothingBehind()
{
    const int rounds = roundsToRun();
    const QuietPlatform quiet;
    const QObjectCounter objects;
    {
        const qint64 before = objects.live();
        const QObject probe;
        QCOMPARE(objects.live(), before + 1); // the count follows
    }
    DialogRecorder dialogs;
    pbdesk::createStartupForms();
    frmMain->show();

    openAndCloseEveryWindow(dialogs);
    if (QTest::currentTestFailed())
        return;
    const qint64 firstObjects = objects.live();
    const qint64 firstRss = residentKb();
    QElapsedTimer clock;
    clock.start();
    for (int round = 2; round <= rounds; ++round) {
        openAndCloseEveryWindow(dialogs);
        if (QTest::currentTestFailed())
            return;
    }
    const qint64 lastObjects = objects.live();
    const qint64 lastRss = residentKb();
    qInfo("after round 1: %lld QObjects, RSS %lld KB; after round %d: %lld QObjects, RSS %lld KB (%+lld, %+lld KB)"
          "; %d rounds in %.1f s",
          firstObjects, firstRss, rounds, lastObjects, lastRss, lastObjects - firstObjects, lastRss - firstRss,
          rounds - 1, clock.elapsed() / 1000.0);

    pbdesk::destroyStartupForms();
    deleteTopLevelWidgets();
    QVERIFY2(qAbs(lastObjects - firstObjects) <= kQObjectSlack, "live QObjects grew with the rounds");
    if (firstRss < 0)
        QSKIP("the resident set size is not read on this platform");
    if (kAddressSanitizer)
        QSKIP("under AddressSanitizer the resident set holds the quarantine");
    QVERIFY2(lastRss - firstRss <= kRssSlackKb, "memory grew with the rounds");
}

int main(int argc, char **argv)
{
    // A long run outlasts the test tool's watchdog (five minutes a test).
    if (roundsToRun() > kDefaultRounds && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(roundsToRun()) * 1000));
    QApplication app(argc, argv);
    tst_Resources test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_resources.moc"
