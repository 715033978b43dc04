// The repository items and their editors, driven with keys and clicks as an
// operator would, over a small list table.

#include "testsupport.h"

#include "platform/editors/CheckComboBox.h"
#include "platform/editors/LabelEdit.h"
#include "platform/editors/ListBox.h"
#include "platform/editors/ListView.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/editors/RadioGroup.h"
#include "platform/editors/SpinEdit.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputMethodEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One record of the list table, its three strings going to the Code, Name and Market fields in
// that order (see initTest).
struct ListRow {
    const char16_t *code;
    const char16_t *name;
    const char16_t *market;
};

// Five records with keys a to e in this order, and the tests depend on the order. Down from b
// gives c, Home gives a and End gives e. filterTo counts records from 1 in this order, so {3, 5}
// leaves c and e. With dropDownRows 2, Page Down from a moves two rows and lands on c.
const ListRow kListRows[] = {
    {u"a", u"Alpha", u"1"}, {u"b", u"Beta", u"1"},    {u"c", u"Gamma", u"7"},
    {u"d", u"Delta", u"2"}, {u"e", u"Epsilon", u"7"},
};

// Paints an item's idle look for a value into an image, so tests can tell by comparing pixels
// whether two values draw alike. The default 120x20 size puts a 20 px square at the right end,
// which the button test checks.
QImage paintCell(const pb::EditRepositoryItem &item, const QString &value, QSize size = {120, 20})
{
    // A QImage made from a size and format starts uninitialized. The fill is what lets two paints
    // of the same value come out equal.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    item.paintIdle(&painter, image.rect(), value, QPalette(), false);
    return image;
}

} // namespace

// The list table, its model tester and its data source are built in initTest and released in
// cleanupTest. Each lookup test therefore starts from the same five unfiltered records.
class tst_Editors : public LeftoverCheckedTest {
    Q_OBJECT

private:
    // Owns the records that every lookup list shows. Destroyed last, because the tester and the
    // source both refer to it.
    std::unique_ptr<pb::MemTable> table;
    // Checks the table's model rules on every change, including the filtering and reloading the
    // tests do.
    std::unique_ptr<QAbstractItemModelTester> tableTester;
    // The list source the lookup properties point at; it wraps the table.
    std::unique_ptr<pb::DataSource> source;

    // Name shown, code stored, the code column hidden: like a name lookup.
    pb::LookupComboBoxProperties nameLookup() const
    {
        // Each listColumns entry is field, caption, width, minimum. Code is 0 wide with a 0
        // minimum, so only Name shows. ListFieldIndex 1 picks Name as the text in the edit field,
        // so key c displays as Gamma.
        pb::LookupComboBoxProperties props;
        props.listSource = source.get();
        props.KeyFieldNames = u"Code"_s;
        props.listColumns = {{u"Code"_s, {}, 0, 0}, {u"Name"_s, {}, 100, 0}};
        props.ListFieldIndex = 1;
        props.showHeader = false;
        return props;
    }

    // An in-place editor made by its item, shown as an operator sees it.
    std::unique_ptr<pb::LookupComboBox> openLookup(const pb::LookupComboBoxProperties &props, const QString &key)
    {
        // The editor is made with no parent, so it is a window of its own, which the unique_ptr
        // owns.
        pb::LookupComboBoxItem item(nullptr, u"comTest"_s);
        item.properties() = props;
        std::unique_ptr<pb::LookupComboBox> editor(qobject_cast<pb::LookupComboBox *>(item.createEditor(nullptr)));
        // Setting the key before showing means the editor appears with that key's row text already
        // in place.
        editor->setEditValue(key);
        editor->resize(150, 22);
        editor->show();
        // An empty pointer makes the caller's QVERIFY fail, so no test goes on with an editor that
        // was never exposed.
        if (!QTest::qWaitForWindowExposed(editor.get()))
            return {};
        return editor;
    }

    // An index of row in the first column the drop-down shows.
    static QModelIndex shownIndex(pb::LookupComboBox *editor, int row)
    {
        // Walks the header in visual order, maps each position to its logical column, skips hidden
        // ones and returns the row's index in the first column shown. For nameLookup that is Name,
        // because Code is hidden. With every section hidden it returns an invalid index.
        const QHeaderView *header = editor->popup()->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                return editor->listModel()->index(row, header->logicalIndex(visual));
        return {};
    }

    // Lists the logical columns that are not hidden, in the order they appear. For nameLookup this
    // is just the Name column.
    static QList<int> shownSections(const QHeaderView *header)
    {
        QList<int> sections;
        for (int visual = 0; visual < header->count(); ++visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                sections.append(header->logicalIndex(visual));
        return sections;
    }

    // Filters the table down to the given record numbers, counted from 1. The list is cleared
    // first so an earlier call's numbers do not add up with these. UpdateFilters applies the list.
    // Turning the programmed filter off and calling UpdateFilters again brings every row back.
    void filterTo(const QList<int> &recordNumbers)
    {
        table->setProgrammedFilter(true);
        table->FilterList().Clear();
        for (int number : recordNumbers)
            table->FilterList().Add(number);
        table->UpdateFilters();
    }

    // Each addField names the field object and then the field, and the field name is what
    // KeyFieldNames and listColumns refer to. The rows are stored before open, and the tester is
    // attached once the table is open.
    void initTest() override
    {
        table = std::make_unique<pb::MemTable>();
        table->setObjectName(u"mdList"_s);
        table->addField(u"mdListCode"_s, u"Code"_s);
        table->addField(u"mdListName"_s, u"Name"_s);
        table->addField(u"mdListMarket"_s, u"Market"_s);
        QList<QStringList> rows;
        for (const ListRow &row : kListRows)
            rows.append({QString::fromUtf16(row.code), QString::fromUtf16(row.name), QString::fromUtf16(row.market)});
        table->setStoredRows(rows);
        table->open();
        tableTester = std::make_unique<QAbstractItemModelTester>(table.get());
        source = std::make_unique<pb::DataSource>(nullptr, table.get());
    }

    // Released in reverse order of building, because the source and the tester both refer to the
    // table.
    void cleanupTest() override
    {
        source.reset();
        tableTester.reset();
        table.reset();
    }

private Q_SLOTS:
    // Cases: a key's Name, the key column itself when ListFieldIndex is 0, a key with no record,
    // and a key in the wrong letter case. Matching is case-sensitive, so C finds nothing. The last
    // case is an empty key.
    void lookupShowsTheKeysRow_data()
    {
        QTest::addColumn<int>("listFieldIndex");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::newRow("name of key") << 1 << u"c"_s << u"Gamma"_s;
        QTest::newRow("key column itself") << 0 << u"d"_s << u"d"_s;
        QTest::newRow("key of no row") << 1 << u"x"_s << QString();
        QTest::newRow("key in other letter case") << 1 << u"C"_s << QString();
        QTest::newRow("empty key") << 1 << QString() << QString();
    }

    // Checks that the item's displayText, used for idle cells, and a live editor give the same
    // text. It also checks that the editor keeps its key even when no row matches it.
    void lookupShowsTheKeysRow()
    {
        QFETCH(int, listFieldIndex);
        QFETCH(QString, key);
        QFETCH(QString, shown);
        pb::LookupComboBoxProperties props = nameLookup();
        props.ListFieldIndex = listFieldIndex;
        pb::LookupComboBoxItem item(nullptr, u"comTest"_s);
        item.properties() = props;
        QCOMPARE(item.displayText(key), shown);

        auto editor = openLookup(props, key);
        QVERIFY(editor);
        QCOMPARE(editor->text(), shown);
        QCOMPARE(editor->editValue(), key);
    }

    // how names the steps: click, or key presses joined by spaces, where type sends "ep". row is
    // used only for clicks. emits is 0 wherever the result equals the held key. From the unknown
    // key zz, clicking row 0 picks a.
    void lookupPicksFromTheDropDown_data()
    {
        QTest::addColumn<QString>("heldKey");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<int>("emits");
        QTest::newRow("click another row") << u"b"_s << u"click"_s << 3 << u"d"_s << 1;
        QTest::newRow("click the held row") << u"b"_s << u"click"_s << 1 << u"b"_s << 0;
        QTest::newRow("Enter after Down") << u"b"_s << u"down enter"_s << -1 << u"c"_s << 1;
        QTest::newRow("Enter on the held row") << u"b"_s << u"enter"_s << -1 << u"b"_s << 0;
        QTest::newRow("Escape") << u"b"_s << u"down escape"_s << -1 << u"b"_s << 0;
        QTest::newRow("typing in the open list") << u"b"_s << u"type enter"_s << -1 << u"e"_s << 1;
        QTest::newRow("click from an unknown key") << u"zz"_s << u"click"_s << 0 << u"a"_s << 1;
    }

    // The table's current row is recorded so the test can show that picking from the list never
    // moves the table's cursor.
    void lookupPicksFromTheDropDown()
    {
        QFETCH(QString, heldKey);
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(QString, expectedKey);
        QFETCH(int, emits);
        auto editor = openLookup(nameLookup(), heldKey);
        QVERIFY(editor);
        const int cursorBefore = table->currentRow();
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);

        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QTableView *popup = editor->popup();
        // The drop-down opens on the held key's row.
        const int heldRow = editor->visibleListKeys().indexOf(heldKey);
        // An unknown held key has no row, so the popup has no current index. That case is mapped
        // to -1 to match indexOf.
        QCOMPARE(popup->currentIndex().isValid() ? popup->currentIndex().row() : -1, heldRow);

        // A click goes to the centre of the row's first shown cell. Otherwise the how string
        // decides the keys: type goes first, then Down, then either Escape or Return. For example,
        // "down escape" moves to c and then drops it, so b stays.
        if (how == u"click") {
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                              popup->visualRect(shownIndex(editor.get(), row)).center());
        } else {
            if (how.startsWith(u"type"))
                QTest::keyClicks(popup, u"ep"_s);
            if (how.startsWith(u"down"))
                QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, how.endsWith(u"escape") ? Qt::Key_Escape : Qt::Key_Return);
        }

        // However the list closes, the key, the signal count and the shown text agree, and the
        // table cursor has not moved.
        QVERIFY(!editor->isPopupVisible());
        QCOMPARE(editor->editValue(), expectedKey);
        QCOMPARE(changed.count(), emits);
        QCOMPARE(editor->text(), editor->properties().displayText(expectedKey));
        QCOMPARE(table->currentRow(), cursorBefore);
    }

    // Alt+Down and F4 both open the list. Escape or F4 in the list closes it, and neither changes
    // the value.
    void lookupOpensAndClosesByKeys()
    {
        auto editor = openLookup(nameLookup(), u"a"_s);
        QVERIFY(editor);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Down, Qt::AltModifier);
        QVERIFY(editor->isPopupVisible());
        QTest::keyClick(editor->popup(), Qt::Key_Escape);
        QVERIFY(!editor->isPopupVisible());
        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QTest::keyClick(editor->popup(), Qt::Key_F4);
        QVERIFY(!editor->isPopupVisible());
        QCOMPARE(editor->editValue(), u"a"_s);
    }

    // dropDownRows is set to 2 in the test, so a page is two rows. Page Down from d stops at e,
    // and Page Up from b stops at a. Down from the unknown key zz starts at the first row, a.
    void lookupStepsInTheClosedEditor_data()
    {
        QTest::addColumn<QString>("heldKey");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<int>("emits");
        QTest::newRow("down") << u"b"_s << int(Qt::Key_Down) << u"c"_s << 1;
        QTest::newRow("up") << u"b"_s << int(Qt::Key_Up) << u"a"_s << 1;
        QTest::newRow("up on the first") << u"a"_s << int(Qt::Key_Up) << u"a"_s << 0;
        QTest::newRow("down on the last") << u"e"_s << int(Qt::Key_Down) << u"e"_s << 0;
        QTest::newRow("page down") << u"a"_s << int(Qt::Key_PageDown) << u"c"_s << 1;
        QTest::newRow("page down stops at the last") << u"d"_s << int(Qt::Key_PageDown) << u"e"_s << 1;
        QTest::newRow("page up") << u"e"_s << int(Qt::Key_PageUp) << u"c"_s << 1;
        QTest::newRow("page up stops at the first") << u"b"_s << int(Qt::Key_PageUp) << u"a"_s << 1;
        QTest::newRow("home") << u"d"_s << int(Qt::Key_Home) << u"a"_s << 1;
        QTest::newRow("end") << u"b"_s << int(Qt::Key_End) << u"e"_s << 1;
        QTest::newRow("end on the last") << u"e"_s << int(Qt::Key_End) << u"e"_s << 0;
        QTest::newRow("down from an unknown key") << u"zz"_s << int(Qt::Key_Down) << u"a"_s << 1;
    }

    // Every key goes to the closed editor. The value steps along the list order without opening
    // the list, and stepping at either end emits nothing.
    void lookupStepsInTheClosedEditor()
    {
        QFETCH(QString, heldKey);
        QFETCH(int, key);
        QFETCH(QString, expectedKey);
        QFETCH(int, emits);
        pb::LookupComboBoxProperties props = nameLookup();
        props.dropDownRows = 2;
        auto editor = openLookup(props, heldKey);
        QVERIFY(editor);
        const int cursorBefore = table->currentRow();
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);

        // The data column holds an int, so it is cast back to a key code.
        QTest::keyClick(editor->focusProxy(), Qt::Key(key));

        QVERIFY(!editor->isPopupVisible());
        QCOMPARE(editor->editValue(), expectedKey);
        QCOMPARE(changed.count(), emits);
        QCOMPARE(editor->text(), props.displayText(expectedKey));
        QCOMPARE(table->currentRow(), cursorBefore);
    }

    // Typing matches the start of a Name without regard to letter case, so DE picks Delta (d).
    // Typing "ga" while c is held keeps c and emits nothing. Text that matches nothing leaves the
    // value as it was, including an empty one.
    void lookupTypingPicksAMatchingItem_data()
    {
        QTest::addColumn<QString>("heldKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expectedKey");
        QTest::addColumn<int>("emits");
        QTest::newRow("whole name") << u"a"_s << u"Gamma"_s << u"c"_s << 1;
        QTest::newRow("prefix, other letter case") << u"a"_s << u"DE"_s << u"d"_s << 1;
        QTest::newRow("the held item") << u"c"_s << u"ga"_s << u"c"_s << 0;
        QTest::newRow("unknown text") << u"b"_s << u"zz"_s << u"b"_s << 0;
        QTest::newRow("unknown text, no key held") << QString() << u"q"_s << QString() << 0;
    }

    // Return ends the edit with exactly one editingFinished signal and changes neither the value
    // nor the count of changes.
    void lookupTypingPicksAMatchingItem()
    {
        QFETCH(QString, heldKey);
        QFETCH(QString, typed);
        QFETCH(QString, expectedKey);
        QFETCH(int, emits);
        auto editor = openLookup(nameLookup(), heldKey);
        QVERIFY(editor);
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        QSignalSpy finished(editor.get(), &pb::InplaceEditor::editingFinished);
        QWidget *input = editor->focusProxy();

        QTest::keyClicks(input, typed);
        QCOMPARE(editor->editValue(), expectedKey);
        QCOMPARE(changed.count(), emits);

        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(editor->editValue(), expectedKey);
        QCOMPARE(changed.count(), emits);
        // Whatever was typed, the editor ends showing its value's row.
        QCOMPARE(editor->text(), nameLookup().displayText(expectedKey));
    }

    // The list model is the table itself, so a filter applied while the list is open changes the
    // list at once. Filter {3, 5} leaves c and e. c is then on row 0 and still shows Gamma.
    // Clicking row 1 picks e.
    void lookupFollowsTheFilterWhileOpen()
    {
        auto editor = openLookup(nameLookup(), u"c"_s);
        QVERIFY(editor);
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QCOMPARE(editor->listModel(), table.get());
        QCOMPARE(editor->listModel()->rowCount(), 5);

        filterTo({3, 5});
        QVERIFY(editor->isPopupVisible());
        QCOMPARE(editor->visibleListKeys(), (QStringList{u"c"_s, u"e"_s}));
        QCOMPARE(editor->popup()->model()->rowCount(), 2);
        QCOMPARE(editor->popup()->currentIndex().row(), 0);
        QCOMPARE(shownSections(editor->popup()->horizontalHeader()), (QList<int>{table->fieldColumn(u"Name"_s)}));
        QCOMPARE(editor->text(), u"Gamma"_s);

        QTest::mouseClick(editor->popup()->viewport(), Qt::LeftButton, {},
                          editor->popup()->visualRect(shownIndex(editor.get(), 1)).center());
        QCOMPARE(editor->editValue(), u"e"_s);
        QCOMPARE(changed.count(), 1);

        // A key that the filter hides has no row to show.
        filterTo({1, 2});
        // e is filtered out: the value keeps e while the text goes empty. Turning the filter off
        // below brings Epsilon back, and none of this emits a change.
        QCOMPARE(editor->editValue(), u"e"_s);
        QCOMPARE(editor->text(), QString());
        table->setProgrammedFilter(false);
        table->UpdateFilters();
        QCOMPARE(editor->text(), u"Epsilon"_s);
        QCOMPARE(changed.count(), 1);
    }

    // Three of the four header and size combinations are covered. The columns are wider than the
    // editor, so the list is wider in every case.
    void lookupDropDownColumns_data()
    {
        QTest::addColumn<bool>("showHeader");
        QTest::addColumn<bool>("autoSize");
        QTest::newRow("header, sized to columns") << true << true;
        QTest::newRow("no header, sized to columns") << false << true;
        QTest::newRow("header, editor's width") << true << false;
    }

    // Market has width 0, so it takes a default width of at least its long caption. Name asks for
    // 70 but has a minimum of 100, so it gets 100. ListFieldIndex 2 points at the third column,
    // Name, which makes key a display Alpha.
    void lookupDropDownColumns()
    {
        QFETCH(bool, showHeader);
        QFETCH(bool, autoSize);
        const QString longCaption = u"A caption far wider than twenty digits are"_s;
        pb::LookupComboBoxProperties props;
        props.listSource = source.get();
        props.KeyFieldNames = u"Code"_s;
        props.listColumns = {
            {u"Code"_s, {}, 0, 0},         // width 0, minimum 0: not shown
            {u"Market"_s, longCaption, 0}, // default width, at least its caption
            {u"Name"_s, {}, 70, 100},      // the minimum wins
        };
        props.ListFieldIndex = 2;
        props.showHeader = showHeader;
        props.dropDownAutoSize = autoSize;
        auto editor = openLookup(props, u"a"_s);
        QVERIFY(editor);
        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QTableView *popup = editor->popup();
        const QHeaderView *header = popup->horizontalHeader();

        QCOMPARE(header->isVisible(), showHeader);
        const int market = table->fieldColumn(u"Market"_s);
        const int name = table->fieldColumn(u"Name"_s);
        QCOMPARE(shownSections(header), (QList<int>{market, name}));
        QCOMPARE(header->sectionSize(name), 100);
        // A lower bound for the default width: the advance of one '0' times
        // MemTable::DefaultWidth, plus 4.
        const int digits = popup->fontMetrics().horizontalAdvance(u'0') * pb::MemTable::DefaultWidth + 4;
        QVERIFY(header->sectionSize(market) >= digits);
        QVERIFY(header->sectionSize(market) >= header->fontMetrics().horizontalAdvance(longCaption));
        // The columns show whole. A list sized to its columns is exactly that
        // wide; the others are at least as wide as the editor (here the
        // columns are wider, so they decide).
        const int columns = header->sectionSize(market) + header->sectionSize(name);
        QCOMPARE(popup->viewport()->width(), columns);
        QVERIFY(!popup->horizontalScrollBar()->isVisible());
        QVERIFY(popup->width() > editor->width());
        QCOMPARE(popup->model()->rowCount(), 5);
        QCOMPARE(editor->text(), u"Alpha"_s);
    }

    // Here the editor, widened to 300, is wider than the one 100 px column. Without auto size the
    // list takes the editor's width. With auto size, applied to the live editor and reopened with
    // showPopup, the list shrinks to its column.
    void lookupDropDownNarrowerThanItsEditor()
    {
        pb::LookupComboBoxProperties props = nameLookup(); // one column, 100 wide
        auto editor = openLookup(props, u"a"_s);
        QVERIFY(editor);
        editor->resize(300, 22);
        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QCOMPARE(editor->popup()->width(), 300); // the editor's width
        props.dropDownAutoSize = true;
        editor->setProperties(props);
        editor->showPopup();
        QCOMPARE(editor->popup()->viewport()->width(), 100); // its column's
    }

    // place is measured from whichever edges the flags pick. "at the right edge" puts the editor's
    // left side 40 px from the screen's right edge, so the 150 px editor runs past it. "at the
    // bottom edge" leaves no room below. Width 5000 is wider than the screen, and 5000 rows is
    // more than the 200 records.
    void lookupDropDownStaysOnScreen_data()
    {
        QTest::addColumn<QPoint>("place");    // of the editor, from the available area's top left
        QTest::addColumn<bool>("rightEdge");  // measure place.x from the right edge
        QTest::addColumn<bool>("bottomEdge"); // place.y from the bottom edge
        QTest::addColumn<int>("columnWidth"); // of the one list column
        QTest::addColumn<int>("rows");        // the drop-down's row count before it scrolls
        QTest::newRow("top left") << QPoint(10, 10) << false << false << 300 << 8;
        QTest::newRow("at the right edge") << QPoint(40, 10) << true << false << 300 << 8;
        QTest::newRow("at the bottom edge") << QPoint(10, 30) << false << true << 300 << 8;
        QTest::newRow("bottom right corner") << QPoint(40, 30) << true << true << 300 << 8;
        QTest::newRow("columns wider than the screen") << QPoint(10, 10) << false << false << 5000 << 8;
        QTest::newRow("more rows than the screen is high") << QPoint(10, 10) << false << false << 300 << 5000;
    }

    // The table gets 200 records, then is closed and opened so the new stored rows are loaded. The
    // list cannot show all of them, so its height always matters.
    void lookupDropDownStaysOnScreen()
    {
        QFETCH(QPoint, place);
        QFETCH(bool, rightEdge);
        QFETCH(bool, bottomEdge);
        QFETCH(int, columnWidth);
        QFETCH(int, rows);
        // A long list, so that its height matters.
        QList<QStringList> many;
        for (int i = 0; i < 200; ++i)
            many.append({QString::number(i), u"Name %1"_s.arg(i), u"M"_s});
        table->setStoredRows(many);
        table->close();
        table->open();
        pb::LookupComboBoxProperties props = nameLookup();
        props.listColumns = {{u"Code"_s, {}, 0, 0}, {u"Name"_s, {}, columnWidth, 0}};
        props.showHeader = true;
        props.dropDownAutoSize = true;
        props.dropDownRows = rows;
        auto editor = openLookup(props, u"1"_s);
        QVERIFY(editor);
        const QRect screen = editor->screen()->availableGeometry();
        QPoint topLeft = screen.topLeft() + place;
        // For example, with place.x 40 the left edge goes to screen.right() + 1 - 40, which is 40
        // px inside the right edge.
        if (rightEdge)
            topLeft.setX(screen.right() + 1 - place.x());
        if (bottomEdge)
            topLeft.setY(screen.bottom() + 1 - place.y());
        editor->move(topLeft);
        QTest::keyClick(editor->focusProxy(), Qt::Key_F4);
        QVERIFY(editor->isPopupVisible());
        QTableView *popup = editor->popup();
        const QRect dropDown = popup->geometry();
        // The editor's rectangle in global coordinates, so it can be compared with the drop-down's
        // geometry, which the test checks against the screen.
        const QRect field(editor->mapToGlobal(QPoint(0, 0)), editor->size());

        QVERIFY2(
            screen.contains(dropDown),
            qPrintable(
                u"%1,%2 %3x%4"_s.arg(dropDown.x()).arg(dropDown.y()).arg(dropDown.width()).arg(dropDown.height())));
        // Right under the editor, or right above it where there is no room below.
        QVERIFY(dropDown.top() == field.bottom() + 1 || dropDown.bottom() == field.top() - 1);
        // The list may sit just below or just above the field but never covers it.
        QVERIFY(!dropDown.intersects(field));
        // The column whole where the screen is wide enough, else a scroll bar to reach it.
        const bool fits = columnWidth + 2 * popup->frameWidth() + popup->verticalScrollBar()->sizeHint().width()
                          <= screen.width();
        // The vertical scroll bar is counted in the fit, because 200 rows always scroll. For width
        // 300 the total is far below any screen's width, so the viewport is exactly 300. For 5000
        // it does not fit, and a horizontal bar appears.
        QCOMPARE(popup->horizontalScrollBar()->isVisible(), !fits);
        if (fits)
            QCOMPARE(popup->viewport()->width(), columnWidth);
        // 200 rows never show at once, whether the drop-down or the screen limits them.
        QVERIFY(popup->verticalScrollBar()->isVisible());
        QVERIFY(popup->viewport()->height() >= popup->verticalHeader()->defaultSectionSize());
    }

    // A box with columns but no key field and no field names gets a list model of its own, not the
    // table. That model is empty and has two columns with captions 1 and 2. Return, Down, typing
    // and pickRow(0) then leave the value empty and emit nothing.
    void standaloneLookupWithoutKeyOrFields()
    {
        pb::LookupComboBox box;
        box.setObjectName(u"cxLookupComboBox1"_s);
        pb::LookupComboBoxProperties props;
        props.listSource = source.get();
        // Each column names no field, only a caption.
        props.listColumns = {{{}, u"1"_s}, {{}, u"2"_s}};
        box.setProperties(props);
        box.resize(145, 21);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy changed(&box, &pb::InplaceEditor::editValueChanged);

        QTest::keyClick(box.focusProxy(), Qt::Key_F4);
        QVERIFY(box.isPopupVisible());
        QAbstractItemModel *list = box.listModel();
        QAbstractItemModelTester tester(list);
        QVERIFY(list != table.get());
        QCOMPARE(list->rowCount(), 0);
        QCOMPARE(list->columnCount(), 2);
        QCOMPARE(list->headerData(0, Qt::Horizontal).toString(), u"1"_s);
        QCOMPARE(list->headerData(1, Qt::Horizontal).toString(), u"2"_s);
        QCOMPARE(shownSections(box.popup()->horizontalHeader()), (QList<int>{0, 1}));
        QVERIFY(box.popup()->horizontalHeader()->isVisible());

        QTest::keyClick(box.popup(), Qt::Key_Return);
        QTest::keyClick(box.focusProxy(), Qt::Key_Down);
        QTest::keyClicks(box.focusProxy(), u"fda"_s);
        box.pickRow(0);
        QCOMPARE(box.editValue(), QString());
        QVERIFY(box.visibleListKeys().isEmpty());
        QCOMPARE(changed.count(), 0);

        // Naming the fields later binds the list to the table.
        props.KeyFieldNames = u"Code"_s;
        props.listColumns = {{u"Code"_s, u"1"_s}, {u"Name"_s, u"2"_s}};
        box.setProperties(props);
        // Once the fields are named, setProperties switches the list to the table and its five
        // keys.
        QCOMPARE(box.listModel(), table.get());
        QCOMPARE(box.visibleListKeys().size(), 5);
    }

    // The button area is the rightmost 20x20 of the 120x20 cell. With the button on, those pixels
    // differ from the button-off paint. With it off, they are the same for key a and for a key
    // with no row, so nothing value-dependent is drawn there.
    void lookupIdleCellDrawsTheButtonUnlessTurnedOff()
    {
        pb::LookupComboBoxItem item(nullptr, u"comTest"_s);
        item.properties() = nameLookup();
        const QImage withButton = paintCell(item, u"a"_s);
        item.properties().idleButtonVisible = false;
        const QImage without = paintCell(item, u"a"_s);
        const QRect buttonArea(100, 0, 20, 20);
        QVERIFY(withButton.copy(buttonArea) != without.copy(buttonArea));
        QVERIFY(without.copy(buttonArea) == paintCell(item, u"zz"_s).copy(buttonArea));
    }

    // The typed text is kept as it is, even above the maximum the name refers to, and even at
    // either end of int.
    void spinEditorStoresTypedWholeNumbersAsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("above the stored maximum") << u"150"_s;
        QTest::newRow("negative") << u"-5"_s;
        QTest::newRow("largest whole number") << QString::number(std::numeric_limits<int>::max());
        QTest::newRow("smallest whole number") << QString::number(std::numeric_limits<int>::min());
    }

    // setEditValue before showing emits nothing. Ctrl+A selects the "10" so the typed text
    // replaces it. Each keystroke may emit a change, so only at least one is required.
    void spinEditorStoresTypedWholeNumbersAsText()
    {
        QFETCH(QString, typed);
        pb::SpinEditItem item(nullptr, u"edtAmount"_s);
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        editor->setEditValue(u"10"_s);
        QCOMPARE(changed.count(), 0);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));

        QWidget *input = editor->focusProxy();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, typed);
        QCOMPARE(editor->editValue(), typed);
        QVERIFY(changed.count() >= 1);

        QSignalSpy finished(editor.get(), &pb::InplaceEditor::editingFinished);
        QTest::keyClick(input, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(editor->editValue(), typed);
    }

    // Each arrow moves by one from the held number: 100 goes up to 101, then down twice to 99,
    // with one change per press, three in all.
    void spinEditorStepsByOne()
    {
        pb::SpinEditItem item(nullptr, u"edtPrice"_s);
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        editor->setEditValue(u"100"_s);
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Up);
        QCOMPARE(editor->editValue(), u"101"_s);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Down);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Down);
        QCOMPARE(editor->editValue(), u"99"_s);
        QCOMPARE(changed.count(), 3);
    }

    // A row whose shown text is empty expects the text box to show exactly what was entered. Only
    // a line break shows differently, as a space. Signs, spaces, separators, decimals, exponents
    // and non-ASCII digits are not whole numbers. Digits with an optional leading minus are,
    // however long.
    void spinEditorNeverTurnsTypedTextIntoAnotherNumber_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("how"); // "typed", "composed" (input method), "pasted"
        QTest::addColumn<bool>("wholeNumber");
        QTest::addColumn<QString>("shown"); // the text box shows a line break as a space
        const struct {
            const char *name;
            QString entered;
            const char *how;
            bool wholeNumber;
            QString shown;
        } rows[] = {
            {"decimal", u"1.5"_s, "typed", false, {}},
            {"exponent", u"1e9"_s, "typed", false, {}},
            {"letters", u"abc"_s, "typed", false, {}},
            {"letters after digits", u"12a"_s, "typed", false, {}},
            {"plus sign", u"+5"_s, "typed", false, {}},
            {"leading space", u" 5"_s, "typed", false, {}},
            {"trailing space", u"5 "_s, "typed", false, {}},
            {"minus alone", u"-"_s, "typed", false, {}},
            {"thousands separator", u"1,000"_s, "typed", false, {}},
            {"emptied", QString(), "typed", false, {}},
            {"full-width digits", u"１２"_s, "composed", false, {}},
            {"Chinese", u"十"_s, "composed", false, {}},
            {"pasted with a newline inside", u"15\n0"_s, "pasted", false, u"15 0"_s},
            {"pasted with a trailing newline", u"150\n"_s, "pasted", false, u"150 "_s},
            {"zero", u"0"_s, "typed", true, {}},
            {"negative", u"-42"_s, "typed", true, {}},
            {"beyond 32 bits", u"2147483648"_s, "typed", true, {}},
            {"below 32 bits", u"-2147483649"_s, "typed", true, {}},
            {"beyond 64 bits", u"99999999999999999999"_s, "typed", true, {}},
            {"pasted whole number", u"3105"_s, "pasted", true, {}},
        };
        // An empty shown brace gives a null QString, so the entered text is used in its place.
        for (const auto &row : rows)
            QTest::newRow(row.name) << row.entered << QString::fromLatin1(row.how) << row.wholeNumber
                                    << (row.shown.isNull() ? row.entered : row.shown);
    }

    void spinEditorNeverTurnsTypedTextIntoAnotherNumber()
    {
        // The editor once held a 32-bit int and dropped each keystroke that
        // made its text invalid: "1.5" became 15, "1e9" 19, "2147483648"
        // 214748364. Now the text stays as entered, every character of it; one
        // that is no whole number is shown as invalid and Enter keeps it open.
        QFETCH(QString, entered);
        // Ctrl+A and Delete empty the field first, so each way of entering starts from nothing.
        // The text then arrives by key clicks, by an input method commit, or through the clipboard
        // with Ctrl+V.
        QFETCH(QString, how);
        QFETCH(bool, wholeNumber);
        QFETCH(QString, shown);
        pb::SpinEditItem item(nullptr, u"edtAmount"_s);
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        auto *spin = qobject_cast<pb::SpinEdit *>(editor.get());
        QVERIFY(spin);
        editor->setEditValue(u"10"_s);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        QSignalSpy finished(editor.get(), &pb::InplaceEditor::editingFinished);
        // The text color before any entry. A value that is not a whole number must show in a
        // different color.
        const QColor normalText = editor->palette().color(QPalette::Text);

        QWidget *input = editor->focusProxy();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(input, Qt::Key_Delete);
        if (how == u"pasted") {
            // This sets the application's real clipboard, which Ctrl+V then reads.
            QGuiApplication::clipboard()->setText(entered);
            QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
        } else if (how == u"composed") {
            QInputMethodEvent commit;
            commit.setCommitString(entered);
            QApplication::sendEvent(input, &commit);
        } else {
            QTest::keyClicks(input, entered);
        }
        QCOMPARE(spin->spinBox()->text(), shown);
        QCOMPARE(editor->editValue(), entered);
        QCOMPARE(editor->hasAcceptableValue(), wholeNumber);
        QCOMPARE(spin->spinBox()->palette().color(QPalette::Text) != normalText, !wholeNumber);
        if (wholeNumber)
            QVERIFY(!changed.isEmpty());

        QTest::keyClick(input, Qt::Key_Return);
        // Return finishes the edit only for a whole number. Otherwise the editor stays open and
        // keeps the text as entered.
        QCOMPARE(finished.count(), wholeNumber ? 1 : 0);
        QCOMPARE(editor->editValue(), entered);
        if (wholeNumber)
            return;
        // Corrected, it is a value again, reported once.
        changed.clear();
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, u"7"_s);
        QCOMPARE(editor->editValue(), u"7"_s);
        QVERIFY(editor->hasAcceptableValue());
        QCOMPARE(spin->spinBox()->palette().color(QPalette::Text), normalText);
        QCOMPARE(changed.count(), 1);
    }

    // Stepping stops at the ends of the 64-bit range: Up on the largest and Down on the smallest
    // leave them as they are. A value beyond 64 bits, or no number at all, is never stepped.
    void spinEditorShowsStoredValueAsItIs_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("afterUp");
        QTest::addColumn<QString>("afterDown");
        QTest::newRow("beyond 32 bits") << u"3000000000"_s << u"3000000001"_s << u"2999999999"_s;
        QTest::newRow("below 32 bits") << u"-3000000000"_s << u"-2999999999"_s << u"-3000000001"_s;
        QTest::newRow("largest 64-bit") << u"9223372036854775807"_s << u"9223372036854775807"_s
                                        << u"9223372036854775806"_s;
        QTest::newRow("smallest 64-bit") << u"-9223372036854775808"_s << u"-9223372036854775807"_s
                                         << u"-9223372036854775808"_s;
        QTest::newRow("beyond 64 bits") << u"99999999999999999999"_s << u"99999999999999999999"_s
                                        << u"99999999999999999999"_s;
        QTest::newRow("no number") << u"abc"_s << u"abc"_s << u"abc"_s;
        QTest::newRow("empty") << QString() << QString() << QString();
    }

    // A stored value is shown verbatim and counts as acceptable even when it is "abc".
    void spinEditorShowsStoredValueAsItIs()
    {
        // A stored value the old 32-bit editor could not hold showed as 0, and
        // one Up press replaced it with 1.
        QFETCH(QString, stored);
        QFETCH(QString, afterUp);
        QFETCH(QString, afterDown);
        pb::SpinEditItem item(nullptr, u"edtPrice"_s);
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        auto *spin = qobject_cast<pb::SpinEdit *>(editor.get());
        editor->setEditValue(stored);
        QCOMPARE(spin->spinBox()->text(), stored);
        QCOMPARE(editor->editValue(), stored);
        QVERIFY(editor->hasAcceptableValue()); // untouched, it is what the record holds
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        // Stepping goes from the number itself, stops at the ends of 64 bits
        // and leaves what it cannot step from alone.
        QTest::keyClick(editor->focusProxy(), Qt::Key_Up);
        QCOMPARE(editor->editValue(), afterUp);
        // Resetting with setEditValue emits nothing (as the first spin test shows), so the count
        // is one per step that moved the value. For "largest 64-bit", Up stays and Down moves, so
        // 0 + 1 = 1.
        editor->setEditValue(stored);
        QTest::keyClick(editor->focusProxy(), Qt::Key_Down);
        QCOMPARE(editor->editValue(), afterDown);
        QCOMPARE(changed.count(), int(afterUp != stored) + int(afterDown != stored));
    }

    // The value can be set from code, but typing into the editor neither changes it nor emits.
    void labelIsReadOnly()
    {
        pb::LabelItem item(nullptr, u"lblStockName"_s);
        QVERIFY(item.isReadOnly());
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        editor->setEditValue(u"深发展A"_s);
        QCOMPARE(editor->editValue(), u"深发展A"_s);
        QTest::keyClicks(editor.get(), u"x"_s);
        QCOMPARE(editor->editValue(), u"深发展A"_s);
        QCOMPARE(changed.count(), 0);
    }

    // The value is an item's text. A value matching no item, here W or empty, checks nothing in
    // either the idle cell or the editor. With 2 columns in a 200x20 rectangle, the second item
    // starts at x = 200 / 2 = 100 on the same row.
    void radioGroupValueIsTheCaption()
    {
        pb::RadioGroupItem item(nullptr, u"rgMM"_s);
        item.setColumns(2);
        item.setItems({u"Buy"_s, u"Sale"_s});

        // Idle cells: a value of no item checks none.
        const QImage none = paintCell(item, u"W"_s);
        QCOMPARE(paintCell(item, QString()), none);
        QVERIFY(paintCell(item, u"Buy"_s) != none);
        QVERIFY(paintCell(item, u"Sale"_s) != paintCell(item, u"Buy"_s));
        // Side by side: two columns of one row.
        QCOMPARE(item.itemRect(QRect(0, 0, 200, 20), 1).left(), 100);
        QCOMPARE(item.itemRect(QRect(0, 0, 200, 20), 1).top(), 0);

        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        auto *group = qobject_cast<pb::RadioGroup *>(editor.get());
        QVERIFY(group);
        editor->setEditValue(u"W"_s);
        editor->resize(200, 20);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        const auto buttons = group->buttons();
        QCOMPARE(buttons.size(), 2);
        for (const QRadioButton *button : buttons)
            QVERIFY(!button->isChecked());
        QCOMPARE(editor->editValue(), u"W"_s);
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);

        // A click the host hands on, right of the middle: the second button.
        QTest::mouseClick(editor.get(), Qt::LeftButton, {}, QPoint(190, 10));
        QVERIFY(buttons.at(1)->isChecked());
        QCOMPARE(editor->editValue(), u"Sale"_s);
        QCOMPARE(changed.count(), 1);
        QTest::mouseClick(editor.get(), Qt::LeftButton, {}, QPoint(190, 10));
        QCOMPARE(changed.count(), 1);

        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QCOMPARE(editor->editValue(), u"Buy"_s);
        QCOMPARE(changed.count(), 2);

        // An unknown value unchecks both buttons without emitting.
        editor->setEditValue(u"W"_s);
        QVERIFY(!buttons.at(0)->isChecked() && !buttons.at(1)->isChecked());
        QCOMPARE(changed.count(), 2);
    }

    // Captions change only what the buttons and cells show. The stored value stays the item text,
    // and a caption used as a value draws like an unknown one.
    void radioGroupShowsCaptionsKeepsValues()
    {
        // Translated words on the buttons; the values stored stay the items.
        pb::RadioGroupItem item(nullptr, u"rgMM"_s);
        item.setColumns(2);
        item.setItems({u"Buy"_s, u"Sale"_s});
        const QImage plain = paintCell(item, u"Buy"_s);
        item.setCaptions({u"买入"_s, u"卖出"_s});
        QCOMPARE(item.caption(1), u"卖出"_s);
        QVERIFY(paintCell(item, u"Buy"_s) != plain);
        QVERIFY(paintCell(item, u"买入"_s) == paintCell(item, u"W"_s)); // a caption is no value

        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        auto *group = qobject_cast<pb::RadioGroup *>(editor.get());
        QVERIFY(group);
        // Set before showing: the second button is already checked when the editor appears.
        editor->setEditValue(u"Sale"_s);
        const auto buttons = group->buttons();
        QCOMPARE(buttons.at(0)->text(), u"买入"_s);
        QCOMPARE(buttons.at(1)->text(), u"卖出"_s);
        QVERIFY(buttons.at(1)->isChecked());
        editor->resize(200, 20);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QCOMPARE(editor->editValue(), u"Buy"_s);

        // A missing caption shows the item.
        item.setCaptions({u"买入"_s});
        // With one caption given, the second button falls back to its item text.
        QCOMPARE(item.caption(1), u"Sale"_s);
    }

    // With nothing selected, Space and Left pick the first button and Right picks the second.
    // Arrows stop at the ends, and Space never unchecks. Going right and then back left emits two
    // changes.
    void radioGroupKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("changes");
        QTest::addColumn<int>("focused"); // the button that has the focus afterwards
        QTest::newRow("space on none: the first") << u"W"_s << QList<int>{Qt::Key_Space} << u"Buy"_s << 1 << 0;
        QTest::newRow("right on none: the second") << u"W"_s << QList<int>{Qt::Key_Right} << u"Sale"_s << 1 << 1;
        QTest::newRow("left on none: the first") << u"W"_s << QList<int>{Qt::Key_Left} << u"Buy"_s << 1 << 0;
        QTest::newRow("down from the first") << u"Buy"_s << QList<int>{Qt::Key_Down} << u"Sale"_s << 1 << 1;
        QTest::newRow("up from the second") << u"Sale"_s << QList<int>{Qt::Key_Up} << u"Buy"_s << 1 << 0;
        QTest::newRow("right at the end stays") << u"Sale"_s << QList<int>{Qt::Key_Right} << u"Sale"_s << 0 << 1;
        QTest::newRow("space keeps the selected") << u"Sale"_s << QList<int>{Qt::Key_Space} << u"Sale"_s << 0 << 1;
        QTest::newRow("there and back") << u"W"_s << QList<int>{Qt::Key_Right, Qt::Key_Left} << u"Buy"_s << 2 << 0;
    }

    // The window is made active and given Tab focus so that real key focus lands on a button. Each
    // key goes to whatever widget has the focus at that moment, because arrows move the focus
    // between buttons.
    void radioGroupKeys()
    {
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(QString, value);
        QFETCH(int, changes);
        QFETCH(int, focused);
        pb::RadioGroupItem item(nullptr, u"rgMM"_s);
        item.setColumns(2);
        item.setItems({u"Buy"_s, u"Sale"_s});
        std::unique_ptr<pb::InplaceEditor> editor(item.createEditor(nullptr));
        auto *group = qobject_cast<pb::RadioGroup *>(editor.get());
        editor->setEditValue(start);
        editor->resize(200, 20);
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        editor->setFocus(Qt::TabFocusReason);
        QSignalSpy changed(editor.get(), &pb::InplaceEditor::editValueChanged);
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(editor->editValue(), value);
        QCOMPARE(changed.size(), changes);
        QCOMPARE(QApplication::focusWidget(), group->buttons().at(focused));
        // Exactly the button whose item equals the value is checked.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(group->buttons().at(i)->isChecked(), item.items().at(i) == value);
    }

    // A click toggles an item and leaves the list open. checkedItems follows item order, not click
    // order: clicking 2 and then 1 gives "1;2". Unchecking 1 leaves "2", and each of the three
    // clicks emits once.
    void checkComboBoxTicksItems()
    {
        pb::CheckComboBox box;
        QAbstractItemModelTester tester(box.model());
        box.setItems({u"1"_s, u"2"_s});
        QCOMPARE(box.count(), 2);
        QVERIFY(box.checkedItems().isEmpty());
        QCOMPARE(box.text(), QString());
        box.resize(121, 21);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QSignalSpy changed(&box, &pb::CheckComboBox::checkedItemsChanged);

        box.showPopup();
        QAbstractItemView *list = box.view();
        // QTRY_VERIFY polls until the list is visible.
        QTRY_VERIFY(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(1, 0)).center());
        QVERIFY(list->isVisible());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(0, 0)).center());
        QCOMPARE(box.checkedItems(), (QStringList{u"1"_s, u"2"_s}));
        QCOMPARE(box.text(), u"1;2"_s);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(box.model()->index(0, 0)).center());
        QCOMPARE(box.text(), u"2"_s);
        QCOMPARE(changed.count(), 3);
        box.hidePopup();
    }

    // With item height 13, the second row is 13 px high and starts right below the first, with no
    // gap. In the ListView, the sixth item, "6", carries one sub item; items added without any
    // have none.
    void listControls()
    {
        pb::ListBox listBox;
        QAbstractItemModelTester tester(listBox.model());
        listBox.setItemHeight(13);
        listBox.resize(121, 97);
        listBox.addItem(u"first"_s);
        listBox.addItem(u"second"_s);
        listBox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&listBox));
        QCOMPARE(listBox.visualItemRect(listBox.item(1)).height(), 13);
        QCOMPARE(listBox.visualItemRect(listBox.item(1)).top(), listBox.visualItemRect(listBox.item(0)).bottom() + 1);

        pb::ListView listView;
        for (int i = 1; i <= 5; ++i)
            listView.addItem(QString::number(i));
        listView.addItem(u"6"_s, {u"7"_s});
        QCOMPARE(listView.count(), 6);
        QCOMPARE(listView.viewMode(), QListView::IconMode);
        QCOMPARE(listView.subItems(5), QStringList{u"7"_s});
        QVERIFY(listView.subItems(0).isEmpty());
    }
};

// Creates the QApplication and runs every private slot of tst_Editors.
QTEST_MAIN(tst_Editors)
#include "tst_editors.moc"
