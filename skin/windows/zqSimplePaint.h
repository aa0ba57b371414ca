#pragma once
// What the simple skinned controls share: the paint cycle that draws a
// window wholly from its cache bitmap (and validates the window also when
// it draws nothing), the wrapping of a look change so that the window's own
// procedure sees the message but draws nothing, and the hover tracking.

#include <functional>

#include "framework/Messages.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/model/qMaskData.h"
#include "skin/windows/zqMainWnd.h"

// The paint cycle of one WM_PAINT: BeginPaint and EndPaint when the
// message brings no DC. One that brings a DC (a WM_PRINT turned into
// WM_PAINT, a parent's off-screen painting) leaves the window's update
// region alone, so that a window printed before its first paint is still
// drawn on the screen.
class TzqPaintCycle {
public:
    TzqPaintCycle(HWND Wnd, WPARAM GivenDC);
    ~TzqPaintCycle();
    TzqPaintCycle(const TzqPaintCycle&) = delete;
    TzqPaintCycle& operator=(const TzqPaintCycle&) = delete;

    // The DC given with the message, nullptr when none was.
    HDC Given() const { return FGiven; }
    // BeginPaint's DC (nullptr when a DC was given).
    HDC PaintDC() const { return FPaint.hdc; }
    // The bounds of BeginPaint's update region (empty when a DC was given).
    const RECT& PaintRect() const { return FPaint.rcPaint; }

private:
    HWND FWnd;
    HDC FGiven;
    PAINTSTRUCT FPaint{};
};

// Whether BeginPaint's DC of Cycle shows the whole window: the paint's
// rectangle is the whole client area and the window has no frame (its client
// area is the WindowSize last read). Then what a DC of the whole window would
// draw can go through the paint's DC instead of a DC fetched for it: each
// fetched DC asks Wine's server for the window's visible region again.
bool PaintShowsWholeWindow(const TzqMainWnd& Wnd, const TzqPaintCycle& Cycle);

// WM_PAINT (or a WM_PRINT turned into it) of a window drawn from its cache:
// BeginPaint; the window's geometry read; unless TestUpdating finds the
// skin state updating, BuildCache rebuilds the cache (BGChanged raised
// first) and the cache from column FromX on goes to the DC in wParam, else
// to a DC fetched and released here; EndPaint. Result 0.
void PaintWindowFromCache(TzqMainWnd& Wnd, TMessage& Message, bool TestUpdating,
                          const std::function<void()>& BuildCache, int FromX = 0);
// The same for a window that keeps its picture between paints: BGChanged is
// left as it is, and UpdateCache rebuilds the cache only when it is stale
// (see TzqPictureKey).
void PaintWindowFromKeptCache(TzqMainWnd& Wnd, TMessage& Message, const std::function<void()>& UpdateCache);
// Copies the cache from column FromX on to the same place of DC.
void CopyCacheToDC(TzqMainWnd& Wnd, HDC DC, int FromX = 0);
// WM_SETREDRAW 0, Inherited, WM_SETREDRAW 1, then RepaintFromNewCache: the
// window's procedure handles the message without drawing. With PaintNow
// false the window is only invalidated: its new look waits for its
// WM_PAINT, which a window hidden before then never gets.
void WrapLookChange(TzqMainWnd& Wnd, TMessage& Message, const std::function<void(TMessage&)>& Inherited,
                    bool PaintNow = true);
// Whether the window is drawn from the skin now: it has skin state whose
// manager is active and whose section the loaded skin has.
bool SkinActive(const TzqMainWnd& Wnd);
// The manager that tracks hovering: the default one, for every skinned
// window (the base's mouse-move handling tells it), whatever manager
// paints the window.
TqSkinManager* HoverManager();
// Whether the window is the hovered window.
bool IsHoveredWindow(const TzqMainWnd& Wnd);
// After a WM_MOUSEMOVE: the window becomes the hovered one while the cursor
// is over it, and stops being it when the cursor left.
void TrackHover(TzqMainWnd& Wnd);
// Mixes the cache with the parent's cache under the window so that each
// pixel keeps 40 percent of the control (the disabled look).
void MixWithParentCache(TzqMainWnd& Wnd, const TCacheInfo& ParentCache);
// The section data of the window's skin state, nullptr when unskinned.
const TqGeneralData* SectionOf(const TzqMainWnd& Wnd);
// A mask of GLOBALINFO by name, nullptr when the skin lacks it.
const TqMaskData* GlobalMask(const TzqMainWnd& Wnd, const char* Name);
// The GLYPHMASK of a section by name, nullptr when the skin lacks it.
const TqMaskData* SectionGlyph(const TzqMainWnd& Wnd, const char* Section);
