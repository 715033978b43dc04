// Exports of a grid: the file holds what the grid shows (shown columns in
// their order under their captions, rows sorted and filtered as shown, values
// as painted), read back with a reader of its own; CSV as RFC 4180 has it;
// XLSX a zip whose sheet holds numbers as numbers; a large export runs from
// the event loop under a progress dialog, and a cancelled or failed one
// leaves no file.

#include "testsupport.h"

#include "exportedfiles.h"

#include "platform/grid/Grid.h"
#include "platform/grid/GridExporter.h"

#include <QDir>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Exporter = pb::GridExporter;

using exported::readCsv;
using exported::shownTable;
#ifdef PBDESK_ZIP_READER
using exported::readSheet;
#endif

namespace {

// Row count for the large-export tests, which check that the file holds more bytes than this and
// that a CSV has this many record endings plus one for the header.
constexpr int LargeRows = 100'000;

// A table of many rows made as they are read: a serial, a Chinese name, a
// price and a note with a comma.
class GeneratedTable final : public QAbstractTableModel {
public:
    // Only the count is stored; every value is computed in data() when it is asked for, so no
    // storage grows with the row count.
    explicit GeneratedTable(int rows, QObject *parent = nullptr)
        : QAbstractTableModel(parent)
        , m_rows(rows)
    {
    }
    // A valid parent gets no rows, which keeps the model a flat table with no children under any
    // cell.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    // Four columns, matching the four captions in headerData() and the four columns
    // showLargeGrid() makes.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    // Only the display and edit roles get a value; any other role gets an invalid QVariant. For
    // row 9 this gives 10, "合约9", 100 + 9/8 = 101.125 and "note 9, kept".
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case 0:
            // The serial counts from 1.
            return index.row() + 1;
        case 1:
            // Names repeat every 97 rows.
            return u"合约%1"_s.arg(index.row() % 97);
        case 2:
            // Prices rise by 0.125 per row, a fraction a double holds exactly.
            return 100.0 + index.row() / 8.0;
        default:
            // Every note contains a comma, so every CSV record must quote this field.
            return u"note %1, kept"_s.arg(index.row());
        }
    }
    // QStringList::value gives an empty string for a section past the fourth, and vertical headers
    // fall back to the base class.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringList{u"Serial"_s, u"Name"_s, u"Price"_s, u"Note"_s}.value(section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    int m_rows;
};

// Amount is a double and count an int, so the XLSX test sees Double and Int values to match
// against numeric cells.
struct Row {
    QString name;
    double amount;
    int count;
    QString note;
};

// Values that quoting and encoding must carry: Chinese text, commas (ASCII
// and full-width), quotes, line breaks, an empty field.
const Row kRows[] = {
    {u"平安银行"_s, 1234.5, 10, u"plain"_s},
    {u"a, b"_s, -0.25, 3, u"say \"hi\""_s},
    {u"line1\nline2"_s, 1e6, 7, u"cr\r\nlf"_s},
    {QString(), 0.125, 0, u"trailing,"_s},
    {u"中文，全角逗号"_s, 99.999, 42, u"\"quoted\""_s},
};

} // namespace

// Each test gets a fresh temporary folder in initTest(), and cleanupTest() drops the grid before
// the folder, whose contents go with it.
class tst_GridExporter : public LeftoverCheckedTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<pb::Grid> grid;
    // The model handed to the view: the standard model, or the proxy over it when a filter is
    // given. csvShowsWhatTheGridShows reads the expected names from it.
    QAbstractItemModel *data = nullptr; // owned by the grid

    // A grid of LargeRows generated rows of four columns, on screen.
    void showLargeGrid()
    {
        grid = std::make_unique<pb::Grid>(nullptr, u"grdLarge"_s);
        auto *view = new pb::GridDBTableView(grid.get(), u"gvLarge"_s);
        (new pb::GridLevel(grid.get(), u"glLarge"_s))->setGridView(view);
        for (const QString &field : {u"Serial"_s, u"Name"_s, u"Price"_s, u"Note"_s})
            (new pb::GridColumn(view, u"col"_s + field))->setFieldName(field);
        // The model is parented to the grid, so it is freed when the grid is reset.
        view->setDataModel(new GeneratedTable(LargeRows, grid.get()));
        grid->show();
    }

    // A grid over rows: an unbound check column (the second row checked),
    // then Name, Amount (two decimals), Count and Note, with captions that
    // need quoting too. Through a filter when one is given.
    void makeGrid(const QString &filter = {})
    {
        // Builds a new grid each call; assigning to the unique_ptr destroys any earlier grid
        // together with the models it owns.
        grid = std::make_unique<pb::Grid>(nullptr, u"grdTest"_s);
        auto *view = new pb::GridDBTableView(grid.get(), u"gvTest"_s);
        (new pb::GridLevel(grid.get(), u"glTest"_s))->setGridView(view);
        // The check column has no field name and is created first, so it is column 0 in the view's
        // columns() list, which arrange() counts from.
        new pb::GridColumn(view, u"dcolChk"_s, u"✓"_s, pb::GridColumnKind::CheckBox);
        const struct {
            const char16_t *name, *caption, *field;
            int decimals;
        } columns[] = {
            {u"colName", u"名称", u"Name", -1},
            {u"colAmount", u"Amount, CNY", u"Amount", 2},
            {u"colCount", u"Count", u"Count", -1},
            {u"colNote", u"Note \"n\"", u"Note", -1},
        };
        for (const auto &c : columns) {
            auto *column = new pb::GridColumn(view, QString::fromUtf16(c.name), QString::fromUtf16(c.caption));
            column->setFieldName(QString::fromUtf16(c.field));
            column->setDecimals(c.decimals);
        }
        // The header labels are the field names. The CSV test checks that these do not head the
        // export, apart from Count, whose caption is the same.
        auto *table = new QStandardItemModel(0, 4, grid.get());
        table->setHorizontalHeaderLabels({u"Name"_s, u"Amount"_s, u"Count"_s, u"Note"_s});
        for (const Row &row : kRows) {
            QList<QStandardItem *> items;
            for (const QVariant &value :
                 {QVariant(row.name), QVariant(row.amount), QVariant(row.count), QVariant(row.note)}) {
                items << new QStandardItem;
                // The typed value goes in under DisplayRole. QStandardItem answers EditRole with
                // the same data, so the XLSX test reads back a Double or an Int, not text.
                items.last()->setData(value, Qt::DisplayRole);
            }
            table->appendRow(items);
        }
        data = table;
        // Filtering on the name column with "[,，]" keeps two rows: "a, b" and "中文，全角逗号". The comma
        // in "trailing," is in the note, not the name.
        if (!filter.isEmpty()) {
            auto *proxy = new QSortFilterProxyModel(grid.get());
            proxy->setSourceModel(table);
            proxy->setFilterKeyColumn(0);
            proxy->setFilterRegularExpression(QRegularExpression(filter));
            data = proxy;
        }
        view->setDataModel(data);
        // The check is set through the view's own model, so row 1 is the second row as shown. With
        // the filter, that is "中文，全角逗号".
        QAbstractItemModel *shown = grid->tableView()->model();
        shown->setData(shown->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        grid->resize(800, 300);
        grid->show();
    }

    // Runs an export to its end; its outcome.
    Exporter::Outcome exportTo(const QList<Exporter::Target> &targets, QString *error = nullptr)
    {
        Exporter exporter(targets);
        QSignalSpy finished(&exporter, &Exporter::finished);
        exporter.start();
        // QTRY_COMPARE returns from its enclosing function on failure. Wrapping it in a void
        // lambda lets this function still return an Outcome. If it times out, the empty spy yields
        // Failed.
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 300'000); }();
        if (error)
            *error = exporter.errorString();
        // The first argument of finished is the outcome.
        return finished.isEmpty() ? Exporter::Outcome::Failed : finished.first().first().value<Exporter::Outcome>();
    }

    QStringList leftInDir() const
    {
        // Hidden entries are listed too, so a leftover dot-named temporary file also fails the
        // tests' comparisons.
        return QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    void initTest() override
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void cleanupTest() override
    {
        // The prompt set in askedPathsRememberTheFolder captures that test's locals, so it is
        // cleared before they go out of scope.
        Exporter::setPathPrompt({});
        grid.reset();
        dir.reset();
    }

    // Sets the grid up as a case of arrangements() says.
    void arrange()
    {
        // An empty string in any of the four fields leaves that part of the grid as makeGrid()
        // made it.
        QFETCH(QString, filter);
        QFETCH(QString, sortBy);
        QFETCH(QString, movedFirst);
        QFETCH(QString, hidden);
        makeGrid(filter);
        QHeaderView *header = grid->tableView()->horizontalHeader();
        // Maps a column's object name to its index in columns(), used as the header's logical
        // section. An unknown name gives -1.
        const auto logical = [&](const QString &name) {
            const QList<pb::GridColumn *> columns = grid->activeView()->columns();
            for (int c = 0; c < columns.size(); ++c)
                if (columns.at(c)->objectName() == name)
                    return c;
            return -1;
        };
        if (!sortBy.isEmpty())
            grid->tableView()->sortByColumn(logical(sortBy), Qt::DescendingOrder);
        if (!movedFirst.isEmpty())
            header->moveSection(header->visualIndex(logical(movedFirst)), 0);
        if (!hidden.isEmpty())
            header->hideSection(logical(hidden));
    }

private Q_SLOTS:
    void csvShowsWhatTheGridShows_data();
    void csvShowsWhatTheGridShows();
    // The XLSX test runs the same arrangements as the CSV test.
    void xlsxShowsWhatTheGridShows_data() { csvShowsWhatTheGridShows_data(); }
    void xlsxShowsWhatTheGridShows();
    void largeExportRunsFromTheEventLoop_data();
    void largeExportRunsFromTheEventLoop();
    void cancelledExportLeavesNoFile_data();
    void cancelledExportLeavesNoFile();
    void failedExportLeavesNoFile();
    void askedPathsRememberTheFolder();
};

void tst_GridExporter::csvShowsWhatTheGridShows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sortBy");
    QTest::addColumn<QString>("movedFirst");
    QTest::addColumn<QString>("hidden");
    QTest::newRow("as designed") << QString() << QString() << QString() << QString();
    QTest::newRow("sorted by amount, descending") << QString() << u"colAmount"_s << QString() << QString();
    QTest::newRow("sorted by name, descending") << QString() << u"colName"_s << QString() << QString();
    QTest::newRow("note moved first, count hidden") << QString() << QString() << u"colNote"_s << u"colCount"_s;
    // The filter keeps two of the five rows.
    QTest::newRow("filtered: names with a comma") << u"[,，]"_s << QString() << QString() << QString();
}

void tst_GridExporter::csvShowsWhatTheGridShows()
{
    arrange();
    // The table as shown is taken before exporting, header row first, and is compared record by
    // record with the file.
    const QList<QStringList> shown = shownTable(grid.get());
    const QString path = dir->filePath(u"grid.csv"_s);
    QString error;
    QCOMPARE(exportTo({{grid.get(), path}}, &error), Exporter::Outcome::Written);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // EF BB BF is the UTF-8 byte-order mark, and mid(3) drops it before parsing.
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte-order mark");
    QString fault;
    // Gives no value, with the reason in fault, when the text is not valid CSV.
    const std::optional<QList<QStringList>> records = readCsv(QString::fromUtf8(bytes.mid(3)), &fault);
    QVERIFY2(records, qPrintable(fault));
    QCOMPARE(records->size(), shown.size());
    for (qsizetype r = 0; r < shown.size(); ++r)
        QCOMPARE(records->at(r), shown.at(r));

    // The columns are headed by their captions, not by the fields the
    // model's header names.
    QVERIFY(records->first().contains(u"Amount, CNY"_s));
    // Count is left out because its caption and its field are both "Count".
    for (const QString &field : {u"Name"_s, u"Amount"_s, u"Note"_s})
        QVERIFY2(!records->first().contains(field), qPrintable(field));

    // The names come back as they went in, line break and all.
    QStringList names, expected;
    // The name column is found by its caption, because moving or hiding columns changes its
    // position.
    const int nameField = int(records->first().indexOf(u"名称"_s));
    QVERIFY(nameField >= 0);
    for (qsizetype r = 1; r < records->size(); ++r)
        names << records->at(r).at(nameField);
    // Expected names come from the model's column 0 in model order, while the file follows the
    // view's sort. Sorting both lists makes the comparison independent of order. The empty name is
    // among them.
    for (int row = 0; row < data->rowCount(); ++row)
        expected << data->index(row, 0).data().toString();
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    // Exactly one entry is left: the export itself, with no temporary file beside it.
    QVERIFY(leftInDir() == QStringList{u"grid.csv"_s});
}

void tst_GridExporter::xlsxShowsWhatTheGridShows()
{
    if (!Exporter::xlsxAvailable())
        QSKIP("built without libxlsxwriter: XLSX is not offered (./dev installs libxlsxwriter-dev)");
#ifndef PBDESK_ZIP_READER
    QSKIP("no zip reader to read XLSX back: Qt's private headers are missing (./dev installs qt6-base-private-dev)");
#else
    arrange();
    const QList<QStringList> shown = shownTable(grid.get());
    const QString path = dir->filePath(u"grid.xlsx"_s);
    QString error;
    QCOMPARE(exportTo({{grid.get(), path}}, &error), Exporter::Outcome::Written);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QString fault;
    const QHash<QPair<int, int>, QVariant> cells = readSheet(path, &fault);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Shown columns and rows: the header row's captions, then each value; a
    // number the grid shows is a number in the sheet, of the table's value.
    const QTableView *table = grid->tableView();
    const QHeaderView *header = table->horizontalHeader();
    // The logical sections in visual order, skipping hidden ones. Sheet column c holds logical
    // column logicals[c].
    QList<int> logicals;
    for (int visual = 0; visual < header->count(); ++visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            logicals << header->logicalIndex(visual);
    // Row 0 of the sheet is the caption row. Cells are keyed by zero-based (row, column).
    for (int c = 0; c < logicals.size(); ++c)
        QCOMPARE(cells.value({0, c}).toString(), shown.at(0).at(c));
    int numbers = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        for (int c = 0; c < logicals.size(); ++c) {
            const QModelIndex index = table->model()->index(row, logicals.at(c));
            const QVariant cell = cells.value({row + 1, c});
            const QVariant value = index.data(Qt::EditRole);
            const QString where = u"row %1, column %2"_s.arg(row + 1).arg(c);
            // Check cells are tested first and must be booleans matching the check state.
            if (index.data(Qt::CheckStateRole).isValid()) {
                QCOMPARE(cell.typeId(), QMetaType::Bool);
                QCOMPARE(cell.toBool(), index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
            } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int) {
                QVERIFY2(cell.typeId() == QMetaType::Double, qPrintable(where));
                // Both sides are compared against the model's raw value, not the two-decimal text,
                // so extra decimals must survive. Adding 1 lets a zero compare: qFuzzyCompare
                // never matches 0 with 0.
                QVERIFY2(qFuzzyCompare(cell.toDouble() + 1, value.toDouble() + 1), qPrintable(where));
                ++numbers;
            } else if (shown.at(row + 1).at(c).isEmpty()) {
                // An empty shown value must have no cell at all, as with the empty name.
                QVERIFY2(!cell.isValid(), qPrintable(where));
            } else {
                QVERIFY2(cell.typeId() == QMetaType::QString, qPrintable(where));
                QCOMPARE(cell.toString(), shown.at(row + 1).at(c));
            }
        }
    }
    // Proves the numeric branch ran at least once.
    QVERIFY(numbers > 0);
    QCOMPARE(leftInDir(), QStringList{u"grid.xlsx"_s});
#endif
}

void tst_GridExporter::largeExportRunsFromTheEventLoop_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("CSV") << u"large.csv"_s;
    QTest::newRow("XLSX") << u"large.xlsx"_s;
}

void tst_GridExporter::largeExportRunsFromTheEventLoop()
{
    QFETCH(QString, file);
    if (Exporter::formatOf(file) == Exporter::Format::Xlsx && !Exporter::xlsxAvailable())
        QSKIP("built without libxlsxwriter: XLSX is not offered (./dev installs libxlsxwriter-dev)");
    showLargeGrid();

    // The loop turns while the export runs: it goes in slices.
    int turns = 0;
    // A zero-interval timer fires on each turn of the event loop. More than ten turns during the
    // export shows that it yields between slices.
    QTimer loop;
    loop.setInterval(0);
    connect(&loop, &QTimer::timeout, this, [&turns] { ++turns; });
    const QString path = dir->filePath(file);
    Exporter exporter({{grid.get(), path}});
    QSignalSpy finished(&exporter, &Exporter::finished);
    exporter.start();
    // The timer starts after start() has returned, so start() itself must return with the export
    // still running.
    loop.start();
    QVERIFY(exporter.isRunning());
    QVERIFY(exporter.progressDialog());
    QVERIFY(exporter.progressDialog()->isVisible());
    // While running, nothing exists yet at the target path.
    QVERIFY(!QFileInfo::exists(path));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 300'000);
    QCOMPARE(finished.first().first().value<Exporter::Outcome>(), Exporter::Outcome::Written);
    QVERIFY2(turns > 10, qPrintable(QString::number(turns)));
    // The dialog is gone once the export has finished.
    QVERIFY(!exporter.progressDialog());
    // Each generated row writes at least one byte, so the file must exceed the row count in bytes.
    QVERIFY(QFileInfo(path).size() > LargeRows);
    if (Exporter::formatOf(file) == Exporter::Format::Csv) {
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // Generated values contain no line breaks, so there is one CRLF per record: 100 000 rows
        // plus the header, 100 001.
        QCOMPARE(written.readAll().count("\r\n"), LargeRows + 1);
    }
    QCOMPARE(leftInDir(), QStringList{file});
}

void tst_GridExporter::cancelledExportLeavesNoFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("byDestruction");
    QTest::newRow("CSV, Cancel in the dialog") << u"large.csv"_s << false;
    QTest::newRow("XLSX, Cancel in the dialog") << u"large.xlsx"_s << false;
    QTest::newRow("CSV, exporter destroyed") << u"large.csv"_s << true;
    QTest::newRow("XLSX, exporter destroyed") << u"large.xlsx"_s << true;
}

void tst_GridExporter::cancelledExportLeavesNoFile()
{
    QFETCH(QString, file);
    QFETCH(bool, byDestruction);
    if (Exporter::formatOf(file) == Exporter::Format::Xlsx && !Exporter::xlsxAvailable())
        QSKIP("built without libxlsxwriter: XLSX is not offered (./dev installs libxlsxwriter-dev)");
    showLargeGrid();

    // Held in a unique_ptr so the destruction case can end the exporter mid-run.
    auto exporter = std::make_unique<Exporter>(QList<Exporter::Target>{{grid.get(), dir->filePath(file)}});
    QSignalSpy finished(exporter.get(), &Exporter::finished);
    exporter->start();
    // Rows are on their way into the temporary file when it stops.
    QProgressDialog *dialog = exporter->progressDialog();
    QVERIFY(dialog && dialog->isVisible());
    // Waits until progress is above zero, so the stop comes while rows are being written.
    QTRY_VERIFY(dialog->value() > 0);
    QVERIFY(exporter->isRunning());
    if (byDestruction) {
        exporter.reset();
    } else {
        // The first push button under the dialog is taken to be Cancel.
        QPushButton *cancel = dialog->findChild<QPushButton *>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        // No waiting: finished must already have been emitted by the time the click returns.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().value<Exporter::Outcome>(), Exporter::Outcome::Cancelled);
        QVERIFY(!exporter->isRunning());
    }
    // Runs pending deleteLater deletions before the folder is listed, so cleanup they trigger has
    // happened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(leftInDir(), QStringList());
}

void tst_GridExporter::failedExportLeavesNoFile()
{
    // The second file cannot be written: the first, complete, is not kept.
    makeGrid();
    // The folder "missing" does not exist, so this second target cannot be written.
    const QString missing = dir->filePath(u"missing/grid.csv"_s);
    QString error;
    QCOMPARE(exportTo({{grid.get(), dir->filePath(u"first.csv"_s)}, {grid.get(), missing}}, &error),
             Exporter::Outcome::Failed);
    // The error names the failing path in native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(missing)), qPrintable(error));
    // first.csv was written in full, yet it is not kept either.
    QCOMPARE(leftInDir(), QStringList());
}

void tst_GridExporter::askedPathsRememberTheFolder()
{
    // The settings file is removed at start and end so a remembered folder neither comes in from
    // nor goes out to other runs.
    removeSettingsFile(Exporter::settingsFile());
    QList<Exporter::PathRequest> requests;
    QString answer;
    // Every request is recorded, and the prompt answers with the current value of answer. An empty
    // answer means declined.
    Exporter::setPathPrompt([&](const Exporter::PathRequest &request) {
        requests << request;
        return answer;
    });

    // Declined: nothing, and nothing remembered.
    QCOMPARE(Exporter::askSavePath(nullptr, u"Export"_s, u"fills-20261214"_s), QString());
    // The suggested name gets the .csv suffix.
    QCOMPARE(QFileInfo(requests.last().suggested).fileName(), u"fills-20261214.csv"_s);
    QVERIFY(requests.last().filters.contains(u"*.csv"_s));
    // The XLSX filter is offered only when XLSX export is available.
    QCOMPARE(requests.last().filters.contains(u"*.xlsx"_s), Exporter::xlsxAvailable());

    // A name without a suffix is a CSV file; its folder is where the next
    // question starts, for a file or a folder.
    answer = dir->filePath(u"day"_s);
    // "day" with no suffix comes back as "day.csv".
    QCOMPARE(Exporter::askSavePath(nullptr, u"Export"_s, u"funds"_s), dir->filePath(u"day.csv"_s));
    // Cleared so the next question is declined. Only the request it makes is checked.
    answer.clear();
    Exporter::askSavePath(nullptr, u"Export"_s, u"funds"_s);
    // The suggestion now starts in the folder of the last accepted answer.
    QCOMPARE(QFileInfo(requests.last().suggested).absolutePath(), QFileInfo(dir->path()).absoluteFilePath());
    // A folder question has no filters and suggests the remembered folder itself.
    Exporter::askFolder(nullptr, u"Export the day"_s);
    QVERIFY(requests.last().filters.isEmpty());
    QCOMPARE(QFileInfo(requests.last().suggested).absoluteFilePath(), QFileInfo(dir->path()).absoluteFilePath());
    removeSettingsFile(Exporter::settingsFile());
}

QTEST_MAIN(tst_GridExporter)

#include "tst_gridexporter.moc"
