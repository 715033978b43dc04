#pragma once
// A list box whose rows all have one set height.

#include <QListWidget>

namespace pb {

class ListBox final : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    int itemHeight() const;
    void setItemHeight(int height);

private:
    int m_itemHeight = 16;
};

} // namespace pb
