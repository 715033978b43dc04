#include "forms/common/uCommonHqFutureForm.h"

using namespace Qt::StringLiterals;

TfrmCommonHqFuture::TfrmCommonHqFuture(QWidget *owner)
    : TfrmCommonHq(owner)
{
    setObjectName(u"frmCommonHqFuture"_s);
    setCaption(u"frmCommonHqFuture"_s);
    // This definition stores the placeholder records again; they replace the
    // base's, so the table still opens with two.
    storePlaceholderQuotes();
}
