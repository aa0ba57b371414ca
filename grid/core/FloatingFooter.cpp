/*
 * Holds the floating footer's settings and passes each change on to the owning grid. Most setters
 * store the value and repaint the footer panel. Style and visibility also change the grid's fixed
 * footer rows, its hidden last row and the footer strip. When FGrid is null, the values are only
 * stored.
 */
#include "grid/core/FloatingFooter.h"

#include "grid/core/ProGrid.h"

void TFloatingFooter::Assign(const TPersistent* Source)
{
    auto* S = dynamic_cast<const TFloatingFooter*>(Source);
    if (!S)
        return;
    CalculateHiddenRows = S->CalculateHiddenRows;
    FColor = S->FColor;
    FColumn = S->FColumn;
    FCustomTemplate = S->FCustomTemplate;
    FFooterStyle = S->FFooterStyle;
    // FFooterStyle is already copied at this point, so the grid's fixed footer count and hidden
    // last row follow the new style.
    SetVisible(S->FVisible);
    FShowHint = S->FShowHint;
}

void TFloatingFooter::RepaintPanel()
{
    if (FGrid)
        FGrid->RepaintFloatingFooter();
}

void TFloatingFooter::SetBorderColor(TColor Value)
{
    // An unchanged colour returns without a repaint.
    if (Value == FBorderColor)
        return;
    FBorderColor = Value;
    RepaintPanel();
}

void TFloatingFooter::SetColor(TColor Value)
{
    FColor = Value;
    RepaintPanel();
}

void TFloatingFooter::SetColumn(int Value)
{
    FColumn = Value;
    RepaintPanel();
}

void TFloatingFooter::SetCustomTemplate(const String& Value)
{
    FCustomTemplate = Value;
    RepaintPanel();
}

void TFloatingFooter::SetFooterStyle(TFooterStyle Value)
{
    FFooterStyle = Value;
    if (!FGrid)
        return;
    // The last row is hidden only for fsFixedLastRow while the footer is visible. A hidden footer
    // with that style leaves HideLastRow false.
    FGrid->HideLastRow = Value == fsFixedLastRow && FVisible;
    FGrid->FooterLink().RoomChanged();
    FGrid->Invalidate();
    RepaintPanel();
}

void TFloatingFooter::SetShowHint(bool Value)
{
    FShowHint = Value;
    if (FGrid)
        FGrid->FooterLink().Strip()->SetShowHint(Value);
}

void TFloatingFooter::SetVisible(bool Value)
{
    FVisible = Value;
    if (!FGrid)
        return;
    TControl* Panel = FGrid->FooterLink().Strip();
    // A hidden footer gets height 0, and a visible one gets FooterHeight - 1.
    Panel->SetHeight(Value ? FooterHeight - 1 : 0);
    Panel->SetVisible(Value);
    // There is one fixed footer row only when the footer is visible with style fsFixedLastRow;
    // otherwise there is none.
    FGrid->SetFixedFooters(Value && FFooterStyle == fsFixedLastRow ? 1 : 0);
    FGrid->HideLastRow = Value && FFooterStyle == fsFixedLastRow;
    FGrid->FooterLink().RoomChanged();
    FGrid->Invalidate();
}
