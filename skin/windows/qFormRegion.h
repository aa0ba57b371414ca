#pragma once
// A skinned form's window region: the transparent corner pixels of the
// form's and the title's border masks become holes of the region, kept to
// the frame's outer corners. The region is found again when the frame
// changed (MarkChanged) and set on the window unless a party holds it still
// (SetSkipped: an MDI form while a child goes or its menu is tracked).

#include "skin/model/qConst.h"

class TqProviderSite;

class TqFormRegion {
public:
    explicit TqFormRegion(TqProviderSite& AProvider) : P(AProvider) {}

    // The region's holes of the last rebuild, in window coordinates.
    const TAOR& Rects() const { return FRects; }
    // The holes found again from the skin's masks and the form's size.
    void Prepare();
    // The holes kept to the frame's outer corners (::KeepHolesInCorners
    // with the title's rows, the bottom border's rows and the side borders
    // in the rows of the title buttons and the icon).
    void KeepHolesInCorners();
    // A region of the window's size at (X, Y) with the holes cut out; the
    // caller owns it.
    HRGN Create(int X, int Y) const;
    // Finds the holes again when they may have changed and the form has a
    // frame or a sizing edge; true when it did.
    bool RebuildIfChanged();
    // Sets the region on the window (a region it has already is not set
    // again); Redraw: the window repaints at once.
    void Apply(bool Redraw);
    // The holes are found again at the next rebuild.
    void MarkChanged() { FChanged = true; }
    // A region set by Apply is being taken by the window (its size change
    // and paints come while this holds); Applied ends that.
    bool Applying() const { return FApplying; }
    void Applied() { FApplying = false; }
    // The region is left as it is while set.
    bool Skipped() const { return FSkipped; }
    void SetSkipped(bool Value) { FSkipped = Value; }

private:
    TqProviderSite& P;
    TAOR FRects;
    // The form's size when Apply last set a region.
    TPoint FAppliedSize{-1, -1};
    bool FChanged = true;
    bool FApplying = false;
    bool FSkipped = false;
};
