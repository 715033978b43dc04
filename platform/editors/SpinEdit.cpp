#include "editors/SpinEdit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include <limits>

namespace pb {

SpinEdit::SpinEdit(QWidget *parent)
    : InplaceEditor(parent), m_spin(new QSpinBox(this))
{
    m_spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    m_spin->setSingleStep(1);
    m_spin->setFrame(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spin);
    setFocusProxy(m_spin);
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
        const QString text = QString::number(value);
        if (text == m_value)
            return;
        m_value = text;
        Q_EMIT editValueChanged();
    });
}

QString SpinEdit::editValue() const
{
    return m_value;
}

void SpinEdit::setEditValue(const QString &value)
{
    m_value = value;
    bool isNumber = false;
    const int number = value.trimmed().toInt(&isNumber);
    const QSignalBlocker blocker(m_spin);
    m_spin->setValue(isNumber ? number : 0);
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    // The spin box lets Enter pass on to us.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT editingFinished();
        return;
    }
    InplaceEditor::keyPressEvent(event);
}

InplaceEditor *SpinEditItem::createEditor(QWidget *parent) const
{
    return new SpinEdit(parent);
}

} // namespace pb
