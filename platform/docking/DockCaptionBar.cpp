/*
 * A caption bar for a dock pane. It paints a caption and keeps its text clear of up to three tool
 * buttons on the right, whose clicks are re-emitted as closeClicked, floatClicked and dockClicked.
 * setButtons shows only the chosen buttons, and placeButtons packs the visible ones right to left;
 * placement runs again on every resize. The docking style picks the painting: a vertical gradient
 * with a bottom line for dsVS2005, a shaded panel otherwise. With setMovesWindow on, a left-button
 * drag moves the top-level window, through the window system when it accepts, else by following
 * the cursor.
 */
#include "docking/DockCaptionBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <iterator>
#include <qdrawutil.h>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
constexpr int kMinimumHeight = 18;
constexpr int kTextIndent = 4;

// One entry per button: the flag that shows it, its style icon, its object name and its tool tip.
struct ButtonSpec {
    DockCaptionBar::Button button;
    QStyle::StandardPixmap icon;
    const char16_t *name;
    const char16_t *toolTip;
};

// Right to left, as they are placed.
const ButtonSpec kButtons[] = {
    {DockCaptionBar::CloseButton, QStyle::SP_TitleBarCloseButton, u"btnClose", u"Close"},
    {DockCaptionBar::FloatButton, QStyle::SP_TitleBarNormalButton, u"btnFloat", u"Float"},
    {DockCaptionBar::DockButton, QStyle::SP_TitleBarMaxButton, u"btnDock", u"Dock"},
};
} // namespace

struct DockCaptionBar::Private {
    QString caption;
    Buttons buttons = CloseButton;
    DockingStyle style = dsVS2005;
    bool movesWindow = false;
    bool dragging = false;
    QPoint dragOffset;
    // Filled in kButtons order, so index 0 is close, 1 is float and 2 is dock.
    QToolButton *buttonWidgets[std::size(kButtons)] = {};
};

DockCaptionBar::DockCaptionBar(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(u"captionBar"_s);
    for (size_t i = 0; i < std::size(kButtons); ++i) {
        const ButtonSpec &def = kButtons[i];
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromUtf16(def.name));
        button->setToolTip(QString::fromUtf16(def.toolTip));
        button->setIcon(style()->standardIcon(def.icon, nullptr, this));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        d->buttonWidgets[i] = button;
    }
    // These indices rely on the kButtons order; reordering that table would rewire the signals.
    connect(d->buttonWidgets[0], &QToolButton::clicked, this, &DockCaptionBar::closeClicked);
    connect(d->buttonWidgets[1], &QToolButton::clicked, this, &DockCaptionBar::floatClicked);
    connect(d->buttonWidgets[2], &QToolButton::clicked, this, &DockCaptionBar::dockClicked);
    // Starts with only close visible, so the stored flags and the shown buttons agree from the
    // start.
    setButtons(CloseButton);
}

DockCaptionBar::~DockCaptionBar() = default;

void DockCaptionBar::setCaption(const QString &caption)
{
    if (d->caption == caption)
        return;
    d->caption = caption;
    update();
}

QString DockCaptionBar::caption() const
{
    return d->caption;
}

void DockCaptionBar::setButtons(Buttons buttons)
{
    d->buttons = buttons;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        d->buttonWidgets[i]->setVisible(buttons.testFlag(kButtons[i].button));
    placeButtons();
}

DockCaptionBar::Buttons DockCaptionBar::buttons() const
{
    return d->buttons;
}

void DockCaptionBar::setDockingStyle(DockingStyle style)
{
    d->style = style;
    update();
}

DockingStyle DockCaptionBar::dockingStyle() const
{
    return d->style;
}

void DockCaptionBar::setMovesWindow(bool moves)
{
    d->movesWindow = moves;
}

QSize DockCaptionBar::sizeHint() const
{
    // The bar is at least 18 px tall, or the font height plus 6 px. The width fits the caption,
    // both indents and three square buttons. For example, a font height of 16 gives a height of 22
    // and a width of text + 8 + 66.
    const int height = qMax(kMinimumHeight, fontMetrics().height() + 6);
    return QSize(fontMetrics().horizontalAdvance(d->caption) + 2 * kTextIndent + 3 * height, height);
}

QSize DockCaptionBar::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void DockCaptionBar::placeButtons()
{
    // Buttons are squares 4 px shorter than the bar, never under 8 px. A 22 px bar gets 18 px
    // buttons with 14 px icons, packed leftward from 2 px inside the right edge.
    const int side = qMax(8, height() - 4);
    int right = width() - 2;
    // Table order puts close rightmost; hidden buttons take no space.
    for (QToolButton *button : d->buttonWidgets) {
        if (button->isHidden())
            continue;
        button->setGeometry(right - side, (height() - side) / 2, side, side);
        button->setIconSize(QSize(side - 4, side - 4));
        right -= side;
    }
}

void DockCaptionBar::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

void DockCaptionBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    if (d->style == dsVS2005) {
        QLinearGradient fill(0, 0, 0, height());
        fill.setColorAt(0, pal.color(QPalette::Window).lighter(106));
        fill.setColorAt(1, pal.color(QPalette::Window).darker(110));
        p.fillRect(rect(), fill);
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    } else {
        qDrawShadePanel(&p, rect(), pal, false, 1, &pal.brush(QPalette::Button));
    }
    // The text stops at the leftmost visible button, or 2 px from the edge when none is shown.
    int textRight = width() - 2;
    for (QToolButton *button : d->buttonWidgets)
        if (!button->isHidden())
            textRight = qMin(textRight, button->x());
    // qMax keeps the text width from going negative on a narrow bar.
    const QRect textRect(kTextIndent, 0, qMax(0, textRight - 2 * kTextIndent), height());
    p.setPen(pal.color(QPalette::WindowText));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(d->caption, Qt::ElideRight, textRect.width()));
}

void DockCaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void DockCaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (!d->movesWindow || event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // The window system moves the window best where it can; elsewhere we do.
    if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    // Stores the cursor's offset from the window's corner, so each move keeps that offset.
    d->dragging = true;
    d->dragOffset = event->globalPosition().toPoint() - window()->pos();
}

void DockCaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->dragging)
        return QWidget::mouseMoveEvent(event);
    window()->move(event->globalPosition().toPoint() - d->dragOffset);
}

void DockCaptionBar::mouseReleaseEvent(QMouseEvent *event)
{
    // Any button release ends a manual drag.
    d->dragging = false;
    QWidget::mouseReleaseEvent(event);
}

} // namespace pb
