// The key/value table: rows from Strings, values read and written by key,
// editing a value in place (Enter stores, Esc drops), keys read-only, the
// fixed cells in a colour published by name.
#include <gtest/gtest.h>

#include "tests/support/GuiHarness.h"
#include "framework/Edit.h"
#include "framework/PropertyRegistry.h"
#include "framework/ValueListEditor.h"

namespace {

// Each test gets a new form with a value list editor holding five keys with empty values, shown
// before the test body runs; deleting the form in TearDown frees the editor with it.
class ValueList : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = gui::NewForm(Bounds(100, 100, 300, 200));
        Editor = gui::PlaceOn<TValueListEditor>(Form, Bounds(10, 10, 170, 120));
        // Setting a value for a key not yet present adds a row, so an empty value still makes a
        // row: five keys here give five data rows under the title row.
        for (const char* key : {"设备名", "IP", "掩码", "网关", "工作端口"})
            Editor->SetValues(key, "");
        Form->Show();
    }
    void TearDown() override { delete Form; }

    TForm* Form = nullptr;
    TValueListEditor* Editor = nullptr;
};

} // namespace

TEST_F(ValueList, RowsComeFromStringsByKey)
{
    EXPECT_EQ(Editor->RowCount(), 6) << "a title row and five data rows";
    EXPECT_EQ(Editor->Keys(1), String("设备名"));
    EXPECT_EQ(Editor->Keys(5), String("工作端口"));
    // Row 2 (the third key) is read back from Strings as "key=value", the same entry that Values
    // reads by key.
    Editor->SetValues("掩码", "255.255.255.0");
    EXPECT_EQ(Editor->Values("掩码"), "255.255.255.0");
    EXPECT_EQ(Editor->Strings()->Strings(2), String("掩码=255.255.255.0"));
    Editor->SetValues("掩码", "");
    EXPECT_EQ(Editor->RowCount(), 6) << "blanking a value keeps its row";
    EXPECT_EQ(Editor->ColWidths(0), 56);
    EXPECT_EQ(Editor->ColWidths(1), 101);
}

TEST_F(ValueList, ValuesAreEditedInPlace)
{
    struct Case {
        const char* Name;
        Word Key;
        const char* Expected;
    };
    for (const Case& c : {Case{"Enter stores", VK_RETURN, "5000"}, Case{"Esc drops", VK_ESCAPE, "old"}}) {
        SCOPED_TRACE(c.Name);
        // Each case starts from "old", so the Esc case can show the typed "5000" being dropped.
        Editor->SetValues("工作端口", "old");
        // A click on the value of row 5.
        gui::ClickAt(Editor, Editor->ColWidths(0) + 10, 5 * Editor->DefaultRowHeight + 5);
        TEdit* edit = Editor->InplaceEditor();
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->Focused());
        EXPECT_EQ(edit->Text(), "old");
        // Selects the whole text so the typed digits replace "old" instead of being added to it.
        SendMessageW(edit->Handle(), EM_SETSEL, 0, -1);
        gui::TypeText("5000");
        gui::PressKey(c.Key);
        // The in-place editor closes on both Enter and Esc; only the stored value differs.
        EXPECT_EQ(Editor->InplaceEditor(), nullptr);
        EXPECT_EQ(Editor->Values("工作端口"), c.Expected);
    }
    // A click on a key opens nothing.
    gui::ClickAt(Editor, 10, 2 * Editor->DefaultRowHeight + 5);
    EXPECT_EQ(Editor->InplaceEditor(), nullptr);
}

TEST_F(ValueList, FixedColourIsPublishedAsAGridsIs)
{
    EXPECT_EQ(Editor->FixedColor(), clBtnFace);
    // The lookup by name fails with nullptr if FixedColor is not published, which the assertion
    // reports.
    const TPropInfo* fixed = FindPropInfo(Editor, "FixedColor");
    ASSERT_NE(fixed, nullptr) << "the fixed cells' colour is not reachable by name";
    fixed->SetOrd(Editor, static_cast<Int64>(RGBToColor(40, 44, 52)));
    EXPECT_EQ(Editor->FixedColor(), RGBToColor(40, 44, 52));
    EXPECT_EQ(fixed->GetOrd(Editor), static_cast<Int64>(RGBToColor(40, 44, 52)));
    // The title row and the key column are painted in it, the values in Color.
    Editor->SetColor(RGBToColor(20, 22, 26));
    // Lets the repaint in the new colours happen before the window is captured.
    gui::Settle();
    auto shown = gui::Capture(Editor->Handle());
    const int h = Editor->DefaultRowHeight;
    // Pixels sit 3 px inside each column's right edge: y = 2 falls in the title row and h + 2 in
    // the first data row.
    EXPECT_EQ(gui::PixelAt(shown.get(), Editor->ColWidths(0) - 3, 2), RGB(40, 44, 52)) << "title of the key column";
    EXPECT_EQ(gui::PixelAt(shown.get(), Editor->ColWidths(0) + Editor->ColWidths(1) - 3, 2), RGB(40, 44, 52))
        << "title of the value column";
    EXPECT_EQ(gui::PixelAt(shown.get(), Editor->ColWidths(0) - 3, h + 2), RGB(40, 44, 52)) << "a key";
    EXPECT_EQ(gui::PixelAt(shown.get(), Editor->ColWidths(0) + Editor->ColWidths(1) - 3, h + 2), RGB(20, 22, 26))
        << "a value";
}
