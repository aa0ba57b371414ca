// Lists the windows of the Wine session it runs in (the one of its
// WINEPREFIX), for a test that drives programs started by ./run from
// outside: each visible top-level window, then its visible descendants, one
// line each, in UTF-8:
//
//   top HWND CLASS LEFT TOP WIDTH HEIGHT TEXT
//   child HWND-OF-ITS-TOP-LEVEL-WINDOW CLASS LEFT TOP WIDTH HEIGHT TEXT
//
// (screen coordinates; a window's text as WM_GETTEXT gives it, which for a
// status bar is its first part's, with line breaks as \n).
//
//   window_list move HWND X Y
//
// moves a top-level window to X, Y of the screen.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Utf8(const std::wstring& Text)
{
    std::string out;
    for (wchar_t c : Text) {
        if (c == L'\n')
            out += "\\n";
        else if (c == L'\r')
            continue;
        else {
            char bytes[8];
            const int n = WideCharToMultiByte(CP_UTF8, 0, &c, 1, bytes, sizeof(bytes), nullptr, nullptr);
            out.append(bytes, n > 0 ? static_cast<std::size_t>(n) : 0);
        }
    }
    return out;
}

// The text by a message, bounded: a program that does not answer within
// 2 s shows as having none.
std::wstring TextOf(HWND Wnd)
{
    wchar_t text[1024] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(Wnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                             &copied))
        return {};
    return std::wstring(text, static_cast<std::size_t>(copied));
}

void Print(const char* Kind, HWND Owner, HWND Wnd)
{
    wchar_t cls[256] = {};
    GetClassNameW(Wnd, cls, 256);
    RECT r{};
    GetWindowRect(Wnd, &r);
    std::printf("%s %llx %s %ld %ld %ld %ld %s\n", Kind, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(Owner)),
                Utf8(cls).c_str(), r.left, r.top, r.right - r.left, r.bottom - r.top, Utf8(TextOf(Wnd)).c_str());
}

BOOL CALLBACK EachChild(HWND Wnd, LPARAM Top)
{
    if (IsWindowVisible(Wnd))
        Print("child", reinterpret_cast<HWND>(Top), Wnd);
    return TRUE;
}

BOOL CALLBACK EachTop(HWND Wnd, LPARAM)
{
    if (!IsWindowVisible(Wnd))
        return TRUE;
    Print("top", Wnd, Wnd);
    EnumChildWindows(Wnd, EachChild, reinterpret_cast<LPARAM>(Wnd));
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "move") {
        HWND wnd = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::strtoull(argv[2], nullptr, 16)));
        if (!IsWindow(wnd)) {
            std::printf("no window %s\n", argv[2]);
            return 1;
        }
        SetWindowPos(wnd, nullptr, std::atoi(argv[3]), std::atoi(argv[4]), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (argc != 1) {
        std::printf("usage: window_list | window_list move HWND X Y\n");
        return 2;
    }
    EnumWindows(EachTop, 0);
    return 0;
}
