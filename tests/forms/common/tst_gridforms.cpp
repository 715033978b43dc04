// The table-grid views: the entrust grid and the grid inside a layout.

#include "formsupport.h"

#include "desk/books/FieldCaptions.h"
#include "forms/common/uCommonGridExForm.h"
#include "forms/common/uCommonGridForm.h"
#include "platform/grid/Grid.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/LayoutControl.h"
#include "platform/kernel/Panel.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTabBar>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps pb::create<T> in a plain function so each ViewCase can hold it as a pointer of one
// signature that returns pb::Form*.
template <class T>
pb::Form *createView(QWidget *owner)
{
    return pb::create<T>(owner);
}

template <class T>
QSize designSize()
{
    // Built without an owner, the view is neither embedded nor resized, so its size is the one its
    // definition sets; the unique_ptr deletes it before the size is returned.
    const std::unique_ptr<T> view(new T(nullptr)); // the definition alone, not embedded
    return view->size();
}

// The five concrete views: how to make one, its design size, its class chain.
struct ViewCase {
    const char *row;
    pb::Form *(*create)(QWidget *owner);
    QSize (*designSize)();
    // Class names from the most derived upward, in the form classChain produces, ending at the
    // last class below TfrmCommonCustom.
    QStringList chain;
};

// The table is a function-local static, built on the first call; positions 0 to 4 are fund, quote,
// fills, position and open orders, and EntrustViews and LayoutViews refer to cases by these
// positions.
const ViewCase &viewCase(int index)
{
    static const ViewCase cases[] = {
        {"fund",
         createView<TfrmFutureSingleTradeFund>,
         designSize<TfrmFutureSingleTradeFund>,
         {u"TfrmFutureSingleTradeFund"_s, u"TfrmCommonGridFund"_s, u"TfrmCommonGrid"_s, u"TfrmCommon"_s}},
        {"quote",
         createView<TfrmFutureSingleTradeHqMain>,
         designSize<TfrmFutureSingleTradeHqMain>,
         {u"TfrmFutureSingleTradeHqMain"_s, u"TfrmCommonGridHqFuture"_s, u"TfrmCommonGridHq"_s, u"TfrmCommonGrid"_s,
          u"TfrmCommon"_s}},
        {"fills",
         createView<TfrmFutureSingleTradeDeal>,
         designSize<TfrmFutureSingleTradeDeal>,
         {u"TfrmFutureSingleTradeDeal"_s, u"TfrmCommonGrid"_s, u"TfrmCommon"_s}},
        {"position",
         createView<TfrmFutureSingleTradePosition>,
         designSize<TfrmFutureSingleTradePosition>,
         {u"TfrmFutureSingleTradePosition"_s, u"TfrmCommonGridEx"_s, u"TfrmCommon"_s}},
        {"open orders",
         createView<TfrmFutureSingleTradeUndeal>,
         designSize<TfrmFutureSingleTradeUndeal>,
         {u"TfrmFutureSingleTradeUndeal"_s, u"TfrmCommonGridEx"_s, u"TfrmCommon"_s}},
    };
    return cases[index];
}
// By their chains, the first three cases derive from TfrmCommonGrid and the last two from
// TfrmCommonGridEx, which is what the tests using each list cast to.
constexpr int EntrustViews[] = {0, 1, 2};
constexpr int LayoutViews[] = {3, 4};

// Walks the sections in visual order and maps each to its logical index, so the list reads in
// on-screen order even if sections were moved.
QStringList headers(const QHeaderView *header)
{
    QStringList out;
    for (int visual = 0; visual < header->count(); ++visual)
        out << header->model()->headerData(header->logicalIndex(visual), Qt::Horizontal).toString();
    return out;
}

// Follows superClass links from the object's own class; stopping at TfrmCommonCustom keeps that
// class and everything above it out of the chain.
QStringList classChain(const QObject *o)
{
    QStringList out;
    for (const QMetaObject *m = o->metaObject(); m; m = m->superClass()) {
        const QString name = QString::fromLatin1(m->className());
        if (name == u"TfrmCommonCustom")
            break;
        out << name;
    }
    return out;
}

} // namespace

class tst_GridForms : public LeftoverCheckedTest {
    Q_OBJECT

    QStringList liveReferences() const override { return liveGlobalReferences(); }

private Q_SLOTS:
    void entrustColumnSet();
    void viewsEmbedThemselves_data();
    void viewsEmbedThemselves();
    void entrustGridShowsHeadersOnly_data();
    void entrustGridShowsHeadersOnly();
    void layoutGridFillsTheView_data();
    void layoutGridFillsTheView();

private:
    void addViewRows(const int *begin, const int *end);
};

// Adds the view column and one row per index in [begin, end), each named by its case's row label.
void tst_GridForms::addViewRows(const int *begin, const int *end)
{
    QTest::addColumn<int>("view");
    for (const int *i = begin; i != end; ++i)
        QTest::newRow(viewCase(*i).row) << *i;
}

void tst_GridForms::entrustColumnSet()
{
    const QStringList &names = entrustFieldNames();
    QCOMPARE(names.size(), 116);
    QCOMPARE(names.first(), u"L_DATE"_s);
    QCOMPARE(names.at(82), u"C_QZV_FLAG"_s);
    QCOMPARE(names.last(), u"L_CONFIRM_TIME"_s);
    // Putting the names in a set drops duplicates, so a size still of 116 shows that every name is
    // distinct.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 116);
    // The prefix tells the kind of value; the set holds this many of each.
    const struct {
        const char16_t *prefix;
        int count;
    } kinds[] = {{u"L_", 42}, {u"EN_", 12}, {u"VC_", 32}, {u"C_", 29}, {u"D_", 1}};
    int total = 0;
    for (const auto &kind : kinds) {
        // The regex is anchored at the start, so a name starting with VC_ or EN_ is not also
        // counted under C_ or another prefix.
        const int count = int(names.filter(QRegularExpression(u"^"_s + QString::fromUtf16(kind.prefix))).size());
        QCOMPARE(count, kind.count);
        total += count;
    }
    QCOMPARE(total, 116);
}

void tst_GridForms::viewsEmbedThemselves_data()
{
    QTest::addColumn<int>("view");
    for (int i = 0; i < 5; ++i)
        QTest::newRow(viewCase(i).row) << i;
}

void tst_GridForms::viewsEmbedThemselves()
{
    QFETCH(int, view);
    const ViewCase &c = viewCase(view);
    // All five views share the design size 635x299, whatever their class.
    QCOMPARE(c.designSize(), QSize(635, 299));

    auto *host = new pb::Panel(nullptr, u"pnlHost"_s);
    host->resize(500, 250);
    pb::Form *form = c.create(host);
    QCOMPARE(classChain(form), c.chain);
    // mid(1) drops the first character: "TfrmFutureSingleTradeFund" becomes
    // "frmFutureSingleTradeFund".
    const QString name = c.chain.first().mid(1); // the class name without its "T"
    QCOMPARE(form->objectName(), name);
    QCOMPARE(form->caption(), name);
    QCOMPARE(form->parent(), host);
    QCOMPARE(form->parentWidget(), host);
    QVERIFY(!form->isWindow());
    QCOMPARE(form->borderStyle(), pb::BorderStyle::None);
    QCOMPARE(form->align(), pb::Align::Client);
    QVERIFY(form->isHidden());
    // Shown by its host, it fills the host and follows it.
    host->show();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));
    QCOMPARE(form->geometry(), host->contentsRect());
    host->resize(700, 420);
    // No events are processed between the resize and the comparison, so the host's resize itself
    // must already have moved the view.
    QCOMPARE(form->geometry(), host->contentsRect());
    delete host;
}

void tst_GridForms::entrustGridShowsHeadersOnly_data()
{
    addViewRows(std::begin(EntrustViews), std::end(EntrustViews));
}

void tst_GridForms::entrustGridShowsHeadersOnly()
{
    QFETCH(int, view);
    auto *host = new pb::Panel(nullptr, u"pnlHost"_s);
    host->resize(635, 299);
    auto *form = qobject_cast<TfrmCommonGrid *>(viewCase(view).create(host));
    QVERIFY(form);
    form->show();
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));

    QTableView *table = form->grdMain->tableView();
    // Made with QtTest reporting, the tester checks the model's consistency for as long as it
    // lives and fails the test on any breach.
    QAbstractItemModelTester tester(table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(table->model(), form->gvMain->model());
    const QStringList shown = headers(table->horizontalHeader());
    // 117 is the check-box column plus the 116 entrust fields.
    QCOMPARE(shown.size(), 117);
    QCOMPARE(shown, QStringList{u"CHK"_s} + entrustFieldNames());
    QCOMPARE(shown.at(1), u"L_DATE"_s);
    // Every field sits one section later than in the name list because CHK takes section 0:
    // names.at(82) appears as shown.at(83).
    QCOMPARE(shown.at(83), u"C_QZV_FLAG"_s); // the 84th header
    QCOMPARE(shown.last(), u"L_CONFIRM_TIME"_s);
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(table->horizontalHeader()->isVisible());

    // Check box first, then one column per field, named and bound by it.
    QCOMPARE(form->dcolChk->kind(), pb::GridColumnKind::CheckBox);
    QCOMPARE(form->gvMain->column(0), form->dcolChk);
    for (const QString &field : entrustFieldNames()) {
        auto *column = form->findChild<pb::GridColumn *>(u"gvMain"_s + field);
        QVERIFY2(column, qPrintable(field));
        QCOMPARE(column->fieldName(), field);
        QCOMPARE(column->caption(), desk::fieldCaption(desk::FieldSet::Entrust, field));
    }
    // On screen each field reads as its caption, the field in its tooltip.
    const auto *gridHeader = qobject_cast<pb::GridHeaderView *>(table->horizontalHeader());
    QVERIFY(gridHeader);
    // The header paints each field's caption while the model's display header keeps the field
    // name, and the field name is also the tooltip; CHK has no field, so its tooltip is expected
    // to be an empty string.
    const struct {
        int section;
        const char16_t *caption, *field;
    } painted[] = {{0, u"CHK", nullptr},
                   {2, u"Entrust no.", u"L_ENTRUST_SERIAL_NO"},
                   {23, u"Deal amount", u"EN_BUSIN_BALANCE"},
                   {28, u"Status", u"C_ENTRUST_STATUS"},
                   {29, u"Instrument", u"VC_INTER_CODE"}};
    for (const auto &p : painted) {
        QCOMPARE(gridHeader->sectionText(p.section), QString::fromUtf16(p.caption));
        QCOMPARE(table->model()->headerData(p.section, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 p.field ? QString::fromUtf16(p.field) : QString());
    }

    // No group-by box, no level tabs; the grid fills the view.
    QVERIFY(!form->grdMain->groupByBox()->isVisible());
    QVERIFY(!form->grdMain->levelTabs()->isVisible());
    QCOMPARE(form->grdMain->geometry(), form->rect());
    QCOMPARE(form->glMain->caption(), u"Common"_s);
    QCOMPARE(form->grdMain->levels(), QList<pb::GridLevel *>{form->glMain});

    // gtvCommon is defined but no level shows it, so nothing of it is on screen.
    QCOMPARE(form->colChk->caption(), u"Chk"_s);
    QCOMPARE(form->colEntrustNo->caption(), u"EntrustNo"_s);
    // Checks every header view inside the form: none is driven by gtvCommon's model, and none that
    // is visible lists EntrustNo.
    for (QHeaderView *header : form->findChildren<QHeaderView *>()) {
        QVERIFY(header->model() != form->gtvCommon->model());
        if (header->isVisible())
            QVERIFY(!headers(header).contains(u"EntrustNo"_s));
    }
    delete host;
}

void tst_GridForms::layoutGridFillsTheView_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QSize>("hostSize");
    // Two rows per layout view, the design size and 900x520, named for example "position, design
    // size".
    for (int i : LayoutViews) {
        QTest::addRow("%s, design size", viewCase(i).row) << i << QSize(635, 299);
        QTest::addRow("%s, larger", viewCase(i).row) << i << QSize(900, 520);
    }
}

void tst_GridForms::layoutGridFillsTheView()
{
    QFETCH(int, view);
    QFETCH(QSize, hostSize);
    auto *host = new pb::Panel(nullptr, u"pnlHost"_s);
    // With the bevel off the contents rect is the whole host, so the view is expected at (0,0)
    // with the full host size.
    host->setOuterBevel(false);
    host->resize(hostSize);
    auto *form = qobject_cast<TfrmCommonGridEx *>(viewCase(view).create(host));
    QVERIFY(form);
    form->show();
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));

    // Edge to edge: the hidden groups above and below take no space.
    QCOMPARE(form->geometry(), QRect(QPoint(0, 0), hostSize));
    // The grid's rect, mapped into form coordinates, equals the form's rect, so the grid covers
    // the view edge to edge.
    QCOMPARE(QRect(form->grdMain->mapTo(form, QPoint(0, 0)), form->grdMain->size()), form->rect());
    QVERIFY(!form->lgTop->isVisible());
    QVERIFY(!form->lgBottom->isVisible());
    QCOMPARE(form->lgTop->caption(), u"Top"_s);
    QCOMPARE(form->lgBottom->caption(), u"Bottom"_s);
    QCOMPARE(form->lgMain->children(), (QList<pb::LayoutElement *>{form->lgTop, form->lgGrid, form->lgBottom}));
    QCOMPARE(form->liGird->control(), form->grdMain);
    QVERIFY(!form->liGird->showCaption());

    // An empty grid: neither columns nor rows, no group-by box, no level tabs.
    QTableView *table = form->grdMain->tableView();
    QCOMPARE(table->model(), form->gvMain->model());
    // Zero columns, unlike the 117 of the entrust grid.
    QCOMPARE(table->model()->columnCount(), 0);
    QCOMPARE(table->model()->rowCount(), 0);
    QVERIFY(!form->grdMain->groupByBox()->isVisible());
    QVERIFY(!form->grdMain->levelTabs()->isVisible());
    QVERIFY(form->glMain->caption().isEmpty());
    delete host;
}

QTEST_MAIN(tst_GridForms)
#include "tst_gridforms.moc"
