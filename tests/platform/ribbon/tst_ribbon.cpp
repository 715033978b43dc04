// The ribbon, its bars and the ribbon form.

#include "testsupport.h"

#include "platform/kernel/Guard.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/BarMenu.h"
#include "platform/ribbon/PaintedIcon.h"
#include "platform/ribbon/Ribbon.h"
#include "platform/ribbon/RibbonForm.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Counts clicks through the guarded handler binding forms use.
class ClickCounter final : public QObject {
    Q_OBJECT
public:
    int clicks = 0;
public Q_SLOTS:
    void onClick() { ++clicks; }
};

// A ribbon window like the workspace's: two tabs, the first with two groups of
// two buttons, an empty quick-access toolbar and an empty application menu.
struct RibbonWindow {
    pb::RibbonForm *form = new pb::RibbonForm(nullptr);
    pb::BarManager *manager = new pb::BarManager(form, u"bmMain"_s);
    pb::Ribbon *ribbon = new pb::Ribbon(form, u"rbMain"_s);
    pb::RibbonStatusBar *statusBar = new pb::RibbonStatusBar(form, u"rsbMain"_s);
    pb::BarApplicationMenu *appMenu = new pb::BarApplicationMenu(form, u"bamMain"_s);
    pb::RibbonTab *home = nullptr;
    pb::RibbonTab *query = nullptr;
    pb::Bar *quick = nullptr;
    pb::Bar *first = nullptr;
    pb::Bar *second = nullptr;
    QList<pb::BarButton *> buttons;

    RibbonWindow()
    {
        form->setObjectName(u"frmRibbon"_s);
        form->setCaption(u"frmRibbon"_s);
        manager->addCategory(u"Default"_s);
        quick = new pb::Bar(manager, u"barApp"_s, u"App"_s);
        first = new pb::Bar(manager, u"barFirst"_s, u"First"_s);
        second = new pb::Bar(manager, u"barSecond"_s, u"Second"_s);
        const char16_t *names[] = {u"One", u"Two", u"Three", u"Four"};
        for (int i = 0; i < 4; ++i) {
            const QString name = QString::fromUtf16(names[i]);
            auto *b = new pb::BarButton(manager, u"btn"_s + name, name, name + u" hint"_s);
            (i < 2 ? first : second)->addItem(b);
            buttons << b;
        }
        appMenu->setBarManager(manager);
        ribbon->setBarManager(manager);
        ribbon->setApplicationMenu(appMenu);
        ribbon->setQuickAccessToolbar(quick);
        ribbon->setSupportNonClientDrawing(true);
        home = new pb::RibbonTab(ribbon, u"rtHome"_s, u"Home"_s);
        home->addGroup(first);
        home->addGroup(second);
        query = new pb::RibbonTab(ribbon, u"rtQuery"_s, u"Query"_s);
        statusBar->setRibbon(ribbon);
        form->setRibbon(ribbon);
        form->setStatusBar(statusBar);
    }
    ~RibbonWindow() { delete form; }

    QToolButton *buttonFor(pb::RibbonTab *tab, pb::Bar *bar, const QString &text) const
    {
        QWidget *group = ribbon->groupWidget(tab, bar);
        if (!group)
            return nullptr;
        for (QToolButton *b : group->findChildren<QToolButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
};

QStringList texts(const QList<QToolButton *> &buttons)
{
    QStringList out;
    for (const QToolButton *b : buttons)
        out << b->text();
    return out;
}

// Counts the pages a ribbon builds: each is a new child of its page stack.
class PageCounter final : public QObject {
public:
    explicit PageCounter(QStackedWidget *stack)
        : QObject(stack)
    {
        stack->installEventFilter(this);
    }
    int built = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child()->isWidgetType())
            ++built;
        return false;
    }
};

QStackedWidget *pageStack(const pb::Ribbon *ribbon)
{
    return ribbon->findChild<QStackedWidget *>();
}

// What a page shows, group by group in order: its caption, in its colour,
// over its buttons.
QString pageContents(const QWidget *page)
{
    QStringList groups;
    for (const QWidget *group : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (const auto *caption = group->findChild<QLabel *>())
            groups << u"%1 %2 [%3]"_s.arg(caption->text(), caption->palette().color(QPalette::WindowText).name(),
                                          texts(group->findChildren<QToolButton *>()).join(u','));
    return groups.join(u"; ");
}

// Every tab of the ribbon with its caption in the strip and its page.
QStringList ribbonContents(const pb::Ribbon *ribbon)
{
    QStringList out;
    const QList<pb::RibbonTab *> tabs = ribbon->tabs();
    for (int i = 0; i < tabs.size(); ++i)
        out << ribbon->tabBar()->tabText(i) + u": "_s + pageContents(ribbon->pageOf(tabs.at(i)));
    return out;
}

// Changes of every kind that a page follows, several to each tab; afterEach
// runs after every one.
void changeEveryTab(RibbonWindow &w, const std::function<void()> &afterEach)
{
    auto *five = new pb::BarButton(w.manager, u"btnFive"_s, u"Five"_s, u"Five hint"_s);
    auto *six = new pb::BarButton(w.manager, u"btnSix"_s, u"Six"_s, u"Six hint"_s);
    auto *third = new pb::Bar(w.manager, u"barThird"_s, u"Third"_s);
    const std::function<void()> changes[] = {
        [&] { w.first->addItem(five); },
        [&] { w.first->setCaption(u"Renamed"_s); },
        [&] { w.home->setCaption(u"Start"_s); },
        [&] { w.second->setVisible(false); },
        [&] { w.query->addGroup(third); },
        [&] { third->addItem(six); },
        [&] { w.ribbon->setColorSchemeName(u"DarkGray"_s); },
        [&] { w.ribbon->setBarManager(w.manager); },
        [&] { w.second->setVisible(true); },
        [&] { w.query->setCaption(u"Search"_s); },
    };
    for (const auto &change : changes) {
        change();
        afterEach();
    }
}

// What makes a hidden ribbon build its stale pages.
struct PageNeed {
    const char *name;
    void (*meet)(RibbonWindow &w);
    int pagesBuilt;
};
const PageNeed pageNeeds[] = {
    {"ribbon shown", [](RibbonWindow &w) { w.form->show(); }, 2},
    {"page asked for", [](RibbonWindow &w) { w.ribbon->pageOf(w.query); }, 2},
    {"group asked for", [](RibbonWindow &w) { w.ribbon->groupWidget(w.home, w.first); }, 2},
    {"other tab made active", [](RibbonWindow &w) { w.ribbon->setActiveTab(w.query); }, 2},
    {"first tab destroyed", [](RibbonWindow &w) { delete w.home; }, 1},
};

} // namespace

class tst_Ribbon : public LeftoverCheckedTest {
    Q_OBJECT

private Q_SLOTS:
    void tabsGroupsAndButtons();
    void barChangesRedrawTheirGroup();
    void activeTabShowsItsPage();
    void clickEmitsOnce();
    void emptyMenusAndQuickAccess();
    void formPlacesRibbonBodyAndStatusBar_data();
    void formPlacesRibbonBodyAndStatusBar();
    void statusBarTakesRibbonScheme();
    void titleShowsOnce_data();
    void titleShowsOnce();
    void paintedIconsAreCrispAtEveryScale_data();
    void paintedIconsAreCrispAtEveryScale();
    void paintedIconOfNoSizeIsEmpty_data();
    void paintedIconOfNoSizeIsEmpty();
    void destroyedTabLeavesTheStrip();
    void destroyedBarGivesItsStripToTheBody_data();
    void destroyedBarGivesItsStripToTheBody();
    void statusBarShowsOneLineForAWhile();
    void hiddenRibbonBuildsPagesWhenNeeded_data();
    void hiddenRibbonBuildsPagesWhenNeeded();
    void visibleRibbonRebuildsOncePerBurst();
};

void tst_Ribbon::tabsGroupsAndButtons()
{
    RibbonWindow w;
    QTabBar *tabs = w.ribbon->tabBar();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), u"Home"_s);
    QCOMPARE(tabs->tabText(1), u"Query"_s);
    QCOMPARE(w.ribbon->tabs(), (QList<pb::RibbonTab *>{w.home, w.query}));
    QCOMPARE(w.ribbon->activeTab(), w.home); // the first tab until told otherwise
    QVERIFY(w.home->isActive());

    const struct {
        pb::Bar *bar;
        QString caption;
        QStringList buttons;
    } groups[] = {{w.first, u"First"_s, {u"One"_s, u"Two"_s}}, {w.second, u"Second"_s, {u"Three"_s, u"Four"_s}}};
    for (const auto &g : groups) {
        QWidget *group = w.ribbon->groupWidget(w.home, g.bar);
        QVERIFY(group);
        QCOMPARE(texts(group->findChildren<QToolButton *>()), g.buttons);
        const auto labels = group->findChildren<QLabel *>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), g.caption);
        for (QToolButton *b : group->findChildren<QToolButton *>()) {
            QCOMPARE(b->toolTip(), b->text() + u" hint"_s);
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        }
    }
    // Groups stand left to right, their labels under their buttons.
    w.form->resize(900, 400);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QWidget *firstGroup = w.ribbon->groupWidget(w.home, w.first);
    QWidget *secondGroup = w.ribbon->groupWidget(w.home, w.second);
    QVERIFY(firstGroup->geometry().right() < secondGroup->geometry().left());
    QToolButton *one = w.buttonFor(w.home, w.first, u"One"_s);
    QLabel *label = firstGroup->findChild<QLabel *>();
    QVERIFY(one->geometry().bottom() <= label->geometry().top());
    QVERIFY(one->isVisible());
    QVERIFY(one->icon().isNull() == false); // a large button, even without an icon of its own

    QCOMPARE(w.manager->items().size(), 4);
    QCOMPARE(w.manager->bars(), (QList<pb::Bar *>{w.quick, w.first, w.second}));
    for (pb::BarButton *b : std::as_const(w.buttons))
        QCOMPARE(b->category(), u"Default"_s);
    QCOMPARE(w.ribbon->pageOf(w.query)->findChildren<QToolButton *>().size(), 0);
}

void tst_Ribbon::barChangesRedrawTheirGroup()
{
    RibbonWindow w;
    auto *extra = new pb::BarButton(w.manager, u"btnFive"_s, u"Five"_s, u"Five hint"_s);
    w.first->addItem(extra);
    w.first->setCaption(u"Renamed"_s);
    QWidget *group = w.ribbon->groupWidget(w.home, w.first);
    QCOMPARE(texts(group->findChildren<QToolButton *>()), (QStringList{u"One"_s, u"Two"_s, u"Five"_s}));
    QCOMPARE(group->findChild<QLabel *>()->text(), u"Renamed"_s);

    extra->setCaption(u"Fifth"_s);
    extra->setHint(u"Fifth hint"_s);
    QToolButton *fifth = w.buttonFor(w.home, w.first, u"Fifth"_s);
    QVERIFY(fifth);
    QCOMPARE(fifth->toolTip(), u"Fifth hint"_s);

    w.second->setVisible(false);
    QVERIFY(!w.ribbon->groupWidget(w.home, w.second));
    w.home->setCaption(u"Start"_s);
    QCOMPARE(w.ribbon->tabBar()->tabText(0), u"Start"_s);
}

void tst_Ribbon::activeTabShowsItsPage()
{
    RibbonWindow w;
    w.form->resize(800, 400);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QSignalSpy changed(w.ribbon, &pb::Ribbon::activeTabChanged);
    QVERIFY(w.ribbon->pageOf(w.home)->isVisible());
    QVERIFY(!w.ribbon->pageOf(w.query)->isVisible());

    // By the user: a click on the tab.
    QTabBar *tabs = w.ribbon->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(w.ribbon->activeTab(), w.query);
    QVERIFY(w.ribbon->pageOf(w.query)->isVisible());
    QVERIFY(!w.ribbon->pageOf(w.home)->isVisible());
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).value<pb::RibbonTab *>(), w.query);

    // By code; the same tab again changes nothing.
    w.home->setActive(true);
    w.ribbon->setActiveTab(w.home);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(w.ribbon->pageOf(w.home)->isVisible());
    QCOMPARE(changed.size(), 2);
}

void tst_Ribbon::clickEmitsOnce()
{
    RibbonWindow w;
    w.form->resize(800, 400);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    ClickCounter counter;
    pb::BarButton *three = w.buttons.at(2);
    pb::bindHandler(three, &pb::BarButton::clicked, &counter, &ClickCounter::onClick);
    QSignalSpy clicked(three, &pb::BarButton::clicked);
    QSignalSpy otherClicked(w.buttons.at(3), &pb::BarButton::clicked);

    QToolButton *button = w.buttonFor(w.home, w.second, u"Three"_s);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(counter.clicks, 1);
    QCOMPARE(otherClicked.size(), 0);

    three->trigger(); // the same command reached by code
    QCOMPARE(counter.clicks, 2);

    // A handler that throws is reported once, and the ribbon goes on.
    DialogRecorder dialogs;
    QObject::connect(three, &pb::BarButton::clicked, &counter, [] { pb::guarded([] { throw pb::Error(u"boom"_s); }); });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(counter.clicks, 3);
    QCOMPARE(dialogs.texts(), QStringList{u"boom."_s});
}

void tst_Ribbon::emptyMenusAndQuickAccess()
{
    RibbonWindow w;
    QCOMPARE(w.ribbon->quickAccessToolbar(), w.quick);
    QCOMPARE(w.ribbon->quickAccessRow()->findChildren<QToolButton *>().size(), 0);
    QCOMPARE(w.ribbon->applicationMenu(), w.appMenu);
    QVERIFY(w.appMenu->menu()->actions().isEmpty());

    // A command put on the quick-access toolbar shows there as a small button.
    w.quick->addItem(w.buttons.at(0));
    const auto quickButtons = w.ribbon->quickAccessRow()->findChildren<QToolButton *>();
    QCOMPARE(quickButtons.size(), 1);
    QCOMPARE(quickButtons.first()->toolTip(), u"One hint"_s);

    auto *popup = new pb::RibbonPopupMenu(w.form, u"rpmMain"_s);
    popup->setBarManager(w.manager);
    popup->setRibbon(w.ribbon);
    QVERIFY(popup->menu()->actions().isEmpty());
    popup->addItem(w.buttons.at(1));
    QCOMPARE(popup->menu()->actions().size(), 1);
    auto *tips = new pb::BarScreenTipRepository(w.form, u"bstMain"_s);
    QCOMPARE(w.form->findChild<pb::BarScreenTipRepository *>(u"bstMain"_s), tips);
}

void tst_Ribbon::formPlacesRibbonBodyAndStatusBar_data()
{
    QTest::addColumn<bool>("withBars");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QRect>("body");
    QTest::newRow("workspace design size") << true << QSize(1362, 741) << QRect(0, 167, 1362, 551);
    QTest::newRow("empty ribbon form") << false << QSize(923, 628) << QRect(0, 0, 923, 628);
}

void tst_Ribbon::formPlacesRibbonBodyAndStatusBar()
{
    QFETCH(bool, withBars);
    QFETCH(QSize, client);
    QFETCH(QRect, body);
    RibbonWindow w;
    if (!withBars) {
        delete w.ribbon;
        delete w.statusBar;
    }
    // Something aligned in the body fills it.
    auto *filler = new QWidget(w.form->body());
    pb::setAlign(filler, pb::Align::Client);
    w.form->setClientSize(client.width(), client.height());
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QCOMPARE(w.form->size(), client);
    QCOMPARE(w.form->body()->geometry(), body);
    QCOMPARE(filler->geometry(), QRect(QPoint(0, 0), body.size()));
    if (withBars) {
        QCOMPARE(w.ribbon->geometry(), QRect(0, 0, client.width(), 167));
        QCOMPARE(w.statusBar->geometry(), QRect(0, client.height() - 23, client.width(), 23));
        // A hidden status bar gives its strip back to the body.
        w.statusBar->hide();
        QCOMPARE(w.form->body()->geometry(), body.adjusted(0, 0, 0, 23));
    } else {
        QVERIFY(!w.form->ribbon());
        QVERIFY(!w.form->statusBar());
        QCOMPARE(w.form->findChildren<QWidget *>(), (QList<QWidget *>{w.form->body(), filler}));
    }
}

void tst_Ribbon::statusBarTakesRibbonScheme()
{
    RibbonWindow w;
    QCOMPARE(w.ribbon->colorSchemeName(), u"White"_s);
    QCOMPARE(w.ribbon->ribbonStyle(), pb::RibbonStyle::Rs2013);
    w.form->resize(600, 300);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    const auto statusColour = [&](int y) { return w.statusBar->grab().toImage().pixelColor(50, y); };
    // The bar reads as a bar: a tone apart from the white ribbon and from the
    // window's face above it, and a line along its top apart from both.
    const QColor face = w.form->palette().color(QPalette::Window);
    for (const QString &scheme : {u"White"_s, u"LightGray"_s, u"DarkGray"_s}) {
        w.ribbon->setColorSchemeName(scheme);
        QCOMPARE(w.ribbon->colorSchemeName(), scheme);
        QCOMPARE(statusColour(12), w.ribbon->statusBarColor());
        QCOMPARE(statusColour(0), w.ribbon->statusBarEdgeColor());
        for (const QColor &around : {QColor(Qt::white), face, w.ribbon->backgroundColor()}) {
            QVERIFY2(w.ribbon->statusBarColor() != around, qPrintable(scheme));
            QVERIFY2(qAbs(qGray(w.ribbon->statusBarEdgeColor().rgb()) - qGray(around.rgb())) >= 40, qPrintable(scheme));
        }
    }
    w.ribbon->setColorSchemeName(u"DarkGray"_s);
    QVERIFY(w.ribbon->backgroundColor() != QColor(Qt::white));
    // The band keeps its groups across a scheme change.
    QVERIFY(w.buttonFor(w.home, w.first, u"One"_s));
    QCOMPARE(w.ribbon->groupWidget(w.home, w.first)->findChild<QLabel *>()->text(), u"First"_s);
}

void tst_Ribbon::titleShowsOnce_data()
{
    QTest::addColumn<bool>("drawsTitleArea");
    QTest::addColumn<bool>("frameless");
    QTest::addColumn<bool>("titleInRibbon");
    // The window system's title bar shows the title: the ribbon does not repeat it.
    QTest::newRow("under a title bar") << true << false << false;
    QTest::newRow("frameless window") << true << true << true;
    QTest::newRow("title area not drawn") << false << true << false;
}

void tst_Ribbon::titleShowsOnce()
{
    QFETCH(bool, drawsTitleArea);
    QFETCH(bool, frameless);
    QFETCH(bool, titleInRibbon);
    RibbonWindow w;
    w.ribbon->setSupportNonClientDrawing(drawsTitleArea);
    w.form->setWindowFlag(Qt::FramelessWindowHint, frameless);
    w.form->setCaption(u"WWWWWWWW"_s);
    w.form->resize(800, 400);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QCOMPARE(w.ribbon->showsTitle(), titleInRibbon);

    // Any pixel of the quick-access row in another colour than the row's is
    // the title (the quick-access toolbar is empty).
    const QImage row = w.ribbon->grab(QRect(QPoint(0, 0), w.ribbon->quickAccessRow()->size())).toImage();
    int inked = 0;
    for (int y = 0; y < row.height(); ++y)
        for (int x = 0; x < row.width(); ++x)
            inked += row.pixelColor(x, y) != w.ribbon->backgroundColor();
    QCOMPARE(inked > 0, titleInRibbon);
}

void tst_Ribbon::paintedIconsAreCrispAtEveryScale_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("16 at 100 %") << 16 << 1.0;
    QTest::newRow("32 at 100 %") << 32 << 1.0;
    QTest::newRow("32 at 150 %") << 32 << 1.5;
    QTest::newRow("32 at 200 %") << 32 << 2.0;
}

void tst_Ribbon::paintedIconsAreCrispAtEveryScale()
{
    QFETCH(int, size);
    QFETCH(qreal, scale);
    // A diagonal line from corner to corner, one device pixel wide.
    QList<QRectF> boxes;
    const QIcon icon = pb::paintedIcon([&boxes](QPainter &p, const QRectF &box) {
        boxes << box;
        p.setPen(QPen(Qt::black, 1.0 / p.device()->devicePixelRatioF()));
        p.drawLine(box.topLeft(), box.bottomRight());
    });
    QVERIFY(!icon.isNull());
    const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
    // Drawn at the resolution it is shown at, not blown up from a smaller one.
    const int device = qRound(size * scale);
    QCOMPARE(pixmap.size(), QSize(device, device));
    QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(size, size));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first(), QRectF(0, 0, device, device));
    // A thin line stays thin: the ink of a line one device pixel wide along
    // the diagonal, at every scale (a blown-up picture would hold twice that).
    const QImage image = pixmap.toImage();
    qreal ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).alphaF();
    const qreal diagonal = device * std::sqrt(2.0);
    QVERIFY2(ink > 0.6 * diagonal && ink < 1.4 * diagonal, qPrintable(QString::number(ink / diagonal)));
}

void tst_Ribbon::paintedIconOfNoSizeIsEmpty_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("no width") << QSize(0, 32);
    QTest::newRow("no height") << QSize(32, 0);
    QTest::newRow("nothing") << QSize(0, 0);
}

void tst_Ribbon::paintedIconOfNoSizeIsEmpty()
{
    // A ribbon squeezed to a sliver asks its buttons for icons of no size;
    // painting on an empty pixmap only makes QPainter complain.
    QFETCH(QSize, size);
    QTest::failOnWarning(QRegularExpression(u".*"_s));
    int drawn = 0;
    const QIcon icon = pb::paintedIcon([&drawn](QPainter &, const QRectF &) { ++drawn; });
    QVERIFY(icon.pixmap(size).isNull());
    QCOMPARE(drawn, 0);
}

void tst_Ribbon::destroyedTabLeavesTheStrip()
{
    RibbonWindow w;
    QSignalSpy changed(w.ribbon, &pb::Ribbon::activeTabChanged);
    delete w.home;
    QCOMPARE(w.ribbon->tabBar()->count(), 1);
    QCOMPARE(w.ribbon->activeTab(), w.query);
    QCOMPARE(changed.size(), 1);
    QVERIFY(w.ribbon->pageOf(w.query));
}

void tst_Ribbon::destroyedBarGivesItsStripToTheBody_data()
{
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QRect>("body");
    QTest::newRow("ribbon") << u"ribbon"_s << QRect(0, 0, 600, 277);
    QTest::newRow("status bar") << u"status bar"_s << QRect(0, 167, 600, 133);
}

void tst_Ribbon::destroyedBarGivesItsStripToTheBody()
{
    // The form's event filter once compared the watched bar with its guarded
    // pointers while the bar was being destroyed (undefined behaviour that
    // UBSan reports).
    QFETCH(QString, bar);
    QFETCH(QRect, body);
    RibbonWindow w;
    w.form->resize(600, 300);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QCOMPARE(w.form->body()->geometry(), QRect(0, 167, 600, 110));
    if (bar == u"ribbon") {
        delete w.ribbon;
        QVERIFY(!w.form->ribbon());
    } else {
        delete w.statusBar;
        QVERIFY(!w.form->statusBar());
    }
    QCOMPARE(w.form->body()->geometry(), body);
    w.form->resize(640, 300);
    QCOMPARE(w.form->body()->geometry(), body.adjusted(0, 0, 40, 0));
}

void tst_Ribbon::statusBarShowsOneLineForAWhile()
{
    RibbonWindow w;
    auto *inBody = new QWidget(w.form->body());
    QCOMPARE(pb::ribbonStatusBarOf(inBody), w.statusBar);
    QCOMPARE(pb::ribbonStatusBarOf(w.form), w.statusBar);
    QCOMPARE(pb::ribbonStatusBarOf(nullptr), nullptr);
    w.form->resize(600, 300);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QCOMPARE(w.statusBar->currentMessage(), QString());

    w.statusBar->showMessage(u"Layout saved."_s, 50);
    QCOMPARE(w.statusBar->currentMessage(), u"Layout saved."_s);
    auto *line = w.statusBar->findChild<QLabel *>(u"lblMessage"_s);
    QVERIFY(line && line->isVisible());
    QVERIFY(w.statusBar->rect().contains(line->geometry()));
    QTRY_COMPARE(w.statusBar->currentMessage(), QString());
    // Without a timeout it stays until replaced; empty text clears it.
    w.statusBar->showMessage(u"Saved layout restored."_s);
    QTest::qWait(80);
    QCOMPARE(w.statusBar->currentMessage(), u"Saved layout restored."_s);
    w.statusBar->showMessage(QString());
    QCOMPARE(w.statusBar->currentMessage(), QString());
    QVERIFY(!line->isVisible());
}

void tst_Ribbon::hiddenRibbonBuildsPagesWhenNeeded_data()
{
    QTest::addColumn<int>("need");
    for (int i = 0; i < int(std::size(pageNeeds)); ++i)
        QTest::newRow(pageNeeds[i].name) << i;
}

void tst_Ribbon::hiddenRibbonBuildsPagesWhenNeeded()
{
    QFETCH(int, need);
    const PageNeed &pageNeed = pageNeeds[need];
    // Building a page after every change, as the ribbon once did, is the
    // reference the pages built late must match.
    RibbonWindow eager;
    changeEveryTab(eager, [&] { eager.ribbon->pageOf(eager.home); });
    pageNeed.meet(eager);

    RibbonWindow w;
    QStackedWidget *stack = pageStack(w.ribbon);
    auto *counter = new PageCounter(stack);
    changeEveryTab(w, [] {});
    QCOMPARE(counter->built, 0);
    // A form arranging itself asks its hidden ribbon's size: that waits too.
    w.ribbon->sizeHint();
    w.ribbon->minimumSizeHint();
    QCOMPARE(counter->built, 0);
    // The strip shows new captions at once: they cost nothing.
    QCOMPARE(w.ribbon->tabBar()->tabText(0), u"Start"_s);
    QCOMPARE(w.ribbon->tabBar()->tabText(1), u"Search"_s);

    pageNeed.meet(w);
    QCOMPARE(counter->built, pageNeed.pagesBuilt); // each live tab's page, once
    QCOMPARE(ribbonContents(w.ribbon), ribbonContents(eager.ribbon));
    QCOMPARE(stack->count(), w.ribbon->tabs().size());
    QCOMPARE(stack->currentWidget(), w.ribbon->pageOf(w.ribbon->activeTab()));
    // The stale pages went with their buttons.
    int buttons = 0;
    for (pb::RibbonTab *tab : w.ribbon->tabs())
        buttons += w.ribbon->pageOf(tab)->findChildren<QToolButton *>().size();
    QCOMPARE(stack->findChildren<QToolButton *>().size(), buttons);
    QCOMPARE(counter->built, pageNeed.pagesBuilt); // asking again builds nothing
    if (w.form->isVisible())                       // laid out before anything is painted
        QCOMPARE(stack->currentWidget()->geometry(), stack->rect());

    // Not left out of the comparison by accident.
    QCOMPARE(ribbonContents(eager.ribbon).constLast(), u"Search: Third #444444 [Six]"_s);
}

void tst_Ribbon::visibleRibbonRebuildsOncePerBurst()
{
    RibbonWindow w;
    w.form->resize(800, 400);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form));
    QStackedWidget *stack = pageStack(w.ribbon);
    auto *counter = new PageCounter(stack);

    // A burst of changes to one tab, seen without asking the ribbon: the page
    // on screen follows once the burst is over, rebuilt once.
    auto *five = new pb::BarButton(w.manager, u"btnFive"_s, u"Five"_s, u"Five hint"_s);
    w.first->addItem(five);
    w.first->setCaption(u"Renamed"_s);
    w.home->setCaption(u"Start"_s);
    QCOMPARE(w.ribbon->tabBar()->tabText(0), u"Start"_s);
    QCOMPARE(counter->built, 0);
    QTRY_COMPARE(counter->built, 1);
    QCoreApplication::processEvents();
    QCOMPARE(counter->built, 1);
    QCOMPARE(pageContents(stack->currentWidget()), u"Renamed #6a6a6a [One,Two,Five]; Second #6a6a6a [Three,Four]"_s);
    QToolButton *shown = nullptr;
    for (QToolButton *b : stack->currentWidget()->findChildren<QToolButton *>())
        if (b->text() == u"Five")
            shown = b;
    QVERIFY(shown && shown->isVisible());

    // Changed and looked at straight away: the page asked for is the new one,
    // and the build that was due finds nothing left to do.
    w.second->setCaption(u"Later"_s);
    QWidget *group = w.ribbon->groupWidget(w.home, w.second);
    QVERIFY(group && group->isVisible());
    QCOMPARE(group->findChild<QLabel *>()->text(), u"Later"_s);
    QCOMPARE(counter->built, 2);
    QCoreApplication::processEvents();
    QCOMPARE(counter->built, 2);
    QCOMPARE(w.ribbon->groupWidget(w.home, w.second), group);
}

QTEST_MAIN(tst_Ribbon)
#include "tst_ribbon.moc"
