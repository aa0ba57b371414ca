#pragma once
// The object through which the grid's input parts reach the grid
// (IGridInputHost, grid/core/GridInputLinks.h). It runs the base grid's own
// handling of the steps the grid overrides (a part that takes over a step
// runs the base handling through it where the step asks for it), reads the
// base grid's drag state, and calls the grid's own steps as the grid, or a
// class of a program derived from it, has them. Made by the grid's
// constructor only (grid/core/ProGrid.cpp).

#include "grid/core/ProGrid.h"

class TProStringGrid::TInputHost final : public IGridInputHost {
public:
    explicit TInputHost(TProStringGrid& AGrid) : G(AGrid) {}

    // The base grid's handling.
    void BaseWndProc(TMessage& Message) override { G.TBaseGrid::WndProc(Message); }
    void BaseKeyDown(Word& Key, TShiftState Shift) override { G.TBaseGrid::KeyDown(Key, Shift); }
    void BaseKeyUp(Word& Key, TShiftState Shift) override { G.TBaseGrid::KeyUp(Key, Shift); }
    void BaseKeyPress(char& Key) override { G.TBaseGrid::KeyPress(Key); }
    void BaseMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        G.TBaseGrid::MouseDown(Button, Shift, X, Y);
    }
    void BaseMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        G.TBaseGrid::MouseUp(Button, Shift, X, Y);
    }
    void BaseMouseMove(TShiftState Shift, int X, int Y) override { G.TBaseGrid::MouseMove(Shift, X, Y); }
    void BaseClick() override { G.TBaseGrid::Click(); }
    void BaseDoEnter() override { G.TBaseGrid::DoEnter(); }
    void BaseDoExit() override { G.TBaseGrid::DoExit(); }
    bool BaseDoMouseWheelDown(TShiftState Shift, TPoint MousePos) override
    {
        return G.TBaseGrid::DoMouseWheelDown(Shift, MousePos);
    }
    bool BaseDoMouseWheelUp(TShiftState Shift, TPoint MousePos) override
    {
        return G.TBaseGrid::DoMouseWheelUp(Shift, MousePos);
    }
    bool BaseCanEditShow() override { return G.TBaseGrid::CanEditShow(); }
    String BaseGetEditText(int ACol, int ARow) override { return G.TBaseGrid::GetEditText(ACol, ARow); }
    void BaseSetEditText(int ACol, int ARow, const String& Value) override
    {
        G.TBaseGrid::SetEditText(ACol, ARow, Value);
    }
    void BaseEditedCellWritten(int ACol, int ARow) override { G.TBaseGrid::EditedCellWritten(ACol, ARow); }
    void BaseSizeChanged(int OldColCount, int OldRowCount) override
    {
        G.TBaseGrid::SizeChanged(OldColCount, OldRowCount);
    }
    void BaseColWidthsChanged() override { G.TBaseGrid::ColWidthsChanged(); }
    void BaseRowHeightsChanged() override { G.TBaseGrid::RowHeightsChanged(); }
    void BaseCalcSizingState(int X, int Y, const TGridDrawInfo& FixedInfo, int& SizingIndex, int& SizingPos,
                             int& SizingOfs, TGridState& State) override
    {
        G.TBaseGrid::CalcSizingState(X, Y, FixedInfo, SizingIndex, SizingPos, SizingOfs, State);
    }

    // The base grid's drag state.
    void SetGridState(TGridState Value) override { G.TBaseGrid::SetGridState(Value); }
    int SizingIndex() const override { return G.TBaseGrid::SizingIndex(); }
    int SizingOfs() const override { return G.TBaseGrid::SizingOfs(); }
    int MoveIndex() const override { return G.TBaseGrid::MoveIndex(); }
    int MovePos() const override { return G.TBaseGrid::MovePos(); }
    void DrawColSizingLine(int X) override { G.TBaseGrid::DrawColSizingLine(X); }
    void DrawRowSizingLine(int Y) override { G.TBaseGrid::DrawRowSizingLine(Y); }

    // The grid's own steps, virtual ones dispatched as the grid's class has them.
    String GridGetEditText(int ACol, int ARow) override { return G.GetEditText(ACol, ARow); }
    void GridSetEditText(int ACol, int ARow, const String& Value) override { G.SetEditText(ACol, ARow, Value); }
    void GridMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        G.MouseDown(Button, Shift, X, Y);
    }
    void GridMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        G.MouseUp(Button, Shift, X, Y);
    }
    void GridMouseMove(TShiftState Shift, int X, int Y) override { G.MouseMove(Shift, X, Y); }
    void GridDoUpdateColumnSize(int ACol, int& AWidth) override { G.DoUpdateColumnSize(ACol, AWidth); }
    void GridDoAutoSizeColumn(int ACol, int& AWidth) override { G.DoAutoSizeColumn(ACol, AWidth); }
    TPoint GridMeasureCellText(int ACol, int ARow, bool Wrapped) override
    {
        return G.MeasureCellText(ACol, ARow, Wrapped);
    }
    void GridButtonDownHook(const TGridRect& R) override { G.ButtonDownHook(R); }
    void GridSpareHook(int Value) override { G.SpareHook(Value); }
    void GridShellOpenAnchor(const String& Anchor) override { G.ShellOpenAnchor(Anchor); }
    void GridKeyDown(Word& Key, TShiftState Shift) override { G.KeyDown(Key, Shift); }

    // The layout.
    TRect CellArea() const override { return G.CellArea(); }
    void CellAreaChanged() override { G.TBaseGrid::CellAreaChanged(); }
    int HeightAboveFooters() const override { return G.HeightAboveFooters(); }

    void SkipNextInvalidate() override { G.FUpdates.SkipNextInvalidate(); }

private:
    TProStringGrid& G;
};
