// Combo boxes: the editable text against the list selection, ItemIndex -1,
// the events of a user's choice, items kept across window re-creation, and
// the height of the open list.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/GuiHarness.h"
#include "framework/ComboBox.h"
#include "framework/WindowHooks.h"

namespace {

class ComboBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = new TForm(Application);
        Form->SetBounds(80, 80, 300, 200);
        Combo = new TComboBox(Form);
        Combo->SetParent(Form);
        for (const char* item : {"1200", "9600", "串口"})
            Combo->Items()->Add(item);
    }
    void TearDown() override { delete Form; }

    // Chooses an item as the user does: select it and tell the parent.
    void UserSelects(int Index)
    {
        SendMessageW(Combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(Index), 0);
        SendMessageW(Form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(Combo->Handle()));
    }

    TForm* Form = nullptr;
    TComboBox* Combo = nullptr;
};

} // namespace

TEST_F(ComboBoxes, ItemIndexAndTextAgreeInBothStyles)
{
    for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(style == csDropDown ? "csDropDown" : "csDropDownList");
        for (bool withWindow : {false, true}) {
            SCOPED_TRACE(withWindow ? "with window" : "before the window");
            // A form of its own, so that no window is left from another case.
            const auto form = std::make_unique<TForm>(nullptr);
            auto* combo = new TComboBox(form.get());
            combo->SetParent(form.get());
            for (const char* item : {"1200", "9600", "串口"})
                combo->Items()->Add(item);
            combo->SetStyle(style);
            if (withWindow)
                form->Show();
            combo->SetItemIndex(2);
            EXPECT_EQ(combo->Text(), String("串口"));
            combo->SetItemIndex(-1);
            EXPECT_EQ(combo->ItemIndex(), -1);
            EXPECT_EQ(combo->Text(), "") << "ItemIndex -1 clears the text";
            combo->SetText("9600");
            EXPECT_EQ(combo->ItemIndex(), 1) << "text of an item selects it";
            combo->SetText("COM12");
            EXPECT_EQ(combo->ItemIndex(), -1);
            EXPECT_EQ(combo->Text(), style == csDropDown ? "COM12" : "")
                << "only an editable box holds text that is not an item";
            EXPECT_EQ(combo->HandleAllocated(), withWindow);
        }
    }
}

TEST_F(ComboBoxes, ChoosingAnItemFiresSelectThenChangeWithTheNewText)
{
    std::vector<std::string> events;
    Combo->OnSelect = [&](TObject*) { events.push_back("select " + Combo->Text()); };
    Combo->OnChange = [&](TObject*) { events.push_back("change " + Combo->Text()); };
    Form->Show();
    Combo->SetItemIndex(0);
    EXPECT_TRUE(events.empty()) << "a change by code fires nothing";
    UserSelects(2);
    EXPECT_EQ(events, (std::vector<std::string>{"select 串口", "change 串口"}));
}

TEST_F(ComboBoxes, TypingIntoTheEditableBoxFiresChange)
{
    int changes = 0;
    Combo->OnChange = [&](TObject*) { ++changes; };
    Form->Show();
    Combo->SetFocus();
    gui::TypeText("Com5");
    EXPECT_EQ(Combo->Text(), "Com5");
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboBoxes, ItemsAndSelectionSurviveWindowRecreation)
{
    Form->Show();
    Combo->SetItemIndex(1);
    Combo->SetStyle(csDropDownList);   // re-creates the window
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), "9600");
    Combo->Items()->Delete(0);
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 2);
    Combo->Items()->Clear();
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Combo->ItemIndex(), -1);
}

TEST_F(ComboBoxes, TheOpenListFitsItemsAddedAfterTheWindowWasMade)
{
    // The fixture's box has its items before its window; this one gets the
    // same items after.
    auto* later = new TComboBox(Form);
    later->SetParent(Form);
    later->SetTop(40);
    Form->Show();
    auto listHeight = [](TComboBox* Box) {
        RECT r{};
        SendMessageW(Box->Handle(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r.bottom - r.top;
    };
    const int empty = listHeight(later);
    for (const char* item : {"1200", "9600", "串口"})
        later->Items()->Add(item);
    EXPECT_EQ(listHeight(later), listHeight(Combo));
    EXPECT_GT(listHeight(later), empty);
    later->Items()->Clear();
    EXPECT_EQ(listHeight(later), empty);
}

// A font change gives the window the font only when the font's handle is a
// new one: a new colour alone keeps the window's font (a combo box given a
// font lays itself out anew) and only repaints it.
TEST_F(ComboBoxes, OnlyANewFaceOrSizeGivesTheWindowTheFontAgain)
{
    Form->Show();
    int given = 0;
    TWindowHook hook = HookWindowProc(Combo, [&](TMessage& M, const TCallPrevious& Previous) {
        given += M.Msg == WM_SETFONT;
        Previous(M);
    });
    const struct {
        const char* Name;
        std::function<void(TFont*)> Change;
        int Given;
    } cases[] = {
        {"a new colour", [](TFont* F) { F->SetColor(clRed); }, 0},
        {"a new size", [](TFont* F) { F->SetSize(F->Size() + 3); }, 1},
        {"a new colour again", [](TFont* F) { F->SetColor(clBlue); }, 0},
        {"bold", [](TFont* F) { F->SetStyle(TFontStyles{TFontStyle::fsBold}); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        given = 0;
        ValidateRect(Combo->Handle(), nullptr);
        c.Change(Combo->Font());
        EXPECT_EQ(c.Given, given);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Combo->Handle(), WM_GETFONT, 0, 0)), Combo->Font()->Handle())
            << "the window has the font's handle";
        EXPECT_TRUE(GetUpdateRect(Combo->Handle(), nullptr, FALSE)) << "the box is to be repainted";
    }
    hook.Remove();
}
