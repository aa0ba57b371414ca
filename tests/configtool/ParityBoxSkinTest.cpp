// Brimsel's skinned parity box of the download link (CheckBox8) under each
// skin the program carries, on the main window skinned by the program's own
// form provider: a click and the space key change its state, its caption
// names the parity it now uses, a get sends with that parity, and the state
// goes through the settings file and back. Pictures of the download group
// go to the build tree's screenshots folder. Under the skin the program
// starts with, the box fades when the mouse comes and presses.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "configtool/UIniFile.h"
#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/WindowHooks.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/toolcontrols/qCheckBox.h"
#include "tests/graphics/PaintProbe.h"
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

std::unique_ptr<TBitmap> CopyOf(TBitmap* B)
{
    auto copy = std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit);
    copy->Assign(B);
    copy->SetPixelFormat(TPixelFormat::pf24bit);
    return copy;
}

// Whether two pictures of one size differ by at most Slack in any channel.
bool NearPixels(TBitmap& A, TBitmap& B, int Slack)
{
    if (A.Width() != B.Width() || A.Height() != B.Height())
        return false;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x) {
            const TColor a = paint_probe::PixelAt(A, x, y);
            const TColor b = paint_probe::PixelAt(B, x, y);
            for (int shift = 0; shift <= 16; shift += 8)
                if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > Slack)
                    return false;
        }
    return true;
}

// The box as the screen shows it, 24 bits a pixel.
std::unique_ptr<TBitmap> OnScreen(TControl* Control) { return CopyOf(gui::CaptureControl(Control).get()); }

// The fade frames the box hands out, each with its step and what the screen
// showed of the box just before it came.
struct TFadeRecorder {
    explicit TFadeRecorder(TqCheckBox* Box)
    {
        Hook = HookWindowProc(Box, [this, Box](TMessage& M, const TCallPrevious& Previous) {
            if (M.Msg == SM_ZORVIKCMD && SkinSubCommand(M.WParam) == scmFadeFrame && Box->Fade().Timer() != nullptr)
                Frames.push_back({CopyOf(reinterpret_cast<TBitmap*>(M.LParam)), Box->Fade().Timer()->CurrentStep,
                                  Box->Fade().Timer()->StepCount, OnScreen(Box)});
            Previous(M);
        });
    }
    struct TFrame {
        std::unique_ptr<TBitmap> Bmp;
        int Step;
        int Steps;
        std::unique_ptr<TBitmap> ScreenBefore;
    };
    std::vector<TFrame> Frames;
    TWindowHook Hook;
};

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

TEST_F(ParityBoxSkin, FadesOnHoverAndPressUnderTheSkinTheProgramStartsWith)
{
    TqSkinManager* manager = Main->qSkinManager1;
    TqCheckBox* box = Main->CheckBox8;
    ASSERT_EQ("Heather", manager->SkinName());
    ASSERT_TRUE(box->SkinData()->IsSkinned());
    ASSERT_TRUE(manager->IsValidSkinIndex(box->SkinData()->SkinIndex));
    const TqGeneralData& section = manager->Skin().Sections[static_cast<std::size_t>(box->SkinData()->SkinIndex)];
    ASSERT_TRUE(section.FadingEnabled);
    const int steps = section.FadingIterations;
    ASSERT_GE(steps, 4) << "a press fades in half the steps";
    SetForegroundWindow(Main->Handle());
    // The mouse starts above the box, outside it.
    const TPoint out = box->ClientToScreen(Point(box->Width() / 2, -12));
    gui::MoveMouseTo(POINT{out.x, out.y});
    ASSERT_TRUE(gui::PumpUntil([&] { return !box->SkinData()->MouseAbove && box->Fade().Timer() == nullptr; }, 10000));
    gui::Settle();
    const TPoint in = box->ClientToScreen(Point(box->Width() / 2, box->Height() / 2));

    TFadeRecorder recorder(box);
    struct {
        const char* Event;
        std::function<bool()> Do;   // real input; true when the box took it
        int Steps;
    } const events[] = {
        {"hover",
         [&] {
             gui::MoveMouseTo(POINT{in.x, in.y});
             return gui::PumpUntil([&] { return box->SkinData()->MouseAbove; }, 10000);
         },
         steps},
        {"press",
         [&] {
             gui::LeftButton(true);
             return gui::PumpUntil([&] { return box->Pressed(); }, 10000);
         },
         steps / 2},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.Event);
        auto before = CopyOf(box->SkinData()->CacheBmp.get());
        ASSERT_TRUE(paint_probe::SamePixels(*OnScreen(box), *before)) << "the screen shows the box's picture";
        recorder.Frames.clear();
        ASSERT_TRUE(e.Do());
        ASSERT_TRUE(gui::PumpUntil([&] { return box->Fade().Timer() == nullptr; }, 10000)) << "the fade ends";
        gui::Settle();
        auto after = CopyOf(box->SkinData()->CacheBmp.get());
        EXPECT_FALSE(paint_probe::SamePixels(*before, *after)) << "the look changed";
        // The picture the box draws for where it is now.
        box->SkinData()->BGChanged = true;
        box->Repaint();
        EXPECT_TRUE(paint_probe::SamePixels(*after, *box->SkinData()->CacheBmp)) << "the fade ends on the new look";
        EXPECT_TRUE(paint_probe::SamePixels(*after, *OnScreen(box))) << "and shows it";

        ASSERT_EQ(static_cast<std::size_t>(e.Steps), recorder.Frames.size());
        for (std::size_t k = 0; k < recorder.Frames.size(); ++k) {
            const auto& f = recorder.Frames[k];
            EXPECT_EQ(static_cast<int>(k + 1), f.Step) << "frame " << k + 1;
            EXPECT_EQ(e.Steps, f.Steps) << "frame " << k + 1;
            auto expected = CopyOf(before.get());
            BlendBitmapStep(expected.get(), after.get(), FadeLevel(f.Step, e.Steps));
            EXPECT_TRUE(paint_probe::SamePixels(*expected, *f.Bmp)) << "frame " << k + 1 << " between the two looks";
            // Each frame stays on the screen until the next comes. (Before
            // the first, the native button may already have marked the focus
            // that a press takes; the first frame covers it.)
            if (k > 0) {
                EXPECT_TRUE(paint_probe::SamePixels(*recorder.Frames[k - 1].Bmp, *f.ScreenBefore))
                    << "frame " << k << " on the screen";
                EXPECT_FALSE(paint_probe::SamePixels(*recorder.Frames[k - 1].Bmp, *f.Bmp)) << "frame " << k + 1;
            }
        }
        ASSERT_FALSE(recorder.Frames.empty());
        EXPECT_TRUE(NearPixels(*recorder.Frames.back().Bmp, *after, 1)) << "the last frame is the new look";
    }
    gui::LeftButton(false);
    ASSERT_TRUE(gui::PumpUntil([&] { return !box->Pressed() && box->Fade().Timer() == nullptr; }, 10000));
    Shows(Cycle[0], "Heather", "clicked");
    gui::MoveMouseTo(POINT{out.x, out.y});
    ASSERT_TRUE(gui::PumpUntil([&] { return !box->SkinData()->MouseAbove && box->Fade().Timer() == nullptr; }, 10000));
    EXPECT_TRUE(TakeBoxes().empty());
}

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
