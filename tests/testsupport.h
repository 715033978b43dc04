#pragma once
// Helpers shared by the tests.

#include "platform/Guard.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

// Records the modal boxes the program shows instead of showing them, for as
// long as it lives.
class DialogRecorder {
public:
    DialogRecorder();
    ~DialogRecorder();
    QList<QPair<pb::DialogKind, QString>> dialogs;
    QStringList texts() const;
};

// Deletes every top-level widget left behind, so one test cannot pass because
// of another.
void deleteTopLevelWidgets();

// The names of the global instance references that still hold an instance;
// empty once a test has destroyed everything it made.
QStringList liveGlobalReferences();

// Finds a descendant of root by objectName and type; fails the test when absent.
template <class T>
T *child(QObject *root, const QString &name)
{
    return root ? root->findChild<T *>(name) : nullptr;
}
