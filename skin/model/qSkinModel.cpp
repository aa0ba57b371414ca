#include "skin/model/qSkinModel.h"

#include <algorithm>
#include <utility>

#include "framework/StrUtils.h"
#include "skin/paint/qGradient.h"
#include "skin/paint/zqPixelOps.h"

TqSkinModel::TqSkinModel() : MasterBitmap(std::make_unique<TBitmap>()) {}

int TqSkinModel::FindSectionIndex(const String& Name) const
{
    for (std::size_t i = 0; i < Sections.size(); ++i)
        if (Sections[i].ClassName == Name)
            return static_cast<int>(i);
    return -1;
}

int TqSkinModel::ParentSectionIndex(int Index) const
{
    if (!IsValidSkinIndex(Index))
        return -1;
    const auto at = static_cast<std::size_t>(Index);
    const TqGeneralData& section = Sections[at];
    if (section.ParentClass.empty() || SameText(section.ParentClass, section.ClassName))
        return -1;
    // The index made by CacheParentIndexes, while the sections are those it saw.
    if (FParents.size() == Sections.size() && FParentNames[at] == section.ParentClass) {
        const int cached = FParents[at];
        if (cached < 0 || SameText(Sections[static_cast<std::size_t>(cached)].ClassName, section.ParentClass))
            return cached;
    }
    for (std::size_t i = 0; i < Sections.size(); ++i)
        if (SameText(Sections[i].ClassName, section.ParentClass))
            return static_cast<int>(i);
    return -1;
}

void TqSkinModel::CacheParentIndexes()
{
    std::unordered_map<String, int> index;
    for (std::size_t i = Sections.size(); i-- > 0;)
        index[UpperCase(Sections[i].ClassName)] = static_cast<int>(i);   // the first of a name wins
    FParents.assign(Sections.size(), -1);
    FParentNames.resize(Sections.size());
    for (std::size_t i = 0; i < Sections.size(); ++i) {
        const TqGeneralData& section = Sections[i];
        FParentNames[i] = section.ParentClass;
        if (section.ParentClass.empty() || SameText(section.ParentClass, section.ClassName))
            continue;
        const auto found = index.find(UpperCase(section.ParentClass));
        if (found != index.end())
            FParents[i] = found->second;
    }
}

namespace {

// The key of an entry: its section and its name, which hold no NUL.
String EntryKey(const String& SectionName, const String& PropertyName)
{
    String key;
    key.reserve(SectionName.size() + PropertyName.size() + 1);
    key += SectionName;
    key += '\0';
    key += PropertyName;
    return key;
}

// The same key written into Key, whose room is kept from one lookup to the
// next: a walk along a chain looks up one key per step.
const String& EntryKey(String& Key, const String& SectionName, const String& PropertyName)
{
    Key.assign(SectionName);
    Key += '\0';
    Key += PropertyName;
    return Key;
}

}   // namespace

unsigned TqSkinModel::NextVisitEpoch() const
{
    if (FVisited.size() != Sections.size()) {
        FVisited.assign(Sections.size(), 0);
        FVisitEpoch = 0;
    }
    if (++FVisitEpoch == 0) {   // after 2^32 walks the stamps start again
        std::fill(FVisited.begin(), FVisited.end(), 0u);
        FVisitEpoch = 1;
    }
    return FVisitEpoch;
}

template <class Match>
int TqSkinModel::FindAlongChain(int SectionIndex, const String& SectionName, Match MatchName) const
{
    if (SectionIndex < 0 || SectionName.empty())
        return -1;
    const unsigned epoch = NextVisitEpoch();
    const String* name = &SectionName;   // the name the step looks under
    for (;;) {
        const int found = MatchName(*name);
        if (found >= 0)
            return found;
        if (!IsValidSkinIndex(SectionIndex))
            return -1;
        FVisited[static_cast<std::size_t>(SectionIndex)] = epoch;
        const String& parent = Sections[static_cast<std::size_t>(SectionIndex)].ParentClass;
        if (parent.empty() || SameText(parent, *name))
            return -1;
        const int next = ParentSectionIndex(SectionIndex);
        // A chain that comes back to a section it passed answers as it did: -1.
        if (next < 0 || FVisited[static_cast<std::size_t>(next)] == epoch)
            return -1;
        SectionIndex = next;
        name = &Sections[static_cast<std::size_t>(next)].ClassName;
    }
}

void TqSkinModel::IndexMasks() const
{
    if (FMaskIndexBuilt && FMasksIndexed == Masks.size())
        return;
    FMaskIndex.clear();
    FTextureIndex.clear();
    for (std::size_t i = 0; i < Masks.size(); ++i) {
        String key = EntryKey(Masks[i].ClassName, Masks[i].PropertyName);
        if (Masks[i].ImgType == itisaTexture)
            FTextureIndex.emplace(key, static_cast<int>(i));   // the first of a key wins
        FMaskIndex.emplace(std::move(key), static_cast<int>(i));
    }
    FMasksIndexed = Masks.size();
    FMaskIndexBuilt = true;
}

void TqSkinModel::IndexPatterns() const
{
    if (FPatternIndexBuilt && FPatternsIndexed == Patterns.size())
        return;
    FPatternIndex.clear();
    for (std::size_t i = 0; i < Patterns.size(); ++i)
        FPatternIndex.emplace(EntryKey(Patterns[i].ClassName, Patterns[i].PropertyName), static_cast<int>(i));
    FPatternsIndexed = Patterns.size();
    FPatternIndexBuilt = true;
}

int TqSkinModel::FindMaskIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const
{
    return FindAlongChain(SectionIndex, SectionName,
                          [&](const String& Name) { return FindMaskIndexExact(Name, PropertyName); });
}

int TqSkinModel::FindMaskIndexExact(const String& SectionName, const String& PropertyName) const
{
    if (SectionName.empty())
        return -1;
    IndexMasks();
    const auto found = FMaskIndex.find(EntryKey(FKey, SectionName, PropertyName));
    return found == FMaskIndex.end() ? -1 : found->second;
}

int TqSkinModel::FindTextureIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const
{
    IndexMasks();
    return FindAlongChain(SectionIndex, SectionName, [&](const String& Name) {
        const auto found = FTextureIndex.find(EntryKey(FKey, Name, PropertyName));
        return found == FTextureIndex.end() ? -1 : found->second;
    });
}

int TqSkinModel::FindPatternIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const
{
    IndexPatterns();
    return FindAlongChain(SectionIndex, SectionName, [&](const String& Name) {
        const auto found = FPatternIndex.find(EntryKey(FKey, Name, PropertyName));
        return found == FPatternIndex.end() ? -1 : found->second;
    });
}

void TqSkinModel::GetMaskFrameSize(int Index, int& Width, int& Height) const
{
    const TqMaskData& m = Masks.at(static_cast<std::size_t>(Index));
    if (m.Bmp) {
        Width = m.Bmp->Width() / 3;
        Height = m.Bmp->Height() / 2;
        return;
    }
    Width = MaskFrameWidth(m);
    Height = MaskFrameHeight(m);
}

namespace {

// A side's border width: the entry's own, else its common width, else a
// third of one frame's width.
int SideBorder(const TqMaskData& M, int Own)
{
    if (Own > 0)
        return Own;
    if (M.BorderWidth > 0)
        return M.BorderWidth;
    return RectWidth(M.R) / (std::max<int>(M.ImageCount, 1) * 3);
}

}   // namespace

int MaskFrameWidth(const TqMaskData& Mask) { return RectWidth(Mask.R) / std::max<int>(Mask.ImageCount, 1); }

int MaskFrameHeight(const TqMaskData& Mask) { return RectHeight(Mask.R) / (std::max<int>(Mask.MaskType, 0) + 1); }

TGlyphDraw GlyphDrawOf(const TqMaskData& Mask)
{
    if (Mask.Bmp)
        return TGlyphDraw::ThroughMask;
    if (Mask.ImageCount == 0)
        return TGlyphDraw::Nothing;
    return Mask.MaskType > 0 ? TGlyphDraw::ThroughMask : TGlyphDraw::AsItStands;
}

int MaskEntryBorderLeft(const TqMaskData& m)
{
    return SideBorder(m, m.WL);
}

int MaskEntryBorderRight(const TqMaskData& m)
{
    return SideBorder(m, m.WR);
}

int MaskEntryBorderBottom(const TqMaskData& m)
{
    if (m.WB > 0)
        return m.WB;
    if (m.BorderWidth > 0)
        return m.BorderWidth;
    return RectHeight(m.R) / ((std::max<int>(m.MaskType, 0) + 1) * 3);
}

int TqSkinModel::MaskBorderLeft(int Index) const
{
    return MaskEntryBorderLeft(Masks.at(static_cast<std::size_t>(Index)));
}

int TqSkinModel::MaskBorderRight(int Index) const
{
    return MaskEntryBorderRight(Masks.at(static_cast<std::size_t>(Index)));
}

int TqSkinModel::MaskBorderBottom(int Index) const
{
    return MaskEntryBorderBottom(Masks.at(static_cast<std::size_t>(Index)));
}

void TqSkinModel::CacheCommonIndexes()
{
    CacheParentIndexes();
    TqCommonIndexes& c = Common;
    const auto inherited = [this](int Section, const char* Name, const char* Property) {
        return FindMaskIndex(Section, Name, Property);
    };

    c.GlobalInfo = FindSectionIndex("GLOBALINFO");
    static const char* const Glyphs[9] = {"BOXCHECKED",     "BOXUNCHECKED",  "BOXGRAYED",
                                          "RADIOCHECKED",   "RADIOUNCHECKED", "RADIOGRAYED",
                                          "SMALLCHECKED",   "SMALLUNCHECKED", "SMALLGRAYED"};
    for (std::size_t i = 0; i < c.CheckGlyphs.size(); ++i)
        c.CheckGlyphs[i] = inherited(c.GlobalInfo, "GLOBALINFO", Glyphs[i]);

    c.ComboBtn = FindSectionIndex("COMBOBTN");
    c.ComboBtnBorder = FindMaskIndexExact("COMBOBTN", "BORDERSMASK");
    c.ComboBtnPattern = FindTextureIndex(c.ComboBtn, "COMBOBTN", "PATTERN");
    c.ComboBtnHotPattern = FindTextureIndex(c.ComboBtn, "COMBOBTN", "HOTPATTERN");
    c.ComboBoxGlyph = FindMaskIndexExact("COMBOBOX", "GLYPHMASK");

    static const char* const Tabs[4] = {"TABTOP", "TABBOTTOM", "TABLEFT", "TABRIGHT"};
    for (std::size_t i = 0; i < 4; ++i) {
        c.Tab[i] = FindSectionIndex(Tabs[i]);
        c.TabBorder[i] = inherited(c.Tab[i], Tabs[i], "BORDERSMASK");
    }

    static const char* const Buttons[4] = {"SCROLLBTNTOP", "SCROLLBTNBOTTOM", "SCROLLBTNLEFT", "SCROLLBTNRIGHT"};
    static const char* const Sliders[2] = {"SCROLLSLIDERV", "SCROLLSLIDERH"};
    for (std::size_t i = 0; i < 4; ++i)
        c.ScrollBtn[i] = FindSectionIndex(Buttons[i]);
    for (std::size_t i = 0; i < 2; ++i)
        c.Slider[i] = FindSectionIndex(Sliders[i]);
    for (std::size_t i = 0; i < 4; ++i) {
        c.ScrollBtnBorder[i] = inherited(c.ScrollBtn[i], Buttons[i], "BORDERSMASK");
        c.ScrollBtnGlyph[i] = inherited(c.ScrollBtn[i], Buttons[i], "GLYPHMASK");
        c.ScrollBtnPattern[i] = inherited(c.ScrollBtn[i], Buttons[i], "PATTERN");
        c.ScrollBtnHotPattern[i] = inherited(c.ScrollBtn[i], Buttons[i], "HOTPATTERN");
    }
    for (std::size_t i = 0; i < 2; ++i) {
        c.SliderBorder[i] = inherited(c.Slider[i], Sliders[i], "BORDERSMASK");
        c.SliderGlyph[i] = inherited(c.Slider[i], Sliders[i], "GLYPHMASK");
        c.SliderPattern[i] = inherited(c.Slider[i], Sliders[i], "PATTERN");
        c.SliderHotPattern[i] = inherited(c.Slider[i], Sliders[i], "HOTPATTERN");
    }

    static const char* const Bars[4] = {"SCROLLBAR1H", "SCROLLBAR1V", "SCROLLBAR2H", "SCROLLBAR2V"};
    for (std::size_t i = 0; i < 4; ++i) {
        c.ScrollBar[i] = FindSectionIndex(Bars[i]);
        c.ScrollBarBorder[i] = inherited(c.ScrollBar[i], Bars[i], "BORDERSMASK");
        c.ScrollBarPattern[i] = inherited(c.ScrollBar[i], Bars[i], "PATTERN");
        c.ScrollBarHotPattern[i] = inherited(c.ScrollBar[i], Bars[i], "HOTPATTERN");
    }
}

bool TqSkinModel::IsDrawableMask(int Index) const
{
    if (!IsValidMaskIndex(Index))
        return false;
    const TqMaskData& m = Masks[static_cast<std::size_t>(Index)];
    if (m.Bmp)
        return m.Bmp->Width() > 0 && m.Bmp->Height() > 0;
    return !MasterBitmap->Empty() && m.R.left >= 0 && m.R.top >= 0 && m.R.right > m.R.left &&
           m.R.bottom > m.R.top && m.R.right <= MasterBitmap->Width() && m.R.bottom <= MasterBitmap->Height();
}

bool TqSkinModel::IsUsableCloseButton(int Index) const
{
    String unused;
    return IsDrawableMask(Index) && CloseButtonFits(Index, unused);
}

TqSkinModel::TitleButtonSet TqSkinModel::TitleButtonsFrom(bool SmallButtons, int FormSection) const
{
    const int global = FindSectionIndex("GLOBALINFO");
    if (!IsValidSkinIndex(global))
        return TitleButtonSet::None;
    const int bigClose = FindMaskIndex(global, "GLOBALINFO", "BICONCLOSE");
    const int smallClose = FindMaskIndex(global, "GLOBALINFO", "SICONCLOSE");
    const TitleButtonSet big = bigClose >= 0 ? TitleButtonSet::GlobalBig : TitleButtonSet::FormBig;
    const auto closeOf = [&](TitleButtonSet Set) {
        if (Set == TitleButtonSet::GlobalSmall)
            return smallClose;
        if (Set == TitleButtonSet::GlobalBig)
            return bigClose;
        return FindMaskIndex(FormSection >= 0 ? FormSection : FindSectionIndex("FORM"), "FORM", "BICONCLOSE");
    };
    TitleButtonSet chosen = big;
    TitleButtonSet other = smallClose >= 0 ? TitleButtonSet::GlobalSmall : TitleButtonSet::None;
    if (SmallButtons && bigClose >= 0 && smallClose >= 0)
        std::swap(chosen, other);
    if (other != TitleButtonSet::None && !IsUsableCloseButton(closeOf(chosen)) &&
        IsUsableCloseButton(closeOf(other)))
        return other;
    return chosen;
}

int TqSkinModel::CloseButtonMask(int FormSection, bool SmallButtons) const
{
    const int global = FindSectionIndex("GLOBALINFO");
    switch (TitleButtonsFrom(SmallButtons, FormSection)) {
    case TitleButtonSet::FormBig: return FindMaskIndex(FormSection, "FORM", "BICONCLOSE");
    case TitleButtonSet::GlobalBig: return FindMaskIndex(global, "GLOBALINFO", "BICONCLOSE");
    case TitleButtonSet::GlobalSmall: return FindMaskIndex(global, "GLOBALINFO", "SICONCLOSE");
    case TitleButtonSet::None: break;
    }
    return -1;
}

bool TqSkinModel::CanDrawFrame(String& Missing, bool Big, bool Small) const
{
    const int form = FindSectionIndex("FORM");
    if (form < 0) {
        Missing = "the FORM section";
        return false;
    }
    const int title = FindSectionIndex("FORMTITLE");
    if (!IsDrawableMask(FindMaskIndex(form, "FORM", "BORDERSMASK")) &&
        !IsDrawableMask(FindMaskIndex(title, "FORMTITLE", "BORDERSMASK"))) {
        Missing = "the picture of the form's frame";
        return false;
    }
    for (const bool small : {false, true}) {
        if (!(small ? Small : Big))
            continue;
        const int button = CloseButtonMask(form, small);
        if (!IsDrawableMask(button)) {
            Missing = small ? "the picture of a dialog's close button" : "the picture of the close button";
            return false;
        }
        if (!CloseButtonFits(button, Missing))
            return false;
    }
    return true;
}

bool TqSkinModel::CloseButtonFits(int Button, String& Missing) const
{
    // Measured as the title buttons measure it, before their bounds.
    const TqMaskData& m = Masks[static_cast<std::size_t>(Button)];
    const int width = ButtonFrameWidth(m);
    const int height = ButtonFrameHeight(m);
    if (width < MinButtonSide || height < MinButtonSide) {
        Missing = "a close button large enough to be clicked";
        return false;
    }
    // Larger than a title bar holds, it would reach into the client and
    // take its clicks, or push the other buttons off the title.
    if (width > MaxButtonWidth || height > MaxButtonHeight) {
        Missing = "a close button that fits in the title bar";
        return false;
    }
    // A button the title bar draws as nothing, or in the title's own
    // colours, leaves no way to find it.
    if (CloseButtonCover(Button) < MinCloseButtonCover) {
        Missing = "a close button that can be seen";
        return false;
    }
    return true;
}

namespace {

using TColourSteps = TqSkinModel::TColourSteps;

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

// Whether one of Steps lies wholly within TqSkinModel::TitleColourTolerance
// of Pixel in each colour.
bool NearStep(const TColourSteps& Steps, const Byte* Pixel)
{
    int from[3], to[3];
    for (int c = 0; c < 3; ++c) {
        from[c] = std::max(0, (Pixel[c] - TqSkinModel::TitleColourTolerance + 7) / 8);
        to[c] = std::min(31, (Pixel[c] + TqSkinModel::TitleColourTolerance + 1) / 8 - 1);
    }
    for (int b = from[0]; b <= to[0]; ++b)
        for (int g = from[1]; g <= to[1]; ++g)
            for (int r = from[2]; r <= to[2]; ++r)
                if (Steps[static_cast<std::size_t>(b << 10 | g << 5 | r)])
                    return true;
    return false;
}

}   // namespace

double TqSkinModel::CloseButtonCover(int Button) const
{
    // The share is asked for at each load of a frame's title buttons and by
    // the frame rule: it is measured once for each mask of a load (the
    // model only gains masks and sections while it is read).
    if (FCoversFor != std::make_pair(Masks.size(), Sections.size())) {
        FCovers.assign(Masks.size(), -1);
        FCoversFor = {Masks.size(), Sections.size()};
    }
    double& cover = FCovers[static_cast<std::size_t>(Button)];
    if (cover < 0)
        cover = CloseButtonCoverOver(Button, 1);
    return cover;
}

double TqSkinModel::CloseButtonCoverOver(int Button, int TitleState) const
{
    const TqMaskData& m = Masks[static_cast<std::size_t>(Button)];
    TBitmap* picture = m.Bmp ? m.Bmp.get() : MasterBitmap.get();
    const int width = ButtonFrameWidth(m);
    const int height = ButtonFrameHeight(m);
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
    const std::vector<TColourSteps> title = TitleColourSteps(height, TitleState);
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

std::vector<TqSkinModel::TColourSteps> TqSkinModel::TitleColourSteps(int ButtonHeight, int State) const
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
    int frame = FindMaskIndex(FindSectionIndex("FORMTITLE"), "FORMTITLE", "BORDERSMASK");
    if (!IsDrawableMask(frame))
        frame = FindMaskIndex(FindSectionIndex("FORM"), "FORM", "BORDERSMASK");
    if (IsDrawableMask(frame)) {
        const TqMaskData& f = Masks[static_cast<std::size_t>(frame)];
        TBitmap* picture = f.Bmp ? f.Bmp.get() : MasterBitmap.get();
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
    AddTitleBackgroundSteps(background, State);
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (middle[i])
            steps[i] |= background;
    // FORM's TITLEBAR picture lies behind the buttons, stretched over the
    // title's height: the colours of its middle rows (between its top and
    // bottom borders), read through its mask, stand beside every row.
    const int bar = FindMaskIndex(FindSectionIndex("FORM"), "FORM", "TITLEBAR");
    if (IsDrawableMask(bar)) {
        const TqMaskData& b = Masks[static_cast<std::size_t>(bar)];
        TBitmap* picture = b.Bmp ? b.Bmp.get() : MasterBitmap.get();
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

void TqSkinModel::AddTitleBackgroundSteps(TColourSteps& Steps, int State) const
{
    // Without FORMTITLE the title shows FORM's background.
    String name = "FORMTITLE";
    int index = FindSectionIndex(name);
    if (!IsValidSkinIndex(index)) {
        name = "FORM";
        index = FindSectionIndex(name);
    }
    if (!IsValidSkinIndex(index))
        return;
    const TqGeneralData& s = Sections[static_cast<std::size_t>(index)];
    const bool hot = State > 0;
    const int image = hot ? s.HotImagePercent : s.ImagePercent;
    const int gradient = hot ? s.HotGradientPercent : s.GradientPercent;
    const TqGradArray& bands = hot ? s.HotGradientArray : s.GradientArray;
    const auto colour = static_cast<TColor>(ColorToRGB(hot ? s.HotColor : s.Color));
    // A title that shows what lies below it, or a texture of its own, is
    // judged by its pictures alone.
    const char* pattern = hot ? "HOTPATTERN" : "PATTERN";
    const bool textured = image > 0 && (IsValidMaskIndex(FindMaskIndex(index, name, pattern)) ||
                                        FindPatternIndex(index, name, pattern) >= 0);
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

int TqSkinModel::ButtonFrameWidth(const TqMaskData& Mask) { return MaskFrameWidth(Mask); }

int TqSkinModel::ButtonFrameHeight(const TqMaskData& Mask) { return MaskFrameHeight(Mask); }

int TqSkinModel::TitleButtonWidth(const TqMaskData& Mask)
{
    return std::min(ButtonFrameWidth(Mask), MaxButtonWidth);
}

int TqSkinModel::TitleButtonHeight(const TqMaskData& Mask)
{
    return std::min(ButtonFrameHeight(Mask), MaxButtonHeight);
}

TqSkinModel::ButtonRow TqSkinModel::TitleButtonRow(int RowTop, int ButtonHeight, int TitleHeight)
{
    const int top = std::max(RowTop, 0);
    return ButtonRow{top, std::min(top + ButtonHeight, TitleHeight - 1)};
}

TColor TqSkinModel::GetGlobalColor() const
{
    return IsValidSkinIndex(Common.GlobalInfo)
        ? static_cast<TColor>(ColorToRGB(Sections[static_cast<std::size_t>(Common.GlobalInfo)].Color))
        : static_cast<TColor>(ColorToRGB(clBtnFace));
}

TColor TqSkinModel::GetGlobalFontColor() const
{
    return IsValidSkinIndex(Common.GlobalInfo)
        ? static_cast<TColor>(ColorToRGB(Sections[static_cast<std::size_t>(Common.GlobalInfo)].FontColor))
        : clFuchsia;
}

TColor TqSkinModel::GetGlobalHotColor() const
{
    return IsValidSkinIndex(Common.GlobalInfo) ? Sections[static_cast<std::size_t>(Common.GlobalInfo)].HotColor
                                               : static_cast<TColor>(ColorToRGB(clWindow));
}
