/*
 * Builds the component test window in its constructor: a dock tree from kDockTree, an in-memory
 * table of four two-value rows shown through DataSource1 in a multi-record vertical grid on
 * dxDockPanel1, six stand-alone editors on dxDockPanel2 chained in tab order, and a hidden status
 * line that shows each layout keeper message for LayoutMessageMs. FormShow opens the saved layout
 * on the first showing only. It then deletes the previous test ticket in dxDockPanel4 and makes a
 * fresh one with createTestTicket. Any std::exception thrown while making or placing the ticket
 * ends in a message dialog rather than leaving FormShow.
 */
#include "testbench/uLoginForm.h"

#include "forms/common/DockingLook.h"
#include "platform/docking/DockLayout.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/DockTree.h"
#include "platform/docking/DockingManager.h"
#include "platform/docking/LayoutDockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/CheckComboBox.h"
#include "platform/editors/ListBox.h"
#include "platform/editors/ListView.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/LayoutKeeper.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uTTestThread.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <iterator>
#include <utility>

using namespace Qt::StringLiterals;

// Guarded pointer to the window; it reads as null once the window is deleted.
QPointer<TfrmLogin> frmLogin;

namespace {

using pb::DockNodeKind;

// The tab container lies over the layout site, so dxDockPanel3 is behind it.
const pb::DockNodeSpec kDockTree[] = {
    {u"dxDockSite1", DockNodeKind::Site, {}, pb::dtNone, 0, 920, 592},
    {u"dxLayoutDockSite1", DockNodeKind::LayoutSite, u"dxDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxLayoutDockSite2", DockNodeKind::LayoutSite, u"dxLayoutDockSite1", pb::dtClient, 0, 300, 200},
    {u"dxDockPanel3", DockNodeKind::Panel, u"dxLayoutDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel3"},
    {u"dxTabContainerDockSite1", DockNodeKind::TabContainer, u"dxDockSite1", pb::dtClient, 0, 185, 140, {}, 2},
    {u"dxDockPanel1", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel1"},
    {u"dxDockPanel2", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel2"},
    {u"dxDockPanel4", DockNodeKind::Panel, u"dxTabContainerDockSite1", pb::dtClient, 0, 185, 140, u"dxDockPanel4"},
};

// Four records for dxMemData1, two values each to match the two fields the constructor adds.
const QList<QStringList> kRows = {
    {u"fda"_s, u"123"_s},
    {u"213"_s, u"3424"_s},
    {u"42"_s, u"123"_s},
    {u"dt4"_s, u"dfa"_s},
};

// Used by every stand-alone control on dxDockPanel2: each is a child of the panel with a fixed
// position and size and no alignment.
template <class T>
T *place(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget *owner)
    : pb::Form(owner)
    , createTestTicket([](QWidget *panel) { return pb::create<TfrmFutureSingleTradeTest>(panel); })
{
    setObjectName(u"frmLogin"_s);
    setCaption(u"frmLogin"_s);
    // The same 920 by 592 that kDockTree gives the root dock site.
    resize(920, 592);

    dm1 = pbdesk::createDockingManager(this, u"dm1"_s);
    // The lookups below find nodes by the names in kDockTree, so a node renamed in the table must
    // be renamed here too.
    dxDockSite1 = pbdesk::buildFillingDockTree(this, kDockTree, dm1);
    dxLayoutDockSite1 = pb::dockNode<pb::LayoutDockSite>(dxDockSite1, u"dxLayoutDockSite1");
    dxLayoutDockSite2 = pb::dockNode<pb::LayoutDockSite>(dxDockSite1, u"dxLayoutDockSite2");
    dxTabContainerDockSite1 = pb::dockNode<pb::TabContainerDockSite>(dxDockSite1, u"dxTabContainerDockSite1");
    dxDockPanel1 = pb::dockNode<pb::DockPanel>(dxDockSite1, u"dxDockPanel1");
    dxDockPanel2 = pb::dockNode<pb::DockPanel>(dxDockSite1, u"dxDockPanel2");
    dxDockPanel3 = pb::dockNode<pb::DockPanel>(dxDockSite1, u"dxDockPanel3");
    dxDockPanel4 = pb::dockNode<pb::DockPanel>(dxDockSite1, u"dxDockPanel4");

    dxMemData1 = new pb::MemTable(this);
    dxMemData1->setObjectName(u"dxMemData1"_s);
    dxMemData11 = dxMemData1->addField(u"dxMemData11"_s, u"1"_s);
    dxMemData12 = dxMemData1->addField(u"dxMemData12"_s, u"2"_s);
    dxMemData1->setStoredRows(kRows);
    dxMemData1->setActiveOnCreate(true);
    DataSource1 = new pb::DataSource(this, dxMemData1);
    DataSource1->setObjectName(u"DataSource1"_s);

    cxDBVerticalGrid1 = new pb::VerticalGrid(dxDockPanel1);
    cxDBVerticalGrid1->setObjectName(u"cxDBVerticalGrid1"_s);
    pb::setAlign(cxDBVerticalGrid1, pb::Align::Client);
    cxDBVerticalGrid1->setLayoutStyle(pb::VerticalGrid::LayoutStyle::MultiRecord);
    cxDBVerticalGrid1->setHeaderWidth(60);
    cxDBVerticalGrid1->setValueWidth(40);
    cxDBVerticalGrid1->setDataSource(DataSource1);
    // The record id row stays hidden; the two visible rows bind to fields 1 and 2 of dxMemData1.
    cxDBVerticalGrid1RecId = cxDBVerticalGrid1->addEditorRow(u"cxDBVerticalGrid1RecId"_s, pb::MemTable::RecIdField);
    cxDBVerticalGrid1RecId->setVisible(false);
    cxDBVerticalGrid1DBEditorRow1 = cxDBVerticalGrid1->addEditorRow(u"cxDBVerticalGrid1DBEditorRow1"_s, u"1"_s);
    cxDBVerticalGrid1DBEditorRow2 = cxDBVerticalGrid1->addEditorRow(u"cxDBVerticalGrid1DBEditorRow2"_s, u"2"_s);

    // The stand-alone controls, in tab order.
    cxCheckComboBox1 = place<pb::CheckComboBox>(dxDockPanel2, u"cxCheckComboBox1"_s, QRect(80, 40, 121, 21));
    cxCheckComboBox1->setItems({u"1"_s, u"2"_s});
    cxLookupComboBox1 = place<pb::LookupComboBox>(dxDockPanel2, u"cxLookupComboBox1"_s, QRect(232, 40, 145, 21));
    // The lookup lists the rows of DataSource1 in two columns captioned 1 and 2.
    pb::LookupComboBoxProperties lookup;
    lookup.listSource = DataSource1;
    for (const QString &caption : {u"1"_s, u"2"_s}) {
        pb::LookupListColumn column;
        column.caption = caption;
        lookup.listColumns.append(column);
    }
    cxLookupComboBox1->setProperties(lookup);
    cxLookupComboBox1->setFrame(true);
    cxListView1 = place<pb::ListView>(dxDockPanel2, u"cxListView1"_s, QRect(400, 40, 113, 97));
    for (const QString &caption : {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s})
        cxListView1->addItem(caption);
    cxListView1->addItem(u"6"_s, {u"7"_s});
    cxButton1 = place<QPushButton>(dxDockPanel2, u"cxButton1"_s, QRect(88, 88, 75, 25));
    cxButton1->setText(u"cxButton1"_s);
    pb::bindHandler(cxButton1, &QPushButton::clicked, this, &TfrmLogin::cxButton1Click);
    cxMemo1 = place<QPlainTextEdit>(dxDockPanel2, u"cxMemo1"_s, QRect(16, 136, 185, 89));
    cxMemo1->setPlainText(u"cxMemo1"_s);
    cxListBox1 = place<pb::ListBox>(dxDockPanel2, u"cxListBox1"_s, QRect(128, 272, 121, 97));
    cxListBox1->setItemHeight(13);
    // setTabOrder(a, b) puts b right after a, so chaining the pairs (0,1) to (4,5) gives all six
    // controls in this array's order.
    QWidget *const tabOrder[] = {cxCheckComboBox1, cxLookupComboBox1, cxListView1, cxButton1, cxMemo1, cxListBox1};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    sbLayout = new QStatusBar(this);
    sbLayout->setObjectName(u"sbLayout"_s);
    sbLayout->setSizeGripEnabled(false);
    // Sized to the form's width and its own hint height before bottom alignment takes over its
    // placement.
    sbLayout->resize(width(), sbLayout->sizeHint().height());
    sbLayout->hide();
    pb::setAlign(sbLayout, pb::Align::Bottom);
    // The line shows only while it holds a message: when a timed message expires, QStatusBar
    // clears it and emits an empty messageChanged, which hides the line again.
    connect(sbLayout, &QStatusBar::messageChanged, sbLayout,
            [this](const QString &text) { sbLayout->setVisible(!text.isEmpty()); });
    // Keeps this window's layout under the Login section of the desk's layout file; the dock site
    // reports to it, and its messages reach sbLayout.
    layoutKeeper = new pb::LayoutKeeper(this, pbdesk::deskLayoutFile(), u"Login"_s);
    layoutKeeper->addPart(pb::dockLayoutPart(dxDockSite1, tr("the panels")));
    dxDockSite1->setLayoutKeeper(layoutKeeper);
    connect(layoutKeeper, &pb::LayoutKeeper::message, this,
            [this](const QString &text) { sbLayout->showMessage(text, pbdesk::LayoutMessageMs); });
}

void TfrmLogin::FormShow()
{
    // The first showing opens with the saved layout, before the ticket takes
    // the size of its panel.
    if (!std::exchange(m_layoutOpened, true))
        layoutKeeper->openSavedLayout();
    // The previous ticket goes first, with its data center: reopening the
    // window must not pile up hidden tickets.
    qDeleteAll(dxDockPanel4->findChildren<TfrmFutureSingleTradeTest *>(Qt::FindDirectChildrenOnly));
    // Set to null here so that, if createTestTicket throws, no earlier ticket stays recorded in
    // the global.
    frmFutureSingleTradeTest = nullptr;
    try {
        // The panel is the owner; the default maker set in the constructor goes through
        // pb::create.
        frmFutureSingleTradeTest = createTestTicket(dxDockPanel4);
        // A plain pointer for the steps below, taken once from the guarded global.
        TfrmFutureSingleTradeTest *ticket = frmFutureSingleTradeTest;
        ticket->setDisplayParent(dxDockPanel4);
        // The ticket keeps the place its client alignment stands for, the
        // panel's client area now, and no longer follows the panel. It is
        // given that place here: a view not shown yet takes none in the layout.
        ticket->setGeometry(dxDockPanel4->contentsRect());
        ticket->setAlign(pb::Align::None);
        ticket->setBorderStyle(pb::BorderStyle::None);
        ticket->show();
    } catch (const std::exception &e) {
        // A throw from createTestTicket leaves the global null; a throw from a later step leaves
        // the new ticket in the panel with only the steps before it applied.
        pb::showMessageDialog(QString::fromUtf8(e.what()));
    }
}

// Each click starts another worker and keeps no pointer to it; TTestThread's own counters report
// how many are alive.
void TfrmLogin::cxButton1Click()
{
    new TTestThread; // deletes itself when done
}
