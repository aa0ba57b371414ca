// The skinned dialog frame: metrics, title buttons, the frame cache and its
// copy to the window, the client background and the hit test.
#include "skin/windows/zqDialogWnd.h"

#include <algorithm>

#include "framework/Codepage.h"
#include "skin/behaviour/qCommonData.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qFrameCheck.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/windows/qFramePainter.h"
#include "skin/windows/qSkinableMenus.h"

bool DialogButtonPressed = false;
bool DialogRegionBusy = false;
const TRect DialogKind1Rect{178, 181, 327, 217};
const TRect DialogKind3Rects[3] = {{447, 0, 455, 200}, {6, 23, 216, 163}, {6, 189, 216, 235}};

HRGN DialogKind3Region()
{
    // Made once and kept for the program's life (selected as a clip only).
    static const HRGN region = [] {
        HRGN all = CreateRectRgn(0, 0, 0, 0);
        for (const TRect& r : DialogKind3Rects) {
            HRGN part = CreateRectRgn(r.left, r.top, r.right, r.bottom);
            CombineRgn(all, all, part, RGN_OR);
            DeleteObject(part);
        }
        return all;
    }();
    return region;
}

namespace {

constexpr int InvalidButtonSide = 21;

int Metric(int Index)
{
    return GetSystemMetrics(Index);
}

// The visible skinned bar's thickness (0 when it takes no room).
int BarRoom(const std::unique_ptr<TzqScrollBar>& Bar)
{
    return Bar && Bar->Shown ? ScrollBarPartSize(Bar.get(), 1, false) : 0;
}

}   // namespace

WideString GetWindowCaption(HWND Wnd)
{
    const int length = GetWindowTextLengthW(Wnd);
    WideString text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowTextW(Wnd, text.data(), length + 1), 0)));
    return text;
}

// ---- creation ----

TzqDialogWnd::TzqDialogWnd() : ButtonStrip(std::make_unique<TBitmap>(0, 0, TPixelFormat::pf24bit))
{
    SystemMenu = std::make_unique<TzqSystemMenu>(nullptr);
    SystemMenu->DialogWnd = this;
    SystemMenu->UpdateItems();
    TqSkinManager* def = TqSkinManager::DefaultManager();
    if (def && def->SkinnedPopups())
        if (auto* painter = dynamic_cast<TqSkinableMenus*>(def->SkinableMenus()))
            painter->HookMenuItems(SystemMenu.get(), true);
}

TzqDialogWnd::~TzqDialogWnd()
{
    IconBitmap.reset();
    ButtonStrip.reset();
    SystemMenu.reset();
    if (CaptionFont)
        DeleteObject(CaptionFont);
    if (FBrush)
        DeleteObject(FBrush);
}

void TzqDialogWnd::GiveBackFrame()
{
    if (Detached || !WindowIsOurs())
        return;
    if (SavedStyle & WS_SYSMENU)
        SetWindowLongPtrW(WndHandle, GWL_STYLE, GetWindowLongPtrW(WndHandle, GWL_STYLE) | WS_SYSMENU);
    SetWindowRgn(WndHandle, nullptr, FALSE);
}

void TzqDialogWnd::BeforeDestruction()
{
    const bool ours = !Detached && WindowIsOurs();
    GiveBackFrame();
    TzqScrollWnd::BeforeDestruction();
    if (ours && IsWindowVisible(WndHandle))
        RedrawWindow(WndHandle, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

HBRUSH TzqDialogWnd::DialogBrush(TColor Color)
{
    if (!FBrush || FBrushColor != Color) {
        if (FBrush)
            DeleteObject(FBrush);
        FBrush = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(Color)));
        FBrushColor = Color;
    }
    return FBrush;
}

void TzqDialogWnd::ReadFrameKind()
{
    FrameKind = fkSizing;
    if ((SavedStyle & WS_POPUP) && (SavedStyle & WS_CAPTION) != WS_CAPTION)
        FrameKind = fkNone;
    else if (SavedStyle & WS_THICKFRAME)
        FrameKind = fkSizing;
    else if (SavedStyle & DS_MODALFRAME)
        FrameKind = fkDialog;
}

void TzqDialogWnd::FrameStyleChanged(DWORD Style)
{
    // The bits that decide the frame's thickness; WS_SYSMENU stays as saved,
    // since the wrapper itself takes it out of the window's style.
    constexpr DWORD FrameBits = WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME;
    if (((SavedStyle ^ Style) & FrameBits) == 0)
        return;
    SavedStyle = (SavedStyle & ~FrameBits) | (Style & FrameBits);
    ReadFrameKind();
    SkinData->BGChanged = true;
    RegionDirty = true;
}

void TzqDialogWnd::InitFrame()
{
    SavedStyle = WndStyle();
    SavedExStyle = static_cast<DWORD>(GetWindowLongPtrW(WndHandle, GWL_EXSTYLE));
    ReadFrameKind();
    MakeIconBitmap();
    MakeCaptionFont();
    SetWindowLongPtrW(WndHandle, GWL_STYLE, static_cast<LONG_PTR>(SavedStyle & ~static_cast<DWORD>(WS_SYSMENU)));
    if (SystemMenu)
        SystemMenu->UpdateItems();
}

void TzqDialogWnd::MakeIconBitmap()
{
    IconBitmap.reset();
    WindowIcon = reinterpret_cast<HICON>(SendMessageW(WndHandle, WM_GETICON, ICON_SMALL, 0));
    if (!WindowIcon)
        WindowIcon = reinterpret_cast<HICON>(SendMessageW(WndHandle, WM_GETICON, ICON_BIG, 0));
    if (!WindowIcon)
        return;
    const int cx = Metric(SM_CXSMICON);
    const int cy = Metric(SM_CYSMICON);
    IconBitmap = std::make_unique<TBitmap>(cx, cy, TPixelFormat::pf24bit);
    const HDC dc = IconBitmap->Canvas()->Handle();
    const HBRUSH back = CreateSolidBrush(RGB(0xFF, 0x00, 0xFF));
    const RECT all{0, 0, cx, cy};
    FillRect(dc, &all, back);
    DeleteObject(back);
    if (const HICON copy = static_cast<HICON>(CopyImage(WindowIcon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE))) {
        DrawIconEx(dc, 0, 0, copy, cx, cy, 0, nullptr, DI_NORMAL);
        DestroyIcon(copy);
    }
}

void TzqDialogWnd::MakeCaptionFont()
{
    // Wine writes 500 bytes whatever cbSize says: the whole structure is passed.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return;
    if (const HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont)) {
        if (CaptionFont)
            DeleteObject(CaptionFont);
        CaptionFont = font;
    }
}

// ---- metrics ----

int TzqDialogWnd::BorderWidth() const
{
    return FrameKind == fkNone ? 0 : Metric(FrameKind == fkDialog ? SM_CXDLGFRAME : SM_CXFRAME);
}

int TzqDialogWnd::BorderHeight() const
{
    return FrameKind == fkNone ? 0 : Metric(FrameKind == fkDialog ? SM_CYDLGFRAME : SM_CYFRAME);
}

int TzqDialogWnd::CaptionHeight() const
{
    if (FrameKind == fkNone || (SavedStyle & WS_CAPTION) != WS_CAPTION)
        return 0;
    return Metric(SM_CYCAPTION);
}

namespace {

TPoint ClientSize(HWND Wnd)
{
    RECT r{};
    GetClientRect(Wnd, &r);
    return TPoint{r.right, r.bottom};
}

// The client area's top-left corner in window coordinates.
TPoint ClientOrigin(HWND Wnd)
{
    RECT window{};
    GetWindowRect(Wnd, &window);
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    return TPoint{origin.x - window.left, origin.y - window.top};
}

}   // namespace

int TzqDialogWnd::TitleHeight() const
{
    int h = H - ClientSize(WndHandle).y;
    if ((GetWindowLongPtrW(WndHandle, GWL_STYLE) & WS_CAPTION) == WS_CAPTION)
        h -= BorderHeight();
    h = std::max(h, 0);
    if (Iconic())
        h += BorderHeight();
    return h - BarRoom(HorzBar);
}

int TzqDialogWnd::ClientLeftOffset() const
{
    return (W - ClientSize(WndHandle).x - BarRoom(VertBar)) / 2;
}

int TzqDialogWnd::ClientTopOffset() const
{
    // Without a caption the window's own border, which the frame kind does
    // not count, and a menu bar lie above the client: where the client
    // starts is read from the window itself.
    if (CaptionHeight() == 0)
        return ClientOrigin(WndHandle).y;
    return H - ClientSize(WndHandle).y - BarRoom(HorzBar) - BorderHeight();
}

int TzqDialogWnd::ButtonWidth(const TzqDialogButton& B) const
{
    TqSkinManager* m = LiveManager();
    if (!m || !m->IsValidMaskIndex(B.ImageIndex))
        return InvalidButtonSide;
    // Kept to what a title bar holds, as the forms' title buttons are.
    return TqSkinModel::TitleButtonWidth(m->Skin().Masks[static_cast<std::size_t>(B.ImageIndex)]);
}

int TzqDialogWnd::ButtonHeight(const TzqDialogButton& B) const
{
    TqSkinManager* m = LiveManager();
    if (!m || !m->IsValidMaskIndex(B.ImageIndex))
        return InvalidButtonSide;
    return TqSkinModel::TitleButtonHeight(m->Skin().Masks[static_cast<std::size_t>(B.ImageIndex)]);
}

int TzqDialogWnd::ButtonsWidth() const
{
    if (!Has(WS_SYSMENU))
        return 0;
    int w = ButtonWidth(Close);
    if (Has(WS_MAXIMIZEBOX))
        w += ButtonWidth(Maximize);
    if (Has(WS_MINIMIZEBOX))
        w += ButtonWidth(Minimize);
    if (SavedExStyle & WS_EX_CONTEXTHELP)
        w += ButtonWidth(Help);
    return w;
}

bool TzqDialogWnd::CloseEnabled() const
{
    return (GetClassLongPtrW(WndHandle, GCL_STYLE) & CS_NOCLOSE) == 0;
}

bool TzqDialogWnd::MaxEnabled() const
{
    return Has(WS_MAXIMIZEBOX) && !Zoomed() && FrameKind == fkSizing;
}

bool TzqDialogWnd::MinEnabled() const
{
    return Has(WS_MINIMIZEBOX) && !Iconic();
}

bool TzqDialogWnd::RestoreEnabled() const
{
    return Has(WS_MAXIMIZEBOX) && (Iconic() || Zoomed());
}

// ---- skin lookups ----

int TzqDialogWnd::SectionIndex() const
{
    return SkinData ? SkinData->SkinIndex : -1;
}

int TzqDialogWnd::GlobalMask(const String& Name) const
{
    TqSkinManager* m = LiveManager();
    return m ? m->FindMaskIndex(m->FindSectionIndex("GLOBALINFO"), "GLOBALINFO", Name) : -1;
}

int TzqDialogWnd::OwnMask(const String& Name) const
{
    TqSkinManager* m = LiveManager();
    return m ? m->FindMaskIndex(SectionIndex(), "FORM", Name) : -1;
}

void TzqDialogWnd::LoadTitleButtonIndexes()
{
    TqSkinManager* m = LiveManager();
    if (!m)
        return;
    // The skin's one choice of button set, as forms make it.
    using TSet = TitleButtonSet;
    switch (TitleButtonsFrom(m->Skin(), FrameKind != fkSizing, SectionIndex())) {
    case TSet::None: return;
    case TSet::FormBig:
        Minimize.ImageIndex = OwnMask("BICONMIN");
        Maximize.ImageIndex = OwnMask("BICONMAX");
        Close.ImageIndex = OwnMask("BICONCLOSE");
        Help.ImageIndex = OwnMask("BICONHELP");
        return;
    case TSet::GlobalSmall:
        Close.ImageIndex = GlobalMask("SICONCLOSE");
        Minimize.ImageIndex = GlobalMask("SICONMIN");
        Maximize.ImageIndex = GlobalMask("SICONMAX");
        Help.ImageIndex = GlobalMask("SICONHELP");
        if (Help.ImageIndex < 0)
            Help.ImageIndex = GlobalMask("BICONHELP");
        return;
    case TSet::GlobalBig:
        Minimize.ImageIndex = GlobalMask("BICONMIN");
        Maximize.ImageIndex = GlobalMask("BICONMAX");
        Close.ImageIndex = GlobalMask("BICONCLOSE");
        Help.ImageIndex = GlobalMask("BICONHELP");
        return;
    }
}

TzqDialogButton* TzqDialogWnd::ButtonOf(int Code)
{
    switch (Code) {
    case HTMINBUTTON: return &Minimize;
    case HTMAXBUTTON: return &Maximize;
    case HTCLOSE: return &Close;
    case HTHELP: return &Help;
    default: return nullptr;
    }
}

// ---- the cache ----

void TzqDialogWnd::RefreshGeometry()
{
    RECT r{};
    GetWindowRect(WndHandle, &r);
    WindowRect = r;
    W = r.right - r.left;
    H = r.bottom - r.top;
    ReadWindowGeometry(WndHandle, this);
    CaptionText = WideToStr(GetWindowCaption(WndHandle));
}

void TzqDialogWnd::PrepareCache()
{
    TqSkinManager* m = LiveManager();
    if (!SkinData || !m || !SkinData->BGChanged)
        return;
    RegionDirty = true;
    SkinData->PrepareCacheBitmap();
    TBitmap* cache = SkinData->CacheBmp.get();
    cache->SetSize(std::max(W, 1), std::max(H, 1));
    const int state = Active ? 1 : 0;
    DrawnState = state;
    ++FramePicturesBuilt;
    const TCacheInfo none{};
    const TqFramePainter painter(*m, *cache, state);
    if (m->IsValidSkinIndex(SectionIndex()))
        PaintControlSection(SkinData, none, true, false, cache, TPoint{0, 0}, Rect(0, 0, W, H), state);
    const int bw = BorderWidth();
    const int bh = BorderHeight();
    if (FrameKind == fkSizing) {
        const int grip = GlobalMask("GRIPIMAGE");
        if (m->IsValidMaskIndex(grip)) {
            const TqMaskData& mask = m->Skin().Masks[static_cast<std::size_t>(grip)];
            painter.PaintGrip(mask, TqFramePainter::GripOrigin(mask, cache->Width(), cache->Height(), bw, bh));
        }
    }
    const int ch = CaptionHeight();
    if (ch != 0) {
        const TCacheInfo ci = MakeCacheInfo(cache, ClientLeftOffset(), ClientTopOffset());
        const int title = m->FindSectionIndex("FORMTITLE");
        if (m->IsValidSkinIndex(title))
            painter.PaintTitleSection(title, "FORMTITLE", ci, Rect(0, 0, W, Iconic() ? H : ch + bh));
        // The title icon: the window's own, else the application's.
        if (WindowIcon) {
            const int cx = Metric(SM_CXSMICON);
            const int cy = Metric(SM_CYSMICON);
            if (const HICON copy = static_cast<HICON>(CopyImage(WindowIcon, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE))) {
                DrawIconEx(cache->Canvas()->Handle(), bw, (ch + bh - cy) / 2, copy, cx, cy, 0, nullptr, DI_NORMAL);
                DestroyIcon(copy);
            }
        }
        const int bar = OwnMask("TITLEBAR");
        if (Has(WS_SYSMENU) && m->IsValidMaskIndex(bar)) {
            const TqMaskData& mask = m->Skin().Masks[static_cast<std::size_t>(bar)];
            const int s = TqFramePainter::TitleBarWidth(mask, ButtonsWidth());
            painter.PaintTitleBar(mask, Rect(W - s, 0, cache->Width(), ch + bh), ci);
        }
        // The clean background under the buttons, for repainting one button.
        const int stripW = ButtonsWidth() + bw;
        const int stripH = TitleHeight();
        if (stripW > 0 && stripH > 0)
            TqFramePainter::KeepButtonStrip(*ButtonStrip, *cache, W, stripW, stripH);
        PaintTitleButtons(painter);
        // The caption text.
        TCanvas* canvas = cache->Canvas();
        if (CaptionFont)
            canvas->Font()->SetHandle(CaptionFont);
        const int iconW = WindowIcon ? Metric(SM_CXSMICON) : 0;
        const TRect text = TqFramePainter::CaptionRect(iconW, bw, bh, W, ButtonsWidth(), ch);
        if (!CaptionText.empty() && text.right > text.left) {
            String shown;
            // The room of the icon is kept free with or without an icon.
            FitTextWithEllipsis(canvas, CaptionText, W - Metric(SM_CXSMICON) - bw - ButtonsWidth() - 6, shown);
            DrawSectionText(canvas, shown, true, m, Active, title, DT_SINGLELINE | DT_VCENTER, text);
        }
    }
    SkinData->BGChanged = false;
}

void TzqDialogWnd::PlaceButton(const TqFramePainter& Painter, TzqDialogButton& B, int& X, int Glyph, bool Enabled)
{
    // Each button centred in the title band on its own height (a small one
    // two pixels lower), side by side.
    const int h = ButtonHeight(B);
    const int top = (CaptionHeight() + BorderHeight() - h) / 2 + (h < 16 ? 2 : 0);
    B.Rect = Painter.PlaceButton(X, ButtonWidth(B), h, top, Glyph, B.State, Active && Enabled, 0);
}

void TzqDialogWnd::PaintTitleButtons(const TqFramePainter& Painter)
{
    if (!Has(WS_SYSMENU))
        return;
    const auto normal = [this]() {
        const int global = GlobalMask("BICONNORM");
        return global >= 0 ? global : OwnMask("BICONNORM");
    };
    int x = W - BorderWidth();
    PlaceButton(Painter, Close, x, Close.ImageIndex, CloseEnabled());
    if (Has(WS_MAXIMIZEBOX))
        PlaceButton(Painter, Maximize, x, Zoomed() ? normal() : Maximize.ImageIndex, MaxEnabled() || RestoreEnabled());
    if (Has(WS_MINIMIZEBOX))
        PlaceButton(Painter, Minimize, x, Iconic() ? normal() : Minimize.ImageIndex, MinEnabled() || Iconic());
    if (SavedExStyle & WS_EX_CONTEXTHELP)
        PlaceButton(Painter, Help, x, Help.ImageIndex, true);
}

void TzqDialogWnd::RepaintButton(int Code)
{
    TzqDialogButton* b = ButtonOf(Code);
    TqSkinManager* m = LiveManager();
    if (!b || !m || !SkinData || !SkinData->CacheBmp || b->Rect.left <= Metric(SM_CXSMICON) + BorderHeight())
        return;
    TBitmap* cache = SkinData->CacheBmp.get();
    const TqFramePainter painter(*m, *cache, Active ? 1 : 0);
    TqFramePainter::RestoreButtonBackground(*cache, *ButtonStrip, W - ButtonStrip->Width() - 1, b->Rect);
    int glyph = b->ImageIndex;
    const auto lookup = [this](const char* Name) {
        const int global = GlobalMask(Name);
        return global >= 0 ? global : OwnMask(Name);
    };
    bool enabled = true;
    if (Code == HTMAXBUTTON) {
        enabled = MaxEnabled() || RestoreEnabled();
        if (Zoomed())
            glyph = lookup("BICONNORM");
        else if (Iconic())
            glyph = lookup("BICONMAX");
    } else if (Code == HTMINBUTTON) {
        enabled = MinEnabled() || Iconic();
        if (Iconic())
            glyph = lookup("BICONNORM");
    } else if (Code == HTCLOSE) {
        enabled = CloseEnabled();
    }
    const bool faint = !enabled || (b->State == 0 && !Active);
    painter.PaintButtonGlyph(TPoint{b->Rect.left, b->Rect.top}, glyph, b->State, !faint);
    const HDC dc = GetWindowDC(WndHandle);
    BitBlt(dc, b->Rect.left, b->Rect.top, RectWidth(b->Rect), RectHeight(b->Rect), cache->Canvas()->Handle(),
           b->Rect.left, b->Rect.top, SRCCOPY);
    ReleaseDC(WndHandle, dc);
}

void TzqDialogWnd::SetHotButton(int Code, bool Repaint)
{
    if (Code == HotButton)
        return;
    if (TzqDialogButton* old = ButtonOf(HotButton)) {
        old->State = 0;
        if (Repaint)
            RepaintButton(HotButton);
    }
    HotButton = Code;
    if (TzqDialogButton* now = ButtonOf(Code))
        now->State = 1;
    DialogButtonPressed = false;
    if (Repaint)
        RepaintButton(Code);
}

void TzqDialogWnd::PressButton(int Code)
{
    if (Code == HTMAXBUTTON && !(MaxEnabled() || RestoreEnabled()))
        return;
    if (Code != HotButton) {
        if (TzqDialogButton* old = ButtonOf(HotButton)) {
            old->State = 0;
            RepaintButton(HotButton);
        }
        HotButton = Code;
    }
    if (TzqDialogButton* now = ButtonOf(Code))
        now->State = 2;
    DialogButtonPressed = true;
    RepaintButton(Code);
}

// ---- frame and client ----

void TzqDialogWnd::ApplyRegion()
{
    TqSkinManager* m = LiveManager();
    if (!m)
        return;
    CornerRects.clear();
    const int border = SkinData ? SkinData->BorderIndex : -1;
    const TqMaskData* borderMask =
        m->IsValidMaskIndex(border) ? &m->Skin().Masks[static_cast<std::size_t>(border)] : nullptr;
    const int title = m->FindSectionIndex("FORMTITLE");
    const int titleMask = m->IsValidSkinIndex(title) ? m->FindMaskIndex(title, "FORMTITLE", "BORDERSMASK") : -1;
    // The bottom corners from the border mask's own bottom rows.
    TqFramePainter::AddHoles(CornerRects, W, borderMask, borderMask != nullptr ? H - borderMask->WB : 0,
                             m->IsValidMaskIndex(titleMask) ? &m->Skin().Masks[static_cast<std::size_t>(titleMask)]
                                                            : nullptr);
    // The holes kept to the frame's corners, clear of the icon and the
    // title buttons: a frame picture transparent all over cannot empty the
    // region and take the close button away.
    const int titleRows = CaptionHeight() + BorderHeight();
    const int buttonsTop = std::min(std::max<int>(Close.Rect.top, 0), BorderHeight());
    const int buttonsBottom = std::max<int>(Close.Rect.bottom, titleRows);
    ::KeepHolesInCorners(CornerRects, TCornerHoleBounds{W, H, titleRows, BorderHeight(), buttonsTop, buttonsBottom,
                                                        BorderWidth()});
    RegionDirty = false;
    if (DialogRegionBusy || FrameKind == fkNone || SendMessageW(WndHandle, 0xBC4D, 0x41A2, 0) == 0x41A2)
        return;
    DialogRegionBusy = true;
    HRGN region = TqFramePainter::Region(CornerRects, 0, 0, W, H);
    if (WindowHasRegion(WndHandle, region)) {
        DeleteObject(region);
        return;
    }
    // A dialog that does not show yet covers nothing: what it uncovers is
    // not asked for (its old region is a request to Wine's server).
    const bool shown = IsWindowVisible(WndHandle) != 0;
    // What the window covered before and no longer does: its old region,
    // else its whole rectangle, less the new region.
    HRGN uncovered = nullptr;
    if (shown) {
        uncovered = CreateRectRgn(0, 0, W, H);
        if (HRGN old = CreateRectRgn(0, 0, 0, 0); old != nullptr) {
            if (GetWindowRgn(WndHandle, old) != ERROR)
                CombineRgn(uncovered, uncovered, old, RGN_AND);
            DeleteObject(old);
        }
        CombineRgn(uncovered, uncovered, region, RGN_DIFF);
    }
    // The window owns the region from here on. It is set without the
    // system's redraw, which would repaint the whole dialog and every
    // child a second time: the frame is copied from the cache right after
    // this (the only caller is the frame's paint), the client keeps its
    // pixels, and only the windows below the new holes are told to paint.
    if (!SetWindowRgn(WndHandle, region, FALSE)) {
        DeleteObject(region);
    } else if (uncovered != nullptr && OffsetRgn(uncovered, WindowRect.left, WindowRect.top) != NULLREGION) {
        RedrawWindow(nullptr, nullptr, uncovered, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (uncovered != nullptr)
        DeleteObject(uncovered);
}

void TzqDialogWnd::ApplyRegionBeforeShow()
{
    if (!SkinData || SkinData->IsUpdating() || DialogRegionBusy || !RegionDirty ||
        (FrameKind == fkNone && !(SavedStyle & WS_THICKFRAME)))
        return;
    RefreshGeometry();
    ApplyRegion();
    DialogRegionBusy = false;
}

void TzqDialogWnd::PaintFrame()
{
    // Each walk of the children asks Wine's server twice per child: the
    // walk after the first client paint is left out once this one has been
    // made (the frame paints before the client, or in its BeginPaint).
    if (Provider) {
        Provider->WrapChildren(WndHandle);
        ChildrenRewrapped = true;
    }
    if (!SkinData)
        return;
    SkinData->Updating = SkinData->IsUpdating();
    if (SkinData->Updating)
        return;
    RefreshGeometry();
    if (!DialogRegionBusy && RegionDirty && (FrameKind != fkNone || (SavedStyle & WS_THICKFRAME)))
        ApplyRegion();
    PrepareCache();
    TBitmap* cache = SkinData->CacheBmp.get();
    if (!cache) {
        DialogRegionBusy = false;
        return;
    }
    const HDC dc = GetWindowDC(WndHandle);
    const int saved = SaveDC(dc);
    const HDC src = cache->Canvas()->Handle();
    const int cw = cache->Width();
    const int chh = cache->Height();
    if (FrameKind == fkNone) {
        // Whatever border the system gives the popup (WS_BORDER, WS_DLGFRAME,
        // WS_THICKFRAME) comes from the cache, edge by edge, as thick as the
        // window's non-client area is on that side.
        const TPoint client = ClientSize(WndHandle);
        const int left = ClientLeftOffset();
        const int top = ClientTopOffset();
        const int right = W - client.x - BarRoom(VertBar) - left;
        const int bottom = H - client.y - BarRoom(HorzBar) - top;
        // A menu bar lies between the top edge (as thick as the side ones)
        // and the client: the system draws it, then the edges come over
        // the system's border.
        int edge = top;
        if (GetMenu(WndHandle) != nullptr) {
            edge = std::min(top, left);
            TMessage paint{WM_NCPAINT, 1, 0, 0};
            CallPrevWndProc(paint);
        }
        if (edge > 0)
            BitBlt(dc, 0, 0, W, edge, src, 0, 0, SRCCOPY);
        if (left > 0)
            BitBlt(dc, 0, edge, left, chh - edge, src, 0, edge, SRCCOPY);
        if (bottom > 0)
            BitBlt(dc, left, H - bottom, W - left, bottom, src, left, H - bottom, SRCCOPY);
        if (right > 0)
            BitBlt(dc, cw - right, edge, right, chh - edge, src, cw - right, edge, SRCCOPY);
    } else {
        const int bw = BorderWidth();
        const int bh = BorderHeight();
        TqFramePainter::TEdges edges;
        edges.TitleWidth = W;
        edges.TitleHeight = TitleHeight();
        edges.SideTop = bh + CaptionHeight() + (Iconic() ? 1 : 0);
        edges.SideHeight = chh;
        edges.LeftWidth = bw;
        edges.RightLeft = cw - bw;
        edges.RightWidth = bw;
        edges.Bottom = TRect{bh, H - bh, W, H};
        edges.BottomSource = TPoint{bw, H - bh};
        TqFramePainter::CopyEdges(dc, src, edges);
    }
    RestoreDC(dc, saved);
    ReleaseDC(WndHandle, dc);
    DialogRegionBusy = false;
}

void TzqDialogWnd::PaintClient()
{
    PAINTSTRUCT ps{};
    BeginPaint(WndHandle, &ps);
    const HDC dc = GetDC(WndHandle);
    const int saved = SaveDC(dc);
    if (SkinData) {
        SkinData->Updating = SkinData->IsUpdating();
        if (!SkinData->Updating) {
            const int kind = Provider ? Provider->DialogKind : 0;
            if (kind == 1)
                ExcludeClipRect(dc, DialogKind1Rect.left, DialogKind1Rect.top, DialogKind1Rect.right,
                                DialogKind1Rect.bottom);
            else if (kind == 3)
                for (const TRect& r : DialogKind3Rects)
                    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
            if (W == 0)
                RefreshGeometry();
            PrepareCache();
            RECT client{};
            GetClientRect(WndHandle, &client);
            const std::vector<HWND> children = ChildWindows(WndHandle);
            CopyCacheExceptChildWindows(WndHandle, children, SkinData,
                                        Rect(ClientLeftOffset(), ClientTopOffset(), 0, 0), -ClientTopOffset(),
                                        -ClientLeftOffset(), false, dc, client);
            RepaintChildWindows(children);
        }
    }
    RestoreDC(dc, saved);
    ReleaseDC(WndHandle, dc);
    EndPaint(WndHandle, &ps);
}

// ---- hit test ----

LRESULT TzqDialogWnd::HitTest(int X, int Y, LRESULT Default)
{
    RefreshGeometry();
    const int x = X - WindowRect.left;
    const int y = Y - WindowRect.top;
    const int bw = BorderWidth();
    const int bh = BorderHeight();
    const int ch = CaptionHeight();
    // The buttons' row, never past the title (border and caption rows): a
    // button picture taller than the caption takes no clicks from the
    // client below it. A dialog without a caption has no button row.
    const TqSkinModel::ButtonRow row =
        TqSkinModel::TitleButtonRow((ch + bh - ButtonHeight(Close)) / 2, ButtonHeight(Close), ch + bh);
    const bool inRow = ch != 0 && row.Holds(y);
    if (inRow && x >= bw && x <= bw + Metric(SM_CXSMICON)) {
        HotButton = HTSYSMENU;
        return HTSYSMENU;
    }
    if (inRow) {
        LRESULT answer = HTCAPTION;
        const auto holds = [x](const TzqDialogButton& B) { return x >= B.Rect.left && x <= B.Rect.right; };
        if (Has(WS_SYSMENU)) {
            if (holds(Close))
                answer = HTCLOSE;
            else if (Has(WS_MAXIMIZEBOX) && holds(Maximize))
                answer = MaxEnabled() || RestoreEnabled() ? HTMAXBUTTON : HTCAPTION;
            else if ((Has(WS_MINIMIZEBOX) || Iconic()) && holds(Minimize))
                answer = Iconic() || MinEnabled() ? HTMINBUTTON : HTCAPTION;
            else if ((SavedExStyle & WS_EX_CONTEXTHELP) && holds(Help))
                answer = HTHELP;
        }
        SetHotButton(answer == HTCAPTION ? 0 : static_cast<int>(answer), true);
        // The hover tracking ends a hot button's look when the pointer
        // leaves the dialog, however it leaves (scmMouseLeave).
        if (answer != HTCAPTION)
            if (TqSkinManager* manager = TqSkinManager::DefaultManager())
                manager->Hover().SetActiveControl(WndHandle);
        return answer;
    }
    if (FrameKind == fkSizing) {
        TqSkinManager* m = LiveManager();
        const int grip = GlobalMask("GRIPIMAGE");
        if (m && m->IsValidMaskIndex(grip)) {
            const TPoint q = TqFramePainter::GripOrigin(m->Skin().Masks[static_cast<std::size_t>(grip)], W, H, bw, bh);
            if (x >= q.x && y >= q.y)
                return HTBOTTOMRIGHT;
        }
    }
    if (Zoomed() && (x < 2 || y < 2 || x >= W - 4 || y >= H - 4)) {
        SetHotButton(0, true);
        return HTERROR;
    }
    return Default;
}

void TzqDialogWnd::DropSystemMenu(int X, int Y)
{
    SetHotButton(0, true);
    if (!SystemMenu)
        return;
    SystemMenu->UpdateItems();
    // The dialog owns the menu, also when another window is active: it
    // draws the items and is the window the chosen command acts on.
    SystemMenu->SetWindowHandle(WndHandle);
    SystemMenu->Popup(X, Y);
}
