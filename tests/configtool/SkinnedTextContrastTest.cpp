// How Brimsel's texts read on the screen under each of its five skins: the
// drop-down lists' text (enabled, not focused) and a check box's caption
// under the pointer (its hot text) at 4.5:1 or better on what surrounds it,
// and disabled text drawn by the skin's one rule: 40 % of the
// font colour over 60 % of the colour it stands on, the labels of the test
// window's locked link settings included (no embossed system look).
#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <cstdio>
#include <map>

#include "framework/Application.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qConst.h"
#include "skin/model/qOptionsText.h"
#include "tests/support/Contrast.h"
#include "tests/support/RealInput.h"
#include "tests/support/SkinnedWindows.h"

namespace brimsel_test {
namespace {

using skintest::PixelOf;

const char* const ContrastSkins[] = {"Basalt", "Clearwater", "Meadow", "Terracotta", "Heather"};

// The colour most pixels of R show, and the pixel of R farthest from it.
struct TTextInk {
    COLORREF Back = 0;
    COLORREF Ink = 0;
    double Ratio = 1.0;
    int Pixels = 0;   // pixels of R not of the back colour
};

TTextInk ReadTextInk(TBitmap* Shown, const TRect& R)
{
    std::map<COLORREF, int> counts;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            ++counts[PixelOf(Shown, x, y)];
    TTextInk out;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            out.Back = colour;
        }
    out.Ink = out.Back;
    for (const auto& [colour, n] : counts) {
        if (colour != out.Back)
            out.Pixels += n;
        const double r = gui::ContrastRatio(colour, out.Back);
        if (r > out.Ratio) {
            out.Ratio = r;
            out.Ink = colour;
        }
    }
    return out;
}

std::string ColourHex(COLORREF C)
{
    char text[16];
    snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
    return text;
}

TEST_F(BrimselTest, DropDownListTextReadsInEverySkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    // Baud rate and time-out lists of a port group, the module ID list.
    const std::pair<const char*, TComboBox*> boxes[] = {
        {"baud", Main->ComboBox4}, {"time-out", Main->ComboBox7}, {"module ID", Main->MO_ID}};
    for (const char* skin : ContrastSkins) {
        m->SetSkinName(skin);
        skintest::Raised(Main);
        ASSERT_EQ(skin, gui::Utf8(m->SkinName()));
        bool pictured = false;
        for (const auto& [name, box] : boxes) {
            SCOPED_TRACE(std::string(skin) + " " + name);
            ASSERT_TRUE(box->Enabled());
            ASSERT_NE(box->Handle(), GetFocus());
            if (box->ItemIndex() < 0)
                box->SetItemIndex(0);
            InvalidateRect(box->Handle(), nullptr, TRUE);
            gui::Settle();
            auto shown = gui::WindowOnScreen(box->Handle());
            const TRect text = Rect(3, 3, box->Width() - GetSystemMetrics(SM_CXVSCROLL) - 3, box->Height() - 3);
            const TTextInk read = ReadTextInk(shown.get(), text);
            EXPECT_GT(read.Pixels, 15) << "no text in the box";
            EXPECT_GE(read.Ratio, 4.5) << "ink " << ColourHex(read.Ink) << " on " << ColourHex(read.Back);
            if (!pictured) {
                gui::SaveScreenshot(Main, gui::Utf8(ScreenshotFolder()) + "brimsel-lists-" + skin + ".png");
                pictured = true;
            }
        }
    }
}

// The parity check box "无校验" with the real pointer on it: its caption in
// the skin's hot text colour, at 4.5:1 on what lies around it.
TEST_F(BrimselTest, AHoveredCheckBoxCaptionReadsInEverySkin)
{
    TqSkinManager* m = Main->qSkinManager1;
    TCheckBox* box = Main->CheckBox1;
    RECT window{};
    GetWindowRect(Main->Handle(), &window);
    const POINT off{window.right + 40, window.bottom + 40};
    for (const char* skin : ContrastSkins) {
        SCOPED_TRACE(skin);
        m->SetSkinName(skin);
        skintest::Raised(Main);
        ASSERT_EQ(skin, gui::Utf8(m->SkinName()));
        gui::MoveMouseTo(off);
        ASSERT_TRUE(gui::PumpUntil([&] { return m->Hover().ActiveControl() != box->Handle(); }));
        const TPoint centre = box->ClientToScreen(Point(box->Width() / 2, box->Height() / 2));
        gui::MoveMouseTo(POINT{centre.x, centre.y});
        ASSERT_TRUE(gui::PumpEachUntil([&] { return m->Hover().ActiveControl() == box->Handle(); }))
            << "the box never became hovered";
        gui::PumpFor(400);   // past the hover's fade
        auto shown = gui::WindowOnScreen(box->Handle());
        gui::SaveScreenshot(Main, gui::Utf8(ScreenshotFolder()) + "brimsel-hovered-check-" + skin + ".png");
        const int section = m->FindSectionIndex("CHECKBOX");
        ASSERT_GE(section, 0);
        const COLORREF hot = ColorToRGB(m->Skin().Sections[static_cast<std::size_t>(section)].HotFontColor);
        // The caption, right of the check glyph: its strongest pixel (a full
        // stroke) is the hot colour, at 4.5:1 on the colour most of the
        // caption's pixels show.
        const TRect caption = Rect(box->Height() + 2, 0, box->Width(), box->Height());
        const TTextInk read = ReadTextInk(shown.get(), caption);
        EXPECT_GT(read.Pixels, 20) << "no caption";
        EXPECT_EQ(ColourHex(hot), ColourHex(read.Ink)) << "the caption's full strokes are not in the hot colour";
        EXPECT_GE(read.Ratio, 4.5) << "ink " << ColourHex(read.Ink) << " on " << ColourHex(read.Back);
        std::printf("%s: hovered check box caption %s on %s: %.2f:1\n", skin, ColourHex(read.Ink).c_str(),
                    ColourHex(read.Back).c_str(), read.Ratio);
    }
    gui::MoveMouseTo(off);
}

// 40 % of Font over 60 % of Back, channel by channel, worked out here.
COLORREF FortyPercent(COLORREF Font, COLORREF Back)
{
    int out = 0;
    for (int shift : {0, 8, 16})
        out |= static_cast<int>(0.4 * ((Font >> shift) & 0xFF) + 0.6 * ((Back >> shift) & 0xFF) + 0.5) << shift;
    return static_cast<COLORREF>(out);
}

bool InkNear(COLORREF A, COLORREF B, int Slack)
{
    return std::abs(GetRValue(A) - GetRValue(B)) <= Slack && std::abs(GetGValue(A) - GetGValue(B)) <= Slack &&
           std::abs(GetBValue(A) - GetBValue(B)) <= Slack;
}

// After "打开" the link settings are locked: their group is disabled, and
// with it its labels "IP:" and "Port:". In every skin they show one ink, the
// skin's disabled colour, with no embossed white copy under it.
TEST_F(BrimselTest, LockedLinkLabelsFollowTheSkinsDisabledRule)
{
    TqSkinManager* m = Main->qSkinManager1;
    gui::Click(Main->Button8);
    gui::Click(TestWnd->BnOpen);
    ASSERT_FALSE(TestWnd->GroupBox2->Enabled());
    std::vector<TLabel*> labels;
    for (int i = 0; i < TestWnd->GroupBox2->ControlCount(); ++i)
        if (auto* label = dynamic_cast<TLabel*>(TestWnd->GroupBox2->Controls(i)))
            labels.push_back(label);
    ASSERT_EQ(2u, labels.size());
    for (const char* skin : ContrastSkins) {
        m->SetSkinName(skin);
        skintest::Raised(TestWnd);
        ASSERT_EQ(skin, gui::Utf8(m->SkinName()));
        // The group's background, as its skin draws it.
        ExchangeCache = TCacheInfo{};
        SendSkinCommand(TestWnd->GroupBox2->Handle(), scmGetCache, 0);
        ASSERT_TRUE(ExchangeCache.Ready && ExchangeCache.Bmp != nullptr) << skin;
        auto shown = gui::WindowOnScreen(TestWnd->GroupBox2->Handle());
        gui::SaveScreenshot(TestWnd, gui::Utf8(ScreenshotFolder()) + "brimsel-locked-" + skin + ".png");
        bool inkShown = false;
        for (TLabel* label : labels) {
            SCOPED_TRACE(std::string(skin) + " " + gui::Utf8(label->Caption()));
            const TRect r = label->BoundsRect();
            const TTextInk read = ReadTextInk(shown.get(), r);
            ASSERT_GT(read.Pixels, 10) << "no text";
            const COLORREF font = ColorToRGB(label->Font()->Color());
            const COLORREF want = FortyPercent(font, read.Back);
            // Thin strokes show fainter than the colour they are drawn in,
            // never stronger: no pixel stands out more than the 40 % ink,
            // and a full stroke of the label shows that ink.
            EXPECT_LE(read.Ratio, gui::ContrastRatio(want, read.Back) + 0.05)
                << "ink " << ColourHex(read.Ink) << ", 40 % " << ColourHex(want) << " on " << ColourHex(read.Back);
            inkShown = inkShown || InkNear(want, read.Ink, 2);
            // No highlight copy: no pixel on the other side of the group's
            // own background (at the same place) from the ink.
            const double side = gui::RelativeLuminance(want) < gui::RelativeLuminance(read.Back) ? 1.0 : -1.0;
            int across = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    across += side * (gui::RelativeLuminance(PixelOf(shown.get(), x, y)) -
                                      gui::RelativeLuminance(PixelOf(ExchangeCache.Bmp, x, y))) > 0.02;
            EXPECT_EQ(0, across) << "pixels across the background from the ink";
        }
        EXPECT_TRUE(inkShown) << skin << ": neither label shows the 40 % ink";
    }
}

} // namespace
} // namespace brimsel_test
