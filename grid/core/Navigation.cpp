/*
 * Copies keyboard options from another TNavigation and sets the advance direction, the one option
 * whose setter reports a change through OnChange to the owner.
 */
#include "grid/core/Navigation.h"

void TNavigation::Assign(const TPersistent* Source)
{
    auto* S = dynamic_cast<const TNavigation*>(Source);
    if (!S)
        return;
    // The handler is saved first and put back last, so this object keeps its own OnChange after
    // the copy.
    TNotifyEvent Keep = OnChange;
    AllowInsertRow = S->AllowInsertRow;
    AllowDeleteRow = S->AllowDeleteRow;
    AlwaysEdit = S->AlwaysEdit;
    AdvanceOnEnter = S->AdvanceOnEnter;
    AdvanceInsert = S->AdvanceInsert;
    AutoGotoWhenSorted = S->AutoGotoWhenSorted;
    AutoGotoIncremental = S->AutoGotoIncremental;
    AutoComboDropSize = S->AutoComboDropSize;
    // Writes the field directly instead of calling SetAdvanceDirection, so the copy raises no
    // change notification.
    FAdvanceDirection = S->FAdvanceDirection;
    AllowClipboardShortCuts = S->AllowClipboardShortCuts;
    AllowCtrlEnter = S->AllowCtrlEnter;
    AllowSmartClipboard = S->AllowSmartClipboard;
    AllowRTFClipboard = S->AllowRTFClipboard;
    AllowFmtClipboard = S->AllowFmtClipboard;
    AllowClipboardAlways = S->AllowClipboardAlways;
    AllowClipboardRowGrow = S->AllowClipboardRowGrow;
    AllowClipboardColGrow = S->AllowClipboardColGrow;
    AdvanceAuto = S->AdvanceAuto;
    AppendOnArrowDown = S->AppendOnArrowDown;
    EditSelectAll = S->EditSelectAll;
    InsertPosition = S->InsertPosition;
    CursorWalkEditor = S->CursorWalkEditor;
    CursorWalkAlwaysEdit = S->CursorWalkAlwaysEdit;
    MoveRowOnSort = S->MoveRowOnSort;
    MoveScrollOnly = S->MoveScrollOnly;
    ImproveMaskSel = S->ImproveMaskSel;
    LeftRightRowSelect = S->LeftRightRowSelect;
    CopyHTMLTagsToClipboard = S->CopyHTMLTagsToClipboard;
    KeepHorizScroll = S->KeepHorizScroll;
    LineFeedOnEnter = S->LineFeedOnEnter;
    HomeEndKey = S->HomeEndKey;
    SkipFixedCells = S->SkipFixedCells;
    TabToNextAtEnd = S->TabToNextAtEnd;
    TabAdvanceDirection = S->TabAdvanceDirection;
    OnChange = Keep;
}

void TNavigation::SetAdvanceDirection(TAdvanceDirection Value)
{
    // An equal value returns early: setting adTopBottom twice fires OnChange only on the first
    // call.
    if (Value == FAdvanceDirection)
        return;
    FAdvanceDirection = Value;
    // With no handler assigned, the new direction is only stored.
    if (OnChange)
        OnChange(this);
}
