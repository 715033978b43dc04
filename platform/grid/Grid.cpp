/*
 * Shows one grid view at a time in a single QTableView, with a tab bar for the levels above it and
 * a group-by box between. Columns and levels register with their view or grid in their own
 * constructors, and they are dropped from it when destroyed. Each level names a view, and the
 * active level's view model is what the table holds. The operator's column choices (order, hidden
 * columns, widths, sort) are read from the header when a view leaves the screen, kept by view, and
 * applied again when it returns. columnState and restoreColumnState read and check these maps, and
 * columnLayoutPart hands them to LayoutKeeper. Column widths are fitted to header text only, with
 * the measurement cached by font.
 */
#include "grid/Grid.h"

#include "grid/GridColumnChooser.h"
#include "grid/GridHeaderView.h"
#include "grid/GridViewModel.h"
#include "kernel/Guard.h"
#include "models/DataSource.h"

#include <QAbstractTableModel>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// Sizes in pixels: a fitted column is its header text's advance plus HeaderPadding, never narrower
// than MinColumnWidth. For example, a 30-pixel caption gets 64 and a 60-pixel caption gets 76.
constexpr int MinColumnWidth = 64;
constexpr int HeaderPadding = 16;
constexpr int RowHeight = 20;

// The keys of a view's column choices.
const QString kOrder = u"order"_s;
const QString kHidden = u"hidden"_s;
const QString kWidths = u"widths"_s;
// The sort column is stored by object name, and it is empty while the rows are unsorted.
const QString kSortColumn = u"sortColumn"_s;
const QString kSortOrder = u"sortOrder"_s;

// Pairs each sort order with the word stored for it, so a saved state holds names rather than enum
// numbers.
struct SortOrderName {
    Qt::SortOrder order;
    const char16_t *name;
};
const SortOrderName kSortOrderNames[] = {{Qt::AscendingOrder, u"ascending"}, {Qt::DescendingOrder, u"descending"}};

QString sortOrderName(Qt::SortOrder order)
{
    for (const SortOrderName &entry : kSortOrderNames)
        if (entry.order == order)
            return QString::fromUtf16(entry.name);
    return {};
}

// Matching is exact and case-sensitive; any other name, an empty one included, gives nullopt.
std::optional<Qt::SortOrder> sortOrderNamed(const QString &name)
{
    for (const SortOrderName &entry : kSortOrderNames)
        if (name == QString::fromUtf16(entry.name))
            return entry.order;
    return std::nullopt;
}

// The view's column object names in the view's column order; these names key every saved choice.
QStringList columnNames(const GridTableView *view)
{
    QStringList names;
    const QList<GridColumn *> columns = view->columns();
    for (const GridColumn *column : columns)
        names << column->objectName();
    return names;
}

} // namespace

// --------------------------------------------------------------- GridColumn

GridColumn::GridColumn(GridTableView *view, const QString &name, const QString &caption, GridColumnKind kind)
    : QObject(view)
    , m_caption(caption)
    , m_kind(kind)
{
    setObjectName(name);
    // The view becomes the column's parent and appends it as its last column, so the column joins
    // the model as soon as it exists.
    view->addColumn(this);
}

QString GridColumn::caption() const
{
    return m_caption;
}

// A fixed caption drops any translator, so a later retranslate leaves this caption alone.
void GridColumn::setCaption(const QString &caption)
{
    m_translate = nullptr;
    m_caption = caption;
    Q_EMIT captionChanged();
}

// An empty function gives an empty caption, and headerText then falls back to the field name.
void GridColumn::setTranslatedCaption(std::function<QString()> translate)
{
    m_translate = std::move(translate);
    m_caption = m_translate ? m_translate() : QString();
    Q_EMIT captionChanged();
}

// Only a caption that really differs is signalled, so a language change that leaves it the same
// emits nothing.
void GridColumn::retranslate()
{
    if (!m_translate)
        return;
    QString caption = m_translate();
    if (caption == m_caption)
        return;
    m_caption = std::move(caption);
    Q_EMIT captionChanged();
}

QString GridColumn::fieldName() const
{
    return m_fieldName;
}

// Field name, kind and decimals all emit changed, which the view passes to its model as
// columnChanged for this column's current index.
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

int GridColumn::decimals() const
{
    return m_decimals;
}

void GridColumn::setDecimals(int decimals)
{
    m_decimals = decimals;
    Q_EMIT changed();
}

// This text is also what the grid fits the column's width to.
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
    // A column's index in this list is its index in the view model, because columns are only ever
    // appended or removed here.
    QList<GridColumn *> columns;
    GridViewModel *model = nullptr;
    bool groupByBox = true;
};

GridTableView::GridTableView(Grid *grid, const QString &name)
    : QObject(grid)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    // The view model is a child of the view, so it lives as long as the view does.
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
    // An index out of range, including the -1 a header reports when nothing is sorted, gives null.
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
    // The model is told before and after the append, with the old column count as the new column's
    // index.
    const int at = int(d->columns.size());
    d->model->columnAboutToBeAdded(at);
    d->columns.append(column);
    d->model->columnAdded();
    connect(column, &GridColumn::changed, this, [this, column] {
        // Indexes are looked up when the signal arrives, since removing a column shifts every
        // column after it.
        const int index = int(d->columns.indexOf(column));
        if (index >= 0)
            d->model->columnChanged(index);
    });
    connect(column, &GridColumn::captionChanged, this, [this, column] {
        const int index = int(d->columns.indexOf(column));
        if (index >= 0)
            d->model->columnCaptionChanged(index);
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
    // Only one source is followed at a time: the old source's connections to this view are cut
    // before the new one's are made.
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
    // The static_cast holds because the base constructor always makes d->model a GridViewModel.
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
    // Registering adds the level's tab, and the grid's first level becomes active.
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

// The grid answers changed by renaming the tab and, for the active level, showing the new view in
// the table.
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
    // The column choices of the views not on screen, likewise.
    QHash<const GridTableView *, QVariantMap> kept;
    // An index into levels, or -1 while there is none.
    int active = -1;
    // While the captions follow a change of language, the widths stay.
    bool retranslating = false;
    QTabBar *levelTabs = nullptr;
    QLabel *groupByBox = nullptr;
    QTableView *table = nullptr;
    // The view whose model the table holds; the QPointer turns null when that view is destroyed.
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
    // The tab bar stays hidden until a second level arrives.
    d->levelTabs->setDrawBase(false);
    d->levelTabs->setExpanding(false);
    d->levelTabs->hide();
    // A tab the operator picks activates its level. setActiveLevel's own setCurrentIndex lands
    // back here with an index that is already active, and then returns at once.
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
    // The custom header is installed before the other header settings, so those settings land on
    // it.
    d->table->setHorizontalHeader(new GridHeaderView(d->table));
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

    // The operator's choices: columns move and sort, unsorted (no arrow)
    // until asked; the header's context menu opens the column chooser.
    QHeaderView *header = d->table->horizontalHeader();
    header->setSectionsMovable(true);
    // Section -1 shows no arrow. Being clearable lets the operator click the header back to
    // unsorted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);
    d->table->setSortingEnabled(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &pos) {
        // The menu request is reported in the header viewport's coordinates, so it is mapped from
        // there to the screen.
        const QPoint at = header->viewport()->mapToGlobal(pos);
        guarded([this, at] { popupColumnChooser(at); });
    });
}

Grid::~Grid()
{
    // Levels and views are children and die after d: they must not call back.
    for (GridLevel *level : std::as_const(d->levels))
        disconnect(level, nullptr, this, nullptr);
    for (GridTableView *view : views())
        disconnect(view, nullptr, this, nullptr);
    // The table lets go of the view's model here, before the child views that own those models are
    // deleted.
    d->table->setModel(nullptr);
}

QList<GridTableView *> Grid::views() const
{
    // Views have no list of their own: a view is found among the grid's direct children.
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
    // An unknown level, or the one already active, changes nothing.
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
    // Signals are blocked so that the tab bar's currentChanged, which the first tab triggers, does
    // not activate the level; the activation at the end of this method decides that.
    d->levelTabs->blockSignals(true);
    d->levelTabs->addTab(level->caption());
    d->levelTabs->blockSignals(false);
    // Level tabs only make sense between levels.
    d->levelTabs->setVisible(d->levels.size() > 1);
    // A new caption or view updates the tab, but the table's view is replaced only for the active
    // level.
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
        // The active index follows its level: it drops by one when an earlier level goes; when the
        // active level itself goes, the next one takes its place, or the new last one if it was
        // last. For example, with A, B, C and C active, removing A gives index 1 (C), and removing
        // C gives index 1 (B). With one level left and removed, the index becomes -1.
        if (index < d->active || d->active >= d->levels.size())
            --d->active;
        if (d->active >= 0)
            d->levelTabs->setCurrentIndex(d->active);
        showActiveView();
    });
    // Only the first level added becomes active; later ones wait for a tab click or
    // setActiveLevel.
    if (d->active < 0)
        setActiveLevel(level);
}

void Grid::showActiveView()
{
    GridTableView *view = activeView();
    // The view leaving the screen keeps its choices; the header forgets them.
    if (d->shown && d->table->model() == d->shown->model()) {
        const GridTableView *leaving = d->shown;
        if (!d->kept.contains(leaving))
            connect(leaving, &QObject::destroyed, this, [this, leaving] { d->kept.remove(leaving); });
        d->kept.insert(leaving, headerState());
    }
    // Cutting the leaving view's and its model's connections keeps their signals from resizing the
    // table's sections.
    if (d->shown)
        disconnect(d->shown, nullptr, this, nullptr);
    if (d->shown && d->shown->model())
        disconnect(d->shown->model(), nullptr, this, nullptr);
    d->shown = view;
    // A new model gives the header fresh sections, which is why widths are fitted and kept choices
    // applied only after this.
    d->table->setModel(view ? view->model() : nullptr);
    d->groupByBox->setVisible(view && view->groupByBoxVisible());
    if (!view)
        return;
    connect(view, &GridTableView::optionsChanged, this,
            [this] { d->groupByBox->setVisible(d->shown && d->shown->groupByBoxVisible()); });
    // A column that comes, or whose header changes, is fitted; the others
    // keep the widths they have.
    connect(view->model(), &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex &, int first, int last) { fitColumnWidths(first, last); });
    connect(view->model(), &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal && !d->retranslating)
                    fitColumnWidths(first, last);
            });
    fitColumnWidths();
    // A view seen before gets its kept choices back. Otherwise the sort arrow is cleared, so the
    // previous view's sort does not carry over.
    if (const auto kept = d->kept.constFind(view); kept != d->kept.cend())
        applyHeaderState(*kept);
    else
        d->table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void Grid::fitColumnWidths(int first, int last)
{
    // Wide enough for the header text: measured once per column, never by
    // walking the rows.
    const GridTableView *view = d->shown;
    // Sections are resized by the shown view's column numbers, so nothing happens unless the table
    // holds that view's model.
    if (!view || d->table->model() != view->model())
        return;
    QHeaderView *header = d->table->horizontalHeader();
    // A last out of range means the final column; for example, with 5 columns, a last of 9 becomes
    // 4.
    if (last < 0 || last >= view->columnCount())
        last = view->columnCount() - 1;
    for (int c = qMax(first, 0); c <= last; ++c)
        header->resizeSection(c, fittedWidth(view->column(c)->headerText()));
}

void Grid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        guarded([this] { retranslateColumns(); });
    QWidget::changeEvent(event);
}

void Grid::retranslateColumns()
{
    // A width fitted to the caption of the old language is fitted to the new
    // one; a width the operator chose stays as it is.
    QHash<const GridColumn *, int> fittedBefore;
    const QList<GridTableView *> allViews = views();
    for (const GridTableView *view : allViews)
        for (const GridColumn *column : view->columns())
            fittedBefore.insert(column, fittedWidth(column->headerText()));
    // Set while captions change, so that the headerDataChanged handler does not refit every
    // section, including widths the operator chose.
    d->retranslating = true;
    for (const GridTableView *view : allViews)
        for (GridColumn *column : view->columns())
            column->retranslate();
    d->retranslating = false;
    // A width equal to the old fitted width counts as fitted and is refitted; any other width
    // stays. For example, if the old caption fitted 76 and the new one fits 90, a section at 76
    // becomes 90 and one dragged to 120 stays at 120.
    const auto refitted = [&](const GridColumn *column, int width) {
        return width == fittedBefore.value(column, -1) ? fittedWidth(column->headerText()) : width;
    };
    const GridTableView *shown = d->shown;
    if (shown && d->table->model() == shown->model()) {
        QHeaderView *header = d->table->horizontalHeader();
        for (int logical = 0; logical < shown->columnCount(); ++logical)
            if (!header->isSectionHidden(logical))
                header->resizeSection(logical, refitted(shown->column(logical), header->sectionSize(logical)));
    }
    // Kept widths are refitted too, with saved names matched to the view's columns by object name;
    // a name with no column keeps its width.
    for (auto kept = d->kept.begin(); kept != d->kept.end(); ++kept) {
        QVariantMap widths = kept->value(kWidths).toMap();
        for (auto width = widths.begin(); width != widths.end(); ++width)
            if (const GridColumn *column = kept.key()->findChild<GridColumn *>(width.key(), Qt::FindDirectChildrenOnly))
                *width = refitted(column, width->toInt());
        kept->insert(kWidths, widths);
    }
    // The header's height follows its captions too.
    d->table->doItemsLayout();
}

int Grid::fittedWidth(const QString &headerText) const
{
    // Measuring a text shapes it, and a workspace's grids share their
    // captions: each caption is measured once a font.
    static QHash<QString, int> textWidths; // by font and text
    const QFont font = d->table->horizontalHeader()->font();
    // The font key and the text are joined with a newline, so the same caption in another font is
    // measured anew.
    const QString key = font.key() + u'\n' + headerText;
    // The cache is a function static, so it is shared by every grid for the life of the program.
    auto width = textWidths.constFind(key);
    if (width == textWidths.cend())
        width = textWidths.insert(key, QFontMetrics(font).horizontalAdvance(headerText));
    return qMax(MinColumnWidth, *width + HeaderPadding);
}

QVariantMap Grid::columnState(const GridTableView *view) const
{
    // The shown view's choices are read straight from the header; a view off screen gives its kept
    // map.
    if (view && view == d->shown && d->table->model() == view->model())
        return headerState();
    if (const auto kept = d->kept.constFind(view); kept != d->kept.cend())
        return *kept;
    // Never shown, or never changed: every column in its place at its fitted width.
    QVariantMap widths;
    const QList<GridColumn *> columns = view ? view->columns() : QList<GridColumn *>();
    for (const GridColumn *column : columns)
        widths.insert(column->objectName(), fittedWidth(column->headerText()));
    // Unsorted is written as an empty sort column with the ascending order name, a form
    // restoreColumnState accepts.
    return {{kOrder, view ? columnNames(view) : QStringList()},
            {kHidden, QStringList()},
            {kWidths, widths},
            {kSortColumn, QString()},
            {kSortOrder, sortOrderName(Qt::AscendingOrder)}};
}

QString Grid::restoreColumnState(GridTableView *view, const QVariantMap &state)
{
    // Returns an empty string on success, otherwise a phrase saying why the state was refused.
    // Nothing is applied or kept unless every check passes.
    if (!view || view->grid() != this)
        return tr("the view is not in this grid");
    const QStringList names = columnNames(view);
    const auto order = savedNames(state.value(kOrder));
    const auto hidden = savedNames(state.value(kHidden));
    const QVariant widthsValue = state.value(kWidths);
    // A missing widths entry is allowed and restores no widths; an entry of any other type is
    // refused.
    if (!order || !hidden || (widthsValue.isValid() && widthsValue.typeId() != QMetaType::QVariantMap))
        return tr("its settings are unreadable");
    // The order must be a permutation of the view's column names: each name known, none twice,
    // none left out.
    for (qsizetype i = 0; i < order->size(); ++i) {
        if (!names.contains(order->at(i)))
            return tr("it names column %1, which the view does not have").arg(order->at(i));
        if (order->indexOf(order->at(i)) != i)
            return tr("it names column %1 twice").arg(order->at(i));
    }
    for (const QString &name : names)
        if (!order->contains(name))
            return tr("it does not mention column %1").arg(name);
    for (const QString &name : *hidden)
        if (!names.contains(name))
            return tr("it names column %1, which the view does not have").arg(name);
    // At least one column must stay visible; a view with no columns passes this check.
    if (!names.isEmpty()
        && std::all_of(names.begin(), names.end(), [&](const QString &n) { return hidden->contains(n); }))
        return tr("it hides every column");
    QVariantMap widths;
    const QVariantMap savedWidths = widthsValue.toMap();
    for (auto it = savedWidths.cbegin(); it != savedWidths.cend(); ++it) {
        if (!names.contains(it.key()))
            return tr("it names column %1, which the view does not have").arg(it.key());
        const auto width = savedInt(it.value(), 1, MaxWindowCoordinate);
        if (!width)
            return tr("column %1 has an impossible width").arg(it.key());
        widths.insert(it.key(), *width);
    }
    const QString sortColumn = state.value(kSortColumn).toString();
    if (!sortColumn.isEmpty() && !names.contains(sortColumn))
        return tr("it sorts by column %1, which the view does not have").arg(sortColumn);
    // The sort order is read only when a sort column is named, so an unsorted state may carry any
    // order name.
    const auto sortOrder = sortColumn.isEmpty() ? Qt::AscendingOrder
                                                : sortOrderNamed(state.value(kSortOrder).toString());
    if (!sortOrder)
        return tr("its sort order is unreadable");

    // The state is rebuilt from checked values only: extra keys in the input are dropped and the
    // order name is written in its standard form.
    const QVariantMap checked{{kOrder, *order},
                              {kHidden, *hidden},
                              {kWidths, widths},
                              {kSortColumn, sortColumn},
                              {kSortOrder, sortOrderName(*sortOrder)}};
    // The state is applied to the header at once if the view is on screen; otherwise it is kept
    // until the view is shown.
    if (view == d->shown && d->table->model() == view->model()) {
        applyHeaderState(checked);
    } else {
        if (!d->kept.contains(view))
            connect(view, &QObject::destroyed, this, [this, view] { d->kept.remove(view); });
        d->kept.insert(view, checked);
    }
    return {};
}

QVariantMap Grid::headerState() const
{
    const GridTableView *view = d->shown;
    const QHeaderView *header = d->table->horizontalHeader();
    QStringList order;
    QStringList hidden;
    QVariantMap widths;
    // Sections are walked in visual order, so order records where the operator moved each column.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const GridColumn *column = view ? view->column(logical) : nullptr;
        if (!column)
            continue;
        order << column->objectName();
        // A hidden column keeps its place in order but records no width, so applying the state
        // leaves its size as it was.
        if (header->isSectionHidden(logical))
            hidden << column->objectName();
        else
            widths.insert(column->objectName(), header->sectionSize(logical));
    }
    // A sort section of -1 finds no column and gives an empty sort column.
    const GridColumn *sortColumn = view ? view->column(header->sortIndicatorSection()) : nullptr;
    return {{kOrder, order},
            {kHidden, hidden},
            {kWidths, widths},
            {kSortColumn, sortColumn ? sortColumn->objectName() : QString()},
            {kSortOrder, sortOrderName(header->sortIndicatorOrder())}};
}

void Grid::applyHeaderState(const QVariantMap &state)
{
    const GridTableView *view = d->shown;
    if (!view)
        return;
    QHeaderView *header = d->table->horizontalHeader();
    QHash<QString, int> logicalOf;
    for (int logical = 0; logical < view->columnCount(); ++logical)
        logicalOf.insert(view->column(logical)->objectName(), logical);
    // Each named column is moved to the next visual slot in turn, and unknown names use no slot.
    // For example, with logical a, b, c and order c, a, b, c moves from 2 to 0, after which a is
    // already at 1 and b at 2.
    int visual = 0;
    const QStringList order = state.value(kOrder).toStringList();
    for (const QString &name : order) {
        const auto logical = logicalOf.constFind(name);
        if (logical == logicalOf.cend())
            continue;
        if (const int from = header->visualIndex(*logical); from != visual)
            header->moveSection(from, visual);
        ++visual;
    }
    const QVariantMap widths = state.value(kWidths).toMap();
    for (auto it = logicalOf.cbegin(); it != logicalOf.cend(); ++it) {
        // Every section is shown again first, so that only the hidden list of this state ends up
        // hidden.
        header->setSectionHidden(it.value(), false);
        if (const auto width = widths.constFind(it.key()); width != widths.cend())
            header->resizeSection(it.value(), width->toInt());
    }
    const QStringList hidden = state.value(kHidden).toStringList();
    for (const QString &name : hidden)
        if (const auto logical = logicalOf.constFind(name); logical != logicalOf.cend())
            header->setSectionHidden(*logical, true);
    const QString sortName = state.value(kSortColumn).toString();
    // An unknown sort column name gives -1, which means unsorted.
    const int sortSection = sortName.isEmpty() ? -1 : logicalOf.value(sortName, -1);
    const Qt::SortOrder sortOrder = sortOrderNamed(state.value(kSortOrder).toString()).value_or(Qt::AscendingOrder);
    // An unchanged indicator sorts nothing by itself, yet the rows may have changed.
    const bool unchanged = header->sortIndicatorSection() == sortSection && header->sortIndicatorOrder() == sortOrder;
    header->setSortIndicator(sortSection, sortOrder);
    if (unchanged && sortSection >= 0)
        view->model()->sort(sortSection, sortOrder);
}

void Grid::popupColumnChooser(const QPoint &globalPos)
{
    auto *chooser = new GridColumnChooser(d->table->horizontalHeader(), this);
    // The chooser deletes itself when closed, so each menu request makes a fresh one.
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->popup(globalPos);
}

LayoutKeeper::Part columnLayoutPart(GridTableView *view, const QString &key, const QString &title)
{
    // The QPointer lets these functions outlive the view: once it is gone, saving gives an empty
    // map and restoring reports that the view is gone.
    const QPointer<GridTableView> target = view;
    return {key, title,
            [target] { return target && target->grid() ? target->grid()->columnState(target) : QVariantMap(); },
            [target](const QVariantMap &state) {
                if (!target || !target->grid())
                    return QCoreApplication::translate("pb::Grid", "the view is gone");
                return target->grid()->restoreColumnState(target, state);
            }};
}

} // namespace pb
