#include "editors/SpinEdit.h"

#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace pb {

namespace {

// A spin box over the text itself. QSpinBox would hold a 32-bit int and drop
// every keystroke that makes its text invalid, so that "1.5" became 15 and
// "2147483648" 214748364; here every keystroke stays and stepping works on
// the whole text, within 64 bits, without wrapping.
class WholeNumberBox final : public QAbstractSpinBox {
public:
    explicit WholeNumberBox(QWidget *parent)
        : QAbstractSpinBox(parent)
    {
        // No value of the base class's own to keep in step with the text.
        setKeyboardTracking(false);
    }

    QLineEdit *edit() const { return lineEdit(); }

    QValidator::State validate(QString &input, int &) const override
    {
        // Never Invalid: a rejected keystroke would join the rest up into
        // another number.
        return SpinEdit::isWholeNumber(input) ? QValidator::Acceptable : QValidator::Intermediate;
    }

    void fixup(QString &) const override
    {
        // The text stays as typed.
    }

    StepEnabled stepEnabled() const override
    {
        const std::optional<qint64> number = current();
        if (!number || isReadOnly())
            return StepNone;
        StepEnabled enabled = StepNone;
        if (*number < std::numeric_limits<qint64>::max())
            enabled |= StepUpEnabled;
        if (*number > std::numeric_limits<qint64>::min())
            enabled |= StepDownEnabled;
        return enabled;
    }

    void stepBy(int steps) override
    {
        const std::optional<qint64> number = current();
        if (!number)
            return;
        // At the ends of 64 bits stepping stops; it never wraps.
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        qint64 next = 0;
        if (steps > 0)
            next = *number > max - steps ? max : *number + steps;
        else
            next = *number < min - steps ? min : *number + steps;
        lineEdit()->setText(QString::number(next));
    }

private:
    // The text as a number, when it is a whole number within 64 bits.
    std::optional<qint64> current() const
    {
        const QString text = lineEdit()->text();
        if (!SpinEdit::isWholeNumber(text))
            return std::nullopt;
        bool ok = false;
        const qint64 number = text.toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
};

} // namespace

SpinEdit::SpinEdit(QWidget *parent)
    : InplaceEditor(parent)
{
    auto *box = new WholeNumberBox(this);
    m_spin = box;
    m_text = box->edit();
    m_spin->setFrame(false);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spin);
    setFocusProxy(m_spin);
    connect(m_text, &QLineEdit::textChanged, this, &SpinEdit::textChanged);
}

QString SpinEdit::editValue() const
{
    return m_text->text();
}

void SpinEdit::setEditValue(const QString &value)
{
    m_set = value;
    m_lastValue = value;
    m_setting = true;
    m_text->setText(value);
    m_setting = false;
    textChanged(value);
}

bool SpinEdit::hasAcceptableValue() const
{
    const QString text = m_text->text();
    return text == m_set || isWholeNumber(text);
}

QAbstractSpinBox *SpinEdit::spinBox() const
{
    return m_spin;
}

bool SpinEdit::isWholeNumber(QStringView text)
{
    if (text.startsWith(u'-'))
        text = text.mid(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void SpinEdit::textChanged(const QString &text)
{
    const bool acceptable = hasAcceptableValue();
    // Shown as invalid until corrected: red text and a tip saying why. An
    // empty palette makes the box follow its parent's again.
    QPalette look;
    if (!acceptable) {
        look = palette();
        look.setColor(QPalette::Text, QColor(Qt::red));
    }
    m_spin->setPalette(look);
    m_spin->setToolTip(acceptable ? QString() : u"Not a whole number"_s);
    if (m_setting || !acceptable || text == m_lastValue)
        return;
    m_lastValue = text;
    Q_EMIT editValueChanged();
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    // The spin box lets Enter pass on to us. A text that is no whole number
    // keeps the editor open until it is corrected or abandoned.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (hasAcceptableValue())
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
