#pragma once
// The skinned window menu of a skinned form and its list of skins.

#include "framework/Form.h"
#include "framework/Menus.h"

class TqProviderSite;

// The skinned window menu of a form: Restore, Move, Size, Minimize,
// Maximize, a separator and Close, shown and enabled by the rules below,
// which the title buttons use as well.
class TqSystemMenu : public TPopupMenu {
public:
    TqSystemMenu(TqProviderSite* AProvider, TCustomForm* AForm);

    TqProviderSite* Provider() const { return FProvider; }
    TCustomForm* Form() const { return FForm; }

    bool CloseVisible() const;
    bool MaxVisible() const;
    bool MinVisible() const;
    bool RestoreVisible() const;
    bool SizeVisible() const;
    bool MaxEnabled() const;
    bool MinEnabled() const;
    bool RestoreEnabled() const;
    bool MoveEnabled() const;
    bool SizeEnabled() const;

    void UpdateItems();

    TMenuItem* ItemRestore;
    TMenuItem* ItemMove;
    TMenuItem* ItemSize;
    TMenuItem* ItemMinimize;
    TMenuItem* ItemMaximize;
    TMenuItem* ItemClose;

private:
    bool Iconic() const;
    bool Has(unsigned Icon) const { return (FForm->BorderIcons() & Icon) != 0; }
    bool SingleOrSizeable() const;
    void SysCommand(WPARAM Command);

    TqProviderSite* FProvider;
    TCustomForm* FForm;
};

// The system menu's list of skins: an "Available skins" item first, its
// items the skins that can be chosen, the current one checked.
void AddSkinListSubmenu(TqSystemMenu* Menu);
// Takes the list out again (it is made afresh at every showing).
void RemoveSkinListSubmenu(TqSystemMenu* Menu);
// Chooses the clicked item's skin.
void SkinMenuItemClick(TObject* Item);
