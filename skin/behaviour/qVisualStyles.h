#pragma once
// The visual styles of the system: the visual-styles library's entries the
// engine uses, bound when it starts.

#include <windows.h>

// SetWindowTheme of the visual-styles library, bound when the engine starts;
// nullptr when the library or the entry is missing.
using TSetWindowThemeEntry = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
extern TSetWindowThemeEntry SetWindowThemeEntry;
// Whether visual styles are in use for this program now.
bool VisualStylesInUse();
// Whether Wnd holds theme data of the visual styles now (GetWindowTheme):
// a window that opened none draws nothing themed yet.
bool WindowHasVisualStyle(HWND Wnd);
