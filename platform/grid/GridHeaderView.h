#pragma once
// The column header of a table grid. The model's horizontal header gives
// each column's name (its field), by which automation and layouts find it;
// what the header paints over a section is the text the model gives under
// HeaderCaptionRole, where it gives one: the column's caption, in the
// operator's words. Sections are measured by what is painted; the tooltip is
// the model's (a grid's gives the field behind a caption).

#include <QHeaderView>

namespace pb {

// The text a header paints over a section in place of the model's name.
inline constexpr int HeaderCaptionRole = Qt::UserRole + 1;

class GridHeaderView final : public QHeaderView {
    Q_OBJECT
public:
    // A horizontal header; parent (the table) owns it.
    explicit GridHeaderView(QWidget *parent);

    // What the header paints over the section of logicalIndex.
    QString sectionText(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
};

} // namespace pb
