/*
 * Looks up a loaded skin's sections, image entries and patterns by name, following each section's
 * ParentClass chain so that an entry missing from a section is taken from its ancestors. Lookups
 * use hash indexes keyed by section and property, built lazily and rebuilt when the entry count
 * changes. A per-section visit stamp stops a chain that loops. CacheCommonIndexes stores indexes
 * into the loaded sections and masks in Common, so it must see them as loaded.
 */
#include "skin/model/qSkinModel.h"

#include <algorithm>
#include <utility>

#include "framework/StrUtils.h"

// The model starts with an empty master bitmap rather than none, and IsDrawableMask dereferences
// it without a null check.
TqSkinModel::TqSkinModel() : MasterBitmap(std::make_unique<TBitmap>()) {}

int TqSkinModel::FindSectionIndex(const String& Name) const
{
    // This is an exact, case-sensitive match where the first section of a name wins, unlike the
    // case-blind parent lookups.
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
        // A cached -1 is returned as it stands. A cached index is used only while its section
        // still carries the parent's name; otherwise the case-blind scan below finds the first
        // match.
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
    // Names are keyed in upper case so the lookup agrees with SameText, and filling from the end
    // lets lower indexes overwrite later duplicates.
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
    // The NUL separator keeps apart pairs that plain joining would merge, such as ("AB","C") and
    // ("A","BC").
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
    // Reuses the capacity of Key. The returned reference stays valid only until the next lookup
    // writes Key again.
    Key.assign(SectionName);
    Key += '\0';
    Key += PropertyName;
    return Key;
}

}   // namespace

unsigned TqSkinModel::NextVisitEpoch() const
{
    // Each walk takes a new epoch, so marking sections as visited needs no clearing between walks.
    // A change in the section count reallocates the stamps, because FVisited needs one slot per
    // section.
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
        // The first step looks under the caller's name, and each later step looks under the
        // ancestor's ClassName.
        const int found = MatchName(*name);
        if (found >= 0)
            return found;
        if (!IsValidSkinIndex(SectionIndex))
            return -1;
        FVisited[static_cast<std::size_t>(SectionIndex)] = epoch;
        const String& parent = Sections[static_cast<std::size_t>(SectionIndex)].ParentClass;
        // The parent is compared with the step's name, not the section's own ClassName, so at the
        // first step a caller name equal to the parent ends the walk.
        if (parent.empty() || SameText(parent, *name))
            return -1;
        const int next = ParentSectionIndex(SectionIndex);
        // A chain that comes back to a section it passed answers as it did: -1.
        if (next < 0 || FVisited[static_cast<std::size_t>(next)] == epoch)
            return -1;
        // For example, take BUTTON with parent BASE. BUTTON's entry is tried, then BASE's; if BASE
        // names BUTTON as its parent, the walk stops because BUTTON is already stamped.
        SectionIndex = next;
        name = &Sections[static_cast<std::size_t>(next)].ClassName;
    }
}

void TqSkinModel::IndexMasks() const
{
    // The count is the only change noticed: the index is rebuilt when Masks grows or shrinks.
    if (FMaskIndexBuilt && FMasksIndexed == Masks.size())
        return;
    FMaskIndex.clear();
    FTextureIndex.clear();
    for (std::size_t i = 0; i < Masks.size(); ++i) {
        String key = EntryKey(Masks[i].ClassName, Masks[i].PropertyName);
        // Texture entries go into both indexes, so FindMaskIndexExact still finds them, while
        // FindTextureIndex sees only itisaTexture entries.
        if (Masks[i].ImgType == itisaTexture)
            FTextureIndex.emplace(key, static_cast<int>(i));   // the first of a key wins
        // emplace keeps a key that already exists, so the first entry of a duplicate key wins here
        // as well.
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
    // The index is built before the walk because the lambda reads FTextureIndex directly instead
    // of going through FindMaskIndexExact.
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
    // An entry with its own bitmap is taken as three frames across and two rows down, whatever its
    // ImageCount and MaskType say. For example, a 60x40 bitmap gives 20x20.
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
    // With no widths set, a 90-pixel-wide R with ImageCount 3 gives frames of 30 and a border of
    // 10. An ImageCount of 0 or less counts as 1.
    return RectWidth(M.R) / (std::max<int>(M.ImageCount, 1) * 3);
}

}   // namespace

int MaskFrameWidth(const TqMaskData& Mask) { return RectWidth(Mask.R) / std::max<int>(Mask.ImageCount, 1); }

// MaskType n above 0 means n mask rows under the image row, so the height divides by n+1. For
// example, R 60 high with MaskType 2 gives 20.
int MaskFrameHeight(const TqMaskData& Mask) { return RectHeight(Mask.R) / (std::max<int>(Mask.MaskType, 0) + 1); }

TGlyphDraw GlyphDrawOf(const TqMaskData& Mask)
{
    // An own bitmap always draws through a mask. A master-bitmap entry draws nothing without
    // frames, and draws through a mask only when it has mask rows.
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
    // This uses the same fallback as the sides, but by height: a third of one row. For example, R
    // 60 high with MaskType 1 gives 60/(2*3) = 10.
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
    // Parent indexes are cached first, so the inherited lookups below walk their chains through a
    // fresh cache.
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
    // The combo button border and the combo box glyph are looked up only under their own sections.
    // The combo button patterns are inherited, but only from texture entries.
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
    // An own bitmap needs only a non-zero size. A master entry's R must be non-empty and lie
    // wholly in the master bitmap, with right and bottom as exclusive edges.
    if (m.Bmp)
        return m.Bmp->Width() > 0 && m.Bmp->Height() > 0;
    return !MasterBitmap->Empty() && m.R.left >= 0 && m.R.top >= 0 && m.R.right > m.R.left &&
           m.R.bottom > m.R.top && m.R.right <= MasterBitmap->Width() && m.R.bottom <= MasterBitmap->Height();
}

int TqSkinModel::ButtonFrameWidth(const TqMaskData& Mask) { return MaskFrameWidth(Mask); }

int TqSkinModel::ButtonFrameHeight(const TqMaskData& Mask) { return MaskFrameHeight(Mask); }

int TqSkinModel::TitleButtonWidth(const TqMaskData& Mask)
{
    // A title button uses one frame of its entry, never larger than MaxButtonWidth or
    // MaxButtonHeight.
    return std::min(ButtonFrameWidth(Mask), MaxButtonWidth);
}

int TqSkinModel::TitleButtonHeight(const TqMaskData& Mask)
{
    return std::min(ButtonFrameHeight(Mask), MaxButtonHeight);
}

TqSkinModel::ButtonRow TqSkinModel::TitleButtonRow(int RowTop, int ButtonHeight, int TitleHeight)
{
    // A negative top is clamped to 0, and the bottom is kept one pixel inside the title. For
    // example, top 3, height 18 and title 20 give rows 3 to 19.
    const int top = std::max(RowTop, 0);
    return ButtonRow{top, std::min(top + ButtonHeight, TitleHeight - 1)};
}

TColor TqSkinModel::GetGlobalColor() const
{
    // Without a GLOBALINFO section, the system button face colour is used, converted to RGB.
    return IsValidSkinIndex(Common.GlobalInfo)
        ? static_cast<TColor>(ColorToRGB(Sections[static_cast<std::size_t>(Common.GlobalInfo)].Color))
        : static_cast<TColor>(ColorToRGB(clBtnFace));
}

TColor TqSkinModel::GetGlobalFontColor() const
{
    // Without GLOBALINFO, the result is clFuchsia rather than a system colour.
    return IsValidSkinIndex(Common.GlobalInfo)
        ? static_cast<TColor>(ColorToRGB(Sections[static_cast<std::size_t>(Common.GlobalInfo)].FontColor))
        : clFuchsia;
}

TColor TqSkinModel::GetGlobalHotColor() const
{
    // The section's HotColor is returned as stored, without ColorToRGB, and only the clWindow
    // fallback is converted.
    return IsValidSkinIndex(Common.GlobalInfo) ? Sections[static_cast<std::size_t>(Common.GlobalInfo)].HotColor
                                               : static_cast<TColor>(ColorToRGB(clWindow));
}
