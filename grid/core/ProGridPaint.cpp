// The painter of one cell: colour resolution, the layers of a cell (fixed
// look, row indicator, modified mark, editor buttons, graphic, content,
// borders, look edges, tree lines, the user's draw events, focus) and the
// sort glyph. The fixed look and its edges, the tree lines, the background
// and the text are drawn by the cell painter part (GridCellPainter.h).

#include <algorithm>

#include "framework/Codepage.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridDrawing.h"
#include "grid/core/GridSorter.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "visuals/ProXPVS.h"

namespace {

constexpr TColor clHighlightColor = clHighlight;

void Line(TCanvas* C, int X1, int Y1, int X2, int Y2)
{
    C->MoveTo(X1, Y1);
    C->LineTo(X2, Y2);
}

} // namespace

// ---------------------------------------------------------------------------
// Colour resolution

void TProStringGrid::ResolveCellColors(int ACol, int ARow, TGridDrawState& AState, bool Printing,
                                       bool SelectionColors, bool MapColumn, TBrush* ABrush, TFont* AFont,
                                       TResolvedCellColors& Colors)
{
    // Resolves the brush, font, gradient colours, word wrap and alignment of one cell, in this
    // order: cell properties, then bands or the fixed colour, then the fixed-cell override, the
    // cell font hook, the selection, the disjunct cell list, and last the wrap and alignment
    // hooks. Each later step may overwrite an earlier one. DrawGridCell calls it with
    // SelectionColors false and MapColumn true, passing the canvas's own brush and font.
    const int FCols = TStringGrid::FixedCols();
    const int FRows = TStringGrid::FixedRows();
    // Only the base grid's fixed columns and rows count here; right fixed columns and footers are
    // tested separately below.
    const bool FixedArea = ACol < FCols || ARow < FRows;
    // Printing takes the print settings' fonts unless they ask for the display fonts.
    const bool PrintFonts = Printing && !FPrintSettings->UseDisplayFont;
    TFont* const CellFixedFont = PrintFonts ? FPrintSettings->FixedFont() : FFixedFont.get();
    if (AFont)
        AFont->Assign(FixedArea ? CellFixedFont : PrintFonts ? FPrintSettings->Font() : Font());
    // C is the real column when MapColumn is set. The hooks and the column-selection test take C,
    // while CellProperties and IsCellSelected take the display coordinates.
    const int C = MapColumn ? DisplayToRealCol(ACol) : ACol;

    // The base grid's fill asks with the selection colours: a failing cell
    // hook there is counted and the cell drawn with what was resolved, so no
    // exception leaves the paint (and no error repeats on every repaint).
    auto PaintGuard = [&](auto&& Step) {
        // Without selection colours the step runs unguarded, so an exception reaches the caller;
        // DrawGridCell's own try block catches it there.
        if (!SelectionColors) {
            Step();
            return;
        }
        try {
            Step();
        } catch (const std::exception&) {
            FPainter->CountPaintFailure();
        }
    };

    // A cell that the fixed-cell hook calls fixed, or one in the fixed
    // columns or rows, is painted as fixed.
    const bool FixedCell = IsFixedCell(ACol, ARow) || FixedArea;
    // Brush starts as clNone so that "no own colour" can be told apart from a chosen one. These
    // three gradient colours are reset because Colors is an out parameter.
    TColor Brush = clNone;
    Colors.ColorTo = clNone;
    Colors.MirrorColor = clNone;
    Colors.MirrorColorTo = clNone;
    if (TCellProperties* Props = CellProperties(ACol, ARow)) {
        // The property's own brush is asked with gdFixed alone for fixed cells and an empty state
        // otherwise, so the live selection state never picks it.
        const TGridDrawState OwnState = FixedCell ? static_cast<TGridDrawState>(gdFixed) : TGridDrawState{};
        Brush = TGridCellPainter::OwnBrushColor(Props, OwnState);
        if (AFont) {
            // Each font property overrides only when it is set: a clNone colour, an empty style,
            // size 0 or an empty name keeps the font assigned above.
            if (Props->FontColor != clNone)
                AFont->SetColor(Props->FontColor);
            if (!Props->FontStyle.Empty())
                AFont->SetStyle(Props->FontStyle);
            if (Props->FontSize != 0)
                AFont->SetSize(Props->FontSize);
            if (!Props->FontName.empty())
                AFont->SetName(Props->FontName);
        }
        Colors.WordWrap = Props->WordWrap();
        Colors.ColorTo = Props->BrushColorTo();
        Colors.GradientDirection = Props->GradientDirection;
    } else {
        // Without properties, wrap comes from the grid-wide setting, and ColorTo stays clNone.
        Colors.WordWrap = FWordWrap;
    }
    // A selected cell always gets a vertical gradient, whatever its properties said.
    if (AState & gdSelected)
        Colors.GradientDirection = GradientVertical;

    // Tested on both indexes. With AllColCount 10, ColCount 8 and one fixed right column, real
    // column 9 or display column 7 qualifies.
    const bool RightFixed = C >= AllColCount() - FFixedRightCols || ACol >= ColCount() - FFixedRightCols;
    const bool Footer = ARow >= RowCount() - FFixedFooters;
    const bool Normal = !FixedArea && !RightFixed && !Footer;
    if (Brush == clNone) {
        Brush = Color();
        // Bands apply only to normal cells, and when printing only if the bands print. Counting
        // starts at the first non-fixed row: with 1 fixed row, Period 3 and PrimaryLength 2, rows
        // 1 and 2 are primary, row 3 secondary and row 4 primary again.
        if (FBands->Active() && (FBands->Print() == Printing || !Printing) && Normal) {
            const int Period = FBands->Period();
            // A zero period would divide by zero; the brush then stays Color().
            if (Period > 0)
                Brush = (ARow - FRows) % Period < FBands->PrimaryLength() ? FBands->PrimaryColor()
                                                                          : FBands->SecondaryColor();
        }
        // Right fixed cells, footers and fixed-area cells with no own colour take the fixed
        // colour.
        if (!Normal)
            Brush = FixedColor();
    }
    // A fixed cell loses even its property colour and property font changes: it takes FixedColor
    // and the fixed font. The gdFixed bit is added only on screen.
    if (FixedCell) {
        Brush = FixedColor();
        if (AFont)
            AFont->Assign(CellFixedFont);
        if (!Printing)
            AState |= gdFixed;
    }
    // The colour is set before the hook so ApplyCellFontAndColor sees the resolved colour and may
    // change it.
    if (ABrush)
        ABrush->SetColor(Brush);
    if (ABrush && AFont)
        PaintGuard([&] { ApplyCellFontAndColor(ACol, ARow, AFont, ABrush, AState); });

    // Takes the selection fill, using the system highlight when SelectionColor is clNone. It also
    // takes the selection gradient and mirror colours and the selection text colour when one is
    // set, and marks the cell gdSelected.
    auto Select = [&]() {
        // No selection colour set: the system's highlight (clNone is no colour to fill with).
        if (ABrush)
            ABrush->SetColor(SelectionColor != clNone ? SelectionColor : clHighlightColor);
        Colors.ColorTo = SelectionColorTo;
        Colors.MirrorColor = SelectionMirrorColor;
        Colors.MirrorColorTo = SelectionMirrorColorTo;
        if (AFont && SelectionTextColor != clNone)
            AFont->SetColor(SelectionTextColor);
        AState |= gdSelected;
        Colors.GradientDirection = GradientVertical;
    };
    // This is read after gdFixed may have been added above, so fixed cells never take selection
    // colours in this block or the next.
    const bool Fixed = (AState & gdFixed) != 0;
    if (SelectionColors && !Printing && ShowSelection && !Fixed) {
        if (FMouseActions->DisjunctRowSelect()) {
            // With persistent row selection the list holds real row indexes, so the display row is
            // mapped first. An unlisted row drops the gdSelected that the base grid may have
            // passed.
            const int R = FMouseActions->RowSelectPersistent ? DisplayToRealRow(ARow) : ARow;
            if (IsRowSelected(R))
                Select();
            else
                AState &= ~static_cast<TGridDrawState>(gdSelected);
        } else if (FMouseActions->DisjunctColSelect()) {
            // Disjunct column selection tests the real column C.
            if (IsColSelected(C))
                Select();
            else
                AState &= ~static_cast<TGridDrawState>(gdSelected);
        } else if (IsCellSelected(ACol, ARow)) {
            // Otherwise the range selection decides, by display coordinates.
            Select();
        }
    }
    // The disjunct cell list applies even when SelectionColors is false or when printing. Keys
    // pack the row and the real column: row 3, column 5 gives 3*65536+5 = 196613.
    if (FMouseActions->DisjunctCellSelect() && !Fixed) {
        const int Key = ARow * 0x10000 + C;
        const bool Listed = FSelectionLists->SelectedCells()->HasValue(Key);
        if (Listed) {
            Select();
        } else if (ACol == Col() && ARow == Row()) {
            AState &= ~static_cast<TGridDrawState>(gdSelected);
            if (ABrush)
                ABrush->SetColor(Color());
            if (AFont)
                AFont->SetColor(Font()->Color());
        }
    }
    // The wrap and alignment hooks run last and get the real column, so they can override what the
    // properties gave. They are guarded like the font hook.
    PaintGuard([&] {
        DoGetWordWrap(C, ARow, Colors.WordWrap);
        GetCellAlignment(C, ARow, Colors.HAlign, Colors.VAlign);
    });
}

// ---------------------------------------------------------------------------
// The layers of one cell

bool TProStringGrid::IsHoverFixedCell(int ACol, int ARow)
{
    // Only the base grid's fixed rows and columns are considered here; cells that IsFixedCell
    // calls fixed are not.
    switch (HoverFixedCells) {
    case hfNone: return false;
    case hfFixedRows: return ARow < TStringGrid::FixedRows();
    case hfFixedColumns: return ACol < TStringGrid::FixedCols();
    case hfAll: return ACol < TStringGrid::FixedCols() || ARow < TStringGrid::FixedRows();
    }
    // Reached only for a HoverFixedCells value outside the four cases.
    return false;
}

// Paints one cell in layers, each drawn over the ones before it: look, row indicator, modified
// mark, editor buttons, background drawer, content, borders, look edges, right fixed lines, tree
// lines, graphic, the draw events, and the focus rectangle.
void TProStringGrid::DrawGridCell(TCanvas* ACanvas, int ACol, TGridDrawState AState, TRect ARect, int ARow)
{
    // The footer panel hands its cells over on its own canvas, already placed
    // where a mirrored grid shows them: the cell is drawn through the panel's
    // canvas mirrored, at the rectangle it mirrors, so that its content is
    // mirrored as the grid's own cells are (the grid's canvas is mirrored by
    // its paint handling).
    const TControl* Footer = FooterLink().Painting() ? FooterLink().MadeStrip() : nullptr;
    // The recursive call runs with the DC mirrored, so GetLayout then reports RTL and the call
    // does not recurse again. With W 200, a cell at 10..60 is drawn at 140..190.
    if (Footer && UseRightToLeftAlignment() && ACanvas->HandleAllocated()
        && (GetLayout(ACanvas->Handle()) & LAYOUT_RTL) == 0) {
        const TDCMirror Mirror(ACanvas->Handle(), true);
        const int W = Footer->ClientRect().right;
        DrawGridCell(ACanvas, ACol, AState, TRect{W - ARect.right, ARect.top, W - ARect.left, ARect.bottom}, ARow);
        return;
    }
    // Painting never lets an error out: a cell that fails is left as far as
    // it got, and the failure is counted instead of being reported on every
    // repaint.
    try {
        Ctl3D = !Flat;
        TRect R = ARect;
        const int C = DisplayToRealCol(ACol);
        TResolvedCellColors Colors;
        TGridDrawState State = AState;
        // The canvas brush and font receive the resolved colours directly. Because SelectionColors
        // is false, the resolver's range and disjunct row or column tests are skipped, and the
        // base grid's state bits decide.
        ResolveCellColors(ACol, ARow, State, false, false, true, ACanvas->Brush(), ACanvas->Font(), Colors);
        // The resolver may have cleared gdSelected for the current cell of a disjunct cell
        // selection; the base grid's selection bit is put back here.
        if (AState & gdSelected)
            State |= gdSelected;

        TCellVAlign GVA = vaTop;
        TCellHAlign GHA = haLeft;
        bool TextVisible = true;
        int GH = 0, GW = 0;
        // For a node row, column 0's graphic width is replaced by the node indent: level 2 gives
        // 2*12+4 = 28 pixels.
        TCellGraphic* G = GetCellGraphicInfo(C, ARow, GVA, GHA, TextVisible, GH, GW);
        if (C == 0 && IsNodeRow(ARow))
            GW = GetNodeLevel(ARow) * 12 + 4;

        // A selected but unfocused cell with no selection colour set is filled with the highlight.
        if ((State & gdSelected) && !(State & gdFocused) && SelectionColor == clNone)
            ACanvas->Brush()->SetColor(clHighlightColor);
        // The zoom adds points to the size: size 8 with zoom 2 gives 10.
        if (FLookState.ZoomLevel != 0)
            ACanvas->Font()->SetSize(ACanvas->Font()->Size() + FLookState.ZoomLevel);
        // These are the resolved colours, restored after each layer that changes the canvas so
        // that the next layer starts from them.
        const TColor KeepBrush = ACanvas->Brush()->Color();
        const TColor KeepFont = ACanvas->Font()->Color();

        // Same fixed test as in the resolver, made independently of the state bits.
        const bool FixedCell = IsFixedCell(ACol, ARow) || ACol < TStringGrid::FixedCols()
            || ARow < TStringGrid::FixedRows();
        if (FixedCell && !Flat && (Look == glQJX || Look == glXP || Look == glVista))
            FPainter->DrawFixedCellLook(ACanvas, ACol, ARow, R);

        int IndicatorShift = 0;
        // The indicator is drawn only in column 0 of the current row, when there are fixed columns
        // and an indicator bitmap. Centred in a cell from 20 to 40 with H 10, it sits at Y 25.
        if (ACol == 0 && ARow == Row() && TStringGrid::FixedCols() > 0 && !FRowIndicator->Empty()) {
            const int H = FRowIndicator->Height();
            int Y = R.top;
            if (VAlignment == vtaCenter)
                Y = R.top + (R.bottom - R.top - H) / 2;
            else if (VAlignment == vtaBottom)
                Y = R.bottom - H;
            FRowIndicator->SetTransparent(true);
            const TDCUnmirroredSpan Upright(ACanvas, true, R.left + 2, FRowIndicator->Width());
            ACanvas->Draw(R.left + 2, Y, FRowIndicator.get());
            // The content starts after the indicator. The shift is undone before the look edges.
            IndicatorShift = FRowIndicator->Width() + 2;
            R.left += IndicatorShift;
        }

        if (FixedCell && !Flat && Look == glListView) {
            // The list view's header item when a theme is active (normal,
            // under the mouse, pressed), else a flat face with a white frame.
            HTHEME Theme = nullptr;
            // The theme is opened for this cell only and closed right after drawing.
            if (FLookState.XPFlag() && HandleAllocated() && ThemesAvailable())
                Theme = ThemeApi().OpenThemeData(Handle(), L"header");
            if (Theme) {
                // R stays grown by one pixel on each side for the later layers of this cell.
                InflateRect(&R, 1, 1);
                // Hot while the pointer is over the cell, pressed while it
                // carries the pressed look of a hovered header.
                const TGridCoord Here{ACol, ARow};
                const bool Over = FMouseInControl && MouseLink().ListViewHover() == Here;
                const bool Down = Over && MouseLink().FixedCellPushed();
                const int HeaderState = Down ? 3 : Over ? 2 : 1;
                const RECT Part = R;
                ThemeApi().DrawThemeBackground(Theme, ACanvas->Handle(), 1, HeaderState, &Part, nullptr);
                ThemeApi().CloseThemeData(Theme);
                ACanvas->Refresh();
                ACanvas->Pen()->SetColor(clWhite);
                ACanvas->MoveTo(R.left, R.top);
                ACanvas->LineTo(R.right, R.top);
            } else {
                ACanvas->Brush()->SetColor(clBtnFace);
                ACanvas->Pen()->SetColor(clWhite);
                ACanvas->Rectangle(R.left - 1, R.top - 1, R.right + 1, R.bottom + 1);
            }
            ACanvas->Brush()->SetColor(KeepBrush);
        }

        // The modified mark is a 4-pixel strip at the right of column 0 of a modified row.
        if (ACol == 0 && FShowModified->Enabled && IsRowModified(ARow))
            FillRectColor(ACanvas, TRect{R.right - 4, R.top, R.right, R.bottom}, FShowModified->Color());

        const int KeepRight = R.right;
        const bool ThemedButtons = FLookState.XPFlag() && FLookState.ComCtl6Flag();
        // Editor buttons appear only on non-fixed cells. Each one takes 16 pixels from the right
        // of R, so a combo plus a spin button takes 32. KeepRight restores the width after the
        // content.
        if (!FixedCell) {
            if (FControlLook->DropDownAlwaysVisible() && HasComboBox(C, ARow)) {
                DrawComboButton(ACanvas, HandleAllocated() ? Handle() : nullptr, R, ThemedButtons);
                R.right -= 16;
            }
            if (FControlLook->SpinButtonsAlwaysVisible() && HasSpinEdit(C, ARow)) {
                DrawSpinButtons(ACanvas, HandleAllocated() ? Handle() : nullptr, R, ThemedButtons);
                R.right -= 16;
            }
        }

        ACanvas->Brush()->SetColor(KeepBrush);
        ACanvas->Font()->SetColor(KeepFont);
        // A cell drawer that paints the background goes under the content.
        if (IGridCellDrawer* D = CellDrawerOf(G); D && D->IsBackground()) {
            // The background drawer gets the rectangle grown by one pixel on each side, with the
            // real column.
            D->Draw(ACanvas, TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1}, C, ARow,
                    (State & gdSelected) != 0, this);
            ACanvas->Brush()->SetColor(KeepBrush);
            ACanvas->Font()->SetColor(KeepFont);
        }
        // The content gets R narrowed by the indicator and the buttons.
        DrawCellContent(ACanvas, ACol, ARow, State, R);
        R.right = KeepRight;
        ACanvas->Brush()->SetColor(KeepBrush);
        ACanvas->Font()->SetColor(KeepFont);
        // Grown by one pixel on each side, so borders and the following layers reach the grid
        // lines.
        InflateRect(&R, 1, 1);

        // Borders are drawn on the grid's own Canvas(), by real column.
        DrawCellBorders(C, ARow, R);
        // The indicator shift is undone so the edges and tree lines span the whole cell.
        R.left -= IndicatorShift;

        if (FixedCell && !Flat)
            FPainter->DrawLookEdges(ACanvas, ACol, ARow, R);

        // Flat, non-classic right fixed columns draw their own lines, each only where its
        // fixed-line option is set.
        if (C >= AllColCount() - FFixedRightCols && Flat && Look != glClassic) {
            ACanvas->Pen()->SetColor(0x808080);
            ACanvas->Pen()->SetWidth(1);
            if (HasOption(goFixedHorzLine)) {
                Line(ACanvas, R.left, R.top - 1, R.right, R.top - 1);
                Line(ACanvas, R.left, R.bottom, R.right, R.bottom);
            }
            if (HasOption(goFixedVertLine)) {
                Line(ACanvas, R.left - 1, R.top, R.left - 1, R.bottom);
                Line(ACanvas, R.right, R.top, R.right, R.bottom);
            }
        }

        // Tree lines appear only in real column 0 of non-fixed rows.
        if (C == 0 && ARow >= TStringGrid::FixedRows() && HasNodes() && FCellNode->ShowTree())
            FPainter->DrawTreeLines(ACanvas, ARow, R);

        if (G && G->CellType != ctNone) {
            TAlignment HA = Colors.HAlign;
            // The graphic is drawn after the text layer, with the horizontal alignment the
            // resolver gave.
            DrawCellGraphic(ACanvas, R, G, C, ARow, State, HA, GW, GH);
        }

        if (OnDrawCell) {
            // OnDrawCell gets the display column and an inner rectangle: one pixel in on the left
            // and top, the grid line width in on the right and bottom. OnCustomCellDraw gets the
            // real column and the full rectangle.
            const TRect Inner{R.left + 1, R.top + 1, R.right - GridLineWidth(), R.bottom - GridLineWidth()};
            OnDrawCell(this, ACol, ARow, Inner, State);
        }
        if (OnCustomCellDraw)
            OnCustomCellDraw(this, ACanvas, C, ARow, State, R, false);

        // The focus rectangle is drawn only while the grid has focus, not in row select, and only
        // on the cell whose base cell is the current cell.
        if (!HideFocusRect && !HasOption(goRowSelect) && Focused()) {
            const TPoint Base = BaseCell(ACol, ARow);
            if (Base.x == Col() && Base.y == Row()) {
                TRect F = R;
                InflateRect(&F, GridLineWidth() - 1, GridLineWidth() - 1);
                F.right -= 1;
                F.bottom -= 1;
                ACanvas->Brush()->SetColor(Color());
                ACanvas->Font()->SetColor(Font()->Color());
                ACanvas->DrawFocusRect(F);
            }
        }
    } catch (const std::exception&) {
        // Only std::exception is caught. Layers already drawn stay on the canvas.
        FPainter->CountPaintFailure();
    }
}

// ---------------------------------------------------------------------------
// The content layer

void TProStringGrid::DrawCellContent(TCanvas* ACanvas, int ACol, int ARow, TGridDrawState AState, TRect& R)
{
    // The content layer covers selection colours, the filter glyph, the disjunct reset, the
    // background, the selection frame and the text.
    const int C = DisplayToRealCol(ACol);
    const TColor KeepBrush = ACanvas->Brush()->Color();
    const TColor KeepFont = ACanvas->Font()->Color();
    // This also counts gdFixed, which the resolver adds on screen.
    const bool Fixed = (AState & gdFixed) != 0 || ACol < TStringGrid::FixedCols() || ARow < TStringGrid::FixedRows();
    const bool RowSel = HasOption(goRowSelect) && IsCellSelected(ACol, ARow);
    const bool Focus = (AState & gdFocused) != 0;
    // A cell shows selected from its state bit or from a row-select range. The focused cell shows
    // selected only with goDrawFocusSelected, and fixed cells never do.
    const bool ShownSelected = ((AState & gdSelected) || RowSel) && (!Focus || HasOption(goDrawFocusSelected)) && !Fixed;
    if (ShownSelected) {
        // With ShowSelection off, an unfocused grid or a check box cell keeps the colours it
        // arrived with.
        if (ShowSelection) {
            if (SelectionColor != clNone)
                ACanvas->Brush()->SetColor(SelectionColor);
            if (SelectionTextColor != clNone)
                ACanvas->Font()->SetColor(SelectionTextColor);
        } else if (!Focused() || IsCheckBoxType(GetCellType(C, ARow))) {
            ACanvas->Brush()->SetColor(KeepBrush);
            ACanvas->Font()->SetColor(KeepFont);
        }
    } else if ((AState & gdSelected) && Focus && !Fixed && ShowSelection && SelectionTextColor != clNone
               && SelectionColor != clNone) {
        // The focused cell of a selection stands on the selection colour:
        // its text takes the selection's text colour too (the grid's font
        // colour may be one chosen for the grid's own background).
        ACanvas->Font()->SetColor(SelectionTextColor);
    }

    // (The display text, its formula value and the password mask are
    // taken by the text layer below, which draws them.)

    if (ARow == 0 && HasFixedDropDown(C, ARow))
        DrawResourceGlyph(ACanvas, FixedColor(), TRect{R.right - 16, R.top, R.right, R.bottom}, "PSGFILT");

    // In a disjunct row (column) selection only the listed rows (columns)
    // are shown selected: the others lose the colours of the range selection.
    bool DisjunctUnselected = false;
    // Rows are mapped to real indexes under persistent row selection, as in the resolver.
    if (!Fixed && FMouseActions->DisjunctRowSelect()) {
        const int SR = FMouseActions->RowSelectPersistent ? DisplayToRealRow(ARow) : ARow;
        DisjunctUnselected = !IsRowSelected(SR);
    } else if (!Fixed && FMouseActions->DisjunctColSelect()) {
        DisjunctUnselected = !IsColSelected(C);
    }
    // The colours are reset to plain before the cell hook runs with gdSelected cleared, so the
    // hook sees an unselected cell.
    if (DisjunctUnselected) {
        ACanvas->Brush()->SetColor(Color());
        ACanvas->Font()->SetColor(Font()->Color());
        TGridDrawState Plain = AState & ~static_cast<TGridDrawState>(gdSelected);
        ApplyCellFontAndColor(ACol, ARow, ACanvas->Font(), ACanvas->Brush(), Plain);
    }

    const TCellProperties* Props = CellProperties(ACol, ARow);
    const TCellType T = GetCellType(C, ARow);
    // The background layer is skipped for cells in selection colours. A gradient goes under cells
    // without an own colour and always under check box, radio and button cells; a bitmap goes only
    // under cells without an own colour.
    const bool OwnColour = Props && Props->BrushColor() != clNone;
    const bool InSelectionColour = ShowSelection && ShownSelected && !DisjunctUnselected;
    if (!InSelectionColour) {
        const TBackGroundDisplay D = FBackGround->Display();
        const bool Gradient = D == bdGradientHorz || D == bdGradientVert;
        if (Gradient && (!OwnColour || IsCheckBoxType(T) || T == ctRadio || T == ctButton))
            FPainter->DrawCellBackground(ACanvas, ACol, ARow, TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1});
        else if (!Gradient && !FBackGround->Bitmap()->Empty() && !OwnColour)
            FPainter->DrawCellBackground(ACanvas, ACol, ARow, TRect{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1});
    }

    // The selection frame is 2 pixels wide, and each cell draws only the edges that lie on the
    // range's boundary. With columns 2..4 selected, column 2 draws the left line, column 4 the
    // right, and column 3 neither.
    if (SelectionRectangle && !Fixed) {
        const TGridRect S = Selection();
        if (ACol >= S.Left && ACol <= S.Right && ARow >= S.Top && ARow <= S.Bottom) {
            TRect O{R.left - 1, R.top - 1, R.right + 1, R.bottom + 1};
            ACanvas->Pen()->SetColor(clBlack);
            ACanvas->Pen()->SetWidth(2);
            if (ACol == S.Left)
                Line(ACanvas, O.left + 1, O.top, O.left + 1, O.bottom);
            if (ACol == S.Right)
                Line(ACanvas, O.right - 1, O.top, O.right - 1, O.bottom);
            if (ARow == S.Top)
                Line(ACanvas, O.left, O.top + 1, O.right, O.top + 1);
            if (ARow == S.Bottom)
                Line(ACanvas, O.left, O.bottom - 1, O.right, O.bottom - 1);
            ACanvas->Pen()->SetWidth(1);
            // The resizer is a 4x4 square in the corner of the range's bottom-right cell.
            if (SelectionResizer && ACol == S.Right && ARow == S.Bottom)
                FillRectColor(ACanvas, TRect{O.right - 4, O.bottom - 4, O.right, O.bottom}, clBlack);
        }
    }

    TCellVAlign GVA;
    TCellHAlign GHA;
    bool TextVisible = true;
    int GH = 0, GW = 0;
    TCellGraphic* G = GetCellGraphicInfo(C, ARow, GVA, GHA, TextVisible, GH, GW);
    // The remembered text width is cleared before each cell's text layer.
    FPainter->ForgetTextWidth();
    if (TextVisible) {
        TAlignment HA = taLeftJustify;
        TVAlignment VA = VAlignment;
        GetCellAlignment(C, ARow, HA, VA);
        // Wrap comes from the same sources as in the resolver: the property or the grid setting,
        // then the hook.
        bool Wrap = Props ? Props->WordWrap() : FWordWrap;
        DoGetWordWrap(C, ARow, Wrap);
        // A clear brush draws the text without filling its box; the solid style is restored
        // afterwards.
        ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
        FPainter->DrawCellText(ACanvas, ACol, ARow, AState, R, HA, VA, Wrap, G, GW, GH);
        ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    }
}

// ---------------------------------------------------------------------------
// Custom borders

void TProStringGrid::GetCellBorder(int ACol, int ARow, TPen* APen, unsigned& Borders)
{
    // The event receives the row before the column.
    if (OnGetCellBorder)
        OnGetCellBorder(this, ARow, ACol, APen, Borders);
}

bool TProStringGrid::IsPasswordCell(int ACol, int ARow)
{
    // A cell is a password cell only if the hook sets the flag.
    bool IsPassword = false;
    DoIsPasswordCell(ACol, ARow, IsPassword);
    return IsPassword;
}

// Nothing is drawn unless either border event is assigned.
void TProStringGrid::DrawCellBorders(int ACol, int ARow, TRect Rect)
{
    if (!OnGetCellBorder && !OnGetCellBorderProp)
        return;
    TCanvas* Cv = Canvas();
    TPen Keep;
    Keep.Assign(Cv->Pen());
    unsigned Borders = 0;
    // OnGetCellBorder may change the canvas pen itself. The four side pens start as copies of it,
    // and OnGetCellBorderProp can change each one.
    GetCellBorder(ACol, ARow, Cv->Pen(), Borders);
    TPen LeftPen, TopPen, RightPen, BottomPen;
    LeftPen.Assign(Cv->Pen());
    TopPen.Assign(Cv->Pen());
    RightPen.Assign(Cv->Pen());
    BottomPen.Assign(Cv->Pen());
    if (OnGetCellBorderProp)
        OnGetCellBorderProp(this, ARow, ACol, &LeftPen, &TopPen, &RightPen, &BottomPen);
    // Half uses the pen width after OnGetCellBorder but before the side pens change: width 3 gives
    // 2. With grid lines shown, it pulls the sides in.
    const int Half = (Cv->Pen()->Width() + 1) / 2;
    if (HasOption(goVertLine)) {
        Rect.left += Half;
        Rect.right -= Half;
    }
    if (HasOption(goHorzLine)) {
        Rect.top += Half;
        Rect.bottom -= Half;
    }
    const int LW = GridLineWidth();
    // Each side is drawn only when its bit from CellBorderBit is set in Borders.
    if (Borders & CellBorderBit(cbLeft)) {
        Cv->SetPen(&LeftPen);
        Line(Cv, Rect.left, Rect.top, Rect.left, Rect.bottom);
    }
    if (Borders & CellBorderBit(cbRight)) {
        Cv->SetPen(&RightPen);
        Line(Cv, Rect.right - 1, Rect.top, Rect.right - 1, Rect.bottom);
    }
    if (Borders & CellBorderBit(cbTop)) {
        Cv->SetPen(&TopPen);
        // With no grid lines the top border sits one pixel below the top; otherwise it sits the
        // line width above it.
        const int Y = LW == 0 ? Rect.top + 1 : Rect.top - LW;
        Line(Cv, Rect.left, Y, Rect.right, Y);
    }
    if (Borders & CellBorderBit(cbBottom)) {
        Cv->SetPen(&BottomPen);
        Line(Cv, Rect.left - LW - 1, Rect.bottom - 1, Rect.right, Rect.bottom - 1);
    }
    // The canvas pen saved on entry is put back.
    Cv->SetPen(&Keep);
}

// ---------------------------------------------------------------------------
// Sort glyph

void TProStringGrid::DrawSortGlyph(TCanvas* ACanvas, int ACol, int X, int Y)
{
    // X and Y are the glyph's centre. The sort list is searched by real column.
    TSortSettings* S = FSortSettings.get();
    const int C = DisplayToRealCol(ACol);
    const int Index = FSorter->SortIndexes()->FindSortColumn(C);
    // In the multi-column sort list, an entry's high bit marks ascending and its low 16 bits hold
    // the column, as ColumnMoved keeps them. The number shown is 1-based, so the first sort column
    // shows 1.
    if (S->IndexShow && Index >= 0) {
        ACanvas->Brush()->SetColor(S->IndexColor);
        ACanvas->Pen()->SetColor(clBlack);
        const bool Ascending = (static_cast<unsigned>(FSorter->SortIndexes()->GetInteger(Index)) & 0x80000000u) != 0;
        const String Number = std::to_string(Index + 1);
        if (Ascending) {
            // Image glyphs are used only when both exist; otherwise a filled triangle is drawn.
            if (S->IndexUpGlyph()->Empty() || S->IndexDownGlyph()->Empty()) {
                ACanvas->Polygon({TPoint{X - 7, Y - 5}, TPoint{X + 7, Y - 5}, TPoint{X, Y + 8}});
            } else {
                const TDCUnmirroredSpan Upright(ACanvas, true, X - 7, S->IndexUpGlyph()->Width());
                ACanvas->Draw(X - 7, Y - 7, S->IndexUpGlyph());
            }
        } else {
            if (S->IndexUpGlyph()->Empty() || S->IndexDownGlyph()->Empty()) {
                ACanvas->Polygon({TPoint{X - 6, Y + 8}, TPoint{X + 6, Y + 8}, TPoint{X, Y - 4}});
            } else {
                const TDCUnmirroredSpan Upright(ACanvas, true, X - 7, S->IndexDownGlyph()->Width());
                ACanvas->Draw(X - 7, Y - 7, S->IndexDownGlyph());
            }
        }
        ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
        ACanvas->Font()->SetColor(clBlack);
        // Font size and colour are left as set here on return.
        ACanvas->Font()->SetSize(6);
        ACanvas->TextOut(X - 2, Ascending ? Y - 4 : Y - 2, Number);
        ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        return;
    }
    // Without an index list, a single arrow shows the sort direction: two-tone lines, or the up
    // and down glyphs when both exist.
    const bool Glyphs = !S->UpGlyph()->Empty() && !S->DownGlyph()->Empty();
    ACanvas->Pen()->SetWidth(1);
    if (S->Direction == sdDescending) {
        if (!Glyphs) {
            ACanvas->Pen()->SetColor(clWhite);
            ACanvas->MoveTo(X + 4, Y - 4);
            ACanvas->LineTo(X, Y + 4);
            ACanvas->Pen()->SetColor(0x808080);
            ACanvas->LineTo(X - 4, Y - 4);
            ACanvas->LineTo(X + 4, Y - 4);
        } else {
            S->DownGlyph()->SetTransparent(true);
            {
                const TDCUnmirroredSpan Upright(ACanvas, true, X - 4, S->DownGlyph()->Width());
                ACanvas->Draw(X - 4, Y - 4, S->DownGlyph());
            }
            // Only the descending glyph branch leaves the brush set to the fixed colour.
            ACanvas->Brush()->SetColor(FixedColor());
        }
    } else {
        if (!Glyphs) {
            ACanvas->Pen()->SetColor(clWhite);
            ACanvas->MoveTo(X - 4, Y + 4);
            ACanvas->LineTo(X + 4, Y + 4);
            ACanvas->LineTo(X, Y - 4);
            ACanvas->Pen()->SetColor(0x808080);
            ACanvas->LineTo(X - 4, Y + 4);
        } else {
            S->UpGlyph()->SetTransparent(true);
            {
                const TDCUnmirroredSpan Upright(ACanvas, true, X - 4, S->UpGlyph()->Width());
                ACanvas->Draw(X - 4, Y - 4, S->UpGlyph());
            }
        }
    }
}
