// The fade-in of a form: a window over the form blends from the screen
// behind the form to the form's picture, then goes away.
#include "skin/behaviour/qFormFade.h"

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/Application.h"
#include "framework/Form.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qStateHolder.h"
#include "skin/model/qConst.h"
#include "skin/paint/zqPixelOps.h"

namespace {

TOutputWindow* TheOutputWindow = nullptr;
std::unique_ptr<TBitmap> ScreenCapture;

// The covers that repaints under them have put away (parked, see
// ParkCover), each for the next repaint of the form that owns it: making,
// showing and destroying a window costs Wine's server far more than using
// one again. A cover is freed with its form, which takes it out of here;
// the list lives as long as the process, so that forms freed at any time
// of shut-down still find it.
std::vector<TOutputWindow*>& SpareCovers()
{
    static auto* covers = new std::vector<TOutputWindow*>;
    return *covers;
}

void FreeCover(TOutputWindow* Cover)
{
    // Owned by the form: taken out of its components by its own freeing.
    std::unique_ptr<TOutputWindow> owned(Cover);
}

// The spare cover of Form taken out of the spares, or nullptr. One made
// for another topmost state than the form's now is freed.
TOutputWindow* TakeSpareCover(TCustomForm* Form)
{
    std::vector<TOutputWindow*>& spares = SpareCovers();
    const auto spare =
        std::find_if(spares.begin(), spares.end(), [Form](const TOutputWindow* Cover) { return Cover->Owner() == Form; });
    if (spare == spares.end())
        return nullptr;
    TOutputWindow* cover = *spare;
    spares.erase(spare);
    const auto topmost = [](HWND Wnd) { return (GetWindowLongPtrW(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    if (Form->Parent() == nullptr && cover->HandleAllocated() && topmost(cover->Handle()) == topmost(Form->Handle()))
        return cover;
    FreeCover(cover);
    return nullptr;
}

// The looks of forms kept as they froze for a skin change, each the
// picture its cover shows while it repaints.
struct TKeptLook {
    HWND Wnd = nullptr;
    std::unique_ptr<TBitmap> Picture;
};
std::vector<TKeptLook> KeptLooks;

// The picture of the last switch's kept look, for the next one of the same
// size: a new picture of a whole form (about 2 MB) has every one of its
// pages faulted in by its first copy, which took longer than the copy
// itself.
std::unique_ptr<TBitmap> SparePicture;

std::unique_ptr<TBitmap> FormPicture(int Width, int Height)
{
    if (SparePicture && SparePicture->Width() == Width && SparePicture->Height() == Height &&
        SparePicture->PixelFormat() == TPixelFormat::pf32bit)
        return std::move(SparePicture);
    SparePicture.reset();
    return std::make_unique<TBitmap>(Width, Height, TPixelFormat::pf32bit);
}

// The kept look of Wnd, taken out of the kept ones; nullptr when none was
// kept or the window's size has changed since.
std::unique_ptr<TBitmap> TakeKeptLook(HWND Wnd, int Width, int Height)
{
    const auto kept = std::find_if(KeptLooks.begin(), KeptLooks.end(),
                                   [Wnd](const TKeptLook& Look) { return Look.Wnd == Wnd; });
    if (kept == KeptLooks.end())
        return nullptr;
    std::unique_ptr<TBitmap> picture = std::move(kept->Picture);
    KeptLooks.erase(kept);
    if (picture->Width() != Width || picture->Height() != Height)
        return nullptr;
    return picture;
}

// A window region owned by the holder.
struct TRegionDeleter {
    void operator()(HRGN Region) const { DeleteObject(Region); }
};
using TOwnedRegion = std::unique_ptr<std::remove_pointer_t<HRGN>, TRegionDeleter>;

// A copy of Wnd's window region; empty when it has none (the whole window
// shows).
TOwnedRegion WindowRegionOf(HWND Wnd)
{
    TOwnedRegion region(CreateRectRgn(0, 0, 0, 0));
    if (region && GetWindowRgn(Wnd, region.get()) == ERROR)
        region.reset();
    return region;
}

// Outside its region a window's own pixels are never shown (they hold what
// an earlier outline left there): in those holes the picture of Wnd, at
// Window on the screen, takes what the screen shows instead. A form's holes
// lie in its corners: one read of the screen per quarter of the window.
void TakeScreenInHoles(HWND Wnd, const RECT& Window, TBitmap& Picture)
{
    const TOwnedRegion outline = WindowRegionOf(Wnd);
    if (!outline)
        return;
    const int w = Picture.Width();
    const int h = Picture.Height();
    TOwnedRegion holes(CreateRectRgn(0, 0, w, h));
    if (!holes || CombineRgn(holes.get(), holes.get(), outline.get(), RGN_DIFF) == NULLREGION)
        return;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return;
    HDC into = Picture.Canvas()->Handle();
    SelectClipRgn(into, holes.get());
    const RECT quarters[] = {{0, 0, w / 2, h / 2}, {w / 2, 0, w, h / 2}, {0, h / 2, w / 2, h}, {w / 2, h / 2, w, h}};
    for (const RECT& quarter : quarters) {
        TOwnedRegion part(CreateRectRgnIndirect(&quarter));
        RECT box{};
        if (!part || CombineRgn(part.get(), part.get(), holes.get(), RGN_AND) == NULLREGION ||
            GetRgnBox(part.get(), &box) == NULLREGION)
            continue;
        BitBlt(into, box.left, box.top, box.right - box.left, box.bottom - box.top, screen, Window.left + box.left,
               Window.top + box.top, SRCCOPY);
    }
    SelectClipRgn(into, nullptr);
    ReleaseDC(nullptr, screen);
}

bool CaptureScreen(HDC Screen, HDC Into, const RECT& Window)
{
    return BitBlt(Into, 0, 0, Window.right - Window.left, Window.bottom - Window.top, Screen, Window.left, Window.top,
                  SRCCOPY) != FALSE;
}

// Whether the top-level cover Cover is parked: shown, cut to an empty
// outline.
bool IsParked(HWND Cover)
{
    const TOwnedRegion outline(CreateRectRgn(0, 0, 0, 0));
    return outline && GetWindowRgn(Cover, outline.get()) == NULLREGION;
}

// Puts a top-level cover away for its form's next repaint: it stays shown,
// cut to an empty outline, so that it shows nothing and takes no input.
// A hidden window gives its pixels' memory back, and its next showing
// faulted in a page at a time (a form's whole window, about 2 MB, took
// longer than the form's repaint under it); a shown one keeps it as long
// as its size stays.
void ParkCover(HWND Cover)
{
    HRGN none = CreateRectRgn(0, 0, 0, 0);
    if (none != nullptr && SetWindowRgn(Cover, none, FALSE) == 0)
        DeleteObject(none);
}

// Whether a cover may be parked: a top-level one smaller than its
// monitor's work area. One that fills the work area (over a maximised
// form) is a window that the desktop's window manager takes among those it
// manages and would list while it stays shown: it is hidden instead.
bool Parkable(TCustomForm* Form, HWND Cover)
{
    if (Form->Parent() != nullptr)
        return false;
    RECT r{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetWindowRect(Cover, &r) || !GetMonitorInfoW(MonitorFromWindow(Cover, MONITOR_DEFAULTTOPRIMARY), &monitor))
        return false;
    const RECT& work = monitor.rcWork;
    return r.left > work.left || r.top > work.top || r.right < work.right || r.bottom < work.bottom;
}

// A parked cover, or one cut to a form's outline, shows its whole window
// again. Until its pixels are drawn the screen keeps showing what lay there
// (Wine's windows have no background of their own on the display), and the
// display is handed the cover's pixels only when the thread next looks at
// its messages: whoever unparks a cover draws it before that.
void UnparkCover(HWND Cover)
{
    if (WindowRegionOf(Cover))
        SetWindowRgn(Cover, nullptr, FALSE);
}

// Frees the output window and the capture.
void FreeOutputWindow()
{
    if (TOutputWindow* out = TheOutputWindow) {
        TheOutputWindow = nullptr;
        FreeCover(out);
    }
    ScreenCapture.reset();
}

// Puts the output window, parked, away as the spare cover of Form instead
// of freeing it, and the capture as the next kept look's picture.
void KeepOutputWindow(TCustomForm* Form)
{
    TOutputWindow* out = TheOutputWindow;
    TheOutputWindow = nullptr;
    SparePicture = std::move(ScreenCapture);
    if (out == nullptr)
        return;
    if (out->Owner() != Form || Form->Parent() != nullptr || !Form->HandleAllocated() ||
        (IsWindowVisible(out->Handle()) && !IsParked(out->Handle()))) {
        FreeCover(out);
        return;
    }
    SpareCovers().push_back(out);
}

// Frees the output window and the capture, and lets the form draw again.
void EndFade(TCustomForm* Form)
{
    FreeOutputWindow();
    if (Form != nullptr && Form->HandleAllocated()) {
        SendMessageW(Form->Handle(), WM_SETREDRAW, 1, 0);
        // WM_SETREDRAW 1 paints nothing by itself.
        RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// A window DC of Wnd, released on every way out.
class TWindowDC {
public:
    explicit TWindowDC(HWND Wnd) : FWnd(Wnd), FDC(GetWindowDC(Wnd)) {}
    ~TWindowDC()
    {
        if (FDC != nullptr)
            ReleaseDC(FWnd, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC DC() const { return FDC; }

private:
    HWND FWnd;
    HDC FDC;
};

// Returns once the display has drawn all the drawing passed on to it so far.
// Under Wine the drawing goes to the X server on a connection of its own and
// a window's hiding on the thread's: on a busy machine the server can take
// the hiding first, and drawing that comes after it onto a hidden window is
// lost. Reading a pixel of the screen is a round trip on the drawing
// connection, answered only after everything sent on it before.
void WaitForDisplayDrawing()
{
    if (HDC screen = GetDC(nullptr)) {
        GetPixel(screen, 0, 0);
        ReleaseDC(nullptr, screen);
    }
}

// Waits until the display has most likely taken the requests the thread
// sent it on its own connection (a window's outline, showing or hiding)
// before drawing goes out on the drawing connection. Looking at the
// thread's messages sends what the thread has queued for the display;
// asking where the pointer is then waits for the display's answer on the
// thread's connection, after every request sent before it (Wine asks the
// display only when the pointer has been still for a moment, else answers
// from what it knows); the drawing connection's round trip after that
// gives the display time to read the thread's connection too.
void WaitForThreadRequests()
{
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    POINT pointer;
    GetCursorPos(&pointer);
    WaitForDisplayDrawing();
}

// Copies the pixels of Wnd (its window rectangle Rect) onto themselves,
// which marks them all changed without painting: the next drawing the
// thread passes on to the display is the whole window.
void MarkAllPixelsChanged(HWND Wnd, const RECT& Rect)
{
    if (HDC dc = GetDCEx(Wnd, nullptr, DCX_WINDOW | DCX_CACHE)) {
        BitBlt(dc, 0, 0, Rect.right - Rect.left, Rect.bottom - Rect.top, dc, 0, 0, SRCCOPY);
        ReleaseDC(Wnd, dc);
    }
    GdiFlush();
}

}   // namespace

// Puts the whole of a top-level window, children included, on the screen
// as it has drawn it. What the window drew while covered may never have
// reached the screen (the display drops drawing under another window, and
// the window passes on only what changed since it last did): the pixels are
// copied onto themselves, which marks them all changed without painting,
// and passed on at once. What the thread last told the display about the
// window or a window over it (the window mapped, a cover cut away or
// hidden) goes first, on the thread's own connection, and the pixels only
// after a round trip on the drawing connection: the display has read the
// thread's requests by then. Pixels that reached a window not yet mapped,
// or still under its cover, would be lost.
void ShowWholeWindow(HWND Wnd)
{
    RECT r;
    if (!GetWindowRect(Wnd, &r))
        return;
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    WaitForDisplayDrawing();
    MarkAllPixelsChanged(Wnd, r);
    // The window's drawing reaches the display when the thread looks for
    // messages.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
}

void ReadyWholeWindowForDisplay(HWND Wnd)
{
    RECT r;
    if (!GetWindowRect(Wnd, &r))
        return;
    // The pieces sent so far go to a window the display does not show;
    // the round trip returns once it has taken them all, so none of them
    // can follow the window's showing, which the thread asks for on its
    // own connection after this.
    GdiFlush();
    WaitForDisplayDrawing();
    MarkAllPixelsChanged(Wnd, r);
}

// Paints the form's new look onto the cover, inside the form's new outline,
// and passes it on to the display before the cover goes. The display keeps
// no pixels of a covered window: when the cover goes, what it showed stays
// in the form's place until the form's own pixels arrive, so that must
// already be the new look. Outside the new outline the cover shows what it
// showed before until it goes, unless it takes the outline (see
// qFormFade.h).
void PutNewLookOnCover(HWND Form, HWND Cover, bool TakeOutline)
{
    RECT r;
    if (!GetWindowRect(Form, &r))
        return;
    HDC from = GetDCEx(Form, nullptr, DCX_WINDOW | DCX_CACHE);
    if (from == nullptr)
        return;
    TOwnedRegion outline = WindowRegionOf(Form);
    // The cover's earlier pixels (the old look) may still be on their way
    // to the display: under Wine the display reads a window's pixels from
    // memory shared with the program when it comes to the request, not when
    // the request is sent, so drawing onto the cover before then can reach
    // the display half done, the old look above some row and the new below.
    // The round trip returns once the display has read them.
    GdiFlush();
    WaitForDisplayDrawing();
    // The outline goes in before the new pixels: the outline travels on the
    // thread's connection and the pixels on the drawing one, and the
    // display takes the two in either order. With the outline first the
    // cover shows for a moment what it showed (the old look, and the screen
    // in the old outline's holes) cut to the new outline, never the new
    // look beside corners of the old frame.
    if (outline && TakeOutline) {
        TOwnedRegion taken = WindowRegionOf(Form);
        if (taken && SetWindowRgn(Cover, taken.get(), FALSE) != 0) {
            taken.release();   // the cover's now
            WaitForThreadRequests();
        }
    }
    if (HDC to = GetDCEx(Cover, nullptr, DCX_WINDOW | DCX_CACHE)) {
        if (outline)
            SelectClipRgn(to, outline.get());
        BitBlt(to, 0, 0, r.right - r.left, r.bottom - r.top, from, 0, 0, SRCCOPY);
        ReleaseDC(Cover, to);
    }
    ReleaseDC(Form, from);
    GdiFlush();
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    WaitForDisplayDrawing();
}

namespace {

void PlaceOutputWindow(TCustomForm* Form, TOutputWindow* Out)
{
    HWND above = GetWindow(Form->Handle(), GW_HWNDPREV);
    if (Form->Parent() != nullptr) {
        Out->SetParent(Form->Parent());
        Out->SetBoundsRect(Form->BoundsRect());
        SetWindowPos(Out->Handle(), above != nullptr ? above : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(Out->Handle(), SW_SHOWNA);
        return;
    }
    RECT r;
    GetWindowRect(Form->Handle(), &r);
    Out->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    // Shown without a frame or background paint of its own: whoever covers
    // a form paints the cover at once (the kept look, the fade's frames).
    // A parked cover is shown already and keeps showing nothing until it
    // is unparked; it may lie right above the form already.
    const HWND out = Out->Handle();
    SetWindowPos(out, above != nullptr ? above : HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOREDRAW | (above == out ? SWP_NOZORDER : 0));
}

// The skinned outline of the form for the output window.
void TakeFormRegion(TCustomForm* Form, TOutputWindow* Out)
{
    auto* provider = reinterpret_cast<TqStateHolder*>(SendControlCommand(Form, scmGetProvider, 0));
    HRGN region = provider != nullptr ? provider->CreateFormRegion() : nullptr;
    if (region == nullptr)
        UnparkCover(Out->Handle());
    else if (SetWindowRgn(Out->Handle(), region, FALSE) == 0)
        DeleteObject(region);
}

void ShowFrames(TCustomForm* Form, int Time, TBitmap& Image)
{
    HWND out = TheOutputWindow->Handle();
    const TWindowDC windowDC(out);
    if (windowDC.DC() == nullptr)
        return;
    TFadeHooks& hooks = FadeHooks();
    if (FadeShowsFrames(Time) && ScreenCapture) {
        TBitmap frame(Form->Width(), Form->Height(), TPixelFormat::pf32bit);
        const int n = Time >> 3;
        const int step = 255 / n;
        int level = 255;
        for (int k = 0; k <= n; ++k) {
            const int shown = std::max(0, level);
            MixFadeFrame(&frame, ScreenCapture.get(), &Image, shown, nullptr);
            BitBlt(windowDC.DC(), 0, 0, frame.Width(), frame.Height(), frame.Canvas()->Handle(), 0, 0, SRCCOPY);
            if (hooks.Frame)
                hooks.Frame(shown);
            level -= step;
            if (k < n) {
                if (hooks.Sleep)
                    hooks.Sleep(8);
                else
                    Sleep(8);
            }
        }
    }
    // The last picture is always the form itself.
    BitBlt(windowDC.DC(), 0, 0, Image.Width(), Image.Height(), Image.Canvas()->Handle(), 0, 0, SRCCOPY);
    if (hooks.Frame)
        hooks.Frame(-1);
}

// Captures the screen under Form and covers Form with the output window;
// a failed capture ends the fade (the form thawed).
void CoverForm(TCustomForm* Form);

}   // namespace

TOutputWindow::TOutputWindow(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetText("zqOutputWindow");
    SetVisible(false);
    // Never the active window and never a target of input: a cover only
    // shows a picture over its form, and stays shown (showing nothing)
    // between skin changes, where an enabled one would be activated when a
    // window above it goes away.
    SetEnabled(false);
    SetColor(0x800080);
}

TOutputWindow::~TOutputWindow()
{
    std::vector<TOutputWindow*>& spares = SpareCovers();
    spares.erase(std::remove(spares.begin(), spares.end(), this), spares.end());
}

void TOutputWindow::CreateParams(TCreateParams& Params)
{
    TCustomControl::CreateParams(Params);
    if (Parent() != nullptr)
        return;
    Params.Style = WS_POPUP | WS_DISABLED;
    Params.ExStyle = 0;
    Params.Menu = nullptr;   // a pop-up window's menu, not a child's identifier
    if (auto* owner = dynamic_cast<TWinControl*>(Owner());
        owner != nullptr && owner->HandleAllocated() &&
        (GetWindowLongPtrW(owner->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0)
        Params.ExStyle |= WS_EX_TOPMOST;
    Params.WndParent = Application->Handle();
}

void TOutputWindow::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_ERASEBKGND) {
        Message.Result = 1;
        return;
    }
    TCustomControl::WndProc(Message);
}

TOutputWindow* OutputWindow()
{
    return TheOutputWindow;
}

bool FadeShowsFrames(int Time)
{
    return Time > 7;
}

TFadeHooks& FadeHooks()
{
    static TFadeHooks hooks;
    return hooks;
}

void PrepareOutputWindow(TCustomForm* Form)
{
    if (Form == nullptr || !Form->HandleAllocated())
        return;
    SendMessageW(Form->Handle(), WM_SETREDRAW, 0, 0);
    CoverForm(Form);
}

namespace {

void CoverForm(TCustomForm* Form)
{
    try {
        if (!ScreenCapture)
            ScreenCapture = TakeKeptLook(Form->Handle(), Form->Width(), Form->Height());
        if (!ScreenCapture) {
            RECT r;
            GetWindowRect(Form->Handle(), &r);
            auto capture = std::make_unique<TBitmap>(Form->Width(), Form->Height(), TPixelFormat::pf24bit);
            HDC screen = GetDC(nullptr);
            const bool taken = screen != nullptr &&
                               (FadeHooks().Capture ? FadeHooks().Capture(screen, capture->Canvas()->Handle(), r)
                                                    : CaptureScreen(screen, capture->Canvas()->Handle(), r));
            if (screen != nullptr)
                ReleaseDC(nullptr, screen);
            if (!taken) {
                // Nothing to fade from: the form shows at once.
                EndFade(Form);
                return;
            }
            ScreenCapture = std::move(capture);
        }
        TheOutputWindow = TakeSpareCover(Form);
        if (TheOutputWindow == nullptr)
            TheOutputWindow = new TOutputWindow(Form);
        PlaceOutputWindow(Form, TheOutputWindow);
    } catch (...) {
        EndFade(Form);
        throw;
    }
}

}   // namespace

void KeepFormLook(TCustomForm* Form)
{
    if (Form == nullptr || !Form->HandleAllocated() || !IsWindowVisible(Form->Handle()))
        return;
    const HWND wnd = Form->Handle();
    RECT r;
    if (!GetWindowRect(wnd, &r) || r.right <= r.left || r.bottom <= r.top)
        return;
    // In the pixel format of the window's own pixels under Wine: the copy
    // converts nothing.
    std::unique_ptr<TBitmap> picture = FormPicture(r.right - r.left, r.bottom - r.top);
    HDC dc = GetDCEx(wnd, nullptr, DCX_WINDOW | DCX_CACHE);
    if (dc == nullptr)
        return;
    const bool taken = BitBlt(picture->Canvas()->Handle(), 0, 0, picture->Width(), picture->Height(), dc, 0, 0,
                              SRCCOPY) != FALSE;
    ReleaseDC(wnd, dc);
    if (!taken)
        return;
    // The cover shows the whole window rectangle, so the picture is what
    // the screen shows there, the holes of the outline included: a cover
    // cut to the old outline would let the form's new outline show through
    // its holes while the form repaints underneath.
    TakeScreenInHoles(wnd, r, *picture);
    TakeKeptLook(wnd, 0, 0);   // an older one of the same window goes
    KeptLooks.push_back(TKeptLook{wnd, std::move(picture)});
}

void DropKeptLooks()
{
    KeptLooks.clear();
}

void RepaintUnderCover(TCustomForm* Form, const std::function<void()>& Repaint)
{
    if (Form == nullptr || !Form->HandleAllocated()) {
        Repaint();
        return;
    }
    // The form is frozen already: it is covered without a second freeze.
    if (TheOutputWindow == nullptr)
        CoverForm(Form);
    if (TheOutputWindow == nullptr || !ScreenCapture) {
        // Nothing to cover it with: it paints in view.
        Repaint();
        return;
    }
    try {
        const HWND out = TheOutputWindow->Handle();
        UnparkCover(out);
        // The cover shows the screen as it was: the form's old look.
        if (const TWindowDC cover(out); cover.DC() != nullptr)
            BitBlt(cover.DC(), 0, 0, ScreenCapture->Width(), ScreenCapture->Height(),
                   ScreenCapture->Canvas()->Handle(), 0, 0, SRCCOPY);
        Repaint();
        PutNewLookOnCover(Form->Handle(), out, true);
        if (Parkable(Form, out))
            ParkCover(out);
        else
            SetWindowPos(out, nullptr, 0, 0, 0, 0,
                         SWP_NOCOPYBITS | SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE |
                             SWP_NOZORDER);
        ShowWholeWindow(Form->Handle());
    } catch (...) {
        FreeOutputWindow();
        throw;
    }
    KeepOutputWindow(Form);
}

void AnimateFormShow(TCustomForm* Form, int Time)
{
    if (Form == nullptr)
        return;
    if (TheOutputWindow == nullptr)
        PrepareOutputWindow(Form);
    if (TheOutputWindow == nullptr)
        return;
    try {
        TBitmap image(Form->Width(), Form->Height(), TPixelFormat::pf24bit);
        PaintControlTree(&image, Form);
        TakeFormRegion(Form, TheOutputWindow);
        ShowFrames(Form, Time, image);
        if ((GetWindowLongPtrW(Form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) == 0)
            SetWindowPos(TheOutputWindow->Handle(), nullptr, 0, 0, 0, 0,
                         SWP_NOCOPYBITS | SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOMOVE | SWP_NOSIZE |
                             SWP_NOZORDER);
    } catch (...) {
        EndFade(Form);
        throw;
    }
    EndFade(Form);
}

