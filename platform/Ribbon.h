#pragma once
// The ribbon and its bars: a bar manager owns the commands (bar buttons) and
// the toolbars that list them; the ribbon shows a tab strip over pages of
// labelled groups, one toolbar per group, with a quick-access row above the
// tabs and an application button before them. Menus and the status bar that
// go with a ribbon live here too.

#include <QAction>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QMenu;
class QTabBar;

namespace pb {

class Bar;
class BarManager;
class Ribbon;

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

// A popup menu listing a manager's buttons. The menu itself is created on
// first use and belongs to this object.
class BarMenu : public QObject {
    Q_OBJECT
public:
    BarMenu(QObject *parent, const QString &name);
    ~BarMenu() override;

    void setBarManager(BarManager *manager);
    BarManager *barManager() const;
    void addItem(BarButton *button);
    QList<BarButton *> items() const;

    QMenu *menu();
    void popup(const QPoint &globalPos);

private:
    QPointer<BarManager> m_manager;
    QList<QPointer<BarButton>> m_items;
    std::unique_ptr<QMenu> m_menu;
};

// The menu behind a ribbon's application button. Opened empty it shows an
// empty pane rather than nothing at all.
class BarApplicationMenu final : public BarMenu {
    Q_OBJECT
public:
    BarApplicationMenu(QObject *parent, const QString &name);
};

// A context menu styled after its ribbon, attached to no control by itself.
class RibbonPopupMenu final : public BarMenu {
    Q_OBJECT
public:
    RibbonPopupMenu(QObject *parent, const QString &name);
    void setRibbon(Ribbon *ribbon);
    Ribbon *ribbon() const;

private:
    QPointer<Ribbon> m_ribbon;
};

// A store of rich tooltips that buttons may name; non-visual.
class BarScreenTipRepository final : public QObject {
    Q_OBJECT
public:
    BarScreenTipRepository(QObject *parent, const QString &name);
};

enum class RibbonStyle { Rs2007, Rs2010, Rs2013 };

// One page of a ribbon: a caption in the tab strip and, on its page, one group
// per toolbar, in order.
class RibbonTab final : public QObject {
    Q_OBJECT
public:
    RibbonTab(Ribbon *ribbon, const QString &name, const QString &caption = {});

    QString caption() const;
    void setCaption(const QString &caption);
    void addGroup(Bar *toolbar);
    QList<Bar *> groups() const;
    Ribbon *ribbon() const;
    bool isActive() const;
    void setActive(bool active);

Q_SIGNALS:
    void changed();

private:
    QString m_caption;
    QList<QPointer<Bar>> m_groups;
};

class Ribbon final : public QWidget {
    Q_OBJECT
public:
    // Height of the quick-access row, the tab strip and the group band together.
    static constexpr int DefaultHeight = 167;

    Ribbon(QWidget *parent, const QString &name);
    ~Ribbon() override;

    void setRibbonStyle(RibbonStyle style);
    RibbonStyle ribbonStyle() const;
    // "White", "LightGray" or "DarkGray"; an unknown name looks like "White".
    void setColorSchemeName(const QString &scheme);
    QString colorSchemeName() const;
    // The colours of the current scheme that companions (status bar) take.
    QColor backgroundColor() const;
    QColor borderColor() const;
    QColor textColor() const;

    void setBarManager(BarManager *manager);
    BarManager *barManager() const;
    void setApplicationMenu(BarApplicationMenu *menu);
    BarApplicationMenu *applicationMenu() const;
    void setQuickAccessToolbar(Bar *toolbar);
    Bar *quickAccessToolbar() const;
    // When on, the quick-access row also shows the window's title.
    void setSupportNonClientDrawing(bool on);
    bool supportNonClientDrawing() const;

    QList<RibbonTab *> tabs() const;
    RibbonTab *activeTab() const;
    void setActiveTab(RibbonTab *tab);

    // The widgets the ribbon shows, for whoever needs to reach them.
    QWidget *applicationButton() const;
    QTabBar *tabBar() const;
    QWidget *quickAccessRow() const;
    // The page of tab and the group widget of toolbar on it (null if absent).
    QWidget *pageOf(const RibbonTab *tab) const;
    QWidget *groupWidget(const RibbonTab *tab, const Bar *toolbar) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void activeTabChanged(pb::RibbonTab *tab);
    void schemeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class RibbonTab; // a tab registers itself with its ribbon
    void addTab(RibbonTab *tab);
    void followWindow();
    void rebuildTab(RibbonTab *tab);
    void rebuildQuickAccess();
    void applyScheme();

    struct Private;
    std::unique_ptr<Private> d;
};

// The status bar under a ribbon form's body: a band in the ribbon's colours,
// 23 pixels high, with no panels.
class RibbonStatusBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 23;

    RibbonStatusBar(QWidget *parent, const QString &name);
    void setRibbon(Ribbon *ribbon);
    Ribbon *ribbon() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<Ribbon> m_ribbon;
};

} // namespace pb
