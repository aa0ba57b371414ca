/*
 * Owns the subclass of a skinned MDI form's client window. The subclass is made only when the form
 * has a client window and its provider's skin data is skinned, and it gets the form, skin data and
 * provider once it exists. It is dropped on detach and when this object is destroyed.
 */
#include "skin/windows/qMDIForm.h"

#include "framework/Form.h"
#include "skin/windows/qProviderSite.h"

TqMDIForm::TqMDIForm(TqProviderSite* AProvider) : FForm(AProvider->Form()), FProvider(AProvider)
{
    if (FForm != nullptr)
        (void)FForm->Handle();
}

TqMDIForm::~TqMDIForm()
{
    DetachClient();
}

void TqMDIForm::AttachClient()
{
    // An earlier subclass is dropped first, so a call that returns early leaves none attached.
    DetachClient();
    if (FForm == nullptr || FForm->ClientHandle() == nullptr || !FProvider->SkinData()->IsSkinned(false))
        return;
    FClientSubclass.reset(TzqMainWnd::Create<TzqMDIWnd>(FForm->ClientHandle(), true, "CHECKBOX",
                                                        FProvider->SkinData()->GetSkinManager(), nullptr));
    if (!FClientSubclass)
        return;
    FClientSubclass->Form = FForm;
    FClientSubclass->FormSkinData = FProvider->SkinData();
    FClientSubclass->Provider = FProvider;
}

void TqMDIForm::EnsureClientAttached()
{
    if (!FProvider->IsDesigning() && (!FClientSubclass || FClientSubclass->Detached))
        AttachClient();
}

void TqMDIForm::DetachClient()
{
    // The subclass frees the skin state it made for itself.
    FClientSubclass.reset();
}

void TqMDIForm::RefreshFrame()
{
    FProvider->RefreshFrame();
}
