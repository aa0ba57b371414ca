// The filter run part: which columns a filter may read where they lie.

#include "grid/core/GridFilterRun.h"

#include "grid/core/ProGrid.h"

bool TGridFilterRun::StoredTextIsShown(int ACol) const
{
    // ReadCellText gives the stored text when no merge can lead to another
    // cell and no display hook can change it: no cell properties, no
    // handler, and no group count shown in the column.
    return !G.PropertiesCreated && !G.OnGetDisplText && !G.OnGetDisplWideText
        && !(G.Grouping() && G.Grouping()->ShowGroupCount && ACol == G.GroupColumn());
}
