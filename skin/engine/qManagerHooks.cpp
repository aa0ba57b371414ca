// The default manager's hook of the application window: the popup-menu
// services, the visual-style change swallowed, and the skin error box shown
// from the message loop.

#include "skin/engine/qSkinManager.h"

#include "framework/Application.h"
#include "framework/StrUtils.h"
#include "skin/engine/qUtils.h"

void TqSkinManager::HookApplicationWindow()
{
    if (FMainWindowHookId == 0 && IsNTPlatform && !IsDesigning())
        FMainWindowHookId = Application->HookMainWindow([this](TMessage& M) { return MainWindowHook(M); });
}

void TqSkinManager::UnhookApplicationWindow()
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

void TqSkinManager::SkinErrorOnce(const String& Message)
{
    if (FReportedLoad == FLoadNumber)
        return;
    FReportedLoad = FLoadNumber;
    const String where = FSkinData.SkinPath.empty() ? FSkinName
                         : FPackedSource          ? PackedFileName()
                                                  : AddTrailingSeparator(FSkinDirectory) + FSkinName;
    // A load's error names its skin already.
    FSkinErrorText = Message.find("\r\n\r\nSkin: ") != String::npos ? Message : Message + "\r\n\r\nSkin: " + where;
    HookApplicationWindow();
    PostMessageW(Application->Handle(), SkinErrorMessage, 0, reinterpret_cast<LPARAM>(this));
}

bool TqSkinManager::MainWindowHook(TMessage& Message)
{
    if (Message.Msg == SkinErrorMessage && Message.LParam == reinterpret_cast<LPARAM>(this)) {
        String text;
        text.swap(FSkinErrorText);
        // Shown as an error caught at a callback is (HandleException).
        if (!text.empty()) {
            const Exception error(text);
            if (Application->OnException)
                Application->OnException(this, error);
            else
                Application->ShowException(error);
        }
        return true;
    }
    // A visual-style change is not the application's business while skins
    // draw it; 0xBCB3 and 0xBCB4 hand a popup menu's window to the menu painter.
    if (Message.Msg == WM_THEMECHANGED)
        return true;
    if (Message.Msg == 0xBCB3 || Message.Msg == 0xBCB4)
        return FSkinableMenus ? FSkinableMenus->PopupWindowMessage(Message) : Message.Msg == 0xBCB4;
    return false;
}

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
