#pragma once
// The column chooser of a table header: every column, in the order shown,
// under its caption with its name beside it, with a check box that shows or
// hides it; a search box that narrows the list to the columns whose caption
// or name contains its text; and "Show all". One column always stays shown.
// It is a popup: a click elsewhere closes it.

#include <QFrame>
#include <memory>

class QHeaderView;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pb {

class GridColumnChooser final : public QFrame {
    Q_OBJECT
public:
    // Chooses among header's columns; parent owns the chooser.
    GridColumnChooser(QHeaderView *header, QWidget *parent);
    ~GridColumnChooser() override;

    QLineEdit *searchBox() const;
    QListWidget *columnList() const;
    QPushButton *showAllButton() const;

    // Shows the chooser with its top-left corner at globalPos, kept on the
    // screen, with the search box ready for typing.
    void popup(const QPoint &globalPos);

private:
    void fill();
    void filter(const QString &text);
    void showAll();

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace pb
