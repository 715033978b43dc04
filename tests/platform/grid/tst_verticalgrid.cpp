// The vertical record grid: cell layout, headers, record columns, in-place
// editing through the model, and keyboard and mouse movement between cells.

#include "platform/editors/EditRepository.h"
#include "platform/editors/SpinEdit.h"
#include "platform/editors/TextEditItem.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

using pb::VerticalGrid;
using pb::VerticalGridRow;

namespace {

// An editor kind for the tests: a text editor under settings of our choice.
class TestItem final : public pb::EditRepositoryItem {
    Q_OBJECT
public:
    explicit TestItem(QObject *parent, bool readOnly = false)
        : pb::EditRepositoryItem(parent, u"testItem"_s)
        , m_readOnly(readOnly)
        , m_text(this)
    {
    }
    // createEditor hands the work to the embedded text item, so cells get a plain text editor,
    // while settings such as read-only and immediate post come from this item.
    pb::InplaceEditor *createEditor(QWidget *parent) const override { return m_text.createEditor(parent); }
    // Returns the flag given to the constructor; passing true makes a cell that neither editCell,
    // a click nor Tab may open.
    bool isReadOnly() const override { return m_readOnly; }

private:
    bool m_readOnly;
    // Declared after m_readOnly, matching the order of the initializer list; it is parented to
    // this item through the constructor.
    pb::TextEditItem m_text;
};

// A check box editor: shows whether a press reaches the editor that it opened.
class CheckEditor final : public pb::InplaceEditor {
    Q_OBJECT
public:
    // The zero margins put the check box at the cell's left edge, which is why
    // clickOpensEditorAndHandsOnThePress clicks 8 pixels in from the cell's left.
    explicit CheckEditor(QWidget *parent)
        : pb::InplaceEditor(parent)
        , box(new QCheckBox(this))
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(box);
        // Forwards a user toggle as a value change, so immediate post can write the new state at
        // once.
        connect(box, &QCheckBox::toggled, this, &pb::InplaceEditor::editValueChanged);
    }
    // Checked is encoded as "1" and unchecked as "0"; these are the strings written to the table,
    // e.g. "1" after the click test ticks the box.
    QString editValue() const override { return box->isChecked() ? u"1"_s : u"0"_s; }
    void setEditValue(const QString &value) override
    {
        // Blocks toggled while the grid loads a value, so loading is not reported as an edit;
        // without it every opened editor would emit editValueChanged.
        const QSignalBlocker blocker(box);
        // Any string other than "1", such as the fixture's "0" or an empty value, leaves the box
        // unchecked.
        box->setChecked(value == u"1"_s);
    }
    // Public so tests can read the box's state directly.
    QCheckBox *box;
};

class CheckItem final : public pb::EditRepositoryItem {
    Q_OBJECT
public:
    explicit CheckItem(QObject *parent)
        : pb::EditRepositoryItem(parent, u"checkItem"_s)
    {
    }
    // Each call makes a new check editor owned by the given parent widget.
    pb::InplaceEditor *createEditor(QWidget *parent) const override { return new CheckEditor(parent); }
};

// A grid over a table, in a window of its own. The grid's viewport is two
// pixels narrower than the grid (its border).
struct GridFixture {
    GridFixture(const QStringList &fields, const QList<QStringList> &rows, QSize gridSize = {302, 202})
    {
        // The host is 100 pixels wider than the grid to hold the outside line edit: for the
        // default 302-wide grid it sits at x 306 to 395, inside the 402-wide host.
        host.resize(gridSize.width() + 100, gridSize.height());
        for (const QString &field : fields)
            table.addField(u"md"_s + field, field);
        table.setStoredRows(rows);
        // The table is filled and opened before the grid or data source is attached, so the grid
        // starts on an open table with all records.
        table.open();
        grid = new VerticalGrid(&host);
        grid->setObjectName(u"grid"_s);
        grid->setGeometry(QRect(QPoint(0, 0), gridSize));
        // With the default 302-wide grid and its two-pixel border, this leaves a value area of 300
        // - 70 = 230 pixels.
        grid->setHeaderWidth(70);
        grid->setDataSource(&source);
        // A focus target outside the grid: moving focus here commits an edit, Tab past the last
        // stop lands here, and destroyedWhileEditing types into it.
        outside = new QLineEdit(&host);
        outside->setGeometry(gridSize.width() + 4, 4, 90, 20);
        host.show();
    }
    // Tests check the result with QVERIFY, since focus checks such as hasFocus only succeed once
    // the window is active.
    bool activate()
    {
        host.activateWindow();
        return QTest::qWaitForWindowActive(&host);
    }
    // Reads the table directly, not through the grid, so tests see what was actually written.
    QString value(int record, const QString &field) const { return table.value(record, field); }

    QWidget host;
    // Declared before source and tester because their initializers take its address, and members
    // are built in declaration order.
    pb::MemTable table;
    pb::DataSource source{nullptr, &table};
    // Checks the model's consistency throughout each test and reports any breach as a QtTest
    // failure.
    QAbstractItemModelTester tester{&table, QAbstractItemModelTester::FailureReportingMode::QtTest};
    // Owned by host as its parent; the pointer is only a handle.
    VerticalGrid *grid = nullptr;
    QLineEdit *outside = nullptr;
};

// Four fields, and tests index it with the cell number, so a row built from it has at most four
// cells.
const QStringList kFields = {u"A"_s, u"B"_s, u"C"_s, u"D"_s};

// Returns null for a null editor or an editor without a line edit, such as CheckEditor; the click
// test uses this to tell which kind of editor opened.
QLineEdit *lineEditOf(pb::InplaceEditor *editor)
{
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}

using Spans = QList<QPair<int, int>>; // left and right of a cell, relative to its area; (0, 0): not shown

// Measures each cell against the left of its area, header or values; e.g. a cell spanning x 141 to
// 240 in an area starting at x 70 gives (71, 171).
Spans spansOf(const VerticalGrid *grid, const VerticalGridRow *row, bool header)
{
    const QRect area = header ? grid->headerRect(row) : grid->valueAreaRect(row);
    Spans spans;
    for (int i = 0; i < row->cellCount(); ++i) {
        const QRect r = header ? grid->headerCellRect(row, i) : grid->cellRect(row, i);
        // QRect::right is inclusive, so one is added to make the second number exclusive; the
        // pair's difference is then the cell's width.
        spans << (r.isEmpty() ? qMakePair(0, 0) : qMakePair(r.left() - area.left(), r.right() + 1 - area.left()));
    }
    return spans;
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data supplies the data rows for the
// slot of the same name.
class tst_VerticalGrid : public LeftoverCheckedTest {
    Q_OBJECT

private Q_SLOTS:
    void cellLayout_data();
    void cellLayout();
    void textSeparator();
    void widthChangeLaysOutAgain();
    void headerCaptions_data();
    void headerCaptions();
    void hiddenRows();
    void singleAndMultiRecord();
    void editingWritesThroughModel_data();
    void editingWritesThroughModel();
    void immediatePostWritesBeforeChangeEvent_data();
    void immediatePostWritesBeforeChangeEvent();
    void tabWalksTabStops();
    void tabSelectsTheTextItOpens();
    void readOnlyCellsNeverEdit();
    void keyboardWithoutEditor();
    void clickOpensEditorAndHandsOnThePress();
    void clickSelectsRecord();
    void clicksAreReported();
    void doubleClickOnTheEditorItOpened();
    void tableChangesCloseEditor();
    void scrollBarsFollowSize();
    void destroyedWhileEditing();
};

// The value area is 300 - 70 = 230 wide; a divider takes one pixel; a cell is
// at least 24 wide.
void tst_VerticalGrid::cellLayout_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<Spans>("expected");
    QTest::addColumn<Spans>("header"); // inside the 70-wide header
    // The marker spansOf produces for a cell with an empty rectangle.
    const QPair<int, int> hidden{0, 0};
    // A lone 50-wide cell stretches to fill all 230 value pixels and the whole 70-wide header.
    QTest::newRow("one cell runs to the edge") << QList<int>{50} << Spans{{0, 230}} << Spans{{0, 70}};
    QTest::newRow("last cell runs to the edge")
        << QList<int>{70, 50} << Spans{{0, 70}, {71, 230}} << Spans{{0, 70}, hidden};
    // 70 plus a one-pixel divider puts the second cell at 71 to 171, another divider puts the
    // third at 172, and as the last it stretches to 230.
    QTest::newRow("room left for the third")
        << QList<int>{70, 100, 50} << Spans{{0, 70}, {71, 171}, {172, 230}} << Spans{{0, 70}, hidden, hidden};
    // The second cell would end at 371, so it is cut at 230 and the third, starting past the edge,
    // is not shown.
    QTest::newRow("middle cell cut, later hidden")
        << QList<int>{70, 300, 50} << Spans{{0, 70}, {71, 230}, hidden} << Spans{{0, 70}, hidden, hidden};
    QTest::newRow("first cell reaches the edge")
        << QList<int>{230, 50} << Spans{{0, 230}, hidden} << Spans{{0, 70}, hidden};
    // An overlong first cell is cut at the edge and all later cells are hidden.
    QTest::newRow("first cell passes the edge")
        << QList<int>{400, 50, 50} << Spans{{0, 230}, hidden, hidden} << Spans{{0, 70}, hidden, hidden};
    // At 229 the divider takes the last pixel, leaving nothing for the second cell; the first is
    // not stretched to close that pixel.
    QTest::newRow("separator reaches the edge")
        << QList<int>{229, 50} << Spans{{0, 229}, hidden} << Spans{{0, 70}, hidden};
    // The 10 is raised to the 24-pixel minimum; the header cells follow the same widths until the
    // header's edge, so the second header cell runs from 25 to 70.
    QTest::newRow("minimum width") << QList<int>{10, 50} << Spans{{0, 24}, {25, 230}} << Spans{{0, 24}, {25, 70}};
    // 30 + 1 + 39 = 70, so the second cell ends exactly at the header's edge: the third still
    // shows among the values but has no header cell.
    QTest::newRow("header edge reached by the second")
        << QList<int>{30, 39, 50} << Spans{{0, 30}, {31, 70}, {71, 230}} << Spans{{0, 30}, {31, 70}, hidden};
}

void tst_VerticalGrid::cellLayout()
{
    QFETCH(QList<int>, widths);
    QFETCH(Spans, expected);
    QFETCH(Spans, header);
    GridFixture f(kFields, {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}});
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erRow"_s);
    // Each cell gets a null item and the field at its own position.
    for (int i = 0; i < widths.size(); ++i)
        row->addCell(nullptr, kFields.at(i), widths.at(i));
    // Checks the 230-pixel area first, since all expected spans assume it.
    QCOMPARE(f.grid->valueAreaRect(row).width(), 230);
    QCOMPARE(spansOf(f.grid, row, false), expected);
    QCOMPARE(spansOf(f.grid, row, true), header);
}

void tst_VerticalGrid::textSeparator()
{
    GridFixture f(kFields, {{u"10"_s, u"100"_s}});
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erAmount"_s);
    row->addCell(nullptr, u"A"_s, 70);
    row->addCell(nullptr, u"B"_s, 50);
    // Gap with the plain one-pixel divider, measured before the separator is set: e.g. 141 - 139 -
    // 1 = 1 for cells at 70 to 139 and 141 onward.
    const int dividerGap = f.grid->cellRect(row, 1).left() - f.grid->cellRect(row, 0).right() - 1;
    row->setSeparator(u"<="_s);
    const QRect first = f.grid->cellRect(row, 0);
    const QRect second = f.grid->cellRect(row, 1);
    const int gap = second.left() - first.right() - 1;
    QCOMPARE(first.width(), 70);
    // The text separator needs more room than the plain divider, and at least the width of its
    // text.
    QVERIFY(gap > dividerGap);
    QVERIFY(gap >= f.grid->fontMetrics().horizontalAdvance(u"<="_s));
    QCOMPARE(second.right(), f.grid->valueAreaRect(row).right()); // still runs to the edge
    // The separator changes only spacing, not the values shown.
    QCOMPARE(f.grid->cellDisplayText(row, 1), u"100"_s);
}

void tst_VerticalGrid::widthChangeLaysOutAgain()
{
    GridFixture f(kFields, {{u"id"_s, u"name"_s, u"type"_s}});
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erStock"_s);
    row->addCell(nullptr, u"A"_s, 70);
    row->addCell(nullptr, u"B"_s, 300);
    row->addCell(nullptr, u"C"_s, 50);
    // Cell B is cut at the edge (70 + 1 + 300 > 230), so C starts off the area and is hidden.
    QVERIFY(f.grid->cellRect(row, 2).isEmpty());
    row->cell(1)->setWidth(100);
    QCOMPARE(f.grid->cellRect(row, 1).width(), 100);
    // Shrinking B to 100 makes room, so C now shows, at 172 to 230.
    QVERIFY(!f.grid->cellRect(row, 2).isEmpty());
    QCOMPARE(f.grid->cellDisplayText(row, 2), u"type"_s);
    // An editor open on the cell that disappears closes, keeping what was typed.
    QVERIFY(f.activate());
    QVERIFY(f.grid->editCell(row, 2));
    QTest::keyClicks(lineEditOf(f.grid->activeEditor()), u"xyz"_s);
    // Widening B again pushes C off; the open editor closes and its text is still written to the
    // record.
    row->cell(1)->setWidth(300);
    QVERIFY(!f.grid->activeEditor());
    QCOMPARE(f.value(0, u"C"_s), u"xyz"_s);
}

void tst_VerticalGrid::headerCaptions_data()
{
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("shown");
    // An empty caption falls back to the field name.
    QTest::newRow("field names") << QList<int>{50} << QStringList{QString()} << u"A"_s;
    QTest::newRow("caption wins") << QList<int>{50} << QStringList{u"Price"_s} << u"Price"_s;
    // A 70-wide first cell fills the header, so only its text is shown.
    QTest::newRow("first cell fills the header")
        << QList<int>{70, 50} << QStringList{u"StockCode"_s, QString()} << u"StockCode"_s;
    QTest::newRow("narrow first cell leaves room")
        << QList<int>{30, 50} << QStringList{QString(), u"Max"_s} << u"A|Max"_s;
}

void tst_VerticalGrid::headerCaptions()
{
    QFETCH(QList<int>, widths);
    QFETCH(QStringList, captions);
    QFETCH(QString, shown);
    // No records are needed: header texts come from the cells, not from data.
    GridFixture f(kFields, {});
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erRow"_s);
    for (int i = 0; i < widths.size(); ++i)
        row->addCell(nullptr, kFields.at(i), widths.at(i))->setCaption(captions.at(i));
    QCOMPARE(f.grid->headerTexts(), QStringList{shown});
    // The last header cell shown runs to the header's edge.
    int last = row->cellCount() - 1;
    // Walks back from the last cell to the last one with a header rectangle; the data rows always
    // show at least the first cell.
    while (f.grid->headerCellRect(row, last).isEmpty())
        --last;
    // 69 is the last pixel of the 70-wide header, as QRect::right is inclusive.
    QCOMPARE(f.grid->headerCellRect(row, last).right(), 69);
    QCOMPARE(row->cell(0)->headerText(), captions.at(0).isEmpty() ? u"A"_s : captions.at(0));
}

void tst_VerticalGrid::hiddenRows()
{
    GridFixture f(kFields, {{u"a"_s, u"b"_s}});
    // A row on the table's record id field shows "1" for the only record here.
    VerticalGridRow *recId = f.grid->addEditorRow(u"erRecId"_s, pb::MemTable::RecIdField);
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    VerticalGridRow *b = f.grid->addEditorRow(u"erB"_s, u"B"_s);
    QCOMPARE(f.grid->headerTexts(), (QStringList{u"RecId"_s, u"A"_s, u"B"_s}));
    QCOMPARE(f.grid->cellDisplayText(recId, 0), u"1"_s);
    recId->setVisible(false);
    QCOMPARE(f.grid->headerTexts(), (QStringList{u"A"_s, u"B"_s}));
    QVERIFY(f.grid->cellRect(recId, 0).isEmpty());
    QVERIFY(f.grid->headerRect(recId).isEmpty());
    // With the first row hidden, the others close up: A moves to the top and B to one row height
    // below.
    QCOMPARE(f.grid->headerRect(a).top(), 0); // the rows below move up
    QCOMPARE(f.grid->headerRect(b).top(), f.grid->rowHeight());
    // Hidden rows still count as rows, so lookup by name finds B, and rows are QObjects a search
    // by object name reaches from the host.
    QCOMPARE(f.grid->row(u"erB"_s), b);
    QCOMPARE(f.host.findChild<VerticalGridRow *>(u"erA"_s), a);
}

void tst_VerticalGrid::singleAndMultiRecord()
{
    // Four records as columns 40 wide beside a 60-wide header.
    GridFixture f({u"1"_s, u"2"_s},
                  {{u"fda"_s, u"123"_s}, {u"213"_s, u"3424"_s}, {u"42"_s, u"123"_s}, {u"dt4"_s, u"dfa"_s}});
    // The record id row is hidden at once, so rows "1" and "2" are the only ones shown.
    f.grid->addEditorRow(u"recId"_s, pb::MemTable::RecIdField)->setVisible(false);
    VerticalGridRow *one = f.grid->addEditorRow(u"row1"_s, u"1"_s);
    VerticalGridRow *two = f.grid->addEditorRow(u"row2"_s, u"2"_s);
    f.grid->setHeaderWidth(60);
    f.grid->setValueWidth(40);
    // Single record is the starting style: one record, whose value area stretches from 60 to the
    // right edge, 240 wide.
    QCOMPARE(f.grid->layoutStyle(), VerticalGrid::LayoutStyle::SingleRecord);
    QCOMPARE(f.grid->shownRecords(), QList<int>{0});
    QCOMPARE(f.grid->valueAreaRect(one), QRect(60, 0, 240, f.grid->rowHeight())); // to the right edge
    // No second record slot exists in this style.
    QVERIFY(f.grid->valueAreaRect(one, 1).isEmpty());
    f.table.setCurrentRow(2);
    // The single record shown follows the table's current row, here record 2 with "42".
    QCOMPARE(f.grid->cellDisplayText(one, 0), u"42"_s);

    f.grid->setLayoutStyle(VerticalGrid::LayoutStyle::MultiRecord);
    QCOMPARE(f.grid->shownRecords(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(f.grid->headerTexts(), (QStringList{u"1"_s, u"2"_s}));
    const QStringList expected = {u"fda"_s, u"123"_s, u"213"_s, u"3424"_s, u"42"_s, u"123"_s, u"dt4"_s, u"dfa"_s};
    QStringList shown;
    for (int record = 0; record < 4; ++record) {
        // Records are laid side by side from the header: record 3 of row two starts at 60 + 40 * 3
        // = 180, one row height down because the id row is hidden.
        QCOMPARE(f.grid->valueAreaRect(two, record),
                 QRect(60 + 40 * record, f.grid->rowHeight(), 40, f.grid->rowHeight()));
        QCOMPARE(f.grid->cellRect(one, 0, record).width(), 40);
        shown << f.grid->cellDisplayText(one, 0, record) << f.grid->cellDisplayText(two, 0, record);
    }
    QCOMPARE(shown, expected);
    // Only four records exist, so a fifth slot is empty.
    QVERIFY(f.grid->valueAreaRect(one, 4).isEmpty());
    // Values follow the model.
    f.table.setValue(3, u"2"_s, u"new"_s);
    QCOMPARE(f.grid->cellDisplayText(two, 0, 3), u"new"_s);
}

void tst_VerticalGrid::editingWritesThroughModel_data()
{
    // Zero stands for closing by moving focus to the outside line edit instead of a key.
    QTest::addColumn<int>("closeKey"); // 0: focus moves out of the grid
    QTest::addColumn<QString>("stored");
    QTest::newRow("enter commits") << int(Qt::Key_Return) << u"typed"_s;
    QTest::newRow("tab commits") << int(Qt::Key_Tab) << u"typed"_s;
    QTest::newRow("focus loss commits") << 0 << u"typed"_s;
    QTest::newRow("escape discards") << int(Qt::Key_Escape) << u"old"_s;
}

void tst_VerticalGrid::editingWritesThroughModel()
{
    QFETCH(int, closeKey);
    QFETCH(QString, stored);
    GridFixture f(kFields, {{u"old"_s, u"b"_s}});
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    f.grid->addEditorRow(u"erB"_s, u"B"_s);
    QVERIFY(f.activate());
    // Counts writes to the table; the plain editor must write only when it closes.
    QSignalSpy changes(&f.table, &QAbstractItemModel::dataChanged);

    QVERIFY(f.grid->editCell(a, 0));
    QLineEdit *edit = lineEditOf(f.grid->activeEditor());
    QVERIFY(edit);
    QCOMPARE(edit->text(), u"old"_s);
    QVERIFY(f.grid->activeEditor()->geometry().intersects(f.grid->cellRect(a, 0)));
    // Focus reaches the editor through events, so the check retries until it has.
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClicks(edit, u"typed"_s);     // replaces the selected text
    QCOMPARE(f.value(0, u"A"_s), u"old"_s); // the plain editor writes on closing only
    QCOMPARE(changes.size(), 0);

    if (closeKey)
        QTest::keyClick(edit, Qt::Key(closeKey));
    else
        f.outside->setFocus();
    QCOMPARE(f.value(0, u"A"_s), stored);
    // One dataChanged per commit, none when Escape throws the text away.
    QCOMPARE(changes.size(), stored == u"old"_s ? 0 : 1);
    // Tab commits and then opens the next row's cell, which shows B's value "b".
    if (closeKey == Qt::Key_Tab) {
        QVERIFY(f.grid->activeEditor()); // the next row's cell is being edited
        QCOMPARE(lineEditOf(f.grid->activeEditor())->text(), u"b"_s);
    } else {
        QVERIFY(!f.grid->activeEditor());
    }
    // Return and Escape give focus back to the grid, while focus loss leaves it on the outside
    // widget.
    if (closeKey == Qt::Key_Return || closeKey == Qt::Key_Escape)
        QVERIFY(f.grid->hasFocus());
    if (!closeKey)
        QVERIFY(f.outside->hasFocus());
}

void tst_VerticalGrid::immediatePostWritesBeforeChangeEvent_data()
{
    QTest::addColumn<bool>("immediate");
    QTest::addColumn<QString>("seenByHandler");
    // With immediate post the new value is already in the table when the change signal arrives.
    QTest::newRow("posts at once") << true << u"x"_s;
    // Without it the handler still sees the old value, which is written only when the editor
    // closes.
    QTest::newRow("posts on closing") << false << u"old"_s;
}

void tst_VerticalGrid::immediatePostWritesBeforeChangeEvent()
{
    QFETCH(bool, immediate);
    QFETCH(QString, seenByHandler);
    GridFixture f(kFields, {{u"old"_s}});
    auto *item = new TestItem(&f.host);
    item->setImmediatePost(immediate);
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s, item);
    QStringList seen;
    QObject *sender = nullptr;
    // The lambda records the table value at the moment of the signal and the editor passed with
    // it; the host as context ends the connection with the fixture.
    connect(item, &pb::EditRepositoryItem::editValueChanged, &f.host, [&](QObject *editor) {
        seen << f.value(0, u"A"_s);
        sender = editor;
    });
    QVERIFY(f.activate());
    QVERIFY(f.grid->editCell(a, 0));
    QTest::keyClick(lineEditOf(f.grid->activeEditor()), Qt::Key_X);
    QCOMPARE(seen, QStringList{seenByHandler});
    QCOMPARE(sender, f.grid->activeEditor());
    // Commits in both cases, so afterwards the table holds "x" either way.
    f.grid->closeEditor(true);
    QCOMPARE(f.value(0, u"A"_s), u"x"_s);
    // Closing writes but emits no further change signal, so the handler ran just once.
    QCOMPARE(seen.size(), 1); // closing is no change
}

void tst_VerticalGrid::tabWalksTabStops()
{
    // Row 1: A, a read-only B, C without tab stop, D. Row 2: E, F cut at the
    // edge, G not shown. Row 3: H.
    GridFixture f({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s}, {{}});
    // A read-only item; its cell B is skipped by Tab.
    auto *label = new TestItem(&f.host, true);
    VerticalGridRow *r1 = f.grid->addMultiEditorRow(u"r1"_s);
    r1->addCell(nullptr, u"A"_s, 70);
    r1->addCell(label, u"B"_s, 50);
    r1->addCell(nullptr, u"C"_s, 50)->setTabStop(false);
    r1->addCell(nullptr, u"D"_s, 50);
    VerticalGridRow *r2 = f.grid->addMultiEditorRow(u"r2"_s);
    r2->addCell(nullptr, u"E"_s, 70);
    // 70 + 1 + 300 cuts F at the edge, leaving G hidden, so Tab skips G.
    r2->addCell(nullptr, u"F"_s, 300);
    r2->addCell(nullptr, u"G"_s, 50);
    VerticalGridRow *r3 = f.grid->addEditorRow(u"r3"_s, u"H"_s);
    QVERIFY(f.activate());

    // Field of the cell being edited, or an empty string when no editor is open or no row has
    // focus.
    auto editedField = [&f]() -> QString {
        const auto *row = f.grid->focusedRow();
        return f.grid->activeEditor() && row ? row->cell(f.grid->focusedCellIndex())->fieldName() : QString();
    };
    QVERIFY(f.grid->editCell(r1, 0));
    QStringList forward{editedField()};
    for (int i = 0; i < 4; ++i) {
        // Keys go to the widget with focus, which is the editor's inner widget while editing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << editedField();
    }
    // From A, Tab skips read-only B, C without tab stop, and hidden G.
    QCOMPARE(forward, (QStringList{u"A"_s, u"D"_s, u"E"_s, u"F"_s, u"H"_s}));
    QCOMPARE(f.grid->focusedRow(), r3);
    // Backtab crosses rows backwards too, from H back to F.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(editedField(), u"F"_s);
    QCOMPARE(f.grid->focusedRow(), r2);
    // Past the last stop the focus leaves the grid, committing the edit.
    QVERIFY(f.grid->editCell(r3, 0));
    QTest::keyClicks(QApplication::focusWidget(), u"h"_s);
    // Tab from the last stop leaves the grid; the edit is committed on the way out.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(!f.grid->activeEditor());
    QVERIFY(!f.grid->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(f.value(0, u"H"_s), u"h"_s);
}

void tst_VerticalGrid::tabSelectsTheTextItOpens()
{
    // Tab into a field selects its text, so that typing replaces it, as in
    // any Qt field; the plain text editor selects its text by itself.
    GridFixture f(kFields, {{u"name"_s, u"10"_s, u"20"_s}});
    // One spin item serves both rows B and C, each getting its own editor.
    auto *spin = new pb::SpinEditItem(&f.host, u"edtSpin"_s);
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    f.grid->addEditorRow(u"erB"_s, u"B"_s, spin);
    f.grid->addEditorRow(u"erC"_s, u"C"_s, spin);
    QVERIFY(f.activate());
    QVERIFY(f.grid->editCell(a, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto *editor = qobject_cast<pb::SpinEdit *>(f.grid->activeEditor());
    QVERIFY(editor);
    // The spin box's text lives in an inner QLineEdit; its selection shows Tab selected the whole
    // value.
    QCOMPARE(editor->spinBox()->findChild<QLineEdit *>()->selectedText(), u"10"_s);
    // Typing replaces the selected "10" with "7".
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    // Tab commits 7 to B and opens C with its "20" selected.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(f.value(0, u"B"_s), u"7"_s);
    editor = qobject_cast<pb::SpinEdit *>(f.grid->activeEditor());
    QVERIFY(editor);
    QCOMPARE(editor->spinBox()->findChild<QLineEdit *>()->selectedText(), u"20"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    editor = qobject_cast<pb::SpinEdit *>(f.grid->activeEditor());
    QVERIFY(editor);
    // Going back shows the committed 7 selected, read from the table again.
    QCOMPARE(editor->spinBox()->findChild<QLineEdit *>()->selectedText(), u"7"_s);
}

void tst_VerticalGrid::readOnlyCellsNeverEdit()
{
    GridFixture f(kFields, {{u"a"_s, u"name"_s}});
    // Read-only item for cell B; cell A keeps the default.
    auto *label = new TestItem(&f.host, true);
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erRow"_s);
    row->addCell(nullptr, u"A"_s, 70);
    row->addCell(label, u"B"_s, 50);
    QVERIFY(f.activate());
    // editCell refuses a read-only cell and reports it by returning false.
    QVERIFY(!f.grid->editCell(row, 1));
    QVERIFY(!f.grid->activeEditor());
    // A click on the read-only cell does not open an editor either, yet the value stays shown.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->cellRect(row, 1).center());
    QVERIFY(!f.grid->activeEditor());
    QCOMPARE(f.grid->cellDisplayText(row, 1), u"name"_s);
}

void tst_VerticalGrid::keyboardWithoutEditor()
{
    GridFixture f(kFields, {{u"a"_s, u"b"_s, u"c"_s}});
    // A hidden first row, so the test shows focus starting on the first shown row instead.
    f.grid->addEditorRow(u"hidden"_s, pb::MemTable::RecIdField)->setVisible(false);
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    VerticalGridRow *b = f.grid->addEditorRow(u"erB"_s, u"B"_s);
    VerticalGridRow *c = f.grid->addEditorRow(u"erC"_s, u"C"_s);
    QVERIFY(f.activate());
    f.grid->setFocus();
    QTRY_VERIFY(f.grid->hasFocus());
    QCOMPARE(f.grid->focusedRow(), a); // the first shown row
    QTest::keyClick(f.grid, Qt::Key_Down);
    QTest::keyClick(f.grid, Qt::Key_Down);
    QCOMPARE(f.grid->focusedRow(), c);
    // Down on the last row leaves focus where it is, so the Up that follows reaches B.
    QTest::keyClick(f.grid, Qt::Key_Down); // stays on the last row
    QTest::keyClick(f.grid, Qt::Key_Up);
    QCOMPARE(f.grid->focusedRow(), b);
    QVERIFY(!f.grid->activeEditor());
    // Typing starts editing with the typed text.
    QTest::keyClick(f.grid, Qt::Key_Z);
    QVERIFY(f.grid->activeEditor());
    QCOMPARE(f.grid->activeEditor()->editValue(), u"z"_s);
    // Arrows belong to the open editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(f.grid->focusedRow(), b);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!f.grid->activeEditor());
    // Escape left the stored value as it was.
    QCOMPARE(f.value(0, u"B"_s), u"b"_s);
    // F2 opens the editor without typing.
    QTest::keyClick(f.grid, Qt::Key_F2);
    QVERIFY(f.grid->activeEditor());
}

void tst_VerticalGrid::clickOpensEditorAndHandsOnThePress()
{
    GridFixture f(kFields, {{u"0"_s, u"text"_s}});
    auto *check = new CheckItem(&f.host);
    // Immediate post makes the click's toggle reach the table without closing the editor.
    check->setImmediatePost(true);
    VerticalGridRow *flag = f.grid->addEditorRow(u"erFlag"_s, u"A"_s, check);
    VerticalGridRow *text = f.grid->addEditorRow(u"erText"_s, u"B"_s);
    QVERIFY(f.activate());
    // A click on the idle check box ticks it at once.
    const QRect cell = f.grid->cellRect(flag, 0);
    // 8 pixels from the cell's left lands on the check box, as the editor has no margins.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    auto *editor = qobject_cast<CheckEditor *>(f.grid->activeEditor());
    QVERIFY(editor);
    // The same press that opened the editor was passed on to the box and ticked it.
    QVERIFY(editor->box->isChecked());
    QCOMPARE(f.value(0, u"A"_s), u"1"_s);
    // A click on another cell commits and edits that one.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->cellRect(text, 0).center());
    QVERIFY(lineEditOf(f.grid->activeEditor()));
    QCOMPARE(f.grid->focusedRow(), text);
    // A click on a header closes the editor.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->headerRect(flag).center());
    QVERIFY(!f.grid->activeEditor());
}

void tst_VerticalGrid::clickSelectsRecord()
{
    GridFixture f(kFields, {{u"r0"_s}, {u"r1"_s}, {u"r2"_s}});
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    // Multi record style with 70-wide records puts all three records side by side.
    f.grid->setLayoutStyle(VerticalGrid::LayoutStyle::MultiRecord);
    f.grid->setValueWidth(70);
    QVERIFY(f.activate());
    // Record 2's cell, clicked.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->cellRect(a, 0, 2).center());
    // A click in a record's column makes it the table's current row.
    QCOMPARE(f.table.currentRow(), 2);
    QVERIFY(f.grid->activeEditor());
    // The click went on to the text box: the cursor stands after the text.
    QTest::keyClicks(QApplication::focusWidget(), u"+"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(f.value(2, u"A"_s), u"r2+"_s);
    // Record 0 is untouched.
    QCOMPARE(f.value(0, u"A"_s), u"r0"_s);
    // Moving the cursor elsewhere commits into the record that was edited.
    QVERIFY(f.grid->editCell(a, 0));
    QTest::keyClicks(QApplication::focusWidget(), u"again"_s);
    // Moving the current row closes the editor and writes to record 2, the record that was being
    // edited, not to the new current row.
    f.table.setCurrentRow(0);
    QVERIFY(!f.grid->activeEditor());
    QCOMPARE(f.value(2, u"A"_s), u"again"_s);
    QCOMPARE(f.value(0, u"A"_s), u"r0"_s);
}

void tst_VerticalGrid::clicksAreReported()
{
    // Record 1's second cell, clicked and double-clicked; a header, a right
    // click and the area below the rows report nothing.
    GridFixture f(kFields, {{u"a0"_s, u"b0"_s}, {u"a1"_s, u"b1"_s}});
    f.grid->setLayoutStyle(VerticalGrid::LayoutStyle::MultiRecord);
    // Two 50-wide cells fill each 100-wide record exactly.
    f.grid->setValueWidth(100);
    VerticalGridRow *row = f.grid->addMultiEditorRow(u"erAB"_s);
    row->addCell(nullptr, u"A"_s, 50);
    row->addCell(nullptr, u"B"_s, 50);
    QVERIFY(f.activate());
    QSignalSpy clicks(f.grid, &VerticalGrid::cellClicked);
    QSignalSpy doubleClicks(f.grid, &VerticalGrid::cellDoubleClicked);
    const QPoint cell = f.grid->cellRect(row, 1, 1).center();
    // Expected signal arguments: the row, cell index 1 and record 1.
    const QList<QVariant> expected{QVariant::fromValue(row), 1, 1};

    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first(), expected);
    QCOMPARE(doubleClicks.size(), 0);
    // Discards the editor the click opened, so the next press hits an idle cell again.
    f.grid->closeEditor(false);

    clicks.clear();
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks.first(), expected);
    // The presses of a double click emit cellClicked too, so the list is only checked for being
    // non-empty.
    QVERIFY(!clicks.isEmpty()); // each press of it is a click too
    f.grid->closeEditor(false);

    clicks.clear();
    doubleClicks.clear();
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->headerRect(row).center());
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->headerRect(row).center());
    QTest::mouseClick(f.grid->viewport(), Qt::RightButton, {}, cell);
    // Two pixels above the viewport's bottom is below the single row, an area with no cell.
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, {}, QPoint(cell.x(), f.grid->viewport()->height() - 2));
    QCOMPARE(clicks.size(), 0);
    QCOMPARE(doubleClicks.size(), 0);
}

void tst_VerticalGrid::doubleClickOnTheEditorItOpened()
{
    // Through the window system, as a mouse gives them: the first click
    // opens the editor and the grid hands that press on to it; the second
    // must still make a double click, for the grid and for the editor.
    GridFixture f(kFields, {{u"one two"_s}});
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    QVERIFY(f.activate());
    QSignalSpy doubleClicks(f.grid, &VerticalGrid::cellDoubleClicked);
    // The press point, 8 pixels inside the cell, mapped from viewport to window coordinates, since
    // the events go to the window.
    const QPoint inWindow = f.grid->viewport()->mapTo(&f.host, f.grid->cellRect(a, 0).topLeft() + QPoint(8, 8));
    // Sent to the window handle, so the events go through the window system as a real mouse's
    // would.
    QTest::mouseDClick(f.host.windowHandle(), Qt::LeftButton, {}, inWindow);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks.first().at(0).value<VerticalGridRow *>(), a);
    QLineEdit *edit = lineEditOf(f.grid->activeEditor());
    QVERIFY(edit);
    // The editor got the double click as well and selected the first word.
    QCOMPARE(edit->selectedText(), u"one"_s); // the editor's own double click selects a word
}

void tst_VerticalGrid::tableChangesCloseEditor()
{
    GridFixture f(kFields, {{u"a"_s}});
    VerticalGridRow *a = f.grid->addEditorRow(u"erA"_s, u"A"_s);
    QVERIFY(f.activate());
    QVERIFY(f.grid->editCell(a, 0));
    QTest::keyClicks(QApplication::focusWidget(), u"lost"_s);
    // Closing the table closes the editor and leaves no records to show or edit.
    f.table.close();
    QVERIFY(!f.grid->activeEditor());
    QVERIFY(f.grid->shownRecords().isEmpty());
    QVERIFY(f.grid->cellRect(a, 0).isEmpty());
    // No editor opens on a closed table.
    QVERIFY(!f.grid->editCell(a, 0));
    f.table.open();
    // After reopening, the cell shows the stored "a".
    QCOMPARE(f.grid->cellDisplayText(a, 0), u"a"_s);
}

void tst_VerticalGrid::scrollBarsFollowSize()
{
    // 352 wide leaves 350 for the viewport, the exact width of the 70 header plus four 70-wide
    // records.
    GridFixture f(kFields, {{u"r0"_s}, {u"r1"_s}, {u"r2"_s}, {u"r3"_s}}, {352, 202});
    VerticalGridRow *a = nullptr;
    for (const QString &field : kFields) {
        VerticalGridRow *row = f.grid->addEditorRow(u"er"_s + field, field);
        // Keeps the first row added, the one on field A.
        a = a ? a : row;
    }
    f.grid->setLayoutStyle(VerticalGrid::LayoutStyle::MultiRecord);
    f.grid->setValueWidth(70); // 70 + 4 * 70 = 350: fits exactly
    // (The scroll area shows and hides its bars a moment later.)
    QTRY_VERIFY(!f.grid->horizontalScrollBar()->isVisibleTo(f.grid));
    // Squeezed both ways, then given room again: no bar may stay behind.
    f.grid->resize(200, 40);
    QTRY_VERIFY(f.grid->horizontalScrollBar()->isVisibleTo(f.grid));
    QTRY_VERIFY(f.grid->verticalScrollBar()->isVisibleTo(f.grid));
    // Scrolled by 70, record 1 moves from x 140 to 70, the header's edge.
    f.grid->horizontalScrollBar()->setValue(70);
    QCOMPARE(f.grid->valueAreaRect(a, 1).left(), 70); // record 1 scrolled to the header's edge
    QCOMPARE(f.grid->headerRect(a).left(), 0);        // headers stay
    // Editing a cell out of view scrolls it in.
    QVERIFY(f.grid->editCell(f.grid->rows().last(), 0));
    QVERIFY(f.grid->viewport()->rect().contains(f.grid->cellRect(f.grid->rows().last(), 0)));
    QVERIFY(f.grid->activeEditor()->geometry().intersects(f.grid->cellRect(f.grid->rows().last(), 0)));
    f.grid->closeEditor(false);
    // The border adds two pixels each way, so the viewport is 350 by four row heights.
    const QSize exactFit(2 + 350, 2 + 4 * f.grid->rowHeight()); // both ways, without bars
    f.grid->resize(exactFit);
    QTRY_VERIFY(!f.grid->horizontalScrollBar()->isVisibleTo(f.grid));
    QTRY_VERIFY(!f.grid->verticalScrollBar()->isVisibleTo(f.grid));
    // Record 3 ends at 70 + 4 * 70 - 1 = 349, the viewport's last pixel.
    QCOMPARE(f.grid->valueAreaRect(a, 3).right(), 349);
}

void tst_VerticalGrid::destroyedWhileEditing()
{
    // Made on the heap so the grid can be destroyed while its host lives on.
    auto *f = new GridFixture(kFields, {{u"a"_s}});
    VerticalGridRow *a = f->grid->addEditorRow(u"erA"_s, u"A"_s);
    QVERIFY(f->activate());
    QVERIFY(f->grid->editCell(a, 0));
    // QPointer turns null once the editor is destroyed, so the check needs no access to the
    // deleted grid.
    QPointer<pb::InplaceEditor> editor = f->grid->activeEditor();
    delete f->grid; // the focused editor goes with it
    QVERIFY(!editor);
    // Typing into the other widget shows keyboard input still works after the focused editor was
    // destroyed.
    QTest::keyClicks(f->outside, u"still alive"_s);
    delete f;
}

// Creates the application and runs every test slot; the moc include is needed because Q_OBJECT
// classes are declared in this source file.
QTEST_MAIN(tst_VerticalGrid)
#include "tst_verticalgrid.moc"
