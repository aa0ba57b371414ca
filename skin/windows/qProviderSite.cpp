// The form skin provider as its parts see it: what is answered from the
// form, its window and the skin state alone. See qProviderSite.h.
#include "skin/windows/qProviderSite.h"

#include "framework/Form.h"
#include "skin/behaviour/qControlTree.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qConst.h"

// Reached through the skin state, so it is nullptr while there is no SkinData; every caller below
// that needs a manager checks for that first.
TqSkinManager* TqProviderSite::Manager() const
{
    return SkinData() != nullptr ? SkinData()->GetSkinManager() : nullptr;
}

bool TqProviderSite::FormGoing() const
{
    // True without a form, or once either the form or the provider itself has begun destroying.
    return Form() == nullptr || Form()->IsDestroying() || IsDestroying();
}

bool TqProviderSite::FormCreating() const
{
    return (Form()->ControlState() & csCreating) != 0;
}

HWND TqProviderSite::FormWnd() const
{
    TCustomForm* form = Form();
    // The handle is read only when it is already allocated, so asking never makes one; without it
    // FormVisible, Iconic and Maximized all answer false.
    return form != nullptr && form->HandleAllocated() ? form->Handle() : nullptr;
}

bool TqProviderSite::FormVisible() const
{
    const HWND wnd = FormWnd();
    return wnd != nullptr && IsWindowVisible(wnd);
}

bool TqProviderSite::Iconic() const
{
    const HWND wnd = FormWnd();
    return wnd != nullptr && IsIconic(wnd);
}

bool TqProviderSite::Maximized() const
{
    const HWND wnd = FormWnd();
    return wnd != nullptr && IsZoomed(wnd);
}

void TqProviderSite::SendNcPaint()
{
    // A wParam of 1 asks for the whole frame to be painted, and the message is sent, so the paint
    // is done when this returns.
    if (const HWND wnd = FormWnd())
        SendMessageW(wnd, WM_NCPAINT, 1, 0);
}

int TqProviderSite::GlobalMask(const String& Name) const
{
    TqSkinManager* manager = Manager();
    if (manager == nullptr)
        return -1;
    // Two lookups: the GLOBALINFO section's index, then the named mask in it; -1 without a
    // manager.
    return manager->FindMaskIndex(manager->FindSectionIndex("GLOBALINFO"), "GLOBALINFO", Name);
}

int TqProviderSite::FormMask(const String& Name) const
{
    TqSkinManager* manager = Manager();
    if (manager == nullptr)
        return -1;
    return manager->FindMaskIndex(SkinData()->SkinIndex, "FORM", Name);
}

int TqProviderSite::TitleSectionIndex(String* Name) const
{
    // An empty TitleSkin falls back to FORMTITLE; the name is handed back even without a manager,
    // when the index is -1.
    const String name = TitleSkin().empty() ? String("FORMTITLE") : TitleSkin();
    if (Name != nullptr)
        *Name = name;
    return Manager() != nullptr ? Manager()->FindSectionIndex(name) : -1;
}

TqProviderSite* GetFormSite(TComponent* Component)
{
    TCustomForm* form = GetOwnerForm(Component);
    if (form == nullptr || !form->HandleAllocated())
        return nullptr;
    // The provider answers with its TqStateHolder pointer cast to LRESULT; 0 means nothing
    // answered, and dynamic_cast gives nullptr when the holder is not a site.
    const LRESULT answer = SendSkinCommand(form->Handle(), scmGetProvider, 0);
    if (answer == 0)
        return nullptr;
    return dynamic_cast<TqProviderSite*>(reinterpret_cast<TqStateHolder*>(answer));
}
