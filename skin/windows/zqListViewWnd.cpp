/*
 * Skins a list view together with the header control of its report view. The header is found at
 * setup, at colour application and through WM_PARENTNOTIFY, and is hooked through HookWndProc into
 * HeaderProc; it is unhooked before the colours are restored. While the bars are skinned and the
 * view is report view, the hook paints every header item from the COLHEADER section (BUTTON when
 * that is missing) and tracks the pressed column in DownColumn. The list's background,
 * text-background and text colours are saved once, set from the section outside dialogs, and put
 * back on restore, and thumb drags become LVM_SCROLL steps measured from the tracking state's last
 * position.
 */
#include "skin/windows/zqListViewWnd.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/paint/qSkinPaint.h"

namespace {

// The parts asked of each header item: its text, the format carrying justification and sort flags,
// lParam and image.
constexpr UINT HeaderItemMask = HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_IMAGE;
// The caption buffer's size in characters, terminator included.
constexpr int HeaderTextLength = 129;

// Presses are tracked in DownColumn only for headers with HDS_BUTTONS.
bool HasHeaderButtons(HWND Header) { return (GetWindowLongPtrW(Header, GWL_STYLE) & HDS_BUTTONS) != 0; }

}   // namespace

void TzqListViewWnd::Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
                           TqCommonData* ASkinData)
{
    // The base setup runs first; a nullptr handle stops after it.
    TzqEditWnd::Setup(Handle, ScrollFlag, Section, AManager, ASkinData);
    if (Handle == nullptr)
        return;
    // -1 means no column is pressed.
    DownColumn = -1;
    // Only a header that already exists is hooked here; one made later arrives through
    // WM_PARENTNOTIFY or ApplySkinColors.
    if (HWND header = FindWindowExW(Handle, nullptr, WC_HEADERW, nullptr); header != nullptr)
        HookHeader(header);
}

// Header painting, the header's print and row-sized scroll steps all depend on the view being
// LV_VIEW_DETAILS.
bool TzqListViewWnd::ReportView() { return SendMessageW(WndHandle, LVM_GETVIEW, 0, 0) == LV_VIEW_DETAILS; }

void TzqListViewWnd::HookHeader(HWND Header)
{
    // Any earlier hook is removed first, so at most one header is hooked at a time.
    UnhookHeader();
    HeaderWnd = Header;
    // The hook captures this, so it has to be removed before the object goes away; UnhookHeader
    // does that.
    FHeaderHook = HookWndProc(Header, [this](TMessage& M, const TCallPrevious& Previous) { HeaderProc(M, Previous); });
}

void TzqListViewWnd::UnhookHeader()
{
    FHeaderHook.Remove();
    HeaderWnd = nullptr;
}

void TzqListViewWnd::SaveOriginalColors()
{
    TzqEditWnd::SaveOriginalColors();
    // A nullptr handle leaves FColorsSaved false, so the restore then writes no list colours.
    if (WndHandle == nullptr)
        return;
    FSavedBk = static_cast<COLORREF>(SendMessageW(WndHandle, LVM_GETBKCOLOR, 0, 0));
    FSavedTextBk = static_cast<COLORREF>(SendMessageW(WndHandle, LVM_GETTEXTBKCOLOR, 0, 0));
    FSavedText = static_cast<COLORREF>(SendMessageW(WndHandle, LVM_GETTEXTCOLOR, 0, 0));
    FColorsSaved = true;
}

void TzqListViewWnd::RestoreOriginalColors()
{
    // The header is unhooked first, so it returns to its own painting before the colours are
    // restored.
    UnhookHeader();
    TzqEditWnd::RestoreOriginalColors();
    // The list's own colours come back with its native look.
    if (FColorsSaved && IsWindow(WndHandle)) {
        SendMessageW(WndHandle, LVM_SETBKCOLOR, 0, FSavedBk);
        SendMessageW(WndHandle, LVM_SETTEXTBKCOLOR, 0, FSavedTextBk);
        SendMessageW(WndHandle, LVM_SETTEXTCOLOR, 0, FSavedText);
    }
}

void TzqListViewWnd::ApplySkinColors()
{
    TzqEditWnd::ApplySkinColors();
    TqSkinManager* manager = SkinData->SkinManager();
    COLORREF back = ColorToRGB(clWindow);
    COLORREF text = ColorToRGB(clWindowText);
    // Inside a dialog, or without a valid section, the list gets the system window and window-text
    // colours.
    if (!InDialog && manager != nullptr && manager->IsValidSkinIndex(SkinData->SkinIndex)) {
        const TqGeneralData& section = manager->Skin().Sections[SkinData->SkinIndex];
        back = ColorToRGB(section.Color);
        text = ColorToRGB(section.FontColor);
    }
    SendMessageW(WndHandle, LVM_SETBKCOLOR, 0, back);
    // The text background matches the list background, so items are drawn without boxes of another
    // colour.
    SendMessageW(WndHandle, LVM_SETTEXTBKCOLOR, 0, back);
    SendMessageW(WndHandle, LVM_SETTEXTCOLOR, 0, text);
    // A header not yet hooked is looked for again at each colour application.
    if (!HeaderWnd)
        if (HWND header = FindWindowExW(WndHandle, nullptr, WC_HEADERW, nullptr); header != nullptr)
            HookHeader(header);
}

void TzqListViewWnd::PaintHeaderItem(HDC DC, int Index, TRect R, bool WithText)
{
    // The item is drawn into a 24-bit bitmap of R's size and copied to DC at R; an empty or
    // inverted R draws nothing. Index -1 with WithText false draws the room right of the last
    // column.
    const int w = R.right - R.left;
    const int h = R.bottom - R.top;
    if (w <= 0 || h <= 0)
        return;
    TqSkinManager* manager = SkinData->SkinManager();
    String name = "COLHEADER";
    // COLHEADER is tried first, then BUTTON; the name found is also used for the mask lookups
    // below.
    int section = manager->FindSectionIndex(name);
    if (!manager->IsValidSkinIndex(section)) {
        name = "BUTTON";
        section = manager->FindSectionIndex(name);
    }
    // State 2 is used only for the column in DownColumn and only when text is drawn; every other
    // item is drawn in state 0.
    const bool pressed = WithText && Index == DownColumn;
    const int state = pressed ? 2 : 0;
    auto bmp = NewBitmap24(w, h);
    PaintSectionByIndexes(section, manager->FindMaskIndex(section, name, "BORDERSMASK"),
                          manager->FindMaskIndex(section, name, "PATTERN"),
                          manager->FindMaskIndex(section, name, "HOTPATTERN"), manager, bmp.get(), Point(0, 0),
                          Rect(0, 0, w, h), state, true, EmptyCacheInfo, name);
    if (WithText) {
        // Zero-initialised, so a failed HDM_GETITEMW leaves an empty caption and a format of 0.
        wchar_t text[HeaderTextLength]{};
        HDITEMW item{};
        item.mask = HeaderItemMask;
        item.pszText = text;
        item.cchTextMax = HeaderTextLength;
        SendMessageW(HeaderWnd, HDM_GETITEMW, Index, reinterpret_cast<LPARAM>(&item));
        TCanvas* canvas = bmp->Canvas();
        // The caption uses the list's font, not the header's.
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(WndHandle, WM_GETFONT, 0, 0)); font != nullptr)
            canvas->Font()->SetHandle(font);
        const String caption = WideToStr(WideString(text));
        // A 4-pixel left inset and a right edge at w - 8, shifted one pixel right and down while
        // pressed; for w 100 and h 20 unpressed this is {4, 0, 92, 20}.
        TRect r{4 + (pressed ? 1 : 0), pressed ? 1 : 0, w - 8, h + (pressed ? 1 : 0)};
        // The sort arrow: 6 pixels right of the text, centred vertically.
        const char* arrowSection = (item.fmt & HDF_SORTDOWN) != 0 ? "SCROLLBTNBOTTOM"
                                   : (item.fmt & HDF_SORTUP) != 0   ? "SCROLLBTNTOP"
                                                                    : nullptr;
        // arrowIndex stays -1 when there is no sort flag or the glyph mask is not valid; aw and ah
        // take the mask's frame size.
        int arrowIndex = -1, aw = 0, ah = 0;
        if (arrowSection != nullptr) {
            const int s = manager->FindSectionIndex(arrowSection);
            arrowIndex = manager->FindMaskIndex(s, arrowSection, "GLYPHMASK");
            if (manager->IsValidMaskIndex(arrowIndex))
                manager->Skin().GetMaskFrameSize(arrowIndex, aw, ah);
            else
                arrowIndex = -1;
        }
        // Room kept for the arrow: its width plus the 6-pixel gap.
        const int reserved = arrowIndex >= 0 ? aw + 6 : 0;
        const int textWidth = canvas->TextWidth(caption) + 5;
        int left = r.left;
        // Right justification ends the text where the reserved room begins; centring centres text
        // and arrow together; neither goes left of r.left. With r.left 4, r.right 92, textWidth 40
        // and reserved 16: right gives max(4, 92 - 16 - 40) = 36, centre gives 4 + (88 - 40 - 16)
        // / 2 = 20.
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            left = std::max<int>(r.left, r.right - reserved - textWidth);
        else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            left = std::max<int>(r.left, r.left + (r.right - r.left - textWidth - reserved) / 2);
        // The text's right end never passes r.right - reserved; a longer caption ends in an
        // ellipsis.
        TRect textRect{left, r.top, std::min<int>(r.right - reserved, left + textWidth), r.bottom};
        DrawSectionText(canvas, caption, IsWindowEnabled(WndHandle) != 0, manager, pressed, section,
                        DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS, textRect);
        if (arrowIndex >= 0)
            DrawMaskGlyph(bmp.get(), Point(textRect.right + 6, (h - ah) / 2), 0, manager->Skin().Masks[arrowIndex], 1);
    }
    BitBlt(DC, R.left, R.top, w, h, bmp->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TzqListViewWnd::PaintHeader(HDC DC)
{
    // Items are painted in display order: HDM_GETORDERARRAY is asked only of HDS_DRAGDROP headers,
    // otherwise index order is used.
    const int count = static_cast<int>(SendMessageW(HeaderWnd, HDM_GETITEMCOUNT, 0, 0));
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        order[static_cast<std::size_t>(i)] = i;
    if (count > 0 && (GetWindowLongPtrW(HeaderWnd, GWL_STYLE) & HDS_DRAGDROP) != 0)
        SendMessageW(HeaderWnd, HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order.data()));
    RECT client{};
    GetClientRect(HeaderWnd, &client);
    int right = 0;
    for (int index : order) {
        RECT r{};
        // An item whose rectangle cannot be read or is empty is skipped; right keeps the furthest
        // right edge painted.
        if (!SendMessageW(HeaderWnd, HDM_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) || IsRectEmpty(&r))
            continue;
        PaintHeaderItem(DC, index, r, true);
        right = std::max<int>(right, r.right);
    }
    // The room right of the last column looks like a column without text.
    if (right < client.right)
        PaintHeaderItem(DC, -1, TRect{right, 0, client.right, client.bottom}, false);
}

void TzqListViewWnd::HeaderProc(TMessage& Message, const TCallPrevious& Previous)
{
    // The skin's handling of the header under the skin message guard: an
    // error of its own (a failing paint) is reported once for the loaded
    // skin and the header is validated, instead of a box per message.
    GuardSkinMessage(LiveManager(), HeaderWnd, Message, [&] { HeaderMessage(Message, Previous); },
                     [&] { Previous(Message); });
}

void TzqListViewWnd::HeaderMessage(TMessage& Message, const TCallPrevious& Previous)
{
    // Passes the message to the header's previous procedure through PassBelow.
    const auto below = [&] { PassBelow([&] { Previous(Message); }); };
    // With unskinned bars or a view other than report, the header keeps its own handling.
    if (!BarsSkinned() || !ReportView()) {
        below();
        return;
    }
    const bool buttons = HasHeaderButtons(HeaderWnd);
    switch (Message.Msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps{};
        // A zero wParam means a paint cycle of its own; a DC in wParam is painted into and is not
        // ended.
        const bool own = Message.WParam == 0;
        HDC dc = own ? BeginPaint(HeaderWnd, &ps) : reinterpret_cast<HDC>(Message.WParam);
        // Ended however the painting ends.
        struct TEndPaint {
            HWND Wnd;
            PAINTSTRUCT* Paint;
            bool Own;
            // Runs when the case returns and also when PaintHeader throws out of it.
            ~TEndPaint()
            {
                if (Own)
                    EndPaint(Wnd, Paint);
            }
        } end{HeaderWnd, &ps, own};
        PaintHeader(dc);
        Message.Result = 0;
        return;
    }
    // PaintHeader covers the whole client, the room right of the last column included, so nothing
    // is erased first.
    case WM_ERASEBKGND: Message.Result = 1; return;
    case WM_WINDOWPOSCHANGING:
        // Each move of the header of a visible list sends WM_NCPAINT to the list, so its frame is
        // drawn again.
        if (IsWindowVisible(WndHandle))
            SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
        break;
    case WM_NCDESTROY: {
        // HeaderWnd is cleared after the previous procedure only if it still names this header; a
        // header hooked in the meantime is kept.
        HWND header = HeaderWnd;
        below();
        if (header == HeaderWnd)
            HeaderWnd = nullptr;
        return;
    }
    case WM_LBUTTONUP:
        // The release ends the pressed look before the header sees it.
        if (buttons)
            DownColumn = -1;
        break;
    default: break;
    }
    below();
    // After the header has taken the press, the hit column becomes DownColumn; a press on a
    // divider sets -1, so resizing shows no pressed column. The header is then invalidated without
    // erasing.
    if (Message.Msg == WM_LBUTTONDOWN && buttons) {
        HDHITTESTINFO hit{};
        // The short casts keep negative coordinates negative.
        hit.pt = POINT{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        const int item = static_cast<int>(SendMessageW(HeaderWnd, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        DownColumn = (hit.flags & (HHT_ONDIVIDER | HHT_ONDIVOPEN)) != 0 ? -1 : item;
        InvalidateRect(HeaderWnd, nullptr, FALSE);
    }
}

void TzqListViewWnd::ThumbScroll(TMessage& Message)
{
    const int code = LOWORD(Message.WParam);
    const int position = static_cast<short>(HIWORD(Message.WParam));
    // Horizontally the delta goes to LVM_SCROLL as pixels. Vertically it counts rows: in report
    // view it is multiplied by the first item's height, otherwise, or when that height cannot be
    // read, by 1. With track 12, last position 10 and rows of 17 pixels, the list scrolls 34
    // pixels.
    const int delta = position - ScrollTracking.LastTrackPos;
    if (Message.Msg == WM_HSCROLL) {
        SendMessageW(WndHandle, LVM_SCROLL, delta, 0);
    } else if (delta != 0) {
        int row = 0;
        if (ReportView()) {
            RECT item{LVIR_BOUNDS, 0, 0, 0};
            if (SendMessageW(WndHandle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)))
                row = item.bottom - item.top;
        }
        SendMessageW(WndHandle, LVM_SCROLL, 0, delta * std::max(1, row));
    }
    (void)code;
    Message.Result = 0;
}

bool TzqListViewWnd::AnswerRefresh(TqSkinCommand& C)
{
    // A command from another manager goes straight to the edit layer; from the own manager the
    // header is redrawn at once after the edit layer, so it shows the new section.
    if (!C.From(Manager))
        return TzqEditWnd::AnswerRefresh(C);
    const bool answered = TzqEditWnd::AnswerRefresh(C);
    if (HeaderWnd != nullptr)
        RedrawWindow(HeaderWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return answered;
}

void TzqListViewWnd::SubclassWndProc(TMessage& Message)
{
    // Without both bars, or with unskinned bars, the edit family handles every message.
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        TzqEditWnd::SubclassWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_HSCROLL:
        // Only thumb tracking goes to ThumbScroll horizontally; other codes go through the edit
        // layer.
        if (LOWORD(Message.WParam) == SB_THUMBTRACK) {
            ThumbScroll(Message);
            return;
        }
        break;
    case WM_VSCROLL:
        // Vertical codes other than thumb tracking go straight to the previous procedure, past the
        // edit layer.
        if (LOWORD(Message.WParam) != SB_THUMBTRACK) {
            CallPrevWndProc(Message);
            return;
        }
        ThumbScroll(Message);
        return;
    default: break;
    }
    TzqEditWnd::SubclassWndProc(Message);
    switch (Message.Msg) {
    case WM_STYLECHANGED: {
        // The skinned bars keep the scroll-bar bits out of the style, and
        // the list puts them back at every scroll update: a change of only
        // those bits is theirs, and refreshing on it would start the game
        // again.
        const auto* change = reinterpret_cast<const STYLESTRUCT*>(Message.LParam);
        // A change of only WS_VSCROLL or WS_HSCROLL in GWL_STYLE leaves the XOR empty under the
        // mask and skips the refresh; any other style bit, or an extended-style change, refreshes
        // the bars.
        if (Message.WParam == static_cast<WPARAM>(GWL_STYLE) &&
            ((change->styleOld ^ change->styleNew) & ~static_cast<DWORD>(WS_HSCROLL | WS_VSCROLL)) == 0)
            break;
        RefreshScrollBars(this, true);
        break;
    }
    case LVM_ARRANGE: RefreshScrollBars(this, true); break;
    case WM_LBUTTONUP: ReleaseCapture(); break;
    case WM_PARENTNOTIFY:
        // Only the creation or destruction of a child whose class matches WC_HEADERW, compared
        // case-insensitively, acts: creation hooks the new header, destruction only unhooks.
        if (LOWORD(Message.WParam) == WM_CREATE || LOWORD(Message.WParam) == WM_DESTROY) {
            HWND child = reinterpret_cast<HWND>(Message.LParam);
            wchar_t name[96]{};
            GetClassNameW(child, name, 96);
            if (lstrcmpiW(name, WC_HEADERW) == 0) {
                UnhookHeader();
                if (LOWORD(Message.WParam) == WM_CREATE)
                    HookHeader(child);
            }
        }
        break;
    case WM_PRINT:
        // A WM_PRINT carrying a DC in report view paints the header once more after the layers
        // below, offset by FrameLeft in both directions and clipped to ClientPart.
        if (Message.WParam != 0 && ReportView() && HeaderWnd != nullptr) {
            HDC dc = reinterpret_cast<HDC>(Message.WParam);
            const int saved = SaveDC(dc);
            OffsetViewportOrgEx(dc, FrameLeft, FrameLeft, nullptr);
            const TPoint client = ClientPart();
            IntersectClipRect(dc, 0, 0, client.x, client.y);
            PaintHeader(dc);
            RestoreDC(dc, saved);
        }
        break;
    default: break;
    }
}
