#include "skin/behaviour/qControlPaint.h"

#include <algorithm>
#include <vector>

#include "framework/Form.h"
#include "framework/SavedDC.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/model/qSkinModel.h"

namespace {

// Sets both exchange colours back to "unset" when a painting step ends.
class TExchangeReset {
public:
    TExchangeReset() = default;
    ~TExchangeReset()
    {
        ExchangeColor = clSkinTransparent;
        ExchangeParentColor = clSkinTransparent;
    }
    TExchangeReset(const TExchangeReset&) = delete;
    TExchangeReset& operator=(const TExchangeReset&) = delete;
};

int FrameWidthOf(const TqMaskData& M) { return RectWidth(M.R) / std::max<int>(M.ImageCount, 1); }
int FrameHeightOf(const TqMaskData& M) { return RectHeight(M.R) / (std::max<int>(M.MaskType, 0) + 1); }

// The colour of what the state's owner is: the control's, or the form's
// for a form provider's state.
TColor OwnerColor(TqCommonData* Data)
{
    if (Data->OwnerControl)
        return Data->OwnerControl->Color();
    if (auto* holder = dynamic_cast<TqStateHolder*>(Data->OwnerObject))
        if (TCustomForm* form = holder->HolderForm())
            return form->Color();
    return clSkinTransparent;
}

// Narrows a DC's clip for one drawing and gives the clip it had back when
// it ends. Only the clip: a saved and restored DC state would also select
// the DC's font again when it ends, and each font selected into a DC costs
// Wine's X driver a look-up of the display's font settings.
class TClipNarrowed {
public:
    TClipNarrowed(HDC DC, const TRect& R) : FDC(DC), FKept(CreateRectRgn(0, 0, 0, 0))
    {
        if (FKept != nullptr && GetClipRgn(DC, FKept) != 1) {
            DeleteObject(FKept);
            FKept = nullptr;   // the DC had no clip
        }
        IntersectClipRect(DC, R.left, R.top, R.right, R.bottom);
    }
    ~TClipNarrowed()
    {
        SelectClipRgn(FDC, FKept);
        if (FKept != nullptr)
            DeleteObject(FKept);
    }
    TClipNarrowed(const TClipNarrowed&) = delete;
    TClipNarrowed& operator=(const TClipNarrowed&) = delete;

private:
    HDC FDC;
    HRGN FKept;
};

} // namespace

void TqCommonData::PaintBackground(const TCacheInfo& ParentCache, int State, TBitmap* Bmp, TPoint Offset, TRect R)
{
    const TColor custom = CustomColor() ? static_cast<TColor>(ColorToRGB(OwnerColor(this))) : clSkinTransparent;
    PaintSectionBackground(SkinIndex, SkinSection(), ParentCache, State, R, Offset, Bmp, SkinManager(), Texture,
                           HotTexture, custom);
}

void PaintControlSection(TqCommonData* Data, const TCacheInfo& CI, bool FillCentre, bool UseParentCache, TBitmap* Bmp,
                         TPoint Offset, TRect R, int State)
{
    if (!Data || !Bmp)
        return;
    const TqSkinModel* model = PaintedSkin(Data->SkinManager());
    if (!model || !model->IsValidSkinIndex(Data->SkinIndex) || R.left < 0 || R.top < 0 ||
        R.right > Bmp->Width() || R.bottom > Bmp->Height())
        return;
    const TqSkinModel& skin = *model;
    {
        TExchangeReset reset;
        ExchangeColor = clSkinTransparent;
        TWinControl* parent = Data->OwnerControl ? Data->OwnerControl->Parent() : nullptr;
        if (!CI.Ready && parent) {
            ExchangeColor = static_cast<TColor>(ColorToRGB(parent->Color()));
            ExchangeParentColor = ExchangeColor;
        } else if (CI.Ready && parent && !Data->NeedsParentBg()) {
            QueryControlColor(parent);
        }
        Data->PaintBackground(CI, State, Bmp, Offset, R);
        if (model->IsValidMaskIndex(Data->BorderIndex) && !(State == 0 && Data->SkinSection() == "MENUITEM")) {
            TCacheInfo cache = CI;
            cache.X += Offset.x;
            cache.Y += Offset.y;
            PaintMaskedImage(Bmp, R, FillCentre, nullptr, UseParentCache, State, skin.Masks[Data->BorderIndex], cache);
        }
    }
    const auto corner = [&](const char* Name, bool Right, bool Bottom) {
        const int index = model->FindMaskIndex(Data->SkinIndex, Data->SkinSection(), Name);
        if (!model->IsValidMaskIndex(index))
            return;
        const TqMaskData& m = skin.Masks[index];
        const int x = Right ? R.right - FrameWidthOf(m) : R.left;
        const int y = Bottom ? R.bottom - FrameHeightOf(m) : R.top;
        DrawMaskGlyph(Bmp, Point(x, y), State, m, 1);
    };
    corner("IMGTOPLEFT", false, false);
    corner("IMGTOPRIGHT", true, false);
    corner("IMGBTMLEFT", false, true);
    corner("IMGBTMRIGHT", true, true);
}

void DrawControlText(TCanvas* Canvas, const String& Text, bool Enabled, bool Hot, TqCommonData* Data, UINT Flags,
                     TRect R)
{
    if (!Canvas || !Data)
        return;
    TControl* control = Data->OwnerControl;
    if (control)
        Canvas->SetFont(control->Font());
    const TqSkinModel* model = PaintedSkin(Data->SkinManager());
    const bool skinned = model && Data->IsSkinned(false);
    const TqGeneralData* s = skinned ? &model->Sections[Data->SkinIndex] : nullptr;
    if (s && Hot && Data->SkinSection() == "WEBBUTTON") {
        TFontStyles style = Canvas->Font()->Style();
        Canvas->Font()->SetStyle(style.Include(TFontStyle::fsUnderline));
    }
    // The canvas keeps what it has selected: the font chosen above is
    // selected once for all the passes below.
    const TClipNarrowed clip(Canvas->Handle(), R);
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    const auto draw = [&](TColor Color, int DX, int DY, UINT More) {
        TRect r = Rect(R.left + DX, R.top + DY, R.right + DX, R.bottom + DY);
        if (Color != clSkinTransparent)
            Canvas->Font()->SetColor(Color);
        Canvas->DrawTextRect(Text, r, Flags | More);
    };
    if (!Enabled) {
        draw(s ? SkinDisabledTextColor(s->FontColor, s->Color) : clSkinTransparent, 0, 0, 0);
    } else if (s) {
        if (!Data->CustomFont()) {
            const TColor contours[4] = {Hot ? s->HotTCLeft : s->TCLeft, Hot ? s->HotTCTop : s->TCTop,
                                        Hot ? s->HotTCRight : s->TCRight, Hot ? s->HotTCBottom : s->TCBottom};
            const int shifts[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
            for (int i = 0; i < 4; ++i)
                if (contours[i] != -1)
                    draw(contours[i], shifts[i][0], shifts[i][1], 0);
            draw(Hot ? s->HotFontColor : s->FontColor, 0, 0, DT_NOCLIP);
        } else {
            draw(clSkinTransparent, 0, 0, DT_NOCLIP);
        }
    } else {
        draw(clSkinTransparent, 0, 0, DT_NOCLIP);
    }
}

void DrawControlTextEx(TCanvas* Canvas, const String& Text, bool Enabled, bool Hot, TqCommonData* Data, UINT Flags,
                       TRect R, int)
{
    DrawControlText(Canvas, Text, Enabled, Hot, Data, Flags, R);
}

void PaintCorners(TqCommonData* Data, int N, unsigned Corners)
{
    if (!Data || !Data->CacheBmp || !Data->OwnerControl)
        return;
    const TqSkinModel* model = PaintedSkin(Data->SkinManager());
    TControl* control = Data->OwnerControl;
    if (!model || !model->IsValidMaskIndex(Data->BorderIndex) || control->Width() <= 1 || control->Height() <= 1)
        return;
    TExchangeReset reset;
    TCacheInfo ci;
    Data->GetParentCache(ci);
    TWinControl* parent = control->Parent();
    if (!parent) {
        ExchangeColor = clSkinTransparent;
    } else if (!ci.Ready) {
        ExchangeColor = static_cast<TColor>(ColorToRGB(parent->Color()));
    } else if (SendControlCommand(parent, scmIsBgTextured, 0) != 0) {
        ExchangeColor = clSkinTransparent;
    } else if (ExchangeColor == clSkinTransparent) {
        QueryControlColor(parent);
    } else {
        ExchangeColor = clSkinTransparent;
    }

    const TqMaskData& source = model->Masks[Data->BorderIndex];
    // An own picture without frame counts is three frames over their masks.
    TqMaskData frames;
    frames.R = source.R;
    frames.ImageCount = source.ImageCount;
    frames.MaskType = source.MaskType;
    frames.Manager = source.Manager;
    frames.WL = source.WL;
    frames.WT = source.WT;
    frames.WR = source.WR;
    frames.WB = source.WB;
    frames.BorderWidth = source.BorderWidth;
    TBitmap* picture = MaskSourceBitmap(source);
    if (source.ImageCount == 0 && source.Bmp) {
        frames.ImageCount = 3;
        frames.MaskType = 1;
        frames.R = Rect(0, 0, source.Bmp->Width(), source.Bmp->Height());
    }
    if (ExchangeColor == clSkinTransparent) {
        ci.X += control->Left();
        ci.Y += control->Top();
    } else {
        ExchangeParentColor = ExchangeColor;
        ci = EmptyCacheInfo;
    }
    const int fw = FrameWidthOf(frames);
    const int fh = FrameHeightOf(frames);
    const int sx = frames.R.left + std::clamp(N, 0, std::max<int>(frames.ImageCount, 1) - 1) * fw;
    const int sy = frames.R.top;
    const int wl = MaskEntryBorderLeft(frames);
    const int wr = MaskEntryBorderRight(frames);
    const int wt = frames.WT;
    const int wb = MaskEntryBorderBottom(frames);
    TBitmap* cache = Data->CacheBmp.get();
    const int w = cache->Width();
    const int h = cache->Height();
    const auto copy = [&](int SX, int SY, int W, int H, int DX, int DY) {
        if (W <= 0 || H <= 0)
            return;
        if (frames.MaskType == 1) {
            CopyMaskedPicturePart(Bounds(DX, DY, W, H), Bounds(SX, SY, W, H), cache, picture, fh, ci);
        } else {
            CopyMaskedRect(cache, picture, DX, true, ci, clSkinTransparent, Rect(SX, SY, SX + W - 1, SY + H - 1), DY);
        }
    };
    if (Corners & pcTopLeft)
        copy(sx, sy, wl, wt, 0, 0);
    if (Corners & pcBottomLeft)
        copy(sx, sy + fh - wb, wl, wb, 0, h - wb);
    if (Corners & pcTopRight)
        copy(sx + fw - wr, sy, wr, wt, w - wr, 0);
    if (Corners & pcBottomRight)
        copy(sx + fw - wr, sy + fh - wb, wr, wb, w - wr, h - wb);
}

void PaintAllCorners(TqCommonData* Data, int N)
{
    // Once per prepared cache and state: a paint that reuses the cache finds
    // its corners already there.
    if (!Data || Data->CornersOnCache == N)
        return;
    PaintCorners(Data, N, pcTopLeft | pcBottomLeft | pcTopRight | pcBottomRight);
    Data->CornersOnCache = N;
}

// ---- the cache copied to the window ----

namespace {

void ExcludeRect(HDC DC, const TRect& R)
{
    ExcludeClipRect(DC, R.left, R.top, R.right, R.bottom);
}

// The rectangles of DC's visible and clip regions inside R (logical
// coordinates of DC), or nothing when DC has no visible region of its own
// (a memory DC) or maps other than by origins.
std::vector<RECT> VisibleParts(HDC DC, const TRect& R)
{
    std::vector<RECT> parts;
    if (GetMapMode(DC) != MM_TEXT)
        return parts;
    HRGN visible = CreateRectRgn(0, 0, 0, 0);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    POINT origin{};
    if (GetRandomRgn(DC, visible, SYSRGN) == 1 && GetDCOrgEx(DC, &origin)) {
        OffsetRgn(visible, -origin.x, -origin.y);
        if (GetClipRgn(DC, clip) == 1)
            CombineRgn(visible, visible, clip, RGN_AND);
        POINT corners[2] = {{R.left, R.top}, {R.right, R.bottom}};
        LPtoDP(DC, corners, 2);
        HRGN wanted = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        CombineRgn(visible, visible, wanted, RGN_AND);
        DeleteObject(wanted);
        const DWORD size = GetRegionData(visible, 0, nullptr);
        std::vector<BYTE> bytes(size);
        auto* data = reinterpret_cast<RGNDATA*>(bytes.data());
        if (size >= sizeof(RGNDATAHEADER) && GetRegionData(visible, size, data) == size) {
            const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
            const LONG shiftX = R.left - corners[0].x;
            const LONG shiftY = R.top - corners[0].y;
            for (DWORD i = 0; i < data->rdh.nCount; ++i)
                parts.push_back(RECT{rects[i].left + shiftX, rects[i].top + shiftY, rects[i].right + shiftX,
                                     rects[i].bottom + shiftY});
            if (parts.empty())
                parts.push_back(RECT{0, 0, 0, 0});   // nothing of R shows
        }
    }
    DeleteObject(clip);
    DeleteObject(visible);
    return parts;
}

void BlitCache(TqCommonData* Data, const TRect& SrcRect, HDC DC, const TRect& ClipRect)
{
    HDC source = Data->CacheBmp->Canvas()->Handle();
    // The system turns the whole source rectangle into the screen's pixel
    // format before it clips: on a window's DC only the parts that show
    // (its children and the excluded rectangles left out) are copied.
    const std::vector<RECT> parts = VisibleParts(DC, ClipRect);
    if (parts.empty()) {
        BitBlt(DC, ClipRect.left, ClipRect.top, RectWidth(ClipRect), RectHeight(ClipRect), source, SrcRect.left,
               SrcRect.top, SRCCOPY);
        return;
    }
    for (const RECT& r : parts)
        if (r.right > r.left && r.bottom > r.top)
            BitBlt(DC, r.left, r.top, r.right - r.left, r.bottom - r.top, source,
                   SrcRect.left + (r.left - ClipRect.left), SrcRect.top + (r.top - ClipRect.top), SRCCOPY);
}

bool IsButtonWindow(HWND Wnd)
{
    wchar_t name[16] = {};
    GetClassNameW(Wnd, name, 16);
    return lstrcmpiW(name, L"Button") == 0;
}

// The four corners of the cache painted again from the section's border
// mask, in the control's present state.
void RepaintCacheCorners(TqCommonData* Data)
{
    PaintAllCorners(Data, Data->IsActive());
}

bool CacheUsable(const TqCommonData* Data)
{
    return Data != nullptr && Data->CacheBmp && !Data->CacheBmp->Empty();
}

}   // namespace

void CopyCacheExceptChildren(TWinControl* Control, TqCommonData* Data, TRect SrcRect, int YOffset, int XOffset,
                             bool RepaintCorners, HDC DC, TRect ClipRect)
{
    if (Control == nullptr || !CacheUsable(Data))
        return;
    if (RepaintCorners)
        RepaintCacheCorners(Data);
    const TSavedDC saved(DC);
    IntersectClipRect(DC, ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom);
    const bool designing = Control->IsDesigning();
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl* child = Control->Controls(i);
        if (!child->Visible())
            continue;
        TRect bounds = child->BoundsRect();
        OffsetRect(&bounds, XOffset, YOffset);
        RECT overlap;
        if (!IntersectRect(&overlap, &bounds, &ClipRect))
            continue;
        const bool windowless = dynamic_cast<TWinControl*>(child) == nullptr;
        if (designing || windowless || (child->ControlStyle & csOpaque) != 0)
            ExcludeRect(DC, bounds);
    }
    BlitCache(Data, SrcRect, DC, ClipRect);
}

void CopyCacheExceptChildWindows(HWND Wnd, const std::vector<HWND>& Children, TqCommonData* Data, TRect SrcRect,
                                 int YOffset, int XOffset, bool RepaintCorners, HDC DC, TRect ClipRect)
{
    if (Wnd == nullptr || !CacheUsable(Data))
        return;
    if (RepaintCorners)
        RepaintCacheCorners(Data);
    const TSavedDC saved(DC);
    IntersectClipRect(DC, ClipRect.left, ClipRect.top, ClipRect.right, ClipRect.bottom);
    RECT own;
    GetWindowRect(Wnd, &own);
    // The default manager's skin.
    const TqSkinModel* skin = PaintedSkin(nullptr);
    for (HWND child : Children) {
        if (!IsWindowVisible(child))
            continue;
        RECT r;
        GetWindowRect(child, &r);
        const TRect bounds = Rect(r.left - own.left + XOffset, r.top - own.top + YOffset, r.right - own.left + XOffset,
                                 r.bottom - own.top + YOffset);
        // A group box of a form (one of the framework's controls) paints the
        // whole of itself: its inside holds its labels and child windows,
        // which a copy through a DC that does not leave child windows out
        // (a window DC) would cover, and nothing would paint them again.
        const bool groupBox = (GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX &&
                              IsButtonWindow(child) && FindControl(child) == nullptr;
        if (!groupBox || skin == nullptr) {
            ExcludeRect(DC, bounds);
            continue;
        }
        // A dialog's group box shows the cache inside its frame: only the
        // caption band and the left, right and bottom border strips are its
        // own.
        const int caption = static_cast<int>(SendSkinCommand(child, scmGetCaptionHeight, 0));
        const int section = skin->FindSectionIndex("GROUPBOX");
        const int mask = section >= 0 ? skin->FindMaskIndex(section, "GROUPBOX", "BORDERSMASK") : -1;
        int left = 0, right = 0, bottom = 0;
        if (skin->IsValidMaskIndex(mask)) {
            left = skin->MaskBorderLeft(mask);
            right = skin->MaskBorderRight(mask);
            bottom = skin->MaskBorderBottom(mask);
        }
        ExcludeRect(DC, Rect(bounds.left, bounds.top, bounds.right, bounds.top + caption));
        ExcludeRect(DC, Rect(bounds.left, bounds.top, bounds.left + left, bounds.bottom));
        ExcludeRect(DC, Rect(bounds.right - right, bounds.top, bounds.right, bounds.bottom));
        ExcludeRect(DC, Rect(bounds.left, bounds.bottom - bottom, bounds.right, bounds.bottom));
    }
    BlitCache(Data, SrcRect, DC, ClipRect);
}
