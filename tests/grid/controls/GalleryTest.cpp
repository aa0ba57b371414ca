// A form with every edit control in its states, written as a screenshot
// beside the test program (gallery-controls.png) and checked for content.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "framework/Label.h"
#include "grid/interaction/ProDateTimePicker.h"
#include "grid/interaction/PsgCombo.h"
#include "grid/interaction/PsgEdit.h"
#include "grid/interaction/PsgSpin.h"
#include "grid/interaction/PsgUniControls.h"
#include "tests/grid/controls/ControlsTestSupport.h"
#include "visuals/ProXPVS.h"

using namespace controls_test;

namespace {

// Fixture that adds only a placement helper to FormTest; every control and label the test makes
// has Form as both owner and parent.
class Gallery : public FormTest {
protected:
    // Creates a 15-pixel-high caption label starting 16 pixels above the control, then the control
    // itself. A control at Y = 30 gets its label at 14..28, so one clear pixel separates them. T
    // must take an owner in its constructor and offer SetParent and SetBounds.
    template <class T>
    T* Place(int X, int Y, int W, int H, const char* Caption)
    {
        auto* label = new TLabel(Form);
        label->SetParent(Form);
        label->SetBounds(X, Y - 16, W, 15);
        label->SetCaption(Caption);
        auto* c = new T(Form);
        c->SetParent(Form);
        c->SetBounds(X, Y, W, H);
        return c;
    }
};

} // namespace

TEST_F(Gallery, EveryControlInItsStates)
{
    // The 700 by 420 form holds five rows at Y = 30, 90, 150, 210 and 300. The right-most column
    // ends at 530 + 120 = 650, and the 60-high memo ends at 270, above the last row's label at
    // 284.
    Form->SetBounds(40, 40, 700, 420);
    Form->SetCaption("Edit controls");
    // Read once before anything changes the theme library, and used only to caption the XP spin so
    // the screenshot says which drawing it shows.
    const bool themed = ThemesAvailable();

    auto* spin = Place<TPsgSpinEdit>(10, 30, 120, 24, "spin");
    spin->SetValue(42);
    auto* spinFloat = Place<TPsgSpinEdit>(140, 30, 120, 24, "float, flat");
    spinFloat->SetSpinType(sptFloat);
    spinFloat->SetPrecision(2);
    spinFloat->SetFloatValue(3.14159);
    spinFloat->SetSpinFlat(true);
    auto* spinDate = Place<TPsgSpinEdit>(270, 30, 120, 24, "date, horizontal");
    spinDate->SetSpinType(sptDate);
    spinDate->SetDateValue(Date(2024, 2, 29));
    spinDate->SetDirection(spHorizontal);
    auto* spinTime = Place<TPsgSpinEdit>(400, 30, 120, 24, "time, disabled");
    spinTime->SetSpinType(sptTime);
    spinTime->SetTimeValue(EncodeTime(13, 45, 10, 0));
    spinTime->SetEnabled(false);
    // The caption tells apart a themed XP look from the classic fallback, both of which
    // SetIsWinXP(true) can produce.
    auto* spinXP = Place<TPsgSpinEdit>(530, 30, 120, 24, themed ? "spin, themed" : "spin, XP (classic)");
    spinXP->SetIsWinXP(true);

    auto* edit = Place<TPsgEditBtn>(10, 90, 150, 24, "edit with button");
    edit->SetButtonCaption("...");
    auto* editFlat = Place<TPsgEditBtn>(170, 90, 150, 24, "flat button, disabled");
    editFlat->Button()->SetFlat(true);
    editFlat->SetButtonCaption("...");
    editFlat->SetEnabled(false);
    auto* units = Place<TPsgUnitEditBtn>(330, 90, 150, 24, "unit edit");
    units->Units()->Add("mm");
    units->Units()->Add("cm");
    units->SetUnitID("cm");
    units->SetText("12.5");
    auto* editXP = Place<TPsgEditBtn>(490, 90, 150, 24, "edit, XP look");
    editXP->SetButtonCaption("...");
    editXP->SetIsWinXP(true);

    auto* combo = Place<TPSGComboBox>(10, 150, 150, 24, "flat combo");
    combo->Items()->Add("first");
    combo->Items()->Add("second");
    combo->SetItemIndex(0);
    auto* comboHot = Place<TPSGComboBox>(170, 150, 150, 24, "focus border, focused");
    // FocusBorder is set as a field, not through a setter; its effect appears only once the combo
    // is focused after Show.
    comboHot->FocusBorder = true;
    comboHot->SetEtched(true);
    comboHot->Items()->Add("etched");
    comboHot->SetItemIndex(0);
    auto* comboOff = Place<TPSGComboBox>(330, 150, 150, 24, "disabled");
    comboOff->SetEnabled(false);
    comboOff->SetText("disabled");
    auto* comboClassic = Place<TPSGComboBox>(490, 150, 150, 24, "not flat");
    comboClassic->SetFlat(false);

    auto* uniEdit = Place<TPsgUniEdit>(10, 210, 150, 24, "Unicode edit");
    uniEdit->SetText(L"\x4E2D\x6587 \x0391\x03B2\x03B3 \x00FC");
    auto* uniBtn = Place<TPsgUniEditBtn>(170, 210, 150, 24, "Unicode edit with button");
    uniBtn->SetText(L"\x0416\x0438\x0432");
    uniBtn->SetButtonCaption("...");
    auto* uniCombo = Place<TPSGUniComboBox>(330, 210, 150, 24, "Unicode combo");
    uniCombo->Items()->Add(L"\x65E5\x672C");
    uniCombo->Items()->Add(L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1");
    uniCombo->SetItemIndex(1);
    auto* uniMemo = Place<TPsgUniMemo>(490, 210, 150, 60, "Unicode memo, wrap");
    uniMemo->SetWordWrap(true);
    uniMemo->SetScrollBars(ssVertical);
    uniMemo->SetText(L"\x4E00\x4E8C\x4E09 one two three four five six seven eight");

    auto* picker = Place<TProDateTimePicker>(10, 300, 220, 24, "date and time");
    picker->SetDateTime(Date(2024, 3, 5) + EncodeTime(12, 34, 56, 0));
    auto* pickerFlat = Place<TProDateTimePicker>(240, 300, 150, 24, "date, flat single border");
    pickerFlat->SetKind(dkDate);
    pickerFlat->SetCtl3D(false);
    auto* pickerTime = Place<TProDateTimePicker>(400, 300, 120, 24, "time, disabled");
    pickerTime->SetKind(dkTime);
    pickerTime->SetEnabled(false);

    // The form must be shown before SetFocus, since focus needs a visible window; comboHot is
    // focused so its focus-border state is in the picture.
    Form->Show();
    comboHot->SetFocus();
    // Each control has drawn itself once its painting has been handled,
    // however long a loaded machine takes to get there.
    const std::initializer_list<TControl*> drawn{spin, edit, combo, uniEdit, picker};
    std::unique_ptr<TBitmap> shot;
    // A control counts as drawn when more than 50 pixels inside its BoundsRect in the latest
    // capture differ from the button-face colour.
    const auto inked = [&shot](TControl* c) {
        return gui::CountPixelsNot(shot.get(), c->BoundsRect(), ColorToRGB(clBtnFace)) > 50;
    };
    // Each round settles and recaptures, because an early capture may come before a control has
    // painted. The 10000 limit ends the wait, and the checks below then name any control that is
    // still blank.
    gui::PumpUntil([&] {
        gui::Settle();
        shot = gui::Capture(Form->Handle());
        return std::all_of(drawn.begin(), drawn.end(), inked);
    }, 10000);
    // The screenshot is saved before the checks, so it exists for inspection even when one of them
    // fails.
    const std::string path = Application->ExePath() + "gallery-controls.png";
    gui::SaveScreenshot(Form, path);
    // The checks run on the last capture taken in the loop and report the class of each control
    // that stayed blank.
    for (TControl* c : drawn)
        EXPECT_TRUE(inked(c)) << c->ClassName() << " drew nothing";

    // Without the visual-styles library the XP looks fall back to classic
    // drawing.
    UnloadThemeLibrary();
    EXPECT_FALSE(ThemesAvailable());
    // The redraw is forced on every child and on the non-client frames, so the form is drawn again
    // without the visual-styles library before the second screenshot.
    RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    gui::Settle();
    gui::SaveScreenshot(Form, Application->ExePath() + "gallery-controls-classic.png");
    // Only the XP spin's button is captured, and more than 10 non-face pixels shows the classic
    // arrows were drawn there.
    auto classic = gui::CaptureControl(spinXP->Button());
    EXPECT_GT(gui::CountPixelsNot(classic.get(), ColorToRGB(clBtnFace)), 10) << "classic spin buttons drawn";
    // The assertions above are all non-fatal EXPECTs, so this line is reached and restores the
    // library for the tests that follow.
    LoadThemeLibrary();
}
