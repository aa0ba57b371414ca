#include "skin/windows/zqGroupBoxWnd.h"

#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqSimpleLayout.h"
#include "skin/windows/zqSimplePaint.h"

namespace {

// The cache is kept in the screen's pixel format: every paint copies most of
// it to the window, and a 24-bit picture is converted pixel by pixel on
// each copy (most of what a skinned repaint costs beyond a plain one).
constexpr TPixelFormat CacheFormat = TPixelFormat::pf32bit;

// The picture a group box's frame is painted in before it goes into the
// cache below the caption's half: kept from one cache build to the next
// (every group box is built anew at a skin change), as a new picture of
// nearly the whole box has each of its pages faulted in by its first paint.
TqScratchStore FrameScratch;

void SelectWindowFont(TCanvas* Canvas, TqCommonData* Data, HWND Wnd)
{
    if (Data->OwnerControl != nullptr)
        Canvas->SetFont(Data->OwnerControl->Font());
    else if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(Wnd, WM_GETFONT, 0, 0)); font != nullptr)
        Canvas->Font()->SetHandle(font);
}

}   // namespace

TRect TzqGroupBoxWnd::CaptionRect()
{
    SkinData->PrepareCacheBitmap(CacheFormat);
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    // Measured in the font the caption is drawn in, also before the first paint.
    SelectWindowFont(canvas, SkinData, WndHandle);
    TRect r{0, 0, 0, 0};
    canvas->DrawTextRect(CachedText, r, DT_CALCRECT | DT_CENTER);
    return GroupCaptionRect(WindowSize.x, TSize{r.right - r.left, r.bottom - r.top});
}

void TzqGroupBoxWnd::FillParentBackground(const TCacheInfo& Parent, TRect R)
{
    TBitmap* cache = SkinData->CacheBmp.get();
    if (Parent.Ready && Parent.Bmp != nullptr) {
        // The parent's cache holds its whole window, and the offset is taken
        // from the parent's window rectangle already: the cache's client
        // offset is not added again (a form's frame came into the strip's
        // right end).
        BitBlt(cache->Canvas()->Handle(), R.left, R.top, R.right - R.left, R.bottom - R.top,
               Parent.Bmp->Canvas()->Handle(), OffsetInParent.x + R.left, OffsetInParent.y + R.top, SRCCOPY);
        return;
    }
    ExchangeColor = clSkinTransparent;
    if (auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl); owner != nullptr && owner->Parent() != nullptr)
        QueryControlColor(owner->Parent());
    else
        SendSkinCommand(ParentHandle, scmGetBgColor, 0);
    TColor color = ExchangeColor;
    if (color == clSkinTransparent)
        color = static_cast<TColor>(GetSysColor(COLOR_BTNFACE));
    ExchangeColor = clSkinTransparent;
    FillDCRect(cache->Canvas()->Handle(), R, color);
}

void TzqGroupBoxWnd::BuildCache()
{
    if (!SkinData->BGChanged)
        return;
    SkinData->PrepareCacheBitmap(CacheFormat);
    TBitmap* cache = SkinData->CacheBmp.get();
    cache->SetSize(WindowSize.x, WindowSize.y);
    SelectWindowFont(cache->Canvas(), SkinData, WndHandle);
    ExchangeCache.Ready = false;
    SendSkinCommand(ParentHandle, scmGetCache, 0);
    const TCacheInfo parent = ExchangeCache;
    const TRect caption = CaptionRect();
    const int captionHeight = caption.bottom - caption.top;
    FillParentBackground(parent, TRect{0, 0, WindowSize.x, caption.bottom});
    const int top = captionHeight / 2;
    const TPoint offset{OffsetInParent.x - parent.X, OffsetInParent.y - parent.Y + top};
    if (top < WindowSize.y) {
        const TqScratchPicture frame(FrameScratch, WindowSize.x, WindowSize.y - top);
        PaintControlSection(SkinData, parent, true, true, frame.get(), offset,
                            Rect(0, 0, frame->Width(), frame->Height()), 0);
        BitBlt(cache->Canvas()->Handle(), 0, top, frame->Width(), frame->Height(), frame->Canvas()->Handle(), 0, 0,
               SRCCOPY);
    }
    if (!CachedText.empty()) {
        FillParentBackground(parent, caption);
        DrawControlTextEx(cache->Canvas(), CachedText, IsWindowEnabled(WndHandle) != 0, false, SkinData,
                          DT_SINGLELINE | DT_VCENTER | DT_CENTER, caption, 0);
    }
    SkinData->BGChanged = false;
}

void TzqGroupBoxWnd::PaintWindowlessChildren(HDC DC)
{
    auto* owner = dynamic_cast<TWinControl*>(SkinData->OwnerControl);
    if (owner == nullptr)
        return;
    for (int i = 0; i < owner->ControlCount(); ++i) {
        TControl* child = owner->Controls(i);
        if (dynamic_cast<TWinControl*>(child) != nullptr || !child->Visible() || child->Width() < 1 ||
            child->Height() < 1)
            continue;
        const TRect r = child->BoundsRect();
        if (!RectVisible(DC, &r))
            continue;
        const int saved = SaveDC(DC);
        POINT origin{};
        GetViewportOrgEx(DC, &origin);
        SetViewportOrgEx(DC, origin.x + r.left, origin.y + r.top, nullptr);
        IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        RestoreDC(DC, saved);
    }
}

void TzqGroupBoxWnd::Paint(TMessage& Message)
{
    ReadWindowGeometry(WndHandle, this);
    const WPARAM given = Message.WParam != 0 && Message.LParam == 1 ? Message.WParam : 0;
    TzqPaintCycle cycle(WndHandle, given);
    SkinData->Updating = SkinData->IsUpdating();
    if (!SkinData->Updating) {
        ExchangeCache.Ready = false;
        HDC dc = cycle.Given();
        // Outside a dialog the whole box is drawn here: through the paint's
        // DC when that shows all of it (a box has no frame, and it clips its
        // child windows, which the copy leaves out anyway).
        if (dc == nullptr && !InDialog && PaintShowsWholeWindow(*this, cycle))
            dc = cycle.PaintDC();
        const bool fetched = dc == nullptr;
        if (fetched)
            dc = GetWindowDC(WndHandle);
        const int saved = SaveDC(dc);
        BuildCache();
        if (InDialog) {
            // In a dialog the window draws its inside itself.
            int left = 0, right = 0, bottom = 0;
            if (TqSkinManager* manager = SkinData->SkinManager(); manager != nullptr &&
                                                                  manager->IsValidMaskIndex(SkinData->BorderIndex)) {
                left = manager->Skin().MaskBorderLeft(SkinData->BorderIndex);
                right = manager->Skin().MaskBorderRight(SkinData->BorderIndex);
                bottom = manager->Skin().MaskBorderBottom(SkinData->BorderIndex);
            }
            const TRect caption = CaptionRect();
            ExcludeClipRect(dc, left, caption.bottom - caption.top, WindowSize.x - right, WindowSize.y - bottom);
        }
        const TRect all{0, 0, WindowSize.x, WindowSize.y};
        const std::vector<HWND> children = ChildWindows(WndHandle);
        CopyCacheExceptChildWindows(WndHandle, children, SkinData, all, 0, 0, false, dc, all);
        PaintWindowlessChildren(dc);
        RestoreDC(dc, saved);
        if (fetched)
            ReleaseDC(WndHandle, dc);
        RepaintChildWindows(children);
    }
    Message.Result = 0;
}

bool TzqGroupBoxWnd::AnswerGetCaptionHeight(TqSkinCommand& C)
{
    if (!SkinActive(*this))
        return false;
    const TRect caption = CaptionRect();
    C.Message.Result = caption.bottom - caption.top;
    return true;
}

void TzqGroupBoxWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        Inherited(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_SIZE: SkinData->BGChanged = true; break;
    case WM_PAINT:
        if (!InDialog) {
            Paint(Message);
            return;
        }
        break;
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_NCPAINT:
        Inherited(Message);
        if (InDialog) {
            TMessage paint{WM_PAINT, 0, 0, 0};
            SkinData->BGChanged = true;
            Paint(paint);
        }
        return;
    case WM_PRINT:
        if (!InDialog) {
            SkinData->BGChanged = true;
            Message.LParam = 1;
            Paint(Message);
            Inherited(Message);
            return;
        }
        break;
    default: break;
    }
    Inherited(Message);
}
