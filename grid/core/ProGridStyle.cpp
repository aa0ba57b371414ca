// The grid's look: the row indicator, the Look setter, the office colour
// presets (the look state part writes their colours, GridLookState.cpp),
// the XP colour schemes, the look setters and the saving and loading of
// column widths.

#include <string>

#include "framework/Codepage.h"
#include "framework/IniFile.h"
#include "grid/core/ProGrid.h"
#include "grid/core/SearchFooter.h"
#include "visuals/ProXPVS.h"

// The indicator is painted in column 0 of the current row, so that single cell is repainted.
void TProStringGrid::SetRowIndicator(const TBitmap* Value)
{
    FRowIndicator->Assign(Value);
    RepaintCell(0, Row());
}

void TProStringGrid::SetLook(TGridLook Value)
{
    // Setting the same look does nothing.
    if (Value == Look)
        return;
    Look = Value;
    if (Value == glVista) {
        SetComponentStyle(tsWindowsVista);
    } else {
        FixedGradientFrom = clWhite;
        FixedGradientTo = ColorAsRgb(clBtnFace);
        FixedGradientMirrorFrom = clNone;
        FixedGradientMirrorTo = clNone;
        SetGridFixedLineColor(clGray);
        FControlLook->SetFixedGradientFrom(clWhite);
        FControlLook->SetFixedGradientTo(clBtnFace);
        FControlLook->SetGradientColor(TFixedGradientSlot::MirrorFrom, clNone);
        FControlLook->SetGradientColor(TFixedGradientSlot::MirrorTo, clNone);
        FixedGradientTo = ColorAsRgb(clBtnFace);
    }
    Invalidate();
    // The footer is not repainted while loading.
    if (!IsLoading())
        RepaintFloatingFooter();
}

void STDMETHODCALLTYPE TProStringGrid::SetComponentStyle(TComponentStylePreset AStyle)
{
    // The look state writes the preset's colours; the grid only repaints afterwards.
    FLookState.ApplyPreset(AStyle);
    Invalidate();
}

// ---------------------------------------------------------------------------
// XP colour schemes

int TProStringGrid::GetThemeColorScheme()
{
    // The result is always 0 to 4. Vista API yields 4, and missing themes or a failed query yield
    // 0. The three known colour names map to 1, 2 and 3, and any other name maps to 0.
    if (HasVistaApi())
        return 4;
    if (!ThemeLibraryLoaded() || !ThemesAvailable())
        return 0;
    wchar_t Name[255] = {}, ColorName[255] = {}, SizeName[255] = {};
    if (FAILED(ThemeApi().GetCurrentThemeName(Name, 255, ColorName, 255, SizeName, 255)))
        return 0;
    const WideString C = ColorName;
    if (C == L"NormalColor")
        return 1;
    if (C == L"HomeStead")
        return 2;
    if (C == L"Metallic")
        return 3;
    return 0;
}

void TProStringGrid::ApplyThemeColorScheme(int Scheme)
{
    struct TScheme {
        TColor From, To, MirrorFrom, MirrorTo, ActiveFrom, ActiveTo, FooterFrom, FooterTo;
    };
    static const TScheme Table[] = {
        {clWhite, clBtnFace, clNone, clNone, clWhite, 0xFFD9B3, clWhite, 0xFFD9B3},
        {0xFCE1CB, 0xE0A57D, clNone, clNone, 0x94E6FB, 0x1595EE, 0xFCE1CB, 0xE0A57D},
        {0xCFF0EA, 0x8CC0B1, clNone, clNone, 0x94E6FB, 0x1595EE, 0xCFF0EA, 0x8CC0B1},
        {0xECE2E1, 0xB39698, clNone, clNone, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
        {clWhite, clWhite, 0xFAF8F7, 0xF4F2F1, 0x94E6FB, 0x1595EE, 0xECE2E1, 0xB39698},
    };
    // Indexes outside the table fall back to scheme 0.
    if (Scheme < 0 || Scheme > 4)
        Scheme = 0;
    const TScheme& S = Table[Scheme];
    FixedGradientFrom = ColorAsRgb(S.From);
    FixedGradientTo = ColorAsRgb(S.To);
    // Mirror colours are stored as given, while From and To are converted with ColorAsRgb.
    FixedGradientMirrorFrom = S.MirrorFrom;
    FixedGradientMirrorTo = S.MirrorTo;
    ActiveCellColor = S.ActiveFrom;
    ActiveCellColorTo = S.ActiveTo;
    FSearchFooter->SetColor(S.FooterFrom);
    FSearchFooter->SetColorTo(S.FooterTo);
    // Scheme 0 clears the control look's gradient to clNone instead of copying the table's
    // colours.
    if (Scheme == 0) {
        FControlLook->SetFixedGradientFrom(clNone);
        FControlLook->SetFixedGradientTo(clNone);
    } else {
        FControlLook->SetFixedGradientFrom(S.From);
        FControlLook->SetFixedGradientTo(S.To);
    }
}

void TProStringGrid::ApplyThemeColors() { ApplyThemeColorScheme(GetThemeColorScheme()); }

void TProStringGrid::SetAutoThemeAdapt(bool Value)
{
    AutoThemeAdapt = Value;
    // Turning the flag off only stores it; the current colours stay.
    if (Value) {
        ApplyThemeColors();
        Invalidate();
    }
}

// ---------------------------------------------------------------------------
// Column widths in an INI file or the registry

namespace {

// The registry form: HKEY_CURRENT_USER\<Key>\<Section>, one DWORD per column.
HKEY OpenColumnKey(const String& Key, const String& Section, bool Create)
{
    const WideString Path = StrToWide(Key + "\\" + Section);
    HKEY K = nullptr;
    // Creating opens the key for writing and plain opening opens it for reading. Failure returns
    // null, and a caller that gets a key must close it.
    const LONG R = Create ? RegCreateKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &K, nullptr)
                          : RegOpenKeyExW(HKEY_CURRENT_USER, Path.c_str(), 0, KEY_READ, &K);
    return R == ERROR_SUCCESS ? K : nullptr;
}

} // namespace

void TProStringGrid::SaveColumnSizes()
{
    const TColumnSize* CS = FColumnSize.get();
    // An empty key or section, or design mode, skips saving. For the INI form, Key is the file
    // name.
    if (CS->Key.empty() || CS->Section.empty() || IsDesigning())
        return;
    if (CS->Location == clIniFile) {
        TIniFile Ini(CS->Key);
        // Every column is written, fixed ones included, under the names Col0, Col1 and so on.
        for (int i = 0; i < ColCount(); ++i)
            Ini.WriteInteger(CS->Section, "Col" + std::to_string(i), ColWidths(i));
        return;
    }
    HKEY K = OpenColumnKey(CS->Key, CS->Section, true);
    if (!K)
        return;
    for (int i = 0; i < ColCount(); ++i) {
        const WideString Name = StrToWide("Col" + std::to_string(i));
        const DWORD V = static_cast<DWORD>(ColWidths(i));
        RegSetValueExW(K, Name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&V), sizeof V);
    }
    RegCloseKey(K);
}

void TProStringGrid::LoadColumnSizes()
{
    const TColumnSize* CS = FColumnSize.get();
    if (CS->Key.empty() || CS->Section.empty() || IsDesigning())
        return;
    if (CS->Location == clIniFile) {
        TIniFile Ini(CS->Key);
        for (int i = 0; i < ColCount(); ++i) {
            // A missing entry defaults to the current width, so that column stays unchanged.
            const int W = Ini.ReadInteger(CS->Section, "Col" + std::to_string(i), ColWidths(i));
            if (W != ColWidths(i))
                SetColWidths(i, W);
        }
        return;
    }
    HKEY K = OpenColumnKey(CS->Key, CS->Section, false);
    if (!K)
        return;
    for (int i = 0; i < ColCount(); ++i) {
        const WideString Name = StrToWide("Col" + std::to_string(i));
        DWORD V = 0, Size = sizeof V, Type = 0;
        // Only values that were read successfully, are of type REG_DWORD and differ from the
        // current width are applied; anything else is skipped.
        if (RegQueryValueExW(K, Name.c_str(), nullptr, &Type, reinterpret_cast<BYTE*>(&V), &Size) == ERROR_SUCCESS
            && Type == REG_DWORD && static_cast<int>(V) != ColWidths(i))
            SetColWidths(i, static_cast<int>(V));
    }
    RegCloseKey(K);
}

// ---------------------------------------------------------------------------
// Painting values that repaint when set

namespace {

// Stores Value in Field; true when it changed.
template <class T>
bool StoreChanged(T& Field, T Value)
{
    // The value is compared before it is stored, so callers can repaint only on a real change.
    if (Field == Value)
        return false;
    Field = Value;
    return true;
}

} // namespace

void TProStringGrid::SetSelectionColor(TColor Value)
{
    if (StoreChanged(SelectionColor, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionColorTo(TColor Value)
{
    if (StoreChanged(SelectionColorTo, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionMirrorColor(TColor Value)
{
    if (StoreChanged(SelectionMirrorColor, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionMirrorColorTo(TColor Value)
{
    if (StoreChanged(SelectionMirrorColorTo, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionTextColor(TColor Value)
{
    if (StoreChanged(SelectionTextColor, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionRectangle(bool Value)
{
    if (StoreChanged(SelectionRectangle, Value))
        Invalidate();
}

void TProStringGrid::SetSelectionResizer(bool Value)
{
    if (StoreChanged(SelectionResizer, Value))
        Invalidate();
}

void TProStringGrid::SetShowSelection(bool Value)
{
    if (StoreChanged(ShowSelection, Value))
        Invalidate();
}

void TProStringGrid::SetActiveCellShow(bool Value)
{
    // The active-cell setters repaint even when the value is unchanged.
    ActiveCellShow = Value;
    Invalidate();
}

void TProStringGrid::SetActiveCellColor(TColor Value)
{
    ActiveCellColor = Value;
    Invalidate();
}

void TProStringGrid::SetActiveCellColorTo(TColor Value)
{
    ActiveCellColorTo = Value;
    Invalidate();
}

void TProStringGrid::SetActiveCellFont(const TFont* Value)
{
    FActiveCellFont->Assign(Value);
    Invalidate();
}

void TProStringGrid::SetBackGround(const TBackGround* Value)
{
    FBackGround->Assign(Value);
    Invalidate();
}

void TProStringGrid::SetFlat(bool Value)
{
    Flat = Value;
    // The repaint is skipped while loading.
    if (!IsLoading())
        Invalidate();
}

// The painter turns the value into the vertical text flags of each cell.
void TProStringGrid::SetVAlignment(TVAlignment Value)
{
    VAlignment = Value;
    // The repaint is skipped while updates are held.
    if (!UpdateHeld())
        Invalidate();
}

void TProStringGrid::SetScrollColor(TColor Value)
{
    ScrollColor = Value;
    // The scroll setters refresh the flat scroll bars instead of repainting the grid.
    FScrollBars->UpdateFlatScrollBars();
}

void TProStringGrid::SetScrollWidth(int Value)
{
    ScrollWidth = Value;
    FScrollBars->UpdateFlatScrollBars();
}

void TProStringGrid::SetURLColor(TColor Value)
{
    URLColor = Value;
    // The URL colour and full-URL settings repaint only when URLs are shown.
    if (URLShow)
        Invalidate();
}

void TProStringGrid::SetURLShow(bool Value)
{
    URLShow = Value;
    Invalidate();
}

void TProStringGrid::SetURLFull(bool Value)
{
    URLFull = Value;
    if (URLShow)
        Invalidate();
}
