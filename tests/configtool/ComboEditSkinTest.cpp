// The edit of Brimsel's editable combo boxes under the dark skin: it shows
// the box's colour, which the skin gives the box (its section's colour), not
// the system's white, enabled, disabled and read-only alike; its text reads
// on it, a disabled box's in a fainter colour (the system's grey text, which
// a disabled edit always writes in) at 3:1 or better.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/ComboBox.h"
#include "framework/Codepage.h"
#include "skin/engine/qSkinManager.h"
#include "tests/support/Contrast.h"

namespace brimsel_test {
namespace {

struct TEditCase {
    const char* Name;
    std::function<void(TCustomComboBox*)> Make;   // puts the box in the case's state
    std::function<void(TCustomComboBox*)> Undo;
    bool Faded;                                    // the text drawn fainter than the font colour
};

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
    const auto readOnly = [](TCustomComboBox* Box, bool On) {
        SendMessageW(Box->EditHandle(), EM_SETREADONLY, On ? TRUE : FALSE, 0);
    };
    const TEditCase cases[] = {
        {"enabled", [](TCustomComboBox*) {}, [](TCustomComboBox*) {}, false},
        {"disabled", [](TCustomComboBox* Box) { Box->SetEnabled(false); },
         [](TCustomComboBox* Box) { Box->SetEnabled(true); }, true},
        {"read-only edit", [&](TCustomComboBox* Box) { readOnly(Box, true); },
         [&](TCustomComboBox* Box) { readOnly(Box, false); }, false},
    };
    int seen = 0;
    for (const TEditCase& c : cases) {
        bool pictured = false;
        for (int i = 0; i < Main->ComponentCount(); ++i) {
            auto* box = dynamic_cast<TCustomComboBox*>(Main->Components(i));
            if (box == nullptr || box->Style() != csDropDown || !box->HandleAllocated() ||
                !IsWindowVisible(box->Handle()) || box->EditHandle() == nullptr)
                continue;
            ++seen;
            SCOPED_TRACE(std::string(c.Name) + " " + gui::Utf8(box->Name()));
            const bool wasEnabled = box->Enabled();
            c.Make(box);
            InvalidateRect(box->EditHandle(), nullptr, TRUE);
            gui::Settle();
            auto shown = gui::Capture(box->EditHandle());
            if (!pictured) {
                gui::SaveScreenshot(Main, Application->ExePath() + "brimsel-combo-" + c.Name + ".png");
                pictured = true;
            }
            c.Undo(box);
            box->SetEnabled(wasEnabled);
            int skin = 0, white = 0;
            COLORREF ink = skinColour;
            for (int y = 0; y < shown->Height(); ++y)
                for (int x = 0; x < shown->Width(); ++x) {
                    const COLORREF p = gui::PixelAt(shown.get(), x, y);
                    skin += p == skinColour;
                    white += p == RGB(255, 255, 255);
                    if (gui::ContrastRatio(p, skinColour) > gui::ContrastRatio(ink, skinColour))
                        ink = p;
                }
            EXPECT_GT(skin, shown->Width() * shown->Height() / 3) << "the edit is not in the skin's colour";
            EXPECT_EQ(0, white) << "white pixels in the edit";
            if (box->Text().empty())
                continue;
            // The text's ink, the pixel farthest from the edit's colour.
            const COLORREF font = ColorToRGB(box->Font()->Color());
            const double read = gui::ContrastRatio(ink, skinColour);
            EXPECT_GE(read, c.Faded ? 3.0 : 4.5) << std::hex << ink;
            if (c.Faded) {
                EXPECT_LT(read, gui::ContrastRatio(font, skinColour)) << "not faded: " << std::hex << ink;
            }
        }
    }
    EXPECT_GT(seen, 0) << "no editable combo box shown";
}

} // namespace
} // namespace brimsel_test
