#include "skin/behaviour/qVisualStyles.h"

TSetWindowThemeEntry SetWindowThemeEntry = nullptr;

namespace {

using TIsAppThemedEntry = BOOL(WINAPI*)();
using TGetWindowThemeEntry = HANDLE(WINAPI*)(HWND);

// The visual-styles library, loaded when the engine starts and freed when it ends.
class TThemeLibrary {
public:
    TThemeLibrary() : FModule(LoadLibraryW(L"UXTHEME"))
    {
        if (FModule == nullptr)
            return;
        SetWindowThemeEntry = reinterpret_cast<TSetWindowThemeEntry>(
            reinterpret_cast<void*>(GetProcAddress(FModule, "SetWindowTheme")));
        IsAppThemed = reinterpret_cast<TIsAppThemedEntry>(reinterpret_cast<void*>(GetProcAddress(FModule, "IsAppThemed")));
        GetWindowTheme =
            reinterpret_cast<TGetWindowThemeEntry>(reinterpret_cast<void*>(GetProcAddress(FModule, "GetWindowTheme")));
    }
    ~TThemeLibrary()
    {
        SetWindowThemeEntry = nullptr;
        if (FModule != nullptr)
            FreeLibrary(FModule);
    }
    TThemeLibrary(const TThemeLibrary&) = delete;
    TThemeLibrary& operator=(const TThemeLibrary&) = delete;

    TIsAppThemedEntry IsAppThemed = nullptr;
    TGetWindowThemeEntry GetWindowTheme = nullptr;

private:
    HMODULE FModule;
};

const TThemeLibrary ThemeLibrary;

}   // namespace

bool VisualStylesInUse()
{
    return SetWindowThemeEntry != nullptr && ThemeLibrary.IsAppThemed != nullptr && ThemeLibrary.IsAppThemed();
}

bool WindowHasVisualStyle(HWND Wnd)
{
    // Without the entry the window's style cannot be asked: it counts as
    // having one, so that a caller still turns it off.
    return ThemeLibrary.GetWindowTheme == nullptr || ThemeLibrary.GetWindowTheme(Wnd) != nullptr;
}
