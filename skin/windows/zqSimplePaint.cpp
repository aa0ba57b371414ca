/*
 * Carries out the paint cycle shared by the simple skinned controls, and looks things up in the
 * loaded skin. PaintFromCache opens a TzqPaintCycle, reads the geometry and asks the skin state
 * whether it is updating. It then picks a DC: the one in wParam, else BeginPaint's when that
 * covers the cache, else one from GetDC. BuildCache runs and CopyCacheToDC copies the result,
 * after which the cycle's destructor calls EndPaint. SectionOf, GlobalMask and SectionGlyph return
 * pointers into the manager's loaded skin, or nullptr when the manager or index is missing.
 */
#include "skin/windows/zqSimplePaint.h"

#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"

void CopyCacheToDC(TzqMainWnd& Wnd, HDC DC, int FromX)
{
    TBitmap* cache = Wnd.SkinData != nullptr ? Wnd.SkinData->CacheBmp.get() : nullptr;
    // With a cache 100 wide and FromX 30, the blit below copies 70 columns to x 30 of the DC, the
    // same place they hold in the cache.
    if (cache == nullptr || cache->Empty() || DC == nullptr || FromX >= cache->Width())
        return;
    BitBlt(DC, FromX, 0, cache->Width() - FromX, cache->Height(), cache->Canvas()->Handle(), FromX, 0, SRCCOPY);
}

TzqPaintCycle::TzqPaintCycle(HWND Wnd, WPARAM GivenDC) : FWnd(Wnd), FGiven(reinterpret_cast<HDC>(GivenDC))
{
    // FPaint stays zeroed when a DC is given, so PaintDC then answers nullptr and PaintRect an
    // empty rectangle.
    if (FGiven == nullptr)
        BeginPaint(FWnd, &FPaint);
}

TzqPaintCycle::~TzqPaintCycle()
{
    if (FGiven == nullptr)
        EndPaint(FWnd, &FPaint);
}

namespace {

// True when BeginPaint's DC of Cycle is there and its update rectangle is
// the whole client area of Wnd (Client: that area).
bool PaintCoversClient(HWND Wnd, const TzqPaintCycle& Cycle, RECT& Client)
{
    const RECT& painted = Cycle.PaintRect();
    // A rectangle starting right of or below the origin covers only part; a zeroed rectangle from
    // a given DC is refused by the DC check.
    if (Cycle.PaintDC() == nullptr || painted.left > 0 || painted.top > 0)
        return false;
    GetClientRect(Wnd, &Client);
    // Right and bottom are exclusive, so a 200 x 50 client area needs rcPaint to reach at least
    // (200, 50).
    return painted.right >= Client.right && painted.bottom >= Client.bottom;
}

}   // namespace

bool PaintShowsWholeWindow(const TzqMainWnd& Wnd, const TzqPaintCycle& Cycle)
{
    RECT client{};
    // A framed window's client area is smaller than WindowSize, so this fails and the caller needs
    // a DC of its own.
    return PaintCoversClient(Wnd.WndHandle, Cycle, client) && client.right == Wnd.WindowSize.x &&
           client.bottom == Wnd.WindowSize.y;
}

namespace {

// True when BeginPaint's DC shows every pixel the cache is copied to: the
// update rectangle is the whole client area and the cache is no larger, so
// the copy needs no DC of its own. A paint sent without an update region
// (a repaint forced after the cache changed) or for a part of the window
// takes a DC of the whole window, which shows the whole new cache.
bool PaintCoversCache(const TzqMainWnd& Wnd, const TzqPaintCycle& Cycle)
{
    // Wnd.SkinData must not be null here.
    const TBitmap* cache = Wnd.SkinData->CacheBmp.get();
    RECT client{};
    return cache != nullptr && PaintCoversClient(Wnd.WndHandle, Cycle, client) && cache->Width() <= client.right &&
           cache->Height() <= client.bottom;
}

void PaintFromCache(TzqMainWnd& Wnd, TMessage& Message, bool TestUpdating, bool RaiseBGChanged,
                    const std::function<void()>& BuildCache, int FromX)
{
    TzqPaintCycle cycle(Wnd.WndHandle, Message.WParam);
    // Read before BuildCache runs, so the rebuild works with the window's current size.
    ReadWindowGeometry(Wnd.WndHandle, &Wnd);
    bool updating = false;
    if (TestUpdating) {
        Wnd.SkinData->Updating = Wnd.SkinData->IsUpdating();
        updating = Wnd.SkinData->Updating;
    }
    // While updating nothing is drawn, but the cycle's EndPaint still validates the update region.
    if (!updating) {
        HDC dc = cycle.Given();
        if (dc == nullptr && PaintCoversCache(Wnd, cycle))
            dc = cycle.PaintDC();
        // Only a DC fetched here is released here; the given DC belongs to the sender and
        // BeginPaint's goes with EndPaint.
        const bool fetched = dc == nullptr;
        if (fetched)
            dc = GetDC(Wnd.WndHandle);
        // Raised before BuildCache so that the rebuild draws the background again.
        if (RaiseBGChanged)
            Wnd.SkinData->BGChanged = true;
        BuildCache();
        CopyCacheToDC(Wnd, dc, FromX);
        if (fetched)
            ReleaseDC(Wnd.WndHandle, dc);
    }
    // Result 0 also when nothing was drawn.
    Message.Result = 0;
}

}   // namespace

void PaintWindowFromCache(TzqMainWnd& Wnd, TMessage& Message, bool TestUpdating,
                          const std::function<void()>& BuildCache, int FromX)
{
    PaintFromCache(Wnd, Message, TestUpdating, true, BuildCache, FromX);
}

void PaintWindowFromKeptCache(TzqMainWnd& Wnd, TMessage& Message, const std::function<void()>& UpdateCache)
{
    // Always tests the updating state and copies from column 0.
    PaintFromCache(Wnd, Message, true, false, UpdateCache, 0);
}

void WrapLookChange(TzqMainWnd& Wnd, TMessage& Message, const std::function<void(TMessage&)>& Inherited,
                    bool PaintNow)
{
    SendMessageW(Wnd.WndHandle, WM_SETREDRAW, 0, 0);
    Inherited(Message);
    // Turning redraw back on does not repaint by itself, hence the step below.
    SendMessageW(Wnd.WndHandle, WM_SETREDRAW, 1, 0);
    if (PaintNow) {
        Wnd.RepaintFromNewCache();
    } else {
        // FALSE leaves the background unerased: the WM_PAINT brought by the invalidation draws it
        // from the rebuilt cache.
        Wnd.SkinData->BGChanged = true;
        InvalidateRect(Wnd.WndHandle, nullptr, FALSE);
    }
}

bool SkinActive(const TzqMainWnd& Wnd)
{
    TqSkinManager* manager = Wnd.SkinData != nullptr ? Wnd.SkinData->SkinManager() : nullptr;
    return manager != nullptr && manager->Active() && Wnd.SkinData->IsSkinned(false);
}

TqSkinManager* HoverManager()
{
    return TqSkinManager::DefaultManager();
}

bool IsHoveredWindow(const TzqMainWnd& Wnd)
{
    TqSkinManager* manager = HoverManager();
    return manager != nullptr && manager->Hover().ActiveControl() == Wnd.WndHandle;
}

void TrackHover(TzqMainWnd& Wnd)
{
    TqSkinManager* manager = HoverManager();
    // Nothing is tracked in design mode or for a disabled window, so a disabled control never
    // becomes the hovered one.
    if (manager == nullptr || manager->IsDesigning() || !IsWindowEnabled(Wnd.WndHandle))
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT bounds{};
    GetWindowRect(Wnd.WndHandle, &bounds);
    // GetCursorPos and GetWindowRect both give screen coordinates, so no mapping is needed;
    // PtInRect leaves out the right and bottom edges.
    const bool inside = PtInRect(&bounds, cursor) != 0;
    // Only a change is sent on, and leaving clears the hover only when this window holds it, never
    // another's.
    if (inside && manager->Hover().ActiveControl() != Wnd.WndHandle)
        manager->Hover().SetActiveControl(Wnd.WndHandle);
    else if (!inside && manager->Hover().ActiveControl() == Wnd.WndHandle)
        manager->Hover().SetActiveControl(nullptr);
}

void MixWithParentCache(TzqMainWnd& Wnd, const TCacheInfo& ParentCache)
{
    TBitmap* cache = Wnd.SkinData->CacheBmp.get();
    if (!ParentCache.Ready || ParentCache.Bmp == nullptr || cache == nullptr || cache->Empty())
        return;
    // The window's place in the parent's cache, e.g. offset (10, 5) and cache origin (2, 3) give
    // (12, 8); the rectangle below is inclusive, hence the minus one.
    const int x = Wnd.OffsetInParent.x + ParentCache.X;
    const int y = Wnd.OffsetInParent.y + ParentCache.Y;
    // d := s - Keep * (s - d): the control's pixel d keeps 40 percent.
    BlendRectTransparent(cache, 0, 0, static_cast<TColor>(0xFF000000u), 0.4,
                         Rect(x, y, x + cache->Width() - 1, y + cache->Height() - 1), ParentCache.Bmp);
}

const TqGeneralData* SectionOf(const TzqMainWnd& Wnd)
{
    TqSkinManager* manager = Wnd.SkinData != nullptr ? Wnd.SkinData->SkinManager() : nullptr;
    // An index outside the loaded skin's sections gives nullptr.
    if (manager == nullptr || !manager->IsValidSkinIndex(Wnd.SkinData->SkinIndex))
        return nullptr;
    return &manager->Skin().Sections[Wnd.SkinData->SkinIndex];
}

const TqMaskData* GlobalMask(const TzqMainWnd& Wnd, const char* Name)
{
    TqSkinManager* manager = Wnd.SkinData != nullptr ? Wnd.SkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    const int index = manager->FindMaskIndexExact("GLOBALINFO", Name);
    return manager->IsValidMaskIndex(index) ? &manager->Skin().Masks[index] : nullptr;
}

const TqMaskData* SectionGlyph(const TzqMainWnd& Wnd, const char* Section)
{
    TqSkinManager* manager = Wnd.SkinData != nullptr ? Wnd.SkinData->SkinManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    // The section's index goes with its name to the mask lookup, whose index alone decides the
    // result.
    const int section = manager->FindSectionIndex(Section);
    const int index = manager->FindMaskIndex(section, Section, "GLYPHMASK");
    return manager->IsValidMaskIndex(index) ? &manager->Skin().Masks[index] : nullptr;
}
