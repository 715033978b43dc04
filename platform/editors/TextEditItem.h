#pragma once
// The plain text editor kind: what a grid cell without an editor of its own
// edits with. Its editor is a one-line text box: every keystroke that changes
// the text is a change of the edit value, Enter asks to close it.

#include "editors/EditRepository.h"

namespace pb {

class TextEditItem final : public EditRepositoryItem {
    Q_OBJECT
public:
    explicit TextEditItem(QObject *parent, const QString &name = {});
    InplaceEditor *createEditor(QWidget *parent) const override;
};

} // namespace pb
