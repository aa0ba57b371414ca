// The grid's update state part: the update bracketing with the window's
// redraw switch.
#include "grid/core/GridUpdateState.h"

#include "grid/core/ProGrid.h"

void TGridUpdateState::BeginUpdate()
{
    ++FUpdateCount;
    if (FUpdateCount == 1 && Grid.HandleAllocated())
        SendMessageW(Grid.Handle(), WM_SETREDRAW, FALSE, 0);
}

void TGridUpdateState::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0 && Grid.HandleAllocated()) {
        SendMessageW(Grid.Handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Grid.Handle(), nullptr, FALSE);
    }
}
