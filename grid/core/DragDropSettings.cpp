/*
 * Keeps one process-wide rich text flag and copies or changes a grid's drag and drop settings.
 * Assign writes the two setter-backed fields directly, so it neither calls OnDropTargetChange nor
 * changes the process-wide flag; only the setters do those.
 */
#include "grid/core/DragDropSettings.h"

namespace {

// Shared by every TDragDropSettings in the process.
bool GRichTextDropEnabled = false;

} // namespace

bool RichTextDropEnabled() { return GRichTextDropEnabled; }

void SetRichTextDropEnabled(bool Value) { GRichTextDropEnabled = Value; }

void TDragDropSettings::Assign(const TPersistent* Source)
{
    auto* S = dynamic_cast<const TDragDropSettings*>(Source);
    // A source of another type leaves every field unchanged.
    if (!S)
        return;
    ShowCells = S->ShowCells;
    OleAcceptFiles = S->OleAcceptFiles;
    OleAcceptText = S->OleAcceptText;
    OleAcceptURLs = S->OleAcceptURLs;
    OleCopyAlways = S->OleCopyAlways;
    FOleDropTarget = S->FOleDropTarget;
    OleDropSource = S->OleDropSource;
    OleEntireRows = S->OleEntireRows;
    OleInsertRows = S->OleInsertRows;
    OleRemoveRows = S->OleRemoveRows;
    FOleDropRTF = S->FOleDropRTF;
    OleColumnDragDrop = S->OleColumnDragDrop;
}

void TDragDropSettings::SetOleDropTarget(bool Value)
{
    FOleDropTarget = Value;
    if (OnDropTargetChange)
        OnDropTargetChange(Value);
}

void TDragDropSettings::SetOleDropRTF(bool Value)
{
    FOleDropRTF = Value;
    // The last call from any instance wins: one grid setting false turns rich text off for all
    // grids.
    SetRichTextDropEnabled(Value);
}
