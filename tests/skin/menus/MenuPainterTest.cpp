// The skinned menu painter over the framework's menus, with the shipped
// skins: item measures, item pictures against stored goldens (text-free; the
// text checked by colour counts), a real popup shown by TrackPopupMenu with
// its window region, the shared background released when the popup closes,
// GDI objects over many paints, and hooking and unhooking of forms' menus.
//
// Goldens are written again only on purpose: SKIN_GOLDENS=update. A picture
// that differs is written to build/screenshots with the suffix -actual.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <vector>

#include "../../support/GuiHarness.h"
#include "../support/Goldens.h"
#include "../windows/ProviderSupport.h"
#include "MenuTestSupport.h"
#include "framework/Application.h"
#include "framework/Bitmap.h"
#include "framework/Form.h"
#include "framework/Menus.h"
#include "framework/Screen.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qSkinableMenus.h"
#include "tests/graphics/PaintProbe.h"

namespace {

namespace fs = std::filesystem;

using menutest::Designs;
using menutest::ScreenshotDir;
using menutest::ShippedMenuManager;
using menutest::WinPath;
using pixels::CountColor;

// A form owned by the application with a popup menu and a menu bar.
struct TMenuForm {
    TMenuForm() : Form(new TForm(Application)), Popup(new TPopupMenu(Form.get())), Bar(new TMainMenu(Form.get()))
    {
        Form->SetBounds(100, 100, 320, 200);
    }
    TMenuItem* Add(TMenuItem* Parent, const String& Caption)
    {
        auto* item = new TMenuItem(Form.get());
        item->Caption = Caption;
        Parent->Add(item);
        return item;
    }
    // The popup's items made, the form shown and its menus taken over by
    // Painter.
    void ShowPopup(TqSkinableMenus& Painter, std::initializer_list<const char*> Captions)
    {
        for (const char* caption : Captions)
            Add(Popup->Items(), caption);
        Form->Show();
        gui::Settle();
        Painter.UpdateActive();
    }
    std::unique_ptr<TForm> Form;
    TPopupMenu* Popup;
    TMainMenu* Bar;
};

int RoundHalfEven(double V)
{
    return static_cast<int>(std::nearbyint(V));
}

// The menu font's text width and "W" height, measured here directly.
void MenuTextSize(const String& Text, int& Width, int& HeightW)
{
    TBitmap b(1, 1);
    b.Canvas()->SetFont(Screen->MenuFont());
    TRect r{0, 0, 0, 0};
    b.Canvas()->DrawTextRect(Text, r, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
    Width = r.right - r.left;
    HeightW = b.Canvas()->TextHeight("W");
}

TEST(MenuPainter, ItemMeasures)
{
    auto m = ShippedMenuManager("Basalt");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* open = f.Add(f.Popup->Items(), "Open");
    TMenuItem* save = f.Add(f.Popup->Items(), "Save");
    save->ShortCut = scCtrl | 'S';
    TMenuItem* line = f.Add(f.Popup->Items(), "-");
    TMenuItem* group = f.Add(f.Popup->Items(), "-Group-");
    TMenuItem* pictured = f.Add(f.Popup->Items(), "Print");
    pictured->Bitmap()->SetSize(24, 30);
    TMenuItem* broken = f.Add(f.Popup->Items(), "Next column");
    broken->Break = TMenuBreak::mbBreak;

    int wW = 0, hW = 0;
    MenuTextSize("W", wW, hW);
    const int h = RoundHalfEven(hW * 1.25);
    struct Case {
        const char* Name;
        TMenuItem* Item;
        String Text;     // what is measured
        int Glyph;       // glyph column width
        int Height;
        bool Extra;      // in the first column
    };
    const Case cases[] = {
        {"normal", open, "Open", 16, std::max(h, 16) + 6, true},
        {"short cut", save, "SaveCtrl+S", 16, std::max(h, 16) + 6, true},
        {"divider", line, "", 16, 2, true},
        {"caption item", group, "--Group--", 16, h + 6, true},
        {"glyph", pictured, "Print", 24, std::max(h, 30) + 6, true},
        {"after a break", broken, "Next column", 16, std::max(h, 16) + 6, false},
    };
    for (bool extraLine : {false, true}) {
        m->MenuSupport()->UseExtraLine = extraLine;
        ReleaseMenuBackground();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (extraLine ? " with the extra line" : ""));
            int textWidth = 0, unused = 0;
            MenuTextSize(c.Text, textWidth, unused);
            if (c.Text.empty())
                textWidth = 0;
            TBitmap b(1, 1);
            int width = 0, height = 0;
            MenuMeasuring = false;
            painter.MeasureSkinMenuItem(c.Item, b.Canvas(), width, height);
            EXPECT_TRUE(MenuMeasuring);
            const int extra = extraLine && c.Extra ? 32 : 0;
            EXPECT_EQ(width, 2 * c.Glyph + textWidth + 3 * 3 + 6 + extra);
            EXPECT_EQ(height, c.Height);
        }
    }
    // A popup whose first item is the skin-selection item never shows the band.
    open->SetName("SkinSelectItem");
    ReleaseMenuBackground();
    TBitmap b(1, 1);
    int width = 0, height = 0;
    painter.MeasureSkinMenuItem(save, b.Canvas(), width, height);
    int textWidth = 0, unused = 0;
    MenuTextSize("SaveCtrl+S", textWidth, unused);
    EXPECT_EQ(width, 2 * 16 + textWidth + 15);
    EXPECT_EQ(painter.ActiveExtraLineWidth(), 0);
}

TEST(MenuPainter, ExtraLineEventAndOwnedGlyph)
{
    auto m = ShippedMenuManager("Basalt");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* first = f.Add(f.Popup->Items(), "First");
    f.Add(f.Popup->Items(), "Second");
    m->MenuSupport()->UseExtraLine = true;
    m->MenuSupport()->ExtraLineWidth = 20;
    int calls = 0;
    TMenuItem* asked = nullptr;
    m->OnGetMenuExtraLineData = [&](TMenuItem* Item, String& Section, String& Caption, TBitmap*& Glyph, bool& Visible) {
        ++calls;
        asked = Item;
        EXPECT_EQ(Section, "EXTRALINE");
        EXPECT_EQ(Caption, "Don`t forget OnGetExtraLineData event...");
        EXPECT_TRUE(Visible);
        Caption = "&Tools";
        Glyph = new TBitmap(8, 8, TPixelFormat::pf24bit);   // the painter's from here on
    };
    ReleaseMenuBackground();
    TBitmap b(1, 1);
    int w = 0, h = 0;
    painter.MeasureSkinMenuItem(first, b.Canvas(), w, h);
    painter.MeasureSkinMenuItem(f.Popup->Items()->Items(1), b.Canvas(), w, h);
    EXPECT_EQ(calls, 1);   // once per popup
    EXPECT_EQ(asked, first);
    EXPECT_EQ(painter.ActiveExtraLineWidth(), 20);
    // Hidden by the event: no band.
    m->OnGetMenuExtraLineData = [&](TMenuItem*, String&, String&, TBitmap*& Glyph, bool& Visible) {
        Glyph = new TBitmap(8, 8, TPixelFormat::pf24bit);
        Visible = false;
    };
    ReleaseMenuBackground();
    painter.MeasureSkinMenuItem(first, b.Canvas(), w, h);
    EXPECT_EQ(painter.ActiveExtraLineWidth(), 0);
    m->OnGetMenuExtraLineData = nullptr;
}

// ---- item pictures ----

struct TItemState {
    const char* Name;
    TOwnerDrawState State;
    bool Enabled;
    bool Checked;
    bool Radio;
};
const TItemState ItemStates[] = {
    {"normal", 0, true, false, false},
    {"selected", odSelected, true, false, false},
    {"disabled", odDisabled | odGrayed, false, false, false},
    {"checked", odChecked, true, true, false},
    {"radio", odChecked, true, true, true},
};

constexpr int ItemW = 160;
constexpr int ItemH = 24;

// One row per state of a popup item drawn with Caption into a memory
// bitmap (no window: the painter composes the popup's size itself).
std::unique_ptr<TBitmap> ItemSheet(TqSkinManager& M, const String& Caption)
{
    TqSkinableMenus painter(&M);
    TMenuForm f;
    auto sheet = std::make_unique<TBitmap>(ItemW, ItemH * static_cast<int>(std::size(ItemStates)), TPixelFormat::pf24bit);
    int row = 0;
    for (const TItemState& s : ItemStates) {
        f.Popup->Items()->Clear();
        TMenuItem* item = f.Add(f.Popup->Items(), Caption);
        item->Enabled = s.Enabled;
        item->Checked = s.Checked;
        item->RadioItem = s.Radio;
        ReleaseMenuBackground();
        TBitmap canvasBmp(ItemW, ItemH + 6, TPixelFormat::pf24bit);
        painter.DrawSkinMenuItem(item, canvasBmp.Canvas(), {0, 0, ItemW, ItemH}, s.State);
        BitBlt(sheet->Canvas()->Handle(), 0, row * ItemH, ItemW, ItemH, canvasBmp.Canvas()->Handle(), 0, 0, SRCCOPY);
        ++row;
    }
    ReleaseMenuBackground();
    return sheet;
}

TEST(MenuPainter, ItemPicturesAgainstGoldens)
{
    for (const char* name : Designs) {
        SCOPED_TRACE(name);
        auto m = ShippedMenuManager(name);
        ASSERT_TRUE(m->SkinData().Loaded);
        auto sheet = ItemSheet(*m, "");
        skintest::ExpectBmpGolden(*sheet, std::string(name) + "-items.bmp", "menu-");
        // Rows differ from each other where the state shows: hot background,
        // check glyphs, the disabled blend.
        auto row = [&](int I) {
            auto r = std::make_unique<TBitmap>(ItemW, ItemH, TPixelFormat::pf24bit);
            BitBlt(r->Canvas()->Handle(), 0, 0, ItemW, ItemH, sheet->Canvas()->Handle(), 0, I * ItemH, SRCCOPY);
            return r;
        };
        auto normal = row(0);
        for (int i = 1; i < static_cast<int>(std::size(ItemStates)); ++i) {
            auto other = row(i);
            EXPECT_FALSE(pixels::SameColours(*normal, *other)) << ItemStates[i].Name << " looks like normal";
        }
        // Text: the caption in MENUITEM's font colour (hot colour when selected).
        auto text = ItemSheet(*m, "Open the file");
        const auto& section = m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("MENUITEM"))];
        const TRect textArea{16 + 6 + 6, 0, ItemW, ItemH};
        // (Anti-aliased glyphs: only their solid pixels have the colour exactly.)
        TRect selectedArea = textArea;
        OffsetRect(&selectedArea, 0, ItemH);
        EXPECT_GE(CountColor(*text, textArea, section.FontColor), CountColor(*sheet, textArea, section.FontColor) + 10);
        EXPECT_GE(CountColor(*text, selectedArea, section.HotFontColor),
                  CountColor(*sheet, selectedArea, section.HotFontColor) + 10);
        text->SaveToFile(WinPath(ScreenshotDir() + "/menu-" + name + "-items.bmp"));
    }
}

// A popup's items drawn one after the other, each in the states that change
// the drawing most (bold default, hot, disabled, checked, a shortcut), look
// exactly as each drawn alone in a popup of its own: nothing one item leaves
// behind (pixels, font, brush) shows in the next.
TEST(MenuPainter, ItemsDrawnInTurnLookAsEachDrawnAlone)
{
    struct TCase {
        const char* Caption;
        TOwnerDrawState State;
        bool Enabled;
        bool Checked;
        TShortCut ShortCut;
    };
    const TCase cases[] = {
        {"Open the file", odDefault, true, false, 0},
        {"Save", odSelected, true, false, scCtrl | 'S'},
        {"Close", odDisabled | odGrayed, false, false, 0},
        {"Print", odChecked, true, true, 0},
        {"Exit", 0, true, false, 0},
    };
    constexpr int count = static_cast<int>(std::size(cases));
    for (const char* name : Designs) {
        SCOPED_TRACE(name);
        auto m = ShippedMenuManager(name);
        ASSERT_TRUE(m->SkinData().Loaded);
        TqSkinableMenus painter(m.get());
        TMenuForm f;
        std::vector<TMenuItem*> items;
        for (const TCase& c : cases) {
            TMenuItem* item = f.Add(f.Popup->Items(), c.Caption);
            item->Enabled = c.Enabled;
            item->Checked = c.Checked;
            item->ShortCut = c.ShortCut;
            items.push_back(item);
        }
        const auto draw = [&](TBitmap& Target, int I) {
            painter.DrawSkinMenuItem(items[static_cast<std::size_t>(I)], Target.Canvas(),
                                     {0, I * ItemH, ItemW, (I + 1) * ItemH}, cases[I].State);
        };
        ReleaseMenuBackground();
        TBitmap inTurn(ItemW, count * ItemH + 6, TPixelFormat::pf24bit);
        for (int i = 0; i < count; ++i)
            draw(inTurn, i);
        for (int i = 0; i < count; ++i) {
            ReleaseMenuBackground();
            TBitmap alone(ItemW, count * ItemH + 6, TPixelFormat::pf24bit);
            draw(alone, i);
            EXPECT_EQ(pixels::DifferentPixels(inTurn, alone, {0, i * ItemH, ItemW, (i + 1) * ItemH}), 0)
                << "item " << cases[i].Caption;
        }
        ReleaseMenuBackground();
    }
}

// An item is drawn in the system's menu font in its form's character set,
// whatever font an item drawn before it had: the set follows the form's
// font, and the face and height follow the menu font.
TEST(MenuPainter, AnItemDrawsInTheMenuFontWithItsFormsCharacterSet)
{
    auto m = ShippedMenuManager("Clearwater");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* item = f.Add(f.Popup->Items(), "Open");
    // The font the item's text was drawn with: the one selected in the
    // item's DC when the handler is called.
    LOGFONTW drawn{};
    painter.OnDrawItem = [&](TObject*, TCanvas* ACanvas, TRect&, TOwnerDrawState, TqMenuItemType) {
        GetObjectW(GetCurrentObject(ACanvas->Handle(), OBJ_FONT), sizeof drawn, &drawn);
    };
    TFont* menuFont = Screen->MenuFont();
    TFont original;
    original.Assign(menuFont);
    struct TCase {
        const char* Name;
        TFontCharset FormCharset;
        int MenuFontHeight;   // 0: the system's
    };
    const TCase cases[] = {
        {"the form's default set", DEFAULT_CHARSET, 0},
        {"a Chinese set", GB2312_CHARSET, 0},
        {"the same set again", GB2312_CHARSET, 0},
        {"a taller menu font", GB2312_CHARSET, -20},
        {"back to the default set", DEFAULT_CHARSET, -20},
        {"the system's menu font again", DEFAULT_CHARSET, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        f.Form->Font()->SetCharset(c.FormCharset);
        if (c.MenuFontHeight != 0)
            menuFont->SetHeight(c.MenuFontHeight);
        else
            menuFont->Assign(&original);
        ReleaseMenuBackground();
        TBitmap target(ItemW, ItemH + 6, TPixelFormat::pf24bit);
        drawn = LOGFONTW{};
        painter.DrawSkinMenuItem(item, target.Canvas(), {0, 0, ItemW, ItemH}, 0);
        EXPECT_EQ(drawn.lfCharSet, c.FormCharset);
        EXPECT_EQ(drawn.lfHeight, menuFont->Height());
        EXPECT_EQ(WideToStr(drawn.lfFaceName), menuFont->Name());
    }
    menuFont->Assign(&original);
    ReleaseMenuBackground();
}

TEST(MenuPainter, GdiObjectsFlatOverManyPaints)
{
    auto m = ShippedMenuManager("Clearwater");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* a = f.Add(f.Popup->Items(), "Alpha");
    TMenuItem* b = f.Add(f.Popup->Items(), "-");
    TMenuItem* c = f.Add(f.Popup->Items(), "-Caption-");
    c->Checked = true;
    TBitmap target(ItemW, 200, TPixelFormat::pf24bit);
    auto paint = [&](int I) {
        if (I % 50 == 0)
            ReleaseMenuBackground();
        painter.DrawSkinMenuItem(a, target.Canvas(), {0, 0, ItemW, ItemH}, I % 2 ? TOwnerDrawState{odSelected} : TOwnerDrawState{0});
        painter.DrawSkinMenuItem(b, target.Canvas(), {0, ItemH, ItemW, ItemH + 2}, 0);
        painter.DrawSkinMenuItem(c, target.Canvas(), {0, ItemH + 2, ItemW, 2 * ItemH + 2}, odChecked);
    };
    // Twenty rounds first for the caches and fonts made once; the kept
    // menu background released before each count.
    EXPECT_TRUE(gdi::StaysFlat(20, 1000, paint, ReleaseMenuBackground, 2));
}

TEST(MenuPainter, HookingAndDeactivating)
{
    auto m = ShippedMenuManager("Terracotta");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* file = f.Add(f.Bar->Items(), "File");
    TMenuItem* open = f.Add(file, "Open");
    TMenuItem* own = f.Add(f.Popup->Items(), "Own");
    TMenuItem* plain = f.Add(f.Popup->Items(), "Plain");
    int ownDraws = 0;
    own->OnAdvancedDrawItem = [&](TObject*, TCanvas*, const TRect&, TOwnerDrawState) { ++ownDraws; };
    f.Form->SetMenu(f.Bar);
    f.Form->Show();
    gui::Settle();

    painter.UpdateActive();   // the skin is loaded
    EXPECT_TRUE(painter.Active());
    EXPECT_TRUE(f.Popup->OwnerDraw());
    EXPECT_TRUE(f.Bar->OwnerDraw());
    EXPECT_NE(f.Popup->MenuAnimation & maNone, 0u);
    EXPECT_TRUE(painter.IsHooked(plain));
    EXPECT_TRUE(painter.IsHooked(open));
    EXPECT_TRUE(painter.IsHooked(file));
    EXPECT_FALSE(painter.IsHooked(own));   // the application's handler stays
    EXPECT_TRUE(own->OnMeasureItem);
    // The menu bar became owner-drawn.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfoW(GetMenu(f.Form->Handle()), 0, TRUE, &info));
    EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);

    painter.SetActive(false);
    EXPECT_FALSE(painter.Active());
    EXPECT_FALSE(f.Popup->OwnerDraw());
    EXPECT_FALSE(f.Bar->OwnerDraw());
    EXPECT_EQ(f.Popup->MenuAnimation & maNone, 0u);
    EXPECT_FALSE(plain->OnAdvancedDrawItem);
    EXPECT_FALSE(plain->OnMeasureItem);
    EXPECT_FALSE(open->OnAdvancedDrawItem);
    EXPECT_FALSE(file->OnMeasureItem);
    EXPECT_TRUE(own->OnAdvancedDrawItem);   // still the application's
    ASSERT_TRUE(GetMenuItemInfoW(GetMenu(f.Form->Handle()), 0, TRUE, &info));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u);
    // Built popup menus are plain again.
    HMENU built = f.Popup->Items()->BuildPopupHandle();
    ASSERT_TRUE(GetMenuItemInfoW(built, 0, TRUE, &info));
    EXPECT_EQ(info.fType & MFT_OWNERDRAW, 0u);
    DestroyMenu(built);
    // A single item hooked by itself.
    painter.HookMenuItem(plain, true);
    EXPECT_TRUE(painter.IsHooked(plain));
    EXPECT_TRUE(f.Popup->OwnerDraw());
    painter.HookMenuItem(plain, false);
    EXPECT_FALSE(plain->OnAdvancedDrawItem);
    f.Form->SetMenu(nullptr);
}

// A form's menu bar drawn by the painter over the frame picture that the
// form's skin provider hands over (here a stand-in: a bitmap of one colour).
TEST(MenuPainter, MenuBarItems)
{
    auto m = ShippedMenuManager("Clearwater");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    TMenuItem* file = f.Add(f.Bar->Items(), "File");
    f.Add(file, "Open");
    TMenuItem* edit = f.Add(f.Bar->Items(), "Edit");
    f.Add(edit, "Copy");
    edit->Enabled = false;
    constexpr COLORREF frameColour = RGB(0x20, 0xA0, 0x40);
    TBitmap frame(400, 60, TPixelFormat::pf24bit);
    frame.Canvas()->Brush()->SetColor(frameColour);
    frame.Canvas()->FillRect({0, 0, 400, 60});
    int lookups = 0;
    MenuBarCacheLookup = [&](TCustomForm* Form, TBitmap*& Cache, TPoint& Offset) {
        ++lookups;
        EXPECT_EQ(Form, f.Form.get());
        Cache = &frame;
        Offset = {0, 20};
        return true;
    };
    f.Form->SetMenu(f.Bar);
    f.Form->Show();
    gui::Settle();
    painter.UpdateActive();
    DrawMenuBar(f.Form->Handle());
    gui::Settle();
    RedrawWindow(f.Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    gui::Settle();
    EXPECT_GT(lookups, 0) << "the bar's items were not drawn by the painter";
    // The bar as the screen shows it: its items' rectangles in window coordinates.
    HMENU bar = GetMenu(f.Form->Handle());
    RECT wr, item;
    GetWindowRect(f.Form->Handle(), &wr);
    ASSERT_TRUE(GetMenuItemRect(f.Form->Handle(), bar, 0, &item));
    const int y0 = item.top - wr.top, y1 = item.bottom - wr.top;
    EXPECT_EQ(y1 - y0, GetSystemMetrics(SM_CYMENU) - 1);
    gui::SaveScreenshot(f.Form->Handle(), WinPath(ScreenshotDir() + "/menu-bar-Clearwater.png"));
    // The window as the screen shows it, frame and bar included.
    TBitmap shot(wr.right - wr.left, wr.bottom - wr.top, TPixelFormat::pf24bit);
    HDC screenDC = GetDC(nullptr);
    BitBlt(shot.Canvas()->Handle(), 0, 0, shot.Width(), shot.Height(), screenDC, wr.left, wr.top, SRCCOPY);
    ReleaseDC(nullptr, screenDC);
    HDC screen = shot.Canvas()->Handle();
    OffsetRect(&item, -wr.left, -wr.top);
    // Counts of pixels: green-dominated (the stand-in frame shows through)
    // and dark (caption glyphs in MENULINE's dark font colour of this skin).
    auto count = [&](const RECT& R, const std::function<bool(COLORREF)>& Test) {
        int n = 0;
        for (int y = R.top; y < R.bottom; ++y)
            for (int x = R.left; x < R.right; ++x)
                n += Test(GetPixel(screen, x, y));
        return n;
    };
    auto green = [](COLORREF P) { return GetGValue(P) > GetRValue(P) + 40 && GetGValue(P) > GetBValue(P) + 40; };
    auto dark = [](COLORREF P) { return GetRValue(P) + GetGValue(P) + GetBValue(P) < 3 * 0x80; };
    RECT disabled;
    ASSERT_TRUE(GetMenuItemRect(f.Form->Handle(), bar, 1, &disabled));
    OffsetRect(&disabled, -wr.left, -wr.top);
    EXPECT_GT(count(item, dark), 20) << "no caption";
    EXPECT_EQ(count(item, green), 0) << "the enabled item shows the frame below it";
    EXPECT_GT(count(disabled, green), (disabled.right - disabled.left) * (disabled.bottom - disabled.top) / 2)
        << "the disabled item is not blended with the frame";
    painter.SetActive(false);
    MenuBarCacheLookup = nullptr;
    f.Form->SetMenu(nullptr);
}

// The rightmost (or leftmost) column of B holding Colour, -1 for none.
int ColumnOf(TBitmap& B, TColor Colour, bool Rightmost)
{
    int found = -1;
    for (int x = 0; x < B.Width(); ++x)
        if (CountColor(B, {x, 0, x + 1, B.Height()}, Colour) > 0) {
            found = x;
            if (!Rightmost)
                break;
        }
    return found;
}

TEST(MenuPainter, DividerShowsTheSkinsLine)
{
    for (const char* name : Designs) {
        SCOPED_TRACE(name);
        auto m = ShippedMenuManager(name);
        TqSkinableMenus painter(m.get());
        TMenuForm f;
        TMenuItem* open = f.Add(f.Popup->Items(), "Open");
        TMenuItem* line = f.Add(f.Popup->Items(), "-");
        f.Add(f.Popup->Items(), "Close");
        ReleaseMenuBackground();
        TBitmap target(ItemW, 3 * ItemH, TPixelFormat::pf24bit);
        painter.DrawSkinMenuItem(open, target.Canvas(), {0, 0, ItemW, ItemH}, 0);
        int w = 0, h = 0;
        painter.MeasureSkinMenuItem(line, target.Canvas(), w, h);
        ASSERT_EQ(2, h);
        painter.DrawSkinMenuItem(line, target.Canvas(), {0, ItemH, ItemW, ItemH + 2}, 0);
        ASSERT_TRUE(MenuBackground);
        // Across the line's span (right of the icon line, short of the
        // right margin) both rows differ from the popup's background below.
        const int from = 3 + 16 + 6 + 2;
        const int to = ItemW - (2 * 3 + 6);
        for (int row = 0; row < 2; ++row) {
            int differ = 0;
            for (int x = from; x < to; ++x)
                differ += GetPixel(target.Canvas()->Handle(), x, ItemH + row) !=
                          GetPixel(MenuBackground->Canvas()->Handle(), x + 3, ItemH + row + 3);
            EXPECT_GT(differ, (to - from) * 3 / 4) << "row " << row;
        }
        target.SaveToFile(WinPath(ScreenshotDir() + "/menu-" + name + "-divider.bmp"));
        ReleaseMenuBackground();
    }
}

TEST(MenuPainter, CaptionStartingWithBackspaceIsRightAligned)
{
    auto m = ShippedMenuManager("Basalt");
    TqSkinableMenus painter(m.get());
    const TColor font = m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("MENUITEM"))].FontColor;
    int blanks = 0, text = 0, unused = 0;
    MenuTextSize("      ", blanks, unused);
    MenuTextSize("Go", text, unused);
    ASSERT_GT(blanks, 6);
    const auto draw = [&](const String& Caption) {
        TMenuForm f;
        TMenuItem* item = f.Add(f.Popup->Items(), Caption);
        ReleaseMenuBackground();
        TBitmap b(ItemW, ItemH, TPixelFormat::pf24bit);
        painter.DrawSkinMenuItem(item, b.Canvas(), {0, 0, ItemW, ItemH}, 0);
        ReleaseMenuBackground();
        return std::pair{ColumnOf(b, font, false), ColumnOf(b, font, true)};
    };
    // Drawn right-aligned, six blanks short of the right edge: the same
    // picture as after the glyph column, moved by the difference.
    const auto [left, right] = draw("\x08" "Go");
    const auto [plainLeft, plainRight] = draw("Go");
    SCOPED_TRACE("blanks " + std::to_string(blanks) + ", text " + std::to_string(text) + ", columns " +
                 std::to_string(left) + ".." + std::to_string(right) + " and " + std::to_string(plainLeft) + ".." +
                 std::to_string(plainRight));
    ASSERT_GE(plainLeft, 16 + 2 * 3 + 6);
    const int shift = (ItemW - blanks - text) - (16 + 2 * 3 + 6);
    EXPECT_NEAR(shift, left - plainLeft, 1);
    EXPECT_NEAR(shift, right - plainRight, 1);
}

// A 16 x 16 picture of one colour for an item.
void GivePicture(TMenuItem* Item, COLORREF Colour)
{
    TBitmap* glyph = Item->Bitmap();
    glyph->SetSize(16, 16);
    const HBRUSH brush = CreateSolidBrush(Colour);
    const RECT all{0, 0, 16, 16};
    FillRect(glyph->Canvas()->Handle(), &all, brush);
    DeleteObject(brush);
}

// A right-to-left menu mirrors its items: the picture stands as far from the
// right edge as it stands from the left one otherwise, the caption ends where
// the picture's room begins, and the shortcut stands 6 pixels from the left
// edge of the item's own part instead of 8 from the right one. With the extra
// line shown, the item's own part starts after the band: everything placed
// from the left moves right by the band's width, the shortcut of a mirrored
// item too (it stays beside the band, not under it).
TEST(MenuPainter, RightToLeftItemsAreMirrored)
{
    const COLORREF pictureColour = RGB(12, 200, 34);
    int glyphRoom = 0;
    for (const char* name : Designs) {
        auto m = ShippedMenuManager(name);
        TqSkinableMenus painter(m.get());
        glyphRoom = 16 + 2 * painter.Margin + painter.Spacing;
        const TColor font = m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("MENUITEM"))].FontColor;
        // What an item draws: the columns of its picture, and of its text in
        // the item's font colour.
        struct TSeen {
            int PictureLeft, PictureRight, TextLeft, TextRight;
        };
        const auto draw = [&](bool RightToLeft, int Band, const String& Caption, TShortCut Key, bool Picture) {
            TMenuForm f;
            f.Popup->SetBiDiMode(RightToLeft ? bdRightToLeft : bdLeftToRight);
            m->MenuSupport()->UseExtraLine = Band > 0;
            m->MenuSupport()->ExtraLineWidth = Band;
            // A band of the extra line's colour alone, with no text of its own.
            m->OnGetMenuExtraLineData = [](TMenuItem*, String&, String& BandCaption, TBitmap*&, bool& Visible) {
                BandCaption = "";
                Visible = true;
            };
            TMenuItem* item = f.Add(f.Popup->Items(), Caption);
            item->ShortCut = Key;
            if (Picture)
                GivePicture(item, pictureColour);
            ReleaseMenuBackground();
            TBitmap b(ItemW, ItemH + 6, TPixelFormat::pf24bit);
            TBitmap measure(1, 1);
            int mw = 0, mh = 0;
            painter.MeasureSkinMenuItem(item, measure.Canvas(), mw, mh);
            painter.DrawSkinMenuItem(item, b.Canvas(), {0, 0, ItemW, ItemH}, 0);
            EXPECT_EQ(Band, painter.ActiveExtraLineWidth()) << "the extra line";
            ReleaseMenuBackground();
            m->OnGetMenuExtraLineData = nullptr;
            m->MenuSupport()->UseExtraLine = false;
            TBitmap row(ItemW, ItemH, TPixelFormat::pf24bit);
            BitBlt(row.Canvas()->Handle(), 0, 0, ItemW, ItemH, b.Canvas()->Handle(), 0, 0, SRCCOPY);
            return TSeen{ColumnOf(row, static_cast<TColor>(pictureColour), false),
                         ColumnOf(row, static_cast<TColor>(pictureColour), true), ColumnOf(row, font, false),
                         ColumnOf(row, font, true)};
        };
        const int gy = (ItemH - 16) / 2;
        // Anti-aliased letters: their outermost solid pixels lie a few
        // pixels inside the text's box.
        const int ink = 5;
        for (int band : {0, 20})
            for (bool rtl : {false, true}) {
                SCOPED_TRACE(std::string(name) + (rtl ? ", right to left" : ", left to right") + ", extra line " +
                             std::to_string(band));
                const TSeen picture = draw(rtl, band, "", 0, true);
                EXPECT_EQ(rtl ? ItemW - gy - 16 : band + gy, picture.PictureLeft) << "picture";
                EXPECT_EQ(rtl ? ItemW - gy - 1 : band + gy + 15, picture.PictureRight) << "picture";
                const TSeen caption = draw(rtl, band, "Open", 0, false);
                ASSERT_GE(caption.TextLeft, 0) << "no caption drawn";
                if (rtl) {
                    EXPECT_LE(caption.TextRight, ItemW - glyphRoom) << "caption inside the picture's room";
                    EXPECT_GE(caption.TextRight, ItemW - glyphRoom - ink) << "caption against the picture's room";
                } else {
                    EXPECT_GE(caption.TextLeft, band + glyphRoom) << "caption inside the picture's room";
                    EXPECT_LE(caption.TextLeft, band + glyphRoom + ink) << "caption against the picture's room";
                }
                const TSeen key = draw(rtl, band, "", scCtrl | 'O', false);
                ASSERT_GE(key.TextLeft, 0) << "no shortcut drawn";
                if (rtl) {
                    EXPECT_GE(key.TextLeft, band + 6) << "shortcut";
                    EXPECT_LE(key.TextLeft, band + 6 + ink) << "shortcut";
                } else {
                    EXPECT_LE(key.TextRight, ItemW - 8) << "shortcut";
                    EXPECT_GE(key.TextRight, ItemW - 8 - ink) << "shortcut";
                }
            }
    }
}

// How many pixels of exactly Colour each column of R in B holds, from R's
// left edge on; and the first and last column holding any (-1: none).
struct TColumns {
    std::vector<int> Count;
    int First = -1, Last = -1;
};
TColumns ColumnsOf(TBitmap* B, const RECT& R, COLORREF Colour)
{
    TColumns c;
    for (int x = R.left; x < R.right; ++x) {
        const int n = gui::CountPixelsOf(B, {x, R.top, x + 1, R.bottom}, Colour);
        c.Count.push_back(n);
        if (n > 0) {
            if (c.First < 0)
                c.First = x - R.left;
            c.Last = x - R.left;
        }
    }
    return c;
}

// Menu read in the direction given, and an item of it with a sub-menu and
// a 16 x 16 picture of Colour.
TMenuItem* AddPicturedSubMenu(TMenuForm& F, TMenu* Menu, bool RightToLeft, const String& Caption, COLORREF Colour)
{
    Menu->SetBiDiMode(RightToLeft ? bdRightToLeft : bdLeftToRight);
    TMenuItem* item = F.Add(Menu->Items(), Caption);
    F.Add(item, "Inside");
    GivePicture(item, Colour);
    return item;
}

// A menu bar's pictured item on the screen: its picture 3 pixels in from
// the item's left edge, or in a right-to-left menu from its right edge, and
// the caption beside it, not over it.
TEST(MenuPainter, MenuBarPictureStandsAtTheItemsReadingStart)
{
    constexpr COLORREF pictureColour = RGB(200, 30, 170);
    auto m = ShippedMenuManager("Clearwater");
    const TColor font = m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("MENULINE"))].FontColor;
    TBitmap frame(600, 60, TPixelFormat::pf24bit);
    frame.Canvas()->Brush()->SetColor(static_cast<TColor>(RGB(0x20, 0xA0, 0x40)));
    frame.Canvas()->FillRect({0, 0, 600, 60});
    MenuBarCacheLookup = [&](TCustomForm*, TBitmap*& Cache, TPoint& Offset) {
        Cache = &frame;
        Offset = {0, 20};
        return true;
    };
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        TqSkinableMenus painter(m.get());
        TMenuForm f;
        AddPicturedSubMenu(f, f.Bar, rtl, "File with a picture", pictureColour);
        f.Form->SetMenu(f.Bar);
        f.Form->Show();
        gui::Settle();
        painter.UpdateActive();
        DrawMenuBar(f.Form->Handle());
        RedrawWindow(f.Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        gui::Settle();
        RECT wr, item;
        GetWindowRect(f.Form->Handle(), &wr);
        ASSERT_TRUE(GetMenuItemRect(f.Form->Handle(), GetMenu(f.Form->Handle()), 0, &item));
        OffsetRect(&item, -wr.left, -wr.top);
        const auto shot = gui::CaptureFrame(f.Form->Handle());
        gui::SaveScreenshot(f.Form->Handle(),
                            WinPath(ScreenshotDir() + "/menu-bar-" + (rtl ? "rtl" : "ltr") + "-Clearwater.png"));
        const TColumns picture = ColumnsOf(shot.get(), item, pictureColour);
        const int width = item.right - item.left;
        ASSERT_GE(picture.First, 0) << "no picture drawn in the item";
        EXPECT_EQ(rtl ? width - 3 - 16 : 3, picture.First);
        EXPECT_EQ(rtl ? width - 3 - 1 : 3 + 15, picture.Last);
        EXPECT_EQ(16 * 16, gui::CountPixelsOf(shot.get(), {item.left, item.top, item.right, item.bottom}, pictureColour))
            << "the picture is not whole";
        const TColumns caption = ColumnsOf(shot.get(), item, static_cast<COLORREF>(ColorToRGB(font)));
        ASSERT_GE(caption.First, 0) << "no caption drawn";
        if (rtl)
            EXPECT_LT(caption.Last, picture.First) << "the caption reaches the picture";
        else
            EXPECT_GT(caption.First, picture.Last) << "the caption reaches the picture";
        painter.SetActive(false);
        f.Form->SetMenu(nullptr);
    }
    MenuBarCacheLookup = nullptr;
}

// A real popup, read from its window: a pictured item with a sub-menu has
// its sub-menu arrow at the side opposite its picture (the right, or in a
// right-to-left menu the left, pointing left), and the check mark of a
// checked item stands at the left in both.
TEST(MenuPainter, PopupSubMenuArrowStandsOppositeThePicture)
{
    constexpr COLORREF pictureColour = RGB(12, 200, 34);
    auto m = ShippedMenuManager("Clearwater");
    const auto& section = m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("MENUITEM"))];
    const auto font = static_cast<COLORREF>(ColorToRGB(section.FontColor));
    SetCursorPos(1000, 900);   // no item under the mouse
    int arrowGap = -1;         // from the left-to-right popup
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        TqSkinableMenus painter(m.get());
        TMenuForm f;
        AddPicturedSubMenu(f, f.Popup, rtl, "M", pictureColour);
        f.Add(f.Popup->Items(), "Same")->Checked = true;
        f.Add(f.Popup->Items(), "Same");
        f.Add(f.Popup->Items(), "A caption that makes the popup wide");
        f.Form->Show();
        gui::Settle();
        painter.UpdateActive();
        std::unique_ptr<TBitmap> shot;
        RECT rows[3]{};
        menutest::WithOpenPopup(f.Popup, 140, 140, [&](HWND Menu) {
            if (Menu == nullptr)
                return;
            shot = gui::CaptureFrame(Menu);
            gui::SaveScreenshot(Menu, WinPath(ScreenshotDir() + "/menu-popup-" + (rtl ? "rtl" : "ltr") +
                                              "-submenu-Clearwater.png"));
            RECT wr;
            GetWindowRect(Menu, &wr);
            auto* menu = reinterpret_cast<HMENU>(SendMessageW(Menu, MN_GETHMENU, 0, 0));
            for (UINT i = 0; i < 3; ++i) {
                GetMenuItemRect(Menu, menu, i, &rows[i]);
                OffsetRect(&rows[i], -wr.left, -wr.top);
            }
        });
        gui::Settle();
        painter.SetActive(false);
        ASSERT_TRUE(shot) << "no popup window seen";
        const RECT& item = rows[0];
        const int width = item.right - item.left;
        const TColumns picture = ColumnsOf(shot.get(), item, pictureColour);
        ASSERT_GE(picture.First, 0) << "no picture drawn";
        EXPECT_EQ(16 * 16, gui::CountPixelsOf(shot.get(), {item.left, item.top, item.right, item.bottom}, pictureColour))
            << "the picture is not whole";
        // The arrow: the item's pixels of the caption's colour within 20
        // pixels of the side away from the picture (the caption "M" stands
        // beside the picture's room, farther in).
        const RECT arrowSide = rtl ? RECT{item.left, item.top, item.left + 20, item.bottom}
                                   : RECT{item.right - 20, item.top, item.right, item.bottom};
        const RECT pictureSide = rtl ? RECT{item.right - 20, item.top, item.right, item.bottom}
                                     : RECT{item.left, item.top, item.left + 20, item.bottom};
        const TColumns arrow = ColumnsOf(shot.get(), arrowSide, font);
        ASSERT_GE(arrow.First, 0) << "no arrow at the side away from the picture";
        EXPECT_EQ(0, gui::CountPixelsOf(shot.get(), {pictureSide.left, pictureSide.top, pictureSide.right,
                                                     pictureSide.bottom}, font))
            << "arrow pixels at the picture's side";
        // As far from the left edge as from the right one otherwise.
        const int gap = rtl ? arrow.First : 20 - 1 - arrow.Last;
        if (!rtl)
            arrowGap = gap;
        EXPECT_LE(gap, 3) << "the arrow stands away from the edge";
        EXPECT_EQ(arrowGap, gap) << "the arrow's distance from the edge";
        // Its base is its tallest column: at the left for an arrow pointing
        // right, at the right for one pointing left.
        const auto base = std::max_element(arrow.Count.begin(), arrow.Count.end()) - arrow.Count.begin();
        EXPECT_EQ(rtl ? arrow.Last : arrow.First, base) << "the arrow points the wrong way";
        // The check mark: where the checked item differs from its twin.
        const int rowHeight = rows[1].bottom - rows[1].top;
        int left = width, right = -1;
        for (int y = 0; y < rowHeight; ++y)
            for (int x = 0; x < width; ++x)
                if (gui::PixelAt(shot.get(), rows[1].left + x, rows[1].top + y) !=
                    gui::PixelAt(shot.get(), rows[2].left + x, rows[2].top + y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, 0) << "the checked item looks unchecked";
        EXPECT_GE(left, painter.Margin) << "check mark";
        EXPECT_LT(right, 16 + 2 * painter.Margin) << "the check mark is not at the left";
    }
}

TEST(MenuPainter, ExtraLineWithoutAHandlerShowsItsDefaultTextUpright)
{
    auto m = ShippedMenuManager("Basalt");
    m->MenuSupport()->UseExtraLine = true;
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    for (int i = 0; i < 16; ++i)
        f.Add(f.Popup->Items(), "Item " + std::to_string(i));
    const COLORREF back =
        ColorToRGB(m->Skin().Sections[static_cast<std::size_t>(m->FindSectionIndex("EXTRALINE"))].Color);
    // The band's text: its pixels (all that differ from the band's colour;
    // the glyphs are smoothed) and their bounds.
    const auto band = [&](int& Width, int& Height) {
        ReleaseMenuBackground();
        TBitmap target(ItemW + 32, ItemH, TPixelFormat::pf24bit);
        painter.DrawSkinMenuItem(f.Popup->Items()->Items(0), target.Canvas(), {0, 0, ItemW + 32, ItemH}, 0);
        EXPECT_TRUE(MenuBackground);
        if (!MenuBackground)
            return 0;
        const int sbw = painter.GetSkinBorderWidth();
        const HDC dc = MenuBackground->Canvas()->Handle();
        int n = 0, left = 32, right = -1, top = MenuBackground->Height(), bottom = -1;
        for (int y = sbw; y < MenuBackground->Height() - sbw; ++y)
            for (int x = sbw; x < sbw + 32; ++x)
                if (GetPixel(dc, x, y) != back) {
                    ++n;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        Width = right - left + 1;
        Height = bottom - top + 1;
        ReleaseMenuBackground();
        return n;
    };
    int width = 0, height = 0;
    EXPECT_GT(band(width, height), 100) << "no text in the band";
    EXPECT_GT(height, 4 * width) << "the text does not run up the band";
    // The text is the default one: a handler that empties it leaves none.
    m->OnGetMenuExtraLineData = [](TMenuItem*, String&, String& Caption, TBitmap*&, bool&) { Caption.clear(); };
    EXPECT_EQ(0, band(width, height));
    m->OnGetMenuExtraLineData = nullptr;
}

// ---- a real popup ----

struct TPopupWatch {
    HWND Menu = nullptr;
    HRGN Region = nullptr;
    int RegionKind = ERROR;
    bool BackgroundMatches = false;
    TAOR Corners;
    HWND AtCorner = nullptr;
};

// The popup's region, its background's size and a look at a corner hole.
void LookAtPopup(HWND Menu, TqSkinableMenus& Painter, TPopupWatch& Watch, const std::string& Shot)
{
    if (Menu == nullptr)
        return;
    Watch.Menu = Menu;
    RedrawWindow(Menu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Watch.Region = CreateRectRgn(0, 0, 0, 0);
    Watch.RegionKind = GetWindowRgn(Menu, Watch.Region);
    RECT wr;
    GetWindowRect(Menu, &wr);
    Watch.BackgroundMatches = MenuBackground && MenuBackground->Width() == wr.right - wr.left &&
                              MenuBackground->Height() == wr.bottom - wr.top;
    Watch.Corners = Painter.Corners();
    if (!Watch.Corners.empty())
        Watch.AtCorner = WindowFromPoint({wr.left + Watch.Corners[0].left, wr.top + Watch.Corners[0].top});
    gui::SaveScreenshot(Menu, WinPath(Shot));
}

TEST(MenuPainter, RealPopupWithRegionAndReleasedBackground)
{
    for (const char* name : Designs) {
        SCOPED_TRACE(name);
        auto m = ShippedMenuManager(name);
        TqSkinableMenus painter(m.get());
        TMenuForm f;
        f.Add(f.Popup->Items(), "Open");
        f.Add(f.Popup->Items(), "Save")->ShortCut = scCtrl | 'S';
        f.Add(f.Popup->Items(), "-");
        f.Add(f.Popup->Items(), "Disabled")->Enabled = false;
        f.Add(f.Popup->Items(), "Checked")->Checked = true;
        TMenuItem* sub = f.Add(f.Popup->Items(), "More");
        f.Add(sub, "Inside");
        f.Form->Show();
        gui::Settle();
        painter.UpdateActive();
        ASSERT_TRUE(f.Popup->OwnerDraw());

        TPopupWatch watch;
        const std::string shot = ScreenshotDir() + "/menu-popup-" + name + ".png";
        menutest::WithOpenPopup(f.Popup, 140, 140, [&](HWND Menu) { LookAtPopup(Menu, painter, watch, shot); });
        gui::Settle();

        ASSERT_NE(watch.Menu, nullptr) << "no popup window seen";
        EXPECT_TRUE(watch.BackgroundMatches) << "the background is not the popup's size";
        ASSERT_EQ(watch.RegionKind, COMPLEXREGION) << "no region cut to the corners";
        // The region: the window less the painter's corners (or the origin pixel).
        RECT bounds;
        GetRgnBox(watch.Region, &bounds);
        HRGN expected = CreateRectRgn(0, 0, bounds.right, bounds.bottom);
        const TAOR& corners = watch.Corners;
        if (corners.empty()) {
            HRGN p = CreateRectRgn(0, 0, 1, 1);
            CombineRgn(expected, expected, p, RGN_DIFF);
            DeleteObject(p);
        }
        for (const TRect& r : corners) {
            HRGN p = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            CombineRgn(expected, expected, p, RGN_DIFF);
            DeleteObject(p);
        }
        EXPECT_TRUE(EqualRgn(expected, watch.Region));
        // A hole of the region is not the popup's.
        if (!watch.Corners.empty()) {
            EXPECT_NE(watch.AtCorner, watch.Menu);
        }
        DeleteObject(expected);
        DeleteObject(watch.Region);
        // Closed: the shared background is released.
        EXPECT_FALSE(MenuBackground);
        painter.SetActive(false);
    }
}

// A popup shown again the same way (the title menu, shown afresh at each
// right click) takes the picture kept from the last one instead of painting
// MAINMENU again, and shows the same pixels and region; a skin loaded in
// between makes it paint anew.
TEST(MenuPainter, APopupShownAgainTakesTheKeptPictureUntilTheSkinChanges)
{
    auto m = ShippedMenuManager("Basalt");
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    f.ShowPopup(painter, {"Open", "Save", "-", "Close"});
    SetCursorPos(1000, 900);   // no item under the mouse in any showing
    int backgroundPaints = 0;
    BeforeSectionPaint = [&](const String& Name) { backgroundPaints += Name == "MAINMENU" ? 1 : 0; };
    struct TShown {
        std::unique_ptr<TBitmap> Picture;
        HRGN Region = nullptr;
        int Paints = 0;
    };
    const auto show = [&] {
        TShown shown;
        backgroundPaints = 0;
        menutest::WithOpenPopup(f.Popup, 140, 140, [&](HWND Menu) {
            if (Menu == nullptr)
                return;
            shown.Picture = gui::CaptureFrame(Menu);
            shown.Region = CreateRectRgn(0, 0, 0, 0);
            GetWindowRgn(Menu, shown.Region);
        });
        gui::Settle();
        shown.Paints = backgroundPaints;
        return shown;
    };
    TShown first = show();
    TShown again = show();
    m->SetSkinName("Clearwater");
    TShown otherSkin = show();
    BeforeSectionPaint = nullptr;
    painter.SetActive(false);

    ASSERT_TRUE(first.Picture && again.Picture && otherSkin.Picture) << "a popup did not open";
    EXPECT_EQ(1, first.Paints) << "the first popup's background";
    EXPECT_EQ(0, again.Paints) << "the same popup again painted its background";
    EXPECT_EQ(1, otherSkin.Paints) << "a new skin's popup took the old skin's picture";
    ASSERT_EQ(first.Picture->Width(), again.Picture->Width());
    ASSERT_EQ(first.Picture->Height(), again.Picture->Height());
    int differ = 0;
    for (int y = 0; y < first.Picture->Height(); ++y)
        for (int x = 0; x < first.Picture->Width(); ++x)
            differ += gui::PixelAt(first.Picture.get(), x, y) != gui::PixelAt(again.Picture.get(), x, y) ? 1 : 0;
    EXPECT_EQ(0, differ) << "pixels of the popup shown again unlike the first";
    EXPECT_TRUE(EqualRgn(first.Region, again.Region)) << "the region of the popup shown again";
    EXPECT_GT(gui::CountPixelsNot(otherSkin.Picture.get(), gui::PixelAt(first.Picture.get(), 1, 1)), 0);
    for (HRGN r : {first.Region, again.Region, otherSkin.Region})
        DeleteObject(r);
}

// A border picture transparent all over cuts only the popup's corners, as
// a form's frame does: each hole within MaxCornerHole pixels of a corner,
// the popup's sides and items kept in its region and found at their points.
TEST(MenuPainter, AWhollyTransparentBorderPictureCutsOnlyTheCorners)
{
    testfs::TempDir dir("menuregionclear");
    auto m = providertest::TransparentFrameSkinManager(dir, false, true);
    ASSERT_TRUE(m->Active());
    TqSkinableMenus painter(m.get());
    TMenuForm f;
    f.ShowPopup(painter, {"Open", "Save", "Close", "Exit"});

    HWND seen = nullptr;
    RECT wr{};
    TAOR holes;
    int regionKind = ERROR;
    bool sidesKept = false;
    std::vector<POINT> notFound;
    menutest::WithOpenPopup(f.Popup, 140, 140, [&](HWND Menu) {
        seen = Menu;
        if (Menu == nullptr)
            return;
        GetWindowRect(Menu, &wr);
        holes = painter.Corners();
        const int w = wr.right - wr.left;
        const int h = wr.bottom - wr.top;
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        regionKind = GetWindowRgn(Menu, region);
        // Everything but the corner boxes stays in the region.
        HRGN inner = CreateRectRgn(MaxCornerHole, 0, w - MaxCornerHole, h);
        HRGN band = CreateRectRgn(0, MaxCornerHole, w, h - MaxCornerHole);
        CombineRgn(inner, inner, band, RGN_OR);
        HRGN left = CreateRectRgn(0, 0, 0, 0);
        sidesKept = CombineRgn(left, inner, region, RGN_DIFF) == NULLREGION;
        for (HRGN r : {region, inner, band, left})
            DeleteObject(r);
        for (const POINT p : {POINT{1, h / 2}, POINT{w - 2, h / 2}, POINT{w / 2, 1}, POINT{w / 2, h - 2}})
            if (WindowFromPoint(POINT{wr.left + p.x, wr.top + p.y}) != Menu)
                notFound.push_back(p);
    });
    gui::Settle();
    painter.SetActive(false);

    ASSERT_NE(seen, nullptr) << "no popup window seen";
    EXPECT_EQ(regionKind, COMPLEXREGION) << "no region cut to the corners";
    const int w = wr.right - wr.left;
    const int h = wr.bottom - wr.top;
    EXPECT_FALSE(holes.empty()) << "the transparent corners are not cut";
    const auto outside = std::find_if(holes.begin(), holes.end(), [&](const TRect& Hole) {
        return !((Hole.right <= MaxCornerHole || Hole.left >= w - MaxCornerHole) &&
                 (Hole.bottom <= MaxCornerHole || Hole.top >= h - MaxCornerHole));
    });
    EXPECT_TRUE(outside == holes.end()) << "a hole outside the corner boxes, the first "
                                        << outside->left << "," << outside->top << "-" << outside->right << ","
                                        << outside->bottom << " in " << w << "x" << h;
    EXPECT_TRUE(sidesKept) << "a hole outside the corners";
    for (const POINT p : notFound)
        ADD_FAILURE() << "the popup's point " << p.x << "," << p.y << " is not the popup's";
}

// The manager's own painter: one per manager, and the application window's
// private messages hand it the popup window of an item drawn without one.
TEST(MenuPainter, ManagerHandsPopupWindowsToItsPainter)
{
    auto m = ShippedMenuManager("Basalt");
    ASSERT_TRUE(m->IsDefault());
    TqSkinableMenus* painter = SkinableMenusOf(m.get());
    ASSERT_NE(painter, nullptr);
    EXPECT_EQ(SkinableMenusOf(m.get()), painter);
    EXPECT_EQ(m->SkinableMenus(), painter);
    TMenuForm f;
    TMenuItem* itemToName = f.Add(f.Popup->Items(), "Open");
    f.Add(f.Popup->Items(), "Close");
    f.Form->Show();
    gui::Settle();
    painter->UpdateActive();
    // A skin applied again makes the border width be measured again.
    painter->SetSkinBorderWidth(7);
    m->ApplyLoadedSkin();
    EXPECT_EQ(painter->SkinBorderWidth(), -1);

    HWND seen = nullptr;
    int regionAfterMessage = ERROR;
    menutest::WithOpenPopup(f.Popup, 160, 160, [&](HWND Menu) {
        seen = Menu;
        if (Menu == nullptr)
            return;
        // The region taken away; the manager's message gives it back.
        SetWindowRgn(Menu, nullptr, FALSE);
        SendMessageW(Application->Handle(), 0xBCB3, 0, reinterpret_cast<LPARAM>(itemToName));
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        regionAfterMessage = GetWindowRgn(Menu, r);
        DeleteObject(r);
    });
    gui::Settle();
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(regionAfterMessage, COMPLEXREGION) << "the region was not set again through the manager";
    painter->SetActive(false);
}

} // namespace
