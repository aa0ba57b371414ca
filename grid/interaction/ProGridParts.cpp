// The grid's input half made with the grid: one object of each part.

#include "grid/core/GridInputLinks.h"
#include "grid/interaction/GridFooter.h"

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
    return Parts;
}
