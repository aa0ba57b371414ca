/*
 * Answers layout questions from the window and control geometry: text-drawing flags for an
 * alignment, where the client area sits inside the window rectangle, the total room taken by
 * visible children aligned to one side, and the desktop work area.
 */
#include "skin/behaviour/qLayoutQueries.h"

UINT TextAlignFlags(TControl* Control, TAlignment Alignment)
{
    (void)Control;   // the framework draws left to right only
    static constexpr UINT Flags[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // Alignment indexes the table directly, so it must be 0, 1 or 2.
    return Flags[Alignment] | DT_VCENTER | DT_EXPANDTABS;
}

void GetClientRectInWindow(HWND Wnd, TRect& R)
{
    RECT window;
    GetWindowRect(Wnd, &window);
    GetClientRect(Wnd, &R);
    POINT origin{0, 0};
    ClientToScreen(Wnd, &origin);
    // The client origin in screen terms minus the window's top-left gives the offset: with an
    // 8-pixel border and a 31-pixel caption, R starts at (8, 31).
    OffsetRect(&R, origin.x - window.left, origin.y - window.top);
}

int AlignedControlsSize(TWinControl* Control, TAlign Alignment, bool IncludeWindowless)
{
    int size = 0;
    for (int i = 0; i < Control->ControlCount(); ++i) {
        TControl* child = Control->Controls(i);
        const bool windowed = dynamic_cast<TWinControl*>(child) != nullptr;
        if (!child->Visible() || child->Align() != Alignment || (!IncludeWindowless && !windowed))
            continue;
        // Only top, bottom, left and right alignments add to the total; any other alignment adds
        // nothing, so the result is 0.
        if (Alignment == alTop || Alignment == alBottom)
            size += child->Height();
        else if (Alignment == alLeft || Alignment == alRight)
            size += child->Width();
    }
    return size;
}

void GetWorkArea(TRect& R)
{
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &R, 0);
}
