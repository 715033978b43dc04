#pragma once
// The data-bound vertical record grid: one grid row per field (or group of
// fields), the row's header at the left and the records' values to its right.
// It shows the table that its data source names, either the current record in
// one value column running to the right edge, or all visible records side by
// side, one column each. Cells are painted by their editor kind; a cell being
// edited gets the kind's in-place editor over it.
//
// A row's value area is laid out from the left: each cell gets its width (at
// least the minimum row-header width), then the row's separator; the last cell
// runs to the right edge; a cell that reaches or passes the edge is cut there
// and the cells after it are not shown. Header cells follow the same rule
// inside the header.

#include "grid/VerticalGridCell.h"
#include "grid/VerticalGridRow.h"

#include <QAbstractScrollArea>
#include <memory>

namespace pb {

class DataSource;
class EditRepositoryItem;
class InplaceEditor;
class MemTable;

class VerticalGrid final : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class LayoutStyle { SingleRecord, MultiRecord };

    static constexpr int DefaultHeaderWidth = 100;
    static constexpr int DefaultValueWidth = 100;
    static constexpr int DefaultRowHeaderMinWidth = 24;

    explicit VerticalGrid(QWidget *parent = nullptr);
    ~VerticalGrid() override;

    void setDataSource(DataSource *source);
    DataSource *dataSource() const;
    MemTable *table() const; // the data source's table, or null

    void setLayoutStyle(LayoutStyle style);
    LayoutStyle layoutStyle() const;
    void setHeaderWidth(int width);
    int headerWidth() const;
    // Width of one record's column in the multi-record layout.
    void setValueWidth(int width);
    int valueWidth() const;
    // The least width a cell is laid out with.
    void setRowHeaderMinWidth(int width);
    int rowHeaderMinWidth() const;
    // Every row's height: the text's with a little air, less air when that
    // makes all rows fit the grid's height; a grid that still has too little
    // height scrolls.
    int rowHeight() const;

    // Rows, in display order; the grid owns them.
    VerticalGridRow *addEditorRow(const QString &name, const QString &fieldName, EditRepositoryItem *item = nullptr);
    VerticalGridRow *addMultiEditorRow(const QString &name);
    const QList<VerticalGridRow *> &rows() const;
    VerticalGridRow *row(const QString &name) const;

    // Geometry, in viewport coordinates. A record is a visible row of the
    // table; -1 is the current one.
    // A row's header area and a record's value area, lines included; empty when
    // the row is hidden or the record is not shown.
    QRect headerRect(const VerticalGridRow *row) const;
    QRect valueAreaRect(const VerticalGridRow *row, int record = -1) const;
    // A cell's place in the value area / in the header; empty when not shown.
    QRect cellRect(const VerticalGridRow *row, int cellIndex, int record = -1) const;
    QRect headerCellRect(const VerticalGridRow *row, int cellIndex) const;
    // The bound field's text, and what the idle cell shows for it.
    QString cellValue(const VerticalGridRow *row, int cellIndex, int record = -1) const;
    QString cellDisplayText(const VerticalGridRow *row, int cellIndex, int record = -1) const;
    // One entry per visible row: the header captions that are shown, joined by "|".
    QStringList headerTexts() const;
    // The records shown as columns: all visible rows of the table (multi-record)
    // or the current one (single record).
    QList<int> shownRecords() const;

    // The focused cell of the current record.
    VerticalGridRow *focusedRow() const;
    int focusedCellIndex() const;
    void setFocusedCell(VerticalGridRow *row, int cellIndex);

    // In-place editing of a cell of the current record. Returns false when the
    // cell is not shown or its kind is read-only.
    bool editCell(VerticalGridRow *row, int cellIndex = 0);
    InplaceEditor *activeEditor() const;
    // Closes the editor; commit writes its value into the record unless its
    // kind has posted every change already.
    void closeEditor(bool commit = true);

Q_SIGNALS:
    // The operator pressed the left button on a shown cell, or double-clicked
    // it (its editor open or not); sent after the grid itself has handled the
    // press (focused the cell, opened its editor). A press on an open editor
    // is the editor's own and no click of the grid.
    void cellClicked(pb::VerticalGridRow *row, int cellIndex, int record);
    void cellDoubleClicked(pb::VerticalGridRow *row, int cellIndex, int record);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
