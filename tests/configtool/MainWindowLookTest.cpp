// What the skinned main window shows on the screen: the switch boxes and the
// link buttons on their group's background after a get (they get their first
// paint before their group box has built its background), and the baud-rate
// lists, not focused, in the edit colour of each stored skin chosen in turn.
#include "tests/configtool/BrimselFixture.h"

#include "tests/support/SkinnedWindows.h"

namespace brimsel_test {
namespace {

using namespace skintest;

bool Near(COLORREF A, COLORREF B, int Slack)
{
    return std::abs(GetRValue(A) - GetRValue(B)) <= Slack && std::abs(GetGValue(A) - GetGValue(B)) <= Slack &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Slack;
}

// Pixels of R in Shown about the colour Expected(x, y) gives.
int PixelsNear(TBitmap* Shown, TRect R, const std::function<COLORREF(int, int)>& Expected, int Slack)
{
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            n += Near(PixelOf(Shown, x, y), Expected(x, y), Slack) ? 1 : 0;
    return n;
}

TEST_F(BrimselTest, SwitchBoxesAndLinkButtonsStandOnTheirGroupsBackgroundAfterAGet)
{
    ASSERT_TRUE(Device.CtlOk("params 9F A1 32 41 00 52 50 01 02 FF 00 0A 05 01 00 01 FF"));
    gui::Click(Main->Button6);
    ASSERT_EQ(TakeBoxes(), Utf8s({"获取成功！"}));
    gui::Settle();
    struct Case {
        const char* Name;
        TButtonControl* Box;
        TGroupBox* Group;
    };
    const Case cases[] = {
        {"CheckBox5", Main->CheckBox5, Main->GroupBox3},   {"CheckBox6", Main->CheckBox6, Main->GroupBox3},
        {"CheckBox7", Main->CheckBox7, Main->GroupBox3},   {"RadioButton1", Main->RadioButton1, Main->GroupBox4},
        {"RadioButton2", Main->RadioButton2, Main->GroupBox4},
    };
    for (const Case& c : cases) {
        ExchangeCache = TCacheInfo{};
        SendSkinCommand(c.Group->Handle(), scmGetCache, 0);
        ASSERT_TRUE(ExchangeCache.Ready && ExchangeCache.Bmp != nullptr) << c.Name;
        TBitmap* background = ExchangeCache.Bmp;
        auto shown = WindowOnScreen(c.Box->Handle());
        // The caption's part, right of the mark: its text covers the lesser
        // part, the rest is the group's background.
        const TRect caption = Rect(16, 0, c.Box->Width(), c.Box->Height());
        const int area = (caption.right - caption.left) * (caption.bottom - caption.top);
        const int left = c.Box->Left(), top = c.Box->Top();
        const int onBackground = PixelsNear(
            shown.get(), caption, [&](int X, int Y) { return PixelOf(background, left + X, top + Y); }, 12);
        EXPECT_GT(onBackground, area / 2) << c.Name << ": " << onBackground << " of " << area;
    }
}

TEST_F(BrimselTest, UnfocusedBaudListsShowEachSkinsEditColourBehindTheirText)
{
    TqSkinManager* m = Main->qSkinManager1;
    TComboBox* box = Main->ComboBox4;
    for (const char* skin : {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"}) {
        m->SetSkinName(skin);
        Raised(Main);
        ASSERT_NE(box->Handle(), GetFocus()) << skin;
        const int section = m->FindSectionIndex("EDIT");
        ASSERT_TRUE(m->IsValidSkinIndex(section)) << skin;
        const COLORREF edit = ColorToRGB(m->Skin().Sections[section].Color);
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        auto shown = WindowOnScreen(box->Handle());
        // The edit part: inside the frame, left of the drop-down button.
        const TRect text = Rect(4, 4, box->Width() - GetSystemMetrics(SM_CXVSCROLL) - 4, box->Height() - 4);
        const int area = (text.right - text.left) * (text.bottom - text.top);
        const int inEdit = PixelsNear(shown.get(), text, [&](int, int) { return edit; }, 8);
        EXPECT_GT(inEdit, area / 2) << skin << ": " << inEdit << " of " << area;
        EXPECT_EQ(0, PixelsNear(shown.get(), text, [&](int, int) { return highlight; }, 8)) << skin;
    }
}

} // namespace
} // namespace brimsel_test
