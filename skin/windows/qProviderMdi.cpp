// A skinned form's MDI support: the program-wide MDI state, the skinned
// client window of an MDI form, a maximised child's icon and buttons drawn
// in the MDI form's menu line (hit-tested and clicked like title buttons)
// and the MDI area of the frame cache. See qProviderMdi.h.
#include "skin/windows/qProviderMdi.h"

#include <algorithm>

#include "framework/Application.h"
#include "framework/Form.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qSystemMenu.h"

// Attach(true) points this at its provider, so the MDI form that attached last wins; only
// ForgetGlobals of that same provider sets it back to nullptr.
TqProviderSite* MdiParentProvider = nullptr;
TqProviderSite* MaximizedChildProvider = nullptr;
// In this file it is only ever cleared, by ForgetGlobals of the MDI form's provider.
bool PendingMaximize = false;

namespace {

// The side of each button when the close button's mask gives no size.
constexpr int DefaultMdiButtonSide = 16;

// Indices into FButtons; ButtonRecord maps the title-button codes onto them, and PaintButtons uses
// them to index lefts, so MdiClose gets the rightmost place.
enum : int { MdiClose, MdiRestore, MdiMin };

// The active child of an MDI form's client window; Maximized tells whether
// it is maximised.
HWND ActiveChildOf(const TCustomForm* Form, bool* Maximized = nullptr)
{
    // WM_MDIGETACTIVE returns the active child and writes its maximised state into the BOOL whose
    // address goes in lParam.
    BOOL maximized = FALSE;
    const HWND client = Form != nullptr ? Form->ClientHandle() : nullptr;
    const HWND active =
        client != nullptr
            ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)))
            : nullptr;
    // Without a client window or an active child this reports false, whatever the message wrote.
    if (Maximized != nullptr)
        *Maximized = active != nullptr && maximized;
    return active;
}

}   // namespace

bool MdiParentAlive()
{
    // Both the provider and its form are checked for destruction; the window itself is not
    // checked.
    return MdiParentProvider != nullptr && !MdiParentProvider->IsDestroying() &&
           MdiParentProvider->Form() != nullptr && !MdiParentProvider->Form()->IsDestroying();
}

bool MaximizedChildHasIcon()
{
    // The framework's forms carry the program's icon: every maximised
    // child has one.
    return MdiParentAlive() && MdiParentProvider->Mdi().IsParent() && MdiParentProvider->Mdi().ActiveChildMaximized();
}

TqProviderMdi::TqProviderMdi(TqProviderSite& AProvider) : P(AProvider) {}

TqProviderMdi::~TqProviderMdi() = default;

bool TqProviderMdi::IsChild() const
{
    return P.Form() != nullptr && P.Form()->FormStyle() == fsMDIChild;
}

bool TqProviderMdi::IsParent() const
{
    return P.Form() != nullptr && P.Form()->FormStyle() == fsMDIForm;
}

bool TqProviderMdi::ActiveChildMaximized() const
{
    bool maximized = false;
    // A form that is not an MDI form answers false before any message is sent.
    return IsParent() && ActiveChildOf(P.Form(), &maximized) != nullptr && maximized;
}

bool TqProviderMdi::ButtonsShown() const
{
    // The buttons need a registered maximised child, a menu line to sit in and a truly maximised
    // active child.
    return MaximizedChildProvider != nullptr && IsParent() && P.Form()->Menu() != nullptr && ActiveChildMaximized();
}

void TqProviderMdi::Attach(bool Value)
{
    // Detaching drops only the client window; MdiParentProvider still names this provider until
    // ForgetGlobals.
    if (!Value) {
        FMDIForm.reset();
        return;
    }
    // A second Attach(true) keeps the existing client window and leaves the global as it is.
    if (FMDIForm)
        return;
    MdiParentProvider = &P;
    FMDIForm = std::make_unique<TqMDIForm>(&P);
}

void TqProviderMdi::ForgetGlobals()
{
    // Each global is cleared only when it names this provider, so another form's entry survives.
    if (MaximizedChildProvider == &P)
        MaximizedChildProvider = nullptr;
    if (MdiParentProvider == &P) {
        FMDIForm.reset();
        MdiParentProvider = nullptr;
        // A child made for this form waits for a maximise no more.
        PendingMaximize = false;
    }
}

TqButtonRecord* TqProviderMdi::ButtonRecord(int Code)
{
    switch (Code) {
    case tbcMdiClose: return &FButtons[MdiClose];
    case tbcMdiRestore: return &FButtons[MdiRestore];
    case tbcMdiMinimize: return &FButtons[MdiMin];
    // PaintButton returns on this nullptr; ButtonHitTest passes only the three known codes.
    default: return nullptr;
    }
}

void TqProviderMdi::LoadButtonMasks(int Min, int Max, int Close)
{
    FButtons[MdiMin].MaskIndex = Min;
    // The restore slot holds the maximise mask, which PaintButton swaps for a global glyph while
    // the active child is maximised.
    FButtons[MdiRestore].MaskIndex = Max;
    FButtons[MdiClose].MaskIndex = Close;
}

namespace {

// The size of one picture of a button mask; Side when the mask is invalid.
SIZE MaskPictureSize(TqSkinManager* Manager, int MaskIndex, int Side)
{
    if (Manager == nullptr || !Manager->IsValidMaskIndex(MaskIndex))
        return SIZE{Side, Side};
    const TqMaskData& mask = Manager->Skin().Masks[static_cast<std::size_t>(MaskIndex)];
    if (mask.Bmp)
        return SIZE{mask.Bmp->Width() / 3, mask.Bmp->Height() / 2};
    // Otherwise R is split into ImageCount columns (at least one) and MaskType+1 rows: R 60x40,
    // three images, MaskType 1 gives 20x20.
    return SIZE{RectWidth(mask.R) / std::max<int>(mask.ImageCount, 1), RectHeight(mask.R) / (mask.MaskType + 1)};
}

}   // namespace

void TqProviderMdi::PaintButtons(int ItemHeight)
{
    const TqFrameGeometry& g = P.Geometry();
    TqSkinManager* manager = P.Manager();
    if (manager == nullptr || !ButtonsShown())
        return;
    // All three buttons take the close mask's size.
    const SIZE size = MaskPictureSize(manager, FButtons[MdiClose].MaskIndex, DefaultMdiButtonSide);
    // The buttons are centred in the last item row, which ends one pixel above TitleAreaHeight: 60
    // high, ItemHeight 19, side 16 gives 60-1-16-1 = 42.
    const int top = g.TitleAreaHeight() - (ItemHeight - size.cy) / 2 - size.cy - 1;
    // Buttons step leftwards from the frame's inner edge, one pixel apart: FormWidth 400, FW 4,
    // width 16 gives close 379, restore 362, minimise 345.
    const int lefts[3] = {g.FormWidth() - g.FW() - size.cx - 1, g.FormWidth() - g.FW() - 2 * size.cx - 2,
                          g.FormWidth() - g.FW() - 3 * size.cx - 3};
    // Minimise and close have a place only with a picture; restore always
    // has one (its picture may come from the global masks).
    for (int i = 0; i < 3; ++i) {
        TqButtonRecord& rec = FButtons[static_cast<std::size_t>(i)];
        // An empty rectangle matches no point in ButtonHitTest.
        rec.Rect = i == MdiRestore || manager->IsValidMaskIndex(rec.MaskIndex)
                       ? TRect{lefts[i], top, lefts[i] + size.cx, top + size.cy}
                       : TRect{};
    }
    for (int code : {tbcMdiMinimize, tbcMdiRestore, tbcMdiClose})
        PaintButton(code);
}

void TqProviderMdi::PaintButton(int Code)
{
    TqSkinManager* manager = P.Manager();
    TqButtonRecord* rec = ButtonRecord(Code);
    if (manager == nullptr || rec == nullptr || MaximizedChildProvider == nullptr)
        return;
    TqSystemMenu* child = MaximizedChildProvider->SystemMenu();
    int glyph = rec->MaskIndex;
    // A button is enabled only while the MDI form is active and, if the child has a system menu,
    // that menu allows the command.
    bool enabled = P.FormActive();
    if (Code == tbcMdiMinimize) {
        enabled = enabled && (child == nullptr || child->MinEnabled());
    } else if (Code == tbcMdiRestore) {
        if (ActiveChildMaximized()) {
            // An index the manager rejects after both lookups draws nothing, through the check
            // below.
            glyph = P.GlobalMask("SICONNORM");
            if (glyph < 0)
                glyph = P.GlobalMask("BICONNORM");
        }
        enabled = enabled && (child == nullptr || child->RestoreEnabled());
    }
    if (!manager->IsValidMaskIndex(glyph))
        return;
    DrawMaskGlyph(P.SkinData()->CacheBmp.get(), TPoint{rec->Rect.left, rec->Rect.top}, rec->State,
                  manager->Skin().Masks[static_cast<std::size_t>(glyph)], enabled ? 1 : 2);
}

void TqProviderMdi::PaintChildIcon(int ItemHeight)
{
    const TqFrameGeometry& g = P.Geometry();
    // Only the MDI form's own provider draws the icon, and ItemHeight must leave a side of at
    // least one pixel: 19 gives 17.
    if (!MaximizedChildHasIcon() || MdiParentProvider != &P || ItemHeight <= 2)
        return;
    const int side = ItemHeight - 2;
    HICON icon = ProgramSmallIcon();
    if (icon == nullptr)
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    DrawIconEx(P.SkinData()->CacheBmp->Canvas()->Handle(), g.FW() + 1, g.CH() + g.FH() + 1, icon, side, side, 0,
               nullptr, DI_NORMAL);
}

void TqProviderMdi::PaintArea(const TCacheInfo& CI)
{
    (void)CI;
    TqSkinManager* manager = P.Manager();
    // The area is painted only with an attached client window that has a handle.
    if (!FMDIForm || manager == nullptr || P.Form()->ClientHandle() == nullptr)
        return;
    const int section = manager->FindSectionIndex("MDIAREA");
    if (section < 0)
        return;
    // The client window's place in the cache: beside the aligned controls.
    RECT client{}, window{};
    GetWindowRect(P.Form()->ClientHandle(), &client);
    GetWindowRect(P.FormWnd(), &window);
    // Screen rectangles become cache coordinates, since the cache covers the whole window: client
    // at (108,150), window at (100,100) gives left 8, top 50.
    const TRect r{client.left - window.left, client.top - window.top, client.right - window.left,
                  client.bottom - window.top};
    // The section's border mask frames the area.
    PaintSectionToDC(section, "MDIAREA", EmptyCacheInfo, manager, P.SkinData()->CacheBmp->Canvas()->Handle(),
                     TPoint{r.left, r.top}, r, 0, true);
}

int TqProviderMdi::ButtonHitTest(int X, int Y)
{
    if (!ButtonsShown())
        return 0;
    for (int code : {tbcMdiClose, tbcMdiRestore, tbcMdiMinimize}) {
        const TRect& r = ButtonRecord(code)->Rect;
        // Right and bottom edges are outside the button.
        if (X >= r.left && X < r.right && Y >= r.top && Y < r.bottom)
            return code;
    }
    return 0;
}

void TqProviderMdi::ButtonClick(int Code)
{
    // The command goes to whichever child is active now, not to MaximizedChildProvider's.
    const HWND child = ActiveChildOf(P.Form());
    if (child == nullptr)
        return;
    // Any code other than close or restore minimises.
    const WPARAM command = Code == tbcMdiClose ? SC_CLOSE : Code == tbcMdiRestore ? SC_RESTORE : SC_MINIMIZE;
    SendMessageW(child, WM_SYSCOMMAND, command, 0);
}

TqProviderSite* TqProviderMdi::Parent()
{
    TqProviderSite* parent = MdiParentProvider;
    // Unlike MdiParentAlive, this also needs the form's window and a form that is not going.
    return parent != nullptr && !parent->FormGoing() && parent->FormWnd() != nullptr ? parent : nullptr;
}
