/*
 * A grid widget built from levels, views and columns. A Grid holds levels, each level points at a
 * table view, and each view owns columns that name fields of a source table by header text. Each
 * view carries a GridViewModel that presents its columns over the rows of a bound
 * QAbstractItemModel; GridDBTableView takes that model from a DataSource. The Grid shows the
 * active level's view model in its one QTableView. Columns and levels register with their parent
 * in their own constructors and drop out through the destroyed signal, so the lists stay in step
 * with the object tree.
 */
#include "platform/TableGrid.h"

#include "platform/DataSource.h"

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

// The model a view presents: one column per view column, and the rows of the
// bound table model, if any. Values of bound columns are read from the table
// as they are painted; check boxes of unbound columns are kept here, per row.
class GridViewModel final : public QAbstractTableModel {
public:
    // The view is the parent, so the model lives exactly as long as its view.
    explicit GridViewModel(GridTableView *view)
        : QAbstractTableModel(view)
        , m_view(view)
    {
    }

    // Rebinding is a full reset: the old source's connections are cut, and the unbound check
    // states are cleared because their rows belonged to the old table. Fields are then mapped
    // again by name. Binding the same source again does nothing.
    void setSource(QAbstractItemModel *source)
    {
        if (source == m_source)
            return;
        beginResetModel();
        if (m_source)
            disconnect(m_source, nullptr, this, nullptr);
        m_source = source;
        if (source)
            follow(source);
        m_unboundChecks.clear();
        mapFields();
        endResetModel();
    }

    QAbstractItemModel *source() const { return m_source; }

    // GridTableView calls this pair around appending a column, so the table sees a column insert
    // rather than a reset. Fields are mapped again between begin and end because the new column
    // may name a field.
    void columnAboutToBeAdded(int at) { beginInsertColumns({}, at, at); }
    void columnAdded()
    {
        mapFields();
        endInsertColumns();
    }

    void columnAboutToBeRemoved(int at) { beginRemoveColumns({}, at, at); }
    // The column is forgotten by its address, and its unbound check states go with it.
    void columnRemoved(const GridColumn *column)
    {
        m_unboundChecks.remove(column);
        mapFields();
        endRemoveColumns();
    }

    // A column's caption, field or kind changed: its field may now map elsewhere, so the mapping
    // is rebuilt and every row of that column and its header are repainted.
    void columnChanged(int column)
    {
        mapFields();
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0, column), index(rowCount() - 1, column));
        Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The table is flat: it has rows only under the invalid root, and none while unbound.
        return parent.isValid() || !m_source ? 0 : m_source->rowCount();
    }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_view->columnCount();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        // Check box columns answer only CheckStateRole. A bound one reads its field as a bool
        // through EditRole; an unbound one reads the state kept here. Other columns pass
        // DisplayRole and EditRole through to the mapped field and stay empty when no field maps.
        const GridColumn *column = m_view->column(index.column());
        const int field = m_fields.value(index.column(), -1);
        if (column->kind() == GridColumnKind::CheckBox) {
            if (role != Qt::CheckStateRole)
                return {};
            const bool checked = field >= 0 ? m_source->index(index.row(), field).data(Qt::EditRole).toBool()
                                            : unboundChecked(column, index.row());
            return checked ? Qt::Checked : Qt::Unchecked;
        }
        if (field < 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return m_source->index(index.row(), field).data(role);
    }

    // Writes go to the source table, except for an unbound check box, whose state is stored here.
    // Example: checking row 3 of a 5-row table first grows that column's vector to [0,0,0,0,0],
    // then sets it to [0,0,0,1,0].
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return false;
        const GridColumn *column = m_view->column(index.column());
        const int field = m_fields.value(index.column(), -1);
        if (column->kind() == GridColumnKind::CheckBox) {
            if (role != Qt::CheckStateRole)
                return false;
            const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
            if (field >= 0)
                return m_source->setData(m_source->index(index.row(), field), checked, Qt::EditRole);
            std::vector<char> &checks = m_unboundChecks[column];
            checks.resize(size_t(rowCount()), 0);
            checks[size_t(index.row())] = checked;
            Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
            return true;
        }
        // A column that is not a check box accepts only EditRole, and only through a mapped field.
        if (field < 0 || role != Qt::EditRole)
            return false;
        return m_source->setData(m_source->index(index.row(), field), value, Qt::EditRole);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid() || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return Qt::NoItemFlags;
        // Check box columns are always user-checkable. Other columns are editable only where the
        // mapped field's cell is editable in the source.
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
        const int field = m_fields.value(index.column(), -1);
        if (m_view->column(index.column())->kind() == GridColumnKind::CheckBox)
            flags |= Qt::ItemIsUserCheckable;
        else if (field >= 0 && (m_source->flags(m_source->index(index.row(), field)) & Qt::ItemIsEditable))
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The header text is the column's caption, or its field name while the caption is empty;
        // every other orientation and role goes to the default.
        if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
            if (section < 0 || section >= m_view->columnCount())
                return {};
            return m_view->column(section)->headerText();
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    bool unboundChecked(const GridColumn *column, int row) const
    {
        const auto it = m_unboundChecks.constFind(column);
        // Rows past the vector's end count as unchecked, because the vector grows only when a row
        // is written.
        return it != m_unboundChecks.cend() && size_t(row) < it->size() && (*it)[size_t(row)];
    }

    // Which table column each view column shows, by field name.
    void mapFields()
    {
        // Unbound or renamed-away fields simply leave their view columns out of the map, and those
        // columns show empty.
        m_fields.clear();
        if (!m_source)
            return;
        QHash<QString, int> byName;
        // Walking from last to first lets the lowest index overwrite: with headers A, B, A, the
        // name A maps to 0 and B maps to 1.
        for (int c = m_source->columnCount() - 1; c >= 0; --c) // the first of equal names wins
            byName.insert(m_source->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), c);
        for (int i = 0; i < m_view->columnCount(); ++i) {
            const QString field = m_view->column(i)->fieldName();
            if (!field.isEmpty() && byName.contains(field))
                m_fields.insert(i, byName.value(field));
        }
    }

    void follow(QAbstractItemModel *source)
    {
        // Rows come and go one for one; anything else changes the shape and
        // is taken as a new table.
        connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            m_unboundChecks.clear();
            mapFields();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex &parent, int first, int last) {
                    // Child rows are ignored, since this model is flat.
                    if (!parent.isValid())
                        beginInsertRows({}, first, last);
                });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
            if (parent.isValid())
                return;
            // Unbound checks shift with their rows: inserting 2 rows at 1 into [1,0,1] gives
            // [1,0,0,0,1]. A vector shorter than first was never written that far and is left
            // alone.
            for (std::vector<char> &checks : m_unboundChecks)
                if (size_t(first) <= checks.size())
                    checks.insert(checks.begin() + first, size_t(last - first + 1), 0);
            endInsertRows();
        });
        connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                [this](const QModelIndex &parent, int first, int last) {
                    if (!parent.isValid())
                        beginRemoveRows({}, first, last);
                });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &parent, int first, int last) {
            if (parent.isValid())
                return;
            // The erase is clipped to the vector's end: removing rows 2 to 4 from [0,1,1] leaves
            // [0,1].
            for (std::vector<char> &checks : m_unboundChecks)
                if (size_t(first) < checks.size())
                    checks.erase(checks.begin() + first, checks.begin() + qMin(size_t(last) + 1, checks.size()));
            endRemoveRows();
        });
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    if (topLeft.parent().isValid() || columnCount() == 0)
                        return;
                    // The mapping runs only from view to table, so the affected view columns are
                    // not worked out; the whole width of the changed rows is repainted.
                    Q_EMIT dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
                });
        // Column changes, row moves, layout changes and header renames change which field sits
        // where. Each is taken as a new table: a full reset that drops the unbound checks.
        const auto reshaped = [this] {
            beginResetModel();
            m_unboundChecks.clear();
            mapFields();
            endResetModel();
        };
        connect(source, &QAbstractItemModel::columnsInserted, this, reshaped);
        connect(source, &QAbstractItemModel::columnsRemoved, this, reshaped);
        connect(source, &QAbstractItemModel::columnsMoved, this, reshaped);
        connect(source, &QAbstractItemModel::rowsMoved, this, reshaped);
        connect(source, &QAbstractItemModel::layoutChanged, this, reshaped);
        connect(source, &QAbstractItemModel::headerDataChanged, this, reshaped);
        // The source is gone, so the model falls back to empty and unbound.
        connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_source = nullptr;
            m_unboundChecks.clear();
            m_fields.clear();
            endResetModel();
        });
    }

    GridTableView *m_view;
    QPointer<QAbstractItemModel> m_source;
    QHash<int, int> m_fields; // view column -> table column
    // One byte per row for each check box column without a field. The entries are keyed by column
    // address, so they stay valid while other columns are added or removed.
    QHash<const GridColumn *, std::vector<char>> m_unboundChecks;
};

// When headers are fitted, a column is at least this wide, or its header text's width plus
// HeaderPadding.
constexpr int MinColumnWidth = 64;
constexpr int HeaderPadding = 16;
// The fixed height of every table row, in pixels.
constexpr int RowHeight = 20;

} // namespace

// --------------------------------------------------------------- GridColumn

GridColumn::GridColumn(GridTableView *view, const QString &name, const QString &caption, GridColumnKind kind)
    : QObject(view)
    , m_caption(caption)
    , m_kind(kind)
{
    setObjectName(name);
    // The column joins its view during construction, as the last column, and appears in the model
    // at once.
    view->addColumn(this);
}

QString GridColumn::caption() const
{
    return m_caption;
}

void GridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    // Each setter emits changed even when the value is the same, and the view then remaps and
    // repaints the column.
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
    // The group-by box is shown unless a view turns it off.
    bool groupByBox = true;
};

GridTableView::GridTableView(Grid *grid, const QString &name)
    : QObject(grid)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    // The model is a child of the view and shared with whichever Grid shows the view.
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
    // Returns null outside 0 to columnCount()-1.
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
    // The append is bracketed by the model's begin and end calls, so an attached table gets a
    // column insert.
    d->model->columnAboutToBeAdded(at);
    d->columns.append(column);
    d->model->columnAdded();
    connect(column, &GridColumn::changed, this, [this, column] {
        // The index is looked up on each change, because earlier columns may have been removed
        // since the connection was made.
        const int index = int(d->columns.indexOf(column));
        if (index >= 0)
            d->model->columnChanged(index);
    });
    // Compared by address only: the column is already on its way out.
    connect(column, &QObject::destroyed, this, [this, column] {
        const int index = int(d->columns.indexOf(column));
        if (index < 0)
            return;
        // Removal is bracketed by the model's calls in the same way as adding.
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
    // Follows the data source: its current data set is bound now and bound again each time the
    // source reports a new one. A null source unbinds the view, and the old source's connection is
    // cut first.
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
    // This cast holds because the GridTableView constructor always creates a GridViewModel.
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
    // The level joins its grid during construction; the grid's first level becomes the active one.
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
    // Emits changed, and the grid then shows the new view if this level is active.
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
    // The position of the active level in levels, or -1 while there is none.
    int active = -1;
    QTabBar *levelTabs = nullptr;
    QLabel *groupByBox = nullptr;
    QTableView *table = nullptr;
    // The view whose model the table shows, kept so that its connections can be cut when another
    // view is shown.
    QPointer<GridTableView> shown;
};

Grid::Grid(QWidget *parent, const QString &name)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    // Level tabs, then the group-by box, then the table, which takes all the stretch.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    d->levelTabs = new QTabBar(this);
    d->levelTabs->setDrawBase(false);
    d->levelTabs->setExpanding(false);
    d->levelTabs->hide();
    // Tabs and levels are kept in the same order, so a tab's index is its level's index.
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
    // Direct children only, since views are created with the grid as their parent.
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
    // Ignores a level that is not in this grid, and the one already active.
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
    // Signals are blocked because QTabBar emits currentChanged when its first tab arrives, which
    // would activate the level ahead of the check below.
    d->levelTabs->blockSignals(true);
    d->levelTabs->addTab(level->caption());
    d->levelTabs->blockSignals(false);
    // Level tabs only make sense between levels.
    d->levelTabs->setVisible(d->levels.size() > 1);
    // A level's caption or view changed: its tab is retitled, and the active level's view is shown
    // again.
    connect(level, &GridLevel::changed, this, [this, level] {
        const int index = int(d->levels.indexOf(level));
        d->levelTabs->setTabText(index, level->caption());
        if (index == d->active)
            showActiveView();
    });
    connect(level, &QObject::destroyed, this, [this, level] {
        // Example with levels A, B, C and B active at 1. Removing A moves the active index to 0,
        // still B. Removing B keeps 1, now C. Removing C while it is active at 2 drops the index
        // to 1. Removing the last level leaves -1.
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
        // The tab bar's own current tab may have moved during the blocked removal. Setting it
        // again emits a signal that reaches setActiveLevel with the active index, and that call
        // returns at once.
        if (d->active >= 0)
            d->levelTabs->setCurrentIndex(d->active);
        // Called even when the index is unchanged, because the level at that index may now be a
        // different one.
        showActiveView();
    });
    // The first level added becomes active.
    if (d->active < 0)
        setActiveLevel(level);
}

void Grid::showActiveView()
{
    // Cuts the connections to the previously shown view and its model, then points the table at
    // the active view's model, or at none. After that it follows the new view's options and
    // columns, so the group-by box and the widths stay current.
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
    // Widths are fitted again when columns appear or headers change, so new header texts fit.
    connect(view->model(), &QAbstractItemModel::columnsInserted, this, &Grid::fitColumnWidths);
    connect(view->model(), &QAbstractItemModel::headerDataChanged, this, &Grid::fitColumnWidths);
    fitColumnWidths();
}

void Grid::fitColumnWidths()
{
    // Wide enough for the header text: measured once per column, never by
    // walking the rows.
    QHeaderView *header = d->table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    QAbstractItemModel *model = d->table->model();
    if (!model)
        return;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->headerData(c, Qt::Horizontal).toString();
        // A header text 30 pixels wide gets 64, since 30+16 is below the minimum; one 80 pixels
        // wide gets 96.
        header->resizeSection(c, qMax(MinColumnWidth, metrics.horizontalAdvance(text) + HeaderPadding));
    }
}

} // namespace pb
