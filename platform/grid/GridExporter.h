#pragma once
// Writes what grids show to files: the shown columns in their shown order,
// headed by their captions, the rows in their shown (sorted, filtered) order,
// each value as the grid shows it. CSV is UTF-8 with a byte-order mark (so
// that spreadsheets read Chinese right), quoted as RFC 4180 has it, with CRLF
// line ends; XLSX, when built with libxlsxwriter, has numbers as numbers (in
// the column's decimals) and text as text.
//
// The rows are read from the event loop in slices of a few milliseconds, so
// that the screen goes on while a large grid is written; the files are then
// finished (compressed, flushed) by a worker thread that touches no grid. A
// progress dialog with Cancel shows while it runs. Each file is written
// under a temporary name and takes its own only when every file of the
// export is complete: a cancelled or failed export leaves no file behind.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QProgressDialog;
class QThread;
class QTimer;
class QWidget;

namespace pb {

class Grid;
struct GridExportSink; // where one file's rows go; in the source

class GridExporter final : public QObject {
    Q_OBJECT
public:
    enum class Format { Csv, Xlsx };
    enum class Outcome { Written, Cancelled, Failed };
    Q_ENUM(Outcome)

    // One file of an export: what the grid shows, to path, in the format
    // its suffix names.
    struct Target {
        Grid *grid = nullptr;
        QString path;
    };

    // How long one slice of reading may take: well within a frame.
    static constexpr int SliceMs = 8;
    // From this many rows the progress dialog shows at once; a smaller
    // export shows it only if it turns out slow.
    static constexpr int ProgressAtOnceRows = 10'000;

    // Whether XLSX can be written (the build found libxlsxwriter).
    static bool xlsxAvailable();
    // The format a path's suffix names: XLSX for ".xlsx", else CSV.
    static Format formatOf(const QString &path);
    // The save dialog's filters: CSV, and XLSX when available.
    static QString fileFilters();

    // Where a path is asked for: a file to save (filters set) or a folder
    // (filters empty), starting from suggested. Tests answer it instead of
    // a dialog with setPathPrompt().
    struct PathRequest {
        QString caption;
        QString suggested;
        QString filters;
    };
    using PathPrompt = std::function<QString(const PathRequest &request)>;
    // Replaces the file dialogs; an empty function restores them.
    static void setPathPrompt(PathPrompt prompt);
    // Asks where to save a file named baseName (without a suffix), in the
    // folder used last; empty when the operator declines. A name given
    // without a known suffix takes the chosen filter's.
    static QString askSavePath(QWidget *parent, const QString &caption, const QString &baseName);
    // Asks for a folder, starting in the folder used last; empty when declined.
    static QString askFolder(QWidget *parent, const QString &caption);
    // Where the folder used last is kept between runs.
    static QString settingsFile();

    // An export of targets, started by start(); a child of parent.
    explicit GridExporter(const QList<Target> &targets, QObject *parent = nullptr);
    // A running export is cancelled: it leaves no file.
    ~GridExporter() override;
    Q_DISABLE_COPY_MOVE(GridExporter)

    void start();
    void cancel();
    bool isRunning() const;
    // Why the export failed; empty unless it did.
    QString errorString() const;
    // The progress dialog while the export runs; null before and after.
    QProgressDialog *progressDialog() const;

Q_SIGNALS:
    void finished(pb::GridExporter::Outcome outcome);

private:
    void readSlice();
    bool openSink();
    void restartTarget();
    void followModel();
    void finishInWorker();
    void workerDone();
    void end(Outcome outcome, const QString &error = {});

    QList<Target> m_targets;
    std::vector<std::unique_ptr<GridExportSink>> m_sinks; // one for each target begun
    QList<QPointer<Grid>> m_grids;
    int m_target = 0;  // the target being read
    int m_nextRow = 0; // its next row to read
    qint64 m_rowsDone = 0;
    qint64 m_rowsTotal = 0;
    bool m_running = false;
    QString m_error;
    QPointer<QProgressDialog> m_progress;
    QTimer *m_slice = nullptr; // the next slice of reading
    QThread *m_worker = nullptr;
    std::atomic<bool> m_cancelled{false};
    QString m_workerError; // written by the worker, read once it has ended
    QMetaObject::Connection m_modelConnections[6];
};

} // namespace pb
