// Grouping: the grouping settings and the grid's grouping members, which
// hand grouping and ungrouping to the grouping part (GridGrouper.cpp).

#include "grid/core/GridGrouper.h"
#include "grid/core/ProGrid.h"

void TGrouping::Assign(const TPersistent* Source)
{
    const auto* S = dynamic_cast<const TGrouping*>(Source);
    if (!S)
        return;
    GroupCountFormat = S->GroupCountFormat;
    HeaderColor = S->HeaderColor;
    HeaderColorTo = S->HeaderColorTo;
    HeaderTextColor = S->HeaderTextColor;
    HeaderUnderline = S->HeaderUnderline;
    MergeHeader = S->MergeHeader;
    MergeSummary = S->MergeSummary;
    ShowGroupCount = S->ShowGroupCount;
    SummaryColor = S->SummaryColor;
    SummaryColorTo = S->SummaryColorTo;
    SummaryTextColor = S->SummaryTextColor;
    SummaryLine = S->SummaryLine;
}

// ---------------------------------------------------------------------------
// The grid's grouping members

void TProStringGrid::Group(int ACol) { FGrouper->Group(ACol); }

void TProStringGrid::UnGroup() { FGrouper->UnGroup(); }

void TProStringGrid::SubGroup(int ACol) { FGrouper->SubGroup(ACol); }

void TProStringGrid::UngroupLevel(int ACol) { FGrouper->UngroupLevel(ACol); }
