// The operator's column choices in a table grid: sorting by a header click,
// moving, resizing, the column chooser, choices kept per view and restored
// whole or not at all; captions in the chooser and in another language.

#include "testsupport.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridColumnChooser.h"
#include "platform/grid/GridHeaderView.h"
#include "platform/models/CoalescingProxyModel.h"
#include "platform/models/MemTable.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTranslator>
#include <QtNumeric>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Object names of the view that initTest builds, in design order, with the check-box column first.
const QStringList kColumns = {u"dcolChk"_s, u"colName"_s, u"colAmount"_s, u"colNote"_s};

// The column names of the view on screen, left to right, and of those hidden.
QStringList visibleColumns(const pb::Grid *grid)
{
    const QHeaderView *header = grid->tableView()->horizontalHeader();
    QStringList names;
    // Walks sections in visual order and maps each one to its logical index. It relies on logical
    // index n being the active view's column n.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            names << grid->activeView()->column(logical)->objectName();
    }
    return names;
}

// The values of a column, top to bottom as shown.
QStringList shownValues(const pb::Grid *grid, int column)
{
    // Display text of each model row, which is the sorted order when a sort is active.
    const QAbstractItemModel *model = grid->tableView()->model();
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, column).data().toString();
    return values;
}

// The point is the middle of the section, computed from its current position in the viewport, so
// it still hits the right section after moves.
void clickHeader(pb::Grid *grid, int logical)
{
    QHeaderView *header = grid->tableView()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

// A context-menu event sent at x = 10 lands in the first visible section. The chooser is taken
// from the active popup and is null if nothing opened; callers check it with QVERIFY.
pb::GridColumnChooser *openChooser(pb::Grid *grid)
{
    QHeaderView *header = grid->tableView()->horizontalHeader();
    const QPoint at(10, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    return qobject_cast<pb::GridColumnChooser *>(QApplication::activePopupWidget());
}

// Finds an item by exact, case-sensitive text. It returns the first match, or null when the list
// has no such item.
QListWidgetItem *chooserItem(const pb::GridColumnChooser *chooser, const QString &text)
{
    const auto items = chooser->columnList()->findItems(text, Qt::MatchExactly);
    return items.isEmpty() ? nullptr : items.first();
}

// Named rows of one value each, as given, that offer their numbers at once
// as the desk's tables do: NaN where a value is not of a number type.
class OfferingTable final : public QAbstractTableModel {
    Q_OBJECT
public:
    OfferingTable(const QStringList &names, const QVariantList &values)
        : m_names(names)
        , m_values(values)
    {
    }
    // A flat table: no children under any index, and always two columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    // Column 0 is the row's name. Column 1 is the value exactly as given, so its type is
    // preserved. Roles other than display and edit are empty.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return index.column() == 0 ? QVariant(m_names.at(index.row())) : m_values.at(index.row());
    }
    // NAME and AMOUNT match the fields the view's columns bind to.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return section == 0 ? u"NAME"_s : u"AMOUNT"_s;
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // Invokable, so it can be found through the meta-object. Each call counts itself. Only int,
    // uint, long long and double values become numbers; anything else, even the text "12" or an
    // invalid value, becomes NaN. For example, values {"12", 3} give {NaN, 3.0}.
    Q_INVOKABLE QList<double> columnNumbers(int column) const
    {
        ++numbersAsked;
        QList<double> numbers;
        for (qsizetype row = 0; row < m_names.size(); ++row) {
            const QVariant value = index(int(row), column).data();
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Double:
                numbers.append(value.toDouble());
                break;
            default:
                numbers.append(qQNaN());
            }
        }
        return numbers;
    }

    // Mutable because the const columnNumbers increments it.
    mutable int numbersAsked = 0;

private:
    QStringList m_names;
    QVariantList m_values;
};

// French for the captions of these tests, a language with longer words.
class FrenchTranslator final : public QTranslator {
public:
    // Answers only in the tst_GridColumns context and returns an empty string for any other word.
    // QCoreApplication::translate then falls back to the source text.
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        if (qstrcmp(context, "tst_GridColumns") != 0)
            return {};
        static const QHash<QString, QString> words{{u"Client"_s, u"Nom complet du client"_s},
                                                   {u"Note"_s, u"Remarque"_s},
                                                   {u"Second"_s, u"Deuxième colonne, bien plus large"_s}};
        return words.value(QString::fromUtf8(sourceText));
    }
    // Reports itself non-empty, since no file is loaded into it and its words live in translate.
    bool isEmpty() const override { return false; }
};

} // namespace

class tst_GridColumns : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<QWidget> window;
    // These point into the window's tree. initTest sets them for each test, and they are valid
    // only until cleanupTest resets the window.
    pb::Grid *grid = nullptr;
    pb::GridDBTableView *view = nullptr;
    pb::GridTableView *otherView = nullptr;
    pb::GridLevel *level = nullptr;
    pb::GridLevel *otherLevel = nullptr;
    pb::MemTable *table = nullptr;

    void initTest() override;
    void cleanupTest() override;

private Q_SLOTS:
    void startsUnsortedInDesignOrder();
    void headerClicksSortAscendingDescendingThenNot();
    void sortedViewFollowsTheTable();
    void checksFollowTheirRowsWhenSorted();
    void rowsAddedWhileSortedTakeTheirPlaces_data();
    void rowsAddedWhileSortedTakeTheirPlaces();
    void offeredNumbersSortAsTheirValues_data();
    void offeredNumbersSortAsTheirValues();
    void chooserListsSearchesHidesAndShowsAll();
    void chooserListsCaptionsBesideNames();
    void captionsFollowTheLanguage();
    void lastShownColumnStays();
    void movedResizedHiddenAndSortedRoundTrip();
    void choicesArePerView();
    void choicesForAViewNotOnScreenWaitForIt();
    void badColumnState_data();
    void badColumnState();
};

// The rows are chosen so that sorts tell orders apart. Names b, c, a are out of order. Amounts 10,
// 9, 100 sort as 9, 10, 100 by value but as 10, 100, 9 as text.
void tst_GridColumns::initTest()
{
    window = std::make_unique<QWidget>();
    window->resize(640, 300);
    // The table and the grid are children of the window, so resetting the window frees them both.
    table = new pb::MemTable(window.get());
    table->addField(u"mdName"_s, u"NAME"_s);
    table->addField(u"mdAmount"_s, u"AMOUNT"_s);
    table->addField(u"mdNote"_s, u"NOTE"_s);
    table->setStoredRows({{u"b"_s, u"10"_s, u"x"_s}, {u"c"_s, u"9"_s, u"y"_s}, {u"a"_s, u"100"_s, u"z"_s}});
    table->open();
    grid = new pb::Grid(window.get(), u"grdMain"_s);
    grid->setGeometry(0, 0, 640, 300);
    view = new pb::GridDBTableView(grid, u"gvMain"_s);
    new pb::GridColumn(view, u"dcolChk"_s, u"CHK"_s, pb::GridColumnKind::CheckBox);
    for (const auto &[name, field] : {std::pair{u"colName"_s, u"NAME"_s}, std::pair{u"colAmount"_s, u"AMOUNT"_s},
                                      std::pair{u"colNote"_s, u"NOTE"_s}})
        (new pb::GridColumn(view, name))->setFieldName(field);
    view->setDataModel(table);
    otherView = new pb::GridTableView(grid, u"gtvOther"_s);
    new pb::GridColumn(otherView, u"colFirst"_s, u"First"_s);
    new pb::GridColumn(otherView, u"colSecond"_s, u"Second"_s);
    // Two levels, so the tabs show. The first level, with the bound view, is the one on screen.
    level = new pb::GridLevel(grid, u"glMain"_s, u"Main"_s);
    level->setGridView(view);
    otherLevel = new pb::GridLevel(grid, u"glOther"_s, u"Other"_s);
    otherLevel->setGridView(otherView);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void tst_GridColumns::cleanupTest()
{
    // Closes any chooser left open by a failed test before the window and grid it points into are
    // deleted.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    window.reset();
}

void tst_GridColumns::startsUnsortedInDesignOrder()
{
    const QHeaderView *header = grid->tableView()->horizontalHeader();
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(visibleColumns(grid), kColumns);
    QCOMPARE(shownValues(grid, 1), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    QVERIFY(header->sectionsMovable());
    QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
    // The saved state names columns by object name. A new view has design order, nothing hidden
    // and no sort column.
    const QVariantMap state = grid->columnState(view);
    QCOMPARE(state.value(u"order"_s).toStringList(), kColumns);
    QCOMPARE(state.value(u"hidden"_s).toStringList(), QStringList());
    QCOMPARE(state.value(u"sortColumn"_s).toString(), QString());
}

void tst_GridColumns::headerClicksSortAscendingDescendingThenNot()
{
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Section 2 is AMOUNT, since section 0 is the check box.
    clickHeader(grid, 2); // AMOUNT: numbers by value
    QCOMPARE(shownValues(grid, 2), (QStringList{u"9"_s, u"10"_s, u"100"_s}));
    QCOMPARE(shownValues(grid, 1), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
    clickHeader(grid, 2);
    QCOMPARE(shownValues(grid, 2), (QStringList{u"100"_s, u"10"_s, u"9"_s}));
    // The third click on the same header removes the sort and brings back the table's order, b, c,
    // a.
    clickHeader(grid, 2);
    QCOMPARE(grid->tableView()->horizontalHeader()->sortIndicatorSection(), -1);
    QCOMPARE(shownValues(grid, 1), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    clickHeader(grid, 1); // NAME: text
    QCOMPARE(shownValues(grid, 1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    // The sort column is stored by the column's object name.
    QCOMPARE(grid->columnState(view).value(u"sortColumn"_s).toString(), u"colName"_s);
}

void tst_GridColumns::sortedViewFollowsTheTable()
{
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    clickHeader(grid, 1); // by name: a, b, c
    // A persistent index on record "a". Sorting must move it along with its record rather than
    // reset it.
    const QPersistentModelIndex recordA = view->model()->index(0, 1);
    QCOMPARE(recordA.data().toString(), u"a"_s);
    // Sorting again keeps a place (a selection, the current cell) on its record.
    clickHeader(grid, 1); // descending: c, b, a
    QCOMPARE(recordA.row(), 2);
    // By amount ascending, a has the largest value, 100, so it stays last at row 2.
    clickHeader(grid, 2); // by amount: c (9), b (10), a (100)
    QCOMPARE(recordA.row(), 2);
    clickHeader(grid, 2); // by amount, descending
    QCOMPARE(recordA.row(), 0);
    QCOMPARE(recordA.data().toString(), u"a"_s);
    clickHeader(grid, 1); // by name again: a, b, c
    // Closing while sorted must empty the model cleanly. On reopening, the name sort is applied
    // again.
    table->close();       // rows go: still consistent
    QCOMPARE(view->model()->rowCount(), 0);
    table->open();
    QCOMPARE(shownValues(grid, 1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
}

void tst_GridColumns::checksFollowTheirRowsWhenSorted()
{
    QAbstractItemModel *model = view->model();
    // Tick "a", the third record.
    QVERIFY(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    clickHeader(grid, 1); // a, b, c
    QCOMPARE(model->index(0, 1).data().toString(), u"a"_s);
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(model->index(2, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    // Ticking a sorted row ticks its record.
    QVERIFY(model->setData(model->index(2, 0), Qt::Checked, Qt::CheckStateRole)); // "c"
    // Descending and then unsorted: back to table order b, c, a, where c and a are checked and b
    // is not.
    clickHeader(grid, 1);
    clickHeader(grid, 1); // table order: b, c, a
    QCOMPARE(shownValues(grid, 1), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    QCOMPARE(model->index(1, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(model->index(2, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
}

void tst_GridColumns::rowsAddedWhileSortedTakeTheirPlaces_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected"); // AMOUNT, then NAME, top to bottom
    // Equal amounts keep the table's order either way; a row added in the
    // middle of the table comes before an equal one further down.
    QTest::newRow("ascending") << Qt::AscendingOrder << QStringList{u"5 mid"_s, u"9 c"_s,  u"10 b"_s, u"10 d"_s,
                                                                    u"10 e"_s,  u"50 f"_s, u"100 a"_s};
    // Descending still lists the equal amounts b, d, e in table order instead of reversing them.
    QTest::newRow("descending") << Qt::DescendingOrder << QStringList{u"100 a"_s, u"50 f"_s, u"10 b"_s, u"10 d"_s,
                                                                      u"10 e"_s,  u"9 c"_s,  u"5 mid"_s};
}

// A flow of new rows into a sorted grid: each takes its place in the order
// as a full sort would give it, the rows shown keep theirs, and a place held
// on a row (the current cell) stays on its record.
void tst_GridColumns::rowsAddedWhileSortedTakeTheirPlaces()
{
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    QStandardItemModel source;
    source.setHorizontalHeaderLabels({u"NAME"_s, u"AMOUNT"_s, u"NOTE"_s});
    // Inserts at a given table position. The note is the same in every row.
    const auto add = [&source](int at, const QString &name, const QString &amount) {
        source.insertRow(at, {new QStandardItem(name), new QStandardItem(amount), new QStandardItem(u"n"_s)});
    };
    add(0, u"b"_s, u"10"_s);
    add(1, u"c"_s, u"9"_s);
    add(2, u"a"_s, u"100"_s);
    // The view rebinds from the fixture's table to this model by header names.
    view->setDataModel(&source);
    QAbstractItemModel *model = view->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Column 2 is AMOUNT, because view column 0 is the check box.
    grid->tableView()->sortByColumn(2, order);
    // With amount 100, "a" is last ascending and first descending.
    const QPersistentModelIndex recordA = model->index(order == Qt::AscendingOrder ? 2 : 0, 1);
    QCOMPARE(recordA.data().toString(), u"a"_s);
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(model, &QAbstractItemModel::rowsInserted);

    add(3, u"d"_s, u"10"_s);
    add(4, u"f"_s, u"50"_s);
    add(5, u"e"_s, u"10"_s);
    // Table order becomes b, mid, c, a, d, f, e. "mid" has the smallest amount, 5.
    add(1, u"mid"_s, u"5"_s); // between b and c in the table
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row)
        shown << model->index(row, 2).data().toString() + u' ' + model->index(row, 1).data().toString();
    QCOMPARE(shown, expected);
    QCOMPARE(resets.size(), 0);
    // Each added row is one insertion signal with no reset: four rows, four insertions.
    QCOMPARE(inserts.size(), 4);
    QCOMPARE(recordA.data().toString(), u"a"_s);

    // The same as sorting afresh.
    grid->tableView()->sortByColumn(2, order);
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(model->index(row, 2).data().toString() + u' ' + model->index(row, 1).data().toString(),
                 expected.at(row));
    // Unbinds before the local source is destroyed at the end of the function.
    view->setDataModel(nullptr);
}

void tst_GridColumns::offeredNumbersSortAsTheirValues_data()
{
    QTest::addColumn<QVariantList>("values"); // of rows r0, r1, ...
    QTest::addColumn<QString>("ascending");   // the rows top to bottom
    QTest::addColumn<QString>("descending");
    // Ascending trace: -2.5 (r3), -0.0 (r6) and 0 (r7), 9 (r1), the three 10s (r0, r2, r5), then
    // 100 (r4). -0.0 and 0 are equal, so they stay in table order; equal values keep table order
    // descending too.
    QTest::newRow("numbers of every type, equal ones in the table's order")
        << QVariantList{qint64(10), 9, 10.0, -2.5, 100u, qint64(10), -0.0, 0} << u"r3 r6 r7 r1 r0 r2 r5 r4"_s
        << u"r4 r0 r2 r5 r1 r6 r7 r3"_s;
    // By value the order is 2.5 (r4), 3 (r1), then "12" and 12 (r0, r6) as equals. After them come
    // the invalid value and the empty text (r3, r7), then "b" (r5), NaN (r8) and "x" (r2).
    // Descending reverses all of this except that equals keep table order.
    QTest::newRow("numbers, number text, text, empty and not a number")
        << QVariantList{u"12"_s, 3, u"x"_s, QVariant(), 2.5, u"b"_s, qint64(12), u""_s, qQNaN()}
        << u"r4 r1 r0 r6 r3 r7 r5 r8 r2"_s << u"r2 r8 r5 r3 r7 r0 r6 r1 r4"_s;
}

// Numbers a table offers at once, read through the proxy the desk's grids
// use, sort the rows as the values read cell by cell do, both ways, with and
// without the offer.
void tst_GridColumns::offeredNumbersSortAsTheirValues()
{
    QFETCH(QVariantList, values);
    QFETCH(QString, ascending);
    QFETCH(QString, descending);
    QStringList names;
    for (qsizetype row = 0; row < values.size(); ++row)
        names << u"r%1"_s.arg(row);
    // The offering table turns the text "12" into NaN, while the plain model keeps it as cell
    // text. Both sources must still give the same order.
    OfferingTable offering(names, values);
    QStandardItemModel plain;
    plain.setHorizontalHeaderLabels({u"NAME"_s, u"AMOUNT"_s});
    for (qsizetype row = 0; row < values.size(); ++row) {
        auto *value = new QStandardItem;
        value->setData(values.at(row), Qt::DisplayRole);
        plain.appendRow({new QStandardItem(names.at(row)), value});
    }
    // Each source in turn: the table that offers numbers, then the plain model, which offers none.
    for (QAbstractItemModel *source :
         {static_cast<QAbstractItemModel *>(&offering), static_cast<QAbstractItemModel *>(&plain)}) {
        // A fresh proxy for each source. The view is unbound at the end of the iteration, before
        // the proxy is destroyed.
        pb::CoalescingProxyModel proxy;
        proxy.setSourceModel(source);
        view->setDataModel(&proxy);
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // Sorts by AMOUNT and reads the names in column 1 to get the row order.
            grid->tableView()->sortByColumn(2, order);
            QCOMPARE(shownValues(grid, 1).join(u' '), order == Qt::AscendingOrder ? ascending : descending);
        }
        view->setDataModel(nullptr);
    }
    // The offer was used at least once.
    QVERIFY(offering.numbersAsked > 0);
}

void tst_GridColumns::chooserListsSearchesHidesAndShowsAll()
{
    QHeaderView *header = grid->tableView()->horizontalHeader();
    // A visual move only. The chooser lists columns in the order the header shows them.
    header->moveSection(3, 1); // the operator dragged "NOTE" to the second place
    pb::GridColumnChooser *chooser = openChooser(grid);
    QVERIFY(chooser);
    QListWidget *list = chooser->columnList();
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        names << list->item(row)->text();
        QCOMPARE(list->item(row)->checkState(), Qt::Checked);
    }
    QCOMPARE(names, (QStringList{u"CHK"_s, u"NOTE"_s, u"NAME"_s, u"AMOUNT"_s}));
    QCOMPARE(chooser->showAllButton()->text(), u"Show all"_s);
    QCOMPARE(chooser->searchBox()->placeholderText(), u"Search columns"_s);
    QVERIFY(chooser->searchBox()->hasFocus());

    // Matching is case-insensitive, so "am" finds both NAME and AMOUNT.
    QTest::keyClicks(chooser->searchBox(), u"am"_s);
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        if (!list->item(row)->isHidden())
            listed << list->item(row)->text();
    QCOMPARE(listed, (QStringList{u"NAME"_s, u"AMOUNT"_s}));

    // Unchecking an item hides the column's section at once.
    chooserItem(chooser, u"AMOUNT"_s)->setCheckState(Qt::Unchecked);
    QVERIFY(header->isSectionHidden(2));
    chooserItem(chooser, u"NOTE"_s)->setCheckState(Qt::Unchecked);
    QCOMPARE(visibleColumns(grid), (QStringList{u"dcolChk"_s, u"colName"_s}));
    // The hidden list follows the visual order (NOTE was moved before AMOUNT), not the order in
    // which the items were unchecked.
    QCOMPARE(grid->columnState(view).value(u"hidden"_s).toStringList(), (QStringList{u"colNote"_s, u"colAmount"_s}));

    // Show all brings back every column and keeps the moved order.
    QTest::mouseClick(chooser->showAllButton(), Qt::LeftButton);
    QCOMPARE(visibleColumns(grid), (QStringList{u"dcolChk"_s, u"colNote"_s, u"colName"_s, u"colAmount"_s}));
    QCOMPARE(chooserItem(chooser, u"AMOUNT"_s)->checkState(), Qt::Checked);
    chooser->close();
}

void tst_GridColumns::chooserListsCaptionsBesideNames()
{
    view->column(1)->setCaption(u"Client"_s);
    view->column(3)->setCaption(u"Remark"_s);
    pb::GridColumnChooser *chooser = openChooser(grid);
    QVERIFY(chooser);
    QListWidget *list = chooser->columnList();
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    // A column with a caption is listed as "caption (field)". Columns without one show just the
    // field.
    QCOMPARE(items, (QStringList{u"CHK"_s, u"Client (NAME)"_s, u"AMOUNT"_s, u"Remark (NOTE)"_s}));
    // Found by the caption and by the name alike.
    for (const auto &[search, found] :
         {std::pair{u"client"_s, u"Client (NAME)"_s}, std::pair{u"NOTE"_s, u"Remark (NOTE)"_s}}) {
        // Setting the text filters the list; the search for "client" is in lower case, against the
        // caption "Client".
        chooser->searchBox()->setText(search);
        QStringList listed;
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->isHidden())
                listed << list->item(row)->text();
        QCOMPARE(listed, QStringList{found});
    }
    // The item is found by its combined text, and unchecking it hides NOTE.
    chooserItem(chooser, u"Remark (NOTE)"_s)->setCheckState(Qt::Unchecked);
    QCOMPARE(visibleColumns(grid), (QStringList{u"dcolChk"_s, u"colName"_s, u"colAmount"_s}));
    chooser->close();
}

void tst_GridColumns::captionsFollowTheLanguage()
{
    // Translated captions change when the language does: a column at the
    // width fitted to its caption is fitted to the new one, on screen and in
    // a view kept off screen; a width the operator chose, the sort and the
    // names the model gives stay.
    const auto translated = [](const char *source) {
        // Returns a function that translates on every call, so the caption is looked up again
        // after each language change.
        return [source] { return QCoreApplication::translate("tst_GridColumns", source); };
    };
    view->column(1)->setTranslatedCaption(translated("Client"));
    view->column(3)->setTranslatedCaption(translated("Note"));
    otherView->column(1)->setTranslatedCaption(translated("Second"));
    // Shows the other view once, so it has widths of its own before the language changes.
    grid->setActiveLevel(otherLevel); // kept off screen from now on
    grid->setActiveLevel(level);
    QHeaderView *header = grid->tableView()->horizontalHeader();
    const auto *painted = qobject_cast<pb::GridHeaderView *>(header);
    QVERIFY(painted);
    // The width fitted to "Client" when the view was built.
    const int designWidth = header->sectionSize(1);
    const int otherDesignWidth = grid->columnState(otherView).value(u"widths"_s).toMap().value(u"colSecond"_s).toInt();
    // A width set by hand on column 3, which must outlast both language changes.
    header->resizeSection(3, 150);
    clickHeader(grid, 2);

    FrenchTranslator french;
    QCoreApplication::installTranslator(&french);
    // Removes the translator if a check fails midway. It is dismissed below before the planned
    // removal.
    auto removeFrench = qScopeGuard([&french] { QCoreApplication::removeTranslator(&french); });
    // Delivers at once the LanguageChange events that installing the translator posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(painted->sectionText(1), u"Nom complet du client"_s);
    QCOMPARE(painted->sectionText(3), u"Remarque"_s);
    QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), u"NAME"_s);
    // As wide as a grid built in French makes them.
    pb::Grid fresh(nullptr, u"grdFrench"_s);
    auto *frenchView = new pb::GridTableView(&fresh, u"gvFrench"_s);
    (new pb::GridColumn(frenchView, u"colName"_s))->setTranslatedCaption(translated("Client"));
    (new pb::GridColumn(frenchView, u"colSecond"_s))->setTranslatedCaption(translated("Second"));
    (new pb::GridLevel(&fresh, u"glFrench"_s))->setGridView(frenchView);
    const QHeaderView *frenchHeader = fresh.tableView()->horizontalHeader();
    QVERIFY(frenchHeader->sectionSize(0) > designWidth);
    // Column 1 now has the width that a French-built grid gives the same caption. The off-screen
    // view's colSecond matches too.
    QCOMPARE(header->sectionSize(1), frenchHeader->sectionSize(0));
    QCOMPARE(grid->columnState(otherView).value(u"widths"_s).toMap().value(u"colSecond"_s).toInt(),
             frenchHeader->sectionSize(1));
    QCOMPARE(header->sectionSize(3), 150);
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(shownValues(grid, 2), (QStringList{u"9"_s, u"10"_s, u"100"_s}));

    removeFrench.dismiss();
    // Removing the translator posts another LanguageChange. Widths fitted to captions go back to
    // their design values.
    QCoreApplication::removeTranslator(&french);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(painted->sectionText(1), u"Client"_s);
    QCOMPARE(header->sectionSize(1), designWidth);
    QCOMPARE(grid->columnState(otherView).value(u"widths"_s).toMap().value(u"colSecond"_s).toInt(), otherDesignWidth);
    QCOMPARE(header->sectionSize(3), 150);
}

void tst_GridColumns::lastShownColumnStays()
{
    // Tries to uncheck all four. The last one left must stay shown, and its item is checked again.
    pb::GridColumnChooser *chooser = openChooser(grid);
    QVERIFY(chooser);
    for (const QString &caption : {u"CHK"_s, u"NAME"_s, u"AMOUNT"_s, u"NOTE"_s})
        chooserItem(chooser, caption)->setCheckState(Qt::Unchecked);
    QCOMPARE(visibleColumns(grid), QStringList{u"colNote"_s});
    QCOMPARE(chooserItem(chooser, u"NOTE"_s)->checkState(), Qt::Checked);
    chooser->close();
}

void tst_GridColumns::movedResizedHiddenAndSortedRoundTrip()
{
    // The design state, restored below to undo every choice made after it.
    const QVariantMap design = grid->columnState(view);
    QHeaderView *header = grid->tableView()->horizontalHeader();
    // Moves the check box from first to last.
    header->moveSection(0, 3);
    header->resizeSection(1, 150);
    // Hides NOTE. The saved order still lists it among the other columns.
    header->setSectionHidden(3, true);
    clickHeader(grid, 2);
    const QVariantMap chosen = grid->columnState(view);
    QCOMPARE(chosen.value(u"order"_s).toStringList(),
             (QStringList{u"colName"_s, u"colAmount"_s, u"colNote"_s, u"dcolChk"_s}));
    QCOMPARE(chosen.value(u"widths"_s).toMap().value(u"colName"_s).toInt(), 150);
    QCOMPARE(chosen.value(u"sortOrder"_s).toString(), u"ascending"_s);

    // An empty message means the state was accepted and applied.
    QCOMPARE(grid->restoreColumnState(view, design), QString());
    QCOMPARE(visibleColumns(grid), kColumns);
    QCOMPARE(header->sortIndicatorSection(), -1);
    QCOMPARE(shownValues(grid, 1), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    // Saving right after restoring must reproduce the restored state exactly, both ways.
    QCOMPARE(grid->columnState(view), design);

    QCOMPARE(grid->restoreColumnState(view, chosen), QString());
    QCOMPARE(visibleColumns(grid), (QStringList{u"colName"_s, u"colAmount"_s, u"dcolChk"_s}));
    QCOMPARE(header->sectionSize(1), 150);
    QCOMPARE(shownValues(grid, 2), (QStringList{u"9"_s, u"10"_s, u"100"_s}));
    QCOMPARE(grid->columnState(view), chosen);
}

void tst_GridColumns::choicesArePerView()
{
    // Hides AMOUNT, widens NAME and sorts by NAME, all for the bound view.
    QHeaderView *header = grid->tableView()->horizontalHeader();
    header->setSectionHidden(2, true);
    header->resizeSection(1, 140);
    clickHeader(grid, 1);
    const QVariantMap chosen = grid->columnState(view);

    // The same header now shows the other view's columns, with none of the first view's choices.
    grid->setActiveLevel(otherLevel);
    QCOMPARE(visibleColumns(grid), (QStringList{u"colFirst"_s, u"colSecond"_s}));
    QCOMPARE(header->sortIndicatorSection(), -1);
    // The view off screen keeps its choices.
    QCOMPARE(grid->columnState(view), chosen);
    // Section 0 now stands for colFirst. Hiding it is recorded for the other view.
    header->setSectionHidden(0, true);

    grid->setActiveLevel(level);
    QCOMPARE(visibleColumns(grid), (QStringList{u"dcolChk"_s, u"colName"_s, u"colNote"_s}));
    QCOMPARE(header->sectionSize(1), 140);
    QCOMPARE(shownValues(grid, 1), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    QCOMPARE(grid->columnState(otherView).value(u"hidden"_s).toStringList(), QStringList{u"colFirst"_s});
}

void tst_GridColumns::choicesForAViewNotOnScreenWaitForIt()
{
    // The other view is not on screen.
    QVariantMap state = grid->columnState(otherView);
    QCOMPARE(state.value(u"order"_s).toStringList(), (QStringList{u"colFirst"_s, u"colSecond"_s}));
    state.insert(u"order"_s, QStringList{u"colSecond"_s, u"colFirst"_s});
    // Accepted at once, but the header on screen, which shows the bound view, is untouched. The
    // new order appears once the view is shown.
    QCOMPARE(grid->restoreColumnState(otherView, state), QString());
    QCOMPARE(visibleColumns(grid), kColumns); // the view on screen is untouched
    grid->setActiveLevel(otherLevel);
    QCOMPARE(visibleColumns(grid), (QStringList{u"colSecond"_s, u"colFirst"_s}));
}

void tst_GridColumns::badColumnState_data()
{
    QTest::addColumn<QString>("key");
    // An invalid value means the key is removed instead of set.
    QTest::addColumn<QVariant>("value"); // invalid: removed
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown column") << u"order"_s
                                    << QVariant(QStringList{u"dcolChk"_s, u"colName"_s, u"colAmount"_s, u"colGhost"_s})
                                    << u"it names column colGhost, which the view does not have"_s;
    // Leaves colNote out of the order.
    QTest::newRow("column missing") << u"order"_s << QVariant(QStringList{u"dcolChk"_s, u"colName"_s, u"colAmount"_s})
                                    << u"it does not mention column colNote"_s;
    QTest::newRow("column twice") << u"order"_s
                                  << QVariant(QStringList{u"dcolChk"_s, u"colName"_s, u"colName"_s, u"colAmount"_s,
                                                          u"colNote"_s})
                                  << u"it names column colName twice"_s;
    QTest::newRow("order unreadable") << u"order"_s << QVariant(42.5) << u"its settings are unreadable"_s;
    QTest::newRow("every column hidden") << u"hidden"_s << QVariant(kColumns) << u"it hides every column"_s;
    QTest::newRow("unknown hidden column")
        << u"hidden"_s << QVariant(QStringList{u"colGhost"_s}) << u"colGhost, which the view does not have"_s;
    QTest::newRow("zero width") << u"widths"_s << QVariant(QVariantMap{{u"colName"_s, 0}})
                                << u"column colName has an impossible width"_s;
    // A width of 40000 is rejected, as are 0 and a width that is not a number.
    QTest::newRow("width beyond any screen")
        << u"widths"_s << QVariant(QVariantMap{{u"colName"_s, 40000}}) << u"column colName has an impossible width"_s;
    QTest::newRow("width not a number") << u"widths"_s << QVariant(QVariantMap{{u"colName"_s, u"wide"_s}})
                                        << u"column colName has an impossible width"_s;
    QTest::newRow("width of an unknown column")
        << u"widths"_s << QVariant(QVariantMap{{u"colGhost"_s, 80}}) << u"colGhost, which the view does not have"_s;
    QTest::newRow("widths not a list") << u"widths"_s << QVariant(u"80"_s) << u"its settings are unreadable"_s;
    QTest::newRow("sorted by an unknown column")
        << u"sortColumn"_s << QVariant(u"colGhost"_s) << u"it sorts by column colGhost"_s;
    QTest::newRow("unknown sort order") << u"sortOrder"_s << QVariant(u"sideways"_s)
                                        << u"its sort order is unreadable"_s;
}

void tst_GridColumns::badColumnState()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    // A good state to spoil: sorted by name, amount hidden.
    QVariantMap state = grid->columnState(view);
    state.insert(u"sortColumn"_s, u"colName"_s);
    state.insert(u"hidden"_s, QStringList{u"colAmount"_s});
    if (value.isValid())
        state.insert(key, value);
    else
        state.remove(key);
    // A rejected state must change nothing: the saved state is the same as before, and every
    // column is still shown.
    const QVariantMap before = grid->columnState(view);
    const QString why = grid->restoreColumnState(view, state);
    // Matches only part of the message. On failure the full message is printed.
    QVERIFY2(why.contains(message), qPrintable(why));
    QCOMPARE(grid->columnState(view), before);
    QCOMPARE(visibleColumns(grid), kColumns);
}

QTEST_MAIN(tst_GridColumns)
#include "tst_gridcolumns.moc"
