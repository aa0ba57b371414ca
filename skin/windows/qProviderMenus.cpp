// A skinned form's menu line: the band of the frame under the title bar
// where the form's main menu shows, painted into the frame cache with the
// main menu's items drawn by the skinned menus' painter; the rows the menu
// bar wraps into; the hooking of the form's menus to the painter; the
// frame picture the painter draws a menu-bar item over; and the showing of
// the skinned window menu.
#include "skin/windows/qProviderMenus.h"

#include <algorithm>

#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSkinableMenus.h"
#include "skin/windows/qSystemMenu.h"

namespace {

// The form's own menus, depth first through the components each one owns.
void HookOwnedMenus(TComponent* Owner, TqSkinableMenus* Painter, bool Value, bool Popups)
{
    for (int i = 0; i < Owner->ComponentCount(); ++i) {
        TComponent* c = Owner->Components(i);
        if (auto* main = dynamic_cast<TMainMenu*>(c)) {
            Painter->HookMainMenu(main, Value);
        } else if (auto* popup = dynamic_cast<TPopupMenu*>(c)) {
            if (Popups)
                Painter->HookMenuItems(popup, Value);
        } else if (auto* item = dynamic_cast<TMenuItem*>(c)) {
            if (Popups && dynamic_cast<TMainMenu*>(item->GetParentMenu()) == nullptr)
                Painter->HookItems(item, Value);
        }
        HookOwnedMenus(c, Painter, Value, Popups);
    }
}

// The painter's frame picture of a menu-bar item: the cache of the item's
// form's provider. The cache covers the whole window and the items'
// rectangles are the window's, so the bar needs no offset.
bool ProviderMenuBarCache(TCustomForm* Form, TBitmap*& Cache, TPoint& BarOffset)
{
    TqProviderSite* provider = Form != nullptr ? GetFormSite(Form) : nullptr;
    if (provider == nullptr || provider->SkinData() == nullptr || !provider->SkinData()->CacheBmp)
        return false;
    Cache = provider->SkinData()->CacheBmp.get();
    BarOffset = TPoint{0, 0};
    return true;
}

} // namespace

TqProviderMenus::TqProviderMenus(TqProviderSite& AProvider)
    : P(AProvider), FLineBmp(std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit))
{
}

void TqProviderMenus::SetMenuBarLookup()
{
    MenuBarCacheLookup = ProviderMenuBarCache;
}

TqSkinableMenus* TqProviderMenus::Painter() const
{
    TqSkinManager* manager = P.Manager();
    return manager != nullptr ? dynamic_cast<TqSkinableMenus*>(manager->SkinableMenus()) : nullptr;
}

bool TqProviderMenus::Visible() const
{
    if (P.Form() == nullptr || P.Form()->BorderStyle() == bsDialog || P.Form()->Menu() == nullptr || P.Mdi().IsChild())
        return false;
    // An MDI form's bar also shows its active child's merged items.
    return !P.Form()->Menu()->BarItems().empty();
}

int TqProviderMenus::ItemHeight() const
{
    return P.Form() != nullptr && P.Form()->Menu() != nullptr ? GetSystemMetrics(SM_CYMENU) - 1 : 0;
}

void TqProviderMenus::WalkBar(const std::function<void(TMenuItem* Item, const TRect& R)>& Visit)
{
    const HWND wnd = P.FormWnd();
    TMainMenu* menu = P.Form() != nullptr ? P.Form()->Menu() : nullptr;
    TqSkinableMenus* painter = Painter();
    HMENU bar = wnd != nullptr ? GetMenu(wnd) : nullptr;
    RECT window{};
    if (menu == nullptr || painter == nullptr || bar == nullptr || !GetWindowRect(wnd, &window))
        return;
    // Every visible item has its place in the platform's bar, drawn here or
    // not, so the places count them all. The bar of an MDI form holds the
    // active child's items merged into its own, and while that child is
    // maximised the system puts the child's icon first in it (drawn by
    // TqProviderMdi::PaintChildIcon) and its buttons last (drawn by
    // TqProviderMdi::PaintButtons).
    const std::vector<TMenuItem*> items = menu->BarItems();
    UINT position = 0;
    if (P.Mdi().IsParent() && P.Mdi().ActiveChildMaximized() && GetMenuItemCount(bar) > static_cast<int>(items.size()))
        position = 1;
    for (TMenuItem* item : items) {
        const UINT place = position++;
        RECT r{};
        if (!painter->IsHooked(item) || !GetMenuItemRect(wnd, bar, place, &r))
            continue;
        OffsetRect(&r, -window.left, -window.top);
        Visit(item, TRect{r.left, r.top, r.right, r.bottom});
    }
}

int TqProviderMenus::RowCount()
{
    const TqFrameGeometry& g = P.Geometry();
    if (FRows >= 0)
        return FRows;
    int rows = 1;
    int x = g.FW();
    const int room = g.FormWidth() - 2 * g.FW() - 2 * g.BW();
    WalkBar([&](TMenuItem*, const TRect& R) {
        const int w = RectWidth(R);
        if (room < x + w) {
            ++rows;
            x = g.FW();
        }
        x += w;
    });
    FRows = rows;
    return rows;
}

void TqProviderMenus::PaintLine(const TCacheInfo& CI)
{
    const TqFrameGeometry& g = P.Geometry();
    if (!Visible() || ItemHeight() <= 0)
        return;
    TqSkinManager* manager = P.Manager();
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    const String& own = P.MenuLineSkin();
    const String name = !own.empty() && manager->FindSectionIndex(own) >= 0 ? own : String("MENULINE");
    const int section = manager->FindSectionIndex(name);
    const int top = g.CH() + g.FH();
    // Wine lays the bar's rows out one pixel higher than the items the
    // skin measures: the band covers the whole bar down to the client.
    const int height = std::max(RowCount() * ItemHeight(), g.ClientOffsetY() - top);
    // A skin without the section leaves the frame's own picture under the
    // items, the child's icon and its buttons.
    if (section >= 0)
        PaintSectionWithBorder(section, name, CI, -1, -1, manager, cache, TPoint{0, top},
                               TRect{0, top, cache->Width(), top + height}, P.FormActive() ? 1 : 0, true);
    // The band before its items, for repainting parts of it.
    FLineBmp->SetSize(g.FormWidth(), height);
    BitBlt(FLineBmp->Canvas()->Handle(), 0, 0, g.FormWidth(), height, cache->Canvas()->Handle(), 0, top, SRCCOPY);
    P.Mdi().PaintChildIcon(ItemHeight());
    WalkBar([&](TMenuItem* Item, const TRect& R) {
        if (Item->OnAdvancedDrawItem)
            Item->OnAdvancedDrawItem(Item, cache->Canvas(), R, 0);
    });
    P.Mdi().PaintButtons(ItemHeight());
}

void TqProviderMenus::HookFormMenus(bool Skinned)
{
    TqSkinManager* manager = P.Manager();
    TqSkinableMenus* painter = Painter();
    if (P.IsDesigning() || P.Form() == nullptr || painter == nullptr || manager != TqSkinManager::DefaultManager() ||
        !manager->SkinnedPopups())
        return;
    painter->HookAllForms(Skinned);
    HookOwnedMenus(P.Form(), painter, Skinned, manager->SkinnedPopups());
}

void TqProviderMenus::UpdateOwnerDraw()
{
    TMainMenu* menu = P.Form() != nullptr ? P.Form()->Menu() : nullptr;
    if (menu == nullptr || menu->Items()->Count() == 0)
        return;
    // The bar is built again with its items owner-drawn while skinned.
    P.SkinData()->BeginUpdate();
    const bool value = P.Skinned(false);
    if (menu->OwnerDraw() != value)
        menu->SetOwnerDraw(value);
    else
        menu->RebuildBar();
    P.SkinData()->EndUpdate();
}

void TqProviderMenus::HookMeasuredItem(const MEASUREITEMSTRUCT* Measure)
{
    // The item measured is the one its item data names.
    TMainMenu* menu = P.Form() != nullptr ? P.Form()->Menu() : nullptr;
    TqSkinableMenus* painter = Painter();
    if (menu == nullptr || painter == nullptr || Measure->CtlType != ODT_MENU)
        return;
    TMenuItem* item = MenuItemFromData(Measure->itemData);
    if (item != nullptr && (item->GetParentMenu() == menu || item->GetParentMenu() == menu->Merged()))
        painter->HookMenuItem(item, true);
}

void TqProviderMenus::OwnerDrawOnce()
{
    if (!FOwnerDrawDone) {
        FOwnerDrawDone = true;
        UpdateOwnerDraw();
    }
}

void TqProviderMenus::DropSysMenu(int X, int Y)
{
    TqSystemMenu* menu = P.SystemMenu();
    if (menu == nullptr)
        return;
    if (P.MakeSkinMenu) {
        // The skin list is made afresh at every showing.
        RemoveSkinListSubmenu(menu);
        AddSkinListSubmenu(menu);
    }
    menu->UpdateItems();
    // The skin's painter draws the menu while the manager skins popup menus.
    TqSkinManager* manager = P.Manager();
    if (TqSkinableMenus* painter = Painter(); painter != nullptr && manager != nullptr)
        painter->HookMenuItems(menu, manager->SkinnedPopups());
    // The form owns the menu (an MDI child too, whose frame is the active
    // window): it draws the items and is the window the commands act on.
    if (P.Form()->HandleAllocated())
        menu->SetWindowHandle(P.Form()->Handle());
    menu->Popup(X, Y);
}
