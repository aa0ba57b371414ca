// Sorting: the sort settings, the grid's format hook and saved row order,
// and the grid's sorting members, which hand the sorts, the comparisons and
// the row swap to the sorter (GridSorter.cpp).

#include "grid/core/GridSorter.h"
#include "grid/core/HtmlStrip.h"
#include "grid/core/ProGrid.h"

// ---------------------------------------------------------------------------
// Sort settings

TSortSettings::TSortSettings(TProStringGrid* AGrid)
    : FGrid(AGrid), FUpGlyph(std::make_unique<TBitmap>()), FDownGlyph(std::make_unique<TBitmap>()),
      FIndexUpGlyph(std::make_unique<TBitmap>()), FIndexDownGlyph(std::make_unique<TBitmap>())
{
}

// The four glyph bitmaps are owned through unique_ptr and freed with the settings.
TSortSettings::~TSortSettings() = default;

void TSortSettings::Assign(const TPersistent* Source)
{
    // A source that is not a TSortSettings is ignored.
    const auto* S = dynamic_cast<const TSortSettings*>(Source);
    if (!S)
        return;
    AutoSortForGrouping = S->AutoSortForGrouping;
    AutoColumnMerge = S->AutoColumnMerge;
    Column = S->Column;
    // Show and the header colours go through their setters so the grid repaints. Row is copied
    // directly, which bypasses SetRow's check.
    SetShow(S->Show);
    IndexShow = S->IndexShow;
    IndexColor = S->IndexColor;
    Full = S->Full;
    SingleColumn = S->SingleColumn;
    IgnoreBlanks = S->IgnoreBlanks;
    BlankPos = S->BlankPos;
    AutoFormat = S->AutoFormat;
    Direction = S->Direction;
    // Glyphs are copied into this object's own bitmaps; the source's bitmaps are not shared.
    FUpGlyph->Assign(S->FUpGlyph.get());
    FDownGlyph->Assign(S->FDownGlyph.get());
    FIndexUpGlyph->Assign(S->FIndexUpGlyph.get());
    FIndexDownGlyph->Assign(S->FIndexDownGlyph.get());
    InitSortDirection = S->InitSortDirection;
    FixedCols = S->FixedCols;
    NormalCellsOnly = S->NormalCellsOnly;
    Row = S->Row;
    UndoSort = S->UndoSort;
    SetHeaderColor(S->HeaderColor);
    SetHeaderColorTo(S->HeaderColorTo);
    SetHeaderMirrorColor(S->HeaderMirrorColor);
    SetHeaderMirrorColorTo(S->HeaderMirrorColorTo);
}

// The grid repaints only when the value changes.
void TSortSettings::SetShow(bool Value)
{
    if (Show == Value)
        return;
    Show = Value;
    if (FGrid)
        FGrid->Invalidate();
}

void TSortSettings::SetRow(int Value)
{
    // The sort row must be one of the fixed rows, so FixedRows 2 allows 0 or 1. Without a grid
    // there is no check.
    if (FGrid && Value >= FGrid->FixedRows())
        throw Exception("Sort row should be smaller than number of fixed rows");
    Row = Value;
}

// This is shared by the header colour setters. Only the last fixed row is repainted, and nothing
// is repainted when there are no fixed rows.
void TSortSettings::SetHeaderColorField(TColor& Field, TColor Value)
{
    if (Field == Value)
        return;
    Field = Value;
    if (FGrid && FGrid->FixedRows() > 0)
        FGrid->RedrawRow(FGrid->FixedRows() - 1);
}

// ---------------------------------------------------------------------------
// The grid's sorting members

void TProStringGrid::DoGetFormat(int ACol, TSortStyle& AStyle, String& APrefix, String& ASuffix)
{
    // Without a handler, the style, prefix and suffix stay as the caller passed them.
    if (OnGetFormat)
        OnGetFormat(this, ACol, AStyle, APrefix, ASuffix);
}

// The cell's text goes through the HTML-to-plain-text conversion before it is returned.
String TProStringGrid::ReadCellPlainText(int ACol, int ARow) { return HtmlToPlainText(ReadCellText(ACol, ARow)); }

// The order is rebuilt as the identity mapping, so four rows give 0, 1, 2, 3.
void TProStringGrid::InitRowOrder()
{
    FRowOrder->Clear();
    for (int R = 0; R < RowCount(); ++R)
        FRowOrder->Add(R);
}

// The boolean handed to the sorter selects the indexed variant.
void TProStringGrid::SortRows() { FSorter->SortRows(false); }

void TProStringGrid::SortRowsIndexed() { FSorter->SortRows(true); }

void TProStringGrid::SortNodeGroups() { FSorter->SortNodeGroups(false); }

void TProStringGrid::SortNodeGroupsIndexed() { FSorter->SortNodeGroups(true); }

void TProStringGrid::RestoreRowOrder() { FSorter->RestoreRowOrder(); }

void TProStringGrid::SwapRows(int ARow1, int ARow2) { FSorter->SwapRows(ARow1, ARow2); }

int TProStringGrid::CompareCells(int ACol, int ARow1, bool Descending, int ARow2)
{
    return FSorter->CompareCells(ACol, ARow1, Descending, ARow2);
}

int TProStringGrid::CompareRows(int ACol, int ARow1, int ARow2) { return FSorter->CompareRows(ACol, ARow1, ARow2); }

int TProStringGrid::CompareRowsIndexed(int Depth, int ARow1, int ARow2)
{
    return FSorter->CompareRowsIndexed(Depth, ARow1, ARow2);
}
