// A disabled edit on a skinned form, read from the screen: its text in 40 %
// of its font colour over 60 % of its background (the skin's rule for all
// disabled text), not in the platform's grey, written where the edit writes
// it while enabled (left, centred and right alignment, margins, a line
// scrolled to its end, password characters, the lines of a multi-line edit
// scrolled down), for an edit of its own and for the edit of a drop-down
// combo box; enabled again, or with new text set while disabled, or with
// the skin gone, the edit shows as the platform paints it.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AdapterSupport.h"
#include "tests/support/FadedText.h"

using namespace adaptertest;
using gui::ChannelDistance;
using gui::RgbText;

namespace {

// An edit made with more style bits (its alignment).
class TStyledEdit : public TEdit {
public:
    TStyledEdit(TComponent* Owner, DWORD Style) : TEdit(Owner), FStyle(Style) {}

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TEdit::CreateParams(Params);
        Params.Style |= FStyle;
    }

private:
    DWORD FStyle;
};

// Where a picture of an edit's client area shows text.
struct TInk {
    COLORREF Background = 0;   // the commonest pixel
    COLORREF Ink = 0;          // the pixel farthest from it
    RECT Box{};                // around the pixels at least half as far from it as the ink
    std::vector<bool> Rows;    // the rows holding such pixels
};

TInk InkOf(TBitmap* Picture)
{
    TInk ink;
    std::map<COLORREF, int> counts;
    for (int y = 0; y < Picture->Height(); ++y)
        for (int x = 0; x < Picture->Width(); ++x)
            ++counts[gui::PixelAt(Picture, x, y)];
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            ink.Background = colour;
        }
    ink.Ink = ink.Background;
    for (const auto& [colour, n] : counts)
        if (ChannelDistance(colour, ink.Background) > ChannelDistance(ink.Ink, ink.Background))
            ink.Ink = colour;
    ink.Box = RECT{Picture->Width(), Picture->Height(), -1, -1};
    ink.Rows.assign(static_cast<std::size_t>(Picture->Height()), false);
    const int half = (ChannelDistance(ink.Ink, ink.Background) + 1) / 2;
    for (int y = 0; y < Picture->Height(); ++y)
        for (int x = 0; x < Picture->Width(); ++x)
            if (half > 0 && ChannelDistance(gui::PixelAt(Picture, x, y), ink.Background) >= half) {
                ink.Box.left = std::min<LONG>(ink.Box.left, x);
                ink.Box.top = std::min<LONG>(ink.Box.top, y);
                ink.Box.right = std::max<LONG>(ink.Box.right, x + 1);
                ink.Box.bottom = std::max<LONG>(ink.Box.bottom, y + 1);
                ink.Rows[static_cast<std::size_t>(y)] = true;
            }
    return ink;
}

std::string BoxText(const RECT& R)
{
    return std::to_string(R.left) + "," + std::to_string(R.top) + "-" + std::to_string(R.right) + "," +
           std::to_string(R.bottom);
}

// The text is written in the same place: its box within a pixel, and the
// same rows hold text (the lines of a multi-line edit).
void ExpectSamePlace(const TInk& Enabled, const TInk& Disabled)
{
    const RECT& e = Enabled.Box;
    const RECT& d = Disabled.Box;
    ASSERT_LT(e.left, e.right) << "no text shown while enabled";
    const int off = std::max({std::abs(e.left - d.left), std::abs(e.right - d.right), std::abs(e.top - d.top),
                              std::abs(e.bottom - d.bottom)});
    EXPECT_LE(off, 1) << "enabled " << BoxText(e) << ", disabled " << BoxText(d);
    EXPECT_TRUE(Enabled.Rows == Disabled.Rows) << "the rows of text differ";
}

// The disabled picture shows the faded font colour wherever the enabled
// one shows the font colour itself.
void ExpectFaded(TBitmap* Enabled, TBitmap* Disabled, COLORREF Font)
{
    const COLORREF background = InkOf(Disabled).Background;
    const COLORREF want = gui::FadedColour(Font, background);
    const gui::TSolidInk ink = gui::ReadSolidInk(Enabled, Disabled, Font, want, 3);
    EXPECT_GT(ink.Solid, 0) << "the enabled text shows no pixel of its font colour " << RgbText(Font);
    EXPECT_EQ(0, ink.Wrong) << "of " << ink.Solid << " pixels, e.g. " << RgbText(ink.FirstWrong) << " where "
                            << RgbText(want) << " (" << RgbText(Font) << " over " << RgbText(background)
                            << ") was wanted";
}

// A form of its own with the edits of the cases, skinned by a form provider.
struct TEditForm {
    TEditForm() : Form(std::make_unique<TForm>(Application))
    {
        TForm* f = Form.get();
        f->SetBounds(60, 40, 460, 260);
        f->SetCaption("Disabled edits");
        Left = Add(new TStyledEdit(f, ES_LEFT), 10, 10, "192.168.0.10");
        Centre = Add(new TStyledEdit(f, ES_CENTER), 10, 40, "42751");
        Right = Add(new TStyledEdit(f, ES_RIGHT), 10, 70, "42751");
        Margins = Add(new TStyledEdit(f, ES_LEFT), 10, 100, "Com8");
        Scrolled = Add(new TStyledEdit(f, ES_LEFT), 10, 130, "Living room extender, upper floor, channel 8");
        Password = Add(new TStyledEdit(f, ES_LEFT), 10, 160, "secret");
        Memo = new TMemo(f);
        Memo->SetParent(f);
        Memo->SetBounds(230, 10, 200, 76);
        for (int i = 1; i <= 9; ++i)
            Memo->Lines()->Add((i % 3 == 0 ? "\tCode " : "Code ") + std::to_string(i) + " learnt");
        Combo = new TComboBox(f);
        Combo->SetParent(f);
        Combo->SetBounds(230, 100, 120, 24);
        for (const char* item : {"Com1", "Com8", "Com12"})
            Combo->Items()->Add(item);
        Combo->SetText("Com8");
        Form->Show();
        SetForegroundWindow(Form->Handle());
        SendMessageW(Margins->Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(14, 14));
        const auto end = static_cast<WPARAM>(Scrolled->Text().size());
        SendMessageW(Scrolled->Handle(), EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageW(Scrolled->Handle(), EM_SCROLLCARET, 0, 0);
        SendMessageW(Password->Handle(), EM_SETPASSWORDCHAR, L'*', 0);
        SendMessageW(Memo->Handle(), EM_LINESCROLL, 0, 2);
        for (TWinControl* c : {static_cast<TWinControl*>(Margins), static_cast<TWinControl*>(Password)})
            InvalidateRect(c->Handle(), nullptr, TRUE);
        gui::PumpFor(60);
    }

    TEdit* Add(TEdit* Edit, int X, int Y, const char* Text)
    {
        Edit->SetParent(Form.get());
        Edit->SetBounds(X, Y, 200, 24);
        Edit->SetText(Text);
        return Edit;
    }

    // As after a skin is loaded: the manager's refresh makes the provider
    // skin the form and its controls.
    void SkinWith(TqSkinManager* Manager)
    {
        new TqSkinProvider(Form.get());
        SendSkinCommand(Form->Handle(), scmRefresh, reinterpret_cast<LPARAM>(Manager));
        gui::PumpFor(60);
    }

    std::unique_ptr<TForm> Form;
    TEdit *Left, *Centre, *Right, *Margins, *Scrolled, *Password;
    TMemo* Memo;
    TComboBox* Combo;
};

struct TCase {
    const char* Name;
    TWinControl* Control;
    HWND Edit;
};

std::vector<TCase> CasesOf(TEditForm& F)
{
    return {{"left", F.Left, F.Left->Handle()},
            {"centre", F.Centre, F.Centre->Handle()},
            {"right", F.Right, F.Right->Handle()},
            {"margins", F.Margins, F.Margins->Handle()},
            {"scrolled to its end", F.Scrolled, F.Scrolled->Handle()},
            {"password", F.Password, F.Password->Handle()},
            {"multi-line, scrolled down", F.Memo, F.Memo->Handle()},
            {"combo box's edit", F.Combo, F.Combo->EditHandle()}};
}

}   // namespace

TEST(DisabledEdit, TextIsTheFadedFontColourWhereTheEditWritesItInEachSkin)
{
    for (const char* skin : {"Basalt", "Clearwater"}) {
        SCOPED_TRACE(skin);
        auto manager = ShippedManager(skin);
        TEditForm f;
        f.SkinWith(manager.get());
        std::vector<std::unique_ptr<TBitmap>> enabledPictures;
        for (const TCase& c : CasesOf(f)) {
            SCOPED_TRACE(c.Name);
            ASSERT_NE(nullptr, c.Edit);
            const COLORREF font = ColorToRGB(c.Control->Font()->Color());
            enabledPictures.push_back(ClientOf(c.Edit));
            TBitmap* enabledPicture = enabledPictures.back().get();
            const TInk enabled = InkOf(enabledPicture);
            c.Control->SetEnabled(false);
            gui::Settle();
            ASSERT_FALSE(IsWindowEnabled(c.Edit));
            auto disabledPicture = ClientOf(c.Edit);
            const TInk disabled = InkOf(disabledPicture.get());
            EXPECT_EQ(RgbText(enabled.Background), RgbText(disabled.Background)) << "the background stays";
            ExpectFaded(enabledPicture, disabledPicture.get(), font);
            ExpectSamePlace(enabled, disabled);
            c.Control->SetEnabled(true);
            gui::Settle();
            EXPECT_EQ(0, PixelsDiffering(enabledPicture, ClientOf(c.Edit).get()))
                << "enabled again, the edit paints itself as before";
        }
        // All of them disabled at once, the focus going from one to the next.
        for (const TCase& c : CasesOf(f))
            c.Control->SetEnabled(false);
        gui::Settle();
        std::size_t i = 0;
        for (const TCase& c : CasesOf(f)) {
            SCOPED_TRACE(std::string("all disabled: ") + c.Name);
            EXPECT_FALSE(IsWindowEnabled(c.Edit));
            ExpectFaded(enabledPictures[i++].get(), ClientOf(c.Edit).get(), ColorToRGB(c.Control->Font()->Color()));
        }
        // The screen shows what was painted once the thread has waited for messages.
        gui::PumpFor(60);
        gui::SaveScreenshot(f.Form.get(), ScreenshotPath("disabled-edits-" + std::string(skin) + ".png"));
    }
}

TEST(DisabledEdit, TextSetWhileDisabledShowsFadedAndTheSkinsRemovalGivesThePlatformsPictureBack)
{
    auto manager = ShippedManager("Basalt");
    manager->SetActive(false);
    TEditForm f;
    f.Left->SetEnabled(false);
    f.Combo->SetEnabled(false);
    gui::Settle();
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    const HWND edits[] = {f.Left->Handle(), f.Combo->EditHandle()};
    TWinControl* const controls[] = {f.Left, f.Combo};
    std::vector<std::unique_ptr<TBitmap>> platform;
    for (HWND edit : edits) {
        platform.push_back(ClientOf(edit));
        EXPECT_LE(ChannelDistance(InkOf(platform.back().get()).Ink, grey), 6) << "without a skin, the platform's grey";
    }

    manager->SetActive(true);
    f.SkinWith(manager.get());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "edit" : "combo box's edit");
        const RECT before = InkOf(ClientOf(edits[i]).get()).Box;
        SetWindowTextW(edits[i], L"10.0.0.254 (set while disabled)");
        gui::Settle();
        auto disabled = ClientOf(edits[i]);
        EXPECT_GT(InkOf(disabled.get()).Box.right, before.right) << "the longer text shows";
        controls[i]->SetEnabled(true);
        gui::Settle();
        auto enabled = ClientOf(edits[i]);
        ExpectFaded(enabled.get(), disabled.get(), ColorToRGB(controls[i]->Font()->Color()));
        ExpectSamePlace(InkOf(enabled.get()), InkOf(disabled.get()));
        controls[i]->SetEnabled(false);
        SetWindowTextW(edits[i], i == 0 ? L"192.168.0.10" : L"Com8");
        gui::Settle();
    }

    manager->SetActive(false);
    gui::PumpFor(80);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0, PixelsDiffering(platform[static_cast<std::size_t>(i)].get(), ClientOf(edits[i]).get()))
            << "the skin gone, edit " << i << " shows as the platform paints it";
    }
}
