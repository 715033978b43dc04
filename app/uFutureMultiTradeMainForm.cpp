/*
 * Builds the multi-trade workspace form. A table of member pointers, names and geometries drives
 * one loop that creates each line edit, names it, places it and stores it in its member; the two
 * edits are then linked in tab order.
 */
#include "app/uFutureMultiTradeMainForm.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

QPointer<TfrmFutureMultiTradeMain> frmFutureMultiTradeMain;

namespace {
struct EditDef {
    // The loop assigns through this pointer to member, so a new edit needs both a member in the
    // class and an entry in kEdits.
    QLineEdit *TfrmFutureMultiTradeMain::*member;
    const char16_t *name;
    QRect geometry;
};
const EditDef kEdits[] = {
    {&TfrmFutureMultiTradeMain::Edit1, u"Edit1", QRect(128, 64, 121, 21)},
    {&TfrmFutureMultiTradeMain::cxTextEdit1, u"cxTextEdit1", QRect(128, 88, 121, 21)},
};
} // namespace

TfrmFutureMultiTradeMain::TfrmFutureMultiTradeMain(QWidget *owner)
    : pb::Form(owner)
{
    setObjectName(u"frmFutureMultiTradeMain"_s);
    setCaption(u"frmFutureMultiTradeMain"_s);
    setClientSize(635, 299);
    setFont(QFont(u"Tahoma"_s, 8));
    for (const EditDef &def : kEdits) {
        auto *edit = new QLineEdit(QString::fromUtf16(def.name), this);
        edit->setObjectName(QString::fromUtf16(def.name));
        edit->setGeometry(def.geometry);
        this->*def.member = edit;
    }
    // Runs after the loop, which is the only place both members are set.
    setTabOrder(Edit1, cxTextEdit1);
}
