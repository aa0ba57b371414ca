// The message box under every stored skin, skinned by the real creation
// hook: its text, icon and buttons lie wholly inside its client area, also
// when the box laid itself out while its window had no frame (its window no
// larger than the client area it meant to have, once the frame was back),
// which left it one caption and two borders short with its button cut in
// half; and a box that grows for that stays on the screen's work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogSupport.h"
#include "framework/SystemMessageBox.h"
#include "framework/WindowHooks.h"
#include "skin/windows/zqSkinHook.h"

using namespace providertest;
using namespace dialogtest;

namespace boxsize {

constexpr Cardinal BoxBoundMs = 20000;

// The box's layout as it was seen while the box ran.
struct TBoxSeen {
    bool Found = false;
    bool Skinned = false;
    RECT Client{};
    RECT Window{};                // screen coordinates
    std::vector<RECT> Children;   // client coordinates, shown children
    std::vector<std::wstring> Names;
};

TBoxSeen Seen;

// Reads the shown box's layout once it is skinned (or after a second
// without a skin), then closes it.
void CALLBACK ReadBox(HWND, UINT, UINT_PTR, DWORD)
{
    static DWORD firstSeen = 0;
    HWND box = VisibleDialogOfThread();
    if (box == nullptr || Seen.Found)
        return;
    Seen.Skinned = FindDialogProvider(box) != nullptr;
    if (!Seen.Skinned) {
        if (firstSeen == 0)
            firstSeen = GetTickCount();
        if (GetTickCount() - firstSeen < 1000)
            return;
    }
    firstSeen = 0;
    Seen.Found = true;
    GetClientRect(box, &Seen.Client);
    GetWindowRect(box, &Seen.Window);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
        wchar_t text[64] = {};
        GetWindowTextW(child, text, 64);
        Seen.Children.push_back(r);
        Seen.Names.push_back(text);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// How the next box made on this thread lays itself out: as the platform
// does, or with its frame taken away while its WM_INITDIALOG runs and given
// back at once after (its window then no larger than the client area it
// meant to have), and then also moved into the work area's bottom right
// corner, where growing right and down would take it off the screen.
enum class TLayout { Platform, WithoutFrame, WithoutFrameInCorner };
TLayout Layout = TLayout::Platform;
HHOOK ShrinkHook = nullptr;
TWindowHook ShrinkLink;

void SetFrame(HWND Wnd, LONG_PTR Style, LONG_PTR ExStyle)
{
    SetWindowLongPtrW(Wnd, GWL_STYLE, Style);
    SetWindowLongPtrW(Wnd, GWL_EXSTYLE, ExStyle);
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

LRESULT CALLBACK WatchBoxCreation(int Code, WPARAM WParam, LPARAM LParam)
{
    const LRESULT result = CallNextHookEx(ShrinkHook, Code, WParam, LParam);
    const HWND wnd = reinterpret_cast<HWND>(WParam);
    wchar_t cls[16] = {};
    if (Code == HCBT_CREATEWND && Layout != TLayout::Platform && GetClassNameW(wnd, cls, 16) &&
        lstrcmpW(cls, L"#32770") == 0)
        ShrinkLink = HookWndProc(wnd, [wnd](TMessage& Message, const TCallPrevious& Previous) {
            if (Message.Msg != WM_INITDIALOG) {
                Previous(Message);
                return;
            }
            const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
            const LONG_PTR exStyle = GetWindowLongPtrW(wnd, GWL_EXSTYLE);
            SetFrame(wnd, style & ~(WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME | WS_BORDER),
                     exStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
            Previous(Message);
            SetFrame(wnd, style, exStyle);
            if (Layout == TLayout::WithoutFrameInCorner) {
                RECT r{}, work{};
                GetWindowRect(wnd, &r);
                SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
                SetWindowPos(wnd, nullptr, work.right - (r.right - r.left), work.bottom - (r.bottom - r.top), 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            ShrinkLink.Remove();
        });
    return result;
}

}   // namespace boxsize

using namespace boxsize;

TEST(MessageBoxSize, TextAndButtonsWhollyInsideInEveryStoredSkin)
{
    EnableDialogSkinning();
    ShrinkHook = SetWindowsHookExW(WH_CBT, WatchBoxCreation, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, ShrinkHook);
    const struct {
        const char* Name;
        TLayout Layout;
    } paths[] = {{"laid out by the platform", TLayout::Platform},
                 {"laid out without its frame", TLayout::WithoutFrame},
                 {"laid out without its frame, in the corner", TLayout::WithoutFrameInCorner}};
    const struct {
        const wchar_t* Text;
        const wchar_t* Caption;
        UINT Flags;
    } boxes[] = {
        {L"无效数据", L"Vantrel", MB_OK},
        {L"设置成功！", L"Brimsel", MB_OK | MB_ICONINFORMATION},
        {L"是否保存对当前文件的修改？", L"Vantrel", MB_YESNOCANCEL | MB_ICONQUESTION},
    };
    for (const String& skin : skintest::ShippedSkins()) {
        auto manager = ShippedManager(skin);
        for (const auto& path : paths)
            for (const auto& b : boxes) {
                SCOPED_TRACE(skin + ", " + path.Name + ", box " + WideToStr(b.Text));
                boxsize::Seen = TBoxSeen{};
                Layout = path.Layout;
                const UINT_PTR timer = SetTimer(nullptr, 0, 20, ReadBox);
                {
                    gui::ModalBound bound(boxsize::BoxBoundMs);
                    SystemMessageBox(nullptr, b.Text, b.Caption, b.Flags);
                    EXPECT_FALSE(bound.Fired()) << "the box was not closed in time";
                }
                KillTimer(nullptr, timer);
                Layout = TLayout::Platform;
                ShrinkLink.Remove();
                ASSERT_TRUE(Seen.Found) << "no box was seen";
                EXPECT_TRUE(Seen.Skinned) << "the box was skinned";
                ASSERT_FALSE(Seen.Children.empty());
                RECT work{};
                SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
                EXPECT_GE(Seen.Window.left, work.left);
                EXPECT_GE(Seen.Window.top, work.top);
                EXPECT_LE(Seen.Window.right, work.right) << "off the work area's right edge";
                EXPECT_LE(Seen.Window.bottom, work.bottom) << "off the work area's bottom edge";
                for (std::size_t i = 0; i < Seen.Children.size(); ++i) {
                    const RECT& r = Seen.Children[i];
                    SCOPED_TRACE("child \"" + WideToStr(Seen.Names[i]) + "\"");
                    EXPECT_GE(r.left, 0);
                    EXPECT_GE(r.top, 0);
                    EXPECT_LE(r.right, Seen.Client.right) << "client " << Seen.Client.right << " px wide";
                    EXPECT_LE(r.bottom, Seen.Client.bottom) << "client " << Seen.Client.bottom << " px high";
                }
                gui::PumpFor(20);
            }
    }
    UnhookWindowsHookEx(ShrinkHook);
    ShrinkHook = nullptr;
    TqSkinManager::CreationHookHandler = nullptr;
    FreeProviderList();
}
