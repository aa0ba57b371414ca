/*
 * Draws skinned scroll bars in the non-client area of a subclassed window and handles their mouse
 * input in place of the system's. On WM_NCCALCSIZE the bar bits are moved out of the window style
 * into KeptBarStyle, so the system leaves no room for bars and draws none; the subclass then
 * reserves the room itself, recording the frame widths and which bars are Shown. PaintScrollBars
 * and DrawBar build each bar in an off-screen 24-bit bitmap from skin sections laid over the
 * window's cache, then copy it to the window DC. Hover, press, repeat timers, capture and thumb
 * drag live in the single global ScrollTracking, which belongs to one TrackWindow at a time; a
 * window that takes it over first releases the previous owner. Detach, destruction and removal of
 * the skin put the kept bits back into the style.
 */
#include "skin/windows/zqScrollWnd.h"

#include <algorithm>
#include <cstring>

#include "framework/Control.h"
#include "framework/ControlMessages.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"

// One tracking record for the whole process; TrackWindow names its owner, and -1 in a bar or part
// field means none.
TzqScrollTracking ScrollTracking;

namespace {

// The two style bits that the subclass takes out of the style and keeps while the bars are
// skinned.
constexpr DWORD BarBits = WS_HSCROLL | WS_VSCROLL;

TzqScrollWnd* ScrollObject(HWND Handle)
{
    // Null when the window has no subclass object or when its object is not a scroll window.
    return dynamic_cast<TzqScrollWnd*>(GetSubclassObject(Handle));
}

// Screen points of the non-client mouse messages: two signed 16-bit values.
TPoint PointOf(LPARAM LParam)
{
    // The casts through short sign-extend each coordinate, so a point left of or above the primary
    // monitor stays negative.
    return TPoint{static_cast<short>(LOWORD(LParam)), static_cast<short>(HIWORD(LParam))};
}

bool Inside(const TRect& R, TPoint P)
{
    // Half-open: a point on the right or bottom edge is outside, as with a RECT.
    return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

TzqScrollBar* BarOfKind(TzqScrollWnd* W, int Kind)
{
    // Kind 0 is the horizontal bar; any other kind gives the vertical one.
    return Kind == 0 ? W->HorzBar.get() : W->VertBar.get();
}

// The rectangle of Bar's kind in screen coordinates.
TRect BarRect(TzqScrollWnd* W, int Kind)
{
    // Both getters start from GetWindowRect, so the result is in screen coordinates.
    TRect r{};
    if (Kind == 0)
        TzqScrollWnd::GetHScrollRect(W, W->WndHandle, r);
    else
        TzqScrollWnd::GetVScrollRect(W, W->WndHandle, r);
    return r;
}

TRect ToWindow(HWND Wnd, TRect R)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    // Moves a screen rectangle to window coordinates, whose origin is where a DC from GetWindowDC
    // starts.
    return TRect{R.left - w.left, R.top - w.top, R.right - w.left, R.bottom - w.top};
}

int PortionAt(TzqScrollBar* Bar, TRect R, TPoint P)
{
    // Part codes as returned by PortionAlong: 0 first arrow, 1 second arrow, 2 track before the
    // thumb, 3 track after it, 5 thumb, -1 none.
    return Bar->Kind == 0 ? HorzPortionAt(Bar, R, P) : VertPortionAt(Bar, R, P);
}

// Copies all of Src into Dst at (X, Y), clipped.
void CopyInto(TBitmap* Dst, int X, int Y, TBitmap* Src)
{
    // Both bitmaps are walked with Dst's bytes per pixel; rows that fall outside Dst are skipped.
    const int bpp = Dst->BytesPerPixel();
    const TBitmapRows to = Dst->Rows();
    const TBitmapRows from = Src->Rows();
    for (int y = 0; y < Src->Height(); ++y) {
        const int dy = Y + y;
        if (dy < 0 || dy >= Dst->Height())
            continue;
        // Columns are clipped at both ends: with X = -3, a Src 10 wide and a Dst 5 wide, x1 = 3
        // and x2 = min(10, 8) = 8, so Src columns 3 to 7 land at Dst columns 0 to 4.
        const int x1 = std::max(0, -X);
        const int x2 = std::min(Src->Width(), Dst->Width() - X);
        if (x1 >= x2)
            continue;
        std::memcpy(to[dy] + (X + x1) * bpp, from[y] + x1 * bpp,
                    static_cast<std::size_t>(x2 - x1) * bpp);
    }
}

void BlitToDC(HDC DC, int X, int Y, TBitmap* Bmp)
{
    BitBlt(DC, X, Y, Bmp->Width(), Bmp->Height(), Bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// The window's cache through sub-command 5 (not ready when none).
TCacheInfo WindowCache(HWND Wnd)
{
    // Cleared first, so that a window that does not answer leaves an empty, not-ready result
    // rather than the cache of the last window asked; the answer comes back through this global
    // (see AnswerGetCache).
    ExchangeCache = TCacheInfo{};
    SendSkinCommand(Wnd, scmGetCache, 0);
    TCacheInfo ci = ExchangeCache;
    // A cache bitmap smaller than 2 by 2 counts as no cache.
    if (!ci.Bmp || ci.Bmp->Width() < 2 || ci.Bmp->Height() < 2)
        ci.Ready = false;
    return ci;
}

void ResetPress()
{
    // Only the press is cleared; the hover and the owning TrackWindow stay.
    ScrollTracking.PressedPart = ScrollTracking.PressedDrawPart = ScrollTracking.PressedBar = -1;
    ScrollTracking.RepeatTimerId = 0;
    ScrollTracking.ScrollMsg = 0;
    ScrollTracking.LastMovePart = -1;
}

// Releases the tracking state that Wnd owns: timers, capture, press, drag
// and hover. Called when the window is destroyed, hidden or disabled.
void ReleaseTracking(HWND Wnd, TzqScrollWnd* W)
{
    // A window that does not own the tracking changes nothing, so tearing one window down cannot
    // clear another window's press or hover.
    if (ScrollTracking.TrackWindow != Wnd)
        return;
    KillTimer(Wnd, FirstDelayTimer);
    KillTimer(Wnd, RepeatTimer);
    // Capture is let go only when a press is under way and this window holds it.
    if (ScrollTracking.PressedPart != -1 && GetCapture() == Wnd)
        ReleaseCapture();
    ResetPress();
    ScrollTracking.HoverBar = ScrollTracking.HoverPart = ScrollTracking.LastHoverPart = -1;
    ScrollTracking.TrackWindow = nullptr;
    if (W)
        W->ThumbDragging = false;
}

}   // namespace

// ---- attach, detach, destruction ----

void TzqScrollWnd::AttachNow(HWND Handle, bool ScrollFlag)
{
    // ScrollFlag is passed on as the frame flag: true repaints the frame at once.
    AttachScrollSubclass(this, Handle, ScrollFlag);
}

void AttachScrollSubclass(TzqMainWnd* Object, HWND Handle, bool FrameFlag)
{
    // An object that is not a scroll window is neither set up nor subclassed.
    auto* w = dynamic_cast<TzqScrollWnd*>(Object);
    if (!w)
        return;
    w->Scrolling = false;
    w->WndHandle = Handle;
    // Each attach makes fresh bar objects and reads their scroll state from the system.
    w->HorzBar = std::make_unique<TzqScrollBar>();
    w->VertBar = std::make_unique<TzqScrollBar>();
    w->HorzBar->OwnerWnd = w->VertBar->OwnerWnd = w;
    GetScrollInfo(Handle, SB_HORZ, &w->HorzBar->Info);
    GetScrollInfo(Handle, SB_VERT, &w->VertBar->Info);
    w->BarsOnLeft = (GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_STYLE));
    // StateFlags is 8 when the style has the bar's bit and 0 when not; NcCalcSize sets it again
    // the same way and tests for 8.
    w->HorzBar->StateFlags = (style & WS_HSCROLL) ? 8 : 0;
    w->VertBar->StateFlags = (style & WS_VSCROLL) ? 8 : 0;
    w->HorzBar->Kind = 0;
    w->VertBar->Kind = 1;
    // -1 in these two fields makes ScrollBarPartSize scale the computed size by 1; a value of 0 or
    // more is used as a fixed size in pixels.
    w->HorzBar->ButtonLength = w->VertBar->ButtonLength = -1;
    w->HorzBar->BarThickness = w->VertBar->BarThickness = -1;
    w->StyleChangeMuted = false;
    // The procedure is hooked only after both bars exist, so the first messages it handles, such
    // as the WM_NCCALCSIZE from the frame redraw, find them.
    AttachSubclass(Object, Handle);
    w->HorzBar->MinThumb = w->VertBar->MinThumb = DefaultMinThumbSize;
    if (FrameFlag)
        RedrawNonClient(Handle, true);
}

void TzqScrollWnd::GiveBackBarStyle()
{
    // Nothing to give back, or a give-back is already running and this is its own WM_NCCALCSIZE
    // coming back in.
    if (KeptBarStyle == 0 || FGivingBack)
        return;
    const DWORD kept = KeptBarStyle;
    // The kept bits are dropped before the checks, so a window that is gone or not ours simply
    // loses them.
    KeptBarStyle = 0;
    if (!IsWindow(WndHandle) || !WindowIsOurs())
        return;
    // The frame change below comes back here as WM_NCCALCSIZE, which must
    // not take the bits out again.
    FGivingBack = true;
    StyleChangeMuted = true;
    // StyleChangeMuted makes SubclassWndProc answer the resulting WM_STYLECHANGED with 0 without
    // passing it on.
    SetWindowLongPtrW(WndHandle, GWL_STYLE, GetWindowLongPtrW(WndHandle, GWL_STYLE) | kept);
    StyleChangeMuted = false;
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE; with FGivingBack set, NcCalcSize hands
    // it to the system and marks both skinned bars hidden.
    SetWindowPos(WndHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    FGivingBack = false;
}

void DetachSubclass(HWND Handle, bool FreeFlag, bool FrameFlag, TzqMainWnd*& Object)
{
    // A null object has nothing to detach, and the function returns at once.
    if (!Object)
        return;
    auto* w = dynamic_cast<TzqScrollWnd*>(Object);
    if (w) {
        // Tracking and the kept style are handled even for an object already Detached; both steps
        // return early when there is nothing left to do.
        ReleaseTracking(Handle, w);
        w->GiveBackBarStyle();
    }
    // Windows without an owner control are detached too (at WM_NCDESTROY
    // at the latest), so that nothing touches a later window that reuses
    // the handle.
    if (!Object->Detached) {
        // Read before the procedure is given back, because the redraw below depends on it as well.
        const bool ours = Object->WindowIsOurs();
        Object->GiveBackProcedure(ours);
        Object->RestoreOriginalColors();
        if (w) {
            // After the bars are dropped, PaintScrollBars, RefreshScrollBars and SetMinThumbSize
            // find null bars and return early.
            if (w->HorzBar)
                w->HorzBar->OwnerWnd = nullptr;
            if (w->VertBar)
                w->VertBar->OwnerWnd = nullptr;
            w->HorzBar.reset();
            w->VertBar.reset();
        }
        if (ours && IsWindowVisible(Handle))
            RedrawNonClient(Handle, FrameFlag);
        // A second call skips this block, so after that only the free below can still happen.
        Object->Detached = true;
    }
    if (FreeFlag) {
        // The caller's pointer is passed by reference and cleared here, so the caller is not left
        // holding the freed object.
        TzqMainWnd::FreeSubclass(Object);
        Object = nullptr;
    }
}

void TzqScrollWnd::BeforeDestruction()
{
    // The style is given back only while still attached; DetachSubclass already did it for a
    // detached object.
    ReleaseTracking(WndHandle, this);
    if (!Detached)
        GiveBackBarStyle();
    TzqMainWnd::BeforeDestruction();
}

TzqScrollWnd::~TzqScrollWnd()
{
    // Only the tracking owner releases, and never for a null handle.
    if (ScrollTracking.TrackWindow == WndHandle && WndHandle)
        ReleaseTracking(WndHandle, this);
}

bool TzqScrollWnd::BarsSkinned() const
{
    // False when there is no skin data, no live or active manager, or the data reports the window
    // unskinned; SubclassWndProc then gives the native bars back.
    TqSkinManager* manager = LiveManager();
    return SkinData && manager && manager->Active() && SkinData->IsSkinned(false);
}

// ---- sizes and geometry ----

int ScrollBarPartSize(TzqScrollBar* Bar, int Which, bool SkinSizes)
{
    // A null bar, or a kind other than 0 or 1, measures 0.
    if (!Bar || Bar->Kind > 1)
        return 0;
    // Which 0 asks for the arrow length along the bar; any other value asks for the bar's
    // thickness.
    if (Which == 0) {
        if (Bar->ButtonLength >= 0)
            return Bar->ButtonLength;
        // The default arrow size, widened to one mask frame when SkinSizes is set and the skin's
        // left-button section has ReservedBoolean set.
        int base = ScrollArrowSize;
        TqSkinManager* manager = Bar->OwnerWnd ? Bar->OwnerWnd->Manager : nullptr;
        if (SkinSizes && manager) {
            const TqSkinModel& skin = manager->Skin();
            const int left = skin.Common.ScrollBtn[2];
            if (skin.IsValidSkinIndex(left) && skin.Sections[left].ReservedBoolean) {
                if (Bar->Kind == 0) {
                    const int m = skin.Common.ScrollBtnBorder[2];
                    // Horizontal: mask width over ImageCount (at least 1), for example 64 / 4 =
                    // 16; the vertical branch divides the height by MaskType + 1, for example 48 /
                    // (2 + 1) = 16.
                    if (skin.IsValidMaskIndex(m))
                        base = std::max<int>(base, (skin.Masks[m].R.right - skin.Masks[m].R.left) /
                                                  std::max<int>(skin.Masks[m].ImageCount, 1));
                } else {
                    const int m = skin.Common.ScrollBtnBorder[0];
                    if (skin.IsValidMaskIndex(m))
                        base = std::max<int>(base, (skin.Masks[m].R.bottom - skin.Masks[m].R.top) /
                                                  (std::max<int>(skin.Masks[m].MaskType, 0) + 1));
                }
            }
        }
        // ButtonLength is negative here, so -1 gives base and -2 twice base.
        return base * -Bar->ButtonLength;
    }
    if (Bar->BarThickness >= 0)
        return Bar->BarThickness;
    // The default -1 gives exactly the system's bar thickness, for example 17 px from SM_CXVSCROLL
    // for the vertical bar.
    return -Bar->BarThickness * GetSystemMetrics(Bar->Kind == 0 ? SM_CYHSCROLL : SM_CXVSCROLL);
}

void TzqScrollWnd::GetHScrollRect(TzqScrollWnd* Object, HWND Handle, TRect& R)
{
    RECT w{};
    GetWindowRect(Handle, &w);
    R = w;
    // tv and th are 0 for a hidden bar, so the horizontal bar takes the full inner width when the
    // vertical one is hidden, and no corner box is left.
    const int tv = ScrollBarPartSize(Object->VertBar.get(), 1, false) * (Object->VertBar->Shown ? 1 : 0);
    const int th = ScrollBarPartSize(Object->HorzBar.get(), 1, false) * (Object->HorzBar->Shown ? 1 : 0);
    // With BarsOnLeft clear the corner box is left on the right: a window from 0 to 200 with
    // frames of 2 and tv 17 gives left 2 and right 200 - 2 - 17 = 181.
    R.left += Object->FrameLeft + (Object->BarsOnLeft ? tv : 0);
    R.right -= Object->FrameRight + (Object->BarsOnLeft ? 0 : tv);
    R.bottom -= Object->FrameBottom;
    // The bar sits on the inner bottom edge, th high; the top is derived from the bottom.
    R.top = R.bottom - th;
}

void TzqScrollWnd::GetVScrollRect(TzqScrollWnd* Object, HWND Handle, TRect& R)
{
    RECT w{};
    GetWindowRect(Handle, &w);
    R = w;
    const int tv = ScrollBarPartSize(Object->VertBar.get(), 1, false) * (Object->VertBar->Shown ? 1 : 0);
    const int th = ScrollBarPartSize(Object->HorzBar.get(), 1, false) * (Object->HorzBar->Shown ? 1 : 0);
    R.top += Object->FrameTop;
    // The vertical bar stops above the horizontal one, which leaves the corner box below it.
    R.bottom -= th + Object->FrameBottom;
    if (Object->BarsOnLeft) {
        R.left += Object->FrameLeft;
        R.right = R.left + tv;
    } else {
        R.right -= Object->FrameRight;
        R.left = R.right - tv;
    }
}

bool HasSizeGripCorner(TzqScrollWnd* Object, TRect Box)
{
    // A top-level window always gets the grip, a window two levels deep never does, and a direct
    // child gets it only when the box plus the frame meets the parent's client corner exactly
    // (bottom-left with BarsOnLeft); Box is in screen coordinates.
    const HWND parent = GetParent(Object->WndHandle);
    if (!parent)
        return true;
    if (GetParent(parent))
        return false;
    RECT c{};
    GetClientRect(parent, &c);
    POINT tl{c.left, c.top}, br{c.right, c.bottom};
    ClientToScreen(parent, &tl);
    ClientToScreen(parent, &br);
    if (Object->BarsOnLeft)
        return Box.left - Object->FrameLeft == tl.x && Box.bottom + Object->FrameBottom == br.y;
    return Box.right + Object->FrameRight == br.x && Box.bottom + Object->FrameBottom == br.y;
}

namespace {

// The system's report of Bar. It tells a bar's state only for a bar in the
// style: a kept bit goes back in for the question (no frame change, nothing
// drawn).
bool QueryBarInfo(TzqScrollBar* Bar, SCROLLBARINFO& Info)
{
    TzqScrollWnd* w = Bar->OwnerWnd;
    const DWORD bit = Bar->Kind == 0 ? WS_HSCROLL : WS_VSCROLL;
    // lend is true when the bar's bit was taken out of the style; only then is the style changed
    // for the query.
    const bool lend = (w->KeptBarStyle & bit) != 0;
    const LONG_PTR style = GetWindowLongPtrW(w->WndHandle, GWL_STYLE);
    if (lend) {
        w->StyleChangeMuted = true;
        SetWindowLongPtrW(w->WndHandle, GWL_STYLE, style | bit);
    }
    Info = SCROLLBARINFO{};
    Info.cbSize = sizeof(Info);
    const bool ok = GetScrollBarInfo(w->WndHandle, Bar->Kind == 0 ? OBJID_HSCROLL : OBJID_VSCROLL, &Info) != 0;
    if (lend) {
        // The style read before is written back unchanged, so every other bit is untouched.
        SetWindowLongPtrW(w->WndHandle, GWL_STYLE, style);
        w->StyleChangeMuted = false;
    }
    return ok;
}

}   // namespace

bool IsScrollBarActive(TzqScrollBar* Bar)
{
    if (!Bar || !Bar->OwnerWnd)
        return false;
    SCROLLBARINFO info;
    // rgstate[0] describes the bar as a whole; a failed query also counts as inactive.
    return QueryBarInfo(Bar, info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

void CalcThumbSize(TzqScrollBar* Bar, TRect R, int& Length, int& Start)
{
    // Plain sizes (no skin widening) are used, as in hit testing. Example: a bar 200 long, a = 17,
    // nMin 0, nMax 99, nPage 10, nPos 30: range 100, work 166, Length = max(17, MinThumb), div 90,
    // pos = MulDiv(30, 149, 90) = 50, Start = 50 + R.left + 17.
    const int a = ScrollBarPartSize(Bar, 0, false);
    const int l = Bar->Kind == 0 ? R.right - R.left : R.bottom - R.top;
    const int start = Bar->Kind == 0 ? R.left : R.top;
    const SCROLLINFO& i = Bar->Info;
    const int range = i.nMax - i.nMin + 1;
    const int work = l - 2 * a;
    // A page of 0 makes the thumb as long as an arrow; a range of 0 or less makes it 0 long.
    if (i.nPage == 0)
        Length = a;
    else if (range > 0)
        Length = std::max(MulDiv(static_cast<int>(i.nPage), work, range), Bar->MinThumb);
    else
        Length = 0;
    int pos = 0;
    if (range > 0) {
        // The thumb travels over range minus page (page taken as at least 1); when div is 0 the
        // thumb rests at the start, and pos is clamped to the travel work - Length.
        const int div = range - std::max<int>(static_cast<int>(i.nPage), 1);
        pos = div != 0 ? MulDiv(i.nPos - i.nMin, work - Length, div) : 0;
        if (pos < 0)
            pos = 0;
        if (pos >= work - Length)
            pos = work - Length;
    }
    // Start is in the same coordinates as R (screen, for the rectangles of BarRect), past the
    // first arrow.
    Start = pos + start + a;
}

namespace {

// Along the bar: Lo/Hi are the bar's extent, C the point's coordinate,
// Cross the point inside the bar's thickness.
int PortionAlong(TzqScrollBar* Bar, TRect R, int Lo, int Hi, int C, bool Cross)
{
    // A point outside the bar's thickness is in no part.
    if (!Cross)
        return -1;
    int a = ScrollBarPartSize(Bar, 0, false);
    const int l = Hi - Lo;
    int length = 0, start = 0;
    CalcThumbSize(Bar, R, length, start);
    // A bar no longer than its two arrows is split into two half-length arrows, as DrawBar paints
    // it.
    if (l <= 2 * a)
        a = l / 2;
    const int work = l - 2 * a;
    if (C >= Lo && C < Lo + a)
        return 0;
    if (C >= Hi - a && C < Hi)
        return 1;
    // When the thumb would fill the whole area between the arrows, no thumb or track part is
    // reported and such a point gives -1.
    if (length >= work)
        return -1;
    if (C >= start && C < start + length)
        return 5;
    if (C >= Lo + a && C < start)
        return 2;
    if (C >= start + length && C < Hi - a)
        return 3;
    return -1;
}

}   // namespace

int HorzPortionAt(TzqScrollBar* Bar, TRect R, TPoint P)
{
    return PortionAlong(Bar, R, R.left, R.right, P.x, P.y >= R.top && P.y < R.bottom);
}

int VertPortionAt(TzqScrollBar* Bar, TRect R, TPoint P)
{
    return PortionAlong(Bar, R, R.top, R.bottom, P.y, P.x >= R.left && P.x < R.right);
}

TzqScrollBar* GetScrollBarObject(HWND Handle, int Bar)
{
    TzqScrollWnd* w = ScrollObject(Handle);
    // Only 0 (horizontal) and 1 (vertical) name a bar.
    if (!w || (Bar != 0 && Bar != 1))
        return nullptr;
    return BarOfKind(w, Bar);
}

void SetMinThumbSize(HWND Handle, int Bar, int Size)
{
    TzqScrollWnd* w = ScrollObject(Handle);
    if (!w || !w->HorzBar || !w->VertBar)
        return;
    // Bar 3 sets both bars; the new size takes effect at the next thumb calculation, and nothing
    // is repainted here.
    if (Bar == 0 || Bar == 3)
        w->HorzBar->MinThumb = Size;
    if (Bar == 1 || Bar == 3)
        w->VertBar->MinThumb = Size;
}

// ---- painting ----

namespace {

// One arrow or thumb: its section over the bar image, then its glyph
// centred in Square (relative to the part).
void PaintPart(TqSkinManager* M, TBitmap* BarBmp, TRect Part, int Section, int Border, int Pattern, int HotPattern,
               int Glyph, int State, TRect Square)
{
    // An empty part is skipped. The section is painted into its own part-sized bitmap with BarBmp
    // given as the cache at the part's offset, which is why DrawBar paints the tracks before the
    // arrows and the thumb.
    const int w = Part.right - Part.left, h = Part.bottom - Part.top;
    if (w < 1 || h < 1)
        return;
    auto part = NewBitmap24(w, h);
    const TqSkinModel& skin = M->Skin();
    const String name = skin.IsValidSkinIndex(Section) ? skin.Sections[Section].ClassName : String();
    PaintSectionByIndexes(Section, Border, Pattern, HotPattern, M, part.get(), TPoint{Part.left, Part.top},
                          Rect(0, 0, w, h), State, true, MakeCacheInfo(BarBmp, 0, 0), name);
    if (skin.IsValidMaskIndex(Glyph)) {
        int gw = 0, gh = 0;
        skin.GetMaskFrameSize(Glyph, gw, gh);
        // Centred in Square: a 17 by 17 square and a 7 by 4 glyph put the glyph at (5, 6).
        const TPoint p{Square.left + (Square.right - Square.left - gw) / 2,
                       Square.top + (Square.bottom - Square.top - gh) / 2};
        DrawMaskGlyph(part.get(), p, State, skin.Masks[Glyph], 1);
    }
    // The finished part goes back into the bar image, clipped to it.
    CopyInto(BarBmp, Part.left, Part.top, part.get());
}

// A track part (k: 0 SCROLLBAR1H, 1 1V, 2 2H, 3 2V) at R of the bar image,
// over the window's cache at BarPos + R.
void PaintTrack(TqSkinManager* M, TBitmap* BarBmp, TRect R, int K, int State, const TCacheInfo& CI, TPoint BarPos)
{
    // An empty track part is skipped; K selects the entries in the common ScrollBar index arrays.
    if (R.right - R.left < 1 || R.bottom - R.top < 1)
        return;
    const TqCommonIndexes& c = M->Skin().Common;
    const String name = M->Skin().IsValidSkinIndex(c.ScrollBar[K]) ? M->Skin().Sections[c.ScrollBar[K]].ClassName
                                                                    : String();
    PaintSectionByIndexes(c.ScrollBar[K], c.ScrollBarBorder[K], c.ScrollBarPattern[K], c.ScrollBarHotPattern[K], M,
                          BarBmp, TPoint{BarPos.x + R.left, BarPos.y + R.top}, R, State, true, CI, name);
}

}   // namespace

// Returns 1 when the bar was painted and 0 when it was skipped.
int TzqScrollWnd::DrawBar(TzqScrollBar* Bar, HDC DC, TRect R, int ThumbOverride, int PressedPart)
{
    TqSkinManager* manager = LiveManager();
    const bool horz = Bar->Kind == 0;
    const TqCommonIndexes& c = manager ? manager->Skin().Common : TqCommonIndexes{};
    const int trackIndex = horz ? c.ScrollBar[0] : c.ScrollBar[1];
    // Skipped during a thumb drag (ThumbTrack paints the bar then), for a hidden bar, without a
    // manager or a valid track section, for a bar under 2 px long, and for the vertical bar while
    // Scrolling is set.
    if (ThumbDragging || !Bar->Shown || !manager || !manager->IsValidSkinIndex(trackIndex) ||
        (horz ? R.right - R.left : R.bottom - R.top) < 2 || (!horz && Scrolling))
        return 0;
    // The scroll state is read again from the system before every paint.
    GetScrollInfo(WndHandle, horz ? SB_HORZ : SB_VERT, &Bar->Info);
    // The arrow length here uses the skin sizes, while the thumb geometry from CalcThumbSize and
    // the hit testing use the plain ones.
    const int a = ScrollBarPartSize(Bar, 0, true);
    const int l = horz ? R.right - R.left : R.bottom - R.top;
    if (l <= 0)
        return 0;
    bool enabled = IsScrollBarActive(Bar);
    // A disabled owner control greys the bar even when the system still reports it active.
    if (SkinData && SkinData->OwnerControl && !SkinData->OwnerControl->Enabled())
        enabled = false;
    int first = 0, second = 0, thumbState = 0;
    // Arrow and thumb states are 2 pressed, 1 hot and 0 normal; they apply only while this window
    // owns the tracking, otherwise any press passed in is dropped.
    if (ScrollTracking.TrackWindow == WndHandle) {
        const bool hoverHere = ScrollTracking.HoverBar == Bar->Kind;
        first = PressedPart == 0 ? 2 : (hoverHere && ScrollTracking.HoverPart == 0 && enabled ? 1 : 0);
        second = PressedPart == 1 ? 2 : (hoverHere && ScrollTracking.HoverPart == 1 && enabled ? 1 : 0);
        thumbState = hoverHere && ScrollTracking.HoverPart == 5 && enabled ? 1 : 0;
    } else {
        PressedPart = -1;
    }
    // Thumb geometry along the bar, relative to the bar's start.
    int length = 0, start = 0;
    CalcThumbSize(Bar, R, length, start);
    if (ThumbOverride != -1)
        start = ThumbOverride;
    // ThumbOverride is in the same coordinates as Start from CalcThumbSize; the subtraction makes
    // it relative to the bar's start.
    start -= horz ? R.left : R.top;

    const int w = R.right - R.left, h = R.bottom - R.top;
    auto bmp = NewBitmap24(w, h);
    const TCacheInfo ci = WindowCache(WndHandle);
    // The bar's place in the window's cache, shifted by CacheOffset, used so the tracks are
    // painted over the cached background.
    const TPoint barPos{R.left + CacheOffset.x, R.top + CacheOffset.y};
    // Along-the-bar rectangles.
    const auto span = [&](int From, int To) { return horz ? Rect(From, 0, To, h) : Rect(0, From, w, To); };
    const int k1 = horz ? 0 : 1, k2 = horz ? 2 : 3;
    const int b1 = horz ? 2 : 0, b2 = horz ? 3 : 1;   // arrows: LEFT/RIGHT or TOP/BOTTOM
    const int sl = horz ? 1 : 0;                       // slider: H or V
    // The glyph square lies at the outer end of each arrow and is at most ScrollArrowSize long: a
    // second arrow 20 long with ScrollArrowSize 17 gets its square from 3 to 20.
    const auto arrowSquare = [&](bool Second, int From, int To) {
        const int size = std::min(ScrollArrowSize, To - From);
        TRect sq = horz ? Rect(0, 0, size, h) : Rect(0, 0, w, size);
        if (Second) {
            if (horz)
                sq = Rect(To - From - size, 0, To - From, h);
            else
                sq = Rect(0, To - From - size, w, To - From);
        }
        return sq;
    };
    const auto arrow = [&](int B, int From, int To, int State, bool Second) {
        PaintPart(manager, bmp.get(), span(From, To), c.ScrollBtn[B], c.ScrollBtnBorder[B], c.ScrollBtnPattern[B],
                  c.ScrollBtnHotPattern[B], c.ScrollBtnGlyph[B], State, arrowSquare(Second, From, To));
    };
    // The track is split at the thumb's centre: the first section before it (pressed when part 2
    // is held), the second after it (pressed when part 3 is held).
    if (2 * a < l) {
        const int split = std::clamp(start + length / 2, 0, l);
        PaintTrack(manager, bmp.get(), span(0, split), k1, PressedPart == 2 ? 2 : 0, ci, barPos);
        PaintTrack(manager, bmp.get(), span(split, l), k2, PressedPart == 3 ? 2 : 0, ci, barPos);
        arrow(b1, 0, a, first, false);
        arrow(b2, l - a, l, second, true);
        const int work = l - 2 * a;
        // Here the range is nMax - nMin without the +1 of CalcThumbSize, and a range of 0 leaves
        // only MinThumb; the thumb is drawn only when the area between the arrows can hold it.
        const int range = Bar->Info.nMax - Bar->Info.nMin;
        const int need = std::max(range != 0 ? MulDiv(static_cast<int>(Bar->Info.nPage), work, range) : 0,
                                  Bar->MinThumb);
        if (enabled && length > 0 && work >= need) {
            const TRect t = span(start, start + length);
            PaintPart(manager, bmp.get(), t, c.Slider[sl], c.SliderBorder[sl], c.SliderPattern[sl],
                      c.SliderHotPattern[sl], c.SliderGlyph[sl], thumbState,
                      Rect(0, 0, t.right - t.left, t.bottom - t.top));
        }
    } else {
        // Too short for both arrows: each half holds one arrow, and no thumb or pressed track is
        // drawn.
        const int half = l / 2;
        PaintTrack(manager, bmp.get(), span(0, half), k1, 0, ci, barPos);
        PaintTrack(manager, bmp.get(), span(half, l), k2, 0, ci, barPos);
        arrow(b1, 0, half, first, false);
        arrow(b2, half, l, second, true);
    }
    // A disabled bar is blended at 0.4 with its cache region when the cache is ready; otherwise it
    // is faded by 60 toward the colour of the first track section.
    if (!enabled) {
        if (ci.Ready)
            BlendRectTransparent(bmp.get(), 0, 0, static_cast<TColor>(0xFFFFFFFF), 0.4,
                                 Rect(barPos.x + ci.X, barPos.y + ci.Y, barPos.x + ci.X + w - 1,
                                      barPos.y + ci.Y + h - 1),
                                 ci.Bmp);
        else if (manager->IsValidSkinIndex(c.ScrollBar[0]))
            FadeRectToColor(bmp.get(), Rect(0, 0, w, h), 60, 0, 0,
                            static_cast<TColor>(ColorToRGB(manager->Skin().Sections[c.ScrollBar[0]].Color)));
    }
    // The finished bar reaches the DC in a single blit.
    BlitToDC(DC, R.left, R.top, bmp.get());
    return 1;
}

void TzqScrollWnd::PaintScrollBars(HWND Handle, HRGN, HDC DC, int ThumbOverride)
{
    if (!HorzBar || !VertBar)
        return;
    if (SkinData) {
        // Nothing is painted while the skin data is updating, or while the owner control is being
        // created or is not showing.
        SkinData->Updating = SkinData->IsUpdating();
        if (SkinData->Updating)
            return;
        if (TControl* owner = SkinData->OwnerControl)
            if ((owner->ControlState() & csCreating) || !owner->Showing())
                return;
        // A changed background first rebuilds the cache that the bars are painted over.
        if (SkinData->BGChanged)
            SendSkinCommand(Handle, scmRebuildCache, 0);
    }
    // No bar shows: nothing is drawn, and no DC of the window is fetched
    // for it (a grid asks after each of its paints).
    if (!HorzBar->Shown && !VertBar->Shown)
        return;
    // Without a DC from the caller, the window DC is fetched here and released at the end.
    const bool own = DC == nullptr;
    if (own)
        DC = GetWindowDC(Handle);
    if (!DC)
        return;
    // Both rectangles in window coordinates, as the window DC expects.
    const TRect h = ToWindow(Handle, BarRect(this, 0));
    const TRect v = ToWindow(Handle, BarRect(this, 1));
    const auto pressed = [&](int Kind) {
        return ScrollTracking.PressedBar == Kind ? ScrollTracking.PressedDrawPart : -1;
    };
    if (HorzBar->Shown)
        DrawBar(HorzBar.get(), DC, h, ThumbOverride, pressed(0));
    if (VertBar->Shown)
        DrawBar(VertBar.get(), DC, v, ThumbOverride, pressed(1));
    TqSkinManager* manager = LiveManager();
    if (HorzBar->Shown && VertBar->Shown && manager) {
        // The corner box between the bars is the vertical bar's thickness wide and the horizontal
        // bar's thickness high; it is filled from the cache when ready and tinted with the hot
        // colour otherwise.
        const int bw = ScrollBarPartSize(VertBar.get(), 1, false);
        const int bh = ScrollBarPartSize(HorzBar.get(), 1, false);
        const TRect box = BarsOnLeft ? Rect(v.left, h.top, v.left + bw, h.top + bh)
                                     : Rect(h.right, h.top, h.right + bw, h.top + bh);
        if (bw > 0 && bh > 0) {
            auto bmp = NewBitmap24(bw, bh);
            const TCacheInfo ci = WindowCache(Handle);
            if (ci.Ready) {
                BitBlt(bmp->Canvas()->Handle(), 0, 0, bw, bh, ci.Bmp->Canvas()->Handle(),
                       box.left + CacheOffset.x + ci.X, box.top + CacheOffset.y + ci.Y, SRCCOPY);
            } else {
                TintRect(bmp.get(), Rect(0, 0, bw - 1, bh - 1), 0,
                         static_cast<TColor>(ColorToRGB(manager->GetGlobalHotColor())));
            }
            RECT w{};
            GetWindowRect(Handle, &w);
            const TRect screenBox{box.left + w.left, box.top + w.top, box.right + w.left, box.bottom + w.top};
            const TqSkinModel& skin = manager->Skin();
            const int grip = manager->FindMaskIndex(skin.Common.GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
            // The grip glyph sits at the box's bottom-right, and only where HasSizeGripCorner
            // agrees, the same test NcHitTest uses.
            if (HasSizeGripCorner(this, screenBox) && skin.IsValidMaskIndex(grip)) {
                int gw = 0, gh = 0;
                skin.GetMaskFrameSize(grip, gw, gh);
                DrawMaskGlyph(bmp.get(), TPoint{bw - gw, bh - gh}, 0, skin.Masks[grip], 1);
            }
            BlitToDC(DC, box.left, box.top, bmp.get());
        }
    }
    if (own)
        ReleaseDC(Handle, DC);
}

void TzqScrollWnd::RefreshScrollBars(TzqScrollWnd* Object, bool Repaint)
{
    if (!Object || !Object->HorzBar || !Object->VertBar)
        return;
    // The system's scroll state is read again first, because FollowNativeHiding tests the new
    // ranges.
    GetScrollInfo(Object->WndHandle, SB_HORZ, &Object->HorzBar->Info);
    GetScrollInfo(Object->WndHandle, SB_VERT, &Object->VertBar->Info);
    Object->FollowNativeHiding();
    if (Repaint)
        Object->PaintScrollBars(Object->WndHandle, nullptr, nullptr, -1);
}

void TzqScrollWnd::FollowNativeHiding()
{
    // The system hides a bar in the style when its range leaves nothing to
    // scroll, unless the caller asked for it disabled instead; it cannot
    // see a kept bit, so the subclass does the same for it.
    bool changed = false;
    for (TzqScrollBar* bar : {HorzBar.get(), VertBar.get()}) {
        const DWORD bit = bar->Kind == 0 ? WS_HSCROLL : WS_VSCROLL;
        if (!(KeptBarStyle & bit))
            continue;
        const SCROLLINFO& i = bar->Info;
        // Nothing to scroll when nMin >= nMax - (nPage - 1): nMin 0, nMax 9, nPage 10 gives 0 >= 0
        // and the bar is hidden; nPage 5 gives 0 >= 5, false, and the bar stays.
        if (i.nMin < i.nMax - std::max<int>(static_cast<int>(i.nPage) - 1, 0))
            continue;
        // Asked to be disabled instead (both arrows disabled): it stays.
        SCROLLBARINFO info;
        // When the query fails, the bit is kept.
        if (!QueryBarInfo(bar, info) ||
            ((info.rgstate[1] & STATE_SYSTEM_UNAVAILABLE) && (info.rgstate[5] & STATE_SYSTEM_UNAVAILABLE)))
            continue;
        // Without the kept bit, the next NcCalcSize no longer reserves the bar's room; the frame
        // change below brings that recalculation on.
        KeptBarStyle &= ~bit;
        changed = true;
    }
    if (changed)
        SetWindowPos(WndHandle, nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TzqScrollWnd::RedrawBar(int Kind, int PressedPart)
{
    TzqScrollBar* bar = BarOfKind(this, Kind);
    // A bar that is not Shown is not painted, and no DC is fetched for it.
    if (!bar || !bar->Shown)
        return;
    HDC dc = GetWindowDC(WndHandle);
    if (!dc)
        return;
    DrawBar(bar, dc, ToWindow(WndHandle, BarRect(this, Kind)), -1, PressedPart);
    ReleaseDC(WndHandle, dc);
}

// ---- non-client size and hit testing ----

void TzqScrollWnd::MuteBarStyle(DWORD Style)
{
    // Style is the current style; the bar bits are added to KeptBarStyle and removed from the
    // window without a frame change, because the caller is already inside WM_NCCALCSIZE.
    if (!(Style & BarBits))
        return;
    KeptBarStyle |= Style & BarBits;
    StyleChangeMuted = true;
    SetWindowLongPtrW(WndHandle, GWL_STYLE, Style & ~BarBits);
    StyleChangeMuted = false;
}

void TzqScrollWnd::NcCalcSize(TMessage& Message)
{
    // The first rectangle holds the window rectangle on entry and the client rectangle after the
    // system's calculation; the frame widths are the difference between the two.
    RECT* rects = reinterpret_cast<RECT*>(Message.LParam);
    const RECT old = rects[0];
    const DWORD style = WndStyle();
    // The system computes the client area as if there were no bars; the
    // bits stay out of the style while skinned (see the header).
    if (FGivingBack) {
        // The system's bars again: it reserves their room itself.
        CallPrevWndProc(Message);
        HorzBar->Shown = VertBar->Shown = false;
        return;
    }
    MuteBarStyle(style);
    // The bits read from the style before muting, plus any kept earlier, decide which bars get
    // room.
    const DWORD bars = (style & BarBits) | KeptBarStyle;
    CallPrevWndProc(Message);
    RECT& r = rects[0];
    // For example, a rectangle 0..200 wide that the system returns as 2..198 gives FrameLeft and
    // FrameRight of 2.
    FrameLeft = r.left - old.left;
    FrameRight = old.right - r.right;
    FrameTop = r.top - old.top;
    FrameBottom = old.bottom - r.bottom;
    HorzBar->StateFlags = (bars & WS_HSCROLL) ? 8 : 0;
    const int th = ScrollBarPartSize(HorzBar.get(), 1, false);
    // A bar needs a client area at least as high as its thickness: a client 10 px high cannot hold
    // a 17 px bar, so that bar is marked hidden.
    if (HorzBar->StateFlags == 8 && r.bottom - r.top >= th) {
        r.bottom -= th;
        HorzBar->Shown = true;
    } else {
        HorzBar->Shown = false;
    }
    VertBar->StateFlags = (bars & WS_VSCROLL) ? 8 : 0;
    const int tv = ScrollBarPartSize(VertBar.get(), 1, false);
    if (VertBar->StateFlags == 8 && r.right - r.left >= tv) {
        if (BarsOnLeft)
            r.left += tv;
        else
            r.right -= tv;
        VertBar->Shown = true;
    } else {
        VertBar->Shown = false;
    }
}

void TzqScrollWnd::NcHitTest(TMessage& Message)
{
    // Bars are tested first; an inactive bar answers HTNOWHERE, so clicks on it never reach
    // NcLButtonDown.
    const TPoint p = PointOf(Message.LParam);
    const TRect h = BarRect(this, 0);
    const TRect v = BarRect(this, 1);
    if (HorzBar->Shown && Inside(h, p)) {
        Message.Result = IsScrollBarActive(HorzBar.get()) ? HTHSCROLL : HTNOWHERE;
        return;
    }
    if (VertBar->Shown && Inside(v, p)) {
        Message.Result = IsScrollBarActive(VertBar.get()) ? HTVSCROLL : HTNOWHERE;
        return;
    }
    if (HorzBar->Shown && VertBar->Shown) {
        const TRect box{h.right, h.top, v.right, h.bottom};
        // The corner box reports a sizing border only where the grip is drawn; every other point
        // goes to the previous procedure.
        if (Inside(box, p) && HasSizeGripCorner(this, box)) {
            Message.Result = HTBOTTOMRIGHT;
            return;
        }
    }
    CallPrevWndProc(Message);
}

// ---- hover, press, move, release, timers ----

void TzqScrollWnd::NcMouseMove(TMessage& Message)
{
    // Only one window owns the tracking, so the previous owner is released before this one takes
    // it.
    if (ScrollTracking.TrackWindow && ScrollTracking.TrackWindow != WndHandle)
        ReleaseTracking(ScrollTracking.TrackWindow, ScrollObject(ScrollTracking.TrackWindow));
    ScrollTracking.TrackWindow = WndHandle;
    const int kind = Message.WParam == HTHSCROLL ? 0 : Message.WParam == HTVSCROLL ? 1 : -1;
    // Entering a bar forgets the old hover parts and stores the bar's rectangle for
    // FollowBarHover; leaving it is detected there.
    if (kind != -1 && ScrollTracking.HoverBar != kind) {
        ScrollTracking.LastHoverPart = ScrollTracking.HoverPart = -1;
        ScrollTracking.HoverBarRect = BarRect(this, kind);
        ScrollTracking.HoverBar = kind;
        PaintScrollBars(WndHandle, nullptr, nullptr, -1);
    }
    FollowBarHover(PointOf(Message.LParam));
    CallPrevWndProc(Message);
}

void TzqScrollWnd::FollowBarHover(TPoint Screen)
{
    // No hover changes during a thumb drag or without a hovered bar of this window.
    if (ScrollTracking.TrackWindow != WndHandle || ScrollTracking.HoverBar == -1 || ThumbDragging)
        return;
    if (!Inside(ScrollTracking.HoverBarRect, Screen) || !IsWindowVisible(WndHandle)) {
        EndBarHover();
        return;
    }
    TzqScrollBar* bar = BarOfKind(this, ScrollTracking.HoverBar);
    ScrollTracking.HoverPart = bar ? PortionAt(bar, ScrollTracking.HoverBarRect, Screen) : -1;
    // The bar is repainted only when the part under the pointer changes, keeping the pressed look
    // when the press is on this bar.
    if (ScrollTracking.HoverPart != ScrollTracking.LastHoverPart)
        RedrawBar(ScrollTracking.HoverBar,
                  ScrollTracking.PressedBar == ScrollTracking.HoverBar ? ScrollTracking.PressedDrawPart : -1);
    ScrollTracking.LastHoverPart = ScrollTracking.HoverPart;
    // The hover tracking ends the bar's hover (scmMouseLeave) when the
    // pointer leaves the window without a message to it.
    TqSkinManager* manager = LiveManager();
    if (manager && !manager->IsDesigning() && IsWindowEnabled(WndHandle) &&
        manager->Hover().ActiveControl() != WndHandle)
        manager->Hover().SetActiveControl(WndHandle);
}

void TzqScrollWnd::EndBarHover()
{
    // Returns early unless this window owns the tracking with a bar hovered, so a second call does
    // not repaint again.
    if (ScrollTracking.TrackWindow != WndHandle || ScrollTracking.HoverBar == -1)
        return;
    ScrollTracking.HoverBar = ScrollTracking.LastHoverPart = ScrollTracking.HoverPart = -1;
    PaintScrollBars(WndHandle, nullptr, nullptr, -1);
}

void TzqScrollWnd::NcLButtonDown(TMessage& Message)
{
    if (ScrollTracking.TrackWindow && ScrollTracking.TrackWindow != WndHandle)
        ReleaseTracking(ScrollTracking.TrackWindow, ScrollObject(ScrollTracking.TrackWindow));
    ScrollTracking.TrackWindow = WndHandle;
    // Only HTHSCROLL and HTVSCROLL reach here, so anything other than HTHSCROLL means the vertical
    // bar.
    const int kind = Message.WParam == HTHSCROLL ? 0 : 1;
    TzqScrollBar* bar = BarOfKind(this, kind);
    ScrollTracking.ScrollMsg = kind == 0 ? WM_HSCROLL : WM_VSCROLL;
    ScrollTracking.PressedBar = kind;
    const TPoint p = PointOf(Message.LParam);
    const TRect r = BarRect(this, kind);
    // The scroll state is refreshed before the hit test, because the thumb's place depends on it.
    GetScrollInfo(WndHandle, kind == 0 ? SB_HORZ : SB_VERT, &bar->Info);
    ScrollTracking.PressedPart = PortionAt(bar, r, p);
    ScrollTracking.LastMovePart = ScrollTracking.PressedPart;
    const int part = ScrollTracking.PressedPart;
    Message.Result = 0;
    // Part codes 0 to 3 equal SB_LINEUP, SB_LINEDOWN, SB_PAGEUP and SB_PAGEDOWN, so the part is
    // sent as the scroll code.
    if (part >= 0 && part <= 3) {
        if (!IsScrollBarActive(bar)) {
            ResetPress();
            return;
        }
        ScrollTracking.PressedDrawPart = part;
        RedrawBar(kind, part);
        // One scroll step at the press; FirstDelayTimer waits 300 ms before Timer starts repeats
        // every 55 ms.
        SendScrollMessage(WndHandle, ScrollTracking.ScrollMsg, part, 0);
        ScrollTracking.PressedDrawPart = ScrollTracking.PressedPart;
        ScrollTracking.RepeatTimerId = SetTimer(WndHandle, FirstDelayTimer, 300, nullptr);
    } else if (part == 5) {
        if (!IsScrollBarActive(bar)) {
            ResetPress();
            return;
        }
        // The thumb's size and start, the bar's rectangle and the pointer's offset inside the
        // thumb are kept for ThumbTrack: a thumb starting at 120 pressed at 130 keeps an offset of
        // 10.
        CalcThumbSize(bar, r, ScrollTracking.ThumbSize, ScrollTracking.ThumbPos);
        ScrollTracking.ThumbBounds = r;
        ThumbDragging = true;
        bar->Info.nTrackPos = bar->Info.nPos;
        ScrollTracking.ThumbMouseOffset = (kind == 0 ? p.x : p.y) - ScrollTracking.ThumbPos;
        ScrollTracking.LastTrackPos = bar->Info.nPos;
    } else {
        // A press on no part is not the bars' and goes to the previous procedure.
        ResetPress();
        CallPrevWndProc(Message);
        return;
    }
    // Capture makes the moves and the release arrive as WM_MOUSEMOVE and WM_LBUTTONUP to this
    // window even outside it.
    if (ScrollTracking.PressedPart != -1)
        SetCapture(WndHandle);
}

void TzqScrollWnd::MouseMove(TMessage& Message)
{
    // The position comes from GetMessagePos in screen coordinates, so the message's LParam is not
    // used.
    const DWORD pos = GetMessagePos();
    const TPoint cursor = PointOf(static_cast<LPARAM>(pos));
    FollowBarHover(cursor);
    if (ThumbDragging) {
        ThumbTrack(ScrollTracking.PressedBar == 0 ? cursor.x : cursor.y);
        Message.Result = 0;
        return;
    }
    if (ScrollTracking.PressedPart == -1 || ScrollTracking.TrackWindow != WndHandle) {
        CallPrevWndProc(Message);
        return;
    }
    TzqScrollBar* bar = BarOfKind(this, ScrollTracking.PressedBar);
    const int under = bar ? PortionAt(bar, BarRect(this, ScrollTracking.PressedBar), cursor) : -1;
    // The pressed look, and with it the repeat in Timer, lasts only while the pointer is over the
    // pressed part.
    if (under != ScrollTracking.PressedPart)
        ScrollTracking.PressedDrawPart = -1;
    else
        ScrollTracking.PressedDrawPart = ScrollTracking.PressedPart;
    // The bar is repainted only when the part under the pointer changes.
    if (under != ScrollTracking.LastMovePart)
        RedrawBar(ScrollTracking.PressedBar, ScrollTracking.PressedDrawPart);
    ScrollTracking.LastMovePart = under;
    Message.Result = 0;
}

void TzqScrollWnd::ThumbTrack(int Coordinate)
{
    const int kind = ScrollTracking.PressedBar;
    TzqScrollBar* bar = BarOfKind(this, kind);
    if (!bar)
        return;
    const bool horz = kind == 0;
    const TRect b = ScrollTracking.ThumbBounds;
    const int a = ScrollBarPartSize(bar, 0, false);
    // Coordinate is a screen coordinate along the bar; the thumb travels between the two arrows.
    const int travelStart = (horz ? b.left : b.top) + a;
    const int travelEnd = (horz ? b.right : b.bottom) - a;
    const int size = ScrollTracking.ThumbSize;
    int start = Coordinate - ScrollTracking.ThumbMouseOffset;
    // Clamped so the whole thumb stays in its travel: from 17 to 183 with size 20, start stays
    // between 17 and 163.
    start = std::max(travelStart, std::min(start, travelEnd - size));

    // The whole bar with the thumb pressed at its new place.
    TqSkinManager* manager = LiveManager();
    if (manager && bar->Shown) {
        const TRect r = ToWindow(WndHandle, b);
        const int w = r.right - r.left, h = r.bottom - r.top, l = horz ? w : h;
        const int aa = ScrollBarPartSize(bar, 0, true);
        if (w > 0 && h > 0) {
            auto bmp = NewBitmap24(w, h);
            const TCacheInfo ci = WindowCache(WndHandle);
            const TPoint barPos{r.left + CacheOffset.x, r.top + CacheOffset.y};
            const TqCommonIndexes& c = manager->Skin().Common;
            const auto span = [&](int From, int To) { return horz ? Rect(From, 0, To, h) : Rect(0, From, w, To); };
            const int rel = start - (horz ? b.left : b.top);
            const int split = std::clamp(rel + size / 2, 0, l);
            PaintTrack(manager, bmp.get(), span(0, split), horz ? 0 : 1, 0, ci, barPos);
            PaintTrack(manager, bmp.get(), span(split, l), horz ? 2 : 3, 0, ci, barPos);
            const int b1 = horz ? 2 : 0, b2 = horz ? 3 : 1, sl = horz ? 1 : 0;
            const int sq = std::min(ScrollArrowSize, aa);
            // The whole bar is painted here because DrawBar returns early while ThumbDragging is
            // set: arrows normal, thumb pressed (state 2).
            PaintPart(manager, bmp.get(), span(0, aa), c.ScrollBtn[b1], c.ScrollBtnBorder[b1], c.ScrollBtnPattern[b1],
                      c.ScrollBtnHotPattern[b1], c.ScrollBtnGlyph[b1], 0, horz ? Rect(0, 0, sq, h) : Rect(0, 0, w, sq));
            PaintPart(manager, bmp.get(), span(l - aa, l), c.ScrollBtn[b2], c.ScrollBtnBorder[b2],
                      c.ScrollBtnPattern[b2], c.ScrollBtnHotPattern[b2], c.ScrollBtnGlyph[b2], 0,
                      horz ? Rect(aa - sq, 0, aa, h) : Rect(0, aa - sq, w, aa));
            const TRect t = span(rel, rel + size);
            PaintPart(manager, bmp.get(), t, c.Slider[sl], c.SliderBorder[sl], c.SliderPattern[sl],
                      c.SliderHotPattern[sl], c.SliderGlyph[sl], 2, Rect(0, 0, t.right - t.left, t.bottom - t.top));
            HDC dc = GetWindowDC(WndHandle);
            if (dc) {
                BlitToDC(dc, r.left, r.top, bmp.get());
                ReleaseDC(WndHandle, dc);
            }
        }
    }

    const SCROLLINFO& i = bar->Info;
    int position;
    // Offset along the travel scaled to the scrollable range: travel 17..183, size 20, nMin 0,
    // nMax 99, nPage 10 and start 90 give MulDiv(73, 90, 146) = 45; with a range under 1, the
    // pixel offset itself is used.
    if (i.nMax - i.nMin < 1)
        position = start - travelStart;
    else
        position = MulDiv(start - travelStart, i.nMax - i.nMin - static_cast<int>(i.nPage) + 1,
                          travelEnd - travelStart - size);
    // Positions are in the bar's own range, which need not start at 0.
    position += i.nMin;
    // The message goes out only when the position changes; Scrolling is set during it, which stops
    // WM_NCPAINT from repainting the bars.
    if (position != ScrollTracking.LastTrackPos) {
        bar->Info.nTrackPos = position;
        Scrolling = true;
        SendScrollMessage(WndHandle, ScrollTracking.ScrollMsg, SB_THUMBTRACK, position);
        Scrolling = false;
    }
    ScrollTracking.LastTrackPos = position;
}

void TzqScrollWnd::LButtonUp(TMessage& Message)
{
    if (ScrollTracking.PressedPart == -1 || ScrollTracking.TrackWindow != WndHandle) {
        CallPrevWndProc(Message);
        return;
    }
    if (GetCapture() == WndHandle && !KeepsCaptureOnRelease())
        ReleaseCapture();
    const int part = ScrollTracking.PressedPart;
    const int kind = ScrollTracking.PressedBar;
    if (part >= 0 && part <= 3) {
        // The stored id is whichever of the two timers is running.
        KillTimer(WndHandle, ScrollTracking.RepeatTimerId);
    } else if (part != 5) {
        ResetPress();
        CallPrevWndProc(Message);
        return;
    }
    const UINT msg = ScrollTracking.ScrollMsg;
    // A drag ends with SB_THUMBPOSITION at the last tracked position; every press ends with
    // SB_ENDSCROLL.
    if (ThumbDragging) {
        Scrolling = true;
        SendScrollMessage(WndHandle, msg, SB_THUMBPOSITION, ScrollTracking.LastTrackPos);
        ThumbDragging = false;
    }
    Scrolling = true;
    SendScrollMessage(WndHandle, msg, SB_ENDSCROLL, 0);
    Scrolling = false;
    ResetPress();
    // Redrawn unpressed, then the hover is worked out again from where the pointer now is.
    RedrawBar(kind, -1);
    POINT released{};
    if (GetCursorPos(&released))
        FollowBarHover(TPoint{released.x, released.y});
    // A press that kept the window's capture was the bars' alone: the
    // window class never saw it begin, so it does not see it end.
    if (KeepsCaptureOnRelease())
        Message.Result = 0;
    else
        CallPrevWndProc(Message);
}

void TzqScrollWnd::Timer(TMessage& Message)
{
    const UINT_PTR id = Message.WParam;
    // Only the tracking owner with a running repeat handles these timers; any other timer goes to
    // the previous procedure.
    const bool ours = ScrollTracking.TrackWindow == WndHandle && ScrollTracking.RepeatTimerId != 0;
    if (!ours || (id != FirstDelayTimer && id != RepeatTimer)) {
        CallPrevWndProc(Message);
        return;
    }
    Message.Result = 0;
    // The first delay gives way to the repeat timer.
    if (id == FirstDelayTimer) {
        KillTimer(WndHandle, ScrollTracking.RepeatTimerId);
        ScrollTracking.RepeatTimerId = SetTimer(WndHandle, RepeatTimer, 55, nullptr);
    } else {
        POINT c{};
        GetCursorPos(&c);
        ScreenToClient(WndHandle, &c);
        // The made-up move updates PressedDrawPart (MouseMove reads the position from
        // GetMessagePos), so a repeat is sent only while the pointer is over the pressed part.
        TMessage move{WM_MOUSEMOVE, 0, MAKELPARAM(std::max<LONG>(c.x, 0), std::max<LONG>(c.y, 0)), 0};
        MouseMove(move);
        if (ScrollTracking.PressedDrawPart != -1) {
            Scrolling = true;
            SendScrollMessage(WndHandle, ScrollTracking.ScrollMsg, ScrollTracking.PressedDrawPart, 0);
            Scrolling = false;
        }
    }
}

void SendScrollMessage(HWND Handle, UINT Msg, int Code, int Position)
{
    // Every scroll message is wrapped in scmBeginScroll and scmEndScroll; the end carries the code
    // and message packed into one value.
    SendSkinCommand(Handle, scmBeginScroll, 0);
    if (Code == SB_THUMBTRACK || Code == SB_THUMBPOSITION)
        SetScrollPos(Handle, Msg == WM_HSCROLL ? SB_HORZ : SB_VERT, Position, FALSE);
    SendMessageW(Handle, Msg, MAKEWPARAM(Code, Position), 0);
    SendSkinCommand(Handle, scmEndScroll, MAKELONG(Code, Msg));
}

// ---- the skin command ----

bool TzqScrollWnd::AnswerSkinLoaded(TqSkinCommand& C)
{
    // Acts only on commands from its own manager.
    if (C.From(Manager))
        SkinData->UpdateIndexes();
    return false;
}

bool TzqScrollWnd::AnswerRefresh(TqSkinCommand& C)
{
    if (C.From(Manager)) {
        SkinData->UpdateIndexes();
        // BGChanged makes the next PaintScrollBars rebuild the cache.
        SkinData->BGChanged = true;
    }
    return false;
}

bool TzqScrollWnd::AnswerGetCache(TqSkinCommand&)
{
    // Answers through the global read by WindowCache; Ready only when a cache bitmap exists.
    ExchangeCache = MakeCacheInfo(SkinData->CacheBmp.get(), 0, 0);
    ExchangeCache.Ready = SkinData->CacheBmp != nullptr;
    return false;
}

bool TzqScrollWnd::AnswerFinishUpdate(TqSkinCommand&)
{
    FinishPendingUpdate(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return false;
}

bool TzqScrollWnd::AnswerMouseLeave(TqSkinCommand& C)
{
    // A drag of the thumb keeps its look; the release looks again.
    if (!ThumbDragging)
        EndBarHover();
    return TzqMainWnd::AnswerMouseLeave(C);
}

// ---- the window procedure ----

void TzqScrollWnd::SubclassWndProc(TMessage& Message)
{
    const UINT msg = Message.Msg;
    if (msg == WM_DESTROY || msg == WM_NCDESTROY) {
        // Tracking is released at both destroy messages, whether or not the window is detached.
        ReleaseTracking(WndHandle, this);
        // Windows with an owner control are given back at WM_DESTROY, the
        // others at WM_NCDESTROY (never later: the handle may be reused).
        const bool owned = SkinData && SkinData->OwnerControl;
        // Detached only while a procedure is still hooked; the object is not freed here because
        // this call is still running inside it, and the message still goes to the previous
        // procedure.
        if ((PrevWndProc() || SavedControlProc()) && (owned || msg == WM_NCDESTROY)) {
            TzqMainWnd* self = this;
            DetachSubclass(WndHandle, false, false, self);
        }
        CallPrevWndProc(Message);
        return;
    }
    // Swallowed without reaching the previous procedure.
    if (msg == WM_UPDATEUISTATE)
        return;
    // Style changes made by the subclass itself are answered here, before the skinned check, so
    // the window class never sees them.
    if (msg == WM_STYLECHANGED && StyleChangeMuted) {
        Message.Result = 0;
        return;
    }
    // Checked before any handling, so an unskinned window only loses its tracking and gets its
    // kept bits back.
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        // Not skinned (the skin was removed): the native bars come back.
        ReleaseTracking(WndHandle, this);
        if (KeptBarStyle != 0 && HorzBar)
            GiveBackBarStyle();
        CallPrevWndProc(Message);
        return;
    }
    // A window hidden or disabled while it owns the tracking state lets it go.
    if ((msg == WM_SHOWWINDOW && Message.WParam == 0) || (msg == WM_ENABLE && Message.WParam == 0))
        ReleaseTracking(WndHandle, this);
    // Skin commands go to the dispatcher; the previous procedure sees them only when the
    // dispatcher returns false.
    if (msg == SM_ZORVIKCMD) {
        if (!DispatchSkinCommand(Message, *this))
            CallPrevWndProc(Message);
        return;
    }
    switch (msg) {
    case WM_NOTIFY:
        PassNotify(Message);
        return;
    case WM_STYLECHANGED:
        // A change of the extended style keeps BarsOnLeft in step with WS_EX_LEFTSCROLLBAR.
        if (Message.WParam == static_cast<WPARAM>(GWL_EXSTYLE))
            BarsOnLeft = (reinterpret_cast<STYLESTRUCT*>(Message.LParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
        CallPrevWndProc(Message);
        return;
    case WM_NCCALCSIZE:
        NcCalcSize(Message);
        return;
    case WM_NCHITTEST:
        NcHitTest(Message);
        return;
    case WM_NCPAINT:
        // The bars are painted before the previous procedure handles the frame, and not while
        // updating or Scrolling.
        if (IsWindowVisible(WndHandle)) {
            SkinData->Updating = SkinData->IsUpdating();
            if (!SkinData->Updating && !Scrolling)
                PaintScrollBars(WndHandle, nullptr, nullptr, -1);
        }
        CallPrevWndProc(Message);
        return;
    case WM_NCMOUSEMOVE:
        NcMouseMove(Message);
        return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Double-clicks on a bar are handled as presses.
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            NcLButtonDown(Message);
        else
            CallPrevWndProc(Message);
        return;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
        // Right and middle clicks on a bar are swallowed with result 0.
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            Message.Result = 0;
        else
            CallPrevWndProc(Message);
        return;
    case WM_SYSCOMMAND:
        if ((Message.WParam & 0xFFFF) != 0xF077)
            CallPrevWndProc(Message);
        return;
    case WM_TIMER:
        Timer(Message);
        // After each timer the bars are read and repainted, except during a scroll or a drag.
        if (!Scrolling && !ThumbDragging && HorzBar && IsWindow(WndHandle))
            RefreshScrollBars(this, true);
        return;
    case WM_MOUSEMOVE:
        MouseMove(Message);
        return;
    case WM_LBUTTONUP:
        LButtonUp(Message);
        return;
    case WM_SETTEXT:
        CallPrevWndProc(Message);
        ReadCachedText();
        return;
    default:
        break;
    }
    CallPrevWndProc(Message);
    // Checked after the previous procedure, which may have led to the bars being dropped or the
    // object detached.
    if (!HorzBar || Detached)
        return;
    // Wheel scrolling and focus changes can move the scroll state, so the bars are read again and
    // repainted.
    if (((msg == WM_MOUSEWHEEL || msg == CM_MOUSEWHEEL) && !Scrolling) || msg == CM_FOCUSCHANGED)
        RefreshScrollBars(this, true);
}
