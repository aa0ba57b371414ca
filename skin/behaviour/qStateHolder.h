#pragma once

#include <windows.h>

class TCustomForm;
class TqCommonData;

// What a form provider (an owner of a state that is not a control) offers
// the engine. Sub-command 4 sent to a skinned form answers with this
// interface of its provider.
class TqStateHolder {
public:
    virtual ~TqStateHolder() = default;
    // The form it skins.
    virtual TCustomForm* HolderForm() const = 0;
    // Its skin state.
    virtual TqCommonData* HolderData() const = 0;
    // Its state's manager changed.
    virtual void StateManagerChanged() = 0;
    // Builds the form's window region again and redraws.
    virtual void UpdateFormRegion() = 0;
    // A new region of the form's skinned outline in window coordinates
    // (the caller owns it), or nullptr for a rectangular form.
    virtual HRGN CreateFormRegion() = 0;
};
