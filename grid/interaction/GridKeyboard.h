#pragma once
// The grid's keyboard part: the keys while the grid itself has the focus
// (its own rules before and after the base grid's key handling, the
// character rules, the incremental goto in a sorted column) (ProGridKeys.cpp),
// and Tab and the advance after Enter (ProGridNavigation.cpp). It reaches
// the grid through its public members and the host the grid hands it.
//
// A key typed while the grid has the focus reaches the cell store along
// one path: the base grid's key press opens the default editor, whose every
// change writes the cell (TGridEditing::SetEditText, the cell's write), and
// Enter ends the edit through the editing part's validation, which alone
// records the undo step (ValidateEdit, the undo record's write) before this
// part's advance after Enter runs.

#include "grid/core/GridInputLinks.h"

class TGridKeyboard : public IGridKeyboardLink {
public:
    TGridKeyboard(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    bool CharMessage(TMessage& Message) override;
    bool KeyPressRules(char& Key) override;
    const String& GotoText() const override { return FGotoText; }
    // A tick of the grid's timer with incremental goto on: the goto text
    // ends after four ticks without typing.
    void GotoIdleTick();

    int FirstNormalCol() override;
    int VisibleRightFixedCols() override;
    bool IsTabStopCell(int ACol, int ARow) override;
    int FirstTabStopCol(int ARow) override;
    int LastTabStopCol(int ARow) override;
    void TabNavigate(bool Backward) override;
    void AdvanceAfterEdit(int ACol, int ARow, bool OpenEditor, bool Continued, bool Forwards, bool AnyCell,
                          bool Forced) override;

private:
    // Key handling helpers (ProGridKeys.cpp).
    void FireKeyDown(Word Key, TShiftState Shift);
    bool KeyDownScrollOnly(Word Key);
    bool KeyDownEnterRules(Word& Key, TShiftState Shift, int RealCol);
    bool KeyDownHomeEnd(Word Key, TShiftState Shift);
    bool KeyDownSkipFixed(Word& Key, TShiftState Shift);
    void KeyDownClickControl(Word Key, int RealCol);
    void KeyDownAppend(Word Key);
    bool KeyDownAfterBase(Word& Key, TShiftState Shift);
    void IncrementalGoto(char Key);
    // Tab and Enter helpers (ProGridNavigation.cpp).
    bool TabStep(bool Backward);
    bool AdvanceStep(int& ACol, int& ARow, bool Forwards, bool& Ended);
    void EnterClickControlCell(int FromCol, int FromRow);

    TProStringGrid& G;
    IGridInputHost& Host;
    String FGotoText;
    int FGotoIdleTicks = 0;
    TGridCoord FAdvanceStart{-1, -1};
};
