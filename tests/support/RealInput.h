#pragma once
// Mouse and keyboard input through the system's input queue (SendInput), as
// from the user's devices: the messages then come with the hover tracking,
// focus and key state they have for a user.

#include <windows.h>

namespace gui {

// Moves the mouse to a point of the screen.
inline void MoveMouseTo(POINT Screen)
{
    SetCursorPos(Screen.x, Screen.y);
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = Screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    move.mi.dy = Screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof(move));
}

// Presses or releases the left mouse button where the mouse is.
inline void LeftButton(bool Down)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = Down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &input, sizeof(input));
}

// Turns the mouse wheel where the mouse is by Delta (WHEEL_DELTA a notch,
// negative towards the user).
inline void WheelInput(int Delta)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = static_cast<DWORD>(Delta);
    SendInput(1, &input, sizeof(input));
}

// Presses or releases a key.
inline void KeyInput(WORD VirtualKey, bool Down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VirtualKey;
    input.ki.dwFlags = Down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

// The screen point of the main window's close button, found by asking the
// window along the middle of its caption; false when none answers.
inline bool CloseButtonPoint(HWND Wnd, POINT& At)
{
    RECT w{};
    GetWindowRect(Wnd, &w);
    for (int y = w.top + 2; y < w.top + 48 && y < w.bottom; y += 2)
        for (int x = w.right - 2; x > w.right - 160 && x > w.left; --x)
            if (SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                At = POINT{x, y};
                return true;
            }
    return false;
}

} // namespace gui
