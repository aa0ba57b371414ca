#pragma once
// The grid's focus part: getting and losing the focus, entering and leaving
// the control, the cursor of the pointer's zone, the accelerator characters
// the grid leaves to its form, and the grid's periodic timer (the goto
// text's time-out, selection by hovering, blinking HTML text)
// (ProGridFocus.cpp). It reaches the grid through its public members and
// the host the grid hands it.

#include "grid/core/GridInputLinks.h"

class TGridFocus : public IGridFocusLink {
public:
    TGridFocus(TProStringGrid& AGrid, IGridInputHost& AHost) : G(AGrid), Host(AHost) {}

    bool FocusTimerMessage(TMessage& Message) override;
    void StartTimer() override;
    void StopTimer() override;
    void DoEnter() override;
    void DoExit() override;
    bool BlinkPhase() const override { return FBlinkOn; }
    int TimerTicks() const override { return FTimerTicks; }

    // The grid's message handlers of these subjects.
    void WMSetFocus(TMessage& Message);
    void WMKillFocus(TMessage& Message);
    void WMSetCursor(TMessage& Message);
    void CMDialogChar(TMessage& Message);

private:
    void GridTimerTick();
    void RepaintBlinkingCells();

    TProStringGrid& G;
    IGridInputHost& Host;
    bool FTimerStarted = false;
    bool FBlinkOn = true;
    int FTimerTicks = 0;
};
