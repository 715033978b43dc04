#include "forms/common/uCommonHqFutureForm.h"

TfrmCommonHqFuture::TfrmCommonHqFuture(QWidget *owner)
    : TfrmCommonHq(owner)
{
    setObjectName(QStringLiteral("frmCommonHqFuture"));
    setCaption(QStringLiteral("frmCommonHqFuture"));
    // This definition stores the placeholder records again; they replace the
    // base's, so the table still opens with two.
    storePlaceholderQuotes();
}
