/*
 * Paints a panel from the skin by building its picture into the skin data's cache bitmap: the skin
 * section, the caption on one centred line, then the OnPaint handler. That picture is copied to
 * the window on WM_PAINT and WM_PRINT, with graphic child controls painted over it. Each message
 * is handled by SkinWndProc inside GuardSkinMessage: skin commands are taken first, then a ready,
 * skinned panel goes through SkinnedMessage and any other panel through UnskinnedMessage. Skin
 * load, removal, refresh and other managers' changes are broadcast to the child controls.
 */
#include "skin/windows/qPanel.h"

#include "framework/Application.h"
#include "framework/ControlMessages.h"
#include "framework/SavedDC.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qLayoutQueries.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"

namespace {

// The control kind of a panel (its default section is "PANEL").
constexpr int PanelKind = 73;

}   // namespace

TqPanel::TqPanel(TComponent* AOwner) : TPanel(AOwner), FSkinData(std::make_unique<TqCommonData>(this, true))
{
    FSkinData->ControlKind = PanelKind;
    ControlStyle |= csOpaque;
    // Called here and again in Loaded, so the skin data is set up both for a panel made in code
    // and for one read from a stream.
    FSkinData->Loaded();
}

TqPanel::~TqPanel()
{
    FSkinData.reset();
}

void TqPanel::Loaded()
{
    TPanel::Loaded();
    FSkinData->Loaded();
}

void TqPanel::Paint()
{
    // Without a skin, an assigned OnPaint replaces the framework's panel drawing; it is skipped
    // while the panel is loading and visible.
    if ((FSkinData && FSkinData->IsSkinned()) || !OnPaint) {
        TPanel::Paint();
        return;
    }
    if (!(IsLoading() && Visible()))
        OnPaint(this, Canvas());
}

void TqPanel::SkinLoaded(TMessage& Message) { BroadcastToChildControls(this, Message); }

void TqPanel::SkinRemoved(TMessage& Message)
{
    Invalidate();
    BroadcastToChildControls(this, Message);
}

void TqPanel::SkinRefreshed(TMessage& Message)
{
    BroadcastToChildControls(this, Message);
    if (HandleAllocated())
        Repaint();
}

// The children may be another manager's.
void TqPanel::OtherManagersChange(TMessage& Message) { BroadcastToChildControls(this, Message); }

// True only for a ready, skinned panel whose skin data is still updating, that is, while painting
// would be put off.
bool TqPanel::UpdatePending(const TqCommonData& Data)
{
    return ControlIsReady(this) && Data.IsSkinned() && Data.IsUpdating();
}

void TqPanel::FinishUpdate()
{
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool TqPanel::AnswerSetParentBgFlag(TqSkinCommand& C)
{
    // A skinned panel made to paint its parent's background behind it
    // builds its picture again at once; otherwise the state takes the flag
    // on the common path.
    if (!ControlIsReady(this) || !CommandData().IsSkinned())
        return false;
    // The flag is taken first, so that PrepareCache below sees the new ParentBgForced.
    SkinStateCommand(C.Message, &CommandData());
    if (CommandData().ParentBgForced)
        PrepareCache();
    return true;
}

// The skin's handling of every message runs guarded: an error of its own
// (its painting above all) is reported once per loaded skin, not in a box
// per message, and the message goes on to the class's own handling.
void TqPanel::WndProc(TMessage& Message)
{
    GuardSkinMessage(FSkinData ? FSkinData->SkinManager() : nullptr, HandleAllocated() ? Handle() : nullptr, Message,
                     [&] { SkinWndProc(Message); }, [&] { TPanel::WndProc(Message); });
}

void TqPanel::InheritedWndProc(TMessage& Message)
{
    PassBelow([&] { TPanel::WndProc(Message); });
}

void TqPanel::SkinWndProc(TMessage& Message)
{
    // Skin commands are answered before anything else and never reach the panel's own handling.
    if (ControlSkinCommand(Message, FSkinData.get()))
        return;
    if (FSkinData && ControlIsReady(this) && FSkinData->IsSkinned())
        SkinnedMessage(Message);
    else
        UnskinnedMessage(Message);
}

void TqPanel::SkinnedMessage(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    switch (Message.Msg) {
    case SM_ZORVIKCMD: SkinStateCommand(Message, data); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InheritedWndProc(Message); return;
    case WM_PAINT:
        if (Visible() || IsDesigning())
            PaintMessage(Message);
        else
            InheritedWndProc(Message);
        return;
    // The background is never erased, because the cached picture covers the whole panel and
    // erasing would make it flicker.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_PRINT:
        // Updating is cleared so that PaintSkin below does not return early; it is reset from
        // IsUpdating inside PaintSkin.
        data->Updating = false;
        if (data->BGChanged) {
            PrepareCache();
            // The owner's drawing once more over the fresh cache.
            if (OnPaint)
                PassBelow([&] { OnPaint(this, data->CacheBmp->Canvas()); });
        }
        PaintAllCorners(data, data->IsActive());
        // The given DC receives the picture, but child controls are not repainted here, unlike a
        // WM_PAINT.
        PaintSkin(reinterpret_cast<HDC>(Message.WParam), false);
        Message.Result = 0;
        return;
    case CM_VISIBLECHANGED:
        data->BGChanged = true;
        data->Updating = false;
        InheritedWndProc(Message);
        return;
    // The message is not passed on; a panel with a parent only has its skin data invalidated so
    // that the caption is drawn again into the cache.
    case CM_TEXTCHANGED:
        if (Parent() != nullptr)
            data->Invalidate();
        return;
    default: break;
    }
    // The message number is kept before the common handling, and FSkinData is checked again after
    // InheritedWndProc, since that call may leave the skin data gone.
    const UINT msg = Message.Msg;
    CommonControlMessage(Message, data);
    InheritedWndProc(Message);
    if (!FSkinData)
        return;
    if (msg == WM_SETFONT && !Caption().empty()) {
        FSkinData->BGChanged = true;
        Repaint();
    } else if (msg == CM_ENABLEDCHANGED) {
        FSkinData->Invalidate();
    }
}

void TqPanel::UnskinnedMessage(TMessage& Message)
{
    // With an OnPaint handler, erasing is reported as done so that it does not wipe what the
    // handler draws.
    if (Message.Msg == WM_ERASEBKGND && OnPaint) {
        Message.Result = 1;
        return;
    }
    if (Message.Msg == WM_PRINT) {
        // What the handler draws, straight into the given DC; nothing at
        // all without a handler or a DC.
        HDC dc = reinterpret_cast<HDC>(Message.WParam);
        if (OnPaint && dc != nullptr) {
            const TSavedDC saved(dc);
            Canvas()->SetHandle(dc);
            Canvas()->Font()->Assign(Font());
            Canvas()->Brush()->SetColor(Color());
            PassBelow([&] { OnPaint(this, Canvas()); });
            Canvas()->SetHandle(nullptr);
        }
        Message.Result = 0;
        return;
    }
    InheritedWndProc(Message);
}

void TqPanel::PaintMessage(TMessage& Message)
{
    PAINTSTRUCT ps{};
    HWND wnd = Handle();
    BeginPaint(wnd, &ps);
    HDC given = reinterpret_cast<HDC>(Message.WParam);
    // A WM_PAINT that carries a DC is painted into that DC; otherwise the window's own DC is taken
    // and released again below.
    HDC dc = given != nullptr ? given : GetDC(wnd);
    {
        const TSavedDC saved(dc);
        TCanvas* canvas = Canvas();
        canvas->SetHandle(dc);
        PaintSkin(dc, true);
        canvas->SetHandle(nullptr);
    }
    if (given == nullptr)
        ReleaseDC(wnd, dc);
    EndPaint(wnd, &ps);
    Message.Result = 0;
}

void TqPanel::PaintSkin(HDC DC, bool RepaintChildren)
{
    TqCommonData* data = FSkinData.get();
    if (IsDestroying() || Parent() == nullptr || (Parent()->ControlState() & csCreating) != 0 || data == nullptr ||
        !data->IsSkinned())
        return;
    // While the skin data is updating, nothing is painted and the cache stays as it is.
    data->Updating = data->IsUpdating();
    if (data->Updating)
        return;
    // This is worked out before HalfVisible is updated, so the cache is rebuilt if the panel was
    // partly covered at the last paint.
    const bool needed = data->HalfVisible || data->BGChanged;
    HDC dc = DC != nullptr ? DC : Canvas()->Handle();
    if (dc == nullptr)
        return;
    if (data->NeedsParentBg()) {
        RECT clip{};
        GetClipBox(dc, &clip);
        // For a 100×40 panel, a 100×40 clip box gives false and a 50×40 one gives true, so a
        // partly exposed panel rebuilds its cache at its next paint.
        data->HalfVisible = !(RectWidth(clip) == Width() && RectHeight(clip) == Height());
    } else {
        data->HalfVisible = false;
    }
    // Under ParentBgForced the cache is built by AnswerSetParentBgFlag instead.
    if (needed && !data->ParentBgForced)
        PrepareCache();
    PaintAllCorners(data, data->IsActive());
    const TRect all = Rect(0, 0, Width(), Height());
    CopyCacheExceptChildren(this, data, all, 0, 0, false, dc, all);
    PaintGraphicControls(dc, this, Point(0, 0));
    if (RepaintChildren)
        RepaintChildControls(this);
}

void TqPanel::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    data->PrepareCacheBitmap();
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    TBitmap* cache = data->CacheBmp.get();
    PaintControlSection(data, parentCache, true, true, cache, Point(Left(), Top()), Rect(0, 0, Width(), Height()), 0);
    TRect r = ClientRect();
    // With both bevels and a BevelWidth of 2, the text rectangle shrinks by 4 on each side.
    const int inset = (BevelInner() != bvNone ? BevelWidth() : 0) + (BevelOuter() != bvNone ? BevelWidth() : 0);
    InflateRect(&r, -inset, -inset);
    TCanvas* canvas = cache->Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    const int lineHeight = canvas->TextHeight("W");
    // The caption is one line centred vertically: with top 4, bottom 36 and a line height of 14,
    // the new top is (36+4−14)/2 = 13 and the bottom is 27.
    r.top = (r.bottom + r.top - lineHeight) / 2;
    r.bottom = r.top + lineHeight;
    DrawControlText(canvas, Caption(), EffectivelyEnabled(), false, data, TextAlignFlags(this, Alignment()) | DT_NOPREFIX,
                    r);
    // The program's own drawing: its error is not the skin's.
    if (OnPaint)
        PassBelow([&] { OnPaint(this, canvas); });
    // The cache is current now, so later paints only copy it until something sets BGChanged again.
    data->BGChanged = false;
}
