#include "app/uTestEditorColumn.h"

#include "platform/kernel/LayoutControl.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// Editors start 78 px from the left, the first row 10 px from the top, rows 27 px apart.
const pb::LayoutOffsets kOffsets{0, 3, 0, 10, 7};
// The designed caption column; it grows when a caption needs more in the font in use.
constexpr int kCaptionWidth = 68;
constexpr int kEditorHeight = 21;
} // namespace

void buildTestEditorColumn(pb::LayoutControl *control, const TestEditorRow *rows, int count)
{
    auto *lookAndFeel = new pb::LayoutLookAndFeel(control, u"dxLayoutStandardLookAndFeel"_s, kOffsets);
    control->setLookAndFeel(lookAndFeel);
    pb::LayoutGroup *root = control->root();
    root->setHidden(true);
    root->setAlignHorz(pb::LayoutAlign::Natural);
    root->setAlignVert(pb::LayoutAlign::Natural);
    QWidget *previous = nullptr;
    for (int i = 0; i < count; ++i) {
        const TestEditorRow &row = rows[i];
        auto *editor = new QLineEdit(QString::fromUtf16(row.text), control);
        editor->setObjectName(QString::fromUtf16(row.editor));
        editor->resize(row.width, kEditorHeight);
        auto *item = new pb::LayoutItem(root, QString::fromUtf16(row.item), editor, editor->objectName());
        item->setCaptionWidth(kCaptionWidth);
        if (previous)
            QWidget::setTabOrder(previous, editor);
        previous = editor;
    }
    control->relayout();
}
