#pragma once
// The grid's sizing part: stretching a column to the client width,
// auto-size of columns and rows, sizing while typing, zoom, the column
// proportions kept across size changes, sizing with the owner form, the
// sizing limits, the state of a sizing drag with its events and size hint,
// and the fixed-cell sizing. The grid's sizing members are one-line
// forwards to it (grid/core/ProGrid.h); the published sizing settings and
// events stay the grid's.

#include <vector>

#include "grid/core/GridInputLinks.h"

class THintWindow;

class TGridSizing : public IGridSizingLink {
public:
    TGridSizing(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    // A sizing drag of a column (row) border: the sized index and its size
    // when the press came, and whether the release ends a column (row) sizing.
    struct TDrag {
        int Col = -1;
        int Row = -1;
        int ColWidth0 = 0;
        int RowHeight0 = 0;
        bool ColumnNow = false;
        bool RowNow = false;
    };
    TDrag& Drag() { return FDrag; }

    // Fixed-cell sizing: a border of a fixed column (row) under the pointer
    // is armed; a press on it makes the sizing active until the release.
    struct TFixedSizing {
        bool Armed = false;
        bool Active = false;
        int Index = 0;
        int LinePos = 0;
    };
    TFixedSizing& FixedCol() { return FFixedCol; }
    TFixedSizing& FixedRow() { return FFixedRow; }
    bool FixedColSizingArmed() const { return FFixedCol.Armed; }
    bool FixedColSizingActive() const { return FFixedCol.Active; }
    bool FixedRowSizingArmed() const { return FFixedRow.Armed; }
    bool FixedRowSizingActive() const { return FFixedRow.Active; }
    // The pointer moved to (X, Y) over cell (ACol, ARow): the borders of the
    // fixed columns (rows) arm the fixed-cell sizing; an active one moves
    // its line with the pointer (ProGridHover.cpp).
    void FixedSizingMoved(int ACol, int ARow, int X, int Y);
    // The sizing events while a column (row) is sized, with the size the
    // drag gives at (X, Y).
    void SizingMoved(int X, int Y);

    // The hint beside the sized cell that shows the size a sizing drag
    // gives ("cw=" / "rh=" with the size): its window, null before the
    // first, and whether it shows now; shown for the pointer at (X, Y)
    // while a sizing runs, and hidden.
    THintWindow* SizingHintWindow() const { return FSizingHint; }
    bool SizingHintVisible() const { return FSizingHintVisible; }
    void ShowSizingHint(int X, int Y);
    void HideSizingHint();

    void SizeChanged(int OldColCount, int OldRowCount) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void CalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex, int& SizingPos,
                         int& SizingOfs, TGridState& State) override;
    void DoUpdateColumnSize(int ACol, int& AWidth) override;
    void DoAutoSizeColumn(int ACol, int& AWidth) override;
    TPoint MeasureCellText(int ACol, int ARow, bool Wrapped) override;
    void StretchColumn(int Index) override;
    void AutoSizeColumns(bool DoFixedCols, int AddWidth) override;
    void AutoSizeColumnEx(int ACol, bool OnlyGrow) override;
    void AutoSizeRowEx(int ARow, bool OnlyGrow) override;
    bool AutoSizeOnlyGrow() const override { return FAutoSizeOnlyGrow; }
    void SetRowHeightForLines(int ARow, int Lines, int Extra) override;
    int RowLineCount(int ARow) override;
    void InvalidateCellRange(const TGridRect& R) override;
    void Zoom(int Step) override;
    void ResizeWithForm(TCustomForm* Form) override;
    void SaveColumnProportions() override;
    void SetColumnSizeLimits(int AMin, int AMax) override
    {
        FMinColWidth = AMin;
        FMaxColWidth = AMax;
    }
    void SetRowSizeLimits(int AMin, int AMax) override
    {
        FMinRowHeight = AMin;
        FMaxRowHeight = AMax;
    }
    void SetAutoSize(bool Value) override;
    void SetIntegralHeight(bool Value) override;
    void SizeCurrentCellWhileTyping() override;
    void SizeRowForNewLine(const String& EditorText) override;
    int ColSizingIndex() const override { return FDrag.Col; }
    int RowSizingIndex() const override { return FDrag.Row; }
    // The size message's handling: proportions, stretching and the bars.
    void SizeMessage() override;
    void FormResize() override;
    void SetFormSize(int Width, int Height) override
    {
        FFormWidth = Width;
        FFormHeight = Height;
    }
    void SetLeastSizes(int MinColWidth, int MinRowHeight) override
    {
        FMinColWidth = MinColWidth;
        FMinRowHeight = MinRowHeight;
    }

private:
    int LimitColWidth(int W) const;
    int LimitRowHeight(int H) const;
    int StretchIndex() const;
    // After a width or height change: an open special editor follows the
    // current cell, the default editor never stays over a check box.
    void EditorsFollowCellSize();

    TProStringGrid& G;
    IGridInputHost& Host;
    TDrag FDrag;
    TFixedSizing FFixedCol;
    TFixedSizing FFixedRow;
    int FMinColWidth = 0;
    int FMaxColWidth = 0;
    int FMinRowHeight = 0;
    int FMaxRowHeight = 0;
    bool FAutoSizeOnlyGrow = false;
    bool FStretching = false;
    bool FStretchAllowed = false;
    bool FInSizeMessage = false;
    std::vector<int> FColumnProportions;
    int FProportionWidth = 0;
    bool FZooming = false;
    int FFormWidth = 0;
    int FFormHeight = 0;
    // A component owned by the grid, made on first use.
    THintWindow* FSizingHint = nullptr;
    bool FSizingHintVisible = false;
};
