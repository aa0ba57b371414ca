// The Unicode edit, memo, edit with button and combo box with real
// character messages: characters above U+00FF reach the text while the key
// press sees 255.
#include <gtest/gtest.h>

#include "tests/grid/controls/ControlsTestSupport.h"
#include "framework/Codepage.h"
#include "grid/interaction/PsgUniControls.h"
#include "tests/support/Pixels.h"

#include <imm.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace controls_test;

namespace {

// Fixture with a Unicode edit and a two-item Unicode combo. Both OnKeyPress handlers append the
// key to Keys, cast through unsigned char so that 0xE9 and 255 are stored as 233 and 255 rather
// than as negative values.
class UniControls : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Edit = new TPsgUniEdit(Form);
        Edit->SetParent(Form);
        Edit->SetBounds(10, 10, 160, 24);
        Edit->OnKeyPress = [this](TObject*, char& Key) { Keys.push_back(static_cast<unsigned char>(Key)); };
        Combo = new TPSGUniComboBox(Form);
        Combo->SetParent(Form);
        Combo->SetBounds(10, 50, 160, 24);
        Combo->Items()->Add(L"\x65E5\x672C");
        Combo->Items()->Add(L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1");
        Combo->OnKeyPress = [this](TObject*, char& Key) { Keys.push_back(static_cast<unsigned char>(Key)); };
        Form->Show();
        gui::Settle();
    }

    HWND ComboEdit()
    {
        // cbSize must be set before GetComboBoxInfo. Because info starts zeroed, hwndItem stays
        // null if the call fails.
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(Combo->Handle(), &info);
        return info.hwndItem;
    }

    // Characters are posted straight to the window as WM_CHAR with a repeat count of 1, so no
    // keyboard layout is involved. Settle runs once, after all posts, to deliver them in order.
    void Type(HWND Wnd, std::initializer_list<wchar_t> Chars)
    {
        for (wchar_t c : Chars)
            PostMessageW(Wnd, WM_CHAR, c, 1);
        gui::Settle();
    }

    TPsgUniEdit* Edit = nullptr;
    TPSGUniComboBox* Combo = nullptr;
    std::vector<int> Keys;
};

} // namespace

TEST_F(UniControls, EditTakesWideCharactersWhileKeyPressSees255)
{
    Edit->SetFocus();
    // Trace: 'a' and 0xE9 fit in one byte and reach OnKeyPress as they are, while 0x4E2D and
    // 0x0416 are above 0xFF and reach it as 255; the text holds all four.
    Type(Edit->Handle(), {L'a', 0x4E2D, 0x00E9, 0x0416});
    EXPECT_EQ(Edit->Text(), WideString(L"a\x4E2D\x00E9\x0416"));
    EXPECT_EQ(Keys, (std::vector<int>{'a', 255, 0xE9, 255}));
}

TEST_F(UniControls, KeyPressCanReplaceOrDropAWideCharacter)
{
    // The handler turns the 255 of any wide character into 'x' and drops 'q' by zeroing it, so the
    // three posted characters leave "xb".
    Edit->OnKeyPress = [](TObject*, char& Key) {
        if (static_cast<unsigned char>(Key) == 255)
            Key = 'x';
        else if (Key == 'q')
            Key = 0;
    };
    Edit->SetFocus();
    Type(Edit->Handle(), {0x4E2D, L'q', L'b'});
    EXPECT_EQ(Edit->Text(), L"xb");
}

TEST_F(UniControls, WideTextBeforeTheWindowExistsIsShownLater)
{
    auto* late = new TPsgUniEdit(Form);
    // The text is held before any window exists and reads back at once. Parenting and settling
    // create the window, and GetWindowTextW then shows what the window itself holds.
    late->SetText(L"\x4E2D\x6587");
    EXPECT_FALSE(late->HandleAllocated());
    EXPECT_EQ(late->Text(), L"\x4E2D\x6587");
    late->SetParent(Form);
    late->SetBounds(10, 100, 100, 24);
    gui::Settle();
    ASSERT_TRUE(late->HandleAllocated());
    wchar_t buffer[16] = {};
    GetWindowTextW(late->Handle(), buffer, 16);
    EXPECT_EQ(WideString(buffer), L"\x4E2D\x6587");
    late->SetText(L"\x0391");
    // After the window is gone, Text still returns the last text set.
    late->SetParent(nullptr);   // destroys the window
    EXPECT_EQ(late->Text(), L"\x0391") << "the caption holder keeps the text";
}

TEST_F(UniControls, ComboEditFieldTakesWideCharacters)
{
    Combo->SetFocus();
    // The characters go to the combo's inner edit window, not to the combo itself.
    HWND edit = ComboEdit();
    ASSERT_NE(edit, nullptr);
    Type(edit, {0x4E2D, L'1'});
    EXPECT_EQ(Combo->Text(), L"\x4E2D" L"1");
    EXPECT_EQ(Keys, (std::vector<int>{255, '1'}));
    Keys.clear();
    // Backspace reaches OnKeyPress as 8 and removes the last character, leaving only 0x4E2D.
    Type(edit, {L'\b'});
    EXPECT_EQ(Keys, std::vector<int>{8}) << "Backspace fires OnKeyPress";
    EXPECT_EQ(Combo->Text(), L"\x4E2D");
}

TEST_F(UniControls, EnterWithTheListOpenOnlyClosesIt)
{
    Combo->SetFocus();
    Combo->SetText(L"abc");
    Combo->SetDroppedDown(true);
    gui::Settle();
    ASSERT_TRUE(Combo->DroppedDown());
    // Enter while the list is open closes it and leaves the typed text as it was.
    Type(ComboEdit(), {L'\r'});
    EXPECT_FALSE(Combo->DroppedDown());
    EXPECT_EQ(Combo->Text(), L"abc");
}

TEST_F(UniControls, ChosenItemShowsItsWideTextBeforeOnChange)
{
    std::vector<WideString> seen;
    int clicks = 0;
    Combo->OnClick = [&](TObject*) { ++clicks; };
    Combo->OnChange = [&](TObject*) { seen.push_back(Combo->Text()); };
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE that Windows would send to the
    // parent is sent to the form by hand, with the control's id and handle.
    SendMessageW(Combo->Handle(), CB_SETCURSEL, 1, 0);
    SendMessageW(Form->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Combo->Handle()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(Combo->Handle()));
    // OnChange fires once and already sees item 1's text; OnClick fires once for the same choice.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], L"\x0395\x03BB\x03BB\x03AC\x03B4\x03B1");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Combo->ItemIndex(), 1);
}

TEST_F(UniControls, ItemsLiveInTheWindowAndSurviveRecreation)
{
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 2);
    // The searched string differs from item 1 only in the case of its first letter.
    EXPECT_EQ(Combo->Items()->IndexOf(L"\x03B5\x03BB\x03BB\x03AC\x03B4\x03B1"), 1) << "found ignoring case";
    // Item 0 is selected before the insert. After Insert(0) it moves to index 1, and Delete(2)
    // removes the other original item.
    Combo->SetItemIndex(0);
    Combo->Items()->Insert(0, L"first");
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 3);
    Combo->Items()->Delete(2);
    // After re-creation the window again holds the two items, with the original first item
    // selected at index 1.
    Combo->RecreateWnd();
    gui::Settle();
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Combo->ItemIndex(), 1);
    EXPECT_EQ(Combo->Text(), L"\x65E5\x672C");
    Combo->Items()->Clear();
    EXPECT_EQ(SendMessageW(Combo->Handle(), CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Combo->Text(), L"\x65E5\x672C") << "clearing the list keeps the text";
    // The recreated combo has a new edit window, which is looked up again before typing.
    Type(ComboEdit(), {0x4E8C});
    EXPECT_NE(Combo->Text().find(L'\x4E8C'), WideString::npos) << "the edit field is still ours after recreation";
}

TEST_F(UniControls, MemoWrapsWithAVerticalScrollBarOnly)
{
    auto* memo = new TPsgUniMemo(Form);
    memo->SetParent(Form);
    memo->SetBounds(200, 10, 120, 80);
    memo->SetWordWrap(true);
    memo->SetScrollBars(ssVertical);
    memo->SetText(L"\x4E00\x4E8C\x4E09 one two three four five six seven eight nine ten");
    gui::Settle();
    // Word wrap with only a vertical scroll bar must leave WS_HSCROLL and ES_AUTOHSCROLL off, so
    // long lines wrap instead of scrolling sideways.
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(memo->Handle(), GWL_STYLE));
    EXPECT_NE(style & WS_VSCROLL, 0u);
    EXPECT_EQ(style & WS_HSCROLL, 0u);
    EXPECT_EQ(style & ES_AUTOHSCROLL, 0u);
    EXPECT_GT(SendMessageW(memo->Handle(), EM_GETLINECOUNT, 0, 0), 1) << "the long line wraps";
    EXPECT_EQ(memo->Text(), WideString(L"\x4E00\x4E8C\x4E09 one two three four five six seven eight nine ten"));
    // The memo asks for neither Tab nor all keys, so Tab and Enter stay with the dialog
    // navigation.
    EXPECT_EQ(SendMessageW(memo->Handle(), WM_GETDLGCODE, 0, 0) & (DLGC_WANTTAB | DLGC_WANTALLKEYS), 0);
}

TEST_F(UniControls, EditWithButtonGatesCharacters)
{
    auto* edit = new TPsgUniEditBtn(Form);
    edit->SetParent(Form);
    edit->SetBounds(200, 100, 150, 24);
    int clicks = 0;
    edit->OnClickBtn = [&](TObject*) { ++clicks; };
    gui::Settle();
    EXPECT_EQ(edit->Text(), L"") << "no initial text";
    edit->SetFocus();
    // 0x0416 is typed into the text, while '\r' adds nothing to it.
    Type(edit->Handle(), {0x0416, L'\r'});
    EXPECT_EQ(edit->Text(), L"\x0416");
    // With EditorEnabled off, 0x0417 is refused, yet F4 still fires the button's click handler.
    edit->EditorEnabled = false;
    Type(edit->Handle(), {0x0417});
    EXPECT_EQ(edit->Text(), L"\x0416");
    gui::PressKey(VK_F4);
    EXPECT_EQ(clicks, 1);
    // The text area ends 3 pixels to the left of the button.
    EXPECT_EQ(edit->FormattingRect().right, edit->ClientWidth() - edit->ButtonWidth() - 3);
}

// A finished composition of three characters becomes three characters; the
// composition is completed through the input context of the edit.
TEST_F(UniControls, FinishedCompositionBecomesCharacters)
{
    Edit->SetFocus();
    gui::Settle();
    // The composition is set, completed and measured through the edit's input context, which is
    // released before the edit is asked to read it.
    HIMC context = ImmGetContext(Edit->Handle());
    ASSERT_NE(context, nullptr) << "the edit has an input context";
    const WideString text = L"\x4E09\x4E2A\x5B57";
    ImmSetCompositionStringW(context, SCS_SETSTR, const_cast<wchar_t*>(text.c_str()),
                             static_cast<DWORD>(text.size() * sizeof(wchar_t)), nullptr, 0);
    ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
    const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
    ImmReleaseContext(Edit->Handle(), context);
    // The result holds three UTF-16 units, so its length is 3 * 2 = 6 bytes.
    ASSERT_EQ(bytes, static_cast<LONG>(text.size() * sizeof(wchar_t))) << "the context holds the result";
    Keys.clear();
    // The edit reads the finished result from its context when it handles this message. Each of
    // the three characters reaches OnKeyPress as 255 because all three are above 0xFF.
    SendMessageW(Edit->Handle(), WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    gui::Settle();
    EXPECT_NE(Edit->Text().find(text), WideString::npos) << "the three characters were typed";
    EXPECT_EQ(std::count(Keys.begin(), Keys.end(), 255), 3) << "three character messages";
    // A message that carries only GCS_COMPSTR must add no key press.
    SendMessageW(Edit->Handle(), WM_IME_COMPOSITION, 0, GCS_COMPSTR);
    EXPECT_EQ(std::count(Keys.begin(), Keys.end(), 255), 3) << "an unfinished composition types nothing itself";
}

namespace {

// The window's items in order.
std::vector<WideString> WindowItems(HWND Combo)
{
    std::vector<WideString> Items;
    // If CB_GETCOUNT returns CB_ERR (-1), the loop does not run and the list is empty.
    const auto Count = SendMessageW(Combo, CB_GETCOUNT, 0, 0);
    for (LRESULT I = 0; I < Count; ++I) {
        const auto Length = SendMessageW(Combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(I), 0);
        // One extra unit is allocated for the terminating null that CB_GETLBTEXT writes; the
        // resize then drops it.
        WideString Text(static_cast<std::size_t>(Length) + 1, L'\0');
        SendMessageW(Combo, CB_GETLBTEXT, static_cast<WPARAM>(I), reinterpret_cast<LPARAM>(Text.data()));
        Text.resize(static_cast<std::size_t>(Length));
        Items.push_back(Text);
    }
    return Items;
}

// The control's own list in order, for comparison with WindowItems.
std::vector<WideString> ListItems(const TWideStrings* List)
{
    std::vector<WideString> Items;
    for (int I = 0; I < List->Count(); ++I)
        Items.push_back(List->Strings(I));
    return Items;
}

// Each case gets a fresh form and combo from the fixture and does its own setup and checks.
struct ComboSettingCase {
    const char* Name;
    std::function<void(TForm*, TPSGUniComboBox*)> Run;   // sets up a combo box on the shown form and checks it
};

} // namespace

// The combo box's own settings on a real window: sorted items (added before
// and after the window exists, switched on later, kept over a re-created
// window), the item height, the text limit, and owner-drawn items measured
// and drawn by the application.
TEST_F(UniControls, ComboSortsLimitsAndDrawsItsItems)
{
    const ComboSettingCase Cases[] = {
        {"items added to a sorted combo take their places",
         [](TForm*, TPSGUniComboBox* C) {
             // Trace: the case-insensitive order puts "Apple" before "apple", then "banana",
             // "pear", and 0xAC00 last. "cherry" then goes after "banana" at index 3.
             C->SetSorted(true);
             C->Items()->Clear();
             for (const wchar_t* S : {L"pear", L"Apple", L"\xAC00", L"banana", L"apple"})
                 C->Items()->Add(S);
             const std::vector<WideString> Want = {L"Apple", L"apple", L"banana", L"pear", L"\xAC00"};
             EXPECT_EQ(ListItems(C->Items()), Want);
             EXPECT_EQ(WindowItems(C->Handle()), Want);
             EXPECT_EQ(C->Items()->Add(L"cherry"), 3) << "Add answers the place";
             C->RecreateWnd();
             gui::Settle();
             // After re-creation the window's items must match the control's list again, including
             // "cherry".
             EXPECT_EQ(WindowItems(C->Handle()), ListItems(C->Items())) << "after re-creation";
         }},
        {"switching Sorted on orders the items there are",
         [](TForm*, TPSGUniComboBox* C) {
             C->Items()->Clear();
             for (const wchar_t* S : {L"delta", L"alpha", L"charlie", L"bravo"})
                 C->Items()->Add(S);
             // Switching Sorted on reorders the four existing items but keeps the typed text.
             C->SetText(L"typed");
             C->SetSorted(true);
             const std::vector<WideString> Want = {L"alpha", L"bravo", L"charlie", L"delta"};
             EXPECT_EQ(ListItems(C->Items()), Want);
             EXPECT_EQ(WindowItems(C->Handle()), Want);
             EXPECT_EQ(C->Text(), L"typed") << "the text stays";
             C->SetSorted(false);
             // With Sorted off again, "zulu" and "able" go after the four items, at 4 and 5.
             C->Items()->Add(L"zulu");
             C->Items()->Add(L"able");
             EXPECT_EQ(C->Items()->Strings(5), L"able") << "unsorted, an added item goes last";
         }},
        {"a sorted combo made before its window fills it in order",
         [](TForm* F, TPSGUniComboBox*) {
             // This combo is made with the form as owner and is sorted before its window exists.
             // Its items must go into the new window already in order.
             auto* C = new TPSGUniComboBox(F);
             C->SetSorted(true);
             for (const wchar_t* S : {L"3", L"1", L"2"})
                 C->Items()->Add(S);
             C->SetParent(F);
             C->SetBounds(200, 50, 120, 24);
             gui::Settle();
             EXPECT_EQ(WindowItems(C->Handle()), (std::vector<WideString>{L"1", L"2", L"3"}));
         }},
        {"item height is the font's unless the items are owner-drawn",
         [](TForm*, TPSGUniComboBox* C) {
             const LRESULT FontHeight = SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 0, 0);
             // For a standard combo, the asked-for 30 is not used and ItemHeight reports the
             // font's height. Once the combo is owner-drawn fixed, 30 applies and is kept over
             // re-creation.
             C->SetItemHeight(30);
             EXPECT_EQ(C->ItemHeight(), FontHeight);
             C->SetStyle(csOwnerDrawFixed);
             gui::Settle();
             EXPECT_EQ(C->ItemHeight(), 30);
             EXPECT_EQ(SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 0, 0), 30);
             C->RecreateWnd();
             gui::Settle();
             EXPECT_EQ(SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 0, 0), 30) << "kept over re-creation";
         }},
        {"max length limits typing",
         [](TForm*, TPSGUniComboBox* C) {
             C->SetText(L"");
             // The limit counts characters, not bytes: 'a', 'b' and 0x4E2D fill the three places,
             // and 'd' and 'e' are refused.
             C->SetMaxLength(3);
             C->SetFocus();
             gui::Settle();
             COMBOBOXINFO Info{};
             Info.cbSize = sizeof Info;
             GetComboBoxInfo(C->Handle(), &Info);
             for (wchar_t Ch : {L'a', L'b', L'\x4E2D', L'd', L'e'})
                 PostMessageW(Info.hwndItem, WM_CHAR, Ch, 1);
             gui::Settle();
             EXPECT_EQ(C->Text(), L"ab\x4E2D");
             EXPECT_EQ(C->MaxLength(), 3);
         }},
        {"owner-drawn fixed items are drawn by the application at the item height",
         [](TForm*, TPSGUniComboBox* C) {
             std::vector<int> Drawn;
             int ItemTop = -1;
             int ItemBottom = -1;
             C->OnDrawItem = [&](TWinControl*, int Index, const TRect& R, TOwnerDrawState State) {
                 Drawn.push_back(Index);
                 // The rectangle is kept only for list items, that is not the edit part and not
                 // index -1, so its height can be compared with the item height.
                 if ((State & odComboBoxEdit) == 0 && Index >= 0) {
                     ItemTop = R.top;
                     ItemBottom = R.bottom;
                 }
                 // Every item, and the edit part, is painted lime, so the pixel check below can
                 // tell drawing by the event from the system's own drawing.
                 C->Canvas()->Brush()->SetColor(clLime);
                 C->Canvas()->FillRect(R);
             };
             C->SetItemHeight(24);
             C->SetStyle(csOwnerDrawFixed);
             gui::Settle();
             EXPECT_EQ(SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 0, 0), 24);
             C->SetItemIndex(1);
             C->SetDroppedDown(true);
             gui::Settle();
             C->SetDroppedDown(false);
             gui::Settle();
             std::string Seen;
             for (int I : Drawn)
                 Seen += std::to_string(I) + " ";
             EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), 0), Drawn.end()) << "item 0 drawn in the list; drawn: " << Seen;
             EXPECT_NE(std::find(Drawn.begin(), Drawn.end(), 1), Drawn.end());
             EXPECT_EQ(ItemBottom - ItemTop, 24);
             auto Shot = gui::CaptureControl(C);
             // The pixel at x = 6 halfway down lies in the edit part, which the event fills with
             // clLime, that is RGB(0, 255, 0).
             EXPECT_EQ(gui::PixelAt(Shot.get(), 6, C->Height() / 2), RGB(0, 255, 0)) << "the box drawn by the event";
         }},
        {"owner-drawn variable items take the heights the application measures",
         [](TForm*, TPSGUniComboBox* C) {
             std::vector<int> Measured;
             C->OnMeasureItem = [&](TWinControl*, int Index, int& Height) {
                 Measured.push_back(Index);
                 // Heights of 18 + 6 * Index give 18 for item 0 and 24 for item 1, which the
                 // window reports back for each index.
                 Height = 18 + 6 * Index;
             };
             C->SetStyle(csOwnerDrawVariable);
             gui::Settle();
             EXPECT_NE(std::find(Measured.begin(), Measured.end(), 1), Measured.end());
             EXPECT_EQ(SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 0, 0), 18);
             EXPECT_EQ(SendMessageW(C->Handle(), CB_GETITEMHEIGHT, 1, 0), 24);
             EXPECT_EQ(WindowItems(C->Handle()).size(), 2u) << "the items are still there";
         }},
    };
    for (const ComboSettingCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // TearDown and SetUp give each case a new form, edit and combo. The fixture's own TearDown
        // after the test disposes of the last set.
        TearDown();
        SetUp();
        Case.Run(Form, Combo);
    }
}

namespace {

struct CharsetCase {
    const char* Name;
    // The three functions let one loop create, read and write an edit, a memo and a combo through
    // a plain TWinControl pointer.
    std::function<TWinControl*(TForm*)> Make;   // the control, before its window exists
    std::function<WideString(TWinControl*)> Text;
    std::function<void(TWinControl*, const WideString&)> SetText;
};

template <class T>
CharsetCase CharsetCaseOf(const char* Name)
{
    // The casts back to T hold because every control passed in was made by Make, which creates a
    // T.
    return {Name, [](TForm* F) -> TWinControl* { return new T(F); },
            [](TWinControl* C) { return static_cast<T*>(C)->Text(); },
            [](TWinControl* C, const WideString& W) { static_cast<T*>(C)->SetText(W); }};
}

} // namespace

// The Unicode edit, memo and combo box make their font with character set
// 255. Wide text (Chinese, and Hangul, which code page 936 cannot hold) still
// goes in and comes out whole, and shows exactly as with the default
// character set, not as the code page's question marks.
TEST_F(UniControls, FontHasCharacterSet255AndWideTextStillShows)
{
    const WideString Wide = L"Ab\x65E5\x672C\xAC00\xD55C";
    // Converting to the narrow code page and back must change the text, so some of its characters
    // cannot be held there.
    ASSERT_NE(StrToWide(WideToStr(Wide)), Wide) << "the text must lie outside the code page";
    const CharsetCase Cases[] = {
        CharsetCaseOf<TPsgUniEdit>("edit"),
        CharsetCaseOf<TPsgUniMemo>("memo"),
        CharsetCaseOf<TPSGUniComboBox>("combo box"),
    };
    for (const CharsetCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TWinControl* C = Case.Make(Form);
        // The character set is checked right after construction, before the control has a parent
        // or a window.
        EXPECT_EQ(C->Font()->Charset(), 255);
        C->SetParent(Form);
        C->SetBounds(200, 10, 200, 60);
        // The focus stays away, so that no caret is in the pictures.
        auto* Other = new TEdit(Form);
        Other->SetParent(Form);
        Other->SetBounds(200, 120, 80, 24);
        Other->SetFocus();
        gui::Settle();
        LOGFONTW Shown{};
        // WM_GETFONT gives the window's font handle, and GetObjectW, which returns 0 on failure,
        // reads its LOGFONTW.
        ASSERT_NE(GetObjectW(reinterpret_cast<HFONT>(SendMessageW(C->Handle(), WM_GETFONT, 0, 0)), sizeof Shown, &Shown), 0);
        EXPECT_EQ(Shown.lfCharSet, 255) << "the window's font";

        Case.SetText(C, Wide);
        gui::Settle();
        EXPECT_EQ(Case.Text(C), Wide);
        wchar_t Buffer[32] = {};
        GetWindowTextW(C->Handle(), Buffer, 32);
        EXPECT_EQ(WideString(Buffer), Wide) << "the window holds the wide text";
        const auto Picture = gui::CaptureControl(C);

        // The round-tripped text replaces characters, so its picture must differ from the wide
        // one.
        Case.SetText(C, StrToWide(WideToStr(Wide)));
        gui::Settle();
        const auto Narrowed = gui::CaptureControl(C);
        EXPECT_FALSE(pixels::SameColours(*Picture, *Narrowed)) << "the Hangul shows, not question marks";

        // With the default character set, the same wide text must give a picture identical to the
        // one taken with set 255.
        C->Font()->SetCharset(DEFAULT_CHARSET);
        Case.SetText(C, Wide);
        gui::Settle();
        const auto Default = gui::CaptureControl(C);
        EXPECT_TRUE(pixels::SameColours(*Picture, *Default)) << "as shown with the default character set";
        // Both controls are deleted, so the next case's control at the same bounds is neither
        // overlapped nor robbed of the focus.
        delete Other;
        delete C;
    }
}
