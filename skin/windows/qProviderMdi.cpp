// The form skin provider's MDI support: the program-wide MDI state, the
// skinned client window of an MDI form, a maximised child's icon and
// buttons drawn in the MDI form's menu line (hit-tested and clicked like
// title buttons), the MDI area of the frame cache and the small form that
// keeps the child's buttons visible while the system tracks the menu bar.
#include <algorithm>

#include "framework/Application.h"
#include "skin/engine/qSkinBroadcasts.h"
#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qSkinPaint.h"
#include "skin/windows/qMDIForm.h"
#include "skin/windows/qSkinProvider.h"

TqSkinProvider* MdiParentProvider = nullptr;
TqSkinProvider* MaximizedChildProvider = nullptr;
bool PendingMaximize = false;

namespace {

constexpr int DefaultMdiButtonSide = 16;
constexpr int MdiIconsWidth = 60;

enum : int { MdiClose, MdiRestore, MdiMin };

// The active child of an MDI form's client window; Maximized tells whether
// it is maximised.
HWND ActiveChildOf(const TCustomForm* Form, bool* Maximized = nullptr)
{
    BOOL maximized = FALSE;
    const HWND client = Form != nullptr ? Form->ClientHandle() : nullptr;
    const HWND active =
        client != nullptr
            ? reinterpret_cast<HWND>(SendMessageW(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)))
            : nullptr;
    if (Maximized != nullptr)
        *Maximized = active != nullptr && maximized;
    return active;
}

bool ParentAlive()
{
    return MdiParentProvider != nullptr && !MdiParentProvider->IsDestroying() &&
           MdiParentProvider->Form() != nullptr && !MdiParentProvider->Form()->IsDestroying();
}

}   // namespace

bool MaximizedChildHasIcon()
{
    // The framework's forms carry the program's icon: every maximised
    // child has one.
    return ParentAlive() && MdiParentProvider->IsMdiParent() && MdiParentProvider->ActiveChildMaximized();
}

void RefreshMdiParent()
{
    if (!ParentAlive())
        return;
    TqSkinProvider* parent = MdiParentProvider;
    TqCommonData* data = parent->SkinData();
    data->BeginUpdate();
    data->BGChanged = true;
    parent->FMenuRows = -1;
    if (parent->FMDIForm)
        parent->FMDIForm->RefreshFrame();
    data->EndUpdate();
    if (const HWND wnd = parent->FormWnd())
        RedrawWindow(wnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
}

bool TqSkinProvider::IsMdiChild() const
{
    return FForm != nullptr && FForm->FormStyle() == fsMDIChild;
}

bool TqSkinProvider::IsMdiParent() const
{
    return FForm != nullptr && FForm->FormStyle() == fsMDIForm;
}

bool TqSkinProvider::ActiveChildMaximized() const
{
    bool maximized = false;
    return IsMdiParent() && ActiveChildOf(FForm, &maximized) != nullptr && maximized;
}

bool TqSkinProvider::MdiButtonsShown() const
{
    return MaximizedChildProvider != nullptr && IsMdiParent() && FForm->Menu() != nullptr && ActiveChildMaximized();
}

void TqSkinProvider::AttachMdiSupport(bool Value)
{
    if (!Value) {
        FMDIForm.reset();
        return;
    }
    if (FMDIForm)
        return;
    MdiParentProvider = this;
    FMDIForm = std::make_unique<TqMDIForm>(this);
}

void TqSkinProvider::ForgetMdiGlobals()
{
    if (MaximizedChildProvider == this)
        MaximizedChildProvider = nullptr;
    if (MdiParentProvider == this) {
        FMDIForm.reset();
        MdiParentProvider = nullptr;
        // A child made for this form waits for a maximise no more.
        PendingMaximize = false;
    }
    FMdiIconsForm.reset();
}

void TqSkinProvider::RepaintFrameNow()
{
    TqSkinProvider* target = IsMdiChild() && Maximized() ? (ParentAlive() ? MdiParentProvider : nullptr) : this;
    if (target == nullptr || target->FormGoing() || target->FormWnd() == nullptr)
        return;
    target->FSkinData->BGChanged = true;
    const HWND wnd = target->FormWnd();
    if (HDC dc = GetWindowDC(wnd)) {
        target->PaintFrameToDC(dc);
        ReleaseDC(wnd, dc);
    }
}

void TqSkinProvider::LoadMdiButtonMasks(int Min, int Max, int Close)
{
    FMdiButtons[MdiMin].MaskIndex = Min;
    FMdiButtons[MdiRestore].MaskIndex = Max;
    FMdiButtons[MdiClose].MaskIndex = Close;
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
    return SIZE{RectWidth(mask.R) / std::max<int>(mask.ImageCount, 1), RectHeight(mask.R) / (mask.MaskType + 1)};
}

}   // namespace

void TqSkinProvider::PaintMdiButtons()
{
    TqSkinManager* manager = Manager();
    if (manager == nullptr || !MdiButtonsShown())
        return;
    const SIZE size = MaskPictureSize(manager, FMdiButtons[MdiClose].MaskIndex, DefaultMdiButtonSide);
    const int top = TitleAreaHeight() - (MenuItemHeight() - size.cy) / 2 - size.cy - 1;
    const int lefts[3] = {FormWidth() - FW() - size.cx - 1, FormWidth() - FW() - 2 * size.cx - 2,
                          FormWidth() - FW() - 3 * size.cx - 3};
    // Minimise and close have a place only with a picture; restore always
    // has one (its picture may come from the global masks).
    for (int i = 0; i < 3; ++i) {
        TqButtonRecord& rec = FMdiButtons[static_cast<std::size_t>(i)];
        rec.Rect = i == MdiRestore || manager->IsValidMaskIndex(rec.MaskIndex)
                       ? TRect{lefts[i], top, lefts[i] + size.cx, top + size.cy}
                       : TRect{};
    }
    for (int code : {tbcMdiMinimize, tbcMdiRestore, tbcMdiClose})
        PaintMdiButton(code);
}

void TqSkinProvider::PaintMdiButton(int Code)
{
    TqSkinManager* manager = Manager();
    TqButtonRecord* rec = ButtonRecord(Code);
    if (manager == nullptr || rec == nullptr || MaximizedChildProvider == nullptr)
        return;
    TqSystemMenu* child = MaximizedChildProvider->SystemMenu();
    int glyph = rec->MaskIndex;
    bool enabled = FFormActive;
    if (Code == tbcMdiMinimize) {
        enabled = enabled && (child == nullptr || child->MinEnabled());
    } else if (Code == tbcMdiRestore) {
        if (ActiveChildMaximized()) {
            glyph = GlobalMask("SICONNORM");
            if (glyph < 0)
                glyph = GlobalMask("BICONNORM");
        }
        enabled = enabled && (child == nullptr || child->RestoreEnabled());
    }
    if (!manager->IsValidMaskIndex(glyph))
        return;
    DrawMaskGlyph(FSkinData->CacheBmp.get(), TPoint{rec->Rect.left, rec->Rect.top}, rec->State,
                  manager->Skin().Masks[static_cast<std::size_t>(glyph)], enabled ? 1 : 2);
}

void TqSkinProvider::PaintMdiChildIcon()
{
    if (!MaximizedChildHasIcon() || MdiParentProvider != this || MenuItemHeight() <= 2)
        return;
    const int side = MenuItemHeight() - 2;
    HICON icon = ProgramSmallIcon();
    if (icon == nullptr)
        icon = LoadIconW(nullptr, IDI_APPLICATION);
    DrawIconEx(FSkinData->CacheBmp->Canvas()->Handle(), FW() + 1, CH() + FH() + 1, icon, side, side, 0, nullptr,
               DI_NORMAL);
}

void TqSkinProvider::PaintMdiArea(const TCacheInfo& CI)
{
    (void)CI;
    TqSkinManager* manager = Manager();
    if (!FMDIForm || manager == nullptr || FForm->ClientHandle() == nullptr)
        return;
    const int section = manager->FindSectionIndex("MDIAREA");
    if (section < 0)
        return;
    // The client window's place in the cache: beside the aligned controls.
    RECT client{}, window{};
    GetWindowRect(FForm->ClientHandle(), &client);
    GetWindowRect(FormWnd(), &window);
    const TRect r{client.left - window.left, client.top - window.top, client.right - window.left,
                  client.bottom - window.top};
    // The section's border mask frames the area.
    PaintSectionToDC(section, "MDIAREA", EmptyCacheInfo, manager, FSkinData->CacheBmp->Canvas()->Handle(),
                     TPoint{r.left, r.top}, r, 0, true);
}

int TqSkinProvider::MdiButtonHitTest(int X, int Y)
{
    if (!MdiButtonsShown())
        return 0;
    for (int code : {tbcMdiClose, tbcMdiRestore, tbcMdiMinimize}) {
        const TRect& r = ButtonRecord(code)->Rect;
        if (X >= r.left && X < r.right && Y >= r.top && Y < r.bottom)
            return code;
    }
    return 0;
}

void TqSkinProvider::MdiButtonClick(int Code)
{
    const HWND child = ActiveChildOf(FForm);
    if (child == nullptr)
        return;
    const WPARAM command = Code == tbcMdiClose ? SC_CLOSE : Code == tbcMdiRestore ? SC_RESTORE : SC_MINIMIZE;
    SendMessageW(child, WM_SYSCOMMAND, command, 0);
}

void TqSkinProvider::ShowMdiIcons()
{
    if (!FMdiIconsForm) {
        auto form = std::make_unique<TForm>(Application);
        form->SetName("zqMDIIcons");
        form->Tag = reinterpret_cast<Int64>(this);
        form->SetBorderStyle(bsNone);
        form->OnPaint = [this](TObject* Sender) { MdiIconsPaint(Sender); };
        FMdiIconsForm = std::move(form);
    }
    const TRect bounds = FForm->BoundsRect();
    SetWindowPos(FMdiIconsForm->Handle(), nullptr, bounds.right - MdiIconsWidth, FForm->Top() + CH(), MdiIconsWidth,
                 GetSystemMetrics(SM_CYMENU) + 3, SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Shown without a redraw the new window would show nothing of its own
    // (black under Wine) until something else paints it: it paints the
    // buttons at once.
    RedrawWindow(FMdiIconsForm->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void TqSkinProvider::MdiIconsPaint(TObject* Sender)
{
    auto* form = dynamic_cast<TCustomForm*>(Sender);
    if (form == nullptr || form->Canvas() == nullptr || !form->Canvas()->HandleAllocated())
        return;
    BitBlt(form->Canvas()->Handle(), 0, 0, MdiIconsWidth, GetSystemMetrics(SM_CYMENU) + 3,
           FSkinData->CacheBmp->Canvas()->Handle(), FormWidth() - MdiIconsWidth, CH(), SRCCOPY);
}
