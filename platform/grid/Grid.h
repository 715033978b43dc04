#pragma once
// The table grid: a widget that shows one table view at a time, chosen by its
// levels. A view is a list of columns; an unbound view (GridTableView) keeps
// no rows, a data-bound one (GridDBTableView) takes its rows from a table
// model and binds each column to a field by name. Every view presents itself
// as a light table model of its own columns, which one QTableView shows, so a
// wide grid over many rows costs only what is on screen.
//
// A column's header reads its caption, in the operator's language when the
// caption is a translated one, with the field name as its tooltip; the
// view's model keeps giving the field names (GridHeaderView.h).
//
// The operator may sort by a column (a click on its header; a third click
// returns to the table's order), move and resize columns, and show or hide
// them with the column chooser that the header's context menu opens. These
// choices belong to the view: the grid keeps them while another view is on
// screen, and a window can keep them in its layout.

#include "kernel/LayoutKeeper.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QTabBar;
class QTableView;

namespace pb {

class DataSource;
class Grid;
class GridTableView;

enum class GridColumnKind { Text, CheckBox };

// A column of a table view.
class GridColumn final : public QObject {
    Q_OBJECT
public:
    // Appends a column to view, which owns it.
    GridColumn(GridTableView *view, const QString &name, const QString &caption = {},
               GridColumnKind kind = GridColumnKind::Text);

    QString caption() const;
    void setCaption(const QString &caption);
    // A caption in the operator's language: translate() gives it now, and
    // again whenever the language changes. setCaption() puts a fixed one in
    // its place.
    void setTranslatedCaption(std::function<QString()> translate);
    // The field shown in a data-bound view; empty for an unbound column.
    QString fieldName() const;
    void setFieldName(const QString &fieldName);
    GridColumnKind kind() const;
    void setKind(GridColumnKind kind);
    // Fractional numbers are shown with this many decimals, in the user's
    // locale; -1 (the default) shows them as the table gives them.
    int decimals() const;
    void setDecimals(int decimals);
    // What the header paints, the column chooser lists and an export heads
    // the column with: the caption, else the field name. The header of the
    // view's model gives the field name (the caption of a column without
    // one), by which automation and layouts find columns, and the field name
    // as the tooltip over a caption (GridHeaderView.h).
    QString headerText() const;
    GridTableView *view() const;

    // Asks the translated caption again, as the grid does when the language
    // changes.
    void retranslate();

Q_SIGNALS:
    // What the column shows changed.
    void changed();
    // Only what its header paints changed.
    void captionChanged();

private:
    QString m_caption;
    std::function<QString()> m_translate;
    QString m_fieldName;
    GridColumnKind m_kind;
    int m_decimals = -1;
};

// An unbound table view: columns, no rows. It is on screen only while the
// active level of its grid shows it.
class GridTableView : public QObject {
    Q_OBJECT
public:
    // The grid owns the view.
    GridTableView(Grid *grid, const QString &name);
    ~GridTableView() override;

    Grid *grid() const;
    QList<GridColumn *> columns() const;
    GridColumn *column(int index) const;
    int columnCount() const;

    // The strip above the headers into which headers are dragged to group
    // rows. Shown unless hidden, as in most grids.
    void setGroupByBoxVisible(bool visible);
    bool groupByBoxVisible() const;

    // The table model of the view's columns (and rows, when bound), which the
    // grid's table shows while this view is active. Owned by the view.
    QAbstractItemModel *model() const;

Q_SIGNALS:
    void optionsChanged();

protected:
    struct Private;
    std::unique_ptr<Private> d;

private:
    friend class GridColumn; // a new column registers itself with its view
    void addColumn(GridColumn *column);
};

// A table view bound to a table model: rows are the model's rows, and each
// column shows the field whose name the model's horizontal header gives.
class GridDBTableView final : public GridTableView {
    Q_OBJECT
public:
    GridDBTableView(Grid *grid, const QString &name);
    ~GridDBTableView() override;

    // Binds to the data source's table, and follows the source when it is
    // pointed at another table. Null unbinds.
    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    // Binds straight to a table model (not owned); null unbinds.
    void setDataModel(QAbstractItemModel *model);
    QAbstractItemModel *dataModel() const;

private:
    QPointer<DataSource> m_source;
};

// A level of a grid: which view the grid shows while the level is active.
class GridLevel final : public QObject {
    Q_OBJECT
public:
    // The grid owns the level; the first level made is the active one.
    GridLevel(Grid *grid, const QString &name, const QString &caption = {});

    QString caption() const;
    void setCaption(const QString &caption);
    void setGridView(GridTableView *view);
    GridTableView *gridView() const;
    Grid *grid() const;

Q_SIGNALS:
    void changed();

private:
    QString m_caption;
    QPointer<GridTableView> m_view;
};

class Grid final : public QWidget {
    Q_OBJECT
public:
    Grid(QWidget *parent, const QString &name);
    ~Grid() override;

    QList<GridTableView *> views() const;
    QList<GridLevel *> levels() const;
    GridLevel *activeLevel() const;
    void setActiveLevel(GridLevel *level);
    // The view on screen: the active level's (null if none).
    GridTableView *activeView() const;

    // The parts the grid shows, for whoever needs to reach them.
    QTableView *tableView() const;
    // Level captions; shown only when the grid has more than one level.
    QTabBar *levelTabs() const;
    QWidget *groupByBox() const;

    // The operator's column choices for a view of this grid, by column name:
    // "order" (every column, left to right), "hidden", "widths" (pixels, for
    // the shown columns), "sortColumn" (empty when unsorted) and "sortOrder"
    // ("ascending" or "descending").
    QVariantMap columnState(const GridTableView *view) const;
    // Applies choices that columnState() gave for a view with the same
    // columns: whole, or not at all when they do not fit (an unknown or
    // missing column, an impossible width, every column hidden). Returns why
    // not; empty when applied.
    QString restoreColumnState(GridTableView *view, const QVariantMap &state);

    // Opens the column chooser of the view on screen at globalPos.
    void popupColumnChooser(const QPoint &globalPos);

protected:
    void changeEvent(QEvent *event) override;

private:
    friend class GridLevel; // a new level registers itself with its grid
    void addLevel(GridLevel *level);
    void showActiveView();
    // Fits the columns first to last of the view on screen to their header
    // texts; all of them by default.
    void fitColumnWidths(int first = 0, int last = -1);
    void retranslateColumns();
    int fittedWidth(const QString &headerText) const;
    QVariantMap headerState() const;
    void applyHeaderState(const QVariantMap &state);

    struct Private;
    std::unique_ptr<Private> d;
};

// The column choices of view (of a grid) as the part key of a window's layout.
LayoutKeeper::Part columnLayoutPart(GridTableView *view, const QString &key, const QString &title);

} // namespace pb
