#pragma once
// Whether a loaded skin can draw a form's frame and a close button the user
// can find, and which set of title buttons a form draws. The close button
// is judged by how much of it shows over the title bar, whose background is
// sampled by painting it as the section painter does (TintRect,
// PaintGradient): so the check sits beside those painters, over the data
// model.

#include "skin/model/qSkinModel.h"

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
TitleButtonSet TitleButtonsFrom(const TqSkinModel& Skin, bool SmallButtons, int FormSection = -1);
// The mask of the close button such a form draws, -1 for none.
int CloseButtonMask(const TqSkinModel& Skin, int FormSection, bool SmallButtons);

// Whether the skin can draw a form's frame and its close button: a FORM
// section, a frame (BORDERSMASK along the chain of FORM, or of the
// title section FORMTITLE, which paints the title bar over the frame)
// and, for the big title buttons (Big) and the small ones (Small) as
// asked, a close button (CloseButtonMask) whose pictures are there, a
// rectangle of the master bitmap lying inside a master bitmap that is
// not empty, and the button's state frames at least MinButtonSide on
// each side and at most MaxButtonWidth x MaxButtonHeight (TqSkinModel's:
// what a title bar holds), its normal state showing enough of itself over
// the title (CloseButtonFits).
// Missing names the first part that is not, when false.
bool CanDrawFrame(const TqSkinModel& Skin, String& Missing, bool Big, bool Small);
// Whether the close button of mask Index can be drawn and hit: its
// pictures are there (IsDrawableMask) and its state frames fit the size
// rule (CloseButtonFits), measured as the title buttons measure them.
bool IsUsableCloseButton(const TqSkinModel& Skin, int Index);
// The size part of that rule for the close button's mask Button, and
// that its normal state shows (CloseButtonCover at least
// MinCloseButtonCover).
bool CloseButtonFits(const TqSkinModel& Skin, int Button, String& Missing);
// The share (0 to 1) of the pixels of the normal state frame of the
// drawable mask Button that the title bar of an active form shows, the
// button drawn as the title buttons draw it (GlyphDrawOf): not the
// transparent colour $FF00FF, drawn by the button's mask where it is
// drawn through one, and differing clearly from every colour the title
// bar's pictures and background draw beside it in the active state
// (TitleColourTolerance): a button drawn in the title's own colours, or
// one whose mask rows lie past its picture, cannot be seen. Measured
// once for each mask of the model (kept in its CloseButtonCovers).
// The rule judges the button as the focused form draws it, the form
// the user closes: an inactive form's buttons are drawn faded, and a
// better showing there cannot stand in for it.
double CloseButtonCover(const TqSkinModel& Skin, int Button);
// The same share over the title of a form of TitleState (0 inactive, 1
// active), the button's pixels taken as they stand, measured anew.
double CloseButtonCoverOver(const TqSkinModel& Skin, int Button, int TitleState);
constexpr double MinCloseButtonCover = 0.05;
// A button pixel differs clearly from a title colour when one of its
// colours differs from it by more than this. Closer pixels may still
// count as shown (the title's colours are compared in steps of 8), never
// ones within TitleColourTolerance - 7 of a title colour.
constexpr int TitleColourTolerance = 24;
