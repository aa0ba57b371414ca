// The skinned combo box's pictures: the cache (face over the parent's image,
// button, arrow, text, disabled look), its copy to the screen by style, and
// the drawing of items in the closed box and in the open list.
#include "framework/Application.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qLayoutQueries.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qOptionsText.h"
#include "skin/windows/qComboBox.h"

void TqCustomComboBox::PaintSkinned(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    // With no handle, or while not showing, nothing is drawn and no DC is taken.
    if (!HandleAllocated() || !Showing())
        return;
    const HWND wnd = Handle();
    // A DC from the caller is used as is; otherwise the window's DC is taken here and released at
    // the end.
    HDC dc = DC != nullptr ? DC : GetDC(wnd);
    // While updating nothing is drawn, but a DC fetched here is still released.
    data->Updating = data->IsUpdating();
    if (!data->Updating) {
        // A box that was last seen sticking out of its parent's client area, or whose parent
        // reports it half visible (LParam 1), has its cache rebuilt on every paint.
        bool halfVisible = data->HalfVisible;
        if (!halfVisible && Parent() != nullptr) {
            TMessage ask{};
            ask.Msg = SM_ZORVIKCMD;
            ask.WParam = SkinCommandWParam(scmIsHalfVisible);
            Parent()->WindowProc(ask);
            halfVisible = ask.LParam == 1;
        }
        data->BGChanged = data->BGChanged || halfVisible;
        // This is stored only after the check, so it affects the next paint.
        if (TWinControl* parent = Parent())
            data->HalfVisible = !RectContains(parent->ClientRect(), BoundsRect());
        if (data->BGChanged)
            PrepareCache();
        PaintAllCorners(data, data->IsActive());
        CopyToDC(dc);
    }
    if (DC == nullptr)
        ReleaseDC(wnd, dc);
}

void TqCustomComboBox::CopyToDC(HDC DC)
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    if (cache == nullptr || cache->Empty())
        return;
    HDC source = cache->Canvas()->Handle();
    auto whole = [&] { BitBlt(DC, 0, 0, cache->Width(), cache->Height(), source, 0, 0, SRCCOPY); };
    auto strips = [&] { CopyBorderStrips(DC, 0, 0, cache->Width(), cache->Height(), source, 0, 0, FaceFrame); };
    auto button = [&] {
        const TRect b = ButtonRect();
        BitBlt(DC, b.left, b.top, RectWidth(b), RectHeight(b), source, b.left, b.top, SRCCOPY);
    };
    // A disabled box shows the whole cache, which PrepareCache has already given the disabled
    // look.
    if (!Enabled()) {
        whole();
        return;
    }
    switch (Style()) {
    case csDropDown:
        // While the user types, the edit part shows its own text.
        if (ShowsFocus()) {
            // Only the FaceFrame-wide border and the button come from the cache, so the edit child
            // shows the text being typed.
            strips();
            button();
        } else {
            whole();
        }
        return;
    case csSimple: strips(); return;
    // A drop-down list has no edit child, and its text is already in the cache.
    case csDropDownList: whole(); return;
    case csOwnerDrawFixed:
    case csOwnerDrawVariable: {
        strips();
        button();
        // Owner-drawn boxes take the frame and button from the cache, then draw the current item
        // into EditArea through the canvas bound to DC.
        TOwnerDrawState state = odComboBoxEdit;
        if (ShowsFocus())
            state |= odFocused | odSelected;
        TCanvas* canvas = Canvas();
        canvas->SetHandle(DC);
        try {
            DrawItem(ItemIndex(), EditArea(), state);
        } catch (...) {
            canvas->SetHandle(nullptr);
            throw;
        }
        canvas->SetHandle(nullptr);
        return;
    }
    }
}

void TqCustomComboBox::PrepareCache()
{
    TqCommonData* data = FSkinData.get();
    data->PrepareCacheBitmap();
    TBitmap* cache = data->CacheBmp.get();
    // The simple style's cache covers only the edit row: ItemHeight 15 gives height 23, not the
    // height of the control with its list.
    if (Style() == csSimple)
        cache->SetSize(Width(), ItemHeight() + 8);
    TCacheInfo parentCache;
    data->GetParentCache(parentCache);
    PaintControlSection(data, parentCache, true, true, cache, Point(Left(), Top()),
                        Rect(0, 0, cache->Width(), cache->Height()), data->IsActive());
    if (Style() != csSimple) {
        PaintButton();
        // With an OnDrawItem handler, the owner-drawn text is drawn in CopyToDC, not into the
        // cache.
        if (!(ItemsOwnerDrawn() && OnDrawItem))
            PaintEditText();
    }
    // The disabled look goes on last, so it covers the face, button and text.
    if (!Enabled())
        ApplyDisabledKind(cache, FDisabledKind, this, Point(Left(), Top()), parentCache);
    data->BGChanged = false;
}

void TqCustomComboBox::PaintButton()
{
    TqCommonData* data = FSkinData.get();
    TqSkinManager* manager = data->SkinManager();
    TBitmap* cache = data->CacheBmp.get();
    const TRect r = ButtonRect();
    // The simple style's ButtonRect is empty, so no button is painted.
    if (manager == nullptr || RectWidth(r) <= 0 || RectHeight(r) <= 0)
        return;
    // The state is 2 while dropped, 1 while active, and 0 otherwise.
    const int state = FDropped ? 2 : data->IsActive() != 0 ? 1 : 0;
    const TqSkinModel& skin = manager->Skin();
    const int button = manager->FindSectionIndex("COMBOBTN");
    if (manager->IsValidSkinIndex(button)) {
        // The face under the button is the button's parent image.
        auto under = NewBitmap24Like(cache);
        BitBlt(under->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
               SRCCOPY);
        PaintSectionWithBorder(button, "COMBOBTN", MakeCacheInfo(under.get(), 0, 0), -1, -1, manager, cache,
                               Point(r.left, r.top), r, state, true);
    }
    // The arrow mask comes from the box's own section; with no valid mask, no arrow is drawn.
    const int glyph = manager->FindMaskIndex(data->SkinIndex, data->SkinSection(), "GLYPHMASK");
    if (!manager->IsValidMaskIndex(glyph))
        return;
    const TqMaskData& mask = skin.Masks[glyph];
    // An ImageCount of 0 counts as 1, which avoids dividing by zero. Example: a mask 48 wide with
    // 3 images gives frames 16 wide; a height of 20 with MaskType 1 gives a glyph height of 10,
    // placed at (21−10)/2 = 5 in a box 21 high.
    const int images = mask.ImageCount > 0 ? mask.ImageCount : 1;
    const int frameWidth = RectWidth(mask.R) / images;
    const int glyphHeight = RectHeight(mask.R) / (mask.MaskType + 1);
    DrawMaskGlyph(cache, Point(r.left + (RectWidth(r) - frameWidth) / 2, (Height() - glyphHeight) / 2), state, mask,
                  1);
}

void TqCustomComboBox::PaintEditText()
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    TCanvas* canvas = cache->Canvas();
    canvas->Font()->Assign(Font());
    TRect r = EditArea();
    // Only a focused, enabled drop-down list shows its text highlighted, with a dotted focus
    // rectangle.
    const bool selected = ShowsFocus() && Style() == csDropDownList && Enabled();
    // The text stands 1 pixel in, except in csDropDown where it matches the edit child.
    const int inset = Style() == csDropDown ? 0 : 1;
    TRect text{r.left + inset, r.top + inset, r.right, r.bottom};
    if (selected) {
        FillDCRect(canvas->Handle(), r, ColorToRGB(clHighlight));
        canvas->Font()->SetColor(clHighlightText);
    }
    // A clear brush keeps the face visible behind the text.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->DrawTextRect(Text(), text, DT_SINGLELINE | DT_NOPREFIX | DT_TOP | DT_LEFT);
    if (selected)
        DrawDottedFocusRect(canvas, r);
}

void TqCustomComboBox::PaintText()
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    TCanvas* canvas = cache->Canvas();
    canvas->Font()->Assign(Font());
    // The font is set even when there is no item to draw.
    if (ItemIndex() < 0)
        return;
    // The text runs from x 4 up to the left edge of the button.
    const TRect r{4, FaceFrame, ButtonRect().left, Height() - FaceFrame};
    DrawControlText(canvas, Text(), Enabled(), FSkinData->IsActive() != 0, FSkinData.get(),
                    DT_SINGLELINE | DT_NOPREFIX | TextAlignFlags(this, FAlignment), r);
}

// ---- items ----

void TqCustomComboBox::CNDrawItemSkinned(TMessage& Message)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam);
    TBitmap* cache = FSkinData->CacheBmp.get();
    const bool editPart = (item->itemState & ODS_COMBOBOXEDIT) != 0;
    // An unfocused closed edit part takes the whole cache; TRUE ends the handling without the
    // framework's CNDrawItem.
    if (editPart && (item->itemState & ODS_FOCUS) == 0 && !FDropped && cache != nullptr && !cache->Empty()) {
        BitBlt(item->hDC, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
        Message.Result = TRUE;
        return;
    }
    CNDrawItem(Message);
}

void TqCustomComboBox::DrawItem(int Index, const TRect& R, TOwnerDrawState State)
{
    if ((State & odComboBoxEdit) != 0 && FSkinData && Skinned())
        DrawEditPart(Index, R, State);
    else
        DrawListItem(Index, R, State);
}

void TqCustomComboBox::DrawEditPart(int Index, const TRect& R, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    TBitmap* cache = FSkinData->CacheBmp.get();
    // The cache is the background under whatever is drawn next.
    if (cache != nullptr && !cache->Empty())
        BitBlt(canvas->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    // A read-only box still shows its item (an owner-drawn one through its
    // handler); only an editable one takes the box's font here.
    if (Enabled() && !FReadOnly)
        canvas->Font()->Assign(Font());
    // The skin's FocusedFlag counts as focus even when the state flags say otherwise.
    const bool focused = (State & (odSelected | odFocused)) != 0 || FSkinData->FocusedFlag;
    // An index out of range, such as −1 with nothing chosen, gives empty text.
    const String text = Index >= 0 && Index < Items()->Count() ? Items()->Strings(Index) : String();
    const int inset = Style() == csDropDown ? 0 : 1;
    // In the closed box without a handler, an unfocused item adds nothing: its text is already in
    // the cache.
    if (!FDropped) {
        if (OnDrawItem) {
            canvas->Brush()->SetColor(focused ? clHighlight : Color());
            canvas->Font()->SetColor(focused ? clHighlightText : Font()->Color());
            OnDrawItem(this, Index, R, State);
        } else if (focused) {
            canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
            canvas->Brush()->SetColor(clHighlight);
            canvas->Font()->SetColor(clHighlightText);
            canvas->FillRect(R);
            canvas->Brush()->SetStyle(TBrushStyle::bsClear);
            TRect t{R.left + inset, R.top + inset, R.right, R.bottom};
            canvas->DrawTextRect(text, t, DT_SINGLELINE | DT_NOPREFIX);
        }
        return;
    }
    // While the list is open, the text is drawn over the copied cache with a clear brush.
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    if (OnDrawItem)
        OnDrawItem(this, Index, R, State);
    else {
        TRect t{R.left + inset, R.top + inset, R.right, R.bottom};
        canvas->DrawTextRect(text, t, DT_SINGLELINE | DT_NOPREFIX);
    }
    if ((State & odFocused) != 0)
        DrawDottedFocusRect(canvas, R);
}

// An item of the open list (or of the closed box without a skin): every
// item shows its own text, whatever the box's text is.
void TqCustomComboBox::DrawListItem(int Index, const TRect& R, TOwnerDrawState State)
{
    TCanvas* canvas = Canvas();
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    // A selected item is highlighted; when a handler is set, filling it is left to the handler.
    if ((State & (odSelected | odFocused)) != 0) {
        canvas->Brush()->SetColor(clHighlight);
        canvas->Font()->SetColor(clHighlightText);
        if (!OnDrawItem)
            canvas->FillRect(R);
    } else {
        // Unselected items are filled with the box's colour, and their text is grey while the box
        // is disabled.
        canvas->Font()->SetColor(Enabled() ? Font()->Color() : clGrayText);
        canvas->Brush()->SetColor(Color());
        canvas->FillRect(R);
    }
    if (OnDrawItem) {
        OnDrawItem(this, Index, R, State);
        return;
    }
    // An index out of range draws only the background.
    if (Index < 0 || Index >= Items()->Count())
        return;
    const int inset = Style() == csDropDown ? 0 : 1;
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    TRect t{R.left + inset, R.top + inset, R.right, R.bottom};
    canvas->DrawTextRect(Items()->Strings(Index), t, DT_SINGLELINE | DT_NOPREFIX);
}
