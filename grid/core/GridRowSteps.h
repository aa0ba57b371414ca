#pragma once
// The grid's row steps part (GridRowSteps.cpp): the steps that keep what
// hangs on rows in line while rows come, go, hide, show and move (copying,
// dropping and freeing a row's cells, splitting the merges such a change
// cuts, the row count change, the row flags and the current row after a
// removal, rows moving between the grid and its store of hidden rows), the
// notice after every change of the row structure, and the counts the grid
// keeps beside its own: the fixed rows and columns asked for and the largest
// counts the cell storage ever had. It owns those counts and the notice,
// and reaches the grid through its public members and, for the store of
// hidden rows and the grid's own steps, the core host. The grid's row
// operations run these steps; rows are display rows unless a member says
// real rows.

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/Types.h"
#include "grid/core/HiddenRowStore.h"

class TProStringGrid;
class IGridCoreHost;
class TIntList;

class TGridRowSteps {
public:
    TGridRowSteps(TProStringGrid& AGrid, IGridCoreHost& AHost);
    ~TGridRowSteps();
    TGridRowSteps(const TGridRowSteps&) = delete;
    TGridRowSteps& operator=(const TGridRowSteps&) = delete;

    // ---- A row's cells
    // Copies a whole row (texts, object references) over another.
    void CopyRowCells(int FromRow, int ToRow);
    // Clears a row's cells without freeing anything (their objects live on
    // elsewhere).
    void DropRowCells(int ARow);
    // Frees a row's cell objects (before the row is removed).
    void FreeRowObjects(int ARow);
    // Frees the cell objects kept for hidden rows and forgets the rows (the
    // grid is going).
    void FreeHiddenRowObjects();
    // The rows below Limit that hold cells, in order.
    std::vector<int> StoredRowsBelow(int Limit) const;
    // Writes the text of a cell of a real row: a shown row through its
    // display row, a hidden row into its stored data.
    void WriteRealCellText(int ACol, int ARow, const String& Value);

    // ---- Row changes
    // Real rows removed by deleting display rows ARow .. ARow + ACount - 1.
    std::vector<int> RealRowsOf(int ARow, int ACount) const;
    // Inserts ACount empty rows at ARow; with Renumber the hidden rows after
    // them and the row-select flags move down with the rows.
    void InsertRowsCore(int ARow, int ACount, bool MoveControls, bool Renumber);
    // Splits every merged range that crosses the border above row ARow (or
    // touches rows ARow .. ARow + ACount - 1 partly).
    void SplitMergesCrossingRows(int ARow, int ACount);
    // Splits the merges that moving the row (with Columns the real column)
    // From to To cuts apart.
    void SplitMergesCutByMove(bool Columns, int From, int To);
    // The row count change without moving the floating footer's row (the
    // row operations move every row themselves).
    void ChangeRowCount(int Value);
    // The row-select flags of removed rows go (by real row when the
    // selection persists, else by display row).
    void ShiftRowFlagsForRemoval(int ARow, int ACount, const std::vector<int>& RemovedReal);
    // After rows went: the current row and the top row as they were while
    // the row still exists, else the last normal row; with no normal row
    // left the selection is parked out of sight.
    void RestoreCurrentRowAfterRemoval(int OldRow, int OldTop);
    // Fires OnRowsChanged after a change of the row structure; the saved row
    // order goes first.
    void RowsChanged();
    // Fired after every change of the row structure (insert, remove, hide,
    // show, move); a saved row order must not outlive such a change.
    TNotifyEvent OnRowsChanged;
    // True while scratch rows of a sort are discarded: ClearRect then only
    // drops cell objects (they were moved elsewhere).
    bool DiscardingScratchRows = false;

    // ---- Rows moving between the grid and the store of hidden rows
    // The hidden rows below real row RealRow.
    int HiddenBelow(int RealRow) const;
    // The rows of display rows Display (real rows Real) as the store takes
    // them: their heights (none when all are the default) and modified
    // marks (none when the marks are off) are read into Heights and Marks.
    THiddenRowStore::TNewRows NewHiddenRows(const std::vector<int>& Real, const std::vector<int>& Display,
                                            std::vector<int>& Heights, std::vector<char>& Marks) const;
    // Whether showing the hidden rows First .. Last - 1 (store positions)
    // has modified marks to put back or move.
    bool ShownRowsTakeMarks(std::size_t First, std::size_t Last) const;
    // Puts the cells of Store's row Pos into the empty display row
    // DisplayRow with the row's height; when the row cannot take them, the
    // store keeps them. Written holds room for a mark per column.
    void PutRow(THiddenRowStore& Store, std::size_t Pos, int DisplayRow, std::vector<int>& Written);

    // ---- The counts kept beside the grid's own
    // The fixed rows and columns last set outside loading: the always-fixed
    // rules give them back when the counts grow again.
    int WantedFixedRows() const { return FWantedFixedRows; }
    int WantedFixedCols() const { return FWantedFixedCols; }
    void SetWantedFixedRows(int Value) { FWantedFixedRows = Value; }
    void SetWantedFixedCols(int Value) { FWantedFixedCols = Value; }
    // The largest counts the cell storage had: rows and columns beyond the
    // counts keep their cells, which the grid frees when it goes.
    int LargestRowCount() const { return FLargestRowCount; }
    int LargestColCount() const { return FLargestColCount; }
    // The counts reached Value.
    void NoteRowCount(int Value);
    void NoteColCount(int Value);
    // ACount rows were removed for good (their cells went with them).
    void RowsRemoved(int ACount);

private:
    TProStringGrid& G;
    IGridCoreHost& Host;
    int FWantedFixedRows = 0;
    int FWantedFixedCols = 0;
    int FLargestRowCount = 0;
    int FLargestColCount = 0;
};
