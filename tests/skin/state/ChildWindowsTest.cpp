// The child windows a paint walks: the list kept from a window's last walk
// follows every change of its children, whoever made them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "skin/behaviour/qControlTree.h"

namespace {

HWND NewWindow(HWND Parent, DWORD Style)
{
    return CreateWindowExW(0, L"STATIC", L"", Style, 0, 0, 40, 20, Parent, nullptr, nullptr, nullptr);
}

// The children of Wnd as the system has them, in no particular order.
std::vector<HWND> Sorted(std::vector<HWND> Windows)
{
    std::sort(Windows.begin(), Windows.end());
    return Windows;
}

std::vector<HWND> SystemChildren(HWND Wnd)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(Wnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return Sorted(children);
}

}   // namespace

TEST(ChildWindows, TheListFollowsEveryChangeOfTheChildren)
{
    // Windows made here with the system's calls, none through the
    // framework: each change below comes between two asks, as between two
    // paints.
    HWND parent = NewWindow(nullptr, WS_POPUP);
    HWND other = NewWindow(nullptr, WS_POPUP);
    ASSERT_NE(nullptr, parent);
    ASSERT_NE(nullptr, other);
    std::vector<HWND> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(NewWindow(parent, WS_CHILD | WS_VISIBLE));
    HWND outsider = NewWindow(other, WS_CHILD);
    struct TCase {
        const char* Name;
        std::function<void()> Change;
    };
    const TCase cases[] = {
        {"nothing changed", [] {}},
        {"a child made", [&] { made.push_back(NewWindow(parent, WS_CHILD)); }},
        {"a child made and put last",
         [&] {
             made.push_back(NewWindow(parent, WS_CHILD));
             SetWindowPos(made.back(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
         }},
        {"the middle child destroyed", [&] { DestroyWindow(made[1]); }},
        {"a child moved to another parent", [&] { SetParent(made[0], other); }},
        {"a window of another parent moved in", [&] { SetParent(outsider, parent); }},
        {"the order changed", [&] { SetWindowPos(made[2], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"the first child destroyed", [&] { DestroyWindow(GetWindow(parent, GW_CHILD)); }},
        {"every child destroyed",
         [&] {
             for (HWND child : SystemChildren(parent))
                 DestroyWindow(child);
         }},
        {"a child made after none", [&] { made.push_back(NewWindow(parent, WS_CHILD)); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ChildWindows(parent);   // the walk of a paint before the change
        c.Change();
        EXPECT_EQ(SystemChildren(parent), Sorted(ChildWindows(parent)));
        EXPECT_EQ(SystemChildren(parent), Sorted(ChildWindows(parent))) << "asked again";
    }
    DestroyWindow(parent);
    DestroyWindow(other);
}
