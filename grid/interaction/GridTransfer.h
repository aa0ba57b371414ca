#pragma once
// The grid's transfer part: the grid text stream, which carries the
// counts, the column widths and each non-empty cell's save text as lines
// of text (a copy of cells between grids travels through it), and the cell
// stream, which carries a block of cells with their properties and
// graphics (GridStreams.cpp); the CSV import (GridCsvImport.cpp) and the
// workbook import (GridWorkbook.cpp); and the clipboard: copy, cut and paste of the selection
// or a block as text, rich text and the cell stream, with the origin of the
// last copy and the cells the last paste reached (GridClipboard.cpp). The
// grid's stream and clipboard members forward here.

#include "grid/core/GridInputLinks.h"

struct TCellStreamHeader;

class TGridTransfer : public IGridTransferLink {
public:
    TGridTransfer(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    void WriteGridTextStream(TStream* Stream) override;
    // The whole stream is read and checked first: a bad line raises with
    // the grid as it was.
    void ReadGridTextStream(TStream* Stream) override;
    void WriteCellBinaryStream(const TRect& Block, TStream* Stream) override;
    void ReadCellBinaryStream(TPoint Point, TStream* Stream) override;
    // The cell stream in Bytes from Pos on, read whole and checked before
    // anything of the grid changes: a failing stream leaves the grid as it
    // was. With GrowCols (GrowRows) the counts are first raised to hold the
    // block at Point (a clipboard paste). Answers the stream's header.
    TCellStreamHeader ReadCellStreamBytes(TPoint Point, const String& Bytes, std::size_t& Pos, bool GrowCols,
                                          bool GrowRows);

    // A delimited text file, its delimiter guessed from the first two
    // lines, one row a line from column 0 on (after the rows, with Append);
    // at most MaxRows lines when above 0. The file is checked whole against
    // the grid's limits before anything changes.
    void ReadCSVFile(const String& FileName, bool Append, int MaxRows) override;
    // The used range of a workbook's sheet (the active one when SheetName
    // is empty), through the spreadsheet program's automation server.
    void ReadWorkbook(const String& FileName, const String& SheetName) override;

    void CopySelectionToClipboard() override;
    void CutSelectionToClipboard() override;
    void PasteSelectionFromClipboard() override;
    int PasteFromClipboardAt(int ACol, int ARow) override;
    int PasteTextAt(int ACol, int ARow, const char* Text) override;
    void PasteCell(int ACol, int ARow, const String& Value) override;
    void CopyBlockToClipboard(const TRect& Block, bool DisjunctOnly) override;
    void CopyRichTextCellToClipboard(int ACol, int ARow) override;
    void CopyCellStreamToClipboard(const TRect& Block) override;
    void ExpandSelectionToMerged() override;
    bool AllowFormattedClipboard() override;

    // Where the last copy or cut came from, and whether it was a copy.
    TPoint CopyOrigin{-1, -1};
    bool LastClipboardActionWasCopy = false;
    // The cells the last paste reached (its fields, not a trailing line end).
    TRect LastPasteRect{0, 0, -1, -1};

private:
    TProStringGrid& G;
    IGridInputHost& Host;
};
