// A skinned form's picture: its building from the skin, its copy to the
// window on WM_NCPAINT and WM_PRINT, and the client background.
#include "skin/windows/qFrameCache.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/Codepage.h"
#include "skin/behaviour/qControlPaint.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinBroadcasts.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/windows/qFormRegion.h"
#include "skin/windows/qFrameGeometry.h"
#include "skin/windows/qFramePainter.h"
#include "skin/windows/qProviderMdi.h"
#include "skin/windows/qProviderMenus.h"
#include "skin/windows/qProviderSite.h"
#include "skin/windows/qTitleButtonBar.h"
#include "skin/windows/zqCtrlAdapter.h"

namespace {

// The first pixel from X on, before End, in which the 24-bit rows A and B
// differ; End when none does. Eight bytes at a time up to the first byte
// that differs: the rows of a resized frame differ in a few narrow runs.
int FirstDifferentPixel(const Byte* A, const Byte* B, int X, int End)
{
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

bool TqFrameCache::TitleKept() const
{
    TqSkinManager* manager = P.Manager();
    const TqCommonData* data = P.SkinData();
    return manager != nullptr && manager->IsValidSkinIndex(data->SkinIndex) &&
           manager->Skin().Sections[static_cast<std::size_t>(data->SkinIndex)].ReservedBoolean;
}

void TqFrameCache::PaintFormFrame()
{
    TCustomForm* form = P.Form();
    if (form == nullptr || P.FormCreating() || P.Manager() == nullptr)
        return;
    TqCommonData* data = P.SkinData();
    TqSkinManager* manager = P.Manager();
    const TqFrameGeometry& g = P.Geometry();
    const int width = g.FormWidth();
    const TRect R = P.Iconic() ? TRect{0, 0, width, g.TitleHeight() + 1} : TRect{0, 0, width, form->Height()};
    if (!data->BGChanged)
        return;
    // A picture made black for the new size holds nothing of the old one.
    const bool blank = TakeLookBefore(width, form->Height());
    if (FStateOnlyChange && TakeKeptFrame()) {
        FStateOnlyChange = false;
        FCacheClient = g.CacheClientRect();
        data->BGChanged = false;
        data->Updating = false;
        return;
    }
    FStateOnlyChange = false;
    ++FPicturesBuilt;
    const bool reserved = TitleKept();
    TBitmap* cache = data->CacheBmp.get();
    if (!blank && !P.Menus().Changed() && reserved && FTitleAreaCopy && FTitleAreaCopy->Width() == width &&
        cache->Height() == form->Height() && g.CH() > 0) {
        BitBlt(cache->Canvas()->Handle(), 0, 0, FTitleAreaCopy->Width(), FTitleAreaCopy->Height(),
               FTitleAreaCopy->Canvas()->Handle(), 0, 0, SRCCOPY);
        RepaintTitle(MakeCacheInfo(cache, 0, 0), TRect{0, 0, FTitleAreaCopy->Width(), FTitleAreaCopy->Height()});
        FPaintedOnce = true;
        FCacheClient = g.CacheClientRect();
        FCacheKey = FrameKey();
        data->BGChanged = false;
        data->Updating = false;
        return;
    }
    P.Region().MarkChanged();
    // A picture drawn whole below does not carry the old one's pixels over
    // into the new size; it stays in the memory it has while that holds it
    // (a resize moves the size a few pixels a step).
    if (manager->IsValidSkinIndex(data->SkinIndex) && (cache->Width() != width || cache->Height() != form->Height()))
        cache->SetSizeCleared(width, form->Height());
    else
        cache->SetSize(width, form->Height());
    if (manager->IsValidSkinIndex(data->SkinIndex)) {
        const int state = P.FormActive() ? 1 : 0;
        const TqFramePainter painter(*manager, *cache, state);
        if (g.CH() > 0)
            PaintControlSection(data, EmptyCacheInfo, true, false, cache, TPoint{0, 0}, R, state);
        else
            PaintSectionBackground(data->SkinIndex, data->SkinSection(), EmptyCacheInfo, state, R, TPoint{0, 0},
                                   cache, manager);
        if (P.GripMode == gmRightBottom) {
            const int grip = P.GlobalMask("GRIPIMAGE");
            if (grip >= 0) {
                const TqMaskData& mask = manager->Skin().Masks[static_cast<std::size_t>(grip)];
                painter.PaintGrip(mask, g.GripOrigin(mask, cache->Width(), cache->Height()));
            }
        }
        if (reserved && !(FTitleAreaCopy && FTitleAreaCopy->Width() == width))
            SaveTitleBackground();
        const TCacheInfo ci = MakeCacheInfo(cache, g.ClientOffsetX(), g.ClientOffsetY());
        if (g.CH() > 0) {
            String titleName;
            const int title = P.TitleSectionIndex(&titleName);
            if (title >= 0)
                painter.PaintTitleSection(title, titleName, ci,
                                          TRect{0, 0, R.right, P.Iconic() ? R.bottom : g.TitleHeight()});
            PaintTitleParts(ci, cache->Width(), g.TitleHeight(), 0);
        }
        P.Menus().PaintLine(ci);
        P.Mdi().PaintArea(ci);
    }
    P.Menus().LinePainted();
    if (form->OnPaint) {
        // The form's own painting becomes part of the cache, at client
        // coordinates.
        TCanvas* canvas = form->Canvas();
        const HDC own = canvas->HandleAllocated() ? canvas->Handle() : nullptr;
        const HDC dc = cache->Canvas()->Handle();
        const int saved = SaveDC(dc);
        SetWindowOrgEx(dc, -g.ClientOffsetX(), -g.ClientOffsetY(), nullptr);
        canvas->SetHandle(dc);
        form->OnPaint(form);
        canvas->SetHandle(own);
        RestoreDC(dc, saved);
    }
    FPaintedOnce = true;
    FCacheClient = g.CacheClientRect();
    FCacheKey = FrameKey();
    data->BGChanged = false;
    data->Updating = false;
}

// ---- the frame pictures kept for the activation and enabled states ----

void TqFrameCache::Changed()
{
    ++FFrameBuild;
    FStateOnlyChange = false;
    P.SkinData()->BGChanged = true;
}

bool TqFrameCache::KeepsFramePictures() const
{
    // The form's own painting and a menu line can change without the frame
    // being told; MDI forms draw their children's state into the picture.
    const TCustomForm* form = P.Form();
    return form != nullptr && !form->OnPaint && !P.Menus().Visible() && !P.Mdi().MDIForm() && !P.Mdi().IsChild() &&
           !P.Mdi().IsParent();
}

std::array<int, 4> TqFrameCache::ButtonStates() const
{
    std::array<int, 4> states{};
    const int codes[4] = {tbcMinimize, tbcMaximize, tbcClose, tbcHelp};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = P.Buttons().ButtonRecord(codes[i])->State;
    return states;
}

TqFrameCache::TFrameKey TqFrameCache::FrameKey() const
{
    const TqFrameGeometry& g = P.Geometry();
    TCustomForm* form = P.Form();
    TFrameKey key;
    key.Active = P.FormActive();
    key.Enabled = form->Enabled();
    key.Build = FFrameBuild;
    TqSkinManager* manager = P.Manager();
    key.Skin = manager != nullptr ? &manager->Skin() : nullptr;
    key.SkinLoad = manager != nullptr ? manager->LoadNumber() : 0;
    key.SkinIndex = P.SkinData()->SkinIndex;
    key.Buttons = ButtonStates();
    const int codes[4] = {tbcMinimize, tbcMaximize, tbcClose, tbcHelp};
    for (std::size_t i = 0; i < key.ButtonMasks.size(); ++i)
        key.ButtonMasks[i] = P.Buttons().ButtonRecord(codes[i])->MaskIndex;
    key.SystemMenu = P.SystemMenu() != nullptr;
    key.MenuChanged = P.Menus().Changed();
    key.Grip = static_cast<int>(P.GripMode);
    key.Alignment = static_cast<int>(P.CaptionAlignment());
    key.TitleSkin = P.TitleSkin();
    key.IconGlyph = !P.TitleIcon()->Glyph()->Empty();
    key.Iconic = P.Iconic();
    key.Zoomed = P.Maximized();
    key.Icons = static_cast<int>(form->BorderIcons());
    key.Width = g.FormWidth();
    key.Height = form->Height();
    key.Client = g.CacheClientRect();
    key.Caption = form->Caption();
    const TFont* font = form->Font();
    key.FontName = font->Name();
    key.FontHeight = font->Height();
    key.FontStyle = font->Style();
    key.FontColor = font->Color();
    key.Color = form->Color();
    return key;
}

TqFrameCache::TFrameKey TqFrameCache::ShownFrameKey() const
{
    TFrameKey key = FCacheKey;
    key.Buttons = ButtonStates();
    return key;
}

bool TqFrameCache::SameFrameKey(const TFrameKey& A, const TFrameKey& B)
{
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

void TqFrameCache::StateChanged()
{
    // The picture as it shows now is kept under the state it was drawn in,
    // before the frame is marked for the new state.
    TqCommonData* data = P.SkinData();
    if (!data->BGChanged) {
        FStateOnlyChange = FPaintedOnce;
        if (FPaintedOnce)
            KeepFrame();
    }
    data->BGChanged = true;
}

void TqFrameCache::KeepFrame()
{
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    if (!KeepsFramePictures() || cache == nullptr || cache->Empty()) {
        FKeptFrames.clear();
        return;
    }
    const TFrameKey key = ShownFrameKey();
    if (std::any_of(FKeptFrames.begin(), FKeptFrames.end(),
                    [&](const TKeptFrame& Kept) { return SameFrameKey(Kept.Key, key); }))
        return;
    std::erase_if(FKeptFrames, [&](const TKeptFrame& Kept) {
        return Kept.Key.Build != FFrameBuild || (Kept.Key.Active == key.Active && Kept.Key.Enabled == key.Enabled);
    });
    if (key.Build != FFrameBuild || cache->Width() != key.Width || cache->Height() != key.Height)
        return;
    TKeptFrame kept{key, NewBitmap24Like(cache)};
    BitBlt(kept.Picture->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    FKeptFrames.push_back(std::move(kept));
}

bool TqFrameCache::TakeKeptFrame()
{
    if (!KeepsFramePictures())
        return false;
    const TFrameKey wanted = FrameKey();
    // The cache may show that state already (drawn for it, nothing else
    // changed since): nothing to copy.
    if (SameFrameKey(ShownFrameKey(), wanted)) {
        ++FPicturesReused;
        return true;
    }
    const auto kept = std::find_if(FKeptFrames.begin(), FKeptFrames.end(),
                                   [&](const TKeptFrame& Kept) { return SameFrameKey(Kept.Key, wanted); });
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    if (kept == FKeptFrames.end() || cache == nullptr || cache->Width() != wanted.Width ||
        cache->Height() != wanted.Height)
        return false;
    BitBlt(cache->Canvas()->Handle(), 0, 0, wanted.Width, wanted.Height, kept->Picture->Canvas()->Handle(), 0, 0,
           SRCCOPY);
    FCacheKey = wanted;
    ++FPicturesReused;
    return true;
}
TBitmap* TqFrameCache::KeptPicture(const TFrameKey& Key) const
{
    const auto kept = std::find_if(FKeptFrames.begin(), FKeptFrames.end(),
                                   [&](const TKeptFrame& Kept) { return SameFrameKey(Kept.Key, Key); });
    return kept != FKeptFrames.end() ? kept->Picture.get() : nullptr;
}

void TqFrameCache::KeepLookBeforeChange(bool StateOnly)
{
    // The copy of the last change is used again when it has the size: a
    // new picture of a whole form at every activation change was most of
    // the cost of keeping it.
    std::unique_ptr<TBitmap> spare = std::move(FLookBefore);
    if (!spare)
        spare = std::move(FLookSpare);
    FLookBeforeKept = false;
    FLookBeforeIsCache = false;
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    // Only a cache that is up to date is worth comparing with.
    if (!FPaintedOnce || P.SkinData()->BGChanged || cache == nullptr || cache->Empty()) {
        FLookSpare = std::move(spare);
        return;
    }
    FLookBeforeClient = FCacheClient;
    // Before a change of the activation or enabled state alone, the
    // picture is kept for its state anyway: the comparison reads it there
    // instead of from a copy of its own.
    if (StateOnly && KeepsFramePictures()) {
        FLookBeforeKey = ShownFrameKey();
        KeepFrame();
        if (KeptPicture(FLookBeforeKey) != nullptr) {
            FLookBeforeKept = true;
            FLookSpare = std::move(spare);
            return;
        }
    }
    FLookSpare = std::move(spare);
    if (StateOnly) {
        CopyLookBefore();
        return;
    }
    // Before a new size the picture is taken as it stands when the frame is
    // built again (TakeLookBefore): a picture of another size is built in a
    // bitmap of its own and the old one is kept as it is, with no copy.
    FLookBeforeIsCache = true;
}

void TqFrameCache::CopyLookBefore()
{
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    std::unique_ptr<TBitmap> spare = std::move(FLookSpare);
    if (spare && spare->Width() == cache->Width() && spare->Height() == cache->Height())
        FLookBefore = std::move(spare);
    else
        FLookBefore = NewBitmap24Like(cache);
    BitBlt(FLookBefore->Canvas()->Handle(), 0, 0, cache->Width(), cache->Height(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

bool TqFrameCache::TakeLookBefore(int Width, int Height)
{
    if (!FLookBeforeIsCache)
        return false;
    FLookBeforeIsCache = false;
    std::unique_ptr<TBitmap>& cache = P.SkinData()->CacheBmp;
    if ((cache->Width() == Width && cache->Height() == Height) || P.Manager() == nullptr ||
        !P.Manager()->IsValidSkinIndex(P.SkinData()->SkinIndex)) {
        CopyLookBefore();
        return false;
    }
    // The new picture goes into the spare bitmap, all black at the new
    // size, as the old size's pixels are not carried over (the picture is
    // drawn whole); the spare's memory is used again while it holds that.
    std::unique_ptr<TBitmap> next = std::move(FLookSpare);
    if (!next)
        next = std::make_unique<TBitmap>(0, 0, cache->PixelFormat());
    if (next->PixelFormat() != cache->PixelFormat()) {
        next->SetSize(0, 0);
        next->SetPixelFormat(cache->PixelFormat());
    }
    next->SetSizeCleared(Width, Height);
    FLookBefore = std::exchange(cache, std::move(next));
    return true;
}

HRGN TqFrameCache::ClientLookChange(bool& Whole)
{
    std::unique_ptr<TBitmap> copy = std::move(FLookBefore);
    // Kept for the next change once compared.
    struct TKeepSpare {
        std::unique_ptr<TBitmap>& Copy;
        std::unique_ptr<TBitmap>& Spare;
        ~TKeepSpare()
        {
            if (Copy)
                Spare = std::move(Copy);
        }
    } keepSpare{copy, FLookSpare};
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    TBitmap* before = copy.get();
    if (before == nullptr && FLookBeforeKept)
        before = KeptPicture(FLookBeforeKey);
    // Both pictures stand for their keys: the kept one before, the cache as
    // it shows now after.
    const bool keyed = before != nullptr && copy == nullptr && FLookBeforeKept;
    // Not built again since it was kept: the picture is its own before.
    if (before == nullptr && FLookBeforeIsCache)
        before = cache;
    FLookBeforeKept = false;
    FLookBeforeIsCache = false;
    const TRect was = FLookBeforeClient;
    const TRect now = FCacheClient;
    Whole = !before || P.SkinData()->BGChanged || cache == nullptr || was.left != now.left || was.top != now.top;
    if (Whole)
        return nullptr;
    const int dx = now.left, dy = now.top;
    const TFrameKey after = keyed ? ShownFrameKey() : TFrameKey{};
    if (keyed)
        if (const TLookChange* found = FoundLookChange(FLookBeforeKey, after, was, now)) {
            Whole = found->Whole;
            return Whole ? nullptr : RegionOfRuns(found->Runs, now.right - dx, now.bottom - dy, Whole);
        }
    // The client both caches hold (the cache's own edges bound it too), and
    // what the form has gained beside and below it.
    const int left = std::clamp(dx, 0, std::min(cache->Width(), before->Width()));
    const int right = std::clamp<int>(std::min(now.right, was.right), left, std::min(cache->Width(), before->Width()));
    const int top = std::clamp(dy, 0, std::min(cache->Height(), before->Height()));
    const int bottom =
        std::clamp<int>(std::min(now.bottom, was.bottom), top, std::min(cache->Height(), before->Height()));
    std::vector<RECT> runs;
    if (now.right > right)
        runs.push_back(RECT{right - dx, 0, now.right - dx, now.bottom - dy});
    if (now.bottom > bottom)
        runs.push_back(RECT{0, bottom - dy, right - dx, now.bottom - dy});
    // The runs of differing pixels, row by row (a frame's inner edge makes a
    // thin ring of them: a few thousand rectangles at the most). A run with
    // the same ends as one of the row above lengthens that one: an edge a
    // pixel wide is then one rectangle instead of one for each row, and the
    // region and the paint clipped to it are that much simpler.
    constexpr std::size_t MostRuns = 8192;
    std::vector<std::size_t> above, below;   // the runs ending at the row above, at this row
    // Both pictures' rows at once: one flush of pending GDI drawing for the
    // whole walk, not two for each row.
    const TBitmapRows beforeRows = before->Rows();
    const TBitmapRows cacheRows = cache->RowsAlreadyFlushed();
    for (int y = top; y < bottom && runs.size() <= MostRuns; ++y) {
        const Byte* a = beforeRows[y];
        const Byte* b = cacheRows[y];
        below.clear();
        if (std::memcmp(a + left * 3, b + left * 3, static_cast<std::size_t>(right - left) * 3) != 0) {
            std::size_t k = 0;   // the runs above are in the order of x
            for (int x = FirstDifferentPixel(a, b, left, right); x < right;
                 x = FirstDifferentPixel(a, b, x, right)) {
                const int start = x;
                while (x < right && std::memcmp(a + x * 3, b + x * 3, 3) != 0)
                    ++x;
                while (k < above.size() && runs[above[k]].left < start - dx)
                    ++k;
                if (k < above.size() && runs[above[k]].left == start - dx && runs[above[k]].right == x - dx) {
                    ++runs[above[k]].bottom;
                    below.push_back(above[k]);
                } else {
                    below.push_back(runs.size());
                    runs.push_back(RECT{start - dx, y - dy, x - dx, y - dy + 1});
                }
            }
        }
        above.swap(below);
    }
    if (runs.size() > MostRuns) {
        Whole = true;
        runs.clear();
    }
    if (keyed) {
        // A few pairs of states are all a form meets; the oldest goes first.
        constexpr std::size_t MostKept = 4;
        std::erase_if(FLookChanges, [&](const TLookChange& Change) { return Change.Before.Build != FFrameBuild; });
        if (FLookChanges.size() >= MostKept)
            FLookChanges.erase(FLookChanges.begin());
        FLookChanges.push_back(TLookChange{FLookBeforeKey, after, was, now, runs, Whole});
    }
    if (Whole || runs.empty())
        return nullptr;
    return RegionOfRuns(runs, now.right - dx, now.bottom - dy, Whole);
}

const TqFrameCache::TLookChange* TqFrameCache::FoundLookChange(const TFrameKey& Before, const TFrameKey& After,
                                                               const TRect& Was, const TRect& Now) const
{
    const auto same = [](const TRect& A, const TRect& B) {
        return A.left == B.left && A.top == B.top && A.right == B.right && A.bottom == B.bottom;
    };
    const auto found = std::find_if(FLookChanges.begin(), FLookChanges.end(), [&](const TLookChange& Change) {
        return SameFrameKey(Change.Before, Before) && SameFrameKey(Change.After, After) && same(Change.Was, Was) &&
               same(Change.Now, Now);
    });
    return found != FLookChanges.end() ? &*found : nullptr;
}

HRGN TqFrameCache::RegionOfRuns(const std::vector<RECT>& Runs, int Width, int Height, bool& Whole)
{
    if (Runs.empty())
        return nullptr;
    std::vector<Byte> data(sizeof(RGNDATAHEADER) + Runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(Runs.size());
    header->nRgnSize = static_cast<DWORD>(Runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, Width, Height};
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), Runs.data(), Runs.size() * sizeof(RECT));
    HRGN region = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
    Whole = region == nullptr;
    return region;
}

void TqFrameCache::PaintCaptionText(TRect R)
{
    TCustomForm* form = P.Form();
    if (R.right <= R.left || R.bottom <= R.top)
        return;
    TCanvas* canvas = P.SkinData()->CacheBmp->Canvas();
    canvas->SetFont(form->Font());
    canvas->Font()->SetStyle(canvas->Font()->Style() + TFontStyles{TFontStyle::fsBold});
    canvas->Font()->SetHeight(CaptionFontHeight());
    const String caption = form->Caption();
    // Measured through the canvas, which selects the caption font first: the
    // bare DC still holds whatever font it had (the system font on a new
    // cache), and the caption would start a pixel off from every later paint.
    const TSize extent = canvas->TextExtent(caption);
    R.top += (RectHeight(R) - extent.cy) / 2;
    R.bottom = R.top + extent.cy;
    DrawSectionText(canvas, caption, form->Enabled(), P.Manager(), P.FormActive(), P.TitleSectionIndex(),
                    TextAlignFlags(form, P.CaptionAlignment()) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, R);
}

void TqFrameCache::RepaintTitle(const TCacheInfo& CI, TRect Q)
{
    TqSkinManager* manager = P.Manager();
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    const int state = P.FormActive() ? 1 : 0;
    String titleName;
    const int title = P.TitleSectionIndex(&titleName);
    if (title >= 0)
        TqFramePainter(*manager, *cache, state).PaintTitleSection(title, titleName, CI, TRect{0, 0, Q.right, Q.bottom});
    PaintTitleParts(CI, Q.right, Q.bottom, Q.top);
}

void TqFrameCache::PaintTitleParts(const TCacheInfo& CI, int Right, int Bottom, int CaptionTop)
{
    const TqFrameGeometry& g = P.Geometry();
    TCustomForm* form = P.Form();
    // The icon, the TITLEBAR mask behind the buttons (Right and Bottom end
    // it), the strip under the buttons kept for repainting one button
    // alone, the buttons and the caption.
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    PaintTitleIcon();
    if ((form->BorderIcons() & biSystemMenu) != 0 && P.SystemMenu()) {
        const int bar = P.FormMask("TITLEBAR");
        if (bar >= 0) {
            const TqMaskData& mask = P.Manager()->Skin().Masks[static_cast<std::size_t>(bar)];
            const int width = TqFramePainter::TitleBarWidth(mask, P.Buttons().ButtonsWidth());
            TqFramePainter(*P.Manager(), *cache, P.FormActive() ? 1 : 0)
                .PaintTitleBar(mask, TRect{Right - width, 0, Right, Bottom}, CI);
        }
    }
    P.Buttons().KeepBackground(P.Buttons().ButtonsWidth() + g.FW(), g.TitleAreaHeight());
    P.Buttons().PaintAll();
    PaintCaptionText(TqFramePainter::CaptionRect(g.TitleIconWidth(), g.FW(), g.FH() + CaptionTop, g.FormWidth(),
                                                 P.Buttons().ButtonsWidth(), g.CH()));
}

void TqFrameCache::SaveTitleBackground()
{
    const TqFrameGeometry& g = P.Geometry();
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    FTitleAreaCopy = NewBitmap24(cache->Width(), g.CH() + g.FH());
    BitBlt(FTitleAreaCopy->Canvas()->Handle(), 0, 0, cache->Width(), g.CH() + g.FH(), cache->Canvas()->Handle(), 0, 0,
           SRCCOPY);
}

void TqFrameCache::PaintTitleIcon()
{
    const TqFrameGeometry& g = P.Geometry();
    const TRect r = g.TitleIconRect();
    if (g.TitleIconWidth() == 0 || g.TitleIconHeight() == 0)
        return;
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    const TqTitleIcon* own = P.TitleIcon();
    if (!own->Glyph()->Empty()) {
        const int fit = TqFrameGeometry::IconSize(g.TitleAreaHeight() - 2);
        const int w = own->Width != 0 ? own->Width : fit;
        const int h = own->Height != 0 ? own->Height : fit;
        auto glyph = NewBitmap24(w, h);
        FillDCRect(glyph->Canvas()->Handle(), TRect{0, 0, w, h}, clSkinTransparent);
        TBitmap* source = P.TitleIcon()->Glyph();
        StretchBlt(glyph->Canvas()->Handle(), 0, 0, w, h, source->Canvas()->Handle(), 0, 0, source->Width(),
                   source->Height(), SRCCOPY);
        CopyBitmapTransparent(cache, glyph.get(), r.left, clSkinTransparent, r.top);
        return;
    }
    // The framework's forms and application carry no icon of their own:
    // the program's shell icon, else the system's application icon.
    const int side = g.CH() - r.top;
    const int w = P.TitleIcon()->Width != 0 ? P.TitleIcon()->Width : side;
    const int h = P.TitleIcon()->Height != 0 ? P.TitleIcon()->Height : side;
    HICON icon = h > 16 && ProgramLargeIcon() != nullptr ? ProgramLargeIcon() : ProgramSmallIcon();
    const HDC dc = cache->Canvas()->Handle();
    if (icon != nullptr)
        DrawIconEx(dc, r.left, r.top, icon, w, h, 0, nullptr, DI_NORMAL);
    else
        DrawIconEx(dc, r.left, r.top, LoadIconW(nullptr, IDI_APPLICATION), g.TitleIconWidth(), g.TitleIconHeight(), 0,
                   nullptr, DI_NORMAL);
}

void TqFrameCache::PaintFrameToDC(HDC DC)
{
    const TqFrameGeometry& g = P.Geometry();
    TCustomForm* form = P.Form();
    TqCommonData* data = P.SkinData();
    if (data->BGChanged) {
        PaintFormFrame();
        data->BGChanged = false;
        data->Updating = false;
    }
    TBitmap* cache = data->CacheBmp.get();
    const HDC src = cache->Canvas()->Handle();
    TqProviderMenus& menus = P.Menus();
    const int menuRows = menus.Visible() ? menus.RowCount() * menus.ItemHeight() : 0;
    const int top0 = g.FH() + g.CH() + (P.Iconic() ? 1 : 0) + menuRows;
    const int formW = form->Width();
    const int formH = form->Height();
    TqFramePainter::TEdges edges;
    edges.TitleWidth = formW;
    edges.TitleHeight = g.TitleAreaHeight();
    edges.SideTop = top0 + g.BW();
    edges.SideHeight = cache->Height();
    edges.LeftWidth = g.FW() + g.BW();
    edges.RightLeft = cache->Width() - g.FW() - g.BW();
    edges.RightWidth = g.FH() + g.BW();
    edges.Bottom = TRect{g.FrameOffset(), formH - g.FrameOffset(), formW, formH};
    edges.BottomSource = TPoint{g.FW() + g.BW(), formH - g.FH() - g.BW()};
    edges.BottomFirst = true;
    TqFramePainter::CopyEdges(DC, src, edges);
}

void TqFrameCache::PaintNonClient(HDC DC)
{
    const TqFrameGeometry& g = P.Geometry();
    TCustomForm* form = P.Form();
    const bool thick = (GetWindowLongPtrW(P.FormWnd(), GWL_STYLE) & WS_THICKFRAME) != 0;
    if (g.Framed() || !thick) {
        PaintFrameToDC(DC);
        return;
    }
    // A form without a border style that sizes: a ring as thick as the
    // sizing edge, from the cache.
    PaintFormFrame();
    TBitmap* cache = P.SkinData()->CacheBmp.get();
    const HDC src = cache->Canvas()->Handle();
    const int d = g.BW() + 3;
    const int w = form->Width();
    const int h = form->Height();
    BitBlt(DC, 0, 0, w, d, src, 0, 0, SRCCOPY);
    BitBlt(DC, 0, d, d, cache->Height(), src, 0, d, SRCCOPY);
    BitBlt(DC, d, h - d, w - d, d, src, d, cache->Height() - d, SRCCOPY);
    BitBlt(DC, cache->Width() - d, d, d, cache->Height(), src, cache->Width() - d, d, SRCCOPY);
}

void TqFrameCache::PaintClient()
{
    const HWND wnd = P.FormWnd();
    PAINTSTRUCT ps{};
    const HDC dc = BeginPaint(wnd, &ps);
    const int saved = SaveDC(dc);
    TqCommonData* data = P.SkinData();
    data->Updating = data->IsUpdating();
    if (!P.ShowAnimation() && !data->Updating && !P.FormGoing())
        PaintClientBackground(dc, true);
    RestoreDC(dc, saved);
    EndPaint(wnd, &ps);
}

bool TqFrameCache::PaintClientPart(HRGN Part)
{
    // Drawn without invalidating the part: under Wine an invalidation and
    // the WM_PAINT it brings cost several trips to the server (the update
    // region asked for twice, the visible region fetched afresh, the caret
    // hidden and shown) and a second WM_NCPAINT of the whole frame, where
    // a DC of the window asks for nothing while its visible region holds.
    const HWND wnd = P.FormWnd();
    TqCommonData* data = P.SkinData();
    data->Updating = data->IsUpdating();
    if (P.ShowAnimation() || data->Updating || P.FormGoing())
        return false;
    const HDC dc = GetDCEx(wnd, nullptr, DCX_CACHE | DCX_CLIPCHILDREN);
    if (dc == nullptr)
        return false;
    const int saved = SaveDC(dc);
    SelectClipRgn(dc, Part);
    PaintClientBackground(dc, true);
    RestoreDC(dc, saved);
    ReleaseDC(wnd, dc);
    return true;
}

void TqFrameCache::PaintClientBackground(HDC DC, bool RepaintControls)
{
    const TqFrameGeometry& g = P.Geometry();
    TCustomForm* form = P.Form();
    TqCommonData* data = P.SkinData();
    if (data->PaintingChild != nullptr) {
        TControl* child = data->PaintingChild;
        if (child->Parent() != form)
            return;
        const int saved = SaveDC(DC);
        OffsetWindowOrgEx(DC, -child->Left(), -child->Top(), nullptr);
        IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
        auto temp = NewBitmap24(child->Width(), child->Height());
        BitBlt(temp->Canvas()->Handle(), 0, 0, child->Width(), child->Height(), data->CacheBmp->Canvas()->Handle(),
               child->Left() + g.ClientOffsetX(), child->Top() + g.ClientOffsetY(), SRCCOPY);
        if ((child->ControlStyle & csOpaque) != 0) {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        } else {
            child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(temp->Canvas()->Handle()), 0);
            BitBlt(DC, 0, 0, child->Width(), child->Height(), temp->Canvas()->Handle(), 0, 0, SRCCOPY);
        }
        RestoreDC(DC, saved);
        return;
    }
    if (!data->ParentBgForced)
        PaintFormFrame();
    CopyCacheExceptChildren(form, data, TRect{g.FW() + g.BW(), g.ClientOffsetY(), 0, 0}, 0, 0, false, DC,
                            TRect{0, 0, form->Width(), form->Height()});
    // The window-less controls are always painted: the cache copy above
    // leaves out their rectangles, so one that invalidated itself (a new
    // caption, a new colour) would show stale pixels otherwise. Only those
    // inside the DC's clip are painted.
    PaintGraphicControls(DC, form, TPoint{0, 0});
    if (RepaintControls) {
        RepaintChildControls(form);
        if (P.Adapter())
            P.Adapter()->FinishItemUpdates();
    }
}

bool TqFrameCache::PaintClientStrips(HRGN Changed)
{
    const HWND wnd = P.FormWnd();
    TCustomForm* form = P.Form();
    const TqCommonData* data = P.SkinData();
    if (wnd == nullptr || data->IsUpdating() || data->PaintingChild != nullptr || P.ShowAnimation() ||
        P.FormGoing() || GetUpdateRect(wnd, nullptr, FALSE))
        return false;
    for (int i = 0; i < form->ControlCount(); ++i) {
        const TControl* child = form->Controls(i);
        const TRect bounds = child->BoundsRect();
        if (child->Visible() && RectInRegion(Changed, &bounds))
            return false;
    }
    return PaintClientPart(Changed);
}
