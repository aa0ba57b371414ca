// The grid's look state part: the platform probe, the office colour
// presets and the working copy of the fixed-cell gradient.
#include "grid/core/GridLookState.h"

#include "grid/core/ProGrid.h"
#include "grid/core/SearchFooter.h"
#include "visuals/ProXPVS.h"

namespace {

// One office colour preset.
struct TPresetColors {
    bool Changes;               // false: the preset changes only the selection text colour
    // ActiveFrom and ActiveTo go to the grid's active cell colour pair.
    TColor ActiveFrom, ActiveTo;
    // Written to the grid's fixed gradient pair through ColorAsRgb, and passed unconverted to
    // ControlLook when ToControlLook is set.
    TColor FixedFrom, FixedTo;
    bool ToControlLook;         // the fixed pair is also written to ControlLook
    // The search footer's colour pair, followed by the normal and fixed grid line colours.
    TColor FooterFrom, FooterTo;
    TColor Line, FixedLine;
    TColor Selection;           // clNone: unchanged
};

// Picks the row by the preset's integer value, so the table's order must follow the enum. Values
// outside 0 to 10 fall back to row 8, whose Changes is false, so such a preset only resets the
// selection text colour.
const TPresetColors& Preset(TComponentStylePreset P)
{
    static const TPresetColors Table[] = {
        {true, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D, true, 0xFCE1CB, 0xE0A57D, 0xC0C0C0, 0x808080, clNone},
        {true, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698, true, 0xECE2E1, 0xB39698, 0xC0C0C0, 0x808080, clNone},
        {true, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1, true, 0xCFF0EA, 0x8CC0B1, 0xC0C0C0, 0x808080, clNone},
        {true, 0xD8D5D4, 0xD8D5D4, 0xFFFFFF, 0xCCD4D8, false, 0xFFFFFF, 0xD8D5D4, 0xC0C0C0, 0x808080, clNone},
        {true, 0x9DD8F9, 0x5EC1F1, 0xFBF9F6, 0xE8DBD2, true, 0xFFEFE3, 0xFFD2AF, 0xE5D7D0, 0x808080, 0x5EC1F1},
        {true, 0x9DD8F9, 0x5EC1F1, 0xF7F7F7, 0xDEDEDE, true, 0xF2F1F0, 0xC9C2BD, 0xE5D7D0, 0x808080, 0x5EC1F1},
        {true, clBtnFace, clBtnFace, clBtnFace, clBtnFace, false, clBtnFace, clBtnFace, 0xC0C0C0, 0x808080, clHighlight},
        {true, 0x94E6FB, 0x1595EE, 0xFFFFFF, clBtnFace, false, 0xEBEEEF, 0x7E9898, 0xC0C0C0, 0x808080, clHighlight},
        {false, 0, 0, 0, 0, false, 0, 0, 0, 0, clNone},
        {true, 0x99CCFF, 0x699CFF, 0xF3F3F1, 0xCAC9C8, true, 0xEEEEEE, 0xC1C1C1, 0xE5D7D0, 0x808080, 0x95C7F5},
        {true, clBtnFace, clBtnFace, 0xFFFFFF, 0xFFFFFF, false, clBtnFace, clBtnFace, 0xC0C0C0, 0xD4D2D1, 0xEACAB6},
    };
    const int I = static_cast<int>(P);
    return Table[I >= 0 && I <= 10 ? I : 8];
}

} // namespace

TGridLookState::TGridLookState(TProStringGrid& AGrid) : Grid(AGrid) {}

// Fills the three flags that painting reads. GetVersionExW needs dwOSVersionInfoSize set before
// the call.
void TGridLookState::ProbePlatform(DWORD ComCtlVersion)
{
    OSVERSIONINFOW Ver{};
    Ver.dwOSVersionInfoSize = sizeof Ver;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&Ver);
#pragma GCC diagnostic pop
    // Version 5.1 or later sets the flag: 5.0 gives false, while 5.1 and 6.0 give true.
    FXPFlag = Ver.dwMajorVersion > 5 || (Ver.dwMajorVersion == 5 && Ver.dwMinorVersion >= 1);
    FVistaFlag = HasVistaApi();
    // HIWORD takes the upper word of the value, so 0x00060000 gives 6 and sets the flag, while
    // 0x00050050 gives 5 and clears it.
    FComCtl6 = ComCtlVersion != 0 && static_cast<int>(HIWORD(ComCtlVersion)) > 5;
}

// Starts from the stored copy, which holds the hover and pressed colours, and overwrites the four
// published colours with the grid's current values, so colours set on the grid itself show up
// here.
TFixedGradient TGridLookState::FixedGradient() const
{
    TFixedGradient G = FFixedGradient;
    G.From = Grid.FixedGradientFrom;
    G.To = Grid.FixedGradientTo;
    G.MirrorFrom = Grid.FixedGradientMirrorFrom;
    G.MirrorTo = Grid.FixedGradientMirrorTo;
    return G;
}

void TGridLookState::GradientColorChanged(TFixedGradientSlot Slot, TColor V)
{
    // A slot value that matches no case changes nothing.
    switch (Slot) {
    case TFixedGradientSlot::From: Grid.FixedGradientFrom = ColorAsRgb(V); break;
    case TFixedGradientSlot::To: Grid.FixedGradientTo = ColorAsRgb(V); break;
    case TFixedGradientSlot::MirrorFrom: Grid.FixedGradientMirrorFrom = ColorAsRgb(V); break;
    case TFixedGradientSlot::MirrorTo: Grid.FixedGradientMirrorTo = ColorAsRgb(V); break;
    case TFixedGradientSlot::HoverFrom: FFixedGradient.HoverFrom = V; break;
    case TFixedGradientSlot::HoverTo: FFixedGradient.HoverTo = V; break;
    case TFixedGradientSlot::HoverMirrorFrom: FFixedGradient.HoverMirrorFrom = V; break;
    case TFixedGradientSlot::HoverMirrorTo: FFixedGradient.HoverMirrorTo = V; break;
    case TFixedGradientSlot::HoverBorder: FFixedGradient.HoverBorder = V; break;
    case TFixedGradientSlot::DownFrom: FFixedGradient.DownFrom = V; break;
    case TFixedGradientSlot::DownTo: FFixedGradient.DownTo = V; break;
    case TFixedGradientSlot::DownMirrorFrom: FFixedGradient.DownMirrorFrom = V; break;
    case TFixedGradientSlot::DownMirrorTo: FFixedGradient.DownMirrorTo = V; break;
    case TFixedGradientSlot::DownBorder: FFixedGradient.DownBorder = V; break;
    }
}

// Order matters here: the preset's colours are written first, the Vista branch then overwrites
// some of them, and the ControlLook pair is written last.
void TGridLookState::ApplyPreset(TComponentStylePreset AStyle)
{
    FComponentStyle = AStyle;
    // Reset before the early return, so even a preset whose Changes is false sets black. The Vista
    // branch later turns it white.
    Grid.SelectionTextColor = clBlack;
    const TPresetColors& P = Preset(AStyle);
    if (!P.Changes)
        return;
    Grid.ActiveCellColor = P.ActiveFrom;
    Grid.ActiveCellColorTo = P.ActiveTo;
    // Only this preset keeps the grid's current mirror colours. Every other one clears them to
    // clNone, and Vista then sets its own pair below.
    const bool KeepMirrors = AStyle == tsOffice2007Silver;
    Grid.FixedGradientFrom = ColorAsRgb(P.FixedFrom);
    Grid.FixedGradientTo = ColorAsRgb(P.FixedTo);
    if (!KeepMirrors) {
        Grid.FixedGradientMirrorFrom = clNone;
        Grid.FixedGradientMirrorTo = clNone;
    }
    TSearchFooter* Footer = Grid.SearchFooter();
    Footer->SetColor(P.FooterFrom);
    Footer->SetColorTo(P.FooterTo);
    Grid.SetGridLineColor(P.Line);
    Grid.SetGridFixedLineColor(P.FixedLine);
    // Rows holding clNone leave the grid's selection colour as it was.
    if (P.Selection != clNone)
        Grid.SelectionColor = P.Selection;
    TControlLook* Look = Grid.ControlLook();
    if (AStyle == tsWindowsVista) {
        Grid.SelectionTextColor = clWhite;
        Grid.FixedGradientMirrorFrom = 0xFAF8F7;
        Grid.FixedGradientMirrorTo = 0xF4F2F1;
        const struct {
            TFixedGradientSlot Slot;
            TColor Value;
        } Vista[] = {
            {TFixedGradientSlot::MirrorFrom, 0xFAF8F7}, {TFixedGradientSlot::MirrorTo, 0xF4F2F1},
            {TFixedGradientSlot::HoverFrom, 0xFFF7E3}, {TFixedGradientSlot::HoverTo, 0xFFF7E3},
            {TFixedGradientSlot::HoverMirrorFrom, 0xFFEDBD}, {TFixedGradientSlot::HoverMirrorTo, 0xFBE7B7},
            {TFixedGradientSlot::HoverBorder, 0xE3C993}, {TFixedGradientSlot::DownFrom, 0xF9E4BC},
            {TFixedGradientSlot::DownTo, 0xF9E4BC}, {TFixedGradientSlot::DownMirrorFrom, 0xF7D68D},
            {TFixedGradientSlot::DownMirrorTo, 0xF5D18A}, {TFixedGradientSlot::DownBorder, 0xAE904F},
        };
        // Each mirror, hover and pressed colour is handed to ControlLook one slot at a time.
        for (const auto& V : Vista)
            Look->SetGradientColor(V.Slot, V.Value);
        // Only the Vista preset writes the sort header colours.
        TSortSettings* Sort = Grid.SortSettings();
        Sort->HeaderColor = 0xFCF9F2;
        Sort->HeaderColorTo = 0xFCF9F2;
        Sort->HeaderMirrorColor = 0xF9F1E1;
        Sort->HeaderMirrorColorTo = 0xF6ECD8;
        // The working copy keeps white; the published pair reads clNone.
        Grid.FixedGradientFrom = clWhite;
        Grid.FixedGradientTo = clWhite;
    }
    // ControlLook gets the preset's fixed pair as stored, not through ColorAsRgb. Rows with
    // ToControlLook false, such as row 6 where every gradient colour is clBtnFace, clear
    // ControlLook's pair to clNone while the grid still gets the converted values.
    if (P.ToControlLook) {
        Look->SetFixedGradientFrom(P.FixedFrom);
        Look->SetFixedGradientTo(P.FixedTo);
    } else {
        Look->SetFixedGradientFrom(clNone);
        Look->SetFixedGradientTo(clNone);
    }
}
