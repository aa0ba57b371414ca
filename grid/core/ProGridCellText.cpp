// Cell text: alignment, float formatting, the layout of rotated text, the
// pictures of HTML cells, text measurement, and the save and load hooks (the
// cell painter part draws a cell's text and places it beside its graphic).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/Codepage.h"
#include "framework/StrUtils.h"
#include "grid/core/GridCellText.h"
#include "grid/core/GridDrawing.h"
#include "grid/core/GridNumberText.h"
#include "grid/core/HtmlRender.h"
#include "grid/core/PictureContainer.h"
#include "grid/core/ProGrid.h"

#include <richedit.h>

namespace {

// Padding in pixels added on each side of the measured text; most measuring branches below add
// twice the margin to a width or height.
constexpr int CellMarginX = 2;
constexpr int CellMarginY = 2;

// Leading and trailing blanks are trimmed first, so " 42 " counts as a number; any class other
// than integer, decimal or exponent gives false.
bool IsNumberKind(const String& S)
{
    const Integer K = ClassifyNumberText(Trim(S));
    return K == ntInteger || K == ntDecimal || K == ntExponent;
}

} // namespace

// ---------------------------------------------------------------------------
// Alignment and display text

void TProStringGrid::GetCellAlignment(int ACol, int ARow, TAlignment& HAlign, TVAlignment& VAlign)
{
    // The defaults are the grid-wide vertical alignment and left justification; the steps below
    // may replace them, and DoGetAlignment has the last word.
    VAlign = VAlignment;
    HAlign = taLeftJustify;
    String Text;
    bool Formula = false;
    // The text is read only when a later step needs it: the number test, or the formula check that
    // decides whether cell properties apply.
    if (AutoNumAlign || HasCellProperties(ACol, ARow)) {
        Text = ReadCellText(ACol, ARow);
        // A formula is text that starts with '=', or wide-packed text (marker in the first two
        // characters) whose fourth character is '='. For example, "=A1+1" is a formula and "12" is
        // not.
        Formula = (!Text.empty() && Text[0] == '=') || (Text.size() >= 4 && Text.compare(0, 2, WideTextMarker) == 0
                                                         && Text[3] == '=');
    }
    if (AutoNumAlign) {
        // For a formula, CalcCellValue puts the computed result into Text, and that result, not
        // the formula, decides the number alignment.
        if (Formula)
            CalcCellValue(ACol, ARow, Text);
        if (IsNumberKind(Text))
            HAlign = taRightJustify;
    }
    // Cell properties override the automatic choice, except for formula cells under AutoNumAlign,
    // which keep the number-based alignment.
    if (TCellProperties* Props = CellProperties(ACol, ARow))
        if (!AutoNumAlign || !Formula) {
            HAlign = Props->Alignment;
            VAlign = Props->VAlignment();
        }
    DoGetAlignment(ACol, ARow, HAlign, VAlign);
}

void TProStringGrid::GetFloatFormattedText(int ACol, int ARow, String& Text)
{
    // The display hooks run inside ReadCellText, once.
    Text = ReadCellText(ACol, ARow);
    // Without a float-format handler, or when the text is not a number, Text stays as read.
    if (!OnGetFloatFormat || !IsNumberKind(Text))
        return;
    // IsFloat and Format are in-out: the handler can switch formatting off for this cell by
    // clearing IsFloat, or replace the grid's FloatFormat for this cell only.
    bool IsFloat = true;
    String Format = FloatFormat;
    OnGetFloatFormat(this, ACol, ARow, IsFloat, Format);
    // A format that does not take exactly one number would read a value
    // that is not there: the raw text stays. The conversion says whether the
    // integer or the floating-point value is formatted.
    const TFormatArgKind Kind = FormatArgKind(Format);
    if (!IsFloat || Kind == fakNone)
        return;
    try {
        char Buf[256];
        int N;
        // An integer conversion takes GetCellInt and needs integer text, so "12" is formatted
        // while "12.5" keeps its raw text.
        if (Kind == fakInteger) {
            const Integer K = ClassifyNumberText(Trim(Text));
            if (K != ntInteger)
                return;  // an integer format cannot show a decimal number: the raw text stays
            N = std::snprintf(Buf, sizeof Buf, Format.c_str(), GetCellInt(ACol, ARow));
        } else {
            // A floating conversion takes GetCellFloat; with Format "%.2f", the text "3.14159"
            // becomes "3.14".
            N = std::snprintf(Buf, sizeof Buf, Format.c_str(), GetCellFloat(ACol, ARow));
        }
        // snprintf returns the length it wanted. A result of 300 with the 256-byte buffer keeps
        // the 255 characters it wrote. A negative result leaves the raw text.
        if (N >= 0)
            Text.assign(Buf, static_cast<std::size_t>(std::min<int>(N, sizeof Buf - 1)));
    } catch (const std::exception&) {
        // a value that cannot be read leaves the text as it is
    }
}

void TProStringGrid::GetCellTextForSave(int ACol, int ARow, String& Text)
{
    // Saved text starts from the displayed text, float-formatted as on screen.
    GetFloatFormattedText(ACol, ARow, Text);
    // An empty check-box cell is saved as its state text. The GetCheckTrue/GetCheckFalse hooks are
    // asked first, and the grid's CheckTrue or CheckFalse is used when the hook leaves the text
    // empty.
    if (Text.empty()) {
        TCellGraphic* G = GetCellGraphic(ACol, ARow);
        if (G && G->CellType == ctCheckBox) {
            if (G->CellBoolean)
                GetCheckTrue(ACol, ARow, Text);
            else
                GetCheckFalse(ACol, ARow, Text);
            if (Text.empty())
                Text = G->CellBoolean ? CheckTrue : CheckFalse;
        }
    }
    // Rich text is stored as its plain text.
    if (GetCellTextKind(Text, EnableHTML) == ctkRtf)
        Text = RtfPlainText(Text);
    // OnSaveCell sees the final text and may still change it.
    if (OnSaveCell)
        OnSaveCell(this, ACol, ARow, Text);
}

void TProStringGrid::SetCellTextFromLoad(int ACol, int ARow, const String& Text)
{
    String V = Text;
    // OnLoadCell may rewrite a copy of the loaded text before SetCellTextRaw stores it.
    if (OnLoadCell)
        OnLoadCell(this, ACol, ARow, V);
    SetCellTextRaw(ACol, ARow, V);
}

// ---------------------------------------------------------------------------
// Layout

TPoint TProStringGrid::LayoutRotatedText(TRect R, int Angle, TVAlignment VAlign, TAlignment HAlign, TSize TextSize)
{
    // The layout works within a 2-pixel inset of the cell.
    InflateRect(&R, -2, -2);
    const double Rad = Angle * 3.14159265358979323846 / 180.0;
    const int W = TextSize.cx, H = TextSize.cy;
    // These are the projections of the text box's width and height onto the axes, truncated and
    // made non-negative; the rotated box spans cW + sH across and sW + cH down. At 90 degrees with
    // W=50 and H=10, this gives cW=0, sW=50, cH=0 and sH=10, so the box spans 10 across and 50
    // down.
    const int cW = std::abs(static_cast<int>(std::trunc(std::cos(Rad) * W)));
    const int sW = std::abs(static_cast<int>(std::trunc(std::sin(Rad) * W)));
    const int cH = std::abs(static_cast<int>(std::trunc(std::cos(Rad) * H)));
    const int sH = std::abs(static_cast<int>(std::trunc(std::sin(Rad) * H)));
    const int Width = R.right - R.left;
    const int Height = R.bottom - R.top;
    int X = R.left, Y = R.top;
    // The angle is normalised to 0..359 so that negative angles pick the right quadrant; -90
    // becomes 270.
    const int A = ((Angle % 360) + 360) % 360;
    const bool Left = HAlign == taLeftJustify, Right = HAlign == taRightJustify;
    const bool Top = VAlign == vtaTop, Bottom = VAlign == vtaBottom;
    // Each quadrant puts the returned point at a different corner of the rotated box, so each
    // alignment adds a different mix of the projections. In the 90-degree example with top
    // alignment, Y lies sW (50) below the inset top. Centred with an inset height of 100, Y = top
    // + 50 - (50 - 100) / 2 = top + 75, so the box spans top+25..top+75.
    if (A <= 90) {
        X = Left ? R.left : Right ? R.right - cW - sH : R.left + (Width - sH - cW) / 2;
        Y = Top ? R.top + sW : Bottom ? R.bottom - cH : R.top + sW - (sW + cH - Height) / 2;
    } else if (A <= 180) {
        X = Left ? R.left + cW : Right ? R.right - sH : R.right - (sH + Width - cW) / 2;
        Y = Top ? R.top + cH + sW : Bottom ? R.bottom : R.top + cH + sW - (sW + cH - Height) / 2;
    } else if (A <= 270) {
        X = Left ? R.left + sH + cW : Right ? R.right : R.right - (Width - sH - cW) / 2;
        Y = Top ? R.top + cH : Bottom ? R.bottom - sW : R.top + cH - (sW + cH - Height) / 2;
    } else {
        X = Left ? R.left + sH : Right ? R.right - cW : R.left + (sH + Width - cW) / 2;
        Y = Top ? R.top : Bottom ? R.bottom - cH - sW : R.top - (sW + cH - Height) / 2;
    }
    return TPoint{X, Y};
}

// ---------------------------------------------------------------------------
// Measuring

TPoint TProStringGrid::GetCellTextSize(int ACol, int ARow, bool Wrapped)
{
    TCanvas* Cv = Canvas();
    String Text;
    // The text is measured as displayed: float-formatted, and for a formula its computed value,
    // with the kind taken again from that value.
    GetFloatFormattedText(ACol, ARow, Text);
    Integer Kind = GetCellTextKind(Text, EnableHTML);
    if (Kind == ctkFormula) {
        CalcCellValue(ACol, ARow, Text);
        Kind = GetCellTextKind(Text, EnableHTML);
    }
    // Colours and font are resolved as for a plain display cell with an empty state; the zoom
    // level is added to the font size so that sizes match zoomed painting.
    TGridDrawState State = 0;
    TResolvedCellColors Colors;
    TBrush Brush;
    TFont Font;
    ResolveCellColors(RealToDisplayCol(ACol), ARow, State, false, false, true, &Brush, &Font, Colors);
    Font.SetSize(Font.Size() + FLookState.ZoomLevel);

    // Measuring works on a screen-compatible memory DC outside painting.
    TBitmap Scratch(1, 1);
    // The grid canvas is used while its window handle exists; otherwise the 1x1 bitmap's canvas is
    // used.
    TCanvas* M = Cv->HandleAllocated() ? Cv : Scratch.Canvas();
    // The canvas font is saved here and restored before returning, so measuring leaves the canvas
    // font as it found it.
    TFont Keep;
    Keep.Assign(M->Font());
    M->Font()->Assign(&Font);
    const TRect Cell = CellRect(RealToDisplayCol(ACol), ARow);
    TPoint Size{0, 0};
    int Angle = 0;
    // A rotated cell measures the bounding box of its rotated extent plus 12 pixels; a 50x10
    // extent at 90 degrees gives 22 by 62.
    if (GetRotatedAngle(ACol, ARow, Angle)) {
        const TSize E = M->TextExtent(Text);
        const double Rad = Angle * 3.14159265358979323846 / 180.0;
        const int cW = std::abs(static_cast<int>(std::trunc(std::cos(Rad) * E.cx)));
        const int sW = std::abs(static_cast<int>(std::trunc(std::sin(Rad) * E.cx)));
        const int cH = std::abs(static_cast<int>(std::trunc(std::cos(Rad) * E.cy)));
        const int sH = std::abs(static_cast<int>(std::trunc(std::sin(Rad) * E.cy)));
        Size = TPoint{cW + sH + 12, sW + cH + 12};
    } else if (Kind == ctkWide) {
        TRect R{Cell.left + CellMarginX, Cell.top, Cell.right - CellMarginX, Cell.bottom};
        M->DrawTextRect(UnpackWideText(Text), R,
                        DT_CALCRECT | DT_NOPREFIX | ((Wrapped || Multilinecells) ? DT_WORDBREAK : DT_SINGLELINE));
        Size = TPoint{R.right - R.left + 2 * CellMarginX, R.bottom - R.top};
    } else if (Kind == ctkHtml) {
        // Unwrapped text is measured without a right edge; the bottom is open.
        const TRect R{Cell.left + CellMarginX, Cell.top + CellMarginY, Wrapped ? Cell.right - CellMarginX : 65535,
                      65535};
        // The painter's HTML parameters are reused with MeasureOnly set; the reported text size
        // gets the margins plus 2 pixels in each direction.
        THtmlDrawParams P = FPainter->HtmlCellParams(false);
        P.MeasureOnly = true;
        THtmlDrawResult Out;
        DrawHtmlText(M, Text, R, P, Out);
        Size = TPoint{Out.TextWidth + 2 * CellMarginX + 2, Out.TextHeight + 2 * CellMarginY + 2};
    } else if (Kind == ctkRtf && HandleAllocated()) {
        // The hidden rich edit, sized to the cell and wrapping like the grid,
        // reports the size its text asks for.
        const TPoint Req =
            EditingLink().RichTextRequestedSize(Text, Cell.right - Cell.left, Cell.bottom - Cell.top, WordWrap());
        Size = TPoint{Req.x + 2 * CellMarginX, Req.y + 2 * CellMarginY};
    } else {
        // Without a window handle, rich text falls back to its plain text and is measured like
        // ordinary text.
        if (Kind == ctkRtf)
            Text = RtfPlainText(Text);
        // Wrapped text is word-broken inside the cell width less the margin and 2 more pixels on
        // each side; the height comes from the calculated rectangle.
        if (Wrapped) {
            TRect R{Cell.left + CellMarginX + 2, Cell.top, Cell.right - CellMarginX - 2, Cell.bottom};
            M->DrawTextRect(Text, R, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            Size = TPoint{R.right - R.left + 2 * CellMarginX, R.bottom - R.top + 2 * CellMarginY};
        } else {
            // Unwrapped text gives the widest line and the line count. Lines split on '\r' only
            // when Multilinecells is on, and a '\n' right after the '\r' is dropped, so
            // "ab\r\ncdef" counts as two lines as wide as "cdef".
            int Widest = 0, Lines = 0;
            std::size_t Start = 0;
            while (true) {
                const std::size_t End = Multilinecells ? Text.find('\r', Start) : String::npos;
                String L = Text.substr(Start, End == String::npos ? String::npos : End - Start);
                if (!L.empty() && L[0] == '\n')
                    L.erase(0, 1);
                // When URLs are shown in short form, the scheme is stripped before measuring so
                // that the width matches what is shown.
                if (URLShow && !URLFull && IsUrl(L))
                    StripUrlScheme(L);
                Widest = std::max(Widest, M->TextWidth(L));
                ++Lines;
                if (End == String::npos)
                    break;
                Start = End + 1;
            }
            // The height is the line count times the height of "gh", a sample with both an
            // ascender and a descender.
            Size = TPoint{Widest + 2 * CellMarginX, Lines * M->TextHeight("gh") + 2 * CellMarginY};
        }
    }
    // The canvas font saved above is restored.
    M->Font()->Assign(&Keep);
    return Size;
}
