/*
 * Installs a dialog sink that records each dialog's kind and text instead of showing it, and
 * removes it again on destruction; deletes parentless top-level widgets, then processes pending
 * events.
 */
#include "testsupport.h"

#include <QApplication>

DialogRecorder::DialogRecorder()
{
    pb::setDialogSink([this](pb::DialogKind kind, const QString &text) { dialogs.append({kind, text}); });
}

DialogRecorder::~DialogRecorder()
{
    pb::setDialogSink({});
}

QStringList DialogRecorder::texts() const
{
    QStringList out;
    for (const auto &d : dialogs)
        out << d.second;
    return out;
}

void deleteTopLevelWidgets()
{
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets)
        if (!w->parentWidget())
            delete w;
    QApplication::processEvents();
}
