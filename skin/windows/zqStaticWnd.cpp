/*
 * Paints static windows from the skin's cache. Paint has the window rebuild its cached section
 * through scmRebuildCache, then PaintText draws the content onto that cache, and the cache is
 * copied to the window's DC. The subclasses change only the content: an icon static draws its
 * icon, and a link draws nothing because its own procedure paints it. SubclassWndProc takes over
 * the window's messages only while the skin is active.
 */
#include "skin/windows/zqStaticWnd.h"

#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/windows/zqSimplePaint.h"

namespace {

// A static of this exact size draws its own picture in the middle part,
// which the skin leaves alone (the icon area of a system dialog's static).
constexpr int OwnDrawnWidth = 152;
constexpr int OwnDrawnHeight = 49;
// For the window's own drawing to show, this area is cut out of the clip region before the cache
// is copied.
const TRect OwnDrawnPart{30, 6, 120, 41};

}   // namespace

void TzqStaticWnd::PaintText()
{
    TCanvas* canvas = SkinData->CacheBmp->Canvas();
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // Without a font handle the canvas keeps the font it already has.
    if (HFONT font = FFont.Handle(); font != nullptr)
        canvas->Font()->SetHandle(font);
    // Always from the left edge: the alignment styles are not followed.
    DrawControlTextEx(canvas, CachedText, IsWindowEnabled(WndHandle) != 0, false, SkinData,
                      DT_WORDBREAK | DT_EXPANDTABS, Rect(0, 0, WindowSize.x + 4, WindowSize.y), 0);
}

void TzqIconWnd::PaintText()
{
    // With no icon nothing is drawn, and the cache keeps the bare section. With zero sizes,
    // DrawIconEx draws the icon at its own size at the top-left corner.
    HICON icon = reinterpret_cast<HICON>(SendMessageW(WndHandle, STM_GETICON, 0, 0));
    if (icon != nullptr)
        DrawIconEx(SkinData->CacheBmp->Canvas()->Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

void TzqStaticWnd::Paint(TMessage& Message)
{
    TzqPaintCycle cycle(WndHandle, Message.WParam);
    ReadWindowGeometry(WndHandle, this);
    SkinData->Updating = SkinData->IsUpdating();
    if (!SkinData->Updating) {
        HDC dc = cycle.Given();
        // The DC comes from WParam. When WParam has none, it is fetched here and released at the
        // end.
        const bool fetched = dc == nullptr;
        if (fetched)
            dc = GetDC(WndHandle);
        // SaveDC and RestoreDC undo the ExcludeClipRect for whoever uses this DC next.
        const int saved = SaveDC(dc);
        if (WindowSize.x == OwnDrawnWidth && WindowSize.y == OwnDrawnHeight) {
            // The window first paints itself into the DC. Then its picture area is excluded, so
            // the cache copy leaves it in place. For example, in a 152x49 static, the rectangle
            // 30..120 by 6..41 keeps the window's own picture.
            TMessage own{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
            CallPrevWndProc(own);
            ExcludeClipRect(dc, OwnDrawnPart.left, OwnDrawnPart.top, OwnDrawnPart.right, OwnDrawnPart.bottom);
        }
        // Setting BGChanged forces the rebuild. The text has to follow it, or the rebuild would
        // paint over the text.
        SkinData->BGChanged = true;
        SendSkinCommand(WndHandle, scmRebuildCache, 0);
        PaintText();
        CopyCacheToDC(*this, dc);
        RestoreDC(dc, saved);
        if (fetched)
            ReleaseDC(WndHandle, dc);
    }
    Message.Result = 0;
}

void TzqStaticWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        Inherited(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ENABLE:
    case WM_CANCELMODE:
    case WM_SETTEXT:
        // The base refreshes the cached text after the window's own handling.
        WrapLookChange(*this, Message, [this](TMessage& M) { Inherited(M); });
        return;
    case WM_PAINT:
        if (IsWindowVisible(WndHandle))
            Paint(Message);
        else
            Inherited(Message);
        return;
    case WM_ERASEBKGND:
    // Nothing is drawn here, because Paint covers the whole window.
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_UPDATEUISTATE:
        if (IsWindowVisible(WndHandle)) {
            // With redraw off, the base's handling of the UI state cannot draw over the skinned
            // look.
            SendMessageW(WndHandle, WM_SETREDRAW, 0, 0);
            Inherited(Message);
            SendMessageW(WndHandle, WM_SETREDRAW, 1, 0);
        } else {
            Inherited(Message);
        }
        return;
    default: Inherited(Message); return;
    }
}

void TzqLinkWnd::SubclassWndProc(TMessage& Message)
{
    // Only a visible link's WM_PAINT under an active skin goes straight to the previous procedure.
    // Every other message is handled as for a static.
    if (Message.Msg == WM_PAINT && SkinActive(*this) && IsWindowVisible(WndHandle)) {
        // A link draws itself (its text, underline and focus).
        CallPrevWndProc(Message);
        return;
    }
    TzqStaticWnd::SubclassWndProc(Message);
}
