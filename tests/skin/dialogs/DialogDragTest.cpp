// A skinned dialog's frame under the mouse and keyboard (SendInput): the
// caption and the sizing edges drag it while the button is down, moved or
// sized by the skin (no move or size command reaches the platform, whose
// loop a window manager would run as its own drag); a click moves nothing;
// Escape puts a dragged dialog back, and no key pressed during a drag
// reaches the focused control; a hot title button turns normal when the
// pointer jumps off the dialog.
#include <gtest/gtest.h>

#include <string>

#include "DialogSupport.h"
#include "../../support/RealInput.h"
#include "framework/WindowHooks.h"
#include "skin/windows/zqDialogWnd.h"

using namespace providertest;
using namespace dialogtest;

namespace {

RECT RectOf(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    return r;
}

std::string Text(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + " " + std::to_string(R.right - R.left) + "x" +
           std::to_string(R.bottom - R.top);
}

// The mouse moved to a screen point, the move taken from the queue.
void MouseTo(POINT Screen)
{
    gui::MoveMouseTo(Screen);
    gui::PumpFor(40);
}

void Button(bool Down)
{
    gui::LeftButton(Down);
    gui::PumpFor(40);
}

void Key(WORD VirtualKey)
{
    gui::KeyInput(VirtualKey, true);
    gui::KeyInput(VirtualKey, false);
    gui::PumpFor(60);
}

// A sizeable skinned dialog with a caption and title buttons; the move and
// size commands sent to its window are counted and stopped.
struct TDragDialog {
    TDragDialog()
        : Manager(ShippedManager("Clearwater")),
          Wnd(MakeDialog(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)),
          Provider(Skin(Wnd)), Commands(HookWndProc(Wnd, [this](TMessage& M, const TCallPrevious& Previous) {
              // Counted and not passed on: the platform's loop would wait
              // for input that the test, inside it, could not send.
              const WPARAM command = M.WParam & 0xFFF0;
              if (M.Msg == WM_SYSCOMMAND && (command == SC_MOVE || command == SC_SIZE)) {
                  ++MoveCommands;
                  return;
              }
              Previous(M);
          }))
    {
    }
    ~TDragDialog()
    {
        if (IsWindow(Wnd))
            DestroyWindow(Wnd);
        gui::PumpFor(40);
    }
    // A screen point of the dialog with hit code Code where the dialog is
    // under the mouse.
    POINT PointOf(LRESULT Code) const
    {
        const RECT r = RectOf(Wnd);
        for (int a = 1; a < 30; ++a)
            for (int b = 1; b < 5; ++b) {
                const POINT tries[] = {{(r.left + r.right) / 2 - a, r.top + b + 6},
                                       {r.right - b, (r.top + r.bottom) / 2 + a},
                                       {r.right - b - a / 3, r.bottom - b - a / 3}};
                for (POINT p : tries)
                    if (SendMessageW(Wnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == Code && WindowFromPoint(p) == Wnd)
                        return p;
            }
        ADD_FAILURE() << "no point with hit code " << Code;
        return POINT{(r.left + r.right) / 2, r.top + 8};
    }

    std::unique_ptr<TqSkinManager> Manager;
    HWND Wnd;
    TzqProvider* Provider;
    int MoveCommands = 0;
    TWindowHook Commands;
};

}   // namespace

TEST(DialogDrag, TheCaptionAndTheEdgesDragTheDialogOnlyWhileTheButtonIsDown)
{
    const struct {
        const char* What;
        LRESULT Code;
        int DL, DT, DR, DB;   // how each edge follows a drag by (40, 30)
        bool Drag;            // false: a click, no move
    } cases[] = {
        {"the caption", HTCAPTION, 40, 30, 40, 30, true},
        {"the right edge", HTRIGHT, 0, 0, 40, 0, true},
        {"the bottom right corner", HTBOTTOMRIGHT, 0, 0, 40, 30, true},
        {"a click on the caption", HTCAPTION, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TDragDialog d;
        ASSERT_NE(nullptr, d.Provider->DialogWrapper.get());
        const RECT start = RectOf(d.Wnd);
        const POINT at = d.PointOf(c.Code);
        MouseTo(at);
        Button(true);
        if (c.Drag) {
            EXPECT_EQ(d.Wnd, GetCapture()) << "the press took no drag";
            MouseTo(POINT{at.x + 20, at.y + 15});
            MouseTo(POINT{at.x + 40, at.y + 30});
        }
        const RECT expected{start.left + c.DL, start.top + c.DT, start.right + c.DR, start.bottom + c.DB};
        const RECT during = RectOf(d.Wnd);
        EXPECT_TRUE(EqualRect(&expected, &during)) << "during the drag: " << Text(during);
        Button(false);
        EXPECT_EQ(nullptr, GetCapture()) << "the release left a drag";
        // A move with no button held moves nothing.
        MouseTo(POINT{at.x + 90, at.y + 70});
        gui::PumpFor(60);
        const RECT after = RectOf(d.Wnd);
        EXPECT_TRUE(EqualRect(&expected, &after)) << "after the release: " << Text(after);
        EXPECT_EQ(0, d.MoveCommands) << "a move or size command went on to the platform";
    }
}

TEST(DialogDrag, EscapePutsADraggedDialogBackAndKeysReachNoControl)
{
    TDragDialog d;
    const HWND edit = ChildById(d.Wnd, 100);
    SetFocus(edit);
    gui::PumpFor(40);
    ASSERT_EQ(edit, GetFocus());
    const RECT start = RectOf(d.Wnd);
    const POINT at = d.PointOf(HTCAPTION);
    MouseTo(at);
    Button(true);
    ASSERT_EQ(d.Wnd, GetCapture()) << "the press took no drag";
    MouseTo(POINT{at.x + 40, at.y + 30});
    EXPECT_EQ(start.left + 40, RectOf(d.Wnd).left);
    Key('A');
    EXPECT_EQ(d.Wnd, GetCapture()) << "a letter ended the drag";
    Key(VK_ESCAPE);
    EXPECT_EQ(nullptr, GetCapture()) << "Escape did not end the drag";
    const RECT back = RectOf(d.Wnd);
    EXPECT_TRUE(EqualRect(&back, &start)) << "not put back: " << Text(back);
    MouseTo(POINT{at.x + 70, at.y + 50});
    Button(false);
    const RECT after = RectOf(d.Wnd);
    EXPECT_TRUE(EqualRect(&after, &start)) << "moved after Escape: " << Text(after);
    wchar_t text[32]{};
    GetWindowTextW(edit, text, 32);
    EXPECT_EQ(std::wstring(L"text"), text) << "a key pressed during the drag reached the edit";
    EXPECT_TRUE(IsWindowVisible(d.Wnd) != FALSE);
    // Keys reach the focused control again once the drag is over.
    Key('B');
    GetWindowTextW(edit, text, 32);
    EXPECT_NE(std::wstring(L"text"), text) << "keys stay held after the drag";
}

TEST(DialogDrag, AHotTitleButtonTurnsNormalWhenThePointerJumpsOffTheDialog)
{
    TDragDialog d;
    TzqDialogWnd* w = d.Provider->DialogWrapper.get();
    ASSERT_NE(nullptr, w);
    POINT close{};
    ASSERT_TRUE(gui::CloseButtonPoint(d.Wnd, close));
    const RECT r = RectOf(d.Wnd);
    const struct {
        const char* What;
        POINT To;
    } jumps[] = {
        {"off the dialog", POINT{r.right + 200, r.bottom + 150}},
        {"onto the dialog's list box", POINT{0, 0}},
    };
    for (const auto& j : jumps) {
        SCOPED_TRACE(j.What);
        POINT to = j.To;
        if (to.x == 0) {
            RECT list{};
            GetWindowRect(ChildById(d.Wnd, 103), &list);
            to = POINT{(list.left + list.right) / 2, (list.top + list.bottom) / 2};
        }
        MouseTo(close);
        gui::MouseMoveInput(POINT{close.x - 1, close.y});
        ASSERT_TRUE(gui::PumpUntil([&] { return w->HotButton == HTCLOSE; }, 1000)) << "the close button is not hot";
        EXPECT_EQ(1, w->Close.State);
        // Straight there: the dialog gets no mouse message on the way.
        SetCursorPos(to.x, to.y);
        EXPECT_TRUE(gui::PumpUntil([&] { return w->HotButton == 0 && w->Close.State == 0; }, 500))
            << "the close button stayed hot";
    }
}
