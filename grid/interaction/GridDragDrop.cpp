// OLE drag and drop of the string grid: the drop target's handling of what
// is dropped, the drop source's feedback, the registration of the grid's
// window, the dragged text and the drag that mouse movement starts.

#include "grid/interaction/GridDragDrop.h"
#include "grid/interaction/GridDragDropPart.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "framework/Codepage.h"
#include "framework/Form.h"
#include "grid/core/DragDropSettings.h"
#include "grid/core/GridLimits.h"
#include "grid/core/MouseActions.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridClipboard.h"

namespace {

// Indexes passed to DropArrow: the up and down arrows bracket a column header during a column
// drag, and the right arrow points at the row where dropped text would land.
constexpr int ArrowUp = 0;
constexpr int ArrowDown = 1;
constexpr int ArrowRight = 2;

// The text of one cell as it is dragged out: wide text converted, rich
// text reduced to its plain text. Wide gets the same text as Unicode, with
// wide text whole (the 8-bit form loses what the code page cannot hold).
String DragCellText(TProStringGrid* Grid, int ACol, int ARow, WideString& Wide)
{
    // A packed wide cell is read as wide text and the 8-bit result is converted from it, so Wide
    // keeps characters the conversion may drop.
    if (IsPackedWideCell(Grid, ACol, ARow)) {
        Wide = Grid->ReadWideCellText(ACol, ARow);
        return WideToStr(Wide);
    }
    String S = Grid->Cells(ACol, ARow);
    // Only a cell that contains an opening brace followed by a backslash is treated as rich text;
    // other text with braces passes through unchanged.
    if (S.find("{\\") != String::npos)
        S = RichTextToPlain(S);
    Wide = StrToWide(S);
    return S;
}

// A dropped CSV file goes to the grid's CSV import (delimiter guessed, no
// row limit); a dropped workbook to its workbook import (active sheet).
void LoadDroppedCSV(TProStringGrid* Grid, const String& Name)
{
    Grid->ImportCSVFile(Name, -1);
}

void LoadDroppedWorkbook(TProStringGrid* Grid, const String& Name)
{
    Grid->ImportWorkbook(Name);
}

} // namespace

// Single pass over the text: braces move Depth, control words are read and mostly dropped, and
// table destinations are skipped until their group closes. For example, "{\rtf1 {\fonttbl{\f0
// Arial;}}Hi\par there}" starts skipping at depth 2 on fonttbl and stops at the brace that brings
// Depth back from 2, so "Hi", a space for \par and "there" give "Hi there".
String RichTextToPlain(const String& Rtf)
{
    String Out;
    // Depth of the group and the depth below which a skipped destination
    // (font, colour and style tables, \* groups) ends.
    int Depth = 0;
    // -1 means nothing is being skipped; otherwise it holds the depth of the group that started
    // the skip.
    int SkipBelow = -1;
    size_t I = 0;
    while (I < Rtf.size()) {
        const char C = Rtf[I];
        if (C == '{') {
            ++Depth;
            ++I;
            continue;
        }
        if (C == '}') {
            // Tested before Depth drops, so the brace that closes the group which started the skip
            // (Depth equal to SkipBelow) is the one that ends it.
            if (SkipBelow >= 0 && Depth <= SkipBelow)
                SkipBelow = -1;
            --Depth;
            ++I;
            continue;
        }
        if (C == '\\') {
            ++I;
            if (I >= Rtf.size())
                break;
            const char N = Rtf[I];
            // An escaped backslash or brace is literal text, not structure.
            if (N == '\\' || N == '{' || N == '}') {
                if (SkipBelow < 0)
                    Out += N;
                ++I;
                continue;
            }
            // \* marks an ignorable destination: everything up to the close of the current group
            // is skipped.
            if (N == '*') {
                if (SkipBelow < 0)
                    SkipBelow = Depth;
                ++I;
                continue;
            }
            // \'hh is one byte given as two hex digits, so \'41 yields the byte 0x41; the three
            // characters are stepped over even while skipping.
            if (N == '\'') {
                if (I + 2 < Rtf.size() + 0 && SkipBelow < 0) {
                    const String Hex = Rtf.substr(I + 1, 2);
                    Out += static_cast<char>(std::strtol(Hex.c_str(), nullptr, 16));
                }
                I += 3;
                continue;
            }
            // A control word is its letters, then an optional numeric parameter (a leading minus
            // is taken as part of it), then at most one delimiting space, all consumed here.
            String Word;
            while (I < Rtf.size() && std::isalpha(static_cast<unsigned char>(Rtf[I])))
                Word += Rtf[I++];
            if (I < Rtf.size() && (Rtf[I] == '-' || std::isdigit(static_cast<unsigned char>(Rtf[I])))) {
                ++I;
                while (I < Rtf.size() && std::isdigit(static_cast<unsigned char>(Rtf[I])))
                    ++I;
            }
            if (I < Rtf.size() && Rtf[I] == ' ')
                ++I;
            // These destinations carry no visible text; skipping starts at the current depth and
            // ends with their group.
            if (Word == "fonttbl" || Word == "colortbl" || Word == "stylesheet" || Word == "info"
                || Word == "pict") {
                if (SkipBelow < 0)
                    SkipBelow = Depth;
            } else if (SkipBelow < 0 && (Word == "par" || Word == "line") && !Out.empty())
                Out += ' ';
            else if (SkipBelow < 0 && Word == "tab")
                Out += ' ';
            continue;
        }
        // Raw CR and LF in the source are not text in rich text, so they are dropped; only \par
        // and \line make breaks, as spaces.
        if (SkipBelow < 0 && C != '\r' && C != '\n')
            Out += C;
        ++I;
    }
    // A \par or \tab at the end leaves trailing spaces, removed here.
    while (!Out.empty() && Out.back() == ' ')
        Out.pop_back();
    return Out;
}

// ---------------------------------------------------------------------------
// TGridDropTarget

void TGridDropTarget::HideArrows()
{
    // Only the right and down arrows; DragLeft, ColumnDropped and the grid side's HideArrows deal
    // with the up arrow.
    FGrid->DragDrop().DropArrow(ArrowRight)->SetVisible(false);
    FGrid->DragDrop().DropArrow(ArrowDown)->SetVisible(false);
}

// Allow starts as whether the point is over a cell. Text drags scroll the grid, then column drops
// are allowed only over a fixed header row past the fixed columns, and text may land on a fixed
// row only in a one-row grid with FixedRowAlways. The handler may change Allow, then the arrows
// are placed to match.
void TGridDropTarget::DraggingOver(TPoint P, bool& Allow, Byte Formats)
{
    const TGridCoord Cell = FGrid->ScreenToCell(P);
    int Col = Cell.X;
    int Row = Cell.Y;
    Allow = Col >= 0 && Row >= 0;
    const bool Column = (Formats & ofColumn) != 0;
    const int FixedRows = FGrid->FixedRows();
    const int FixedCols = FGrid->FixedCols();
    if (Allow && !Column) {
        const TPoint Client = FGrid->ScreenToClient(P);
        // Scrolls up when over row 0 while rows are scrolled off, or within 8 pixels of the top
        // when there are no fixed rows; scrolls down when over the row just past the visible ones.
        // Vertical scrolling happens on every call.
        if ((Row == 0 && FGrid->TopRow() > FixedRows) || (Client.y < 8 && FixedRows == 0 && FGrid->TopRow() > 0))
            FGrid->SetTopRow(FGrid->TopRow() - 1);
        else if (Row == FGrid->TopRow() + FGrid->VisibleRowCount())
            FGrid->SetTopRow(FGrid->TopRow() + 1);
        // Sideways the grid scrolls at most once per half second.
        const DWORD Tick = GetTickCount() / 500;
        // Tick changes every 500 ms and is recorded only when a scroll happens: calls at 1200 ms
        // and 1400 ms both give 2, so only the first of them scrolls.
        if (Tick != FLastScrollTick) {
            if (Col == 0 && FGrid->LeftCol() > FixedCols) {
                FGrid->SetLeftCol(FGrid->LeftCol() - 1);
                FLastScrollTick = Tick;
            } else if (Col == FGrid->LeftCol() + FGrid->VisibleColCount()) {
                FGrid->SetLeftCol(FGrid->LeftCol() + 1);
                FLastScrollTick = Tick;
            }
        }
    }
    if (Allow) {
        if (Column)
            Allow = Row < FixedRows && Col >= FixedCols;
        else if (Row < FixedRows)
            Allow = FGrid->RowCount() == 1 && FGrid->FixedRowAlways;
    }
    if (FGrid->OnOleDragOver)
        FGrid->OnOleDragOver(FGrid, Row, Col, Allow);
    // The handler cannot allow a drop on a point that is outside every cell.
    Allow = Allow && Row >= 0 && Col >= 0;

    TArrowWindow* Up = FGrid->DragDrop().DropArrow(ArrowUp);
    TArrowWindow* Down = FGrid->DragDrop().DropArrow(ArrowDown);
    TArrowWindow* Right = FGrid->DragDrop().DropArrow(ArrowRight);
    // Column drop: the down arrow sits 8 pixels above the header cell's top-left corner and the up
    // arrow at its bottom-left, pointing at the cell from both sides.
    if (Allow && Column) {
        const TRect R = FGrid->CellRect(Col, Row);
        const TPoint TopLeft = FGrid->ClientToScreen(TPoint{R.left, R.top});
        const TPoint BottomLeft = FGrid->ClientToScreen(TPoint{R.left, R.bottom});
        Down->SetBounds(TopLeft.x, TopLeft.y - 8, Down->Width(), Down->Height());
        Up->SetBounds(BottomLeft.x, BottomLeft.y, Up->Width(), Up->Height());
        Down->SetVisible(true);
        Up->SetVisible(true);
        Right->SetVisible(false);
    } else if (Allow) {
        // Matches TextDropped, which moves a drop on row 0 of a one-row FixedRowAlways grid to row
        // 1.
        if (Row == 0 && FGrid->FixedRowAlways)
            Row = 1;
        if (FGrid->DragDropSettings()->OleEntireRows)
            Col = FixedCols;
        const TRect R = FGrid->CellRect(Col, Row);
        const TPoint TopLeft = FGrid->ClientToScreen(TPoint{R.left, R.top});
        // The right arrow sits 10 pixels left of the target cell.
        Right->SetBounds(TopLeft.x - 10, TopLeft.y, Right->Width(), Right->Height());
        Right->SetVisible(true);
        Up->SetVisible(false);
        Down->SetVisible(false);
    } else {
        Up->SetVisible(false);
        Down->SetVisible(false);
        Right->SetVisible(false);
    }
}

void TGridDropTarget::DragLeft()
{
    FGrid->DragDrop().DropArrow(ArrowUp)->SetVisible(false);
    HideArrows();
}

// With row select the text starts in column 0 or in the first scrollable column. If the handler
// vetoes, or the point is off the grid, nothing is pasted and OnOleDropped receives the unchanged
// selection.
void TGridDropTarget::TextDropped(TPoint P, const String& Text)
{
    TDragDropSettings* S = FGrid->DragDropSettings();
    const TGridCoord Cell = FGrid->ScreenToCell(P);
    int Row = Cell.Y;
    int Col = Cell.X;
    int Width = 0;
    int Last = 0;
    // Width is the text's column count; Last is used as the offset of its last line from Row, so
    // the text fills Last + 1 rows.
    MeasureClipboardText(Text, Width, Last);
    const bool RowSelect = FGrid->HasOption(goRowSelect);
    if (RowSelect)
        Col = S->OleEntireRows ? 0 : FGrid->FixedCols();
    bool Allow = true;
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, Row, Col, Text, Allow);
    TGridRect Dropped = FGrid->Selection();
    if (Allow && Row >= 0 && Col >= 0) {
        if (Row == 0 && FGrid->RowCount() == 1 && FGrid->FixedRowAlways)
            Row = 1;
        if (S->OleInsertRows) {
            // The rows the text needs are checked before any is inserted.
            CheckGridCounts(FGrid->ColCount(), Int64{FGrid->RowCount()} + Last + 1, "Dropped text");
            // The top row is taken one further down when the view is scrolled past the fixed rows,
            // then clamped to the last row after the insertion.
            int Top = FGrid->TopRow();
            if (Top > FGrid->FixedRows())
                ++Top;
            FGrid->InsertRows(Row, Last + 1);
            if (Top > 0)
                FGrid->SetTopRow(std::min(Top, FGrid->RowCount() - 1));
            // The rows of this grid's own drag below the insertion moved
            // down with it; the insertion flags of a disjunct row selection
            // moved with the rows already.
            TGridRect& Src = FGrid->DragSourceRect;
            // Src.Top is not negative only while this grid is the source of the drag, since
            // StartOleDrag sets DragSourceRect and resets it to -1 afterwards. A source block
            // above the insertion point is unchanged; one starting at or below it moves down as a
            // whole.
            if (S->OleRemoveRows && Src.Top >= 0) {
                if (Src.Top >= Row) {
                    Src.Top += Last + 1;
                    Src.Bottom += Last + 1;
                } else if (Src.Bottom >= Row) {
                    Src.Bottom += Last + 1;
                    FGrid->DragDrop().RowsInsertedInDraggedBlock(Row, Last + 1);
                }
            }
        }
        FGrid->PasteTextAt(Col, Row, Text.c_str());
        Dropped.Left = std::max(Col, FGrid->FixedCols());
        Dropped.Top = Row;
        Dropped.Right = RowSelect ? Dropped.Left + Width - FGrid->FixedCols() : Dropped.Left + Width - 1;
        Dropped.Bottom = Row + Last;
        // The new selection is clipped to the grid.
        Dropped.Right = std::min(Dropped.Right, FGrid->ColCount() - 1);
        Dropped.Bottom = std::min(Dropped.Bottom, FGrid->RowCount() - 1);
        FGrid->SetSelection(Dropped);
    }
    HideArrows();
    FGrid->DragDrop().HeaderDragButton()->SetVisible(false);
    // Called even when nothing was dropped, then with the selection as it was.
    if (FGrid->OnOleDropped)
        FGrid->OnOleDropped(FGrid, Dropped);
}

void TGridDropTarget::RichTextDropped(TPoint P, const String& Text)
{
    const TGridCoord Cell = FGrid->ScreenToCell(P);
    bool Allow = true;
    if (FGrid->OnOleDrop)
        FGrid->OnOleDrop(FGrid, Cell.Y, Cell.X, Text, Allow);
    // The rich text goes whole into the one cell under the point, without splitting into columns
    // or rows.
    if (Allow && Cell.X >= 0 && Cell.Y >= 0)
        FGrid->WriteCellText(Cell.X, Cell.Y, Text);
    HideArrows();
}

void TGridDropTarget::URLDropped(TPoint P, const String& URL)
{
    const TGridCoord Cell = FGrid->ScreenToCell(P);
    bool Allow = true;
    if (FGrid->OnOleDropURL)
        FGrid->OnOleDropURL(FGrid, Cell.Y, Cell.X, URL, Allow);
    if (Allow && Cell.X >= 0 && Cell.Y >= 0)
        FGrid->WriteCellText(Cell.X, Cell.Y, URL);
    HideArrows();
}

void TGridDropTarget::FilesDropped(TPoint P, TStrings* Names)
{
    // Only a drop of a single file is handled; with several files the arrows are just hidden.
    if (Names->Count() == 1) {
        const TGridCoord Cell = FGrid->ScreenToCell(P);
        const String Name = Names->Strings(0);
        bool Allow = true;
        if (FGrid->OnOleDropFile)
            FGrid->OnOleDropFile(FGrid, Cell.Y, Cell.X, Name, Allow);
        if (Allow) {
            String Upper = Name;
            // Uppercased so the extension test ignores case; find matches anywhere in the name, so
            // ".XLSX" also matches ".XLS".
            for (char& C : Upper)
                C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
            // One flag runs through both checks: the handler's answer for
            // the CSV load is what it is handed for the workbook import.
            if (Upper.find(".CSV") != String::npos) {
                if (FGrid->OnOleDrop)
                    FGrid->OnOleDrop(FGrid, -1, -1, Name, Allow);
                if (Allow)
                    LoadDroppedCSV(FGrid, Name);
            }
            // A name that contains both ".CSV" and ".XLS" is offered to both imports in turn.
            if (Upper.find(".XLS") != String::npos) {
                if (FGrid->OnOleDrop)
                    FGrid->OnOleDrop(FGrid, -1, -1, Name, Allow);
                if (Allow)
                    LoadDroppedWorkbook(FGrid, Name);
            }
        }
    }
    HideArrows();
}

void TGridDropTarget::ColumnDropped(TPoint P, int Column)
{
    // The arrows and the header button are hidden only when a column was among the offered
    // formats.
    if (OfferedFormats & ofColumn) {
        FGrid->DragDrop().DropArrow(ArrowDown)->SetVisible(false);
        FGrid->DragDrop().DropArrow(ArrowUp)->SetVisible(false);
        FGrid->DragDrop().HeaderDragButton()->SetVisible(false);
    }
    const TGridCoord Cell = FGrid->ScreenToCell(P);
    if (FGrid->OnOleDropCol)
        FGrid->OnOleDropCol(FGrid, Cell.Y, Cell.X, Column);
}

// ---------------------------------------------------------------------------
// TGridDropSource

void TGridDropSource::EffectChanged(DWORD Effect)
{
    // Other effects leave FLastEffect at the last copy or move.
    if (Effect == DROPEFFECT_COPY || Effect == DROPEFFECT_MOVE)
        FLastEffect = Effect;
}

void TGridDropSource::DragMoved()
{
    POINT Cursor{};
    GetCursorPos(&Cursor);
    if (FGrid->DragDropSettings()->ShowCells) {
        // With ShowCells the picture follows the cursor 4 pixels down and right, and the header
        // button is not moved.
        FGrid->DragDrop().MoveDragPicture(TPoint{Cursor.x + 4, Cursor.y + 4});
        return;
    }
    TPopupButton* Button = FGrid->DragDrop().HeaderDragButton();
    if (Button->Visible())
        Button->SetBounds(Cursor.x, Cursor.y - Button->Height(), Button->Width(), Button->Height());
}

void TGridDropSource::DragReleased()
{
    if (FGrid->DragDropSettings()->ShowCells)
        FGrid->DragDrop().FreeDragPicture();
}

// ---------------------------------------------------------------------------
// The grid's side

TArrowWindow* TGridDragDrop::DropArrow(int Direction)
{
    // Each direction's window is created on first use and reused afterwards.
    TArrowWindow*& A = FDropArrows[std::clamp(Direction, 0, 3)];
    if (!A)
        A = new TArrowWindow(&G, Direction);   // owned by the grid
    return A;
}

void TGridDragDrop::HideArrows()
{
    for (TArrowWindow* A : FDropArrows)
        if (A)
            A->SetVisible(false);
}

TPopupButton* TGridDragDrop::HeaderDragButton()
{
    // Created hidden and parented to the grid on first use.
    if (!FHeaderDragButton) {
        FHeaderDragButton = new TPopupButton(&G);   // owned by the grid
        FHeaderDragButton->SetVisible(false);
        FHeaderDragButton->SetParent(&G);
    }
    return FHeaderDragButton;
}

void TGridDragDrop::HideHeaderDragButton()
{
    if (FHeaderDragButton) {
        FHeaderDragButton->SetEnabled(false);
        FHeaderDragButton->SetVisible(false);
    }
}

void TGridDragDrop::UpdateOleDropTarget(bool Value)
{
    // No drop target is registered at design time.
    if (G.IsDesigning())
        return;
    if (Value) {
        if (FOleRegistered)
            return;
        auto* Target = new TGridDropTarget(&G);
        Target->AddRef();
        Target->AcceptText = G.DragDropSettings()->OleAcceptText;
        Target->AcceptFiles = G.DragDropSettings()->OleAcceptFiles;
        Target->AcceptURLs = G.DragDropSettings()->OleAcceptURLs;
        // Registration is attempted only when the grid has a window handle or a parent. The
        // reference taken above stays with FOleDropTarget on success and is released on failure.
        FOleRegistered = G.HandleAllocated() || G.Parent() ? RegisterDragDrop(G.Handle(), Target) == S_OK : false;
        if (FOleRegistered)
            FOleDropTarget = Target;
        else
            Target->Release();
        return;
    }
    // The registration is revoked only while the window exists; the target's reference is released
    // either way.
    if (FOleRegistered && G.HandleAllocated())
        RevokeDragDrop(G.Handle());
    FOleRegistered = false;
    if (FOleDropTarget) {
        FOleDropTarget->Release();
        FOleDropTarget = nullptr;
    }
}

TGridCoord TGridDragDrop::ScreenToCell(TPoint P)
{
    const TPoint C = G.ScreenToClient(P);
    const TGridCoord Cell = G.MouseCoord(C.x, C.y);
    // A point off the cells always comes back as (-1, -1), whichever coordinate was negative.
    if (Cell.X < 0 || Cell.Y < 0)
        return TGridCoord{-1, -1};
    return Cell;
}

// Rows come from the disjunct selection flags or from the selection range, and columns from the
// selection, widened to all columns for entire-row drags. Cells are joined by tabs and rows by CR
// LF, and the wide text is built in step with the 8-bit text.
String TGridDragDrop::GetDragText(WideString* WideText)
{
    TGridRect R = G.Selection();
    if (G.HasOption(goRowSelect) && G.DragDropSettings()->OleEntireRows) {
        R.Left = 0;
        R.Right = G.ColCount() - 1;
    }
    std::vector<int> Rows;
    if (G.MouseActions()->DisjunctRowSelect()) {
        for (int Row = G.FixedRows(); Row < G.RowCount(); ++Row) {
            // With persistent row selection the flags are keyed by real row index rather than by
            // the displayed row.
            const int Key = G.MouseActions()->RowSelectPersistent ? G.RealRowIndex(Row) : Row;
            if (G.RowSelectFlags().Get(Key) != 0)
                Rows.push_back(Row);
        }
    } else {
        for (int Row = R.Top; Row <= R.Bottom; ++Row)
            Rows.push_back(Row);
    }
    String Text;
    WideString Wide;
    for (size_t I = 0; I < Rows.size(); ++I) {
        if (I > 0) {
            Text += "\r\n";
            Wide += L"\r\n";
        }
        for (int C = R.Left; C <= R.Right; ++C) {
            if (C > R.Left) {
                Text += '\t';
                Wide += L'\t';
            }
            WideString W;
            Text += DragCellText(&G, C, Rows[I], W);
            Wide += W;
        }
    }
    if (WideText)
        *WideText = Wide;
    return Text;
}

// Returns false when the grid is no drop source, the point is off the cells, or the handler
// vetoes; otherwise true once a drag ran, even a cancelled one.
bool TGridDragDrop::StartOleDrag(int X, int Y)
{
    TDragDropSettings* S = G.DragDropSettings();
    if (!S->OleDropSource)
        return false;
    const TGridCoord Cell = G.MouseCoord(X, Y);
    if (Cell.X < 0 || Cell.Y < 0)
        return false;
    // The handlers get the real column index, while the cell text is read at the displayed
    // indexes.
    const int C = G.RealColIndex(Cell.X);
    bool Allow = true;
    if (G.OnOleDrag)
        G.OnOleDrag(&G, Cell.Y, C, G.ReadCellText(Cell.X, Cell.Y), Allow);
    if (!Allow)
        return false;
    auto* Source = new TGridDropSource(&G);
    Source->AddRef();
    if (G.OnOleDragStart)
        G.OnOleDragStart(&G, Cell.Y, C);
    const TPoint P = G.ClientToScreen(TPoint{X, Y});
    if (S->ShowCells)
        ShowDragPicture(P);
    const DWORD Allowed = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    DWORD Effect = DROPEFFECT_NONE;
    // A press on a fixed header row starts a column drag when column drag and drop is on; every
    // other press starts a text drag.
    if (Cell.Y < G.FixedRows() && S->OleColumnDragDrop) {
        ShowHeaderDragButton(Cell.X, Cell.Y, P);
        const HRESULT Hr = Source->StartColumnDrag(Cell.X, Allowed, Effect);
        if (Hr != DRAGDROP_S_CANCEL && G.OnOleDragStop)
            G.OnOleDragStop(&G, static_cast<int>(Effect));
        HeaderDragButton()->SetVisible(false);
        DropArrow(ArrowUp)->SetVisible(false);
        DropArrow(ArrowDown)->SetVisible(false);
    } else {
        // Kept for the drag's length so a drop into this same grid can shift it;
        // RemoveDraggedCells then uses it after a move.
        G.DragSourceRect = G.Selection();
        FInserted = TInsertedRows{};
        WideString WideText;
        const String Text = G.GetDragText(&WideText);
        // A cell of packed wide text goes in converted: its raw bytes would
        // be cut at their first NUL.
        const String Rich = IsPackedWideCell(&G, Cell.X, Cell.Y) ? WideToStr(G.ReadWideCellText(Cell.X, Cell.Y))
                                                                 : G.Cells(Cell.X, Cell.Y);
        const HRESULT Hr = Source->StartTextDrag(Text, Rich, Effect, Allowed, WideText);
        // A cancelled drag neither removes cells nor calls OnOleDragStop.
        if (Hr != DRAGDROP_S_CANCEL) {
            if (Effect == DROPEFFECT_MOVE)
                RemoveDraggedCells();
            if (G.OnOleDragStop)
                G.OnOleDragStop(&G, static_cast<int>(Effect));
        }
        FInserted = TInsertedRows{};
        G.DragSourceRect = TGridRect{-1, -1, -1, -1};
    }
    // A drag ended by Escape never released the picture.
    FreeDragPicture();
    Source->Release();
    return true;
}

void TGridDragDrop::ShowDragPicture(TPoint At)
{
    if (!FDragPicture) {
        // The picture shows the selected cells that are in view, drawn
        // without the selection colour.
        const TGridRect S = G.Selection();
        // Only the part of the selection that is in view is drawn.
        const TGridRect Shown{std::max(G.LeftCol(), S.Left), std::max(G.TopRow(), S.Top),
                              std::min(S.Right, G.LeftCol() + G.VisibleColCount() - 1),
                              std::min(S.Bottom, G.TopRow() + G.VisibleRowCount() - 1)};
        const bool Shows = G.ShowSelection;
        // Selection drawing is turned off just while the image is made, then set back as it was.
        G.SetShowSelection(false);
        FDragPicture = G.CreateDragImageForm(Shown);
        G.SetShowSelection(Shows);
        ShowWindow(FDragPicture->Handle(), SW_SHOWNOACTIVATE);
    }
    MoveDragPicture(At);
}

void TGridDragDrop::ShowCellsPicture(const TGridRect& R)
{
    // An existing picture is kept as it is.
    if (FDragPicture)
        return;
    FDragPicture = G.CreateDragImageForm(R);
    ShowWindow(FDragPicture->Handle(), SW_SHOWNOACTIVATE);
}

void TGridDragDrop::MoveDragPicture(TPoint At)
{
    if (FDragPicture)
        SetWindowPos(FDragPicture->Handle(), HWND_TOPMOST, At.x, At.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void TGridDragDrop::FreeDragPicture()
{
    // Deleting a null pointer does nothing, so this may run after drags that made no picture.
    delete FDragPicture;   // owned by the grid; freed when its drag ends
    FDragPicture = nullptr;
}

void TGridDragDrop::ShowHeaderDragButton(int ACol, int ARow, TPoint At)
{
    TPopupButton* Button = HeaderDragButton();
    Button->SetCaption(G.Cells(ACol, ARow));
    // Sized to the column's width and to the height of row 0.
    Button->SetBounds(At.x, At.y, G.ColWidths(ACol), G.RowHeights(0));
    const TGridLook Look = G.Look;
    // Gradient colours only for the gradient looks, the mirror colours only for the Vista look;
    // clNone otherwise.
    const bool Gradient = Look == glQJX || Look == glXP || Look == glVista;
    Button->SetColorFrom(Gradient ? G.FixedGradientFrom : clNone);
    Button->SetColorTo(Gradient ? G.FixedGradientTo : clNone);
    Button->SetColorMirrorFrom(Look == glVista ? G.FixedGradientMirrorFrom : clNone);
    Button->SetColorMirrorTo(Look == glVista ? G.FixedGradientMirrorTo : clNone);
    Button->SetImages(G.GridImages);
    Button->SetVisible(true);
    SetWindowPos(Button->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TGridDragDrop::RemoveDraggedCells()
{
    const TGridRect Src = G.DragSourceRect;
    TDragDropSettings* S = G.DragDropSettings();
    const bool Disjunct = G.MouseActions()->DisjunctRowSelect();
    // Rows are removed only with row select and OleRemoveRows; otherwise cells are cleared unless
    // OleCopyAlways is set.
    if (S->OleRemoveRows && G.HasOption(goRowSelect)) {
        if (Disjunct) {
            G.RemoveSelectedRows();
            return;
        }
        // Rows a drop inserted inside the source block stay.
        if (FInserted.Row >= 0) {
            // For example, source rows 5 to 10 with 2 rows inserted at row 7: rows 9 and 10 are
            // removed first, then rows 5 and 6, leaving the inserted rows 7 and 8. Removing the
            // lower part first keeps Src.Top valid for the second call.
            const TInsertedRows In = FInserted;
            G.RemoveRows(In.Row + In.Count, Src.Bottom - (In.Row + In.Count) + 1);
            G.RemoveRows(Src.Top, In.Row - Src.Top);
        } else
            G.RemoveRows(Src.Top, Src.Bottom - Src.Top + 1);
    } else if (!S->OleCopyAlways) {
        if (Disjunct)
            G.ClearSelectedCells();
        else
            G.ClearRect(Src.Left, Src.Top, Src.Right, Src.Bottom);
    }
}
