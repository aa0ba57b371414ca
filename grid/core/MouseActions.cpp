/*
 * Holds the grid's mouse settings and applies the side effects some of them have on the owning
 * grid. Assign copies the settings from another set. The disjunct-selection setters switch the
 * other two modes off when one is switched on while the grid is being designed. Other setters
 * change the grid's options, repaint it, or call OnChange. With no grid, the grid steps are
 * skipped.
 */
#include "grid/core/MouseActions.h"

#include "grid/core/ProGrid.h"

bool TMouseActions::Designing() const { return FGrid && FGrid->IsDesigning(); }

void TMouseActions::Assign(const TPersistent* Source)
{
    // A source of another type leaves every setting as it was.
    auto* S = dynamic_cast<const TMouseActions*>(Source);
    if (!S)
        return;
    AllColumnSize = S->AllColumnSize;
    AllRowSize = S->AllRowSize;
    AllSelect = S->AllSelect;
    AutoSizeColOnDblClick = S->AutoSizeColOnDblClick;
    CaretPositioning = S->CaretPositioning;
    CheckAllCheck = S->CheckAllCheck;
    ColSelect = S->ColSelect;
    DirectComboClose = S->DirectComboClose;
    DirectComboDrop = S->DirectComboDrop;
    DirectDateClose = S->DirectDateClose;
    DirectDateDrop = S->DirectDateDrop;
    DirectEdit = S->DirectEdit;
    // The fields are copied directly rather than through the setters, so no mode is cleared and
    // OnChange is not called.
    FDisjunctRowSelect = S->FDisjunctRowSelect;
    FDisjunctColSelect = S->FDisjunctColSelect;
    FDisjunctCellSelect = S->FDisjunctCellSelect;
    FixedRowsEdit = S->FixedRowsEdit;
    FixedColsEdit = S->FixedColsEdit;
    MoveRowOnNodeClick = S->MoveRowOnNodeClick;
    NoAutoRangeScroll = S->NoAutoRangeScroll;
    NodeAllExpandContract = S->NodeAllExpandContract;
    NoScrollOnPartialRow = S->NoScrollOnPartialRow;
    PreciseCheckBoxCheck = S->PreciseCheckBoxCheck;
    RangeSelectAndEdit = S->RangeSelectAndEdit;
    RowSelect = S->RowSelect;
    RowSelectPersistent = S->RowSelectPersistent;
    SelectOnRightClick = S->SelectOnRightClick;
    SizeFixedCol = S->SizeFixedCol;
    WheelIncrement = S->WheelIncrement;
    FWheelAction = S->FWheelAction;
}

void TMouseActions::SetDisjunctRowSelect(bool Value)
{
    FDisjunctRowSelect = Value;
    // Outside design time, several disjunct modes can stay on together.
    if (Value && Designing()) {
        FDisjunctColSelect = false;
        FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctColSelect(bool Value)
{
    FDisjunctColSelect = Value;
    if (Value && Designing()) {
        FDisjunctRowSelect = false;
        FDisjunctCellSelect = false;
    }
}

void TMouseActions::SetDisjunctCellSelect(bool Value)
{
    FDisjunctCellSelect = Value;
    if (Value && Designing()) {
        FDisjunctRowSelect = false;
        FDisjunctColSelect = false;
    }
}

void TMouseActions::SetEditOnDblClickOnly(bool Value)
{
    FEditOnDblClickOnly = Value;
    // Switching this on clears goEditing, but switching it off does not restore it.
    if (Value && FGrid)
        FGrid->SetOptions(FGrid->Options() & ~static_cast<TGridOptions>(goEditing));
}

void TMouseActions::SetHotmailRowSelect(bool Value)
{
    FHotmailRowSelect = Value;
    if (FGrid)
        FGrid->Invalidate();
}

void TMouseActions::SetWheelAction(TWheelAction Value)
{
    // Returning early on an unchanged value means OnChange fires only when the value really
    // changes.
    if (Value == FWheelAction)
        return;
    FWheelAction = Value;
    if (OnChange)
        OnChange(this);
}
