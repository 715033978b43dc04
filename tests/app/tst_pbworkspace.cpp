// The PB workspace: the hidden, maximized ribbon window made at start-up, its
// ribbon, its two-page dock area and the two futures buttons that fill the pages.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/BarMenu.h"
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

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Counts the show events a widget receives.
class ShowCounter final : public QObject {
public:
    // Not a child of watched, so that it adds nothing to what it watches.
    explicit ShowCounter(QWidget *watched) { watched->installEventFilter(this); }
    // Incremented by eventFilter for every QEvent::Show that reaches the watched widget after
    // construction; secondClickMakesNoSecondWindow expects it to stay 0 across a click on an
    // already visible form.
    int shows = 0;

protected:
    // Returns false on every event, so the watched widget still receives it; the filter only
    // counts and never consumes.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Searches recursively under dsMain for the tab container named "tdsMain" and returns null if
// there is none; designSizeLayout checks the result, while the other tests dereference it
// directly.
pb::TabContainerDockSite *pages()
{
    return frmPb->dsMain->findChild<pb::TabContainerDockSite *>(u"tdsMain"_s);
}

// The tool button the ribbon shows for a command, found by its caption.
QToolButton *ribbonButton(const QString &caption)
{
    // findChildren searches the whole ribbon, including pages of tabs that are not active, so a
    // button is found even when hidden; the first button whose text matches wins.
    const auto buttons = frmPb->rbMain->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        if (button->text() == caption)
            return button;
    return nullptr;
}

// Fails if no button carries the caption or the button is hidden, for example because its ribbon
// tab is not the active one, so a click is only sent to a button a user could see.
void clickRibbonButton(const QString &caption)
{
    QToolButton *button = ribbonButton(caption);
    QVERIFY2(button, qPrintable(caption));
    QVERIFY(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
}

// The forms shown directly inside container (its embedded views).
QList<pb::Form *> embeddedForms(const QWidget *container)
{
    // FindDirectChildrenOnly leaves out forms nested deeper, such as the views inside a futures
    // workspace, so a page that holds one workspace yields exactly one form.
    return container->findChildren<pb::Form *>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

// initTest builds the start-up forms and cleanupTest destroys them, so each test starts from frmPb
// hidden and both futures pages empty; any dialog text recorded in between fails the test.
class tst_PbWorkspace : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;

    // Everything the workspace made goes with its owner.
    QStringList liveReferences() const override { return liveGlobalReferences(); }
    // The recorder is made before the start-up forms, so it is already in place for anything they
    // report while being built.
    void initTest() override
    {
        dialogs = std::make_unique<DialogRecorder>();
        pbdesk::createStartupForms();
    }
    // The recorded texts are copied before the recorder is reset, and the forms are destroyed
    // before the check, because a failing QVERIFY2 returns at once and would otherwise skip the
    // teardown.
    void cleanupTest() override
    {
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        pbdesk::destroyStartupForms();
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void startsHiddenAndMaximized();
    void ribbonTabs();
    // Each _data function fills a table whose rows QTest feeds, one run per row, to the test
    // function of the same name without the suffix.
    void ribbonButtons_data();
    void ribbonButtons();
    void ribbonButtonsHaveIconsOfTheirOwn_data();
    void ribbonButtonsHaveIconsOfTheirOwn();
    void emptyQuickAccessMenuAndQueryPage();
    void designSizeLayout();
    void multiTradeOpensBehindTheFrontPage();
    void singleTradeOpensBehindTheFrontPage();
    void secondClickMakesNoSecondWindow_data();
    void secondClickMakesNoSecondWindow();
    void stockButtonsDoNothing_data();
    void stockButtonsDoNothing();
    void closingHidesAndPbShowsItAgain();
};

// Checks the state createStartupForms leaves behind: frmPb exists as a hidden, maximized top-level
// window, while the main form registered with pb::Form is frmMain.
void tst_PbWorkspace::startsHiddenAndMaximized()
{
    QVERIFY(frmPb);
    QCOMPARE(frmPb->objectName(), u"frmPb"_s);
    QCOMPARE(frmPb->caption(), u"frmPb"_s);
    QVERIFY(frmPb->isWindow());
    QVERIFY(frmPb->isHidden());
    QVERIFY(frmPb->windowState() & Qt::WindowMaximized);
    QVERIFY(frmPb->disableAero());
    QCOMPARE(pb::Form::mainForm(), frmMain.data());
    // Showing the launcher must not show the workspace; only an explicit show or the launcher's PB
    // button does that.
    frmMain->show();
    QVERIFY(frmPb->isHidden());

    // Both pages are empty until their buttons are clicked.
    QVERIFY(!frmFutureSingleTradeMain && !frmFutureMultiTradeMain);
    QVERIFY(embeddedForms(frmPb->pnlFutureSingleTrade).isEmpty());
    QVERIFY(embeddedForms(frmPb->pnlFutureMultiTrade).isEmpty());
}

void tst_PbWorkspace::ribbonTabs()
{
    // Shown first, because the visibility and geometry checks below only hold for a widget on
    // screen.
    frmPb->show();
    pb::Ribbon *ribbon = frmPb->rbMain;
    QCOMPARE(ribbon->ribbonStyle(), pb::RibbonStyle::Rs2013);
    QCOMPARE(ribbon->colorSchemeName(), u"White"_s);
    QCOMPARE(ribbon->barManager(), frmPb->bmMain);
    QVERIFY(ribbon->supportNonClientDrawing());
    // The window's own title bar shows "frmPb": the ribbon does not repeat it.
    QVERIFY(!ribbon->showsTitle());
    QCOMPARE(ribbon->focusPolicy(), Qt::NoFocus);

    QCOMPARE(ribbon->tabs(), (QList<pb::RibbonTab *>{frmPb->rtTradeManage, frmPb->rtQueryManage}));
    QCOMPARE(ribbon->activeTab(), frmPb->rtTradeManage);
    const QTabBar *tabBar = ribbon->tabBar();
    QCOMPARE(tabBar->count(), 2);
    QCOMPARE(tabBar->tabText(0), u"TradeManage"_s);
    QCOMPARE(tabBar->tabText(1), u"QueryManage"_s);
    QCOMPARE(tabBar->currentIndex(), 0);

    // Two groups on the first tab, labelled, left to right.
    QCOMPARE(frmPb->rtTradeManage->groups(), (QList<pb::Bar *>{frmPb->barStockTrade, frmPb->barFutureTrade}));
    QWidget *stock = ribbon->groupWidget(frmPb->rtTradeManage, frmPb->barStockTrade);
    QWidget *future = ribbon->groupWidget(frmPb->rtTradeManage, frmPb->barFutureTrade);
    QVERIFY(stock && future);
    QVERIFY(stock->isVisible() && future->isVisible());
    // Left-to-right order with no overlap: the stock group's right edge lies strictly left of the
    // futures group's left edge.
    QVERIFY(stock->geometry().right() < future->geometry().left());
    const struct {
        QWidget *group;
        QString caption;
    } labels[] = {{stock, u"StockTrade"_s}, {future, u"FutureTrade"_s}};
    for (const auto &label : labels) {
        const auto texts = label.group->findChildren<QLabel *>();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first()->text(), label.caption);
        QVERIFY(texts.first()->isVisible());
        // The label is drawn whole, not cut off by the ribbon's band.
        QVERIFY(texts.first()->mapTo(ribbon, texts.first()->rect().bottomLeft()).y() < ribbon->height());
    }
}

// position is the button's index in its group counted from the left, which must also be its index
// in the bar's item list.
void tst_PbWorkspace::ribbonButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");
    QTest::newRow("StockSingleTrade") << u"btnStockSingleTrade"_s << u"barStockTrade"_s << 0 << u"StockSingleTrade"_s;
    QTest::newRow("StockMultiTrade") << u"btnStockMultiTrade"_s << u"barStockTrade"_s << 1 << u"StockMultiTrade"_s;
    QTest::newRow("FutureSingleTrade") << u"btnFutureSingleTrade"_s << u"barFutureTrade"_s << 0
                                       << u"FutureSingleTrade"_s;
    QTest::newRow("FutureMultiTrade") << u"btnFutureMultiTrade"_s << u"barFutureTrade"_s << 1 << u"FutureMultiTrade"_s;
}

// Checks each command twice: as a BarButton in the bar manager's model, with caption, hint,
// category and place, and as the QToolButton the ribbon draws for it.
void tst_PbWorkspace::ribbonButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(int, position);
    QFETCH(QString, caption);
    frmPb->show();
    auto *command = frmPb->bmMain->findChild<pb::BarButton *>(name);
    auto *bar = frmPb->bmMain->findChild<pb::Bar *>(group);
    QVERIFY(command && bar);
    QCOMPARE(command->caption(), caption);
    QCOMPARE(command->hint(), caption);
    QCOMPARE(command->category(), u"Default"_s);
    // indexOf returns -1 when the command is not in the bar, so a button placed in the wrong group
    // fails here.
    QCOMPARE(bar->items().indexOf(command), position);
    QCOMPARE(bar->items().size(), 2);

    // On screen: a button with the caption, the hint as its tooltip, in its
    // group at its place.
    QWidget *groupWidget = frmPb->rbMain->groupWidget(frmPb->rtTradeManage, bar);
    QVERIFY(groupWidget);
    QList<QToolButton *> buttons = groupWidget->findChildren<QToolButton *>();
    // findChildren gives creation order, not screen order; sorting by x makes index 0 the leftmost
    // button, so it lines up with the position column.
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    QCOMPARE(buttons.size(), 2);
    QToolButton *button = buttons.at(position);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), caption);
    QVERIFY(button->isVisible() && button->isEnabled());
    // The caption fits the button.
    QVERIFY(button->fontMetrics().horizontalAdvance(caption) <= button->width());
}

void tst_PbWorkspace::ribbonButtonsHaveIconsOfTheirOwn_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("200 %") << 2.0;
}

// Runs once per scale row; each run collects the four pictures of that scale only.
void tst_PbWorkspace::ribbonButtonsHaveIconsOfTheirOwn()
{
    QFETCH(qreal, scale);
    frmPb->show();
    pb::Ribbon *ribbon = frmPb->rbMain;
    QList<QImage> pictures;
    for (pb::Bar *bar : {frmPb->barStockTrade, frmPb->barFutureTrade}) {
        QList<QToolButton *> buttons = ribbon->groupWidget(frmPb->rtTradeManage, bar)->findChildren<QToolButton *>();
        std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
        QCOMPARE(buttons.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The button shows its command's own icon, not the ribbon's stand-in.
            const QIcon icon = buttons.at(i)->icon();
            // Equal cache keys mean the button's icon shares its data with the command's icon,
            // rather than being another icon.
            QCOMPARE(icon.cacheKey(), bar->items().at(i)->icon().cacheKey());
            const QSize size = buttons.at(i)->iconSize();
            // At scale 2.0, an icon size of 32 x 32 must give a 64 x 64 pixmap in device pixels,
            // which the next line checks.
            const QPixmap pixmap = icon.pixmap(size, scale);
            // Drawn at the resolution it is shown at: not the 100 % picture blown up.
            QCOMPARE(pixmap.size(), size * scale);
            // Converting to one format before comparing, because QImage equality also depends on
            // the format, not only on the pixels.
            const QImage picture = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
            if (scale > 1) {
                // The 100 % picture enlarged by nearest-neighbour scaling to the 200 % size; if
                // the 200 % picture equals it, the icon only enlarges its small image.
                const QImage blownUp = icon.pixmap(size, 1.0)
                                           .toImage()
                                           .convertToFormat(QImage::Format_ARGB32)
                                           .scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
                QVERIFY(picture != blownUp);
            }
            pictures << picture;
        }
    }
    // Four icons, each unlike the other three.
    QCOMPARE(pictures.size(), 4);
    // Compares every pair once: 4 pictures give 6 pairs. Indices 0 and 1 are the stock buttons, 2
    // and 3 the futures buttons, and a failure names both.
    for (int a = 0; a < pictures.size(); ++a)
        for (int b = a + 1; b < pictures.size(); ++b)
            QVERIFY2(pictures.at(a) != pictures.at(b), qPrintable(u"%1 and %2"_s.arg(a).arg(b)));
}

void tst_PbWorkspace::emptyQuickAccessMenuAndQueryPage()
{
    frmPb->show();
    pb::Ribbon *ribbon = frmPb->rbMain;
    QCOMPARE(ribbon->quickAccessToolbar(), frmPb->barApp);
    QCOMPARE(frmPb->barApp->caption(), u"App"_s);
    QVERIFY(frmPb->barApp->items().isEmpty());
    // The quick access row must not draw a single button, since barApp has no items.
    QVERIFY(ribbon->quickAccessRow()->findChildren<QToolButton *>().isEmpty());

    QCOMPARE(ribbon->applicationMenu(), frmPb->bamMain);
    QCOMPARE(frmPb->bamMain->barManager(), frmPb->bmMain);
    QVERIFY(frmPb->bamMain->items().isEmpty());
    QVERIFY(frmPb->bamMain->menu()->actions().isEmpty());
    QVERIFY(frmPb->rpmMain->items().isEmpty());
    QCOMPARE(frmPb->rpmMain->ribbon(), ribbon);

    QVERIFY(frmPb->rtQueryManage->groups().isEmpty());
    // Clicks the centre of the second tab, QueryManage, the way a user would, instead of setting
    // the active tab directly.
    QTest::mouseClick(ribbon->tabBar(), Qt::LeftButton, {}, ribbon->tabBar()->tabRect(1).center());
    QCOMPARE(ribbon->activeTab(), frmPb->rtQueryManage);
    QWidget *queryPage = ribbon->pageOf(frmPb->rtQueryManage);
    QVERIFY(queryPage && queryPage->isVisible());
    QVERIFY(queryPage->findChildren<QToolButton *>().isEmpty());
    // The futures button still exists on the TradeManage page, so ribbonButton finds it, but that
    // page is now hidden.
    QVERIFY(!ribbonButton(u"FutureSingleTrade"_s)->isVisible());
}

void tst_PbWorkspace::designSizeLayout()
{
    // At its design size, not maximized: ribbon, dock area, status bar.
    frmPb->setWindowState(Qt::WindowNoState);
    frmPb->resize(1362, 741);
    frmPb->show();
    QCOMPARE(frmPb->size(), QSize(1362, 741));
    QCOMPARE(frmPb->rbMain->geometry(), QRect(0, 0, 1362, 167));
    QCOMPARE(frmPb->rsbMain->geometry(), QRect(0, 718, 1362, 23));
    QCOMPARE(frmPb->rsbMain->ribbon(), frmPb->rbMain);
    QCOMPARE(frmPb->rsbMain->font().family(), u"Tahoma"_s);
    // Heights add up: ribbon 167 + dock site 551 + status bar 23 = 741, and the dock site starts
    // at y = 167, right below the ribbon.
    QCOMPARE(QRect(frmPb->dsMain->mapTo(frmPb, QPoint(0, 0)), frmPb->dsMain->size()), QRect(0, 167, 1362, 551));

    // The tab container fills the site without a caption bar; the first page
    // is in front.
    pb::TabContainerDockSite *tabs = pages();
    QVERIFY(tabs);
    QCOMPARE(tabs->geometry(), frmPb->dsMain->rect());
    QVERIFY(!tabs->showCaption());
    // Either no caption bar exists at all or it exists but is hidden; both are accepted.
    QVERIFY(!tabs->captionBar() || tabs->captionBar()->isHidden());
    QCOMPARE(tabs->tabsPosition(), pb::tpTop);
    QCOMPARE(tabs->activeChild(), frmPb->pnlFutureSingleTrade);
    QCOMPARE(tabs->tabBar()->count(), 2);
    QCOMPARE(tabs->tabBar()->tabText(0), u"FutureSingleTrade"_s);
    QCOMPARE(tabs->tabBar()->tabText(1), u"FutureMultiTrade"_s);
    // The page panel is 4 px narrower and 28 px shorter than the 1362 x 551 dock site.
    QCOMPARE(frmPb->pnlFutureSingleTrade->size(), QSize(1358, 523));
    QVERIFY(frmPb->pnlFutureSingleTrade->isVisible());
    QVERIFY(!frmPb->pnlFutureMultiTrade->isVisible());
}

// Clicking FutureMultiTrade creates frmFutureMultiTradeMain inside the second page, but does not
// bring that page to the front.
void tst_PbWorkspace::multiTradeOpensBehindTheFrontPage()
{
    frmPb->show();
    clickRibbonButton(u"FutureMultiTrade"_s);
    QVERIFY(frmFutureMultiTradeMain);
    TfrmFutureMultiTradeMain *placeholder = frmFutureMultiTradeMain;
    pb::DockPanel *page = frmPb->pnlFutureMultiTrade;
    QCOMPARE(placeholder->parent(), page);
    QCOMPARE(placeholder->parentWidget(), page);
    QVERIFY(!placeholder->isWindow());
    // Not hidden, yet not visible either (checked below through its page): the form is shown, but
    // its page is behind the first one.
    QVERIFY(!placeholder->isHidden());
    QCOMPARE(placeholder->borderStyle(), pb::BorderStyle::None);
    QCOMPARE(placeholder->align(), pb::Align::Client);
    QCOMPARE(placeholder->caption(), u"frmFutureMultiTradeMain"_s);
    QCOMPARE(embeddedForms(page), (QList<pb::Form *>{placeholder}));

    // The page in front stays in front.
    QCOMPARE(pages()->activeChild(), frmPb->pnlFutureSingleTrade);
    QVERIFY(!page->isVisible());
    // Opening the multi-trade form does not also create the single-trade form.
    QVERIFY(!frmFutureSingleTradeMain);

    // Its two boxes, at their places.
    QCOMPARE(placeholder->Edit1->geometry(), QRect(128, 64, 121, 21));
    QCOMPARE(placeholder->Edit1->text(), u"Edit1"_s);
    QCOMPARE(placeholder->cxTextEdit1->pos(), QPoint(128, 88));
    QCOMPARE(placeholder->cxTextEdit1->width(), 121);
    QCOMPARE(placeholder->cxTextEdit1->text(), u"cxTextEdit1"_s);
    // Tab moves the focus from Edit1 to cxTextEdit1.
    QCOMPARE(placeholder->Edit1->nextInFocusChain(), placeholder->cxTextEdit1);

    // Selecting the page shows it, filled by the placeholder.
    QTabBar *tabBar = pages()->tabBar();
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
    QCOMPARE(pages()->activeChild(), page);
    QVERIFY(placeholder->isVisible());
    // With Align::Client, the form fills the page's contents rectangle exactly once the page is in
    // front.
    QCOMPARE(placeholder->geometry(), page->contentsRect());
    QVERIFY(placeholder->Edit1->isVisible());
}

// The second page is brought to the front first, so the click is checked for creating the
// single-trade workspace without switching pages.
void tst_PbWorkspace::singleTradeOpensBehindTheFrontPage()
{
    frmPb->show();
    QTabBar *tabBar = pages()->tabBar();
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
    clickRibbonButton(u"FutureSingleTrade"_s);
    QVERIFY(frmFutureSingleTradeMain);
    QCOMPARE(frmFutureSingleTradeMain->parentWidget(), frmPb->pnlFutureSingleTrade);
    QVERIFY(!frmFutureSingleTradeMain->isHidden());
    QCOMPARE(pages()->activeChild(), frmPb->pnlFutureMultiTrade);

    // Brought to the front, the page shows the workspace with its views.
    QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    QVERIFY(frmFutureSingleTradeMain->isVisible());
    QCOMPARE(frmFutureSingleTradeMain->geometry(), frmPb->pnlFutureSingleTrade->contentsRect());
    QVERIFY(frmFutureSingleTradeFund && frmFutureSingleTradeFund->isVisible());
    QVERIFY(frmFutureSingleTradeDeal && frmFutureSingleTradeDeal->isVisible());
    // The fund view is embedded in the workspace's pnlFund panel, not in the workspace itself.
    QCOMPARE(frmFutureSingleTradeFund->parentWidget(), frmFutureSingleTradeMain->pnlFund);
}

void tst_PbWorkspace::secondClickMakesNoSecondWindow_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::newRow("FutureSingleTrade") << u"FutureSingleTrade"_s << u"pnlFutureSingleTrade"_s;
    QTest::newRow("FutureMultiTrade") << u"FutureMultiTrade"_s << u"pnlFutureMultiTrade"_s;
}

// The first click creates and shows the form; the second must reuse it with no new objects, no new
// top-level window and no further show event.
void tst_PbWorkspace::secondClickMakesNoSecondWindow()
{
    QFETCH(QString, caption);
    QFETCH(QString, page);
    frmPb->show();
    auto *panel = frmPb->dsMain->findChild<pb::DockPanel *>(page);
    QVERIFY(panel);
    // The multi-trade page is brought to the front first, so that its form is visible after the
    // first click; the single-trade page is in front already.
    if (page == u"pnlFutureMultiTrade")
        pages()->setActiveChildIndex(1);

    clickRibbonButton(caption);
    const QList<pb::Form *> first = embeddedForms(panel);
    QCOMPARE(first.size(), 1);
    pb::Form *window = first.first();
    // Reads the global each time it is called, so the final check confirms the global still points
    // to the first form after the second click.
    const auto reference = [&page]() -> pb::Form * {
        if (page == u"pnlFutureSingleTrade")
            return frmFutureSingleTradeMain.data();
        return frmFutureMultiTradeMain.data();
    };
    QCOMPARE(window, reference());
    QVERIFY(window->isVisible());
    QCOMPARE(window->geometry(), panel->contentsRect());
    // Counts taken after the first click and before the second, so any object or window the second
    // click makes shows up as a difference.
    const qsizetype objects = frmPb->findChildren<QObject *>().size();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    // Installed after the first click's show event has been delivered, so it only counts shows
    // caused by the second click.
    ShowCounter shows(window);

    clickRibbonButton(caption);
    QCOMPARE(embeddedForms(panel), first);
    QVERIFY(window->isVisible());
    QCOMPARE(shows.shows, 0); // already visible: no show event, nothing made
    QCOMPARE(frmPb->findChildren<QObject *>().size(), objects);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(reference(), window);
}

void tst_PbWorkspace::stockButtonsDoNothing_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("StockSingleTrade") << u"StockSingleTrade"_s;
    QTest::newRow("StockMultiTrade") << u"StockMultiTrade"_s;
}

// A stock button's click must change nothing: no new objects under frmPb, no new windows, no
// futures form, the same front page, and the workspace still open.
void tst_PbWorkspace::stockButtonsDoNothing()
{
    QFETCH(QString, caption);
    frmPb->show();
    const qsizetype objects = frmPb->findChildren<QObject *>().size();
    const qsizetype windows = QApplication::topLevelWidgets().size();
    clickRibbonButton(caption);
    QCOMPARE(frmPb->findChildren<QObject *>().size(), objects);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QVERIFY(!frmFutureSingleTradeMain && !frmFutureMultiTradeMain);
    QCOMPARE(pages()->activeChild(), frmPb->pnlFutureSingleTrade);
    QVERIFY(frmPb->isVisible());
}

// A full cycle through the launcher: open the workspace, fill both pages, put the second page in
// front, close, reopen, and expect everything as it was.
void tst_PbWorkspace::closingHidesAndPbShowsItAgain()
{
    frmMain->show();
    QTest::mouseClick(frmMain->btnPb, Qt::LeftButton);
    QVERIFY(frmPb->isVisible());
    clickRibbonButton(u"FutureSingleTrade"_s);
    clickRibbonButton(u"FutureMultiTrade"_s);
    // QPointer becomes null if its object is deleted, so the checks after close tell hiding apart
    // from destruction.
    const QPointer<TfrmPb> pb = frmPb;
    const QPointer<TfrmFutureSingleTradeMain> single = frmFutureSingleTradeMain;
    const QPointer<TfrmFutureMultiTradeMain> multi = frmFutureMultiTradeMain;
    QVERIFY(single && multi);
    pages()->setActiveChildIndex(1);

    // close() returns true only when the close is accepted; the window must then be hidden, not
    // destroyed.
    QVERIFY(frmPb->close());
    QVERIFY(pb && pb->isHidden());
    QVERIFY(frmMain->isVisible()); // only the launcher ends the process

    QTest::mouseClick(frmMain->btnPb, Qt::LeftButton);
    // Reopening shows the same TfrmPb object rather than a new one.
    QCOMPARE(frmPb.data(), pb.data());
    QVERIFY(frmPb->isVisible());
    QVERIFY(frmPb->windowState() & Qt::WindowMaximized);
    // As it was left: both workspaces in their pages, the second page in front.
    QCOMPARE(frmFutureSingleTradeMain.data(), single.data());
    QCOMPARE(frmFutureMultiTradeMain.data(), multi.data());
    QCOMPARE(single->parentWidget(), frmPb->pnlFutureSingleTrade);
    QCOMPARE(multi->parentWidget(), frmPb->pnlFutureMultiTrade);
    QCOMPARE(pages()->activeChild(), frmPb->pnlFutureMultiTrade);
    QVERIFY(multi->isVisible());
    // Not hidden, yet behind the second page, so only isHidden is checked, not isVisible.
    QVERIFY(!single->isHidden());
    const auto windows = QApplication::topLevelWidgets();
    // Exactly one TfrmPb among the top-level widgets, so reopening made no second workspace.
    QCOMPARE(std::count_if(windows.begin(), windows.end(), [](QWidget *w) { return qobject_cast<TfrmPb *>(w); }), 1);
}

QTEST_MAIN(tst_PbWorkspace)
#include "tst_pbworkspace.moc"
