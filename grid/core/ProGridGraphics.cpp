// Cell graphics: the graphic of a cell, painting by cell type (a node's
// button, the graphic's placement and rotated text through the cell painter
// part), check boxes and radio
// groups in every control style, and the size a graphic adds for
// auto-sizing.

#include <algorithm>
#include <cmath>

#include "framework/Graphic.h"
#include "framework/ImageList.h"
#include "grid/core/GridDrawing.h"
#include "grid/core/ProGrid.h"
#include "visuals/ProXPVS.h"

namespace {

const TCellGraphicColors& ColorsOf(const TCellGraphic* G)
{
    static const TCellGraphicColors Defaults;
    const auto* C = G ? dynamic_cast<const TCellGraphicColors*>(G->CellBitmap) : nullptr;
    return C ? *C : Defaults;
}

// XOR with 0xFFFFFF flips each RGB channel to its complement after system colors are resolved to
// RGB, so white 0xFFFFFF becomes black 0 and 0x102030 becomes 0xEFDFCF.
TColor Invert(TColor C) { return static_cast<TColor>(ColorToRGB(C) ^ 0xFFFFFF); }

// A themed part when the theme is there; false when it is not, so the caller
// draws the classic look instead.
bool DrawThemed(HWND Wnd, HDC DC, const wchar_t* Class, int Part, int State, RECT R)
{
    if (!ThemesAvailable())
        return false;
    // The theme is opened and closed on every call, so nothing is held between paints; a failed
    // open also returns false and lets the caller fall back to the classic drawing.
    const TProThemeSlots& Api = ThemeApi();
    HTHEME Theme = Api.OpenThemeData(Wnd, Class);
    if (!Theme)
        return false;
    Api.DrawThemeBackground(Theme, DC, Part, State, &R, nullptr);
    Api.CloseThemeData(Theme);
    return true;
}

// The picture of a ctIcon or ctPicture cell's object: a holder or a
// graphic itself.
TGraphic* GraphicOf(TObject* Obj)
{
    // A picture holder gives its inner graphic; otherwise the object itself must be a graphic, and
    // anything else, or null, yields null.
    if (auto* P = dynamic_cast<TPicture*>(Obj))
        return P->Graphic();
    return dynamic_cast<TGraphic*>(Obj);
}

} // namespace

// ---------------------------------------------------------------------------
// Information and placement

TCellGraphic* TProStringGrid::GetCellGraphicInfo(int ACol, int ARow, TCellVAlign& VAlign, TCellHAlign& HAlign,
                                                 bool& TextVisible, int& Height, int& Width)
{
    // The outputs are reset before the lookup, so a cell without a graphic returns null with
    // top-left placement, visible text and a zero size.
    VAlign = vaTop;
    HAlign = haLeft;
    TextVisible = true;
    Height = Width = 0;
    TCellGraphic* G = GetCellGraphic(ACol, ARow);
    if (!G)
        return nullptr;
    VAlign = G->CellVAlign;
    HAlign = G->CellHAlign;
    switch (G->CellType) {
    case ctBitmap:
        if (auto* B = dynamic_cast<TBitmap*>(G->CellBitmap)) {
            Width = B->Width();
            Height = B->Height();
        }
        break;
    case ctIcon:
        if (TGraphic* I = GraphicOf(G->CellIcon)) {
            Width = I->Width();
            Height = I->Height();
        }
        break;
    case ctImageList:
    case ctDataImage:
        if (GridImages) {
            Width = GridImages->Width();
            Height = GridImages->Height();
        }
        break;
    case ctImages:
        // Several image-list indexes are laid out in one line: side by side when CellBoolean is
        // set, stacked otherwise. Three 16×16 images give 48×16 side by side and 16×48 stacked.
        if (auto* L = dynamic_cast<TIntList*>(G->CellBitmap); L && GridImages) {
            Width = GridImages->Width() * (G->CellBoolean ? L->Count() : 1);
            Height = GridImages->Height() * (G->CellBoolean ? 1 : L->Count());
        }
        break;
    case ctPicture:
    case ctFilePicture: {
        int PW = 0, PH = 0;
        if (G->CellType == ctPicture) {
            if (TGraphic* P = GraphicOf(G->CellBitmap)) {
                PW = P->Width();
                PH = P->Height();
            }
        } else if (auto* F = dynamic_cast<TFilePicture*>(G->CellBitmap)) {
            PW = F->Width();
            PH = F->Height();
        }
        // The size the picture takes in this cell by its stretch mode.
        const TPoint S = G->GetPictureSize(ColWidths(ACol), RowHeights(ARow), PW, PH);
        // Negative sizes from the picture's stretch calculation are clamped to 0, so callers can
        // add the size without checking.
        Width = std::max<int>(0, S.x);
        Height = std::max<int>(0, S.y);
        break;
    }
    case ctInterface:
        if (IGridCellDrawer* D = CellDrawerOf(G)) {
            Width = D->GetWidth();
            Height = D->GetHeight();
        }
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        Width = Height = FControlLook->CheckSize();
        break;
    case ctButton:
    case ctBitButton:
        // A button's size is packed into CellIndex, with the width in the low 16 bits and the
        // height in the high 16 bits. 0x00140050 gives a button 80 wide and 20 high.
        Width = G->CellIndex & 0xFFFF;
        Height = (G->CellIndex >> 16) & 0xFFFF;
        break;
    case ctProgressPie:
        Width = Height = 20;
        break;
    default:
        break;
    }
    // These types draw the cell's content themselves from its value, so the plain text is not
    // painted as well.
    switch (G->CellType) {
    case ctDataImage:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
        TextVisible = false;
        break;
    default:
        break;
    }
    return G;
}

// ---------------------------------------------------------------------------
// Painting by cell type

void TProStringGrid::DrawCellGraphic(TCanvas* ACanvas, TRect R, TCellGraphic* G, int ACol, int ARow,
                                     TGridDrawState AState, TAlignment TextAlign, int GW, int GH)
{
    const TCellType T = G->CellType;
    // A node's expand button is drawn entirely by the painter and ignores the alignment work
    // below.
    if (T == ctNode) {
        FPainter->DrawNode(ACanvas, R, ARow);
        return;
    }
    const bool Bars = T == ctProgress || T == ctRangeIndicator || T == ctXPProgress;
    // Bar types use the full cell rectangle with their own margins; every other graphic is kept 1
    // pixel inside each edge.
    if (!Bars)
        InflateRect(&R, -1, -1);
    const int TW = FPainter->TextWidth();
    const bool Selected = (AState & gdSelected) != 0;
    TCellVAlign VA = G->CellVAlign;
    // For check boxes, a vertical alignment set on the cell's own properties wins over the
    // graphic's, but only when it differs from the grid-wide VAlignment.
    if (IsCheckBoxType(T) && HasCellProperties(ACol, ARow)) {
        const TVAlignment CV = CellProperties(ACol, ARow)->VAlignment();
        if (CV != VAlignment)
            VA = CV == vtaTop ? vaTop : CV == vtaCenter ? vaCenter : vaBottom;
    }
    switch (T) {
    case ctBitmap: {
        auto* B = dynamic_cast<TBitmap*>(G->CellBitmap);
        if (!B || B->Empty())
            break;
        const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
        if (G->CellTransparent) {
            // A transparent bitmap is blended onto the color actually behind it: the selection
            // color on a selected cell when selection is shown, otherwise the current brush.
            const TColor Back = ShowSelection && Selected ? SelectionColor : ACanvas->Brush()->Color();
            DrawGlyphOnColor(ACanvas, B, Back, P);
        } else {
            const TDCUnmirroredSpan Upright(ACanvas, true, P.left, B->Width());
            ACanvas->Draw(P.left, P.top, B);
        }
        break;
    }
    case ctIcon:
        if (TGraphic* I = GraphicOf(G->CellIcon); I && !I->Empty()) {
            const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
            const TDCUnmirroredSpan Upright(ACanvas, true, P.left, I->Width());
            I->Draw(ACanvas, TRect{P.left, P.top, P.left + I->Width(), P.top + I->Height()});
        }
        break;
    case ctImages:
        if (auto* L = dynamic_cast<TIntList*>(G->CellBitmap); L && GridImages) {
            const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
            int X = P.left;
            int Y = P.top;
            for (int I = 0; I < L->Count(); ++I) {
                const int Index = L->GetInteger(I);
                if (Index >= 0 && Index < GridImages->Count()) {
                    const TDCUnmirroredSpan Upright(ACanvas, true, X, GridImages->Width());
                    GridImages->Draw(ACanvas, X, Y, Index);
                }
                if (G->CellBoolean)
                    X += GridImages->Width();
                else
                    Y += GridImages->Height();
            }
        }
        break;
    case ctPicture:
        if (TGraphic* Pic = GraphicOf(G->CellBitmap); Pic && !Pic->Empty()) {
            const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
            // When the low byte of CellAngle is non-zero, the picture is stretched into the GW×GH
            // box computed for the cell; otherwise it is drawn at its natural size.
            const TDCUnmirroredSpan Upright(ACanvas, true, P.left, (G->CellAngle & 0xFF) != 0 ? GW : Pic->Width());
            if ((G->CellAngle & 0xFF) != 0)
                Pic->Draw(ACanvas, TRect{P.left, P.top, P.left + GW, P.top + GH});
            else
                Pic->Draw(ACanvas, TRect{P.left, P.top, P.left + Pic->Width(), P.top + Pic->Height()});
        }
        break;
    case ctFilePicture:
        if (auto* F = dynamic_cast<TFilePicture*>(G->CellBitmap)) {
            const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
            const TDCUnmirroredSpan Upright(ACanvas, true, P.left, GW);
            F->Draw(ACanvas, TRect{P.left, P.top, P.left + GW, P.top + GH});
        }
        break;
    case ctInterface:
        // A background drawer painted before the content.
        if (IGridCellDrawer* D = CellDrawerOf(G); D && !D->IsBackground())
            D->Draw(ACanvas, TRect{R.left - 1, R.top - 1, R.right, R.bottom}, ACol, ARow, Selected, this);
        break;
    case ctImageList:
    case ctDataImage:
        if (GridImages) {
            // A data image takes its index from the cell's integer plus CellIndex as an offset: a
            // cell holding 2 with CellIndex 3 shows image 5. Indexes outside the list draw
            // nothing.
            int Index = G->CellIndex;
            if (T == ctDataImage)
                Index = GetCellInt(ACol, ARow) + G->CellIndex;
            if (Index >= 0 && Index < GridImages->Count()) {
                const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, GW, GH, TW);
                const TDCUnmirroredSpan Upright(ACanvas, true, P.left, GridImages->Width());
                GridImages->Draw(ACanvas, P.left, P.top, Index);
            }
        }
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox: {
        const int W = FControlLook->CheckSize();
        // The horizontal position is computed here, and only the vertical one comes from
        // PlaceGraphic. Right-justified, a plain check box leaves room for the text to its right.
        // With R.left 0, R.right 100, box 13 and text 40, this gives X = 100-40-13-1 = 46;
        // centered with text, it gives (100-40)/2-13 = 17.
        const int RW = std::max(0, static_cast<int>(R.right - R.left));
        int X;
        if (TextAlign == taRightJustify)
            X = T == ctCheckBox ? R.right - TW - W - 1 : R.right - W - 1;
        else if (TextAlign == taCenter)
            X = T == ctCheckBox && TW > 0 ? R.left + (RW - TW) / 2 - W : R.left + (RW - W) / 2;
        else
            X = R.left + 1;
        // Clamped so a wide text or a narrow cell never pushes the box left of the cell's inner
        // edge.
        X = std::max<int>(X, R.left + 1);
        const TRect P = TGridCellPainter::PlaceGraphic(R, haLeft, VA, TextAlign, W, W, 0);
        bool Checked = G->CellBoolean;
        // Data and virtual check boxes are checked when the cell text equals the per-cell true
        // value, falling back to the grid's CheckTrue when the handler leaves it empty; other
        // types use CellBoolean.
        if (T == ctDataCheckBox || T == ctVirtCheckBox) {
            String True;
            GetCheckTrue(ACol, ARow, True);
            if (True.empty())
                True = CheckTrue;
            Checked = ReadCellText(ACol, ARow) == True;
        }
        const bool Enabled = CanEditCell(ACol, ARow, true);
        DrawCheckGlyph(ACanvas, TRect{X, P.top, X + W, P.top + W}, Checked, Enabled, FControlLook->ControlStyle());
        break;
    }
    case ctRotated: {
        TAlignment HA = taLeftJustify;
        TVAlignment VAl = VAlignment;
        GetCellAlignment(ACol, ARow, HA, VAl);
        // The brush is made clear so the rotated text does not paint over the background, then set
        // back to solid for later drawing.
        ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
        TGridCellPainter::DrawRotatedText(ACanvas, R, G->CellAngle, VAl, HA, ReadCellText(ACol, ARow));
        ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        break;
    }
    case ctRadio: {
        auto* Items = dynamic_cast<TStrings*>(G->CellBitmap);
        // The radio group is drawn as disabled when the cell cannot be edited; CellBoolean chooses
        // a horizontal layout and CellIndex the selected item.
        if (Items)
            DrawRadioGroup(ACanvas, R, false, 1.0, FControlLook->ControlStyle(), ARow, ACol, Selected, Items,
                           !CanEditCell(ACol, ARow, true), G->CellBoolean, G->CellIndex);
        break;
    }
    case ctProgress: {
        const double Value = GetCellFloat(ACol, ARow);
        const TCellGraphicColors& GC = ColorsOf(G);
        TRect P = R;
        // The themed bar is tried only for the WinXP or theme control style, with the XP flag,
        // ProgressXP and a window handle. If the first themed draw fails, control falls through to
        // the drawn bar with the margins already applied.
        if ((FControlLook->ControlStyle() == csWinXP || FControlLook->ControlStyle() == csTheme) && FLookState.XPFlag()
            && FControlLook->ProgressXP() && HandleAllocated()) {
            InflateRect(&P, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
            if (DrawThemed(Handle(), ACanvas->Handle(), L"Progress", 1, 1, P)) {
                InflateRect(&P, -2, -2);
                const double V = std::clamp(Value, 0.0, 100.0);
                // The fill width is proportional to the value clamped to 0..100: an inner width of
                // 200 with value 37.5 gives a 75-pixel fill.
                P.right = P.left + static_cast<int>(V * (P.right - P.left) / 100);
                DrawThemed(Handle(), ACanvas->Handle(), L"Progress", 3, 1, P);
                ACanvas->Refresh();
                break;
            }
        }
        InflateRect(&P, -2, -2);
        // With CellBoolean set, the graphic's own text colors are used; otherwise the text takes
        // the inverse of the bar colors so it stays readable on them.
        const TColor TextC = G->CellBoolean ? GC.TextColor : Invert(GC.Color);
        const TColor TextTo = G->CellBoolean ? GC.TextColorTo : Invert(GC.ColorTo);
        DrawProgressBar(ACanvas, P, GC.Color, false, FControlLook->ProgressBorderColor(), "", 100, 0,
                        FControlLook->ProgressMarginY(), FControlLook->ProgressMarginX(), Value, TextTo, GC.ColorTo,
                        TextC);
        break;
    }
    case ctComment:
        if (FControlLook->CommentColor() != clNone) {
            const auto* Own = dynamic_cast<const TCellGraphicColors*>(G->CellBitmap);
            // The marker is a small triangle in the cell's top-right corner. A color set on the
            // graphic overrides the look's comment color, and the brush is set back to the grid
            // color afterwards.
            const TColor C = Own && Own->Color != clNone ? Own->Color : FControlLook->CommentColor();
            ACanvas->Brush()->SetColor(C);
            ACanvas->Pen()->SetColor(C);
            ACanvas->Polygon({TPoint{R.right - 7, R.top + 1}, TPoint{R.right - 2, R.top + 1},
                              TPoint{R.right - 2, R.top + 6}});
            ACanvas->Brush()->SetColor(Color());
        }
        break;
    case ctButton:
    case ctBitButton: {
        const int W = G->CellIndex & 0xFFFF, H = (G->CellIndex >> 16) & 0xFFFF;
        TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, W, H, TW);
        const TRect Cell = MirroredRect(CellRect(RealToDisplayCol(ACol), ARow));
        // The button's offset from the cell's top-left corner is stored in CellValue as (top
        // offset << 16) | left offset. A button 3 pixels down and 5 across stores 3*65536+5 =
        // 196613.
        G->CellValue = static_cast<double>(((P.top - Cell.top) << 16) | ((P.left - Cell.left) & 0xFFFF));
        // NoDisabledButtonLook draws every button as enabled; otherwise a cell that cannot be
        // edited gets the disabled look. The themed state number is picked from disabled, pushed
        // or normal.
        const bool Enabled = FControlLook->NoDisabledButtonLook() || CanEditCell(ACol, ARow, true);
        const bool Down = G->CellBoolean;
        bool Done = false;
        if (FLookState.XPFlag() && HandleAllocated())
            Done = DrawThemed(Handle(), ACanvas->Handle(), L"button", 1, !Enabled ? 4 : Down ? 3 : 1, P);
        // Without a theme, or when it cannot be opened, the classic push-button frame is drawn
        // with the same flat, pushed and inactive flags.
        if (!Done) {
            RECT F = P;
            UINT S = DFCS_BUTTONPUSH | (FControlLook->FlatButton() ? DFCS_FLAT : 0) | (Down ? DFCS_PUSHED : 0)
                | (Enabled ? 0 : DFCS_INACTIVE);
            DrawFrameControl(ACanvas->Handle(), &F, DFC_BUTTON, S);
        }
        ACanvas->Refresh();
        // The caption rectangle shrinks by 3 when the button is down and by 2 otherwise, so the
        // text moves with the pressed face.
        InflateRect(&P, Down ? -3 : -2, Down ? -3 : -2);
        ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
        ACanvas->Font()->SetColor(Enabled ? clBtnText : clGrayText);
        ACanvas->DrawTextRect(G->CellText, P, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        break;
    }
    case ctProgressPie: {
        const TRect P = TGridCellPainter::PlaceGraphic(R, G->CellHAlign, VA, TextAlign, 20, 20, TW);
        // The pie has a fixed 20×20 size, matching what GetCellGraphicInfo reports, and takes its
        // value from CellValue rather than the cell text.
        DrawProgressPie(ACanvas, P, ColorsOf(G).Color, false, G->CellValue);
        break;
    }
    case ctRangeIndicator: {
        TRect P = R;
        InflateRect(&P, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
        // CellIndex is passed as the indicator's range, raised to at least 1 so a zero or negative
        // setting cannot reach the drawing.
        DrawRangeIndicator(ACanvas, P, GetCellInt(ACol, ARow), clGreen, clRed, true, std::max(1, G->CellIndex));
        break;
    }
    case ctXPProgress: {
        TRect P = R;
        InflateRect(&P, -FControlLook->ProgressMarginX(), -FControlLook->ProgressMarginY());
        P.right -= 1;
        P.bottom -= 1;
        TLevelProgressAppearance A;
        FProgressAppearance->Fill(A);
        // An unset color for the uncompleted part falls back to the current cell background.
        if (A.UnCompleteColor == clNone)
            A.UnCompleteColor = ACanvas->Brush()->Color();
        ACanvas->Font()->SetColor(FProgressAppearance->CompleteFontColor());
        // The graphic's limits: CellIndex the minimum, CellAngle the maximum
        // (0 meaning 100); an empty range shows 0 %. The value counts from the
        // minimum, so the minimum itself shows 0 % and the maximum 100 %.
        const int Min = G->CellIndex;
        const int Max = G->CellAngle != 0 ? G->CellAngle : 100;
        const int Range = Max - Min;
        // With Min 20, CellAngle 0 (so Max 100) and a cell value of 60, the range is 80 and the
        // bar shows (60-20)*100/80 = 50 %. The result is clamped to 0..100 below.
        const int Perc =
            Range == 0 ? 0 : static_cast<int>(std::lround((GetCellInt(ACol, ARow) - Min) * 100.0 / Range));
        DrawLevelProgressBar(ACanvas, P, std::clamp(Perc, 0, 100), A);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Check boxes and radio buttons

void TProStringGrid::DrawCheckGlyph(TCanvas* ACanvas, TRect R, bool Checked, bool Enabled, TGridControlStyle Style)
{
    // Either look option makes every check box look enabled, whatever the caller passed.
    if (FControlLook->NoDisabledCheckRadioLook() || FControlLook->CheckAlwaysActive())
        Enabled = true;
    // Without the XP flag, the theme style falls back to the classic frame control.
    if (Style == csTheme && !FLookState.XPFlag())
        Style = csClassic;
    const int S = FControlLook->CheckSize();
    const TColor Back = ACanvas->Brush()->Color();
    switch (Style) {
    case csClassic:
    case csFlat: {
        // In classic and flat styles the S×S box is centered in R: in a rectangle 20 wide with S =
        // 13, the box starts 3 pixels in.
        RECT B{R.left + (R.right - R.left - S) / 2, R.top + (R.bottom - R.top - S) / 2, 0, 0};
        B.right = B.left + S;
        B.bottom = B.top + S;
        UINT St = DFCS_BUTTONCHECK | (Checked ? DFCS_CHECKED : 0) | (Style == csFlat ? DFCS_FLAT : 0)
            | (Enabled ? 0 : DFCS_INACTIVE);
        DrawFrameControl(ACanvas->Handle(), &B, DFC_BUTTON, St);
        ACanvas->Refresh();
        break;
    }
    case csWinXP:
        DrawResourceGlyph(ACanvas, Back, R, Checked ? (Enabled ? "PSGCHK05" : "PSGCHK07") : (Enabled ? "PSGCHK06" : "PSGCHK08"));
        break;
    case csQJX:
        DrawResourceGlyph(ACanvas, Back, R, Checked ? (Enabled ? "PSGCHK01" : "PSGCHK03") : (Enabled ? "PSGCHK02" : "PSGCHK04"));
        break;
    case csOstrune: {
        // A raised box is drawn with highlight lines on the top and left edges and shadow lines on
        // the bottom and right edges. The check mark is made of two-pixel-wide strokes in the
        // look's color, or gray when disabled.
        ACanvas->Brush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
        ACanvas->Pen()->SetColor(clBtnFace);
        ACanvas->Rectangle(R);
        ACanvas->Pen()->SetColor(clBtnHighlight);
        ACanvas->MoveTo(R.left, R.bottom - 1);
        ACanvas->LineTo(R.left, R.top);
        ACanvas->LineTo(R.right - 1, R.top);
        ACanvas->Pen()->SetColor(clBtnShadow);
        ACanvas->LineTo(R.right - 1, R.bottom - 1);
        ACanvas->LineTo(R.left, R.bottom - 1);
        if (Checked) {
            ACanvas->Pen()->SetColor(Enabled ? FControlLook->Color() : 0x808080);
            const int Mid = (R.top + R.bottom) / 2;
            for (int i = 2; i <= 3; ++i) {
                ACanvas->MoveTo(R.left + i, Mid);
                ACanvas->LineTo(R.left + i, R.bottom - 3);
            }
            ACanvas->MoveTo(R.left + 2, R.bottom - 3);
            ACanvas->LineTo(R.right - 2, R.top + 3);
            ACanvas->MoveTo(R.left + 3, R.bottom - 3);
            ACanvas->LineTo(R.right - 1, R.top + 3);
        }
        ACanvas->Brush()->SetColor(Back);
        break;
    }
    case csGlyph: {
        TBitmap* B = Checked ? FControlLook->CheckedGlyph() : FControlLook->UnCheckedGlyph();
        // User glyphs are drawn only when the chosen bitmap holds an image.
        if (!B->Empty())
            DrawGlyphOnColor(ACanvas, B, Back, R);
        break;
    }
    case csTheme: {
        // The themed box sits at the top-left of R rather than being centered. If the theme cannot
        // be drawn, a classic check frame is drawn in the same square instead.
        RECT B{R.left, R.top, R.left + S, R.top + S};
        const int State = Checked ? (Enabled ? 5 : 8) : (Enabled ? 1 : 4);
        if (!DrawThemed(HandleAllocated() ? Handle() : nullptr, ACanvas->Handle(), L"button", 3, State, B)) {
            UINT St = DFCS_BUTTONCHECK | (Checked ? DFCS_CHECKED : 0) | (Enabled ? 0 : DFCS_INACTIVE);
            DrawFrameControl(ACanvas->Handle(), &B, DFC_BUTTON, St);
        }
        ACanvas->Refresh();
        break;
    }
    }
}

void TProStringGrid::DrawRadioGroup(TCanvas* ACanvas, TRect R, bool Reverse, double, TGridControlStyle Style, int ARow,
                                    int ACol, bool Selected, TStrings* Items, bool Disabled, bool Horizontal, int Index)
{
    // As for check boxes, either look option removes the disabled appearance.
    if (FControlLook->NoDisabledCheckRadioLook() || FControlLook->RadioAlwaysActive())
        Disabled = false;
    if (Style == csTheme && !FLookState.XPFlag())
        Style = csClassic;
    const bool Classic = Style == csClassic || Style == csFlat;
    const int RS = FControlLook->RadioSize();
    // Classic and flat buttons use the look's RadioSize; every other style steps by a fixed 16
    // pixels.
    const int S = Classic ? RS : 16;
    const TColor Back = ACanvas->Brush()->Color();
    const String CellText = ReadCellText(ACol, ARow);
    ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
    if (Selected && ShowSelection && SelectionTextColor != clNone)
        ACanvas->Font()->SetColor(SelectionTextColor);
    // Bitmap and themed styles need at least 16 pixels per line for their 16-pixel buttons;
    // classic lines follow the font height alone.
    const int LineH = Classic ? ACanvas->TextHeight("gh") : std::max(16, ACanvas->TextHeight("gh"));
    const bool BitmapStyle = Style == csWinXP || Style == csQJX || Style == csGlyph;

    auto Button = [&](int X, int Y, bool On) {
        switch (Style) {
        case csClassic:
        case csFlat: {
            // The flat variant is drawn 2 pixels larger than RadioSize.
            const int Size = Style == csFlat ? RS + 2 : RS;
            RECT B{X, Y, X + Size, Y + Size};
            DrawFrameControl(ACanvas->Handle(), &B, DFC_BUTTON,
                             DFCS_BUTTONRADIO | (On ? DFCS_CHECKED : 0) | (Style == csFlat ? DFCS_FLAT : 0)
                                 | (Disabled ? DFCS_INACTIVE : 0));
            ACanvas->Refresh();
            break;
        }
        case csOstrune: {
            ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
            ACanvas->Brush()->SetColor(clBtnFace);
            ACanvas->Pen()->SetColor(clBtnFace);
            // A diamond is filled first, then its upper two edges and lower two edges are drawn in
            // opposite shades. The shades swap when the button is on, and a small filled diamond
            // marks the selection.
            ACanvas->Polygon({TPoint{X + 2, Y + 8}, TPoint{X + 8, Y + 2}, TPoint{X + 14, Y + 8}, TPoint{X + 8, Y + 14}});
            ACanvas->Pen()->SetColor(On ? 0x808080 : clWhite);
            ACanvas->MoveTo(X + 2, Y + 8);
            ACanvas->LineTo(X + 8, Y + 2);
            ACanvas->LineTo(X + 14, Y + 8);
            ACanvas->Pen()->SetColor(On ? clWhite : 0x808080);
            ACanvas->LineTo(X + 8, Y + 14);
            ACanvas->LineTo(X + 2, Y + 8);
            if (On) {
                ACanvas->Brush()->SetColor(FControlLook->Color());
                ACanvas->Pen()->SetColor(FControlLook->Color());
                ACanvas->Polygon({TPoint{X + 6, Y + 8}, TPoint{X + 8, Y + 6}, TPoint{X + 10, Y + 8}, TPoint{X + 8, Y + 10}});
            }
            ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
            break;
        }
        case csTheme: {
            RECT B{X, Y, X + 16, Y + 16};
            DrawThemed(HandleAllocated() ? Handle() : nullptr, ACanvas->Handle(), L"button", 2,
                       On ? (Disabled ? 8 : 5) : (Disabled ? 4 : 1), B);
            ACanvas->Refresh();
            break;
        }
        case csWinXP:
            DrawResourceGlyph(ACanvas, Back, TRect{X, Y, X + 16, Y + 16},
                              On ? (Disabled ? "PSGRAD07" : "PSGRAD05") : (Disabled ? "PSGRAD08" : "PSGRAD06"));
            break;
        case csQJX:
            DrawResourceGlyph(ACanvas, Back, TRect{X, Y, X + 16, Y + 16},
                              On ? (Disabled ? "PSGRAD03" : "PSGRAD01") : (Disabled ? "PSGRAD04" : "PSGRAD02"));
            break;
        case csGlyph: {
            TBitmap* B = On ? FControlLook->RadioOnGlyph() : FControlLook->RadioOffGlyph();
            if (!B->Empty())
                DrawGlyphOnColor(ACanvas, B, Back, TRect{X, Y, X + B->Width(), Y + B->Height()});
            break;
        }
        }
    };

    int CaptionsBefore = 0;
    for (int i = 1; i <= Items->Count(); ++i) {
        const String Caption = Items->Strings(i - 1);
        // An Index of -1 selects the item whose caption equals the cell text; otherwise the item
        // at the 0-based position Index is on.
        const bool On = Index == -1 ? Caption == CellText : i == Index + 1;
        if (Horizontal) {
            // Across, each button follows the previous buttons and all earlier captions. With S =
            // 16 and captions 30 and 40 wide, the third button starts at R.left+2+32+70.
            const int X = R.left + 2 + (i - 1) * S + CaptionsBefore;
            const int Y = R.top + (R.bottom - R.top - S) / 2;
            Button(X, Y, On);
            ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
            // The caption is placed right after the button, 1 pixel lower for bitmap styles and 2
            // pixels higher for the others, to line up with the glyph.
            ACanvas->TextOut(X + S, BitmapStyle ? Y + 1 : Y - 2, Caption);
            CaptionsBefore += ACanvas->TextWidth(Caption);
        } else {
            const int Offset = (i - 1) * LineH;
            // Down the cell, each item takes one line height; when Reverse is set, the lines go
            // upward from the top instead.
            const int Y = R.top + 2 + (Reverse ? -Offset : Offset);
            // An item without a caption gets only its button, centered horizontally in the cell.
            if (Caption.empty()) {
                Button(R.left + (R.right - R.left - S) / 2, Y, On);
                continue;
            }
            Button(R.left + 2, Y, On);
            // The caption's x depends on the style: after a classic button plus 4 pixels, or at a
            // fixed 20 or 18 from the left for the 16-pixel styles.
            const int TX = Classic ? R.left + 2 + RS + 4 : (Style == csOstrune || Style == csTheme) ? R.left + 20
                                                                                                    : R.left + 18;
            ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
            ACanvas->TextOut(TX, BitmapStyle ? Y + 1 : Y - 2, Caption);
        }
    }
    // The brush style and color are restored so later cell painting is not left with a clear
    // brush.
    ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    ACanvas->Brush()->SetColor(Back);
}

// ---------------------------------------------------------------------------
// Size for auto-sizing

TPoint TProStringGrid::GetCellGraphicSize(int ACol, int ARow)
{
    TCellVAlign VA;
    TCellHAlign HA;
    bool TV;
    int H = 0, W = 0;
    TCellGraphic* G = GetCellGraphicInfo(ACol, ARow, VA, HA, TV, H, W);
    if (!G)
        return TPoint{0, 0};
    const bool HasText = !ReadCellText(ACol, ARow).empty();
    TPoint Size{0, 0};
    switch (G->CellType) {
    case ctBitmap:
    case ctIcon:
    case ctImageList:
        // A bitmap, icon or image-list graphic adds width only when it sits beside the text or the
        // cell has no text. It adds height only when it sits above or below the text, the cell has
        // no text, or it is an icon.
        if (HA == haBeforeText || HA == haAfterText || !HasText)
            Size.x = W;
        if (VA == vaUnderText || VA == vaAboveText || !HasText || G->CellType == ctIcon)
            Size.y = H;
        break;
    case ctCheckBox:
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
        Size = TPoint{FControlLook->CheckSize(), FControlLook->CheckSize()};
        break;
    case ctRadio:
        if (auto* Items = dynamic_cast<TStrings*>(G->CellBitmap)) {
            TCanvas* Cv = Canvas();
            TBitmap Scratch(1, 1);
            // Text is measured on the grid's canvas when the window exists; otherwise on a 1×1
            // scratch bitmap's canvas, given the grid's font so the widths match.
            TCanvas* M = HandleAllocated() ? Cv : Scratch.Canvas();
            M->Font()->Assign(Font());
            const int TH = M->TextHeight("gh");
            if (G->CellBoolean) {
                for (int i = 0; i < Items->Count(); ++i)
                    Size.x += M->TextWidth(Items->Strings(i)) + 12;
                Size.y = TH;
            } else {
                int Widest = 0;
                for (int i = 0; i < Items->Count(); ++i)
                    Widest = std::max(Widest, M->TextWidth(Items->Strings(i)));
                // Down, the width is the widest caption plus 12, at least 12, and the height is
                // one line per item.
                Size = TPoint{std::max(12, Widest + 12), TH * Items->Count()};
            }
        }
        break;
    case ctButton:
    case ctBitButton:
        Size = TPoint{W, H};
        // With text present, a centered button adds no width, and a button that is not above or
        // below the text adds no height, since it shares that space with the text.
        if (HasText) {
            if (HA == haCenter)
                Size.x = 0;
            if (VA != vaUnderText && VA != vaAboveText)
                Size.y = 0;
        }
        break;
    case ctProgressPie:
        Size = TPoint{20, 20};
        break;
    case ctImages:
    case ctPicture:
    case ctFilePicture:
    case ctInterface:
        Size = TPoint{W, H};
        break;
    default:
        break;
    }
    return Size;
}
