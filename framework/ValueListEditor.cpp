/*
 * Implements the key/value table. Paint draws the title row from TitleCaptions, then one row per
 * line of FStrings, drawing each cell through DrawCell. A left click on the value column opens the
 * hidden TEdit child over that row through EditValue. The editor's Enter, Esc and exit handlers
 * lead to CommitEdit or CancelEdit. A committed value goes back through Put, and the OnChange
 * handler set in the constructor repaints the table and raises OnStringsChange.
 */
#include "framework/ValueListEditor.h"

#include "framework/Edit.h"
#include "framework/PropertyRegistry.h"

TValueListEditor::TValueListEditor(TComponent* AOwner)
    : TCustomControl(AOwner), FStrings(std::make_unique<TStringList>()),
      FTitleCaptions(std::make_unique<TStringList>()), FEditor(new TEdit(this))
{
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 160, 120);
    FTitleCaptions->Add("Key");
    FTitleCaptions->Add("Value");
    FStrings->OnChange = [this](TObject*) {
        Invalidate();
        if (OnStringsChange)
            OnStringsChange(this);
    };
    FTitleCaptions->OnChange = [this](TObject*) { Invalidate(); };
    FEditor->SetParent(this);
    FEditor->SetVisible(false);
    FEditor->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == VK_RETURN) {
            // Zeroing the key keeps the edit box from handling Enter itself once the value is
            // stored.
            Key = 0;
            CommitEdit();
        } else if (Key == VK_ESCAPE) {
            Key = 0;
            CancelEdit();
        }
    };
    FEditor->OnExit = [this](TObject*) { CommitEdit(); };
}

TValueListEditor::~TValueListEditor()
{
    Destroying();
    // Cleared so that no later change of the list calls Invalidate or OnStringsChange on a control
    // being destroyed.
    FStrings->OnChange = nullptr;
}

void TValueListEditor::SetValues(const String& Key, const String& Value)
{
    const int index = FStrings->IndexOfName(Key);
    if (index < 0)
        FStrings->Add(Key + "=" + Value);
    else
        FStrings->Put(index, Key + "=" + Value);   // an empty value keeps the row
}

void TValueListEditor::SetColWidths(int Col, int Width)
{
    // Any column other than 0 means the value column: SetColWidths(5, 80) sets the width of column
    // 1.
    FColWidths[Col == 0 ? 0 : 1] = Width;
    Invalidate();
}

void TValueListEditor::SetFixedColor(TColor Value)
{
    if (Value == FFixedColor)
        return;
    FFixedColor = Value;
    Invalidate();
}

void TValueListEditor::DrawCell(const TRect& R, const String& Text, bool Title)
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Title ? FFixedColor : Color());
    canvas->FillRect(R);
    canvas->Pen()->SetColor(clBtnShadow);
    // Only the bottom and right edges are drawn, so neighbouring cells share a single line.
    canvas->Polyline({Point(R.left, R.bottom - 1), Point(R.right - 1, R.bottom - 1), Point(R.right - 1, R.top - 1)});
    TRect text = R;
    // Shrinks the text box by 2 pixels on the left and right only.
    InflateRect(&text, -2, 0);
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->Font()->SetColor(EffectivelyEnabled() ? Font()->Color() : clGrayText);
    canvas->DrawTextRect(Text, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

void TValueListEditor::Paint()
{
    const int keyWidth = FColWidths[0];
    const int valueWidth = FColWidths[1];
    const TRect client = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(client);
    for (int row = 0; row < RowCount(); ++row) {
        // Rows have a fixed height: with 18, row 3 starts at 54. Rows starting below the client
        // area are not drawn.
        const int top = row * DefaultRowHeight;
        if (top >= client.bottom)
            break;
        const bool title = row == 0;
        const String key = title ? (FTitleCaptions->Count() > 0 ? FTitleCaptions->Strings(0) : String()) : Keys(row);
        const String value =
            title ? (FTitleCaptions->Count() > 1 ? FTitleCaptions->Strings(1) : String()) : FStrings->ValueFromIndex(row - 1);
        // The key column always takes the fixed colour; the value column takes it only in the
        // title row.
        DrawCell(Bounds(0, top, keyWidth, DefaultRowHeight), key, true);
        DrawCell(Bounds(keyWidth, top, valueWidth, DefaultRowHeight), value, title);
    }
}

void TValueListEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const int row = Y / DefaultRowHeight;
    if (Button == mbLeft && row >= 1 && row < RowCount() && X >= FColWidths[0] && X < FColWidths[0] + FColWidths[1])
        EditValue(row);
}

void TValueListEditor::EditValue(int Row)
{
    // An open edit is stored first, so clicking another row keeps the previous value.
    if (FEditing)
        CommitEdit();
    if (Row < 1 || Row >= RowCount())
        return;
    FEditRow = Row;
    FEditing = true;
    FEditor->SetBounds(FColWidths[0], Row * DefaultRowHeight, FColWidths[1], DefaultRowHeight);
    FEditor->SetText(FStrings->ValueFromIndex(Row - 1));
    FEditor->SetVisible(true);
    if (FEditor->CanFocus()) {
        FEditor->SetFocus();
        FEditor->SelectAll();
    }
}

void TValueListEditor::CommitEdit()
{
    if (!FEditing)
        return;
    // Cleared before the box is hidden, so an OnExit raised by hiding it returns at once instead
    // of committing twice.
    FEditing = false;
    const String value = FEditor->Text();
    FEditor->SetVisible(false);
    // Checks that the row still exists in case the list shrank during the edit, and writes only a
    // changed value, so OnChange is not raised for nothing.
    if (FEditRow - 1 < FStrings->Count() && FStrings->ValueFromIndex(FEditRow - 1) != value) {
        // A row must keep its key even when its value is emptied.
        FStrings->Put(FEditRow - 1, FStrings->Names(FEditRow - 1) + "=" + value);
    }
}

void TValueListEditor::CancelEdit()
{
    if (!FEditing)
        return;
    FEditing = false;
    FEditor->SetVisible(false);
}

namespace {

// The fixed cells' colour under the name a grid publishes it, so that code
// reaching grid colours by name (the skin library) colours this table too.
const bool ValueListPropertiesPublished = [] {
    // Runs once at static initialization; the bool only exists to make it run.
    TPropInfo fixed;
    fixed.Name = "FixedColor";
    fixed.Kind = TPropKind::Ordinal;
    fixed.GetOrd = [](TObject* Obj) { return static_cast<Int64>(static_cast<TValueListEditor*>(Obj)->FixedColor()); };
    fixed.SetOrd = [](TObject* Obj, Int64 Value) {
        static_cast<TValueListEditor*>(Obj)->SetFixedColor(static_cast<TColor>(Value));
    };
    RegisterPublishedProperty<TValueListEditor>(std::move(fixed));
    return true;
}();

}   // namespace
