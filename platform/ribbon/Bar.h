#pragma once
// The commands of a window and the toolbars that list them: a bar manager owns
// the bar buttons and the bars; ribbons, menus and quick-access rows show them.

#include <QAction>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace pb {

class BarManager;

// A command of a bar manager, shown as a button wherever a toolbar that lists
// it is placed. Its hint is the button's tooltip.
class BarButton final : public QAction {
    Q_OBJECT
public:
    // The manager owns the button.
    BarButton(BarManager *manager, const QString &name, const QString &caption, const QString &hint = {});

    QString caption() const;
    void setCaption(const QString &caption);
    QString hint() const;
    void setHint(const QString &hint);
    QString category() const;
    void setCategory(const QString &category);
    BarManager *barManager() const;

Q_SIGNALS:
    // The user pressed the button (or trigger() was called); once per press.
    void clicked();

private:
    QString m_hint;
    QString m_category;
};

// A toolbar: a captioned, ordered list of a manager's buttons. Placed in a
// ribbon it is a group (the caption is the group's label) or the quick-access
// toolbar.
class Bar final : public QObject {
    Q_OBJECT
public:
    // The manager owns the bar.
    Bar(BarManager *manager, const QString &name, const QString &caption = {});

    QString caption() const;
    void setCaption(const QString &caption);
    void addItem(BarButton *button);
    QList<BarButton *> items() const;
    bool isVisible() const;
    void setVisible(bool visible);
    BarManager *barManager() const;

Q_SIGNALS:
    // Caption, items or visibility changed: whoever shows the bar redraws it.
    void changed();

private:
    QString m_caption;
    QList<QPointer<BarButton>> m_items;
    bool m_visible = true;
};

// Owner of the bars and buttons of one window, sorted into categories.
class BarManager final : public QObject {
    Q_OBJECT
public:
    BarManager(QObject *parent, const QString &name);

    void addCategory(const QString &category);
    QStringList categories() const;

    QList<Bar *> bars() const;
    QList<BarButton *> items() const;

    // Bars and buttons use the system's menu font when useSystemFont is on,
    // the manager's own font otherwise.
    void setFont(const QFont &font);
    QFont font() const;
    void setUseSystemFont(bool on);
    bool useSystemFont() const;
    QFont effectiveFont() const;

private:
    QStringList m_categories;
    QFont m_font;
    bool m_useSystemFont = false;
};

} // namespace pb
