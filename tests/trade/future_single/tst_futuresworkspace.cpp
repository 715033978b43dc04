// The futures single-trade workspace: the views its show handler makes and in
// which order, the bands of its dock area at and off its design size, closing
// and floating panels, and the road of one request from the launcher to a
// filled-in order ticket.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "forms/common/uCommonForm.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockingManager.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Panel.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Bar.h"
#include "platform/ribbon/BarMenu.h"
#include "platform/ribbon/Ribbon.h"
#include "trade/future_single/uConsts.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QChildEvent>
#include <QHeaderView>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Workspace = TfrmFutureSingleTradeMain;

// Records, in order, every object given a parent anywhere in the application.
class ChildAddedRecorder final : public QObject {
public:
    // Installed on the application, so every object's ChildAdded event passes through it, whatever
    // its parent. The filter is removed in the destructor, so recording ends when the fixture
    // resets it.
    ChildAddedRecorder() { qApp->installEventFilter(this); }
    ~ChildAddedRecorder() override { qApp->removeEventFilter(this); }

    struct Added {
        QObject *parent;
        QObject *child;
    };
    // Kept in the order the events arrived, which is the order in which the children were given
    // their parents.
    QList<Added> added;

    // Where child was first given parent in the record; -1 if never.
    qsizetype indexOf(const QObject *parent, const QObject *child) const
    {
        // Only the first match counts. Tests require each index to exceed the one before, so an
        // index of -1 also fails the check.
        for (qsizetype i = 0; i < added.size(); ++i)
            if (added[i].parent == parent && added[i].child == child)
                return i;
        return -1;
    }
    // Tests take this count before and after an action and compare the two, to prove that no new
    // object was put under those parents.
    qsizetype countIn(const QList<QObject *> &parents) const
    {
        return std::count_if(added.begin(), added.end(), [&](const Added &a) { return parents.contains(a.parent); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            added.append(Added{watched, static_cast<QChildEvent *>(event)->child()});
        // Returning false lets the event go on to its target; the filter only watches.
        return false;
    }
};

// The workspace's seven panels.
const struct PanelDef {
    // A pointer to member, so the same table serves any workspace instance.
    pb::DockPanel *Workspace::*member;
    const char16_t *name;
    const char16_t *caption;
} kPanels[] = {
    {&Workspace::pnlFund, u"pnlFund", u"Fund"},       {&Workspace::pnlHq, u"pnlHq", u"Hq"},
    {&Workspace::pnlOrder, u"pnlOrder", u"Order"},    {&Workspace::pnlPosition, u"pnlPosition", u"Position"},
    {&Workspace::pnlUndeal, u"pnlUndeal", u"Undeal"}, {&Workspace::pnlEntrust, u"pnlEntrust", u"Entrust"},
    {&Workspace::pnlDeal, u"pnlDeal", u"Deal"},
};

// The six views with the panel each fills, in the order they are made.
struct HostedView {
    pb::Form *view;
    pb::DockPanel *panel;
    const char *name;
};

// Reads the global form pointers, so it is only meaningful after the workspace's show handler has
// made the views. Entrust is not listed because it hosts none.
QList<HostedView> hostedViews(const Workspace *w)
{
    return {
        {frmFutureSingleTradeFund, w->pnlFund, "Fund"},
        {frmFutureSingleTradeHqMain, w->pnlHq, "HqMain"},
        {frmFutureSingleTradeOrder, w->pnlOrder, "Order"},
        {frmFutureSingleTradePosition, w->pnlPosition, "Position"},
        {frmFutureSingleTradeUndeal, w->pnlUndeal, "Undeal"},
        {frmFutureSingleTradeDeal, w->pnlDeal, "Deal"},
    };
}

// The views inside the workspace; a data center is never shown and is no view.
qsizetype viewCount(const Workspace *w)
{
    // findChildren searches recursively, so the order panel's two inner views count too. The data
    // center is left out by its type.
    const QList<pb::Form *> forms = w->findChildren<pb::Form *>();
    return std::count_if(forms.begin(), forms.end(),
                         [](const pb::Form *f) { return !qobject_cast<const TfrmCommonDataCenter *>(f); });
}

QList<QObject *> panelsOf(const Workspace *w)
{
    // The seven panels as plain objects, in the shape countIn takes.
    QList<QObject *> panels;
    for (const PanelDef &def : kPanels)
        panels << w->*def.member;
    return panels;
}

template <class T>
T *node(const Workspace *w, const QString &name)
{
    // Searches the whole dock site by objectName. It gives nullptr when no node has that name or
    // the node isn't a T.
    return w->dxDockSite1->findChild<T *>(name);
}

// A widget's place in ancestor's coordinates.
QRect rectIn(const QWidget *widget, const QWidget *ancestor)
{
    // Maps the widget's top-left corner into ancestor and keeps the widget's own size.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

QToolButton *captionButton(const QWidget *bar, const QString &name)
{
    // A missing caption bar gives nullptr, not a lookup on a null widget.
    return bar ? bar->findChild<QToolButton *>(name) : nullptr;
}

// A workspace window of its own at size, shown, its views made; deleted with
// the fixture.
std::unique_ptr<Workspace> shownWorkspace(QSize size)
{
    // Made without a parent, so unlike the one opened through PB it is a top-level window whose
    // size the test sets directly.
    std::unique_ptr<Workspace> w(pb::create<Workspace>(nullptr));
    w->resize(size);
    w->show();
    return w;
}

// The ticket as the operator uses it: click a lookup's cell, open its
// drop-down, click the row of a key.
void pick(TfrmFutureSingleTradeOrderInputGrid *ticket, pb::VerticalGridRow *row, int cell, const QString &key)
{
    pb::VerticalGrid *grid = ticket->grdMain;
    const QRect rect = grid->cellRect(row, cell);
    // The cell must be inside the viewport, otherwise the click would miss it; the failure message
    // names the row.
    QVERIFY2(!rect.isEmpty() && grid->viewport()->rect().contains(rect.center()), qPrintable(row->objectName()));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    // The click is expected to open a lookup editor in that cell.
    auto *editor = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    QVERIFY2(editor, qPrintable(row->objectName()));
    // The first tool button child of the editor is taken as its drop-down button.
    auto *dropButton = editor->findChild<QToolButton *>();
    QVERIFY(dropButton);
    QTest::mouseClick(dropButton, Qt::LeftButton);
    QVERIFY(editor->isPopupVisible());

    QTableView *popup = editor->popup();
    const QAbstractItemModel *model = popup->model();
    // The popup's model must be a MemTable, so the key column can be looked up by its field name.
    const auto *table = qobject_cast<const pb::MemTable *>(model);
    QVERIFY(table);
    const int keyColumn = table->fieldColumn(editor->properties().KeyFieldNames);
    int found = -1;
    // Rows are matched on the key's edit value, not on what is displayed.
    for (int r = 0; r < model->rowCount() && found < 0; ++r)
        if (model->index(r, keyColumn).data(Qt::EditRole).toString() == key)
            found = r;
    QVERIFY2(found >= 0, qPrintable(key + u" is not offered"_s));
    const QHeaderView *header = popup->horizontalHeader();
    // The key column may be hidden in the popup, so the click goes to the first column that is
    // visible in visual order.
    int shownColumn = -1;
    for (int visual = 0; visual < header->count() && shownColumn < 0; ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            shownColumn = header->logicalIndex(visual);
    const QModelIndex index = model->index(found, shownColumn);
    // Scrolls first, so the row's visual rect lies inside the viewport before it is clicked.
    popup->scrollTo(index);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(index).center());
    // A pick closes the drop-down.
    QVERIFY(!editor->isPopupVisible());
}

} // namespace

// Tests either open the workspace the way the application does, through the startup forms and PB's
// button, or make a window of their own. Each test has its own dialog recorder and child recorder,
// and cleanup fails on any reported dialog.
class tst_Workspace : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<DialogRecorder> dialogs;
    std::unique_ptr<ChildAddedRecorder> creations;

    // Start-up, the PB workspace shown, its "FutureSingleTrade" button clicked.
    Workspace *openThroughPb()
    {
        // Start-up makes the global forms. The button's trigger sets frmFutureSingleTradeMain,
        // which is returned as it is; callers check it for null.
        pbdesk::createStartupForms();
        frmPb->show();
        pb::BarButton *button = frmPb->btnFutureSingleTrade;
        button->trigger();
        return frmFutureSingleTradeMain;
    }

    QStringList liveReferences() const override { return liveGlobalReferences(); }
    void initTest() override
    {
        dialogs = std::make_unique<DialogRecorder>();
        creations = std::make_unique<ChildAddedRecorder>();
    }
    void cleanupTest() override
    {
        // The recorder goes first, so tearing down the startup forms is not recorded.
        creations.reset();
        const QStringList reported = dialogs->texts();
        dialogs.reset();
        pbdesk::destroyStartupForms();
        // Asserted only after the startup forms are destroyed, so dialogs raised on close are
        // caught too.
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(u'\n')));
    }

private Q_SLOTS:
    void firstShowMakesSixViewsInOrder();
    void secondShowMakesNothing();
    void windowAndPanels();
    void dockTreeOfTheWindow();
    void bands_data();
    void bands();
    void ladderShowsEveryLevel_data();
    void ladderShowsEveryLevel();
    void closingPanelHidesItWithItsView_data();
    void closingPanelHidesItWithItsView();
    void floatingAndDockingBack_data();
    void floatingAndDockingBack();
    void floatingTabPageAndDockingBack();
    void showHandlersRunWhenTheFormItselfTurnsVisible_data();
    void showHandlersRunWhenTheFormItselfTurnsVisible();
    void roadOfOneRequest();
};

void tst_Workspace::firstShowMakesSixViewsInOrder()
{
    Workspace *w = openThroughPb();
    QVERIFY(w);
    // Embedded in PB's panel, not a window of its own, and filling that panel's contents rect.
    QCOMPARE(w->parent(), frmPb->pnlFutureSingleTrade);
    QCOMPARE(w->parentWidget(), frmPb->pnlFutureSingleTrade);
    QVERIFY(w->isVisible() && !w->isWindow());
    QCOMPARE(w->borderStyle(), pb::BorderStyle::None);
    QCOMPARE(w->geometry(), frmPb->pnlFutureSingleTrade->contentsRect());

    // One view per panel but "Entrust", owned by and filling its panel.
    const QList<HostedView> views = hostedViews(w);
    // Each hosted view is a TfrmCommon, has no border, fills its panel and is that panel's only
    // direct Form child.
    for (const HostedView &v : views) {
        QVERIFY2(v.view, v.name);
        QCOMPARE(v.view->parent(), v.panel);
        QCOMPARE(v.view->parentWidget(), v.panel);
        QVERIFY2(qobject_cast<TfrmCommon *>(v.view), v.name);
        QVERIFY(!v.view->isWindow());
        QVERIFY(!v.view->isHidden());
        QCOMPARE(v.view->borderStyle(), pb::BorderStyle::None);
        QCOMPARE(v.view->geometry(), v.panel->contentsRect());
        QCOMPARE(v.panel->findChildren<pb::Form *>(QString(), Qt::FindDirectChildrenOnly), (QList<pb::Form *>{v.view}));
    }
    QVERIFY(w->pnlEntrust->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
    // Six views, two more inside the order panel, nothing else.
    QCOMPARE(viewCount(w), 8);
    QCOMPARE(frmFutureSingleTradeOrderHq->parent(), frmFutureSingleTradeOrder->pnlHq);
    QCOMPARE(frmFutureSingleTradeOrderInputGrid->parent(), frmFutureSingleTradeOrder->pnlInput);
    QVERIFY(frmFutureSingleTradeOrderHq->isVisible() && frmFutureSingleTradeOrderInputGrid->isVisible());
    QVERIFY(frmFutureSingleTradeDataCenter);
    QVERIFY(!frmFutureSingleTradeDataCenter->isVisible());

    // Made in the order fund, quote, order panel (ladder, then ticket),
    // position, open orders, fills.
    const struct {
        QObject *owner;
        QObject *view;
        const char *name;
    } order[] = {
        {w->pnlFund, frmFutureSingleTradeFund, "Fund"},
        {w->pnlHq, frmFutureSingleTradeHqMain, "HqMain"},
        {w->pnlOrder, frmFutureSingleTradeOrder, "Order"},
        {frmFutureSingleTradeOrder->pnlHq, frmFutureSingleTradeOrderHq, "OrderHq"},
        {frmFutureSingleTradeOrder->pnlInput, frmFutureSingleTradeOrderInputGrid, "OrderInputGrid"},
        {w->pnlPosition, frmFutureSingleTradePosition, "Position"},
        {w->pnlUndeal, frmFutureSingleTradeUndeal, "Undeal"},
        {w->pnlDeal, frmFutureSingleTradeDeal, "Deal"},
    };
    // previous starts at -1. Every step must have a larger index than the one before, so an owner
    // and view pair that was never recorded fails as well.
    qsizetype previous = -1;
    for (const auto &step : order) {
        const qsizetype at = creations->indexOf(step.owner, step.view);
        QVERIFY2(at > previous, step.name);
        previous = at;
    }

    // The tab group shows "Undeal" in front; "Entrust" is an empty page.
    auto *tabs = node<pb::TabContainerDockSite>(w, u"dxTabContainerDockSite1"_s);
    QVERIFY(tabs);
    QCOMPARE(tabs->activeChild(), w->pnlUndeal);
    QCOMPARE(tabs->tabBar()->tabText(tabs->tabBar()->currentIndex()), u"Undeal"_s);
    QVERIFY(frmFutureSingleTradeUndeal->isVisible());
    QVERIFY(!w->pnlEntrust->isVisible());
    // Tab index 1 is Entrust, so the tab order is Undeal first, Entrust second.
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    QCOMPARE(tabs->activeChild(), w->pnlEntrust);
    QVERIFY(w->pnlEntrust->isVisible());
    QVERIFY(!frmFutureSingleTradeUndeal->isVisible());
    // Even shown, Entrust holds no form anywhere beneath it.
    QVERIFY(w->pnlEntrust->findChildren<pb::Form *>().isEmpty());
}

void tst_Workspace::secondShowMakesNothing()
{
    Workspace *w = openThroughPb();
    QVERIFY(w);
    const QList<HostedView> first = hostedViews(w);
    const QPointer<TfrmFutureSingleTradeOrderHq> ladder = frmFutureSingleTradeOrderHq;
    const QPointer<TfrmFutureSingleTradeOrderInputGrid> ticket = frmFutureSingleTradeOrderInputGrid;
    const QPointer<TfrmFutureSingleTradeDataCenter> center = frmFutureSingleTradeDataCenter;
    // Counted over all Form descendants, data center included, so no form of any kind may appear
    // on the second show.
    const qsizetype forms = w->findChildren<pb::Form *>().size();
    // The order view's two inner panels are watched too, so a second ladder or ticket would be
    // noticed.
    const QList<QObject *> owners = panelsOf(w)
                                    << frmFutureSingleTradeOrder->pnlHq << frmFutureSingleTradeOrder->pnlInput;
    const qsizetype added = creations->countIn(owners);

    // The show handler runs again: every view shown again, none made.
    w->hide();
    // Hiding the workspace hides its views with it.
    QVERIFY(!frmFutureSingleTradeFund->isVisible());
    w->show();
    const QList<HostedView> second = hostedViews(w);
    // Each view is the same object as before the hide and is visible again.
    for (int i = 0; i < first.size(); ++i) {
        QCOMPARE(second[i].view, first[i].view);
        QVERIFY2(second[i].view->isVisible(), second[i].name);
    }
    QCOMPARE(frmFutureSingleTradeOrderHq.data(), ladder.data());
    QCOMPARE(frmFutureSingleTradeOrderInputGrid.data(), ticket.data());
    QCOMPARE(frmFutureSingleTradeDataCenter.data(), center.data());
    QCOMPARE(w->findChildren<pb::Form *>().size(), forms);
    QCOMPARE(creations->countIn(owners), added);

    // And clicking the ribbon button again finds it visible: nothing happens.
    frmPb->btnFutureSingleTrade->trigger();
    // The global still points at the same workspace, and PB's panel holds exactly one.
    QCOMPARE(frmFutureSingleTradeMain.data(), w);
    QCOMPARE(creations->countIn(owners), added);
    QCOMPARE(frmPb->pnlFutureSingleTrade->findChildren<Workspace *>().size(), 1);
}

void tst_Workspace::windowAndPanels()
{
    // 1362 by 741 is the design size the dock tree's extents are laid out for.
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    QCOMPARE(w->caption(), u"frmTruadeFutureMain"_s);
    QCOMPARE(w->objectName(), u"frmFutureSingleTradeMain"_s);
    QCOMPARE(w->font().family(), u"Tahoma"_s);
    QCOMPARE(w->Panel1->caption(), u"Panel1"_s);
    QVERIFY(w->Panel1->outerBevel());
    QCOMPARE(w->Panel1->geometry(), QRect(0, 0, 1362, 741));
    QCOMPARE(w->dxDockSite1->parentWidget(), w->Panel1);
    // The dock site is inset by one pixel on each side of Panel1: 1362 - 2 = 1360 and 741 - 2 =
    // 739.
    QCOMPARE(w->dxDockSite1->geometry(), QRect(1, 1, 1360, 739));
    QCOMPARE(w->dmMain->dockingStyle(), pb::dsVS2005);
    QVERIFY(!w->dmMain->tabContainerDefaults().showCaption);
    QCOMPARE(w->dmMain->tabContainerDefaults().tabsPosition, pb::tpTop);

    // Every panel has its expected name and caption, may float, and does not auto-hide.
    for (const PanelDef &def : kPanels) {
        pb::DockPanel *panel = w.get()->*def.member;
        QVERIFY2(panel, qPrintable(QString::fromUtf16(def.name)));
        QCOMPARE(panel->objectName(), QString::fromUtf16(def.name));
        QCOMPARE(panel->caption(), QString::fromUtf16(def.caption));
        QVERIFY(panel->allowFloating());
        QVERIFY(!panel->autoHide());
    }
    // Panels in rows and strips carry their caption bar; the tab pages have
    // tabs instead, and the tab group and the rows have none.
    for (pb::DockPanel *panel : {w->pnlFund, w->pnlHq, w->pnlOrder, w->pnlPosition, w->pnlDeal}) {
        QVERIFY(panel->captionBar() && panel->captionBar()->isVisible());
        QCOMPARE(panel->captionBar()->caption(), panel->caption());
    }
    // A tab page either has no caption bar or keeps it hidden.
    for (pb::DockPanel *panel : {w->pnlUndeal, w->pnlEntrust})
        QVERIFY(!panel->captionBar() || panel->captionBar()->isHidden());
    // The tab group and both horizontal containers also show no caption.
    for (const QString &name :
         {u"dxTabContainerDockSite1"_s, u"dxHorizContainerDockSite1"_s, u"dxHorizContainerDockSite2"_s}) {
        auto *container = node<pb::DockNode>(w.get(), name);
        QVERIFY(container);
        QVERIFY2(!container->captionBar() || container->captionBar()->isHidden(), qPrintable(name));
    }
}

void tst_Workspace::dockTreeOfTheWindow()
{
    // The window's own tree, node by node, against the layout it must have:
    // kind, parent and place among its siblings, side, extent across that
    // side, floating size.
    const struct {
        const char16_t *name;
        const char *kind;
        const char16_t *parent;
        pb::DockingType side;
        int extent;
        QSize floating;
    } expected[] = {
        {u"dxDockSite1", "pb::DockSite", nullptr, pb::dtNone, 0, {1360, 739}},
        {u"dxLayoutDockSite4", "pb::LayoutDockSite", u"dxDockSite1", pb::dtClient, 0, {300, 200}},
        {u"dxLayoutDockSite3", "pb::LayoutDockSite", u"dxLayoutDockSite4", pb::dtClient, 0, {300, 200}},
        {u"dxLayoutDockSite2", "pb::LayoutDockSite", u"dxLayoutDockSite3", pb::dtClient, 0, {300, 200}},
        {u"dxLayoutDockSite1", "pb::LayoutDockSite", u"dxLayoutDockSite2", pb::dtClient, 0, {300, 200}},
        {u"dxHorizContainerDockSite2", "pb::HorizContainerDockSite", u"dxLayoutDockSite2", pb::dtClient, 0, {185, 140}},
        {u"dxTabContainerDockSite1",
         "pb::TabContainerDockSite",
         u"dxHorizContainerDockSite2",
         pb::dtLeft,
         520,
         {520, 140}},
        {u"pnlUndeal", "pb::DockPanel", u"dxTabContainerDockSite1", pb::dtClient, 0, {520, 140}},
        {u"pnlEntrust", "pb::DockPanel", u"dxTabContainerDockSite1", pb::dtClient, 0, {520, 140}},
        {u"pnlDeal", "pb::DockPanel", u"dxHorizContainerDockSite2", pb::dtLeft, 840, {840, 140}},
        {u"dxHorizContainerDockSite1", "pb::HorizContainerDockSite", u"dxLayoutDockSite3", pb::dtTop, 237, {1348, 237}},
        {u"pnlOrder", "pb::DockPanel", u"dxHorizContainerDockSite1", pb::dtLeft, 520, {520, 237}},
        {u"pnlPosition", "pb::DockPanel", u"dxHorizContainerDockSite1", pb::dtLeft, 840, {840, 237}},
        {u"pnlHq", "pb::DockPanel", u"dxLayoutDockSite4", pb::dtTop, 150, {185, 150}},
        {u"pnlFund", "pb::DockPanel", u"dxDockSite1", pb::dtTop, 80, {185, 80}},
    };
    // The expected table lists parents before their children and siblings in order. childrenOf is
    // built from it, so the table order is the sibling order checked below.
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    // findChild does not find the dock site itself, so its name is handled on its own.
    const auto byName = [&w](const QString &name) {
        return name == w->dxDockSite1->objectName() ? w->dxDockSite1 : node<pb::DockNode>(w.get(), name);
    };
    QMap<QString, QStringList> childrenOf; // expected, in order
    int nodes = 0;
    for (const auto &row : expected) {
        const QString name = QString::fromUtf16(row.name);
        pb::DockNode *n = byName(name);
        QVERIFY2(n, qPrintable(name));
        ++nodes;
        // className includes the namespace, which is why the kinds are written as pb::….
        QCOMPARE(n->metaObject()->className(), row.kind);
        if (row.parent) {
            QVERIFY2(n->parentNode(), qPrintable(name));
            QCOMPARE(n->parentNode()->objectName(), QString::fromUtf16(row.parent));
            childrenOf[QString::fromUtf16(row.parent)] << name;
        } else {
            QVERIFY(!n->parentNode());
        }
        QCOMPARE(n->dockingType(), row.side);
        QCOMPARE(n->extent(), row.extent);
        // The original width and height are compared as the node's floating size.
        QCOMPARE(QSize(n->originalWidth(), n->originalHeight()), row.floating);
    }
    // Nothing more in the tree, and every container's children in order.
    QCOMPARE(w->dxDockSite1->findChildren<pb::DockNode *>().size() + 1, nodes);
    // The map is iterated by key, but each value keeps the table's order, and the real children
    // must match it one for one.
    for (auto it = childrenOf.cbegin(); it != childrenOf.cend(); ++it) {
        QStringList actual;
        for (const pb::DockNode *child : byName(it.key())->dockChildren())
            actual << child->objectName();
        QCOMPARE(actual, it.value());
    }
}

void tst_Workspace::bands_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("rest");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    // rest is the bottom band's height: 739 - 80 - 150 - 237 = 272 at the design size, and 372
    // when the window is 100 px taller.
    QTest::newRow("design size") << QSize(1362, 741) << 272 << 520 << 840;
    QTest::newRow("100 px taller") << QSize(1362, 841) << 372 << 520 << 840;
    // The 1360 px width splits 520 to 840. Two more pixels give one to each side, 521 and 841. A
    // single extra pixel goes to the left side only, 521 and 840.
    QTest::newRow("2 px wider") << QSize(1364, 741) << 272 << 521 << 841;
    QTest::newRow("1 px wider") << QSize(1363, 741) << 272 << 521 << 840;
}

// Shows the workspace at its design size, resizes it, and checks each band's rect inside the dock
// site.
void tst_Workspace::bands()
{
    QFETCH(QSize, window);
    QFETCH(int, rest);
    QFETCH(int, left);
    QFETCH(int, right);
    // Shown at the design size first, then resized, as the operator would.
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    w->resize(window);
    QCOMPARE(w->size(), window);
    pb::DockSite *site = w->dxDockSite1;
    // The site stays inset by one pixel on each side, so it is two pixels narrower and shorter
    // than the window.
    const int width = window.width() - 2;
    QCOMPARE(site->geometry(), QRect(1, 1, width, window.height() - 2));

    // The tops stack up as 0, 80, 230 = 80 + 150, and 467 = 230 + 237. Only the bottom band takes
    // the extra height.
    const struct {
        QString node;
        QRect rect;
    } bands[] = {
        {u"pnlFund"_s, QRect(0, 0, width, 80)},
        {u"pnlHq"_s, QRect(0, 80, width, 150)},
        {u"dxHorizContainerDockSite1"_s, QRect(0, 230, width, 237)},
        {u"dxHorizContainerDockSite2"_s, QRect(0, 467, width, rest)},
        {u"pnlOrder"_s, QRect(0, 230, left, 237)},
        {u"pnlPosition"_s, QRect(left, 230, right, 237)},
        {u"dxTabContainerDockSite1"_s, QRect(0, 467, left, rest)},
        {u"pnlDeal"_s, QRect(left, 467, right, rest)},
    };
    for (const auto &band : bands) {
        auto *n = node<pb::DockNode>(w.get(), band.node);
        QVERIFY2(n && n->isVisible(), qPrintable(band.node));
        QCOMPARE(rectIn(n, site), band.rect);
    }
    // Each tab page fills the group below its tabs; each view fills its panel.
    auto *tabs = node<pb::TabContainerDockSite>(w.get(), u"dxTabContainerDockSite1"_s);
    // The Undeal page starts at or below the tab bar's bottom.
    QVERIFY(w->pnlUndeal->geometry().top() >= tabs->tabBar()->geometry().bottom());
    // It is allowed to be up to four pixels narrower than its column.
    QVERIFY(w->pnlUndeal->width() >= left - 4);
    for (const HostedView &v : hostedViews(w.get()))
        QCOMPARE(v.view->geometry(), v.panel->contentsRect());
}

// taller is how many pixels of font height to add. Ten or more is expected to need a vertical
// scroll bar in the ladder.
void tst_Workspace::ladderShowsEveryLevel_data()
{
    QTest::addColumn<int>("taller"); // pixels of font height above the installed font's
    QTest::addColumn<bool>("withoutScrolling");
    QTest::newRow("installed font") << 0 << true;
    QTest::newRow("1 px taller") << 1 << true;
    QTest::newRow("10 px taller or more") << 10 << false;
}

void tst_Workspace::ladderShowsEveryLevel()
{
    QFETCH(int, taller);
    QFETCH(bool, withoutScrolling);
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    TfrmFutureSingleTradeOrderHq *ladder = frmFutureSingleTradeOrderHq;
    QVERIFY(ladder);
    if (taller) {
        // A taller font for the ladder and for the caption bars above it.
        QFont font = ladder->font();
        // The loop raises the pixel size from 1 until the height reaches wanted, stopping at 99.
        // Font heights go in steps, so 10 px taller may only be reached by overshooting, and the
        // check after the loop allows that.
        const int wanted = QFontMetrics(font).height() + taller;
        for (int pixels = 1; QFontMetrics(font).height() < wanted && pixels < 100; ++pixels)
            font.setPixelSize(pixels);
        QVERIFY(QFontMetrics(font).height() == wanted || (taller >= 10 && QFontMetrics(font).height() > wanted));
        ladder->setFont(font);
        // The docking manager's font sets the caption bars' height, which comes out of the order
        // panel's room.
        w->dmMain->setFont(font);
    }
    // Lets the new fonts relayout the grid before it is measured.
    QApplication::processEvents();

    // The order band keeps its height; the ladder ends inside the panel, not
    // below its bottom edge.
    QCOMPARE(w->pnlOrder->height(), 237);
    pb::VerticalGrid *grid = ladder->grdMain;
    const QRect client = w->pnlOrder->contentsRect();
    // The whole grid lies inside the panel's contents rect.
    QVERIFY(client.contains(rectIn(grid, w->pnlOrder)));
    QVERIFY(grid->rowHeight() > grid->fontMetrics().height()); // whole text in every row

    const QRect view = grid->viewport()->rect();
    QScrollBar *scroll = grid->verticalScrollBar();
    // The vertical scroll bar is shown exactly when the levels do not fit.
    QCOMPARE(!scroll->isVisible(), withoutScrolling);
    if (scroll->isVisible())
        scroll->setValue(scroll->maximum()); // the last level is one scroll away
    // After scrolling to the end, the limit-down row's header must be inside the viewport.
    QVERIFY(view.contains(grid->headerRect(ladder->erMainLimitDown)));
    // The first row is skipped; each level after it is checked.
    const QList<pb::VerticalGridRow *> levels = grid->rows().mid(1);
    for (pb::VerticalGridRow *row : levels) {
        const QRect header = grid->headerRect(row);
        // When scrolling is expected, rows scrolled out of view are skipped; rows in view must
        // still pass.
        if (!withoutScrolling && !view.contains(header))
            continue; // scrolled away, within reach
        QVERIFY2(view.contains(header), qPrintable(row->objectName()));
        // Both record columns whole, or a scroll bar that reaches them.
        for (int record = 0; record < 2; ++record)
            QVERIFY2(view.contains(grid->valueAreaRect(row, record)) || grid->horizontalScrollBar()->isVisible(),
                     qPrintable(row->objectName()));
        // Without scrolling, the second record column must be fully in view, so no horizontal
        // scroll is needed either.
        if (withoutScrolling)
            QVERIFY(view.contains(grid->valueAreaRect(row, 1)));
    }
}

void tst_Workspace::closingPanelHidesItWithItsView_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("taker"); // the node that takes the space
    QTest::addColumn<QRect>("takerRect");
    // With Fund closed, Hq moves to the top but keeps its 150 px. With Order closed, Position
    // takes the full 1360 px width of its band. With Deal closed, the tab group fills the whole
    // bottom band, 272 px high.
    QTest::newRow("Fund") << u"pnlFund"_s << u"pnlHq"_s << QRect(0, 0, 1360, 150);
    QTest::newRow("Order") << u"pnlOrder"_s << u"pnlPosition"_s << QRect(0, 230, 1360, 237);
    QTest::newRow("Deal") << u"pnlDeal"_s << u"dxTabContainerDockSite1"_s << QRect(0, 467, 1360, 272);
}

void tst_Workspace::closingPanelHidesItWithItsView()
{
    QFETCH(QString, panel);
    QFETCH(QString, taker);
    QFETCH(QRect, takerRect);
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    auto *closed = node<pb::DockPanel>(w.get(), panel);
    QVERIFY(closed);
    // The panel's view is its only direct Form child.
    pb::Form *view = closed->findChild<pb::Form *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(view && view->isVisible());
    const qsizetype forms = viewCount(w.get());
    const QList<QObject *> owners = panelsOf(w.get());
    const qsizetype added = creations->countIn(owners);

    QTest::mouseClick(captionButton(closed->captionBar(), u"btnClose"_s), Qt::LeftButton);
    QVERIFY(closed->isClosed());
    QVERIFY(closed->isHidden());
    QVERIFY(!view->isVisible());
    // Closing keeps the view owned by the panel and destroys nothing, so the view count stays the
    // same.
    QCOMPARE(view->parent(), closed);
    QCOMPARE(viewCount(w.get()), forms);
    auto *other = node<pb::DockNode>(w.get(), taker);
    QCOMPARE(rectIn(other, w->dxDockSite1), takerRect);

    // A later show of the workspace shows the view again, not its panel.
    w->hide();
    w->show();
    QVERIFY(closed->isHidden());
    QVERIFY(!view->isHidden() && !view->isVisible());
    // Showing again makes no new child under any panel.
    QCOMPARE(creations->countIn(owners), added);
    QCOMPARE(viewCount(w.get()), forms);
}

void tst_Workspace::floatingAndDockingBack_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QSize>("floatingSize");
    QTest::addColumn<QString>("taker");
    QTest::addColumn<QRect>("takerRect");
    // The floating sizes equal the original sizes in the dock tree: 520 by 237 for Order and 185
    // by 80 for Fund.
    QTest::newRow("Order") << u"pnlOrder"_s << QSize(520, 237) << u"pnlPosition"_s << QRect(0, 230, 1360, 237);
    QTest::newRow("Fund") << u"pnlFund"_s << QSize(185, 80) << u"pnlHq"_s << QRect(0, 0, 1360, 150);
}

void tst_Workspace::floatingAndDockingBack()
{
    QFETCH(QString, panel);
    QFETCH(QSize, floatingSize);
    QFETCH(QString, taker);
    QFETCH(QRect, takerRect);
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    auto *floated = node<pb::DockPanel>(w.get(), panel);
    QVERIFY(floated);
    // The parent node and both rects are saved, so docking back can be checked to restore them
    // exactly.
    pb::DockNode *parent = floated->parentNode();
    const QRect docked = rectIn(floated, w->dxDockSite1);
    pb::Form *view = floated->findChild<pb::Form *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(view);
    auto *other = node<pb::DockNode>(w.get(), taker);
    const QRect otherDocked = rectIn(other, w->dxDockSite1);

    QTest::mouseClick(captionButton(floated->captionBar(), u"btnFloat"_s), Qt::LeftButton);
    QVERIFY(floated->isFloating());
    pb::DockFloatingWindow *window = floated->floatingWindow();
    QVERIFY(window && window->isVisible() && window->isWindow());
    QCOMPARE(window->size(), floatingSize);
    QCOMPARE(window->windowTitle(), floated->caption());
    // While the panel floats, its neighbour takes the freed space.
    QCOMPARE(rectIn(other, w->dxDockSite1), takerRect);
    // The view goes along and keeps filling its panel.
    QCOMPARE(view->parent(), floated);
    QVERIFY(view->isVisible());
    QCOMPARE(view->geometry(), floated->contentsRect());

    // The dock button is on the floating window's own caption bar, not on the panel's.
    QTest::mouseClick(captionButton(window->captionBar(), u"btnDock"_s), Qt::LeftButton);
    QVERIFY(!floated->isFloating());
    QCOMPARE(floated->parentNode(), parent);
    QVERIFY(!window->isVisible());
    QCOMPARE(rectIn(floated, w->dxDockSite1), docked);
    QCOMPARE(rectIn(other, w->dxDockSite1), otherDocked);
    QVERIFY(view->isVisible());
    QCOMPARE(view->geometry(), floated->contentsRect());
}

void tst_Workspace::floatingTabPageAndDockingBack()
{
    std::unique_ptr<Workspace> w = shownWorkspace(QSize(1362, 741));
    auto *tabs = node<pb::TabContainerDockSite>(w.get(), u"dxTabContainerDockSite1"_s);
    QTabBar *tabBar = tabs->tabBar();
    const QRect groupRect = rectIn(tabs, w->dxDockSite1);

    // A double click on its tab tears "Undeal" out; "Entrust" is left alone.
    QTest::mouseDClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    QTRY_VERIFY(w->pnlUndeal->isFloating());
    pb::DockFloatingWindow *window = w->pnlUndeal->floatingWindow();
    QVERIFY(window->isVisible());
    // 520 by 140 is Undeal's floating size in the dock tree.
    QCOMPARE(window->size(), QSize(520, 140));
    QCOMPARE(tabBar->count(), 1);
    QCOMPARE(tabs->activeChild(), w->pnlEntrust);
    QVERIFY(w->pnlEntrust->isVisible());
    // The group keeps its place and size, because Entrust is still docked in it.
    QCOMPARE(rectIn(tabs, w->dxDockSite1), groupRect);
    QVERIFY(frmFutureSingleTradeUndeal->isVisible());

    // Docked back it is the first tab again, in front.
    QTest::mouseClick(captionButton(window->captionBar(), u"btnDock"_s), Qt::LeftButton);
    QVERIFY(!w->pnlUndeal->isFloating());
    QCOMPARE(w->pnlUndeal->parentNode(), tabs);
    QCOMPARE(tabBar->count(), 2);
    QCOMPARE(tabBar->tabText(0), u"Undeal"_s);
    QCOMPARE(tabs->activeChild(), w->pnlUndeal);
    QVERIFY(frmFutureSingleTradeUndeal->isVisible());
    QCOMPARE(frmFutureSingleTradeUndeal->geometry(), w->pnlUndeal->contentsRect());
    QCOMPARE(rectIn(tabs, w->dxDockSite1), groupRect);
}

void tst_Workspace::showHandlersRunWhenTheFormItselfTurnsVisible_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("workspaceRuns"); // the workspace's FormShow
    QTest::addColumn<bool>("orderRuns");     // the order panel's FormShow
    // Only hiding and showing a form itself runs its FormShow. A change to an ancestor, or to the
    // panel that holds the order view, runs neither handler.
    QTest::newRow("PB page switched away and back") << u"page"_s << false << false;
    QTest::newRow("PB workspace closed and shown again") << u"pb"_s << false << false;
    QTest::newRow("Order panel floated and docked back") << u"float"_s << false << false;
    QTest::newRow("Order panel closed and reopened") << u"close"_s << false << false;
    QTest::newRow("workspace hidden and shown") << u"workspace"_s << true << false;
    QTest::newRow("order panel hidden and shown") << u"order"_s << false << true;
}

void tst_Workspace::showHandlersRunWhenTheFormItselfTurnsVisible()
{
    QFETCH(QString, change);
    QFETCH(bool, workspaceRuns);
    QFETCH(bool, orderRuns);
    Workspace *w = openThroughPb();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(frmPb));
    // Each handler shows its views again: a view hidden beforehand tells
    // whether the handler ran.
    frmFutureSingleTradeFund->hide();
    // Each handler shows its views again, so a view it owns that is visible again proves the
    // handler ran: Fund for the workspace, the ladder for the order view.
    frmFutureSingleTradeOrderHq->hide();
    const QList<QObject *> owners = panelsOf(w)
                                    << frmFutureSingleTradeOrder->pnlHq << frmFutureSingleTradeOrder->pnlInput;
    const qsizetype added = creations->countIn(owners);

    // Tab 1 of PB's main tab group hides the workspace, and tab 0 brings it back.
    if (change == u"page") {
        QTabBar *tabBar = frmPb->dsMain->findChild<pb::TabContainerDockSite *>(u"tdsMain"_s)->tabBar();
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(1).center());
        QVERIFY(!w->isVisible());
        QTest::mouseClick(tabBar, Qt::LeftButton, {}, tabBar->tabRect(0).center());
    } else if (change == u"pb") {
        frmPb->close();
        QVERIFY(!w->isVisible());
        frmPb->show();
    } else if (change == u"float" || change == u"close") {
        const QString button = change == u"float" ? u"btnFloat"_s : u"btnClose"_s;
        QTest::mouseClick(captionButton(w->pnlOrder->captionBar(), button), Qt::LeftButton);
        if (change == u"float") {
            QVERIFY(w->pnlOrder->isFloating());
            QTest::mouseClick(captionButton(w->pnlOrder->floatingWindow()->captionBar(), u"btnDock"_s), Qt::LeftButton);
            QVERIFY(!w->pnlOrder->isFloating());
        } else {
            QVERIFY(!frmFutureSingleTradeOrder->isVisible());
            // Showing the closed panel reopens it.
            w->pnlOrder->show();
        }
    } else if (change == u"workspace") {
        w->hide();
        w->show();
    } else if (change == u"order") {
        frmFutureSingleTradeOrder->hide();
        frmFutureSingleTradeOrder->show();
    }
    QVERIFY(w->isVisible());
    QVERIFY(frmFutureSingleTradeOrder->isVisible());
    QCOMPARE(!frmFutureSingleTradeFund->isHidden(), workspaceRuns);
    QCOMPARE(!frmFutureSingleTradeOrderHq->isHidden(), orderRuns);
    // Neither path may make a new view.
    QCOMPARE(creations->countIn(owners), added);
}

// Follows the launcher's PB button to PB maximized, then its ribbon button to the workspace. It
// then picks a product and an instrument in the ticket by mouse and checks the ticket row filled
// from the lookups and the narrowed name display.
void tst_Workspace::roadOfOneRequest()
{
    pbdesk::createStartupForms();
    frmMain->show();
    QVERIFY(QTest::qWaitForWindowExposed(frmMain));
    QTest::mouseClick(frmMain->btnPb, Qt::LeftButton);
    QVERIFY(frmPb->isVisible());
    QVERIFY(frmPb->windowState() & Qt::WindowMaximized);
    QVERIFY(QTest::qWaitForWindowExposed(frmPb));

    QToolButton *futureSingleTrade = nullptr;
    // The ribbon group widget for the trade-management tab and the futures bar.
    QWidget *group = frmPb->rbMain->groupWidget(frmPb->rtTradeManage, frmPb->barFutureTrade);
    QVERIFY(group);
    const auto buttons = group->findChildren<QToolButton *>();
    // Searched by button text; if several buttons match, the last one is used.
    for (QToolButton *button : buttons)
        if (button->text() == u"FutureSingleTrade")
            futureSingleTrade = button;
    QVERIFY(futureSingleTrade && futureSingleTrade->isVisible());
    QTest::mouseClick(futureSingleTrade, Qt::LeftButton);
    QVERIFY(frmFutureSingleTradeMain && frmFutureSingleTradeMain->isVisible());

    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    QVERIFY(ticket && ticket->isVisible());
    QVERIFY(ticket->isAncestorOf(ticket->grdMain) && frmPb->isAncestorOf(ticket));
    pb::MemTable *order = ticket->mdMain;
    QVERIFY(frmFutureSingleTradeDataCenter);
    // Each tester checks its model against the item-model rules while the picks change it, and
    // reports any breach as a test failure.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(order),
                                      static_cast<QAbstractItemModel *>(frmFutureSingleTradeDataCenter->mdProductInfoO),
                                      static_cast<QAbstractItemModel *>(frmFutureSingleTradeDataCenter->mdAssetInfoO),
                                      static_cast<QAbstractItemModel *>(frmFutureSingleTradeDataCenter->mdStockInfoO)})
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::QtTest));
    // The ticket starts on product 100, with the name display at its full width.
    QCOMPARE(order->value(0, u"ProductId"_s), u"100"_s);
    QCOMPARE(ticket->erStockCode->cell(1)->width(), FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX);

    pick(ticket, ticket->erProductId, 0, u"101"_s);
    // A failed QVERIFY in pick only returns from pick, so the test checks for the failure itself
    // and stops.
    if (QTest::currentTestFailed())
        return;
    pick(ticket, ticket->erStockCode, 0, u"IC1609ZJ"_s);
    if (QTest::currentTestFailed())
        return;
    // The active editor is closed before the row is read.
    ticket->grdMain->closeEditor();

    const struct {
        const char16_t *field;
        const char16_t *value;
    } expected[] = {
        {u"ProductId", u"101"},      {u"ProductName", u"产品2"}, {u"AssetId", u"1004"},     {u"AssetName", u"单元4"},
        {u"InterCode", u"IC1609ZJ"}, {u"MarketNo", u"7"},        {u"StockCode", u"IC1609"}, {u"StockName", u"IC1609"},
    };
    // Picking the product and the instrument alone fills the product and asset names and ids, the
    // market number and both codes.
    for (const auto &column : expected)
        QCOMPARE(order->value(0, QString::fromUtf16(column.field)), QString::fromUtf16(column.value));

    // The name display narrows to 100, leaving room for the investment type.
    QCOMPARE(ticket->erStockCode->cell(1)->width(), FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN);
    // The narrowed name cell is 100 px wide, and the cell after it now gets room.
    QCOMPARE(ticket->grdMain->cellRect(ticket->erStockCode, 1).width(), 100);
    QVERIFY(!ticket->grdMain->cellRect(ticket->erStockCode, 2).isEmpty());
}

QTEST_MAIN(tst_Workspace)
#include "tst_futuresworkspace.moc"
