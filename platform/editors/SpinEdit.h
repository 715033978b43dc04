#pragma once
// The spin editor: whole numbers of any size, step 1, no bounds of its own, the
// value kept as text ("150"). The whole text is checked, never keystroke by
// keystroke: a typed text that is no whole number is not turned into one (as
// "1.5" into 15); it stays as typed, shown as invalid, and is not the value.

#include "editors/EditRepository.h"

#include <QStringView>

class QAbstractSpinBox;
class QLineEdit;

namespace pb {

class SpinEdit final : public InplaceEditor {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // The text as it stands; a value to write only while hasAcceptableValue().
    QString editValue() const override;
    // Shows value as it is, even one that is no number or does not fit 64 bits.
    void setEditValue(const QString &value) override;
    // A whole number, or the value set, untouched.
    bool hasAcceptableValue() const override;
    QAbstractSpinBox *spinBox() const;

    // An optional minus sign and the digits 0-9, nothing else (no spaces, no
    // plus sign, no separators), of any length.
    static bool isWholeNumber(QStringView text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void textChanged(const QString &text);

    QAbstractSpinBox *m_spin = nullptr;
    QLineEdit *m_text = nullptr; // the spin box's own text box
    QString m_set;               // the value set from outside, acceptable as it stands
    QString m_lastValue;         // the last acceptable text, to report each change once
    bool m_setting = false;
};

class SpinEditItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    using EditRepositoryItem::EditRepositoryItem;
    InplaceEditor *createEditor(QWidget *parent) const override;
};

} // namespace pb
