// The spin edit driven like a user: arrow and page keys, Enter as Tab, and
// the repeat buttons through their timer.
#include <gtest/gtest.h>

#include "framework/Edit.h"
#include "framework/Ticks.h"
#include "grid/interaction/PsgSpin.h"
#include "tests/grid/controls/ControlsTestSupport.h"

using namespace controls_test;

namespace {

// Fixture with a spin edit and a plain edit below it as the next control, with the spin holding
// the focus when each test starts.
class SpinInput : public FormTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because it creates the Form that both controls take as owner.
        FormTest::SetUp();
        Spin = new TPsgSpinEdit(Form);
        Spin->SetParent(Form);
        Spin->SetBounds(10, 10, 120, 26);
        // Next is where ReturnIsTabMovesTheFocus expects Enter to move the focus.
        Next = new TEdit(Form);
        Next->SetParent(Form);
        Next->SetBounds(10, 60, 120, 24);
        // Settling after Show lets the window become visible before SetFocus. Settling again lets
        // the focus messages run before the test body.
        Form->Show();
        gui::Settle();
        Spin->SetFocus();
        gui::Settle();
    }

    // A press or release of the left button over one of the spin buttons.
    void Mouse(TProTimerSpeedButton* Button, UINT Msg)
    {
        // The centre is taken from Left and Top, so it lies in the client space of Spin->Button(),
        // whose window gets the message. An up button at Left 0, Top 0, Width 15, Height 12 is hit
        // at (7, 6).
        const int x = Button->Left() + Button->Width() / 2;
        const int y = Button->Top() + Button->Height() / 2;
        // On press, wParam carries MK_LBUTTON. On release it carries 0, as no button is then held.
        // SendMessageW returns only after handling, so the caller can check Value right away.
        SendMessageW(Spin->Button()->Handle(), Msg, Msg == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }

    TPsgSpinEdit* Spin = nullptr;
    TEdit* Next = nullptr;
};

} // namespace

TEST_F(SpinInput, ArrowAndPageKeysStepAndNeverReachKeyEvents)
{
    std::vector<Word> seen;
    // Records every key that reaches OnKeyDown; the stepping keys are expected to be handled
    // before this event.
    Spin->OnKeyDown = [&](TObject*, Word& Key, TShiftState) { seen.push_back(Key); };
    // Trace: Up makes 10 into 11, two Downs make 9, and PgUp makes 10, so an integer page step
    // equals the default Increment of 1.
    Spin->SetValue(10);
    gui::PressKey(VK_UP);
    EXPECT_EQ(Spin->Value(), 11);
    gui::PressKey(VK_DOWN);
    gui::PressKey(VK_DOWN);
    EXPECT_EQ(Spin->Value(), 9);
    gui::PressKey(VK_PRIOR);
    EXPECT_EQ(Spin->Value(), 10) << "PgUp steps by Increment for integers";
    gui::PressKey(VK_LEFT);
    EXPECT_EQ(seen, std::vector<Word>{VK_LEFT}) << "the stepping keys are consumed";

    // With precision 1, PgUp and PgDn move by 1 and Up moves by 0.1: 2.0 becomes 3.0, then 3.1,
    // then 2.1.
    Spin->SetSpinType(sptFloat);
    Spin->SetPrecision(1);
    Spin->SetFloatValue(2.0);
    gui::PressKey(VK_PRIOR);
    EXPECT_EQ(Spin->Text(), "3.0");
    gui::PressKey(VK_UP);
    EXPECT_EQ(Spin->Text(), "3.1");
    gui::PressKey(VK_NEXT);
    EXPECT_EQ(Spin->Text(), "2.1");
}

TEST_F(SpinInput, TypedCharactersAreChecked)
{
    Spin->SetText("");
    // 'a' is refused, and '-' is refused because the caret is at 2 rather than 0, leaving "12"; at
    // position 0 the same '-' is accepted.
    gui::TypeText("1a2-");
    EXPECT_EQ(Spin->Text(), "12");
    Spin->SetSelStart(0);
    gui::TypeText("-");
    EXPECT_EQ(Spin->Text(), "-12");
    // With the editor off, typed characters, Delete and WM_CUT change nothing.
    Spin->SetEditorEnabled(false);
    gui::TypeText("5");
    gui::PressKey(VK_DELETE);
    EXPECT_EQ(Spin->Text(), "-12") << "no typing and no Delete while EditorEnabled is off";
    Spin->SelectAll();
    SendMessageW(Spin->Handle(), WM_CUT, 0, 0);
    EXPECT_EQ(Spin->Text(), "-12") << "no cut while EditorEnabled is off";
    // The Up step still runs: -12 + 1 = -11, which clamps to the minimum 0.
    gui::PressKey(VK_UP);
    EXPECT_EQ(Spin->Text(), "0") << "stepping still works (clamped into 0..100)";
}

TEST_F(SpinInput, KeypadDecimalKeyTypesTheLocaleSeparator)
{
    UseFormats(true);   // "," is the decimal separator
    Spin->SetSpinType(sptFloat);
    Spin->SetText("1");
    Spin->SetSelStart(1);
    // The flag is set after the text and caret, and it stays on for the second post as well.
    Spin->ExcelStyleDecimalSeparator = true;
    // The two posts differ only in bit 22 of lParam; the first is treated as the keypad key and
    // the second as the main keyboard's '.'. PostMessageW does not wait, so Settle must run before
    // reading Text.
    PostMessageW(Spin->Handle(), WM_CHAR, '.', 1 | (1 << 22));
    gui::Settle();
    EXPECT_EQ(Spin->Text(), "1,");
    Spin->SetText("1");
    Spin->SetSelStart(1);
    PostMessageW(Spin->Handle(), WM_CHAR, '.', 1);
    gui::Settle();
    EXPECT_EQ(Spin->Text(), "1") << "the main keyboard's '.' is the thousand separator here, refused";
}

TEST_F(SpinInput, ReturnIsTabMovesTheFocus)
{
    Spin->ReturnIsTab = true;
    gui::PressKey(VK_RETURN);
    // The move of focus is waited for rather than checked at once, allowing up to 10000 for it to
    // arrive through the message queue.
    EXPECT_TRUE(gui::PumpUntil([&] { return Next->Focused(); }, 10000)) << "Enter acts as Tab";
}

TEST_F(SpinInput, ShortClickStepsOnceOnRelease)
{
    Spin->SetValue(5);
    TProTimerSpeedButton* up = Spin->Button()->UpButton();
    Mouse(up, WM_LBUTTONDOWN);
    // A press alone starts no step; the single step of a short click comes with the release.
    EXPECT_EQ(Spin->Value(), 5) << "the press does not click";
    Mouse(up, WM_LBUTTONUP);
    EXPECT_EQ(Spin->Value(), 6);
    // 600 is longer than the 400 first-repeat delay, so a repeat timer left running after release
    // would show here.
    gui::PumpFor(600);
    EXPECT_EQ(Spin->Value(), 6) << "no repeat after the release";
    Mouse(Spin->Button()->DownButton(), WM_LBUTTONDOWN);
    Mouse(Spin->Button()->DownButton(), WM_LBUTTONUP);
    EXPECT_EQ(Spin->Value(), 5);
}

TEST_F(SpinInput, HeldButtonRepeatsAfter400MsThenEvery100Ms)
{
    // Raising the limit keeps clamping out of the count while the held button repeats.
    Spin->MaxValue = 1000;
    Spin->SetValue(0);
    TProTimerSpeedButton* up = Spin->Button()->UpButton();
    // When the first repeat came, as the spin button's click saw it: a loaded
    // machine may show it late, never early.
    Cardinal firstRepeat = 0;
    // The original handler is kept and called from the wrapper, because without it the value would
    // never change and the waits below would time out.
    const TNotifyEvent upClick = Spin->Button()->OnUpClick;
    Spin->Button()->OnUpClick = [&](TObject* Sender) {
        if (firstRepeat == 0)
            firstRepeat = GetTickCount();
        upClick(Sender);
    };
    // The start is taken before the press, so firstRepeat - start covers the whole 400 delay. The
    // 390 bound leaves 10 for tick granularity.
    const Cardinal start = GetTickCount();
    Mouse(up, WM_LBUTTONDOWN);
    ASSERT_NE(up->RepeatTimer(), nullptr);
    EXPECT_EQ(up->RepeatTimer()->Interval(), 400u);
    EXPECT_EQ(Spin->Value(), 0) << "the press does not step";
    ASSERT_TRUE(gui::PumpUntil([&] { return Spin->Value() >= 1; }, 10000)) << "the first repeat";
    ASSERT_NE(firstRepeat, 0u);
    EXPECT_GE(firstRepeat - start, 390u) << "nothing before the first repeat";
    // After the first repeat the same timer is reused with the shorter 100 interval.
    EXPECT_EQ(up->RepeatTimer()->Interval(), 100u);
    // Reaching 4 takes at least three repeats after the first.
    ASSERT_TRUE(gui::PumpUntil([&] { return Spin->Value() >= 4; }, 10000)) << "repeats every 100 ms";
    const int beforeRelease = Spin->Value();
    Mouse(up, WM_LBUTTONUP);
    // The release adds one click to whatever the repeats reached, then disables the timer. The 300
    // pause, three repeat periods, must add nothing.
    EXPECT_EQ(Spin->Value(), beforeRelease + 1) << "one more click on the release";
    EXPECT_FALSE(up->RepeatTimer()->Enabled());
    gui::PumpFor(300);
    EXPECT_EQ(Spin->Value(), beforeRelease + 1);
}

TEST_F(SpinInput, HorizontalButtonsAndFocusRectangle)
{
    Spin->SetDirection(spHorizontal);
    gui::Settle();
    TPsgSpinButton* b = Spin->Button();
    // Horizontal buttons are 20 wide in all. The down button takes 0..10 and is 10 wide; the up
    // button starts at 11 and is 9 wide, so it ends at 20.
    EXPECT_EQ(b->Width(), 20);
    EXPECT_EQ(b->UpButton()->Direction, tbdRight);
    EXPECT_EQ(b->DownButton()->Left(), 0) << "down is left";
    EXPECT_EQ(b->DownButton()->Width(), b->Width() / 2);
    EXPECT_EQ(b->UpButton()->Left(), b->Width() / 2 + 1) << "up starts one pixel right of the half";
    EXPECT_EQ(b->UpButton()->Left() + b->UpButton()->Width(), b->Width());
    Spin->SetDirection(spVertical);
    gui::Settle();
    // In vertical mode the width returns to 15 and the down button starts one pixel above half the
    // height.
    EXPECT_EQ(b->Width(), 15);
    EXPECT_EQ(b->DownButton()->Top(), b->Height() / 2 - 1);
}

TEST_F(SpinInput, SpinButtonOfItsOwnTakesSpaceAndArrowKeys)
{
    // A free-standing spin button with a tab stop, not part of a spin edit, so its own keyboard
    // handling is what gets tested.
    auto* b = new TPsgSpinButton(Form);
    b->SetParent(Form);
    b->SetBounds(200, 10, 15, 26);
    b->SetTabStop(true);
    std::vector<std::string> clicks;
    // "up?" and "down?" mark a click whose Sender is not the button, so a wrong sender shows in
    // the compared list.
    b->OnUpClick = [&](TObject* Sender) { clicks.push_back(Sender == b ? "up" : "up?"); };
    b->OnDownClick = [&](TObject* Sender) { clicks.push_back(Sender == b ? "down" : "down?"); };
    gui::Settle();
    b->SetFocus();
    gui::Settle();
    EXPECT_NE(b->UpButton()->TimeBtnState & tbFocusRect, 0u) << "the up button is focused first";
    // An arrow key both clicks in its direction and moves the focus rectangle. Down gives "down"
    // and focuses the down button, Space clicks the focused down button again, and Up gives "up".
    gui::PressKey(VK_DOWN);
    EXPECT_EQ(b->FocusedButton(), b->DownButton());
    EXPECT_NE(b->DownButton()->TimeBtnState & tbFocusRect, 0u);
    EXPECT_EQ(b->UpButton()->TimeBtnState & tbFocusRect, 0u);
    gui::PressKey(VK_SPACE);
    gui::PressKey(VK_UP);
    EXPECT_EQ(clicks, (std::vector<std::string>{"down", "down", "up"}));
    // Giving the focus to Next must clear the focus rectangle from whichever half had it.
    Next->SetFocus();
    gui::Settle();
    EXPECT_EQ(b->UpButton()->TimeBtnState & tbFocusRect, 0u) << "no focus rectangle without the focus";
}
