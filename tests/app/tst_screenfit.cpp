// Windows on a small screen at double scale: each opens inside the screen.

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "formsupport.h"
#include "platform/docking/DockPanel.h"
#include "platform/kernel/Form.h"
#include "platform/kernel/Guard.h"
#include "platform/ribbon/Bar.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Run as a child process on a 1366 x 768 screen at 200 %: opens every window
// from the launcher and prints, for each form shown as a window, whether its
// frame lies on the screen, and each panel of the futures workspace squeezed
// below a usable size.
int runSmallScreenChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    pb::setDialogSink([](pb::DialogKind, const QString &) {});
    QTimer::singleShot(0, &app, [] {
        for (QPushButton *button : {frmMain->btnTest, frmMain->btnLogin, frmMain->btnPb})
            button->click();
        frmPb->btnFutureSingleTrade->trigger();
        QCoreApplication::processEvents();
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        std::printf("screen %dx%d\n", room.width(), room.height());
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || !qobject_cast<pb::Form *>(window))
                continue;
            const QRect frame = window->frameGeometry();
            std::printf("%s %s\n", qPrintable(window->objectName()),
                        room.contains(frame) ? "fits"
                                             : qPrintable(u"sticks out at %1,%2 %3x%4"_s.arg(frame.x())
                                                              .arg(frame.y())
                                                              .arg(frame.width())
                                                              .arg(frame.height())));
        }
        // The workspace keeps every panel at a usable size (a line of its view
        // at least); its page scrolls.
        const TfrmFutureSingleTradeMain *workspace = frmFutureSingleTradeMain;
        for (const pb::DockPanel *panel :
             {workspace->pnlFund, workspace->pnlHq, workspace->pnlOrder, workspace->pnlPosition, workspace->pnlUndeal,
              workspace->pnlEntrust, workspace->pnlDeal}) {
            if (panel->isVisible() && (panel->width() < 120 || panel->height() < 20))
                std::printf("%s squeezed to %dx%d\n", qPrintable(panel->objectName()), panel->width(), panel->height());
        }
        frmMain->close();
    });
    return pbdesk::startUp(app);
}

} // namespace

class tst_ScreenFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fitIntoScreen_data()
    {
        QTest::addColumn<QRect>("want");
        QTest::addColumn<QRect>("fitted");
        // Room: a 683 x 384 screen; frame: 4 px borders, a 24 px title bar.
        QTest::newRow("fits: left alone") << QRect(0, 0, 597, 283) << QRect(0, 0, 597, 283);
        QTest::newRow("fits, placed off screen: the window manager's")
            << QRect(600, 300, 50, 50) << QRect(600, 300, 50, 50);
        QTest::newRow("too wide") << QRect(0, 0, 920, 300) << QRect(4, 28, 675, 300);
        QTest::newRow("too high") << QRect(100, 10, 500, 592) << QRect(100, 28, 500, 352);
        QTest::newRow("both") << QRect(0, 0, 1362, 741) << QRect(4, 28, 675, 352);
        QTest::newRow("too wide, far right") << QRect(400, 50, 920, 100) << QRect(4, 50, 675, 100);
    }
    void fitIntoScreen()
    {
        QFETCH(QRect, want);
        QFETCH(QRect, fitted);
        QCOMPARE(pb::fitIntoScreen(want, QMargins(4, 28, 4, 4), QRect(0, 0, 683, 384)), fitted);
    }

    void roomSmallerThanTheFrameChangesNothing()
    {
        const QRect want(0, 0, 400, 300);
        QCOMPARE(pb::fitIntoScreen(want, QMargins(4, 28, 4, 4), QRect(0, 0, 6, 20)), want);
    }

    void everyWindowOpensOnASmallScreenAtDoubleScale()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile="_s + QString::fromUtf8(PBDESK_LAPTOP_SCREEN));
        environment.insert(u"QT_SCALE_FACTOR"_s, u"2"_s);
        const ChildRun child = runSelf(u"--small-screen-child"_s, environment);
        QVERIFY2(child.status == QProcess::NormalExit && child.exitCode == 0, child.err.constData());
        QList<QByteArray> lines = child.out.trimmed().split('\n');
        QCOMPARE(lines.value(0), QByteArray("screen 683x384"));
        lines.removeFirst();
        std::sort(lines.begin(), lines.end());
        // The futures workspace opens inside the PB workspace.
        QCOMPARE(lines, (QList<QByteArray>{"frmLogin fits", "frmMain fits", "frmPb fits", "frmTest fits"}));
    }
};

int main(int argc, char **argv)
{
    return testMain(argc, argv, {{"--small-screen-child", runSmallScreenChild}}, [](int testArgc, char **testArgv) {
        tst_ScreenFit test;
        return QTest::qExec(&test, testArgc, testArgv);
    });
}

#include "tst_screenfit.moc"
