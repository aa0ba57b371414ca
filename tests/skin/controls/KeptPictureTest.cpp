// Skinned push buttons, check boxes and radio buttons keep their picture
// between paints, and a combo box its drop-down button (each picture here
// is taken by WM_PRINT, which paints as WM_PAINT does): a paint with
// nothing changed copies the kept picture, and a change of anything the
// picture shows (state, size, text, font, style, the parent's background,
// the skin) builds it again, so that the next paint equals a picture built
// afresh.
#include <functional>
#include <string>

#include "ControlsHarness.h"
#include "skin/windows/zqBtnWnd.h"
#include "skin/windows/zqCheckBoxWnd.h"
#include "skin/windows/zqComboBoxWnd.h"

using namespace skincontrols;

namespace {

class KeptPictures : public TSkinnedParentTest {};

// A bold font of another size than the stock one the children start with.
struct TBoldFont {
    TBoldFont()
        : Handle(CreateFontW(-15, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH, L"Tahoma"))
    {
    }
    ~TBoldFont() { DeleteObject(Handle); }
    TBoldFont(const TBoldFont&) = delete;
    TBoldFont& operator=(const TBoldFont&) = delete;
    HFONT Handle;
};

}   // namespace

// Painted twice with nothing changed in between, the second paint copies
// the picture the first one built (a pixel marked in the kept picture
// shows), for each kind.
TEST_F(KeptPictures, APaintWithNothingChangedCopiesTheKeptPicture)
{
    const struct {
        const char* Kind;
        DWORD Style;
        bool Check;
    } kinds[] = {
        {"push button", BS_PUSHBUTTON, false},
        {"check box", BS_AUTOCHECKBOX, true},
        {"radio button", BS_AUTORADIOBUTTON, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Kind);
        HWND wnd = Child(L"BUTTON", L"Kept", k.Style, 20, 20, 110, 28);
        TzqMainWnd* object = k.Check ? static_cast<TzqMainWnd*>(Skin<TzqCheckBoxWnd>(wnd, "CHECKBOX"))
                                     : static_cast<TzqMainWnd*>(Skin<TzqBtnWnd>(wnd, "BUTTON"));
        auto first = Print(wnd);
        TBitmap* kept = object->SkinData->CacheBmp.get();
        ASSERT_FALSE(kept->Empty());
        const TColor mark = paint_probe::PixelAt(*first, 5, 5) ^ 0x00FFFFFF;
        SetPixel(kept->Canvas()->Handle(), 5, 5, static_cast<COLORREF>(mark));
        auto second = Print(wnd);
        EXPECT_EQ(mark, paint_probe::PixelAt(*second, 5, 5)) << "the picture was built again";
        Subclasses.clear();
        DestroyWindow(wnd);
    }
}

// One change at a time to a button, check box or radio button painted
// before: the paint after it shows the change and equals the picture a
// build from scratch draws of the changed control.
TEST_F(KeptPictures, EachChangeOfWhatThePictureShowsBuildsItAgain)
{
    TBoldFont bold;
    enum TKind { Button, Check, Radio };
    const struct {
        const char* Change;
        TKind Kind;
        std::function<void(HWND Wnd, TKind Kind)> Make;
    } cases[] = {
        {"hovered", Button, [&](HWND W, TKind) { Manager->Hover().SetActiveControl(W); }},
        {"hovered", Check, [&](HWND W, TKind) { Manager->Hover().SetActiveControl(W); }},
        {"pressed", Button, [](HWND W, TKind) { SendMessageW(W, BM_SETSTATE, TRUE, 0); }},
        {"pressed", Check, [](HWND W, TKind) { SendMessageW(W, BM_SETSTATE, TRUE, 0); }},
        {"checked", Check, [](HWND W, TKind) { SendMessageW(W, BM_SETCHECK, BST_CHECKED, 0); }},
        {"checked", Radio, [](HWND W, TKind) { SendMessageW(W, BM_SETCHECK, BST_CHECKED, 0); }},
        {"focused", Button, [](HWND W, TKind) { SetFocus(W); }},
        {"focused", Check, [](HWND W, TKind) { SetFocus(W); }},
        {"disabled", Button, [](HWND W, TKind) { EnableWindow(W, FALSE); }},
        {"disabled", Check, [](HWND W, TKind) { EnableWindow(W, FALSE); }},
        {"made the default button", Button,
         [](HWND W, TKind) { SendMessageW(W, BM_SETSTYLE, BS_DEFPUSHBUTTON, FALSE); }},
        {"given another text", Button, [](HWND W, TKind) { SetWindowTextW(W, L"Another text"); }},
        {"given another text", Check, [](HWND W, TKind) { SetWindowTextW(W, L"Another text"); }},
        {"given another font", Button,
         [&](HWND W, TKind) { SendMessageW(W, WM_SETFONT, reinterpret_cast<WPARAM>(bold.Handle), FALSE); }},
        {"given another font", Check,
         [&](HWND W, TKind) { SendMessageW(W, WM_SETFONT, reinterpret_cast<WPARAM>(bold.Handle), FALSE); }},
        {"made larger", Button,
         [](HWND W, TKind) { SetWindowPos(W, nullptr, 0, 0, 130, 34, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW); }},
        {"made larger", Check,
         [](HWND W, TKind) { SetWindowPos(W, nullptr, 0, 0, 130, 34, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW); }},
        {"over another parent background", Check,
         [&](HWND, TKind) { paint_probe::Clear(*Parent->Data->CacheBmp, 0x00204080); }},
        {"disabled over another parent background", Button,
         [&](HWND W, TKind) {
             EnableWindow(W, FALSE);
             Print(W);
             paint_probe::Clear(*Parent->Data->CacheBmp, 0x00204080);
         }},
        {"under another skin", Button, [&](HWND, TKind) { Manager->SetSkinName("Clearwater"); }},
        {"under another skin", Check, [&](HWND, TKind) { Manager->SetSkinName("Clearwater"); }},
    };
    static const char* const kindNames[] = {"push button", "check box", "radio button"};
    static const DWORD styles[] = {BS_PUSHBUTTON, BS_AUTOCHECKBOX, BS_AUTORADIOBUTTON};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kindNames[c.Kind]) + " " + c.Change);
        Manager->SetSkinName("Basalt");
        paint_probe::Clear(*Parent->Data->CacheBmp, ParentCacheColor);
        SetFocus(Parent->Handle());
        Manager->Hover().SetActiveControl(nullptr);
        HWND wnd = Child(L"BUTTON", L"Kept", styles[c.Kind], 20, 20, 110, 28);
        TzqMainWnd* object = c.Kind == Button ? static_cast<TzqMainWnd*>(Skin<TzqBtnWnd>(wnd, "BUTTON"))
                                              : static_cast<TzqMainWnd*>(Skin<TzqCheckBoxWnd>(wnd, "CHECKBOX"));
        auto before = Print(wnd);
        c.Make(wnd, c.Kind);
        auto after = Print(wnd);
        object->SkinData->BGChanged = true;
        auto afresh = Print(wnd);
        EXPECT_FALSE(paint_probe::SamePixels(*before, *after)) << "the change does not show";
        EXPECT_TRUE(paint_probe::SamePixels(*afresh, *after)) << "the picture kept is not the one built afresh";
        Manager->Hover().SetActiveControl(nullptr);
        Subclasses.clear();
        DestroyWindow(wnd);
    }
    Manager->SetSkinName("Basalt");
}

// A combo box's drop-down button is kept between paints too: one change at
// a time to a combo box painted before, and the paint after it shows the
// change and equals the picture a new subclass of the changed box draws.
TEST_F(KeptPictures, EachChangeOfWhatTheComboButtonShowsDrawsItAgain)
{
    const struct {
        const char* Change;
        std::function<void(HWND Wnd)> Make;
    } cases[] = {
        {"hovered", [&](HWND W) { Manager->Hover().SetActiveControl(W); }},
        {"made wider", [](HWND W) { SetWindowPos(W, nullptr, 0, 0, 150, 21, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW); }},
        {"under another skin", [&](HWND) { Manager->SetSkinName("Clearwater"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        Manager->SetSkinName("Basalt");
        paint_probe::Clear(*Parent->Data->CacheBmp, ParentCacheColor);
        Manager->Hover().SetActiveControl(nullptr);
        HWND wnd = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 110, 160);
        auto* object = Skin<TzqComboBoxWnd>(wnd, "COMBOBOX", true);
        auto before = Print(wnd);
        c.Make(wnd);
        ASSERT_EQ(c.Change == std::string("hovered") ? 1 : 0, object->ButtonState());
        auto after = Print(wnd);
        Subclasses.clear();
        Skin<TzqComboBoxWnd>(wnd, "COMBOBOX", true);
        auto afresh = Print(wnd);
        EXPECT_FALSE(paint_probe::SamePixels(*before, *after)) << "the change does not show";
        EXPECT_TRUE(paint_probe::SamePixels(*afresh, *after)) << "the button kept is not the one drawn afresh";
        Manager->Hover().SetActiveControl(nullptr);
        Subclasses.clear();
        DestroyWindow(wnd);
    }
    Manager->SetSkinName("Basalt");
}

// The drop-down button built again (another state, another skin) is drawn
// in the pictures of the build before, not in new ones: a skin switch
// builds the button of every combo box again. A box made wider gets
// pictures of its new size.
TEST_F(KeptPictures, TheComboButtonIsBuiltAgainInThePicturesOfTheBuildBefore)
{
    Manager->SetSkinName("Basalt");
    paint_probe::Clear(*Parent->Data->CacheBmp, ParentCacheColor);
    Manager->Hover().SetActiveControl(nullptr);
    HWND wnd = Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 20, 20, 110, 160);
    auto* object = Skin<TzqComboBoxWnd>(wnd, "COMBOBOX", true);
    auto before = Print(wnd);
    ASSERT_NE(nullptr, object->ButtonPicture());
    ASSERT_NE(nullptr, object->ButtonWork());
    const HBITMAP picture = object->ButtonPicture()->Handle();
    const HBITMAP work = object->ButtonWork()->Handle();
    const struct {
        const char* Change;
        std::function<void()> Make;
    } cases[] = {
        {"hovered", [&] { Manager->Hover().SetActiveControl(wnd); }},
        {"under another skin", [&] { Manager->SetSkinName("Clearwater"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        c.Make();
        auto after = Print(wnd);
        EXPECT_FALSE(paint_probe::SamePixels(*before, *after)) << "the button is not built again";
        EXPECT_EQ(picture, object->ButtonPicture()->Handle()) << "a new picture of the button";
        EXPECT_EQ(work, object->ButtonWork()->Handle()) << "a new copy of the cache";
        before = std::move(after);
    }
    SetWindowPos(wnd, nullptr, 0, 0, 150, 21, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    Print(wnd);
    const TBitmap* cache = object->SkinData->CacheBmp.get();
    EXPECT_EQ(cache->Width(), object->ButtonWork()->Width());
    EXPECT_EQ(cache->Height(), object->ButtonWork()->Height());
    const TRect button = object->ButtonRect();
    EXPECT_EQ(std::min(cache->Width(), static_cast<int>(button.right)) - button.left,
              object->ButtonPicture()->Width());
    Manager->Hover().SetActiveControl(nullptr);
    Subclasses.clear();
    DestroyWindow(wnd);
    Manager->SetSkinName("Basalt");
}
