#pragma once
// The ribbon: a tab strip over pages of labelled groups, one toolbar per group,
// with a quick-access row above the tabs and an application button before them;
// and the status bar that goes with it.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QTabBar;
class QTimer;

namespace pb {

class Bar;
class BarApplicationMenu;
class BarManager;
class Ribbon;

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
    // The status bar's tone and the line along its top: it reads as a bar of
    // its own against a white or grey window.
    QColor statusBarColor() const;
    QColor statusBarEdgeColor() const;

    void setBarManager(BarManager *manager);
    BarManager *barManager() const;
    void setApplicationMenu(BarApplicationMenu *menu);
    BarApplicationMenu *applicationMenu() const;
    void setQuickAccessToolbar(Bar *toolbar);
    Bar *quickAccessToolbar() const;
    // When on, the ribbon draws the window's title area: the quick-access row
    // shows the window's title where the window has no title bar of its own
    // (a frameless window). Under a title bar drawn by the window system the
    // title shows there alone.
    void setSupportNonClientDrawing(bool on);
    bool supportNonClientDrawing() const;
    bool showsTitle() const;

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
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    friend class RibbonTab; // a tab registers itself with its ribbon
    void addTab(RibbonTab *tab);
    void followWindow();
    void markStale(RibbonTab *tab);
    void buildStalePages() const;
    void buildPage(int index) const;
    void rebuildQuickAccess();
    void applyScheme();

    struct Private;
    std::unique_ptr<Private> d;
};

// The status bar under a ribbon form's body: a band in the tone the ribbon's
// scheme gives it, with a line along its top, 23 pixels high, with no panels.
// It can show one line of text at its left and, apart from it, a lasting text
// at its right that messages do not replace.
class RibbonStatusBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHeight = 23;

    RibbonStatusBar(QWidget *parent, const QString &name);
    void setRibbon(Ribbon *ribbon);
    Ribbon *ribbon() const;

    // Shows text until it is replaced or, with a timeout, for that many
    // milliseconds; empty text clears the line.
    void showMessage(const QString &text, int timeoutMs = 0);
    QString currentMessage() const;
    // The text at the right; empty shows nothing there.
    void setPermanentText(const QString &text);
    QString permanentText() const;
    // A widget of the caller's (a button, say) shown left of the lasting
    // text at its size hint; the bar takes it as a child. Null removes it.
    void setPermanentWidget(QWidget *widget);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<Ribbon> m_ribbon;
    QLabel *m_message = nullptr; // made with the first message
    QTimer *m_messageTimer = nullptr;
    QLabel *m_permanent = nullptr; // made with the first lasting text
    QPointer<QWidget> m_permanentWidget;
    void placeLabels();
};

} // namespace pb
