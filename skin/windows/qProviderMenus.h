#pragma once
// A skinned form's menus: the menu line (the band of the frame under the
// title bar where the form's main menu shows, painted into the frame cache
// with the main menu's items drawn by the skinned menus' painter), the rows
// the menu bar wraps into, the hooking of the form's menus to the painter,
// the owner drawing of the bar, and the skinned window menu's showing.

#include <functional>
#include <memory>

#include "framework/Bitmap.h"
#include "framework/Menus.h"
#include "skin/paint/qSkinPaint.h"

class TqProviderSite;
class TqSkinableMenus;

class TqProviderMenus {
public:
    explicit TqProviderMenus(TqProviderSite& AProvider);

    // The manager's menu painter, nullptr when it has none.
    TqSkinableMenus* Painter() const;
    // The menu painter draws the menu-bar items over the providers' caches.
    static void SetMenuBarLookup();

    // The menu line shows, its items' height, the rows the bar takes.
    bool Visible() const;
    int ItemHeight() const;
    int RowCount();
    // The rows are counted again at the next use.
    void RowsStale() { FRows = -1; }
    // The menu changed since the frame was built: the title area is not
    // reused; LinePainted when the frame has been built.
    bool Changed() const { return FChanged; }
    void MarkChanged() { FChanged = true; }
    void LinePainted() { FChanged = false; }

    // The menu line: its section and the main menu's items, into the cache.
    void PaintLine(const TCacheInfo& CI);
    // The band of the menu line before its items were drawn.
    TBitmap* LineBackground() const { return FLineBmp.get(); }
    // A menu-bar item drawn again in State, into the cache and the window.
    void RepaintItem(TMenuItem* Item, TRect R, unsigned State);

    void HookFormMenus(bool Skinned);
    void UpdateOwnerDraw();
    // UpdateOwnerDraw once for each activation (OwnerDrawStale starts over).
    void OwnerDrawOnce();
    void OwnerDrawStale() { FOwnerDrawDone = false; }
    // WM_MEASUREITEM of an item of the main menu: the item is hooked.
    void HookMeasuredItem(const MEASUREITEMSTRUCT* Measure);

    // The skinned window menu at the screen point (X, Y), with the list of
    // skins when the provider makes one.
    void DropSysMenu(int X, int Y);

private:
    // Each top-level item of the main menu that the menu line shows, with
    // its rectangle in window coordinates.
    void WalkBar(const std::function<void(TMenuItem* Item, const TRect& R)>& Visit);

    TqProviderSite& P;
    std::unique_ptr<TBitmap> FLineBmp;
    int FRows = -1;
    bool FChanged = true;
    bool FOwnerDrawDone = false;
};
