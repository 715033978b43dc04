#include "testbench/uLoginForm.h"

#include "platform/CheckComboBox.h"
#include "platform/Create.h"
#include "platform/DataSource.h"
#include "platform/DockPanel.h"
#include "platform/DockSite.h"
#include "platform/DockTree.h"
#include "platform/DockingManager.h"
#include "platform/LayoutDockSite.h"
#include "platform/ListBox.h"
#include "platform/ListView.h"
#include "platform/LookupComboBox.h"
#include "platform/MemTable.h"
#include "platform/TabContainerDockSite.h"
#include "platform/VerticalGrid.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uTTestThread.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <iterator>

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

const QList<QStringList> kRows = {
    {QStringLiteral("fda"), QStringLiteral("123")},
    {QStringLiteral("213"), QStringLiteral("3424")},
    {QStringLiteral("42"), QStringLiteral("123")},
    {QStringLiteral("dt4"), QStringLiteral("dfa")},
};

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
    setObjectName(QStringLiteral("frmLogin"));
    setCaption(QStringLiteral("frmLogin"));
    resize(920, 592);

    dm1 = new pb::DockingManager(this, QStringLiteral("dm1"));
    dm1->setColor(palette().color(QPalette::Button));
    dm1->setFont(QFont(QStringLiteral("Tahoma"), 8));
    dxDockSite1 = pb::buildDockTree(this, kDockTree, dm1);
    pb::setAlign(dxDockSite1, pb::Align::Client);
    dxLayoutDockSite1 = dxDockSite1->findChild<pb::LayoutDockSite *>(QStringLiteral("dxLayoutDockSite1"));
    dxLayoutDockSite2 = dxDockSite1->findChild<pb::LayoutDockSite *>(QStringLiteral("dxLayoutDockSite2"));
    dxTabContainerDockSite1 =
        dxDockSite1->findChild<pb::TabContainerDockSite *>(QStringLiteral("dxTabContainerDockSite1"));
    dxDockPanel1 = dxDockSite1->findChild<pb::DockPanel *>(QStringLiteral("dxDockPanel1"));
    dxDockPanel2 = dxDockSite1->findChild<pb::DockPanel *>(QStringLiteral("dxDockPanel2"));
    dxDockPanel3 = dxDockSite1->findChild<pb::DockPanel *>(QStringLiteral("dxDockPanel3"));
    dxDockPanel4 = dxDockSite1->findChild<pb::DockPanel *>(QStringLiteral("dxDockPanel4"));

    dxMemData1 = new pb::MemTable(this);
    dxMemData1->setObjectName(QStringLiteral("dxMemData1"));
    dxMemData11 = dxMemData1->addField(QStringLiteral("dxMemData11"), QStringLiteral("1"));
    dxMemData12 = dxMemData1->addField(QStringLiteral("dxMemData12"), QStringLiteral("2"));
    dxMemData1->setStoredRows(kRows);
    dxMemData1->setActiveOnCreate(true);
    DataSource1 = new pb::DataSource(this, dxMemData1);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    cxDBVerticalGrid1 = new pb::VerticalGrid(dxDockPanel1);
    cxDBVerticalGrid1->setObjectName(QStringLiteral("cxDBVerticalGrid1"));
    pb::setAlign(cxDBVerticalGrid1, pb::Align::Client);
    cxDBVerticalGrid1->setLayoutStyle(pb::VerticalGrid::LayoutStyle::MultiRecord);
    cxDBVerticalGrid1->setHeaderWidth(60);
    cxDBVerticalGrid1->setValueWidth(40);
    cxDBVerticalGrid1->setDataSource(DataSource1);
    cxDBVerticalGrid1RecId = cxDBVerticalGrid1->addEditorRow(QStringLiteral("cxDBVerticalGrid1RecId"), pb::MemTable::RecIdField);
    cxDBVerticalGrid1RecId->setVisible(false);
    cxDBVerticalGrid1DBEditorRow1 = cxDBVerticalGrid1->addEditorRow(QStringLiteral("cxDBVerticalGrid1DBEditorRow1"), QStringLiteral("1"));
    cxDBVerticalGrid1DBEditorRow2 = cxDBVerticalGrid1->addEditorRow(QStringLiteral("cxDBVerticalGrid1DBEditorRow2"), QStringLiteral("2"));

    // The stand-alone controls, in tab order.
    cxCheckComboBox1 = place<pb::CheckComboBox>(dxDockPanel2, QStringLiteral("cxCheckComboBox1"), QRect(80, 40, 121, 21));
    cxCheckComboBox1->setItems({QStringLiteral("1"), QStringLiteral("2")});
    cxLookupComboBox1 = place<pb::LookupComboBox>(dxDockPanel2, QStringLiteral("cxLookupComboBox1"), QRect(232, 40, 145, 21));
    pb::LookupComboBoxProperties lookup;
    lookup.listSource = DataSource1;
    for (const QString &caption : {QStringLiteral("1"), QStringLiteral("2")}) {
        pb::LookupListColumn column;
        column.caption = caption;
        lookup.listColumns.append(column);
    }
    cxLookupComboBox1->setProperties(lookup);
    cxLookupComboBox1->setFrame(true);
    cxListView1 = place<pb::ListView>(dxDockPanel2, QStringLiteral("cxListView1"), QRect(400, 40, 113, 97));
    for (const QString &caption : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5")})
        cxListView1->addItem(caption);
    cxListView1->addItem(QStringLiteral("6"), {QStringLiteral("7")});
    cxButton1 = place<QPushButton>(dxDockPanel2, QStringLiteral("cxButton1"), QRect(88, 88, 75, 25));
    cxButton1->setText(QStringLiteral("cxButton1"));
    pb::bindHandler(cxButton1, &QPushButton::clicked, this, &TfrmLogin::cxButton1Click);
    cxMemo1 = place<QPlainTextEdit>(dxDockPanel2, QStringLiteral("cxMemo1"), QRect(16, 136, 185, 89));
    cxMemo1->setPlainText(QStringLiteral("cxMemo1"));
    cxListBox1 = place<pb::ListBox>(dxDockPanel2, QStringLiteral("cxListBox1"), QRect(128, 272, 121, 97));
    cxListBox1->setItemHeight(13);
    QWidget *const tabOrder[] = {cxCheckComboBox1, cxLookupComboBox1, cxListView1, cxButton1, cxMemo1, cxListBox1};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TfrmLogin::FormShow()
{
    // The previous ticket goes first, with its data center: reopening the
    // window must not pile up hidden tickets.
    qDeleteAll(dxDockPanel4->findChildren<TfrmFutureSingleTradeTest *>(Qt::FindDirectChildrenOnly));
    frmFutureSingleTradeTest = nullptr;
    try {
        frmFutureSingleTradeTest = createTestTicket(dxDockPanel4);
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
        pb::showMessageDialog(QString::fromUtf8(e.what()));
    }
}

void TfrmLogin::cxButton1Click()
{
    new TTestThread; // deletes itself when done
}
