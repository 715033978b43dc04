/*
 * Builds the ribbon widget and its status bar from tabs and the toolbars they group. A RibbonTab
 * registers itself with its parent Ribbon, which keeps one page record per tab in Private: the
 * tab, its built page widget, its group widgets and a stale flag. Changes from tabs, toolbars, the
 * scheme or the manager only mark pages stale. buildStalePages turns each stale record into fresh
 * RibbonButton and caption widgets in the stacked widget: on show, through one queued call while
 * visible, or before a page is handed out. The scheme picked from a fixed table colours the style
 * sheet, the painted bands, the built pages and the status bar, which repaints on schemeChanged.
 */
#include "ribbon/Ribbon.h"

#include "ribbon/Bar.h"
#include "ribbon/BarMenu.h"
#include "ribbon/PaintedIcon.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// The colours of one ribbon colour scheme.
struct RibbonScheme {
    // Colours are 0xRRGGBB values; a QColor built from a QRgb ignores alpha and is opaque.
    const char16_t *name;
    QRgb titleRow; // quick-access row and tab strip
    QRgb band;     // the page under the tabs
    QRgb border;   // lines around the band and between groups
    QRgb text;
    QRgb groupCaption;
    QRgb accent; // application button, active tab text
    QRgb hover;  // button under the mouse
    QRgb pressed;
    QRgb statusBar;  // a tone of its own, apart from the window and the band
    QRgb statusEdge; // the line along its top
};

// The first entry is the fallback both for schemeNamed and for a status bar with no ribbon.
constexpr RibbonScheme Schemes[] = {
    {u"White", 0xFFFFFF, 0xFFFFFF, 0xD5D5D5, 0x444444, 0x6A6A6A, 0x2B579A, 0xE1EEF9, 0xC5DDF2, 0xE3E3E3, 0xB4B4B4},
    {u"LightGray", 0xF3F3F3, 0xFFFFFF, 0xC6C6C6, 0x444444, 0x666666, 0x2B579A, 0xE1EEF9, 0xC5DDF2, 0xD9D9D9, 0xA8A8A8},
    {u"DarkGray", 0xDADADA, 0xF0F0F0, 0xABABAB, 0x262626, 0x444444, 0x2B579A, 0xD0E3F4, 0xB4D1EC, 0xC3C3C3, 0x8F8F8F},
};

// Compares case-insensitively, so "darkgray" picks the DarkGray entry, and an unknown name yields
// the first entry. The returned reference points into the static table and stays valid for the
// program's life.
const RibbonScheme &schemeNamed(const QString &name)
{
    for (const RibbonScheme &s : Schemes)
        if (name.compare(QStringView(s.name), Qt::CaseInsensitive) == 0)
            return s;
    return Schemes[0];
}

// Heights of the two fixed rows; their sum, 50, is where paintEvent starts the band.
constexpr int QuickAccessRowHeight = 26;
constexpr int TabRowHeight = 24;
constexpr int LargeIconSize = 32;
constexpr int SmallIconSize = 16;
// A large button's minimum height, so that it holds a 32-pixel icon with its text underneath.
constexpr int LargeButtonHeight = 66;

// A neutral glyph for commands that carry no icon of their own, so that a
// group still reads as a row of large ribbon buttons.
QIcon placeholderIcon(QColor accent)
{
    // Worked for a 32-pixel box: m is 4, and the frame is 24 by 24 with corners of radius 4 and a
    // 2-pixel outline. The three bars, each 4/1.5 high, start 4, 10 and 16 pixels below the
    // frame's top, 8 pixels in from its left, and are 12 wide.
    return paintedIcon([accent](QPainter &p, const QRectF &box) {
        const qreal size = box.width();
        const qreal m = size / 8.0;
        const QRectF frame = box.adjusted(m, m, -m, -m);
        QColor fill = accent;
        fill.setAlpha(40);
        p.setPen(QPen(accent, qMax(1.0, size / 16.0)));
        p.setBrush(fill);
        p.drawRoundedRect(frame, size / 8.0, size / 8.0);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        const qreal bar = frame.height() / 6;
        for (int i = 0; i < 3; ++i)
            p.drawRect(
                QRectF(frame.left() + 2 * m, frame.top() + bar * (1 + 1.5 * i), frame.width() - 3 * m, bar / 1.5));
    });
}

// The 2007 look had no coloured "FILE" tab; the later ones do.
QString applicationButtonText(RibbonStyle style)
{
    // Only Rs2013 gets the capitals; Rs2007 and Rs2010 both read "File". The text goes through tr,
    // so changeEvent calls this again on a language change.
    return style == RibbonStyle::Rs2013 ? Ribbon::tr("FILE") : Ribbon::tr("File");
}

// A tool button that mirrors a bar button: text, tooltip, icon, enabled and
// visible state follow the command; a press triggers it.
class RibbonButton final : public QToolButton {
public:
    // m_command is a QPointer, so a button whose command has been destroyed keeps its last look
    // instead of reading a dead object.
    RibbonButton(BarButton *command, bool large, QColor accent, QWidget *parent)
        : QToolButton(parent)
        , m_command(command)
        , m_large(large)
        , m_accent(accent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
        // Large buttons get 32-pixel icons with the text under them. Small ones, as in the
        // quick-access row, get 16-pixel icons and no text.
        const int icon = large ? LargeIconSize : SmallIconSize;
        setIconSize(QSize(icon, icon));
        setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (large)
            setMinimumHeight(LargeButtonHeight);
        sync();
        // Each later change to the command's text, icon, enabled or visible state re-runs sync, so
        // those changes need no rebuild of the page.
        connect(command, &QAction::changed, this, &RibbonButton::sync);
        // A click triggers the command itself, so whatever is connected to the command runs.
        connect(this, &QToolButton::clicked, command, &QAction::trigger);
    }

private:
    void sync()
    {
        if (!m_command)
            return;
        setText(m_command->text());
        setToolTip(m_command->toolTip());
        // A command without an icon gets the placeholder in this ribbon's accent, made anew at
        // each sync.
        setIcon(m_command->icon().isNull() ? placeholderIcon(m_accent) : m_command->icon());
        setEnabled(m_command->isEnabled());
        setHidden(!m_command->isVisible());
    }

    QPointer<BarButton> m_command;
    bool m_large;
    QColor m_accent;
};

QString ribbonStyleSheet(const RibbonScheme &s)
{
    // QColor::name gives the #rrggbb form the style sheet needs.
    const auto rgb = [](QRgb c) { return QColor(c).name(); };
    // arg with six strings fills %1 to %6 in order, and %4 (the accent) is used twice. The
    // selected tab takes the band's colour and the border colour, so it reads as joined to the
    // page below it.
    return u"QToolButton { border: 1px solid transparent; padding: 2px 4px; color: %1; background: transparent; }"
           "QToolButton:hover { background: %2; border-color: %2; }"
           "QToolButton:pressed { background: %3; border-color: %3; }"
           "QTabBar { background: transparent; }"
           "QTabBar::tab { color: %1; background: transparent; padding: 3px 14px 4px 14px;"
           "  border: 1px solid transparent; border-bottom: none; margin-top: 1px; }"
           "QTabBar::tab:selected { color: %4; background: %5; border-color: %6; }"
           "QTabBar::tab:hover:!selected { color: %4; }"_s.arg(rgb(s.text), rgb(s.hover), rgb(s.pressed), rgb(s.accent),
                                                               rgb(s.band), rgb(s.border));
}

} // namespace

// ---------------------------------------------------------------- RibbonTab

RibbonTab::RibbonTab(Ribbon *ribbon, const QString &name, const QString &caption)
    : QObject(ribbon)
    , m_caption(caption)
{
    // The tab is a child of its ribbon, which ribbon() relies on. It registers at once, so tabs
    // appear in the tab bar in creation order.
    setObjectName(name);
    ribbon->addTab(this);
}

QString RibbonTab::caption() const
{
    return m_caption;
}

void RibbonTab::setCaption(const QString &caption)
{
    m_caption = caption;
    // The ribbon listens to this signal to refresh the tab's text and mark its page stale.
    Q_EMIT changed();
}

void RibbonTab::addGroup(Bar *toolbar)
{
    m_groups.append(toolbar);
    // A change in the toolbar counts as a change of the tab, so the tab's page is rebuilt too.
    connect(toolbar, &Bar::changed, this, &RibbonTab::changed);
    Q_EMIT changed();
}

QList<Bar *> RibbonTab::groups() const
{
    QList<Bar *> out;
    // Toolbars destroyed since they were added drop out here, since their QPointer is then null.
    for (const QPointer<Bar> &b : m_groups)
        if (b)
            out.append(b);
    return out;
}

Ribbon *RibbonTab::ribbon() const
{
    // Null if the parent is not a Ribbon.
    return qobject_cast<Ribbon *>(parent());
}

bool RibbonTab::isActive() const
{
    return ribbon() && ribbon()->activeTab() == this;
}

void RibbonTab::setActive(bool active)
{
    // Only true acts; setActive(false) changes nothing.
    if (active && ribbon())
        ribbon()->setActiveTab(this);
}

// ------------------------------------------------------------------- Ribbon

struct Ribbon::Private {
    // Defaults for a ribbon that was never configured: the 2013 style and the first scheme.
    RibbonStyle style = RibbonStyle::Rs2013;
    QString schemeName = u"White"_s;
    // Points into the static table, so it is never null and never dangles.
    const RibbonScheme *scheme = &Schemes[0];
    QPointer<BarManager> manager;
    QPointer<BarApplicationMenu> applicationMenu;
    QPointer<Bar> quickAccess;
    bool nonClientDrawing = false;

    // A page's tab is removed as soon as the tab is destroyed, so the raw
    // pointer never dangles (and still identifies the tab while it dies).
    // A stale page no longer shows what its tab says (or was never built).
    struct Page {
        RibbonTab *tab = nullptr;
        QWidget *widget = nullptr;
        // Each visible toolbar paired with the widget built for it, in page order; groupWidget
        // searches this list.
        QList<QPair<QPointer<Bar>, QWidget *>> groups;
        bool stale = true;
    };
    QList<Page> pages;
    // Index into pages of the shown tab, or -1 while there is none.
    int active = -1;
    // True while a queued build is pending, so a burst of changes posts only one build.
    bool buildPosted = false;

    QWidget *quickAccessRow = nullptr;
    QHBoxLayout *quickAccessLayout = nullptr;
    QToolButton *applicationButton = nullptr;
    QTabBar *tabBar = nullptr;
    QStackedWidget *stack = nullptr;
    // The top-level window whose title changes are filtered. It is a QPointer, so a window that
    // dies first is not touched.
    QPointer<QWidget> watchedWindow;

    // A linear search by identity. It returns -1 when the tab has no page, for example once its
    // destroyed handler has run.
    int indexOf(const RibbonTab *tab) const
    {
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i].tab == tab)
                return i;
        return -1;
    }
};

Ribbon::Ribbon(QWidget *parent, const QString &name)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Three rows, top to bottom: the quick-access row, the tab row, then the page stack, which
    // takes all the extra height.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 1); // the band's bottom line
    column->setSpacing(0);

    d->quickAccessRow = new QWidget(this);
    d->quickAccessRow->setFixedHeight(QuickAccessRowHeight);
    d->quickAccessLayout = new QHBoxLayout(d->quickAccessRow);
    d->quickAccessLayout->setContentsMargins(4, 2, 4, 2);
    d->quickAccessLayout->setSpacing(1);
    // The stretch is added first and stays last, because rebuildQuickAccess inserts its buttons
    // before it.
    d->quickAccessLayout->addStretch();
    column->addWidget(d->quickAccessRow);

    auto *tabRow = new QWidget(this);
    tabRow->setFixedHeight(TabRowHeight);
    auto *tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(2);
    d->applicationButton = new QToolButton(tabRow);
    d->applicationButton->setFocusPolicy(Qt::NoFocus);
    d->applicationButton->setText(applicationButtonText(d->style));
    // Fixed to the tab row's height so the button sits level with the tabs.
    d->applicationButton->setFixedSize(56, TabRowHeight);
    // Opens the menu just under the button's bottom-left corner; with no menu set, a click does
    // nothing.
    connect(d->applicationButton, &QToolButton::clicked, this, [this] {
        if (d->applicationMenu)
            d->applicationMenu->popup(d->applicationButton->mapToGlobal(QPoint(0, d->applicationButton->height())));
    });
    tabLayout->addWidget(d->applicationButton);
    d->tabBar = new QTabBar(tabRow);
    d->tabBar->setFocusPolicy(Qt::NoFocus);
    d->tabBar->setDrawBase(false);
    d->tabBar->setExpanding(false);
    d->tabBar->setFixedHeight(TabRowHeight);
    // A click on a tab goes through setActiveTab like any other activation. Out-of-range indexes,
    // such as -1 once the last tab is gone, are ignored.
    connect(d->tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < d->pages.size())
            setActiveTab(d->pages[index].tab);
    });
    tabLayout->addWidget(d->tabBar);
    tabLayout->addStretch();
    column->addWidget(tabRow);

    d->stack = new QStackedWidget(this);
    column->addWidget(d->stack, 1);

    // Both calls need the widgets made above: applyScheme styles the application button, and
    // followWindow asks the finished widget for its window.
    applyScheme();
    followWindow();
}

Ribbon::~Ribbon()
{
    // The watched window may outlive the ribbon, so the filter is taken off it here.
    if (d->watchedWindow)
        d->watchedWindow->removeEventFilter(this);
    // The tabs are children and die after d: they must not call back.
    for (const Private::Page &page : std::as_const(d->pages))
        if (page.tab)
            disconnect(page.tab, nullptr, this, nullptr);
}

void Ribbon::setRibbonStyle(RibbonStyle style)
{
    d->style = style;
    // Of all the ribbon's parts, only the application button's text depends on the style.
    d->applicationButton->setText(applicationButtonText(style));
}

RibbonStyle Ribbon::ribbonStyle() const
{
    return d->style;
}

void Ribbon::setColorSchemeName(const QString &scheme)
{
    d->schemeName = scheme;
    // The name is kept as given even when it is unknown, so colorSchemeName returns it while the
    // colours are those of the first scheme.
    d->scheme = &schemeNamed(scheme);
    applyScheme();
    // Pages bake the scheme's colours into their palettes and buttons, so each page must be
    // rebuilt. The quick-access buttons carry the accent for their placeholder icons, so they are
    // rebuilt too.
    for (const Private::Page &page : std::as_const(d->pages))
        markStale(page.tab);
    rebuildQuickAccess();
    // A status bar attached with setRibbon repaints on this signal.
    Q_EMIT schemeChanged();
}

QString Ribbon::colorSchemeName() const
{
    return d->schemeName;
}

QColor Ribbon::backgroundColor() const
{
    return QColor(d->scheme->titleRow);
}

QColor Ribbon::borderColor() const
{
    return QColor(d->scheme->border);
}

QColor Ribbon::textColor() const
{
    return QColor(d->scheme->text);
}

QColor Ribbon::statusBarColor() const
{
    return QColor(d->scheme->statusBar);
}

QColor Ribbon::statusBarEdgeColor() const
{
    return QColor(d->scheme->statusEdge);
}

void Ribbon::applyScheme()
{
    const RibbonScheme &s = *d->scheme;
    // The sheet set on the ribbon cascades to every tool button and to the tab bar inside it. The
    // application button then gets a sheet of its own, which takes precedence for that button.
    setStyleSheet(ribbonStyleSheet(s));
    d->applicationButton->setStyleSheet(
        u"QToolButton { color: white; background: %1; border: none; font-weight: bold; }"
        "QToolButton:hover { background: %2; }"_s.arg(QColor(s.accent).name(), QColor(s.accent).lighter(120).name()));
    update();
}

void Ribbon::setBarManager(BarManager *manager)
{
    d->manager = manager;
    // Built pages use the manager's font, so they go stale when the manager changes.
    for (const Private::Page &page : std::as_const(d->pages))
        markStale(page.tab);
    rebuildQuickAccess();
}

BarManager *Ribbon::barManager() const
{
    return d->manager;
}

void Ribbon::setApplicationMenu(BarApplicationMenu *menu)
{
    d->applicationMenu = menu;
}

BarApplicationMenu *Ribbon::applicationMenu() const
{
    return d->applicationMenu;
}

void Ribbon::setQuickAccessToolbar(Bar *toolbar)
{
    // Disconnects the old toolbar so its changes stop rebuilding this row.
    if (d->quickAccess)
        disconnect(d->quickAccess, nullptr, this, nullptr);
    d->quickAccess = toolbar;
    if (toolbar)
        connect(toolbar, &Bar::changed, this, &Ribbon::rebuildQuickAccess);
    // A null toolbar leaves the row empty.
    rebuildQuickAccess();
}

Bar *Ribbon::quickAccessToolbar() const
{
    return d->quickAccess;
}

void Ribbon::setSupportNonClientDrawing(bool on)
{
    d->nonClientDrawing = on;
    update();
}

bool Ribbon::supportNonClientDrawing() const
{
    return d->nonClientDrawing;
}

bool Ribbon::showsTitle() const
{
    // A title bar drawn by the window system already shows the title: a
    // second one in the ribbon would repeat it.
    return d->nonClientDrawing && window()->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QList<RibbonTab *> Ribbon::tabs() const
{
    QList<RibbonTab *> out;
    for (const Private::Page &page : d->pages)
        if (page.tab)
            out.append(page.tab);
    return out;
}

RibbonTab *Ribbon::activeTab() const
{
    // Guards against a page list that has shrunk below the stored index.
    return d->active >= 0 && d->active < d->pages.size() ? d->pages[d->active].tab : nullptr;
}

void Ribbon::setActiveTab(RibbonTab *tab)
{
    const int index = d->indexOf(tab);
    if (index < 0 || index == d->active)
        return;
    // Builds before switching, so the stack never shows a page that is stale or not yet made.
    buildStalePages(); // the stack is handed finished pages only
    // d->active is set before the tab bar is touched, so the re-entrant call sees the same index
    // and returns.
    d->active = index;
    d->tabBar->setCurrentIndex(index); // re-enters here with the same index: no-op
    d->stack->setCurrentWidget(d->pages[index].widget);
    update();
    Q_EMIT activeTabChanged(tab);
}

QWidget *Ribbon::applicationButton() const
{
    return d->applicationButton;
}

QTabBar *Ribbon::tabBar() const
{
    return d->tabBar;
}

QWidget *Ribbon::quickAccessRow() const
{
    return d->quickAccessRow;
}

QWidget *Ribbon::pageOf(const RibbonTab *tab) const
{
    // Builds first so the widget reflects the tab's current groups. The widget returned is
    // replaced and deleted at that page's next rebuild, so callers must not keep it across
    // changes.
    buildStalePages();
    const int index = d->indexOf(tab);
    return index < 0 ? nullptr : d->pages[index].widget;
}

QWidget *Ribbon::groupWidget(const RibbonTab *tab, const Bar *toolbar) const
{
    buildStalePages();
    const int index = d->indexOf(tab);
    if (index < 0)
        return nullptr;
    // Toolbars that were hidden when the page was built have no entry, so they give null.
    for (const auto &group : d->pages[index].groups)
        if (group.first == toolbar)
            return group.second;
    return nullptr;
}

// The pages set the width. A hidden ribbon is asked too, as its form arranges
// itself while it is put together; its pages wait for the ribbon's showing,
// which asks again.
QSize Ribbon::sizeHint() const
{
    // A hidden ribbon reports the width of the pages it already has and builds nothing.
    if (isVisible())
        buildStalePages();
    // The height is always DefaultHeight, whatever the layout asks for.
    return QSize(QWidget::sizeHint().width(), DefaultHeight);
}

QSize Ribbon::minimumSizeHint() const
{
    if (isVisible())
        buildStalePages();
    return QSize(QWidget::minimumSizeHint().width(), DefaultHeight);
}

void Ribbon::addTab(RibbonTab *tab)
{
    // A new page starts stale and has no widget; the build puts it into the stack.
    d->pages.append({tab, nullptr, {}, true});
    // Signals are blocked so that the tab bar's own change of current index while adding does not
    // reach the currentChanged handler. Activation happens below, once the connections are made.
    d->tabBar->blockSignals(true);
    d->tabBar->addTab(tab->caption());
    d->tabBar->blockSignals(false);
    // markStale looks the tab up in the page list, so a call after its page has gone does nothing.
    connect(tab, &RibbonTab::changed, this, [this, tab] { markStale(tab); });
    connect(tab, &QObject::destroyed, this, [this, tab] {
        const int index = d->indexOf(tab);
        if (index < 0)
            return;
        // Traced with three pages: removing index 0 while index 1 is active moves active to 0.
        // Removing the last page while it is active makes active 1, the new last page. Removing
        // the active middle page keeps active at 1, now the page that followed it. Removing the
        // only page leaves -1.
        const bool wasActive = index == d->active;
        d->tabBar->blockSignals(true);
        d->tabBar->removeTab(index);
        d->tabBar->blockSignals(false);
        // Deleting the page widget also takes it out of the stack.
        delete d->pages[index].widget;
        d->pages.removeAt(index);
        if (index < d->active || d->active >= d->pages.size())
            --d->active;
        if (d->active >= 0) {
            // Other pages may be stale, so they are built before the stack switches to the newly
            // active one.
            buildStalePages();
            d->tabBar->setCurrentIndex(d->active);
            d->stack->setCurrentWidget(d->pages[d->active].widget);
        }
        // The signal carries null when no tab is left.
        if (wasActive)
            Q_EMIT activeTabChanged(activeTab());
    });
    markStale(tab);
    // d->active is negative only for the first tab, or once all earlier tabs have gone.
    if (d->active < 0)
        setActiveTab(tab); // the first tab is active until told otherwise
}

// Building a page costs far more than anything else the ribbon does, and a
// tab changes many times while its window is put together, hidden. So a
// change only marks the page stale; stale pages are built when the ribbon is
// polished or shown, once after a burst of changes while it is visible, and
// before anything hands out a page or depends on one.
void Ribbon::markStale(RibbonTab *tab)
{
    const int index = d->indexOf(tab);
    if (index < 0)
        return;
    // The tab text is refreshed at once because that is cheap; only the page waits.
    d->tabBar->setTabText(index, tab->caption());
    d->pages[index].stale = true;
    // A hidden ribbon posts nothing, because the Show event builds its pages. While the ribbon is
    // visible, the first change posts one queued build and the flag swallows the rest until that
    // build runs.
    if (isVisible() && !d->buildPosted) {
        d->buildPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before building, so a change made during the build posts a new one.
                d->buildPosted = false;
                buildStalePages();
            },
            Qt::QueuedConnection);
    }
}

// Const because a page is only a picture of its tab: building it changes
// nothing the ribbon reports.
void Ribbon::buildStalePages() const
{
    // Builds in index order, which buildPage's insertion relies on. A const member can still
    // change the Private it reaches through d, because the pointer's constness does not carry over
    // to its target.
    for (int i = 0; i < d->pages.size(); ++i)
        if (d->pages[i].stale)
            buildPage(i);
}

void Ribbon::buildPage(int index) const
{
    // page is a reference into d->pages; nothing here adds or removes pages, so the reference
    // stays valid.
    Private::Page &page = d->pages[index];
    const RibbonTab *tab = page.tab;
    const RibbonScheme &s = *d->scheme;
    // Made without a parent; insertWidget below reparents it into the stack.
    auto *widget = new QWidget;
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, QColor(s.band));
    widget->setPalette(pal);
    auto *row = new QHBoxLayout(widget);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(0);

    // Uses the manager's effective font when a manager is set, otherwise the ribbon's own font.
    const QFont font = d->manager ? d->manager->effectiveFont() : this->font();
    page.groups.clear();
    for (Bar *bar : tab->groups()) {
        // A hidden toolbar gets no group and no separator.
        if (!bar->isVisible())
            continue;
        auto *group = new QWidget(widget);
        auto *groupColumn = new QVBoxLayout(group);
        groupColumn->setContentsMargins(3, 0, 3, 0);
        groupColumn->setSpacing(0);
        auto *buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        for (BarButton *command : bar->items()) {
            auto *button = new RibbonButton(command, true, QColor(s.accent), group);
            button->setFont(font);
            buttons->addWidget(button);
        }
        groupColumn->addLayout(buttons);
        // The stretch pushes the caption to the bottom of the group, whatever the height of the
        // buttons.
        groupColumn->addStretch(1);
        auto *caption = new QLabel(bar->caption(), group);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QPalette captionPal = caption->palette();
        captionPal.setColor(QPalette::WindowText, QColor(s.groupCaption));
        caption->setPalette(captionPal);
        caption->setFont(font);
        groupColumn->addWidget(caption);
        row->addWidget(group);

        // Each group, the last one included, is followed by 2 pixels of space, a 1-pixel line in
        // the border colour and 2 more pixels.
        auto *separator = new QWidget(widget);
        separator->setFixedWidth(1);
        separator->setAutoFillBackground(true);
        QPalette sepPal = separator->palette();
        sepPal.setColor(QPalette::Window, QColor(s.border));
        separator->setPalette(sepPal);
        row->addSpacing(2);
        row->addWidget(separator);
        row->addSpacing(2);
        page.groups.append({bar, group});
    }
    row->addStretch();

    // Pages are built in order, so the stack keeps the tabs' order.
    QWidget *old = page.widget;
    page.widget = widget;
    page.stale = false;
    // Inserting at index pushes the old widget, if there is one, to index + 1. The new one becomes
    // current before the old one is removed.
    d->stack->insertWidget(index, widget);
    if (index == d->active)
        d->stack->setCurrentWidget(widget);
    // The old widget is removed only after the new one is current, so removing it never makes the
    // stack switch to another page.
    if (old) {
        d->stack->removeWidget(old);
        delete old;
    }
}

void Ribbon::rebuildQuickAccess()
{
    // Everything but the trailing stretch goes.
    while (d->quickAccessLayout->count() > 1) {
        // takeAt(0) always takes the first item, and the loop stops once only the stretch remains.
        QLayoutItem *item = d->quickAccessLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    // A hidden or absent quick-access toolbar leaves the row empty.
    if (!d->quickAccess || !d->quickAccess->isVisible())
        return;
    int at = 0;
    for (BarButton *command : d->quickAccess->items()) {
        auto *button = new RibbonButton(command, false, QColor(d->scheme->accent), d->quickAccessRow);
        // Inserting at at keeps the toolbar's order and puts every button before the stretch, so
        // the buttons sit at the row's left.
        d->quickAccessLayout->insertWidget(at++, button);
    }
}

bool Ribbon::event(QEvent *event)
{
    // Show comes before every showing is painted: no one sees a stale page.
    // Not Polish, which a ribbon placed on a hidden form gets long before
    // anyone can see it.
    if (event->type() == QEvent::Show)
        buildStalePages();
    return QWidget::event(event);
}

void Ribbon::paintEvent(QPaintEvent *)
{
    const RibbonScheme &s = *d->scheme;
    QPainter p(this);
    // 50 pixels: the two fixed rows above the band.
    const int bandTop = QuickAccessRowHeight + TabRowHeight;
    p.fillRect(QRect(0, 0, width(), bandTop), QColor(s.titleRow));
    p.fillRect(QRect(0, bandTop, width(), height() - bandTop), QColor(s.band));
    p.setPen(QColor(s.border));
    // The line under the tab row and, at the bottom, the one-pixel line left free by the layout's
    // bottom margin.
    p.drawLine(0, bandTop - 1, width() - 1, bandTop - 1);
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
    // The active tab opens onto its page.
    if (d->tabBar->currentIndex() >= 0) {
        // tabRect is in tab-bar coordinates, so it is shifted by the bar's offset inside the
        // ribbon.
        const QRect tab =
            d->tabBar->tabRect(d->tabBar->currentIndex()).translated(d->tabBar->mapTo(this, QPoint(0, 0)));
        // Redrawing that line in the band's colour, one pixel in from each side, leaves a gap
        // under the active tab.
        p.setPen(QColor(s.band));
        p.drawLine(tab.left() + 1, bandTop - 1, tab.right() - 1, bandTop - 1);
    }
    if (showsTitle()) {
        p.setPen(QColor(s.text));
        p.drawText(QRect(0, 0, width(), QuickAccessRowHeight), Qt::AlignCenter, window()->windowTitle());
    }
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    // Only a title change on the watched window repaints, and only the quick-access row, where the
    // title is drawn.
    if (watched == d->watchedWindow && event->type() == QEvent::WindowTitleChange)
        update(0, 0, width(), QuickAccessRowHeight);
    return QWidget::eventFilter(watched, event);
}

void Ribbon::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new parent can mean a new top-level window, whose title is then the one to follow. On a
    // language change the application button's translated text is set again.
    if (event->type() == QEvent::ParentChange)
        followWindow();
    else if (event->type() == QEvent::LanguageChange)
        d->applicationButton->setText(applicationButtonText(d->style));
}

void Ribbon::followWindow()
{
    // The title shown in the quick-access row is the window's.
    if (d->watchedWindow == window())
        return;
    if (d->watchedWindow)
        d->watchedWindow->removeEventFilter(this);
    // window() is the ribbon itself while it has no parent; it is stored then but gets no filter.
    d->watchedWindow = window();
    if (d->watchedWindow && d->watchedWindow != this)
        d->watchedWindow->installEventFilter(this);
}

// ---------------------------------------------------------- RibbonStatusBar

RibbonStatusBar::RibbonStatusBar(QWidget *parent, const QString &name)
    : QWidget(parent)
{
    setObjectName(name);
    // The height is fixed; the width comes from whatever layout holds the bar.
    setFixedHeight(DefaultHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void RibbonStatusBar::setRibbon(Ribbon *ribbon)
{
    if (m_ribbon)
        disconnect(m_ribbon, nullptr, this, nullptr);
    m_ribbon = ribbon;
    // qOverload picks the argument-less update, so a scheme change repaints the whole bar.
    if (ribbon)
        connect(ribbon, &Ribbon::schemeChanged, this, qOverload<>(&QWidget::update));
    update();
}

Ribbon *RibbonStatusBar::ribbon() const
{
    return m_ribbon;
}

void RibbonStatusBar::showMessage(const QString &text, int timeoutMs)
{
    // The label and timer are made with the first message, and placeLabels is called so the label
    // gets its geometry at once.
    if (!m_message) {
        m_message = new QLabel(this);
        m_message->setObjectName(u"lblMessage"_s);
        placeLabels();
        m_messageTimer = new QTimer(this);
        m_messageTimer->setSingleShot(true);
        // On timeout the text is cleared but the label stays shown, empty, and currentMessage then
        // returns an empty string.
        connect(m_messageTimer, &QTimer::timeout, m_message, &QLabel::clear);
    }
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
    // A new message with no timeout, or an empty one, stops the previous timer, so an older
    // timeout never clears a newer message.
    if (timeoutMs > 0 && !text.isEmpty())
        m_messageTimer->start(timeoutMs);
    else
        m_messageTimer->stop();
}

QString RibbonStatusBar::currentMessage() const
{
    return m_message ? m_message->text() : QString();
}

void RibbonStatusBar::setPermanentText(const QString &text)
{
    if (!m_permanent) {
        m_permanent = new QLabel(this);
        m_permanent->setObjectName(u"lblPermanent"_s);
        m_permanent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_permanent->setText(text);
    // Hidden when empty, and placeLabels then gives its width back to the message.
    m_permanent->setVisible(!text.isEmpty());
    placeLabels();
}

QString RibbonStatusBar::permanentText() const
{
    return m_permanent ? m_permanent->text() : QString();
}

void RibbonStatusBar::setPermanentWidget(QWidget *widget)
{
    // A replaced widget is only hidden: it stays a child of the bar and is not deleted.
    if (m_permanentWidget && m_permanentWidget != widget)
        m_permanentWidget->hide();
    m_permanentWidget = widget;
    if (widget) {
        // Reparented before it is shown, so it appears inside the bar.
        widget->setParent(this);
        widget->show();
    }
    placeLabels();
}

void RibbonStatusBar::placeLabels()
{
    // The lasting text and widget keep the width they need at the right; the
    // message takes what is left.
    QRect area = rect().adjusted(6, 1, -6, 0);
    if (m_permanent && !m_permanent->text().isEmpty()) {
        // qMin keeps an item no wider than the room that is left.
        const int width = qMin(area.width(), m_permanent->sizeHint().width());
        m_permanent->setGeometry(area.right() - width + 1, area.top(), width, area.height());
        area.setRight(area.right() - width - 12);
    }
    if (m_permanentWidget) {
        const int width = qMin(area.width(), m_permanentWidget->sizeHint().width());
        m_permanentWidget->setGeometry(area.right() - width + 1, area.top(), width, area.height());
        area.setRight(area.right() - width - 12);
    }
    // The message label is placed only once it exists; setPermanentText and resizes call this
    // again.
    if (m_message)
        m_message->setGeometry(area);
}

void RibbonStatusBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeLabels();
}

QSize RibbonStatusBar::sizeHint() const
{
    // The width of 200 is only a hint; the height is the fixed 23.
    return QSize(200, DefaultHeight);
}

void RibbonStatusBar::paintEvent(QPaintEvent *)
{
    // Without a ribbon the bar takes the "White" scheme's colours.
    const RibbonScheme &fallback = Schemes[0];
    // Colours are read at each paint, so a scheme change needs only the repaint that schemeChanged
    // triggers.
    const QColor background = m_ribbon ? m_ribbon->statusBarColor() : QColor(fallback.statusBar);
    const QColor border = m_ribbon ? m_ribbon->statusBarEdgeColor() : QColor(fallback.statusEdge);
    QPainter p(this);
    p.fillRect(rect(), background);
    p.setPen(border);
    p.drawLine(0, 0, width() - 1, 0);
}

} // namespace pb
