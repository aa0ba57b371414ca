#pragma once
// The caption label a skinned control shows beside itself (see
// TqBoundLabel): a skinned label that knows the bound label it serves and
// the control it names. Freed by whatever path, it tells its bound label,
// which then counts as inactive.

#include "skin/windows/qLabel.h"

class TqBoundLabel;
class TWinControl;

class TqEditLabel : public TqLabel {
public:
    TqEditLabel(TComponent* AOwner, TqBoundLabel* ABoundLabel) : TqLabel(AOwner), BoundLabel(ABoundLabel) {}
    ~TqEditLabel() override;

    TqBoundLabel* BoundLabel;
    // The control that takes the focus when the label's accelerator is used.
    TWinControl* FocusControl = nullptr;
};
