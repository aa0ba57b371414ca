// The skinned combo box on a parent that answers as a skinned form (its
// cache one known colour), under each shipped skin, driven by real input
// (SendInput): finding items by text, the read-only mode against clicks,
// keys and the wheel, the drop-down list's skinned bars only past
// DropDownCount, no text without a selection, the disabled blend, the open
// list of an owner-drawn box, the face against goldens, skin removal, and
// repaints that leave the GDI object count flat.
#include <cstdlib>
#include <map>
#include <sstream>

#include "../controls/ControlsHarness.h"
#include "../support/Goldens.h"
#include "tests/support/RealInput.h"
#include "framework/ComboBox.h"
#include "framework/StrUtils.h"
#include "skin/windows/qComboBox.h"
#include "skin/windows/zqScrollWnd.h"

using namespace skincontrols;
using gui::CaptureControl;

namespace {

// ---- real input ----

using gui::KeyInput;
using gui::LeftButton;
using gui::MoveMouseTo;

void Click(POINT Screen)
{
    MoveMouseTo(Screen);
    LeftButton(true);
    LeftButton(false);
}
void Key(Word Key)
{
    KeyInput(Key, true);
    KeyInput(Key, false);
}
void AltKey(Word Key)
{
    KeyInput(VK_MENU, true);
    KeyInput(Key, true);
    KeyInput(Key, false);
    KeyInput(VK_MENU, false);
}
// A screen point of a control.
POINT ScreenPoint(TWinControl* Control, int X, int Y)
{
    POINT p{X, Y};
    ClientToScreen(Control->Handle(), &p);
    return p;
}

using pixels::DifferentPixels;

std::vector<String> Ids(int Count)
{
    std::vector<String> ids;
    for (int i = 0; i < Count; ++i)
        ids.push_back(IntToHex(i, 2));
    return ids;
}

class SkinnedComboBox : public TSkinnedControlsTest {
protected:
    template <class T = TqComboBox>
    T* Combo(int X, int Y, TComboBoxStyle Style, const std::vector<String>& Texts, int Index, int W = 90)
    {
        auto control = std::make_unique<T>(nullptr);
        control->SetStyle(Style);
        control->SetBounds(X, Y, W, 21);
        control->SetParent(Parent.get());
        for (const String& t : Texts)
            control->Items()->Add(t);
        control->SetItemIndex(Index);
        T* made = control.get();
        Controls.push_back(std::move(control));
        Settle();
        return made;
    }
    POINT ButtonCentre(TqCustomComboBox* C)
    {
        const TRect b = C->ButtonRect();
        return ScreenPoint(C, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
};

TEST(ComboBoxIndexOf, FindsTheFirstExactText)
{
    TqComboBox box(nullptr);
    for (const char* t : {"FE", "fe", "00", "FE", "A B", ""})
        box.Items()->Add(t);
    struct Case {
        const char* Text;
        int Index;
    };
    for (const Case& c : {Case{"FE", 0}, Case{"fe", 1}, Case{"Fe", -1}, Case{"00", 2}, Case{"0", -1}, Case{"A B", 4},
                          Case{"A", -1}, Case{"", 5}, Case{"FE ", -1}})
        EXPECT_EQ(c.Index, box.IndexOf(c.Text)) << "\"" << c.Text << "\"";
    box.Items()->Clear();
    EXPECT_EQ(-1, box.IndexOf(""));
}

// With ReadOnly no click, key or wheel turn changes the item or opens the
// list; without it the same input does (so the input arrives).
TEST_P(SkinnedComboBox, ReadOnlyIgnoresClicksKeysAndTheWheel)
{
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        for (bool readOnly : {true, false}) {
            SCOPED_TRACE(std::string(style == csDropDown ? "csDropDown" : "csDropDownList") +
                         (readOnly ? " read-only" : " editable"));
            TqComboBox* box = Combo(20, 20, style, Ids(10), 3);
            box->SetReadOnly(readOnly);
            int doubleClicks = 0;
            box->OnDblClick = [&](TObject*) { ++doubleClicks; };
            TMessageSpy comboSpy(box->Handle());
            // The button: a read-only box takes the focus and stays closed.
            Click(ButtonCentre(box));
            if (readOnly) {
                ASSERT_TRUE(gui::PumpUntil([&] { return comboSpy.Count(WM_LBUTTONUP) >= 1; }, 5000));
                EXPECT_FALSE(box->DroppedDown());
                EXPECT_TRUE(box->Focused());
            } else {
                ASSERT_TRUE(gui::PumpUntil([&] { return box->DroppedDown(); }, 5000));
                Key(VK_ESCAPE);
                ASSERT_TRUE(gui::PumpUntil([&] { return !box->DroppedDown(); }, 5000));
            }
            EXPECT_EQ(3, box->ItemIndex());
            const HWND focus = style == csDropDown ? box->EditHandle() : box->Handle();
            ASSERT_TRUE(gui::PumpUntil([&] { return GetFocus() == focus; }, 5000));
            TMessageSpy keySpy(focus);
            if (readOnly) {
                // Every key that chooses, opens or types, then a double click.
                for (Word k : {Word(VK_DOWN), Word(VK_UP), Word(VK_END), Word(VK_HOME), Word(VK_NEXT), Word(VK_F4),
                               Word('A'), Word('0')})
                    Key(k);
                AltKey(VK_DOWN);
                ASSERT_TRUE(gui::PumpUntil([&] { return keySpy.Count(WM_KEYUP) + keySpy.Count(WM_SYSKEYUP) >= 10; },
                                           5000));
                EXPECT_EQ(3, box->ItemIndex());
                EXPECT_EQ("03", box->Text());
                EXPECT_FALSE(box->DroppedDown());
                const POINT middle = ScreenPoint(box, 20, 10);
                Click(middle);
                Click(middle);
                ASSERT_TRUE(gui::PumpUntil([&] { return doubleClicks == 1; }, 5000)) << "OnDblClick";
                EXPECT_FALSE(box->DroppedDown());
                EXPECT_EQ(3, box->ItemIndex());
            } else {
                Key(VK_DOWN);
                ASSERT_TRUE(gui::PumpUntil([&] { return box->ItemIndex() == 4; }, 5000));
            }
            if (style == csDropDown && readOnly) {
                // What the edit part is told directly changes nothing either.
                const HWND edit = box->EditHandle();
                SendMessageW(edit, EM_SETSEL, 0, -1);
                for (UINT m : {UINT(WM_CUT), UINT(WM_CLEAR), UINT(WM_PASTE), UINT(WM_UNDO)})
                    SendMessageW(edit, m, 0, 0);
                SendMessageW(edit, WM_CHAR, 'x', 0);
                EXPECT_EQ("03", box->Text());
            }
            // The wheel over the box (a box with an edit part leaves it to
            // the edit, which does not choose).
            const int before = box->ItemIndex();
            if (style == csDropDown) {
                box->SetParent(nullptr);
                continue;
            }
            MoveMouseTo(ScreenPoint(box, 20, 10));
            gui::WheelInput(-WHEEL_DELTA);
            if (readOnly) {
                ASSERT_TRUE(gui::PumpUntil([&] { return comboSpy.Count(WM_MOUSEWHEEL) >= 1; },
                                           5000));
                gui::Settle();
                EXPECT_EQ(before, box->ItemIndex());
            } else {
                ASSERT_TRUE(gui::PumpUntil([&] { return box->ItemIndex() != before; }, 5000));
            }
            box->SetParent(nullptr);
        }
    }
}

// DropDownCount items open in the list's own bars; one more, and the list
// is subclassed with skinned bars the first time it shows, and scrolls by
// a click on its skinned down arrow.
TEST_P(SkinnedComboBox, ListBeyondDropDownCountGetsSkinnedBars)
{
    for (int count : {16, 17}) {
        SCOPED_TRACE(count);
        TqComboBox* box = Combo(20, 20, csDropDownList, Ids(count), 0);
        ASSERT_EQ(16, box->DropDownCount());
        Click(ButtonCentre(box));
        ASSERT_TRUE(gui::PumpUntil([&] { return box->DroppedDown(); }, 5000));
        Settle();
        if (count == 16) {
            EXPECT_EQ(nullptr, box->ListSubclass());
            EXPECT_EQ(nullptr, box->ListWnd());
        } else {
            ASSERT_NE(nullptr, box->ListSubclass());
            const HWND list = box->ListWnd();
            EXPECT_EQ(box->ListHandle(), list);
            EXPECT_NE(nullptr, GetPropW(list, L"ZQSBSC"));
            // The skinned bar replaces the system's: the style bit is out.
            EXPECT_EQ(0, GetWindowLongPtrW(list, GWL_STYLE) & WS_VSCROLL);
            EXPECT_EQ(0, SendMessageW(list, LB_GETTOPINDEX, 0, 0));
            // The middle of the skinned bar's down arrow, clicked.
            TzqComboListWnd* listObject = box->ListSubclass();
            ASSERT_TRUE(listObject->VertBar && listObject->VertBar->Shown);
            TRect bar;
            TzqScrollWnd::GetVScrollRect(listObject, list, bar);
            const int arrow = ScrollBarPartSize(listObject->VertBar.get(), 0, false);
            Click(POINT{(bar.left + bar.right) / 2, bar.bottom - arrow / 2});
            EXPECT_TRUE(gui::PumpUntil([&] { return SendMessageW(list, LB_GETTOPINDEX, 0, 0) >= 1; }, 5000));
            EXPECT_TRUE(box->DroppedDown()) << "the list stays open";
            EXPECT_EQ(0, box->ItemIndex()) << "scrolling chooses nothing";
        }
        Key(VK_ESCAPE);
        ASSERT_TRUE(gui::PumpUntil([&] { return !box->DroppedDown(); }, 5000));
        box->SetParent(nullptr);
    }
}

TEST_P(SkinnedComboBox, NoSelectionShowsNoText)
{
    TqComboBox* none = Combo(20, 20, csDropDownList, Ids(5), -1);
    TqComboBox* empty = Combo(20, 50, csDropDownList, {}, -1);
    TqComboBox* chosen = Combo(20, 80, csDropDownList, Ids(5), 2);
    EXPECT_EQ("", none->Text());
    auto a = Shot(none);
    auto b = Shot(empty);
    auto c = Shot(chosen);
    EXPECT_TRUE(paint_probe::SamePixels(*a, *b));
    EXPECT_GT(DifferentPixels(*a, *c, Rect(3, 3, 40, 18)), 10) << "the chosen item's text";
}

TEST_P(SkinnedComboBox, DisabledBlendsWithTheParent)
{
    TqComboBox* on = Combo(20, 20, csDropDownList, Ids(5), 2);
    TqComboBox* off = Combo(20, 50, csDropDownList, Ids(5), 2);
    off->SetEnabled(false);
    ASSERT_EQ(TqDisabledKind(1u << dkBlended), off->DisabledKind());
    auto enabled = Shot(on);
    auto disabled = Shot(off);
    // Inside the frame (the corners are the border mask's again) each
    // pixel lets 60 % of the parent's image through.
    int checked = 0;
    for (int y = 3; y < enabled->Height() - 3; ++y)
        for (int x = 3; x < enabled->Width() - 3; ++x) {
            const TColor e = paint_probe::PixelAt(*enabled, x, y);
            TColor want = 0;
            for (int s = 0; s <= 16; s += 8) {
                const int mixed = (Channel(e, s) * 4 + Channel(ParentCacheColor, s) * 6 + 5) / 10;
                want |= static_cast<TColor>(mixed) << s;
            }
            ASSERT_TRUE(Near(want, paint_probe::PixelAt(*disabled, x, y), 2)) << x << "," << y;
            ++checked;
        }
    EXPECT_GT(checked, 500);
}

// The open list of an owner-drawn box shows every item's text, also while
// the box itself shows none.
TEST_P(SkinnedComboBox, OwnerDrawnListShowsItsTextsWithoutASelection)
{
    TqComboBox* box = Combo(20, 20, csOwnerDrawFixed, {"Alpha", "Bravo", "Charlie", "Delta"}, -1, 120);
    ASSERT_EQ("", box->Text());
    Click(ButtonCentre(box));
    ASSERT_TRUE(gui::PumpUntil([&] { return box->DroppedDown(); }, 5000));
    Settle();
    const HWND list = box->ListHandle();
    auto picture = gui::Capture(list);
    const int rows = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    ASSERT_EQ(4, rows);
    for (int i = 0; i < rows; ++i) {
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item));
        // Ink of the font colour (or the highlight text) on the row.
        const TColor ground = paint_probe::PixelAt(*picture, item.right - 3, item.top + 1);
        EXPECT_GT(paint_probe::InkCount(*picture, ground, Rect(item.left + 1, item.top + 1, item.right - 2, item.bottom - 1)),
                  15)
            << "item " << i;
    }
    Key(VK_ESCAPE);
    ASSERT_TRUE(gui::PumpUntil([&] { return !box->DroppedDown(); }, 5000));
}

// The closed owner-drawn box shows its item through OnDrawItem, read-only
// or not.
TEST_P(SkinnedComboBox, OwnerDrawnBoxShowsItsItemAlsoReadOnly)
{
    constexpr TColor Mark = 0x0000C000;
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "editable");
        TqComboBox* box = Combo(20, 20, csOwnerDrawFixed, Ids(4), 2, 120);
        box->SetReadOnly(readOnly);
        int drawn = -1;
        box->OnDrawItem = [&](TWinControl*, int Index, const TRect& R, TOwnerDrawState State) {
            if ((State & odComboBoxEdit) == 0)
                return;
            drawn = Index;
            box->Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
            box->Canvas()->Brush()->SetColor(Mark);
            box->Canvas()->FillRect(R);
        };
        box->SkinData()->BGChanged = true;
        auto face = Shot(box);
        EXPECT_EQ(2, drawn);
        const TRect area{3, 3, box->ButtonRect().left, box->Height() - 3};
        int marked = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                marked += paint_probe::PixelAt(*face, x, y) == Mark;
        EXPECT_EQ(RectWidth(area) * RectHeight(area), marked);
        box->SetParent(nullptr);
    }
}

// The face in its states: faces without text by a hash of their pixels,
// texts by the count of pixels they change.
TEST_P(SkinnedComboBox, FacesMatchTheirGoldens)
{
    std::vector<std::pair<std::string, std::string>> values;
    auto face = [&](const std::string& Name, TBitmap& B) {
        std::ostringstream out;
        out << std::hex << pixels::ColourHash(B, Rect(0, 0, B.Width(), B.Height()));
        values.emplace_back(Name, out.str());
    };
    auto ink = [&](const std::string& Name, TBitmap& With, TBitmap& Without) {
        values.emplace_back(Name, skintest::InkValue(DifferentPixels(With, Without,
                                                                     Rect(0, 0, With.Width(), With.Height()))));
    };
    TqComboBox* blank = Combo(20, 20, csDropDownList, Ids(3), -1);
    TqComboBox* text = Combo(20, 50, csDropDownList, Ids(3), 1);
    TqComboBox* edit = Combo(20, 80, csDropDown, Ids(3), -1);
    auto normal = Shot(blank);
    face("normal", *normal);
    ink("normal-text", *Shot(text), *normal);
    face("dropdown", *Shot(edit));
    blank->SkinData()->MouseAbove = true;
    blank->SkinData()->BGChanged = true;
    face("hot", *Shot(blank));
    blank->SkinData()->MouseAbove = false;
    blank->SetDroppedDown(true);
    Settle();
    blank->SkinData()->BGChanged = true;
    face("pressed", *Shot(blank));
    blank->SetDroppedDown(false);
    Settle();
    blank->SetEnabled(false);
    face("disabled", *Shot(blank));
    blank->SetEnabled(true);
    text->SetFocus();
    Settle();
    ink("focused-text", *Shot(text), *normal);

    Settle();
    SaveScreenshot(Parent.get(), ScreenshotPath(std::string("combobox-") + GetParam() + ".png"));

    skintest::ExpectGoldenValues(values, std::string(GetParam()) + ".txt", 20);
    // The states differ from each other.
    std::map<std::string, std::string> faces(values.begin(), values.end());
    EXPECT_NE(faces["normal"], faces["hot"]);
    EXPECT_NE(faces["normal"], faces["pressed"]);
    EXPECT_NE(faces["normal"], faces["disabled"]);
}

// Removing the skin gives the box the system's colours back (unless its
// own are kept) in a new window that looks like the framework's combo box;
// the skin coming back paints it from the skin again.
TEST_P(SkinnedComboBox, RemovalRestoresColoursAndRecreatesTheWindow)
{
    TqComboBox* box = Combo(20, 20, csDropDownList, Ids(5), 2);
    TqComboBox* custom = Combo(20, 50, csDropDownList, Ids(5), 2);
    TComboBox* plain = Combo<TComboBox>(20, 80, csDropDownList, Ids(5), 2);
    Manager->SetActive(false);
    Manager->SetActive(true);
    Settle();
    const TqGeneralData& section = Section("COMBOBOX");
    EXPECT_EQ(section.Color, box->Color());
    EXPECT_EQ(static_cast<TColor>(ColorToRGB(section.FontColor)), box->Font()->Color());
    custom->SkinData()->SetCustomColor(true);
    custom->SetColor(0x0000FF00);
    auto skinned = CaptureControl(box);
    const HWND before = box->Handle();
    Manager->SetActive(false);
    Settle();
    EXPECT_NE(before, box->Handle()) << "a new window";
    EXPECT_EQ(clWindow, box->Color());
    EXPECT_EQ(clWindowText, box->Font()->Color());
    EXPECT_EQ(TColor(0x0000FF00), custom->Color());
    EXPECT_TRUE(paint_probe::SamePixels(*CaptureControl(plain), *CaptureControl(box)));
    Manager->SetActive(true);
    Settle();
    EXPECT_TRUE(paint_probe::SamePixels(*skinned, *CaptureControl(box)));
}

// A font colour set by the program shows at the next paint, also though
// the box's window keeps its font (no WM_SETFONT for a colour alone).
TEST_P(SkinnedComboBox, ANewFontColourShowsInTheText)
{
    TqComboBox* box = Combo(20, 20, csDropDownList, {"WWWW"}, 0);
    const auto countPure = [](TBitmap& B, TColor C) {
        int n = 0;
        for (int y = 0; y < B.Height(); ++y)
            for (int x = 0; x < B.Width(); ++x)
                n += paint_probe::PixelAt(B, x, y) == C;
        return n;
    };
    constexpr TColor red = 0x000000FF;
    const auto before = Shot(box);
    box->Font()->SetQuality(TFontQuality::fqNonAntialiased);
    Settle();
    box->Font()->SetColor(red);
    const auto after = Shot(box);
    EXPECT_EQ(0, countPure(*before, red));
    EXPECT_GT(countPure(*after, red), 20) << "the text's strokes in the new colour";
}

TEST_P(SkinnedComboBox, RepaintsLeaveTheGdiObjectCountFlat)
{
    TqComboBox* box = Combo(20, 20, csDropDownList, Ids(20), 2);
    TqComboBox* drawn = Combo(20, 50, csOwnerDrawFixed, Ids(20), 3);
    auto repaint = [&](int i) {
        box->SetItemIndex(i % 20);
        drawn->SkinData()->BGChanged = true;
        box->Repaint();
        drawn->Repaint();
    };
    EXPECT_TRUE(gdi::StaysFlat(20, 1000, repaint, Settle));
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinnedComboBox, ::testing::Values("Basalt", "Clearwater", "Terracotta"));

}   // namespace
