/*
 * Copies drag scrolling settings from another object of the same type. TDragScrollOptions owns its
 * delays and margins and copies into them instead of replacing them, so pointers already taken
 * from Delays() and Margins() keep pointing at the live values.
 */
#include "grid/core/DragScrollOptions.h"

void TDragScrollDelays::Assign(const TPersistent* Source)
{
    // A source of another type is ignored.
    if (auto* S = dynamic_cast<const TDragScrollDelays*>(Source)) {
        InitialDelay = S->InitialDelay;
        RepeatDelay = S->RepeatDelay;
    }
}

void TDragScrollMargins::Assign(const TPersistent* Source)
{
    if (auto* S = dynamic_cast<const TDragScrollMargins*>(Source)) {
        TopMargin = S->TopMargin;
        BottomMargin = S->BottomMargin;
        LeftMargin = S->LeftMargin;
        RightMargin = S->RightMargin;
    }
}

// Both parts are made here, so Delays() and Margins() return objects for the options' whole life.
TDragScrollOptions::TDragScrollOptions()
    : FDelays(std::make_unique<TDragScrollDelays>()), FMargins(std::make_unique<TDragScrollMargins>())
{
}

TDragScrollOptions::~TDragScrollOptions() = default;

void TDragScrollOptions::Assign(const TPersistent* Source)
{
    auto* S = dynamic_cast<const TDragScrollOptions*>(Source);
    if (!S)
        return;
    // Each part's own Assign copies its fields.
    FMargins->Assign(S->FMargins.get());
    FDelays->Assign(S->FDelays.get());
    Active = S->Active;
}
