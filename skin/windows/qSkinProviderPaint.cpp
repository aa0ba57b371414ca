// The form skin provider's painting: the frame geometry, the frame cache
// (one image of the whole window built from the skin), its copy to the
// window on WM_NCPAINT and WM_PRINT, and the client background.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/Codepage.h"
#include "skin/engine/paint/qControlPaint.h"
#include "skin/engine/paint/qControlTree.h"
#include "skin/engine/qSkinBroadcasts.h"
#include "skin/engine/qSkinManager.h"
#include "skin/engine/paint/qSkinPaint.h"
#include "skin/engine/qSysUtils.h"
#include "skin/windows/zqCtrlAdapter.h"
#include "skin/windows/qSkinProvider.h"

namespace {

// The icon size that fits a band of height H.
int IconSize(int H)
{
    // Bands lower than 9 pixels get no icon. For example, H = 20 falls in the third band and gives
    // 16, and H = 30 gives 32.
    if (H < 9)
        return 0;
    if (H <= 16)
        return 8;
    if (H <= 27)
        return 16;
    return 32;
}

// The first pixel from X on, before End, in which the 24-bit rows A and B
// differ; End when none does. Eight bytes at a time up to the first byte
// that differs: the rows of a resized frame differ in a few narrow runs.
int FirstDifferentPixel(const Byte* A, const Byte* B, int X, int End)
{
    // The positions are counted in bytes, three per pixel. The eight-byte loop stops at the first
    // chunk that differs, and the byte loop then finds the exact byte inside it. Example: X = 0,
    // End = 10 gives n = 30. The chunks at bytes 0, 8 and 16 are compared, and the rest (24..29)
    // bytewise. If byte 13 differs, the loop breaks at i = 8, the byte loop stops at 13, and 13 /
    // 3 gives pixel 4.
    std::size_t i = static_cast<std::size_t>(X) * 3;
    const std::size_t n = static_cast<std::size_t>(End) * 3;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t a = 0, b = 0;
        std::memcpy(&a, A + i, 8);
        std::memcpy(&b, B + i, 8);
        if (a != b)
            break;
    }
    while (i < n && A[i] == B[i])
        ++i;
    return static_cast<int>(std::min(i, n) / 3);
}

}   // namespace

// ---- geometry ----

bool TqSkinProvider::Framed() const
{
    // A form with no border style still counts as framed when it is an MDI child, so its frame
    // metrics are not zero.
    return FForm != nullptr && (FForm->BorderStyle() != bsNone || FForm->FormStyle() == fsMDIChild);
}

namespace {

// The frame metric of a form's border style: the thin one of forms that do
// not size, else the sizing one.
int FrameMetric(TFormBorderStyle Style, int Fixed, int Sizing)
{
    // Single, dialog and tool-window borders take the fixed metric; every other style takes the
    // sizing one.
    return GetSystemMetrics(Style == bsSingle || Style == bsDialog || Style == bsToolWindow ? Fixed : Sizing);
}

}   // namespace

int TqSkinProvider::FW() const
{
    // This is zero for unframed forms, so all offsets built from it collapse to the bare window.
    return Framed() ? FrameMetric(FForm->BorderStyle(), SM_CXDLGFRAME, SM_CXFRAME) : 0;
}

int TqSkinProvider::FH() const
{
    // Like FW, this is zero for unframed forms.
    return Framed() ? FrameMetric(FForm->BorderStyle(), SM_CYDLGFRAME, SM_CYFRAME) : 0;
}

int TqSkinProvider::CH() const
{
    const HWND wnd = FormWnd();
    // WS_CAPTION is two style bits, and both must be set; a window with only one of them gets no
    // caption height.
    if (!Framed() || wnd == nullptr || (GetWindowLongPtrW(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics(FForm->BorderStyle() == bsToolWindow ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TqSkinProvider::FormWidth() const
{
    RECT r{};
    // While the form is minimised its own Width does not describe the window shown, so the real
    // window rectangle is used instead.
    if (Iconic() && GetWindowRect(FormWnd(), &r))
        return r.right - r.left;
    return FForm->Width();
}

bool TqSkinProvider::WindowAndClient(RECT& Window, RECT& Client) const
{
    const HWND wnd = FormWnd();
    // The rectangles are only meaningful when this returns true; a failure part way can leave them
    // partly filled.
    return wnd != nullptr && GetWindowRect(wnd, &Window) && GetClientRect(wnd, &Client);
}

int TqSkinProvider::TitleAreaHeight() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    // Window height minus client height is the whole non-client height. With a caption, the bottom
    // edge (FH + BW) is taken off. Example: window 400, client 350, FH = 4, BW = 0 gives 46,
    // before the skinned bar size is subtracted.
    int h = (w.bottom - w.top) - c.bottom;
    if (CH() > 0)
        h -= FH() + BW();
    h = std::max(h, 0);
    if (Iconic())
        h += FH();
    return h - SkinnedBarSize(false);
}

int TqSkinProvider::ClientOffsetX() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    // The horizontal non-client width is shared evenly between the left and right edges. Example:
    // window 416, client 400, no skinned bar gives 8.
    return ((w.right - w.left) - c.right - SkinnedBarSize(true)) / 2;
}

int TqSkinProvider::ClientOffsetY() const
{
    RECT w{}, c{};
    if (!WindowAndClient(w, c))
        return 0;
    // This is the client's top within the cache: the non-client height less the bottom edge
    // (FrameOffset) when there is a caption.
    return (w.bottom - w.top) - c.bottom - (CH() > 0 ? FrameOffset() : 0) - SkinnedBarSize(false);
}

int TqSkinProvider::ButtonsWidth()
{
    const int space = Manager() != nullptr ? Manager()->SkinData().BISpace : 0;
    int width = 0;
    // Each button adds the skin's BISpace. The close slot (FButtons[2]) counts whenever there is a
    // system menu, and the max and min slots only when visible. User title buttons count always.
    // Example: three 20-pixel buttons with space 2 give 66.
    if ((FForm->BorderIcons() & biSystemMenu) != 0 && FSystemMenu) {
        width += ButtonWidth(FButtons[2].MaskIndex) + space;
        if (FSystemMenu->MaxVisible())
            width += ButtonWidth(FButtons[1].MaskIndex) + space;
        if (FSystemMenu->MinVisible())
            width += ButtonWidth(FButtons[0].MaskIndex) + space;
    }
    for (int i = 0; i < FTitleButtons->Count(); ++i)
        width += UserButtonWidth(FTitleButtons->Items(i)) + space;
    return width;
}

int TqSkinProvider::TitleIconWidth() const
{
    const TFormBorderStyle style = FForm->BorderStyle();
    if (!FShowAppIcon || (style != bsSingle && style != bsSizeable))
        return 0;
    // An explicit icon width wins; otherwise the width is derived from the caption height. Only
    // single and sizeable borders show the icon.
    return FTitleIcon->Width != 0 ? FTitleIcon->Width : IconSize(CH());
}

int TqSkinProvider::TitleIconHeight() const
{
    const TFormBorderStyle style = FForm->BorderStyle();
    if (!FShowAppIcon || (style != bsSingle && style != bsSizeable))
        return 0;
    return FTitleIcon->Height != 0 ? FTitleIcon->Height : IconSize(CH());
}

TRect TqSkinProvider::TitleIconRect() const
{
    TRect r;
    r.left = FW();
    r.right = r.left + TitleIconWidth();
    // The icon is centred in the caption plus top frame. Example: CH = 22, FH = 4 and height 16
    // give top 5.
    r.top = (CH() + FH() - TitleIconHeight()) / 2;
    r.bottom = r.top + TitleIconHeight();
    return r;
}

// ---- the frame cache ----

int TqSkinProvider::TitleSectionIndex(String* Name) const
{
    // An empty title skin name falls back to the FORMTITLE section. Without a manager the result
    // is -1, which callers treat as no title section.
    const String name = FTitleSkin.empty() ? String("FORMTITLE") : FTitleSkin;
    if (Name != nullptr)
        *Name = name;
    return Manager() != nullptr ? Manager()->FindSectionIndex(name) : -1;
}

int TqSkinProvider::TitleBarWidth(int MaskIndex)
{
    // MaskIndex must be a valid index into the skin's masks, and a manager must exist. Bitmap
    // masks take two ninths of their width. Rect masks take two of three parts per image, with
    // ImageCount at least 1. Example: a 90-pixel bitmap gives 20, plus the buttons' width.
    const TqMaskData& mask = Manager()->Skin().Masks[static_cast<std::size_t>(MaskIndex)];
    const int part = mask.Bmp ? mask.Bmp->Width() / 9 * 2
                              : RectWidth(mask.R) / (std::max<int>(mask.ImageCount, 1) * 3) * 2;
    return part + ButtonsWidth();
}

void TqSkinProvider::PaintFormFrame()
{
    if (FForm == nullptr || FormCreating() || Manager() == nullptr)
        return;
    TqCommonData* data = FSkinData.get();
    TqSkinManager* manager = Manager();
    const int width = FormWidth();
    // While the form is minimised only the title strip (plus one row) is drawn; otherwise the
    // whole window is.
    const TRect R = Iconic() ? TRect{0, 0, width, TitleHeight() + 1} : TRect{0, 0, width, FForm->Height()};
    // A cache that is not marked changed is already current, so nothing is rebuilt.
    if (!data->BGChanged)
        return;
    // When only the activation or enabled state changed, a kept picture, or a cache already
    // showing that state, replaces the rebuild.
    if (FStateOnlyChange && TakeKeptFrame()) {
        FStateOnlyChange = false;
        FCacheClient = CacheClientRect();
        data->BGChanged = false;
        data->Updating = false;
        return;
    }
    FStateOnlyChange = false;
    // Counts full builds, as against the reuses counted in TakeKeptFrame.
    ++FFramePicturesBuilt;
    const bool reserved = manager->IsValidSkinIndex(data->SkinIndex) &&
                          manager->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].ReservedBoolean;
    TBitmap* cache = data->CacheBmp.get();
    // Fast path: the saved title background still fits this width and height, and the menu is
    // unchanged. Only the title is repainted over the saved background, and the rest of the cache
    // is kept as it was. FRegionChanged is not raised here.
    if (!FMenuChanged && reserved && FTitleAreaCopy && FTitleAreaCopy->Width() == width &&
        cache->Height() == FForm->Height() && CH() > 0) {
        BitBlt(cache->Canvas()->Handle(), 0, 0, FTitleAreaCopy->Width(), FTitleAreaCopy->Height(),
               FTitleAreaCopy->Canvas()->Handle(), 0, 0, SRCCOPY);
        RepaintTitle(MakeCacheInfo(cache, 0, 0), TRect{0, 0, FTitleAreaCopy->Width(), FTitleAreaCopy->Height()});
        FFramePaintedOnce = true;
        FCacheClient = CacheClientRect();
        FCacheKey = FrameKey();
        data->BGChanged = false;
        data->Updating = false;
        return;
    }
    // A full rebuild may change the window's shape, so the region is flagged for recomputation.
    FRegionChanged = true;
    cache->SetSize(width, FForm->Height());
    if (manager->IsValidSkinIndex(data->SkinIndex)) {
        const int state = FFormActive ? 1 : 0;
        // Captioned forms paint through the control-section routine with its border, and the
        // others get only the section background.
        if (CH() > 0)
            PaintControlSection(data, EmptyCacheInfo, true, false, cache, TPoint{0, 0}, R, state);
        else
            PaintSectionBackground(data->SkinIndex, data->SkinSection(), EmptyCacheInfo, state, R, TPoint{0, 0},
                                   cache, manager);
        if (GripMode == gmRightBottom) {
            const int grip = GlobalMask("GRIPIMAGE");
            if (grip >= 0) {
                const TqMaskData& mask = manager->Skin().Masks[static_cast<std::size_t>(grip)];
                // The grip sits in the bottom-right corner, inset by the frame. Bitmap masks are
                // split into three columns and two rows; rect masks are split by ImageCount across
                // and MaskType + 1 down.
                const TPoint at = mask.Bmp ? TPoint{cache->Width() - mask.Bmp->Width() / 3 - FW(),
                                                    cache->Height() - mask.Bmp->Height() / 2 - FH()}
                                           : TPoint{cache->Width() - RectWidth(mask.R) /
                                                                         std::max<int>(mask.ImageCount, 1) - FW(),
                                                    cache->Height() - RectHeight(mask.R) / (mask.MaskType + 1) - FH()};
                DrawMaskGlyph(cache, at, 0, mask, 1);
            }
        }
        // Saved before the title section is painted, so the copy holds only the frame background.
        // The fast path above then repaints the title over it. It is taken again only when the
        // width changes.
        if (reserved && !(FTitleAreaCopy && FTitleAreaCopy->Width() == width))
            SaveTitleBackground();
        // Title and menu parts are painted with the client's offset in the cache, so parts that
        // look through to the client line up.
        const TCacheInfo ci = MakeCacheInfo(cache, ClientOffsetX(), ClientOffsetY());
        if (CH() > 0) {
            String titleName;
            const int title = TitleSectionIndex(&titleName);
            if (title >= 0)
                PaintSectionWithBorder(title, titleName, ci, -1, -1, manager, cache, TPoint{0, 0},
                                       TRect{0, 0, R.right, Iconic() ? R.bottom : TitleHeight()}, state, true);
            PaintTitleParts(ci, cache->Width(), TitleHeight(), 0);
        }
        PaintMenuLine(ci);
        PaintMdiArea(ci);
    }
    FMenuChanged = false;
    // The saved DC state and the origin shift map the form's client coordinates into the cache.
    // The canvas must be given its own handle back afterwards, or it would keep drawing into the
    // cache.
    if (FForm->OnPaint) {
        // The form's own painting becomes part of the cache, at client
        // coordinates.
        TCanvas* canvas = FForm->Canvas();
        const HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
        const HDC dc = cache->Canvas()->Handle();
        const int saved = SaveDC(dc);
        SetWindowOrgEx(dc, -ClientOffsetX(), -ClientOffsetY(), nullptr);
        canvas->SetHandle(dc);
        FForm->OnPaint(FForm);
        canvas->SetHandle(own);
        RestoreDC(dc, saved);
    }
    // These records are what ShownFrameKey, TakeKeptFrame and ClientLookChange later compare
    // against.
    FFramePaintedOnce = true;
    FCacheClient = CacheClientRect();
    FCacheKey = FrameKey();
    data->BGChanged = false;
    data->Updating = false;
}

// ---- the frame pictures kept for the activation and enabled states ----

bool TqSkinProvider::KeepsFramePictures() const
{
    // The form's own painting and a menu line can change without the frame
    // being told; MDI forms draw their children's state into the picture.
    return FForm != nullptr && !FForm->OnPaint && !MenuVisible() && !FMDIForm && !IsMdiChild() && !IsMdiParent();
}

// Everything that can alter the frame picture goes into the key, so two equal keys mean the same
// picture can be shown.
TqSkinProvider::TFrameKey TqSkinProvider::FrameKey() const
{
    TFrameKey key;
    key.Active = FFormActive;
    key.Enabled = FForm->Enabled();
    key.Build = FFrameBuild;
    TqSkinManager* manager = Manager();
    key.Skin = manager != nullptr ? &manager->Skin() : nullptr;
    key.SkinLoad = manager != nullptr ? manager->LoadNumber() : 0;
    key.SkinIndex = FSkinData->SkinIndex;
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
        key.Buttons[i] = FButtons[i].State;
        key.ButtonMasks[i] = FButtons[i].MaskIndex;
    }
    key.SystemMenu = FSystemMenu != nullptr;
    key.MenuChanged = FMenuChanged;
    key.Grip = static_cast<int>(GripMode);
    key.Alignment = static_cast<int>(FCaptionAlignment);
    key.TitleSkin = FTitleSkin;
    // Only whether a glyph is set is recorded, not its pixels.
    key.IconGlyph = !FTitleIcon->Glyph()->Empty();
    key.Iconic = Iconic();
    key.Zoomed = Maximized();
    key.Icons = static_cast<int>(FForm->BorderIcons());
    key.Width = FormWidth();
    key.Height = FForm->Height();
    key.Client = CacheClientRect();
    key.Caption = FForm->Caption();
    const TFont* font = FForm->Font();
    key.FontName = font->Name();
    key.FontHeight = font->Height();
    key.FontStyle = font->Style();
    key.FontColor = font->Color();
    key.Color = FForm->Color();
    return key;
}

TqSkinProvider::TFrameKey TqSkinProvider::ShownFrameKey() const
{
    // The key of the last build, but with the buttons' current states, so a button drawn into the
    // cache since the build counts as what is shown.
    TFrameKey key = FCacheKey;
    for (std::size_t i = 0; i < FButtons.size(); ++i)
        key.Buttons[i] = FButtons[i].State;
    return key;
}

bool TqSkinProvider::SameFrameKey(const TFrameKey& A, const TFrameKey& B)
{
    // A pending menu change on either side makes keys unequal, so a picture is never reused while
    // the menu is out of date.
    return A.Active == B.Active && A.Enabled == B.Enabled && A.Build == B.Build && A.Skin == B.Skin &&
           A.SkinLoad == B.SkinLoad &&
           A.SkinIndex == B.SkinIndex && A.Buttons == B.Buttons && A.ButtonMasks == B.ButtonMasks &&
           A.SystemMenu == B.SystemMenu && !A.MenuChanged && !B.MenuChanged && A.Grip == B.Grip &&
           A.Alignment == B.Alignment && A.TitleSkin == B.TitleSkin && A.IconGlyph == B.IconGlyph &&
           A.Iconic == B.Iconic && A.Zoomed == B.Zoomed &&
           A.Icons == B.Icons && A.Width == B.Width && A.Height == B.Height && A.Client.left == B.Client.left &&
           A.Client.top == B.Client.top && A.Client.right == B.Client.right && A.Client.bottom == B.Client.bottom &&
           A.Caption == B.Caption && A.FontName == B.FontName && A.FontHeight == B.FontHeight &&
           A.FontStyle == B.FontStyle && A.FontColor == B.FontColor && A.Color == B.Color;
}

void TqSkinProvider::FrameStateChanged()
{
    // The picture as it shows now is kept under the state it was drawn in,
    // before the frame is marked for the new state.
    if (!FSkinData->BGChanged) {
        // Only the first change after a finished paint keeps the picture and marks the change as
        // state-only. Later calls while the cache is still marked changed keep nothing, and
        // PaintFormFrame clears the mark either way.
        FStateOnlyChange = FFramePaintedOnce;
        if (FFramePaintedOnce)
            KeepFrame();
    }
    FSkinData->BGChanged = true;
}

void TqSkinProvider::KeepFrame()
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    // Forms whose pictures cannot be kept drop every kept picture, so none can be reused after a
    // switch.
    if (!KeepsFramePictures() || cache == nullptr || cache->Empty()) {
        FKeptFrames.clear();
        return;
    }
    const TFrameKey key = ShownFrameKey();
    if (std::any_of(FKeptFrames.begin(), FKeptFrames.end(),
                    [&](const TKeptFrame& Kept) { return SameFrameKey(Kept.Key, key); }))
        return;
    // Pictures from older builds, and the one for the same active/enabled pair, are removed. This
    // leaves at most one picture per pair of the current build.
    std::erase_if(FKeptFrames, [&](const TKeptFrame& Kept) {
        return Kept.Key.Build != FFrameBuild || (Kept.Key.Active == key.Active && Kept.Key.Enabled == key.Enabled);
    });
    // A cache whose size no longer matches its key, as after a resize not yet repainted, is not
    // worth keeping.
    if (key.Build != FFrameBuild || cache->Width() != key.Width || cache->Height() != key.Height)
        return;
    // A copy is taken because the cache itself is redrawn for the new state.
    TKeptFrame kept{key, NewBitmap24Like(cache)};
    BitBlt(kept.Picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    FKeptFrames.push_back(std::move(kept));
}

bool TqSkinProvider::TakeKeptFrame()
{
    if (!KeepsFramePictures())
        return false;
    // The key the frame would have if rebuilt now.
    const TFrameKey wanted = FrameKey();
    // The cache may show that state already (drawn for it, nothing else
    // changed since): nothing to copy.
    if (SameFrameKey(ShownFrameKey(), wanted)) {
        ++FFramePicturesReused;
        return true;
    }
    const auto kept = std::find_if(FKeptFrames.begin(), FKeptFrames.end(),
                                   [&](const TKeptFrame& Kept) { return SameFrameKey(Kept.Key, wanted); });
    TBitmap* cache = FSkinData->CacheBmp.get();
    // A missing picture or a cache of another size means the caller must rebuild. The cache is not
    // resized here.
    if (kept == FKeptFrames.end() || cache == nullptr || cache->Width() != wanted.Width ||
        cache->Height() != wanted.Height)
        return false;
    BitBlt(cache->Canvas()->Handle(), 0, 0, wanted.Width, wanted.Height, kept->Picture->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    // The cache now shows the wanted state, so the next KeepFrame files it under that key.
    FCacheKey = wanted;
    ++FFramePicturesReused;
    return true;
}

TRect TqSkinProvider::CacheClientRect() const
{
    // The client rectangle in cache coordinates, offset by the frame and title.
    const int dx = ClientOffsetX(), dy = ClientOffsetY();
    return TRect{dx, dy, dx + FForm->ClientWidth(), dy + FForm->ClientHeight()};
}

void TqSkinProvider::KeepLookBeforeChange()
{
    // The old snapshot is dropped first, so a failed or skipped capture never leaves a stale one
    // to compare with.
    FLookBefore.reset();
    TBitmap* cache = FSkinData->CacheBmp.get();
    // Only a cache that is up to date is worth comparing with.
    if (!FFramePaintedOnce || FSkinData->BGChanged || cache == nullptr || cache->Empty())
        return;
    FLookBefore = NewBitmap24Like(cache);
    BitBlt(FLookBefore->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    FLookBeforeClient = FCacheClient;
}

HRGN TqSkinProvider::ClientLookChange(bool& Whole)
{
    // Taking the snapshot out means it is compared once and freed on return, whatever path is
    // taken.
    const std::unique_ptr<TBitmap> before = std::move(FLookBefore);
    TBitmap* cache = FSkinData->CacheBmp.get();
    const TRect was = FLookBeforeClient;
    const TRect now = FCacheClient;
    // With no snapshot, a cache still marked changed, or a client origin that moved, pixel
    // positions do not line up. The whole client must then be repainted.
    Whole = !before || FSkinData->BGChanged || cache == nullptr || was.left != now.left || was.top != now.top;
    if (Whole)
        return nullptr;
    const int dx = now.left, dy = now.top;
    // The client both caches hold (the cache's own edges bound it too), and
    // what the form has gained beside and below it.
    const int left = std::clamp(dx, 0, std::min(cache->Width(), before->Width()));
    const int right = std::clamp<int>(std::min(now.right, was.right), left, std::min(cache->Width(), before->Width()));
    const int top = std::clamp(dy, 0, std::min(cache->Height(), before->Height()));
    const int bottom =
        std::clamp<int>(std::min(now.bottom, was.bottom), top, std::min(cache->Height(), before->Height()));
    std::vector<RECT> runs;
    // The runs are in client coordinates, so the offsets are subtracted. Width or height gained
    // beyond the compared area is added whole.
    if (now.right > right)
        runs.push_back(RECT{right - dx, 0, now.right - dx, now.bottom - dy});
    if (now.bottom > bottom)
        runs.push_back(RECT{0, bottom - dy, right - dx, now.bottom - dy});
    // The runs of differing pixels, row by row (a frame's inner edge makes a
    // thin ring of them: a few thousand rectangles at the most).
    constexpr std::size_t MostRuns = 8192;
    // The scan stops once the limit is passed. The check after the loop then turns that into a
    // whole repaint.
    for (int y = top; y < bottom && runs.size() <= MostRuns; ++y) {
        const Byte* a = before->ScanLine(y);
        const Byte* b = cache->ScanLine(y);
        // A whole-row comparison skips unchanged rows without the per-pixel search.
        if (std::memcmp(a + left * 3, b + left * 3, static_cast<std::size_t>(right - left) * 3) == 0)
            continue;
        // Each run starts at a differing pixel and extends while pixels differ, giving a one-row
        // rectangle. The next search resumes where they agree again.
        for (int x = FirstDifferentPixel(a, b, left, right); x < right; x = FirstDifferentPixel(a, b, x, right)) {
            const int start = x;
            while (x < right && std::memcmp(a + x * 3, b + x * 3, 3) != 0)
                ++x;
            runs.push_back(RECT{start - dx, y - dy, x - dx, y - dy + 1});
        }
    }
    // Nothing differs and nothing was gained: no region, and Whole stays false.
    if (runs.empty())
        return nullptr;
    if (runs.size() > MostRuns) {
        Whole = true;
        return nullptr;
    }
    // The RGNDATA buffer is the header followed directly by the rectangles; the bound spans the
    // current client size.
    std::vector<Byte> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, now.right - dx, now.bottom - dy};
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
    // If the region cannot be created, the caller falls back to repainting everything. A region
    // that is returned is the caller's to delete.
    Whole = region == nullptr;
    return region;
}

void TqSkinProvider::PaintCaptionText(TRect R)
{
    // Empty or inverted rectangles leave the title as it is.
    if (R.right <= R.left || R.bottom <= R.top)
        return;
    TCanvas* canvas = FSkinData->CacheBmp->Canvas();
    canvas->SetFont(FForm->Font());
    // The caption uses the form's font made bold, at the caption height.
    canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{TFontStyle::fsBold});
    canvas->Font()->SetHeight(CaptionFontHeight());
    const String caption = FForm->Caption();
    // Measured through the canvas, which selects the caption font first: the
    // bare DC still holds whatever font it had (the system font on a new
    // cache), and the caption would start a pixel off from every later paint.
    const TSize extent = canvas->TextExtent(caption);
    // The text box is centred vertically in R. Example: R 22 high and text 16 high moves the top
    // down 3.
    R.top += (RectHeight(R) - extent.cy) / 2;
    R.bottom = R.top + extent.cy;
    DrawSectionText(canvas, caption, FForm->Enabled(), Manager(), FFormActive, TitleSectionIndex(),
                    TextAlignFlags(FForm, FCaptionAlignment) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, R);
}

void TqSkinProvider::RepaintTitle(const TCacheInfo& CI, TRect Q)
{
    TqSkinManager* manager = Manager();
    TBitmap* cache = FSkinData->CacheBmp.get();
    const int state = FFormActive ? 1 : 0;
    String titleName;
    const int title = TitleSectionIndex(&titleName);
    if (title >= 0)
        PaintSectionWithBorder(title, titleName, CI, -1, -1, manager, cache, TPoint{0, 0},
                               TRect{0, 0, Q.right, Q.bottom}, state, true);
    PaintTitleParts(CI, Q.right, Q.bottom, Q.top);
}

void TqSkinProvider::PaintTitleParts(const TCacheInfo& CI, int Right, int Bottom, int CaptionTop)
{
    // The icon, the TITLEBAR mask behind the buttons (Right and Bottom end
    // it), the strip under the buttons kept for repainting one button
    // alone, the buttons and the caption.
    TBitmap* cache = FSkinData->CacheBmp.get();
    PaintTitleIcon();
    if ((FForm->BorderIcons() & biSystemMenu) != 0 && FSystemMenu) {
        const int bar = FormMask("TITLEBAR");
        if (bar >= 0)
            PaintMaskedImage(cache, TRect{Right - TitleBarWidth(bar), 0, Right, Bottom}, true, nullptr, false,
                             FFormActive ? 1 : 0, Manager()->Skin().Masks[static_cast<std::size_t>(bar)], CI);
    }
    // The strip is copied after the bar mask and before the buttons, so it holds the background
    // the buttons are drawn over.
    const int stripWidth = ButtonsWidth() + FW();
    FTitleButtonBg->SetSize(stripWidth, TitleAreaHeight());
    BitBlt(FTitleButtonBg->Canvas()->Handle(), 0, 0, stripWidth, TitleAreaHeight(), cache->Canvas()->Handle(),
           FormWidth() - stripWidth - 1, 0, SRCCOPY);
    PaintTitleButtons();
    // The caption runs from 4 pixels past the icon to 6 pixels before the buttons.
    PaintCaptionText(TRect{TitleIconWidth() + FW() + 4, FH() + CaptionTop, FormWidth() - ButtonsWidth() - 6, CH()});
}

void TqSkinProvider::SaveTitleBackground()
{
    TBitmap* cache = FSkinData->CacheBmp.get();
    // Only the caption rows plus the top frame are saved; the fast path in PaintFormFrame needs no
    // more.
    FTitleAreaCopy = NewBitmap24(cache->Width(), CH() + FH());
    BitBlt(FTitleAreaCopy->Canvas()->Handle(), 0, 0, cache->Width(), CH() + FH(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

void TqSkinProvider::PaintTitleIcon()
{
    const TRect r = TitleIconRect();
    // No icon space, so nothing is drawn, whichever icon source exists.
    if (TitleIconWidth() == 0 || TitleIconHeight() == 0)
        return;
    TBitmap* cache = FSkinData->CacheBmp.get();
    if (!FTitleIcon->Glyph()->Empty()) {
        // The glyph is stretched into a bitmap pre-filled with the transparent colour. It is then
        // copied transparently, so the uncovered part keeps the title behind it. Example: a title
        // area of 30 gives IconSize(28) = 32.
        const int w = FTitleIcon->Width != 0 ? FTitleIcon->Width : IconSize(TitleAreaHeight() - 2);
        const int h = FTitleIcon->Height != 0 ? FTitleIcon->Height : IconSize(TitleAreaHeight() - 2);
        auto glyph = NewBitmap24(w, h);
        FillDCRect(glyph->Canvas()->Handle(), TRect{0, 0, w, h}, clSkinTransparent);
        TBitmap* source = FTitleIcon->Glyph();
        StretchBlt(glyph->Canvas()->Handle(), 0, 0, w, h, source->Canvas()->Handle(), 0, 0, source->Width(),
                   source->Height(), SRCCOPY);
        CopyBitmapTransparent(cache, glyph.get(), r.left, clSkinTransparent, r.top);
        return;
    }
    // The framework's forms and application carry no icon of their own:
    // the program's shell icon, else the system's application icon.
    const int side = CH() - r.top;
    const int w = FTitleIcon->Width != 0 ? FTitleIcon->Width : side;
    const int h = FTitleIcon->Height != 0 ? FTitleIcon->Height : side;
    // The large icon is used only above 16 pixels and only if it exists.
    HICON icon = h > 16 && ProgramLargeIcon() != nullptr ? ProgramLargeIcon() : ProgramSmallIcon();
    const HDC dc = cache->Canvas()->Handle();
    if (icon != nullptr)
        DrawIconEx(dc, r.left, r.top, icon, w, h, 0, nullptr, DI_NORMAL);
    else
        DrawIconEx(dc, r.left, r.top, LoadIconW(nullptr, IDI_APPLICATION), TitleIconWidth(), TitleIconHeight(), 0,
                   nullptr, DI_NORMAL);
}

void TqSkinProvider::PaintFrameToDC(HDC DC)
{
    TqCommonData* data = FSkinData.get();
    // Rebuilds before copying whenever the cache is marked changed.
    if (data->BGChanged) {
        const bool reserved = Manager() != nullptr && Manager()->IsValidSkinIndex(data->SkinIndex) &&
                              Manager()->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].ReservedBoolean;
        // This mirrors the fast-path test in PaintFormFrame. On any other path, the window-less
        // controls are marked stale only when no frame has been painted yet.
        const bool fast = !FMenuChanged && reserved && FTitleAreaCopy && FTitleAreaCopy->Width() == FormWidth() &&
                          data->CacheBmp->Height() == FForm->Height() && Framed();
        if (!fast)
            FGraphicControlsStale = !FFramePaintedOnce;
        PaintFormFrame();
        // Cleared again here because PaintFormFrame returns early without clearing them, for
        // instance while the form is being created.
        data->BGChanged = false;
        data->Updating = false;
    }
    TBitmap* cache = data->CacheBmp.get();
    const HDC src = cache->Canvas()->Handle();
    // The first row below the caption and any menu rows. A minimised form adds one row, as in
    // PaintFormFrame.
    const int top0 = FH() + CH() + (Iconic() ? 1 : 0) + (MenuVisible() ? MenuRowCount() * MenuItemHeight() : 0);
    const int formW = FForm->Width();
    const int formH = FForm->Height();
    // The title band at full width, then the left, bottom and right edges. The client area is left
    // to the client paint.
    BitBlt(DC, 0, 0, formW, TitleAreaHeight(), src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, top0 + BW(), FW() + BW(), cache->Height(), src, 0, top0 + BW(), SRCCOPY);
    BitBlt(DC, FrameOffset(), formH - FrameOffset(), formW - FrameOffset(), FrameOffset(), src, FW() + BW(),
           formH - FH() - BW(), SRCCOPY);
    BitBlt(DC, cache->Width() - FW() - BW(), top0 + BW(), FH() + BW(), cache->Height(), src,
           cache->Width() - FW() - BW(), top0 + BW(), SRCCOPY);
}

void TqSkinProvider::PaintNonClient(HDC DC)
{
    // Framed forms, and forms without a sizing edge, take the normal frame copy.
    const bool thick = (GetWindowLongPtrW(FormWnd(), GWL_STYLE) & WS_THICKFRAME) != 0;
    if (Framed() || !thick) {
        PaintFrameToDC(DC);
        return;
    }
    // A form without a border style that sizes: a ring as thick as the
    // sizing edge, from the cache.
    PaintFormFrame();
    TBitmap* cache = FSkinData->CacheBmp.get();
    const HDC src = cache->Canvas()->Handle();
    // The ring is BW + 3 pixels wide; for example, BW = 1 gives a 4-pixel ring on each side.
    const int d = BW() + 3;
    const int w = FForm->Width();
    const int h = FForm->Height();
    BitBlt(DC, 0, 0, w, d, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, d, d, cache->Height(), src, 0, d, SRCCOPY);
    BitBlt(DC, d, h - d, w - d, d, src, d, cache->Height() - d, SRCCOPY);
    BitBlt(DC, cache->Width() - d, d, d, cache->Height(), src, cache->Width() - d, d, SRCCOPY);
}

void TqSkinProvider::PaintClient()
{
    const HWND wnd = FormWnd();
    PAINTSTRUCT ps{};
    // BeginPaint and EndPaint always pair, so the update region is validated even when the
    // background is skipped.
    const HDC dc = BeginPaint(wnd, &ps);
    const int saved = SaveDC(dc);
    TqCommonData* data = FSkinData.get();
    // Refreshed before the test, so a finished update lets this paint through.
    data->Updating = data->IsUpdating();
    // Nothing is painted during the show animation, while updating, or while the form is going
    // away.
    if (!FShowAnimation && !data->Updating && !FormGoing())
        PaintClientBackground(dc, true);
    RestoreDC(dc, saved);
    EndPaint(wnd, &ps);
}

void TqSkinProvider::PaintClientBackground(HDC DC, bool RepaintControls)
{
    TqCommonData* data = FSkinData.get();
    // A single child is being painted: it gets the cache's pixels under it as its background. Only
    // direct children of the form are served.
    if (data->PaintingChild != nullptr) {
        TControl* child = data->PaintingChild;
        if (child->Parent() != FForm)
            return;
        const int saved = SaveDC(DC);
        // The origin shift and clip let the child paint at its own coordinates within its own
        // bounds.
        OffsetWindowOrgEx(DC, -child->Left(), -child->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
        auto temp = NewBitmap24(child->Width(), child->Height());
        BitBlt(temp->Canvas()->Handle(), 0, 0, child->Width(), child->Height(), data->CacheBmp->Canvas()->Handle(),
               child->Left() + ClientOffsetX(), child->Top() + ClientOffsetY(), SRCCOPY);
        // Opaque children cover their whole area and paint straight to the DC. Others paint over
        // the background copy, which is then copied out in one piece.
        if ((child->ControlStyle & csOpaque) != 0) {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        } else {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(temp->Canvas()->Handle()), 0);
            BitBlt(DC, 0, 0, child->Width(), child->Height(), temp->Canvas()->Handle(), 0, 0, SRCCOPY);
        }
        RestoreDC(DC, saved);
        return;
    }
    // When a parent background is forced, the cache is used as it stands.
    if (!data->ParentBgForced)
        PaintFormFrame();
    // The cache is copied without the children's rectangles, which they paint themselves.
    CopyCacheExceptChildren(FForm, data, TRect{FW() + BW(), ClientOffsetY(), 0, 0}, 0, 0, false, DC,
                            TRect{0, 0, FForm->Width(), FForm->Height()});
    // The window-less controls are always painted: the cache copy above
    // leaves out their rectangles, so one that invalidated itself (a new
    // caption, a new colour) would show stale pixels otherwise. Only those
    // inside the DC's clip are painted.
    PaintGraphicControls(DC, FForm, TPoint{0, 0});
    if (RepaintControls) {
        // Child controls, and then any pending adapter item updates, are refreshed only when the
        // caller asks.
        RepaintChildControls(FForm);
        if (FAdapter)
            FAdapter->FinishItemUpdates();
    }
    // The window-less controls were painted just above, so they are no longer stale.
    FGraphicControlsStale = false;
}
