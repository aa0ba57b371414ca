/*
 * Paints a subclassed push button, and a bitmap button derived from it, from the skin.
 * SubclassWndProc sends paint messages to Paint, and sends focus, enable, text and state changes
 * through WrapLookChange; everything else goes to the window's own procedure. Paint rebuilds the
 * cached picture only when PictureInputs differ from those of the last paint. PrepareCache then
 * paints the section, the corners, the caption and the glyph, in that order. The bitmap button
 * overrides the glyph size, the caption placement and the glyph painting, using the bitmap the
 * window returns for BM_GETIMAGE.
 */
#include "skin/windows/zqBtnWnd.h"

#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqSimpleLayout.h"
#include "skin/windows/zqSimplePaint.h"

bool TzqBtnWnd::Pushed()
{
    return (SendMessageW(WndHandle, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

// The paint state index combines pushed, enabled, focused-or-hovered and default; the same index
// picks the section state in PrepareCache and goes into PictureInputs.
int TzqBtnWnd::ButtonState()
{
    const DWORD style = WndStyle();
    const bool focused = WindowHasFocus(WndHandle) || IsHoveredWindow(*this);
    // A framework button keeps its kind in the style's low bits; a system
    // button likewise, where BS_DEFPUSHBUTTON is the only odd push style.
    const bool defaultButton = SkinData->OwnerControl != nullptr ? (style & 0xF) == BS_DEFPUSHBUTTON : (style & 1) != 0;
    return ButtonPaintState(Pushed(), IsWindowEnabled(WndHandle) != 0, focused, defaultButton);
}

UINT TzqBtnWnd::CaptionFlags()
{
    const DWORD style = WndStyle();
    return (style & BS_MULTILINE) != 0 ? DT_CENTER | DT_EXPANDTABS : DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
}

// The caption gets the window width less 2, and less the glyph width plus a 2-pixel gap; for
// example a 100-wide button with a 16-wide glyph gives 100 - 2 - 18 = 80. Empty text gives 0.
int TzqBtnWnd::CaptionWidthLimit()
{
    if (CachedText.empty())
        return 0;
    int limit = WindowSize.x - 2;
    const TSize glyph = GlyphSize();
    if (glyph.cx > 0)
        limit -= glyph.cx + 2;
    return limit;
}

TSize TzqBtnWnd::CaptionSize()
{
    // DT_CALCRECT measures the text with the cache canvas's current font, so that font must
    // already be set; PaintCaption sets it before calling CaptionRect.
    TRect r{0, 0, CaptionWidthLimit(), 0};
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    canvas->DrawTextRect(CachedText, r, CaptionFlags() | DT_CALCRECT);
    return TSize{r.right - r.left, r.bottom - r.top};
}

TRect TzqBtnWnd::CaptionRect()
{
    return ButtonCaptionRect(WindowSize.x, WindowSize.y, CaptionSize(), Pushed());
}

void TzqBtnWnd::DrawCaptionText(TRect R, UINT Flags)
{
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // ButtonState() != 0 tells the text drawing that the button is in any state but normal.
    DrawControlTextEx(canvas, CachedText, IsWindowEnabled(WndHandle) != 0, ButtonState() != 0, SkinData, Flags, R, 0);
}

void TzqBtnWnd::PaintCaption()
{
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    // A framework control's font comes from the control; a system button's font comes from
    // WM_GETFONT, and the canvas keeps its font when that returns none.
    if (SkinData->OwnerControl != nullptr)
        canvas->SetFont(SkinData->OwnerControl->Font());
    else if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)); font != nullptr)
        canvas->Font()->SetHandle(font);
    const TRect r = CaptionRect();
    DrawCaptionText(r, CaptionFlags());
    const TqGeneralData* section = SectionOf(*this);
    // Whether the focus rectangle is drawn depends on the window's own BST_FOCUS state, not on
    // FocusedFlag.
    const bool focused = (SendMessageW(WndHandle, BM_GETSTATE, 0, 0) & BST_FOCUS) != 0;
    if (IsWindowEnabled(WndHandle) && focused && !CachedText.empty() && section != nullptr && section->ShowFocus)
        DrawDottedFocusRect(canvas, Rect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1));
}

// Everything the picture depends on: look and state, style, button state, text, font, glyph and
// parent background. Paint rebuilds the cache only when these differ from the previous paint's.
TzqPictureInputs TzqBtnWnd::PictureInputs(const TCacheInfo& Parent)
{
    TzqPictureInputs inputs;
    inputs.AddWindowLook(*this, ButtonState());
    inputs.Add(WndStyle()).Add(static_cast<std::uint64_t>(SendMessageW(WndHandle, BM_GETSTATE, 0, 0)));
    inputs.Add(CachedText);
    if (SkinData->OwnerControl != nullptr)
        inputs.AddFont(SkinData->OwnerControl->Font()->Handle(), SkinData->OwnerControl->Font()->Color());
    else
        inputs.AddFont(reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)), clNone);
    AddGlyphInputs(inputs);
    inputs.AddParentBackground(*this, Parent);
    return inputs;
}

void TzqBtnWnd::PrepareCache(const TCacheInfo& Parent)
{
    const TCacheInfo& parent = Parent;
    SkinData->PrepareCacheBitmap();
    // Both exchange colours end up transparent after painting. The parent is asked for its
    // background colour only when its cache is ready and the section does not need the parent
    // background.
    ExchangeColor = clSkinTransparent;
    if (parent.Ready && !SkinData->NeedsParentBg())
        SendSkinCommand(ParentHandle, scmGetBgColor, 0);
    SkinData->CacheBmp->SetSize(WindowSize.x, WindowSize.y);
    const int state = ButtonState();
    // The button's place in the parent's cache coordinates; for example OffsetInParent (30,20)
    // with the parent cache at (10,5) gives (20,15).
    const TPoint offset{OffsetInParent.x - parent.X, OffsetInParent.y - parent.Y};
    PaintControlSection(SkinData, parent, true, true, SkinData->CacheBmp.get(), offset,
                        Rect(0, 0, WindowSize.x, WindowSize.y), state);
    // The steps are in layering order: corners over the section, then caption and glyph, and a
    // disabled button is mixed with the parent's cache last, over all of them.
    PaintWindowCorners(SkinData, state, this);
    PaintCaption();
    PaintGlyph();
    if (!IsWindowEnabled(WndHandle))
        MixWithParentCache(*this, parent);
    ExchangeColor = clSkinTransparent;
    ExchangeParentColor = clSkinTransparent;
    SkinData->BGChanged = false;
}

void TzqBtnWnd::Paint(TMessage& Message)
{
    // The picture is kept between paints while nothing it shows changed.
    PaintWindowFromKeptCache(*this, Message, [this] {
        TCacheInfo parent;
        SkinData->GetParentCacheByHandle(WndHandle, parent);
        // The parent's cache is fetched on each paint, because the parent's background is one of
        // the inputs that decide whether the picture is stale.
        if (FPicture.Stale(*this, PictureInputs(parent)))
            PrepareCache(parent);
    });
}

void TzqBtnWnd::Repaint()
{
    RepaintFromNewCache();
}

bool TzqBtnWnd::HasHoverLook() const { return SkinActive(*this); }

void TzqBtnWnd::Wrapped(TMessage& Message)
{
    WrapLookChange(*this, Message, [this](TMessage& M) { Inherited(M); });
}

void TzqBtnWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        Inherited(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_MOVE: {
        const TqGeneralData* section = SectionOf(*this);
        // A move only changes the look when the section is see-through, or hot-transparent while
        // active, because then the picture shows the parent's background at the new place.
        if (section != nullptr &&
            (section->Transparency > 0 || (section->HotTransparency > 0 && SkinData->IsActive() != 0)))
            Repaint();
        Inherited(Message);
        return;
    }
    case WM_SETFOCUS:
        // A disabled button never takes the focus look; the window is not told.
        if (!IsWindowEnabled(WndHandle)) {
            Message.Result = 0;
            return;
        }
        SkinData->FocusedFlag = true;
        Wrapped(Message);
        return;
    case WM_KILLFOCUS:
        if (!IsWindowEnabled(WndHandle)) {
            Inherited(Message);
            return;
        }
        SkinData->FocusedFlag = false;
        // The focus given to the button's own top-level window: a dialog
        // being ended takes the focus itself just before it hides, so the
        // look without focus is painted only if it still shows then.
        if (const auto next = reinterpret_cast<HWND>(Message.WParam);
            next != nullptr && next == GetAncestor(WndHandle, GA_ROOT))
            WrapLookChange(*this, Message, [this](TMessage& M) { Inherited(M); }, false);
        else
            Wrapped(Message);
        return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
        // A hidden button's change goes straight to the window, with no look change painted.
        if (IsWindowVisible(WndHandle))
            Wrapped(Message);
        else
            Inherited(Message);
        return;
    case WM_PAINT:
    case WM_PRINT: Paint(Message); return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    // Answering 1 marks the background as done; all drawing happens in WM_PAINT from the cache.
    case WM_UPDATEUISTATE: Message.Result = 1; return;
    default: break;
    }
    Inherited(Message);
    // Hover tracking runs after the window has handled the move.
    if (Message.Msg == WM_MOUSEMOVE)
        TrackHover(*this);
}

HBITMAP TzqBitBtnWnd::Image()
{
    return reinterpret_cast<HBITMAP>(SendMessageW(WndHandle, BM_GETIMAGE, IMAGE_BITMAP, 0));
}

TSize TzqBitBtnWnd::GlyphSize()
{
    HBITMAP image = Image();
    if (image == nullptr)
        return TSize{0, 0};
    SIZE recorded{};
    GetBitmapDimensionEx(image, &recorded);
    // A recorded dimension wins when both of its sides are positive.
    if (recorded.cx > 0 && recorded.cy > 0)
        return TSize{recorded.cx, recorded.cy};
    // Bitmaps rarely carry a recorded dimension: without one the picture's
    // own size, so that the button's picture is not lost.
    BITMAP info{};
    if (GetObjectW(image, sizeof info, &info) == 0)
        return TSize{0, 0};
    return TSize{info.bmWidth, info.bmHeight};
}

void TzqBitBtnWnd::AddGlyphInputs(TzqPictureInputs& Inputs)
{
    const TSize glyph = GlyphSize();
    // The bitmap handle and its size are inputs, so changing the image or its size forces a new
    // picture.
    Inputs.Add(reinterpret_cast<std::uintptr_t>(Image())).Add(static_cast<std::uint64_t>(glyph.cx)).Add(
        static_cast<std::uint64_t>(glyph.cy));
}

int TzqBitBtnWnd::CaptionWidthLimit() { return TzqBtnWnd::CaptionWidthLimit(); }

TRect TzqBitBtnWnd::CaptionRect()
{
    TRect r = TzqBtnWnd::CaptionRect();
    const TSize glyph = GlyphSize();
    // The caption moves right by half the glyph plus one pixel; a 16-wide glyph moves it 9 pixels.
    if (glyph.cx > 0)
        OffsetRect(&r, glyph.cx / 2 + 1, 0);
    return r;
}

void TzqBitBtnWnd::PaintGlyph()
{
    HBITMAP image = Image();
    const TSize glyph = GlyphSize();
    if (image == nullptr || glyph.cx <= 0 || glyph.cy <= 0)
        return;
    const TRect caption = CaptionRect();
    // With text, the glyph ends 2 pixels left of the caption (caption.left 40 and glyph 16 give x
    // 22); without text, it is centred.
    int x = (CachedText.empty() ? (WindowSize.x - glyph.cx) / 2 : caption.left - 2 - glyph.cx);
    int y = (WindowSize.y - glyph.cy) / 2;
    // A pushed button's glyph moves one pixel down and right.
    if (Pushed()) {
        ++x;
        ++y;
    }
    auto picture = NewBitmap24(glyph.cx, glyph.cy);
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, image);
    BitBlt(picture->Canvas()->Handle(), 0, 0, glyph.cx, glyph.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    // The picture's top-left pixel is its transparent colour.
    const Byte* first = picture->ScanLine(0);
    // The scan line's bytes are in blue, green, red order, so they are read back to front to build
    // the colour.
    const TColor key = RGBToColor(first[2], first[1], first[0]);
    CopyRectTransparent(SkinData->CacheBmp.get(), picture.get(), x, key, Rect(0, 0, glyph.cx - 1, glyph.cy - 1), y);
}
