#pragma once
// The label: shows its column's text and never edits it.

#include "editors/EditRepository.h"

class QLabel;

namespace pb {

class LabelEdit final : public InplaceEditor {
    Q_OBJECT
public:
    explicit LabelEdit(QWidget *parent = nullptr);

    QString editValue() const override;
    void setEditValue(const QString &value) override;

private:
    QLabel *m_label;
};

class LabelItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    using EditRepositoryItem::EditRepositoryItem;
    InplaceEditor *createEditor(QWidget *parent) const override;
    bool isReadOnly() const override { return true; }
};

} // namespace pb
