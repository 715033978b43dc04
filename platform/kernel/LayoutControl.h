#pragma once
// A layout control: a tree of groups and items that places controls. A group
// stacks its children top to bottom or left to right; an item places one
// control, with an optional caption on its left. The look-and-feel's offsets
// set the gaps (all 0 gives controls flush against each other and the edges).

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace pb {

// The five offsets of a layout look and feel.
struct LayoutOffsets {
    int controlOffsetHorz = 6; // between an item's edge and its control
    int controlOffsetVert = 6;
    int itemOffset = 6;               // between items
    int rootItemsAreaOffsetHorz = 10; // between the control's edge and the root's items
    int rootItemsAreaOffsetVert = 10;
};

class LayoutLookAndFeel final : public QObject {
    Q_OBJECT
public:
    LayoutLookAndFeel(QObject *parent, const QString &name, const LayoutOffsets &offsets = {});
    LayoutOffsets offsets;
};

class LayoutGroup;

// What an element does with the space its group gives it.
enum class LayoutAlign {
    Natural, // keeps its own size, at the start
    Fill,    // stretches across and along
};

class LayoutElement : public QObject {
    Q_OBJECT
public:
    LayoutElement(LayoutGroup *group, const QString &name);
    LayoutGroup *group() const;
    void setCaption(const QString &caption) { m_caption = caption; }
    QString caption() const { return m_caption; }
    void setAlignHorz(LayoutAlign align) { m_alignHorz = align; }
    void setAlignVert(LayoutAlign align) { m_alignVert = align; }
    LayoutAlign alignHorz() const { return m_alignHorz; }
    LayoutAlign alignVert() const { return m_alignVert; }
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }

protected:
    QString m_caption;
    LayoutAlign m_alignHorz = LayoutAlign::Natural;
    LayoutAlign m_alignVert = LayoutAlign::Natural;
    bool m_visible = true;
};

class LayoutItem final : public LayoutElement {
    Q_OBJECT
public:
    // The item places control, which becomes a child of the layout control.
    LayoutItem(LayoutGroup *group, const QString &name, QWidget *control, const QString &caption = {});
    QWidget *control() const { return m_control; }
    void setShowCaption(bool show) { m_showCaption = show; }
    bool showCaption() const { return m_showCaption; }
    // The least width of the caption column, when the caption is shown. The
    // column grows to hold the caption's text in the font in use; the items of
    // a vertical group share one column, as wide as the widest caption.
    void setCaptionWidth(int width) { m_captionWidth = width; }
    int captionWidth() const { return m_captionWidth; }
    QLabel *captionLabel() const { return m_label; }
    // The width of the caption's text in the label's font; 0 without either.
    int captionTextWidth() const;

private:
    QPointer<QWidget> m_control;
    QLabel *m_label = nullptr;
    bool m_showCaption = true;
    int m_captionWidth = 0;
    // Shaping text is what a layout pass spends most on, and every pass asks
    // for every caption of a group again: the last measure is kept with the
    // text and font it was taken in.
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
    mutable int m_measuredWidth = -1;
};

class LayoutGroup final : public LayoutElement {
    Q_OBJECT
public:
    enum class Direction { Vertical, Horizontal };
    // A root group when parent is a LayoutControl, else a child of group.
    LayoutGroup(QObject *parent, const QString &name);
    void setDirection(Direction d) { m_direction = d; }
    Direction direction() const { return m_direction; }
    // A hidden group draws neither caption nor frame.
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isHidden() const { return m_hidden; }
    const QList<LayoutElement *> &children() const { return m_children; }

private:
    friend class LayoutElement;
    Direction m_direction = Direction::Vertical;
    bool m_hidden = false;
    QList<LayoutElement *> m_children;
};

class LayoutControl final : public QWidget {
    Q_OBJECT
public:
    LayoutControl(QWidget *parent, const QString &name);
    LayoutGroup *root() const { return m_root; }
    void setLookAndFeel(LayoutLookAndFeel *lookAndFeel);
    LayoutOffsets offsets() const;
    // Places every control again (after the tree changed).
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    LayoutGroup *m_root;
    QPointer<LayoutLookAndFeel> m_lookAndFeel;
};

} // namespace pb
