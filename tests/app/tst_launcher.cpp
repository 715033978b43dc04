// The start-up sequence and the launcher with its test targets.

#include "app/Startup.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "app/uTestCreateForm.h"
#include "app/uTestCreateFrame.h"
#include "app/uTestForm.h"
#include "formsupport.h"
#include "platform/kernel/LayoutControl.h"
#include "platform/kernel/Panel.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

// liveReferences reports the global references still set, for the base class to check once a test
// is over. The start-up forms are made in initTest and destroyed in cleanupTest, so these two
// bracket each test's body.
class tst_Launcher : public LeftoverCheckedTest {
    Q_OBJECT

    // Nothing the launcher opens may outlive a test: the embedded views go with
    // their panels, and the test that opens frmTest deletes it.
    QStringList liveReferences() const override { return liveGlobalReferences(); }
    // The launcher, frmPb and the other start-up forms are built here, and the global pointers are
    // set to them.
    void initTest() override { pbdesk::createStartupForms(); }
    void cleanupTest() override { pbdesk::destroyStartupForms(); }

private Q_SLOTS:
    // After start-up, frmMain is the main form, and frmPb already holds the maximized state while
    // still hidden; showing the launcher does not bring frmPb up.
    void startUpMakesLauncherMainAndPbHidden()
    {
        QVERIFY(qobject_cast<TfrmMain *>(pb::Form::mainForm()));
        QCOMPARE(pb::Form::mainForm(), frmMain.data());
        QVERIFY(frmPb);
        QVERIFY(frmPb->isHidden());
        QVERIFY(frmPb->windowState() & Qt::WindowMaximized);
        frmMain->show();
        QVERIFY(frmPb->isHidden());
    }

    // btnPb reuses the one frmPb. Closing it only hides it, and a second click shows the same
    // object again. The last check counts the TfrmPb windows among the top-level widgets and
    // expects exactly one, so a second click must not make a second window.
    void pbShowsTheStartUpWorkspaceMaximized()
    {
        frmMain->show();
        QPointer<TfrmPb> pbForm = frmPb;
        frmMain->btnPb->click();
        QCOMPARE(frmPb.data(), pbForm.data());
        QVERIFY(frmPb->isVisible());
        QVERIFY(frmPb->windowState() & Qt::WindowMaximized);
        frmPb->close();
        QVERIFY(frmPb->isHidden());
        frmMain->btnPb->click();
        QCOMPARE(frmPb.data(), pbForm.data());
        QVERIFY(frmPb->isVisible());
        const auto windows = QApplication::topLevelWidgets();
        QCOMPARE(std::count_if(windows.begin(), windows.end(),
                               [](QWidget *w) { return qobject_cast<TfrmPb *>(w) != nullptr; }),
                 1);
    }

    // The designed geometries. Panel1 is a 41-high strip across the 597-wide launcher. Panel2 (257
    // wide) and Panel3 (277 wide, at 597 - 277 = 320) take the remaining 283 - 41 = 242 rows, and
    // Panel4 takes the 320 - 257 = 63 between them. The buttons stand at y 10, each 6 pixels after
    // the one before it, e.g. 8 + 75 + 6 = 89 for btnLogin and 170 + 95 + 6 = 271 for
    // btnTestCreateFrame.
    void launcherGeometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Panel1") << u"Panel1"_s << QRect(0, 0, 597, 41);
        QTest::newRow("Panel2") << u"Panel2"_s << QRect(0, 41, 257, 242);
        QTest::newRow("Panel3") << u"Panel3"_s << QRect(320, 41, 277, 242);
        QTest::newRow("Panel4") << u"Panel4"_s << QRect(257, 41, 63, 242);
        QTest::newRow("btnTest") << u"btnTest"_s << QRect(8, 10, 75, 25);
        QTest::newRow("btnLogin") << u"btnLogin"_s << QRect(89, 10, 75, 25);
        QTest::newRow("btnTestCreateForm") << u"btnTestCreateForm"_s << QRect(170, 10, 95, 25);
        QTest::newRow("btnTestCreateFrame") << u"btnTestCreateFrame"_s << QRect(271, 10, 95, 25);
        QTest::newRow("btnPb") << u"btnPb"_s << QRect(372, 10, 75, 25);
    }
    void launcherGeometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        frmMain->show();
        QCOMPARE(frmMain->size(), QSize(597, 283));
        QCOMPARE(frmMain->windowTitle(), u"frmMain"_s);
        auto *w = child<QWidget>(frmMain, name);
        if (!w)
            return; // child() has failed the test, naming what is missing
        QCOMPARE(w->geometry(), geometry);
    }

    // Walks the focus chain from btnTest: five widgets in a row, btnTest first, must be push
    // buttons with these captions in this order.
    void buttonsInTabOrder()
    {
        const QStringList captions{u"TestForm"_s, u"Login"_s, u"TestCreateForm"_s, u"TestCreateFrame"_s, u"PB"_s};
        QWidget *w = frmMain->btnTest;
        for (const QString &caption : captions) {
            auto *button = qobject_cast<QPushButton *>(w);
            QVERIFY(button);
            QCOMPARE(button->text(), caption);
            w = w->nextInFocusChain();
        }
    }

    // btnTest opens frmTest as a parentless 923 by 628 window. Closing it only hides it, and the
    // next click shows the same object. The test deletes the window itself, so it does not outlive
    // the test.
    void testFormOpensOnceAndComesBack()
    {
        frmMain->show();
        frmMain->btnTest->click();
        QPointer<TfrmTest> first = frmTest;
        QVERIFY(first && first->isVisible() && first->isWindow());
        QCOMPARE(first->size(), QSize(923, 628));
        QVERIFY(!first->parent());
        first->close();
        QVERIFY(first->isHidden());
        frmMain->btnTest->click();
        QCOMPARE(frmTest.data(), first.data());
        QVERIFY(first->isVisible());
        delete first;
    }

    void timingProbes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("host");
        QTest::newRow("form") << u"btnTestCreateForm"_s << u"frmTestCreate="_s << u"Panel2"_s;
        QTest::newRow("frame") << u"btnTestCreateFrame"_s << u"frmTestFrameCreate="_s << u"Panel3"_s;
    }
    // Two clicks on a create button give two message boxes, each a prefix followed by digits. The
    // host panel still holds a single view afterwards: the one the matching global points at,
    // filling the panel's contents rect.
    void timingProbes()
    {
        QFETCH(QString, button);
        QFETCH(QString, prefix);
        QFETCH(QString, host);
        DialogRecorder dialogs;
        frmMain->show();
        auto *panel = child<pb::Panel>(frmMain, host);
        auto *pushButton = child<QPushButton>(frmMain, button);
        if (!panel || !pushButton)
            return; // child() has failed the test, naming what is missing
        pushButton->click();
        pushButton->click();
        QCOMPARE(dialogs.dialogs.size(), 2);
        // The pattern is anchored at both ends: with prefix frmTestCreate= it matches
        // frmTestCreate=42 but not frmTestCreate=42ms.
        const QRegularExpression format(u"^"_s + QRegularExpression::escape(prefix) + u"\\d+$"_s);
        for (const auto &d : dialogs.dialogs) {
            QCOMPARE(d.first, pb::DialogKind::Message);
            QVERIFY2(format.match(d.second).hasMatch(), qPrintable(d.second));
        }
        // One instance, embedded in its panel and filling it.
        const auto embedded = panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        QCOMPARE(embedded.size(), 1);
        QWidget *view = embedded.first();
        QVERIFY(view->isVisible() && !view->isWindow());
        QCOMPARE(view->geometry(), panel->contentsRect());
        QCOMPARE(button == u"btnTestCreateForm"_s ? static_cast<QWidget *>(frmTestForm.data())
                                                  : static_cast<QWidget *>(frmTestFrame.data()),
                 view);
    }

    void maximizeAndRestore_data()
    {
        QTest::addColumn<bool>("byState"); // else showMaximized() and showNormal()
        QTest::newRow("showMaximized") << false;
        QTest::newRow("window state") << true;
    }
    // Both ways of maximizing and restoring must keep the launcher's layout. Panel1 spans the full
    // width. Panel2 and Panel3 keep their widths at the sides, Panel4 takes what is left, and both
    // embedded views keep filling their panels.
    void maximizeAndRestore()
    {
        QFETCH(bool, byState);
        DialogRecorder dialogs;
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmMain));
        frmMain->btnTestCreateForm->click();
        frmMain->btnTestCreateFrame->click();
        // Not a fixed size, which would take maximise away on X11.
        QCOMPARE(frmMain->minimumSize(), QSize(597, 283));
        QCOMPARE(frmMain->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(!frmMain->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));

        const auto checkLayout = [] {
            const int width = frmMain->width();
            const int height = frmMain->height();
            QCOMPARE(frmMain->Panel1->geometry(), QRect(0, 0, width, 41));
            QCOMPARE(frmMain->Panel2->geometry(), QRect(0, 41, 257, height - 41));
            QCOMPARE(frmMain->Panel3->geometry(), QRect(width - 277, 41, 277, height - 41));
            // At the designed width of 597, this gives Panel4 a width of 597 - 257 - 277 = 63, the
            // same as in launcherGeometry.
            QCOMPARE(frmMain->Panel4->geometry(), QRect(257, 41, width - 257 - 277, height - 41));
            QCOMPARE(frmTestForm->geometry(), frmMain->Panel2->contentsRect());
            QCOMPARE(frmTestFrame->geometry(), frmMain->Panel3->contentsRect());
        };
        if (byState)
            frmMain->setWindowState(Qt::WindowMaximized);
        else
            frmMain->showMaximized();
        // The state change reaches the window's size through the window system only later, so the
        // size is polled rather than read at once.
        QTRY_VERIFY(frmMain->width() > 597 && frmMain->height() > 283);
        QVERIFY(frmMain->isMaximized());
        checkLayout();

        if (byState)
            frmMain->setWindowState(Qt::WindowNoState);
        else
            frmMain->showNormal();
        // Restoring must return exactly to the designed 597 by 283, again polled.
        QTRY_COMPARE(frmMain->size(), QSize(597, 283));
        QVERIFY(!frmMain->isMaximized());
        checkLayout();
    }

    void embeddedTestViewsCoverTheirPanel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("host");
        QTest::newRow("test form") << u"btnTestCreateForm"_s << u"Panel2"_s;
        QTest::newRow("test frame") << u"btnTestCreateFrame"_s << u"Panel3"_s;
    }
    // Compares the panel's own picture of the view's area with the view's picture of itself; any
    // pixel where the panel shows through makes them differ.
    void embeddedTestViewsCoverTheirPanel()
    {
        QFETCH(QString, button);
        QFETCH(QString, host);
        DialogRecorder dialogs;
        frmMain->show();
        QVERIFY(QTest::qWaitForWindowExposed(frmMain));
        child<QPushButton>(frmMain, button)->click();
        auto *panel = child<pb::Panel>(frmMain, host);
        QWidget *view = button == u"btnTestCreateForm"_s ? static_cast<QWidget *>(frmTestForm.data())
                                                         : static_cast<QWidget *>(frmTestFrame.data());
        QCOMPARE(view->geometry(), panel->contentsRect());
        // The panel shows the view's own picture there: its caption does not
        // show through between the editors.
        const auto picture = [](const QPixmap &pixmap) {
            // Both grabs are converted to RGB32, so a pixel-format difference between them cannot
            // fail two pictures that look the same.
            return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(picture(panel->grab(view->geometry())), picture(view->grab()));
    }

    void testEditorsStandInAColumn_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("form") << false;
        QTest::newRow("frame") << true;
    }
    // Ten line editors in the view's layout control must form one column: the same x for all, and
    // rows 27 pixels apart from y 10. For example, the fourth editor, i = 3, stands at 10 + 81 =
    // 91. The first editor is cxTextEdit3 in the frame and cxTextEdit6 in the form. Its width is
    // 183 in the frame and 183 - 62 = 121 in the form.
    void testEditorsStandInAColumn()
    {
        QFETCH(bool, frame);
        DialogRecorder dialogs;
        frmMain->show();
        (frame ? frmMain->btnTestCreateFrame : frmMain->btnTestCreateForm)->click();
        pb::LayoutControl *layout = frame ? frmTestFrame->dxLayoutControl1 : frmTestForm->dxLayoutControl1;
        if (frame) // inside the region's one-pixel border
            QCOMPARE(layout->geometry(), frmTestFrame->IWFrameRegion->rect().adjusted(1, 1, -1, -1));
        const auto editors = layout->findChildren<QLineEdit *>();
        QCOMPARE(editors.size(), 10);
        QWidget *first = editors.first();
        // The editors share one column after the captions, which starts at 78
        // unless a caption needs more (see captionsAreWhole).
        for (int i = 0; i < editors.size(); ++i) {
            QCOMPARE(editors[i]->x(), first->x());
            QCOMPARE(editors[i]->y(), 10 + 27 * i);
        }
        QVERIFY(first->x() >= 78);
        QCOMPARE(first->objectName(), frame ? u"cxTextEdit3"_s : u"cxTextEdit6"_s);
        QCOMPARE(first->width(), 183 - (frame ? 0 : 62));
    }

    void captionsAreWhole_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::addColumn<int>("pointSize"); // 0: the font the form has
        QTest::newRow("form, installed font") << false << 0;
        QTest::newRow("frame, installed font") << true << 0;
        QTest::newRow("form, 12 pt") << false << 12;
        QTest::newRow("frame, 12 pt") << true << 12;
        QTest::newRow("form, 6 pt") << false << 6;
    }
    // Setting a larger or smaller point size on the view must move the editor column so that no
    // caption is cut.
    void captionsAreWhole()
    {
        QFETCH(bool, frame);
        QFETCH(int, pointSize);
        DialogRecorder dialogs;
        frmMain->show();
        (frame ? frmMain->btnTestCreateFrame : frmMain->btnTestCreateForm)->click();
        QWidget *view = frame ? static_cast<QWidget *>(frmTestFrame.data()) : frmTestForm.data();
        if (pointSize) {
            QFont font = view->font();
            font.setPointSize(pointSize);
            view->setFont(font);
        }
        pb::LayoutControl *layout = view->findChild<pb::LayoutControl *>(u"dxLayoutControl1"_s);
        // The caption column: the designed 68, or the longest caption and
        // the gap before its editor in the font in use, whichever is wider.
        int widest = 0;
        for (const QLabel *label : layout->findChildren<QLabel *>())
            widest = qMax(widest, label->fontMetrics().horizontalAdvance(label->text()));
        // For example, a widest caption of 70 pixels gives max(68, 76) = 76, so the editors start
        // at x 86. A widest caption of 50 pixels keeps 68 and x 78, the minimum that
        // testEditorsStandInAColumn expects.
        const int column = qMax(68, widest + 6);
        for (const QLineEdit *editor : layout->findChildren<QLineEdit *>()) {
            QCOMPARE(editor->x(), 10 + column);
            const QLabel *caption = nullptr;
            // A caption is matched to its editor by text equal to the editor's object name; when
            // several labels match, the last one found is used.
            for (const QLabel *label : layout->findChildren<QLabel *>())
                if (label->text() == editor->objectName())
                    caption = label;
            QVERIFY2(caption, qPrintable(editor->objectName()));
            QCOMPARE(caption->geometry(), QRect(10, editor->y(), column, editor->height()));
            QVERIFY2(caption->fontMetrics().horizontalAdvance(caption->text()) < column, qPrintable(caption->text()));
        }
    }
};

// Run as a child process: the real start-up, then the launcher is closed while
// other windows are open.
static int runStartupChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Once the event loop runs, this opens frmPb and frmTest and then closes the launcher. startUp
    // must then return, and its result becomes the child's exit code, which
    // closingLauncherEndsProcessWithZero expects to be 0.
    QTimer::singleShot(100, &app, [] {
        frmMain->btnPb->click();
        frmMain->btnTest->click();
        frmMain->close();
    });
    return pbdesk::startUp(app);
}

// Run as a child process: a start-up that fails, before its first window or
// after both. The boxes are printed, so that no modal box waits for a click.
static int runFailingStartup(int argc, char **argv, void (*createForms)(desk::Desk *desk))
{
    QApplication app(argc, argv);
    // Every dialog is printed as one line, box, its kind and its text, which the parent compares
    // line by line.
    pb::setDialogSink(
        [](pb::DialogKind kind, const QString &text) { std::printf("box %d: %s\n", int(kind), qPrintable(text)); });
    const int code = pbdesk::startUp(app, {}, createForms);
    // Printed once startUp has returned. The parent expects 0 here, so a failed start-up must
    // leave no top-level window behind.
    std::printf("windows left: %d\n", int(QApplication::topLevelWidgets().size()));
    return code;
}

static int runStartupFailsFirst(int argc, char **argv)
{
    // Fails before any form is made.
    return runFailingStartup(argc, argv, [](desk::Desk *) { throw pb::Error(u"no launcher today"_s); });
}

static int runStartupFailsLast(int argc, char **argv)
{
    // Makes the start-up forms and then fails, so the windows already built must be removed before
    // startUp returns.
    return runFailingStartup(argc, argv, [](desk::Desk *desk) {
        pbdesk::createStartupForms(desk);
        throw std::runtime_error("start-up failed");
    });
}

// Start-up runs in child processes of this same executable, one for each scenario flag registered
// in main. Each child has its own QApplication, and its exit status, exit code and printed output
// can be checked from here.
class tst_Exit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closingLauncherEndsProcessWithZero()
    {
        const ChildRun child = runSelf(u"--startup-child"_s);
        QCOMPARE(child.status, QProcess::NormalExit);
        QCOMPARE(child.exitCode, 0);
    }

    void failedStartUpShowsFatalBoxAndEndsWithOne_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("box");
        QTest::newRow("before the first window") << u"--startup-fails-first"_s << QByteArray("no launcher today");
        QTest::newRow("after both windows") << u"--startup-fails-last"_s << QByteArray("start-up failed");
    }
    void failedStartUpShowsFatalBoxAndEndsWithOne()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, box);
        const ChildRun child = runSelf(scenario);
        QVERIFY2(child.status == QProcess::NormalExit, child.err.constData()); // no std::terminate
        QCOMPARE(child.exitCode, 1);
        const QByteArray fatal = "box " + QByteArray::number(int(pb::DialogKind::FatalError)) + ": " + box;
        // The expected output is the fatal box line, then the window count, then the empty piece
        // after the final newline. Any further box, or a nonzero window count, fails the
        // comparison.
        QCOMPARE(child.out.split('\n'), (QList<QByteArray>{fatal, "windows left: 0", ""}));
    }
};

int main(int argc, char **argv)
{
    // The flags the tst_Exit tests pass to runSelf, each paired with the routine that such a child
    // process runs.
    const std::initializer_list<ChildScenario> scenarios{{"--startup-child", runStartupChild},
                                                         {"--startup-fails-first", runStartupFailsFirst},
                                                         {"--startup-fails-last", runStartupFailsLast}};
    return testMain(argc, argv, scenarios, [](int testArgc, char **testArgv) {
        tst_Launcher launcher;
        tst_Exit exit;
        const int status = QTest::qExec(&launcher, testArgc, testArgv);
        // The two statuses are OR-ed, so the result is nonzero when either test class had a
        // failure.
        return status | QTest::qExec(&exit, testArgc, testArgv);
    });
}

#include "tst_launcher.moc"
