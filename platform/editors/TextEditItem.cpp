/*
 * Supplies the editor that TextEditItem creates: a frameless QLineEdit that fills an InplaceEditor
 * with no margins and takes the focus for it. Typing reports editValueChanged, and Return reports
 * editingFinished. Setting the value from outside reports nothing and selects the whole text.
 */
#include "editors/TextEditItem.h"

#include <QHBoxLayout>
#include <QLineEdit>

namespace pb {

namespace {

class TextInplaceEditor final : public InplaceEditor {
    Q_OBJECT
public:
    explicit TextInplaceEditor(QWidget *parent)
        : InplaceEditor(parent)
        , m_lineEdit(new QLineEdit(this))
    {
        m_lineEdit->setFrame(false);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_lineEdit);
        // Focus given to the editor passes straight to the line edit, so typing reaches the text
        // without a click.
        setFocusProxy(m_lineEdit);
        // textEdited, not textChanged: setting the value is no change by the user.
        connect(m_lineEdit, &QLineEdit::textEdited, this, &InplaceEditor::editValueChanged);
        connect(m_lineEdit, &QLineEdit::returnPressed, this, &InplaceEditor::editingFinished);
    }

    QString editValue() const override { return m_lineEdit->text(); }

    // Selects the whole text, so that typing replaces it.
    void setEditValue(const QString &value) override
    {
        m_lineEdit->setText(value);
        m_lineEdit->selectAll();
    }

private:
    QLineEdit *m_lineEdit;
};

} // namespace

TextEditItem::TextEditItem(QObject *parent, const QString &name)
    : EditRepositoryItem(parent, name)
{
}

InplaceEditor *TextEditItem::createEditor(QWidget *parent) const
{
    return new TextInplaceEditor(parent);
}

} // namespace pb

#include "TextEditItem.moc"
