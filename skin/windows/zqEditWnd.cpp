/*
 * Skins edit controls and list windows, including a combo box's drop-down list, by painting their
 * frame and scroll bars from a cached bitmap, and draws the text of a disabled edit in a colour
 * taken from the skin. Each SubclassWndProc catches the messages it needs before handing the rest
 * to the layer below (ScrollLayer or Inherited), then reacts to the result, so the bars are
 * refreshed after the control has changed. Painting runs ApplySkinColors once, rebuilds SkinData's
 * cache bitmap when BGChanged is set, and then copies the frame strips and the bars into the
 * window DC. Skin commands reach the Answer methods; the refresh and removal answers pass commands
 * from another manager straight to the base class. State shared between calls lives in SkinData
 * (BGChanged, Updating, CacheBmp) and in flags such as ColorsApplied, Scrolling and ListShown.
 */
#include "skin/windows/zqEditWnd.h"

#include <algorithm>
#include <string>

#include "framework/Control.h"
#include "framework/ControlMessages.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qVisualStyles.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/zqSimplePaint.h"

namespace {

// The GUI framework's reflected key notifications.
constexpr UINT CN_KEYDOWN_ = CN_BASE + WM_KEYDOWN;
constexpr UINT CN_KEYUP_ = CN_BASE + WM_KEYUP;
// A message of an old framework version that skinned windows swallow.
constexpr UINT SwallowedMessage = 0x2100;

const TqGeneralData* SectionData(const TqCommonData* Data)
{
    // Gives null for missing data, a missing manager or an index the manager rejects, so callers
    // need test only one pointer.
    TqSkinManager* manager = Data != nullptr ? Data->SkinManager() : nullptr;
    if (manager == nullptr || !manager->IsValidSkinIndex(Data->SkinIndex))
        return nullptr;
    return &manager->Skin().Sections[Data->SkinIndex];
}

bool IsEditClass(HWND Wnd)
{
    // Only a name of exactly four characters matches. A longer class name such as "RichEdit20W" is
    // cut to seven characters, so GetClassNameW returns 7 and the name is rejected.
    wchar_t name[8] = {};
    return GetClassNameW(Wnd, name, 8) == 4 && lstrcmpiW(name, L"Edit") == 0;
}

std::wstring WindowTextOf(HWND Wnd)
{
    // One extra slot for the terminator GetWindowTextW writes. The string is then cut to the count
    // actually copied, which also covers text that shrank between the two calls.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Wnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(Wnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The client point EM_POSFROMCHAR gives for a character; false for one it
// places nowhere (-1).
bool CharPosition(HWND Edit, int Index, POINT& P)
{
    const LRESULT pos = SendMessageW(Edit, EM_POSFROMCHAR, static_cast<WPARAM>(Index), 0);
    if (pos == -1)
        return false;
    // The coordinates are signed 16-bit values. The casts to short keep a character left of or
    // above the client area negative instead of near 65535.
    P = POINT{static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    return true;
}

// The edit's default tab stop in DC's font: every 32 dialog units (eight
// times the average width of the letters), as the edit places tabs when it
// was given no stops.
int DefaultTabStop(HDC DC)
{
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(DC, letters, 52, &size);
    // Averages the width over 26 letters, halving with rounding, then multiplies by eight. For
    // example, an extent of 364 pixels gives 364/26 = 14, then (14+1)/2 = 7, so tabs fall every 56
    // pixels.
    return 8 * ((size.cx / 26 + 1) / 2);
}

// The text of the edit where the edit shows it, in the DC's text colour and
// font: a single line from its first visible character, the lines of a
// multi-line edit from its first visible line down to the format rectangle's
// bottom (tabs at the default stops, from where the line starts).
void WriteEditText(HWND Edit, HDC DC, const RECT& Format)
{
    std::wstring text = WindowTextOf(Edit);
    if (text.empty())
        return;
    const int first = static_cast<int>(SendMessageW(Edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    POINT p{};
    if ((GetWindowLongPtrW(Edit, GWL_STYLE) & ES_MULTILINE) == 0) {
        // For a single line, the first visible line is the first visible character.
        if (const auto mask = static_cast<wchar_t>(SendMessageW(Edit, EM_GETPASSWORDCHAR, 0, 0)); mask != 0)
            text.assign(text.size(), mask);
        // A first index at or past the end of the text, or one the edit places nowhere, draws
        // nothing.
        if (first >= 0 && first < static_cast<int>(text.size()) && CharPosition(Edit, first, p))
            TextOutW(DC, p.x, p.y, text.data() + first, static_cast<int>(text.size()) - first);
        return;
    }
    int tabStop = DefaultTabStop(DC);
    const int lines = static_cast<int>(SendMessageW(Edit, EM_GETLINECOUNT, 0, 0));
    // Stops at the last line, at a line whose start lies outside the text, at a line the edit
    // gives no position for, or at the first line starting at or below the format rectangle's
    // bottom.
    for (int line = std::max(first, 0); line < lines; ++line) {
        const LRESULT start = SendMessageW(Edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
        if (start < 0 || start >= static_cast<LRESULT>(text.size()))
            break;
        if (!CharPosition(Edit, static_cast<int>(start), p) || p.y >= Format.bottom)
            break;
        // EM_LINELENGTH takes a character index, not a line number. The result is clamped to the
        // text actually read, so a line never runs past the buffer.
        const auto length = std::min(SendMessageW(Edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0),
                                     static_cast<LRESULT>(text.size()) - start);
        if (length > 0)
            TabbedTextOutW(DC, p.x, p.y, text.data() + start, static_cast<int>(length), 1, &tabStop, p.x);
    }
}

}   // namespace

HBRUSH PrepareDisabledText(HWND Wnd, HDC DC, const TControl* Owner)
{
    HWND parent = GetParent(Wnd);
    const auto dcParam = reinterpret_cast<WPARAM>(DC);
    const auto wndParam = reinterpret_cast<LPARAM>(Wnd);
    // The parent colours the disabled edit as it would static text. When it answers with no brush,
    // the parent's default handling supplies one.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC, dcParam, wndParam));
    if (brush == nullptr)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcW(parent, WM_CTLCOLORSTATIC, dcParam, wndParam));
    LOGBRUSH look{};
    const bool solid =
        brush != nullptr && GetObjectW(brush, sizeof look, &look) == sizeof look && look.lbStyle == BS_SOLID;
    // Only a solid brush has one colour to read; any other brush falls back to the DC's background
    // colour.
    const COLORREF background = solid ? look.lbColor : GetBkColor(DC);
    // The framework's controls answer a disabled control without its text
    // colour: the system writes that text in its grey whatever it is given.
    const TColor font = Owner != nullptr ? Owner->Font()->Color() : static_cast<TColor>(GetTextColor(DC));
    SetTextColor(DC, ColorToRGB(SkinDisabledTextColor(font, static_cast<TColor>(background))));
    SetBkMode(DC, TRANSPARENT);
    SetTextAlign(DC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    if (auto face = reinterpret_cast<HFONT>(SendMessageW(Wnd, WM_GETFONT, 0, 0)); face != nullptr)
        SelectObject(DC, face);
    // Returned for the caller to fill with; nothing here deletes it.
    return brush;
}

bool PaintDisabledEdit(HWND Edit, HDC Given, const TControl* Owner)
{
    // False lets the caller pass the message on. Enabled edits and windows of any other class keep
    // their own painting.
    if (IsWindowEnabled(Edit) || !IsEditClass(Edit))
        return false;
    const TzqPaintCycle cycle(Edit, reinterpret_cast<WPARAM>(Given));
    // With no DC given in the message, the paint cycle's DC is used.
    HDC dc = Given != nullptr ? Given : cycle.PaintDC();
    // Reported as handled even when there is no DC, so the control does not paint its own grey
    // text.
    if (dc == nullptr)
        return true;
    // Restoring the DC undoes the clips, text colour, mode, alignment and font set below, so a DC
    // passed in by the caller comes back unchanged.
    const int saved = SaveDC(dc);
    RECT client{};
    GetClientRect(Edit, &client);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    if (HBRUSH brush = PrepareDisabledText(Edit, dc, Owner); brush != nullptr)
        FillRect(dc, &client, brush);
    RECT format{};
    SendMessageW(Edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    // The background fills the whole client area, but the text is clipped to the edit's format
    // rectangle, as the edit clips its own.
    IntersectClipRect(dc, format.left, format.top, format.right, format.bottom);
    WriteEditText(Edit, dc, format);
    RestoreDC(dc, saved);
    return true;
}

// ---- TzqBaseWnd ----

bool TzqBaseWnd::AnswerRefresh(TqSkinCommand& C)
{
    // Commands from another manager go only to the base class.
    if (!C.From(Manager))
        return TzqScrollWnd::AnswerRefresh(C);
    TzqScrollWnd::AnswerRefresh(C);
    // The previous window procedure also sees the command's message before the frame is repainted.
    CallPrevWndProc(C.Message);
    if (IsWindowVisible(WndHandle))
        SendMessageW(WndHandle, WM_NCPAINT, 0, 0);
    return true;
}

bool TzqBaseWnd::AnswerRebuildCache(TqSkinCommand& C)
{
    RebuildWindowCache(SkinData, WndHandle, false);
    return TzqScrollWnd::AnswerRebuildCache(C);
}

void TzqBaseWnd::SubclassWndProc(TMessage& Message)
{
    // Without both bars, or when they are not skinned, every message goes to the scroll layer
    // unchanged.
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        ScrollLayer(Message);
        return;
    }
    switch (Message.Msg) {
    // Marks the background stale before the scroll layer handles the resize, so the next frame
    // paint rebuilds the cache at the new size.
    case WM_SIZE: SkinData->BGChanged = true; break;
    // Goes to the previous procedure directly, bypassing the scroll layer.
    case WM_SETCURSOR: CallPrevWndProc(Message); return;
    case SwallowedMessage: Message.Result = 0; return;
    default: break;
    }
    ScrollLayer(Message);
    switch (Message.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // While Scrolling is set, the bars are not refreshed.
        if (!Scrolling)
            RefreshScrollBars(this, true);
        break;
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
        if (IsWindowVisible(WndHandle))
            SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
        break;
    default: break;
    }
}

// ---- TzqEditWnd ----

void TzqEditWnd::Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
                       TqCommonData* ASkinData)
{
    // A null handle leaves the object without setup, including the base's.
    if (Handle == nullptr)
        return;
    TzqBaseWnd::Setup(Handle, ScrollFlag, Section, AManager, ASkinData);
    // A drop-down list made without the frame refresh keeps its visual style.
    if (IsDropDownList() && !ScrollFlag && SetWindowThemeEntry != nullptr && Section != "DIALOG")
        SetWindowThemeEntry(Handle, nullptr, nullptr);
}

void TzqEditWnd::SaveOriginalColors()
{
    if (TControl* owner = SkinData != nullptr ? SkinData->OwnerControl : nullptr) {
        // Must run before RestoreOriginalColors, which writes these two values back to the owner.
        SavedColor = owner->Color();
        SavedFontColor = owner->Font()->Color();
    }
}

void TzqEditWnd::RestoreOriginalColors()
{
    TControl* owner = SkinData != nullptr ? SkinData->OwnerControl : nullptr;
    // An owner being destroyed is left untouched.
    if (owner != nullptr && !owner->IsDestroying()) {
        owner->SetColor(SavedColor);
        owner->Font()->SetColor(SavedFontColor);
    }
}

void TzqEditWnd::ApplySkinColors()
{
    // ColorsApplied is set first, so the paint paths that test it call this only once; a refresh
    // from the manager calls it again directly.
    StyleChangeMuted = true;
    ColorsApplied = true;
    const TqGeneralData* section = SectionData(SkinData);
    if (TControl* owner = SkinData->OwnerControl) {
        if (section != nullptr && !SkinData->CustomColor()) {
            if (section->Transparency != 0) {
                // The sentinel is set before asking the parent and again after reading the answer,
                // so a stale colour from an earlier query is never taken for an answer.
                ExchangeColor = clSkinTransparent;
                if (owner->Parent() != nullptr)
                    SendControlCommand(owner->Parent(), scmGetBgColor, 0);
                const TColor answer = ExchangeColor;
                ExchangeColor = clSkinTransparent;
                // If no parent answered, the parent's own colour is used, and with no parent the
                // owner keeps its colour.
                owner->SetColor(answer != clSkinTransparent
                                    ? answer
                                    : (owner->Parent() != nullptr ? owner->Parent()->Color() : owner->Color()));
            } else if (owner->Color() != section->Color) {
                owner->SetColor(section->Color);
            }
        }
        // A custom font keeps its colour. Otherwise the text takes the section's hot font colour.
        if (section != nullptr && !SkinData->CustomFont() && owner->Font()->Color() != section->HotFontColor)
            owner->Font()->SetColor(section->HotFontColor);
    } else {
        // With no owner control, the colours are only stored for BuildListCache: the window colour
        // inside a dialog or without a section, otherwise the section colour; the frame colour is
        // 0.
        PlainColor = InDialog || section == nullptr ? clWindow : section->Color;
        PlainFrameColor = 0;
    }
    // Makes the next frame paint rebuild the cache with these colours.
    SkinData->BGChanged = true;
    StyleChangeMuted = false;
}

void TzqEditWnd::PaintFrameInto(HDC DC, int Width)
{
    TBitmap* cache = SkinData->CacheBmp.get();
    if (cache != nullptr && !cache->Empty())
        CopyBorderStrips(DC, 0, 0, WindowSize.x, WindowSize.y, cache->Canvas()->Handle(), 0, 0, Width);
    PaintScrollBars(WndHandle, nullptr, DC, -1);
}

void TzqEditWnd::PaintNonClient(TMessage& Message)
{
    // The previous procedure is not called, so the system frame is never drawn over the skinned
    // one.
    Message.Result = 0;
    try {
        ReadWindowGeometry(WndHandle, this);
        SkinData->Updating = SkinData->IsUpdating();
        // While the skin is updating, the frame is left as it is.
        if (SkinData->Updating)
            return;
        if (SkinData->BGChanged) {
            if (!ColorsApplied)
                ApplySkinColors();
            RebuildWindowCache(SkinData, WndHandle, InDialog);
            PaintWindowCorners(SkinData, 0, this);
        }
        if (!InDialog)
            PaintWindowCorners(SkinData, 0, this);
        // A window DC covers the frame, with coordinates relative to the window's top-left corner.
        HDC dc = GetWindowDC(WndHandle);
        const int saved = SaveDC(dc);
        TBitmap* cache = SkinData->CacheBmp.get();
        if (cache != nullptr && !cache->Empty())
            CopyBorderStrips(dc, 0, 0, WindowSize.x, WindowSize.y, cache->Canvas()->Handle(), 0, 0, FrameLeft);
        PaintOverFrame(dc);
        PaintScrollBars(WndHandle, nullptr, dc, -1);
        RestoreDC(dc, saved);
        ReleaseDC(WndHandle, dc);
    } catch (...) {
        // A frame that cannot be painted now is painted at the next WM_NCPAINT.
    }
}

TPoint TzqEditWnd::ClientPart()
{
    TBitmap* cache = SkinData->CacheBmp.get();
    // Subtracts the frame on both sides, and for each shown bar what ScrollBarPartSize gives. For
    // example, a 200x100 window with FrameLeft 2 and a vertical bar giving 17 leaves 179x96.
    int w = (cache != nullptr ? cache->Width() : WindowSize.x) - 2 * FrameLeft;
    int h = (cache != nullptr ? cache->Height() : WindowSize.y) - 2 * FrameLeft;
    if (VertBar && VertBar->Shown)
        w -= ScrollBarPartSize(VertBar.get(), 1, false);
    if (HorzBar && HorzBar->Shown)
        h -= ScrollBarPartSize(HorzBar.get(), 1, false);
    return TPoint{w, h};
}

void TzqEditWnd::PreparePrint()
{
    ReadWindowGeometry(WndHandle, this);
    // Printing happens even during an update, and always with a freshly rebuilt cache.
    SkinData->Updating = false;
    SkinData->BGChanged = true;
    if (!ColorsApplied)
        ApplySkinColors();
}

void TzqEditWnd::Print(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    PreparePrint();
    RebuildWindowCache(SkinData, WndHandle, InDialog);
    if (!InDialog)
        PaintWindowCorners(SkinData, 0, this);
    PaintFrameInto(dc, FrameLeft);
    const int saved = SaveDC(dc);
    POINT origin{};
    // Moves the origin past the frame, so the client drawing below lands inside it.
    OffsetViewportOrgEx(dc, FrameLeft, FrameLeft, &origin);
    const TPoint client = ClientPart();
    IntersectClipRect(dc, 0, 0, client.x, client.y);
    // Each message gets the print DC in wParam. For a disabled edit, WM_PAINT and WM_PRINTCLIENT
    // reach PaintDisabledEdit through SubclassWndProc.
    SendMessageW(WndHandle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(WndHandle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(WndHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_OWNED);
    RestoreDC(dc, saved);
    // The system's own WM_PRINT of edits and lists draws the client at the
    // window's origin, over the frame just drawn: it is not called.
    Message.Result = 0;
}

bool TzqEditWnd::AnswerSkinRemoved(TqSkinCommand& C)
{
    if (!C.From(Manager))
        return TzqBaseWnd::AnswerSkinRemoved(C);
    TzqBaseWnd::AnswerSkinRemoved(C);
    CallPrevWndProc(C.Message);
    // The frame change makes the system recalculate and redraw the non-client area without the
    // skin.
    SetWindowPos(WndHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    return true;
}

bool TzqEditWnd::AnswerRefresh(TqSkinCommand& C)
{
    if (C.From(Manager))
        ApplySkinColors();
    return TzqBaseWnd::AnswerRefresh(C);
}

bool TzqEditWnd::AnswerFinishUpdate(TqSkinCommand& C)
{
    // Ended here, then once more by the layer below (a no-op unless the
    // state still counts as updating).
    FinishPendingUpdate(RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
    return TzqBaseWnd::AnswerFinishUpdate(C);
}

bool TzqEditWnd::AnswerRebuildCache(TqSkinCommand&)
{
    // Unlike TzqBaseWnd, the command ends here and does not reach the base class.
    RebuildWindowCache(SkinData, WndHandle, InDialog);
    PaintWindowCorners(SkinData, 0, this);
    return true;
}

bool TzqEditWnd::AnswerGetSkinIndex(TqSkinCommand& C)
{
    // The answer is the index plus one, so index 0 answers 1.
    C.Message.Result = SkinData->SkinIndex + 1;
    return true;
}

void TzqEditWnd::AfterInherited(const TMessage& Message)
{
    // Runs after the inherited handler, so the bars read the range and position the message has
    // just produced.
    switch (Message.Msg) {
    case WM_SIZE:
        if (IsWindowVisible(WndHandle))
            SendMessageW(WndHandle, WM_NCPAINT, 1, 0);
        break;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    // New text or items can change the scroll range, so the bars are refreshed even while
    // scrolling.
    case LB_SETTOPINDEX: RefreshScrollBars(this, true); break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case CN_KEYDOWN_:
    case CN_KEYUP_:
        if (!Scrolling)
            RefreshScrollBars(this, true);
        break;
    // Every mouse move over the window goes to NoteHover.
    case WM_MOUSEMOVE: NoteHover(); break;
    default: break;
    }
}

void TzqEditWnd::SubclassWndProc(TMessage& Message)
{
    // Without both bars, or when they are not skinned, messages go to the inherited handler with
    // no skin work before or after.
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        Inherited(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_NCPAINT:
        // Hidden windows get the default frame paint.
        if (IsWindowVisible(WndHandle)) {
            PaintNonClient(Message);
            return;
        }
        break;
    case WM_PRINT:
        // A WM_PRINT without a DC is left to the default handling.
        if (Message.WParam != 0) {
            Print(Message);
            return;
        }
        break;
    case WM_PAINT:
        if (IsWindowVisible(WndHandle)) {
            SkinData->Updating = SkinData->IsUpdating();
            if (SkinData->Updating) {
                // Validated (frame included), nothing drawn.
                PAINTSTRUCT ps{};
                BeginPaint(WndHandle, &ps);
                EndPaint(WndHandle, &ps);
                Message.Result = 0;
                return;
            }
            // The colours are applied before the first paint, which can come before any
            // WM_NCPAINT.
            if (!ColorsApplied)
                ApplySkinColors();
        }
        // Runs whether or not the window is visible. WParam may carry a DC, as Print sends it.
        if (PaintDisabledEdit(WndHandle, reinterpret_cast<HDC>(Message.WParam), SkinData->OwnerControl)) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_PRINTCLIENT:
        if (Message.WParam != 0 &&
            PaintDisabledEdit(WndHandle, reinterpret_cast<HDC>(Message.WParam), SkinData->OwnerControl)) {
            Message.Result = 0;
            return;
        }
        break;
    case WM_ERASEBKGND:
        if (IsWindowVisible(WndHandle)) {
            // Answering 0 reports the background as not erased while the skin updates.
            if (SkinData->IsUpdating()) {
                Message.Result = 0;
                return;
            }
            if (!ColorsApplied)
                ApplySkinColors();
        }
        break;
    default: break;
    }
    Inherited(Message);
    AfterInherited(Message);
}

// ---- TzqComboListWnd ----

void TzqComboListWnd::Setup(HWND Handle, bool ScrollFlag, const String& Section, TqSkinManager* AManager,
                            TqCommonData* ASkinData)
{
    // The base makes the list's own skin state when none is given.
    TzqEditWnd::Setup(Handle, ScrollFlag, Section, AManager, ASkinData);
    // Both flags are cleared on every setup and changed later by the message handling.
    SimpleStyleList = false;
    ListShown = false;
}

void TzqComboListWnd::BuildListCache()
{
    // Read also for a simple combo's list: the frame strips are as large.
    ReadWindowGeometry(WndHandle, this);
    if (SimpleStyleList) {
        // A simple combo's list is rebuilt through the skin command sent to the window itself, not
        // with the plain fill below.
        SendSkinCommand(WndHandle, scmRebuildCache, 0);
        return;
    }
    SkinData->UpdateIndexes();
    ApplySkinColors();
    SkinData->PrepareCacheBitmap();
    TBitmap* cache = SkinData->CacheBmp.get();
    cache->SetSize(WindowSize.x, WindowSize.y);
    // Builds a one-pixel frame in PlainFrameColor around a PlainColor interior. For example, at
    // 120x80 the interior is the rectangle (1,1)-(119,79).
    FillDCRect(cache->Canvas()->Handle(), Rect(0, 0, WindowSize.x, WindowSize.y), PlainFrameColor);
    FillDCRect(cache->Canvas()->Handle(), Rect(1, 1, WindowSize.x - 1, WindowSize.y - 1), PlainColor);
    // Cleared so that painting does not rebuild the cache again until something marks it stale.
    SkinData->BGChanged = false;
}

void TzqComboListWnd::PaintListNonClient(TMessage& Message)
{
    Message.Result = 0;
    // While Scrolling is set, nothing is painted, not even the frame.
    if (Scrolling)
        return;
    BuildListCache();
    if (!InDialog)
        PaintWindowCorners(SkinData, 0, this);
    HDC dc = GetWindowDC(WndHandle);
    PaintFrameInto(dc, 2);
    ReleaseDC(WndHandle, dc);
    if (!SimpleStyleList)
        return;
    // A shortened simple combo shows its parent's background below the list.
    HWND combo = GetParent(WndHandle);
    HWND form = combo != nullptr ? GetParent(combo) : nullptr;
    if (form == nullptr)
        return;
    // Cleared before asking, so the copy below runs only when the form answered the query.
    ExchangeCache.Ready = false;
    SendSkinCommand(form, scmGetCache, 0);
    const TCacheInfo parent = ExchangeCache;
    if (!parent.Ready || parent.Bmp == nullptr)
        return;
    RECT list{}, box{}, frame{};
    GetWindowRect(WndHandle, &list);
    GetWindowRect(combo, &box);
    GetWindowRect(form, &frame);
    // If the list reaches the combo box's bottom, nothing is uncovered.
    if (box.bottom <= list.bottom)
        return;
    HDC formDC = GetWindowDC(form);
    // Positions are relative to the form's window rectangle. For example, a list bottom of 300, a
    // form top of 100 and a box bottom of 340 copy a band 40 pixels high starting at y = 200.
    const int x = box.left - frame.left;
    const int y = list.bottom - frame.top;
    BitBlt(formDC, x, y, box.right - box.left, box.bottom - list.bottom, parent.Bmp->Canvas()->Handle(),
           x + parent.X, y + parent.Y, SRCCOPY);
    ReleaseDC(form, formDC);
}

void TzqComboListWnd::PrintList(TMessage& Message)
{
    HDC dc = reinterpret_cast<HDC>(Message.WParam);
    BuildListCache();
    // The previous procedure prints first, and the skinned parts are drawn over its output.
    CallPrevWndProc(Message);
    // The 3-pixel strips are copied only for WM_PRINT of a non-empty list with no bar part pressed
    // and ListShown false.
    if (Message.Msg == WM_PRINT && SendMessageW(WndHandle, LB_GETCOUNT, 0, 0) > 0 && ScrollTracking.PressedPart == -1 &&
        !ListShown) {
        TBitmap* cache = SkinData->CacheBmp.get();
        CopyBorderStrips(dc, 0, 0, WindowSize.x, WindowSize.y, cache->Canvas()->Handle(), 0, 0, 3);
    }
    PaintScrollBars(WndHandle, nullptr, dc, -1);
}

bool TzqComboListWnd::PressOpenListBar(TMessage& Message)
{
    // Only a drop-down list that is visible and holds the capture qualifies; a simple combo's list
    // gets its bar presses as non-client messages.
    if (SimpleStyleList || GetCapture() != WndHandle || !IsWindowVisible(WndHandle))
        return false;
    POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
    RECT client{};
    GetClientRect(WndHandle, &client);
    // A click inside the client area belongs to the list.
    if (PtInRect(&client, p))
        return false;
    ClientToScreen(WndHandle, &p);
    // The screen point is hit-tested with this object's own bar layout; only hits on a bar are
    // taken over.
    const WPARAM hit = HitCodeAt(MAKELPARAM(p.x, p.y));
    if (hit != HTVSCROLL && hit != HTHSCROLL)
        return false;
    // The window class sees neither the press nor its release, as for a
    // bar of its own.
    FPressedWhileOpen = true;
    TMessage down{WM_NCLBUTTONDOWN, hit, MAKELPARAM(p.x, p.y), 0};
    NcLButtonDown(down);
    Message.Result = 0;
    return true;
}

WPARAM TzqComboListWnd::HitCodeAt(LPARAM ScreenPoint)
{
    TMessage hit{WM_NCHITTEST, 0, ScreenPoint, 0};
    // Uses this object's NcHitTest, not the system's, so the codes match the skinned bars.
    NcHitTest(hit);
    return static_cast<WPARAM>(hit.Result);
}

void TzqComboListWnd::SubclassWndProc(TMessage& Message)
{
    if (!HorzBar || !VertBar || !BarsSkinned()) {
        TzqEditWnd::SubclassWndProc(Message);
        return;
    }
    switch (Message.Msg) {
    case WM_ERASEBKGND:
    case WM_HSCROLL:
    // Goes to the previous procedure directly, bypassing the edit layer and its bar refresh.
    case WM_VSCROLL: CallPrevWndProc(Message); return;
    case WM_NCCALCSIZE: NcCalcSize(Message); return;
    case WM_NCPAINT: PaintListNonClient(Message); return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        // WParam is replaced with this object's own hit code, so only presses on a skinned bar go
        // to NcLButtonDown.
        Message.WParam = HitCodeAt(Message.LParam);
        if (Message.WParam == HTHSCROLL || Message.WParam == HTVSCROLL)
            NcLButtonDown(Message);
        else
            CallPrevWndProc(Message);
        return;
    }
    case WM_LBUTTONDOWN:
        if (PressOpenListBar(Message))
            return;
        break;
    case WM_LBUTTONUP: {
        POINT p{static_cast<short>(LOWORD(Message.LParam)), static_cast<short>(HIWORD(Message.LParam))};
        ClientToScreen(WndHandle, &p);
        // Converts the client point to screen coordinates and hit-tests it, so LButtonUp knows
        // which part the button was released over.
        Message.WParam = HitCodeAt(MAKELPARAM(p.x, p.y));
        LButtonUp(Message);
        FPressedWhileOpen = false;
        // The list's own capture is released only for a simple combo.
        if (SimpleStyleList)
            ReleaseCapture();
        return;
    }
    // The list's tracking loop must not see the bars' timers: a held arrow
    // scrolls once, and no timer of the list's own reaches it either.
    case WM_TIMER: Message.Result = 0; return;
    // While ListShown is set, PrintList leaves the frame strips out.
    case 0x1AE: ListShown = true; break;
    case 0x1AF:
        ListShown = false;
        // Makes the next frame paint rebuild the cache.
        SkinData->BGChanged = true;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (Message.WParam != 0 && IsWindowVisible(WndHandle)) {
            PrintList(Message);
            return;
        }
        break;
    default: break;
    }
    TzqEditWnd::SubclassWndProc(Message);
    // The bars are refreshed after any move or resize has been handled by the layers below.
    if (Message.Msg == WM_WINDOWPOSCHANGED)
        RefreshScrollBars(this, true);
}
