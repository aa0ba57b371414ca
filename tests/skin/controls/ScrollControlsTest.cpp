// The scrollable-control subclasses on real system windows under Wine:
// edits, memos, list boxes and combo boxes with their drop-down lists.
#include "ControlsHarness.h"
#include "framework/ComboBox.h"
#include "skin/windows/zqComboBoxWnd.h"
#include "skin/windows/zqEditWnd.h"
#include "skin/windows/zqGroupBoxWnd.h"

using namespace skincontrols;

namespace {

// Fixture for the scroll-bar, frame and paint tests on edits, list boxes and combo boxes, all made
// as children of the skinned parent.
class ScrollControls : public TSkinnedParentTest {
protected:
    HWND Edged(const wchar_t* Class, const wchar_t* Text, DWORD Style, int X, int Y, int W, int H)
    {
        // The same as Child, with WS_EX_CLIENTEDGE added so that each control has a frame for the
        // skin to draw.
        return Child(Class, Text, Style, X, Y, W, H, WS_EX_CLIENTEDGE);
    }
    // A memo of Lines numbered lines.
    HWND Memo(int Lines)
    {
        std::wstring text;
        for (int i = 0; i < Lines; ++i)
            text += L"Line " + std::to_wstring(i) + L"\r\n";
        return Edged(L"EDIT", text.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 10, 10, 200, 150);
    }
    // A left press and release at a screen point of the vertical bar.
    static void ClickBar(HWND Wnd, TPoint Screen)
    {
        // The press goes to the non-client bar in screen coordinates, as WM_NCLBUTTONDOWN takes
        // them. The release is a client-area WM_LBUTTONUP, so its point is converted to client
        // coordinates first.
        SendMessageW(Wnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(Screen.x, Screen.y));
        POINT client{Screen.x, Screen.y};
        ScreenToClient(Wnd, &client);
        SendMessageW(Wnd, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    }

};

TEST_F(ScrollControls, SkinnedMemoScrollsToTheRowItsBarAsksFor)
{
    HWND memo = Memo(200);
    auto* object = Skin<TzqEditWnd>(memo, "EDIT", true);
    Settle();
    // 200 lines cannot fit in a memo 150 pixels high, so the skinned vertical bar must be shown.
    ASSERT_TRUE(object->VertBar->Shown);
    TRect bar;
    // The bar's rectangle is used as screen coordinates, since ClickBar sends these points as
    // screen points.
    TzqScrollWnd::GetVScrollRect(object, memo, bar);
    const int arrow = ScrollBarPartSize(object->VertBar.get(), 0, false);
    // The down arrow: one row.
    ClickBar(memo, TPoint{(bar.left + bar.right) / 2, bar.bottom - arrow / 2});
    EXPECT_EQ(1, SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The track below the thumb: one page of rows.
    const int perPage = [&] {
        RECT client{};
        GetClientRect(memo, &client);
        TEXTMETRICW tm{};
        HDC dc = GetDC(memo);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(memo, dc);
        return static_cast<int>((client.bottom - client.top) / tm.tmHeight);
    }();
    // Two pixels above the down arrow lies the track below the thumb, which is still near the top
    // after one row. A click there must scroll one page.
    ClickBar(memo, TPoint{(bar.left + bar.right) / 2, bar.bottom - arrow - 2});
    EXPECT_EQ(1 + perPage, SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The bar read the new position back.
    EXPECT_EQ(static_cast<int>(SendMessageW(memo, EM_GETFIRSTVISIBLELINE, 0, 0)), object->VertBar->Info.nPos);
}

TEST_F(ScrollControls, EditInASkinnedDialogShowsAWindowFaceInTheBorderColour)
{
    // The skin's border colour, used below as the colour expected on the edit's outer pixels.
    const TColor border = static_cast<TColor>(ColorToRGB(Manager->SkinData().BorderColor));
    ASSERT_NE(clSkinTransparent, Manager->SkinData().BorderColor);
    // SubclassInDialog makes the next Skin call treat the edit as inside a dialog. It is reset
    // straight after, so later windows are not treated that way.
    SubclassInDialog = true;
    HWND edit = Edged(L"EDIT", L"", ES_AUTOHSCROLL, 10, 10, 120, 24);
    auto* object = Skin<TzqEditWnd>(edit, "EDIT", true);
    SubclassInDialog = false;
    EXPECT_TRUE(object->InDialog);
    auto image = Print(edit);
    // The left edge (0,12) and the bottom edge (60,23) are in the border colour. One pixel in, at
    // (1,12), is the window face colour.
    EXPECT_TRUE(Near(border, paint_probe::PixelAt(*image, 0, 12), 0));
    EXPECT_TRUE(Near(border, paint_probe::PixelAt(*image, 60, 23), 0));
    EXPECT_TRUE(Near(static_cast<TColor>(ColorToRGB(clWindow)), paint_probe::PixelAt(*image, 1, 12), 0));

    // A skin whose border colour is "none": the section is painted instead.
    auto none = skinstate::ManagerWithSkin(
        "[GLOBALINFO]\nVERSION=5.2\nBORDERCOLOR=16711935\n[EDIT]\nCOLOR=255\n", "NoBorder");
    // The subclasses go before the manager they were made with. The second edit is skinned with
    // the new manager passed explicitly.
    Subclasses.clear();
    Manager.reset();
    // This skin's BORDERCOLOR value is read as no border, so the section's own painting must take
    // the frame's place.
    ASSERT_EQ(clSkinTransparent, none->SkinData().BorderColor);
    SubclassInDialog = true;
    HWND second = Edged(L"EDIT", L"", ES_AUTOHSCROLL, 10, 50, 120, 24);
    Skin<TzqEditWnd>(second, "EDIT", true, none.get());
    SubclassInDialog = false;
    auto plain = Print(second);
    // The edge pixel now shows the EDIT section's COLOR instead of a border colour.
    EXPECT_TRUE(Near(0x000000FF, paint_probe::PixelAt(*plain, 0, 12), 0));
    Subclasses.clear();
}

// A drop-down list combo box of Count items, 150 wide.
HWND DropDownCombo(HWND Parent, int Count)
{
    // WS_VSCROLL gives the drop-down list a bar. The height of 200 is the room the list drops
    // into.
    HWND combo = MakeChild(Parent, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 150, 200);
    for (int i = 0; i < Count; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Channel " + std::to_wstring(i)).c_str()));
    return combo;
}

// GetComboBoxInfo fills hwndList with the combo's list box. The cbSize field must be set before
// the call.
HWND ListOf(HWND Combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(Combo, &info);
    return info.hwndList;
}

// The skinned drop-down list must swallow timers. As a result, holding the down arrow scrolls
// exactly one row.
TEST_F(ScrollControls, DropDownListSwallowsTimersSoAHeldArrowScrollsOnce)
{
    HWND combo = DropDownCombo(Parent->Handle(), 40);
    HWND list = ListOf(combo);
    TMessageSpy spy(list);
    auto* object = Skin<TzqComboBoxWnd>(combo, "COMBOBOX", true);
    // Dropping the list down shows it, and the subclass and its bar must exist afterwards.
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    ASSERT_TRUE(object->ListSubclass);
    EXPECT_EQ(list, object->ListWnd);
    auto* listObject = object->ListSubclass.get();
    ASSERT_TRUE(listObject->VertBar->Shown);
    // A foreign timer: answered 0, never reaching the list.
    const int timersBefore = spy.Count(WM_TIMER);
    // A timer the list never set must be answered with 0, and the spy must not see it.
    EXPECT_EQ(0, SendMessageW(list, WM_TIMER, 77, 0));
    EXPECT_EQ(timersBefore, spy.Count(WM_TIMER));
    // Holding the down arrow: one row, however long it is held.
    TRect bar;
    TzqScrollWnd::GetVScrollRect(listObject, list, bar);
    const int arrow = ScrollBarPartSize(listObject->VertBar.get(), 0, false);
    const TPoint p{(bar.left + bar.right) / 2, bar.bottom - arrow / 2};
    // The arrow is pressed, then held for 700 ms while messages are pumped. Any repeating timer
    // would fire in that time.
    SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
    gui::PumpFor(700);
    EXPECT_EQ(1, SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    POINT client{p.x, p.y};
    ScreenToClient(list, &client);
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    EXPECT_EQ(1, SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    // No WM_TIMER reached the list during the hold or on release.
    EXPECT_EQ(timersBefore, spy.Count(WM_TIMER));
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// The list subclass is made for both an empty and a filled drop-down. Only the list that has items
// gets a frame refresh, which shows as WM_NCCALCSIZE.
TEST_F(ScrollControls, DropDownWithoutItemsGetsItsListSubclassWithoutAFrameRefresh)
{
    for (int count : {0, 5}) {
        HWND combo = DropDownCombo(Parent->Handle(), count);
        HWND list = ListOf(combo);
        TMessageSpy spy(list);
        auto* object = Skin<TzqComboBoxWnd>(combo, "COMBOBOX", true);
        HDC dc = GetDC(list);
        // The test sends the colour request that the list sends when it paints. That request is
        // where the combo makes the list's subclass.
        SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
        ReleaseDC(list, dc);
        ASSERT_TRUE(object->ListSubclass) << count;
        EXPECT_EQ(count > 0, spy.Count(WM_NCCALCSIZE) > 0) << count;
        Subclasses.clear();
        DestroyWindow(combo);
    }
}

TEST_F(ScrollControls, SimpleComboFramesItsEditPartAndSkinsItsListFromTheSection)
{
    HWND combo = MakeChild(Parent->Handle(), L"COMBOBOX", L"", CBS_SIMPLE | WS_VSCROLL, 10, 10, 150, 160);
    for (int i = 0; i < 30; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>((L"Channel " + std::to_wstring(i)).c_str()));
    HWND list = ListOf(combo);
    auto* object = Skin<TzqComboBoxWnd>(combo, "COMBOBOX", true);
    // Frames and children are redrawn too, so the list paints and asks for its colours.
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Settle();
    // The list asked for its colours while it painted: it has its subclass,
    // which knows its combo is a simple one.
    ASSERT_TRUE(object->ListSubclass);
    EXPECT_EQ(list, object->ListWnd);
    EXPECT_TRUE(object->ListSubclass->SimpleStyleList);
    // No drop-down button; the cache covers the edit part only.
    const TRect button = object->ButtonRect();
    // A simple combo has no button, so its button rectangle has zero width.
    EXPECT_EQ(button.left, button.right);
    const int itemHeight = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    TBitmap* cache = object->SkinData->CacheBmp.get();
    ASSERT_NE(nullptr, cache);
    EXPECT_EQ(150, cache->Width());
    // The cache covers only the edit part: the item height plus 8. For an item height of 16, that
    // is 24 rows.
    EXPECT_EQ(itemHeight + 8, cache->Height());
    // On the screen (the parent's picture, combo at 10, 10) the edit part's
    // frame is that cache's.
    auto whole = Capture(Parent->Handle());
    // Points on the top, left and right edges of the edit part's frame, each compared with the
    // screen at the combo's offset.
    for (const TPoint p : {TPoint{1, 1}, TPoint{75, 0}, TPoint{0, itemHeight / 2 + 4}, TPoint{149, 4}})
        EXPECT_EQ(paint_probe::PixelAt(*cache, p.x, p.y), paint_probe::PixelAt(*whole, 10 + p.x, 10 + p.y))
            << p.x << "," << p.y;
    // The list's cache is its own section over its combo's image, not the
    // plain colours in a one-pixel frame of a drop-down list.
    TBitmap* listCache = object->ListSubclass->SkinData->CacheBmp.get();
    ASSERT_NE(nullptr, listCache);
    // A reference cache is built from the EDIT section over the list window alone. The list's own
    // cache must match it in size and in its two left columns.
    TqCommonData section(nullptr, true);
    section.SetSkinManager(Manager.get());
    section.SetSkinSection("EDIT");
    RebuildWindowCache(&section, list, false);
    ASSERT_EQ(section.CacheBmp->Width(), listCache->Width());
    ASSERT_EQ(section.CacheBmp->Height(), listCache->Height());
    int differ = 0;
    // Eight rows are skipped at the top and bottom, leaving the corners out of the comparison.
    for (int y = 8; y < listCache->Height() - 8; ++y)
        for (int x = 0; x < 2; ++x)
            differ += paint_probe::PixelAt(*listCache, x, y) != paint_probe::PixelAt(*section.CacheBmp, x, y);
    EXPECT_EQ(0, differ);
    // And that frame is what the screen shows around the list.
    RECT lr{};
    GetWindowRect(list, &lr);
    POINT at{lr.left, lr.top};
    ScreenToClient(Parent->Handle(), &at);
    const int mid = (lr.bottom - lr.top) / 2;
    // The two left pixels at the list's middle row must appear on screen at the list's place in
    // the parent.
    EXPECT_EQ(paint_probe::PixelAt(*listCache, 0, mid), paint_probe::PixelAt(*whole, at.x, at.y + mid));
    EXPECT_EQ(paint_probe::PixelAt(*listCache, 1, mid), paint_probe::PixelAt(*whole, at.x + 1, at.y + mid));

    // Printed, the chosen item stands in the edit part, not lower down.
    SendMessageW(combo, CB_SETCURSEL, 3, 0);
    auto printed = Print(combo);
    // Ink is any pixel within 40 of the section's font colour. Text must appear only in the edit
    // part, the first itemHeight + 8 rows.
    const TColor ink = static_cast<TColor>(ColorToRGB(Section("COMBOBOX").FontColor));
    int inEdit = 0, below = 0;
    for (int y = 0; y < printed->Height(); ++y)
        for (int x = 0; x < printed->Width(); ++x)
            if (Near(paint_probe::PixelAt(*printed, x, y), ink, 40))
                ++(y < itemHeight + 8 ? inEdit : below);
    EXPECT_GT(inEdit, 10);
    EXPECT_EQ(0, below);
}

TEST_F(ScrollControls, ListColoursUseOneBrushPerColourFreedWithTheSubclass)
{
    HWND combo = DropDownCombo(Parent->Handle(), 3);
    HWND list = ListOf(combo);
    auto* object = Skin<TzqComboBoxWnd>(combo, "COMBOBOX", true);
    HDC dc = GetDC(list);
    // The first colour request must return a real brush handle.
    const LRESULT first =
        SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(list));
    ASSERT_NE(0, first);
    EXPECT_EQ(OBJ_BRUSH, GetObjectType(reinterpret_cast<HGDIOBJ>(first)));
    // The GDI count is taken after the first brush exists. A thousand further requests must return
    // the same handle and add no objects.
    const int before = paint_probe::GdiObjectCount();
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(first, SendMessageW(combo, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc),
                                      reinterpret_cast<LPARAM>(list)));
    EXPECT_EQ(before, paint_probe::GdiObjectCount());
    EXPECT_EQ(1, object->ListBrushCount());
    ReleaseDC(list, dc);
    Subclasses.clear();
    // Once the subclasses are cleared, the handle is no longer any GDI object, so GetObjectType
    // returns 0.
    EXPECT_EQ(0, GetObjectType(reinterpret_cast<HGDIOBJ>(first)));
}

TEST_F(ScrollControls, NoGdiObjectIsLeftByFrameRepaints)
{
    HWND memo = Memo(60);
    HWND list = Edged(L"LISTBOX", L"", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 220, 10, 120, 80);
    for (int i = 0; i < 20; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Extender"));
    HWND combo = DropDownCombo(Parent->Handle(), 3);
    // The combo is moved below the list box, so the three windows do not overlap.
    SetWindowPos(combo, nullptr, 220, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Skin<TzqEditWnd>(memo, "EDIT", true);
    Skin<TzqEditWnd>(list, "EDIT", true);
    Skin<TzqComboBoxWnd>(combo, "COMBOBOX", true);
    const HWND windows[] = {memo, list, combo};
    // Each pass sends WM_NCPAINT with wParam 1 (the whole frame) and then WM_PAINT, to every
    // window.
    const auto repaint = [&](int) {
        for (HWND w : windows) {
            SendMessageW(w, WM_NCPAINT, 1, 0);
            SendMessageW(w, WM_PAINT, 0, 0);
        }
    };
    // The GDI object count must stay flat over the repeated repaints.
    EXPECT_TRUE(gdi::StaysFlat(1, 1000, repaint));
}

// When the skin skips a paint because SkinData->Updating is set, the window must still be left
// validated. Otherwise it would be asked to paint again and again.
TEST_F(ScrollControls, EveryMemberValidatesAPaintItSkips)
{
    struct Case {
        const wchar_t* Class;
        DWORD Style;
    };
    const Case cases[] = {{L"EDIT", ES_MULTILINE | WS_VSCROLL}, {L"LISTBOX", WS_VSCROLL}, {L"COMBOBOX", CBS_DROPDOWN}};
    for (const Case& c : cases) {
        HWND wnd = Edged(c.Class, L"x", c.Style, 10, 10, 100, 60);
        // The combo box gets the COMBOBOX section and the two other classes get EDIT, each through
        // its own subclass type.
        TzqMainWnd* object = c.Class == std::wstring(L"COMBOBOX")
                                 ? static_cast<TzqMainWnd*>(Skin<TzqComboBoxWnd>(wnd, "COMBOBOX", true))
                                 : static_cast<TzqMainWnd*>(Skin<TzqEditWnd>(wnd, "EDIT", true));
        object->SkinData->Updating = true;
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        UpdateWindow(wnd);
        EXPECT_FALSE(GetUpdateRect(wnd, nullptr, FALSE)) << c.Class;
        object->SkinData->Updating = false;
        Subclasses.clear();
        DestroyWindow(wnd);
    }
}

// Pixels of R in B that are the magenta the screen was filled with.
int MagentaPixels(TBitmap& B, TRect R)
{
    // Counts exact matches with the fill colour, so any pixel the repaint left untouched is
    // counted.
    int n = 0;
    for (int y = R.top; y < R.bottom; ++y)
        for (int x = R.left; x < R.right; ++x)
            n += paint_probe::PixelAt(B, x, y) == 0x00FF00FF;
    return n;
}

TEST_F(ScrollControls, PaintsThroughThePaintDcOrAWindowDcCoverWhatTheSkinDraws)
{
    // A paint of the whole window draws it through BeginPaint's DC: the
    // window shows all of its picture, as before it was covered. A paint of
    // a corner only still draws what the skin draws itself whole (the group
    // box all of it, the combo box its button), through a DC of the window.
    struct Case {
        const wchar_t* Class;
        DWORD Style;
        // Make skins the window. SkinDrawn gives the area that must be drawn again even when only
        // a corner was invalidated.
        std::function<void(HWND)> Make;
        int Height;
        std::function<TRect(int W, int H)> SkinDrawn;
    };
    // For the combo, with W = 150 the checked area runs from x 138 to 144, six rows around the
    // middle.
    const Case cases[] = {
        {L"BUTTON", BS_GROUPBOX, [this](HWND W) { Skin<TzqGroupBoxWnd>(W, "GROUPBOX"); }, 60,
         [](int W, int H) { return TRect{0, 0, W, H}; }},
        // The middle of the button at the right end.
        {L"COMBOBOX", CBS_DROPDOWNLIST, [this](HWND W) { Skin<TzqComboBoxWnd>(W, "COMBOBOX", true); }, 200,
         [](int W, int H) { return TRect{W - 12, H / 2 - 3, W - 6, H / 2 + 3}; }},
    };
    for (const Case& c : cases) {
        HWND wnd = Child(c.Class, L"Extender", c.Style, 10, 10, 150, c.Height);
        // The combo gets a selected item, so its picture has text to compare.
        if (c.Class != std::wstring(L"BUTTON")) {
            SendMessageW(wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Channel 1"));
            SendMessageW(wnd, CB_SETCURSEL, 0, 0);
        }
        c.Make(wnd);
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The picture after a full paint, kept as the reference.
        auto before = Capture(wnd);
        RECT all{};
        GetClientRect(wnd, &all);
        ASSERT_GT(all.bottom, 12) << c.Class;
        const TRect whole{0, 0, all.right, all.bottom};
        const auto cover = [&] {
            HDC dc = GetDC(wnd);
            HBRUSH magenta = CreateSolidBrush(0x00FF00FF);
            FillRect(dc, &all, magenta);
            DeleteObject(magenta);
            ReleaseDC(wnd, dc);
        };
        // The client is filled with magenta through a window DC, without invalidating anything, so
        // the window does not repaint by itself.
        cover();
        RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        auto repainted = Capture(wnd);
        EXPECT_EQ(0, MagentaPixels(*repainted, whole)) << c.Class;
        // After a full repaint no magenta may remain, and the picture must equal the reference.
        EXPECT_TRUE(paint_probe::SamePixels(*before, *repainted)) << c.Class;
        cover();
        const RECT corner{0, 0, 4, 4};
        // Only a 4 by 4 corner is invalidated, yet the area the skin draws itself must carry no
        // magenta.
        RedrawWindow(wnd, &corner, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        auto part = Capture(wnd);
        EXPECT_EQ(0, MagentaPixels(*part, c.SkinDrawn(all.right, all.bottom))) << c.Class;
        Subclasses.clear();
        DestroyWindow(wnd);
    }
}

}   // namespace

namespace {

// A framework combo box has no list handle until it has a parent. Once it has one, its list is a
// ComboLBox. An edit exists only in the csDropDown style and has the combo as its parent.
TEST(FrameworkComboBox, NamesItsEditAndListWindows)
{
    TForm form(nullptr);
    form.SetBounds(40, 40, 300, 200);
    form.Show();
    struct Case {
        TComboBoxStyle Style;
        bool HasEdit;
    };
    for (const Case& c : {Case{csDropDown, true}, Case{csDropDownList, false}}) {
        auto box = std::make_unique<TComboBox>(nullptr);
        box->SetStyle(c.Style);
        EXPECT_EQ(nullptr, box->ListHandle());
        box->SetParent(&form);
        box->Items()->Add("COM1");
        // The 32-character buffer takes the class names compared below.
        wchar_t name[32]{};
        ASSERT_NE(nullptr, box->ListHandle());
        GetClassNameW(box->ListHandle(), name, 32);
        EXPECT_STREQ(L"ComboLBox", name);
        EXPECT_EQ(c.HasEdit, box->EditHandle() != nullptr);
        if (c.HasEdit) {
            GetClassNameW(box->EditHandle(), name, 32);
            EXPECT_STREQ(L"Edit", name);
            EXPECT_EQ(box->Handle(), GetParent(box->EditHandle()));
        }
    }
}

}   // namespace
