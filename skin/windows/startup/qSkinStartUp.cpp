// The skin library's start-up in a skinned program: the default manager
// sets the thread's creation hook when it applies its skin, so that every
// form, dialog, message box and popup menu of the program is skinned; OLE
// is started and the shell's desktop folder taken for the file dialogs.
// Linked into each program that carries a skin manager (and its tests),
// not into the library's own tests, which set the hook where they need it.
#include "skin/windows/zqShellFolder.h"
#include "skin/windows/zqSkinHook.h"

namespace {

const bool CreationHookEnabled = [] {
    EnableDialogSkinning();
    return true;
}();

TzqShellFolderUnit ShellFolderUnit;

}   // namespace
