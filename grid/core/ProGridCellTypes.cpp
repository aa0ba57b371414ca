// Cell graphics: check boxes, radio groups, buttons and the other special
// contents of cells, and the typed cell values.

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "framework/Codepage.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridNumberText.h"
#include "grid/core/ProGrid.h"
#include "grid/core/ProGridLook.h"

#include <oleauto.h>
#include "grid/core/MouseActions.h"

namespace {

// Only spaces and tabs are stripped from both ends, so " 7\t" becomes "7"; other whitespace such
// as '\r' stays.
String Trimmed(const String& S)
{
    std::size_t B = 0;
    std::size_t E = S.size();
    while (B < E && (S[B] == ' ' || S[B] == '\t'))
        ++B;
    while (E > B && (S[E - 1] == ' ' || S[E - 1] == '\t'))
        --E;
    return S.substr(B, E - B);
}

} // namespace

// ---------------------------------------------------------------------------
// Graphics

TCellGraphic* TProStringGrid::GetCellGraphic(int ACol, int ARow)
{
    // Negative indices never reach the cell store and count as having no object.
    TObject* Obj = ACol >= 0 && ARow >= 0 ? GetCellObjectRaw(ACol, ARow) : nullptr;
    // With HotmailRowSelect on, column 0 shows the painter's single row-check graphic unless the
    // cell holds some other kind of object. That one object is refreshed on each call, so its
    // CellBoolean reflects only the row last asked for.
    if (ACol == 0 && FMouseActions->HotmailRowSelect() && (!Obj || dynamic_cast<TCellProperties*>(Obj))) {
        TCellGraphic* Check = FPainter->RowCheckGraphic();
        Check->CellType = ctRowCheckBox;
        Check->CellTransparent = FControlLook && FControlLook->ControlStyle() == csFlat;
        // The row is checked only when it lies within the visible plus hidden row count and is
        // selected.
        Check->CellBoolean = ARow >= 0 && ARow < RowCount() + HiddenRowCount() && IsRowSelected(ARow);
        return Check;
    }
    // Any other cell yields the graphic of its cell properties, or null when there is none.
    auto* Props = dynamic_cast<TCellProperties*>(Obj);
    return Props ? Props->GraphicObject : nullptr;
}

TCellType TProStringGrid::GetCellType(int ACol, int ARow)
{
    if (ACol < 0 || ARow < 0)
        return ctEmpty;
    // In row-select mode, column 0 reports ctRowCheckBox without looking at any stored graphic.
    if (ACol == 0 && FMouseActions->HotmailRowSelect())
        return ctRowCheckBox;
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    return G ? G->CellType : ctEmpty;
}

TCellGraphic* TProStringGrid::NewCellGraphic(int ACol, int ARow)
{
    // An existing graphic is detached and deleted first, except the shared row-check graphic and
    // virtual check boxes, which are only detached.
    if (TCellProperties* Props = CellProperties(ACol, ARow)) {
        TCellGraphic* Old = Props->GraphicObject;
        Props->GraphicObject = nullptr;
        if (Old && Old != FPainter->RowCheckGraphic() && Old->CellType != ctVirtCheckBox)
            delete Old;
    }
    auto* G = new TCellGraphic();
    SetCellGraphicObject(ACol, ARow, G);
    // When hidden columns move this column's display position, the cell is repainted at the
    // display position.
    if (FHiddenColCount > 0 && RealToDisplayCol(ACol) != ACol)
        RepaintCell(RealToDisplayCol(ACol), ARow);
    return G;
}

bool TProStringGrid::RemoveCellGraphic(int ACol, int ARow)
{
    TCellProperties* Props = CellProperties(ACol, ARow);
    // The result is false when the cell has no properties or no graphic; nothing is repainted
    // then.
    if (!Props || !Props->GraphicObject)
        return false;
    TCellGraphic* G = Props->GraphicObject;
    Props->GraphicObject = nullptr;
    // Virtual, row and shared row-check graphics are detached without being deleted.
    if (G->CellType != ctVirtCheckBox && G->CellType != ctRowCheckBox && G != FPainter->RowCheckGraphic())
        delete G;
    RepaintCell(ACol, ARow);
    return true;
}

bool TProStringGrid::RemoveCellGraphicOfType(int ACol, int ARow, TCellType AType)
{
    // The graphic is removed only when the cell's reported type matches AType.
    if (GetCellType(ACol, ARow) != AType)
        return false;
    return RemoveCellGraphic(ACol, ARow);
}

// ---------------------------------------------------------------------------
// Check boxes

void TProStringGrid::PutCheckBox(int ACol, int ARow, bool State, bool Data)
{
    // Any previous graphic is replaced; the box's vertical placement follows the grid-wide
    // VAlignment.
    TCellGraphic* G = NewCellGraphic(ACol, ARow);
    const TCellVAlign V = VAlignment == vtaCenter ? vaCenter : VAlignment == vtaBottom ? vaBottom : vaTop;
    G->SetCheckBox(State, Data, V);
    // A data box also keeps its state in the cell text, as CheckTrue or CheckFalse.
    if (Data)
        WriteCellText(ACol, ARow, State ? CheckTrue : CheckFalse);
}

bool TProStringGrid::GetCheckBoxState(int ACol, int ARow, bool& State)
{
    // Column 0 in row-select mode goes through GetCellGraphic to get the shared row box; other
    // cells read the real cell object, which includes hidden rows.
    TCellGraphic* G = nullptr;
    if (ACol == 0 && FMouseActions->HotmailRowSelect())
        G = GetCellGraphic(ACol, ARow);
    else if (auto* Props = dynamic_cast<TCellProperties*>(GetRealCellObject(ACol, ARow)))
        G = Props->GraphicObject;
    if (!G || !IsCheckBoxType(G->CellType))
        return false;
    // A plain box keeps its state in CellBoolean and a row box in the row selection; any other
    // check-box type compares the real cell text with the GetCheckTrue text.
    switch (G->CellType) {
    case ctCheckBox:
        State = G->CellBoolean;
        break;
    case ctRowCheckBox:
        State = IsRowSelected(ARow);
        break;
    default: {
        String True;
        GetCheckTrue(ACol, ARow, True);
        State = ReadRealCellText(ACol, ARow) == True;
        break;
    }
    }
    return true;
}

bool TProStringGrid::ChangeCheckBoxState(int ACol, int ARow, bool State)
{
    TCellGraphic* G = nullptr;
    if (ACol == 0 && FMouseActions->HotmailRowSelect())
        G = GetCellGraphic(ACol, ARow);
    else if (auto* Props = dynamic_cast<TCellProperties*>(GetRealCellObject(ACol, ARow)))
        G = Props->GraphicObject;
    if (!G || !IsCheckBoxType(G->CellType))
        return false;
    switch (G->CellType) {
    case ctCheckBox:
        G->CellBoolean = State;
        // Only a visible row is repainted, at its display column and row.
        if (!IsHiddenRow(ARow))
            RepaintCell(RealToDisplayCol(ACol), RealToDisplayRow(ARow));
        break;
    case ctRowCheckBox:
        SetRowSelected(ARow, State);
        break;
    default: {
        // A data check box keeps its state in the text of its own (real) row,
        // which is stored data while the row is hidden.
        String Text;
        if (State)
            GetCheckTrue(ACol, ARow, Text);
        else
            GetCheckFalse(ACol, ARow, Text);
        FRowSteps->WriteRealCellText(ACol, ARow, Text);
        break;
    }
    }
    return true;
}

// The result is false when the cell has no check box or an interactive toggle is not allowed;
// otherwise the state flips, the cell is repainted and undo gets a record.
bool TProStringGrid::ToggleCheckBox(int ACol, int ARow, bool Interactive)
{
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (!G || !IsCheckBoxType(G->CellType))
        return false;
    // Interactive toggles respect editability unless check boxes are always active.
    if (Interactive && !FControlLook->CheckAlwaysActive() && !CanEditCell(ACol, ARow, true))
        return false;
    String True;
    String False;
    GetCheckTrue(ACol, ARow, True);
    GetCheckFalse(ACol, ARow, False);
    bool NowChecked;
    if (G->CellType == ctCheckBox) {
        G->CellBoolean = !G->CellBoolean;
        NowChecked = G->CellBoolean;
    } else if (G->CellType == ctRowCheckBox) {
        NowChecked = !IsRowSelected(ARow);
        SetRowSelected(ARow, NowChecked);
    } else {
        // For a text box, any text other than the true text counts as unchecked, so toggling an
        // empty cell writes the true text.
        NowChecked = ReadCellText(ACol, ARow) != True;
        WriteCellText(ACol, ARow, NowChecked ? True : False);
    }
    RepaintCell(RealToDisplayCol(ACol), ARow);
    // The record says what the box went from and to, for every kind of box.
    if (UndoRedo()) {
        if (NowChecked)
            UndoRedo()->AddChange(ACol, ARow, False, True);
        else
            UndoRedo()->AddChange(ACol, ARow, True, False);
    }
    return true;
}

void TProStringGrid::CheckAllInColumn(int ACol)
{
    // Only non-fixed rows are changed, counted with the base grid's fixed-row count rather than
    // the always-fixed rule; rows without a check box are left alone because ChangeCheckBoxState
    // returns false for them.
    for (int R = TStringGrid::FixedRows(); R < RowCount(); ++R)
        ChangeCheckBoxState(ACol, R, true);
}

void TProStringGrid::UncheckAllInColumn(int ACol)
{
    for (int R = TStringGrid::FixedRows(); R < RowCount(); ++R)
        ChangeCheckBoxState(ACol, R, false);
}

bool TProStringGrid::HasCheckBox(int ACol, int ARow)
{
    // Merged cells answer for their base cell.
    const TPoint B = BaseCell(ACol, ARow);
    return IsCheckBoxType(GetCellType(B.x, B.y));
}

bool TProStringGrid::HasClickControl(int ACol, int ARow)
{
    const TPoint B = BaseCell(ACol, ARow);
    const TCellType T = GetCellType(B.x, B.y);
    return IsCheckBoxType(T) || T == ctRadio || T == ctButton;
}

bool TProStringGrid::PtInCheckBox(int ACol, int ARow, int X, int Y)
{
    // The cell itself must hold the box, not only its merged base.
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (!G || !IsCheckBoxType(G->CellType))
        return false;
    if (!FMouseActions->PreciseCheckBoxCheck)
        return true;
    const int Size = FControlLook->CheckSize();
    // The box is placed as painted: in the coordinates of the (mirrored) canvas.
    const TRect R = MirroredRect(MergedCellRect(RealToDisplayCol(ACol), ARow));
    // With right-to-left layout, X is mirrored to match the mirrored rectangle.
    if (UseRightToLeftAlignment())
        X = ClientWidth() - 1 - X;
    // The box sits 2 pixels in from the edge its vertical alignment names, or is centred: a
    // 40-pixel-high cell with Size 13 puts a centred box's top at R.top + 13.
    int Top = R.top + 2;
    if (G->CellVAlign == vaBottom)
        Top = R.bottom - Size - 2;
    else if (G->CellVAlign == vaCenter)
        Top = R.top + (R.bottom - R.top - Size) / 2;
    TAlignment HAlign = taLeftJustify;
    TVAlignment VAlign = vtaTop;
    // The horizontal position follows the cell's text alignment.
    GetCellAlignment(ACol, ARow, HAlign, VAlign);
    int Left = R.left + 2;
    if (HAlign == taRightJustify)
        Left = R.right - Size - 2;
    else if (HAlign == taCenter)
        Left = R.left + (R.right - R.left - Size) / 2;
    // The test is half-open: Left + Size itself is outside the box.
    return X >= Left && X < Left + Size && Y >= Top && Y < Top + Size;
}

// ---------------------------------------------------------------------------
// Radio groups and buttons

bool TProStringGrid::GetRadioIndex(int ACol, int ARow, int& Index)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G)
        return false;
    // Index is written whenever a graphic exists; the result says whether it is a radio group.
    Index = G->CellIndex;
    return G->CellType == ctRadio;
}

TStrings* TProStringGrid::GetRadioItems(int ACol, int ARow)
{
    const TPoint B = BaseCell(ACol, ARow);
    TCellGraphic* G = GetCellGraphicObject(B.x, B.y);
    if (!G || G->CellType != ctRadio)
        return nullptr;
    // The item list is held in the CellBitmap field; the result is null when that field is not a
    // TStrings.
    return dynamic_cast<TStrings*>(G->CellBitmap);
}

bool TProStringGrid::IsRadioCell(int ACol, int ARow)
{
    const TPoint B = BaseCell(ACol, ARow);
    return GetCellType(B.x, B.y) == ctRadio;
}

bool TProStringGrid::CycleRadioItem(int ACol, int ARow, bool Interactive)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G || G->CellType != ctRadio)
        return false;
    if (Interactive && !FControlLook->RadioAlwaysActive() && !CanEditCell(ACol, ARow, true))
        return false;
    auto* Items = dynamic_cast<TStrings*>(G->CellBitmap);
    if (!Items || Items->Count() == 0)
        return false;
    // A negative CellIndex means the selection follows the cell text: the next item is the one
    // after the item matching the text, or item 0 when none matches (IndexOf gives -1). Otherwise
    // it steps from CellIndex. Both wrap to 0 past the last item, so with 3 items CellIndex 2
    // gives 0.
    int Next = G->CellIndex < 0 ? Items->IndexOf(ReadCellText(ACol, ARow)) + 1 : G->CellIndex + 1;
    if (Next >= Items->Count())
        Next = 0;
    // CellIndex is updated only when it was already in use; CellVar records the new index in both
    // cases.
    if (G->CellIndex >= 0)
        G->CellIndex = Next;
    G->CellVar = Next;
    WriteCellText(ACol, ARow, Items->Strings(Next));
    return false;
}

bool TProStringGrid::IsButtonCell(int ACol, int ARow)
{
    const TPoint B = BaseCell(ACol, ARow);
    const TCellType T = GetCellType(B.x, B.y);
    return T == ctButton || T == ctBitButton;
}

void TProStringGrid::SetCellButtonDown(int ACol, int ARow, bool Down)
{
    // This takes a display column, while graphics are looked up by real column.
    TCellGraphic* G = GetCellGraphicObject(DisplayToRealCol(ACol), ARow);
    if (!G)
        return;
    G->CellBoolean = Down;
    RepaintCell(ACol, ARow);
}

TRect TProStringGrid::GetCellButtonRect(int ACol, int ARow)
{
    // The offset was taken while painting, on the (mirrored) canvas.
    const TRect Cell = MirroredRect(MergedCellRect(ACol, ARow));
    TCellGraphic* G = GetCellGraphicObject(DisplayToRealCol(ACol), ARow);
    if (!G)
        return TRect{0, 0, 0, 0};
    // CellValue holds a packed offset, rounded half away from zero: the low 16 bits are the signed
    // X offset and the high 16 bits the signed Y offset. CellIndex packs the width in its low 16
    // bits and the height in its high 16 bits, so 0x00140050 gives 80 by 20.
    const int Offset = static_cast<int>(G->CellValue + (G->CellValue < 0 ? -0.5 : 0.5));
    const int OX = static_cast<short>(Offset & 0xFFFF);
    const int OY = static_cast<short>((Offset >> 16) & 0xFFFF);
    const int W = G->CellIndex & 0xFFFF;
    const int H = (G->CellIndex >> 16) & 0xFFFF;
    TRect R{Cell.left + OX, Cell.top + OY, Cell.left + OX + W, Cell.top + OY + H};
    // Full alignment stretches the button to the cell in that direction.
    if (G->CellVAlign == vaFull) {
        R.top = Cell.top;
        R.bottom = Cell.bottom;
    }
    if (G->CellHAlign == haFull) {
        R.left = Cell.left;
        R.right = Cell.right;
    }
    // The rectangle built in mirrored canvas coordinates goes through MirroredRect again, as the
    // cell rectangle did at the start.
    return MirroredRect(R);
}

bool TProStringGrid::GetCellComment(int ACol, int ARow, String& Comment)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G || G->CellType != ctComment)
        return false;
    Comment = G->CellText;
    return true;
}

void TProStringGrid::GetCellErrorRange(int ACol, int ARow, int& From, int& Len)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    // Without a graphic the range is empty: 0, 0.
    From = G ? G->CellErrFrom : 0;
    Len = G ? G->CellErrLen : 0;
}

bool TProStringGrid::GetRotatedAngle(int ACol, int ARow, int& Angle)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G || G->CellType != ctRotated)
        return false;
    Angle = G->CellAngle;
    return true;
}

TIntList* TProStringGrid::GetCellImageList(int ACol, int ARow)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G || G->CellType != ctImages)
        return nullptr;
    return dynamic_cast<TIntList*>(G->CellBitmap);
}

Int64 TProStringGrid::GetCellImageKey(int ACol, int ARow)
{
    TCellGraphic* G = GetCellGraphicObject(ACol, ARow);
    if (!G)
        return -1;
    // Bitmap and icon cells are keyed by their object's address and image-list cells by their
    // index; other types and no graphic give -1.
    switch (G->CellType) {
    case ctBitmap:
        return static_cast<Int64>(reinterpret_cast<INT_PTR>(G->CellBitmap));
    case ctIcon:
        return static_cast<Int64>(reinterpret_cast<INT_PTR>(G->CellIcon));
    case ctImageList:
        return G->CellIndex;
    default:
        return -1;
    }
}

// ---------------------------------------------------------------------------
// Typed values

void TProStringGrid::SetCellInt(int ACol, int ARow, int Value) { WriteCellText(ACol, ARow, std::to_string(Value)); }

int TProStringGrid::GetCellInt(int ACol, int ARow)
{
    const String S = Trimmed(ReadCellText(ACol, ARow));
    // Empty text or a lone minus reads as 0.
    if (S.empty() || S == "-")
        return 0;
    char* End = nullptr;
    errno = 0;
    // The whole trimmed text must parse as base-10 and fit in 32 bits, so "12abc", "3.5" and
    // "3000000000" all throw EProGridError.
    const long long V = std::strtoll(S.c_str(), &End, 10);
    if (End == S.c_str() || *End != '\0' || errno == ERANGE || V < INT32_MIN || V > INT32_MAX)
        throw EProGridError("Cell does not contain integer value");
    return static_cast<int>(V);
}

void TProStringGrid::SetCellFloat(int ACol, int ARow, double Value)
{
    // FloatFormat must take exactly one floating-point argument; otherwise the call throws before
    // anything is written.
    if (FormatArgKind(FloatFormat) != fakFloat)
        throw EProGridError("Format '" + FloatFormat + "' invalid or incompatible with argument");
    char Buf[512];
    const int N = std::snprintf(Buf, sizeof Buf, FloatFormat.c_str(), Value);
    // Output longer than 511 characters is cut; an encoding error writes an empty cell.
    WriteCellText(ACol, ARow, N < 0 ? String() : String(Buf, static_cast<std::size_t>(std::min<int>(N, sizeof Buf - 1))));
}

namespace {
double ParseCellFloat(const String& Text)
{
    // ExtractNumberText first reduces the text to its number part, and what remains must parse
    // completely with strtod or the call throws.
    const String S = ExtractNumberText(Text);
    if (S.empty() || S == "-")
        return 0.0;
    char* End = nullptr;
    const double V = std::strtod(S.c_str(), &End);
    if (End == S.c_str() || *End != '\0')
        throw EProGridError("Cell does not contain a float value");
    return V;
}
} // namespace

double TProStringGrid::GetCellFloat(int ACol, int ARow)
{
    const String Text = Trimmed(ReadCellText(ACol, ARow));
    if (Text.empty() || Text == "-")
        return 0.0;
    return ParseCellFloat(Text);
}

double TProStringGrid::GetRealCellFloat(int ACol, int ARow)
{
    // This works like GetCellFloat but reads the real cell text instead of the displayed one.
    const String Text = Trimmed(ReadRealCellText(ACol, ARow));
    if (Text.empty() || Text == "-")
        return 0.0;
    return ParseCellFloat(Text);
}

void TProStringGrid::SetCellDate(int ACol, int ARow, double Value)
{
    // Value is an OLE automation date in the user's short date format. A value that
    // VariantTimeToSystemTime rejects leaves the buffer empty and so clears the cell.
    SYSTEMTIME St{};
    wchar_t Buf[80] = L"";
    if (VariantTimeToSystemTime(Value, &St))
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &St, nullptr, Buf, 80);
    WriteCellText(ACol, ARow, WideToStr(Buf));
}

WideString TProStringGrid::ReadWideCellText(int ACol, int ARow) { return UnpackWideText(ReadCellText(ACol, ARow)); }

void TProStringGrid::WriteWideCellText(int ACol, int ARow, const WideString& Value)
{
    // The packed wide text is stored with SetCellTextRaw.
    SetCellTextRaw(ACol, ARow, PackWideText(Value));
}
