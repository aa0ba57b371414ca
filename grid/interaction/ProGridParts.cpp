// The grid's input half made with the grid: one object of each part.

#include "grid/core/GridInputLinks.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridFooter.h"
#include "grid/interaction/GridPanning.h"
#include "grid/interaction/GridSearchBar.h"
#include "grid/interaction/GridSizing.h"
#include "grid/interaction/GridTransfer.h"

namespace {

template <class TPart, class TLink>
TGridPart<TPart, TLink> MakePart(TProStringGrid& Grid)
{
    auto Part = std::make_unique<TPart>(Grid);
    TPart* Raw = Part.get();
    return TGridPart<TPart, TLink>(std::unique_ptr<TLink>(std::move(Part)), Raw);
}

} // namespace

TGridInputParts MakeGridInputParts(TProStringGrid& Grid)
{
    TGridInputParts Parts;
    Parts.Footer = MakePart<TGridFooter, IGridFooterLink>(Grid);
    Parts.Editing = MakePart<TGridEditing, IGridEditLink>(Grid);
    Parts.Sizing = MakePart<TGridSizing, IGridSizingLink>(Grid);
    Parts.SearchBar = MakePart<TGridSearchBar, IGridSearchBarLink>(Grid);
    Parts.DragDrop = MakePart<TGridDragDrop, IGridDragDropLink>(Grid);
    Parts.Transfer = MakePart<TGridTransfer, IGridTransferLink>(Grid);
    Parts.Panning = MakePart<TGridPanning, IGridPanningLink>(Grid);
    return Parts;
}
