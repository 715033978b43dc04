// A seeded soak of the whole workstation: random operator actions on the real
// windows (launcher, ribbon, dock panels, tickets, the test window), with what
// must always hold checked after every one of them.
//
// The seed and the number of actions come from PBDESK_SOAK_SEED and
// PBDESK_SOAK_STEPS (or the arguments -seed N and -steps N); the defaults make
// the short run of the test suite. A failure names the seed and the step, so
// that the same run replays; PBDESK_SOAK_TRACE=1 prints every action.
//
// Live mode (PBDESK_SOAK_VENUE=sim or -venue sim) runs the desk on the
// simulated venue, seeded from the soak's seed, and adds the operator's
// trading: sending the ticket's order (Send button or Enter), cancelling from
// Undeal, and letting the market move. After every step every entrust has at
// most one final state, kept once reached, none is lost, and the stores agree
// with each other; at the end every order has ended. The suite also runs a
// short live soak of its own with a fixed seed.

#include "formsupport.h"

#include "app/Startup.h"
#include "app/uFutureMultiTradeMainForm.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "app/uTestCreateForm.h"
#include "app/uTestCreateFrame.h"
#include "app/uTestForm.h"
#include "data/uFutureSingleTradeDataCenterForm.h"
#include "desk/engine/Desk.h"
#include "desk/reference/SampleReference.h"
#include "desk/venues/SimVenue.h"
#include "desksupport.h"
#include "platform/docking/DockCaptionBar.h"
#include "platform/docking/DockFloatingWindow.h"
#include "platform/docking/DockPanel.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/editors/CheckComboBox.h"
#include "platform/editors/ListBox.h"
#include "platform/editors/ListView.h"
#include "platform/editors/LookupComboBox.h"
#include "platform/editors/RadioGroup.h"
#include "platform/grid/Grid.h"
#include "platform/grid/VerticalGrid.h"
#include "platform/kernel/Panel.h"
#include "platform/models/DataSource.h"
#include "platform/models/MemTable.h"
#include "platform/ribbon/Ribbon.h"
#include "testbench/uFutureSingleTradeTest.h"
#include "testbench/uLoginForm.h"
#include "testbench/uTTestThread.h"
#include "trade/future_single/uConsts.h"
#include "trade/future_single/uFutureSingleTradeDealForm.h"
#include "trade/future_single/uFutureSingleTradeFundForm.h"
#include "trade/future_single/uFutureSingleTradeHqMainForm.h"
#include "trade/future_single/uFutureSingleTradeMainForm.h"
#include "trade/future_single/uFutureSingleTradeOrderForm.h"
#include "trade/future_single/uFutureSingleTradeOrderHqForm.h"
#include "trade/future_single/uFutureSingleTradeOrderInputGridForm.h"
#include "trade/future_single/uFutureSingleTradePositionForm.h"
#include "trade/future_single/uFutureSingleTradeUndealForm.h"
#include "trade/live/EntrustActions.h"
#include "trade/live/LiveBinder.h"
#include "trade/live/OrderPanelBinding.h"
#include "trade/live/StoreGrids.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <optional>
#include <span>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------------------
// Options

constexpr quint32 kDefaultSeed = 20240611;
constexpr int kDefaultSteps = 1000;
// The suite's own live run.
constexpr quint32 kLiveSeed = 20261213;
constexpr int kLiveSteps = 600;

struct SoakOptions {
    quint32 seed = kDefaultSeed;
    int steps = kDefaultSteps;
    bool trace = false;
    bool live = false; // on the simulated venue
};

SoakOptions g_options;

// Takes -seed N and -steps N out of argv (QtTest would reject them); the
// environment is read first, the arguments win.
void readOptions(int &argc, char **argv)
{
    bool ok = false;
    if (const quint32 seed = qEnvironmentVariable("PBDESK_SOAK_SEED").toUInt(&ok); ok)
        g_options.seed = seed;
    if (const int steps = qEnvironmentVariableIntValue("PBDESK_SOAK_STEPS", &ok); ok)
        g_options.steps = steps;
    g_options.trace = qEnvironmentVariableIntValue("PBDESK_SOAK_TRACE") != 0;
    g_options.live = qEnvironmentVariable("PBDESK_SOAK_VENUE") == u"sim"_s;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        if ((arg == "-seed" || arg == "-steps" || arg == "-venue") && i + 1 < argc) {
            const QByteArray value = argv[++i];
            if (arg == "-seed")
                g_options.seed = value.toUInt();
            else if (arg == "-steps")
                g_options.steps = value.toInt();
            else
                g_options.live = value == "sim";
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
}

// ---------------------------------------------------------------------------
// Qt's own warnings: each one is a finding unless it is about the headless
// platform itself.

const char16_t *const kPlatformNoise[] = {
    u"This plugin does not support raise()",
    u"This plugin does not support propagateSizeHints()",
    u"This plugin does not support setParent!",
    u"This plugin does not support grabbing the keyboard",
    u"This plugin does not support grabbing the mouse",
    u"Keyboard event not accepted by receiving widget", // the test tool's own
};

class WarningLog {
public:
    WarningLog()
    {
        s_log = this;
        m_previous = qInstallMessageHandler(&handler);
    }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    QStringList take() { return std::exchange(m_found, {}); }

private:
    // Noise is dropped: over a long run it would fill the test log, which
    // stops at 2000 messages.
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningLog *log = s_log;
        if (std::any_of(std::begin(kPlatformNoise), std::end(kPlatformNoise),
                        [&](const char16_t *noise) { return message == QStringView(noise); }))
            return;
        if (log && type != QtDebugMsg && type != QtInfoMsg)
            log->m_found << message;
        if (log && log->m_previous)
            log->m_previous(type, context, message);
    }

    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_found;
};

// ---------------------------------------------------------------------------
// What is typed and pressed

// Texts an operator types into lookups and editors: keys, names, prefixes,
// near misses, numbers out of range, other scripts.
// clang-format off
const char16_t *const kTypedTexts[] = {
    u"100", u"101", u"103", u"104", u"102", u"1", u"10", u"1001", u"1003", u"1004", u"1005",
    u"000001", u"600571", u"609570", u"IC1609", u"ic", u"6", u"a", u"b", u"c", u"x",
    u"投机", u"套保", u"市价", u"对盘价", u"最新价", u"产品2", u"单元4", u"深发展A",
    u" 101", u"101 ", u"0", u"-1", u"7", u"150", u"99", u"1.5", u"1e9", u"2147483647",
    u"2147483648", u"-2147483649", u"99999999999999999999", u"abc", u"e\u0301", u"\U0001F600",
    u"漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字漢字", u"",
};
// clang-format on

const Qt::Key kEditorKeys[] = {
    Qt::Key_Up,        Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,   Qt::Key_Right,    Qt::Key_F4,
};

// How a keyboard turn in an editor ends.
const Qt::Key kClosingKeys[] = {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Backtab};

// Types text into widget as a keyboard would: one key event per character,
// a character outside the first plane (two UTF-16 units) in one event.
void typeText(QWidget *widget, const QString &text)
{
    const QPointer<QWidget> guard = widget;
    for (qsizetype i = 0; i < text.size() && guard; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        const qsizetype length = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// The ticket's editable cells: row member and cell index.
struct TicketCell {
    pb::VerticalGridRow *TfrmFutureSingleTradeOrderInputGrid::*row;
    int cell;
};

const TicketCell kTicketLookups[] = {
    {&TfrmFutureSingleTradeOrderInputGrid::erProductId, 0}, {&TfrmFutureSingleTradeOrderInputGrid::erAssetId, 0},
    {&TfrmFutureSingleTradeOrderInputGrid::erStockCode, 0}, {&TfrmFutureSingleTradeOrderInputGrid::erStockCode, 2},
    {&TfrmFutureSingleTradeOrderInputGrid::erPrice, 0},
};

const TicketCell kTicketEditors[] = {
    {&TfrmFutureSingleTradeOrderInputGrid::erAmount, 0},
    {&TfrmFutureSingleTradeOrderInputGrid::erPrice, 1},
    {&TfrmFutureSingleTradeOrderInputGrid::erMainMM, 0},
    {&TfrmFutureSingleTradeOrderInputGrid::erMainKP, 0},
};

// ---------------------------------------------------------------------------
// The global references and who must own each

struct Reference {
    const char *name;
    std::function<QObject *()> instance;
    const QMetaObject *type;
    std::function<QObject *()> owner; // what must own it while it is set
};

QList<Reference> createOnceReferences()
{
    const auto pbPanel = [](pb::DockPanel *TfrmPb::*panel) {
        return [panel]() -> QObject * { return frmPb ? frmPb.data()->*panel : nullptr; };
    };
    const auto workspacePanel = [](pb::DockPanel *TfrmFutureSingleTradeMain::*panel) {
        return [panel]() -> QObject * {
            return frmFutureSingleTradeMain ? frmFutureSingleTradeMain.data()->*panel : nullptr;
        };
    };
    return {
        {"frmMain", [] { return frmMain.data(); }, &TfrmMain::staticMetaObject, [] { return nullptr; }},
        {"frmPb", [] { return frmPb.data(); }, &TfrmPb::staticMetaObject, [] { return nullptr; }},
        {"frmTest", [] { return frmTest.data(); }, &TfrmTest::staticMetaObject, [] { return nullptr; }},
        {"frmLogin", [] { return frmLogin.data(); }, &TfrmLogin::staticMetaObject,
         []() -> QObject * { return frmMain ? frmMain->Panel2 : nullptr; }},
        {"frmTestForm", [] { return frmTestForm.data(); }, &TfrmTestForm::staticMetaObject,
         []() -> QObject * { return frmMain ? frmMain->Panel2 : nullptr; }},
        {"frmTestFrame", [] { return frmTestFrame.data(); }, &TfrmTestFrame::staticMetaObject,
         []() -> QObject * { return frmMain ? frmMain->Panel3 : nullptr; }},
        {"frmFutureSingleTradeMain", [] { return frmFutureSingleTradeMain.data(); },
         &TfrmFutureSingleTradeMain::staticMetaObject, pbPanel(&TfrmPb::pnlFutureSingleTrade)},
        {"frmFutureMultiTradeMain", [] { return frmFutureMultiTradeMain.data(); },
         &TfrmFutureMultiTradeMain::staticMetaObject, pbPanel(&TfrmPb::pnlFutureMultiTrade)},
        {"frmFutureSingleTradeFund", [] { return frmFutureSingleTradeFund.data(); },
         &TfrmFutureSingleTradeFund::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlFund)},
        {"frmFutureSingleTradeHqMain", [] { return frmFutureSingleTradeHqMain.data(); },
         &TfrmFutureSingleTradeHqMain::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlHq)},
        {"frmFutureSingleTradeOrder", [] { return frmFutureSingleTradeOrder.data(); },
         &TfrmFutureSingleTradeOrder::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlOrder)},
        {"frmFutureSingleTradePosition", [] { return frmFutureSingleTradePosition.data(); },
         &TfrmFutureSingleTradePosition::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlPosition)},
        {"frmFutureSingleTradeUndeal", [] { return frmFutureSingleTradeUndeal.data(); },
         &TfrmFutureSingleTradeUndeal::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlUndeal)},
        {"frmFutureSingleTradeDeal", [] { return frmFutureSingleTradeDeal.data(); },
         &TfrmFutureSingleTradeDeal::staticMetaObject, workspacePanel(&TfrmFutureSingleTradeMain::pnlDeal)},
        {"frmFutureSingleTradeOrderHq", [] { return frmFutureSingleTradeOrderHq.data(); },
         &TfrmFutureSingleTradeOrderHq::staticMetaObject,
         []() -> QObject * { return frmFutureSingleTradeOrder ? frmFutureSingleTradeOrder->pnlHq : nullptr; }},
        {"frmFutureSingleTradeOrderInputGrid", [] { return frmFutureSingleTradeOrderInputGrid.data(); },
         &TfrmFutureSingleTradeOrderInputGrid::staticMetaObject,
         []() -> QObject * { return frmFutureSingleTradeOrder ? frmFutureSingleTradeOrder->pnlInput : nullptr; }},
    };
}

// The live widgets of each exact class.
QHash<const QMetaObject *, int> widgetCounts()
{
    QHash<const QMetaObject *, int> counts;
    const auto widgets = QApplication::allWidgets();
    for (const QWidget *w : widgets)
        ++counts[w->metaObject()];
    return counts;
}

// ---------------------------------------------------------------------------
// Geometry helpers

QRect rectInWindow(const QWidget *widget)
{
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The part of widget that its ancestors up to its window leave on screen.
QRect clippedRectInWindow(const QWidget *widget)
{
    QRect rect = rectInWindow(widget);
    for (const QWidget *up = widget->parentWidget(); up && !up->isWindow(); up = up->parentWidget())
        rect &= rectInWindow(up);
    return rect;
}

// A dtClient node lies under a later dtClient sibling that takes space: the
// operator sees it only once that sibling is gone.
bool coveredByDesign(const pb::DockNode *node)
{
    for (; node; node = node->parentNode()) {
        const pb::DockNode *parent = node->parentNode();
        if (!parent || node->dockingType() != pb::dtClient)
            continue;
        const QList<pb::DockNode *> siblings = parent->dockChildren();
        for (qsizetype i = siblings.indexOf(const_cast<pb::DockNode *>(node)) + 1; i < siblings.size(); ++i)
            if (siblings[i]->dockingType() == pb::dtClient && siblings[i]->takesSpace())
                return true;
    }
    return false;
}

QString describe(const QWidget *w)
{
    if (!w)
        return u"(none)"_s;
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    if (const auto *window = qobject_cast<const pb::DockFloatingWindow *>(w))
        return u"floating "_s + describe(window->node());
    return name;
}

// ---------------------------------------------------------------------------
// The soak

class Soak {
public:
    Soak(quint32 seed, bool live)
        : m_random(seed)
        , m_live(live)
    {
    }

    void start();
    // Returns the windows left behind that the launcher should have taken along.
    QStringList stop();
    // Runs one random action and checks; returns the problems found.
    QStringList step();
    QString lastAction() const { return m_action; }
    const QStringList &history() const { return m_history; }
    int actionsRun() const { return m_actions; }

private:
    struct Action {
        const char *name;
        int weight;
        bool (Soak::*run)(); // false: nothing to act on now
    };
    static const Action kActions[];
    static const Action kLiveActions[];

    // Drawing.
    int below(int bound) { return bound <= 0 ? 0 : int(m_random.bounded(quint32(bound))); }
    bool chance(int percent) { return below(100) < percent; }
    template <class T>
    T pick(const QList<T> &list)
    {
        return list.isEmpty() ? T{} : list.at(below(int(list.size())));
    }
    QString typedText() { return QString::fromUtf16(kTypedTexts[below(int(std::size(kTypedTexts)))]); }
    void note(const QString &what) { m_action += (m_action.endsWith(u": ") ? QString() : u"; "_s) + what; }

    // Settles, records and checks the step's action.
    QStringList finishStep(const QElapsedTimer &stepClock);

    // Acting as the operator does.
    void click(QWidget *widget, std::optional<QPoint> at = {});
    void doubleClick(QWidget *widget, QPoint at);
    void settle();
    void keyTurn(QWidget *editor, bool lookup);

    // What there is to act on.
    QList<QWidget *> appWindows() const;
    QList<pb::DockNode *> dockRoots() const;
    QList<pb::DockFloatingWindow *> floatingWindows() const;
    // The windows of the dock trees, and their floating windows if asked.
    QList<QWidget *> dockWindows(bool withFloating) const;
    QList<TfrmFutureSingleTradeOrderInputGrid *> tickets() const;
    // The wanted cells of every ticket that show on screen.
    QList<std::pair<TfrmFutureSingleTradeOrderInputGrid *, TicketCell>>
    cellsOnScreen(std::span<const TicketCell> wanted) const;
    template <class T>
    QList<T *> visibleIn(const QList<QWidget *> &roots) const;

    // The actions.
    bool pressLauncherButton();
    bool closeWindow();
    bool resizeWindow();
    bool maximizeOrRestore();
    bool pressRibbon();
    bool switchTab();
    bool tearOutTab();
    bool pressTab(bool twice);
    bool pressCaptionButton();
    bool doubleClickCaption();
    bool pickInTicketLookup();
    bool editTicket();
    bool useTestEditors();
    bool editTestGrid();
    bool typeInTextBoxes();
    bool pressWorker();
    bool dismissPopup();
    bool restart();
    // Live mode only.
    bool sendOrder();
    bool cancelFromUndeal();
    bool moveMarket();
    // A step towards the trading views, for a live action that found none.
    bool towardsTheDesk();
    // Picks product 100, which has asset units, in the ticket's product drop-down.
    void pickTradableProduct(TfrmFutureSingleTradeOrderInputGrid *ticket);

    // The desk on the simulated venue, as the program starts it with --venue
    // sim, and what is watched of it; gone again with endDesk.
    void startDesk();
    QStringList endDesk();
    void watchEntrusts(int first, int last);

    // The checks.
    QStringList check();
    void checkDialogs(QStringList &problems);
    void checkReferences(QStringList &problems);
    void checkTicket(const TfrmFutureSingleTradeOrderInputGrid *ticket, QStringList &problems) const;
    void checkDockLayout(QStringList &problems) const;
    void checkWindows(QStringList &problems) const;
    void checkDesk(QStringList &problems);

    QRandomGenerator m_random;
    const bool m_live;
    std::unique_ptr<desk::SimVenue> m_venue;
    std::unique_ptr<desk::Desk> m_desk;
    QHash<qint64, desk::EntrustStatus> m_finals; // every entrust that has ended, as it ended
    QStringList m_deskProblems;                  // seen as the stores changed
    qint64 m_entrustsMade = 0;                   // by the soak's sends
    std::unique_ptr<DialogRecorder> m_dialogs;
    WarningLog m_warnings;
    QString m_action;
    QStringList m_history; // the last actions, newest last
    int m_actions = 0;

    // What the operator has opened and not closed since.
    bool m_pbOpen = false;
    bool m_testOpen = false;
    bool m_loginOpen = false;
    QString m_expectedDialog; // a message prefix the last action must show, else none
    QStringList m_leftBehind; // by the last closing of the launcher
    QHash<QByteArray, QPointer<QObject>> m_firstInstance;
    QList<Reference> m_references = createOnceReferences();
};

// Weights: how often each is drawn. An action with nothing to act on at the
// moment gives way to a step towards something: a tab, the ribbon or the
// launcher.
const Soak::Action Soak::kActions[] = {
    {"launcher button", 8, &Soak::pressLauncherButton},
    {"close window", 3, &Soak::closeWindow},
    {"resize window", 4, &Soak::resizeWindow},
    {"maximize or restore", 3, &Soak::maximizeOrRestore},
    {"ribbon", 6, &Soak::pressRibbon},
    {"tab", 8, &Soak::switchTab},
    {"tear out tab", 2, &Soak::tearOutTab},
    {"caption button", 6, &Soak::pressCaptionButton},
    {"caption double-click", 2, &Soak::doubleClickCaption},
    {"ticket lookup", 30, &Soak::pickInTicketLookup},
    {"ticket editor", 15, &Soak::editTicket},
    {"test editors", 10, &Soak::useTestEditors},
    {"test grid", 4, &Soak::editTestGrid},
    {"text boxes", 3, &Soak::typeInTextBoxes},
    {"worker", 3, &Soak::pressWorker},
    {"dismiss popup", 2, &Soak::dismissPopup},
    {"restart", 1, &Soak::restart},
};

// Added in live mode.
const Soak::Action Soak::kLiveActions[] = {
    {"send order", 30, &Soak::sendOrder},
    {"cancel from Undeal", 12, &Soak::cancelFromUndeal},
    {"market moves", 15, &Soak::moveMarket},
};

void Soak::start()
{
    m_dialogs = std::make_unique<DialogRecorder>();
    if (m_live)
        startDesk();
    pbdesk::createStartupForms(m_desk.get());
    frmMain->show();
    m_pbOpen = m_testOpen = m_loginOpen = false;
    m_firstInstance.clear();
    settle();
}

QStringList Soak::stop()
{
    // As the launcher's closing ends the run: the application's forms go
    // with everything they own; only what has no owner (the plain test
    // window) is left for the end of the process.
    if (frmMain)
        frmMain->close();
    pbdesk::destroyStartupForms();
    settle();
    QStringList left;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget() && w != frmTest)
            left << describe(w) + u" outlived the launcher"_s;
    left.sort(); // the set's order is not fixed from run to run
    deleteTopLevelWidgets();
    m_dialogs.reset();
    left << endDesk();
    return left;
}

void Soak::startDesk()
{
    const desk::ReferenceData reference = desk::sample::reference();
    // The market moves when the soak says so, so that a seed replays.
    m_venue = std::make_unique<desk::SimVenue>(reference, m_random.generate());
    m_venue->setQuoteRate(0);
    m_desk = std::make_unique<desk::Desk>(reference, m_venue.get());
    m_finals.clear();
    m_deskProblems.clear();
    m_entrustsMade = 0;
    desk::EntrustStore *entrusts = m_desk->entrusts();
    QObject::connect(entrusts, &QAbstractItemModel::dataChanged, entrusts,
                     [this](const QModelIndex &from, const QModelIndex &to) { watchEntrusts(from.row(), to.row()); });
    QObject::connect(entrusts, &QAbstractItemModel::rowsInserted, entrusts,
                     [this](const QModelIndex &, int first, int last) { watchEntrusts(first, last); });
    m_venue->start();
}

// Notes each entrust's final state the moment the store shows it, and any
// entrust that shows a second one.
void Soak::watchEntrusts(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const desk::EntrustRecord &e = m_desk->entrusts()->record(row);
        if (!desk::isFinal(e.status)) {
            if (m_finals.contains(e.serial))
                m_deskProblems << u"entrust %1 open again after it ended"_s.arg(e.serial);
            continue;
        }
        const auto it = m_finals.constFind(e.serial);
        if (it != m_finals.cend() && *it != e.status)
            m_deskProblems << u"entrust %1 ended twice: %2, then %3"_s.arg(e.serial).arg(desk::codeText(*it),
                                                                                         desk::codeText(e.status));
        m_finals.insert(e.serial, e.status);
    }
}

// The end of the run: what is still open is cancelled, as an operator
// closing the day would, and then every order has ended, once.
QStringList Soak::endDesk()
{
    if (!m_desk)
        return {};
    QStringList problems;
    for (const desk::EntrustRecord &e : m_desk->entrusts()->records())
        if (desk::canWithdraw(e.status) && !m_desk->cancel(e.serial))
            problems << u"open entrust %1 could not be cancelled"_s.arg(e.serial);
    for (const desk::EntrustRecord &e : m_desk->entrusts()->records())
        if (!desk::isFinal(e.status))
            problems << u"entrust %1 never ended (status %2)"_s.arg(e.serial).arg(desk::codeText(e.status));
    if (m_finals.size() != m_desk->entrusts()->rowCount())
        problems << u"%1 final states noted for %2 entrusts"_s.arg(m_finals.size()).arg(m_desk->entrusts()->rowCount());
    if (m_venue->openOrderCount() != 0)
        problems << u"the venue still works %1 orders"_s.arg(m_venue->openOrderCount());
    checkDesk(problems);
    m_desk.reset();
    m_venue.reset();
    return problems;
}

QStringList Soak::step()
{
    QList<const Action *> actions;
    for (const Action &a : kActions)
        actions << &a;
    if (m_live)
        for (const Action &a : kLiveActions)
            actions << &a;
    int total = 0;
    for (const Action *a : std::as_const(actions))
        total += a->weight;
    QElapsedTimer stepClock;
    stepClock.start();
    m_action.clear();
    m_expectedDialog.clear();
    int drawn = below(total);
    qsizetype drawnIndex = 0;
    while (drawn >= actions[drawnIndex]->weight)
        drawn -= actions[drawnIndex++]->weight;
    const Action *action = actions[drawnIndex];
    m_action = QString::fromLatin1(action->name) + u": "_s;
    const bool live = drawnIndex >= qsizetype(std::size(kActions));
    if (!(this->*action->run)()) {
        if (live && chance(80)) {
            m_action = u"towards the desk (for "_s + QString::fromLatin1(action->name) + u"): "_s;
            if (towardsTheDesk())
                return finishStep(stepClock);
        }
        // Nothing to act on: the operator goes looking for it, through a tab,
        // the ribbon or the launcher.
        const QString missing = QString::fromLatin1(action->name);
        m_action = u"tab (for "_s + missing + u"): "_s;
        if (chance(50) && switchTab())
            return finishStep(stepClock);
        m_action = u"ribbon (for "_s + missing + u"): "_s;
        if (chance(50) && pressRibbon())
            return finishStep(stepClock);
        m_action = u"launcher button (for "_s + missing + u"): "_s;
        pressLauncherButton();
    }
    return finishStep(stepClock);
}

QStringList Soak::finishStep(const QElapsedTimer &stepClock)
{
    settle();
    ++m_actions;
    m_history << m_action;
    if (m_history.size() > 12)
        m_history.removeFirst();
    if (g_options.trace)
        // Not through the test log, which stops after 2000 messages.
        std::fprintf(stderr, "%d %s (%lld ms)\n", m_actions, qPrintable(m_action), stepClock.elapsed());
    return check();
}

// The test tool hands mouse events straight to the widget; on a screen a
// press outside an open drop-down or menu first closes it, and the press
// then goes on to where it was aimed.
void closePopupsOutside(const QWidget *target)
{
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (popup == target->window())
            return;
        popup->close();
    }
}

void Soak::click(QWidget *widget, std::optional<QPoint> at)
{
    closePopupsOutside(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.value_or(widget->rect().center()));
}

void Soak::doubleClick(QWidget *widget, QPoint at)
{
    closePopupsOutside(widget);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

void Soak::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QList<QWidget *> Soak::appWindows() const
{
    QList<QWidget *> windows;
    for (QWidget *w : {static_cast<QWidget *>(frmMain.data()), static_cast<QWidget *>(frmPb.data()),
                       static_cast<QWidget *>(frmTest.data()), static_cast<QWidget *>(frmLogin.data())})
        if (w)
            windows << w;
    return windows;
}

QList<pb::DockNode *> Soak::dockRoots() const
{
    QList<pb::DockNode *> roots;
    if (frmPb)
        roots << frmPb->dsMain;
    if (frmFutureSingleTradeMain)
        roots << frmFutureSingleTradeMain->dxDockSite1;
    if (frmLogin)
        roots << frmLogin->dxDockSite1;
    return roots;
}

QList<QWidget *> Soak::dockWindows(bool withFloating) const
{
    QList<QWidget *> windows;
    for (pb::DockNode *root : dockRoots())
        windows << root->window();
    if (withFloating)
        for (pb::DockFloatingWindow *w : floatingWindows())
            windows << w;
    return windows;
}

QList<pb::DockFloatingWindow *> Soak::floatingWindows() const
{
    QList<pb::DockFloatingWindow *> windows;
    for (pb::DockNode *root : dockRoots())
        windows << root->findChildren<pb::DockFloatingWindow *>(Qt::FindDirectChildrenOnly);
    return windows;
}

QList<TfrmFutureSingleTradeOrderInputGrid *> Soak::tickets() const
{
    QList<TfrmFutureSingleTradeOrderInputGrid *> list;
    if (frmFutureSingleTradeOrderInputGrid)
        list << frmFutureSingleTradeOrderInputGrid;
    if (frmLogin)
        list << frmLogin->dxDockPanel4->findChildren<TfrmFutureSingleTradeOrderInputGrid *>();
    return list;
}

template <class T>
QList<T *> Soak::visibleIn(const QList<QWidget *> &roots) const
{
    QList<T *> found;
    for (QWidget *root : roots) {
        if (!root || !root->isVisible())
            continue;
        for (T *w : root->findChildren<T *>())
            if (w->isVisible() && !clippedRectInWindow(w).isEmpty() && !found.contains(w))
                found << w;
    }
    return found;
}

// --- actions ----------------------------------------------------------------

bool Soak::pressLauncherButton()
{
    QPushButton *const buttons[] = {frmMain->btnTest, frmMain->btnLogin, frmMain->btnTestCreateForm,
                                    frmMain->btnTestCreateFrame, frmMain->btnPb};
    QPushButton *button = buttons[below(int(std::size(buttons)))];
    note(button->objectName());
    if (button == frmMain->btnTestCreateForm)
        m_expectedDialog = u"frmTestCreate="_s;
    else if (button == frmMain->btnTestCreateFrame)
        m_expectedDialog = u"frmTestFrameCreate="_s;
    click(button);
    if (button == frmMain->btnPb)
        m_pbOpen = true;
    else if (button == frmMain->btnTest)
        m_testOpen = true;
    else if (button == frmMain->btnLogin)
        m_loginOpen = true;
    return true;
}

bool Soak::closeWindow()
{
    QList<QWidget *> windows;
    for (QWidget *w : appWindows())
        if (w != frmMain && w->isVisible())
            windows << w;
    for (pb::DockFloatingWindow *w : floatingWindows())
        if (w->isVisible())
            windows << w;
    QWidget *window = pick(windows);
    if (!window)
        return false;
    note(describe(window));
    window->close();
    if (window == frmPb)
        m_pbOpen = false;
    else if (window == frmTest)
        m_testOpen = false;
    else if (window == frmLogin)
        m_loginOpen = false;
    return true;
}

bool Soak::resizeWindow()
{
    QList<QWidget *> windows;
    for (QWidget *w : appWindows())
        if (w->isVisible())
            windows << w;
    for (pb::DockFloatingWindow *w : floatingWindows())
        if (w->isVisible())
            windows << w;
    QWidget *window = pick(windows);
    if (!window)
        return false;
    const QSize size(60 + below(1600), 40 + below(1000));
    note(u"%1 to %2x%3"_s.arg(describe(window)).arg(size.width()).arg(size.height()));
    if (window->isMaximized())
        window->showNormal();
    window->resize(size);
    return true;
}

bool Soak::maximizeOrRestore()
{
    QList<QWidget *> windows;
    for (QWidget *w : appWindows())
        if (w->isVisible())
            windows << w;
    QWidget *window = pick(windows);
    if (!window)
        return false;
    note((window->isMaximized() ? u"restore "_s : u"maximize "_s) + describe(window));
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
    return true;
}

bool Soak::pressRibbon()
{
    if (!frmPb || !frmPb->isVisible())
        return false;
    QList<QToolButton *> buttons = visibleIn<QToolButton>({frmPb->rbMain});
    QTabBar *tabs = frmPb->rbMain->tabBar();
    if (chance(30) && tabs->isVisible() && tabs->count() > 0) {
        const int index = below(tabs->count());
        note(u"tab "_s + tabs->tabText(index));
        click(tabs, tabs->tabRect(index).center());
        return true;
    }
    QToolButton *button = pick(buttons);
    if (!button)
        return false;
    note(button->text().isEmpty() ? describe(button) : button->text());
    click(button);
    return true;
}

// Clicks a random tab of a visible tab strip, once or twice.
bool Soak::pressTab(bool twice)
{
    QList<QTabBar *> bars;
    for (pb::TabContainerDockSite *tabs : visibleIn<pb::TabContainerDockSite>(dockWindows(false)))
        if (tabs->tabBar()->isVisible() && tabs->tabBar()->count() > 0)
            bars << tabs->tabBar();
    QTabBar *bar = pick(bars);
    if (!bar)
        return false;
    const int index = below(bar->count());
    note(u"%1 of %2"_s.arg(bar->tabText(index), describe(bar->parentWidget())));
    const QPoint at = bar->tabRect(index).center();
    if (twice)
        doubleClick(bar, at);
    else
        click(bar, at);
    return true;
}

bool Soak::switchTab()
{
    return pressTab(false);
}

bool Soak::tearOutTab()
{
    return pressTab(true);
}

bool Soak::pressCaptionButton()
{
    const QList<QWidget *> roots = dockWindows(true);
    // Closing is for good (nothing brings a closed panel back), so it is
    // drawn less often than floating and docking back.
    QList<QToolButton *> buttons;
    for (pb::DockCaptionBar *bar : visibleIn<pb::DockCaptionBar>(roots))
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            if (button->isVisible())
                for (int i = button->objectName() == u"btnClose"_s ? 1 : 3; i > 0; --i)
                    buttons << button;
    QToolButton *button = pick(buttons);
    if (!button)
        return false;
    note(u"%1 of %2"_s.arg(button->objectName(), describe(button->parentWidget()->parentWidget())));
    click(button);
    return true;
}

bool Soak::doubleClickCaption()
{
    const QList<QWidget *> roots = dockWindows(true);
    pb::DockCaptionBar *bar = pick(visibleIn<pb::DockCaptionBar>(roots));
    if (!bar)
        return false;
    note(describe(bar->parentWidget()));
    // On the caption text, left of the buttons.
    doubleClick(bar, QPoint(qMin(8, bar->width() / 4), bar->height() / 2));
    return true;
}

// Types, steps and presses keys in an open editor, then ends the turn one way
// or another (or leaves it open). While a drop-down is open it has the keys.
void Soak::keyTurn(QWidget *editor, bool lookup)
{
    QWidget *const field = editor->focusProxy() ? editor->focusProxy() : editor;
    QWidget *target = field;
    const int strokes = 1 + below(4);
    for (int i = 0; i < strokes && target; ++i) {
        target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : field;
        const QPointer<QWidget> guard = target;
        if (chance(lookup ? 50 : 30)) {
            const Qt::Key key = kEditorKeys[below(int(std::size(kEditorKeys)))];
            note(u"key %1"_s.arg(QKeySequence(key).toString()));
            QTest::keyClick(target, key);
        } else {
            const QString text = typedText();
            note(u"type \"%1\""_s.arg(text));
            typeText(target, text);
        }
        settle();
        if (!guard)
            return;
    }
    const QPointer<QWidget> guard = field;
    if (guard && chance(70)) {
        target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : field;
        const Qt::Key key = kClosingKeys[below(int(std::size(kClosingKeys)))];
        note(u"key %1"_s.arg(QKeySequence(key).toString()));
        QTest::keyClick(target, key);
    }
}

QList<std::pair<TfrmFutureSingleTradeOrderInputGrid *, TicketCell>>
Soak::cellsOnScreen(std::span<const TicketCell> wanted) const
{
    QList<std::pair<TfrmFutureSingleTradeOrderInputGrid *, TicketCell>> cells;
    for (TfrmFutureSingleTradeOrderInputGrid *ticket : tickets()) {
        if (!ticket->grdMain->isVisible() || clippedRectInWindow(ticket->grdMain).isEmpty())
            continue;
        for (const TicketCell &c : wanted) {
            const QRect rect = ticket->grdMain->cellRect(ticket->*c.row, c.cell);
            if (!rect.isEmpty() && ticket->grdMain->viewport()->rect().contains(rect.center()))
                cells << std::make_pair(ticket, c);
        }
    }
    return cells;
}

bool Soak::pickInTicketLookup()
{
    const QList<std::pair<TfrmFutureSingleTradeOrderInputGrid *, TicketCell>> cells = cellsOnScreen(kTicketLookups);
    if (cells.isEmpty())
        return false;
    const auto [ticket, cell] = pick(cells);
    pb::VerticalGrid *grid = ticket->grdMain;
    pb::VerticalGridRow *row = ticket->*cell.row;
    note(u"%1 %2.%3"_s.arg(ticket->objectName(), row->objectName()).arg(cell.cell));
    click(grid->viewport(), grid->cellRect(row, cell.cell).center());
    settle();
    auto *editor = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    if (!editor)
        return true;
    if (chance(50)) {
        QToolButton *drop = editor->findChild<QToolButton *>();
        click(drop);
        settle();
        QTableView *popup = editor->popup();
        const int rows = popup->model() ? popup->model()->rowCount() : 0;
        if (!popup->isVisible())
            return true;
        if (rows == 0 || chance(10)) {
            note(u"drop-down, Escape"_s);
            QTest::keyClick(popup, Qt::Key_Escape);
            return true;
        }
        const int r = below(rows);
        int column = 0;
        while (column < popup->model()->columnCount() && popup->isColumnHidden(column))
            ++column;
        const QModelIndex index = popup->model()->index(r, column);
        popup->scrollTo(index);
        note(u"drop-down row %1 (%2)"_s.arg(r).arg(editor->properties().keyAt(r)));
        click(popup->viewport(), popup->visualRect(index).center());
        return true;
    }
    keyTurn(editor, true);
    return true;
}

bool Soak::editTicket()
{
    const QList<std::pair<TfrmFutureSingleTradeOrderInputGrid *, TicketCell>> cells = cellsOnScreen(kTicketEditors);
    if (cells.isEmpty())
        return false;
    const auto [ticket, cell] = pick(cells);
    pb::VerticalGrid *grid = ticket->grdMain;
    pb::VerticalGridRow *row = ticket->*cell.row;
    const QRect rect = grid->cellRect(row, cell.cell) & grid->viewport()->rect();
    // Anywhere in the cell: on a radio button or beside it.
    const QPoint at(rect.left() + below(rect.width()), rect.top() + below(rect.height()));
    note(u"%1 %2.%3"_s.arg(ticket->objectName(), row->objectName()).arg(cell.cell));
    click(grid->viewport(), at);
    settle();
    pb::InplaceEditor *editor = grid->activeEditor();
    if (editor && !qobject_cast<pb::RadioGroup *>(editor))
        keyTurn(editor, false);
    return true;
}

bool Soak::useTestEditors()
{
    if (!frmLogin || !frmLogin->dxDockPanel2->isVisible())
        return false;
    QWidget *const controls[] = {frmLogin->cxCheckComboBox1, frmLogin->cxLookupComboBox1, frmLogin->cxListView1,
                                 frmLogin->cxMemo1, frmLogin->cxListBox1};
    QWidget *control = controls[below(int(std::size(controls)))];
    if (!control->isVisible() || clippedRectInWindow(control).isEmpty())
        return false;
    note(describe(control));
    if (auto *lookup = qobject_cast<pb::LookupComboBox *>(control)) {
        if (chance(50)) {
            click(lookup->findChild<QToolButton *>());
        } else {
            click(lookup->focusProxy());
            keyTurn(lookup, true);
        }
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(control)) {
        const QString text = typedText();
        note(u"type \"%1\""_s.arg(text));
        click(memo->viewport());
        typeText(memo->viewport(), text);
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        const int count = list->count();
        const QRect rect = count ? list->visualItemRect(list->item(below(count))) : list->viewport()->rect();
        click(list->viewport(), rect.center());
    } else {
        click(control);
    }
    return true;
}

bool Soak::editTestGrid()
{
    if (!frmLogin || !frmLogin->cxDBVerticalGrid1->isVisible())
        return false;
    pb::VerticalGrid *grid = frmLogin->cxDBVerticalGrid1;
    pb::VerticalGridRow *row = chance(50) ? frmLogin->cxDBVerticalGrid1DBEditorRow1
                                          : frmLogin->cxDBVerticalGrid1DBEditorRow2;
    const QList<int> records = grid->shownRecords();
    const int record = pick(records);
    const QRect rect = grid->cellRect(row, 0, record);
    if (records.isEmpty() || rect.isEmpty() || !grid->viewport()->rect().contains(rect.center()))
        return false;
    note(u"%1 record %2"_s.arg(row->objectName()).arg(record));
    click(grid->viewport(), rect.center());
    settle();
    if (pb::InplaceEditor *editor = grid->activeEditor())
        keyTurn(editor, false);
    return true;
}

bool Soak::typeInTextBoxes()
{
    QList<QWidget *> roots{frmTestForm, frmTestFrame, frmFutureMultiTradeMain};
    QLineEdit *edit = pick(visibleIn<QLineEdit>(roots));
    if (!edit)
        return false;
    const QString text = typedText();
    note(u"%1 \"%2\""_s.arg(describe(edit), text));
    click(edit);
    typeText(edit, text);
    return true;
}

bool Soak::pressWorker()
{
    if (!frmLogin || !frmLogin->cxButton1->isVisible() || clippedRectInWindow(frmLogin->cxButton1).isEmpty())
        return false;
    click(frmLogin->cxButton1);
    return true;
}

bool Soak::dismissPopup()
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    note(describe(popup));
    QTest::keyClick(popup, Qt::Key_Escape);
    return true;
}

bool Soak::restart()
{
    m_leftBehind = stop();
    start();
    return true;
}

// Chooses what the operator most often chooses before sending (a direction,
// open or close, sometimes a limit near the market or another amount), then
// sends with the Send button or with Enter in the ticket. An order the desk
// would refuse must not become an entrust; one it would take must, once.
bool Soak::sendOrder()
{
    pbdesk::OrderPanelBinding *live = frmFutureSingleTradeMain && frmFutureSingleTradeMain->liveBinder
                                          ? frmFutureSingleTradeMain->liveBinder->orderPanel()
                                          : nullptr;
    TfrmFutureSingleTradeOrderInputGrid *ticket = frmFutureSingleTradeOrderInputGrid;
    if (!live || !ticket || !live->btnSend || !live->btnSend->isVisible()
        || clippedRectInWindow(live->btnSend).isEmpty())
        return false;
    pb::MemTable *record = ticket->mdMain;
    // An edit left open is mostly given up first; else the send takes it.
    if (ticket->grdMain->activeEditor() && chance(70)) {
        note(u"Escape"_s);
        QTest::keyClick(ticket->grdMain->activeEditor()->focusProxy() ? ticket->grdMain->activeEditor()->focusProxy()
                                                                      : ticket->grdMain->activeEditor(),
                        Qt::Key_Escape);
        settle();
    }
    if (record->value(0, u"AssetId"_s).isEmpty() && chance(70))
        pickTradableProduct(ticket);
    if (chance(80)) {
        const QString mm = chance(55) ? u"Buy"_s : u"Sale"_s;
        const QString kp = chance(65) ? u"Open"_s : u"Close"_s;
        note(u"choose %1 %2"_s.arg(mm, kp));
        record->setValue(0, u"MM"_s, mm);
        record->setValue(0, u"KP"_s, kp);
    }
    if (chance(40)) {
        const QString amount = QString::number(chance(90) ? 1 + below(100) : 101 + below(20));
        note(u"amount "_s + amount);
        record->setValue(0, u"Amount"_s, amount);
    }
    if (chance(40)) {
        // A limit a few ticks either side of the last price: some deal at
        // once, some in part, some rest until the market comes or a cancel.
        const desk::Quote quote = m_venue->quote(record->value(0, u"InterCode"_s));
        const desk::Cents price = quote.last + below(13) - 6;
        note(u"limit "_s + desk::centsText(price));
        record->setValue(0, u"PriceType"_s, u"2"_s);
        record->setValue(0, u"Price"_s, desk::centsText(price));
    } else if (chance(30)) {
        const QString type = QString::number(1 + below(5));
        note(u"price type "_s + type);
        record->setValue(0, u"PriceType"_s, type);
    }
    settle();
    closePopupsOutside(ticket);
    settle();
    // With an edit under way the Send button takes the edit first, and Enter
    // only ends the edit: what goes is known only afterwards.
    const bool editing = ticket->grdMain->activeEditor() != nullptr;
    const QString problem = editing ? QString() : m_desk->check(live->ticketOrder());
    const desk::Order order = live->ticketOrder();
    const int before = m_desk->entrusts()->rowCount();
    const bool byEnter = chance(50);
    note(byEnter ? u"Enter"_s : u"Send"_s);
    if (byEnter)
        QTest::keyClick(ticket->grdMain, Qt::Key_Return);
    else
        click(live->btnSend);
    settle();
    const int made = m_desk->entrusts()->rowCount() - before;
    m_entrustsMade += made;
    if (made > 1 || made < 0)
        m_deskProblems << u"one send made %1 entrusts"_s.arg(made);
    if (editing)
        return true;
    if (!problem.isEmpty()) {
        if (made != 0)
            m_deskProblems << u"an order the desk refuses was sent (%1)"_s.arg(problem);
        else if (!live->lblOrderCheck->text().contains(problem))
            m_deskProblems << u"the ticket does not say why the order is not sent: \"%1\""_s.arg(
                live->lblOrderCheck->text());
        note(u"refused: "_s + problem);
    } else if (made != 1) {
        m_deskProblems << u"an order the desk takes was not sent"_s;
    } else {
        const desk::EntrustRecord &e = m_desk->entrusts()->records().constLast();
        if (e.interCode != order.interCode || e.assetId != order.assetId || e.amount != order.amount
            || e.direction != order.direction || e.openClose != order.openClose)
            m_deskProblems << u"entrust %1 is not the ticket's order"_s.arg(e.serial);
        note(u"entrust %1 %2"_s.arg(e.serial).arg(desk::codeText(e.status)));
    }
    return true;
}

// Picks an open entrust in Undeal and cancels it with Delete or from the
// context menu: it ends at once, cancelled, in part if some had dealt.
bool Soak::cancelFromUndeal()
{
    pbdesk::EntrustActions *live = frmFutureSingleTradeMain && frmFutureSingleTradeMain->liveBinder
                                       ? frmFutureSingleTradeMain->liveBinder->entrustActions()
                                       : nullptr;
    TfrmFutureSingleTradeUndeal *undeal = frmFutureSingleTradeUndeal;
    if (!live || !undeal || !live->actCancelEntrust)
        return false;
    QTableView *table = undeal->grdMain->tableView();
    // Undeal shares its page with Entrust: the operator brings it to the front.
    pb::DockPanel *panel = frmFutureSingleTradeMain->pnlUndeal;
    auto *tabs = qobject_cast<pb::TabContainerDockSite *>(panel->parentNode());
    if (!table->isVisible() && tabs && tabs->tabBar()->isVisible()) {
        const int index = int(tabs->dockChildren().indexOf(panel));
        if (index >= 0 && index < tabs->tabBar()->count()) {
            note(u"tab Undeal"_s);
            click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
            settle();
        }
    }
    if (!table->isVisible() || clippedRectInWindow(table).isEmpty() || !table->model()
        || table->model()->rowCount() == 0)
        return false;
    const QModelIndex index = table->model()->index(below(table->model()->rowCount()), 0);
    table->scrollTo(index);
    const QRect rect = table->visualRect(index) & table->viewport()->rect();
    if (rect.isEmpty())
        return false;
    const QList<pb::GridColumn *> columns = undeal->gvMain->columns();
    int serialColumn = 0;
    while (serialColumn < columns.size() && columns.at(serialColumn)->fieldName() != u"L_ENTRUST_SERIAL_NO"_s)
        ++serialColumn;
    const qint64 serial = table->model()->index(index.row(), serialColumn).data().toLongLong();
    click(table->viewport(), rect.center());
    const bool byDelete = chance(50);
    note(u"entrust %1, %2"_s.arg(serial).arg(byDelete ? u"Delete"_s : u"context menu"_s));
    if (byDelete)
        QTest::keyClick(table, Qt::Key_Delete);
    else
        live->actCancelEntrust->trigger();
    settle();
    const desk::EntrustRecord *e = m_desk->entrusts()->find(serial);
    if (!e || (e->status != desk::EntrustStatus::Cancelled && e->status != desk::EntrustStatus::PartCancelled))
        m_deskProblems << u"entrust %1 cancelled from Undeal stands %2"_s.arg(serial).arg(e ? desk::codeText(e->status)
                                                                                            : u"nowhere"_s);
    return true;
}

void Soak::pickTradableProduct(TfrmFutureSingleTradeOrderInputGrid *ticket)
{
    pb::VerticalGrid *grid = ticket->grdMain;
    const QRect rect = grid->cellRect(ticket->erProductId, 0);
    if (rect.isEmpty() || !grid->viewport()->rect().contains(rect.center()))
        return;
    click(grid->viewport(), rect.center());
    settle();
    auto *editor = qobject_cast<pb::LookupComboBox *>(grid->activeEditor());
    QToolButton *drop = editor ? editor->findChild<QToolButton *>() : nullptr;
    if (!drop)
        return;
    click(drop);
    settle();
    QTableView *popup = editor->popup();
    if (!popup->isVisible() || !popup->model())
        return;
    for (int row = 0; row < popup->model()->rowCount(); ++row) {
        if (editor->properties().keyAt(row) != u"100"_s)
            continue;
        int column = 0;
        while (column < popup->model()->columnCount() && popup->isColumnHidden(column))
            ++column;
        const QModelIndex index = popup->model()->index(row, column);
        popup->scrollTo(index);
        note(u"product 100"_s);
        click(popup->viewport(), popup->visualRect(index).center());
        settle();
        return;
    }
    QTest::keyClick(popup, Qt::Key_Escape);
}

// The operator goes to the futures workspace: the PB workspace, then its
// ribbon button. A trading panel closed for good takes a restart.
bool Soak::towardsTheDesk()
{
    if (!frmPb || !frmPb->isVisible()) {
        note(u"btnPb"_s);
        click(frmMain->btnPb);
        m_pbOpen = true;
        return true;
    }
    TfrmFutureSingleTradeMain *workspace = frmFutureSingleTradeMain;
    if (frmPb->pnlFutureSingleTrade->isClosed()
        || (workspace && (workspace->pnlOrder->isClosed() || workspace->pnlUndeal->isClosed()))) {
        note(u"restart, a trading panel is closed"_s);
        return restart();
    }
    if (workspace && workspace->isVisible())
        return false; // a tab further in: the usual way
    for (QToolButton *button : visibleIn<QToolButton>({frmPb->rbMain})) {
        if (button->text() == u"FutureSingleTrade"_s) {
            note(button->text());
            click(button);
            return true;
        }
    }
    return false;
}

// The market moves some updates on, dealing what its levels reach; now and
// then a frame passes, so that the grids show what was gathered.
bool Soak::moveMarket()
{
    if (!m_venue)
        return false;
    const int updates = 1 + below(60);
    note(u"%1 updates"_s.arg(updates));
    m_venue->advance(updates);
    if (chance(20)) {
        note(u"a frame"_s);
        QTest::qWait(pbdesk::LiveBinder::FrameMs + 4);
    }
    return true;
}

// --- checks -----------------------------------------------------------------

QStringList Soak::check()
{
    QStringList problems = std::exchange(m_leftBehind, {});
    for (const QString &warning : m_warnings.take())
        problems << u"Qt warned: "_s + warning;
    checkDialogs(problems);
    checkReferences(problems);
    for (const TfrmFutureSingleTradeOrderInputGrid *ticket : tickets())
        checkTicket(ticket, problems);
    checkDockLayout(problems);
    checkWindows(problems);
    if (m_desk)
        checkDesk(problems);
    return problems;
}

void Soak::checkDesk(QStringList &problems)
{
    problems << std::exchange(m_deskProblems, {});
    const desk::EntrustStore *entrusts = m_desk->entrusts();
    if (entrusts->rowCount() != m_entrustsMade)
        problems << u"%1 entrusts, though %2 were sent"_s.arg(entrusts->rowCount()).arg(m_entrustsMade);
    // Every entrust that ended is still there, as it ended.
    for (auto it = m_finals.cbegin(); it != m_finals.cend(); ++it) {
        const desk::EntrustRecord *e = entrusts->find(it.key());
        if (!e)
            problems << u"entrust %1 is lost"_s.arg(it.key());
        else if (e->status != it.value())
            problems << u"entrust %1 ended %2 and now stands %3"_s.arg(it.key()).arg(desk::codeText(it.value()),
                                                                                     desk::codeText(e->status));
    }
    if (const QString disagreement = storeDisagreement(*m_desk, desk::Desk::DefaultBalance); !disagreement.isEmpty())
        problems << u"stores disagree: "_s + disagreement;
    if (m_desk->ignoredAnswers() != 0)
        problems << u"the desk ignored %1 answers of the venue"_s.arg(m_desk->ignoredAnswers());
    // Undeal lists exactly the open entrusts.
    const pbdesk::StoreGrids *live = frmFutureSingleTradeMain && frmFutureSingleTradeMain->liveBinder
                                         ? frmFutureSingleTradeMain->liveBinder->storeGrids()
                                         : nullptr;
    if (live && live->openEntrusts) {
        int open = 0;
        for (const desk::EntrustRecord &e : entrusts->records())
            open += desk::isFinal(e.status) ? 0 : 1;
        if (live->openEntrusts->rowCount() != open)
            problems << u"Undeal lists %1 entrusts, %2 are open"_s.arg(live->openEntrusts->rowCount()).arg(open);
    }
}

void Soak::checkDialogs(QStringList &problems)
{
    const auto shown = std::exchange(m_dialogs->dialogs, {});
    const QRegularExpression expected(u"^"_s + QRegularExpression::escape(m_expectedDialog) + u"\\d+$"_s);
    if (!m_expectedDialog.isEmpty()
        && (shown.size() != 1 || shown.first().first != pb::DialogKind::Message
            || !expected.match(shown.first().second).hasMatch()))
        problems << u"expected one message \"%1N\""_s.arg(m_expectedDialog);
    else if (m_expectedDialog.isEmpty() && !shown.isEmpty())
        problems << u"unexpected message box"_s;
    for (const auto &dialog : shown)
        if (m_expectedDialog.isEmpty() || dialog.first != pb::DialogKind::Message)
            problems << u"message box: "_s + dialog.second;
}

void Soak::checkReferences(QStringList &problems)
{
    const QHash<const QMetaObject *, int> counts = widgetCounts();
    for (const Reference &ref : std::as_const(m_references)) {
        QObject *instance = ref.instance();
        const QPointer<QObject> first = m_firstInstance.value(ref.name);
        if (m_firstInstance.contains(ref.name) && instance != first)
            problems << u"%1 changed from the instance it held"_s.arg(QLatin1String(ref.name));
        if (instance && !m_firstInstance.contains(ref.name))
            m_firstInstance.insert(ref.name, instance);
        const int count = counts.value(ref.type);
        if (count != (instance ? 1 : 0))
            problems << u"%1 live instances of %2 for one reference"_s.arg(count).arg(QLatin1String(ref.name));
        if (instance && instance->parent() != ref.owner())
            problems << u"%1 is not owned by its host"_s.arg(QLatin1String(ref.name));
    }

    // The test ticket and the data centers are made again; each goes with
    // what it belongs to.
    const QList<TfrmFutureSingleTradeOrderInputGrid *> all = tickets();
    const int testTickets = counts.value(&TfrmFutureSingleTradeTest::staticMetaObject);
    if (testTickets != (frmFutureSingleTradeTest ? 1 : 0))
        problems << u"%1 test tickets alive"_s.arg(testTickets);
    if (frmFutureSingleTradeTest && (!frmLogin || frmFutureSingleTradeTest->parent() != frmLogin->dxDockPanel4))
        problems << u"frmFutureSingleTradeTest is not in dxDockPanel4"_s;
    const int centers = counts.value(&TfrmFutureSingleTradeDataCenter::staticMetaObject);
    if (centers != all.size())
        problems << u"%1 data centers for %2 tickets"_s.arg(centers).arg(all.size());
    if (frmFutureSingleTradeDataCenter
        && std::none_of(all.begin(), all.end(), [](const TfrmFutureSingleTradeOrderInputGrid *t) {
               return t->dataCenter() == frmFutureSingleTradeDataCenter;
           }))
        problems << u"frmFutureSingleTradeDataCenter belongs to no live ticket"_s;
    if (!frmMain || !frmPb)
        problems << u"a start-up window is gone"_s;
}

// The row of table whose field holds key, -1 if none (the cursor stays).
int rowOf(const pb::MemTable *table, const QString &field, const QString &key)
{
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->value(row, field) == key)
            return row;
    return -1;
}

void Soak::checkTicket(const TfrmFutureSingleTradeOrderInputGrid *ticket, QStringList &problems) const
{
    const QString who = ticket->objectName() + u": "_s;
    const TfrmFutureSingleTradeDataCenter *dc = ticket->dataCenter();
    if (!dc || dc->parent() != ticket) {
        problems << who + u"has no data center of its own"_s;
        return;
    }
    const pb::MemTable *order = ticket->mdMain;
    const auto value = [order](const char16_t *field) { return order->value(0, QString::fromUtf16(field)); };

    const int product = rowOf(dc->mdProductInfoO, u"ProductId"_s, value(u"ProductId"));
    if (product < 0)
        problems << who + u"product \"%1\" is not in its data center"_s.arg(value(u"ProductId"));
    else if (dc->mdProductInfoO->value(product, u"ProductName"_s) != value(u"ProductName"))
        problems << who + u"product name \"%1\" is not that of %2"_s.arg(value(u"ProductName"), value(u"ProductId"));

    const QString assetId = value(u"AssetId");
    const int asset = rowOf(dc->mdAsset, u"AssetId"_s, assetId);
    if (assetId.isEmpty()) {
        if (!value(u"AssetName").isEmpty())
            problems << who + u"an asset name without an asset unit"_s;
        if (rowOf(dc->mdAsset, u"ProductId"_s, value(u"ProductId")) >= 0)
            problems << who + u"no asset unit although product %1 has some"_s.arg(value(u"ProductId"));
    } else if (asset < 0) {
        problems << who + u"asset unit \"%1\" is not in its data center"_s.arg(assetId);
    } else {
        if (dc->mdAsset->value(asset, u"ProductId"_s) != value(u"ProductId"))
            problems << who + u"asset unit %1 does not belong to product %2"_s.arg(assetId, value(u"ProductId"));
        if (dc->mdAsset->value(asset, u"AssetName"_s) != value(u"AssetName"))
            problems << who + u"asset name \"%1\" is not that of %2"_s.arg(value(u"AssetName"), assetId);
    }

    const int stock = rowOf(dc->mdStockInfoO, u"InterCode"_s, value(u"InterCode"));
    if (stock < 0) {
        problems << who + u"instrument \"%1\" is not in its data center"_s.arg(value(u"InterCode"));
    } else {
        const QString market = dc->mdStockInfoO->value(stock, u"MarketNo"_s);
        for (const char16_t *field : {u"StockCode", u"StockName"})
            if (dc->mdStockInfoO->value(stock, QString::fromUtf16(field)) != value(field))
                problems << who
                                + u"%1 \"%2\" is not that of %3"_s.arg(QString::fromUtf16(field), value(field),
                                                                       value(u"InterCode"));
        if (!value(u"MarketNo").isEmpty() && value(u"MarketNo") != market)
            problems << who + u"market %1 is not that of %2"_s.arg(value(u"MarketNo"), value(u"InterCode"));
        const int width = market == u"7"_s ? FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MIN
                                           : FUTURE_SINGLE_TRADE_ORDER_STOCK_WIDTH_MAX;
        if (ticket->erStockCode->cell(1)->width() != width)
            problems
                << who + u"name display %1 wide for market %2"_s.arg(ticket->erStockCode->cell(1)->width()).arg(market);
    }

    // Its lists show its own data center's tables, the asset units of its
    // product only.
    const std::pair<const pb::DataSource *, const pb::MemTable *> lists[] = {
        {ticket->dsProductInfo, dc->mdProductInfoO}, {ticket->dsAssetInfo, dc->mdAssetInfoO},
        {ticket->dsStockInfo, dc->mdStockInfoO},     {ticket->dsInvestInfo, dc->mdInvestInfoO},
        {ticket->dsPriceInfo, dc->mdPriceInfoO},
    };
    for (const auto &[source, table] : lists)
        if (source->DataSet() != table)
            problems << who + u"%1 does not list its own data center"_s.arg(source->objectName());
    const pb::MemTable *assets = dc->mdAssetInfoO;
    for (int row = 0; row < assets->rowCount(); ++row)
        if (assets->value(row, u"ProductId"_s) != value(u"ProductId"))
            problems << who
                            + u"asset list offers %1 of product %2"_s.arg(assets->value(row, u"AssetId"_s),
                                                                          assets->value(row, u"ProductId"_s));
}

// Whether the layout has the room its design asks for around panel: it is
// docked in its tree, and the tree's site is at least its design size. With
// less room the strips keep their extents and what remains may come to
// nothing, as designed; the operator gets the panels back by making room.
bool hasDesignRoom(const pb::DockNode *panel)
{
    const pb::DockNode *top = panel;
    while (top->parentNode())
        top = top->parentNode();
    if (!qobject_cast<const pb::DockSite *>(top))
        return false; // floating, or in a floating window
    const QSize design(top->originalWidth(), top->originalHeight());
    if (top->width() < design.width() || top->height() < design.height())
        return false;
    // A site nested in a floating panel (a workspace torn out of its page).
    for (const QWidget *up = top->parentWidget(); up; up = up->parentWidget())
        if (const auto *node = qobject_cast<const pb::DockNode *>(up))
            return hasDesignRoom(node);
    return true;
}

void Soak::checkDockLayout(QStringList &problems) const
{
    // Per window, the panels the operator sees.
    QHash<const QWidget *, QList<const pb::DockPanel *>> shown;
    QList<const QWidget *> windows; // in a fixed order
    for (pb::DockNode *root : dockRoots()) {
        for (const pb::DockPanel *panel : root->findChildren<pb::DockPanel *>()) {
            if (!panel->isVisible() || coveredByDesign(panel) || shown[panel->window()].contains(panel))
                continue;
            const QWidget *window = panel->window();
            if (!windows.contains(window))
                windows << window;
            shown[window] << panel;
        }
    }
    for (const QWidget *window : std::as_const(windows)) {
        const QList<const pb::DockPanel *> &panels = shown[window];
        for (qsizetype i = 0; i < panels.size(); ++i) {
            const pb::DockPanel *panel = panels[i];
            const QRect rect = clippedRectInWindow(panel);
            const pb::DockCaptionBar *bar = panel->captionBar();
            const int captionHeight = bar && bar->isVisible() ? bar->height() : 0;
            // Room for its caption and some of its view.
            if ((rect.width() < 20 || rect.height() < captionHeight + 10) && hasDesignRoom(panel))
                problems << u"%1 in %2 is %3x%4: no usable size"_s.arg(describe(panel), describe(window))
                                .arg(rect.width())
                                .arg(rect.height());
            for (qsizetype j = i + 1; j < panels.size(); ++j) {
                const pb::DockPanel *other = panels[j];
                // A panel hosting a workspace holds that workspace's panels.
                if (panel->isAncestorOf(other) || other->isAncestorOf(panel))
                    continue;
                if (rect.intersects(clippedRectInWindow(other)))
                    problems << u"%1 and %2 overlap in %3"_s.arg(describe(panel), describe(other), describe(window));
            }
        }
    }
}

void Soak::checkWindows(QStringList &problems) const
{
    QList<const QWidget *> expected{frmMain};
    if (m_pbOpen)
        expected << frmPb;
    if (m_testOpen)
        expected << frmTest;
    if (m_loginOpen)
        expected << frmLogin;
    for (const QWidget *window : expected)
        if (window && !window->isVisible())
            problems << describe(window) + u" is not visible"_s;
    // A floating panel is seen while the dock site it belongs to is.
    for (const pb::DockFloatingWindow *window : floatingWindows()) {
        const pb::DockNode *node = window->node();
        const QWidget *site = window->parentWidget();
        if (node && node->isFloating() && !node->isClosed() && site && site->isVisible())
            expected << window;
    }
    if (QWidget *popup = QApplication::activePopupWidget())
        expected << popup;
    const auto all = QApplication::topLevelWidgets();
    QStringList unexpected;
    for (const QWidget *w : all)
        if (w->isVisible() && !expected.contains(w) && !w->inherits("QTipLabel"))
            unexpected << describe(w);
    unexpected.sort(); // the set's order is not fixed from run to run
    for (const QString &name : std::as_const(unexpected))
        problems << name + u" is visible"_s;

    // Embedded views stay embedded.
    for (const QWidget *w : QApplication::allWidgets()) {
        const auto *form = qobject_cast<const pb::Form *>(w);
        if (form && form->isWindow() && !qobject_cast<const TfrmCommonDataCenter *>(form)
            && !appWindows().contains(const_cast<pb::Form *>(form)))
            problems << describe(form) + u" is a window of its own"_s;
    }
}

} // namespace

class tst_Soak : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soak();
    void liveSoak();

private:
    void run(const SoakOptions &options);
};

void tst_Soak::soak()
{
    run(g_options);
}

// A short live run of its own; a long one is PBDESK_SOAK_VENUE=sim on soak.
void tst_Soak::liveSoak()
{
    SoakOptions options = g_options;
    options.seed = kLiveSeed;
    options.steps = kLiveSteps;
    options.live = true;
    run(options);
}

void tst_Soak::run(const SoakOptions &options)
{
    const char *venue = options.live ? " PBDESK_SOAK_VENUE=sim" : "";
    qInfo("soak: seed %u, %d actions%s (replay: PBDESK_SOAK_SEED=%u PBDESK_SOAK_STEPS=%d%s)", options.seed,
          options.steps, options.live ? " on the simulated venue" : "", options.seed, options.steps, venue);
    QElapsedTimer clock;
    clock.start();
    Soak soak(options.seed, options.live);
    soak.start();
    for (int step = 1; step <= options.steps; ++step) {
        if (step % 10000 == 0) // a sign of life on long runs
            std::fprintf(stderr, "soak: %d actions, %.0f s\n", step, clock.elapsed() / 1000.0);
        const QStringList problems = soak.step();
        if (!problems.isEmpty()) {
            const QString report =
                u"soak seed %1 failed at step %2 (%3):\n  %4\nlast actions:\n  %5\nreplay: PBDESK_SOAK_SEED=%1 "
                "PBDESK_SOAK_STEPS=%2 PBDESK_SOAK_TRACE=1%6"_s.arg(options.seed)
                    .arg(step)
                    .arg(soak.lastAction(), problems.join(u"\n  "_s), soak.history().join(u"\n  "_s),
                         QString::fromLatin1(venue));
            soak.stop();
            QFAIL(qPrintable(report));
        }
    }
    QCOMPARE(soak.stop(), QStringList());
    QTRY_COMPARE(TTestThread::liveCount(), 0);
    qInfo("soak: seed %u, %d actions in %.1f s", options.seed, soak.actionsRun(), clock.elapsed() / 1000.0);
}

// A run by hand on the plain offscreen platform gets the desk-sized screen
// the suite runs on (the platform's own is smaller than the workspace).
void useDeskScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PBDESK_DESK_SCREEN);
}

int main(int argc, char **argv)
{
    readOptions(argc, argv);
    // A long run outlasts the test tool's watchdog (five minutes a test).
    if (g_options.steps > kDefaultSteps && !qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(g_options.steps) * 1000));
    useDeskScreen();
    QApplication app(argc, argv);
    tst_Soak test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_soak.moc"
