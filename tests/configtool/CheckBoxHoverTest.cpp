// The hover of Brimsel's skinned check boxes (framework check boxes skinned
// through the form's control adapter) ends whenever the pointer is no longer
// over the box, whatever way it left: a jump to a blank part of the window,
// a jump off the window, the window losing the activation with the pointer
// still on the box, a slow move away. Through real input, in every skin the
// program carries.
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <memory>
#include <string>

#include "framework/Codepage.h"
#include "skin/behaviour/qSkinManager.h"
#include "tests/graphics/PaintProbe.h"
#include "tests/support/RealInput.h"

namespace brimsel_test {
namespace {

POINT ScreenPoint(TControl* C, int X, int Y)
{
    const TPoint p = C->ClientToScreen(Point(X, Y));
    return POINT{p.x, p.y};
}

// A point of the main window's client area that no control covers.
bool BlankSpot(TFmKX40* Main, POINT& Spot)
{
    RECT client{};
    GetClientRect(Main->Handle(), &client);
    for (int y = client.bottom - 4; y > 8; y -= 6)
        for (int x = client.right - 4; x > 8; x -= 6) {
            POINT p{x, y};
            ClientToScreen(Main->Handle(), &p);
            if (WindowFromPoint(p) == Main->Handle()) {
                Spot = p;
                return true;
            }
        }
    return false;
}

enum class TLeave { JumpToBlank, JumpOffWindow, Deactivate, SlowMove, DragAway };

struct TPath {
    TLeave Way;
    const char* What;
};

const TPath Paths[] = {
    {TLeave::JumpToBlank, "a jump to a blank spot of the window"},
    {TLeave::JumpOffWindow, "a jump off the window"},
    {TLeave::Deactivate, "the window deactivated, the pointer still on the box"},
    {TLeave::SlowMove, "a slow move to a blank spot"},
    {TLeave::DragAway, "pressed on the box, dragged to a blank spot with the capture, released there"},
};

TEST_F(BrimselTest, ACheckBoxHoverEndsHoweverThePointerLeaves)
{
    TqSkinManager* manager = Main->qSkinManager1;
    TCheckBox* box = Main->CheckBox1;
    ASSERT_TRUE(box->HandleAllocated() && IsWindowVisible(box->Handle()));
    POINT blank{};
    ASSERT_TRUE(BlankSpot(Main, blank)) << "no blank spot in the main window";
    RECT window{};
    GetWindowRect(Main->Handle(), &window);
    const POINT off{window.right + 40, window.bottom + 40};
    ASSERT_LT(off.x, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_LT(off.y, GetSystemMetrics(SM_CYSCREEN));
    const POINT centre = ScreenPoint(box, box->Width() / 2, box->Height() / 2);

    for (const char* skin : {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"}) {
        manager->SetSkinName(skin);
        ASSERT_EQ(std::string(skin), gui::Utf8(manager->SkinName()));
        gui::PumpFor(150);
        gui::MoveMouseTo(off);
        ASSERT_TRUE(gui::PumpUntil([&] { return manager->Hover().ActiveControl() != box->Handle(); })) << skin;
        gui::PumpFor(100);
        auto rest = gui::CaptureControl(box);
        for (const TPath& path : Paths) {
            SCOPED_TRACE(std::string(skin) + ", " + path.What);
            SetForegroundWindow(Main->Handle());
            SetActiveWindow(Main->Handle());
            ASSERT_TRUE(gui::PumpUntil([&] { return GetActiveWindow() == Main->Handle(); }));
            gui::MoveMouseTo(centre);
            ASSERT_TRUE(gui::PumpEachUntil([&] { return manager->Hover().ActiveControl() == box->Handle(); }))
                << "the box never became hovered";
            gui::PumpFor(100);
            auto hovered = gui::CaptureControl(box);
            EXPECT_FALSE(paint_probe::SamePixels(*rest, *hovered)) << "the hover shows nothing";

            HWND other = nullptr;
            const bool checked = box->Checked();
            const HWND focused = GetFocus();
            switch (path.Way) {
            case TLeave::JumpToBlank: gui::MoveMouseTo(blank); break;
            case TLeave::JumpOffWindow: gui::MoveMouseTo(off); break;
            case TLeave::Deactivate:
                other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE | WS_CAPTION, off.x - 20,
                                        off.y - 20, 10, 10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
                SetActiveWindow(other);
                break;
            case TLeave::SlowMove:
                for (int i = 1; i <= 20; ++i) {
                    gui::MoveMouseTo(POINT{centre.x + (blank.x - centre.x) * i / 20,
                                           centre.y + (blank.y - centre.y) * i / 20});
                    gui::PumpFor(15);
                }
                break;
            case TLeave::DragAway:
                gui::LeftButton(true);
                EXPECT_TRUE(gui::PumpUntil([&] { return GetCapture() == box->Handle(); })) << "the box took no capture";
                for (int i = 1; i <= 4; ++i) {
                    gui::MoveMouseTo(POINT{centre.x + (blank.x - centre.x) * i / 4,
                                           centre.y + (blank.y - centre.y) * i / 4});
                    gui::PumpFor(15);
                }
                gui::LeftButton(false);
                EXPECT_TRUE(gui::PumpUntil([&] { return GetCapture() == nullptr; }));
                break;
            }
            EXPECT_TRUE(gui::PumpUntil([&] { return manager->Hover().ActiveControl() != box->Handle(); }))
                << "the box stayed the hovered window";
            gui::PumpFor(100);
            auto after = gui::CaptureControl(box);
            if (path.Way == TLeave::DragAway) {
                // Released off the box: no click. The press gave the box the
                // focus, which shows as the hover does: with the focus given
                // back to where it was it is at rest again.
                EXPECT_EQ(checked, box->Checked()) << "a release off the box clicked it";
                ASSERT_NE(box->Handle(), focused);
                SetFocus(focused);
                gui::PumpFor(100);
                EXPECT_TRUE(paint_probe::SamePixels(*rest, *gui::CaptureControl(box))) << "the box still looks hovered";
            } else if (path.Way != TLeave::Deactivate) {
                EXPECT_TRUE(paint_probe::SamePixels(*rest, *after)) << "the box still looks hovered";
            } else {
                EXPECT_FALSE(paint_probe::SamePixels(*hovered, *after)) << "the box still looks hovered";
            }
            if (other != nullptr)
                DestroyWindow(other);
            gui::MoveMouseTo(off);
            gui::PumpFor(50);
        }
    }
}

} // namespace
} // namespace brimsel_test
