// The edit of Brimsel's editable combo boxes under the dark skin: it shows
// the box's colour, which the skin gives the box (its section's colour), not
// the system's white.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <string>

#include "framework/ComboBox.h"
#include "framework/Codepage.h"
#include "skin/engine/qSkinManager.h"

namespace brimsel_test {
namespace {

TEST_F(BrimselTest, EditableComboBoxesShowTheSkinsColourInTheirEdit)
{
    TqSkinManager* manager = Main->qSkinManager1;
    manager->SetSkinName("Basalt");
    gui::Settle();
    ASSERT_EQ("Basalt", gui::Utf8(manager->SkinName()));
    const int section = manager->FindSectionIndex("COMBOBOX");
    ASSERT_GE(section, 0);
    const COLORREF skinColour = ColorToRGB(manager->Skin().Sections[static_cast<std::size_t>(section)].Color);
    ASSERT_NE(skinColour, RGB(255, 255, 255));
    int seen = 0;
    for (int i = 0; i < Main->ComponentCount(); ++i) {
        auto* box = dynamic_cast<TCustomComboBox*>(Main->Components(i));
        if (box == nullptr || box->Style() != csDropDown || !box->HandleAllocated() ||
            !IsWindowVisible(box->Handle()) || box->EditHandle() == nullptr)
            continue;
        ++seen;
        SCOPED_TRACE(gui::Utf8(box->Name()));
        InvalidateRect(box->EditHandle(), nullptr, TRUE);
        gui::Settle();
        auto shown = gui::Capture(box->EditHandle());
        int skin = 0, white = 0;
        for (int y = 0; y < shown->Height(); ++y)
            for (int x = 0; x < shown->Width(); ++x) {
                const COLORREF p = gui::PixelAt(shown.get(), x, y);
                skin += p == skinColour;
                white += p == RGB(255, 255, 255);
            }
        EXPECT_GT(skin, shown->Width() * shown->Height() / 3) << "the edit is not in the skin's colour";
        EXPECT_EQ(0, white) << "white pixels in the edit";
    }
    EXPECT_GT(seen, 0) << "no editable combo box shown";
}

} // namespace
} // namespace brimsel_test
