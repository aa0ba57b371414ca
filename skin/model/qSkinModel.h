#pragma once
// A loaded skin: its sections, image entries, patterns, master bitmap and
// skin-wide values, with the lookups that skinned controls use to find their
// look by name. A load fills a fresh model and the skin manager takes it
// over only when the whole read succeeded.
//
// Lookups compare names exactly and answer -1 when nothing is found. Where
// a section lacks an entry, the inherited lookups follow its PARENTCLASS
// chain (the parent found without regard to case, as the options text
// finds sections); the chain ends at a section without a parent, at one
// naming itself, at a parent that is not a section, and at a section
// already visited, so a chain that loops back ends with -1.

#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "skin/model/qMaskData.h"
#include "skin/model/qStyleSimply.h"

// The indexes that scroll bars, tabs, check boxes and combo boxes share;
// recomputed after every load (-1 = none).
struct TqCommonIndexes {
    int GlobalInfo = -1;
    // BOXCHECKED, BOXUNCHECKED, BOXGRAYED, RADIOCHECKED, RADIOUNCHECKED,
    // RADIOGRAYED, SMALLCHECKED, SMALLUNCHECKED, SMALLGRAYED of GLOBALINFO.
    std::array<int, 9> CheckGlyphs{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int ComboBtn = -1;
    int ComboBtnBorder = -1;
    int ComboBtnPattern = -1;
    int ComboBtnHotPattern = -1;
    int ComboBoxGlyph = -1;
    // TABTOP, TABBOTTOM, TABLEFT, TABRIGHT.
    std::array<int, 4> Tab{-1, -1, -1, -1};
    std::array<int, 4> TabBorder{-1, -1, -1, -1};
    // SCROLLBTNTOP, SCROLLBTNBOTTOM, SCROLLBTNLEFT, SCROLLBTNRIGHT.
    std::array<int, 4> ScrollBtn{-1, -1, -1, -1};
    std::array<int, 4> ScrollBtnBorder{-1, -1, -1, -1};
    std::array<int, 4> ScrollBtnPattern{-1, -1, -1, -1};
    std::array<int, 4> ScrollBtnHotPattern{-1, -1, -1, -1};
    std::array<int, 4> ScrollBtnGlyph{-1, -1, -1, -1};
    // SCROLLSLIDERV, SCROLLSLIDERH.
    std::array<int, 2> Slider{-1, -1};
    std::array<int, 2> SliderBorder{-1, -1};
    std::array<int, 2> SliderPattern{-1, -1};
    std::array<int, 2> SliderHotPattern{-1, -1};
    std::array<int, 2> SliderGlyph{-1, -1};
    // SCROLLBAR1H, SCROLLBAR1V, SCROLLBAR2H, SCROLLBAR2V.
    std::array<int, 4> ScrollBar{-1, -1, -1, -1};
    std::array<int, 4> ScrollBarBorder{-1, -1, -1, -1};
    std::array<int, 4> ScrollBarPattern{-1, -1, -1, -1};
    std::array<int, 4> ScrollBarHotPattern{-1, -1, -1, -1};
};

// Border widths of one entry: its own width, else its BorderWidth, else a
// third of one frame (ImageCount below 1 counts as 1, MaskType below 0 as 0).
int MaskEntryBorderLeft(const TqMaskData& Mask);
int MaskEntryBorderRight(const TqMaskData& Mask);
int MaskEntryBorderBottom(const TqMaskData& Mask);
// The size of one state frame of an entry as every painter cuts it: the
// entry's width over its image count, its height over its MaskType + 1
// rows (the image, then its mask), an entry with its own picture as one of
// the master bitmap.
int MaskFrameWidth(const TqMaskData& Mask);
int MaskFrameHeight(const TqMaskData& Mask);
// How the glyph painter (DrawMaskGlyph) draws an entry: not at all (an
// entry of the master bitmap without images), through its mask one frame
// height below the image (an entry with its own picture, whatever its
// MaskType, or one of the master bitmap with MaskType above 0: where those
// mask rows lie past the picture nothing is drawn), or as it stands, the
// transparent colour skipped.
enum class TGlyphDraw { Nothing, ThroughMask, AsItStands };
TGlyphDraw GlyphDrawOf(const TqMaskData& Mask);

class TqSkinModel {
public:
    TqSkinModel();

    TqGeneralDataArray Sections;
    TqMaskArray Masks;
    TqPatternArray Patterns;
    std::unique_ptr<TBitmap> MasterBitmap;   // 24 bits, transparent colour $FF00FF
    TqSkinData Header;                        // the skin-wide values (SkinPath and Loaded are the manager's)
    TqCommonIndexes Common;

    int FindSectionIndex(const String& Name) const;
    int FindMaskIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const;
    int FindMaskIndexExact(const String& SectionName, const String& PropertyName) const;
    // As FindMaskIndex, counting only texture entries.
    int FindTextureIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const;
    // The same search over the patterns.
    int FindPatternIndex(int SectionIndex, const String& SectionName, const String& PropertyName) const;
    // The index of the section that PARENTCLASS of section Index names
    // (without regard to case), -1 for none or a section naming itself.
    int ParentSectionIndex(int Index) const;
    // Finds every section's parent once (the section reader does it at the
    // end of a read, CacheCommonIndexes again), so that a step along a chain costs no search; a section whose
    // PARENTCLASS changed since is searched for again.
    void CacheParentIndexes();

    bool IsValidSkinIndex(int Index) const { return Index >= 0 && Index < static_cast<int>(Sections.size()); }
    bool IsValidMaskIndex(int Index) const { return Index >= 0 && Index < static_cast<int>(Masks.size()); }

    // The size of one state frame of entry Index (a valid index).
    void GetMaskFrameSize(int Index, int& Width, int& Height) const;
    // Border widths of entry Index: its own width, else its BorderWidth,
    // else a third of one frame (ImageCount below 1 counts as 1, MaskType
    // below 0 as 0; the entry is never changed).
    int MaskBorderLeft(int Index) const;
    int MaskBorderRight(int Index) const;
    int MaskBorderBottom(int Index) const;

    void CacheCommonIndexes();

    // The sizes a title button's state frame keeps to: at least
    // MinButtonSide on each side to be clicked (the frame check asks it of
    // the close button, paint/qFrameCheck.h), at most what a title bar holds.
    static constexpr int MinButtonSide = 6;
    static constexpr int MaxButtonWidth = 64;
    static constexpr int MaxButtonHeight = 32;
    // One state frame of a title button's mask as the title buttons cut
    // and draw it (MaskFrameWidth, MaskFrameHeight): the width over its
    // image count, the height over its MaskType + 1 rows.
    static int ButtonFrameWidth(const TqMaskData& Mask);
    static int ButtonFrameHeight(const TqMaskData& Mask);
    // The size a title button is drawn and hit at: its frame kept to what a
    // title bar holds (MaxButtonWidth x MaxButtonHeight), so that no button
    // picture, close button or not, reaches into the client.
    static int TitleButtonWidth(const TqMaskData& Mask);
    static int TitleButtonHeight(const TqMaskData& Mask);
    // The rows, from the window's top, in which the title buttons take
    // clicks: from RowTop (the buttons' top, not above the window) for
    // ButtonHeight rows, never past the last of the TitleHeight title rows.
    struct ButtonRow {
        int Top;
        int Bottom;
        bool Holds(int Y) const { return Y >= Top && Y <= Bottom; }
    };
    static ButtonRow TitleButtonRow(int RowTop, int ButtonHeight, int TitleHeight);
    // Whether entry Index can be drawn: its own bitmap is not empty, or its
    // rectangle is not empty and lies inside the master bitmap.
    bool IsDrawableMask(int Index) const;

    // GLOBALINFO's colours: COLOR as RGB (the button face when the section
    // is missing), FONTCOLOR as RGB ($FF00FF when missing), HOTCOLOR as read
    // (the window colour as RGB when missing).
    TColor GetGlobalColor() const;
    TColor GetGlobalFontColor() const;
    TColor GetGlobalHotColor() const;

    // The close button covers the frame check measured over this model
    // (CloseButtonCover, paint/qFrameCheck.h), kept with it: one share for
    // each mask (-1: not measured yet), for the numbers of masks and
    // sections they were measured with.
    struct TMaskShares {
        std::vector<double> Shares;
        std::pair<std::size_t, std::size_t> For{0, 0};
    };
    mutable TMaskShares CloseButtonCovers;

private:
    std::vector<int> FParents;          // the parent of each section, -1 for none
    std::vector<String> FParentNames;   // the PARENTCLASS each was found for
    // The sections one chain walk has passed: those stamped with the walk's
    // epoch, so a walk clears nothing.
    mutable std::vector<unsigned> FVisited;
    mutable unsigned FVisitEpoch = 0;
    // The first entry of each section and name (textures apart), and the
    // number of entries (patterns) each index was built from.
    mutable std::unordered_map<String, int> FMaskIndex, FTextureIndex, FPatternIndex;
    mutable std::size_t FMasksIndexed = 0, FPatternsIndexed = 0;
    mutable String FKey;   // the key of the last lookup in those indexes
    mutable bool FMaskIndexBuilt = false, FPatternIndexBuilt = false;
    unsigned NextVisitEpoch() const;
    void IndexMasks() const;
    void IndexPatterns() const;
    template <class Match>
    int FindAlongChain(int SectionIndex, const String& SectionName, Match MatchName) const;
};
