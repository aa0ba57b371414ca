// Brimsel's skinned parity box of the download link (CheckBox8) under each
// skin the program carries, on the main window skinned by the program's own
// form provider: a click and the space key change its state, its caption
// names the parity it now uses, a get sends with that parity, and the state
// goes through the settings file and back. Pictures of the download group
// go to the build tree's screenshots folder.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include "configtool/UIniFile.h"
#include "framework/Application.h"
#include "framework/Codepage.h"
#include "skin/engine/qSkinManager.h"
#include "skin/toolcontrols/qCheckBox.h"
#include "tests/support/RealInput.h"

namespace brimsel_test {
namespace {

struct TParity {
    TCheckBoxState State;
    const char* Caption;
    const char* Line;   // the serial line's data bits, parity and stop bits
};
// The order a click goes through.
const TParity Cycle[] = {{cbChecked, "偶校验", "8E1"}, {cbGrayed, "奇校验", "8O1"}, {cbUnchecked, "无校验", "8N1"}};

class ParityBoxSkin : public BrimselTest {
protected:
    void ClickBox()
    {
        TqCheckBox* box = Main->CheckBox8;
        // In from outside, as a hand does: a box enabled again under a
        // mouse that has not moved does not know it is hovered.
        const TPoint out = box->ClientToScreen(Point(box->Width() / 2, -12));
        gui::MoveMouseTo(POINT{out.x, out.y});
        ASSERT_TRUE(gui::PumpUntil([&] { return !box->SkinData()->MouseAbove; }, 10000));
        const TPoint p = box->ClientToScreen(Point(box->Width() / 2, box->Height() / 2));
        gui::MoveMouseTo(POINT{p.x, p.y});
        ASSERT_TRUE(gui::PumpUntil([&] { return box->SkinData()->MouseAbove; }, 10000));
        gui::LeftButton(true);
        ASSERT_TRUE(gui::PumpUntil([&] { return box->Pressed(); }, 10000));
        gui::LeftButton(false);
        ASSERT_TRUE(gui::PumpUntil([&] { return !box->Pressed(); }, 10000));
    }
    void PressSpace()
    {
        TqCheckBox* box = Main->CheckBox8;
        gui::KeyInput(VK_SPACE, true);
        ASSERT_TRUE(gui::PumpUntil([&] { return box->Pressed(); }, 10000));
        gui::KeyInput(VK_SPACE, false);
        ASSERT_TRUE(gui::PumpUntil([&] { return !box->Pressed(); }, 10000));
    }
    void Shows(const TParity& P, const char* Name, const char* How)
    {
        TqCheckBox* box = Main->CheckBox8;
        EXPECT_EQ(P.State, box->State()) << Name << " " << How;
        EXPECT_EQ(gui::Utf8(P.Caption), gui::Utf8(box->Caption())) << Name << " " << How;
    }
};

TEST_F(ParityBoxSkin, CaptionFollowsTheParityAndTheStateGoesThroughTheSettingsUnderEverySkin)
{
    TqSkinManager* manager = Main->qSkinManager1;
    TqCheckBox* box = Main->CheckBox8;
    const String folder = ScreenshotFolder();
    const String settings = folder + "parity-box.ini";
    for (const char* name : {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"}) {
        manager->SetSkinName(name);
        gui::Settle();
        ASSERT_TRUE(box->SkinData()->IsSkinned()) << name;
        // Sized to its glyph and caption, it stays clear of the probe button.
        EXPECT_LE(box->Left() + box->Width(), Main->Button11->Left()) << name << ": " << box->Width();
        SetForegroundWindow(Main->Handle());
        Shows(Cycle[2], name, "at the start");

        for (const TParity& p : Cycle) {
            ClickBox();
            Shows(p, name, "clicked");
        }
        box->SetFocus();
        ASSERT_TRUE(gui::PumpUntil([&] { return box->Focused(); }, 10000));
        for (const TParity& p : Cycle) {
            PressSpace();
            Shows(p, name, "by the space key");
        }

        // The get opens the line with the parity shown.
        ClickBox();
        ClickBox();
        Shows(Cycle[1], name, "before the get");
        ClearLog();
        gui::Click(Main->Button6);
        TakeBoxes();
        const std::vector<std::string> lines = WaitFrames(1);
        ASSERT_FALSE(lines.empty()) << name;
        EXPECT_NE(std::string::npos, FrameLines().front().find(Cycle[1].Line)) << name << ": " << FrameLines().front();

        // Saved with the state the user chose, read back after another click.
        for (const TParity& p : Cycle) {
            for (int i = 0; i < 3 && box->State() != p.State; ++i)
                ClickBox();
            ASSERT_EQ(p.State, box->State()) << name;
            SaveIniFile(settings);
            ClickBox();
            LoadIniFile(settings);
            Shows(p, name, "read back");
        }

        gui::Settle();
        gui::SaveScreenshot(Main->GroupBox4->Handle(), StrToUtf8(folder + "brimsel-download-" + name + ".png"));
        EXPECT_TRUE(TakeBoxes().empty()) << name;
    }
    RemovePath(settings);
}

} // namespace
} // namespace brimsel_test
