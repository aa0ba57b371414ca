// The grid's cell painter part: the fixed-cell look and its edges, tree
// lines and node buttons, the background picture or gradient, and a cell's
// text: plain, wide, mini-HTML (through the renderer) and rich text.
#include "grid/core/GridCellPainter.h"

#include <algorithm>

#include <richedit.h>

#include "framework/Codepage.h"
#include "framework/StrUtils.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridCoreHost.h"
#include "grid/core/GridDrawing.h"
#include "grid/core/GridSorter.h"
#include "grid/core/PictureContainer.h"
#include "grid/core/ProGrid.h"
#include "visuals/ProXPVS.h"

namespace {

// The margins of a cell's text inside the cell (as CellTextRect has them).
constexpr int CellMarginX = 2;
// Added to the left, right and top of a cell only; CellTextRect leaves the bottom edge where it
// is.
constexpr int CellMarginY = 2;

// Draws one pen stroke from (X1, Y1) to (X2, Y2) in the canvas's current pen.
void Line(TCanvas* C, int X1, int Y1, int X2, int Y2)
{
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

// Resolves system colours to RGB first, so a system colour such as clBtnFace reaches HalveColor as
// its actual RGB value.
TColor Darker(TColor Color) { return HalveColor(static_cast<TColor>(ColorToRGB(Color))); }

// Left justification maps to 0, which is DT_LEFT in the draw-text flags; the same holds for top
// alignment and DT_TOP in VertFlag.
UINT HorzFlag(TAlignment A) { return A == taRightJustify ? DT_RIGHT : A == taCenter ? DT_CENTER : 0; }
UINT VertFlag(TVAlignment A) { return A == vtaCenter ? DT_VCENTER : A == vtaBottom ? DT_BOTTOM : 0; }

// The first line of a text (CR or LF ends it).
String FirstLine(const String& S)
{
    // A CR or an LF ends the line. For "ab\r\ncd" this finds position 2 and returns "ab"; text
    // without either character comes back unchanged, and empty text stays empty.
    const auto P = S.find_first_of("\r\n");
    return P == String::npos ? S : S.substr(0, P);
}

int CountLines(const String& S, bool Multiline)
{
    if (!Multiline)
        return 1;
    // Only CR characters are counted: "a\r\nb\r\nc" gives 3 lines, while text whose lines end in
    // LF alone counts as 1.
    return 1 + static_cast<int>(std::count(S.begin(), S.end(), '\r'));
}

} // namespace

// The row check graphic is created once here and lives as long as the painter; RowCheckGraphic
// hands out this same object for every row.
TGridCellPainter::TGridCellPainter(TProStringGrid& AGrid, IGridCoreHost& AHost)
    : Grid(AGrid), Host(AHost), FRowCheckGraphic(std::make_unique<TCellGraphic>())
{
}

TGridCellPainter::~TGridCellPainter() = default;

// ---------------------------------------------------------------------------
// Placing a cell's text and graphic

TRect TGridCellPainter::CellTextRect(TRect R, TAlignment HAlign, const TCellGraphic* G, int GW, int GH, int ACol,
                                     int ARow)
{
    // These margins apply to every cell, whether or not it has a graphic.
    R.left += CellMarginX;
    R.right -= CellMarginX;
    R.top += CellMarginY;
    // A node graphic is drawn in the row's indent rather than beside the text, so it takes no
    // space from the text rectangle.
    if (G && G->CellType != ctNode) {
        if (G->CellHAlign == haBeforeText)
            R.left += GW;
        else if (G->CellHAlign == haAfterText)
            R.right -= GW;
        if (G->CellVAlign == vaAboveText)
            R.top += GH;
        else if (G->CellVAlign == vaUnderText)
            R.bottom -= GH;
    }
    (void)HAlign;
    // In a grid with nodes, column 0 of a row that is not itself a node row starts its text after
    // the row's indent.
    if (ACol == 0 && Grid.HasNodes() && !Grid.IsNodeRow(ARow))
        R.left += Grid.GetRowIndent(ARow);
    return R;
}

TRect TGridCellPainter::PlaceGraphic(TRect R, TCellHAlign HA, TCellVAlign VA, TAlignment TextAlign, int W, int H,
                                     int T)
{
    // T is the text width, so that haBeforeText and haAfterText can sit next to the text. Example
    // for haCenter: RW 100 and W 20 give P.left = R.left + 40, but a graphic at least as wide as
    // the cell goes to R.left + 1.
    const int RW = R.right - R.left, RH = R.bottom - R.top;
    TRect P = R;
    switch (HA) {
    case haLeft: P.left = R.left + 1; break;
    case haRight: P.left = R.right - 1 - W; break;
    case haCenter: P.left = W < RW ? R.left + (RW - W) / 2 : R.left + 1; break;
    case haBeforeText:
        if (TextAlign == taLeftJustify)
            P.left = R.left + 1;
        else if (TextAlign == taRightJustify)
            P.left = R.right - T - W;
        else
            P.left = std::max(R.left + 1, R.left + (RW - T - W) / 2);
        break;
    case haAfterText:
        if (TextAlign == taLeftJustify)
            P.left = R.left + T;
        else if (TextAlign == taRightJustify)
            P.left = R.right - W - 1;
        else
            P.left = R.left + T + (RW - T - W) / 2;
        break;
    case haFull: break;
    }
    // haFull and vaFull keep the whole cell edge on that axis; every other placement takes exactly
    // W (or H) pixels from the chosen start.
    if (HA != haFull)
        P.right = P.left + W;
    switch (VA) {
    case vaTop:
    case vaAboveText: P.top = R.top + 1; break;
    case vaBottom: P.top = R.bottom - 1 - H; break;
    // Same rule as haCenter: RH 20 and H 16 give R.top + 2, and a graphic taller than the cell
    // starts at R.top + 1.
    case vaCenter: P.top = H < RH ? R.top + (RH - H) / 2 : R.top + 1; break;
    case vaUnderText: P.top = R.bottom - H; break;
    case vaFull: break;
    }
    if (VA != vaFull)
        P.bottom = P.top + H;
    return P;
}

void TGridCellPainter::DrawRotatedText(TCanvas* ACanvas, TRect R, int Angle, TVAlignment VAlign, TAlignment HAlign,
                                       const String& Text)
{
    const TSize Size = ACanvas->TextExtent(Text);
    const TPoint P = TProStringGrid::LayoutRotatedText(R, Angle, VAlign, HAlign, Size);
    HDC DC = ACanvas->Handle();
    LOGFONTW LF{};
    GetObjectW(ACanvas->Font()->Handle(), sizeof LF, &LF);
    // LOGFONT measures escapement and orientation in tenths of a degree, so an Angle of 90 becomes
    // 900.
    LF.lfEscapement = Angle * 10;
    LF.lfOrientation = Angle * 10;
    HFONT Rotated = CreateFontIndirectW(&LF);
    // If the rotated font cannot be created, nothing is drawn at all.
    if (!Rotated)
        return;
    // SaveDC and RestoreDC bracket every selection and mode change. The rotated font is therefore
    // no longer selected when DeleteObject frees it.
    const int Saved = SaveDC(DC);
    SelectObject(DC, Rotated);
    SetTextAlign(DC, TA_LEFT | TA_TOP);
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, ColorToRGB(ACanvas->Font()->Color()));
    RECT Clip = R;
    InflateRect(&Clip, -2, -2);
    const WideString W = StrToWide(Text);
    // LayoutRotatedText computed the start point from the unrotated extent; ETO_CLIPPED keeps the
    // rotated run inside the cell less 2 pixels on each side.
    ExtTextOutW(DC, P.x, P.y, ETO_CLIPPED, &Clip, W.c_str(), static_cast<UINT>(W.size()), nullptr);
    RestoreDC(DC, Saved);
    DeleteObject(Rotated);
    // The canvas is refreshed because the text was drawn with direct calls to the device context
    // rather than through the canvas.
    ACanvas->Refresh();
}

// The one rule of a cell's own background, for the colour resolution and
// the cell-colour hook alike: a BrushColor that is set colours a cell of
// any type; a fixed cell keeps FixedColor (the colour event may still
// change it).
TColor TGridCellPainter::OwnBrushColor(const TCellProperties* Props, TGridDrawState AState)
{
    // A null property set and a fixed cell both give clNone. The caller then falls back to its own
    // colour rules.
    if (!Props || (AState & gdFixed))
        return clNone;
    return Props->BrushColor();
}

// ---------------------------------------------------------------------------
// Fixed cells and nodes

void TGridCellPainter::DrawFixedCellLook(TCanvas* ACanvas, int ACol, int ARow, TRect& R)
{
    // In the Vista look the rectangle moves one pixel up and left, and its bottom rises by one,
    // before any gradient is drawn.
    if (Grid.Look == glVista) {
        R.left -= 1;
        R.top -= 1;
        R.bottom -= 1;
    }
    const TFixedGradient FG = Grid.LookState().FixedGradient();
    const bool Moving = Grid.GridState() == gsColMoving;
    const TGridCoord Here{ACol, ARow};
    // A fixed cell is hot when the mouse hovers over it and no column is being moved. While a
    // column moves, the moving column's cells in the fixed rows are hot instead.
    const bool Hover = (Grid.IsHoverFixedCell(ACol, ARow) && Grid.MouseLink().HoverFixedCell() == Here && !Moving)
        || (Moving && Host.MoveIndex() == ACol && ARow < Grid.TStringGrid::FixedRows());
    // At design time a fixed cell never gets the hover or pressed look.
    if (!Hover || Grid.IsDesigning()) {
        const int LastFixedCol = Grid.TStringGrid::FixedCols() - 1;
        const int LastFixedRow = Grid.TStringGrid::FixedRows() - 1;
        // With ActiveCellShow, the header cells that point at the current cell (the last fixed
        // column on the current row, and the last fixed row on the current column) take the active
        // colours and nothing else.
        if (Grid.ActiveCellShow
            && ((ACol == LastFixedCol && ARow == Grid.Row()) || (ARow == LastFixedRow && ACol == Grid.Col()))) {
            DrawGradientBackground(ACanvas, R, Grid.ActiveCellColor, true, false, clNone, true, clNone, clNone,
                                   Grid.ActiveCellColorTo);
            return;
        }
        // Only the last fixed row of the sorted column gets the sort header colours. A fixed
        // sorted column qualifies only when the sort settings' FixedCols is true.
        const bool SortHeader = Grid.SortSettings()->Column != -1 && Grid.SortSettings()->HeaderColor != clNone
            && ARow == LastFixedRow && Grid.DisplayToRealCol(ACol) == Grid.SortSettings()->Column
            && (ACol >= Grid.TStringGrid::FixedCols() || Grid.SortSettings()->FixedCols);
        if (SortHeader) {
            DrawGradientBackground(ACanvas, R, Grid.SortSettings()->HeaderColor, true, true, clNone, true,
                                   Grid.SortSettings()->HeaderMirrorColorTo, Grid.SortSettings()->HeaderMirrorColor,
                                   Grid.SortSettings()->HeaderColorTo);
            return;
        }
        const bool Vista = Grid.Look == glVista;
        // The plain fixed gradient; only the Vista look adds a white border.
        DrawGradientBackground(ACanvas, R, FG.From, true, Vista, Vista ? clWhite : clNone, true, FG.MirrorTo,
                               FG.MirrorFrom, FG.To);
        return;
    }
    // The hover and pressed looks cover one more pixel to the right and bottom than the plain look
    // does.
    R.right += 1;
    R.bottom += 1;
    const bool Pressed = Grid.MouseLink().FixedCellPushed() || Moving;
    auto PressedLook = [&](TRect P) {
        DrawGradientBackground(ACanvas, P, FG.DownFrom, true, false, FG.DownBorder, true, FG.DownMirrorTo,
                               FG.DownMirrorFrom, FG.DownTo);
    };
    auto HoverLook = [&](TRect P) {
        DrawGradientBackground(ACanvas, P, FG.HoverFrom, true, false, FG.HoverBorder, true, FG.HoverMirrorTo,
                               FG.HoverMirrorFrom, FG.HoverTo);
    };
    // With a drop-down button in the fixed cells, the right 16 pixels are a separate strip.
    // Whichever part is pushed (the strip or the cell body) takes the pressed look and the other
    // part takes the hover look.
    if (Pressed && Grid.ControlLook()->FixedDropDownButton()) {
        TRect Strip = R;
        Strip.left = R.right - 16;
        TRect Body = R;
        Body.right = R.right - 16;
        if (Grid.MouseLink().FixedDropDownPushed()) {
            PressedLook(Strip);
            HoverLook(Body);
        } else {
            PressedLook(Body);
            HoverLook(Strip);
        }
        // The separator takes the border colour of the button's own look.
        ACanvas->Pen()->SetColor(Grid.MouseLink().FixedDropDownPushed() ? FG.DownBorder : FG.HoverBorder);
        Line(ACanvas, R.right - 16, R.top, R.right - 16, R.bottom);
        DrawSmallDownTriangle(ACanvas, R.right - 8, R.top + 8, clBlack);
        // The strip is taken off the caller's R, so text drawn later in R stays clear of the
        // button.
        R.right -= 16;
    } else if (Pressed) {
        PressedLook(R);
    } else {
        HoverLook(R);
    }
}

void TGridCellPainter::DrawLookEdges(TCanvas* ACanvas, int, int, TRect R)
{
    ACanvas->Pen()->SetWidth(1);
    switch (Grid.Look) {
    case glClassic: {
        RECT E = R;
        // BF_LEFT | BF_TOP draws the light inner edge and BF_RIGHT | BF_BOTTOM the raised outer
        // edge. The black lines then close the right and bottom sides.
        DrawEdge(ACanvas->Handle(), &E, BDR_RAISEDINNER, BF_LEFT | BF_TOP);
        DrawEdge(ACanvas->Handle(), &E, BDR_RAISED, BF_RIGHT | BF_BOTTOM);
        ACanvas->Refresh();
        ACanvas->Pen()->SetColor(clBlack);
        Line(ACanvas, R.right - 1, R.top, R.right - 1, R.bottom);
        Line(ACanvas, R.left, R.bottom - 1, R.right, R.bottom - 1);
        break;
    }
    case glQJX:
    case glXP:
    case glSoft:
        // The flat looks draw their edges one pixel outside the cell on every side except the
        // bottom, which is pulled back by one.
        InflateRect(&R, 1, 1);
        R.bottom -= 1;
        // A dark bottom line under white top and left highlights; these are drawn only when fixed
        // horizontal lines are on.
        if (Grid.HasOption(goFixedHorzLine)) {
            ACanvas->Pen()->SetColor(Darker(Grid.FixedColor()));
            Line(ACanvas, R.left, R.bottom - 1, R.right - 1, R.bottom - 1);
            ACanvas->Pen()->SetColor(clWhite);
            Line(ACanvas, R.right, R.top + 1, R.left + 1, R.top + 1);
            Line(ACanvas, R.left + 1, R.top + 1, R.left + 1, R.bottom - 1);
        }
        // Only the soft look adds a dark and white pair at the right edge, and only when fixed
        // vertical lines are on.
        if (Grid.Look == glSoft && Grid.HasOption(goFixedVertLine)) {
            ACanvas->Pen()->SetColor(Darker(Grid.FixedColor()));
            Line(ACanvas, R.right - 2, R.top, R.right - 2, R.bottom - 1);
            ACanvas->Pen()->SetColor(clWhite);
            Line(ACanvas, R.right - 1, R.top, R.right - 1, R.bottom - 1);
        }
        break;
    default:
        break;
    }
}

void TGridCellPainter::DrawTreeLines(TCanvas* ACanvas, int ARow, TRect R)
{
    const int Indent = Grid.GetRowIndent(ARow);
    const int NI = Grid.CellNode()->NodeIndent();
    // The x position of this row's vertical tree line. An Indent of 30 and a NodeIndent of 20 give
    // 30 + 10 - 20 + 2 = 22.
    const int X = Indent + NI / 2 - NI + 2;
    const int Mid = (R.top + R.bottom) / 2;
    const int Level = Grid.HasCellProperties(0, ARow) ? Grid.CellProperties(0, ARow)->NodeLevel : 0;
    ACanvas->Pen()->SetColor(Grid.CellNode()->TreeColor());
    ACanvas->Pen()->SetWidth(1);
    // Only rows below the top level get a horizontal connector at mid-height. ShowTreeFull carries
    // it across the cell; otherwise it stops 4 pixels past the indent.
    if (Level > 0)
        Line(ACanvas, X, Mid, Grid.CellNode()->ShowTreeFull() ? Indent + R.right : Indent + 4, Mid);
    const int Next = ARow + 1;
    // Rows that are fixed footers at the bottom never count as the next row of the tree.
    const bool NextExists = Next < Grid.RowCount() - Grid.FixedFooters();
    const int NextLevel = NextExists && Grid.HasCellProperties(0, Next) ? Grid.CellProperties(0, Next)->NodeLevel : 0;
    if (!Grid.IsNodeRow(ARow)) {
        // The line reaches 4 pixels past the bottom into the next row when that row is at the same
        // level or deeper. Otherwise it stops at mid-height and forms the end of the branch.
        const bool Continues = NextExists && Grid.HasCellProperties(0, Next) && NextLevel >= Level;
        Line(ACanvas, X, R.top, X, Continues ? R.bottom + 4 : Mid);
    }
    if (Grid.HasCellProperties(0, ARow)) {
        // One vertical line for each ancestor level, each NodeIndent further left. These lines run
        // through the row when the next row is nested and end at mid-height otherwise.
        for (int i = 1; i <= Level; ++i) {
            const int Xi = X - i * NI;
            if (NextExists && NextLevel > 0)
                Line(ACanvas, Xi, R.top, Xi, R.bottom + 4);
            else
                Line(ACanvas, Xi, R.top, Xi, Mid);
            if (i < Level)
                Line(ACanvas, Xi, Mid, Xi + NI, Mid);
        }
    }
    // The pen is reset to solid and the canvas left in that state for the next painter.
    ACanvas->Pen()->SetStyle(TPenStyle::psSolid);
}

void TGridCellPainter::DrawNode(TCanvas* ACanvas, TRect R, int ARow)
{
    const int NI = Grid.CellNode()->NodeIndent();
    const int Indent = Grid.GetRowIndent(ARow);
    const int X0 = Indent - NI;
    const int H = R.bottom - R.top;
    const bool Contracted = Grid.IsNodeContracted(ARow);
    if (Grid.CellNode()->ShowTree() && ARow >= Grid.TStringGrid::FixedRows()) {
        ACanvas->Pen()->SetColor(Grid.CellNode()->TreeColor());
        const int X = X0 + NI / 2 + 2;
        // The line down from the node button is drawn when the next row is indented and either
        // this node is expanded or the next row is at least as deep.
        if (ARow + 1 < Grid.RowCount() && Grid.GetRowIndent(ARow + 1) > 0
            && (!Contracted || Grid.GetRowIndent(ARow + 1) >= Indent)) {
            ACanvas->MoveTo(X, R.top + 6);
            ACanvas->LineTo(X, R.bottom);
        }
        // The short line above the button (6 pixels) links to an indented non-fixed row above that
        // is at least as deep.
        if (ARow - 1 >= Grid.TStringGrid::FixedRows() && Grid.GetRowIndent(ARow - 1) >= Indent && Indent > 0) {
            ACanvas->MoveTo(X, R.top);
            ACanvas->LineTo(X, R.top + 6);
        }
    }
    // The button's left edge, half an indent left of the row's indent, less 4 pixels.
    const int BoxX = R.left + Indent - NI / 2 - 4;
    TColor Back = ACanvas->Brush()->Color();
    // With no brush colour set, the glyph background is FixedColor when the grid has fixed columns
    // and the grid's Color otherwise.
    if (Back == clNone)
        Back = Grid.TStringGrid::FixedCols() > 0 ? Grid.FixedColor() : Grid.Color();
    switch (Grid.CellNode()->NodeType()) {
    case cnLeaf:
        // Leaf and XP nodes are resource glyphs (16 by 16 and 9 by 9 pixels) centred vertically.
        // No button is drawn after them.
        DrawResourceGlyph(ACanvas, Back, TRect{BoxX, R.top + (H - 12) / 2, BoxX + 16, R.top + (H - 12) / 2 + 16},
                          Contracted ? "PSGLEAFCLOSE" : "PSGLEAFOPEN");
        return;
    case cnXP:
        DrawResourceGlyph(ACanvas, Back, TRect{BoxX + 4, R.top + (H - 10) / 2, BoxX + 13, R.top + (H - 10) / 2 + 9},
                          Contracted ? "XPNODEC" : "XPNODEO");
        return;
    case cnGlyph:
        // Glyph nodes need both glyphs. If either is empty, the node falls through to the plus and
        // minus button below.
        if (!Grid.CellNode()->ExpandGlyph()->Empty() && !Grid.CellNode()->ContractGlyph()->Empty()) {
            TBitmap* B = Contracted ? Grid.CellNode()->ContractGlyph() : Grid.CellNode()->ExpandGlyph();
            const int Y = R.top + (H - B->Height()) / 2;
            DrawGlyphOnColor(ACanvas, B, Back, TRect{BoxX, Y, BoxX + B->Width(), Y + B->Height()});
            return;
        }
        break;
    case cn3D: {
        // The 3D type first paints a raised panel from the button to the cell's right edge; the
        // button is then drawn on top of it.
        FillRectColor(ACanvas, TRect{BoxX, R.top, R.right, R.bottom}, Grid.CellNode()->Color);
        ACanvas->Pen()->SetColor(clWhite);
        ACanvas->MoveTo(BoxX, R.bottom - 1);
        ACanvas->LineTo(BoxX, R.top);
        ACanvas->LineTo(R.right - 1, R.top);
        ACanvas->Pen()->SetColor(clGray);
        ACanvas->LineTo(R.right - 1, R.bottom - 1);
        ACanvas->LineTo(BoxX, R.bottom - 1);
        break;
    }
    default:
        break;
    }
    // The 8 by 8 button, 4 pixels right of BoxX and centred in the row height.
    const int BX = BoxX + 4, BY = R.top + (H - 8) / 2;
    if (Grid.CellNode()->NodeType() == cnFlat) {
        ACanvas->Brush()->SetColor(Grid.CellNode()->Color);
        ACanvas->Pen()->SetColor(Grid.CellNode()->NodeColor);
        // The flat button is a 10 by 10 frame with a minus sign; a contracted node also gets the
        // vertical bar, making a plus.
        ACanvas->Rectangle(BX - 1, BY - 1, BX + 9, BY + 9);
        ACanvas->MoveTo(BX + 1, BY + 3);
        ACanvas->LineTo(BX + 7, BY + 3);
        if (Contracted) {
            ACanvas->MoveTo(BX + 3, BY + 1);
            ACanvas->LineTo(BX + 3, BY + 7);
        }
    } else {
        FillRectColor(ACanvas, TRect{BX, BY, BX + 8, BY + 8}, Grid.CellNode()->Color);
        RECT E{BX, BY, BX + 8, BY + 8};
        // The other types use an 8 by 8 soft edge: raised while contracted and sunken while
        // expanded.
        DrawEdge(ACanvas->Handle(), &E, Contracted ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_SOFT);
        ACanvas->Refresh();
    }
    // The brush is left on the background colour chosen above, whatever the branch changed.
    ACanvas->Brush()->SetColor(Back);
}

// ---------------------------------------------------------------------------
// Background and text

void TGridCellPainter::DrawCellBackground(TCanvas* ACanvas, int ACol, int ARow, TRect R)
{
    TBitmap* Bmp = Grid.BackGround()->Bitmap();
    const bool Fixed = ACol < Grid.TStringGrid::FixedCols() || ARow < Grid.TStringGrid::FixedRows();
    const TBackGroundCells Cells = Grid.BackGround()->Cells();
    // bcNormal paints only non-fixed cells and bcFixed only fixed cells; any other setting paints
    // both.
    if ((Cells == bcNormal && Fixed) || (Cells == bcFixed && !Fixed))
        return;
    const TBackGroundDisplay D = Grid.BackGround()->Display();
    if (D == bdGradientHorz || D == bdGradientVert) {
        // This cell's share of one gradient over the whole client area (the
        // grid's client rectangle, asked as of any control).
        const TRect Client = static_cast<const TControl&>(Grid).ClientRect();
        const bool Horz = D == bdGradientHorz;
        // Each cell takes its own slice of one gradient that spans the whole client area. A cell
        // from x 100 to 200 in a 400-pixel-wide client gets the blends at 100 and 200 of 400, so
        // neighbouring cells join without a seam.
        const int Span = Horz ? Client.right : Client.bottom;
        const int A = Horz ? R.left : R.top;
        const int B = Horz ? R.right : R.bottom;
        const TColor From = BlendColorAt(Grid.BackGround()->Color(), Grid.BackGround()->ColorTo(), 0, A, Span);
        const TColor To = BlendColorAt(Grid.BackGround()->Color(), Grid.BackGround()->ColorTo(), 0, B, Span);
        // About one gradient step for every 2 pixels, and at least one step for a cell that is
        // narrow or empty.
        DrawGradientRect(ACanvas, From, To, Horz, R, std::max(1, (B - A) / 2));
        return;
    }
    // Without a picture, nothing is drawn for the picture displays.
    if (Bmp->Empty())
        return;
    const int BW = Bmp->Width(), BH = Bmp->Height();
    // The picture, or each tile, is drawn whole and clipped to the cell:
    // in a mirrored grid every one then shows the right way round at its
    // mirrored place, the cells' parts fitting together.
    HRGN Clip = CreateRectRgn(R.left, R.top, R.right, R.bottom);
    HDC DC = ACanvas->Handle();
    const int Saved = SaveDC(DC);
    // The cell region is combined with the clip already in force. The RestoreDC below undoes the
    // combination, and the region object is freed only after that.
    ExtSelectClipRgn(DC, Clip, RGN_AND);
    if (D == bdFixed) {
        // bdFixed draws the whole picture once, at the background's Left and Top.
        const int X = Grid.BackGround()->Left(), Y = Grid.BackGround()->Top();
        const TDCUnmirroredSpan Upright(ACanvas, true, X, BW);
        ACanvas->CopyRect(TRect{X, Y, X + BW, Y + BH}, Bmp->Canvas(), TRect{0, 0, BW, BH});
    } else {
        // Tiled: the tiling starts at the first (normal) column and row.
        const int FirstCol = Cells == bcNormal ? Grid.TStringGrid::FixedCols() : 0;
        const int FirstRow = Cells == bcNormal ? Grid.TStringGrid::FixedRows() : 0;
        const int Lw = Grid.GridLineWidth();
        // The tile offset equals the distance from the first tiled column to this cell, modulo the
        // picture width. Columns 1 and 2 at 64 pixels each with 1-pixel grid lines, for ACol 3 and
        // a 50-pixel picture, give (128 + 2) % 50 = 30, so tiling starts 30 pixels left of the
        // cell.
        const int Ox = (ACol > FirstCol ? Grid.SumColWidths(FirstCol, ACol - 1) + (ACol - FirstCol) * Lw : 0) % BW;
        const int Oy = (ARow > FirstRow ? Grid.SumRowHeights(FirstRow, ARow - 1) + (ARow - FirstRow) * Lw : 0) % BH;
        for (int Y = R.top - Oy; Y < R.bottom; Y += BH)
            for (int X = R.left - Ox; X < R.right; X += BW) {
                const TDCUnmirroredSpan Upright(ACanvas, true, X, BW);
                ACanvas->CopyRect(TRect{X, Y, X + BW, Y + BH}, Bmp->Canvas(), TRect{0, 0, BW, BH});
            }
    }
    RestoreDC(DC, Saved);
    DeleteObject(Clip);
    ACanvas->Refresh();
}

void TGridCellPainter::DrawCellText(TCanvas* ACanvas, int ACol, int ARow, TGridDrawState AState, TRect R,
                                  TAlignment HAlign, TVAlignment VAlign, bool WordWrap, TCellGraphic* G, int GW,
                                  int GH)
{
    const int C = Grid.DisplayToRealCol(ACol);
    String Text;
    // The text is read by the real column; ACol stays the display column for placement, the
    // selection and the sort glyph.
    Grid.GetFloatFormattedText(C, ARow, Text);
    Integer Kind = GetCellTextKind(Text, Grid.EnableHTML);
    // A formula is replaced by its computed value, and the kind is determined again from that
    // value.
    if (Kind == ctkFormula) {
        Grid.CalcCellValue(C, ARow, Text);
        Kind = GetCellTextKind(Text, Grid.EnableHTML);
    }
    if (Grid.IsPasswordCell(C, ARow))
        Text.assign(Text.size(), '*');
    // Once any cell is drawn with Multilinecells, this painter's unwrapped text loses
    // DT_SINGLELINE for good.
    if (Grid.Multilinecells)
        FSingleLineFlag = 0;

    TRect TR = CellTextRect(R, HAlign, G, GW, GH, ACol, ARow);
    // A header row shows the sort glyph for the primary sort column or any column in the sort
    // index list. Columns other than the primary one show it only when IndexShow is on.
    const bool SortRow = ARow == Grid.SortSettings()->Row && Grid.SortSettings()->Show
        && (Grid.SortSettings()->Column == C || Grid.Sorter().SortIndexes()->FindSortColumn(C) >= 0);
    const bool GlyphShown = SortRow && (Grid.SortSettings()->Column == C || Grid.SortSettings()->IndexShow);
    // Row 0 of a column with a fixed drop-down keeps room at the right for the filter button.
    const bool FilterSpace = ARow == 0 && Grid.HasFixedDropDown(C, ARow);

    if (Kind == ctkWide) {
        const WideString W = UnpackWideText(Text);
        if (SortRow)
            TR.right -= 10;
        UINT Flags = VertFlag(VAlign) | HorzFlag(HAlign) | DT_END_ELLIPSIS | DT_NOPREFIX
            | ((WordWrap || Grid.Multilinecells) ? DT_WORDBREAK : DT_SINGLELINE);
        ACanvas->DrawTextRect(W, TR, Flags);
        if (GlyphShown) {
            const int Y = VAlign == vtaTop ? TR.top + 8 : VAlign == vtaBottom ? TR.bottom - 8
                                                                               : TR.top + (TR.bottom - TR.top) / 2;
            Grid.DrawSortGlyph(ACanvas, ACol, TR.right + 3, Y);
        }
        return;
    }
    if (Kind == ctkHtml) {
        DrawHtmlCellText(ACanvas, ACol, AState, TR, VAlign, Text, G, GlyphShown, SortRow, FilterSpace);
        return;
    }
    if (Kind == ctkRtf) {
        // Rich text drawn by the rich edit is finished here. When the grid has no window, its
        // plain text is drawn instead, by the plain-text path below.
        if (DrawRTFCell(ACol, ARow, R, ACanvas))
            return;
        Text = RtfPlainText(Text);
    }

    // Plain text.
    if (SortRow) {
        // The 14 pixels for the sort glyph come off the right edge of left-aligned text and off
        // the left edge of any other text.
        if (HAlign == taLeftJustify)
            TR.right -= 14;
        else
            TR.left += 14;
    }
    if (FilterSpace)
        TR.right -= 16;
    const bool Link = Grid.URLShow && IsUrl(Text);
    TFontStyles KeepStyle = ACanvas->Font()->Style();
    if (Link) {
        // Unless URLFull is set, the scheme is removed from the displayed link text. A selected
        // link takes the selection text colour instead of the URL colour.
        if (!Grid.URLFull)
            StripUrlScheme(Text);
        ACanvas->Font()->SetStyle(KeepStyle + TFontStyles{TFontStyle::fsUnderline});
        ACanvas->Font()->SetColor((AState & gdSelected) ? Grid.SelectionTextColor : Grid.URLColor);
    }
    UINT Flags = DT_EDITCONTROL;
    const int Lines = CountLines(Text, Grid.Multilinecells);
    // Unwrapped text of one line draws only its first line, with the painter's single-line flag;
    // EnhTextSize cuts it with an ellipsis. Wrapped text in a grid without Multilinecells also
    // gets the ellipsis under EnhTextSize.
    if (Lines <= 1 && !WordWrap) {
        Text = FirstLine(Text);
        Flags = FSingleLineFlag;
        if (Grid.EnhTextSize)
            Flags |= DT_END_ELLIPSIS;
    } else if (WordWrap && !Grid.Multilinecells && Grid.EnhTextSize) {
        Flags |= DT_END_ELLIPSIS;
    }
    // Without WordWrap the single-line flag is added again. Reading order follows the grid's bidi
    // mode.
    Flags |= DT_NOPREFIX | DT_EXPANDTABS | (WordWrap ? (DT_WORDBREAK | DT_EDITCONTROL) : FSingleLineFlag)
        | HorzFlag(HAlign) | VertFlag(VAlign) | Grid.DrawTextBiDiModeFlagsReadingOnly();
    ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // The text is measured only when a graphic or the sort glyph is placed by it.
    int TextW = 0;
    if ((G || GlyphShown) && !Text.empty()) {
        TRect Measure = TR;
        // DT_CALCRECT only measures the text into Measure; it does not draw, and TR keeps its size
        // for the real draw.
        ACanvas->DrawTextRect(Text, Measure, Flags | DT_CALCRECT);
        TextW = Measure.right - Measure.left;
    }
    if (G)
        FTextWidth = Text.empty() ? 0 : TextW + 2;
    ACanvas->DrawTextRect(Text, TR, Flags);

    // An empty-type graphic that carries an error range underlines that part of the text.
    if (G && G->CellType == ctEmpty && G->CellErrLen > 0)
        DrawTextRangeSquiggle(&Grid, ACanvas, Text, G->CellErrLen, G->CellErrFrom, 0, TR);

    if (GlyphShown) {
        // The text width is capped at the rectangle less 16. A 100-pixel rectangle with 120 pixels
        // of text gives L = 84, so the glyph stays inside the cell.
        const int L = std::max(0, std::min<int>(TR.right - TR.left - 16, TextW));
        const bool GraphicLeft = G && G->CellHAlign == haBeforeText;
        int X;
        if (HAlign == taLeftJustify)
            X = TR.left + L + (GraphicLeft ? GW : 0) + 10;
        else if (HAlign == taRightJustify)
            X = TR.right - L - 10;
        else
            X = TR.left + 8;
        const int Y = VAlign == vtaTop ? TR.top + 8 : VAlign == vtaBottom ? TR.bottom - 8
                                                                           : (TR.top + TR.bottom) / 2;
        Grid.DrawSortGlyph(ACanvas, ACol, X, Y);
    }
    // Only the style is put back; the link colour set above stays on the canvas.
    if (Link)
        ACanvas->Font()->SetStyle(KeepStyle);
}

THtmlDrawParams TGridCellPainter::HtmlCellParams(bool Selected)
{
    THtmlDrawParams P;
    P.ImageList = Grid.GridImages;
    P.PictureContainer = Grid.PictureContainer;
    // The cache is created on the first HTML cell and then shared by every HTML cell this painter
    // draws.
    P.PictureCache = PictureCache();
    P.Window = Grid.HandleAllocated() ? Grid.Handle() : nullptr;
    P.ShadowOffset = 1;
    P.ShadowColor = clGray;
    P.AnchorColor = Selected ? Grid.SelectionTextColor : Grid.URLColor;
    // The grid holds the mouse captured while a button is down on it.
    P.MouseDown = Grid.HandleAllocated() && GetCapture() == Grid.Handle();
    // Without the enhanced text size the renderer wraps instead of cutting
    // lines with an ellipsis.
    P.WordWrap = !Grid.EnhTextSize;
    P.BlinkOn = Grid.FocusLink().BlinkPhase();
    return P;
}

void TGridCellPainter::DrawHtmlCellText(TCanvas* ACanvas, int ACol, TGridDrawState AState, TRect TR, TVAlignment VAlign,
                                      const String& Text, TCellGraphic* G, bool GlyphShown, bool SortRow,
                                      bool FilterSpace)
{
    if (SortRow)
        TR.right -= 10;
    if (FilterSpace)
        TR.right -= 18;
    TR.left -= 1;
    const THtmlDrawParams P = HtmlCellParams((AState & gdSelected) != 0);
    THtmlDrawResult Out;
    DrawHtmlText(ACanvas, Text, TR, P, Out);
    // The renderer reports the width of the text it drew, and the graphic is placed by that width
    // plus 2.
    if (G)
        FTextWidth = Out.TextWidth + 2;
    if (GlyphShown) {
        const int Y = VAlign == vtaTop ? TR.top + 8 : VAlign == vtaBottom ? TR.bottom - 8
                                                                           : TR.top + (TR.bottom - TR.top) / 2;
        Grid.DrawSortGlyph(ACanvas, ACol, TR.right + 2, Y);
    }
}

bool TGridCellPainter::DrawRTFCell(int ACol, int ARow, TRect R, TCanvas* ACanvas)
{
    // Rich text needs the grid's window; false sends the caller to the plain-text fallback.
    if (!Grid.HandleAllocated())
        return false;
    const int C = Grid.DisplayToRealCol(ACol);
    const bool Current = ACol == Grid.Col() && ARow == Grid.Row();
    const bool InSelection = Grid.IsCellSelected(ACol, ARow);
    const bool FocusedCell = Current && Grid.Focused();
    // The cell is filled with the current brush unless it is a selected cell that is not the
    // focused current cell in a grid without a selection colour.
    if (!(InSelection && !FocusedCell && Grid.SelectionColor == clNone))
        ACanvas->FillRect(R);

    // The hidden rich edit is loaded with this cell's text before each draw.
    TWinControl* E = Grid.EditingLink().RichFormatterWith(Grid.ReadCellText(C, ARow));
    const HWND Edit = E->Handle();

    const HDC DC = ACanvas->Handle();
    const int MapMode = GetMapMode(DC);
    // Selected rich text is recoloured as a whole with the selection text colour. The current cell
    // is recoloured only with goDrawFocusSelected, and never when SelectionRTFKeep is set or the
    // device is not in MM_TEXT mode.
    if (InSelection && (!Current || Grid.HasOption(goDrawFocusSelected)) && !Grid.SelectionRTFKeep && MapMode == MM_TEXT
        && Grid.SelectionTextColor != clNone) {
        CHARFORMAT2W Format{};
        Format.cbSize = sizeof(Format);
        Format.dwMask = CFM_COLOR;
        Format.crTextColor = static_cast<COLORREF>(ColorToRGB(Grid.SelectionTextColor));
        SendMessageW(Edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&Format));
    }

    const int PpiX = GetDeviceCaps(DC, LOGPIXELSX);
    const int PpiY = GetDeviceCaps(DC, LOGPIXELSY);
    // The 2-pixel cell margins are scaled to the device: 2 at 96 dpi, and 3 at 144 dpi.
    const int MX = CellMarginX * PpiX / 96;
    const int MY = CellMarginY * PpiY / 96;
    // EM_FORMATRANGE takes its rectangles in twips, 1440 to the inch: 10 pixels at 96 dpi are 150
    // twips.
    auto TwipsX = [&](int V) { return MulDiv(V, 1440, PpiX); };
    auto TwipsY = [&](int V) { return MulDiv(V, 1440, PpiY); };
    ACanvas->Refresh();
    const int Saved = SaveDC(DC);
    SetMapMode(DC, MM_TEXT);
    FORMATRANGE Range{};
    Range.hdc = DC;
    Range.hdcTarget = DC;
    Range.rc = RECT{TwipsX(R.left + MX), TwipsY(R.top + MY), TwipsX(R.right - MX), TwipsY(R.bottom - MY)};
    Range.rcPage = Range.rc;
    Range.chrg.cpMin = 0;
    // A cpMax of -1 formats the whole text, and a wParam of TRUE renders it rather than only
    // measuring it.
    Range.chrg.cpMax = -1;
    const LRESULT Fitted = SendMessageW(Edit, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&Range));
    if (Fitted == 0 && GetWindowTextLengthW(Edit) > 0) {
        // A rich edit that lays nothing out for a device (Wine's) paints its
        // own client area instead: sized to the cell, on the cell's colour,
        // with the same margins, printed at the cell's place.
        E->SetBounds(0, 0, R.right - R.left, R.bottom - R.top);
        RECT Format{MX, MY, R.right - R.left - MX, R.bottom - R.top - MY};
        SendMessageW(Edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&Format));
        SendMessageW(Edit, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(ACanvas->Brush()->Color())));
        POINT Origin;
        // The viewport origin moves to the cell, so the rich edit's client area prints at the
        // cell's place, and is moved back after printing. RestoreDC removes the extra clip.
        SetViewportOrgEx(DC, R.left, R.top, &Origin);
        IntersectClipRect(DC, 0, 0, R.right - R.left, R.bottom - R.top);
        SendMessageW(Edit, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(DC), PRF_CLIENT | PRF_ERASEBKGND);
        SetViewportOrgEx(DC, Origin.x, Origin.y, nullptr);
    }
    // A zero lParam with FALSE releases the format information the rich edit cached for the
    // device.
    SendMessageW(Edit, EM_FORMATRANGE, FALSE, 0);
    RestoreDC(DC, Saved);
    ACanvas->Refresh();
    // The canvas font colour is left black after the rich edit drew.
    ACanvas->Font()->SetColor(clBlack);
    return true;
}

THTMLPictureCache* TGridCellPainter::PictureCache()
{
    // The cache is created on first use. The pointer returned stays valid for as long as the
    // painter lives.
    if (!FPictureCache)
        FPictureCache = std::make_shared<THTMLPictureCache>();
    return FPictureCache.get();
}
