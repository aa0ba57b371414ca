#pragma once
// Mouse and keyboard input through the system's input queue (SendInput), as
// from the user's devices: the messages then come with the hover tracking,
// focus and key state they have for a user.

#include <windows.h>

namespace gui {

// A mouse input of Flags (a move, a button) at a point of the screen, in
// absolute coordinates: 0 to 65535 across the screen, the nearest to the
// point (MulDiv rounds, so that the system's scaling back lands on it).
inline void MouseInputAt(POINT Screen, DWORD Flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(Screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(Screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = Flags | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
}

// The mouse moved to a point of the screen through the input queue alone,
// as the device moves it.
inline void MouseMoveInput(POINT Screen) { MouseInputAt(Screen, MOUSEEVENTF_MOVE); }

// The same to a point of a window's client area.
inline void MouseMoveInput(HWND Wnd, POINT Client)
{
    ClientToScreen(Wnd, &Client);
    MouseMoveInput(Client);
}

// Moves the mouse to a point of the screen: the cursor put there, then the
// move through the input queue.
inline void MoveMouseTo(POINT Screen)
{
    SetCursorPos(Screen.x, Screen.y);
    MouseMoveInput(Screen);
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
