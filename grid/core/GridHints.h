#pragma once
// The grid's hints part: the cell hints (comments, anchor titles, texts
// that do not fit), the balloon tooltip with its settings and the text it
// reads, the scroll hint beside a dragged thumb, and the hit test of an
// HTML cell's anchors and form controls that hints, hover and clicks share
// (GridHints.cpp). It owns that state and reaches the grid through its
// public members.

#include <array>
#include <memory>

#include "framework/Grids.h"
#include "framework/HintWindow.h"
#include "framework/Messages.h"
#include "grid/core/BalloonSettings.h"

class TProStringGrid;
struct THtmlDrawResult;
struct tagNMTTDISPINFOW;

class TGridHints {
public:
    explicit TGridHints(TProStringGrid& AGrid);
    ~TGridHints();
    TGridHints(const TGridHints&) = delete;
    TGridHints& operator=(const TGridHints&) = delete;

    // The grid's messages of hints, balloons and the date picker; true when
    // handled whole.
    bool Message(TMessage& Message);
    // The hint of the cell under CursorPos (client coordinates): text,
    // screen position, window class and colour.
    void CellHint(TPoint CursorPos, TPoint& HintPos, THintWindowClass& HintWinClass, TColor& AHintColor,
                  String& HintStr);
    // The anchor of an HTML cell under the point (client coordinates).
    // Found, when given, receives the whole hit (a form control's ID, type,
    // value and rectangle).
    bool AnchorAt(int ACol, int ARow, TPoint P, String& Anchor, String& Title, THtmlDrawResult* Found = nullptr);

    // ---- Balloons ----
    TBalloonSettings* Balloon() const { return FBalloon.get(); }
    void SetupBalloon();
    void DestroyBalloon();
    // Balloon.Enable changed: the tooltip is made or destroyed.
    void BalloonEnableChanged();
    // The balloon tooltip window, nullptr while balloons are off.
    HWND BalloonWindow() const { return FTooltipWnd; }
    TGridCoord LastHintCell() const { return FLastHintCell; }
    TGridCoord LastBalloonCell() const { return FLastBalloonCell; }
    // The title the balloon was last given.
    const String& LastBalloonTitle() const { return FLastBalloonTitle; }

    // ---- The scroll hint ----
    // Shows Text beside the cursor while a thumb is dragged.
    void ShowScrollHint(const String& Text);
    void HideScrollHint();
    // The window showing the scroll hint; null before the first one.
    THintWindow* ScrollHintWindow() const { return FScrollHintWindow.get(); }
    // The text of the last thumb-track position hint.
    String LastScrollHint;

private:
    void MouseMoved(TPoint P);
    void CMHintShow(TMessage& Message);
    bool WMNotify(TMessage& Message);
    void BalloonDispInfo(tagNMTTDISPINFOW* Info, bool WideNotify);
    // A cell's text as a hint.
    String HintCellText(int RealCol, int ARow);

    TProStringGrid& G;
    std::unique_ptr<TBalloonSettings> FBalloon;
    HWND FTooltipWnd = nullptr;
    TGridCoord FLastHintCell{-1, -1};
    TGridCoord FLastBalloonCell{-1, -1};
    String FLastBalloonTitle;
    // The text the balloon tooltip reads (wide and 8-bit notifications).
    std::array<wchar_t, 1025> FBalloonTextW{};
    std::array<char, 1025> FBalloonTextA{};
    std::unique_ptr<THintWindow> FScrollHintWindow;
};
