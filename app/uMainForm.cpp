/*
 * Builds the launcher from two tables. Its panels are created in table order and laid out by
 * alignment. Its buttons are then placed on the top strip, each one bound to its click handler and
 * chained into tab order. The click handlers create the other forms once and show them; the PB
 * workspace is handed the desk the launcher was given. closeQuery asks before closing while the
 * desk still has open entrusts.
 */
#include "app/uMainForm.h"

#include "app/uPbForm.h"
#include "app/uTestCreateForm.h"
#include "app/uTestCreateFrame.h"
#include "app/uTestForm.h"
#include "platform/kernel/Create.h"
#include "platform/kernel/Guard.h"
#include "platform/kernel/Panel.h"
#include "testbench/uLoginForm.h"

#include "desk/engine/Desk.h"

#include <QElapsedTimer>
#include <QPushButton>

using namespace Qt::StringLiterals;

QPointer<TfrmMain> frmMain;

namespace {

struct PanelDef {
    pb::Panel *TfrmMain::*member;
    const char16_t *name;
    pb::Align align;
    // The Client panel's extent of 0 is never used as a size.
    int extent; // height of a top strip, width of a side strip
};

// In the order the launcher hands out its area.
const PanelDef kPanels[] = {
    {&TfrmMain::Panel1, u"Panel1", pb::Align::Top, 41},
    {&TfrmMain::Panel2, u"Panel2", pb::Align::Left, 257},
    {&TfrmMain::Panel3, u"Panel3", pb::Align::Right, 277},
    {&TfrmMain::Panel4, u"Panel4", pb::Align::Client, 0},
};

struct ButtonDef {
    QPushButton *TfrmMain::*member;
    const char16_t *name;
    const char16_t *caption;
    int left;
    int width;
    void (TfrmMain::*handler)();
};

// Left to right, in tab order.
const ButtonDef kButtons[] = {
    {&TfrmMain::btnTest, u"btnTest", u"TestForm", 8, 75, &TfrmMain::btnTestClick},
    {&TfrmMain::btnLogin, u"btnLogin", u"Login", 89, 75, &TfrmMain::btnLoginClick},
    {&TfrmMain::btnTestCreateForm, u"btnTestCreateForm", u"TestCreateForm", 170, 95, &TfrmMain::btnTestCreateFormClick},
    {&TfrmMain::btnTestCreateFrame, u"btnTestCreateFrame", u"TestCreateFrame", 271, 95,
     &TfrmMain::btnTestCreateFrameClick},
    {&TfrmMain::btnPb, u"btnPb", u"PB", 372, 75, &TfrmMain::btnPbClick},
};

constexpr int kButtonTop = 10;
constexpr int kButtonHeight = 25;

} // namespace

TfrmMain::TfrmMain(QWidget *owner, desk::Desk *desk)
    : pb::Form(owner)
    , m_desk(desk)
{
    setObjectName(u"frmMain"_s);
    setCaption(u"frmMain"_s);
    setFont(QFont(u"Tahoma"_s, 8));
    resize(597, 283);
    for (const PanelDef &def : kPanels) {
        auto *panel = new pb::Panel(this, QString::fromUtf16(def.name));
        // Both sides get the extent; per the table's field, only the one its alignment uses
        // matters.
        panel->resize(def.extent, def.extent);
        panel->setAlign(def.align);
        this->*def.member = panel;
    }
    // The first button has nothing before it; each later button follows the previous one, so tab
    // order is table order.
    QWidget *previous = nullptr;
    for (const ButtonDef &def : kButtons) {
        // Buttons live on Panel1, the 41-high top strip: at top 10 with height 25 they end at 35,
        // inside it.
        auto *button = new QPushButton(QString::fromUtf16(def.caption), Panel1);
        button->setObjectName(QString::fromUtf16(def.name));
        button->setGeometry(def.left, kButtonTop, def.width, kButtonHeight);
        pb::bindHandler(button, &QPushButton::clicked, this, def.handler);
        if (previous)
            setTabOrder(previous, button);
        previous = button;
        this->*def.member = button;
    }
    setBorderStyle(pb::BorderStyle::Single);
}

void TfrmMain::btnTestClick()
{
    // Given no owner, unlike the login and test forms, which are owned by panels.
    pb::createOnceAndShow(frmTest, nullptr);
}

void TfrmMain::btnLoginClick()
{
    // Owned by Panel2, so it goes with the launcher, but a window of its own.
    pb::createOnceAndShow(frmLogin, Panel2);
}

void TfrmMain::btnTestCreateFormClick()
{
    // A monotonic clock: the interval is never negative, whatever the uptime.
    QElapsedTimer cost;
    cost.start();
    pb::createOnceAndShow(frmTestForm, Panel2, pb::Embedding::AfterCreateAndEveryShow);
    // elapsed() is in milliseconds and covers both the creation and the showing of the form.
    pb::showMessageDialog(u"frmTestCreate="_s + QString::number(cost.elapsed()));
}

void TfrmMain::btnTestCreateFrameClick()
{
    QElapsedTimer cost;
    cost.start();
    pb::createOnceAndShow(frmTestFrame, Panel3, pb::Embedding::EveryShow);
    pb::showMessageDialog(u"frmTestFrameCreate="_s + QString::number(cost.elapsed()));
}

void TfrmMain::btnPbClick()
{
    // data() is null when the launcher was built without a desk, so the workspace then binds no
    // view.
    pb::createOnceAndShow(frmPb, nullptr, pb::Embedding::Never, m_desk.data());
}

desk::Desk *TfrmMain::desk() const
{
    return m_desk;
}

bool TfrmMain::closeQuery()
{
    // With no desk, nothing is open and the launcher closes without asking.
    const int open = m_desk ? m_desk->openCount() : 0;
    // A hidden launcher closes without the question.
    if (open == 0 || !isVisible())
        return true;
    // %n with open picks the plural form; with 3 open, the question starts "3 entrust(s) still
    // open".
    return pb::askQuestion(tr("%n entrust(s) still open at the venue keep working there after pbdesk closes. "
                              "Close anyway?",
                              nullptr, open));
}
