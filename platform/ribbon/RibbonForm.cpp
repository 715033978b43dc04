#include "ribbon/RibbonForm.h"

#include "ribbon/Ribbon.h"

#include <QEvent>
#include <QPointer>

namespace pb {

struct RibbonForm::Private {
    // Held as widgets: a bar being destroyed still sends events (and still
    // reads as set here until QObject's destructor runs) but is no longer a
    // Ribbon, so casting it to one would be undefined.
    QPointer<QWidget> ribbon;
    QPointer<QWidget> statusBar;
    QWidget *body = nullptr;
    bool disableAero = false;
};

RibbonForm::RibbonForm(QWidget *owner)
    : Form(owner)
    , d(std::make_unique<Private>())
{
    d->body = new QWidget(this);
    arrange();
}

RibbonForm::~RibbonForm()
{
    // The bars are deleted as children once this destructor has run: they
    // must not call back into the form then.
    if (d->ribbon)
        forgetBar(d->ribbon);
    if (d->statusBar)
        forgetBar(d->statusBar);
}

void RibbonForm::setRibbon(Ribbon *ribbon)
{
    if (d->ribbon)
        forgetBar(d->ribbon);
    d->ribbon = ribbon;
    watchBar(ribbon);
    arrange();
}

Ribbon *RibbonForm::ribbon() const
{
    return qobject_cast<Ribbon *>(d->ribbon);
}

void RibbonForm::setStatusBar(RibbonStatusBar *statusBar)
{
    if (d->statusBar)
        forgetBar(d->statusBar);
    d->statusBar = statusBar;
    watchBar(statusBar);
    arrange();
}

RibbonStatusBar *RibbonForm::statusBar() const
{
    return qobject_cast<RibbonStatusBar *>(d->statusBar);
}

QWidget *RibbonForm::body() const
{
    return d->body;
}

void RibbonForm::setDisableAero(bool on)
{
    d->disableAero = on;
}

bool RibbonForm::disableAero() const
{
    return d->disableAero;
}

void RibbonForm::resizeEvent(QResizeEvent *event)
{
    Form::resizeEvent(event);
    arrange();
}

bool RibbonForm::eventFilter(QObject *watched, QEvent *event)
{
    // A bar hidden or shown by its owner gives its strip back or takes it.
    const bool shownOrHidden = event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent;
    if (shownOrHidden && (watched == d->ribbon.data() || watched == d->statusBar.data()))
        arrange();
    return Form::eventFilter(watched, event);
}

void RibbonForm::watchBar(QWidget *bar)
{
    if (!bar)
        return;
    bar->setParent(this);
    bar->installEventFilter(this);
    // A bar deleted while the form lives gives its strip to the body at once;
    // by then its guarded pointer reads as empty.
    connect(bar, &QObject::destroyed, this, [this] { arrange(); });
    bar->setVisible(true);
}

void RibbonForm::forgetBar(QWidget *bar)
{
    bar->removeEventFilter(this);
    disconnect(bar, &QObject::destroyed, this, nullptr);
}

void RibbonForm::arrange()
{
    QRect free = rect();
    if (d->ribbon && !d->ribbon->isHidden())
        d->ribbon->setGeometry(takeStrip(free, Align::Top, d->ribbon->sizeHint().height()));
    if (d->statusBar && !d->statusBar->isHidden())
        d->statusBar->setGeometry(takeStrip(free, Align::Bottom, d->statusBar->sizeHint().height()));
    d->body->setGeometry(free);
}

RibbonStatusBar *ribbonStatusBarOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const auto *form = qobject_cast<const RibbonForm *>(w))
            return form->statusBar();
    return nullptr;
}

} // namespace pb
