/*
 * Lays out the controls of a LayoutControl from its tree of groups and items. Each relayout
 * measures the root group bottom up with naturalSize, then sets which controls and captions are
 * shown, then lets place hand each group's area to its shown children and each item's rect to its
 * caption label and control. Elements find their LayoutControl by walking QObject parents, so a
 * visibility change of any element relays out the whole control, as do resizes, shows and font
 * changes.
 */
#include "kernel/LayoutControl.h"

#include <QEvent>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// Walks up the QObject parents, starting at o itself, to the nearest LayoutControl; null when
// there is none, as for a tree not yet under one.
LayoutControl *controlOf(QObject *o)
{
    while (o && !qobject_cast<LayoutControl *>(o))
        o = o->parent();
    return qobject_cast<LayoutControl *>(o);
}

// Room between the end of a caption's text and its control.
constexpr int CaptionGap = 6;

// The caption column one item needs: its set width, or its text and the gap
// in the font the caption is drawn with, whichever is wider.
int captionNeed(const LayoutItem *item)
{
    int width = item->captionWidth();
    // Example: a set width of 50 with text 70 wide gives 76; with text 40 wide it gives 50.
    // Without a label or text the set width stands.
    if (const int text = item->captionTextWidth(); text > 0)
        width = qMax(width, text + CaptionGap);
    return width;
}

// The captions of a vertical group share one column, as wide as the widest
// of them, so that their controls line up.
int captionColumn(const LayoutItem *item)
{
    const LayoutGroup *group = item->group();
    if (!group || group->direction() != LayoutGroup::Direction::Vertical)
        return captionNeed(item);
    // Hidden items and items whose caption is turned off do not widen the column; with none left
    // the column is 0.
    int width = 0;
    for (const LayoutElement *e : group->children()) {
        auto *sibling = qobject_cast<const LayoutItem *>(e);
        if (sibling && sibling->isVisible() && sibling->showCaption())
            width = qMax(width, captionNeed(sibling));
    }
    return width;
}

// Natural size of an element, offsets included between children only.
QSize naturalSize(const LayoutElement *e, const LayoutOffsets &off)
{
    if (auto *item = qobject_cast<const LayoutItem *>(e)) {
        QSize s = item->control() ? item->control()->size() : QSize();
        if (item->showCaption())
            s.rwidth() += captionColumn(item);
        // Example: control 100x20, caption column 60, both control offsets 6: 172x32.
        return s + QSize(2 * off.controlOffsetHorz, 2 * off.controlOffsetVert);
    }
    auto *g = static_cast<const LayoutGroup *>(e);
    QSize s;
    int n = 0;
    for (const LayoutElement *c : g->children()) {
        if (!c->isVisible())
            continue;
        const QSize cs = naturalSize(c, off);
        // The item offset goes between shown children only, never before the first: two 172x32
        // items stacked vertically give 172x70.
        const int gap = n++ ? off.itemOffset : 0;
        if (g->direction() == LayoutGroup::Direction::Vertical)
            s = QSize(qMax(s.width(), cs.width()), s.height() + gap + cs.height());
        else
            s = QSize(s.width() + gap + cs.width(), qMax(s.height(), cs.height()));
    }
    return s;
}

void setElementVisible(const LayoutElement *e, bool visible)
{
    if (auto *item = qobject_cast<const LayoutItem *>(e)) {
        if (item->control())
            item->control()->setVisible(visible);
        if (item->captionLabel())
            item->captionLabel()->setVisible(visible && item->showCaption());
        return;
    }
    for (const LayoutElement *c : static_cast<const LayoutGroup *>(e)->children())
        setElementVisible(c, visible && c->isVisible());
}

void place(const LayoutElement *e, const QRect &area, const LayoutOffsets &off)
{
    if (auto *item = qobject_cast<const LayoutItem *>(e)) {
        // The control offsets inset the item on all four sides; the caption column is then cut off
        // the left of what remains.
        QRect r = area.adjusted(off.controlOffsetHorz, off.controlOffsetVert, -off.controlOffsetHorz,
                                -off.controlOffsetVert);
        if (item->showCaption() && item->captionLabel()) {
            const int column = captionColumn(item);
            // The label is as tall as the control, or as the whole inset rect when there is no
            // control.
            item->captionLabel()->setGeometry(r.left(), r.top(), column,
                                              item->control() ? item->control()->height() : r.height());
            r.setLeft(r.left() + column);
        }
        if (QWidget *c = item->control()) {
            // A Natural control keeps its own width or height at the rect's top left; only Fill
            // stretches it.
            const int w = e->alignHorz() == LayoutAlign::Fill ? r.width() : c->width();
            const int h = e->alignVert() == LayoutAlign::Fill ? r.height() : c->height();
            c->setGeometry(r.left(), r.top(), w, h);
        }
        return;
    }
    auto *g = static_cast<const LayoutGroup *>(e);
    const bool vertical = g->direction() == LayoutGroup::Direction::Vertical;
    QList<const LayoutElement *> shown;
    int fixedAlong = 0;
    int fillers = 0;
    for (const LayoutElement *c : g->children()) {
        if (!c->isVisible())
            continue;
        shown.append(c);
        const QSize cs = naturalSize(c, off);
        const bool fills = (vertical ? c->alignVert() : c->alignHorz()) == LayoutAlign::Fill;
        if (fills)
            ++fillers;
        else
            fixedAlong += vertical ? cs.height() : cs.width();
    }
    const int gaps = shown.isEmpty() ? 0 : off.itemOffset * int(shown.size() - 1);
    // Fill children share what is left after the fixed children and the gaps, never below 0.
    // Example: area height 200, one fixed child 32 high, one filler, gap 6: spare 162.
    const int spare = qMax(0, (vertical ? area.height() : area.width()) - fixedAlong - gaps);
    int pos = vertical ? area.top() : area.left();
    for (const LayoutElement *c : std::as_const(shown)) {
        const QSize cs = naturalSize(c, off);
        const bool fillsAlong = (vertical ? c->alignVert() : c->alignHorz()) == LayoutAlign::Fill;
        const bool fillsAcross = (vertical ? c->alignHorz() : c->alignVert()) == LayoutAlign::Fill;
        // fillers is at least 1 here, since this child counts among them; the division drops any
        // remainder, so 10 split three ways leaves 1 at the end.
        const int along = fillsAlong ? spare / fillers : (vertical ? cs.height() : cs.width());
        const int across = fillsAcross ? (vertical ? area.width() : area.height())
                                       : (vertical ? cs.width() : cs.height());
        const QRect r = vertical ? QRect(area.left(), pos, across, along) : QRect(pos, area.top(), along, across);
        place(c, r, off);
        pos += along + off.itemOffset;
    }
}

} // namespace

LayoutLookAndFeel::LayoutLookAndFeel(QObject *parent, const QString &name, const LayoutOffsets &initial)
    : QObject(parent)
    , offsets(initial)
{
    setObjectName(name);
}

LayoutElement::LayoutElement(LayoutGroup *group, const QString &name)
    : QObject(group)
{
    setObjectName(name);
    if (group)
        group->m_children.append(this);
}

LayoutGroup *LayoutElement::group() const
{
    return qobject_cast<LayoutGroup *>(parent());
}

void LayoutElement::setVisible(bool visible)
{
    m_visible = visible;
    if (LayoutControl *lc = controlOf(this))
        lc->relayout();
}

LayoutItem::LayoutItem(LayoutGroup *group, const QString &name, QWidget *control, const QString &caption)
    : LayoutElement(group, name)
    , m_control(control)
{
    m_caption = caption;
    // Without a LayoutControl above the group, the control is not reparented and no caption label
    // is made, so the item shows no caption and captionTextWidth gives 0.
    if (LayoutControl *lc = controlOf(group)) {
        if (control)
            control->setParent(lc);
        m_label = new QLabel(caption, lc);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}

int LayoutItem::captionTextWidth() const
{
    if (!m_label || m_label->text().isEmpty())
        return 0;
    // Measured again only on the first call or when the label's text or font differ from those of
    // the last measure.
    if (m_measuredWidth < 0 || m_label->text() != m_measuredText || m_label->font() != m_measuredFont) {
        m_measuredText = m_label->text();
        m_measuredFont = m_label->font();
        m_measuredWidth = m_label->fontMetrics().horizontalAdvance(m_measuredText);
    }
    return m_measuredWidth;
}

LayoutGroup::LayoutGroup(QObject *parent, const QString &name)
    : LayoutElement(qobject_cast<LayoutGroup *>(parent), name)
{
    // A root group is listed by no group: it becomes a QObject child of its LayoutControl, which
    // is how controlOf finds the control from it.
    if (!qobject_cast<LayoutGroup *>(parent))
        setParent(parent);
}

LayoutControl::LayoutControl(QWidget *parent, const QString &name)
    : QWidget(parent)
    , m_root(new LayoutGroup(this, name + u"Group_Root"_s))
{
    setObjectName(name);
    // Fill both ways makes the root take the whole area inside the root offsets.
    m_root->setAlignHorz(LayoutAlign::Fill);
    m_root->setAlignVert(LayoutAlign::Fill);
}

void LayoutControl::setLookAndFeel(LayoutLookAndFeel *lookAndFeel)
{
    m_lookAndFeel = lookAndFeel;
    relayout();
}

LayoutOffsets LayoutControl::offsets() const
{
    // Without a look and feel, or once it has been destroyed, the defaults 6, 6, 6, 10 and 10
    // apply.
    return m_lookAndFeel ? m_lookAndFeel->offsets : LayoutOffsets();
}

void LayoutControl::relayout()
{
    const LayoutOffsets off = offsets();
    // Example: contents of 400x300 with root offsets of 10 give an area at 10,10 of 380x280.
    const QRect area = contentsRect().adjusted(off.rootItemsAreaOffsetHorz, off.rootItemsAreaOffsetVert,
                                               -off.rootItemsAreaOffsetHorz, -off.rootItemsAreaOffsetVert);
    const QSize natural = naturalSize(m_root, off);
    const QRect rootRect(area.topLeft(),
                         QSize(m_root->alignHorz() == LayoutAlign::Fill ? area.width() : natural.width(),
                               m_root->alignVert() == LayoutAlign::Fill ? area.height() : natural.height()));
    // Visibility is set before placing, so the controls of hidden elements are hidden and not
    // merely left where they were.
    setElementVisible(m_root, true);
    place(m_root, rootRect, off);
}

void LayoutControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void LayoutControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}

void LayoutControl::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Captions take the width of their text, in the font they have now.
    if (event->type() == QEvent::FontChange)
        relayout();
}

} // namespace pb
