// The form skin provider's window region: the transparent corner pixels of
// the form's and the title's border masks become holes of the region.
#include <algorithm>

#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qSkinPaint.h"
#include "skin/windows/qSkinProvider.h"

namespace {

// The private query by which a window that keeps a region of its own says
// so before its first frame painting.
constexpr UINT OwnRegionQuery = 0xBC4D;
constexpr WPARAM OwnRegionAnswer = 0x41A2;

}   // namespace

void TqSkinProvider::PrepareFormRegion()
{
    FRegionRects.clear();
    TqSkinManager* manager = Manager();
    if (manager == nullptr || FForm == nullptr)
        return;
    const int border = FSkinData->BorderIndex;
    if (FSkinData->SkinIndex >= 0 && manager->IsValidMaskIndex(border)) {
        const TqMaskData& mask = manager->Skin().Masks[static_cast<std::size_t>(border)];
        AddMaskCornerRects(FRegionRects, FormWidth(), mask, false, 0);
        AddMaskCornerRects(FRegionRects, FormWidth(), mask, true, FForm->Height() - MaskEntryBorderBottom(mask));
    }
    String titleName;
    const int title = TitleSectionIndex(&titleName);
    const int titleMask = title >= 0 ? manager->FindMaskIndex(title, titleName, "BORDERSMASK") : -1;
    if (manager->IsValidMaskIndex(titleMask))
        AddMaskCornerRects(FRegionRects, FormWidth(), manager->Skin().Masks[static_cast<std::size_t>(titleMask)],
                           false, 0);
    KeepHolesInCorners();
}

void TqSkinProvider::KeepHolesInCorners()
{
    // The rows of the title buttons and the icon, as the buttons place them
    // (a small button row sits two pixels lower).
    int buttonsTop = std::max((CH() - ButtonHeight() + FH()) / 2, 0);
    int buttonsBottom = buttonsTop + ButtonHeight() + 2;
    if (const TRect icon = TitleIconRect(); icon.right > icon.left && icon.bottom > icon.top) {
        buttonsTop = std::min<int>(buttonsTop, icon.top);
        buttonsBottom = std::max<int>(buttonsBottom, icon.bottom);
    }
    ::KeepHolesInCorners(FRegionRects,
                         TCornerHoleBounds{FormWidth(), FForm->Height(), TitleHeight(), FH(), buttonsTop, buttonsBottom,
                                           FW()});
}

HRGN TqSkinProvider::CreateFormRegion(int X, int Y)
{
    HRGN region = CreateRectRgn(X, Y, X + FormWidth(), Y + FForm->Height());
    for (const TRect& hole : FRegionRects) {
        HRGN cut = CreateRectRgn(X + hole.left, Y + hole.top, X + hole.right, Y + hole.bottom);
        CombineRgn(region, region, cut, RGN_DIFF);
        DeleteObject(cut);
    }
    return region;
}

HRGN TqSkinProvider::CreateFormRegion()
{
    return FForm != nullptr ? CreateFormRegion(0, 0) : nullptr;
}

void TqSkinProvider::UpdateFormRegion()
{
    const HWND wnd = FormWnd();
    if (wnd == nullptr)
        return;
    const bool thick = (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_THICKFRAME) != 0;
    if (!FRegionApplying && FRegionChanged && (Framed() || thick)) {
        PrepareFormRegion();
        FRegionChanged = false;
    }
    UpdateFormRegion(false);
}

void TqSkinProvider::UpdateFormRegion(bool Redraw)
{
    const HWND wnd = FormWnd();
    if (FSkipRegion || !Framed() || wnd == nullptr)
        return;
    if (FForm->Parent() != nullptr) {
        // A form docked into another control has no region of its own.
        SetWindowRgn(wnd, nullptr, FALSE);
        return;
    }
    if (!FFramePaintedOnce && SendMessageW(wnd, OwnRegionQuery, OwnRegionAnswer, 0) == OwnRegionAnswer)
        return;
    HRGN region = CreateFormRegion(0, 0);
    // A region the window has already is not set again (as the frame is
    // painted anew after a child of an MDI form closes).
    if (WindowHasRegion(wnd, region)) {
        DeleteObject(region);
        return;
    }
    FRegionApplying = true;
    // The window owns the region once it took it; only a refused one is
    // ours to delete.
    if (SetWindowRgn(wnd, region, Redraw ? TRUE : FALSE) == 0)
        DeleteObject(region);
}
