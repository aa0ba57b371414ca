// Copy, cut and paste of cells through the system clipboard: tab-separated
// text (with the same text as Unicode), the rich text of one cell and the
// grid's own cell format; paste fills a selection with a repeated value, a
// series or a pattern.
#include "grid/interaction/GridClipboard.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "framework/Codepage.h"
#include "framework/StrUtils.h"
#include "framework/Stream.h"
#include "grid/core/FloatingFooter.h"
#include "grid/core/GridCellStreamCodec.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridDateUtils.h"
#include "grid/core/GridLimits.h"
#include "grid/core/GridNumberText.h"
#include "grid/core/GridTextUtils.h"
#include "grid/core/MouseActions.h"
#include "grid/core/Navigation.h"
#include "grid/core/ProGrid.h"
#include "grid/interaction/GridTransfer.h"
#include "grid/interaction/LocaleFormats.h"

namespace {

// Opens the clipboard for the time the object lives (OpenClipboard,
// CloseClipboard). Another program (the system's clipboard manager among
// them) may hold it for a moment, so the opening is tried for up to about
// 200 ms; Opened() is false when it stays held.
class TClipboardSession {
public:
    explicit TClipboardSession(HWND Owner)
    {
        for (int Try = 0; Try < 40 && !FOpened; ++Try) {
            FOpened = OpenClipboard(Owner) != 0;
            if (!FOpened)
                Sleep(5);
        }
    }
    ~TClipboardSession()
    {
        if (FOpened)
            CloseClipboard();
    }
    TClipboardSession(const TClipboardSession&) = delete;
    TClipboardSession& operator=(const TClipboardSession&) = delete;
    bool Opened() const { return FOpened; }

private:
    bool FOpened = false;
};

// A movable global block holding Bytes (plus Extra zero bytes), handed to
// the clipboard under Format; freed again when the clipboard refuses it.
void PutGlobalBlock(unsigned Format, const void* Bytes, std::size_t Size, std::size_t Extra, UINT Flags)
{
    HGLOBAL Block = GlobalAlloc(Flags | GMEM_ZEROINIT, Size + Extra);
    if (!Block)
        return;
    void* P = GlobalLock(Block);
    if (!P) {
        GlobalFree(Block);
        return;
    }
    if (Size > 0)
        memcpy(P, Bytes, Size);
    GlobalUnlock(Block);
    if (!SetClipboardData(Format, Block))
        GlobalFree(Block);
}

// The window the clipboard is opened with: the grid's own, or for a grid
// without one a message-only window of this module (a clipboard opened
// without a window cannot take data).
HWND OwnerWindow(TProStringGrid* Grid)
{
    if (Grid->HandleAllocated())
        return Grid->Handle();
    static HWND Spare = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    return Spare;
}

bool StartsWith(const String& S, const char* Prefix) { return S.rfind(Prefix, 0) == 0; }

// The lines of a tab-separated text: lines end at CR (an LF right after it
// is skipped) or at the end of the text. A line is a view into the text;
// its fields are split when they are needed.
struct TClipLine {
    std::string_view Text;
    bool MoreFollows = false;   // more text comes after this line

    std::size_t FieldCount() const { return static_cast<std::size_t>(std::count(Text.begin(), Text.end(), '\t')) + 1; }
    bool LastFieldEmpty() const { return Text.empty() || Text.back() == '\t'; }
    // The fields, into Fields (emptied first).
    void Split(std::vector<std::string_view>& Fields) const
    {
        Fields.clear();
        std::size_t F = 0;
        for (;;) {
            const std::size_t Tab = Text.find('\t', F);
            if (Tab == std::string_view::npos) {
                Fields.push_back(Text.substr(F));
                return;
            }
            Fields.push_back(Text.substr(F, Tab - F));
            F = Tab + 1;
        }
    }
};

std::vector<TClipLine> SplitClipboardText(std::string_view Text)
{
    std::vector<TClipLine> Lines;
    std::size_t Pos = 0;
    while (Pos < Text.size() || Lines.empty()) {
        const std::size_t Cr = Text.find('\r', Pos);
        const std::size_t End = Cr == std::string_view::npos ? Text.size() : Cr;
        TClipLine L;
        L.Text = Text.substr(Pos, End - Pos);
        Pos = End;
        if (Cr != std::string_view::npos) {
            ++Pos;
            if (Pos < Text.size() && Text[Pos] == '\n')
                ++Pos;
        }
        L.MoreFollows = Cr != std::string_view::npos;
        Lines.push_back(L);
        if (Cr == std::string_view::npos)
            break;
    }
    // A text that ends with a line end has an empty last line.
    if (Lines.back().MoreFollows)
        Lines.push_back(TClipLine{});
    return Lines;
}

// Where a text paste at (ACol, ARow) reaches: the columns its pasted fields
// need and the row of its last line (the empty line after a final line end
// is counted, not pasted: it neither moves on to a row nor adds a column).
void PastedTextExtent(const std::vector<TClipLine>& Lines, int ACol, int ARow, Int64& Cols, Int64& LastRow)
{
    LastRow = ARow;
    for (std::size_t L = 0; L < Lines.size(); ++L) {
        const TClipLine& Line = Lines[L];
        std::size_t Fields = Line.FieldCount();
        if (L + 1 == Lines.size() && Line.LastFieldEmpty())
            --Fields;
        if (Fields > 0)
            Cols = std::max<Int64>(Cols, Int64{ACol} + static_cast<Int64>(Fields));
        if (!Line.MoreFollows)
            break;
        if (L + 2 == Lines.size() && !Lines.back().MoreFollows && Lines.back().Text.empty())
            continue;
        ++LastRow;
    }
}

// A quoted multi-line field: its quotes removed, each character 11 made CR
// LF, and each lone LF too, so that a copied multi-line cell (whose lines
// the copy joins by LF) comes back with the line ends it had.
String UnquoteMultiLineField(String F)
{
    if (!F.empty() && F.front() == '"')
        F.erase(0, 1);
    if (!F.empty() && F.back() == '"' && F.find('"') == F.size() - 1)
        F.pop_back();
    String Out;
    for (std::size_t i = 0; i < F.size(); ++i) {
        const char C = F[i];
        if (C == '\x0B' || (C == '\n' && (i == 0 || F[i - 1] != '\r')))
            Out += "\r\n";
        else
            Out += C;
    }
    return Out;
}

// printf-style formatting of one floating-point value by a format of the
// grid; a format that does not take exactly one double falls back to two
// decimals, so no format can read arguments that are not there.
String FormatFloatValue(const String& Format, double Value)
{
    char Buf[128];
    const int N = std::snprintf(Buf, sizeof Buf, FormatArgKind(Format) == fakFloat ? Format.c_str() : "%.2f", Value);
    return N < 0 ? String() : String(Buf, static_cast<std::size_t>(std::min<int>(N, sizeof Buf - 1)));
}

} // namespace

void MeasureClipboardText(const String& Text, int& Width, int& LastLine)
{
    Width = 0;
    LastLine = 0;
    for (const TClipLine& L : SplitClipboardText(Text)) {
        Width = std::max(Width, static_cast<int>(L.FieldCount()));
        if (L.Text.empty())
            --LastLine;
        if (L.MoreFollows)
            ++LastLine;
    }
}

bool ClipboardHasFormat(unsigned Format) { return IsClipboardFormatAvailable(Format) != 0; }

String ClipboardBytes(unsigned Format)
{
    TClipboardSession Session(nullptr);
    if (!Session.Opened())
        return String();
    HANDLE H = GetClipboardData(Format);
    if (!H)
        return String();
    const SIZE_T Size = GlobalSize(H);
    const void* P = GlobalLock(H);
    if (!P)
        return String();
    String Bytes(static_cast<const char*>(P), Size);
    GlobalUnlock(H);
    return Bytes;
}

WideString ClipboardWideText()
{
    const String Bytes = ClipboardBytes(CF_UNICODETEXT);
    WideString W(Bytes.size() / sizeof(wchar_t), L'\0');
    if (!W.empty())
        std::memcpy(W.data(), Bytes.data(), W.size() * sizeof(wchar_t));
    const auto End = W.find(L'\0');
    if (End != WideString::npos)
        W.resize(End);
    return W;
}

// ---- Copy and cut -----------------------------------------------------------

void TGridTransfer::ExpandSelectionToMerged()
{
    TGridRect S = G.Selection();
    const TGridRect Old = S;
    if (G.IsMergedCell(S.Left, S.Top)) {
        const TPoint B = G.BaseCell(S.Left, S.Top);
        S.Left = std::min<int>(S.Left, B.x);
        S.Top = std::min<int>(S.Top, B.y);
    }
    if (G.IsMergedCell(S.Right, S.Bottom)) {
        const TPoint B = G.BaseCell(S.Right, S.Bottom);
        const TPoint Span = G.MergedSpan(S.Right, S.Bottom);
        S.Right = std::max<int>(S.Right, B.x + Span.x);
        S.Bottom = std::max<int>(S.Bottom, B.y + Span.y);
    }
    if (!(S == Old))
        G.SetSelection(S);
}

void TGridTransfer::CopySelectionToClipboard()
{
    ExpandSelectionToMerged();
    if ((!G.MouseActions()->DisjunctRowSelect() && !G.MouseActions()->DisjunctColSelect()) ||
        G.Navigation()->AllowFmtClipboard) {
        const TGridRect S = G.Selection();
        CopyBlockToClipboard(TRect{S.Left, S.Top, S.Right, S.Bottom}, false);
    } else {
        CopyBlockToClipboard(TRect{0, 0, G.ColCount() - 1, G.RowCount() - 1}, true);
    }
    LastClipboardActionWasCopy = true;
}

void TGridTransfer::CopyBlockToClipboard(const TRect& Block, bool DisjunctOnly)
{
    CopyOrigin = TPoint{Block.left, Block.top};
    G.ReportProgress(0, -1);
    // The text for CF_TEXT and the same text as Unicode: a cell of packed
    // wide text goes in converted, never raw (its bytes may hold NUL, TAB
    // or CR), and whole in the Unicode text.
    String Text;
    WideString Wide;
    const bool RowDisjunct = G.MouseActions()->DisjunctRowSelect();
    const bool ColDisjunct = G.MouseActions()->DisjunctColSelect();
    for (int R = Block.top; R <= Block.bottom; ++R) {
        G.ReportProgress(1, R);
        const int SelRow = G.MouseActions()->RowSelectPersistent ? G.DisplayToRealRow(R) : R;
        if (RowDisjunct && DisjunctOnly && !ColDisjunct && !G.IsRowSelected(SelRow))
            continue;
        bool Any = false;
        for (int C = Block.left; C <= Block.right; ++C) {
            if (ColDisjunct && DisjunctOnly && !G.IsColSelected(C))
                continue;
            const int RC = G.DisplayToRealCol(C);
            String S;
            G.GetCellTextForSave(RC, R, S);
            WideString W;
            const bool Packed = GetCellTextKind(S, false) == ctkWide;
            if (Packed) {
                W = UnpackWideText(S);
                S = WideToStr(W);
            }
            if (S.find('\r') != String::npos) {
                S = '"' + RemoveCarriageReturns(S) + '"';
                if (Packed) {
                    WideString Q = L"\"";
                    for (wchar_t Ch : W)
                        if (Ch != L'\r')
                            Q += Ch;
                    W = Q + L"\"";
                }
            }
            if (!G.Navigation()->CopyHTMLTagsToClipboard && S.find("</") != String::npos)
                S = G.ReadCellPlainText(RC, R);
            if (!Packed)
                W = StrToWide(S);
            Text += S + '\t';
            Wide += W + L'\t';
            Any = true;
        }
        if (Any) {
            Text.pop_back();
            Wide.pop_back();
        }
        if (Block.bottom > Block.top) {
            Text += "\r\n";
            Wide += L"\r\n";
        }
    }
    {
        TClipboardSession Session(OwnerWindow(&G));
        if (Session.Opened()) {
            EmptyClipboard();
            PutGlobalBlock(CF_TEXT, Text.data(), Text.size(), 1, GMEM_MOVEABLE);
            PutGlobalBlock(CF_UNICODETEXT, Wide.data(), Wide.size() * sizeof(wchar_t), sizeof(wchar_t),
                           GMEM_MOVEABLE);
        }
    }
    if (G.Navigation()->AllowRTFClipboard)
        CopyRichTextCellToClipboard(Block.left, Block.top);
    if (G.Navigation()->AllowFmtClipboard)
        CopyCellStreamToClipboard(Block);
    G.ReportProgress(2, -1);
}

void TGridTransfer::CopyRichTextCellToClipboard(int ACol, int ARow)
{
    const String S = G.Cells(ACol, ARow);
    // Packed wide text is no rich text, though its bytes may hold "{\\" (a
    // code unit 0x7B5C): raw, it would be cut at its first NUL byte.
    if (S.find("{\\") == String::npos || StartsWith(S, WideTextMarker))
        return;
    static const UINT RtfFormat = RegisterClipboardFormatW(L"Rich Text Format");
    TClipboardSession Session(OwnerWindow(&G));
    if (Session.Opened())
        PutGlobalBlock(RtfFormat, S.data(), S.size(), 1, GMEM_MOVEABLE);
}

void TGridTransfer::CopyCellStreamToClipboard(const TRect& Block)
{
    // Cell positions travel as 16-bit numbers: a block reaching past them
    // is offered as text only.
    if (Block.right > 65535 || Block.bottom > 65535)
        return;
    TMemoryStream Stream;
    WriteCellBinaryStream(Block, &Stream);
    TClipboardSession Session(OwnerWindow(&G));
    if (Session.Opened())
        PutGlobalBlock(ProGridClipboardFormat(), Stream.Memory(), static_cast<std::size_t>(Stream.Size()), 0,
                       GMEM_MOVEABLE | GMEM_DDESHARE);
}

void TGridTransfer::CutSelectionToClipboard()
{
    CopySelectionToClipboard();
    // Selected rows and columns are cleared cell by cell, like the block
    // below: only cells that may be edited (or all with AllowClipboardAlways),
    // each change recorded in one undo group.
    const auto ClearCutCell = [this](int RC, int R) {
        if (!G.IsCellEditable(RC, R) && !G.Navigation()->AllowClipboardAlways)
            return;
        if (G.UndoRedo())
            G.UndoRedo()->AddChange(RC, R, G.ReadCellText(RC, R), String());
        G.ClearRect(RC, R, RC, R);
    };
    if (G.MouseActions()->DisjunctRowSelect()) {
        if (G.UndoRedo())
            G.UndoRedo()->StartSequence();
        for (int R = G.TStringGrid::FixedRows(); R < G.RowCount(); ++R)
            if (G.IsRowSelected(R))
                for (int C = 0; C < G.AllColCount(); ++C)
                    ClearCutCell(C, R);
        if (G.UndoRedo())
            G.UndoRedo()->StopSequence();
    } else if (G.MouseActions()->DisjunctColSelect()) {
        if (G.UndoRedo())
            G.UndoRedo()->StartSequence();
        for (int C = G.TStringGrid::FixedCols(); C < G.ColCount(); ++C)
            if (G.IsColSelected(C))
                for (int R = 0; R < G.RowCount(); ++R)
                    ClearCutCell(C, R);
        if (G.UndoRedo())
            G.UndoRedo()->StopSequence();
    } else {
        const TGridRect S = G.Selection();
        if (G.UndoRedo())
            G.UndoRedo()->StartSequence();
        for (int R = S.Top; R <= S.Bottom; ++R)
            for (int C = S.Left; C <= S.Right; ++C) {
                const int RC = G.DisplayToRealCol(C);
                if (G.IsCellEditable(RC, R) || G.Navigation()->AllowClipboardAlways)
                    G.PasteCell(C, R, String());
            }
        if (G.UndoRedo())
            G.UndoRedo()->StopSequence();
        if (G.Navigation()->AllowFmtClipboard)
            G.FreeCellObjects(S.Left, S.Top, S.Right, S.Bottom);
    }
    LastClipboardActionWasCopy = false;
    if (G.HiddenColCount() > 0)
        G.Invalidate();
}

// ---- Paste --------------------------------------------------------------------

bool TGridTransfer::AllowFormattedClipboard() { return G.Navigation()->AllowFmtClipboard; }

void TGridTransfer::PasteCell(int ACol, int ARow, const String& Value)
{
    const int RC = G.DisplayToRealCol(ACol);
    if (G.UndoRedo())
        G.UndoRedo()->AddChange(RC, ARow, G.ReadCellText(RC, ARow), Value);
    TCellGraphic* Gr = G.GetCellGraphic(RC, ARow);
    if (Gr && IsCheckBoxType(Gr->CellType)) {
        String True;
        G.GetCheckTrue(RC, ARow, True);
        G.ChangeCheckBoxState(RC, ARow, Value == True);
    } else {
        G.WriteCellText(RC, ARow, Value);
    }
    if (RC != ACol)
        G.RepaintCell(ACol, ARow);
}

int TGridTransfer::PasteFromClipboardAt(int ACol, int ARow)
{
    const unsigned CellFormat = ProGridClipboardFormat();
    if (G.AllowFormattedClipboard() && ClipboardHasFormat(CellFormat)) {
        const String Bytes = ClipboardBytes(CellFormat);
        G.BeforePasteHook();
        // The block is read whole and checked, the counts raised to hold it,
        // and only then written: a damaged block leaves the grid as it was.
        std::size_t Pos = 0;
        const TCellStreamHeader H = ReadCellStreamBytes(TPoint{ACol, ARow}, Bytes, Pos,
                                                      G.Navigation()->AllowClipboardColGrow,
                                                      G.Navigation()->AllowClipboardRowGrow);
        const bool FromHere = G.HandleAllocated() && H.ID == static_cast<Integer>(reinterpret_cast<INT_PTR>(G.Handle()));
        LastPasteRect = TRect{ACol, ARow, ACol + H.ColCount - 1, ARow + H.RowCount - 1};
        G.PasteSelectionHook(FromHere ? CopyOrigin : TPoint{-1, -1}, LastPasteRect, LastClipboardActionWasCopy);
        G.AfterPasteHook();
        // 65,536 x 65,536 cells do not fit an int: the count stops at its largest value.
        return static_cast<int>(std::min<Int64>(Int64{H.ColCount} * H.RowCount, INT_MAX));
    }
    static const UINT RtfFormat = RegisterClipboardFormatW(L"Rich Text Format");
    if (G.Navigation()->AllowRTFClipboard && ClipboardHasFormat(RtfFormat)) {
        String Bytes = ClipboardBytes(RtfFormat);
        Bytes.resize(strnlen(Bytes.data(), Bytes.size()));
        if (G.IsCellEditable(G.DisplayToRealCol(ACol), ARow))
            G.PasteCell(ACol, ARow, Bytes);
        return 0;
    }
    if (ClipboardHasFormat(CF_TEXT)) {
        String Bytes = ClipboardBytes(CF_TEXT);
        Bytes.resize(strnlen(Bytes.data(), Bytes.size()));
        return PasteTextAt(ACol, ARow, Bytes.c_str());
    }
    return 0;
}

int TGridTransfer::PasteTextAt(int ACol, int ARow, const char* Text)
{
    if (ACol < 0 || ARow < 0 || !Text)
        return 0;
    if (!G.HasOption(goEditing) && !G.Navigation()->AllowClipboardAlways && !G.MouseActions()->RangeSelectAndEdit)
        return 0;
    if (G.UndoRedo())
        G.UndoRedo()->StartSequence();
    TRect Pasted{ACol, ARow, ACol, ARow};
    int Count = 0;
    int Row = ARow;
    int RightMost = ACol;
    const std::vector<TClipLine> Lines = SplitClipboardText(std::string_view(Text));
    // The counts the text needs are checked against the grid's limits
    // before anything changes, then set at once.
    Int64 NeededCols = G.ColCount();
    Int64 LastRow = ARow;
    PastedTextExtent(Lines, ACol, ARow, NeededCols, LastRow);
    if (!G.Navigation()->AllowClipboardColGrow)
        NeededCols = G.ColCount();
    // Rows grow one at a time from the last row on (the footer row staying
    // last), so only a paste that starts inside the grid adds rows.
    const bool FooterRow = G.FloatingFooter()->Visible() && G.FloatingFooter()->FooterStyle() == fsFixedLastRow;
    const Int64 Limit = FooterRow ? G.RowCount() - 1 : G.RowCount();
    Int64 NeededRows = G.RowCount();
    if (G.Navigation()->AllowClipboardRowGrow && ARow < Limit && LastRow >= Limit)
        NeededRows += LastRow - Limit + 1;
    CheckGridCounts(NeededCols, NeededRows, "Pasted text");
    if (NeededCols > G.ColCount())
        G.SetColCount(static_cast<int>(NeededCols));
    if (NeededRows > G.RowCount())
        G.SetRowCount(static_cast<int>(NeededRows));
    LastPasteRect = TRect{ACol, ARow, ACol, ARow};
    std::vector<std::string_view> Fields;
    for (std::size_t L = 0; L < Lines.size(); ++L) {
        const TClipLine& Line = Lines[L];
        Line.Split(Fields);
        // The row's storage grows once for the fields that hold a text and
        // land inside the grid (those beyond its columns are never written).
        const std::size_t Room =
            Row < G.RowCount() ? static_cast<std::size_t>(std::max(0, G.ColCount() - ACol)) : std::size_t{0};
        const auto InGrid = Fields.begin() + static_cast<std::ptrdiff_t>(std::min(Fields.size(), Room));
        G.ExpectRowCells(Row, static_cast<int>(std::count_if(Fields.begin(), InGrid,
                                                           [](std::string_view F) { return !F.empty(); })));
        int C = ACol;
        for (std::size_t F = 0; F < Fields.size(); ++F, ++C) {
            String Value(Fields[F]);
            ++Count;
            const bool LastOfText = L + 1 == Lines.size() && F + 1 == Fields.size();
            if (LastOfText && Value.empty())
                continue;
            LastPasteRect.right = std::max<int>(LastPasteRect.right, C);
            LastPasteRect.bottom = Row;
            if (Value.find('\n') != String::npos)
                Value = UnquoteMultiLineField(Value);
            if (C >= G.ColCount() && G.Navigation()->AllowClipboardColGrow)
                G.SetColCount(C + 1);
            if (C >= G.ColCount() || Row >= G.RowCount())
                continue;
            const int RC = G.DisplayToRealCol(C);
            if (!G.IsCellEditable(RC, Row) && !G.Navigation()->AllowClipboardAlways)
                continue;
            RightMost = std::max(RightMost, C);
            bool Allow = true;
            if (StartsWith(Value, WideTextMarker)) {
                WideString W = UnpackWideText(Value);
                if (G.OnClipboardBeforePasteWideCell)
                    G.OnClipboardBeforePasteWideCell(&G, C, Row, W, Allow);
                Value = PackWideText(W);
            } else if (G.OnClipboardBeforePasteCell) {
                G.OnClipboardBeforePasteCell(&G, C, Row, Value, Allow);
            }
            if (Allow)
                G.PasteCell(C, Row, Value);
        }
        if (!Line.MoreFollows)
            break;
        // The empty line after a final line end is counted, not pasted: it
        // neither moves on to a row nor adds one.
        if (L + 2 == Lines.size() && !Lines.back().MoreFollows && Lines.back().Text.empty())
            continue;
        ++Row;
    }
    G.ExpectRowCells(-1, 0);
    Pasted.right = RightMost;
    Pasted.bottom = Row;
    if (G.UndoRedo())
        G.UndoRedo()->StopSequence();
    G.PasteSelectionHook(CopyOrigin, Pasted, LastClipboardActionWasCopy);
    G.CellsChanged(TRect{G.DisplayToRealCol(ACol), ARow, G.DisplayToRealCol(RightMost), Row});
    return Count;
}

void TGridTransfer::PasteSelectionFromClipboard()
{
    G.ReportPasteProgress(0, -1);
    ExpandSelectionToMerged();
    const TGridRect S = G.Selection();
    const int N = PasteFromClipboardAt(G.HasOption(goRowSelect) ? G.TStringGrid::FixedCols() : S.Left, S.Top);
    const Int64 Cells = Int64{S.Bottom - S.Top + 1} * (S.Right - S.Left + 1);
    if (!G.Navigation()->AllowSmartClipboard || Cells == Int64{N} - 1)
        return;
    G.BeforePasteHook();
    if (N == 1 && Cells > 1) {
        const int FirstCol = G.DisplayToRealCol(S.Left);
        String Value = G.Cells(FirstCol, S.Top);
        TCellGraphic* Gr = G.GetCellGraphic(FirstCol, S.Top);
        if (Gr && IsCheckBoxType(Gr->CellType)) {
            if (Gr->CellBoolean)
                G.GetCheckTrue(FirstCol, S.Top, Value);
            else
                G.GetCheckFalse(FirstCol, S.Top, Value);
        }
        for (int C = S.Left; C <= S.Right; ++C)
            for (int R = S.Top; R <= S.Bottom; ++R) {
                if (!G.IsCellEditable(G.DisplayToRealCol(C), R) && !G.Navigation()->AllowClipboardAlways)
                    continue;
                bool Allow = true;
                String V = Value;
                if (!(C == S.Left && R == S.Top) && G.OnClipboardBeforePasteCell)
                    G.OnClipboardBeforePasteCell(&G, C, R, V, Allow);
                if (Allow)
                    G.PasteCell(C, R, V);
                G.PasteSelectionHook(CopyOrigin, TRect{C, R, C, R}, true);
            }
    }
    G.AfterPasteHook();
    if (N < 2) {
        G.ReportPasteProgress(2, -1);
        G.AllCellsChanged();
        return;
    }
    const bool OneCol = S.Left == S.Right;
    const bool OneRow = S.Top == S.Bottom;
    if (!OneCol && !OneRow) {
        G.ReportPasteProgress(2, -1);
        G.AllCellsChanged();
        return;
    }
    const String First = G.Cells(G.DisplayToRealCol(S.Left), S.Top);
    const String Second = OneRow ? G.Cells(G.DisplayToRealCol(S.Left + 1), S.Top)
                                 : G.Cells(G.DisplayToRealCol(S.Left), S.Top + 1);
    // Writes one cell of a fill: editable cells only, the event for all but
    // the first.
    const auto Fill = [&](int C, int R, const String& Text) {
        if (!G.IsCellEditable(G.DisplayToRealCol(C), R))
            return;
        bool Allow = true;
        String V = Text;
        if (!(C == S.Left && R == S.Top) && G.OnClipboardBeforePasteCell)
            G.OnClipboardBeforePasteCell(&G, C, R, V, Allow);
        if (Allow)
            G.PasteCell(C, R, V);
    };
    const TFormatSettings& Fmt = FormatSettings();
    const auto HasTime = [&](const String& T) { return T.find(Fmt.TimeSeparator) != String::npos; };
    if ((LooksLikeDate(First) || HasTime(First)) && (LooksLikeDate(Second) || HasTime(Second))) {
        const bool IsDate = First.find(Fmt.DateSeparator) != String::npos;
        const auto Read = [&](const String& T, TDateTime& D) {
            return T.find(Fmt.DateSeparator) != String::npos ? TryStrToDate(T, D) : TryStrToTime(T, D);
        };
        TDateTime D = 0;
        TDateTime D2 = 0;
        if (!Read(First, D) || !Read(Second, D2))
            return;
        Integer Y1, M1, Dd1, Y2, M2, Dd2;
        DecodeDate(D, Y1, M1, Dd1);
        DecodeDate(D2, Y2, M2, Dd2);
        const TDateTime Difference = D2 - D;
        try {
            for (int C = S.Left; C <= S.Right; ++C)
                for (int R = S.Top; R <= S.Bottom; ++R) {
                    Fill(C, R, IsDate ? DateToStr(D) : TimeToStr(D));
                    D = StepDate(Y2 - Y1, M2 - M1, Dd2 - Dd1, Difference, D);
                }
        } catch (const EConvertError&) {
            // a date the series cannot reach ends the fill
        }
        return;
    }
    const char Dec = Fmt.DecimalSeparator;
    const bool HasDecimal = First.find(Dec) != String::npos || Second.find(Dec) != String::npos;
    Integer I1 = 0;
    Integer I2 = 0;
    if (!HasDecimal && TryStrToInt(First, I1) && TryStrToInt(Second, I2)) {
        const Int64 Step = static_cast<Int64>(I2) - I1;
        Int64 V = I1;
        for (int C = S.Left; C <= S.Right; ++C)
            for (int R = S.Top; R <= S.Bottom; ++R) {
                Fill(C, R, IntToStr(V));
                V += Step;
            }
        return;
    }
    if (!HasDecimal) {
        // Repeat the pasted block by the size it really took, whether or not
        // its text ended with a line end.
        const int Len = std::max<int>(1, static_cast<int>(OneCol ? LastPasteRect.bottom - LastPasteRect.top + 1
                                                                 : LastPasteRect.right - LastPasteRect.left + 1));
        if (OneCol) {
            for (int R = S.Top + Len; R <= S.Bottom; ++R)
                Fill(S.Left, R, G.Cells(G.DisplayToRealCol(S.Left), R - Len));
        } else {
            for (int C = S.Left + Len; C <= S.Right; ++C)
                Fill(C, S.Top, G.Cells(G.DisplayToRealCol(C - Len), S.Top));
        }
        G.ReportPasteProgress(2, -1);
        G.AllCellsChanged();
        return;
    }
    double F = 0;
    double F2 = 0;
    if (!TryStrToFloat(First, F) || !TryStrToFloat(Second, F2))
        return;
    const double Step = F2 - F;
    for (int C = S.Left; C <= S.Right; ++C)
        for (int R = S.Top; R <= S.Bottom; ++R) {
            Fill(C, R, FormatFloatValue(G.FloatFormat, F));
            F += Step;
        }
}
