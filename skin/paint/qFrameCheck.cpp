#include "skin/paint/qFrameCheck.h"

#include <algorithm>
#include <bitset>
#include <utility>
#include <vector>

#include "skin/paint/qGradient.h"
#include "skin/paint/zqPixelOps.h"

namespace {

// A set of colours, 8 to a step in each colour: bit (b >> 3) << 10 |
// (g >> 3) << 5 | (r >> 3) of the bytes as a picture holds them.
using TColourSteps = std::bitset<1 << 15>;

bool IsTransparentColour(const Byte* Pixel) { return Pixel[0] == 0xFF && Pixel[1] == 0 && Pixel[2] == 0xFF; }

// Whether a mask pixel draws the picture's pixel above it: it lets at most
// half of what lies below through in one colour at least (each colour of a
// mask pixel is the share of that colour of what lies below; white lets
// all through, black none).
bool MaskDraws(const Byte* Mask) { return std::min({Mask[0], Mask[1], Mask[2]}) <= 128; }

// Marks in Steps the colours that Rows rows of Width pixels of Picture from
// (Left, Top) draw: not the transparent colour, and where MaskOffset is not
// 0 only the pixels whose mask pixel, MaskOffset rows lower, draws them.
// Returns whether every one of those pixels is drawn.
bool AddColourSteps(TColourSteps& Steps, TBitmap* Picture, int Left, int Top, int Width, int Rows, int MaskOffset)
{
    const int step = Picture->BytesPerPixel();
    bool whole = true;
    for (int y = Top; y < Top + Rows; ++y) {
        if (MaskOffset > 0 && y + MaskOffset >= Picture->Height()) {
            whole = false;   // no mask row there: nothing of this row is drawn
            continue;
        }
        const Byte* pixel = Picture->ScanLine(y) + static_cast<std::size_t>(Left) * step;
        const Byte* mask =
            MaskOffset > 0 ? Picture->ScanLine(y + MaskOffset) + static_cast<std::size_t>(Left) * step : nullptr;
        for (int x = 0; x < Width; ++x, pixel += step, mask += mask != nullptr ? step : 0)
            if (!IsTransparentColour(pixel) && (mask == nullptr || MaskDraws(mask)))
                Steps.set(static_cast<std::size_t>((pixel[0] >> 3) << 10 | (pixel[1] >> 3) << 5 | pixel[2] >> 3));
            else
                whole = false;
    }
    return whole;
}

// Whether one of Steps lies wholly within TitleColourTolerance
// of Pixel in each colour.
bool NearStep(const TColourSteps& Steps, const Byte* Pixel)
{
    int from[3], to[3];
    for (int c = 0; c < 3; ++c) {
        from[c] = std::max(0, (Pixel[c] - TitleColourTolerance + 7) / 8);
        to[c] = std::min(31, (Pixel[c] + TitleColourTolerance + 1) / 8 - 1);
    }
    for (int b = from[0]; b <= to[0]; ++b)
        for (int g = from[1]; g <= to[1]; ++g)
            for (int r = from[2]; r <= to[2]; ++r)
                if (Steps[static_cast<std::size_t>(b << 10 | g << 5 | r)])
                    return true;
    return false;
}

void AddTitleBackgroundSteps(const TqSkinModel& Skin, TColourSteps& Steps, int State);

// The colours the title bar's pictures draw, for a form of State (0
// inactive, 1 active), beside each row of a button ButtonHeight high
// centred on the title band: the top border rows of FORMTITLE's frame
// mask, else FORM's, used only when at least as high as the button. For
// button row y, entry y + 1 holds the band row's colours and entries y
// and y + 2 those of the rows above and below (none past the band or
// without a frame); every entry also holds the colours FORM's TITLEBAR
// picture draws behind the buttons (its middle rows), and every entry
// that the band does not cover with drawn pixels (not above the window)
// the colours of the title's own background (AddTitleBackgroundSteps).
// Each picture is read in the state frame State draws and through its
// mask.
std::vector<TColourSteps> TitleColourSteps(const TqSkinModel& Skin, int ButtonHeight, int State)
{
    std::vector<TColourSteps> steps(static_cast<std::size_t>(std::max(ButtonHeight, 0) + 2));
    // The state frame of a title picture that a title of State draws, as
    // the painting picks it (the last one for a state past its count).
    const auto stateLeft = [State](const TqMaskData& M, int Width) {
        return M.R.left + std::clamp(State, 0, std::max<int>(M.ImageCount, 1) - 1) * Width;
    };
    // Whether the title's middle lies beside entry i: everywhere but where
    // the band below draws every pixel, and above the window.
    std::vector<bool> middle(steps.size(), true);
    int frame = Skin.FindMaskIndex(Skin.FindSectionIndex("FORMTITLE"), "FORMTITLE", "BORDERSMASK");
    if (!Skin.IsDrawableMask(frame))
        frame = Skin.FindMaskIndex(Skin.FindSectionIndex("FORM"), "FORM", "BORDERSMASK");
    if (Skin.IsDrawableMask(frame)) {
        const TqMaskData& f = Skin.Masks[static_cast<std::size_t>(frame)];
        TBitmap* picture = f.Bmp ? f.Bmp.get() : Skin.MasterBitmap.get();
        const int width = RectWidth(f.R) / std::max<int>(f.ImageCount, 1);
        // The title band: the frame's top border rows, within the state's
        // rows, read through the frame's mask where it has one.
        const int stateHeight = RectHeight(f.R) / (std::max<int>(f.MaskType, 0) + 1);
        const int rows = std::clamp<int>(f.WT, 0, stateHeight);
        // A band lower than the button is the title's border only: the
        // title's middle, painted otherwise, lies behind the button. The
        // button is centred on the band: entry i (button row i - 1) holds
        // the colours of band row first + i.
        const int first = (rows - ButtonHeight) / 2 - 1;
        for (std::size_t i = 0; width > 0 && rows >= ButtonHeight && i < steps.size(); ++i) {
            const int y = first + static_cast<int>(i);
            if (y < 0)
                middle[i] = false;   // above the window
            else if (y < rows)
                middle[i] = !AddColourSteps(steps[i], picture, stateLeft(f, width), f.R.top + y, width, 1,
                                            f.MaskType > 0 ? stateHeight : 0);
        }
    }
    // The title's own background shows where the band does not lie or does
    // not draw every pixel.
    TColourSteps background;
    AddTitleBackgroundSteps(Skin, background, State);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (middle[i])
            steps[i] |= background;
    // FORM's TITLEBAR picture lies behind the buttons, stretched over the
    // title's height: the colours of its middle rows (between its top and
    // bottom borders), read through its mask, stand beside every row.
    const int bar = Skin.FindMaskIndex(Skin.FindSectionIndex("FORM"), "FORM", "TITLEBAR");
    if (Skin.IsDrawableMask(bar)) {
        const TqMaskData& b = Skin.Masks[static_cast<std::size_t>(bar)];
        TBitmap* picture = b.Bmp ? b.Bmp.get() : Skin.MasterBitmap.get();
        const int width = RectWidth(b.R) / std::max<int>(b.ImageCount, 1);
        const int barHeight = RectHeight(b.R) / (std::max<int>(b.MaskType, 0) + 1);
        const int top = std::clamp<int>(b.WT, 0, barHeight);
        const int middle = std::max(barHeight - top - std::clamp<int>(b.WB, 0, barHeight), 0);
        TColourSteps colours;
        AddColourSteps(colours, picture, stateLeft(b, width), b.R.top + top, width, middle,
                       b.MaskType > 0 ? barHeight : 0);
        for (TColourSteps& row : steps)
            row |= colours;
    }
    return steps;
}

// Adds to Steps the colours the title's own background (FORMTITLE's,
// else FORM's) paints for a form of State (its colour, or its gradient
// as tinted by its colour) in a title of any size; nothing for a
// see-through or textured title.
void AddTitleBackgroundSteps(const TqSkinModel& Skin, TColourSteps& Steps, int State)
{
    // Without FORMTITLE the title shows FORM's background.
    String name = "FORMTITLE";
    int index = Skin.FindSectionIndex(name);
    if (!Skin.IsValidSkinIndex(index)) {
        name = "FORM";
        index = Skin.FindSectionIndex(name);
    }
    if (!Skin.IsValidSkinIndex(index))
        return;
    const TqGeneralData& s = Skin.Sections[static_cast<std::size_t>(index)];
    const bool hot = State > 0;
    const int image = hot ? s.HotImagePercent : s.ImagePercent;
    const int gradient = hot ? s.HotGradientPercent : s.GradientPercent;
    const TqGradArray& bands = hot ? s.HotGradientArray : s.GradientArray;
    const auto colour = static_cast<TColor>(ColorToRGB(hot ? s.HotColor : s.Color));
    // A title that shows what lies below it, or a texture of its own, is
    // judged by its pictures alone.
    const char* pattern = hot ? "HOTPATTERN" : "PATTERN";
    const bool textured = image > 0 && (Skin.IsValidMaskIndex(Skin.FindMaskIndex(index, name, pattern)) ||
                                        Skin.FindPatternIndex(index, name, pattern) >= 0);
    if ((hot ? s.HotTransparency : s.Transparency) != 0 || textured)
        return;
    // Painted as the section painter paints a background without texture
    // or transparency, but so that every colour the gradient paints over a
    // title of any size lies within a colour step of the sample: which of
    // them lies behind a button depends on the title's size. A gradient from
    // top to bottom or from left to right paints each band's colours along
    // the straight line between its two ends (narrower or wider with the
    // title, a narrow band only some of them): each band the painter can
    // paint (one with a share, and the last) gets a row of its own, its two
    // ends Side - 1 pixels apart, so that neighbouring pixels differ by at
    // most 1 in a colour. One from the corners to the centre is painted
    // over Side x Side, the centre Side / 2 pixels from each corner: at
    // most 2 from pixel to pixel.
    constexpr int Side = 256;
    const int mode = gradient > 0 && !bands.empty() ? bands[0].Mode : -1;
    std::vector<TqGradient> rows;
    if (mode == 0 || mode == 1)
        for (std::size_t i = 0; i < bands.size(); ++i)
            if (bands[i].Percent > 0 || i + 1 == bands.size())
                rows.push_back(TqGradient{bands[i].Color1, bands[i].Color2, 100, 1});
    const int height = rows.empty() ? Side : static_cast<int>(rows.size());
    TBitmap sample(Side, height, TPixelFormat::pf24bit);
    const TRect edges = Rect(0, 0, Side - 1, height - 1);   // TintRect's edges are included
    if (image > 0)
        TintRect(&sample, edges, 0, colour);
    if (gradient > 0) {
        if (!rows.empty())
            for (int y = 0; y < height; ++y)
                PaintGradient(&sample, Rect(0, y, Side, y + 1), TqGradArray{rows[static_cast<std::size_t>(y)]}, 0);
        else if (!bands.empty())
            PaintGradient(&sample, Rect(0, 0, Side, Side), bands, 0);
        else
            TintRect(&sample, edges, 0, colour);
    }
    const int sum = image + gradient;
    if (sum <= 0)
        TintRect(&sample, edges, 0, colour);
    else if (sum < 100)
        TintRect(&sample, edges, sum, colour);
    AddColourSteps(Steps, &sample, 0, 0, Side, height, 0);
}

}   // namespace

bool IsUsableCloseButton(const TqSkinModel& Skin, int Index)
{
    String unused;
    return Skin.IsDrawableMask(Index) && CloseButtonFits(Skin, Index, unused);
}

TitleButtonSet TitleButtonsFrom(const TqSkinModel& Skin, bool SmallButtons, int FormSection)
{
    const int global = Skin.FindSectionIndex("GLOBALINFO");
    if (!Skin.IsValidSkinIndex(global))
        return TitleButtonSet::None;
    const int bigClose = Skin.FindMaskIndex(global, "GLOBALINFO", "BICONCLOSE");
    const int smallClose = Skin.FindMaskIndex(global, "GLOBALINFO", "SICONCLOSE");
    const TitleButtonSet big = bigClose >= 0 ? TitleButtonSet::GlobalBig : TitleButtonSet::FormBig;
    const auto closeOf = [&](TitleButtonSet Set) {
        if (Set == TitleButtonSet::GlobalSmall)
            return smallClose;
        if (Set == TitleButtonSet::GlobalBig)
            return bigClose;
        return Skin.FindMaskIndex(FormSection >= 0 ? FormSection : Skin.FindSectionIndex("FORM"), "FORM", "BICONCLOSE");
    };
    TitleButtonSet chosen = big;
    TitleButtonSet other = smallClose >= 0 ? TitleButtonSet::GlobalSmall : TitleButtonSet::None;
    if (SmallButtons && bigClose >= 0 && smallClose >= 0)
        std::swap(chosen, other);
    if (other != TitleButtonSet::None && !IsUsableCloseButton(Skin, closeOf(chosen)) &&
        IsUsableCloseButton(Skin, closeOf(other)))
        return other;
    return chosen;
}

int CloseButtonMask(const TqSkinModel& Skin, int FormSection, bool SmallButtons)
{
    const int global = Skin.FindSectionIndex("GLOBALINFO");
    switch (TitleButtonsFrom(Skin, SmallButtons, FormSection)) {
    case TitleButtonSet::FormBig: return Skin.FindMaskIndex(FormSection, "FORM", "BICONCLOSE");
    case TitleButtonSet::GlobalBig: return Skin.FindMaskIndex(global, "GLOBALINFO", "BICONCLOSE");
    case TitleButtonSet::GlobalSmall: return Skin.FindMaskIndex(global, "GLOBALINFO", "SICONCLOSE");
    case TitleButtonSet::None: break;
    }
    return -1;
}

bool CanDrawFrame(const TqSkinModel& Skin, String& Missing, bool Big, bool Small)
{
    const int form = Skin.FindSectionIndex("FORM");
    if (form < 0) {
        Missing = "the FORM section";
        return false;
    }
    const int title = Skin.FindSectionIndex("FORMTITLE");
    if (!Skin.IsDrawableMask(Skin.FindMaskIndex(form, "FORM", "BORDERSMASK")) &&
        !Skin.IsDrawableMask(Skin.FindMaskIndex(title, "FORMTITLE", "BORDERSMASK"))) {
        Missing = "the picture of the form's frame";
        return false;
    }
    for (const bool small : {false, true}) {
        if (!(small ? Small : Big))
            continue;
        const int button = CloseButtonMask(Skin, form, small);
        if (!Skin.IsDrawableMask(button)) {
            Missing = small ? "the picture of a dialog's close button" : "the picture of the close button";
            return false;
        }
        if (!CloseButtonFits(Skin, button, Missing))
            return false;
    }
    return true;
}

bool CloseButtonFits(const TqSkinModel& Skin, int Button, String& Missing)
{
    // Measured as the title buttons measure it, before their bounds.
    const TqMaskData& m = Skin.Masks[static_cast<std::size_t>(Button)];
    const int width = TqSkinModel::ButtonFrameWidth(m);
    const int height = TqSkinModel::ButtonFrameHeight(m);
    if (width < TqSkinModel::MinButtonSide || height < TqSkinModel::MinButtonSide) {
        Missing = "a close button large enough to be clicked";
        return false;
    }
    // Larger than a title bar holds, it would reach into the client and
    // take its clicks, or push the other buttons off the title.
    if (width > TqSkinModel::MaxButtonWidth || height > TqSkinModel::MaxButtonHeight) {
        Missing = "a close button that fits in the title bar";
        return false;
    }
    // A button the title bar draws as nothing, or in the title's own
    // colours, leaves no way to find it.
    if (CloseButtonCover(Skin, Button) < MinCloseButtonCover) {
        Missing = "a close button that can be seen";
        return false;
    }
    return true;
}

double CloseButtonCover(const TqSkinModel& Skin, int Button)
{
    // The share is asked for at each load of a frame's title buttons and by
    // the frame rule: it is measured once for each mask of a load (the
    // model only gains masks and sections while it is read).
    if (Skin.CloseButtonCovers.For != std::make_pair(Skin.Masks.size(), Skin.Sections.size())) {
        Skin.CloseButtonCovers.Shares.assign(Skin.Masks.size(), -1);
        Skin.CloseButtonCovers.For = {Skin.Masks.size(), Skin.Sections.size()};
    }
    double& cover = Skin.CloseButtonCovers.Shares[static_cast<std::size_t>(Button)];
    if (cover < 0)
        cover = CloseButtonCoverOver(Skin, Button, 1);
    return cover;
}

double CloseButtonCoverOver(const TqSkinModel& Skin, int Button, int TitleState)
{
    const TqMaskData& m = Skin.Masks[static_cast<std::size_t>(Button)];
    TBitmap* picture = m.Bmp ? m.Bmp.get() : Skin.MasterBitmap.get();
    const int width = TqSkinModel::ButtonFrameWidth(m);
    const int height = TqSkinModel::ButtonFrameHeight(m);
    const TGlyphDraw draw = GlyphDrawOf(m);
    if (width <= 0 || height <= 0 || draw == TGlyphDraw::Nothing)
        return 0;
    const int step = picture->BytesPerPixel();
    // Drawn through its mask, a button draws a pixel over what lies below
    // as its mask pixel, one state frame lower, says (MaskDraws); where that
    // row lies past the picture, nothing.
    const bool masked = draw == TGlyphDraw::ThroughMask;
    const int maskOffset = masked ? height : 0;
    // A pixel of the title's own colours shows nothing where it is drawn
    // over the title bar (a damaged or hostile skin can draw its button
    // so): it counts only when no colour the title draws on its row or the
    // rows beside it lies within TitleColourTolerance of it.
    const std::vector<TColourSteps> title = TitleColourSteps(Skin, height, TitleState);
    int shown = 0;
    for (int y = 0; y < height; ++y) {
        const int row = m.R.top + y;
        if (masked && (row + maskOffset < 0 || row + maskOffset >= picture->Height()))
            continue;   // no mask row there: the title bar draws nothing of this row
        // The colours of the title rows beside button row y, looked up
        // once for the whole row.
        TColourSteps beside;
        const auto first = static_cast<std::size_t>(y);
        for (std::size_t entry = first; entry < std::min(title.size(), first + 3); ++entry)
            beside |= title[entry];
        const bool titled = beside.any();
        const Byte* pixel = picture->ScanLine(row) + static_cast<std::size_t>(m.R.left) * step;
        const Byte* mask =
            masked ? picture->ScanLine(row + maskOffset) + static_cast<std::size_t>(m.R.left) * step : nullptr;
        for (int x = 0; x < width; ++x, pixel += step, mask += masked ? step : 0)
            if ((!masked || MaskDraws(mask)) && !IsTransparentColour(pixel) && !(titled && NearStep(beside, pixel)))
                ++shown;
    }
    return static_cast<double>(shown) / (static_cast<double>(width) * height);
}
