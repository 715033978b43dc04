// The form framework: creation order, the guard, create-once-and-show and embedding.

#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/Panel.h"
#include "testsupport.h"

#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Records constructors and handlers in the order they run; initTest empties it before each test.
QStringList g_trace;

// A form that logs its construction, its FormCreate and every FormShow into g_trace.
class TraceForm : public pb::Form {
    Q_OBJECT
public:
    explicit TraceForm(QWidget *owner)
        : pb::Form(owner)
    {
        g_trace << u"base definition"_s;
    }
public Q_SLOTS:
    void FormCreate() override { g_trace << u"base FormCreate"_s; }
    void FormShow() override { g_trace << u"FormShow"_s; }
};

class DerivedTraceForm final : public TraceForm {
    Q_OBJECT
public:
    explicit DerivedTraceForm(QWidget *owner)
        : TraceForm(owner)
    {
        g_trace << u"derived definition"_s;
    }
public Q_SLOTS:
    // Only this override runs, not the base one, and the throw stops it, so the expected trace
    // ends at "derived FormCreate".
    void FormCreate() override
    {
        g_trace << u"derived FormCreate"_s;
        throw pb::Error(u"creation failed"_s);
        g_trace << u"after the failing statement"_s;
    }
};

// Its constructor throws, so no instance ever exists; it shows what createOnceAndShow leaves
// behind after a failed construction.
class FailingConstruction final : public pb::Form {
    Q_OBJECT
public:
    explicit FailingConstruction(QWidget *owner)
        : pb::Form(owner)
    {
        throw pb::Error(u"cannot build"_s);
    }
};

class ThrowingShow final : public pb::Form {
    Q_OBJECT
public:
    using pb::Form::Form;
public Q_SLOTS:
    // Throws each time the form turns visible, to check that the error is reported while the show
    // goes on.
    void FormShow() override { throw pb::Error(u"show failed"_s); }
};

// These globals are filled by createOnceAndShow, and QPointer turns null once the form is
// destroyed, which liveReferences relies on.
QPointer<TraceForm> traceRef;
QPointer<FailingConstruction> failingRef;

} // namespace

class tst_Framework : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override
    {
        // Names each global reference that still points at a living form.
        QStringList live;
        if (traceRef)
            live << u"traceRef"_s;
        if (failingRef)
            live << u"failingRef"_s;
        return live;
    }
    void initTest() override { g_trace.clear(); }

private Q_SLOTS:
    // The rows show the rule: a full stop is appended when the last character sorts after '.'. So
    // '?', '/', letters, digits and Chinese get one, while '.', '!', ')', ',' and a space, all at
    // or below '.', do not. An empty message stays empty.
    void reportText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("report");
        QTest::newRow("letter") << u"Access denied"_s << u"Access denied."_s;
        QTest::newRow("digit") << u"code 42"_s << u"code 42."_s;
        QTest::newRow("question") << u"what?"_s << u"what?."_s;
        QTest::newRow("full stop") << u"done."_s << u"done."_s;
        QTest::newRow("exclamation") << u"stop!"_s << u"stop!"_s;
        QTest::newRow("parenthesis") << u"(none)"_s << u"(none)"_s;
        QTest::newRow("space") << u"trailing "_s << u"trailing "_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("chinese") << u"错误"_s << u"错误."_s;
        QTest::newRow("slash sorts after dot") << u"a/"_s << u"a/."_s;
        QTest::newRow("comma sorts before dot") << u"a,"_s << u"a,"_s;
    }
    void reportText()
    {
        QFETCH(QString, message);
        QFETCH(QString, report);
        QCOMPARE(pb::exceptionReportText(message), report);
    }

    // Each row gives a dialog kind's icon, object name and text; only the exception report adds
    // the full stop to "boom".
    void realBoxesCarryTitleIconAndTheirButtons_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("exception report")
            << int(pb::DialogKind::ErrorReport) << int(QMessageBox::Critical) << u"boom."_s << u"exceptionReport"_s;
        QTest::newRow("message dialog") << int(pb::DialogKind::Message) << int(QMessageBox::NoIcon) << u"boom"_s
                                        << u"messageDialog"_s;
        QTest::newRow("fatal error") << int(pb::DialogKind::FatalError) << int(QMessageBox::Critical) << u"boom"_s
                                     << u"fatalErrorReport"_s;
        QTest::newRow("question") << int(pb::DialogKind::Question) << int(QMessageBox::Question) << u"boom?"_s
                                  << u"questionDialog"_s;
    }
    void realBoxesCarryTitleIconAndTheirButtons()
    {
        QFETCH(int, kind);
        QFETCH(int, icon);
        QFETCH(QString, text);
        QFETCH(QString, name);
        QString title, seenText, seenName;
        int seenIcon = -1;
        int buttons = 0;
        // A zero timer fires inside the modal box's own event loop, once the box is active. It
        // records the box and closes it with its default button, or accepts it if there is none.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            title = box->windowTitle();
            seenText = box->text();
            seenName = box->objectName();
            seenIcon = box->icon();
            buttons = int(box->buttons().size());
            // A question's default is No: Enter must not say yes by accident.
            if (box->defaultButton())
                box->defaultButton()->click();
            else
                box->accept();
        });
        // Stays false for kinds that ask nothing; for a question it must stay false because the
        // default button clicked above is No.
        bool answered = false;
        switch (pb::DialogKind(kind)) {
        case pb::DialogKind::ErrorReport:
            pb::reportException(u"boom"_s);
            break;
        case pb::DialogKind::Message:
            pb::showMessageDialog(u"boom"_s);
            break;
        case pb::DialogKind::FatalError:
            pb::reportFatalError(u"boom"_s);
            break;
        case pb::DialogKind::Question:
            answered = pb::askQuestion(u"boom?"_s);
            break;
        }
        QVERIFY(!answered);
        QCOMPARE(title, QCoreApplication::applicationName());
        QCOMPARE(seenText, text);
        QCOMPARE(seenName, name);
        QCOMPARE(seenIcon, icon);
        // A question carries two buttons, and every other kind carries one.
        QCOMPARE(buttons, pb::DialogKind(kind) == pb::DialogKind::Question ? 2 : 1);
    }

    // guarded returns false after a throw and true after a normal run; the exception's text is
    // shown once, as an error report, with the full stop added.
    void guardReportsAndSwallows()
    {
        DialogRecorder dialogs;
        bool after = false;
        QVERIFY(!pb::guarded([] { throw std::runtime_error("plain failure"); }));
        QVERIFY(pb::guarded([&] { after = true; }));
        QVERIFY(after);
        QCOMPARE(dialogs.texts(), QStringList{u"plain failure."_s});
        QCOMPARE(dialogs.dialogs.first().first, pb::DialogKind::ErrorReport);
    }

    // guardedMain passes through the block's own return value, or returns 1 after a fatal-error
    // dialog. Fatal texts get no full stop, and a thrown value that is not an exception becomes
    // "Unknown exception".
    void mainBlockEndsWithItsCodeOrFatally_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("fatal");
        QTest::newRow("returns") << u"returns"_s << 3 << QStringList();
        QTest::newRow("program error") << u"error"_s << 1 << QStringList{u"cannot start"_s};
        QTest::newRow("standard exception") << u"standard"_s << 1 << QStringList{u"bad start"_s};
        QTest::newRow("anything else") << u"other"_s << 1 << QStringList{u"Unknown exception"_s};
    }
    void mainBlockEndsWithItsCodeOrFatally()
    {
        QFETCH(QString, outcome);
        QFETCH(int, code);
        QFETCH(QStringList, fatal);
        DialogRecorder dialogs;
        const int exitCode = pb::guardedMain([&outcome]() -> int {
            if (outcome == u"error")
                throw pb::Error(u"cannot start"_s);
            if (outcome == u"standard")
                throw std::logic_error("bad start");
            if (outcome == u"other")
                throw 42;
            return 3;
        });
        QCOMPARE(exitCode, code);
        QCOMPARE(dialogs.texts(), fatal);
        // Every dialog recorded here must be of the fatal-error kind.
        for (const auto &d : dialogs.dialogs)
            QCOMPARE(d.first, pb::DialogKind::FatalError);
    }

    // The expected trace has the base constructor, then the derived one, then only the
    // most-derived FormCreate. The throw inside it is reported, and create still returns the form,
    // hidden.
    void definitionsRootFirstThenMostDerivedFormCreate()
    {
        DialogRecorder dialogs;
        QPointer<DerivedTraceForm> form = pb::create<DerivedTraceForm>(nullptr);
        QVERIFY(form);
        QCOMPARE(g_trace, (QStringList{u"base definition"_s, u"derived definition"_s, u"derived FormCreate"_s}));
        // The failure inside FormCreate was reported once and creation went on.
        QCOMPARE(dialogs.texts(), QStringList{u"creation failed."_s});
        QVERIFY(form->isHidden());
        form->show();
        QVERIFY(form->isVisible());
        // Showing the form after creation adds no further dialog.
        QCOMPARE(dialogs.dialogs.size(), 1);
        delete form;
    }

    void failedConstructionLeavesReferenceEmpty()
    {
        DialogRecorder dialogs;
        pb::Panel owner;
        // The constructor's error comes out of createOnceAndShow, so guarded sees it and returns
        // false.
        QVERIFY(!pb::guarded([&] { pb::createOnceAndShow(failingRef, &owner); }));
        QVERIFY(failingRef.isNull());
        QCOMPARE(dialogs.texts(), QStringList{u"cannot build."_s});
        // No half-built form is left among the owner's children.
        QVERIFY(owner.findChildren<pb::Form *>().isEmpty());
    }

    void createOnceShowsTheSameWindowAgain()
    {
        // With no owner the form becomes a top-level window.
        pb::createOnceAndShow(traceRef, nullptr);
        QPointer<TraceForm> first = traceRef;
        QVERIFY(first && first->isVisible() && first->isWindow());
        first->close();
        QVERIFY(first && first->isHidden()); // closing hides, destroys nothing
        // The second call finds the hidden instance through traceRef and shows it again instead of
        // constructing another, so the constructor ran once.
        pb::createOnceAndShow(traceRef, nullptr);
        QCOMPARE(traceRef.data(), first.data());
        QVERIFY(first->isVisible());
        QCOMPARE(g_trace.count(u"base definition"_s), 1);
        QCOMPARE(g_trace.count(u"FormShow"_s), 2); // once per hidden-to-visible change
        pb::createOnceAndShow(traceRef, nullptr);  // already visible: no show event
        QCOMPARE(g_trace.count(u"FormShow"_s), 2);
        delete first;
        QVERIFY(traceRef.isNull()); // a destroyed instance never dangles
    }

    // An exception from FormShow is reported once, and the show still completes.
    void exceptionInShowIsReportedAndFormShown()
    {
        DialogRecorder dialogs;
        auto *form = pb::create<ThrowingShow>(nullptr);
        form->show();
        QVERIFY(form->isVisible());
        QCOMPARE(dialogs.texts(), QStringList{u"show failed."_s});
        delete form;
    }

    // FormShow runs only when the form's own visibility turns on. Hiding or moving an ancestor
    // does not count, but hiding and showing the form itself does.
    void showHandlerRunsWhenTheFormItselfTurnsVisible_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("runs"); // of FormShow, counting the first showing
        QTest::newRow("its window hidden and shown again") << u"window"_s << 1;
        QTest::newRow("its tab page switched away and back") << u"tab"_s << 1;
        QTest::newRow("its host torn out and put back") << u"move"_s << 1;
        QTest::newRow("the form hidden and shown again") << u"form"_s << 2;
        QTest::newRow("the form closed and shown again") << u"close"_s << 2;
        QTest::newRow("the form shown again behind its page") << u"behind"_s << 2;
    }
    void showHandlerRunsWhenTheFormItselfTurnsVisible()
    {
        QFETCH(QString, change);
        QFETCH(int, runs);
        QWidget window;
        auto *tabs = new QTabWidget(&window);
        tabs->resize(300, 200);
        auto *host = new pb::Panel(nullptr, u"host"_s);
        tabs->addTab(host, u"first"_s);
        tabs->addTab(new QWidget, u"second"_s);
        auto *form = pb::create<TraceForm>(host);
        pb::embed(form, host);
        form->show();
        // Showing a form whose window is still hidden does not run FormShow; it runs once the
        // window is exposed.
        QCOMPARE(g_trace.count(u"FormShow"_s), 0); // not on screen yet
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(g_trace.count(u"FormShow"_s), 1);

        if (change == u"window") {
            window.hide();
            window.show();
        } else if (change == u"tab") {
            tabs->setCurrentIndex(1);
            QVERIFY(!form->isVisible());
            tabs->setCurrentIndex(0);
        } else if (change == u"move") {
            // As a dock panel floats into a window of its own and docks back.
            QWidget floating;
            // setParent takes the host out of the tab widget and, as Qt does for any reparented
            // widget, hides it, so it must be shown again.
            host->setParent(&floating);
            host->show();
            floating.show();
            QVERIFY(form->isVisible());
            // insertTab reparents the host back into the tab widget.
            tabs->insertTab(0, host, u"first"_s);
            tabs->setCurrentIndex(0);
        } else if (change == u"form" || change == u"close") {
            if (change == u"form")
                form->hide();
            else
                QVERIFY(form->close());
            QVERIFY(form->isHidden());
            form->show();
        } else if (change == u"behind") {
            // Shown while its page is behind: it runs when the page comes to the front.
            form->hide();
            tabs->setCurrentIndex(1);
            form->show();
            // The count is still one: the form is set to be shown, but its page is hidden.
            QCOMPARE(g_trace.count(u"FormShow"_s), 1);
            tabs->setCurrentIndex(0);
        }
        QVERIFY(form->isVisible());
        QCOMPARE(g_trace.count(u"FormShow"_s), runs);
    }

    void showHandlerRunsForAFormShownWithItsParent()
    {
        // Made a child by plain QWidget::setParent, never shown by itself: it
        // turns visible with its parent, and that is its first showing.
        QWidget window;
        // Created with no owner, so it starts as a window of its own.
        auto *form = pb::create<TraceForm>(nullptr);
        form->setParent(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(form->isVisible());
        QCOMPARE(g_trace.count(u"FormShow"_s), 1);
    }

    // The view must cover the host's contents rectangle and paint all of it, whether it is an
    // embedded form or a frame.
    void embeddedViewCoversItsHost_data()
    {
        QTest::addColumn<bool>("frame");
        QTest::newRow("form") << false;
        QTest::newRow("frame") << true;
    }
    void embeddedViewCoversItsHost()
    {
        QFETCH(bool, frame);
        pb::Panel host(nullptr, u"CAPTION SHOWS THROUGH"_s);
        host.resize(240, 120);
        QWidget *view = nullptr;
        if (frame) {
            // The frame path reaches contentsRect through Align::Client, and the form path below
            // through pb::embed.
            auto *f = new pb::Frame(&host);
            f->setAlign(pb::Align::Client);
            view = f;
        } else {
            auto *form = pb::create<pb::Form>(&host);
            pb::embed(form, &host);
            view = form;
        }
        view->show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(view->geometry(), host.contentsRect());
        // What the host shows where the view lies is the view's own picture.
        const auto picture = [](const QPixmap &pixmap) {
            // Both grabs are brought to one pixel format so the images can be compared.
            return pixmap.toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage own = picture(view->grab());
        QCOMPARE(picture(host.grab(view->geometry())), own);
        view->hide(); // the caption is there to be covered
        // With the view hidden, the host's own caption shows, which proves the match above came
        // from the view covering it.
        QVERIFY(picture(host.grab(view->geometry())) != own);
    }

    // Given an owner, the form takes it as its QObject parent yet stays a separate window.
    void ownedWindowIsItsOwnWindow()
    {
        pb::Panel owner;
        auto *form = pb::create<TraceForm>(&owner);
        QCOMPARE(form->parent(), &owner);
        QVERIFY(form->isWindow());
        delete form;
    }
};

QTEST_MAIN(tst_Framework)
#include "tst_form.moc"
