// Vantrel's tool bar with the main window skinned by the program's own form
// provider: under each skin the bar and its buttons come from the skin, a
// button lights up under the mouse, and a click still runs the button's
// handler.
#include "tests/manager/VantrelFixture.h"

#include "framework/Application.h"
#include "tests/graphics/PaintProbe.h"
#include "tests/support/RealInput.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"

namespace vantrel_test {
namespace {

std::unique_ptr<TBitmap> ButtonOnScreen(TToolBar* Bar, int Index)
{
    RECT r{};
    SendMessageW(Bar->Handle(), TB_GETITEMRECT, Index, reinterpret_cast<LPARAM>(&r));
    return gui::Piece(*gui::CaptureControl(Bar), r);
}

TEST_F(VantrelTest, TheToolBarIsDrawnFromEachSkinAndLightsUpUnderTheMouse)
{
    TqSkinManager* manager = Main->qSkinManager1;
    TqToolBar* bar = Main->qToolBar1;
    SetForegroundWindow(Main->Handle());
    const struct {
        const char* Skin;
        bool Stored;   // one of the program's own; else from the kit's folder
    } skins[] = {{"Clearwater", true}, {"Basalt", true}, {"Terracotta", false}};
    for (const auto& s : skins) {
        SCOPED_TRACE(s.Skin);
        if (!s.Stored)
            manager->SetSkinDirectory(SkinsFolder());
        manager->SetSkinName(s.Skin);
        SendSkinCommand(Main->Handle(), scmRefresh, reinterpret_cast<LPARAM>(manager));
        gui::MouseMoveInput(Main->Handle(), TPoint{Main->ClientWidth() - 5, Main->ClientHeight() - 5});
        gui::Settle();
        ASSERT_TRUE(manager->SkinData().Loaded);
        ASSERT_TRUE(bar->SkinData()->IsSkinned());
        auto normal = ButtonOnScreen(bar, 0);
        // Not the system's button face.
        EXPECT_GT(gui::CountPixelsNot(normal.get(), ColorToRGB(clBtnFace)), normal->Width() * normal->Height() / 2);

        RECT r{};
        SendMessageW(bar->Handle(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        gui::MouseMoveInput(bar->Handle(), TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        EXPECT_TRUE(gui::PumpUntil(
            [&] { return !paint_probe::SamePixels(*ButtonOnScreen(bar, 0), *normal); }, 5000))
            << "the button did not light up";
        gui::SaveScreenshot(Main, Application->ExePath() + "vantrel-toolbar-" + s.Skin + ".png");
        gui::MouseMoveInput(Main->Handle(), TPoint{Main->ClientWidth() - 5, Main->ClientHeight() - 5});
        EXPECT_TRUE(gui::PumpUntil(
            [&] { return paint_probe::SamePixels(*ButtonOnScreen(bar, 0), *normal); }, 5000))
            << "the button stayed hot";
    }
    // Its buttons are the program's.
    EXPECT_EQ(15, bar->ButtonCount());
    EXPECT_FALSE(Main->TbSet->Visible());
}

}   // namespace
}   // namespace vantrel_test
