// The form framework: creation order, the guard, create-once-and-show and embedding.

#include "forms/common/uCommonForm.h"
#include "platform/Create.h"
#include "platform/Guard.h"
#include "platform/Panel.h"
#include "testsupport.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

namespace {

// Each trace form appends here as its constructors and handlers run; init clears it before every
// test.
QStringList g_trace;

// Records its construction and its FormCreate and FormShow calls, so tests can see which ran and
// how often.
class TraceForm : public pb::Form {
    Q_OBJECT
public:
    explicit TraceForm(QWidget *owner) : pb::Form(owner) { g_trace << QStringLiteral("base definition"); }
public Q_SLOTS:
    void FormCreate() override { g_trace << QStringLiteral("base FormCreate"); }
    void FormShow() override { g_trace << QStringLiteral("FormShow"); }
};

class DerivedTraceForm final : public TraceForm {
    Q_OBJECT
public:
    explicit DerivedTraceForm(QWidget *owner) : TraceForm(owner) { g_trace << QStringLiteral("derived definition"); }
public Q_SLOTS:
    // Throws after recording, so a test can see both that the throw ended FormCreate and that the
    // framework still returned the form.
    void FormCreate() override
    {
        g_trace << QStringLiteral("derived FormCreate");
        throw pb::Error(QStringLiteral("creation failed"));
        // Never reached; its absence from the trace shows that the throw ended the handler.
        g_trace << QStringLiteral("after the failing statement");
    }
};

class FailingConstruction final : public pb::Form {
    Q_OBJECT
public:
    // Throws from its constructor, so no instance is ever left behind, and failingRef must stay
    // null after createOnceAndShow.
    explicit FailingConstruction(QWidget *owner) : pb::Form(owner) { throw pb::Error(QStringLiteral("cannot build")); }
};

class ThrowingShow final : public pb::Form {
    Q_OBJECT
public:
    using pb::Form::Form;
public Q_SLOTS:
    // Throws from the show handler, to check that the exception is reported while the form still
    // ends up visible.
    void FormShow() override { throw pb::Error(QStringLiteral("show failed")); }
};

// A common form with nothing added, used to show how such a form embeds itself in its owner.
class EmbeddedView final : public TfrmCommon {
    Q_OBJECT
public:
    using TfrmCommon::TfrmCommon;
};

// Guarded pointers that createOnceAndShow fills in; they become null when the form is deleted.
QPointer<TraceForm> traceRef;
QPointer<FailingConstruction> failingRef;

} // namespace

class tst_Framework : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { g_trace.clear(); }
    // All top-level widgets are deleted after each test, so no window carries over into the next
    // one.
    void cleanup() { deleteTopLevelWidgets(); }

    void reportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("report");
        QTest::newRow("letter") << u"Access denied"_qs << u"Access denied."_qs;
        QTest::newRow("digit") << u"code 42"_qs << u"code 42."_qs;
        QTest::newRow("question") << u"what?"_qs << u"what?."_qs;
        QTest::newRow("full stop") << u"done."_qs << u"done."_qs;
        QTest::newRow("exclamation") << u"stop!"_qs << u"stop!"_qs;
        QTest::newRow("parenthesis") << u"(none)"_qs << u"(none)"_qs;
        QTest::newRow("space") << u"trailing "_qs << u"trailing "_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("chinese") << u"错误"_qs << u"错误."_qs;
        QTest::newRow("slash sorts after dot") << u"a/"_qs << u"a/."_qs;
        QTest::newRow("comma sorts before dot") << u"a,"_qs << u"a,"_qs;
    }
    void reportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, report);
        QCOMPARE(pb::exceptionReportText(message), report);
    }

    void realBoxesCarryTitleIconAndOneButton_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("icon");
        QTest::newRow("exception report") << true << int(QMessageBox::Critical);
        QTest::newRow("message dialog") << false << int(QMessageBox::NoIcon);
    }
    void realBoxesCarryTitleIconAndOneButton()
    {
        QFETCH(bool, error);
        QFETCH(int, icon);
        QString title, text;
        int seenIcon = -1;
        int buttons = 0;
        // The box is modal and blocks in its own event loop, so a zero-delay timer reads it once
        // it is up and accepts it, letting the call below return.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            buttons = int(box->buttons().size());
            box->accept();
        });
        if (error)
            pb::reportException(u"boom"_qs);
        else
            pb::showMessageDialog(u"boom"_qs);
        // Both kinds carry the application's name as their title and a single button; only the
        // error report adds the full stop and the critical icon.
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(text, error ? u"boom."_qs : u"boom"_qs);
        QCOMPARE(seenIcon, icon);
        QCOMPARE(buttons, 1);
    }

    void guardReportsAndSwallows()
    {
        DialogRecorder dialogs;
        bool after = false;
        // guarded returns false when the call throws and true when it completes; a plain
        // std::runtime_error is reported with its what() text and a full stop.
        QVERIFY(!pb::guarded([] { throw std::runtime_error("plain failure"); }));
        QVERIFY(pb::guarded([&] { after = true; }));
        QVERIFY(after);
        QCOMPARE(dialogs.texts(), QStringList{u"plain failure."_qs});
        // The failure is recorded as an error report, not as a plain message.
        QCOMPARE(dialogs.dialogs.first().first, pb::DialogKind::ErrorReport);
    }

    void definitionsRootFirstThenMostDerivedFormCreate()
    {
        DialogRecorder dialogs;
        // The base constructor runs, then the derived one, then only the most derived FormCreate;
        // the base FormCreate never runs because the override does not call it.
        QPointer<DerivedTraceForm> form = pb::create<DerivedTraceForm>(nullptr);
        QVERIFY(form);
        QCOMPARE(g_trace, (QStringList{u"base definition"_qs, u"derived definition"_qs, u"derived FormCreate"_qs}));
        // The failure inside FormCreate was reported once and creation went on.
        QCOMPARE(dialogs.texts(), QStringList{u"creation failed."_qs});
        // A created form starts hidden, and showing it afterwards raises no further dialog.
        QVERIFY(form->isHidden());
        form->show();
        QVERIFY(form->isVisible());
        QCOMPARE(dialogs.dialogs.size(), 1);
        delete form;
    }

    void failedConstructionLeavesReferenceEmpty()
    {
        DialogRecorder dialogs;
        pb::Panel owner;
        // The constructor's exception escapes createOnceAndShow into guarded, which reports it;
        // the reference stays null and the owner is left with no form child.
        QVERIFY(!pb::guarded([&] { pb::createOnceAndShow(failingRef, &owner); }));
        QVERIFY(failingRef.isNull());
        QCOMPARE(dialogs.texts(), QStringList{u"cannot build."_qs});
        QVERIFY(owner.findChildren<pb::Form *>().isEmpty());
    }

    void createOnceShowsTheSameWindowAgain()
    {
        // With a null owner the form is created as its own top-level window and shown at once.
        pb::createOnceAndShow(traceRef, nullptr);
        QPointer<TraceForm> first = traceRef;
        QVERIFY(first && first->isVisible() && first->isWindow());
        first->close();
        QVERIFY(first && first->isHidden()); // closing hides, destroys nothing
        pb::createOnceAndShow(traceRef, nullptr);
        QCOMPARE(traceRef.data(), first.data());
        QVERIFY(first->isVisible());
        // The second call reused the hidden form, so construction ran only once.
        QCOMPARE(g_trace.count(u"base definition"_qs), 1);
        QCOMPARE(g_trace.count(u"FormShow"_qs), 2); // once per hidden-to-visible change
        pb::createOnceAndShow(traceRef, nullptr);   // already visible: no show event
        QCOMPARE(g_trace.count(u"FormShow"_qs), 2);
        delete first;
        QVERIFY(traceRef.isNull()); // a destroyed instance never dangles
    }

    void exceptionInShowIsReportedAndFormShown()
    {
        DialogRecorder dialogs;
        // The exception from FormShow is reported, and show() still completes and leaves the form
        // visible.
        auto *form = pb::create<ThrowingShow>(nullptr);
        form->show();
        QVERIFY(form->isVisible());
        QCOMPARE(dialogs.texts(), QStringList{u"show failed."_qs});
        delete form;
    }

    void ownedWindowIsItsOwnWindow()
    {
        pb::Panel owner;
        // With an owner, a plain form takes the owner as its QObject parent yet stays a separate
        // window.
        auto *form = pb::create<TraceForm>(&owner);
        QCOMPARE(form->parent(), &owner);
        QVERIFY(form->isWindow());
        delete form;
    }

    void selfEmbedding()
    {
        pb::Panel owner;
        owner.resize(300, 200);
        // A common form created with an owner embeds itself: it becomes a child widget with no
        // border, aligned to the client area, and stays hidden until shown.
        auto *view = pb::create<EmbeddedView>(&owner);
        QCOMPARE(view->parentWidget(), &owner);
        QVERIFY(!view->isWindow());
        QCOMPARE(view->borderStyle(), pb::BorderStyle::None);
        QCOMPARE(view->align(), pb::Align::Client);
        QVERIFY(view->isHidden());
        owner.show();
        view->show();
        QCOMPARE(view->geometry(), owner.contentsRect());
        owner.resize(400, 260);
        // processEvents lets the owner's resize reach the alignment before the geometry is
        // compared.
        QApplication::processEvents();
        QCOMPARE(view->geometry(), owner.contentsRect());
        // Embedding again changes nothing.
        pb::embed(view, &owner);
        QCOMPARE(view->geometry(), owner.contentsRect());
        QVERIFY(view->isVisible());
    }

    // Worked example with a 597 x 283 host: Top takes the full width at its height of 41; Left and
    // Right take 257 and 277 of the 242-pixel band below it; Client gets the rest, 597 - 257 - 277
    // = 63 wide at x = 257. setAlign is called with Client first, yet Top is still placed first.
    void alignmentHandsOutAreaInOrder()
    {
        QWidget host;
        host.resize(597, 283);
        auto *top = new QWidget(&host);
        auto *left = new QWidget(&host);
        auto *right = new QWidget(&host);
        auto *client = new QWidget(&host);
        top->resize(10, 41);
        left->resize(257, 10);
        right->resize(277, 10);
        pb::setAlign(client, pb::Align::Client);
        pb::setAlign(right, pb::Align::Right);
        pb::setAlign(left, pb::Align::Left);
        pb::setAlign(top, pb::Align::Top);
        host.show();
        QCOMPARE(top->geometry(), QRect(0, 0, 597, 41));
        QCOMPARE(left->geometry(), QRect(0, 41, 257, 242));
        QCOMPARE(right->geometry(), QRect(320, 41, 277, 242));
        QCOMPARE(client->geometry(), QRect(257, 41, 63, 242));
        pb::setAlign(client, pb::Align::None); // keeps where it is, no longer follows
        // After resizing to 700 x 300, Right moves to x = 700 - 277 = 423 and grows to 300 - 41 =
        // 259 high, while the unaligned Client keeps its old rectangle.
        host.resize(700, 300);
        QApplication::processEvents();
        QCOMPARE(client->geometry(), QRect(257, 41, 63, 242));
        QCOMPARE(right->geometry(), QRect(423, 41, 277, 259));
    }
};

QTEST_MAIN(tst_Framework)
#include "tst_framework.moc"
