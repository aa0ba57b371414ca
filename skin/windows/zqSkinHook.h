#pragma once
// The creation hook: one thread-local CBT hook of the GUI thread that skins
// the windows no form provider came with. A popup-menu window ("#32768")
// gets a TzqMnuWnd when it is created; a top-level window gets a provider
// when it is first activated: a framework form a TqSkinProvider (through a
// form-bound TzqProvider), a system dialog a dialog provider.
//
// The default manager installs the hook when it applies a skin and removes
// it with the skin (InstallCreationHook, RemoveCreationHook), once
// EnableDialogSkinning has been called: the library's start-up in a skinned
// program calls it (startup/qSkinStartUp.cpp). Without that call no hook is
// ever set, and only forms with their own provider are skinned.

#include <vector>

#include <windows.h>

#include "framework/Types.h"

class TCustomForm;
class TzqMnuWnd;
class TzqProvider;

using TzqMnuArray = std::vector<TzqMnuWnd*>;
// The menu subclasses the hook made and that still live: each frees itself
// with its window and takes its entry along (ForgetMenuWrapper), so a
// program that shows many menus keeps no record of the closed ones.
extern TzqMnuArray MenuWrappers;
// Releases every recorded subclass (their menus may still be open: the
// windows lose the subclass and its property) and empties the record.
void ClearMenuWrappers();
// Takes Wrapper's entries out of MenuWrappers (its destructor calls it).
void ForgetMenuWrapper(const TzqMnuWnd* Wrapper);

LRESULT CALLBACK SkinHookProc(int Code, WPARAM WParam, LPARAM LParam);
bool SkinDialogWindow(HWND Wnd);
int CountVisibleDialogs();
bool HasChildOfClass(HWND Wnd, const String& Name);
String GetWindowClassName(HWND Wnd);
TzqProvider* FindDialogProvider(HWND Wnd);
TCustomForm* FindFormByHandle(HWND Wnd);

// Lets the default manager set the creation hook.
void EnableDialogSkinning();
// The hook handle while set.
HHOOK CreationHookHandle();
