// An MDI form of the framework with MDI child forms, each skinned by its
// own provider: a maximised child's icon and its three buttons drawn in the
// MDI form's menu line (pixels against the skin's masks, hit tests, clicks
// by SendInput that minimise, restore and close the child), the child's
// menu merged into the menu line by GroupIndex, a child made while another
// is maximised that ends maximised, the MDI form's region kept while a
// maximised child closes, the "zqMDIIcons" form during the menu loop, and
// the program-wide MDI state forgetting every child and form that goes.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../support/TempDir.h"
#include "../windows/ProviderSupport.h"
#include "framework/Codepage.h"
#include "framework/Menus.h"
#include "framework/WindowHooks.h"
#include "framework/Screen.h"
#include "skin/behaviour/qSkinBroadcasts.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/zqSkinHook.h"

using namespace providertest;

namespace {

bool FormAlive(const TCustomForm* Form)
{
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
        if (Screen->CustomForms(i) == Form)
            return true;
    return false;
}

TMenuItem* AddItem(TComponent* Owner, TMenuItem* Parent, const String& Caption, int Group = 0)
{
    auto* item = new TMenuItem(Owner);
    item->Caption = Caption;
    item->GroupIndex = Group;
    Parent->Add(item);
    return item;
}

// The MDI form with a menu of groups 0, 1, 5 and 9 and a provider; its
// children are made by NewChild, each with a provider of its own.
struct TMdiForms {
    TMdiForms() : Parent(std::make_unique<TForm>(Application)), Bar(new TMainMenu(Parent.get()))
    {
        Parent->SetFormStyle(fsMDIForm);
        Parent->SetBounds(60, 40, 640, 460);
        Parent->SetCaption("MDI form");
        AddItem(Parent.get(), AddItem(Parent.get(), Bar->Items(), "File", 0), "Open");
        AddItem(Parent.get(), AddItem(Parent.get(), Bar->Items(), "Edit", 1), "Copy");
        AddItem(Parent.get(), AddItem(Parent.get(), Bar->Items(), "Window", 5), "Tile");
        AddItem(Parent.get(), AddItem(Parent.get(), Bar->Items(), "Help", 9), "About");
        Parent->SetMenu(Bar);
        Provider = new TqSkinProvider(Parent.get());
        Parent->Show();
        SetForegroundWindow(Parent->Handle());
        gui::PumpFor(80);
    }
    ~TMdiForms()
    {
        for (TForm* child : Children)
            if (FormAlive(child))
                delete child;
    }

    // A child at (X, Y) in the client window; with a menu of "Child edit"
    // (group 1), "Format" (3, no sub-items) and "Extra" (12).
    TForm* NewChild(const String& Caption, bool WithMenu = true, int X = 10, int Y = 10)
    {
        auto* child = new TForm(Application);
        Children.push_back(child);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(X, Y, 260, 170);
        child->SetCaption(Caption);
        if (WithMenu) {
            auto* menu = new TMainMenu(child);
            AddItem(child, AddItem(child, menu->Items(), "Child edit", 1), "Paste");
            AddItem(child, menu->Items(), "Format", 3);
            AddItem(child, AddItem(child, menu->Items(), "Extra", 12), "More");
            child->SetMenu(menu);
        }
        new TqSkinProvider(child);
        child->Show();
        gui::PumpFor(80);
        return child;
    }
    static TqSkinProvider* ProviderOf(TCustomForm* Form) { return GetFormProvider(Form); }

    HWND Wnd() const { return Parent->Handle(); }
    // A menu-bar position's rectangle in window coordinates.
    RECT BarItemRect(UINT Position) const { return gui::MenuBarItemRect(Wnd(), Position); }
    POINT Centre(int Code) const
    {
        const TRect& r = Provider->Buttons().ButtonRecord(Code)->Rect;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    LRESULT HitAt(POINT P) const
    {
        RECT r{};
        GetWindowRect(Wnd(), &r);
        return SendMessageW(Wnd(), WM_NCHITTEST, 0, MAKELPARAM(r.left + P.x, r.top + P.y));
    }
    // A click on one of the maximised child's buttons in the menu line, once
    // the hit test finds it there: a click where the button is not could
    // start the system's sizing or menu loop, which no click ends.
    void ClickButton(int Code)
    {
        ASSERT_EQ(Code, HitAt(Centre(Code))) << "no button " << Code << " where the provider placed it";
        ClickAt(Wnd(), Centre(Code));
    }
    // Maximises a child by a click on its own skinned maximise button.
    void MaximizeByClick(TForm* Child)
    {
        TqSkinProvider* p = ProviderOf(Child);
        const TRect& r = p->Buttons().ButtonRecord(tbcMaximize)->Rect;
        const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        RECT w{};
        GetWindowRect(Child->Handle(), &w);
        const POINT screen{w.left + centre.x, w.top + centre.y};
        ASSERT_EQ(Child->Handle(), WindowFromPoint(screen)) << "the child's maximise button is not on top";
        ASSERT_EQ(HTMAXBUTTON, SendMessageW(Child->Handle(), WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)))
            << "maximise button at " << r.left << "," << r.top;
        ClickAt(Child->Handle(), centre);
        ASSERT_TRUE(gui::PumpUntil([&] { return IsZoomed(Child->Handle()) != 0; })) << "the child did not maximise";
        gui::PumpFor(60);
    }

    std::unique_ptr<TForm> Parent;
    TMainMenu* Bar;   // owned by the form
    TqSkinProvider* Provider;
    std::vector<TForm*> Children;
};

// Pixels a picture leaves opaque: drawn on black and on white, equal.
struct TOpaquePicture {
    std::unique_ptr<TBitmap> OnBlack;
    std::unique_ptr<TBitmap> OnWhite;
};
template <typename Draw>
TOpaquePicture DrawTwice(int W, int H, Draw DrawOn)
{
    TOpaquePicture p{std::make_unique<TBitmap>(W, H, TPixelFormat::pf24bit),
                     std::make_unique<TBitmap>(W, H, TPixelFormat::pf24bit)};
    FillDCRect(p.OnBlack->Canvas()->Handle(), TRect{0, 0, W, H}, clBlack);
    FillDCRect(p.OnWhite->Canvas()->Handle(), TRect{0, 0, W, H}, clWhite);
    DrawOn(p.OnBlack.get());
    DrawOn(p.OnWhite.get());
    return p;
}
// The opaque pixels of the picture found at (X, Y) in Target; Opaque gets
// their number, the result those that differ.
int OpaqueDiffer(const TOpaquePicture& P, TBitmap* Target, int X, int Y, int& Opaque)
{
    int differ = 0;
    Opaque = 0;
    for (int y = 0; y < P.OnBlack->Height(); ++y)
        for (int x = 0; x < P.OnBlack->Width(); ++x) {
            const COLORREF c = PixelOf(P.OnBlack.get(), x, y);
            if (c != PixelOf(P.OnWhite.get(), x, y))
                continue;
            ++Opaque;
            differ += PixelOf(Target, X + x, Y + y) != c;
        }
    return differ;
}

// Ends a menu loop that is still running after BoundMs (the test code waits
// outside it and could not end it): a click that opens a menu where none
// was meant fails instead of hanging.
struct TMenuLoopBound {
    explicit TMenuLoopBound(DWORD BoundMs) : Deadline(GetTickCount() + BoundMs)
    {
        Current = this;
        Timer = SetTimer(nullptr, 0, 100, Tick);
    }
    ~TMenuLoopBound()
    {
        KillTimer(nullptr, Timer);
        Current = nullptr;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Current == nullptr || static_cast<LONG>(GetTickCount() - Current->Deadline) < 0)
            return;
        GUITHREADINFO info{};
        info.cbSize = sizeof(info);
        if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE) != 0)
            Current->Ended = true;
        EndMenu();
    }
    DWORD Deadline;
    UINT_PTR Timer = 0;
    bool Ended = false;
    static inline TMenuLoopBound* Current = nullptr;
};

// A press and its release queued together: a press on the menu bar starts
// the system's menu loop, which only the queued release ends (on an item
// without a submenu).
void QuickClickAt(HWND Wnd, POINT P)
{
    TMenuLoopBound bound(10000);
    MouseAt(Wnd, P);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
    gui::PumpFor(40);
    EXPECT_FALSE(bound.Ended) << "the click left a menu loop running";
}

int GlobalMask(TqSkinManager* M, const String& Name)
{
    return M->FindMaskIndex(M->FindSectionIndex("GLOBALINFO"), "GLOBALINFO", Name);
}

// A piece of the cache.
std::unique_ptr<TBitmap> CachePiece(TqSkinProvider* P, const TRect& R)
{
    return gui::Piece(*P->SkinData()->CacheBmp, R);
}

// The bytes that differ between two pictures; -1 when their sizes differ.
int BytesDiffer(TBitmap& A, TBitmap& B)
{
    const std::string a = skintest::RawRows(A);
    const std::string b = skintest::RawRows(B);
    if (a.size() != b.size())
        return -1;
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    return differ;
}

// A child button as shown (Shown) against the menu line without it
// (Band) with the skin's mask drawn over it: bytes that differ.
int ButtonPictureDiffers(TqSkinManager* M, TBitmap* Shown, TBitmap* Band, int Mask, int Mode)
{
    if (!M->IsValidMaskIndex(Mask))
        return -1;
    DrawMaskGlyph(Band, TPoint{0, 0}, 0, M->Skin().Masks[static_cast<std::size_t>(Mask)], Mode);
    return BytesDiffer(*Shown, *Band);
}

// The program's icon in the menu line's first place.
void ExpectChildIcon(TqSkinProvider* P, int& Differ)
{
    const int side = P->Menus().ItemHeight() - 2;
    HICON icon = ProgramSmallIcon() != nullptr ? ProgramSmallIcon() : LoadIconW(nullptr, IDI_APPLICATION);
    auto picture = DrawTwice(side, side, [&](TBitmap* B) {
        DrawIconEx(B->Canvas()->Handle(), 0, 0, icon, side, side, 0, nullptr, DI_NORMAL);
    });
    int opaque = 0;
    Differ = OpaqueDiffer(picture, P->SkinData()->CacheBmp.get(), P->Geometry().FW() + 1, P->Geometry().CH() + P->Geometry().FH() + 1, opaque);
    EXPECT_GT(opaque, 10);
}

// A copy in Dir of the shipped skin Skin with its options changed by Edit,
// and a manager showing it.
std::unique_ptr<TqSkinManager> EditedSkin(const testfs::TempDir& Dir, const char* Skin,
                                          const std::function<void(std::string&)>& Edit)
{
    std::filesystem::copy(std::string(SKIN_OUTPUT_DIR) + "/" + Skin, Dir / "Edited");
    std::string options = testfs::ReadBytes(Dir / "Edited" / "Options.dat");
    Edit(options);
    testfs::WriteBytes(Dir / "Edited" / "Options.dat", options);
    auto manager = std::make_unique<TqSkinManager>(nullptr);
    manager->SetSkinDirectory(testfs::PathStr(Dir.Path()));
    manager->SetSkinName("Edited");
    return manager;
}

// Every provider the program-wide MDI state names belongs to a live form.
void ExpectGlobalsLive()
{
    std::vector<TqSkinProvider*> live;
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
        if (TqSkinProvider* p = GetFormProvider(Screen->CustomForms(i)))
            live.push_back(p);
    const auto known = [&](TqProviderSite* P) {
        return P == nullptr || std::find(live.begin(), live.end(), P) != live.end();
    };
    EXPECT_TRUE(known(MaximizedChildProvider)) << "a maximised child's provider outlives its form";
    EXPECT_TRUE(known(MdiParentProvider)) << "the MDI form's provider outlives its form";
    if (MaximizedChildProvider != nullptr) {
        TCustomForm* form = MaximizedChildProvider->Form();
        EXPECT_TRUE(form != nullptr && form->HandleAllocated() && !form->IsDestroying());
    }
}

}   // namespace

TEST(MdiForm, TheFrameworksMdiFormHoldsItsChildrenAndMergesTheActiveChildsMenu)
{
    // Without a skin: the framework's own MDI forms.
    TForm parent(Application);
    parent.SetFormStyle(fsMDIForm);
    parent.SetBounds(60, 40, 600, 420);
    auto* bar = new TMainMenu(&parent);
    for (auto [caption, group] : {std::pair{"File", 0}, {"Edit", 1}, {"Window", 5}, {"Help", 9}})
        AddItem(&parent, bar->Items(), caption, group);
    parent.SetMenu(bar);
    parent.Show();
    gui::PumpFor(60);
    ASSERT_NE(parent.ClientHandle(), nullptr);
    EXPECT_EQ(GetParent(parent.ClientHandle()), parent.Handle());

    // Merging by GroupIndex, as a table: the child's items and the bar.
    struct TCase {
        std::vector<std::pair<const char*, int>> Child;
        std::vector<const char*> Bar;
    };
    const TCase cases[] = {
        {{}, {"File", "Edit", "Window", "Help"}},
        {{{"Child edit", 1}}, {"File", "Child edit", "Window", "Help"}},
        {{{"Child edit", 1}, {"Format", 3}, {"Extra", 12}}, {"File", "Child edit", "Format", "Window", "Help", "Extra"}},
        {{{"Start", 0}, {"Second", 0}}, {"Start", "Second", "Edit", "Window", "Help"}},
        {{{"Between", 7}}, {"File", "Edit", "Window", "Between", "Help"}},
        {{{"Last", 9}}, {"File", "Edit", "Window", "Last"}},
        // Out of order: each goes before the first item of a group at or
        // above its own, the rest after the last.
        {{{"Three", 3}, {"One", 1}}, {"File", "One", "Three", "Window", "Help"}},
        {{{"Late", 12}, {"Early", 7}}, {"File", "Edit", "Window", "Early", "Help", "Late"}},
    };
    for (const TCase& c : cases) {
        auto child = std::make_unique<TForm>(Application);
        child->SetFormStyle(fsMDIChild);
        child->SetBounds(20, 20, 240, 160);
        auto* menu = new TMainMenu(child.get());
        for (auto [caption, group] : c.Child)
            AddItem(child.get(), menu->Items(), caption, group);
        child->SetMenu(menu);
        child->Show();
        gui::PumpFor(40);
        ASSERT_EQ(GetParent(child->Handle()), parent.ClientHandle()) << "the child lives in the client window";
        ASSERT_EQ(parent.ActiveMDIChild(), child.get());
        EXPECT_EQ(FindFormByHandle(child->Handle()), child.get());
        std::vector<String> shown;
        for (TMenuItem* item : bar->BarItems())
            shown.push_back(item->Caption);
        EXPECT_EQ(std::vector<String>(c.Bar.begin(), c.Bar.end()), shown);
        // The platform's bar holds the same items in the same order.
        HMENU hbar = GetMenu(parent.Handle());
        ASSERT_EQ(GetMenuItemCount(hbar), static_cast<int>(c.Bar.size()));
        for (int i = 0; i < GetMenuItemCount(hbar); ++i) {
            wchar_t text[64] = {};
            GetMenuStringW(hbar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            EXPECT_EQ(WideToStr(text), String(c.Bar[static_cast<std::size_t>(i)]));
        }
        // Maximised: the platform adds the child's icon and buttons.
        SendMessageW(child->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        gui::PumpFor(40);
        EXPECT_EQ(GetMenuItemCount(GetMenu(parent.Handle())), static_cast<int>(c.Bar.size()) + 4);
        child.reset();
        gui::PumpFor(40);
        EXPECT_EQ(parent.ActiveMDIChild(), nullptr);
        EXPECT_EQ(GetMenuItemCount(GetMenu(parent.Handle())), 4) << "the child's items go with it";
    }
    // A click on a merged item of the bar reaches the child's item.
    auto child = std::make_unique<TForm>(Application);
    child->SetFormStyle(fsMDIChild);
    auto* menu = new TMainMenu(child.get());
    TMenuItem* format = AddItem(child.get(), menu->Items(), "Format", 3);
    int clicks = 0;
    format->OnClick = [&](TObject*) { ++clicks; };
    child->SetMenu(menu);
    child->Show();
    gui::PumpFor(40);
    RECT window{}, r{};
    GetWindowRect(parent.Handle(), &window);
    ASSERT_TRUE(GetMenuItemRect(parent.Handle(), GetMenu(parent.Handle()), 2, &r));
    QuickClickAt(parent.Handle(), POINT{(r.left + r.right) / 2 - window.left, (r.top + r.bottom) / 2 - window.top});
    EXPECT_TRUE(gui::PumpUntil([&] { return clicks == 1; })) << "the merged item's OnClick";
}

TEST(MdiForm, AMaximisedChildShowsItsIconAndThreeButtonsInTheMenuLine)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        ASSERT_EQ(MdiParentProvider, p);
        ASSERT_NE(p->Mdi().MDIForm(), nullptr);
        ASSERT_NE(p->Mdi().MDIForm()->ClientSubclass(), nullptr) << "the client window is skinned";
        TForm* a = f.NewChild("First child");
        TForm* b = f.NewChild("Second child", false, 60, 60);
        gui::SaveScreenshot(f.Wnd(), WinPath(ScreenshotDir() + "/mdi-normal-" + skin + ".png"));
        EXPECT_FALSE(p->Mdi().ButtonsShown());
        // Each new child shows its skinned frame at once (the system shows
        // an MDI child while it is still being made); the second on top.
        TqSkinProvider* second = TMdiForms::ProviderOf(b);
        ASSERT_NE(second, nullptr);
        EXPECT_FALSE(second->SkinData()->BGChanged);
        EXPECT_FALSE(TMdiForms::ProviderOf(a)->SkinData()->BGChanged);
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(second) == 0; })) << "the second child's frame on the screen";

        SendMessageW(a->Handle(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a->Handle()), 0);
        gui::PumpFor(40);
        f.MaximizeByClick(a);
        EXPECT_EQ(MaximizedChildProvider, TMdiForms::ProviderOf(a));
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        ASSERT_FALSE(p->SkinData()->BGChanged);
        gui::SaveScreenshot(f.Wnd(), WinPath(ScreenshotDir() + "/mdi-maximised-" + skin + ".png"));

        // Three buttons in the last menu row at the right, minimise, restore
        // and close from left to right, each showing the skin's mask.
        const int rowTop = p->Geometry().FH() + p->Geometry().CH();
        const TRect min = p->Buttons().ButtonRecord(tbcMdiMinimize)->Rect;
        const TRect restore = p->Buttons().ButtonRecord(tbcMdiRestore)->Rect;
        const TRect close = p->Buttons().ButtonRecord(tbcMdiClose)->Rect;
        for (const TRect& r : {min, restore, close}) {
            EXPECT_GE(r.top, rowTop);
            EXPECT_LE(r.bottom, p->Geometry().ClientOffsetY());
            EXPECT_GT(RectWidth(r), 6);
        }
        EXPECT_LT(min.right, restore.left);
        EXPECT_LT(restore.right, close.left);
        EXPECT_LE(close.right, p->Geometry().FormWidth() - p->Geometry().FW());
        EXPECT_GT(min.left, f.BarItemRect(GetMenuItemCount(GetMenu(f.Wnd())) - 5).right)
            << "right of the last item of the bar";
        std::unique_ptr<TBitmap> shown[3] = {CachePiece(p, min), CachePiece(p, restore), CachePiece(p, close)};
        int iconDiffer = -1;
        ExpectChildIcon(p, iconDiffer);
        EXPECT_EQ(0, iconDiffer) << "the child's icon first in the menu line";
        // The first menu item follows the icon's place.
        EXPECT_GE(f.BarItemRect(1).left, p->Geometry().FW() + p->Menus().ItemHeight() - 2);
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; })) << "the screen shows the cache, not the platform's bar";

        // Hit tests: each button's code, the menu line elsewhere is not one.
        EXPECT_EQ(tbcMdiMinimize, f.HitAt(f.Centre(tbcMdiMinimize)));
        EXPECT_EQ(tbcMdiRestore, f.HitAt(f.Centre(tbcMdiRestore)));
        EXPECT_EQ(tbcMdiClose, f.HitAt(f.Centre(tbcMdiClose)));
        const LRESULT between = f.HitAt(POINT{min.left - 30, (min.top + min.bottom) / 2});
        EXPECT_TRUE(between < tbcMdiClose || between > tbcMdiMinimize) << between;
        // The mouse over a button makes it hot; leaving makes it normal.
        MouseAt(f.Wnd(), f.Centre(tbcMdiClose));
        EXPECT_EQ(1, p->Buttons().ButtonRecord(tbcMdiClose)->State);
        MouseAt(f.Wnd(), POINT{min.left - 30, (min.top + min.bottom) / 2});
        EXPECT_TRUE(gui::PumpUntil([&] { return p->Buttons().ButtonRecord(tbcMdiClose)->State == 0; }));

        // Restored, the icon and the buttons are gone from the menu line.
        SendMessageW(a->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        gui::PumpFor(60);
        EXPECT_FALSE(p->Mdi().ButtonsShown());
        EXPECT_EQ(MaximizedChildProvider, nullptr);
        ExpectChildIcon(p, iconDiffer);
        EXPECT_GT(iconDiffer, 0) << "no icon after restoring";
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
        // The buttons were the skin's masks over the menu line: minimise
        // and close their own, restore the small "normal" one; enabled on
        // the active MDI form.
        int restoreMask = GlobalMask(manager.get(), "SICONNORM");
        if (restoreMask < 0)
            restoreMask = GlobalMask(manager.get(), "BICONNORM");
        const int mode = p->FormActive() ? 1 : 2;
        EXPECT_EQ(0, ButtonPictureDiffers(manager.get(), shown[0].get(), CachePiece(p, min).get(),
                                          p->Buttons().ButtonRecord(tbcMdiMinimize)->MaskIndex, mode)) << "minimise";
        EXPECT_EQ(0, ButtonPictureDiffers(manager.get(), shown[1].get(), CachePiece(p, restore).get(), restoreMask, mode))
            << "restore";
        EXPECT_EQ(0, ButtonPictureDiffers(manager.get(), shown[2].get(), CachePiece(p, close).get(),
                                          p->Buttons().ButtonRecord(tbcMdiClose)->MaskIndex, mode)) << "close";
        // Each differs from the band alone: a picture is there.
        for (int i = 0; i < 3; ++i)
            EXPECT_NE(skintest::RawRows(*shown[i]), skintest::RawRows(*CachePiece(p, i == 0 ? min : i == 1 ? restore : close)));
    }
}

TEST(MdiForm, WithoutAMenuLineSectionTheMaximisedChildStillShowsItsIconAndButtons)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        testfs::TempDir dir{"nomenuline"};
        auto manager = EditedSkin(dir, skin, [](std::string& Options) {
            const auto at = Options.find("[MENULINE]");
            ASSERT_NE(std::string::npos, at);
            Options.replace(at, 10, "[UNUSEDLINE]");
        });
        ASSERT_TRUE(manager->SkinData().Loaded);
        ASSERT_LT(manager->FindSectionIndex("MENULINE"), 0);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        TForm* a = f.NewChild("Child");
        f.MaximizeByClick(a);
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        ASSERT_FALSE(p->SkinData()->BGChanged);
        int iconDiffer = -1;
        ExpectChildIcon(p, iconDiffer);
        EXPECT_EQ(0, iconDiffer) << "the child's icon first in the menu line";
        gui::SaveScreenshot(f.Wnd(), WinPath(ScreenshotDir() + "/mdi-no-menu-line-" + skin + ".png"));
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
        std::unique_ptr<TBitmap> shown[3];
        int i = 0;
        for (int code : {tbcMdiMinimize, tbcMdiRestore, tbcMdiClose}) {
            const TRect r = p->Buttons().ButtonRecord(code)->Rect;
            EXPECT_GT(RectWidth(r), 6) << code;
            EXPECT_GE(r.top, p->Geometry().FH() + p->Geometry().CH()) << code;
            shown[i++] = CachePiece(p, r);
            EXPECT_EQ(code, f.HitAt(f.Centre(code)));
        }

        // Restored, the buttons' places show the frame alone: each button
        // had a picture of its own.
        SendMessageW(a->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        gui::PumpFor(60);
        ASSERT_FALSE(p->Mdi().ButtonsShown());
        i = 0;
        for (int code : {tbcMdiMinimize, tbcMdiRestore, tbcMdiClose}) {
            EXPECT_GT(BytesDiffer(*shown[i], *CachePiece(p, p->Buttons().ButtonRecord(code)->Rect)), 0) << code;
            ++i;
        }
        // And they work: maximised again, the close button closes the child.
        SendMessageW(a->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        gui::PumpFor(60);
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        f.ClickButton(tbcMdiClose);
        EXPECT_TRUE(gui::PumpUntil([&] { return !FormAlive(a); })) << "close frees the child";
    }
}

TEST(MdiForm, TheMdiAreaSectionFillsTheClientWindowWithItsBorder)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        testfs::TempDir dir{"mdiarea"};
        // The panel's border mask on a red area.
        auto manager = EditedSkin(dir, skin, [](std::string& Options) {
            const auto panel = Options.find("[PANEL]");
            ASSERT_NE(std::string::npos, panel);
            const auto mask = Options.find("BORDERSMASK=", panel);
            ASSERT_LT(mask, Options.find("\n[", panel));
            const std::string line = Options.substr(mask, Options.find_first_of("\r\n", mask) - mask);
            Options += "\r\n[MDIAREA]\r\nCOLOR=255\r\n" + line + "\r\n";
        });
        ASSERT_TRUE(manager->SkinData().Loaded);
        const int section = manager->FindSectionIndex("MDIAREA");
        ASSERT_GE(section, 0);
        ASSERT_TRUE(manager->IsValidMaskIndex(manager->FindMaskIndex(section, "MDIAREA", "BORDERSMASK")));
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        ASSERT_FALSE(p->SkinData()->BGChanged);
        const HWND client = f.Parent->ClientHandle();
        RECT c{}, w{};
        GetWindowRect(client, &c);
        GetWindowRect(f.Wnd(), &w);
        const TRect area{c.left - w.left, c.top - w.top, c.right - w.left, c.bottom - w.top};
        const TRect whole{0, 0, RectWidth(area), RectHeight(area)};
        TBitmap framed(RectWidth(area), RectHeight(area), TPixelFormat::pf24bit);
        PaintSectionWithBorder(section, "MDIAREA", EmptyCacheInfo, -1, -1, manager.get(), &framed,
                               TPoint{area.left, area.top}, whole, 0, true);
        TBitmap plain(RectWidth(area), RectHeight(area), TPixelFormat::pf24bit);
        PaintSectionBackground(section, "MDIAREA", EmptyCacheInfo, 0, whole, TPoint{area.left, area.top}, &plain,
                               manager.get());
        ASSERT_GT(BytesDiffer(framed, plain), 0) << "the border mask draws nothing";
        EXPECT_EQ(0, BytesDiffer(framed, *CachePiece(p, area))) << "the cache at the client window's place";
        auto screen = skintest::WindowOnScreen(client);
        EXPECT_EQ(0, BytesDiffer(framed, *screen)) << "the client window on the screen";
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; })) << "the frame around it";
    }
}

TEST(MdiForm, ClickingTheChildButtonsMinimisesRestoresAndClosesTheChild)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        TForm* a = f.NewChild("Child");
        f.MaximizeByClick(a);
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        f.ClickButton(tbcMdiMinimize);
        EXPECT_TRUE(gui::PumpUntil([&] { return IsIconic(a->Handle()) != 0; })) << "minimise";
        EXPECT_FALSE(p->Mdi().ButtonsShown());

        // Restored from the icon, the child is maximised again, and its
        // buttons are back in the menu line.
        SendMessageW(a->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
        gui::PumpFor(60);
        ASSERT_TRUE(IsZoomed(a->Handle()));
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        EXPECT_EQ(MaximizedChildProvider, TMdiForms::ProviderOf(a));
        f.ClickButton(tbcMdiRestore);
        EXPECT_TRUE(gui::PumpUntil([&] { return !IsZoomed(a->Handle()) && !IsIconic(a->Handle()); })) << "restore";
        EXPECT_FALSE(p->Mdi().ButtonsShown());
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(TMdiForms::ProviderOf(a)) == 0; }));

        f.MaximizeByClick(a);
        ASSERT_TRUE(p->Mdi().ButtonsShown());
        // A press that leaves the button before its release does nothing.
        ASSERT_EQ(tbcMdiClose, f.HitAt(f.Centre(tbcMdiClose)));
        MouseAt(f.Wnd(), f.Centre(tbcMdiClose));
        MouseButton(true);
        EXPECT_EQ(2, p->Buttons().ButtonRecord(tbcMdiClose)->State);
        const TRect min = p->Buttons().ButtonRecord(tbcMdiMinimize)->Rect;
        MouseAt(f.Wnd(), POINT{min.left - 40, (min.top + min.bottom) / 2});
        MouseButton(false);
        gui::PumpFor(60);
        EXPECT_TRUE(FormAlive(a));
        EXPECT_TRUE(IsZoomed(a->Handle()));
        f.ClickButton(tbcMdiClose);
        EXPECT_TRUE(gui::PumpUntil([&] { return !FormAlive(a); })) << "close frees the child";
        EXPECT_EQ(f.Parent->ActiveMDIChild(), nullptr);
        EXPECT_EQ(MaximizedChildProvider, nullptr);
        EXPECT_FALSE(p->Mdi().ButtonsShown());
    }
}

TEST(MdiForm, TheChildsMenuIsMergedIntoTheMenuLineByGroupIndex)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        TqSkinableMenus* painter = dynamic_cast<TqSkinableMenus*>(manager->SkinableMenus());
        ASSERT_NE(painter, nullptr);
        TForm* a = f.NewChild("Child");
        const std::vector<String> expected = {"File", "Child edit", "Format", "Window", "Help", "Extra"};
        std::vector<String> shown;
        for (TMenuItem* item : f.Bar->BarItems())
            shown.push_back(item->Caption);
        ASSERT_EQ(expected, shown);
        const TColor font = ColorToRGB(manager->Skin().Sections[static_cast<std::size_t>(
                                           manager->FindSectionIndex("MENULINE"))].FontColor);
        // Every item of the merged bar is drawn by the painter in the menu
        // line, at its place in the platform's bar; so too with the child
        // maximised, when the child's icon takes the bar's first place.
        for (bool maximised : {false, true}) {
            SCOPED_TRACE(maximised ? "maximised" : "normal");
            if (maximised) {
                SendMessageW(a->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
                gui::PumpFor(60);
                ASSERT_TRUE(IsZoomed(a->Handle()));
            }
            const UINT first = maximised ? 1 : 0;
            ASSERT_FALSE(p->SkinData()->BGChanged);
            std::vector<TMenuItem*> items = f.Bar->BarItems();
            for (UINT i = 0; i < items.size(); ++i) {
                EXPECT_TRUE(painter->IsHooked(items[i])) << items[i]->Caption;
                // Text pixels: nearer to the font colour than to the item's
                // background at its corner.
                const RECT r = f.BarItemRect(first + i);
                TBitmap* cache = p->SkinData()->CacheBmp.get();
                const COLORREF back = PixelOf(cache, r.left + 1, r.top + 1);
                const auto distance = [](COLORREF A, COLORREF B) {
                    return std::abs(GetRValue(A) - GetRValue(B)) + std::abs(GetGValue(A) - GetGValue(B)) +
                           std::abs(GetBValue(A) - GetBValue(B));
                };
                int ink = 0;
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x)
                        ink += distance(PixelOf(cache, x, y), font) < distance(PixelOf(cache, x, y), back);
                EXPECT_GT(ink, 10) << "caption of " << items[i]->Caption;
            }
            EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
        }
        // A child without a menu: the MDI form's own items again.
        f.NewChild("Plain", false, 40, 40);
        gui::PumpFor(40);
        EXPECT_EQ(4u, f.Bar->BarItems().size());
        EXPECT_EQ(f.Bar->BarItems()[1]->Caption, "Edit");
    }
}

TEST(MdiForm, ANewChildMadeWhileAnotherIsMaximisedEndsMaximised)
{
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        TForm* a = f.NewChild("First");
        f.MaximizeByClick(a);
        TForm* b = f.NewChild("Second", true, 80, 60);
        ASSERT_TRUE(gui::PumpUntil([&] { return IsZoomed(b->Handle()) != 0; })) << "the new child is maximised";
        EXPECT_FALSE(IsZoomed(a->Handle()));
        EXPECT_EQ(f.Parent->ActiveMDIChild(), b);
        EXPECT_EQ(MaximizedChildProvider, TMdiForms::ProviderOf(b));
        EXPECT_FALSE(PendingMaximize);
        EXPECT_TRUE(p->Mdi().ButtonsShown());
        gui::PumpFor(60);
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
    }
}

namespace {

// Counts the regions set on a window: under Wine SetWindowRgn moves the
// window with SWP_NOCLIENTSIZE and SWP_NOCLIENTMOVE among the flags, a menu
// bar drawn again without them.
constexpr UINT SwpNoClientSize = 0x0800;
constexpr UINT SwpNoClientMove = 0x1000;
struct TRegionChangeCounter {
    explicit TRegionChangeCounter(TWinControl* Control)
        : Hook(HookWindowProc(Control, [this](TMessage& M, const TCallPrevious& Previous) {
              if (M.Msg == WM_WINDOWPOSCHANGING) {
                  const auto* pos = reinterpret_cast<const WINDOWPOS*>(M.LParam);
                  const UINT region = SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED | SwpNoClientSize | SwpNoClientMove;
                  if ((pos->flags & region) == region)
                      ++Count;
              }
              Previous(M);
          }))
    {
    }
    int Count = 0;
    TWindowHook Hook;
};

}   // namespace

TEST(MdiForm, ClosingAMaximisedChildRepaintsTheMdiFormWithoutARegionChange)
{
    // Guard: every region set is seen, the same one again too; a menu bar
    // drawn again is not.
    {
        TSkinnedForm plain(bsSizeable);
        TRegionChangeCounter counter(plain.Form.get());
        DrawMenuBar(plain.Wnd());
        EXPECT_EQ(counter.Count, 0);
        SetWindowRgn(plain.Wnd(), CreateRectRgn(0, 0, 100, 100), TRUE);
        EXPECT_EQ(counter.Count, 1);
        SetWindowRgn(plain.Wnd(), CreateRectRgn(0, 0, 100, 100), TRUE);
        EXPECT_EQ(counter.Count, 2);
    }
    for (const char* skin : Designs) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TMdiForms f;
        TqSkinProvider* p = f.Provider;
        TForm* a = f.NewChild("Child");
        f.MaximizeByClick(a);
        HRGN before = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, GetWindowRgn(f.Wnd(), before));
        TRegionChangeCounter counter(f.Parent.get());
        f.ClickButton(tbcMdiClose);
        ASSERT_TRUE(gui::PumpUntil([&] { return !FormAlive(a); }));
        gui::PumpFor(60);
        EXPECT_EQ(0, counter.Count) << "the MDI form's region stays through the close";
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(ERROR, GetWindowRgn(f.Wnd(), after));
        EXPECT_TRUE(EqualRgn(before, after));
        DeleteObject(before);
        DeleteObject(after);
        // The frame is painted again without the child's icon and buttons.
        EXPECT_FALSE(p->SkinData()->BGChanged);
        int iconDiffer = 0;
        ExpectChildIcon(p, iconDiffer);
        EXPECT_GT(iconDiffer, 0);
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
    }
}

namespace {

struct TMenuLoopSeen {
    bool Seen = false;    // a tick came inside the menu loop
    bool Shown = false;   // the icons form was there
    bool Visible = false;
    RECT Rect{};
    int Differ = -1;
    int Looks = 0;
    TqSkinProvider* Provider = nullptr;
};
TMenuLoopSeen* LoopSeen = nullptr;

// Looks at the icons form from inside the menu loop, at each tick until
// the screen shows the form painted (Wine puts a new window's pixels on the
// screen a little later) or after 30 looks; then ends the loop.
void CALLBACK LookForIcons(HWND, UINT, UINT_PTR, DWORD)
{
    if (LoopSeen == nullptr || LoopSeen->Seen)
        return;
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || (info.flags & GUI_INMENUMODE) == 0)
        return;
    TCustomForm* icons = LoopSeen->Provider->MdiCommands().IconsForm();
    LoopSeen->Shown = icons != nullptr && icons->HandleAllocated();
    if (LoopSeen->Shown) {
        LoopSeen->Visible = IsWindowVisible(icons->Handle()) != 0;
        GetWindowRect(icons->Handle(), &LoopSeen->Rect);
        auto shot = gui::WindowOnScreen(icons->Handle());
        TBitmap* cache = LoopSeen->Provider->SkinData()->CacheBmp.get();
        const int x0 = LoopSeen->Provider->Geometry().FormWidth() - shot->Width();
        LoopSeen->Differ = 0;
        for (int y = 0; y < shot->Height(); ++y)
            for (int x = 0; x < shot->Width(); ++x)
                LoopSeen->Differ += PixelOf(shot.get(), x, y) != PixelOf(cache, x0 + x, LoopSeen->Provider->Geometry().CH() + y);
        if (LoopSeen->Differ != 0 && ++LoopSeen->Looks < 30)
            return;
    }
    LoopSeen->Seen = true;
    EndMenu();
}

}   // namespace

TEST(MdiForm, TheChildsButtonsStayVisibleWhileAMenuOfTheMdiFormIsOpen)
{
    auto manager = ShippedManager("Clearwater");
    TMdiForms f;
    TqSkinProvider* p = f.Provider;
    TForm* a = f.NewChild("Child");
    f.MaximizeByClick(a);
    EXPECT_EQ(p->MdiCommands().IconsForm(), nullptr);
    TMenuLoopSeen seen;
    seen.Provider = p;
    LoopSeen = &seen;
    const RECT file = f.BarItemRect(1);
    const POINT onFile{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
    ASSERT_EQ(HTMENU, f.HitAt(onFile));
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, LookForIcons);
    {
        TMenuLoopBound bound(15000);
        ClickAt(f.Wnd(), onFile);
        gui::PumpUntil([&] { return seen.Seen && p->MdiCommands().IconsForm() == nullptr; });
    }
    KillTimer(nullptr, timer);
    LoopSeen = nullptr;
    ASSERT_TRUE(seen.Seen) << "the click on the menu line started no menu loop";
    ASSERT_TRUE(seen.Shown) << "no \"zqMDIIcons\" form during the menu loop";
    EXPECT_TRUE(seen.Visible);
    const TRect bounds = f.Parent->BoundsRect();
    EXPECT_EQ(bounds.right - 60, seen.Rect.left);
    EXPECT_EQ(bounds.top + p->Geometry().CH(), seen.Rect.top);
    EXPECT_EQ(60, seen.Rect.right - seen.Rect.left);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU) + 3, seen.Rect.bottom - seen.Rect.top);
    EXPECT_EQ(0, seen.Differ) << "the form shows the cache's block with the child's buttons";
    EXPECT_EQ(p->MdiCommands().IconsForm(), nullptr) << "freed when the menu loop ends";
    EXPECT_TRUE(IsZoomed(a->Handle()));
}

TEST(MdiForm, TheProgramWideMdiStateForgetsEveryChildAndFormThatGoes)
{
    auto manager = ShippedManager("Terracotta");
    {
        TMdiForms f;
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            TForm* a = f.NewChild("A", round % 2 == 0);
            TForm* b = f.NewChild("B", true, 50, 40);
            if (round % 3 != 2)
                SendMessageW(b->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
            gui::PumpFor(20);
            ExpectGlobalsLive();
            switch (round % 4) {
            case 0: delete b; break;                       // freed by code
            case 1: b->Close(); break;                     // freed by its close
            case 2: delete TMdiForms::ProviderOf(b); break; // only its provider goes
            case 3: SendMessageW(b->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); break;
            }
            gui::PumpUntil([&] { return round % 4 == 2 || !FormAlive(b); });
            ExpectGlobalsLive();
            if (round % 4 == 2)
                delete b;
            gui::PumpFor(20);
            ExpectGlobalsLive();
            delete a;
            gui::PumpFor(20);
            ExpectGlobalsLive();
            EXPECT_EQ(MaximizedChildProvider, nullptr) << "no child left";
            EXPECT_EQ(MdiParentProvider, f.Provider);
        }
        // The MDI form goes with a maximised child still in it.
        TForm* last = f.NewChild("Last");
        SendMessageW(last->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        gui::PumpFor(20);
        EXPECT_NE(MaximizedChildProvider, nullptr);
        f.Parent.reset();
        ExpectGlobalsLive();
        EXPECT_EQ(MdiParentProvider, nullptr);
        EXPECT_EQ(MaximizedChildProvider, nullptr);
        EXPECT_FALSE(last->HandleAllocated()) << "the child's window went with the MDI form's";
    }
    EXPECT_EQ(MdiParentProvider, nullptr);
    EXPECT_EQ(MaximizedChildProvider, nullptr);
}

TEST(MdiForm, OtherCommandsOfAMaximisedChildLetTheMdiFormsFrameGo)
{
    // Commands that keep a child maximised (the next or previous child
    // takes its place, or nothing happens) hold the MDI form's frame only
    // while the system handles them: afterwards it paints again and shows
    // the child that is active then.
    struct TCase {
        const char* Name;
        WPARAM Command;
        bool Switches;
    };
    const TCase cases[] = {
        {"next window", SC_NEXTWINDOW, true},
        {"previous window", SC_PREVWINDOW, true},
        {"move", SC_MOVE, false},
    };
    auto manager = ShippedManager("Clearwater");
    TMdiForms f;
    TqSkinProvider* p = f.Provider;
    TForm* a = f.NewChild("First");
    TForm* b = f.NewChild("Second", true, 80, 60);
    f.MaximizeByClick(b);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCustomForm* before = f.Parent->ActiveMDIChild();
        ASSERT_TRUE(before == a || before == b);
        TCustomForm* expected = c.Switches ? (before == a ? static_cast<TCustomForm*>(b) : a) : before;
        ASSERT_TRUE(IsZoomed(before->Handle()));
        SendMessageW(before->Handle(), WM_SYSCOMMAND, c.Command, 0);
        EXPECT_FALSE(p->SkinData()->IsUpdating()) << "the MDI form's frame is still held";
        ASSERT_TRUE(gui::PumpUntil([&] { return f.Parent->ActiveMDIChild() == expected; }));
        EXPECT_TRUE(IsZoomed(expected->Handle()));
        EXPECT_EQ(MaximizedChildProvider, TMdiForms::ProviderOf(expected));
        EXPECT_TRUE(p->Mdi().ButtonsShown());
        EXPECT_TRUE(gui::PumpUntil([&] { return !p->SkinData()->BGChanged; }))
            << "the MDI form's frame is not painted again";
        EXPECT_TRUE(gui::PumpUntil([&] { return ScreenDiffersFromCache(p) == 0; }));
    }
}

TEST(MdiForm, AltOnAChildStartsTheMdiFormsMenuLoop)
{
    // The menu bar is the MDI form's: Alt pressed while a child has the
    // focus starts its keyboard menu loop, with the child normal and
    // maximised, and the MDI form's frame paints during the loop.
    auto manager = ShippedManager("Basalt");
    TMdiForms f;
    TForm* a = f.NewChild("Child");
    // Alt alone goes to the MDI form itself; the keyboard-menu command
    // reaches the child when a key comes to it with Alt (as the system
    // passes it on): it is passed on to the MDI form's menu bar too.
    const auto altAlone = [] { skintest::PressKeys({VK_MENU}); };
    const auto keyMenu = [a] { PostMessageW(a->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 0); };
    for (int round = 0; round < 4; ++round) {
        const bool maximised = round >= 2;
        const bool command = round % 2 == 1;
        SCOPED_TRACE(maximised ? "maximised" : "normal");
        SCOPED_TRACE(command ? "command to the child" : "Alt");
        if (maximised && !IsZoomed(a->Handle()))
            f.MaximizeByClick(a);
        SetForegroundWindow(f.Wnd());
        SetFocus(a->Handle());
        gui::PumpUntil([&] { return GetFocus() == a->Handle(); });
        ASSERT_EQ(GetFocus(), a->Handle());
        HWND owner = nullptr;
        bool held = true;
        const bool opened = skintest::WhileOpen(
            [&] { command ? keyMenu() : altAlone(); },
            [&] {
                GUITHREADINFO info{};
                info.cbSize = sizeof(info);
                if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || (info.flags & GUI_INMENUMODE) == 0)
                    return false;
                owner = info.hwndMenuOwner;
                held = f.Provider->SkinData()->IsUpdating();
                return true;
            },
            [] {}, [] { EndMenu(); });
        EXPECT_TRUE(opened) << "no menu loop";
        EXPECT_EQ(owner, f.Wnd()) << "the loop is on the MDI form's menu bar";
        EXPECT_FALSE(held) << "the MDI form's frame is held while its menu is tracked";
        EXPECT_EQ(IsZoomed(a->Handle()) != 0, maximised);
    }
}

namespace {

// The skin sub-commands a window is sent, in order.
LRESULT CALLBACK RecordSkinCommands(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Record)
{
    if (Msg == SM_ZORVIKCMD)
        reinterpret_cast<std::vector<int>*>(Record)->push_back(SkinSubCommand(W));
    return DefSubclassProc(Wnd, Msg, W, L);
}

}   // namespace

// A skin change is told to the MDI form's client window as to the form
// itself: the new skin loaded, then the refresh.
TEST(MdiForm, ASkinChangeIsToldToTheClientWindow)
{
    auto manager = ShippedManager(Designs[0]);
    ASSERT_TRUE(manager->SkinData().Loaded);
    TMdiForms f;
    const HWND client = f.Parent->ClientHandle();
    ASSERT_NE(nullptr, client);
    std::vector<int> told;
    ASSERT_TRUE(SetWindowSubclass(client, RecordSkinCommands, 1, reinterpret_cast<DWORD_PTR>(&told)));
    manager->SetSkinName(Designs[1]);
    RemoveWindowSubclass(client, RecordSkinCommands, 1);
    ASSERT_TRUE(manager->SkinData().Loaded);
    const auto loaded = std::find(told.begin(), told.end(), scmSkinLoaded);
    ASSERT_NE(told.end(), loaded) << "the new skin's loading not told";
    EXPECT_NE(told.end(), std::find(loaded, told.end(), scmRefresh)) << "no refresh told after it";
}
