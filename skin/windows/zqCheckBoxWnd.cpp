#include "skin/windows/zqCheckBoxWnd.h"

#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/windows/zqSimpleLayout.h"
#include "skin/windows/zqSimplePaint.h"

namespace {

constexpr int MissingGlyphSize = 16;

}   // namespace

const TqMaskData* TzqCheckBoxWnd::CheckGlyph()
{
    const bool isCheck = CheckBoxStyleIsCheck(WndStyle());
    const int state = CheckStateOf(SendMessageW(WndHandle, BM_GETSTATE, 0, 0));
    return GlobalMask(*this, CheckGlyphName(isCheck, state));
}

TRect TzqCheckBoxWnd::GlyphRect()
{
    const bool isCheck = CheckBoxStyleIsCheck(WndStyle());
    // The checked image decides whether the skin draws check marks at all.
    const TqMaskData* checked = GlobalMask(*this, isCheck ? "BOXCHECKED" : "RADIOCHECKED");
    const TqMaskData* shown = CheckGlyph();
    TSize size{MissingGlyphSize, MissingGlyphSize};
    if (checked != nullptr && shown != nullptr)
        size = CheckGlyphSize(*shown);
    const int top = (WindowSize.y - size.cy) / 2;
    return TRect{0, top, size.cx, top + size.cy};
}

TzqPictureInputs TzqCheckBoxWnd::PictureInputs(const TCacheInfo& Parent)
{
    TzqPictureInputs inputs;
    inputs.AddWindowLook(*this, CheckGlyphState(SendMessageW(WndHandle, BM_GETSTATE, 0, 0), IsHoveredWindow(*this)));
    inputs.Add(WndStyle()).Add(static_cast<std::uint64_t>(SendMessageW(WndHandle, BM_GETSTATE, 0, 0)));
    inputs.Add(CachedText);
    inputs.AddFont(reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)),
                   SkinData->OwnerControl != nullptr ? SkinData->OwnerControl->Font()->Color() : clNone);
    inputs.AddParentBackground(*this, Parent);
    return inputs;
}

void TzqCheckBoxWnd::BuildCache(const TCacheInfo& Parent)
{
    const TCacheInfo& parent = Parent;
    SkinData->PrepareCacheBitmap();
    TBitmap* cache = SkinData->CacheBmp.get();
    cache->SetSize(WindowSize.x, WindowSize.y);
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)); font != nullptr)
        cache->Canvas()->Font()->SetHandle(font);
    const TPoint offset{OffsetInParent.x - parent.X, OffsetInParent.y - parent.Y};
    PaintControlSection(SkinData, parent, true, true, cache, offset, Rect(0, 0, WindowSize.x, WindowSize.y),
                        SkinData->IsActive());

    const LRESULT buttonState = SendMessageW(WndHandle, BM_GETSTATE, 0, 0);
    const int glyphState = CheckGlyphState(buttonState, IsHoveredWindow(*this));
    const TRect glyph = GlyphRect();
    const UINT flags = (WndStyle() & BS_MULTILINE) != 0 ? DT_CENTER | DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
    TRect caption{glyph.right + 2, 0, WindowSize.x - 4, WindowSize.y - 2};
    DrawControlTextEx(cache->Canvas(), CachedText, IsWindowEnabled(WndHandle) != 0, glyphState == 1, SkinData, flags,
                      caption, 0);
    if ((buttonState & BST_FOCUS) != 0)
        DrawDottedFocusRect(cache->Canvas(), Rect(caption.left, caption.top + 2, caption.right, caption.bottom - 2));
    if (const TqMaskData* mask = CheckGlyph(); mask != nullptr && cache->Width() > 0) {
        ExchangeParentColor = clSkinTransparent;
        DrawMaskGlyph(cache, Point(glyph.left, glyph.top), glyphState, *mask, 1);
    }
    if (!IsWindowEnabled(WndHandle))
        MixWithParentCache(*this, parent);
    SkinData->BGChanged = false;
}

void TzqCheckBoxWnd::Paint(TMessage& Message)
{
    // As a push button: while the skin state is updating (its parent has not
    // built its background yet) nothing is drawn, and the parent's finished
    // update repaints the window; drawn earlier, the caption would stand on
    // a background that was never filled.
    // The picture is kept between paints while nothing it shows changed.
    PaintWindowFromKeptCache(*this, Message, [this] {
        ExchangeCache.Ready = false;
        SendSkinCommand(ParentHandle, scmGetCache, 0);
        const TCacheInfo parent = ExchangeCache;
        if (FPicture.Stale(*this, PictureInputs(parent)))
            BuildCache(parent);
    });
}

void TzqCheckBoxWnd::Repaint()
{
    RepaintFromNewCache();
}

bool TzqCheckBoxWnd::HasHoverLook() const { return SkinActive(*this); }

void TzqCheckBoxWnd::SubclassWndProc(TMessage& Message)
{
    if (!SkinActive(*this)) {
        Inherited(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
        if (IsWindowVisible(WndHandle))
            WrapLookChange(*this, Message, [this](TMessage& M) { Inherited(M); });
        else
            Inherited(Message);
        return;
    case WM_SETTEXT:
        WrapLookChange(*this, Message, [this](TMessage& M) { Inherited(M); });
        return;
    case WM_PAINT:
    case WM_PRINT: Paint(Message); return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_UPDATEUISTATE: Message.Result = 1; return;
    default: break;
    }
    Inherited(Message);
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: Repaint(); break;
    case WM_KEYDOWN:
        if (Message.WParam == VK_SPACE)
            Repaint();
        break;
    case WM_NCHITTEST:
        // A hit test also comes from a look-up of the window under the
        // pointer: in a window that is not active it does not make the box
        // hovered again. The hover tracking ends the hover when the pointer
        // leaves the box.
        if (IsWindowEnabled(WndHandle) && GetActiveWindow() == GetAncestor(WndHandle, GA_ROOT))
            if (TqSkinManager* manager = HoverManager(); manager != nullptr && manager->Hover().ActiveControl() != WndHandle)
                manager->Hover().SetActiveControl(WndHandle);
        break;
    default: break;
    }
}
