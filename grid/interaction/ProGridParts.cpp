// The grid's input half made with the grid: one object of each part, each
// given the grid and, where the part needs more of the grid than its public
// members, the grid's host interface.

#include <type_traits>

#include "grid/core/GridInputLinks.h"
#include "grid/interaction/GridDragDropPart.h"
#include "grid/interaction/GridEditing.h"
#include "grid/interaction/GridFocus.h"
#include "grid/interaction/GridFooter.h"
#include "grid/interaction/GridKeyboard.h"
#include "grid/interaction/GridMouse.h"
#include "grid/interaction/GridPanning.h"
#include "grid/interaction/GridSearchBar.h"
#include "grid/interaction/GridSizing.h"
#include "grid/interaction/GridTransfer.h"

namespace {

// Builds one part and hands it back twice: owned through its link interface, and as a typed
// pointer to the same object. TPart must accept (Grid, Host) or (Grid) alone.
template <class TPart, class TLink>
TGridPart<TPart, TLink> MakePart(TProStringGrid& Grid, IGridInputHost& Host)
{
    std::unique_ptr<TPart> Part;
    // Chosen at compile time, so a part whose constructor takes only the grid never needs the
    // host.
    if constexpr (std::is_constructible_v<TPart, TProStringGrid&, IGridInputHost&>)
        Part = std::make_unique<TPart>(Grid, Host);
    else
        Part = std::make_unique<TPart>(Grid);
    // Read before the move below, which leaves Part empty; Raw stays valid because the link
    // pointer now owns that object.
    TPart* Raw = Part.get();
    return TGridPart<TPart, TLink>(std::unique_ptr<TLink>(std::move(Part)), Raw);
}

} // namespace

TGridInputParts MakeGridInputParts(TProStringGrid& Grid, IGridInputHost& Host)
{
    // The parts' constructors run in the order of the statements below, each receiving the same
    // Grid and Host.
    TGridInputParts Parts;
    Parts.Footer = MakePart<TGridFooter, IGridFooterLink>(Grid, Host);
    Parts.Editing = MakePart<TGridEditing, IGridEditLink>(Grid, Host);
    Parts.Sizing = MakePart<TGridSizing, IGridSizingLink>(Grid, Host);
    Parts.SearchBar = MakePart<TGridSearchBar, IGridSearchBarLink>(Grid, Host);
    Parts.DragDrop = MakePart<TGridDragDrop, IGridDragDropLink>(Grid, Host);
    Parts.Transfer = MakePart<TGridTransfer, IGridTransferLink>(Grid, Host);
    Parts.Panning = MakePart<TGridPanning, IGridPanningLink>(Grid, Host);
    Parts.Keyboard = MakePart<TGridKeyboard, IGridKeyboardLink>(Grid, Host);
    Parts.Mouse = MakePart<TGridMouse, IGridMouseLink>(Grid, Host);
    Parts.Focus = MakePart<TGridFocus, IGridFocusLink>(Grid, Host);
    return Parts;
}
