#pragma once
// The spin editor: whole numbers, step 1, no bounds of its own, the value kept
// as text ("150").

#include "editors/EditRepository.h"

class QSpinBox;

namespace pb {

class SpinEdit final : public InplaceEditor {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget *parent = nullptr);

    QString editValue() const override;
    void setEditValue(const QString &value) override;
    QSpinBox *spinBox() const { return m_spin; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSpinBox *m_spin;
    QString m_value; // the held text; a text that is no number stays as it is until changed
};

class SpinEditItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    using EditRepositoryItem::EditRepositoryItem;
    InplaceEditor *createEditor(QWidget *parent) const override;
};

} // namespace pb
