#include "ribbon/RibbonForm.h"

#include "ribbon/Ribbon.h"

#include <QEvent>
#include <QPointer>

namespace pb {

struct RibbonForm::Private {
    QPointer<Ribbon> ribbon;
    QPointer<RibbonStatusBar> statusBar;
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

RibbonForm::~RibbonForm() = default;

void RibbonForm::setRibbon(Ribbon *ribbon)
{
    if (d->ribbon)
        d->ribbon->removeEventFilter(this);
    d->ribbon = ribbon;
    if (ribbon) {
        ribbon->setParent(this);
        ribbon->installEventFilter(this);
        ribbon->setVisible(true);
    }
    arrange();
}

Ribbon *RibbonForm::ribbon() const
{
    return d->ribbon;
}

void RibbonForm::setStatusBar(RibbonStatusBar *statusBar)
{
    if (d->statusBar)
        d->statusBar->removeEventFilter(this);
    d->statusBar = statusBar;
    if (statusBar) {
        statusBar->setParent(this);
        statusBar->installEventFilter(this);
        statusBar->setVisible(true);
    }
    arrange();
}

RibbonStatusBar *RibbonForm::statusBar() const
{
    return d->statusBar;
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
    if ((watched == d->ribbon || watched == d->statusBar)
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        arrange();
    return Form::eventFilter(watched, event);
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
