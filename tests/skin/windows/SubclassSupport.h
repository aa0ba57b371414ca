#pragma once
// What the window-subclass tests share: a manager with one of the skins the
// kit draws for this tree, and a spy link that records the messages that
// reach it in a window's chain.

#include <string>
#include <utility>
#include <vector>

#include "../support/ShippedSkins.h"
#include "framework/Application.h"
#include "framework/WindowHooks.h"

namespace subclasstest {

using skintest::ScreenshotDir;
using skintest::ShippedManager;
using skintest::ShippedSkins;
using skintest::SkinsFolder;
using skintest::WinPath;

// A link that writes Name and the message into Log, then hands it on.
struct Spy {
    Spy(std::vector<std::pair<std::string, TMessage>>& Log, std::string Name) : FLog(Log), FName(std::move(Name)) {}
    void OnWindow(HWND Wnd)
    {
        Hook = HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
            FLog.emplace_back(FName, M);
            Previous(M);
        });
    }
    void OnControl(TControl* Control)
    {
        Hook = HookWindowProc(Control, [this](TMessage& M, const TCallPrevious& Previous) {
            FLog.emplace_back(FName, M);
            Previous(M);
        });
    }
    TWindowHook Hook;

private:
    std::vector<std::pair<std::string, TMessage>>& FLog;
    std::string FName;
};

// How many entries of Log are Msg seen by Name.
inline int Seen(const std::vector<std::pair<std::string, TMessage>>& Log, const std::string& Name, UINT Msg)
{
    int n = 0;
    for (const auto& e : Log)
        n += e.first == Name && e.second.Msg == Msg;
    return n;
}

}   // namespace subclasstest
