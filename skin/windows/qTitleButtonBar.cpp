// A skinned form's title buttons: the skin masks of the system buttons,
// their layout and painting, the hit test of the title bar and the normal /
// hot / pressed state machine.
#include "skin/windows/qTitleButtonBar.h"

#include <algorithm>

#include <windowsx.h>

#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qFrameCheck.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qFramePainter.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderMenus.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSystemMenu.h"

namespace {

// Indexes into FButtons, in storage order only; the on-screen order, from the right, is close,
// maximize, minimize, with help never laid out by PaintAll.
enum : int { ButtonMin, ButtonMax, ButtonClose, ButtonHelp };

// Used as a button's width and height when there is no manager or the mask index is invalid, and
// as the least width of a user button.
constexpr int DefaultButtonSide = 21;

}   // namespace

bool TitleButtonPressed = false;

// The strip bitmap starts empty (0 by 0, 24-bit) and gets its size and picture only from
// KeepBackground.
TqTitleButtonBar::TqTitleButtonBar(TqProviderSite& AProvider)
    : P(AProvider), FBackground(std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit))
{
}

// Maps a code to its state record: system codes to FButtons, a maximised MDI child's codes to the
// MDI helper, and codes from tbcUserFirst to the user buttons' Data, so every state change and
// repaint goes through this one lookup.
TqButtonRecord* TqTitleButtonBar::ButtonRecord(int Code)
{
    switch (Code) {
    case tbcMinimize: return &FButtons[ButtonMin];
    case tbcMaximize: return &FButtons[ButtonMax];
    case tbcClose: return &FButtons[ButtonClose];
    case tbcHelp: return &FButtons[ButtonHelp];
    case tbcMdiClose:
    case tbcMdiRestore:
    case tbcMdiMinimize: return P.Mdi().ButtonRecord(Code);
    default: break;
    }
    // User codes count from tbcUserFirst: with three user buttons, tbcUserFirst + 2 is the third
    // one's record and tbcUserFirst + 3 gets nullptr, as does any code not matched above.
    if (Code >= tbcUserFirst && Code - tbcUserFirst < P.TitleButtons()->Count())
        return &P.TitleButtons()->Items(Code - tbcUserFirst)->Data;
    return nullptr;
}

// Without a manager, or when the skin offers no set, the mask indexes loaded before stay as they
// were.
void TqTitleButtonBar::LoadMasks()
{
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr)
        return;
    // The set is the skin's one choice, which the frame rule checks too.
    const TFormBorderStyle style = P.Form()->BorderStyle();
    // Every border style other than single and sizeable (dialogs, tool windows and bsNone among
    // them) asks for the small set.
    const bool small = style != bsSingle && style != bsSizeable;
    using TSet = TitleButtonSet;
    const TSet set = TitleButtonsFrom(manager->Skin(), small, P.SkinData()->SkinIndex);
    if (set == TSet::None)
        return;
    // Sets all four system masks from one lookup, so the four always come from the same section
    // and the same size.
    const auto fill = [&](auto Lookup, const char* Close, const char* Min, const char* Max, const char* Help) {
        FButtons[ButtonClose].MaskIndex = Lookup(Close);
        FButtons[ButtonMin].MaskIndex = Lookup(Min);
        FButtons[ButtonMax].MaskIndex = Lookup(Max);
        FButtons[ButtonHelp].MaskIndex = Lookup(Help);
    };
    const auto global = [this](const String& Name) { return P.GlobalMask(Name); };
    // Child buttons are loaded only for an MDI parent at run time, never at design time.
    const bool mdi = P.Mdi().IsParent() && !P.IsDesigning();
    switch (set) {
    case TSet::FormBig:
        fill([this](const String& Name) { return P.FormMask(Name); }, "BICONCLOSE", "BICONMIN", "BICONMAX",
             "BICONHELP");
        if (mdi)
            P.Mdi().LoadButtonMasks(P.FormMask("BICONMIN"), P.FormMask("BICONMAX"), P.FormMask("BICONCLOSE"));
        break;
    case TSet::GlobalSmall:
        fill(global, "SICONCLOSE", "SICONMIN", "SICONMAX", "SICONHELP");
        // A negative index means the skin has no such mask, so a missing small help falls back to
        // the big global help.
        if (FButtons[ButtonHelp].MaskIndex < 0)
            FButtons[ButtonHelp].MaskIndex = P.GlobalMask("BICONHELP");
        break;
    default:
        fill(global, "BICONCLOSE", "BICONMIN", "BICONMAX", "BICONHELP");
        // A small-buttoned form without a small close falls back to the big
        // set, an MDI form's child buttons with it.
        if (small && mdi)
            P.Mdi().LoadButtonMasks(P.GlobalMask("BICONMIN"), P.GlobalMask("BICONMAX"), P.GlobalMask("BICONCLOSE"));
        break;
    }
    // Covers the sets not handled above, that is GlobalSmall and a non-small form's global big
    // set: the child buttons take the global small masks when SICONMIN exists, otherwise the
    // form's own three.
    if (mdi && set != TSet::FormBig && !(small && set == TSet::GlobalBig)) {
        if (P.GlobalMask("SICONMIN") >= 0)
            P.Mdi().LoadButtonMasks(P.GlobalMask("SICONMIN"), P.GlobalMask("SICONMAX"), P.GlobalMask("SICONCLOSE"));
        else
            P.Mdi().LoadButtonMasks(FButtons[ButtonMin].MaskIndex, FButtons[ButtonMax].MaskIndex,
                               FButtons[ButtonClose].MaskIndex);
    }
    // One face mask is shared by all user buttons; it is negative when the skin has none, and then
    // they are drawn without a skin face.
    FUserButtonMask = P.GlobalMask("TITLEBUTTON");
}

int TqTitleButtonBar::ButtonWidth(int MaskIndex) const
{
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr || !manager->IsValidMaskIndex(MaskIndex))
        return DefaultButtonSide;
    // No wider than a title bar holds (the frame rule refuses a wider close
    // button; the others are kept to the same width).
    return TqSkinModel::TitleButtonWidth(manager->Skin().Masks[static_cast<std::size_t>(MaskIndex)]);
}

int TqTitleButtonBar::ButtonHeight() const
{
    TqSkinManager* manager = P.Manager();
    const int close = FButtons[ButtonClose].MaskIndex;
    if (manager == nullptr || !manager->IsValidMaskIndex(close))
        return DefaultButtonSide;
    return TqSkinModel::TitleButtonHeight(manager->Skin().Masks[static_cast<std::size_t>(close)]);
}

int TqTitleButtonBar::UserButtonWidth(const TqTitleButton* Button) const
{
    TqSkinManager* manager = P.Manager();
    int face = DefaultButtonSide;
    if (manager != nullptr && manager->IsValidMaskIndex(FUserButtonMask)) {
        const TqMaskData& mask = manager->Skin().Masks[static_cast<std::size_t>(FUserButtonMask)];
        // The mask holds its state images side by side, so one face is the width divided by the
        // count: 63 pixels with 3 images gives 21, and a count of 0 is taken as 1.
        face = RectWidth(mask.R) / std::max<int>(mask.ImageCount, 1);
    }
    // The glyph plus one pixel each side wins over a narrower face: a 24-pixel glyph gives 26
    // instead of 21.
    return std::max(Button->Glyph()->Width() + 2, face);
}

// Adds the widths in the same order and with the same visibility tests as PaintAll, each followed
// by BISpace; help is not counted, just as PaintAll does not place it.
int TqTitleButtonBar::ButtonsWidth() const
{
    const int space = P.Manager() != nullptr ? P.Manager()->SkinData().BISpace : 0;
    int width = 0;
    if ((P.Form()->BorderIcons() & biSystemMenu) != 0 && P.SystemMenu()) {
        width += ButtonWidth(FButtons[ButtonClose].MaskIndex) + space;
        if (P.SystemMenu()->MaxVisible())
            width += ButtonWidth(FButtons[ButtonMax].MaskIndex) + space;
        if (P.SystemMenu()->MinVisible())
            width += ButtonWidth(FButtons[ButtonMin].MaskIndex) + space;
    }
    for (int i = 0; i < P.TitleButtons()->Count(); ++i)
        width += UserButtonWidth(P.TitleButtons()->Items(i)) + space;
    return width;
}

// Takes the strip from the frame cache, so it must follow the frame's painting into the cache and
// precede any single-button Paint.
void TqTitleButtonBar::KeepBackground(int Width, int Height)
{
    TqFramePainter::KeepButtonStrip(*FBackground, *P.SkinData()->CacheBmp, P.Geometry().FormWidth(), Width, Height);
}

// X is handed on by reference so the next button is laid from wherever PlaceButton leaves it; the
// painter's index is 1 for an active form and 0 otherwise, and a button shows as enabled only on
// an active form.
void TqTitleButtonBar::Place(TqButtonRecord& Rec, int& X, int Width, int MaskIndex, bool Enabled, int Top)
{
    TqSkinManager* manager = P.Manager();
    Rec.Rect = TqFramePainter(*manager, *P.SkinData()->CacheBmp, P.FormActive() ? 1 : 0)
                   .PlaceButton(X, Width, ButtonHeight(), Top, MaskIndex, Rec.State, P.FormActive() && Enabled,
                                manager->SkinData().BISpace);
}

void TqTitleButtonBar::PaintAll()
{
    const TqFrameGeometry& g = P.Geometry();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr)
        return;
    // Layout starts at the title's right edge, inside the frame and one spacing in, and goes
    // leftwards: close, maximize, minimize, then the user buttons.
    int x = g.FormWidth() - g.FW() - manager->SkinData().BISpace;
    // Centres the button in caption plus frame height: CH 20, FH 4 and an 18-pixel button give top
    // (20 - 18 + 4) / 2 = 3, and a button under 16 pixels goes 2 lower.
    int top = (g.CH() - ButtonHeight() + g.FH()) / 2;
    if (ButtonHeight() < 16)
        top += 2;
    TqSystemMenu* menu = P.SystemMenu();
    if ((P.Form()->BorderIcons() & biSystemMenu) != 0 && menu != nullptr) {
        TqButtonRecord& close = FButtons[ButtonClose];
        if (manager->IsValidMaskIndex(close.MaskIndex))
            Place(close, x, ButtonWidth(close.MaskIndex), close.MaskIndex, true, top);
        // The restore glyph prefers the global mask to the form section's.
        const int restore = [&] {
            const int global = P.GlobalMask("BICONNORM");
            return global >= 0 ? global : P.FormMask("BICONNORM");
        }();
        if (menu->MaxVisible()) {
            TqButtonRecord& max = FButtons[ButtonMax];
            const int width = ButtonWidth(max.MaskIndex);
            // A maximised form shows restore in the maximize slot, enabled by RestoreEnabled
            // instead of MaxEnabled.
            if (P.Maximized())
                Place(max, x, width, restore, menu->RestoreEnabled(), top);
            else if (manager->IsValidMaskIndex(max.MaskIndex))
                Place(max, x, width, max.MaskIndex, menu->MaxEnabled(), top);
        }
        if (menu->MinVisible()) {
            TqButtonRecord& min = FButtons[ButtonMin];
            const int width = ButtonWidth(min.MaskIndex);
            // An iconic form shows restore in the minimize slot.
            if (P.Iconic())
                Place(min, x, width, restore, menu->RestoreEnabled(), top);
            else if (manager->IsValidMaskIndex(min.MaskIndex))
                Place(min, x, width, min.MaskIndex, menu->MinEnabled(), top);
        }
    }
    for (int i = 0; i < P.TitleButtons()->Count(); ++i) {
        TqTitleButton* button = P.TitleButtons()->Items(i);
        TqButtonRecord& rec = button->Data;
        // A user button takes the skin face only when it asks for it and the skin has one;
        // otherwise it is placed with mask -1.
        const bool face = button->UseSkinData && manager->IsValidMaskIndex(FUserButtonMask);
        if (face)
            rec.MaskIndex = FUserButtonMask;
        const int width = UserButtonWidth(button);
        Place(rec, x, width, face ? FUserButtonMask : -1, button->Enabled, top);
        if (!button->Glyph()->Empty()) {
            TBitmap* glyph = button->Glyph();
            glyph->SetPixelFormat(TPixelFormat::pf24bit);
            // The glyph is made 24-bit so its bottom-left pixel can serve as the transparent
            // colour; it is centred in the button's width and in ButtonHeight.
            const TColor key = GetPixel(glyph->Canvas()->Handle(), 0, glyph->Height() - 1);
            CopyBitmapTransparent(P.SkinData()->CacheBmp.get(), glyph, rec.Rect.left + (width - glyph->Width()) / 2,
                                  key, rec.Rect.top + (ButtonHeight() - glyph->Height()) / 2);
        }
    }
}

void TqTitleButtonBar::Paint(int Code)
{
    const TqFrameGeometry& g = P.Geometry();
    TqButtonRecord* rec = ButtonRecord(Code);
    TqSkinManager* manager = P.Manager();
    if (rec == nullptr || manager == nullptr || !P.Skinned() || P.SystemMenu() == nullptr)
        return;
    // A button lying over or left of the title icon's right edge is not painted, so a narrow title
    // never gets a button drawn over its icon.
    if (rec->Rect.left <= g.TitleIconRect().right)
        return;
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    // Treats the MDI child codes as one contiguous range from tbcMdiClose to tbcMdiMinimize.
    if (Code >= tbcMdiClose && Code <= tbcMdiMinimize) {
        // A maximised child's button lies on the menu line: its band
        // before the items is under it.
        const int top = g.CH() + g.FH();
        // The menu line's bitmap starts below the caption and top frame, so subtracting CH + FH
        // turns the button's window y into the bitmap's y.
        BitBlt(cache->Canvas()->Handle(), rec->Rect.left, rec->Rect.top, RectWidth(rec->Rect), RectHeight(rec->Rect),
               P.Menus().LineBackground()->Canvas()->Handle(), rec->Rect.left, rec->Rect.top - top, SRCCOPY);
        P.Mdi().PaintButton(Code);
        CopyToWindow(rec->Rect);
        return;
    }
    const int w = RectWidth(rec->Rect);
    const int h = RectHeight(rec->Rect);
    const TqFramePainter painter(*manager, *cache, P.FormActive() ? 1 : 0);
    // The strip is read as lying a pixel right of where KeepBackground took
    // it (a dialog reads its strip where it took it).
    TqFramePainter::RestoreButtonBackground(*cache, *FBackground, cache->Width() - FBackground->Width(), rec->Rect);
    int glyph = rec->MaskIndex;
    bool enabled = true;
    const bool user = Code >= tbcUserFirst;
    // Glyph choice: restore for maximize on a maximised form (global mask only), restore for
    // minimize on an iconic form (falling back to the form's mask), maximize on an iconic form
    // with MaxEnabled deciding its look.
    if (Code == tbcMaximize && P.Maximized()) {
        glyph = P.GlobalMask("BICONNORM");
    } else if (P.Iconic() && Code == tbcMinimize) {
        glyph = P.GlobalMask("BICONNORM");
        if (glyph < 0)
            glyph = P.FormMask("BICONNORM");
    } else if (P.Iconic() && Code == tbcMaximize) {
        glyph = P.GlobalMask("BICONMAX");
        if (glyph < 0)
            glyph = P.FormMask("BICONMAX");
        enabled = P.SystemMenu()->MaxEnabled();
    }
    if (user)
        enabled = P.TitleButtons()->Items(Code - tbcUserFirst)->Enabled;
    if (!user || P.TitleButtons()->Items(Code - tbcUserFirst)->UseSkinData) {
        // A system button is drawn faint when disabled or when idle on an inactive form; a user
        // button's face dims only when idle on an inactive form, whatever its Enabled.
        const bool idle = rec->State == 0 && !P.FormActive();
        const bool faint = user ? idle : (!enabled || idle);
        painter.PaintButtonGlyph(TPoint{rec->Rect.left, rec->Rect.top}, glyph, rec->State, !faint);
    }
    if (user) {
        TBitmap* picture = P.TitleButtons()->Items(Code - tbcUserFirst)->Glyph();
        if (!picture->Empty()) {
            // A pressed button (state 2) moves its glyph one pixel right and down.
            const int shift = rec->State == 2 ? 1 : 0;
            const TColor key = GetPixel(picture->Canvas()->Handle(), 0, picture->Height() - 1);
            CopyBitmapTransparent(cache, picture, rec->Rect.left + (w - picture->Width()) / 2 + shift, key,
                                  rec->Rect.top + (h - picture->Height()) / 2 + shift);
        }
    }
    CopyToWindow(rec->Rect);
}

// Numbers the buttons as laid out: close is 1, then maximize and minimize only when visible, then
// the user buttons; with maximize hidden, minimize is 2 and the first user button 3.
int TqTitleButtonBar::ButtonAt(int X)
{
    const auto holds = [X](const TqButtonRecord& Rec) { return X >= Rec.Rect.left && X <= Rec.Rect.right; };
    int n = 0;
    TqSystemMenu* menu = P.SystemMenu();
    if ((P.Form()->BorderIcons() & biSystemMenu) != 0 && menu != nullptr) {
        if (holds(FButtons[ButtonClose]))
            return 1;
        n = 1;
        if (menu->MaxVisible()) {
            ++n;
            if (holds(FButtons[ButtonMax]))
                return n;
        }
        if (menu->MinVisible()) {
            ++n;
            if (holds(FButtons[ButtonMin]))
                return n;
        }
    }
    for (int i = 0; i < P.TitleButtons()->Count(); ++i) {
        ++n;
        if (holds(P.TitleButtons()->Items(i)->Data))
            return n;
    }
    return 0;
}

int TqTitleButtonBar::HitTest(TMessage& Message)
{
    const TqFrameGeometry& g = P.Geometry();
    const HWND wnd = P.FormWnd();
    RECT window{};
    GetWindowRect(wnd, &window);
    // The message carries screen coordinates; they are made relative to the window's top-left so
    // they match the cache and the button rectangles.
    const TPoint p{GET_X_LPARAM(Message.LParam) - window.left, GET_Y_LPARAM(Message.LParam) - window.top};
    // The buttons' row, never past the title bar: a button picture taller
    // than the title takes no clicks from the client below it.
    const TqSkinModel::ButtonRow row =
        TqSkinModel::TitleButtonRow((g.CH() - ButtonHeight() + g.FH()) / 2, ButtonHeight(), g.TitleHeight());
    TqSystemMenu* menu = P.SystemMenu();
    if (menu != nullptr && row.Holds(p.y)) {
        // The icon zone runs from the frame's inner edge over the icon's width and always answers
        // HTSYSMENU.
        if (p.x >= g.FW() && p.x <= g.FW() + g.TitleIconWidth()) {
            SetHot(HTSYSMENU, true);
            return HTSYSMENU;
        }
        const bool iconic = P.Iconic();
        // The system slots in use; an iconic form counts the minimize slot since it holds restore.
        const int n = (menu->CloseVisible() ? 1 : 0) + (menu->MaxVisible() ? 1 : 0) +
                      (menu->MinVisible() || iconic ? 1 : 0);
        const int o = ButtonAt(p.x);
        if (o < 1 || o > n) {
            // The user button index follows the system slots: with n = 3, o = 4 is user button 0;
            // a disabled one answers HTCAPTION and gets no hot state.
            const int user = o - n - 1;
            if (o == 0 || user >= P.TitleButtons()->Count() || !P.TitleButtons()->Items(user)->Enabled)
                return HTCAPTION;
            SetHot(tbcUserFirst + user, true);
            return tbcUserFirst + user;
        }
        int result = HTCAPTION;
        if (o == 1 && menu->CloseVisible()) {
            result = HTCLOSE;
        } else if (o == 2) {
            if (menu->MaxVisible())
                result = menu->MaxEnabled() || (menu->RestoreEnabled() && !iconic) ? HTMAXBUTTON : HTCAPTION;
            else if (menu->MinVisible() || iconic)
                result = menu->MinEnabled() ? HTMINBUTTON : HTCAPTION;
        } else if (o == 3) {
            if (menu->MinVisible() || iconic)
                result = iconic || menu->MinEnabled() ? HTMINBUTTON : HTCAPTION;
        }
        SetHot(result, true);
        return result;
    }
    const int grip = P.GlobalMask("GRIPIMAGE");
    // SkinnedBarSize(true) is tested against the width and SkinnedBarSize(false) against the
    // height: both must be positive and the point inside the corner they form.
    const bool bothBars = P.SkinnedBarSize(true) > 0 && P.SkinnedBarSize(false) > 0 &&
                          p.x >= P.Form()->Width() - g.FW() - P.SkinnedBarSize(true) &&
                          p.y >= P.Form()->Height() - g.FH() - P.SkinnedBarSize(false);
    if ((P.GripMode == gmRightBottom || bothBars) && grip >= 0) {
        const TqMaskData& mask = P.Manager()->Skin().Masks[static_cast<std::size_t>(grip)];
        const TBitmap* cache = P.SkinData()->CacheBmp.get();
        const TPoint q = g.GripOrigin(mask, cache->Width(), cache->Height());
        // Only a point strictly right of and below the grip image's origin resizes from the
        // corner.
        if (q.y < p.y && q.x < p.x)
            return HTBOTTOMRIGHT;
    }
    // Anywhere off the buttons, no button stays hot.
    SetHot(0, true);
    // On a maximised form, a 2-pixel band at the left and top and a 4-pixel band at the right and
    // bottom fall through as HTTRANSPARENT.
    if (P.Maximized() && (p.x < 2 || p.y < 2 || p.x >= P.Form()->Width() - 4 || p.y >= P.Form()->Height() - 4)) {
        SetHot(0, true);
        return HTTRANSPARENT;
    }
    // Everywhere else the answer is whatever the message already holds.
    return static_cast<int>(Message.Result);
}

// Only a change of code acts: the old button goes back to normal (state 0), the new one becomes
// hot (state 1), and the pressed flag is cleared in both branches.
void TqTitleButtonBar::SetHot(int Code, bool Repaint)
{
    if (Code == FHotCode)
        return;
    if (TqButtonRecord* current = ButtonRecord(FHotCode)) {
        current->State = 0;
        if (Repaint)
            Paint(FHotCode);
    }
    FHotCode = Code;
    if (TqButtonRecord* next = ButtonRecord(Code)) {
        next->State = 1;
        TitleButtonPressed = false;
        if (Repaint)
            Paint(Code);
    } else {
        TitleButtonPressed = false;
    }
}

// The previous hot button is reset and repainted before FHotCode changes, so two buttons never
// show pressed at once.
void TqTitleButtonBar::Press(int Code)
{
    if (Code != FHotCode) {
        if (TqButtonRecord* current = ButtonRecord(FHotCode)) {
            current->State = 0;
            Paint(FHotCode);
        }
    }
    FHotCode = Code;
    if (Code == tbcMaximize) {
        TqSystemMenu* menu = P.SystemMenu();
        // A maximize press when neither maximizing nor restoring is possible clears the hot code
        // and paints nothing, leaving the record's state as it was.
        if (menu == nullptr || !(menu->MaxEnabled() || (P.Maximized() && menu->RestoreEnabled()))) {
            FHotCode = 0;
            return;
        }
    }
    if (TqButtonRecord* rec = ButtonRecord(Code))
        rec->State = 2;
    TitleButtonPressed = true;
    Paint(Code);
}

void TqTitleButtonBar::ClearSysMenuStyle()
{
    // Without WS_SYSMENU the platform draws no caption buttons of its own.
    if (const HWND wnd = P.FormWnd()) {
        // The style is written only when the bit is set, so a form already without it is not
        // touched.
        const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
        if (style & WS_SYSMENU)
            SetWindowLongPtrW(wnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_SYSMENU));
    }
}

void TqTitleButtonBar::RestoreSysMenuStyle()
{
    const HWND wnd = P.FormWnd();
    // A form with no border icons or with bsNone is left without the bit.
    if (wnd == nullptr || P.Form()->BorderIcons() == 0 || P.Form()->BorderStyle() == bsNone)
        return;
    const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
    // The bit comes back only for a form that asks for the system menu.
    if ((style & WS_SYSMENU) == 0 && (P.Form()->BorderIcons() & biSystemMenu) != 0)
        SetWindowLongPtrW(wnd, GWL_STYLE, style | WS_SYSMENU);
}

void TqTitleButtonBar::MatchSysMenuStyle()
{
    // Not whether the skin counts as loaded: while a new skin is announced
    // to the forms it does not yet.
    if (P.SkinData()->IsSkinned(false))
        ClearSysMenuStyle();
    else
        RestoreSysMenuStyle();
}

void TqTitleButtonBar::CopyToWindow(TRect R)
{
    const HWND wnd = P.FormWnd();
    if (wnd == nullptr)
        return;
    // The frame lies outside the client area, so the window DC is used with window coordinates;
    // SaveDC and RestoreDC keep the DC's state as it was before the copy.
    if (HDC dc = GetWindowDC(wnd)) {
        const int saved = SaveDC(dc);
        BitBlt(dc, R.left, R.top, RectWidth(R), RectHeight(R), P.SkinData()->CacheBmp->Canvas()->Handle(), R.left,
               R.top, SRCCOPY);
        RestoreDC(dc, saved);
        ReleaseDC(wnd, dc);
    }
}
