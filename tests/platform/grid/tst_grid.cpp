// The table grid: levels, unbound and data-bound views, their column model,
// and captions over bound columns.

#include "testsupport.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Records the text of every header section the style is asked to draw.
class HeaderTextRecorder final : public QProxyStyle {
public:
    // Notes the text only for a CE_Header element that carries a QStyleOptionHeader, then hands
    // every element to the base style so the header still paints. This is the text the header
    // chose to draw, not the model's header data.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option); header && element == CE_Header)
            painted << header->text;
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const. It grows in the order sections are drawn, so a caller
    // reads it right after a single grab of the header.
    mutable QStringList painted;
};

// Reads the model's horizontal header in the default display role. Over bound columns this is the
// field name, which can differ from the caption the header paints.
QStringList headers(const QAbstractItemModel *model)
{
    QStringList out;
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Numbers run from 1 and are padded to three digits, so a count of 116 gives FIELD_001 through
// FIELD_116.
QStringList columnNames(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << u"FIELD_%1"_s.arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// A table with fields A, B, C and three rows.
pb::MemTable *makeTable(QObject *parent)
{
    // Each field gets the name "md" plus its letter as its first argument, and the bare letter as
    // the field the grid binds to. The table is opened before it is returned, so its rows are
    // visible at once, and the parent owns it.
    auto *table = new pb::MemTable(parent);
    for (const QString &f : {u"A"_s, u"B"_s, u"C"_s})
        table->addField(u"md"_s + f, f);
    table->setStoredRows({{u"a1"_s, u"b1"_s, u"c1"_s}, {u"a2"_s, u"b2"_s, u"c2"_s}, {u"a3"_s, u"b3"_s, u"c3"_s}});
    table->open();
    return table;
}

} // namespace

class tst_TableGrid : public LeftoverCheckedTest {
    Q_OBJECT

private Q_SLOTS:
    void headersFromAList();
    void groupByBox_data();
    void groupByBox();
    void columnsBindToFieldsByName();
    void checkBoxColumn();
    void levelsChooseTheViewOnScreen();
    void captionsHeadBoundColumns();
    void modelStaysConsistent();
    void rowsArriveThroughAProxy();
    void decimalsForFractions();
};

// With one check-box column and 116 field columns the header must show 117 sections. No data model
// is set, so the model has headers and no rows.
void tst_TableGrid::headersFromAList()
{
    auto *window = new QWidget;
    auto *grid = new pb::Grid(window, u"grdMain"_s);
    grid->setGeometry(0, 0, 600, 300);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    // The check-box column is made first, so it is model column 0 and the field columns sit at 1
    // to 116.
    new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    const QStringList names = columnNames(116);
    for (const QString &name : names)
        (new pb::GridColumn(view, u"gvMain"_s + name))->setFieldName(name);
    auto *level = new pb::GridLevel(grid, u"glMain"_s, u"Common"_s);
    level->setGridView(view);
    window->show();
    // Waits until the window is exposed, so the visibility, width and scrolling checks below run
    // on a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));

    QTableView *table = grid->tableView();
    QCOMPARE(table->model(), view->model());
    QCOMPARE(table->horizontalHeader()->count(), 117);
    QCOMPARE(headers(table->model()), QStringList{u"CHK"_s} + names);
    QCOMPARE(table->model()->rowCount(), 0); // nothing bound: headers only
    QVERIFY(table->horizontalHeader()->isVisible());
    QVERIFY(!grid->levelTabs()->isVisible()); // one level: no tabs
    QCOMPARE(view->column(5)->objectName(), u"gvMainFIELD_005"_s);
    // Every header is wide enough for its text.
    const QFontMetrics metrics(table->horizontalHeader()->font());
    // Each section must be strictly wider than its text, measured with the header's font, to leave
    // room for margins.
    for (int c = 0; c < 117; ++c)
        QVERIFY(table->horizontalHeader()->sectionSize(c)
                > metrics.horizontalAdvance(table->model()->headerData(c, Qt::Horizontal).toString()));
    // All 117 are reachable by scrolling.
    table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
    // After scrolling to the end, the section two pixels inside the viewport's right edge must be
    // the last logical one, 116.
    QCOMPARE(table->horizontalHeader()->logicalIndexAt(table->viewport()->width() - 2), 116);
    // Deleting the window also deletes the grid, its views and its columns, because the grid is
    // the window's child.
    delete window;
}

void tst_TableGrid::groupByBox_data()
{
    QTest::addColumn<bool>("hide");
    QTest::addColumn<bool>("shown");
    // By default the group-by box shows. A view that hides it before it is placed on a level keeps
    // it hidden.
    QTest::newRow("default") << false << true;
    QTest::newRow("hidden") << true << false;
}

void tst_TableGrid::groupByBox()
{
    QFETCH(bool, hide);
    QFETCH(bool, shown);
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    new pb::GridColumn(view, u"colA"_s, u"A"_s);
    // Set before a level takes the view, so the grid must pick up the view's setting when the view
    // is bound.
    if (hide)
        view->setGroupByBoxVisible(false);
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);
    grid->resize(400, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QCOMPARE(grid->groupByBox()->isVisible(), shown);
    // Without the box the headers start at the grid's top.
    if (!shown)
        QCOMPARE(grid->tableView()->geometry().top(), 0);
    else
        QVERIFY(grid->tableView()->geometry().top() >= grid->groupByBox()->geometry().bottom());
    // Flipped after the grid is shown, to check that the grid follows the view's setting live and
    // not only at binding time.
    view->setGroupByBoxVisible(!shown);
    QCOMPARE(grid->groupByBox()->isVisible(), !shown);
    delete grid;
}

void tst_TableGrid::columnsBindToFieldsByName()
{
    QObject owner;
    pb::MemTable *table = makeTable(&owner);
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    // The model's header carries the field, because columns are found by it. The painted text is
    // the caption when there is one. The unbound column has no field, so both header and painted
    // text fall back to its caption.
    const struct {
        const char16_t *field;
        const char16_t *caption;
        const char16_t *header;  // the model's: the field, by which columns are found
        const char16_t *painted; // over the column
        const char16_t *firstValue;
    } columns[] = {
        {u"C", u"", u"C", u"C", u"c1"},                 // out of the table's order
        {u"A", u"Alpha", u"A", u"Alpha", u"a1"},        // a caption of its own is painted
        {u"MISSING", u"", u"MISSING", u"MISSING", u""}, // no such field: empty cells
        {u"", u"Unbound", u"Unbound", u"Unbound", u""},
    };
    // The columns get empty object names. Binding depends only on the field name.
    for (const auto &c : columns)
        (new pb::GridColumn(view, QString(), QString::fromUtf16(c.caption)))->setFieldName(QString::fromUtf16(c.field));
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);
    // Binds through a data source rather than setDataModel, so that pointing the source at another
    // table later rebinds the view.
    pb::DataSource source(&owner, table);
    view->setDataSource(&source);
    QAbstractItemModel *model = grid->tableView()->model();
    // Made after the model exists, so every later change to the model (edits, filtering,
    // rebinding, deletion) is checked for consistency and reported as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model->rowCount(), 3);
    const auto *header = qobject_cast<pb::GridHeaderView *>(grid->tableView()->horizontalHeader());
    QVERIFY(header);
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), QString::fromUtf16(columns[c].header));
        QCOMPARE(header->sectionText(c), QString::fromUtf16(columns[c].painted));
        QCOMPARE(model->index(0, c).data().toString(), QString::fromUtf16(columns[c].firstValue));
    }
    // Model column 0 is bound to field C, so the third row shows c3 even though C is the table's
    // last field.
    QCOMPARE(model->index(2, 0).data().toString(), u"c3"_s);

    // Edits go both ways, by field.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // A change in the table to row 1, field A must reach view column 1, which is bound to A, and
    // emit dataChanged.
    table->setValue(1, u"A"_s, u"changed"_s);
    QCOMPARE(model->index(1, 1).data().toString(), u"changed"_s);
    QVERIFY(!changed.isEmpty());
    // Typing into view column 0 writes to field C of the same row in the table.
    QVERIFY(model->setData(model->index(2, 0), u"typed"_s, Qt::EditRole));
    QCOMPARE(table->value(2, u"C"_s), u"typed"_s);
    // Column 2 names a field the table does not have, so its cells are neither editable nor
    // writable.
    QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable)); // nothing to write to
    QVERIFY(!model->setData(model->index(0, 2), u"x"_s, Qt::EditRole));

    // The table's visible rows are the grid's rows.
    table->setProgrammedFilter(true);
    // The one row left after filtering is the one whose C was set to "typed" above.
    table->FilterList().Add(3);
    table->UpdateFilters();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), u"typed"_s);

    // The data source pointed at another table rebinds the view.
    auto *other = new pb::MemTable(&owner);
    other->addField(u"mdC"_s, u"C"_s);
    other->setStoredRows({{u"only"_s}});
    other->open();
    // The view follows the source to the new table. Its column 0 (C) finds the field, while column
    // 1 (A) finds nothing and shows empty cells.
    source.setDataSet(other);
    QCOMPARE(view->dataModel(), other);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), u"only"_s);
    QCOMPARE(model->index(0, 1).data().toString(), QString()); // "A" is not in it
    // Deleting the bound table leaves the view with no rows instead of a model that points at a
    // dead table.
    delete other;
    QCOMPARE(model->rowCount(), 0);
    delete grid;
}

void tst_TableGrid::checkBoxColumn()
{
    QObject owner;
    pb::MemTable *table = makeTable(&owner);
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    // A check-box column with no field. Until it is bound, its states are kept by the grid itself.
    auto *chk = new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    (new pb::GridColumn(view, u"colA"_s))->setFieldName(u"A"_s);
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);
    // Binds the table directly, without a data source.
    view->setDataModel(table);
    QAbstractItemModel *model = view->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(chk->headerText(), u"CHK"_s);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(model->index(row, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
        QVERIFY(model->flags(model->index(row, 0)) & Qt::ItemIsUserCheckable);
        // The check-box cells carry a check state and the user-checkable flag but no display text.
        // The bound column 1 has no check box.
        QVERIFY(!model->index(row, 0).data(Qt::DisplayRole).isValid()); // a box, no text
    }
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsUserCheckable));

    // Checked by the user: the grid keeps it per row, without touching the table.
    grid->resize(300, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    QTableView *tv = grid->tableView();
    // Asks the view's own style where the check indicator sits in the second row's cell, so that
    // the click lands on the box rather than elsewhere in the cell.
    const QRect cell = tv->visualRect(model->index(1, 0));
    QStyleOptionViewItem option;
    option.initFrom(tv);
    option.rect = cell;
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tv->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, tv);
    QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // The click changed only the grid's mark. Field A of the same row still holds its stored
    // value.
    QCOMPARE(table->value(1, u"A"_s), u"a2"_s);

    // Rows filtered away take their marks with them: a new set of rows starts unchecked.
    table->close();
    table->open();
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);

    // Bound to a field, the box reads and writes the field.
    chk->setFieldName(u"B"_s);
    table->setValue(0, u"B"_s, u"1"_s);
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    delete grid;
}

void tst_TableGrid::levelsChooseTheViewOnScreen()
{
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *shownView = new pb::GridDBTableView(grid, u"gvMain"_s);
    new pb::GridColumn(shownView, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    // An unbound view with two plain columns. It is made on the grid but no level shows it yet.
    auto *unbound = new pb::GridTableView(grid, u"gtvCommon"_s);
    new pb::GridColumn(unbound, u"colChk"_s, u"Chk"_s);
    new pb::GridColumn(unbound, u"colEntrustNo"_s, u"EntrustNo"_s);
    auto *level = new pb::GridLevel(grid, u"glMain"_s, u"Common"_s);
    level->setGridView(shownView);
    grid->resize(400, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));

    // Both views are listed, in the order they were made, whether or not a level shows them. The
    // active view is the one on the only level.
    QCOMPARE(grid->views(), (QList<pb::GridTableView *>{shownView, unbound}));
    QCOMPARE(grid->activeView(), shownView);
    QCOMPARE(headers(unbound->model()), (QStringList{u"Chk"_s, u"EntrustNo"_s}));
    QCOMPARE(unbound->model()->rowCount(), 0);
    // The unbound view is on no table of the grid, and its captions nowhere on screen.
    for (QHeaderView *header : grid->findChildren<QHeaderView *>()) {
        QVERIFY(header->model() != unbound->model());
        if (header->isVisible() && header->orientation() == Qt::Horizontal)
            QCOMPARE(headers(header->model()), QStringList{u"CHK"_s});
    }
    QVERIFY(!grid->levelTabs()->isVisible());

    // A second level brings the tabs; picking it shows its view.
    auto *second = new pb::GridLevel(grid, u"glSecond"_s, u"Second"_s);
    // Adding a second level makes the tabs visible. The first tab stays active until the operator
    // picks another.
    second->setGridView(unbound);
    QVERIFY(grid->levelTabs()->isVisible());
    QCOMPARE(grid->levelTabs()->tabText(0), u"Common"_s);
    QCOMPARE(grid->activeLevel(), level);
    // Clicking the second tab switches the table to the unbound view's model.
    QTest::mouseClick(grid->levelTabs(), Qt::LeftButton, {}, grid->levelTabs()->tabRect(1).center());
    QCOMPARE(grid->activeLevel(), second);
    QCOMPARE(grid->tableView()->model(), unbound->model());
    // Deleting the active level drops its tab. The grid returns to the remaining level's view and
    // hides the tabs again.
    delete second;
    QVERIFY(!grid->levelTabs()->isVisible());
    QCOMPARE(grid->tableView()->model(), shownView->model());
    delete grid;
}

void tst_TableGrid::captionsHeadBoundColumns()
{
    // Over a bound column the header paints its caption, sized to fit it,
    // with the field in the tooltip; the model's header keeps the field.
    HeaderTextRecorder recorder;
    QObject owner;
    auto *table = new pb::MemTable(&owner);
    for (const QString &f : {u"L_SERIAL"_s, u"NAME"_s, u"X"_s})
        table->addField(u"md"_s + f, f);
    table->setStoredRows({{u"7"_s, u"n"_s, u"x"_s}});
    table->open();
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    const QString wide = u"A caption far wider than its field"_s;
    const struct {
        const char16_t *field;
        QString caption;
    } bound[] = {{u"L_SERIAL", u"Serial no."_s}, {u"NAME", QString()}, {u"X", wide}};
    for (const auto &b : bound) {
        auto *column = new pb::GridColumn(view, u"gvMain"_s + QString::fromUtf16(b.field), b.caption);
        column->setFieldName(QString::fromUtf16(b.field));
    }
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);
    view->setDataModel(table);
    grid->resize(900, 200);
    grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid));
    // Deletes the grid on every return, including the early return that a failed QVERIFY or
    // QCOMPARE makes.
    const auto cleanUp = qScopeGuard([grid] { delete grid; });
    QAbstractItemModel *model = grid->tableView()->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    auto *header = qobject_cast<pb::GridHeaderView *>(grid->tableView()->horizontalHeader());
    QVERIFY(header);

    // The model's header keeps the fields even where captions exist.
    QCOMPARE(headers(model), (QStringList{u"CHK"_s, u"L_SERIAL"_s, u"NAME"_s, u"X"_s}));
    // The recorder is set on the header only. grab() paints it at once, so the recorded list holds
    // exactly one pass of the sections. The style is then set back to nullptr.
    header->setStyle(&recorder);
    header->grab();
    QCOMPARE(recorder.painted, (QStringList{u"CHK"_s, u"Serial no."_s, u"NAME"_s, wide}));
    header->setStyle(nullptr);

    // The field shows where the caption hides it, and only there.
    const QStringList tips = {QString(), u"L_SERIAL"_s, QString(), u"X"_s};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), tips.at(c));
    // Clears any tooltip already showing, so the text checked below comes only from this help
    // event.
    QToolTip::hideText();
    // The middle of section 1, in viewport coordinates, with the global position the help event
    // needs.
    const QPoint over(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QHelpEvent help(QEvent::ToolTip, over, header->viewport()->mapToGlobal(over));
    QApplication::sendEvent(header->viewport(), &help);
    QCOMPARE(QToolTip::text(), u"L_SERIAL"_s);
    QToolTip::hideText();

    // Measured by what is painted: the wide caption, not its short field.
    QFont bold = header->font();
    bold.setBold(true);
    // The width that the wide caption got when it was fitted. A later caption with the same text
    // must be fitted to this same width.
    const int fittedToWide = header->sectionSize(3);
    QVERIFY(fittedToWide > QFontMetrics(header->font()).horizontalAdvance(wide));
    QVERIFY(header->sectionSizeHint(3) > QFontMetrics(bold).horizontalAdvance(wide));
    // Resizing to contents also goes through the header's hint, so the column still fits the wide
    // caption.
    grid->tableView()->resizeColumnToContents(3);
    QVERIFY(header->sectionSize(3) > QFontMetrics(bold).horizontalAdvance(wide));

    // A caption given later is painted and fitted; the other widths stay.
    header->resizeSection(2, 150);
    view->column(1)->setCaption(wide);
    QCOMPARE(header->sectionText(1), wide);
    // The new caption changes what is painted. The model's header stays the field.
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), u"L_SERIAL"_s);
    QCOMPARE(header->sectionSize(1), fittedToWide);
    QCOMPARE(header->sectionSize(2), 150);
}

// The tester is attached while the view has no columns and no data, so it sees every insertion and
// removal from an empty model onward.
void tst_TableGrid::modelStaysConsistent()
{
    // Every change a view's model goes through, watched by the model tester.
    QObject owner;
    auto *grid = new pb::Grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(grid, u"gvMain"_s);
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    (new pb::GridLevel(grid, u"glMain"_s))->setGridView(view);
    grid->show();
    // Columns added after the grid is shown must grow the live model.
    new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    for (const QString &f : {u"A"_s, u"B"_s, u"X"_s})
        (new pb::GridColumn(view, u"gvMain"_s + f))->setFieldName(f);
    pb::MemTable *table = makeTable(&owner);
    view->setDataModel(table);
    // Checks a row before the structure changes that follow.
    QVERIFY(view->model()->setData(view->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    // A column added after the table is bound brings the section count to 5.
    new pb::GridColumn(view, u"late"_s, u"Late"_s);
    QCOMPARE(grid->tableView()->horizontalHeader()->count(), 5);
    view->column(1)->setCaption(u"First"_s);
    // Rebinding column 3 from X, which is not in the table, to C makes it show the first row's c1.
    view->column(3)->setFieldName(u"C"_s);
    QCOMPARE(view->model()->index(0, 3).data().toString(), u"c1"_s);
    table->setValue(2, u"B"_s, u"edited"_s);
    table->setProgrammedFilter(true);
    // Filtering on and then off again, still under the tester.
    table->FilterList().Add(2);
    table->UpdateFilters();
    table->setProgrammedFilter(false);
    table->UpdateFilters();
    // A field added to the table adds no column to the view. The view's columns belong to the
    // view.
    table->addField(u"mdD"_s, u"D"_s); // a new column in the table
    // Deleting column 2 (field B) drops its section. The C column moves to index 2, leaving 4
    // sections.
    delete view->column(2);            // a column dropped from the view
    QCOMPARE(headers(view->model()), (QStringList{u"CHK"_s, u"A"_s, u"C"_s, u"Late"_s}));
    // The caption role returns the caption, while the display role keeps field A.
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal, pb::HeaderCaptionRole).toString(), u"First"_s);
    QCOMPARE(view->model()->index(0, 2).data().toString(), u"c1"_s);
    QCOMPARE(grid->tableView()->horizontalHeader()->count(), 4);
    table->close();
    // With the table closed and unbound there are no rows, but all 4 columns remain because they
    // are the view's own.
    view->setDataModel(nullptr);
    QCOMPARE(view->model()->rowCount(), 0);
    QCOMPARE(view->model()->columnCount(), 4);
    delete grid;
}

void tst_TableGrid::rowsArriveThroughAProxy()
{
    // A proxy announces its headers again when the first rows arrive, before
    // the insertion ends: the view inserts the rows and keeps its columns. A
    // renamed header still binds the columns anew.
    QStandardItemModel table(0, 2);
    table.setHorizontalHeaderLabels({u"A"_s, u"B"_s});
    QIdentityProxyModel proxy;
    proxy.setSourceModel(&table);
    pb::Grid grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(&grid, u"gvMain"_s);
    (new pb::GridLevel(&grid, u"glMain"_s))->setGridView(view);
    // View column 0 binds to B, which is source column 1. View column 1 binds to C, which the
    // source lacks at first.
    for (const QString &f : {u"B"_s, u"C"_s})
        (new pb::GridColumn(view, u"gvMain"_s + f))->setFieldName(f);
    view->setDataModel(&proxy);
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(view->model(), &QAbstractItemModel::rowsInserted);

    table.appendRow({new QStandardItem(u"a0"_s), new QStandardItem(u"b0"_s)});
    // No reset and exactly one insertion. Column 0 shows b0 from source column B.
    QCOMPARE(resets.size(), 0);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), u"b0"_s);

    // Renaming B to C must rebind with a single reset. Column 0 loses its field and goes empty,
    // and column 1 now reads source column 1.
    table.setHorizontalHeaderLabels({u"A"_s, u"C"_s});
    QCOMPARE(resets.size(), 1);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QString());
    QCOMPARE(view->model()->index(0, 1).data().toString(), u"b0"_s);
}

void tst_TableGrid::decimalsForFractions()
{
    // A column with decimals shows fractional numbers fixed, never in
    // exponent form; whole numbers, text and the edited value stay as given.
    QLocale::setDefault(QLocale::c());
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    QStandardItemModel table(1, 4);
    table.setHorizontalHeaderLabels({u"Money"_s, u"Count"_s, u"Name"_s, u"Raw"_s});
    // Column values: a double, an int, text, and a double placed in the one column that gets no
    // decimals.
    const QVariant values[] = {1e7, 42, u"IC1609"_s, 76.1};
    for (int c = 0; c < 4; ++c)
        table.setData(table.index(0, c), values[c]);
    pb::Grid grid(nullptr, u"grdMain"_s);
    auto *view = new pb::GridDBTableView(&grid, u"gvMain"_s);
    for (const QString &f : {u"Money"_s, u"Count"_s, u"Name"_s, u"Raw"_s}) {
        auto *column = new pb::GridColumn(view, u"gvMain"_s + f);
        column->setFieldName(f);
        if (f != u"Raw"_s)
            column->setDecimals(2);
    }
    view->setDataModel(&table);
    const QAbstractItemModel *shown = view->model();
    // 1e7 with 2 decimals shows as 10000000.00 rather than in exponent form. The edit role still
    // returns the unformatted double.
    QCOMPARE(shown->index(0, 0).data().toString(), u"10000000.00"_s);
    QCOMPARE(shown->index(0, 0).data(Qt::EditRole), QVariant(1e7));
    // 42 is an int, so it keeps its plain form despite the 2 decimals. The text column is likewise
    // left alone.
    QCOMPARE(shown->index(0, 1).data().toString(), u"42"_s);
    QCOMPARE(shown->index(0, 2).data().toString(), u"IC1609"_s);
    // Raw has no decimals set, so 76.1 shows as given.
    QCOMPARE(shown->index(0, 3).data().toString(), u"76.1"_s);
}

QTEST_MAIN(tst_TableGrid)
#include "tst_grid.moc"
