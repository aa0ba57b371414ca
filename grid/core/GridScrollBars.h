#pragma once
// The grid's scroll bars part: comctl32 flat scroll bars (their style,
// colour and width as the grid's scroll settings say), proportional thumbs
// (a thumb as long as the visible share of the rows or columns) and the
// text a thumb's position shows in the scroll hint (GridScrollBars.cpp). It
// keeps whether the flat bars are on, and reaches the grid through its
// public members and the grid's core host. The grid's setters of those
// settings hand the change to it.

#include "framework/Graphics.h"
#include "framework/Messages.h"

class TProStringGrid;
class IGridCoreHost;

class TGridScrollBars {
public:
    TGridScrollBars(TProStringGrid& AGrid, IGridCoreHost& AHost);
    TGridScrollBars(const TGridScrollBars&) = delete;
    TGridScrollBars& operator=(const TGridScrollBars&) = delete;

    // The grid's ScrollType changed: the flat bars go on or off with it.
    void ScrollTypeChanged();
    // Puts the flat bars' style, colours, widths, ranges and visibility in
    // line with the grid; nothing while they are off.
    void UpdateFlatScrollBars();
    void SetScrollProportional(bool Value);
    void UpdateHorzScrollProportion();
    void UpdateVertScrollProportion();
    // The text the scroll hint shows for a thumb-track position.
    String ScrollHintText(bool Horz, int ThumbPos);
    // A WM_HSCROLL (Horz) or WM_VSCROLL: the scroll hint beside a dragged
    // thumb, synchronous scrolling while the thumb moves (ScrollSynch), else
    // the base grid's scrolling with the flat bars and the floating footer
    // brought in line.
    void HandleScroll(TMessage& Message, bool Horz);

private:
    TProStringGrid& Grid;
    IGridCoreHost& Host;
    bool FFlatBarsActive = false;
};
