// Brimsel's network value list under the dark skin: the skin takes it as a
// grid, so its value cells show the skin's edit colour, its title row and
// key column the skin's global colour, and the editor opened over a value is
// dark too; no cell stays the system's white. Without the skin its own
// colours come back.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include "framework/Edit.h"
#include "framework/ValueListEditor.h"
#include "skin/behaviour/qSkinManager.h"

namespace brimsel_test {
namespace {

TEST_F(BrimselTest, NetworkValueListFollowsTheDarkSkin)
{
    TqSkinManager* manager = Main->qSkinManager1;
    manager->SetSkinName("Basalt");
    gui::Settle();
    ASSERT_EQ("Basalt", gui::Utf8(manager->SkinName()));
    const int edit = manager->FindSectionIndex("EDIT");
    ASSERT_GE(edit, 0);
    const COLORREF valueColour = ColorToRGB(manager->Skin().Sections[static_cast<std::size_t>(edit)].Color);
    const COLORREF fixedColour = ColorToRGB(manager->GetGlobalColor());
    ASSERT_NE(valueColour, RGB(255, 255, 255));
    ASSERT_NE(fixedColour, RGB(255, 255, 255));

    TValueListEditor* list = Main->ValueListEditor1;
    ASSERT_TRUE(list->HandleAllocated() && IsWindowVisible(list->Handle()));
    list->SetValues("IP", "127.0.0.1");
    list->SetValues("工作端口", "5000");
    InvalidateRect(list->Handle(), nullptr, TRUE);
    gui::Settle();
    auto shown = gui::Capture(list->Handle());
    const int rowHeight = list->DefaultRowHeight;
    // Every cell: its background colour fills most of it (the rest is its
    // text and its grid lines), and none of it is white.
    for (int row = 0; row < list->RowCount() && (row + 1) * rowHeight <= shown->Height(); ++row)
        for (int col = 0; col < 2; ++col) {
            const bool fixed = row == 0 || col == 0;
            SCOPED_TRACE(testing::Message() << "row " << row << ", " << (col == 0 ? "key" : "value") << " column");
            const int left = col == 0 ? 0 : list->ColWidths(0);
            const TRect cell = Bounds(left, row * rowHeight, list->ColWidths(col), rowHeight);
            const int area = (cell.right - cell.left) * (cell.bottom - cell.top);
            EXPECT_LT(gui::CountPixelsNot(shown.get(), cell, fixed ? fixedColour : valueColour), area / 2)
                << "the cell is not in the skin's " << (fixed ? "global" : "edit") << " colour";
            EXPECT_EQ(0, gui::CountPixelsOf(shown.get(), cell, RGB(255, 255, 255))) << "white pixels in the cell";
        }

    // The editor over a value (an empty one: selected text and the caret
    // are drawn in other colours) shows the same edit colour.
    list->SetValues("设备名", "");
    list->EditValue(1);
    gui::Settle();
    TEdit* editor = list->InplaceEditor();
    ASSERT_NE(editor, nullptr);
    auto editorShown = gui::Capture(editor->Handle());
    const TRect whole{0, 0, editorShown->Width(), editorShown->Height()};
    const int area = editorShown->Width() * editorShown->Height();
    EXPECT_LT(gui::CountPixelsNot(editorShown.get(), whole, valueColour), area / 4)
        << "the editor is not in the skin's edit colour";
    list->CancelEdit();

    // Without the skin the table has its own colours back.
    manager->SetActive(false);
    gui::Settle();
    EXPECT_EQ(clWindow, list->Color());
    EXPECT_EQ(clBtnFace, list->FixedColor());
}

} // namespace
} // namespace brimsel_test
