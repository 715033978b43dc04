/*
 * Paints and measures the horizontal header's sections by a caption the model gives under
 * HeaderCaptionRole, falling back to the model's DisplayRole name. sectionText is the one place
 * that text is chosen. Painting takes it through initStyleOptionForIndex, and measuring takes it
 * through sectionSizeFromContents, so a section's width always fits the text drawn over it.
 */
#include "grid/GridHeaderView.h"

#include <QIcon>
#include <QPixmap>
#include <QStyleOptionHeader>

namespace pb {

GridHeaderView::GridHeaderView(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    // As the header a table makes for itself: a click sorts.
    setSectionsClickable(true);
}

QString GridHeaderView::sectionText(int logicalIndex) const
{
    const QAbstractItemModel *source = model();
    if (!source)
        return {};
    // An invalid variant means the model gives no caption for this section, so the name under
    // DisplayRole is painted instead.
    const QVariant caption = source->headerData(logicalIndex, orientation(), HeaderCaptionRole);
    return caption.isValid() ? caption.toString()
                             : source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
}

void GridHeaderView::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The base call fills the text from DisplayRole, so the caption must overwrite it afterwards.
    option->text = sectionText(logicalIndex);
}

// As QHeaderView measures a section, but by the text painted rather than by
// the name: the base class reads the model's DisplayRole itself.
QSize GridHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *source = model();
    if (!source || logicalIndex < 0)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    // A size hint from the model is returned as it is, with no measuring.
    if (const QVariant size = source->headerData(logicalIndex, orientation(), Qt::SizeHintRole); size.isValid())
        return size.toSize();
    ensurePolished();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logicalIndex;
    const QVariant fontValue = source->headerData(logicalIndex, orientation(), Qt::FontRole);
    // The width is measured in bold, using the model's font when it gives one and the header's
    // otherwise.
    QFont bold = fontValue.canConvert<QFont>() ? fontValue.value<QFont>() : font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = sectionText(logicalIndex);
    const QVariant decoration = source->headerData(logicalIndex, orientation(), Qt::DecorationRole);
    option.icon = decoration.value<QIcon>();
    // A decoration may come as a QPixmap rather than a QIcon.
    if (option.icon.isNull())
        option.icon = decoration.value<QPixmap>();
    QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    if (isSortIndicatorShown()) // room for the arrow
        size.rwidth() += size.height() + style()->pixelMetric(QStyle::PM_HeaderMargin, &option, this);
    return size;
}

} // namespace pb
