/*
 * Hosts a floating DockNode in a frameless tool window, with a caption bar on top, the node below
 * it, a size grip in the bottom-right corner and a one-pixel frame drawn around them. DockNode
 * creates the window the first time it floats, then calls updateCaption, placeNode and
 * showWithSite. After that, resizeEvent runs placeNode again and writes the window size back as
 * the node's floating size. The caption bar's dock, double-click and close signals reach the node
 * through guarded calls. An event filter on the parent widget hides the window with its site and
 * shows it again when the site returns, and waitsForSite remembers which hides came from the site.
 */
#include "docking/DockFloatingWindow.h"

#include "docking/DockCaptionBar.h"
#include "docking/DockNode.h"
#include "docking/DockSite.h"
#include "docking/DockingManager.h"
#include "kernel/Guard.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPointer>
#include <QSizeGrip>

using namespace Qt::StringLiterals;

namespace pb {

namespace {
// Inset in pixels on every side for the caption bar, node and size grip, matching the one-pixel
// outline paintEvent draws.
constexpr int kBorder = 1;
} // namespace

struct DockFloatingWindow::Private {
    // A QPointer, so node() returns null once the node is deleted and every use below checks it.
    QPointer<DockNode> node;
    DockCaptionBar *captionBar = nullptr;
    QSizeGrip *sizeGrip = nullptr;
    bool waitsForSite = false; // hidden with its dock site, to come back with it
};

DockFloatingWindow::DockFloatingWindow(DockNode *node, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    , d(std::make_unique<Private>())
{
    setObjectName(u"floatingWindow"_s);
    setAutoFillBackground(true);
    d->node = node;
    DockingManager *manager = node->manager();
    // The manager's replaceable factory makes the bar when the node has a manager; otherwise the
    // default bar is used.
    d->captionBar = manager ? manager->createCaptionBar(this) : new DockCaptionBar(this);
    // The window is frameless, so dragging this bar is the only way to move it.
    d->captionBar->setMovesWindow(true);
    // The dock button and a double-click both dock the node back; the check skips a node that is
    // already gone.
    const auto dockBack = [this] {
        guarded([this] {
            if (d->node)
                d->node->dockBack();
        });
    };
    connect(d->captionBar, &DockCaptionBar::dockClicked, this, dockBack);
    connect(d->captionBar, &DockCaptionBar::doubleClicked, this, dockBack);
    // close() goes through closeEvent, which closes the node too.
    connect(d->captionBar, &DockCaptionBar::closeClicked, this, [this] { guarded([this] { close(); }); });
    d->sizeGrip = new QSizeGrip(this);
    // A window of its own is not hidden with its parent: follow the site.
    if (parent)
        parent->installEventFilter(this);
}

DockFloatingWindow::~DockFloatingWindow()
{
    // The node, if still inside, is deleted as this window's child once this
    // destructor has run: it must not reach back to the half-destroyed window.
    if (d->node)
        d->node->forgetFloatingWindow();
}

DockNode *DockFloatingWindow::node() const
{
    return d->node;
}

DockCaptionBar *DockFloatingWindow::captionBar() const
{
    return d->captionBar;
}

void DockFloatingWindow::updateCaption()
{
    // A window whose node has been deleted keeps its last caption.
    if (!d->node)
        return;
    const QString text = d->node->captionBarText();
    setWindowTitle(text);
    d->captionBar->setCaption(text);
    // No float button is offered, since the node already floats; the dock button appears only
    // while the node is dockable.
    d->captionBar->setButtons(d->node->isDockable() ? DockCaptionBar::DockButton | DockCaptionBar::CloseButton
                                                    : DockCaptionBar::Buttons(DockCaptionBar::CloseButton));
    if (DockingManager *manager = d->node->manager()) {
        d->captionBar->setDockingStyle(manager->dockingStyle());
        // The font is applied only when the manager's font has some attribute explicitly set; an
        // invalid colour leaves the palette as it is.
        if (manager->font().resolveMask())
            d->captionBar->setFont(manager->font());
        if (manager->color().isValid()) {
            QPalette pal = palette();
            pal.setColor(QPalette::Window, manager->color());
            setPalette(pal);
        }
    }
}

void DockFloatingWindow::placeNode()
{
    // Example: a 400x300 window with a 20-pixel caption puts the bar at (1,1,398,20), the node at
    // (1,21,398,278) and the grip flush with the inner bottom-right corner.
    const int captionHeight = d->captionBar->sizeHint().height();
    d->captionBar->setGeometry(kBorder, kBorder, width() - 2 * kBorder, captionHeight);
    d->sizeGrip->move(width() - kBorder - d->sizeGrip->width(), height() - kBorder - d->sizeGrip->height());
    // The node is fitted only while it is still inside this window; after docking back, the window
    // is kept with no node in it.
    if (d->node && d->node->isFloating()) {
        d->node->setGeometry(kBorder, kBorder + captionHeight, width() - 2 * kBorder,
                             height() - 2 * kBorder - captionHeight);
        d->node->relayout();
    }
    // Raised last so the grip stays above the node, which was just laid out under it.
    d->sizeGrip->raise();
}

void DockFloatingWindow::showWithSite()
{
    // Showing now would put the window up without its site; the flag lets eventFilter show it when
    // the parent's Show arrives.
    if (parentWidget() && !parentWidget()->isVisible()) {
        d->waitsForSite = true;
        return;
    }
    d->waitsForSite = false;
    show();
}

bool DockFloatingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // A window that is already hidden, for example because its node is closed, is not marked
        // to come back.
        if (event->type() == QEvent::Hide && isVisible()) {
            d->waitsForSite = true;
            hide();
        } else if (event->type() == QEvent::Show && d->waitsForSite) {
            d->waitsForSite = false;
            // The node may have docked back or been closed while the site was hidden, so this is
            // checked again before showing.
            if (d->node && d->node->isFloating() && !d->node->isClosed())
                show();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DockFloatingWindow::resizeEvent(QResizeEvent *)
{
    placeNode();
    // The operator's resizing is the node's new floating size.
    if (d->node && d->node->isFloating())
        d->node->setOriginalSize(width(), height());
}

void DockFloatingWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window closes the node in it: hidden, kept, still floating.
    if (d->node && d->node->isFloating() && !d->node->isClosed())
        d->node->close();
    event->accept();
}

void DockFloatingWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // What the node in the window leaves unhandled comes from a hosted view.
    QWidget *part = childAt(event->pos());
    // Climbs to the direct child of the window, so a click deep inside the node counts as the
    // node.
    while (part && part->parentWidget() != this)
        part = part->parentWidget();
    DockSite *site = d->node ? d->node->dockSite() : nullptr;
    // Only the caption bar or the window's own frame (no child under the pointer) opens the menu;
    // anything else is left unhandled.
    if ((part && part != d->captionBar) || !site) {
        event->ignore();
        return;
    }
    event->accept();
    const QPoint at = event->globalPos();
    guarded([site, at] { site->popupPanelMenu(at); });
}

void DockFloatingWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace pb
