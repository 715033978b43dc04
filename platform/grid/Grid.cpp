#include "grid/Grid.h"

#include "grid/GridViewModel.h"
#include "models/DataSource.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

#include <vector>

namespace pb {

namespace {

constexpr int MinColumnWidth = 64;
constexpr int HeaderPadding = 16;
constexpr int RowHeight = 20;

} // namespace

// --------------------------------------------------------------- GridColumn

GridColumn::GridColumn(GridTableView *view, const QString &name, const QString &caption, GridColumnKind kind)
    : QObject(view)
    , m_caption(caption)
    , m_kind(kind)
{
    setObjectName(name);
    view->addColumn(this);
}

QString GridColumn::caption() const
{
    return m_caption;
}

void GridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    Q_EMIT changed();
}

QString GridColumn::fieldName() const
{
    return m_fieldName;
}

void GridColumn::setFieldName(const QString &fieldName)
{
    m_fieldName = fieldName;
    Q_EMIT changed();
}

GridColumnKind GridColumn::kind() const
{
    return m_kind;
}

void GridColumn::setKind(GridColumnKind kind)
{
    m_kind = kind;
    Q_EMIT changed();
}

QString GridColumn::headerText() const
{
    return m_caption.isEmpty() ? m_fieldName : m_caption;
}

GridTableView *GridColumn::view() const
{
    return qobject_cast<GridTableView *>(parent());
}

// ------------------------------------------------------------ GridTableView

struct GridTableView::Private {
    QList<GridColumn *> columns;
    GridViewModel *model = nullptr;
    bool groupByBox = true;
};

GridTableView::GridTableView(Grid *grid, const QString &name)
    : QObject(grid)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    d->model = new GridViewModel(this);
}

GridTableView::~GridTableView()
{
    // The columns are children and die after d: they must not call back.
    for (GridColumn *column : std::as_const(d->columns))
        disconnect(column, nullptr, this, nullptr);
}

Grid *GridTableView::grid() const
{
    return qobject_cast<Grid *>(parent());
}

QList<GridColumn *> GridTableView::columns() const
{
    return d->columns;
}

GridColumn *GridTableView::column(int index) const
{
    return index >= 0 && index < d->columns.size() ? d->columns.at(index) : nullptr;
}

int GridTableView::columnCount() const
{
    return int(d->columns.size());
}

void GridTableView::setGroupByBoxVisible(bool visible)
{
    d->groupByBox = visible;
    Q_EMIT optionsChanged();
}

bool GridTableView::groupByBoxVisible() const
{
    return d->groupByBox;
}

QAbstractItemModel *GridTableView::model() const
{
    return d->model;
}

void GridTableView::addColumn(GridColumn *column)
{
    const int at = int(d->columns.size());
    d->model->columnAboutToBeAdded(at);
    d->columns.append(column);
    d->model->columnAdded();
    connect(column, &GridColumn::changed, this, [this, column] {
        const int index = int(d->columns.indexOf(column));
        if (index >= 0)
            d->model->columnChanged(index);
    });
    // Compared by address only: the column is already on its way out.
    connect(column, &QObject::destroyed, this, [this, column] {
        const int index = int(d->columns.indexOf(column));
        if (index < 0)
            return;
        d->model->columnAboutToBeRemoved(index);
        d->columns.removeAt(index);
        d->model->columnRemoved(column);
    });
}

// ---------------------------------------------------------- GridDBTableView

GridDBTableView::GridDBTableView(Grid *grid, const QString &name)
    : GridTableView(grid, name)
{
}

GridDBTableView::~GridDBTableView() = default;

void GridDBTableView::setDataSource(DataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source)
        connect(source, &DataSource::dataSetChanged, this, [this] { setDataModel(m_source->DataSet()); });
    setDataModel(source ? source->DataSet() : nullptr);
}

DataSource *GridDBTableView::dataSource() const
{
    return m_source;
}

void GridDBTableView::setDataModel(QAbstractItemModel *model)
{
    static_cast<GridViewModel *>(d->model)->setSource(model);
}

QAbstractItemModel *GridDBTableView::dataModel() const
{
    return static_cast<GridViewModel *>(d->model)->source();
}

// ---------------------------------------------------------------- GridLevel

GridLevel::GridLevel(Grid *grid, const QString &name, const QString &caption)
    : QObject(grid)
    , m_caption(caption)
{
    setObjectName(name);
    grid->addLevel(this);
}

QString GridLevel::caption() const
{
    return m_caption;
}

void GridLevel::setCaption(const QString &caption)
{
    m_caption = caption;
    Q_EMIT changed();
}

void GridLevel::setGridView(GridTableView *view)
{
    m_view = view;
    Q_EMIT changed();
}

GridTableView *GridLevel::gridView() const
{
    return m_view;
}

Grid *GridLevel::grid() const
{
    return qobject_cast<Grid *>(parent());
}

// --------------------------------------------------------------------- Grid

struct Grid::Private {
    // A level's entry is removed as soon as the level is destroyed.
    QList<GridLevel *> levels;
    int active = -1;
    QTabBar *levelTabs = nullptr;
    QLabel *groupByBox = nullptr;
    QTableView *table = nullptr;
    QPointer<GridTableView> shown;
};

Grid::Grid(QWidget *parent, const QString &name)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    d->levelTabs = new QTabBar(this);
    d->levelTabs->setDrawBase(false);
    d->levelTabs->setExpanding(false);
    d->levelTabs->hide();
    connect(d->levelTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < d->levels.size())
            setActiveLevel(d->levels.at(index));
    });
    column->addWidget(d->levelTabs);

    d->groupByBox = new QLabel(tr("Drag a column header here to group by that column"), this);
    d->groupByBox->setContentsMargins(8, 6, 8, 6);
    d->groupByBox->setAutoFillBackground(true);
    d->groupByBox->setBackgroundRole(QPalette::Mid);
    d->groupByBox->hide();
    column->addWidget(d->groupByBox);

    d->table = new QTableView(this);
    d->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->table->setWordWrap(false);
    d->table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    d->table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Fixed row heights: scrolling never asks the rows for their size.
    d->table->verticalHeader()->hide();
    d->table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    d->table->verticalHeader()->setDefaultSectionSize(RowHeight);
    d->table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    d->table->horizontalHeader()->setHighlightSections(false);
    d->table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(d->table, 1);
}

Grid::~Grid()
{
    // Levels and views are children and die after d: they must not call back.
    for (GridLevel *level : std::as_const(d->levels))
        disconnect(level, nullptr, this, nullptr);
    for (GridTableView *view : views())
        disconnect(view, nullptr, this, nullptr);
    d->table->setModel(nullptr);
}

QList<GridTableView *> Grid::views() const
{
    return findChildren<GridTableView *>(QString(), Qt::FindDirectChildrenOnly);
}

QList<GridLevel *> Grid::levels() const
{
    return d->levels;
}

GridLevel *Grid::activeLevel() const
{
    return d->active >= 0 && d->active < d->levels.size() ? d->levels.at(d->active) : nullptr;
}

void Grid::setActiveLevel(GridLevel *level)
{
    const int index = int(d->levels.indexOf(level));
    if (index < 0 || index == d->active)
        return;
    d->active = index;
    d->levelTabs->setCurrentIndex(index); // re-enters with the same index: no-op
    showActiveView();
}

GridTableView *Grid::activeView() const
{
    GridLevel *level = activeLevel();
    return level ? level->gridView() : nullptr;
}

QTableView *Grid::tableView() const
{
    return d->table;
}

QTabBar *Grid::levelTabs() const
{
    return d->levelTabs;
}

QWidget *Grid::groupByBox() const
{
    return d->groupByBox;
}

void Grid::addLevel(GridLevel *level)
{
    d->levels.append(level);
    d->levelTabs->blockSignals(true);
    d->levelTabs->addTab(level->caption());
    d->levelTabs->blockSignals(false);
    // Level tabs only make sense between levels.
    d->levelTabs->setVisible(d->levels.size() > 1);
    connect(level, &GridLevel::changed, this, [this, level] {
        const int index = int(d->levels.indexOf(level));
        d->levelTabs->setTabText(index, level->caption());
        if (index == d->active)
            showActiveView();
    });
    connect(level, &QObject::destroyed, this, [this, level] {
        const int index = int(d->levels.indexOf(level));
        if (index < 0)
            return;
        d->levels.removeAt(index);
        d->levelTabs->blockSignals(true);
        d->levelTabs->removeTab(index);
        d->levelTabs->blockSignals(false);
        d->levelTabs->setVisible(d->levels.size() > 1);
        if (index < d->active || d->active >= d->levels.size())
            --d->active;
        if (d->active >= 0)
            d->levelTabs->setCurrentIndex(d->active);
        showActiveView();
    });
    if (d->active < 0)
        setActiveLevel(level);
}

void Grid::showActiveView()
{
    GridTableView *view = activeView();
    if (d->shown)
        disconnect(d->shown, nullptr, this, nullptr);
    if (d->shown && d->shown->model())
        disconnect(d->shown->model(), nullptr, this, nullptr);
    d->shown = view;
    d->table->setModel(view ? view->model() : nullptr);
    d->groupByBox->setVisible(view && view->groupByBoxVisible());
    if (!view)
        return;
    connect(view, &GridTableView::optionsChanged, this,
            [this] { d->groupByBox->setVisible(d->shown && d->shown->groupByBoxVisible()); });
    connect(view->model(), &QAbstractItemModel::columnsInserted, this, &Grid::fitColumnWidths);
    connect(view->model(), &QAbstractItemModel::headerDataChanged, this, &Grid::fitColumnWidths);
    fitColumnWidths();
}

void Grid::fitColumnWidths()
{
    // Wide enough for the header text: measured once per column, never by
    // walking the rows. Measuring a text shapes it, and a workspace's grids
    // share their captions: each caption is measured once a font.
    static QHash<QString, int> textWidths; // by font and text
    QHeaderView *header = d->table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const QString font = header->font().key() + u'\n';
    QAbstractItemModel *model = d->table->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->headerData(c, Qt::Horizontal).toString();
        const QString key = font + text;
        auto width = textWidths.constFind(key);
        if (width == textWidths.cend())
            width = textWidths.insert(key, metrics.horizontalAdvance(text));
        header->resizeSection(c, qMax(MinColumnWidth, *width + HeaderPadding));
    }
}

} // namespace pb
