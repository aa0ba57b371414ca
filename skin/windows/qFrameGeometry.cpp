// Where the parts of a skinned form's frame lie. See qFrameGeometry.h.
#include "skin/windows/qFrameGeometry.h"

#include <algorithm>

#include "skin/behaviour/qSystemQueries.h"
#include "skin/windows/qFramePainter.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qTitleButtons.h"

// Below 9 there is no icon, up to 16 an 8-pixel one, up to 27 a 16-pixel one, and above that 32,
// so a caption 22 high gets 16.
int TqFrameGeometry::IconSize(int H)
{
    if (H < 9)
        return 0;
    if (H <= 16)
        return 8;
    if (H <= 27)
        return 16;
    return 32;
}

namespace {

// The frame metric of a form's border style: the thin one of forms that do
// not size, else the sizing one.
int FrameMetric(TFormBorderStyle Style, int Fixed, int Sizing)
{
    // Only bsSingle, bsDialog and bsToolWindow take the thin metric; every other style takes the
    // sizing one, an MDI child with bsNone among them.
    return GetSystemMetrics(Style == bsSingle || Style == bsDialog || Style == bsToolWindow ? Fixed : Sizing);
}

}   // namespace

bool TqFrameGeometry::Framed() const
{
    const TCustomForm* form = P.Form();
    // An MDI child counts as framed even when its border style is bsNone.
    return form != nullptr && (form->BorderStyle() != bsNone || form->FormStyle() == fsMDIChild);
}

int TqFrameGeometry::FW() const
{
    return Framed() ? FrameMetric(P.Form()->BorderStyle(), SM_CXDLGFRAME, SM_CXFRAME) : 0;
}

int TqFrameGeometry::FH() const
{
    return Framed() ? FrameMetric(P.Form()->BorderStyle(), SM_CYDLGFRAME, SM_CYFRAME) : 0;
}

int TqFrameGeometry::CH() const
{
    const HWND wnd = P.FormWnd();
    // Both bits of WS_CAPTION must be set; a frameless form, a missing window or a style with only
    // one of the bits gives no caption.
    if (!Framed() || wnd == nullptr || (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return 0;
    return SystemCaptionHeight(P.Form()->BorderStyle() == bsToolWindow);
}

int TqFrameGeometry::FormWidth() const
{
    RECT r{};
    // An iconic window measures its own rectangle; otherwise, or when GetWindowRect fails, the
    // form's Width is used.
    if (P.Iconic() && GetWindowRect(P.FormWnd(), &r))
        return r.right - r.left;
    return P.Form()->Width();
}

bool TqFrameGeometry::WindowAndClient(RECT& Window, RECT& Client) const
{
    const HWND wnd = P.FormWnd();
    return wnd != nullptr && GetWindowRect(wnd, &Window) && GetClientRect(wnd, &Client);
}

int TqFrameGeometry::TitleAreaHeight() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    // All non-client rows; with a caption the bottom frame comes off, which leaves the top frame,
    // caption and menu. A window 300 high over a 250 client with FH 4 gives 46, clamped at 0
    // before an iconic window adds FH back.
    int h = (w.bottom - w.top) - c.bottom;
    if (CH() > 0)
        h -= FH() + BW();
    h = std::max(h, 0);
    if (P.Iconic())
        h += FH();
    return h - P.SkinnedBarSize(false);
}

int TqFrameGeometry::ClientOffsetX() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    // Half the non-client width, taking the left and right frames as equal: a window 408 wide over
    // a 400 client with no bar gives 4.
    return ((w.right - w.left) - c.right - P.SkinnedBarSize(true)) / 2;
}

int TqFrameGeometry::ClientOffsetY() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    return (w.bottom - w.top) - c.bottom - (CH() > 0 ? FrameOffset() : 0) - P.SkinnedBarSize(false);
}

TRect TqFrameGeometry::CacheClientRect() const
{
    const int dx = ClientOffsetX(), dy = ClientOffsetY();
    return TRect{dx, dy, dx + P.Form()->ClientWidth(), dy + P.Form()->ClientHeight()};
}

TPoint TqFrameGeometry::GripOrigin(const TqMaskData& Mask, int Width, int Height) const
{
    return TqFramePainter::GripOrigin(Mask, Width, Height, FW(), FH());
}

int TqFrameGeometry::TitleIconWidth() const
{
    const TFormBorderStyle style = P.Form()->BorderStyle();
    if (!P.ShowAppIcon() || (style != bsSingle && style != bsSizeable))
        return 0;
    return P.TitleIcon()->Width != 0 ? P.TitleIcon()->Width : IconSize(CH());
}

int TqFrameGeometry::TitleIconHeight() const
{
    const TFormBorderStyle style = P.Form()->BorderStyle();
    if (!P.ShowAppIcon() || (style != bsSingle && style != bsSizeable))
        return 0;
    return P.TitleIcon()->Height != 0 ? P.TitleIcon()->Height : IconSize(CH());
}

TRect TqFrameGeometry::TitleIconRect() const
{
    TRect r;
    r.left = FW();
    r.right = r.left + TitleIconWidth();
    // The icon is centred in the band of caption and frame: CH 22, FH 4 and an icon 16 high put
    // its top at 5.
    r.top = (CH() + FH() - TitleIconHeight()) / 2;
    r.bottom = r.top + TitleIconHeight();
    return r;
}
