#pragma once
// The grid's transfer part: the grid text stream, which carries the
// counts, the column widths and each non-empty cell's save text as lines
// of text (a copy of cells between grids travels through it;
// GridStreams.cpp), and the clipboard: copy, cut and paste of the selection
// or a block as text, rich text and the cell stream, with the origin of the
// last copy and the cells the last paste reached (GridClipboard.cpp). The
// grid's stream and clipboard members forward here.

#include "grid/core/GridInputLinks.h"

class TGridTransfer : public IGridTransferLink {
public:
    explicit TGridTransfer(TProStringGrid& AGrid) : G(AGrid) {}

    void WriteGridTextStream(TStream* Stream) override;
    // The whole stream is read and checked first: a bad line raises with
    // the grid as it was.
    void ReadGridTextStream(TStream* Stream) override;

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
};
