/*
 * A status bar whose whole client area is painted from a skin cache bitmap instead of by the
 * window class. WndProc runs SkinWndProc guarded. SkinWndProc sends skin commands on, passes
 * unskinned or not-ready bars to the class, and handles paint, erase, non-client paint and print
 * itself. PrepareCache rebuilds the cache (the skin data's CacheBmp) from the parent's cache, the
 * skin section, the panels and the size grip; CopyCache then blits it to a DC. The flag BGChanged
 * marks the cache stale: moves over a transparent section, text and panel messages and a new
 * window raise it, and painting the cache clears it.
 */
#include "skin/windows/qStatusBar.h"

#include <commctrl.h>

#include "framework/Application.h"
#include "framework/SavedDC.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qLayoutQueries.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/paint/qSkinPaint.h"

namespace {

// The control kind of a status bar (its default section is "STATUSBAR").
constexpr int StatusBarKind = 151;

}   // namespace

// The control kind is set before the skin data's Loaded runs here; Loaded runs again from Loaded,
// once the stored properties have been read.
TqStatusBar::TqStatusBar(TComponent* AOwner)
    : TStatusBar(AOwner), FSkinData(std::make_unique<TqCommonData>(this, true))
{
    FSkinData->ControlKind = StatusBarKind;
    ControlStyle |= csAcceptsControls | csOpaque;
    FSkinData->Loaded();
}

TqStatusBar::~TqStatusBar()
{
    // Frees the skin data in the destructor body, while the bar's other members are still whole,
    // rather than at member destruction.
    FSkinData.reset();
}

void TqStatusBar::Loaded()
{
    TStatusBar::Loaded();
    FSkinData->Loaded();
}

void TqStatusBar::SetSizeGrip(bool Value)
{
    // The size grip is a window style (CreateParams adds SBARS_SIZEGRIP), so a change takes effect
    // only by making the window again; setting the same value does nothing.
    if (FSizeGrip == Value)
        return;
    FSizeGrip = Value;
    if (HandleAllocated())
        RecreateWnd();
}

void TqStatusBar::CreateParams(TCreateParams& Params)
{
    TStatusBar::CreateParams(Params);
    if (FSizeGrip)
        Params.Style |= SBARS_SIZEGRIP;
}

void TqStatusBar::CreateWnd()
{
    TStatusBar::CreateWnd();
    // The window class may have painted the new window while it was being
    // made (the control was not ready then): paint it from the skin again.
    if (FSkinData->IsSkinned(false)) {
        FSkinData->BGChanged = true;
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TqStatusBar::SkinLoaded(TMessage& Message)
{
    BroadcastToChildControls(this, Message);
    RepaintWhole();
}

void TqStatusBar::SkinRemoved(TMessage& Message)
{
    // The window class paints itself again from a fresh window.
    if (HandleAllocated())
        RecreateWnd();
    BroadcastToChildControls(this, Message);
}

// A refresh shows the skin as a newly loaded one does.
void TqStatusBar::SkinRefreshed(TMessage& Message) { SkinLoaded(Message); }

void TqStatusBar::FinishUpdate() { RepaintWhole(); }

// The bar has no frame of its own to draw (see WM_NCPAINT): the client is
// repainted, and nothing while its form is frozen.
void TqStatusBar::RepaintWhole()
{
    if (HandleAllocated())
        Repaint();
}

// The skin's handling of every message runs guarded: an error of its own
// (its painting above all) is reported once per loaded skin, not in a box
// per message, and the message goes on to the class's own handling.
void TqStatusBar::WndProc(TMessage& Message)
{
    // A missing skin data object or window handle is passed to the guard as null.
    GuardSkinMessage(FSkinData ? FSkinData->SkinManager() : nullptr, HandleAllocated() ? Handle() : nullptr, Message,
                     [&] { SkinWndProc(Message); }, [&] { TStatusBar::WndProc(Message); });
}

void TqStatusBar::InheritedWndProc(TMessage& Message)
{
    PassBelow([&] { TStatusBar::WndProc(Message); });
}

void TqStatusBar::SkinWndProc(TMessage& Message)
{
    // Skin commands are answered first, even when the bar is not skinned; an unskinned or
    // not-ready bar then goes straight to the class's handling.
    if (ControlSkinCommand(Message, FSkinData.get()))
        return;
    if (!FSkinData || !ControlIsReady(this) || !FSkinData->IsSkinned(false)) {
        InheritedWndProc(Message);
        return;
    }
    TqCommonData* data = FSkinData.get();
    switch (Message.Msg) {
    case WM_MOVE:
        // A section with any transparency shows the parent through it, so a move changes what the
        // cache must hold and it is rebuilt at the next paint.
        if (const TqGeneralData& section = data->SkinManager()->Skin().Sections[data->SkinIndex];
            section.Transparency >= 1 || section.HotTransparency >= 1) {
            data->BGChanged = true;
        }
        break;
    case WM_PAINT:
        // Every pixel of the client area comes from the cache; the window
        // class never paints a skinned bar.
        PaintSkinned(reinterpret_cast<HDC>(Message.WParam));
        CommonControlMessage(Message, data);
        Message.Result = 0;
        return;
    case WM_ERASEBKGND:
        // While the cache is stale nothing is drawn here: the WM_PAINT that follows rebuilds it in
        // PaintSkinned. Returning 1 tells Windows the background is erased, so the class fills
        // nothing.
        if (!data->BGChanged) {
            PaintAllCorners(data, data->IsActive());
            CopyCache(reinterpret_cast<HDC>(Message.WParam));
        }
        Message.Result = 1;
        return;
    case WM_NCPAINT:
        // The framework's controls have no border of their own: nothing to
        // draw, but the window class must not draw its frame either.
        if (Visible() || IsDesigning())
            data->Updating = data->IsUpdating();
        Message.Result = 0;
        return;
    case WM_PRINT:
        // A hidden bar prints nothing outside design time; the clip keeps the cached picture
        // inside the client rectangle of the target DC.
        if (!Visible() && !IsDesigning()) {
            Message.Result = 0;
            return;
        }
        data->Updating = data->IsUpdating();
        if (!data->Updating) {
            PrepareCache();
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            const TSavedDC saved(dc);
            IntersectClipRect(dc, 0, 0, ClientWidth(), ClientHeight());
            PaintSkinned(dc);
        }
        Message.Result = 0;
        return;
    default: break;
    }
    CommonPath(Message);
}

void TqStatusBar::CommonPath(TMessage& Message)
{
    // The message number is read before the handling, and the skin data is checked again after it.
    // These text, simple-mode and rectangle messages all mark the cache stale once the class has
    // handled them.
    const UINT msg = Message.Msg;
    CommonControlMessage(Message, FSkinData.get());
    InheritedWndProc(Message);
    if (!FSkinData)
        return;
    if (msg == SB_SETTEXTA || msg == SB_SETTEXTW || msg == SB_SIMPLE || msg == SB_GETRECT)
        FSkinData->BGChanged = true;
}

void TqStatusBar::PaintSkinned(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    // BeginPaint validates the update region even when WM_PAINT brings its own DC. Without one,
    // the window's DC is taken and released here. During an update nothing is drawn and BGChanged
    // stays raised.
    PAINTSTRUCT ps{};
    HWND wnd = Handle();
    BeginPaint(wnd, &ps);
    HDC dc = DC != nullptr ? DC : GetDC(wnd);
    {
        const TSavedDC saved(dc);
        data->Updating = data->IsUpdating();
        if (!data->Updating) {
            PrepareCache();
            CopyCache(dc);
            RepaintChildControls(this);
            data->BGChanged = false;
        }
    }
    if (DC == nullptr)
        ReleaseDC(wnd, dc);
    EndPaint(wnd, &ps);
}

void TqStatusBar::CopyCache(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    CopyCacheExceptChildren(this, data, Rect(0, 0, Width(), Height()), 0, 0, false, DC, Rect(0, 0, Width(), Height()));
    PaintGraphicControls(DC, this, Point(0, 0));
}

void TqStatusBar::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    // The rebuild runs when the cache is stale, when the bar was half visible at the last check,
    // or when the parent answers that it is half visible. HalfVisible is computed after this, so a
    // bar that has just become wholly visible still rebuilds once.
    bool needed = data->BGChanged || data->HalfVisible;
    if (!needed && Parent() != nullptr) {
        TMessage ask{};
        ask.Msg = SM_ZORVIKCMD;
        ask.WParam = SkinCommandWParam(scmIsHalfVisible);
        Parent()->WindowProc(ask);
        needed = ask.LParam == 1;
    }
    // Example: Left 10 and Width 100 in a parent client area whose right edge is 105 give 110 >
    // 105, so the bar is half visible.
    if (TWinControl* parent = Parent()) {
        const TRect client = parent->ClientRect();
        const POINT topLeft{Left(), Top()};
        // The bottom-right corner counts as inside when it lies on the
        // client rectangle's far edges.
        data->HalfVisible = !(PtInRect(&client, topLeft) && Left() + Width() <= client.right &&
                              Top() + Height() <= client.bottom);
    }
    if (!needed || data->ParentBgForced)
        return;
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    data->PrepareCacheBitmap();
    PaintControlSection(data, parentCache, true, true, data->CacheBmp.get(), Point(Left(), Top()),
                        Rect(0, 0, Width(), Height()), 0);
    PaintPanels();
    if (FSizeGrip)
        PaintSizeGrip();
    data->BGChanged = false;
}

// Panels are laid left to right, each taking its Width plus a 1-pixel gap, and the last one
// stretches to the bar's right edge. Example: widths 50 and 80 then a last panel on a bar 300 wide
// give the rectangles 1..50, 52..131 and 133..299 across.
void TqStatusBar::PaintPanels()
{
    if (SimplePanel()) {
        PaintPanel(Rect(0, 1, Width() - 1, Height() - 1), SimpleText(), true, nullptr);
        return;
    }
    int left = 0;
    const int count = Panels()->Count();
    for (int i = 0; i < count; ++i) {
        TStatusPanel* panel = Panels()->Items(i);
        const bool last = i + 1 == count;
        const int right = last ? Width() : left + panel->Width() + 1;
        PaintPanel(Rect(left + 1, 1, right - 1, Height() - 1), panel->Text(), last, panel);
        left += panel->Width() + 1;
    }
}

void TqStatusBar::PaintPanel(TRect P, const String& Text, bool Last, TStatusPanel* Panel)
{
    TqCommonData* data = FSkinData.get();
    TqSkinManager* manager = data->SkinManager();
    if (manager == nullptr || !manager->IsValidSkinIndex(data->SkinIndex))
        return;
    // A STATUSPANELMASK found for the section frames each panel (the whole bar in simple mode).
    // Without it, every panel but the last gets a divider at its right end instead.
    const int mask = manager->FindMaskIndex(data->SkinIndex, data->SkinSection(), "STATUSPANELMASK");
    if (manager->IsValidMaskIndex(mask)) {
        const TRect r = SimplePanel() ? Rect(0, 0, Width(), Height()) : P;
        PaintMaskedImage(data->CacheBmp.get(), r, true, nullptr, false, 0, manager->Skin().Masks[mask], TCacheInfo{});
    } else if (!SimplePanel() && !Last) {
        PaintDivider(P);
    }
    TBitmap* cache = data->CacheBmp.get();
    // An owner-draw panel is painted by OnDrawPanel on the bar's Canvas, which is attached to the
    // cache's DC for the call and detached again even when the handler throws.
    if (Panel != nullptr && Panel->Style() == psOwnerDraw && OnDrawPanel) {
        TCanvas* canvas = Canvas();
        canvas->SetHandle(cache->Canvas()->Handle());
        canvas->Font()->Assign(Font());
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        try {
            OnDrawPanel(this, Panel, P);
        } catch (...) {
            canvas->SetHandle(nullptr);
            throw;
        }
        canvas->SetHandle(nullptr);
        return;
    }
    // The text area is P shrunk by 1 on each side, then 1 more at the bottom, 2 at the left and 4
    // at the right. Example: P 52..131 across gives 55..126, 71 pixels wide, into which the text
    // is cut with an ellipsis.
    TRect r = P;
    InflateRect(&r, -1, -1);
    r.bottom -= 1;
    r.left += 2;
    r.right -= 4;
    TCanvas* canvas = cache->Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    String shown;
    FitTextWithEllipsis(canvas, Text, RectWidth(r), shown);
    const TAlignment alignment = Panel != nullptr ? Panel->Alignment() : taLeftJustify;
    const UINT flags = TextAlignFlags(this, alignment) | DT_SINGLELINE | DT_VCENTER;
    DrawControlText(canvas, shown, true, data->IsActive() != 0, data, flags, r);
}

// The divider is frame width minus 1 pixels wide and Height minus 2 tall, placed against the
// panel's right end. The cache under it is copied into a bitmap first, so the DIVIDER section
// paints over that background, and the result is copied back.
void TqStatusBar::PaintDivider(TRect P)
{
    TqCommonData* data = FSkinData.get();
    TqSkinManager* manager = data->SkinManager();
    const int section = manager->FindSectionIndex("DIVIDER");
    if (!manager->IsValidSkinIndex(section))
        return;
    const int mask = manager->FindMaskIndex(section, "DIVIDER", "BORDERSMASK");
    if (!manager->IsValidMaskIndex(mask))
        return;
    int frameWidth = 0, frameHeight = 0;
    manager->Skin().GetMaskFrameSize(mask, frameWidth, frameHeight);
    const int w = frameWidth - 1;
    const int h = Height() - 2;
    if (w <= 0 || h <= 0)
        return;
    TBitmap* cache = data->CacheBmp.get();
    auto bmp = NewBitmap24(w, h);
    const int x = P.right - w;
    BitBlt(bmp->Canvas()->Handle(), 0, 0, w, h, cache->Canvas()->Handle(), x, P.top, SRCCOPY);
    ExchangeParentColor = clSkinTransparent;
    ExchangeColor = clSkinTransparent;
    // The divider's own skin state, painted with the cache under it as
    // its parent's image.
    TqCommonData divider(nullptr, false);
    divider.SetSkinManager(manager);
    divider.SetSkinSection("DIVIDER");
    PaintControlSection(&divider, MakeCacheInfo(cache, 0, 0), true, true, bmp.get(), Point(x, P.top), Rect(0, 0, w, h),
                        0);
    BitBlt(cache->Canvas()->Handle(), x, 1, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqStatusBar::PaintSizeGrip()
{
    TqCommonData* data = FSkinData.get();
    TqSkinManager* manager = data->SkinManager();
    // The grip image is looked up in the GLOBALINFO section first, then as the FORM section's
    // GRIPIMAGE in the bar's skin index.
    int mask = manager->FindMaskIndex(manager->FindSectionIndex("GLOBALINFO"), "GLOBALINFO", "GRIPIMAGE");
    if (!manager->IsValidMaskIndex(mask))
        mask = manager->FindMaskIndex(data->SkinIndex, "FORM", "GRIPIMAGE");
    if (!manager->IsValidMaskIndex(mask))
        return;
    const TqMaskData& m = manager->Skin().Masks[mask];
    int w = 0, h = 0;
    // A mask with its own bitmap is read as 3 frames across and 2 down. Otherwise its rectangle is
    // split into ImageCount frames across and MaskType + 1 down. The grip is drawn so its frame
    // ends at the bar's bottom-right corner.
    if (m.Bmp) {
        w = m.Bmp->Width() / 3;
        h = m.Bmp->Height() / 2;
    } else if (m.ImageCount > 0) {
        w = RectWidth(m.R) / m.ImageCount;
        h = RectHeight(m.R) / (m.MaskType + 1);
    }
    DrawMaskGlyph(data->CacheBmp.get(), Point(Width() - w, Height() - h), 0, m, 1);
}
