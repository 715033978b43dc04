#pragma once
// The column of captioned text editors shared by the test form and the test frame.

#include <QString>

namespace pb {
class LayoutControl;
}

struct TestEditorRow {
    const char16_t *item;
    const char16_t *editor;
    const char16_t *text;
    int width;
};

// Fills control's hidden root group with one captioned editor per row, top to
// bottom, in tab order; each caption is its editor's name.
void buildTestEditorColumn(pb::LayoutControl *control, const TestEditorRow *rows, int count);
