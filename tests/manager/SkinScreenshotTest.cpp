// Pictures of Vantrel as a user sees it skinned: the main window in each
// stored skin, a message box, the table's popup menu and the system menu
// with its skin list open. They go to the build tree's screenshots folder.
#include "tests/manager/VantrelFixture.h"

#include "tests/support/SkinnedWindows.h"

namespace vantrel_test {
namespace {

using namespace skintest;

TEST_F(VantrelTest, ScreenshotsOfTheSkinnedWindows)
{
    const String folder = ScreenshotFolder();
    TqSkinManager* m = Main->qSkinManager1;
    for (const char* skin : {"Basalt", "Clearwater"}) {
        m->SetSkinName(skin);
        Raised(Main);
        gui::SaveScreenshot(Main, folder + "vantrel-" + skin + ".png");
        EXPECT_EQ(skin, m->SkinName());
    }

    // A message box of the system, skinned through the creation hook.
    Application->MessageBoxHook = nullptr;
    bool skinned = false;
    const auto box = [] {
        const std::vector<HWND> boxes = ThreadWindowsOfClass(L"#32770");
        return boxes.empty() ? nullptr : boxes.front();
    };
    EXPECT_TRUE(WhileOpen([&] { Application->MessageBox("读取完成！", "Vantrel", MB_OK | MB_ICONINFORMATION); },
                          [&] { return box() != nullptr; },
                          [&] {
                              skinned = AnswersSkinned(box());
                              gui::SaveScreenshot(box(), folder + "vantrel-message-box.png");
                          },
                          [&] { PostMessageW(box(), WM_COMMAND, IDOK, 0); }));
    EXPECT_TRUE(skinned);

    // The table's popup menu, owner-drawn from the skin.
    const auto menus = [] { return ThreadWindowsOfClass(L"#32768"); };
    POINT at{200, 200};
    ClientToScreen(Main->RedMem[0]->Handle(), &at);
    EXPECT_TRUE(WhileOpen([&] { Main->PopupMenu1->Popup(at.x, at.y); }, [&] { return menus().size() == 1; },
                          [&] {
                              skinned = AnswersSkinned(menus().front());
                              gui::SaveScreenshot(WithOpenMenus(Main->Handle()), folder + "vantrel-table-popup.png");
                          },
                          [] { EndMenu(); }));
    EXPECT_TRUE(skinned);

    // The system menu with the skin list open.
    EXPECT_TRUE(ShootSystemMenu(Main, folder + "vantrel-system-menu.png"));
}

}   // namespace
}   // namespace vantrel_test
