/*
 * Registers common-control window classes on demand, remembering which groups succeeded, and turns
 * a custom-draw item state into the framework's flag set.
 */
#include "framework/CommonControls.h"

#include <commctrl.h>

#include <utility>

void InitCommonControlClasses(DWORD Classes)
{
    // Holds the ICC_ groups already registered; a failed call adds nothing, so a later request
    // tries again.
    static DWORD done = 0;
    if ((done & Classes) == Classes)
        return;
    INITCOMMONCONTROLSEX icc{sizeof icc, Classes};
    if (InitCommonControlsEx(&icc))
        done |= Classes;
}

TCustomDrawState CustomDrawStateOf(UINT ItemState)
{
    static const std::pair<UINT, TCustomDrawState> map[] = {
        {CDIS_SELECTED, cdsSelected}, {CDIS_GRAYED, cdsGrayed}, {CDIS_DISABLED, cdsDisabled},
        {CDIS_CHECKED, cdsChecked},   {CDIS_FOCUS, cdsFocused}, {CDIS_DEFAULT, cdsDefault},
        {CDIS_HOT, cdsHot},           {CDIS_MARKED, cdsMarked}, {CDIS_INDETERMINATE, cdsIndeterminate}};
    TCustomDrawState state = 0;
    for (const auto& [flag, cds] : map)
        if ((ItemState & flag) != 0)
            state |= cds;
    return state;
}
