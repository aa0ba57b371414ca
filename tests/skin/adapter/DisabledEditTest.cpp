// A disabled edit on a skinned form, read from the screen: its text in 40 %
// of its font colour over 60 % of its background (the skin's rule for all
// disabled text), not in the platform's grey, written where the edit writes
// it while enabled (left, centred and right alignment, margins, a line
// scrolled to its end, password characters, the lines of a multi-line edit
// scrolled down), for an edit of its own, for the edit of a drop-down combo
// box and for the text of a drop-down list box; enabled again, or with new
// text set while disabled, or with the skin gone, each shows as the platform
// paints it.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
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

// The picture of a window's text as the screen shows it: an edit's client
// area, a drop-down list box's text field (its button left out).
std::unique_ptr<TBitmap> TextOf(HWND Wnd)
{
    auto client = ClientOf(Wnd);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    wchar_t name[16] = {};
    GetClassNameW(Wnd, name, 16);
    if (lstrcmpiW(name, L"ComboBox") != 0 || !GetComboBoxInfo(Wnd, &info))
        return client;
    RECT r = info.rcItem;
    InflateRect(&r, -1, -1);
    auto field = std::make_unique<TBitmap>(r.right - r.left, r.bottom - r.top, TPixelFormat::pf24bit);
    BitBlt(field->Canvas()->Handle(), 0, 0, field->Width(), field->Height(), client->Canvas()->Handle(), r.left, r.top,
           SRCCOPY);
    return field;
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
        List = new TComboBox(f);
        List->SetParent(f);
        List->SetStyle(csDropDownList);
        List->SetBounds(230, 140, 120, 24);
        for (const char* item : {"38400", "115200 bits a second"})
            List->Items()->Add(item);
        List->SetItemIndex(0);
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
    TComboBox* List;   // a drop-down list box: its own text, no edit
};

struct TCase {
    const char* Name;
    TWinControl* Control;
    HWND Wnd;   // the window that writes the text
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
            {"combo box's edit", F.Combo, F.Combo->EditHandle()},
            {"drop-down list box", F.List, F.List->Handle()}};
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
            ASSERT_NE(nullptr, c.Wnd);
            const COLORREF font = ColorToRGB(c.Control->Font()->Color());
            enabledPictures.push_back(TextOf(c.Wnd));
            TBitmap* enabledPicture = enabledPictures.back().get();
            const TInk enabled = InkOf(enabledPicture);
            c.Control->SetEnabled(false);
            gui::Settle();
            ASSERT_FALSE(IsWindowEnabled(c.Wnd));
            auto disabledPicture = TextOf(c.Wnd);
            const TInk disabled = InkOf(disabledPicture.get());
            EXPECT_EQ(RgbText(enabled.Background), RgbText(disabled.Background)) << "the background stays";
            ExpectFaded(enabledPicture, disabledPicture.get(), font);
            ExpectSamePlace(enabled, disabled);
            c.Control->SetEnabled(true);
            gui::Settle();
            EXPECT_EQ(0, PixelsDiffering(enabledPicture, TextOf(c.Wnd).get()))
                << "enabled again, the edit paints itself as before";
        }
        // All of them disabled at once, the focus going from one to the next.
        for (const TCase& c : CasesOf(f))
            c.Control->SetEnabled(false);
        gui::Settle();
        std::size_t i = 0;
        for (const TCase& c : CasesOf(f)) {
            SCOPED_TRACE(std::string("all disabled: ") + c.Name);
            EXPECT_FALSE(IsWindowEnabled(c.Wnd));
            ExpectFaded(enabledPictures[i++].get(), TextOf(c.Wnd).get(), ColorToRGB(c.Control->Font()->Color()));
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
    struct {
        const char* Name;
        TWinControl* Control;
        HWND Wnd;
        std::function<void(bool)> SetLonger;   // the longer text or back
    } const cases[] = {
        {"edit", f.Left, f.Left->Handle(),
         [&](bool On) { SetWindowTextW(f.Left->Handle(), On ? L"10.0.0.254 (set while disabled)" : L"192.168.0.10"); }},
        {"combo box's edit", f.Combo, f.Combo->EditHandle(),
         [&](bool On) { SetWindowTextW(f.Combo->EditHandle(), On ? L"Com8 (set while disabled)" : L"Com8"); }},
        {"drop-down list box", f.List, f.List->Handle(),
         [&](bool On) { SendMessageW(f.List->Handle(), CB_SETCURSEL, On ? 1 : 0, 0); }},
    };
    for (const auto& c : cases)
        c.Control->SetEnabled(false);
    gui::Settle();
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    std::vector<std::unique_ptr<TBitmap>> platform;
    for (const auto& c : cases) {
        platform.push_back(ClientOf(c.Wnd));
        EXPECT_LE(ChannelDistance(InkOf(TextOf(c.Wnd).get()).Ink, grey), 6)
            << c.Name << ": without a skin, the platform's grey";
    }

    manager->SetActive(true);
    f.SkinWith(manager.get());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const RECT before = InkOf(TextOf(c.Wnd).get()).Box;
        c.SetLonger(true);
        gui::Settle();
        auto disabled = TextOf(c.Wnd);
        EXPECT_GT(InkOf(disabled.get()).Box.right, before.right) << "the longer text shows";
        c.Control->SetEnabled(true);
        gui::Settle();
        auto enabled = TextOf(c.Wnd);
        ExpectFaded(enabled.get(), disabled.get(), ColorToRGB(c.Control->Font()->Color()));
        ExpectSamePlace(InkOf(enabled.get()), InkOf(disabled.get()));
        c.Control->SetEnabled(false);
        c.SetLonger(false);
        gui::Settle();
    }

    manager->SetActive(false);
    gui::PumpFor(80);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(0, PixelsDiffering(platform[i].get(), ClientOf(cases[i].Wnd).get()))
            << "the skin gone, the " << cases[i].Name << " shows as the platform paints it";
    }
}
