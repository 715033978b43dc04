/*
 * Builds the floors: plain Qt widgets laid out like the desk's windows, which the benchmarks time
 * beside the desk's own. Helpers in the anonymous namespace make raised frames, forms of captioned
 * line edits, entrust table views and dock widgets, and the public builders put them together.
 * testFormFloor needs a window from launcherFloor, because it finds that window's panels by the
 * names "left" and "right". pbFloorPage needs a window from pbFloor for its "pages" tab widget,
 * and futuresFloor fills one such page. RowsModel serves a few fixed rows, repeated to the row
 * count it was given.
 */
#include "Floors.h"

#include "forms/common/uCommonGridForm.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace bench {

// With no rows the count is forced to 0, so the modulo in data is never taken over an empty list.
RowsModel::RowsModel(const QList<QStringList> &rows, const QStringList &headers, int rowCount)
    : m_rows(rows)
    , m_headers(headers)
    , m_rowCount(rows.isEmpty() ? 0 : rowCount)
{
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat table, so any valid parent has no children.
    return parent.isValid() ? 0 : m_rowCount;
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Rows wrap around. With 3 rows and a count of 10, row 7 shows rows[7 % 3], which is rows[1].
    // value() gives an empty QString for a column past the end of a row.
    return m_rows.at(index.row() % m_rows.size()).value(index.column());
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    // Vertical headers and other roles fall through to the base class.
    return QAbstractTableModel::headerData(section, orientation, role);
}

namespace {

// The frame has a fixed geometry on parent and is not placed in a layout, so its caller decides
// where it sits.
QFrame *panel(QWidget *parent, const QRect &geometry)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(geometry);
    return frame;
}

// Rows of a caption and a text box.
QWidget *textForm(QWidget *parent, int rows)
{
    auto *form = new QWidget(parent);
    auto *layout = new QFormLayout(form);
    for (int row = 0; row < rows; ++row) {
        // Captions count from 1, so row 0 is "cxTextEdit1", and each edit also shows its caption
        // as its text.
        const QString name = u"cxTextEdit%1"_s.arg(row + 1);
        auto *edit = new QLineEdit(name, form);
        edit->setFixedWidth(121);
        layout->addRow(name, edit);
    }
    return form;
}

// A table view of the entrust columns, or of none.
QTableView *entrustTable(QWidget *parent, bool columns = true)
{
    // The model has one check column plus one column per entrust field name. With columns false it
    // has no columns at all, so the table shows nothing.
    auto *model = new QStandardItemModel(0, columns ? 1 + int(entrustFieldNames().size()) : 0, parent);
    if (columns)
        model->setHorizontalHeaderLabels(QStringList{u"CHK"_s} + entrustFieldNames());
    auto *table = new QTableView(parent);
    table->setModel(model);
    table->verticalHeader()->hide();
    return table;
}

QDockWidget *dock(QMainWindow *window, const QString &title, QWidget *content, Qt::DockWidgetArea area)
{
    auto *widget = new QDockWidget(title, window);
    // QMainWindow's saved state identifies dock widgets by object name, so each dock takes its
    // title as its name.
    widget->setObjectName(title);
    // A null content leaves the dock empty, as futuresFloor does for Entrust.
    if (content) {
        content->setParent(widget);
        widget->setWidget(content);
    }
    window->addDockWidget(area, widget);
    return widget;
}

struct RecordRow {
    const char16_t *caption;
    const char16_t *text;
};

// The quote ladder's rows with its placeholder quotes, and the ticket's rows
// as the default order shows them: the same texts, the Chinese ones included,
// whose first showing loads a fallback font.
const RecordRow kQuoteRows[] = {
    {u"LimitUp", u"-"}, {u"Sale5", u"-"}, {u"Sale4", u"-"},     {u"Sale3", u"-"}, {u"Sale2", u"-"},
    {u"Sale1", u"-"},   {u"Last", u"-"},  {u"Buy1", u"-"},      {u"Buy2", u"-"},  {u"Buy3", u"-"},
    {u"Buy4", u"-"},    {u"Buy5", u"-"},  {u"LimitDown", u"-"},
};
const RecordRow kTicketRows[] = {
    {u"RecId", u"1"},
    {u"ProductId", u"100 产品1"},
    {u"AssetId", u"1001 单元1"},
    {u"StockCode", u"000001 深发展A"},
    {u"MM", u""},
    {u"KP", u""},
    {u"Amount", u"10 <= 100"},
    {u"Price", u"对盘价 100"},
};

// A record shown as rows of a caption and a text box.
template <size_t Rows>
QWidget *recordForm(QWidget *parent, const RecordRow (&rows)[Rows])
{
    auto *form = new QWidget(parent);
    auto *layout = new QFormLayout(form);
    // Each row gets its own line edit, filled from the UTF-16 literal.
    for (const RecordRow &row : rows)
        layout->addRow(QString::fromUtf16(row.caption), new QLineEdit(QString::fromUtf16(row.text), form));
    return form;
}

// The order panel: a quote ladder of 13 rows beside a ticket of 8.
QWidget *orderForms()
{
    auto *order = new QWidget;
    auto *row = new QHBoxLayout(order);
    row->addWidget(recordForm(order, kQuoteRows));
    row->addWidget(recordForm(order, kTicketRows));
    return order;
}

} // namespace

QWidget *launcherFloor()
{
    auto *window = new QWidget;
    window->setObjectName(u"floorLauncher"_s);
    window->resize(597, 283);
    QFrame *strip = panel(window, QRect(0, 0, 597, 41));
    // These are the left edges of five buttons, each 75 pixels wide, inside the 41-pixel strip.
    const int lefts[] = {8, 89, 170, 271, 372};
    for (int left : lefts)
        (new QPushButton(u"Button"_s, strip))->setGeometry(left, 10, 75, 25);
    // The three panels tile the 597-pixel width below the strip: 0 to 257, 257 to 320 and 320 to
    // 597. Only the outer two are named, because testFormFloor looks them up by name.
    panel(window, QRect(0, 41, 257, 242))->setObjectName(u"left"_s);
    panel(window, QRect(320, 41, 277, 242))->setObjectName(u"right"_s);
    panel(window, QRect(257, 41, 63, 242));
    return window;
}

QWidget *testFormFloor(QWidget *launcher, bool frame)
{
    // With frame it picks the right panel, otherwise the left one, by the names launcherFloor gave
    // them.
    auto *host = launcher->findChild<QFrame *>(frame ? u"right"_s : u"left"_s);
    QWidget *form = nullptr;
    if (frame) {
        auto *box = new QFrame(host);
        box->setFrameShape(QFrame::Box);
        (new QHBoxLayout(box))->addWidget(textForm(box, 10));
        form = box;
    } else {
        form = textForm(host, 10);
    }
    // The form, or the box around it, fills the panel's contents rectangle.
    form->setGeometry(host->contentsRect());
    // A child added to an already visible parent stays hidden until it is shown.
    form->show();
    return form;
}

QMainWindow *pbFloor()
{
    auto *window = new QMainWindow;
    window->setObjectName(u"floorPb"_s);
    auto *ribbon = new QTabWidget(window);
    auto *trade = new QWidget(ribbon);
    auto *groups = new QHBoxLayout(trade);
    for (const QString &group : {u"StockTrade"_s, u"FutureTrade"_s}) {
        auto *bar = new QToolBar(group, trade);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->addAction(group + u"Single"_s);
        bar->addAction(group + u"Multi"_s);
        groups->addWidget(bar);
    }
    groups->addStretch();
    ribbon->addTab(trade, u"TradeManage"_s);
    ribbon->addTab(new QWidget(ribbon), u"QueryManage"_s);
    // The tab strip stands in as the menu widget, above the tool bar added next.
    window->setMenuWidget(ribbon);
    window->addToolBar(new QToolBar(u"App"_s, window));
    auto *pages = new QTabWidget(window);
    pages->setObjectName(u"pages"_s);
    pages->setTabPosition(QTabWidget::South);
    pages->addTab(new QWidget(pages), u"FutureSingleTrade"_s);
    pages->addTab(new QWidget(pages), u"FutureMultiTrade"_s);
    window->setCentralWidget(pages);
    window->setStatusBar(new QStatusBar(window));
    window->setWindowState(Qt::WindowMaximized);
    return window;
}

QWidget *pbFloorPage(QMainWindow *pb, int index)
{
    // Index 0 is FutureSingleTrade and index 1 is FutureMultiTrade; there are no other pages.
    return pb->findChild<QTabWidget *>(u"pages"_s)->widget(index);
}

QWidget *futuresFloor(QWidget *page)
{
    // The Qt::Widget flag makes the main window a child embedded in page, not a window of its own.
    auto *workspace = new QMainWindow(page, Qt::Widget);
    workspace->setDockNestingEnabled(true);
    dock(workspace, u"Fund"_s, entrustTable(nullptr), Qt::TopDockWidgetArea);
    dock(workspace, u"Hq"_s, entrustTable(nullptr), Qt::TopDockWidgetArea);
    dock(workspace, u"Order"_s, orderForms(), Qt::LeftDockWidgetArea);
    dock(workspace, u"Position"_s, entrustTable(nullptr, false), Qt::RightDockWidgetArea);
    QDockWidget *undeal = dock(workspace, u"Undeal"_s, entrustTable(nullptr, false), Qt::BottomDockWidgetArea);
    QDockWidget *entrust = dock(workspace, u"Entrust"_s, nullptr, Qt::BottomDockWidgetArea);
    // Entrust is tabbed behind Undeal, and raise() brings Undeal to the front.
    workspace->tabifyDockWidget(undeal, entrust);
    undeal->raise();
    QDockWidget *deal = dock(workspace, u"Deal"_s, entrustTable(nullptr), Qt::BottomDockWidgetArea);
    // Deal is split off beside the Undeal tab group in the bottom area.
    workspace->splitDockWidget(undeal, deal, Qt::Horizontal);
    workspace->setGeometry(page->rect());
    (new QHBoxLayout(page))->addWidget(workspace);
    // Zero margins let the workspace fill the whole page.
    page->layout()->setContentsMargins(0, 0, 0, 0);
    workspace->show();
    return workspace;
}

QMainWindow *loginFloor()
{
    auto *window = new QMainWindow;
    window->setObjectName(u"floorLogin"_s);
    window->resize(920, 592);
    window->setCentralWidget(new QWidget(window));

    // One 4 by 2 model is shared by the grid and the lookup combo, which lists the model's first
    // column.
    auto *records = new QStandardItemModel(4, 2, window);
    // The grid has no parent until dock reparents it into its dock widget.
    auto *grid = new QTableView;
    grid->setModel(records);

    auto *editors = new QWidget;
    auto *check = new QComboBox(editors);
    check->addItems({u"1"_s, u"2"_s});
    check->setGeometry(80, 40, 121, 21);
    auto *lookup = new QComboBox(editors);
    lookup->setModel(records);
    lookup->setGeometry(232, 40, 145, 21);
    auto *list = new QListWidget(editors);
    list->setViewMode(QListView::IconMode);
    list->addItems({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s});
    list->setGeometry(400, 40, 113, 97);
    (new QPushButton(u"cxButton1"_s, editors))->setGeometry(88, 88, 75, 25);
    (new QPlainTextEdit(u"cxMemo1"_s, editors))->setGeometry(16, 136, 185, 89);
    (new QListWidget(editors))->setGeometry(128, 272, 121, 97);

    dock(window, u"dxDockPanel3"_s, new QWidget, Qt::LeftDockWidgetArea);
    QDockWidget *first = dock(window, u"dxDockPanel1"_s, grid, Qt::RightDockWidgetArea);
    QDockWidget *second = dock(window, u"dxDockPanel2"_s, editors, Qt::RightDockWidgetArea);
    QDockWidget *third = dock(window, u"dxDockPanel4"_s, recordForm(nullptr, kTicketRows), Qt::RightDockWidgetArea);
    // The three right-hand docks become one tab group, and the ticket form's dock is raised to the
    // front.
    window->tabifyDockWidget(first, second);
    window->tabifyDockWidget(second, third);
    third->raise();
    return window;
}

} // namespace bench
