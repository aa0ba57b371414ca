#include "skin/windows/qToolBar.h"

#include <commctrl.h>

#include <algorithm>

#include "framework/Application.h"
#include "framework/ControlMessages.h"
#include "framework/Exception.h"
#include "framework/ImageList.h"
#include "framework/Menus.h"
#include "framework/SavedDC.h"
#include "skin/model/qConst.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qLayoutQueries.h"
#include "skin/paint/zqPixelOps.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qSkinableMenus.h"

namespace {

// The control kind of a tool bar (its default section is "TOOLBAR").
constexpr int ToolBarKind = 53;

// The skin image index of a button state: 0 normal, 1 hot, 2 pressed.
int ButtonStateIndex(TCustomDrawState State)
{
    if (State == 0 || State == cdsDisabled)
        return 0;
    if ((State & (cdsSelected | cdsChecked)) != 0)
        return 2;
    return 1;
}

// The picture a button's image is drawn into over its key colour before it
// is copied onto the button, kept from one button to the next: a new bitmap
// for each button at every paint of the bar (each step of a resize paints
// them all) cost fresh memory, and its page faults, every time.
TqScratchStore GlyphScratch;

// The size of one frame of a glyph mask entry.
TSize GlyphFrameSize(const TqMaskData& M)
{
    int w = RectWidth(M.R), h = RectHeight(M.R);
    if (M.Bmp && w <= 0) {
        w = M.Bmp->Width();
        h = M.Bmp->Height();
    }
    return TSize{w / std::max<int>(1, M.ImageCount), h / (std::max<int>(0, M.MaskType) + 1)};
}

}   // namespace

TqToolBar::TqToolBar(TComponent* AOwner)
    : TToolBar(AOwner), FSkinData(std::make_unique<TqCommonData>(this, true))
{
    FSkinData->ControlKind = ToolBarKind;
    FSkinData->Loaded();
    InstallHandlers();
}

TqToolBar::~TqToolBar()
{
    FSkinData.reset();
}

void TqToolBar::Loaded()
{
    TToolBar::Loaded();
    FSkinData->Loaded();
    InstallHandlers();
}

void TqToolBar::CreateWnd()
{
    TToolBar::CreateWnd();
    if (FSkinData && FSkinData->IsSkinned(false))
        FSkinData->BGChanged = true;
}

void TqToolBar::SetBtnDisabledKind(TqDisabledKind Value)
{
    if (FBtnDisabledKind == Value)
        return;
    FBtnDisabledKind = Value;
    if (HandleAllocated())
        Repaint();
}

void TqToolBar::InstallHandlers()
{
    if (FSkinData && FSkinData->IsSkinned(false)) {
        // The bar's own painting calls the skin back: the skin's errors are
        // reported once per skin, and the bar then draws what it draws.
        OnAdvancedCustomDraw = [this](TToolBar* Sender, const TRect& R, TCustomDrawStage Stage, bool& DefaultDraw) {
            GuardSkinCallback(FSkinData ? FSkinData->SkinManager() : nullptr,
                              [&] { DrawBackground(Sender, R, Stage, DefaultDraw); });
        };
        if (!IsDesigning())
            OnAdvancedCustomDrawButton = [this](TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                                TCustomDrawStage Stage, TTBCustomDrawFlags& Flags, bool& DefaultDraw) {
                GuardSkinCallback(FSkinData ? FSkinData->SkinManager() : nullptr,
                                  [&] { DrawButton(Sender, Button, State, Stage, Flags, DefaultDraw); });
            };
    } else {
        OnAdvancedCustomDraw = nullptr;
        OnAdvancedCustomDrawButton = nullptr;
    }
}

// The message that hooks the popup menus put into the form since it was posted.
UINT HookMenusMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TqToolBarHookInsertedMenus");
    return message;
}

// A popup menu put into the form (or taken out of it) at run time gets the
// default manager's skinned items (or loses them). A component tells its
// owner of itself from its base constructor, before it is a popup menu: such
// a component is looked at again once the message loop is back.
void TqToolBar::Notification(TComponent* AComponent, TOperation Operation)
{
    TToolBar::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove) {
        if (AComponent == FDroppedButton)
            FDroppedButton = nullptr;
        std::erase(FInserted, AComponent);
    }
    if (IsLoading() || IsDestroying() || !FSkinData || !FSkinData->IsSkinned(false))
        return;
    auto* popup = dynamic_cast<TPopupMenu*>(AComponent);
    if (popup == nullptr) {
        if (Operation == TOperation::opInsert && HandleAllocated()) {
            FInserted.push_back(AComponent);
            PostMessageW(Handle(), HookMenusMessage(), 0, 0);
        }
        return;
    }
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    auto* menus = manager != nullptr ? dynamic_cast<TqSkinableMenus*>(manager->SkinableMenus()) : nullptr;
    if (menus != nullptr)
        menus->HookMenuItems(popup, Operation == TOperation::opInsert);
}

void TqToolBar::HookInsertedMenus()
{
    std::vector<TComponent*> inserted;
    inserted.swap(FInserted);
    TqSkinManager* manager = TqSkinManager::DefaultManager();
    auto* menus = manager != nullptr ? dynamic_cast<TqSkinableMenus*>(manager->SkinableMenus()) : nullptr;
    if (menus == nullptr || !FSkinData || !FSkinData->IsSkinned(false))
        return;
    for (TComponent* c : inserted)
        if (auto* popup = dynamic_cast<TPopupMenu*>(c))
            menus->HookMenuItems(popup, true);
}

void TqToolBar::SkinLoaded(TMessage& Message) { BroadcastToChildControls(this, Message); }

void TqToolBar::SkinRemoved(TMessage& Message) { ShowSkinChange(Message); }

void TqToolBar::SkinRefreshed(TMessage& Message) { ShowSkinChange(Message); }

void TqToolBar::ShowSkinChange(TMessage& Message)
{
    FDroppedButton = nullptr;
    BroadcastToChildControls(this, Message);
    InstallHandlers();
    // The window erases and redraws all of itself, the background included,
    // skinned or not; one that does not show (its form frozen for a skin
    // change) does so when it shows or thaws.
    if (HandleAllocated() && IsWindowVisible(Handle())) {
        RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
}

bool TqToolBar::AnswerMouseLeave(TqSkinCommand&)
{
    // The hover tracking saw the pointer leave the bar, however it left: the
    // hot button turns normal at once (a flat bar's own leave tracking
    // would see it only some time later).
    if (HandleAllocated() && !IsDesigning()) {
        if (Flat())
            SendMessageW(Handle(), TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
        else
            MouseLeft();
    }
    return false;
}

bool TqToolBar::AnswerGetCache(TqSkinCommand&)
{
    // A skinned bar's own cache; a bar not skinned leaves the question to
    // its skin state.
    if (!ControlIsReady(this) || !CommandData().IsSkinned(false))
        return false;
    AnswerCache();
    return true;
}

void TqToolBar::FinishUpdate()
{
    if (HandleAllocated())
        Repaint();
}

// The skin's handling of every message runs guarded: an error of its own
// (its painting above all) is reported once per loaded skin, not in a box
// per message, and the message goes on to the class's own handling.
void TqToolBar::WndProc(TMessage& Message)
{
    GuardSkinMessage(FSkinData ? FSkinData->SkinManager() : nullptr, HandleAllocated() ? Handle() : nullptr, Message,
                     [&] { SkinWndProc(Message); }, [&] { TToolBar::WndProc(Message); });
}

void TqToolBar::InheritedWndProc(TMessage& Message)
{
    PassBelow([&] { TToolBar::WndProc(Message); });
}

void TqToolBar::SkinWndProc(TMessage& Message)
{
    if (ControlSkinCommand(Message, FSkinData.get()))
        return;
    if (Message.Msg == HookMenusMessage()) {
        HookInsertedMenus();
        return;
    }
    if (!FSkinData || !ControlIsReady(this) || !FSkinData->IsSkinned(false)) {
        InheritedWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_NCPAINT: WMNCPaint(Message); return;
    case WM_PRINT: WMPrint(Message); return;
    case CM_TEXTCHANGED:
        Repaint();
        Message.Result = 0;
        return;
    case CN_NOTIFY:
        if (const auto* header = reinterpret_cast<const NMTOOLBARW*>(Message.LParam);
            header->hdr.code == TBN_DROPDOWN) {
            const int index = static_cast<int>(SendMessageW(Handle(), TB_COMMANDTOINDEX, header->iItem, 0));
            TBBUTTON button{};
            if (SendMessageW(Handle(), TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button))) {
                FDroppedButton = ButtonAt(index);
                RepaintButton(index, true);
            }
        } else if (header->hdr.code == TBN_DELETINGBUTTON) {
            if (FHotIndex >= SendMessageW(Handle(), TB_BUTTONCOUNT, 0, 0))
                FHotIndex = -1;
        }
        break;
    default: break;
    }
    CommonPath(Message);
}

void TqToolBar::CommonPath(TMessage& Message)
{
    const UINT msg = Message.Msg;
    CommonControlMessage(Message, FSkinData.get());
    if (msg == CN_COMMAND) {
        // A button's click runs the program's handler: its failure goes on
        // to be reported, as on a bar with no skin.
        InheritedWndProc(Message);
    } else {
        try {
            InheritedWndProc(Message);
        } catch (const Exception&) {
            // A failure of the framework's own handling leaves the bar as it is.
        }
    }
    if (!FSkinData)
        return;
    switch (msg) {
    case WM_SIZE:
    case CM_VISIBLECHANGED:
    case CM_ENABLEDCHANGED:
        if (HandleAllocated())
            RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
        break;
    case WM_MOUSEMOVE:
        if (IsDesigning())
            break;
        if (!Flat())
            MouseMoved(TPoint{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))});
        // The bar is the hovered window, so that the hover tracking ends its
        // hot button when the pointer leaves.
        if (TqSkinManager* manager = TqSkinManager::DefaultManager(); manager != nullptr && HandleAllocated())
            manager->Hover().SetActiveControl(Handle());
        break;
    case CM_MOUSELEAVE:
        if (!Flat() && !IsDesigning())
            MouseLeft();
        break;
    case CM_DROPDOWNCLOSED:
        if (FDroppedButton != nullptr) {
            FHotIndex = -1;
            const int index = FDroppedButton->Index();
            FDroppedButton = nullptr;
            RepaintButton(index, true);
        }
        break;
    default: break;
    }
}

void TqToolBar::AnswerCache()
{
    TqCommonData* data = FSkinData.get();
    if (!data->CacheBmp) {
        ExchangeCache = TCacheInfo{};
        return;
    }
    const TPoint offset = ClientOffset();
    ExchangeCache = MakeCacheInfo(data->CacheBmp.get(), offset.x, offset.y);
}

TPoint TqToolBar::ClientOffset()
{
    if (!HandleAllocated())
        return TPoint{0, 0};
    TRect client{};
    GetClientRectInWindow(Handle(), client);
    return TPoint{client.left, client.top};
}

void TqToolBar::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    data->PrepareCacheBitmap();
    PaintControlSection(data, parentCache, true, true, data->CacheBmp.get(), Point(Left(), Top()),
                        Rect(0, 0, Width(), Height()), 0);
    data->BGChanged = false;
}

void TqToolBar::CopyEdges(HDC DC)
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    if (cache == nullptr || cache->Empty())
        return;
    TRect client{};
    GetClientRectInWindow(Handle(), client);
    const TSavedDC saved(DC);
    ExcludeClipRect(DC, client.left, client.top, client.right, client.bottom);
    BitBlt(DC, 0, 0, Width(), Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TqToolBar::WMNCPaint(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    data->Updating = data->IsUpdating();
    Message.Result = 0;
    if (IsDestroying() || data->Updating)
        return;
    TRect client{};
    GetClientRectInWindow(Handle(), client);
    if (client.left == 0 && client.top == 0 && client.right == Width() && client.bottom == Height())
        return;
    if (data->BGChanged)
        PrepareCache();
    HDC dc = GetWindowDC(Handle());
    CopyEdges(dc);
    ReleaseDC(Handle(), dc);
}

void TqToolBar::WMPrint(TMessage& Message)
{
    TqCommonData* data = FSkinData.get();
    data->Updating = false;
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    TRect client{};
    GetClientRectInWindow(Handle(), client);
    if (data->BGChanged)
        PrepareCache();
    CopyEdges(dc);
    {
        const TSavedDC saved(dc);
        POINT old{};
        OffsetViewportOrgEx(dc, client.left, client.top, &old);
        IntersectClipRect(dc, 0, 0, RectWidth(client), RectHeight(client));
        // The window class paints a given DC only over its buttons' bounds:
        // the rest of the client area gets the background here.
        CopyCacheExceptChildren(this, data, Rect(client.left, client.top, Width(), Height()), 0, 0, false, dc,
                                Rect(0, 0, RectWidth(client), RectHeight(client)));
        SendMessageW(Handle(), WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
    Message.Result = 0;
}

void TqToolBar::DrawBackground(TToolBar*, const TRect& R, TCustomDrawStage Stage, bool& DefaultDraw)
{
    TqCommonData* data = FSkinData.get();
    if (!data || !data->IsSkinned(false)) {
        DefaultDraw = true;
        return;
    }
    data->Updating = data->IsUpdating();
    if (Stage != cdPrePaint) {
        DefaultDraw = false;
        return;
    }
    if (data->Updating)
        return;
    data->CacheBmp->Canvas()->Font()->Assign(Font());
    if (data->BGChanged)
        PrepareCache();
    const TPoint offset = ClientOffset();
    HDC dc = Canvas()->Handle();
    // The cache's corners are as the section painted them: a repaint of them
    // here would read the parent's picture at another offset, so that a
    // textured skin's corner pixels changed after the first hover.
    CopyCacheExceptChildren(this, data, Rect(offset.x, offset.y, Width(), Height()), 0, 0, false, dc, R);
    PaintGraphicControls(dc, this, Point(0, 0));
    RepaintChildControls(this);
    if (offset.x != 0 || offset.y != 0 || ClientWidth() != Width() || ClientHeight() != Height())
        SendMessageW(Handle(), WM_NCPAINT, 0, 0);
}

void TqToolBar::DrawButton(TToolBar*, TToolButton* Button, TCustomDrawState State, TCustomDrawStage Stage,
                           TTBCustomDrawFlags& Flags, bool& DefaultDraw)
{
    TqCommonData* data = FSkinData.get();
    if (!data || !data->IsSkinned(false)) {
        DefaultDraw = true;
        return;
    }
    DefaultDraw = false;
    if (Stage != cdPrePaint)
        return;
    const int index = Button->Index();
    if (!Flat() && !IsDesigning() && index == FHotIndex && index >= 0)
        State |= cdsHot;
    Flags |= tbNoEdges | tbNoEtchedEffect;

    TRect r{};
    if (index < 0 || !SendMessageW(Handle(), TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) || IsRectEmpty(&r))
        return;
    const int w = RectWidth(r), h = RectHeight(r);
    auto bmp = NewBitmap24(w, h);
    TCanvas* canvas = bmp->Canvas();
    canvas->Font()->Assign(Font());
    const int state = ButtonStateIndex(State);
    TqSkinManager* manager = data->SkinManager();
    const int section = manager->FindSectionIndex("TOOLBUTTON");

    AnswerCache();
    const TCacheInfo barCache = ExchangeCache;
    TCacheInfo parent = barCache;
    parent.X += r.left;
    parent.Y += r.top;

    const int border = manager->FindMaskIndex(section, "TOOLBUTTON", "BORDERSMASK");
    // The background takes the button's place in the bar's cache as its own
    // argument (the parent image is the bar's cache unshifted); the masks
    // read the parent image at the button's place.
    PaintSectionBackground(section, "TOOLBUTTON", barCache, state, Rect(0, 0, w, h), Point(r.left, r.top),
                           bmp.get(), manager);
    if (manager->IsValidMaskIndex(border))
        PaintMaskedImage(bmp.get(), Rect(0, 0, w, h), true, nullptr, true, state, manager->Skin().Masks[border],
                         parent);

    const bool dropDown = Button->Style() == tbsDropDown;
    const int contentWidth = w - (dropDown ? GetSystemMetrics(SM_CXVSCROLL) : 0);
    const int shift = state == 2 ? 1 : 0;
    TImageList* images = Images();
    const int imageWidth = images != nullptr ? images->Width() : 0;
    const int imageHeight = images != nullptr ? images->Height() : 0;
    const int textHeight = canvas->TextHeight("A");

    if (ShowCaptions()) {
        TRect tr{};
        if (List()) {
            tr = Rect(images != nullptr ? imageWidth + 6 : 1, 2, contentWidth - 2, h - 2);
        } else {
            const int x0 = (contentWidth - canvas->TextWidth(Button->Caption())) / 2;
            int y0 = 0, top = 0;
            if (images != nullptr) {
                y0 = (h - imageHeight - textHeight - 3) / 2;
                top = y0 + imageHeight + 3;
            } else {
                y0 = (h - textHeight) / 2;
                top = y0;
            }
            tr = Rect(x0 - 1, top, contentWidth - x0 + 2, h - y0);
        }
        OffsetRect(&tr, shift, shift);
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        DrawSectionText(canvas, Button->Caption(), true, manager, state > 0, section,
                        DT_SINGLELINE | DT_CENTER | DT_VCENTER, tr);
    }

    if (images != nullptr && Button->ImageIndex() >= 0 && Button->ImageIndex() < images->Count()) {
        TImageList* list = state > 0 && HotImages() != nullptr && Button->ImageIndex() < HotImages()->Count()
                               ? HotImages()
                               : images;
        TPoint at{};
        if (List()) {
            at = Point(5, (h - list->Height()) / 2);
        } else {
            at.x = (w - list->Width()) / 2 + 1 - (dropDown ? 8 : 0);
            at.y = (h - list->Height() - (ShowCaptions() ? textHeight + 3 : 0)) / 2;
        }
        at.x += shift;
        at.y += shift;
        // The picture over the list's background colour, or magenta for a
        // list without one, copied without that colour.
        const TColor key = list->BkColor() == clNone ? static_cast<TColor>(0x00FF00FF)
                                                     : static_cast<TColor>(ColorToRGB(list->BkColor()));
        const TqScratchPicture glyph(GlyphScratch, list->Width(), list->Height());
        glyph->Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
        glyph->Canvas()->Brush()->SetColor(key);
        glyph->Canvas()->FillRect(Rect(0, 0, list->Width(), list->Height()));
        list->Draw(glyph->Canvas(), 0, 0, Button->ImageIndex());
        CopyBitmapTransparent(bmp.get(), glyph.get(), at.x, key, at.y);
    }

    if (dropDown) {
        const int arrowSection = manager->FindSectionIndex("SCROLLBTNBOTTOM");
        const int arrow = manager->FindMaskIndex(arrowSection, "SCROLLBTNBOTTOM", "GLYPHMASK");
        if (manager->IsValidMaskIndex(arrow)) {
            int partState = 0;
            if ((Button == FDroppedButton && Button->DropdownMenu() != nullptr) || Button->Down())
                partState = 2;
            else if ((State & cdsHot) != 0)
                partState = 1;
            if (manager->IsValidMaskIndex(border))
                PaintMaskedImage(bmp.get(), Rect(contentWidth, 0, w, h), true, nullptr, true, partState,
                                 manager->Skin().Masks[border], parent);
            const TqMaskData& m = manager->Skin().Masks[arrow];
            const TSize frame = GlyphFrameSize(m);
            DrawMaskGlyph(bmp.get(),
                          Point((w - contentWidth - frame.cx - 3) / 2 + contentWidth + 2,
                                (ButtonHeight() - frame.cy) / 2),
                          partState, m, 1);
        }
    }

    if (!Button->Enabled())
        ApplyDisabledKind(bmp.get(), FBtnDisabledKind, this, Point(r.left, r.top), barCache);
    BitBlt(Canvas()->Handle(), r.left, r.top, w, h, canvas->Handle(), 0, 0, SRCCOPY);
}

TToolButton* TqToolBar::ButtonAt(int Index)
{
    TBBUTTON button{};
    if (Index < 0 || !SendMessageW(Handle(), TB_GETBUTTON, Index, reinterpret_cast<LPARAM>(&button)))
        return nullptr;
    return ButtonByCommand(static_cast<UINT>(button.idCommand));
}

void TqToolBar::RepaintButton(int Index, bool EvenIfDown)
{
    TToolButton* button = ButtonAt(Index);
    if (button == nullptr || (!EvenIfDown && button->Down()) || !HandleAllocated() || !Visible())
        return;
    HWND wnd = Handle();
    HDC dc = GetWindowDC(wnd);
    {
        const TSavedDC saved(dc);
        const TPoint offset = ClientOffset();
        SetViewportOrgEx(dc, offset.x, offset.y, nullptr);
        Canvas()->SetHandle(dc);
        TTBCustomDrawFlags flags = 0;
        bool defaultDraw = true;
        DrawButton(this, button, 0, cdPrePaint, flags, defaultDraw);
        Canvas()->SetHandle(nullptr);
    }
    ReleaseDC(wnd, dc);
}

void TqToolBar::MouseMoved(TPoint P)
{
    HWND wnd = Handle();
    const int count = static_cast<int>(SendMessageW(wnd, TB_BUTTONCOUNT, 0, 0));
    int hit = -1;
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (SendMessageW(wnd, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)) && PtInRect(&r, P)) {
            TToolButton* b = ButtonAt(i);
            if (b != nullptr &&
                (b->Style() == tbsButton || b->Style() == tbsCheck || b->Style() == tbsDropDown))
                hit = i;
            break;
        }
    }
    if (hit == FHotIndex)
        return;
    if (hit >= 0 && !ButtonAt(hit)->Enabled())
        return;
    const int previous = FHotIndex;
    FHotIndex = hit;
    RepaintButton(previous);
    RepaintButton(hit);
}

void TqToolBar::MouseLeft()
{
    const int previous = FHotIndex;
    FHotIndex = -1;
    RepaintButton(previous);
}
