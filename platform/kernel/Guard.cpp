/*
 * Routes every modal box of the program through one place: showBox and askQuestion hand the box to
 * the dialog sink when one is set, and build a QMessageBox titled with the application name
 * otherwise. guarded and guardedMain catch what escapes a handler or the main block, turn it into
 * a message and show it as an exception report or a fatal-error box. A throw from the report
 * itself is swallowed, so neither lets an exception out.
 */
#include "kernel/Guard.h"

#include <QCoreApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
DialogSink &dialogSink()
{
    // One sink for the whole process, replaced by setDialogSink; an empty one means the real boxes
    // are shown.
    static DialogSink sink;
    return sink;
}

void showBox(DialogKind kind, const QString &text)
{
    if (const DialogSink &sink = dialogSink()) {
        sink(kind, text);
        return;
    }
    QMessageBox box(kind == DialogKind::Message ? QMessageBox::NoIcon : QMessageBox::Critical, applicationTitle(), text,
                    QMessageBox::Ok);
    box.setObjectName(kind == DialogKind::ErrorReport  ? u"exceptionReport"_s
                      : kind == DialogKind::FatalError ? u"fatalErrorReport"_s
                                                       : u"messageDialog"_s);
    box.exec();
}
} // namespace

Error::Error(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

QString Error::message() const
{
    return QString::fromUtf8(what());
}

QString applicationTitle()
{
    return QCoreApplication::applicationName();
}

QString exceptionReportText(const QString &message)
{
    // Compares by code unit: "Disk full" ends in 'l', above '.', and becomes "Disk full.";
    // "Saved." and "Failed!" stay as they are.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void reportException(const QString &message)
{
    showBox(DialogKind::ErrorReport, exceptionReportText(message));
}

void showMessageDialog(const QString &text)
{
    showBox(DialogKind::Message, text);
}

bool askQuestion(const QString &text)
{
    if (const DialogSink &sink = dialogSink()) {
        sink(DialogKind::Question, text);
        return true;
    }
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(u"questionDialog"_s);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void reportFatalError(const QString &message)
{
    showBox(DialogKind::FatalError, message);
}

void setDialogSink(DialogSink sink)
{
    dialogSink() = std::move(sink);
}

bool guarded(const std::function<void()> &f) noexcept
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        // Showing the report may throw as well; this inner catch keeps the noexcept function from
        // ending the process through std::terminate.
        try {
            reportException(QString::fromUtf8(e.what()));
        } catch (...) {
        }
    } catch (...) {
        try {
            reportException(u"Unknown exception"_s);
        } catch (...) {
        }
    }
    return false;
}

int guardedMain(const std::function<int()> &mainBlock) noexcept
{
    QString message;
    try {
        // A normal return passes the block's own exit code straight through; only a throw reaches
        // the fatal-error report below.
        return mainBlock();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = u"Unknown exception"_s;
    }
    try {
        reportFatalError(message);
    } catch (...) {
    }
    return 1;
}

} // namespace pb
