#pragma once
// The creation hook: one thread-local CBT hook of the GUI thread that skins
// the windows no form provider came with. A popup-menu window ("#32768")
// gets a TzqMnuWnd when it is created; a top-level window gets a provider
// when it is first activated: a framework form a TqSkinProvider (through a
// form-bound TzqProvider), a system dialog a dialog provider. A child
// window created later in a skinned dialog is wrapped by the dialog's
// provider as soon as its WM_CREATE has run.
//
// The default manager installs the hook when it applies a skin and removes
// it with the skin (InstallCreationHook, RemoveCreationHook), once
// EnableDialogSkinning has been called: the library's start-up in a skinned
// program calls it (startup/qSkinStartUp.cpp). Without that call no hook is
// ever set, and only forms with their own provider are skinned.

#include <functional>

#include <windows.h>

#include "framework/Types.h"

class TCustomForm;
class TzqProvider;

// The hook procedure: it always calls the next hook and returns its
// answer. A failure to skin a window is not shown from inside the hook (a
// message box would be activated through the hook again): it is posted and
// reported through Application->HandleException from the message loop,
// once for all the failures until that report is over.
LRESULT CALLBACK SkinHookProc(int Code, WPARAM WParam, LPARAM LParam);
// Called with each window the hook is about to skin (a menu window at its
// creation, a window at its activation); empty in the programs. Tests make
// it throw to follow a failure through the hook.
extern std::function<void(HWND Wnd)> BeforeHookSkins;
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
