#pragma once
// Edge alignment of child widgets, as a container lays them out: strips aligned
// to the top and bottom take the full width and keep their height, strips aligned
// to the left and right take the height that remains and keep their width, and
// the one client-aligned child fills what is left. Children aligned to nothing
// keep the geometry they have.

#include <QLayout>
#include <QList>
#include <QRect>

namespace pb {

enum class Align { None, Top, Bottom, Left, Right, Client };

// The one rule every container follows: cuts a strip of extent (clamped to
// what is free) off the given side of free and returns it, and free shrinks by
// it. Client (and None) returns all that is free and leaves free as it is.
QRect takeStrip(QRect &free, Align side, int extent);

class AlignLayout final : public QLayout {
    Q_OBJECT
public:
    explicit AlignLayout(QWidget *parent);
    ~AlignLayout() override;

    void setAlign(QWidget *widget, Align side);
    Align alignOf(const QWidget *widget) const;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        Align side;
    };
    QList<Entry> m_entries;
};

// Aligns widget inside its parent widget (which gets an AlignLayout if it has
// none). Align::None takes it out of the layout and leaves it where it is.
void setAlign(QWidget *widget, Align align);
Align alignOf(const QWidget *widget);

} // namespace pb
