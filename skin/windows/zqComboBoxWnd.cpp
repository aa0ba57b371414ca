#include "skin/windows/zqComboBoxWnd.h"

#include <algorithm>
#include <vector>

#include "framework/Codepage.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqSimplePaint.h"

namespace {

constexpr int ComboFrame = 3;

String ComboItemText(HWND Combo, int Index)
{
    const LRESULT length = SendMessageW(Combo, CB_GETLBTEXTLEN, Index, 0);
    if (length <= 0)
        return String();
    std::vector<wchar_t> text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(Combo, CB_GETLBTEXT, Index, reinterpret_cast<LPARAM>(text.data()));
    return WideToStr(WideString(text.data()));
}

}   // namespace

void TzqComboBoxWnd::Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
                           TqCommonData* ASkinData)
{
    TzqEditWnd::Setup(Handle, ScrollFlag, Section, AManager, ASkinData);
    ListWnd = nullptr;
    FEditHook.Remove();
    if (HWND edit = Handle != nullptr ? FindWindowExW(Handle, nullptr, L"Edit", nullptr) : nullptr)
        FEditHook = HookWndProc(edit, [this, edit](TMessage& Message, const TCallPrevious& Previous) {
            EditMessage(edit, Message, Previous);
        });
}

void TzqComboBoxWnd::EditMessage(HWND Edit, TMessage& Message, const TCallPrevious& Previous)
{
    const bool painting = Message.Msg == WM_PAINT || (Message.Msg == WM_PRINTCLIENT && Message.WParam != 0);
    if (painting && HorzBar && VertBar && BarsSkinned() &&
        PaintDisabledEdit(Edit, reinterpret_cast<HDC>(Message.WParam), SkinData->OwnerControl)) {
        Message.Result = 0;
        return;
    }
    Previous(Message);
}

bool TzqComboBoxWnd::IsSimple() { return (WndStyle() & 3) == CBS_SIMPLE; }

TRect TzqComboBoxWnd::ButtonRect()
{
    RECT window{};
    GetWindowRect(WndHandle, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    const int bw = (WndStyle() & 2) != 0 ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    if ((GetWindowLongPtrW(WndHandle, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0)
        return TRect{2, 2, 2 + bw, h - 2};
    return TRect{w - 2 - bw, 2, w - 2, h - 2};
}

int TzqComboBoxWnd::ButtonState()
{
    if (ListWnd != nullptr && IsWindowVisible(ListWnd))
        return 2;
    TqSkinManager* hover = TqSkinManager::DefaultManager();
    if (SkinData->IsActive() != 0 || (hover != nullptr && hover->Hover().ActiveControl() == WndHandle))
        return 1;
    return 0;
}

void TzqComboBoxWnd::BuildButtonPicture(TBitmap* Cache, const TRect& R, int State)
{
    TqSkinManager* manager = SkinData->SkinManager();
    const TqCommonIndexes& common = manager->Skin().Common;
    // The button is drawn over a copy of the cache, in a picture kept for
    // the next build: a skin switch builds the button of every combo box
    // again, and a picture made and freed each time cost a DIB section and
    // a DC each.
    if (!FButtonWork)
        FButtonWork = NewBitmap24Like(Cache);
    else
        FButtonWork->SetSize(Cache->Width(), Cache->Height());
    TBitmap* copy = FButtonWork.get();
    BitBlt(copy->Canvas()->Handle(), 0, 0, Cache->Width(), Cache->Height(), Cache->Canvas()->Handle(), 0, 0, SRCCOPY);
    if (manager->IsValidSkinIndex(common.ComboBtn)) {
        PaintSectionByIndexes(common.ComboBtn, common.ComboBtnBorder, common.ComboBtnPattern,
                              common.ComboBtnHotPattern, manager, copy, Point(R.left, R.top), R, State, true,
                              MakeCacheInfo(Cache, 0, 0), "COMBOBTN");
        if (manager->IsValidMaskIndex(common.ComboBoxGlyph)) {
            int gw = 0, gh = 0;
            manager->Skin().GetMaskFrameSize(common.ComboBoxGlyph, gw, gh);
            DrawMaskGlyph(copy,
                          Point(R.left + (R.right - R.left - gw) / 2, (Cache->Height() - gh) / 2), State,
                          manager->Skin().Masks[common.ComboBoxGlyph], 1);
        }
    }
    // Only the part of the button on the cache was ever copied to the window.
    const int left = std::max(0, static_cast<int>(R.left)), top = std::max(0, static_cast<int>(R.top));
    const int right = std::min(copy->Width(), static_cast<int>(R.right));
    const int bottom = std::min(copy->Height(), static_cast<int>(R.bottom));
    // Kept too, given the part's size (every pixel of it is copied below).
    if (!FButtonPicture)
        FButtonPicture = NewBitmap24(std::max(0, right - left), std::max(0, bottom - top));
    else
        FButtonPicture->SetSize(std::max(0, right - left), std::max(0, bottom - top));
    if (!FButtonPicture->Empty())
        BitBlt(FButtonPicture->Canvas()->Handle(), 0, 0, FButtonPicture->Width(), FButtonPicture->Height(),
               copy->Canvas()->Handle(), left, top, SRCCOPY);
}

void TzqComboBoxWnd::PaintButton(HDC DC)
{
    TBitmap* cache = SkinData->CacheBmp.get();
    const TRect r = ButtonRect();
    if (cache == nullptr || cache->Empty() || r.right <= r.left)
        return;
    const int state = ButtonState();
    // The button is drawn from the skin's button section over the cache's
    // pixels, in the button state: the same skin, state, place and cache
    // give the same picture.
    TzqPictureInputs inputs;
    inputs.AddWindowLook(*this, state).AddPixels(*cache);
    inputs.Add(static_cast<std::uint64_t>(r.left)).Add(static_cast<std::uint64_t>(r.top));
    inputs.Add(static_cast<std::uint64_t>(r.right)).Add(static_cast<std::uint64_t>(r.bottom));
    if (!FButtonPicture || FButtonInputs != inputs.Value()) {
        BuildButtonPicture(cache, r, state);
        FButtonInputs = inputs.Value();
    }
    if (FButtonPicture->Empty())
        return;
    BitBlt(DC, std::max(0, static_cast<int>(r.left)), std::max(0, static_cast<int>(r.top)), FButtonPicture->Width(),
           FButtonPicture->Height(), FButtonPicture->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TzqComboBoxWnd::RepaintButton()
{
    HDC dc = GetWindowDC(WndHandle);
    PaintButton(dc);
    ReleaseDC(WndHandle, dc);
}

void TzqComboBoxWnd::BuildSimpleCache()
{
    ReadWindowGeometry(WndHandle, this);
    SkinData->PrepareCacheBitmap();
    TBitmap* cache = SkinData->CacheBmp.get();
    const int h = static_cast<int>(SendMessageW(WndHandle, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 8;
    cache->SetSize(WindowSize.x, h);
    TqSkinManager* def = TqSkinManager::DefaultManager();
    if (InDialog && def != nullptr && def->SkinData().Loaded && def->SkinData().BorderColor != clSkinTransparent) {
        FillDCRect(cache->Canvas()->Handle(), Rect(0, 0, WindowSize.x, h), ColorToRGB(def->SkinData().BorderColor));
        FillDCRect(cache->Canvas()->Handle(), Rect(1, 1, WindowSize.x - 1, h - 1), ColorToRGB(clWindow));
    } else {
        TCacheInfo parent;
        SkinData->GetParentCacheByHandle(WndHandle, parent);
        PaintControlSection(SkinData, parent, true, true, cache,
                            Point(OffsetInParent.x - parent.X, OffsetInParent.y - parent.Y), Rect(0, 0, WindowSize.x, h),
                            SkinData->IsActive());
    }
    SkinData->BGChanged = false;
}

bool TzqComboBoxWnd::CacheStale()
{
    TCacheInfo parent;
    SkinData->GetParentCacheByHandle(WndHandle, parent);
    TzqPictureInputs inputs;
    inputs.AddWindowLook(*this, SkinData->IsActive()).AddParentBackground(*this, parent);
    return FPicture.Stale(*this, inputs);
}

void TzqComboBoxWnd::PaintShownText()
{
    TBitmap* cache = SkinData->CacheBmp.get();
    TCanvas* canvas = cache->Canvas();
    if (SkinData->OwnerControl != nullptr)
        canvas->SetFont(SkinData->OwnerControl->Font());
    else if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)); font != nullptr)
        canvas->Font()->SetHandle(font);
    // In the cache's height: a simple combo's cache is its edit part only.
    TRect r{3, 3, ButtonRect().left, cache->Height() - 3};
    const int selected = static_cast<int>(SendMessageW(WndHandle, CB_GETCURSEL, 0, 0));
    const String text = selected >= 0 ? ComboItemText(WndHandle, selected) : CachedText;
    const bool highlighted = (WndStyle() & 3) == CBS_DROPDOWNLIST && WindowHasFocus(WndHandle);
    if (highlighted) {
        FillDCRect(canvas->Handle(), r, ColorToRGB(clHighlight));
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->Font()->SetColor(clHighlightText);
        TRect inner{r.left + 1, r.top, r.right, r.bottom};
        canvas->DrawTextRect(text, inner, DT_SINGLELINE | DT_VCENTER);
        DrawDottedFocusRect(canvas, r);
        return;
    }
    DrawControlTextEx(canvas, text, IsWindowEnabled(WndHandle) != 0, false, SkinData, DT_SINGLELINE | DT_VCENTER, r, 0);
}

void TzqComboBoxWnd::WriteDisabledListText(HDC DC)
{
    if (DC == nullptr || (WndStyle() & 3) != CBS_DROPDOWNLIST || IsWindowEnabled(WndHandle) ||
        (WndStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0)
        return;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(WndHandle, &info))
        return;
    // Where the system writes it: one pixel inside the text field, the text
    // one more pixel in.
    RECT r = info.rcItem;
    InflateRect(&r, -1, -1);
    const int saved = SaveDC(DC);
    if (HBRUSH brush = PrepareDisabledText(WndHandle, DC, SkinData->OwnerControl); brush != nullptr)
        FillRect(DC, &r, brush);
    const int selected = static_cast<int>(SendMessageW(WndHandle, CB_GETCURSEL, 0, 0));
    const WideString text = StrToWide(selected >= 0 ? ComboItemText(WndHandle, selected) : String());
    ExtTextOutW(DC, r.left + 1, r.top + 1, ETO_CLIPPED, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    RestoreDC(DC, saved);
}

void TzqComboBoxWnd::Paint(TMessage& Message)
{
    // As an edit's first paint: the skin's colours before anything is drawn.
    if (!ColorsApplied)
        ApplySkinColors();
    ReadWindowGeometry(WndHandle, this);
    // The paint is begun here and its DC handed to the combo box's own
    // painting (which draws into a DC that comes with WM_PAINT), so that
    // the skin's frame and button can go through the same DC when it shows
    // the whole window instead of through a window DC fetched for them.
    const TzqPaintCycle cycle(WndHandle, Message.WParam);
    TMessage own{Message.Msg, reinterpret_cast<WPARAM>(cycle.Given() != nullptr ? cycle.Given() : cycle.PaintDC()),
                 Message.LParam, 0};
    CallPrevWndProc(own);
    Message.Result = own.Result;
    WriteDisabledListText(reinterpret_cast<HDC>(own.WParam));
    HDC dc = cycle.Given();
    if (dc == nullptr && PaintShowsWholeWindow(*this, cycle))
        dc = cycle.PaintDC();
    const bool fetched = dc == nullptr;
    if (fetched)
        dc = GetWindowDC(WndHandle);
    // The cache is read once built: building may be what makes it.
    if (IsSimple()) {
        BuildSimpleCache();
        TBitmap* cache = SkinData->CacheBmp.get();
        CopyBorderStrips(dc, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, ComboFrame);
    } else {
        // Rebuilt when its state, size or background changed or it was told
        // to (BGChanged): a repaint otherwise copies the cache as it is.
        SkinData->BGChanged = CacheStale() || SkinData->BGChanged;
        SendSkinCommand(WndHandle, scmRebuildCache, 0);
        if (TBitmap* cache = SkinData->CacheBmp.get(); cache != nullptr && !cache->Empty()) {
            CopyBorderStrips(dc, 0, 0, WindowSize.x, WindowSize.y, cache->Canvas()->Handle(), 0, 0, ComboFrame);
            PaintButton(dc);
        }
    }
    if (fetched)
        ReleaseDC(WndHandle, dc);
}

void TzqComboBoxWnd::Print(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    PreparePrint();
    if (IsSimple())
        BuildSimpleCache();
    else
        SendSkinCommand(WndHandle, scmRebuildCache, 0);
    RebuildWindowCache(SkinData, WndHandle, InDialog);
    PaintShownText();
    PaintWindowCorners(SkinData, 0, this);
    CopyCacheBitmap(dc);
    PaintButton(dc);
    Message.Result = 0;
}

void TzqComboBoxWnd::CopyCacheBitmap(HDC DC)
{
    TBitmap* cache = SkinData->CacheBmp.get();
    if (cache != nullptr && !cache->Empty())
        BitBlt(DC, 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TzqComboBoxWnd::ListColors(TMessage& Message)
{
    Inherited(Message);
    if (ListWnd == nullptr) {
        ListWnd = reinterpret_cast<HWND>(Message.LParam);
        if (!ListSubclass) {
            const bool items = SendMessageW(WndHandle, CB_GETCOUNT, 0, 0) > 0;
            const bool saved = SubclassInDialog;
            if (SkinData->OwnerControl == nullptr)
                SubclassInDialog = InDialog;
            ListSubclass.reset(TzqMainWnd::Create<TzqComboListWnd>(ListWnd, items, "EDIT", Manager, nullptr));
            SubclassInDialog = saved;
            ListSubclass->SimpleStyleList = IsSimple();
        }
    }
    const LRESULT index = SendSkinCommand(ListWnd, scmGetSkinIndex, 0) - 1;
    TqSkinManager* manager = SkinData->SkinManager();
    if (manager == nullptr || !manager->IsValidSkinIndex(static_cast<int>(index)) || InDialog)
        return;
    const TqGeneralData& section = manager->Skin().Sections[index];
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    SetTextColor(dc, ColorToRGB(section.FontColor));
    SetBkColor(dc, ColorToRGB(section.Color));
    // One brush per colour, kept with the subclass: the list asks at every
    // repaint of every item.
    Message.Result = reinterpret_cast<LRESULT>(FListBrushes.Brush(section.Color));
}

void TzqComboBoxWnd::SubclassWndProc(TMessage& Message)
{
    if (CloseTopOnAltF4(WndHandle, Message))
        return;
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        Inherited(Message);
        return;
    }
    // The skin command goes on to the edit family's answers, which hold for
    // a combo box too: above all a new skin's colours, which a drop-down
    // list shows behind its text.
    switch (Message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_LBUTTONUP:
        Inherited(Message);
        RepaintButton();
        return;
    case WM_PAINT: Paint(Message); return;
    case WM_ERASEBKGND:
    case WM_NCPAINT: Message.Result = 0; return;
    case WM_NCCALCSIZE:
        Inherited(Message);
        FrameLeft = ComboFrame;
        return;
    case WM_CTLCOLORLISTBOX: ListColors(Message); return;
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case WM_SETTEXT:
        // The system writes a drop-down list's new text at once, outside
        // WM_PAINT.
        Inherited(Message);
        if (!IsWindowEnabled(WndHandle) && IsWindowVisible(WndHandle)) {
            HDC dc = GetDC(WndHandle);
            WriteDisabledListText(dc);
            ReleaseDC(WndHandle, dc);
        }
        return;
    case WM_PRINT:
        if (Message.WParam != 0) {
            Print(Message);
            return;
        }
        break;
    default: break;
    }
    Inherited(Message);
}
