// Pop-up menus (built from the items after OnPopup, shown by a right click
// on a control, owned by their WindowHandle or the active window) and
// timers.
#include <gtest/gtest.h>

#include "tests/support/GuiHarness.h"
#include "framework/Label.h"
#include "framework/Panel.h"
#include "framework/Ticks.h"
#include "framework/Timer.h"
#include "framework/WindowHooks.h"

namespace {

class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(Application);
        Form->SetBounds(120, 120, 300, 200);
        Menu = new TPopupMenu(Form);
        for (const char* caption : {"复制", "-", "粘贴", "删除"}) {
            auto* item = new TMenuItem(Form);
            item->Caption = caption;
            item->OnClick = [this, item](TObject* Sender) {
                EXPECT_EQ(Sender, item);
                Clicked.push_back(item->Caption);
            };
            Menu->Items()->Add(item);
        }
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TPopupMenu* Menu = nullptr;
    std::vector<String> Clicked;
};

} // namespace

TEST_F(Menus, OnPopupRunsBeforeTheMenuIsBuilt)
{
    Menu->OnPopup = [this](TObject*) {
        Menu->Items()->Items(2)->Enabled = false;
        Menu->Items()->Items(3)->Checked = true;
        Menu->Items()->Items(0)->Visible = false;
    };
    std::vector<gui::MenuEntry> shown;
    gui::PopupMenuAnswers answers([&](TPopupMenu*, HMENU Handle, int, int) {
        shown = gui::MenuEntries(Handle);
        return Menu->Items()->Items(3)->Command();
    });
    Menu->Popup(10, 10);
    ASSERT_EQ(shown.size(), 3u) << "the hidden item is left out";
    EXPECT_EQ(shown[0].Command, 0u) << "a separator";
    EXPECT_EQ(shown[1].Caption, gui::Utf8("粘贴"));
    EXPECT_TRUE(shown[1].Grayed);
    EXPECT_EQ(shown[2].Caption, gui::Utf8("删除"));
    EXPECT_TRUE(shown[2].Checked);
    EXPECT_EQ(Clicked, std::vector<String>{"删除"});
}

TEST_F(Menus, RightClickShowsTheMenuOfTheControlUnderTheMouse)
{
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 200, 100);
    auto* label = new TLabel(Form);
    label->SetParent(panel);
    label->SetCaption("标签");
    label->SetBounds(20, 20, 60, 20);
    panel->SetPopupMenu(Menu);
    label->SetPopupMenu(Menu);
    Form->Show();
    struct Case {
        const char* Name;
        TControl* Target;
    };
    for (const Case& c : {Case{"windowed control", panel}, Case{"window-less control", label}}) {
        SCOPED_TRACE(c.Name);
        TComponent* popupComponent = nullptr;
        POINT at{};
        gui::PopupMenuAnswers answers([&](TPopupMenu* M, HMENU, int X, int Y) {
            popupComponent = M->PopupComponent();
            at = POINT{X, Y};
            return M->Items()->Items(0)->Command();
        });
        Clicked.clear();
        gui::ClickAt(c.Target, 5, 6, mbRight);
        EXPECT_EQ(popupComponent, c.Target);
        const TPoint expected = c.Target->ClientToScreen(Point(5, 6));
        EXPECT_EQ(at.x, expected.x);
        EXPECT_EQ(at.y, expected.y);
        EXPECT_EQ(Clicked, std::vector<String>{"复制"});
    }
}

TEST_F(Menus, TheKeyboardsContextMenuShowsInTheMiddleOfTheControl)
{
    auto* panel = new TPanel(Form);
    panel->SetParent(Form);
    panel->SetBounds(10, 10, 200, 100);
    panel->SetPopupMenu(Menu);
    Form->Show();
    // The point (-1, -1): as the system packs it (0xFFFFFFFF, zero-extended
    // on 64-bit Windows) and as -1 itself.
    struct Case {
        const char* Name;
        LPARAM Point;
    };
    for (const Case& c : {Case{"MAKELPARAM(-1, -1)", MAKELPARAM(-1, -1)}, Case{"-1", static_cast<LPARAM>(-1)}}) {
        SCOPED_TRACE(c.Name);
        POINT at{};
        int shown = 0;
        gui::PopupMenuAnswers answers([&](TPopupMenu*, HMENU, int X, int Y) {
            ++shown;
            at = POINT{X, Y};
            return 0u;
        });
        SendMessageW(panel->Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(panel->Handle()), c.Point);
        ASSERT_EQ(shown, 1);
        const TPoint middle = panel->ClientToScreen(Point(100, 50));
        EXPECT_EQ(at.x, middle.x);
        EXPECT_EQ(at.y, middle.y);
    }
}

TEST_F(Menus, AnItemMeasuresAsOnTheScreenWhateverWasMeasuredBefore)
{
    // The size of an item without a handler: its caption in the screen's
    // default font, 32 pixels wider, at least a menu bar high.
    const auto onScreen = [](const String& Caption) {
        HDC screen = GetDC(nullptr);
        TCanvas canvas;
        canvas.SetHandle(screen);
        const TSize size = canvas.TextExtent(Caption);
        canvas.SetHandle(nullptr);
        ReleaseDC(nullptr, screen);
        return TSize{size.cx + 32, std::max<int>(size.cy + 4, GetSystemMetrics(SM_CYMENU))};
    };
    const auto measure = [](TMenuItem* Item) {
        MEASUREITEMSTRUCT m{};
        m.CtlType = ODT_MENU;
        m.itemData = reinterpret_cast<ULONG_PTR>(Item);
        EXPECT_TRUE(MenuMeasureItem(&m));
        return TSize{static_cast<int>(m.itemWidth), static_cast<int>(m.itemHeight)};
    };
    TMenuItem* plain = Menu->Items()->Items(0);
    TMenuItem* handled = Menu->Items()->Items(2);
    // A handler that leaves its canvas with a large bold font, another
    // mapping and a moved origin, and measures in that font.
    handled->OnMeasureItem = [](TObject*, TCanvas* ACanvas, int& Width, int& Height) {
        ACanvas->Font()->SetSize(36);
        ACanvas->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
        Width = ACanvas->TextWidth("粘贴粘贴");
        Height = 7;
        SetMapMode(ACanvas->Handle(), MM_LOMETRIC);
        SetViewportOrgEx(ACanvas->Handle(), 40, 40, nullptr);
    };
    const TSize expected = onScreen(plain->Caption);
    struct Step {
        const char* What;
        TMenuItem* Item;
    };
    for (const Step& step : {Step{"first", plain}, Step{"the handled item", handled}, Step{"after the handler", plain},
                             Step{"the handled item again", handled}, Step{"after it again", plain}}) {
        SCOPED_TRACE(step.What);
        const TSize got = measure(step.Item);
        if (step.Item == plain) {
            EXPECT_EQ(got.cx, expected.cx);
            EXPECT_EQ(got.cy, expected.cy);
        } else {
            EXPECT_GT(got.cx, expected.cx) << "the handler's large font";
            EXPECT_EQ(got.cy, 7);
        }
    }
}

TEST_F(Menus, TheWindowHandleOwnsTheShownMenu)
{
    // The real menu (no test hook): a second form, not active, owns it when
    // it is the menu's WindowHandle; without one (or once that window is
    // gone) the active form does. The chosen item is clicked either way.
    auto* other = new TForm(Application);
    other->SetBounds(460, 120, 200, 150);
    other->Show();
    Form->Show();
    SetForegroundWindow(Form->Handle());
    gui::PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }, 5000);
    HWND gone = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);

    static std::vector<HWND> initialised;
    struct Case {
        const char* Name;
        HWND WindowHandle;
        HWND Owner;
    };
    for (const Case& c : {Case{"not set", nullptr, Form->Handle()}, Case{"an inactive form", other->Handle(), other->Handle()},
                          Case{"a window that is gone", gone, Form->Handle()}}) {
        SCOPED_TRACE(c.Name);
        SetForegroundWindow(Form->Handle());
        gui::PumpUntil([&] { return GetActiveWindow() == Form->Handle(); }, 5000);
        initialised.clear();
        TWindowHook hooks[2];
        int i = 0;
        for (HWND wnd : {Form->Handle(), other->Handle()})
            hooks[i++] = HookWndProc(wnd, [wnd](TMessage& M, const TCallPrevious& Previous) {
                if (M.Msg == WM_INITMENUPOPUP)
                    initialised.push_back(wnd);
                Previous(M);
            });
        Menu->SetWindowHandle(c.WindowHandle);
        static HWND menuWindow;
        static int ticks;
        menuWindow = nullptr;
        ticks = 0;
        // Inside the menu's loop: once its window shows (a bounded wait),
        // Down and Return choose the first item.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR Id, DWORD) {
            HWND popup = FindWindowW(L"#32768", nullptr);
            if ((popup == nullptr || !IsWindowVisible(popup)) && ++ticks < 200)
                return;
            KillTimer(nullptr, Id);
            menuWindow = popup;
            if (popup == nullptr) {
                EndMenu();
                return;
            }
            PostMessageW(popup, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageW(popup, WM_KEYDOWN, VK_RETURN, 0);
        });
        Clicked.clear();
        Menu->Popup(200, 200);
        KillTimer(nullptr, timer);
        ASSERT_NE(nullptr, menuWindow) << "the menu never showed";
        EXPECT_EQ(std::vector<HWND>{c.Owner}, initialised) << "the owner, and only it, prepares the menu";
        EXPECT_EQ(Clicked, std::vector<String>{"复制"});
    }
    Menu->SetWindowHandle(nullptr);
    delete other;
}

// The real menu shown from a form that is foreground already leaves the
// foreground as it is and posts nothing after it; shown while another window
// is foreground, it makes the owner foreground first and posts WM_NULL to it
// after the menu, so that the switch completes.
TEST_F(Menus, OnlyAnOwnerMadeForegroundForTheMenuGetsAMessageAfterIt)
{
    auto* other = new TForm(Application);
    other->SetBounds(460, 120, 200, 150);
    other->Show();
    Form->Show();
    struct Case {
        const char* Name;
        TForm* Foreground;   // before the menu
        int NullMessages;
    };
    for (const Case& c : {Case{"the owner foreground", Form, 0}, Case{"another form foreground", other, 1}}) {
        SCOPED_TRACE(c.Name);
        SetForegroundWindow(c.Foreground->Handle());
        ASSERT_TRUE(gui::PumpUntil([&] { return GetForegroundWindow() == c.Foreground->Handle(); }, 5000));
        Menu->SetWindowHandle(Form->Handle());
        static int nulls;
        static int ticks;
        nulls = 0;
        ticks = 0;
        TWindowHook counter = HookWndProc(Form->Handle(), [](TMessage& M, const TCallPrevious& Previous) {
            nulls += M.Msg == WM_NULL;
            Previous(M);
        });
        // Inside the menu's loop: once its window shows (a bounded wait), the menu ends.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR Id, DWORD) {
            HWND popup = FindWindowW(L"#32768", nullptr);
            if ((popup == nullptr || !IsWindowVisible(popup)) && ++ticks < 200)
                return;
            KillTimer(nullptr, Id);
            EndMenu();
        });
        Menu->Popup(200, 200);
        KillTimer(nullptr, timer);
        gui::PumpFor(50);
        counter.Remove();
        EXPECT_LT(ticks, 200) << "the menu never showed";
        EXPECT_EQ(GetForegroundWindow(), Form->Handle()) << "the owner is foreground after its menu";
        EXPECT_EQ(nulls, c.NullMessages);
    }
    Menu->SetWindowHandle(nullptr);
    delete other;
}

TEST(Timers, TickWhileEnabledAtTheirInterval)
{
    TTimer timer(nullptr);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) { ++ticks; };
    timer.SetInterval(20);
    const Cardinal start = GetTickCount32();
    ASSERT_TRUE(gui::PumpUntil([&] { return ticks >= 5; }, 10000)) << "only " << ticks << " ticks";
    EXPECT_GE(GetTickCount32() - start, 80u) << "five ticks of 20 ms take at least 80 ms";
    timer.SetEnabled(false);
    const int stopped = ticks;
    gui::PumpFor(100);
    EXPECT_EQ(ticks, stopped) << "no ticks while disabled";
}
