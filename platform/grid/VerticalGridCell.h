#pragma once
// A cell of a vertical-grid row.

#include <QObject>
#include <QPointer>

namespace pb {

class EditRepositoryItem;
class VerticalGridRow;

// One editor cell of a row: which editor kind edits which field, how wide it
// is laid out and what its header calls it.
class VerticalGridCell final : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultWidth = 50;

    // The editor kind; null means the grid's plain text editor.
    EditRepositoryItem *item() const;
    void setItem(EditRepositoryItem *item);

    QString fieldName() const;
    void setFieldName(const QString &fieldName);

    int width() const;
    void setWidth(int width); // the grid lays the row out again

    // The header shows the caption, or the field name while no caption is set.
    QString caption() const;
    void setCaption(const QString &caption);
    QString headerText() const;

    // Whether Tab stops at the cell (read-only kinds never take a stop).
    bool tabStop() const;
    void setTabStop(bool on);

    VerticalGridRow *row() const;

Q_SIGNALS:
    void changed();

private:
    friend class VerticalGridRow;
    VerticalGridCell(VerticalGridRow *row, EditRepositoryItem *item, const QString &fieldName, int width);

    QPointer<EditRepositoryItem> m_item;
    QString m_fieldName;
    QString m_caption;
    int m_width;
    bool m_tabStop = true;
};

} // namespace pb
