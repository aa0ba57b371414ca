// A skinned form's window region: the transparent corner pixels of the
// form's and the title's border masks become holes of the region.
#include "skin/windows/qFormRegion.h"

#include <algorithm>

#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qFramePainter.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qTitleButtonBar.h"

namespace {

// The private query by which a window that keeps a region of its own says
// so before its first frame painting.
constexpr UINT OwnRegionQuery = 0xBC4D;
constexpr WPARAM OwnRegionAnswer = 0x41A2;

}   // namespace

void TqFormRegion::Prepare()
{
    FRects.clear();
    TqSkinManager* manager = P.Manager();
    const TCustomForm* form = P.Form();
    if (manager == nullptr || form == nullptr)
        return;
    const TqCommonData* data = P.SkinData();
    const int width = P.Geometry().FormWidth();
    const int border = data->BorderIndex;
    const TqMaskData* borderMask = data->SkinIndex >= 0 && manager->IsValidMaskIndex(border)
                                       ? &manager->Skin().Masks[static_cast<std::size_t>(border)]
                                       : nullptr;
    String titleName;
    const int title = P.TitleSectionIndex(&titleName);
    const int titleMask = title >= 0 ? manager->FindMaskIndex(title, titleName, "BORDERSMASK") : -1;
    // The bottom corners from the bottom border as the skin's entry gives it.
    TqFramePainter::AddHoles(FRects, width, borderMask,
                             borderMask != nullptr ? form->Height() - MaskEntryBorderBottom(*borderMask) : 0,
                             manager->IsValidMaskIndex(titleMask)
                                 ? &manager->Skin().Masks[static_cast<std::size_t>(titleMask)]
                                 : nullptr);
    KeepHolesInCorners();
}

void TqFormRegion::KeepHolesInCorners()
{
    // The rows of the title buttons and the icon, as the buttons place them
    // (a small button row sits two pixels lower).
    const TqFrameGeometry& g = P.Geometry();
    const int buttonHeight = P.Buttons().ButtonHeight();
    int buttonsTop = std::max((g.CH() - buttonHeight + g.FH()) / 2, 0);
    int buttonsBottom = buttonsTop + buttonHeight + 2;
    if (const TRect icon = g.TitleIconRect(); icon.right > icon.left && icon.bottom > icon.top) {
        buttonsTop = std::min<int>(buttonsTop, icon.top);
        buttonsBottom = std::max<int>(buttonsBottom, icon.bottom);
    }
    ::KeepHolesInCorners(FRects, TCornerHoleBounds{g.FormWidth(), P.Form()->Height(), g.TitleHeight(), g.FH(),
                                                   buttonsTop, buttonsBottom, g.FW()});
}

HRGN TqFormRegion::Create(int X, int Y) const
{
    return TqFramePainter::Region(FRects, X, Y, P.Geometry().FormWidth(), P.Form()->Height());
}

bool TqFormRegion::RebuildIfChanged()
{
    const HWND wnd = P.FormWnd();
    if (wnd == nullptr)
        return false;
    const bool thick = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (FApplying || !FChanged || !(P.Geometry().Framed() || thick))
        return false;
    Prepare();
    FChanged = false;
    return true;
}

void TqFormRegion::Apply(bool Redraw)
{
    const HWND wnd = P.FormWnd();
    if (FSkipped || !P.Geometry().Framed() || wnd == nullptr)
        return;
    if (P.Form()->Parent() != nullptr) {
        // A form docked into another control has no region of its own.
        SetWindowRgn(wnd, nullptr, FALSE);
        return;
    }
    if (!P.FramePaintedOnce() && SendMessageW(wnd, OwnRegionQuery, OwnRegionAnswer, 0) == OwnRegionAnswer)
        return;
    HRGN region = Create(0, 0);
    // A region the window has already is not set again (as the frame is
    // painted anew after a child of an MDI form closes). A size other than
    // that of the region set last needs another region: the question, a
    // request to Wine's server, is not asked at each step of a resize.
    const TPoint size{P.Geometry().FormWidth(), P.Form()->Height()};
    if (size.x == FAppliedSize.x && size.y == FAppliedSize.y && WindowHasRegion(wnd, region)) {
        DeleteObject(region);
        return;
    }
    FApplying = true;
    // The window owns the region once it took it; only a refused one is
    // ours to delete.
    if (SetWindowRgn(wnd, region, Redraw ? TRUE : FALSE) == 0) {
        DeleteObject(region);
        return;
    }
    FAppliedSize = size;
}
