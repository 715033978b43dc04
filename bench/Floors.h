#pragma once
// The floors: plain Qt widgets of the same kind and count as pbdesk's windows
// and views, built the way a Qt program would build them, which the benchmarks
// time beside pbdesk's own. Every floor window is named, so that the paint
// watch of Painted.h finds it.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

class QMainWindow;
class QWidget;

namespace bench {

// A table model that shows rows, repeated to rowCount rows, under headers.
class RowsModel final : public QAbstractTableModel {
public:
    RowsModel(const QList<QStringList> &rows, const QStringList &headers, int rowCount);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<QStringList> m_rows;
    QStringList m_headers;
    int m_rowCount;
};

// The launcher's floor: a window of its size named "floorLauncher" with its
// top strip of five buttons and its three panels. Not shown.
QWidget *launcherFloor();
// The test form's floor: ten captioned text boxes in a form, made into
// launcherFloor's left panel; with frame, inside a one-pixel box in the right
// panel, as the test frame. Not shown.
QWidget *testFormFloor(QWidget *launcher, bool frame);

// The PB workspace's floor: a main window named "floorPb" with a tab strip of
// two ribbon pages (the first with two groups of two tool buttons), a quick
// access tool bar, two tab pages in its centre and a status bar. Not shown;
// maximized when shown.
QMainWindow *pbFloor();
// The centre tab pages of pbFloor.
QWidget *pbFloorPage(QMainWindow *pb, int index);
// The futures workspace's floor, made into page and shown: seven dock
// widgets in six dock areas (two tabbed together), five table views (three
// of the 117 entrust columns, two of none), and the order panel's forms of
// 13 and 8 rows holding the quote ladder's and the ticket's texts.
QWidget *futuresFloor(QWidget *page);

// The component test window's floor: a main window named "floorLogin" of its
// size, with four dock widgets (three tabbed together) holding a small table,
// the stand-alone editors and the ticket's form of 8 rows. Not shown.
QMainWindow *loginFloor();

} // namespace bench
