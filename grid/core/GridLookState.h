#pragma once
// The grid's look state part: what the platform offers the grid's painting
// (visual styles, the Vista functions, comctl32 version 6), the office
// colour preset the grid was given and how it writes the grid's colours,
// the hover and pressed colours of the fixed-cell gradient that painting
// reads beside the grid's published pair, and the zoom added to every font
// size (GridLookState.cpp). It owns that state and reaches the grid through
// its public members.

#include "framework/Graphics.h"
#include "grid/core/ProGridLook.h"
#include "visuals/ComponentStyle.h"

class TProStringGrid;

class TGridLookState {
public:
    explicit TGridLookState(TProStringGrid& AGrid);
    TGridLookState(const TGridLookState&) = delete;
    TGridLookState& operator=(const TGridLookState&) = delete;

    // ---- The platform ----
    // Reads the system's version and what comctl32 reports (the high dword
    // of its file version, 0 when it has none) once, as the grid is made.
    void ProbePlatform(DWORD ComCtlVersion);
    // The window came up without visual styles: themed drawing is off.
    void ThemesMissing() { FXPFlag = false; }
    bool XPFlag() const { return FXPFlag; }
    bool VistaFlag() const { return FVistaFlag; }
    bool ComCtl6Flag() const { return FComCtl6; }
    // The themed flag: visual styles usable and a theme active.
    bool Themed() const { return FXPFlag; }

    // ---- The office colour preset ----
    TComponentStylePreset ComponentStyle() const { return FComponentStyle; }
    // Keeps the preset and writes its colours into the grid's selection,
    // active cell, fixed-cell gradient, lines, search bar and sort header.
    void ApplyPreset(TComponentStylePreset AStyle);

    // ---- The fixed-cell gradient ----
    // The working copy that painting reads: the grid's published pair and
    // mirrors with the hover and pressed colours kept here.
    TFixedGradient FixedGradient() const;
    // ControlLook set a gradient colour: the published four go to the grid
    // (as RGB), the hover and pressed ones stay here as given.
    void GradientColorChanged(TFixedGradientSlot Slot, TColor Value);

    // The points added to every font size of the cells (the zoom keys and
    // the wheel change it).
    int ZoomLevel = 0;

private:
    TProStringGrid& Grid;
    TComponentStylePreset FComponentStyle = tsOffice2003Blue;
    bool FXPFlag = false;
    bool FVistaFlag = false;
    bool FComCtl6 = false;
    // The hover and pressed colours read 0 until ControlLook sets them.
    TFixedGradient FFixedGradient{clNone, clNone, clNone, clNone, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
