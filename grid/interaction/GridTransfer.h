#pragma once
// The grid's transfer part: the grid text stream, which carries the
// counts, the column widths and each non-empty cell's save text as lines
// of text (a copy of cells between grids travels through it). The grid's
// WriteGridTextStream and ReadGridTextStream forward here.

#include "grid/core/GridInputLinks.h"

class TGridTransfer : public IGridTransferLink {
public:
    explicit TGridTransfer(TProStringGrid& AGrid) : G(AGrid) {}

    void WriteGridTextStream(TStream* Stream) override;
    // The whole stream is read and checked first: a bad line raises with
    // the grid as it was.
    void ReadGridTextStream(TStream* Stream) override;

private:
    TProStringGrid& G;
};
