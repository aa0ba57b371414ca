#pragma once
// The hooks a skin manager holds, both the default manager's alone: its hook
// in the application window's chain (the popup-menu services, the
// visual-style change swallowed, the skin error box shown from the message
// loop) and the thread's creation hook that skins new forms, dialogs and
// popup menus (set through TqSkinManager::CreationHookHandler). GUI thread
// only.

#include <cstdint>
#include <limits>

#include "framework/Messages.h"
#include "framework/Types.h"

class TqManagerLink;
class TqSkinManager;

class TqManagerHooks {
public:
    explicit TqManagerHooks(TqSkinManager& Manager) : FManager(Manager) {}
    TqManagerHooks(const TqManagerHooks&) = delete;
    TqManagerHooks& operator=(const TqManagerHooks&) = delete;

    // Puts MainWindowHook into the application window's hook chain (once,
    // at run time on the NT family) and takes it out again.
    void HookApplicationWindow();
    void UnhookApplicationWindow();
    // Hook of the application window: swallows WM_THEMECHANGED, and shows
    // a skin error posted by SkinErrorOnce.
    bool MainWindowHook(TMessage& Message);

    // An error of the skin's own painting (its text Message): reported once
    // per loaded skin, with the skin's place added, by a box shown from the
    // message loop once the message under way is over, never from inside
    // a paint. Later errors of the same skin are dropped; a newly loaded
    // skin is reported again.
    void SkinErrorOnce(const String& Message);
    // A warning about the loaded skin (Text names it): the engine's warning
    // box, shown at once as a load shows its warnings, unless this skin
    // has been reported already (by either call). GUI thread only, never
    // from inside a paint.
    void SkinWarningOnce(const String& Text);

    // Whether the thread's creation hook is in place (default manager only).
    bool CreationHookInstalled() const { return FHookInstalled; }
    void InstallCreationHook();
    void RemoveCreationHook();

private:
    // The manager as the hooks reach it.
    TqManagerLink& Manager() const;

    TqSkinManager& FManager;
    int FMainWindowHookId = 0;
    bool FHookInstalled = false;
    // The load whose error was reported, at first none: a number no load
    // takes, so that an error before the first load (load number 0) is
    // reported too.
    std::uint64_t FReportedLoad = std::numeric_limits<std::uint64_t>::max();
    String FSkinErrorText;
};
