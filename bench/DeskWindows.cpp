/*
 * Drives pbdesk's windows through their own widgets. Dialogs go to a sink that drops them, ribbon
 * buttons are found by their text, and every window is opened by clicking.
 */
#include "DeskWindows.h"

#include "Painted.h"
#include "app/uMainForm.h"
#include "app/uPbForm.h"
#include "platform/docking/DockSite.h"
#include "platform/docking/TabContainerDockSite.h"
#include "platform/kernel/Guard.h"
#include "platform/ribbon/Ribbon.h"

#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace bench {

void silenceDialogs()
{
    pb::setDialogSink([](pb::DialogKind, const QString &) {});
}

QAbstractButton *ribbonButton(const QString &caption)
{
    const auto buttons = frmPb->rbMain->findChildren<QToolButton *>();
    for (QToolButton *button : buttons)
        if (button->text() == caption)
            return button;
    // Aborts the benchmark rather than return no button.
    qFatal("bench: no ribbon button %s", qPrintable(caption));
}

pb::TabContainerDockSite *pbPages()
{
    return frmPb->dsMain->findChild<pb::TabContainerDockSite *>(u"tdsMain"_s);
}

void openEveryWindow()
{
    for (QPushButton *button : {frmMain->btnTestCreateForm, frmMain->btnTestCreateFrame, frmMain->btnTest,
                                frmMain->btnLogin, frmMain->btnPb}) {
        button->click();
        settle();
    }
    // The ribbon's buttons are looked up only after every launcher button has been pressed, with
    // settle run after each click.
    for (const QString &caption : {u"FutureSingleTrade"_s, u"FutureMultiTrade"_s}) {
        ribbonButton(caption)->click();
        settle();
    }
}

} // namespace bench
