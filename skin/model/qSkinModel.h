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
#include <bitset>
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

    // Where a form's title buttons come from, the one choice that the
    // title buttons draw by and the frame rule checks: GLOBALINFO's big set
    // (BICONCLOSE, BICONMIN, ...) for the big buttons, or its small set
    // (SICONCLOSE, ...) for the small ones when it has SICONCLOSE; FORM's big
    // set when GLOBALINFO has no BICONCLOSE; none without a GLOBALINFO
    // section. When the close button of that set cannot be used
    // (IsUsableCloseButton) and the other set's can, the other set: the big
    // set stands in for the small one and GLOBALINFO's small set for the big
    // one, so that a skin with one usable close button gives every frame a
    // close button. SmallButtons: the form's border style is neither
    // bsSingle nor bsSizeable (a system dialog: it cannot be resized).
    // FormSection: the form's own section, whose chain FORM's masks are
    // looked up along (-1: FORM).
    enum class TitleButtonSet { None, FormBig, GlobalBig, GlobalSmall };
    TitleButtonSet TitleButtonsFrom(bool SmallButtons, int FormSection = -1) const;
    // The mask of the close button such a form draws, -1 for none.
    int CloseButtonMask(int FormSection, bool SmallButtons) const;

    // Whether the skin can draw a form's frame and its close button: a FORM
    // section, a frame (BORDERSMASK along the chain of FORM, or of the
    // title section FORMTITLE, which paints the title bar over the frame)
    // and, for the big title buttons (Big) and the small ones (Small) as
    // asked, a close button (CloseButtonMask) whose pictures are there, a
    // rectangle of the master bitmap lying inside a master bitmap that is
    // not empty, and the button's state frames at least MinButtonSide on
    // each side and at most MaxButtonWidth x MaxButtonHeight (what a title
    // bar holds), its normal state showing enough of itself over the
    // title (CloseButtonFits).
    // Missing names the first part that is not, when false.
    bool CanDrawFrame(String& Missing, bool Big, bool Small) const;
    // Whether the close button of mask Index can be drawn and hit: its
    // pictures are there (IsDrawableMask) and its state frames fit the size
    // rule (CloseButtonFits), measured as the title buttons measure them.
    bool IsUsableCloseButton(int Index) const;
    static constexpr int MinButtonSide = 6;
    static constexpr int MaxButtonWidth = 64;
    static constexpr int MaxButtonHeight = 32;
    // The size part of that rule for the close button's mask Button, and
    // that its normal state shows (CloseButtonCover at least
    // MinCloseButtonCover).
    bool CloseButtonFits(int Button, String& Missing) const;
    // The share (0 to 1) of the pixels of the normal state frame of the
    // drawable mask Button that the title bar of an active form shows, the
    // button drawn as the title buttons draw it (GlyphDrawOf): not the
    // transparent colour $FF00FF, drawn by the button's mask where it is
    // drawn through one, and differing clearly from every colour the title
    // bar's pictures and background draw beside it in the active state (TitleColourSteps,
    // TitleColourTolerance): a button drawn in the title's own colours, or
    // one whose mask rows lie past its picture, cannot be seen. Measured
    // once for each mask of the model.
    // The rule judges the button as the focused form draws it, the form
    // the user closes: an inactive form's buttons are drawn faded, and a
    // better showing there cannot stand in for it.
    double CloseButtonCover(int Button) const;
    // The same share over the title of a form of TitleState (0 inactive, 1
    // active), the button's pixels taken as they stand, measured anew.
    double CloseButtonCoverOver(int Button, int TitleState) const;
    static constexpr double MinCloseButtonCover = 0.05;
    // A button pixel differs clearly from a title colour when one of its
    // colours differs from it by more than this. Closer pixels may still
    // count as shown (the title's colours are compared in steps of 8), never
    // ones within TitleColourTolerance - 7 of a title colour.
    static constexpr int TitleColourTolerance = 24;
    // A set of colours, 8 to a step in each colour: bit (b >> 3) << 10 |
    // (g >> 3) << 5 | (r >> 3) of the bytes as a picture holds them.
    using TColourSteps = std::bitset<1 << 15>;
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

private:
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
    std::vector<TColourSteps> TitleColourSteps(int ButtonHeight, int State) const;
    // Adds to Steps the colours the title's own background (FORMTITLE's,
    // else FORM's) paints for a form of State (its colour, or its gradient
    // as tinted by its colour) in a title of any size; nothing for a
    // see-through or textured title.
    void AddTitleBackgroundSteps(TColourSteps& Steps, int State) const;
    // CloseButtonCover's shares by mask (-1: not measured yet), for the
    // numbers of masks and sections they were measured with.
    mutable std::vector<double> FCovers;
    mutable std::pair<std::size_t, std::size_t> FCoversFor{0, 0};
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
