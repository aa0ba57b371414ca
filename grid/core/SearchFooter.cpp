/*
 * Copies every published search-bar setting from another TSearchFooter in one pass and then fires
 * OnChange once at the end, instead of once per field as the setters would.
 */
#include "grid/core/SearchFooter.h"

TSearchFooter::TSearchFooter() : FFont(std::make_unique<TFont>()) {}

TSearchFooter::~TSearchFooter() = default;

void TSearchFooter::Assign(const TPersistent* Source)
{
    // Any other source is ignored, and OnChange does not fire.
    auto* S = dynamic_cast<const TSearchFooter*>(Source);
    if (!S)
        return;
    FColor = S->FColor;
    FColorTo = S->FColorTo;
    FFindNextCaption = S->FFindNextCaption;
    FFindPrevCaption = S->FFindPrevCaption;
    // The font's attributes are copied into this object's own font.
    FFont->Assign(S->FFont.get());
    FHighLightCaption = S->FHighLightCaption;
    FHintClose = S->FHintClose;
    FHintFindNext = S->FHintFindNext;
    FHintFindPrev = S->FHintFindPrev;
    FHintHighlight = S->FHintHighlight;
    FMatchCaseCaption = S->FMatchCaseCaption;
    FSearchActiveColumnOnly = S->FSearchActiveColumnOnly;
    FSearchColumn = S->FSearchColumn;
    FSearchMatchStart = S->FSearchMatchStart;
    FShowClose = S->FShowClose;
    FShowFindNext = S->FShowFindNext;
    FShowFindPrev = S->FShowFindPrev;
    FShowHighLight = S->FShowHighLight;
    FShowMatchCase = S->FShowMatchCase;
    FVisible = S->FVisible;
    Changed();
}
