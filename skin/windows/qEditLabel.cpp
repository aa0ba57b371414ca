// TqEditLabel: the label of a bound label.
#include "skin/windows/qEditLabel.h"

#include "skin/behaviour/qCommonData.h"

TqEditLabel::~TqEditLabel()
{
    if (BoundLabel != nullptr)
        BoundLabel->LabelDestroyed(this);
}
