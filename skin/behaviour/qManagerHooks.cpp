// The default manager's hooks: the application window's (the popup-menu
// services, the visual-style change swallowed, the skin error box shown
// from the message loop) and the thread's creation hook.

#include "skin/behaviour/qManagerHooks.h"

#include "framework/Application.h"
#include "framework/Component.h"
#include "skin/behaviour/qManagerLink.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/behaviour/zqMenuSupport.h"
#include "skin/model/qSkinWarning.h"

TqManagerLink& TqManagerHooks::Manager() const
{
    return *LinkOf(&FManager);
}

void TqManagerHooks::HookApplicationWindow()
{
    if (FMainWindowHookId == 0 && IsNTPlatform && !Manager().AsComponent().IsDesigning())
        FMainWindowHookId = Application->HookMainWindow([this](TMessage& M) { return MainWindowHook(M); });
}

void TqManagerHooks::UnhookApplicationWindow()
{
    if (FMainWindowHookId == 0)
        return;
    Application->UnhookMainWindow(FMainWindowHookId);
    FMainWindowHookId = 0;
}

namespace {

// Posted to the application window: the skin error of the manager in
// LParam waits to be shown.
const UINT SkinErrorMessage = RegisterWindowMessageW(L"SkinErrorReport");

}   // namespace

void TqManagerHooks::SkinErrorOnce(const String& Message)
{
    if (FReportedLoad == Manager().LoadNumber())
        return;
    FReportedLoad = Manager().LoadNumber();
    // A load's error names its skin already.
    FSkinErrorText = Message.find("\r\n\r\nSkin: ") != String::npos ? Message
                                                                    : Message + "\r\n\r\nSkin: " + Manager().SkinPlace();
    HookApplicationWindow();
    PostMessageW(Application->Handle(), SkinErrorMessage, 0, reinterpret_cast<LPARAM>(&FManager));
}

void TqManagerHooks::SkinWarningOnce(const String& Text)
{
    if (FReportedLoad == Manager().LoadNumber())
        return;
    FReportedLoad = Manager().LoadNumber();
    ShowWarningBox(Text);
}

bool TqManagerHooks::MainWindowHook(TMessage& Message)
{
    if (Message.Msg == SkinErrorMessage && Message.LParam == reinterpret_cast<LPARAM>(&FManager)) {
        String text;
        text.swap(FSkinErrorText);
        // Shown as an error caught at a callback is (HandleException).
        if (!text.empty()) {
            const Exception error(text);
            if (Application->OnException)
                Application->OnException(&Manager().AsComponent(), error);
            else
                Application->ShowException(error);
        }
        return true;
    }
    // A visual-style change is not the application's business while skins
    // draw it; 0xBCB3 and 0xBCB4 hand a popup menu's window to the menu painter.
    if (Message.Msg == WM_THEMECHANGED)
        return true;
    if (Message.Msg == 0xBCB3 || Message.Msg == 0xBCB4) {
        TqMenuPainterLink* menus = Manager().SkinableMenus();
        return menus != nullptr ? menus->PopupWindowMessage(Message) : Message.Msg == 0xBCB4;
    }
    return false;
}

void TqManagerHooks::InstallCreationHook()
{
    if (DefaultSkinManager() != &FManager || Manager().AsComponent().IsDesigning() || FHookInstalled)
        return;
    FHookInstalled = true;
    Manager().CallCreationHookHandler(true);
}

void TqManagerHooks::RemoveCreationHook()
{
    if (FHookInstalled)
        Manager().CallCreationHookHandler(false);
    FHookInstalled = false;
}
