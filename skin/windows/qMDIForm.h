#pragma once
// The MDI side of a skinned MDI form: the skinned client window of the
// form (its background from the form's frame cache, skinned bars), attached
// and detached with the skin.

#include "framework/Object.h"
#include "skin/windows/zqMDIWnd.h"

class TCustomForm;
class TqProviderSite;

class TqMDIForm : public TPersistent {
public:
    explicit TqMDIForm(TqProviderSite* AProvider);
    ~TqMDIForm() override;

    TCustomForm* Form() const { return FForm; }
    TzqMDIWnd* ClientSubclass() const { return FClientSubclass.get(); }
    TqProviderSite* Provider() const { return FProvider; }

    // Attaches the client window's subclass anew while the provider is
    // skinned; only detaches it otherwise.
    void AttachClient();
    // Attaches it when none is attached.
    void EnsureClientAttached();
    void DetachClient();
    void RefreshFrame();

private:
    TCustomForm* FForm;
    TqProviderSite* FProvider;
    TzqMainWndPtr<TzqMDIWnd> FClientSubclass;
};
