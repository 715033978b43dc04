/*
 * Writes the rows of one or more grids to CSV files or, in builds with libxlsxwriter, to XLSX
 * files. start() opens a sink for the first target. A zero-interval timer then runs readSlice() on
 * the event loop, which reads rows as the grid shows them for at most SliceMs per slice and moves
 * to the next target's sink as each grid is done. Once every row is read, a thread runs
 * finishInWorker(), which finishes every sink and then commits every save file; workerDone()
 * reports the outcome through end(). Model signals of the grid being read shift the read position
 * or restart its file, and end() drops all sinks, discarding any file that was not committed.
 */
#include "grid/GridExporter.h"

#include "grid/Grid.h"
#include "kernel/Guard.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cmath>

#ifdef PBDESK_XLSX
#include <xlsxwriter.h>
#endif

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// Key of the last chosen folder in the INI file given by settingsFile().
const QString kFolderKey = u"export/folder"_s;

GridExporter::PathPrompt &pathPrompt()
{
    // One prompt for the process: once set, it replaces the file dialogs in askSavePath() and
    // askFolder(); while empty, the dialogs are used.
    static GridExporter::PathPrompt prompt;
    return prompt;
}

QString lastFolder()
{
    const QSettings settings(GridExporter::settingsFile(), QSettings::IniFormat);
    const QString folder = settings.value(kFolderKey).toString();
    // A stored folder that is empty or no longer a directory falls back to the Documents location.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return folder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void rememberFolder(const QString &folder)
{
    QSettings settings(GridExporter::settingsFile(), QSettings::IniFormat);
    settings.setValue(kFolderKey, folder);
}

// A shown column: where the model has it, and how the grid shows it.
struct ShownColumn {
    // Logical index in the table's model; -1 only in a default-made entry.
    int logical = -1;
    QString caption; // as its header reads
    int decimals = -1;
    bool check = false;
};

// One value as the grid shows it; numbers and check marks also as such, for
// a format that knows them.
struct Cell {
    // Kind decides which of text, number or checked the XLSX sink writes; the CSV sink always
    // writes text.
    enum Kind { Text, Number, Boolean };
    Kind kind = Text;
    QString text;
    double number = 0;
    bool checked = false;
};

bool isNumberType(int type)
{
    // Only these types become numbers in a file: a string such as "12", or a bool, stays text.
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The shown columns of a grid, left to right.
QList<ShownColumn> shownColumns(const Grid *grid)
{
    QList<ShownColumn> columns;
    const QHeaderView *header = grid->tableView()->horizontalHeader();
    const GridTableView *view = grid->activeView();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // Hidden sections are left out, so a file has just the columns on screen, in their visual
        // order.
        if (header->isSectionHidden(logical))
            continue;
        // Caption, decimals and check kind come from the active view's column at the same logical
        // index; without one the caption is empty, decimals -1 and the column plain text.
        const GridColumn *column = view ? view->column(logical) : nullptr;
        columns.append({logical, column ? column->headerText() : QString(), column ? column->decimals() : -1,
                        column && column->kind() == GridColumnKind::CheckBox});
    }
    return columns;
}

// What the table's delegate paints for value.
QString shownText(const QTableView *table, const QModelIndex &index, const QVariant &value)
{
    if (!value.isValid())
        return {};
    // A styled delegate formats the value in the table's locale, as the screen shows it; any other
    // delegate falls back to the value's own string.
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(table->itemDelegateForIndex(index));
    QString text = delegate ? delegate->displayText(value, table->locale()) : value.toString();
    // The delegate paints line breaks as line separators; a file keeps them.
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QList<Cell> readRow(const QTableView *table, const QList<ShownColumn> &columns, int row)
{
    const QAbstractItemModel *model = table->model();
    QList<Cell> cells;
    cells.reserve(columns.size());
    for (const ShownColumn &column : columns) {
        const QModelIndex index = model->index(row, column.logical);
        Cell cell;
        // Check columns read the check state, not the display value; TRUE and FALSE are what the
        // CSV sink writes.
        if (column.check) {
            cell.kind = Cell::Boolean;
            cell.checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            cell.text = cell.checked ? u"TRUE"_s : u"FALSE"_s;
        } else {
            // Text comes from the display role and the number from the edit role. A NaN or
            // infinite value fails isfinite and stays text.
            cell.text = shownText(table, index, index.data(Qt::DisplayRole));
            const QVariant value = index.data(Qt::EditRole);
            if (isNumberType(value.typeId()) && std::isfinite(value.toDouble())) {
                cell.kind = Cell::Number;
                cell.number = value.toDouble();
            }
        }
        cells.append(cell);
    }
    return cells;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// -------------------------------------------------------------------- sinks

// Where the rows of one target go: rows are written from the event loop,
// the file finished by the worker, and committed only when every file is.
struct GridExportSink {
    // The QSaveFile writes to a temporary file next to path until commit().
    explicit GridExportSink(const QString &path)
        : file(path)
    {
    }
    virtual ~GridExportSink() = default;
    Q_DISABLE_COPY_MOVE(GridExportSink)

    // Opens the file and writes the header; false, with error, if not.
    virtual bool begin(const QStringList &captions) = 0;
    // One row in the order of columns; false, with error set, when it cannot be written.
    virtual bool writeRow(const QList<Cell> &cells) = 0;
    // In the worker: whatever is left to write.
    virtual bool finish(const std::atomic<bool> & /*cancelled*/) { return true; }
    // Gives the save file its target name; finishInWorker() calls it only after every sink has
    // finished.
    bool commit()
    {
        if (file.commit())
            return true;
        error = file.errorString();
        return false;
    }
    bool openFile()
    {
        if (file.open(QIODevice::WriteOnly))
            return true;
        error = file.errorString();
        return false;
    }

    QSaveFile file; // discards what it wrote unless committed
    // Set by openSink() before begin(), and kept for every row of this target.
    QList<ShownColumn> columns;
    QString error;
};

namespace {

// Comma-separated fields, CRLF line ends and UTF-8 text, each row written as it comes.
class CsvSink final : public GridExportSink {
public:
    using GridExportSink::GridExportSink;

    bool begin(const QStringList &captions) override
    {
        // The UTF-8 byte order mark goes first, then the header line of captions.
        return openFile() && write("\xEF\xBB\xBF") && writeLine(captions);
    }

    bool writeRow(const QList<Cell> &cells) override
    {
        QStringList fields;
        fields.reserve(cells.size());
        for (const Cell &cell : cells)
            fields << cell.text;
        return writeLine(fields);
    }

private:
    static QString field(const QString &text)
    {
        // Only fields with a comma, quote or line break are quoted, with inner quotes doubled:
        // a"b,c becomes "a""b,c".
        if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n'))
            return text;
        QString quoted = text;
        quoted.replace(u'"', u"\"\""_s);
        return u'"' + quoted + u'"';
    }

    bool writeLine(const QStringList &fields)
    {
        QString line;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                line += u',';
            line += field(fields.at(i));
        }
        line += u"\r\n"_s;
        return write(line.toUtf8());
    }

    bool write(const QByteArray &bytes)
    {
        // A short write counts as a failure, with the file's error.
        if (file.write(bytes) == bytes.size())
            return true;
        error = file.errorString();
        return false;
    }
};

#ifdef PBDESK_XLSX
// libxlsxwriter writes to a file by name, in a folder of our own; the worker
// then copies it into the target's save file. Rows go out as they come
// (constant memory), so a large grid costs no more memory than a small one.
class XlsxSink final : public GridExportSink {
public:
    using GridExportSink::GridExportSink;

    ~XlsxSink() override
    {
        if (m_book)
            lxw_workbook_free(m_book); // never closed: nothing written
    }

    bool begin(const QStringList &captions) override
    {
        // The save file is opened first, so a target that cannot be written fails before any
        // workbook is made.
        if (!openFile())
            return false;
        if (!m_dir.isValid()) {
            error = m_dir.errorString();
            return false;
        }
        m_tmpdir = QFile::encodeName(QDir::toNativeSeparators(m_dir.path()));
        lxw_workbook_options options{};
        // In constant-memory mode each row must be written in full and in order; m_row only grows.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        // The workbook is written to a file in the temporary folder, not to the target; finish()
        // copies it.
        m_book = workbook_new_opt(QFile::encodeName(workPath()).constData(), &options);
        m_sheet = m_book ? workbook_add_worksheet(m_book, nullptr) : nullptr;
        if (!m_sheet) {
            error = GridExporter::tr("the workbook could not be made");
            return false;
        }
        lxw_format *bold = workbook_add_format(m_book);
        format_set_bold(bold);
        for (const ShownColumn &column : std::as_const(columns)) {
            lxw_format *format = nullptr;
            if (column.decimals >= 0) {
                format = workbook_add_format(m_book);
                // For example, 2 decimals give "#,##0.00" and 0 give "#,##0"; a column with -1
                // gets no format.
                const QByteArray pattern = "#,##0"
                                           + (column.decimals > 0 ? "." + QByteArray(column.decimals, '0')
                                                                  : QByteArray());
                format_set_num_format(format, pattern.constData());
            }
            m_formats.append(format);
        }
        // Captions go in bold on row 0; data rows start at row 1.
        for (qsizetype c = 0; c < captions.size(); ++c)
            if (!check(worksheet_write_string(m_sheet, 0, lxw_col_t(c), text(captions.at(c)).constData(), bold)))
                return false;
        m_row = 1;
        return true;
    }

    bool writeRow(const QList<Cell> &cells) override
    {
        // Past the worksheet's last row the export fails rather than dropping rows.
        if (m_row >= LXW_ROW_MAX) {
            error = GridExporter::tr("more rows than a worksheet holds");
            return false;
        }
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const Cell &cell = cells.at(c);
            const auto col = lxw_col_t(c);
            lxw_error written = LXW_NO_ERROR;
            switch (cell.kind) {
            case Cell::Number:
                // value() gives null past the list's end, so the number takes no format.
                written = worksheet_write_number(m_sheet, m_row, col, cell.number, m_formats.value(c));
                break;
            case Cell::Boolean:
                written = worksheet_write_boolean(m_sheet, m_row, col, cell.checked, nullptr);
                break;
            case Cell::Text:
                // An empty text writes nothing, so the cell stays blank.
                if (!cell.text.isEmpty())
                    written = worksheet_write_string(m_sheet, m_row, col, text(cell.text).constData(), nullptr);
                break;
            }
            if (!check(written))
                return false;
        }
        ++m_row;
        return true;
    }

    bool finish(const std::atomic<bool> &cancelled) override
    {
        // Taking the pointer keeps the destructor from freeing a workbook that workbook_close()
        // has already dealt with.
        lxw_workbook *book = std::exchange(m_book, nullptr);
        if (!check(workbook_close(book)))
            return false;
        QFile written(workPath());
        if (!written.open(QIODevice::ReadOnly)) {
            error = written.errorString();
            return false;
        }
        // Copies in 1 MiB chunks, checking for cancel between them. A cancelled copy still returns
        // true; finishInWorker() sees the flag before any commit.
        constexpr qint64 Chunk = 1 << 20;
        while (!written.atEnd() && !cancelled) {
            const QByteArray bytes = written.read(Chunk);
            if (file.write(bytes) != bytes.size()) {
                error = file.errorString();
                return false;
            }
        }
        return true;
    }

private:
    // The fixed name inside this sink's own temporary folder.
    QString workPath() const { return m_dir.filePath(u"export.xlsx"_s); }

    // A cell holds at most 32767 characters.
    static QByteArray text(const QString &value) { return value.left(MaxCellText).toUtf8(); }
    static constexpr int MaxCellText = 32767;

    bool check(lxw_error result)
    {
        if (result == LXW_NO_ERROR)
            return true;
        error = QString::fromUtf8(lxw_strerror(result));
        return false;
    }

    QTemporaryDir m_dir;
    QByteArray m_tmpdir; // the workbook keeps the pointer
    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QList<lxw_format *> m_formats; // by shown column; null: as it comes
    lxw_row_t m_row = 0;
};
#endif

} // namespace

// ------------------------------------------------------------- GridExporter

bool GridExporter::xlsxAvailable()
{
#ifdef PBDESK_XLSX
    return true;
#else
    return false;
#endif
}

GridExporter::Format GridExporter::formatOf(const QString &path)
{
    // Anything but an .xlsx suffix is CSV: "a.XLSX" is Xlsx, and "a.txt" is Csv.
    return QFileInfo(path).suffix().compare(u"xlsx"_s, Qt::CaseInsensitive) == 0 ? Format::Xlsx : Format::Csv;
}

QString GridExporter::fileFilters()
{
    QStringList filters{tr("CSV (*.csv)")};
    if (xlsxAvailable())
        filters << tr("Excel workbook (*.xlsx)");
    // Qt file dialogs take filters joined by ";;".
    return filters.join(u";;"_s);
}

void GridExporter::setPathPrompt(PathPrompt prompt)
{
    pathPrompt() = std::move(prompt);
}

QString GridExporter::askSavePath(QWidget *parent, const QString &caption, const QString &baseName)
{
    // The suggestion is always .csv, in the last folder.
    const QString suggested = QDir(lastFolder()).filePath(baseName + u".csv"_s);
    const QString filters = fileFilters();
    QString chosenFilter;
    QString path = pathPrompt() ? pathPrompt()({caption, suggested, filters})
                                : QFileDialog::getSaveFileName(parent, caption, suggested, filters, &chosenFilter);
    if (path.isEmpty())
        return {};
    const QString suffix = QFileInfo(path).suffix().toLower();
    // A path without a usable suffix gets one from the chosen filter. With a prompt no filter is
    // chosen, so "report" becomes "report.csv", and "report.xlsx" in a build without XLSX becomes
    // "report.xlsx.csv".
    if (suffix != u"csv"_s && !(suffix == u"xlsx"_s && xlsxAvailable()))
        path += chosenFilter.contains(u"*.xlsx"_s) ? u".xlsx"_s : u".csv"_s;
    rememberFolder(QFileInfo(path).absolutePath());
    return path;
}

QString GridExporter::askFolder(QWidget *parent, const QString &caption)
{
    const QString start = lastFolder();
    // A prompt gets empty filters when a folder is asked for.
    const QString folder = pathPrompt() ? pathPrompt()({caption, start, QString()})
                                        : QFileDialog::getExistingDirectory(parent, caption, start);
    if (!folder.isEmpty())
        rememberFolder(QFileInfo(folder).absoluteFilePath());
    return folder;
}

QString GridExporter::settingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).filePath(u"exports.ini"_s);
}

GridExporter::GridExporter(const QList<Target> &targets, QObject *parent)
    : QObject(parent)
    , m_targets(targets)
{
    // Zero interval and single shot: each slice runs after pending events, so the window stays
    // responsive between slices.
    m_slice = new QTimer(this);
    m_slice->setSingleShot(true);
    m_slice->setInterval(0);
    connect(m_slice, &QTimer::timeout, this, [this] { guarded([this] { readSlice(); }); });
}

GridExporter::~GridExporter()
{
    // Setting the flag makes the worker's loops stop, and wait() keeps m_sinks alive until the
    // worker is done with them.
    m_cancelled = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
    m_sinks.clear();
    delete m_progress.data();
}

void GridExporter::start()
{
    // A second start() while running does nothing.
    if (m_running)
        return;
    m_running = true;
    m_cancelled = false;
    m_error.clear();
    m_workerError.clear();
    m_sinks.clear();
    m_grids.clear();
    m_target = m_nextRow = 0;
    m_rowsDone = m_rowsTotal = 0;
    // The total counts every grid's rows now; later only the grid being read adjusts it.
    for (const Target &target : std::as_const(m_targets)) {
        m_grids << target.grid;
        if (const QAbstractItemModel *model = target.grid ? target.grid->tableView()->model() : nullptr)
            m_rowsTotal += model->rowCount();
    }

    QWidget *window = m_targets.isEmpty() || !m_targets.first().grid ? nullptr : m_targets.first().grid->window();
    m_progress = new QProgressDialog(window);
    m_progress->setObjectName(u"exportProgress"_s);
    m_progress->setWindowTitle(applicationTitle());
    // The dialog takes ints, so large counts are clamped to INT_MAX.
    m_progress->setLabelText(tr("Exporting %n row(s)…", nullptr, int(qMin<qint64>(m_rowsTotal, INT_MAX))));
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setRange(0, int(qMin<qint64>(m_rowsTotal, INT_MAX)));
    // Large exports show the dialog at once; smaller ones only after 500 ms.
    m_progress->setMinimumDuration(m_rowsTotal >= ProgressAtOnceRows ? 0 : 500);
    connect(m_progress, &QProgressDialog::canceled, this, [this] { guarded([this] { cancel(); }); });
    if (m_rowsTotal >= ProgressAtOnceRows)
        m_progress->show();

    // The dialog exists before this check, so end() also removes it here.
    if (m_targets.isEmpty()) {
        end(Outcome::Failed, tr("Nothing to export."));
        return;
    }
    // On failure openSink() has already called end().
    if (!openSink())
        return;
    followModel();
    m_slice->start();
}

void GridExporter::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    if (!m_worker) // else the worker stops, and its end says so
        end(Outcome::Cancelled);
}

bool GridExporter::isRunning() const
{
    return m_running;
}

QString GridExporter::errorString() const
{
    return m_error;
}

QProgressDialog *GridExporter::progressDialog() const
{
    return m_progress;
}

bool GridExporter::openSink()
{
    // m_target indexes both m_targets and m_grids, and each opened sink is pushed at the back, so
    // m_sinks.back() always belongs to the target being read.
    const Target &target = m_targets.at(m_target);
    Grid *grid = m_grids.at(m_target);
    if (!grid) {
        end(Outcome::Failed, tr("The grid to export is gone."));
        return false;
    }
    std::unique_ptr<GridExportSink> sink;
    if (formatOf(target.path) == Format::Csv)
        sink = std::make_unique<CsvSink>(target.path);
#ifdef PBDESK_XLSX
    else
        sink = std::make_unique<XlsxSink>(target.path);
#endif
    // A null sink is possible only in a build without XLSX support.
    if (!sink) {
        end(Outcome::Failed, tr("%1: this build cannot write XLSX.").arg(nativePath(target.path)));
        return false;
    }
    // The columns are fixed when the sink opens; a column change later restarts the target through
    // followModel().
    sink->columns = shownColumns(grid);
    QStringList captions;
    for (const ShownColumn &column : std::as_const(sink->columns))
        captions << column.caption;
    if (!sink->begin(captions)) {
        end(Outcome::Failed, tr("%1: %2").arg(nativePath(target.path), sink->error));
        return false;
    }
    m_sinks.push_back(std::move(sink));
    return true;
}

// The rows of the grid being read follow the table while it is read: a row
// added or taken above the next one moves it; anything else starts the
// grid's file again.
void GridExporter::followModel()
{
    for (QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    // After the last target m_target equals the size, and this only disconnects.
    Grid *grid = m_target < m_grids.size() ? m_grids.at(m_target).data() : nullptr;
    QAbstractItemModel *model = grid ? grid->tableView()->model() : nullptr;
    if (!model)
        return;
    m_modelConnections[0] = connect(model, &QAbstractItemModel::rowsInserted, this,
                                    [this](const QModelIndex &parent, int first, int last) {
                                        if (parent.isValid())
                                            return;
                                        // Rows inserted above the next row shift it: with
                                        // m_nextRow 10, inserting rows 3..4 makes it 12, so no row
                                        // is written twice.
                                        m_rowsTotal += last - first + 1;
                                        if (first < m_nextRow)
                                            m_nextRow += last - first + 1;
                                    });
    m_modelConnections[1] = connect(model, &QAbstractItemModel::rowsRemoved, this,
                                    [this](const QModelIndex &parent, int first, int last) {
                                        if (parent.isValid())
                                            return;
                                        m_rowsTotal -= last - first + 1;
                                        if (first < m_nextRow)
                                            m_nextRow -= qMin(last, m_nextRow - 1) - first + 1;
                                    });
    const auto restart = [this] { guarded([this] { restartTarget(); }); };
    // A reset, a new layout or a column change leaves the written rows unreliable, so the target's
    // file is begun again.
    m_modelConnections[2] = connect(model, &QAbstractItemModel::modelReset, this, restart);
    m_modelConnections[3] = connect(model, &QAbstractItemModel::layoutChanged, this, restart);
    m_modelConnections[4] = connect(model, &QAbstractItemModel::columnsInserted, this, restart);
    m_modelConnections[5] = connect(model, &QAbstractItemModel::columnsRemoved, this, restart);
}

void GridExporter::restartTarget()
{
    // Once the worker runs, the rows are no longer read, so a change then is ignored.
    if (!m_running || m_worker)
        return;
    // This target's rows are taken back from the done count, and pop_back() drops its uncommitted
    // save file before a new sink opens.
    m_rowsDone -= m_nextRow;
    m_nextRow = 0;
    m_sinks.pop_back();
    if (openSink())
        m_slice->start();
}

void GridExporter::readSlice()
{
    if (!m_running || m_worker)
        return;
    QElapsedTimer clock;
    clock.start();
    while (m_target < m_targets.size()) {
        Grid *grid = m_grids.at(m_target);
        if (!grid) {
            end(Outcome::Failed, tr("The grid to export is gone."));
            return;
        }
        const QTableView *table = grid->tableView();
        const int rows = table->model() ? table->model()->rowCount() : 0;
        GridExportSink &sink = *m_sinks.back();
        // The clock is checked before each row, so every slice writes at least one row.
        while (m_nextRow < rows && !clock.hasExpired(SliceMs)) {
            if (!sink.writeRow(readRow(table, sink.columns, m_nextRow))) {
                end(Outcome::Failed, tr("%1: %2").arg(nativePath(sink.file.fileName()), sink.error));
                return;
            }
            ++m_nextRow;
            ++m_rowsDone;
        }
        // The grid is not done: the next slice goes on from m_nextRow.
        if (m_nextRow < rows)
            break;
        ++m_target;
        m_nextRow = 0;
        // After the last target no sink is opened, and followModel() only disconnects.
        if (m_target < m_targets.size() && !openSink())
            return;
        followModel();
    }
    if (m_progress) {
        // The maximum is raised to the rows done when the counted total has fallen behind them.
        m_progress->setMaximum(int(qMin<qint64>(qMax(m_rowsTotal, m_rowsDone), INT_MAX)));
        m_progress->setValue(int(qMin<qint64>(m_rowsDone, INT_MAX)));
    }
    if (m_target < m_targets.size()) {
        m_slice->start();
        return;
    }
    // Every row read: the worker finishes the files, away from the screen.
    if (m_progress) {
        m_progress->setLabelText(tr("Writing the files…"));
        m_progress->setRange(0, 0);
    }
    // While m_worker is set, readSlice() and restartTarget() return at once, so only the worker
    // touches the sinks.
    m_worker = QThread::create([this] { finishInWorker(); });
    connect(m_worker, &QThread::finished, this, [this] { guarded([this] { workerDone(); }); });
    m_worker->start();
}

void GridExporter::finishInWorker()
{
    // Every sink finishes before any commits; m_cancelled is checked before each sink.
    for (const std::unique_ptr<GridExportSink> &sink : m_sinks) {
        if (m_cancelled)
            return;
        if (!sink->finish(m_cancelled)) {
            // Written in the worker and read by workerDone() only after the thread has finished.
            m_workerError = tr("%1: %2").arg(nativePath(sink->file.fileName()), sink->error);
            return;
        }
    }
    // All or none: the files take their names only once all are written.
    for (const std::unique_ptr<GridExportSink> &sink : m_sinks) {
        if (m_cancelled)
            return;
        if (!sink->commit()) {
            m_workerError = tr("%1: %2").arg(nativePath(sink->file.fileName()), sink->error);
            return;
        }
    }
}

void GridExporter::workerDone()
{
    // Waits for the thread to end before deleting it, even though it has already signalled
    // finished.
    m_worker->wait();
    delete std::exchange(m_worker, nullptr);
    if (!m_workerError.isEmpty())
        end(Outcome::Failed, m_workerError);
    else if (m_cancelled)
        end(Outcome::Cancelled);
    else
        end(Outcome::Written);
}

void GridExporter::end(Outcome outcome, const QString &error)
{
    m_running = false;
    m_slice->stop();
    for (QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_sinks.clear(); // what was not committed goes with its temporary file
    m_error = error;
    if (m_progress) {
        m_progress->hide();
        m_progress->deleteLater(); // its Cancel may be what ends the export
        m_progress = nullptr;
    }
    // Emitted last, after every piece of state is reset, so a handler may call start() again.
    Q_EMIT finished(outcome);
}

} // namespace pb
