#pragma once
// The grid's cell painter part: the layers of a cell that the grid's cell
// painting (DrawGridCell, DrawCellContent) draws through it: the fixed-cell
// look and its edges, the tree lines and node buttons, the background
// picture or gradient, and the cell's text (plain, wide, mini-HTML, rich
// text) with its sort glyph, and where a cell's text and graphic go
// (GridCellPainter.cpp). It keeps what the text layer measured for the
// graphic beside it, the draw-text flags of unwrapped text and the row
// check graphic, and reaches the grid through its public members and the
// grid's core host.

#include <memory>

#include "framework/Graphics.h"
#include "framework/Grids.h"
#include "grid/core/BaseGrid.h"
#include "grid/core/CellGraphic.h"
#include "grid/core/HtmlRender.h"

class TProStringGrid;
class IGridCoreHost;
class THTMLPictureCache;

class TGridCellPainter {
public:
    TGridCellPainter(TProStringGrid& AGrid, IGridCoreHost& AHost);
    ~TGridCellPainter();
    TGridCellPainter(const TGridCellPainter&) = delete;
    TGridCellPainter& operator=(const TGridCellPainter&) = delete;

    // The gradient look of a fixed cell (its hover and pressed looks, the
    // drop-down strip); R loses what the strip takes.
    void DrawFixedCellLook(TCanvas* ACanvas, int ACol, int ARow, TRect& R);
    void DrawLookEdges(TCanvas* ACanvas, int ACol, int ARow, TRect R);
    void DrawTreeLines(TCanvas* ACanvas, int ARow, TRect R);
    void DrawNode(TCanvas* ACanvas, TRect R, int ARow);
    void DrawCellBackground(TCanvas* ACanvas, int ACol, int ARow, TRect R);
    void DrawCellText(TCanvas* ACanvas, int ACol, int ARow, TGridDrawState AState, TRect R, TAlignment HAlign,
                      TVAlignment VAlign, bool WordWrap, TCellGraphic* G, int GW, int GH);
    // The renderer's settings for an HTML cell.
    THtmlDrawParams HtmlCellParams(bool Selected);

    // ---- Where a cell's parts go ----
    // The text rectangle of a cell beside its graphic (the margins taken off).
    TRect CellTextRect(TRect R, TAlignment HAlign, const TCellGraphic* G, int GW, int GH, int ACol, int ARow);
    // Graphic placement inside the cell (R already shrunk by one pixel).
    static TRect PlaceGraphic(TRect R, TCellHAlign HA, TCellVAlign VA, TAlignment TextAlign, int W, int H, int T);
    // Text at an angle (degrees) in the canvas's font, clipped to R less 2.
    static void DrawRotatedText(TCanvas* ACanvas, TRect R, int Angle, TVAlignment VAlign, TAlignment HAlign,
                                const String& Text);
    // A cell's own background colour, clNone when it has none or is fixed
    // (AState holds gdFixed).
    static TColor OwnBrushColor(const TCellProperties* Props, TGridDrawState AState);
    // The one check box graphic that column 0 shows in every row while
    // rows are selected by a check box (HotmailRowSelect); the grid sets its
    // state before each use and never frees it with a cell.
    TCellGraphic* RowCheckGraphic() const { return FRowCheckGraphic.get(); }

    // The measured text width (+2) of the cell being painted, for the
    // placement of its graphic; ForgetTextWidth starts a cell.
    int TextWidth() const { return FTextWidth; }
    void ForgetTextWidth() { FTextWidth = 0; }
    // The draw-text flags of unwrapped text: DT_SINGLELINE, or 0 for this
    // grid once it drew a cell with Multilinecells (each grid its own).
    UINT SingleLineFlag() const { return FSingleLineFlag; }

    // ---- What a running paint knows ----
    // Whether the grid had the focus when the running paint began: -1
    // outside a paint (ask the window system), else 0 or 1. The cell
    // painters ask for every cell, and each question is a round trip to the
    // window system; the focus does not move while cells are drawn.
    int PaintFocus() const { return FPaintFocus; }
    void SetPaintFocus(int Value) { FPaintFocus = Value; }
    // The cells whose painting failed: counted instead of reported, which
    // would repeat on every repaint.
    int PaintFailures() const { return FPaintFailures; }
    void CountPaintFailure() { ++FPaintFailures; }
    // The grid's own pictures of HTML images named by an address, made on
    // first use.
    THTMLPictureCache* PictureCache();

private:
    // The HTML text of a cell drawn into its text rectangle TR.
    void DrawHtmlCellText(TCanvas* ACanvas, int ACol, TGridDrawState AState, TRect TR, TVAlignment VAlign,
                          const String& Text, TCellGraphic* G, bool GlyphShown, bool SortRow, bool FilterSpace);
    // Rich text of a cell formatted onto the canvas by the hidden rich edit
    // (a second one beside the editor, never shown); false when it has no window.
    bool DrawRTFCell(int ACol, int ARow, TRect R, TCanvas* ACanvas);

    TProStringGrid& Grid;
    IGridCoreHost& Host;
    UINT FSingleLineFlag = 0x20;
    int FTextWidth = 0;
    int FPaintFocus = -1;
    int FPaintFailures = 0;
    // Shared only so that its type need not be complete here.
    std::shared_ptr<THTMLPictureCache> FPictureCache;
    std::unique_ptr<TCellGraphic> FRowCheckGraphic;
};
