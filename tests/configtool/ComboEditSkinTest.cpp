// The edits of Brimsel's main window under the dark skin and a light one:
// the edit of an editable combo box shows the box's colour, which the skin
// gives the box (its section's colour), not the system's white, enabled,
// disabled and read-only alike; its text reads on it. Disabled, the text of
// such an edit and of the network set-up's own edits (disabled while the
// serial port is chosen) is drawn as the skin draws all disabled text: 40 %
// of the font colour over 60 % of the background, not in the system's grey.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <functional>
#include <string>

#include "framework/Application.h"
#include "framework/ComboBox.h"
#include "framework/Codepage.h"
#include "skin/behaviour/qSkinManager.h"
#include "tests/support/Contrast.h"
#include "tests/support/FadedText.h"

namespace brimsel_test {
namespace {

struct TEditCase {
    const char* Name;
    std::function<void(TCustomComboBox*)> Make;   // puts the box in the case's state
    std::function<void(TCustomComboBox*)> Undo;
    bool Disabled;
};

// Disabled text: where the enabled picture shows the font colour itself (a
// glyph covers the whole pixel), the disabled one shows the faded colour.
// Returns how many such pixels there are (none for a text whose glyphs
// cover no pixel wholly).
int ExpectFaded(TBitmap* Enabled, TBitmap* Disabled, COLORREF Font, COLORREF Background)
{
    const COLORREF want = gui::FadedColour(Font, Background);
    const gui::TSolidInk ink = gui::ReadSolidInk(Enabled, Disabled, Font, want, 3);
    EXPECT_EQ(0, ink.Wrong) << "of " << ink.Solid << " pixels, e.g. " << gui::RgbText(ink.FirstWrong) << " where "
                            << gui::RgbText(want) << " was wanted";
    return ink.Solid;
}

void CheckSkin(TFmKX40* Main, const char* Skin)
{
    SCOPED_TRACE(Skin);
    TqSkinManager* manager = Main->qSkinManager1;
    manager->SetSkinName(Skin);
    gui::Settle();
    ASSERT_EQ(Skin, gui::Utf8(manager->SkinName()));
    const int section = manager->FindSectionIndex("COMBOBOX");
    ASSERT_GE(section, 0);
    const COLORREF skinColour = ColorToRGB(manager->Skin().Sections[static_cast<std::size_t>(section)].Color);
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
    int seen = 0, solid = 0;
    for (const TEditCase& c : cases) {
        bool pictured = false;
        for (int i = 0; i < Main->ComponentCount(); ++i) {
            auto* box = dynamic_cast<TCustomComboBox*>(Main->Components(i));
            if (box == nullptr || box->Style() != csDropDown || !box->HandleAllocated() ||
                !IsWindowVisible(box->Handle()) || box->EditHandle() == nullptr)
                continue;
            ++seen;
            SCOPED_TRACE(std::string(c.Name) + " box " + std::to_string(i) + " " + gui::Utf8(box->Name()) + " \"" +
                         gui::Utf8(box->Text()) + "\"");
            const bool wasEnabled = box->Enabled();
            box->SetEnabled(true);
            std::unique_ptr<TBitmap> enabled;
            if (c.Disabled) {
                // Its picture enabled, to read the disabled one where the text is solid.
                InvalidateRect(box->EditHandle(), nullptr, TRUE);
                gui::Settle();
                enabled = gui::Capture(box->EditHandle());
            }
            c.Make(box);
            InvalidateRect(box->EditHandle(), nullptr, TRUE);
            gui::Settle();
            auto shown = gui::Capture(box->EditHandle());
            if (!pictured) {
                gui::SaveScreenshot(Main, Application->ExePath() + "brimsel-combo-" + c.Name + "-" + Skin + ".png");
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
            if (skinColour != RGB(255, 255, 255)) {
                EXPECT_EQ(0, white) << "white pixels in the edit";
            }
            if (box->Text().empty())
                continue;
            if (c.Disabled)
                solid += ExpectFaded(enabled.get(), shown.get(), ColorToRGB(box->Font()->Color()), skinColour);
            else
                EXPECT_GE(gui::ContrastRatio(ink, skinColour), 4.5) << std::hex << ink;
        }
    }
    EXPECT_GT(seen, 0) << "no editable combo box shown";
    EXPECT_GT(solid, 0) << "no disabled box's text read";

    // The network set-up's edits, disabled while the serial port is chosen.
    ASSERT_TRUE(Main->RadioButton1->Checked());
    solid = 0;
    for (TEdit* edit : {Main->EtServerHost, Main->EtServerPort}) {
        SCOPED_TRACE("edit \"" + gui::Utf8(edit->Text()) + "\"");
        ASSERT_FALSE(IsWindowEnabled(edit->Handle()));
        ASSERT_FALSE(edit->Text().empty());
        InvalidateRect(edit->Handle(), nullptr, TRUE);
        gui::Settle();
        auto disabled = gui::Capture(edit->Handle());
        edit->SetEnabled(true);
        gui::Settle();
        auto enabled = gui::Capture(edit->Handle());
        edit->SetEnabled(false);
        gui::Settle();
        solid += ExpectFaded(enabled.get(), disabled.get(), ColorToRGB(edit->Font()->Color()),
                             ColorToRGB(edit->Color()));
    }
    // The port's digits (the simulator's port, another at each run) may
    // cover no pixel wholly; the address's do.
    EXPECT_GT(solid, 0) << "no disabled edit's text read";
}

TEST_F(BrimselTest, EditableComboBoxesShowTheSkinsColourInTheirEditAndDisabledEditsTheSkinsDisabledText)
{
    for (const char* skin : {"Basalt", "Clearwater"})
        CheckSkin(Main, skin);
}

} // namespace
} // namespace brimsel_test
