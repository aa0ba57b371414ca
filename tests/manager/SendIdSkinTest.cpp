// Vantrel's send-ID box is the skinned combo box: drawn from the program's
// skin, the saved send ID chosen in it, also on a main window skinned by a
// form provider; its open list in the box's colour under the dark skin.
#include "tests/manager/VantrelFixture.h"

#include <algorithm>

#include "framework/Application.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/qComboBox.h"

namespace vantrel_test {
namespace {

TEST_F(VantrelTest, SendIdBoxIsDrawnFromTheSkin)
{
    TqComboBox* box = Main->qComboBox1;
    TqSkinManager* manager = Main->qSkinManager1;
    ASSERT_TRUE(box->SkinData()->IsSkinned());
    EXPECT_EQ("FE", box->Text());
    EXPECT_EQ(0xFE, Main->SendIdIndex());
    const TqGeneralData& section = manager->Skin().Sections[manager->FindSectionIndex("COMBOBOX")];
    EXPECT_EQ(section.Color, box->Color());

    // The main window skinned as a whole by the program's own form
    // provider; the mouse away from the box, so that it keeps one look
    // while it is compared.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Main->Show();
    gui::Settle();
    box->SkinData()->BGChanged = true;
    box->Repaint();

    // What the screen shows of the box inside its frame comes to be its
    // skinned picture (the frame's corners show what lies behind the box).
    // The skinned frame may still repaint the form around it for a while.
    std::unique_ptr<TBitmap> screen;
    auto printed = std::make_unique<TBitmap>(box->Width(), box->Height(), TPixelFormat::pf24bit);
    int differ = -1;
    const bool same = gui::PumpUntil(
        [&] {
            screen = gui::CaptureControl(box);
            SendMessageW(box->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas()->Handle()), PRF_CLIENT);
            differ = 0;
            for (int y = 3; y < box->Height() - 3; ++y)
                for (int x = 3; x < box->Width() - 3; ++x)
                    differ += gui::PixelAt(screen.get(), x, y) != gui::PixelAt(printed.get(), x, y);
            return differ == 0;
        },
        20000);
    const std::string path = Application->ExePath() + "vantrel-send-id-skinned.png";
    gui::SaveScreenshot(Main, path);
    EXPECT_TRUE(same) << differ << " pixels differ; screenshot " << path;
    // The chosen ID's text is in it.
    const COLORREF ground = gui::PixelAt(screen.get(), box->Width() - 30, box->Height() / 2);
    EXPECT_GT(gui::CountPixelsNot(screen.get(), Rect(3, 3, 30, box->Height() - 3), ground), 10);
}

TEST_F(VantrelTest, SendIdListShowsTheBoxsColourUnderTheDarkSkin)
{
    TqComboBox* box = Main->qComboBox1;
    TqSkinManager* manager = Main->qSkinManager1;
    manager->SetSkinName("Basalt");
    Main->Show();
    gui::Settle();
    ASSERT_EQ("Basalt", gui::Utf8(manager->SkinName()));
    const COLORREF ground = ColorToRGB(box->Color());
    ASSERT_NE(ground, RGB(255, 255, 255)) << "the skin gave the box no colour of its own";
    SendMessageW(box->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    gui::Settle();
    const HWND list = box->ListHandle();
    ASSERT_TRUE(list != nullptr && IsWindowVisible(list)) << "the list did not open";
    auto shown = gui::Capture(list);
    const auto selected = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
    const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    int rows = 0;
    // Every item shown but the selected one (which has the selection's
    // colours): mostly the box's colour, and nothing white.
    for (int item = top; item < box->Items()->Count(); ++item) {
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
        if (r.bottom > shown->Height())
            break;
        if (item == selected)
            continue;
        ++rows;
        SCOPED_TRACE(testing::Message() << "item " << item);
        const TRect cell{r.left, r.top, std::min<int>(r.right, shown->Width()), r.bottom};
        const int area = (cell.right - cell.left) * (cell.bottom - cell.top);
        EXPECT_LT(gui::CountPixelsNot(shown.get(), cell, ground), area / 2) << "the item is not in the box's colour";
        EXPECT_EQ(area, gui::CountPixelsNot(shown.get(), cell, RGB(255, 255, 255))) << "white pixels in the item";
    }
    SendMessageW(box->Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    gui::Settle();
    EXPECT_GT(rows, 8) << "too few items shown to judge the list";
}

}   // namespace
}   // namespace vantrel_test
