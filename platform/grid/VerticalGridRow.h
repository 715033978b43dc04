#pragma once
// Rows of the vertical grid. A row shows one or several editor cells, each
// bound to a field of the grid's table, right of the row's header.

#include "grid/VerticalGridCell.h"

#include <QList>
#include <QObject>

namespace pb {

class EditRepositoryItem;
class VerticalGrid;

class VerticalGridRow final : public QObject {
    Q_OBJECT
public:
    // An editor row has exactly one cell; a multi-editor row has several side
    // by side.
    enum class Kind { Editor, MultiEditor };

    Kind kind() const;

    // Appends a cell; the row owns it. An editor row takes one cell only.
    VerticalGridCell *addCell(EditRepositoryItem *item, const QString &fieldName,
                              int width = VerticalGridCell::DefaultWidth);
    int cellCount() const;
    VerticalGridCell *cell(int index) const; // null when out of range
    const QList<VerticalGridCell *> &cells() const;
    int indexOf(const VerticalGridCell *cell) const;

    // Text drawn between the cells; empty draws a plain divider line.
    QString separator() const;
    void setSeparator(const QString &text);

    bool isVisible() const;
    void setVisible(bool visible);

    VerticalGrid *grid() const;

Q_SIGNALS:
    // Anything that changes how the row is laid out or drawn.
    void changed();

private:
    friend class VerticalGrid;
    VerticalGridRow(VerticalGrid *grid, Kind kind, const QString &name);

    Kind m_kind;
    QList<VerticalGridCell *> m_cells;
    QString m_separator;
    bool m_visible = true;
};

} // namespace pb
