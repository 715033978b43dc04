#include "kernel/Form.h"

#include "kernel/Guard.h"
#include "models/MemTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
QPointer<Form> &mainFormRef()
{
    static QPointer<Form> form;
    return form;
}
} // namespace

Form::Form(QWidget *owner)
    : QWidget(owner, Qt::Window)
{
    setCaption(u"Form"_s);
    // A child widget paints no background of its own: an embedded form would
    // let its host's caption show through between its controls.
    setAutoFillBackground(true);
}

void Form::setDisplayParent(QWidget *parent)
{
    QWidget *owner = parentWidget();
    if (parent && parent == owner && !isWindow())
        return; // displayed there already
    const bool wasHidden = isHidden();
    m_displayParent = parent;
    if (parent) {
        setParent(parent, windowFlags() & ~Qt::WindowType_Mask);
    } else {
        setParent(owner, Qt::Window);
        applyBorderStyle();
    }
    // Changing where a form is displayed keeps it shown or hidden as it was.
    setVisible(!wasHidden);
}

QWidget *Form::displayParent() const
{
    return m_displayParent;
}

void Form::setAlign(Align align)
{
    pb::setAlign(this, align);
}

Align Form::align() const
{
    return pb::alignOf(this);
}

void Form::setBorderStyle(BorderStyle style)
{
    m_borderStyle = style;
    applyBorderStyle();
}

BorderStyle Form::borderStyle() const
{
    return m_borderStyle;
}

void Form::applyBorderStyle()
{
    if (!isWindow())
        return; // an embedded view draws no frame whatever its style
    if (m_borderStyle == BorderStyle::Single) {
        // Not a fixed size: on X11 that also takes away maximise. The design
        // size is the least the layout needs.
        setMinimumSize(size());
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    setWindowFlag(Qt::FramelessWindowHint, m_borderStyle == BorderStyle::None);
}

void Form::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

QString Form::caption() const
{
    return windowTitle();
}

void Form::setClientSize(int width, int height)
{
    if (m_borderStyle == BorderStyle::Single && isWindow())
        setMinimumSize(width, height);
    resize(width, height);
}

void Form::openTables()
{
    const auto tables = findChildren<MemTable *>();
    for (MemTable *table : tables)
        if (table->activeOnCreate() && !table->isOpen())
            table->open();
}

void Form::setMainForm(Form *form)
{
    mainFormRef() = form;
}

Form *Form::mainForm()
{
    return mainFormRef();
}

void Form::FormCreate()
{
}

void Form::FormShow()
{
}

void Form::setVisible(bool visible)
{
    // Qt also sends a show event when a hidden ancestor is shown again; only
    // the form's own change from hidden to shown owes a run of FormShow. It
    // runs once the form is on screen, so a form shown inside a hidden page
    // runs it when the page comes to the front.
    if (visible != !isHidden())
        m_showHandlerPending = visible;
    if (visible && isWindow() && !std::exchange(m_fittedIntoScreen, true))
        fitIntoScreen();
    QWidget::setVisible(visible);
}

void Form::fitIntoScreen()
{
    QScreen *where = screen();
    if (!where || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // Before its first show a window knows no frame: reckon with the title bar
    // and border a window manager usually draws.
    QMargins frame(frameGeometry().left() - geometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (frame.isNull()) {
        const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, this);
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this) + border, border,
                         border);
    }
    const QRect fitted = pb::fitIntoScreen(geometry(), frame, where->availableGeometry());
    if (fitted == geometry())
        return;
    setMinimumSize(minimumSize().boundedTo(fitted.size()));
    setGeometry(fitted);
}

QRect fitIntoScreen(const QRect &want, const QMargins &frame, const QRect &room)
{
    const QRect inner = room.marginsRemoved(frame);
    if (inner.isEmpty())
        return want;
    QRect fitted(want.topLeft(), want.size().boundedTo(inner.size()));
    if (fitted.size() == want.size())
        return want; // where it goes is the window manager's to choose
    fitted.moveLeft(std::clamp(fitted.left(), inner.left(), inner.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), inner.top(), inner.bottom() - fitted.height() + 1));
    return fitted;
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous show is the window system restoring a minimized window,
    // not the form turning visible.
    if (event->spontaneous() || !m_showHandlerPending)
        return;
    m_showHandlerPending = false;
    guarded([this] { FormShow(); });
}

bool Form::closeQuery()
{
    return true;
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    if (this == mainForm())
        QCoreApplication::quit();
}

Frame::Frame(QWidget *owner)
    : QWidget(owner)
{
    setAutoFillBackground(true);
}

void Frame::setAlign(Align align)
{
    pb::setAlign(this, align);
}

Align Frame::align() const
{
    return pb::alignOf(this);
}

} // namespace pb
