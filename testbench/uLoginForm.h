#pragma once
// The component test window: docked tabs with a multi-record grid, a set of
// stand-alone editors, a button that starts a worker thread, and a test copy of
// the order ticket made afresh on every showing. The operator's dock layout is
// kept in the desk's layout file; having no status bar, the window shows what
// the layout commands report in a line at its bottom that comes for a while.

#include "platform/kernel/Form.h"

#include <QPointer>
#include <functional>

class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class TfrmFutureSingleTradeTest;
namespace pb {
class CheckComboBox;
class DataSource;
class DockPanel;
class DockSite;
class DockingManager;
class LayoutDockSite;
class LayoutKeeper;
class TabContainerDockSite;
class Field;
class ListBox;
class ListView;
class LookupComboBox;
class MemTable;
class VerticalGrid;
class VerticalGridRow;
} // namespace pb

class TfrmLogin final : public pb::Form {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *owner);

    pb::DockingManager *dm1;
    pb::DockSite *dxDockSite1;
    pb::LayoutDockSite *dxLayoutDockSite1;
    pb::LayoutDockSite *dxLayoutDockSite2;
    pb::TabContainerDockSite *dxTabContainerDockSite1;
    pb::DockPanel *dxDockPanel1;
    pb::DockPanel *dxDockPanel2;
    pb::DockPanel *dxDockPanel3;
    pb::DockPanel *dxDockPanel4;
    pb::MemTable *dxMemData1;
    pb::Field *dxMemData11;
    pb::Field *dxMemData12;
    pb::DataSource *DataSource1;
    pb::VerticalGrid *cxDBVerticalGrid1;
    pb::VerticalGridRow *cxDBVerticalGrid1RecId;
    pb::VerticalGridRow *cxDBVerticalGrid1DBEditorRow1;
    pb::VerticalGridRow *cxDBVerticalGrid1DBEditorRow2;
    pb::CheckComboBox *cxCheckComboBox1;
    pb::LookupComboBox *cxLookupComboBox1;
    pb::ListView *cxListView1;
    QPushButton *cxButton1;
    QPlainTextEdit *cxMemo1;
    pb::ListBox *cxListBox1;
    pb::LayoutKeeper *layoutKeeper;
    // Hidden but while it shows a line about the layout.
    QStatusBar *sbLayout;

    // How a showing makes its test ticket; replaceable so a failing
    // construction can be exercised.
    std::function<TfrmFutureSingleTradeTest *(QWidget *owner)> createTestTicket;

public Q_SLOTS:
    void FormShow() override;
    void cxButton1Click();

private:
    bool m_layoutOpened = false;
};

extern QPointer<TfrmLogin> frmLogin;
