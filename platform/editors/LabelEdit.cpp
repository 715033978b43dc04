/*
 * A read-only in-place editor: a plain-text label with two-pixel side margins whose value is
 * whatever text it was last given; it emits no signals.
 */
#include "editors/LabelEdit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pb {

LabelEdit::LabelEdit(QWidget *parent)
    : InplaceEditor(parent)
    , m_label(new QLabel(this))
{
    // The value is shown as given, never read as rich text.
    m_label->setTextFormat(Qt::PlainText);
    // The operator can select and copy the text but cannot change it.
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(m_label);
}

QString LabelEdit::editValue() const
{
    return m_label->text();
}

void LabelEdit::setEditValue(const QString &value)
{
    m_label->setText(value);
}

InplaceEditor *LabelItem::createEditor(QWidget *parent) const
{
    return new LabelEdit(parent);
}

} // namespace pb
