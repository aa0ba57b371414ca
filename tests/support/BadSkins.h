#pragma once
// Bad skins a user may put into the skin folder under a stored skin's name,
// made from that stored skin's own packed bytes: a file that is no skin, a
// folder without its master bitmap, a skin without its FORM section, every
// number of GLOBALINFO, FORM and the title-button masks at the extremes, a
// PARENTCLASS loop through all sections, close buttons in the colour of the
// title bar behind them. Each is refused (the stored skin takes its place,
// after one message naming it) or loads with values a window can use.
// Header only: the support library does not link the skin library.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/Stream.h"
#include "framework/StrUtils.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/paint/qSkinPaint.h"
#include "skin/model/zqSkinPack.h"
#include "tests/skin/support/SkinPackBuilder.h"
#include "tests/skin/support/SkinPictureBuilder.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/RealInput.h"
#include "tests/support/SkinnedWindows.h"

namespace badskins {

struct TBadSkin {
    std::string Case;
    // Files to write under the skin folder (relative name, bytes); a name
    // ending in "\" is a folder to make.
    std::vector<std::pair<std::string, std::string>> Files;
    // The file or folder under the skin folder that a message names.
    std::string Where;
    // Whether the skin itself loads (else the stored skin takes its place).
    bool Loads = false;
};

// The entries of a packed skin, options first.
inline std::vector<skintest::TPackEntry> Unpacked(const std::string& Packed)
{
    TMemoryStream source;
    source.WriteBuffer(Packed.data(), static_cast<Integer>(Packed.size()));
    TzqSkinConvertor reader;
    reader.SetSource(&source);
    reader.Unpack();
    std::vector<skintest::TPackEntry> entries;
    if (reader.Options)
        entries.push_back({"Options.dat", std::string(static_cast<const char*>(reader.Options->Memory()),
                                                      static_cast<std::size_t>(reader.Options->Size()))});
    for (const TzqImageItem& item : reader.Files)
        entries.push_back({item.Name, std::string(static_cast<const char*>(item.Data->Memory()),
                                                  static_cast<std::size_t>(item.Data->Size()))});
    return entries;
}

// The options text line by line, with the section each line is in.
struct TLine {
    std::string Section;   // upper case; empty before the first section
    std::string Text;
};

inline std::string Upper(std::string S)
{
    for (char& c : S)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return S;
}

inline std::vector<TLine> Lines(const std::string& Options)
{
    std::vector<TLine> lines;
    std::istringstream in(Options);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[')
            section = Upper(line.substr(1, line.find(']') - 1));
        lines.push_back({section, line});
    }
    return lines;
}

inline std::string Text(const std::vector<TLine>& Lines)
{
    std::string text;
    for (const TLine& l : Lines)
        text += l.Text + "\r\n";
    return text;
}

inline bool IsNumber(const std::string& S)
{
    std::size_t i = S.size() > 1 && S[0] == '-' ? 1 : 0;
    if (i == S.size())
        return false;
    for (; i < S.size(); ++i)
        if (S[i] < '0' || S[i] > '9')
            return false;
    return true;
}

// How Extremes writes GLOBALINFO's title-button masks.
enum class TButtonEntries {
    Counts,   // a rectangle entry: the mask's own rectangle, every count at Value
    Rects,    // a rectangle entry: every coordinate and count at Value
    Fixed,    // the fixed-column entry it is, its count and type columns at Value (one digit)
};

// Options with every number of GLOBALINFO and FORM set to Value, FORM given
// every number key it may hold, and each title-button mask of GLOBALINFO
// written as Buttons says.
inline std::string Extremes(const std::string& Options, const std::string& Value, TButtonEntries Buttons)
{
    const bool Rects = Buttons == TButtonEntries::Rects;
    std::vector<TLine> lines = Lines(Options);
    std::vector<TLine> out;
    for (const TLine& l : lines) {
        TLine line = l;
        const std::size_t eq = l.Text.find('=');
        if ((l.Section == "GLOBALINFO" || l.Section == "FORM") && eq != std::string::npos) {
            const std::string key = Upper(l.Text.substr(0, eq));
            const std::string value = l.Text.substr(eq + 1);
            const bool button = l.Section == "GLOBALINFO" &&
                                (key.rfind("BICON", 0) == 0 || key.rfind("SICON", 0) == 0 || key == "TITLEBUTTON");
            if (IsNumber(value)) {
                line.Text = key + "=" + Value;
            } else if (button && value.size() >= 24 && value[0] == '@' && Buttons == TButtonEntries::Fixed) {
                line.Text = key + "=" + value;
                line.Text[key.size() + 1 + 21] = Value.at(0);
                line.Text[key.size() + 1 + 23] = Value.at(0);
            } else if (button && value.size() >= 20 && value[0] == '@') {
                const auto col = [&](std::size_t At) { return std::to_string(std::stoi(value.substr(At, 4))); };
                line.Text = key + "=#(" +
                            (Rects ? Value + "," + Value + "," + Value + "," + Value
                                   : col(1) + "," + col(6) + "," + col(11) + "," + col(16)) +
                            ")(" + Value + "," + Value + "," + Value + ")";
            }
        }
        out.push_back(line);
        if (l.Text == "[FORM]")
            for (const char* key : {"SHADOWBLUR", "SHADOWOFFSET", "SHADOWTRANSPARENCY", "TRANSPARENCY",
                                    "GRADIENTPERCENT", "IMAGEPERCENT", "FADINGINTERVALIN", "FADINGINTERVALOUT",
                                    "FADINGITERATIONS", "HOTTRANSPARENCY", "HOTGRADIENTPERCENT", "HOTIMAGEPERCENT",
                                    "BEVEL", "HOTBEVEL"})
                out.push_back({"FORM", std::string(key) + "=" + Value});
    }
    return Text(out);
}

// The table for the stored skin Name of packed bytes Packed.
inline std::vector<TBadSkin> Table(const std::string& Name, const std::string& Packed)
{
    const std::vector<skintest::TPackEntry> entries = Unpacked(Packed);
    const std::string& options = entries.at(0).Data;
    const auto repacked = [&](const std::string& Options) {
        std::vector<skintest::TPackEntry> e = entries;
        e[0].Data = Options;
        return skintest::PackEntries(e);
    };
    const std::string zvk = Name + ".zvk";
    std::vector<TBadSkin> table;
    table.push_back({"a text file", {{zvk, "This is a text file, not a skin.\r\n"}}, zvk, false});

    TBadSkin folder{"a folder without its master bitmap", {{Name + "\\", ""}}, Name, false};
    for (const skintest::TPackEntry& e : entries)
        if (Upper(e.Name) != "MASTER.BMP")
            folder.Files.push_back({Name + "\\" + e.Name, e.Data});
    table.push_back(folder);

    std::vector<TLine> noForm;
    for (const TLine& l : Lines(options))
        if (l.Section != "FORM")
            noForm.push_back(l);
    table.push_back({"no FORM section", {{zvk, repacked(Text(noForm))}}, zvk, false});

    // Close buttons drawn in exactly the colour of the title bar picture
    // behind them (one picture serves both): nothing shows where they are.
    std::vector<TLine> hidden;
    for (const TLine& l : Lines(options)) {
        const std::string key = Upper(l.Text.substr(0, l.Text.find('=')));
        if ((l.Section == "GLOBALINFO" && (key == "BICONCLOSE" || key == "SICONCLOSE")) ||
            (l.Section == "FORM" && key == "TITLEBAR"))
            continue;
        hidden.push_back(l);
        if (l.Text == "[GLOBALINFO]")
            for (const char* key : {"BICONCLOSE", "SICONCLOSE"})
                hidden.push_back({"GLOBALINFO", std::string(key) + "=!TITLED.BMP!3!1!2"});
        if (l.Text == "[FORM]")
            hidden.push_back({"FORM", "TITLEBAR=!TITLED.BMP!2!1!0"});
    }
    std::vector<skintest::TPackEntry> titled = entries;
    titled[0].Data = Text(hidden);
    // Three 21 x 19 state frames over their mask rows, which draw them all.
    titled.push_back({"TITLED.BMP", skintest::MakeBmp(63, 38, [](int, int Y) -> std::uint32_t {
                          return Y < 19 ? 0x3060A0 : 0x000000;
                      })});
    table.push_back({"close buttons in the colour of the title bar behind them",
                     {{zvk, skintest::PackEntries(titled)}},
                     zvk,
                     false});

    std::vector<TLine> loop = Lines(options);
    std::vector<std::string> sections;
    for (const TLine& l : loop)
        if (!l.Text.empty() && l.Text[0] == '[')
            sections.push_back(l.Section);
    std::vector<TLine> looped;
    std::size_t next = 1;
    for (const TLine& l : loop) {
        looped.push_back(l);
        if (!l.Text.empty() && l.Text[0] == '[')
            looped.push_back({l.Section, "PARENTCLASS=" + sections[next++ % sections.size()]});
    }
    table.push_back({"a PARENTCLASS loop through all sections", {{zvk, repacked(Text(looped))}}, zvk, true});

    std::vector<TLine> spaced = Lines(options);
    for (TLine& l : spaced)
        if (l.Section == "GLOBALINFO" && Upper(l.Text).rfind("BISPACE=", 0) == 0)
            l.Text = "BISPACE=2147483647";
    table.push_back({"BISPACE 2147483647", {{zvk, repacked(Text(spaced))}}, zvk, true});

    for (const char* value : {"0", "-1", "2147483647", "-2147483648"}) {
        // The largest count leaves the close button one pixel wide: refused.
        table.push_back({std::string("every number at ") + value,
                         {{zvk, repacked(Extremes(options, value, TButtonEntries::Counts))}}, zvk,
                         std::string(value) != "2147483647"});
        // Title buttons without a picture: the close button cannot be drawn.
        table.push_back({std::string("every number and button rectangle at ") + value,
                         {{zvk, repacked(Extremes(options, value, TButtonEntries::Rects))}}, zvk, false});
    }
    // The title buttons' own fixed entries with no state frame: read as one.
    table.push_back({"every number at 0, the title buttons' fixed entries of count 0",
                     {{zvk, repacked(Extremes(options, "0", TButtonEntries::Fixed))}}, zvk, true});
    return table;
}

// Removes a folder and all it holds.
inline void RemoveFolder(const String& Folder)
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(StrToWide(Folder)), ignored);
}

// Makes Bad's files in the skin folder Folder (with a trailing backslash)
// through Write (path, bytes), its folders first.
inline void Put(const TBadSkin& Bad, const std::string& Folder,
                const std::function<void(const String& Path, const std::string& Bytes)>& Write)
{
    CreateDirectoryW(StrToWide(Folder).c_str(), nullptr);
    for (const auto& file : Bad.Files)
        if (file.first.back() == '\\')
            CreateDirectoryW(StrToWide(Folder + file.first).c_str(), nullptr);
        else
            Write(Folder + file.first, file.second);
}

// The ways a user closes the main window.
enum class TClose { CloseButton, AltF4 };

inline const char* NameOf(TClose Way)
{
    return Way == TClose::CloseButton ? "its close button" : "Alt+F4";
}

// The controls under Parent that take the focus, depth first.
inline std::vector<TWinControl*> Focusable(TWinControl* Parent)
{
    std::vector<TWinControl*> all;
    for (int i = 0; i < Parent->ControlCount(); ++i)
        if (auto* w = dynamic_cast<TWinControl*>(Parent->Controls(i))) {
            if (w->CanFocus())
                all.push_back(w);
            for (TWinControl* inner : Focusable(w))
                all.push_back(inner);
        }
    return all;
}

// Closes the foreground form Wnd the way a user does: a click on its close
// button, or Alt+F4 typed into the control that has the focus.
inline void CloseBy(TClose Way, HWND Wnd)
{
    if (Way == TClose::AltF4) {
        gui::KeyInput(VK_MENU, true);
        gui::KeyInput(VK_F4, true);
        gui::KeyInput(VK_F4, false);
        gui::KeyInput(VK_MENU, false);
        return;
    }
    POINT at{};
    ASSERT_TRUE(gui::CloseButtonPoint(Wnd, at)) << "a close button";
    // A close button the user sees there, not only one the hit test knows:
    // on a loaded machine the form repaints its frame some time after it is
    // brought to the top, so the screen is read again, pumping messages, for
    // a while before the button counts as not shown.
    gui::CloseButtonLook look;
    gui::PumpEachUntil([&] { return (look = gui::LookAtCloseButton(Wnd, at)).Visible(); }, 10000);
    ASSERT_TRUE(look.Visible()) << "no close button shows where the hit test finds one: " << look.Describe() << "; "
                                << gui::CloseButtonNotShown(Wnd, std::to_string(GetTickCount()));
    gui::MoveMouseTo(at);
    gui::Settle();
    gui::LeftButton(true);
    gui::LeftButton(false);
}

// The main form Main, made the foreground window, ends the program when
// closed by Way, without a message; Alt+F4 is typed into its child control
// Focus (by default the first that takes the focus).
inline void ExpectClosedBy(TClose Way, TCustomForm* Main, const std::function<std::vector<std::string>()>& TakeBoxes,
                           TWinControl* Focus = nullptr)
{
    const HWND wnd = Main->Handle();
    SetForegroundWindow(wnd);
    gui::Settle();
    if (Way == TClose::AltF4) {
        const std::vector<TWinControl*> focusable = Focusable(Main);
        ASSERT_FALSE(focusable.empty()) << "a child control that takes the focus";
        TWinControl* child = Focus != nullptr ? Focus : focusable.front();
        child->SetFocus();
        gui::Settle();
        ASSERT_TRUE(GetFocus() != wnd && IsChild(wnd, GetFocus())) << "the focus in " << child->ClassName();
    }
    CloseBy(Way, wnd);
    EXPECT_TRUE(gui::PumpUntil([] { return Application->Terminated(); }, 10000))
        << "the program ends by " << NameOf(Way);
    EXPECT_TRUE(TakeBoxes().empty()) << "a message at the close";
    Application->ResetTerminated();
}

// After a start with Bad in the skin folder (Boxes: the messages it
// showed): at most one message, naming the skin when it was refused; the
// skin of the table or the stored one loaded and drawing the main form's
// frame, or the system's frame with its caption buttons; no message while
// the window repaints; then closing the window by Way ends the program
// (Application terminated).
inline void ExpectUsableAndClosable(TCustomForm* Main, TqSkinManager* M, const TBadSkin& Bad,
                                    const std::vector<std::string>& Boxes, TClose Way,
                                    const std::function<std::vector<std::string>()>& TakeBoxes)
{
    ASSERT_LE(Boxes.size(), 1u) << "messages: " << ::testing::PrintToString(Boxes);
    if (!Bad.Loads) {
        ASSERT_EQ(1u, Boxes.size()) << "a refused skin is reported";
        EXPECT_NE(std::string::npos, Boxes[0].find("c:\\Skins\\" + Bad.Where)) << Boxes[0];
        EXPECT_EQ("", M->SkinData().SkinPath) << "the stored skin";
    } else {
        EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
        EXPECT_EQ("c:\\Skins\\", M->SkinData().SkinPath) << "the skin of the folder";
    }
    const HWND wnd = Main->Handle();
    TqSkinProvider* p = skintest::Raised(Main);
    if (M->Active()) {
        ASSERT_NE(nullptr, p);
        EXPECT_TRUE(p->SkinData()->IsSkinned()) << "the skin draws the frame";
    } else {
        EXPECT_NE(0, GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU) << "the system's caption buttons";
    }
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    gui::Settle();
    EXPECT_TRUE(TakeBoxes().empty()) << "a message while painting";
    ExpectClosedBy(Way, Main, TakeBoxes);
}

// Where a paint error is looked for: the main window repainted whole, or
// its title menu opened (a right click on the caption) and repainted while
// open, its items drawn by the skin's menu painter (plainly, when the
// item's section fails).
enum class TPaintedIn { MainWindow, TitleMenu };

// The items of the open popup Menu (text items without a sub-menu) that do
// not show plainly: the system's menu colour (the highlight colour when
// selected) behind at least half of the item and a caption in other pixels.
// Empty when all do.
inline std::vector<std::string> ItemsNotShownPlainly(HWND Menu)
{
    std::vector<std::string> wrong;
    auto* menu = reinterpret_cast<HMENU>(SendMessageW(Menu, MN_GETHMENU, 0, 0));
    auto picture = gui::CaptureFrame(Menu);
    RECT wr{};
    GetWindowRect(Menu, &wr);
    const int count = menu != nullptr ? GetMenuItemCount(menu) : 0;
    if (count <= 0)
        wrong.push_back("no items");
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STATE;
        RECT r{};
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) ||
            !GetMenuItemRect(Menu, menu, static_cast<UINT>(i), &r)) {
            wrong.push_back("item " + std::to_string(i) + " not read");
            continue;
        }
        if ((info.fType & MFT_SEPARATOR) != 0 || info.hSubMenu != nullptr)
            continue;
        const COLORREF back = GetSysColor((info.fState & MFS_HILITE) != 0 ? COLOR_HIGHLIGHT : COLOR_MENU);
        const TRect inner = Rect(r.left - wr.left + 2, r.top - wr.top + 1, r.right - wr.left - 2, r.bottom - wr.top - 1);
        const int area = std::max<int>(0, inner.right - inner.left) * std::max<int>(0, inner.bottom - inner.top);
        const int text = gui::CountPixelsNot(picture.get(), inner, back);
        if (area == 0 || text < 10 || 2 * text > area)
            wrong.push_back("item " + std::to_string(i) + ": " + std::to_string(text) + " of " +
                            std::to_string(area) + " pixels unlike the system's menu colour");
    }
    return wrong;
}

// A skin whose painting of section Section fails (BeforeSectionPaint
// raising): after a start (Restart, which answers the new main form), one
// message per loaded skin, naming it (First at start, Second after the
// program's manager switched to it), shown after the paint however often
// the windows of Where repaint; then closing the main form by Way ends the
// program.
inline void ExpectPaintErrorReportedOncePerSkin(const String& Section, TClose Way,
                                                const std::function<TCustomForm*()>& Restart, const std::string& First, const std::string& Second,
                                                const std::function<std::vector<std::string>()>& TakeBoxes,
                                                TPaintedIn Where = TPaintedIn::MainWindow)
{
    struct TCleanUp {
        ~TCleanUp() { BeforeSectionPaint = nullptr; }
    } cleanUp;
    BeforeSectionPaint = [Section](const String& Name) {
        if (UpperCase(Name) == Section)
            throw Exception("The section cannot be painted");
    };
    TCustomForm* main = Restart();
    const auto repaintMain = [&] {
        for (int i = 0; i < 20; ++i) {
            RedrawWindow(main->Handle(), nullptr, nullptr,
                         RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            gui::Settle();
        }
    };
    const auto repaintTitleMenu = [&] {
        TqSkinProvider* p = skintest::Raised(main);
        ASSERT_NE(nullptr, p) << "the main form is skinned";
        const auto menus = [] { return skintest::ThreadWindowsOfClass(L"#32768"); };
        EXPECT_TRUE(skintest::WhileOpen([&] { skintest::OpenSystemMenu(p, skintest::TMenuWay::CaptionRightClick); },
                                        [&] { return menus().size() == 1; },
                                        [&] {
                                            for (int i = 0; i < 20; ++i)
                                                RedrawWindow(menus().front(), nullptr, nullptr,
                                                             RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
                                            // Items the skin could not draw are drawn plainly, not left blank.
                                            const std::vector<std::string> wrong = ItemsNotShownPlainly(menus().front());
                                            EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
                                        },
                                        [] { EndMenu(); }))
            << "the title menu opened";
    };
    const auto repaint = [&] {
        if (Where == TPaintedIn::TitleMenu)
            repaintTitleMenu();
        else
            repaintMain();
        gui::Settle();
        return TakeBoxes();
    };
    const auto expectOneNaming = [](const std::vector<std::string>& Boxes, const std::string& Skin) {
        ASSERT_EQ(1u, Boxes.size()) << ::testing::PrintToString(Boxes);
        EXPECT_NE(std::string::npos, Boxes[0].find("The section cannot be painted")) << Boxes[0];
        EXPECT_NE(std::string::npos, Boxes[0].find("Skin: " + Skin)) << Boxes[0];
    };
    expectOneNaming(repaint(), First);
    EXPECT_TRUE(repaint().empty()) << "the same skin again";
    TqSkinManager::DefaultManager()->SetSkinName(Second);
    expectOneNaming(repaint(), Second);
    ExpectClosedBy(Way, main, TakeBoxes);
}

// The packed bytes of the stored skin Name of the manager M.
inline std::string StoredPacked(TqSkinManager* M, const std::string& Name)
{
    TMemoryStream& data = M->InternalSkins().Items(M->InternalSkins().IndexOfName(Name))->Data;
    return std::string(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
}

// Writes Bytes to the file Path.
inline void SaveBytes(const String& Path, const std::string& Bytes)
{
    TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    stream.SaveToFile(Path);
}

// Removes c:\Skins when it goes out of scope.
struct TSkinFolderCleanUp {
    ~TSkinFolderCleanUp() { RemoveFolder("c:\\Skins"); }
};

// The program itself (Exe, copied into Folder with its settings), started
// as a user starts it with a bad skin in c:\Skins under the name of the
// skin it starts with (the skin M, the manager of the program's windows in
// the test, has loaded from its stored skins): a file that is no skin
// (refused with one message naming it, answered with OK) and BISPACE
// 2147483647 (loads without a message). Closed by a click on its close
// button and by Alt+F4, it ends within 20 s with exit code 0 and no other
// message.
inline void ExpectTheProgramClosesAfterBadSkins(const String& Folder, const String& Exe, const wchar_t* Caption,
                                                TqSkinManager* M)
{
    const std::string name = M->SkinName();
    const std::string packed = StoredPacked(M, name);
    TSkinFolderCleanUp cleanUp;
    for (const TBadSkin& bad : Table(name, packed)) {
        if (bad.Case != "a text file" && bad.Case != "BISPACE 2147483647")
            continue;
        for (const programrun::CloseBy way : {programrun::CloseBy::ClickOnCloseButton, programrun::CloseBy::AltF4}) {
            SCOPED_TRACE(bad.Case + ", closed by " + programrun::NameOf(way));
            RemoveFolder("c:\\Skins");
            Put(bad, "c:\\Skins\\", SaveBytes);
            programrun::ProgramEnd end = programrun::StartAndClose(Folder, Exe, Caption, way, 60000, 20000);
            end.Round = bad.Case + ", closed by " + programrun::NameOf(way);
            std::printf("%s\n", end.Describe().c_str());
            EXPECT_TRUE(end.Clean()) << end.Describe();
            ASSERT_EQ(bad.Loads ? 0u : 1u, end.Boxes.size()) << end.Describe();
            if (!bad.Loads) {
                EXPECT_NE(std::string::npos, end.Boxes[0].find("Skin: c:\\Skins\\" + bad.Where)) << end.Boxes[0];
            }
        }
    }
}

// Hides the test program's own visible top-level windows, so that they
// take no part in what the screen shows.
inline void HideOwnWindows()
{
    for (HWND wnd : programrun::OwnVisibleWindows())
        ShowWindow(wnd, SW_HIDE);
    gui::Settle();
}

// Pixels that differ between the same rows of two screen pictures (rows
// From to To of each, over the narrower width); a size that differs counts
// as every pixel.
inline int DifferingPixels(TBitmap* A, TBitmap* B, int From, int To)
{
    if (A->Width() != B->Width() || A->Height() != B->Height())
        return A->Width() * (To - From);
    int n = 0;
    for (int y = std::max(0, From); y < std::min(To, A->Height()); ++y)
        for (int x = 0; x < A->Width(); ++x)
            n += gui::PixelAt(A, x, y) != gui::PixelAt(B, x, y) ? 1 : 0;
    return n;
}

// The program itself (Exe, copied into Folder with its settings) on a
// display with a window manager, its Wine prefix handing its windows to
// the manager as ./run's does: started with the stored skin M has loaded
// and with a file that is no skin under that skin's name in c:\Skins (one
// message naming it, answered with OK, then the stored skin). Its main
// window shows one title bar, the skin's: the screen's rows above the
// window are as they were before the program started (no manager's title
// bar over it), and the window's rows above its client area are, pixel for
// pixel, those of the same start without the window manager (Wine keeping
// the window from it). A right click on the title opens the skin's title
// menu, not the manager's, whose first entry opens the list of skins; a
// click on the close button and Alt+F4 end the program within 20 s with
// exit code 0.
inline void ExpectOneTitleBarUnderAWindowManager(const String& Folder, const String& Exe, const wchar_t* Caption,
                                                 TqSkinManager* M)
{
    const std::string name = M->SkinName();
    const std::string packed = StoredPacked(M, name);
    TSkinFolderCleanUp cleanUp;
    // Only the program's window is to change the screen.
    HideOwnWindows();
    const TBadSkin stored{"the stored skin", {}, "", true};
    const std::vector<TBadSkin> table = Table(name, packed);
    const TBadSkin& text = table.front();
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const String shots = Application->ExePath() + WideToStr(Caption) + "-under-a-window-manager-";
    int round = 0;
    for (const TBadSkin* bad : {&stored, &text}) {
        SCOPED_TRACE(bad->Case);
        RemoveFolder("c:\\Skins");
        Put(*bad, "c:\\Skins\\", SaveBytes);
        const auto expectEnd = [&](programrun::ProgramEnd& End, const std::string& Round) {
            End.Round = Round;
            std::printf("%s\n", End.Describe().c_str());
            EXPECT_TRUE(End.Clean()) << End.Describe();
            ASSERT_EQ(bad->Loads ? 0u : 1u, End.Boxes.size()) << End.Describe();
            if (!bad->Loads) {
                EXPECT_NE(std::string::npos, End.Boxes[0].find("Skin: c:\\Skins\\" + bad->Where)) << End.Boxes[0];
            }
        };
        programrun::TitleLook unmanaged;
        {
            programrun::UnmanagedStarts keep;
            programrun::ProgramEnd end = programrun::StartAndClose(
                Folder, Exe, Caption, programrun::CloseBy::CloseMessage, 60000, 20000, nullptr,
                [&](HWND Main, DWORD) { unmanaged = programrun::LookOfTitle(Main); });
            expectEnd(end, bad->Case + ", without the window manager");
        }
        ASSERT_TRUE(unmanaged.Screen) << "a picture of the window without the window manager";
        gui::SavePng(unmanaged.Screen.get(), shots + std::to_string(++round) + "-unmanaged.png");
        for (const programrun::CloseBy way : {programrun::CloseBy::AltF4, programrun::CloseBy::ClickOnCloseButton}) {
            const std::string round_name = bad->Case + ", closed by " + programrun::NameOf(way);
            SCOPED_TRACE(round_name);
            std::shared_ptr<TBitmap> before(gui::CaptureScreen(screen));
            programrun::ProgramEnd end = programrun::StartAndClose(
                Folder, Exe, Caption, way, 60000, 20000, nullptr, [&](HWND Main, DWORD Pid) {
                    const programrun::TitleLook look = programrun::LookOfTitle(Main);
                    const String shot = shots + std::to_string(++round);
                    gui::SavePng(look.Screen.get(), shot + ".png");
                    const RECT& w = look.Window;
                    EXPECT_EQ(RectWidth(unmanaged.Window), RectWidth(w)) << "the window's width";
                    EXPECT_EQ(unmanaged.ClientTop, look.ClientTop) << "the rows above the client area";
                    // The same rows of the screen before the start.
                    TBitmap above(RectWidth(w), programrun::TitleLook::Above);
                    BitBlt(above.Canvas()->Handle(), 0, 0, above.Width(), above.Height(), before->Canvas()->Handle(),
                           w.left, w.top - programrun::TitleLook::Above, SRCCOPY);
                    TBitmap now(RectWidth(w), programrun::TitleLook::Above);
                    BitBlt(now.Canvas()->Handle(), 0, 0, now.Width(), now.Height(), look.Screen->Canvas()->Handle(), 0,
                           0, SRCCOPY);
                    GdiFlush();
                    EXPECT_EQ(0, DifferingPixels(&above, &now, 0, programrun::TitleLook::Above))
                        << "pixels above the window changed (a window manager's title bar?): " << gui::Utf8(shot);
                    EXPECT_EQ(0, DifferingPixels(unmanaged.Screen.get(), look.Screen.get(), programrun::TitleLook::Above,
                                                 programrun::TitleLook::Above + look.ClientTop))
                        << "the title bar is not the one shown without the window manager: " << gui::Utf8(shot);
                    if (way == programrun::CloseBy::AltF4) {
                        std::string error;
                        EXPECT_TRUE(programrun::TitleMenuOpensItsFirstSubmenu(Main, Pid, error,
                                                                              shot + "-menu.png"))
                            << error;
                    }
                });
            expectEnd(end, round_name);
        }
    }
}

}   // namespace badskins
