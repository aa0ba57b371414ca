// Whether the thread's creation hook is in place, and its setting and
// removal through the window skinning library's handler.

#include "skin/engine/qSkinManager.h"

void TqSkinManager::InstallCreationHook()
{
    if (!IsDefault() || IsDesigning() || FHookInstalled)
        return;
    FHookInstalled = true;
    if (CreationHookHandler)
        CreationHookHandler(this, true);
}

void TqSkinManager::RemoveCreationHook()
{
    if (FHookInstalled && CreationHookHandler)
        CreationHookHandler(this, false);
    FHookInstalled = false;
}
