// The skin manager: choosing a skin by name (packed file, folder, stored
// skin), the change events and broadcasts, failed loads, the skin list,
// hover tracking and the application window hook.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <memory>

#include "../../support/TempDir.h"
#include "../support/SkinPictureBuilder.h"
#include "framework/Application.h"
#include "framework/Form.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/behaviour/qSkinMessageGuard.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/model/qConst.h"
#include "skin/paint/qFrameCheck.h"

namespace {

// Records the skin sub-commands a window receives, with their lParam.
class TCommandRecorder {
public:
    explicit TCommandRecorder(HWND Wnd) : FWnd(Wnd) { SetWindowSubclass(Wnd, Proc, 1, reinterpret_cast<DWORD_PTR>(this)); }
    ~TCommandRecorder() { RemoveWindowSubclass(FWnd, Proc, 1); }
    std::vector<std::pair<int, LPARAM>> Commands;
    // When set, every sub-command is also logged here with its window.
    std::vector<std::pair<HWND, int>>* Log = nullptr;
    // SkinChanging as each sub-command arrived.
    std::vector<bool> Changing;

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L, UINT_PTR, DWORD_PTR Self)
    {
        if (Msg == SM_ZORVIKCMD) {
            auto* recorder = reinterpret_cast<TCommandRecorder*>(Self);
            recorder->Commands.emplace_back(SkinSubCommand(W), L);
            recorder->Changing.push_back(SkinChanging);
            if (recorder->Log != nullptr)
                recorder->Log->emplace_back(Wnd, SkinSubCommand(W));
        }
        return DefSubclassProc(Wnd, Msg, W, L);
    }
    HWND FWnd;
};

// A form of the application that hears the broadcasts.
struct TListeningForm {
    TListeningForm() : Form(new TForm(Application)), Recorder(Form->Handle()) {}
    std::unique_ptr<TForm> Form;
    TCommandRecorder Recorder;

    // The commands the form was given; a broadcast first asks a form whether
    // it is skinned (a question, not a command), which is left out here.
    std::vector<int> SubCommands() const
    {
        std::vector<int> subs;
        for (const auto& c : Recorder.Commands)
            if (c.first != scmIsSkinned)
                subs.push_back(c.first);
        return subs;
    }
};

// A manager owned by the test (the default one when no other exists).
std::unique_ptr<TqSkinManager> NewManager() { return std::make_unique<TqSkinManager>(nullptr); }

void AddStored(TqSkinManager& M, const String& Name, const String& Section)
{
    TqStoredSkin* skin = M.InternalSkins().Add();
    skin->Name = Name;
    skin->GeneralData.Add()->SectionName = Section;
}

void AddPacked(TqSkinManager& M, const String& Name, const std::string& Options)
{
    TqStoredSkin* skin = M.InternalSkins().Add();
    skin->Name = Name;
    const std::string bytes = skintest::PackEntries({{"Options.dat", Options}});
    skin->Data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
}

// A packed skin of these options that can draw a form's frame.
std::string FramePack(const std::string& Options)
{
    return skintest::PackEntries({{"Options.dat", Options + skintest::FrameSkinLines},
                                  {"MASTER.BMP", skintest::FrameMasterBmp()}});
}

// Sets the name as the form data does while it loads, answering every box
// and recording SkinChanging as each one came.
void SetNameWhileLoading(TqSkinManager& M, const String& Name, std::vector<bool>& Changing)
{
    Application->MessageBoxHook = [&](const String&, const String&, UINT) {
        Changing.push_back(SkinChanging);
        return IDOK;
    };
    M.BeginLoading();
    M.SetSkinName(Name);
    M.EndLoading();
    Application->MessageBoxHook = nullptr;
}

// The pictures of the frame rule's table: its master bitmap, the test
// pattern but for a corner at x 150 and up, y below 16, of only the
// transparent colour, and below y 24 and above y 31 mask rows for the
// pattern's rows above them: white at x 100 to 147 (nothing shows), light
// grey at x 50 to 97 (a quarter shows), middle grey at x 150 to 197 (half
// shows); and pictures of only that colour but for the first
// Shown pixels, row by row, of the first of three 16 x 8 state frames.
std::uint32_t MasterWithAClearCorner(int X, int Y)
{
    if (X >= 150 && Y < 16)
        return 0xFF00FF;
    if (Y >= 24 && Y < 32 && X >= 50)
        return X >= 150 ? 0x808080 : X >= 100 ? 0xFFFFFF : 0xC0C0C0;
    return skintest::TestPixel(X, Y);
}
template <int Shown>
std::uint32_t ShowingPixels(int X, int Y)
{
    return X < 16 && Y * 16 + X < Shown ? skintest::TestPixel(X, Y) : 0xFF00FF;
}

}   // namespace

TEST(SkinManager, DefaultManagerAndApplicationHook)
{
    ASSERT_EQ(nullptr, TqSkinManager::DefaultManager());
    auto first = NewManager();
    EXPECT_TRUE(first->IsDefault());
    EXPECT_EQ("5.36", first->Version());
    first->SetVersion("1.0");
    first->SetSkinInfo("9");
    EXPECT_EQ("5.36", first->Version());
    EXPECT_EQ("N/A", first->SkinInfo());
    EXPECT_EQ("c:\\Skins", first->SkinDirectory());

    // A hook added after the manager's never sees WM_THEMECHANGED.
    std::vector<UINT> seen;
    const int id = Application->HookMainWindow([&](TMessage& M) {
        if (M.Msg == WM_THEMECHANGED || M.Msg == WM_USER + 5)
            seen.push_back(M.Msg);
        return false;
    });
    SendMessageW(Application->Handle(), WM_THEMECHANGED, 0, 0);
    SendMessageW(Application->Handle(), WM_USER + 5, 0, 0);
    EXPECT_EQ(std::vector<UINT>{WM_USER + 5}, seen);

    auto second = NewManager();
    EXPECT_FALSE(second->IsDefault());
    AddStored(*second, "S", "SECTION");
    second->SetSkinName("S");
    EXPECT_TRUE(second->SkinData().Loaded);
    EXPECT_FALSE(second->Hooks().CreationHookInstalled());   // only the default manager installs it
    second->SetIsDefault(false);
    EXPECT_FALSE(second->IsDefault());

    first.reset();   // the process is left without a default manager
    EXPECT_EQ(nullptr, TqSkinManager::DefaultManager());
    EXPECT_FALSE(second->IsDefault());
    seen.clear();
    SendMessageW(Application->Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(std::vector<UINT>{WM_THEMECHANGED}, seen);   // nobody swallows it now
    Application->UnhookMainWindow(id);
}

TEST(SkinManager, TheApplicationHookGoesWithTheDefaultManager)
{
    auto first = NewManager();
    auto second = NewManager();
    second->SetIsDefault(true);
    ASSERT_TRUE(second->IsDefault());
    std::vector<UINT> seen;
    const int id = Application->HookMainWindow([&](TMessage& M) {
        if (M.Msg == WM_THEMECHANGED)
            seen.push_back(M.Msg);
        return false;
    });
    // The first manager is gone: nothing of it may stay in the chain.
    first.reset();
    SendMessageW(Application->Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_TRUE(seen.empty());   // the new default manager's hook swallows it
    second.reset();
    SendMessageW(Application->Handle(), WM_THEMECHANGED, 0, 0);
    EXPECT_EQ(std::vector<UINT>{WM_THEMECHANGED}, seen);
    Application->UnhookMainWindow(id);
}

TEST(SkinManager, StoredSkinsByName)
{
    auto m = NewManager();
    m->SetSkinDirectory("c:\\no such folder");
    AddStored(*m, "A", "SA");
    AddStored(*m, "B", "SB");
    int before = 0, after = 0;
    m->OnBeforeChange = [&](TObject* S) {
        EXPECT_EQ(m.get(), S);
        ++before;
    };
    m->OnAfterChange = [&](TObject*) {
        EXPECT_FALSE(SkinChanging);
        ++after;
    };

    // Inactive: the name is stored, nothing fires.
    m->SetActive(false);
    m->SetSkinName("B");
    EXPECT_EQ(0, before);
    EXPECT_EQ(-1, m->FindSectionIndex("SB"));
    m->SetActive(true);
    EXPECT_EQ(0, m->FindSectionIndex("SB"));
    EXPECT_EQ(1, before);

    m->SetSkinName("A");
    EXPECT_EQ("A", m->SkinName());
    EXPECT_EQ(0, m->FindSectionIndex("SA"));
    EXPECT_EQ("", m->SkinData().SkinPath);
    // While a skin is shown, a name no skin has (names compare exactly) is
    // an error naming it, and the shown skin stays: no other skin is put in
    // its place unasked.
    for (const char* asked : {"C", "a"}) {
        SCOPED_TRACE(asked);
        try {
            m->SetSkinName(asked);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_NE(String::npos, e.Message.find(String("Skin: c:\\no such folder\\") + asked)) << e.Message;
        }
        EXPECT_EQ("A", m->SkinName());
        EXPECT_EQ(0, m->FindSectionIndex("SA"));
        EXPECT_TRUE(m->SkinData().Loaded);
    }
    EXPECT_EQ(4, before);
    EXPECT_EQ(4, after);

    // With no skin shown yet the first stored skin takes an unknown name's place.
    auto fresh = NewManager();
    fresh->SetSkinDirectory("c:\\no such folder");
    AddStored(*fresh, "A", "SA");
    fresh->SetSkinName("C");
    EXPECT_EQ("A", fresh->SkinName());
    EXPECT_TRUE(fresh->SkinData().Loaded);
}

TEST(SkinManager, NoSkinAtAll)
{
    TListeningForm listener;
    auto m = NewManager();
    m->SetSkinDirectory("c:\\no such folder");
    int before = 0, after = 0;
    m->OnBeforeChange = [&](TObject*) { ++before; };
    m->OnAfterChange = [&](TObject*) { ++after; };
    m->SetSkinName("X");
    EXPECT_FALSE(m->Active());
    EXPECT_FALSE(m->SkinData().Loaded);
    EXPECT_EQ(1, before);
    EXPECT_EQ(1, after);
    ASSERT_EQ(std::vector<int>{scmSkinRemoved}, listener.SubCommands());
    EXPECT_EQ(reinterpret_cast<LPARAM>(m.get()), listener.Recorder.Commands.back().second);

    // Setting Active again tries again, with a stored skin this time.
    AddStored(*m, "S", "SECTION");
    listener.Recorder.Commands.clear();
    listener.Recorder.Changing.clear();
    m->SetActive(true);
    EXPECT_EQ("S", m->SkinName());
    EXPECT_EQ((std::vector<int>{scmSkinLoaded, scmStopFade, scmRefresh}), listener.SubCommands());
    // The skin change lasts until the new skin is applied and repainted.
    ASSERT_EQ(listener.Recorder.Commands.size(), listener.Recorder.Changing.size());
    for (std::size_t i = 0; i < listener.Recorder.Changing.size(); ++i)
        EXPECT_TRUE(listener.Recorder.Changing[i]) << "sub-command " << listener.Recorder.Commands[i].first;
    EXPECT_FALSE(SkinChanging);
}

TEST(SkinManager, ChoiceOrderOnDisk)
{
    testfs::TempDir dir("skinmanager");
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    AddStored(*m, "N", "STORED");
    std::filesystem::create_directories(dir / "N");
    testfs::WriteBytes(dir / "N" / "Options.dat", std::string("[GLOBALINFO]\nVERSION=5.2\n[FOLDER]\n") + skintest::FrameSkinLines);
    testfs::WriteBytes(dir / "N" / "MASTER.BMP", skintest::FrameMasterBmp());

    m->SetSkinName("N");
    EXPECT_EQ(1, m->FindSectionIndex("FOLDER"));
    EXPECT_FALSE(m->PackedSource());
    EXPECT_EQ(testfs::PathStr(dir / "N") + "\\", m->SkinData().SkinPath);

    // A packed file of the name comes first.
    testfs::WriteBytes(dir / "N.zvk", FramePack("[PACKED]\n"));
    m->SetSkinName("N");
    EXPECT_EQ(0, m->FindSectionIndex("PACKED"));
    EXPECT_TRUE(m->PackedSource());
    EXPECT_EQ(testfs::PathStr(dir.Path()) + "\\", m->SkinData().SkinPath);

    // Under a locale whose decimal separator is a comma, VERSION 5.2 still reads "5.2".
    std::filesystem::remove(dir / "N.zvk");
    std::setlocale(LC_ALL, "German");
    m->SetSkinName("N");
    EXPECT_EQ("5.2", m->SkinInfo());
    std::setlocale(LC_ALL, "C");

    // A stored skin holding a packed skin.
    AddPacked(*m, "P", "[GLOBALINFO]\nVERSION=4.5\n[FROMDATA]\n");
    m->SetSkinName("P");
    EXPECT_EQ(1, m->FindSectionIndex("FROMDATA"));
    EXPECT_EQ("4.5", m->SkinInfo());
}

TEST(SkinManager, FailedLoadKeepsTheSkin)
{
    testfs::TempDir dir("skinmanagerbad");
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    AddStored(*m, "A", "SA");
    AddStored(*m, "D", "SD");
    m->SetSkinName("A");
    ASSERT_TRUE(m->SkinData().Loaded);

    testfs::WriteBytes(dir / "D.zvk", skintest::PackEntries({{"Options.dat", "[X]\n", 40}}));   // unpacks short
    std::filesystem::create_directories(dir / "E");
    testfs::WriteBytes(dir / "E" / "Options.dat", "[GLOBALINFO]\nSHADOW1BLUR=x\n[E]\n");
    for (const char* name : {"D", "E"}) {
        SCOPED_TRACE(name);
        EXPECT_ANY_THROW(m->SetSkinName(name));
        EXPECT_EQ("A", m->SkinName());
        EXPECT_TRUE(m->SkinData().Loaded);
        EXPECT_EQ(0, m->FindSectionIndex("SA"));
        EXPECT_FALSE(SkinChanging);
        EXPECT_FALSE(SkinApplying);
    }

    // While the form data loads, the error is reported once and the stored
    // skin of that name is used.
    std::vector<bool> changing;   // SkinChanging as each box came
    SetNameWhileLoading(*m, "D", changing);
    EXPECT_EQ(1u, changing.size());
    EXPECT_EQ("D", m->SkinName());
    EXPECT_EQ(0, m->FindSectionIndex("SD"));
    EXPECT_TRUE(m->SkinData().Loaded);

    // The stored skin read in its place is read as a skin change too: its
    // warning (its data is no packed skin) comes while SkinChanging is
    // raised, and the first stored skin that loads takes its place.
    TqStoredSkin* plain = m->InternalSkins().Add();
    plain->Name = "W";
    const std::string notPacked = "no packed skin";
    plain->Data.WriteBuffer(notPacked.data(), static_cast<Integer>(notPacked.size()));
    testfs::WriteBytes(dir / "W.zvk", skintest::PackEntries({{"Options.dat", "[X]\n", 40}}));
    changing.clear();
    SetNameWhileLoading(*m, "W", changing);
    ASSERT_EQ(2u, changing.size());   // the error box, then the warning
    EXPECT_TRUE(changing[1]);
    EXPECT_EQ("A", m->SkinName());
    EXPECT_EQ(0, m->FindSectionIndex("SA"));
    EXPECT_FALSE(SkinChanging);
}

// A file that is no packed skin is named by its one warning and loads
// nothing: at run time the skin stays, at start the stored skin is used.
TEST(SkinManager, WrongMagicIsWarnedOnceAndLoadsNothing)
{
    testfs::TempDir dir("skinmanagermagic");
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    AddStored(*m, "A", "SA");
    AddStored(*m, "W", "SW");
    m->SetSkinName("A");
    testfs::WriteBytes(dir / "W.zvk", "this is no packed skin");
    const String warning =
        "Loaded data is not packed ZorvikSkin file\r\n\r\nSkin: " + testfs::PathStr(dir.Path()) + "\\W.zvk";
    std::vector<String> warnings;
    Application->MessageBoxHook = [&](const String& Text, const String&, UINT) {
        warnings.push_back(Text);
        return IDOK;
    };
    EXPECT_NO_THROW(m->SetSkinName("W"));
    EXPECT_EQ(std::vector<String>{warning}, warnings);
    EXPECT_EQ("A", m->SkinName());
    EXPECT_EQ(0, m->FindSectionIndex("SA"));
    EXPECT_TRUE(m->SkinData().Loaded);

    warnings.clear();
    m->BeginLoading();
    m->SetSkinName("W");
    m->EndLoading();
    Application->MessageBoxHook = nullptr;
    EXPECT_EQ(std::vector<String>{warning}, warnings);
    EXPECT_EQ("W", m->SkinName());
    EXPECT_EQ(0, m->FindSectionIndex("SW"));
    EXPECT_TRUE(m->Active());
    EXPECT_TRUE(m->SkinData().Loaded);
}

namespace {

// A close button picture in none of the colours of a frame picture of the
// test pattern, so that it can be seen over the frame's title.
std::uint32_t ButtonUnlikeTheFrame(int X, int Y) { return skintest::TestPixel(X, Y) ^ 0x808080; }

}   // namespace

// Skins from the skin folder that could not draw a form's frame, or the
// controls' glyphs from a master bitmap: each fails as a damaged one does,
// with one box naming it; at start the stored skin
// of the name takes its place, and with no stored skin the manager turns
// inactive (the forms keep the system's frame).
TEST(SkinManager, ASkinThatCannotDrawAFrameFailsToLoad)
{
    testfs::TempDir dir("skinmanagerframe");
    const std::string master = skintest::FrameMasterBmp();
    const std::string frame = skintest::FrameSkinLines;
    const std::string closeBmp = skintest::MakeBmp(48, 32, ButtonUnlikeTheFrame);
    const auto cut = [&](const std::string& Line) {
        std::string text = frame;
        text.erase(text.find(Line), Line.size());
        return text;
    };
    const struct {
        const char* Case;
        std::string Options;
        bool Master;
    } cases[] = {
        {"no FORM section", cut("[FORM]\r\nBORDERSMASK=#(0,16,48,64)(1,1)\r\n"), true},
        {"no frame picture", cut("BORDERSMASK=#(0,16,48,64)(1,1)\r\n"), true},
        {"no close button", cut("BICONCLOSE=#(0,0,48,16)(3,1)\r\n"), true},
        {"no master bitmap", frame, false},
        {"the frame outside the master bitmap",
         cut("BORDERSMASK=#(0,16,48,64)(1,1)\r\n") + "[FORM]\r\nBORDERSMASK=#(0,16,48,65)(1,1)\r\n", true},
        {"no sections at all", "", false},
        // The frame and both close buttons pictures of their own: only the
        // controls' glyphs would be missing.
        {"no master bitmap, the frame and close buttons pictures of their own",
         "[GLOBALINFO]\r\nMASTERBITMAP=\r\nBICONCLOSE=!CLOSE.BMP!3!1!2\r\nSICONCLOSE=!CLOSE.BMP!3!1!2\r\n"
         "[FORM]\r\nBORDERSMASK=!FRAME.BMP!1!1!0\r\n",
         false},
    };
    for (const auto& c : cases)
        for (const bool packed : {true, false}) {
            SCOPED_TRACE(std::string(c.Case) + (packed ? ", packed" : ", folder"));
            std::error_code ignored;
            std::filesystem::remove_all(dir / "B", ignored);
            std::filesystem::remove(dir / "B.zvk", ignored);
            String where = testfs::PathStr(dir.Path()) + "\\B";
            std::vector<skintest::TPackEntry> entries{{"Options.dat", "[OWN]\r\n" + c.Options},
                                                      {"CLOSE.BMP", closeBmp},
                                                      {"FRAME.BMP", skintest::MakeBmp(48, 96)}};
            if (c.Master)
                entries.push_back({"MASTER.BMP", master});
            if (packed) {
                testfs::WriteBytes(dir / "B.zvk", skintest::PackEntries(entries));
                where += ".zvk";
            } else {
                std::filesystem::create_directories(dir / "B");
                for (const auto& e : entries)
                    testfs::WriteBytes(dir / "B" / e.Name, e.Data);
            }
            for (const bool stored : {true, false}) {
                auto m = NewManager();
                m->SetSkinDirectory(testfs::PathStr(dir.Path()));
                AddStored(*m, "A", "SA");
                if (stored)
                    AddStored(*m, "B", "SB");
                m->SetSkinName("A");
                try {
                    m->SetSkinName("B");
                    ADD_FAILURE() << "loaded";
                } catch (const Exception& e) {
                    EXPECT_NE(String::npos, e.Message.find("Skin: " + where)) << e.Message;
                }
                EXPECT_EQ("A", m->SkinName());
                EXPECT_EQ(0, m->FindSectionIndex("SA"));

                std::vector<String> boxes;
                Application->MessageBoxHook = [&](const String& Text, const String&, UINT) {
                    boxes.push_back(Text);
                    return IDOK;
                };
                if (!stored)
                    m->InternalSkins().Clear();
                m->BeginLoading();
                m->SetSkinName("B");
                m->EndLoading();
                Application->MessageBoxHook = nullptr;
                ASSERT_EQ(1u, boxes.size());
                EXPECT_NE(String::npos, boxes[0].find("Skin: " + where)) << boxes[0];
                EXPECT_EQ(stored, m->Active());
                if (stored)
                    EXPECT_EQ(0, m->FindSectionIndex("SB"));
                else
                    EXPECT_FALSE(m->SkinData().Loaded);
            }
        }
    // The same skin with everything a frame needs loads.
    std::filesystem::remove_all(dir / "B");
    testfs::WriteBytes(dir / "B.zvk", FramePack("[OWN]\r\n"));
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    m->SetSkinName("B");
    EXPECT_EQ(0, m->FindSectionIndex("OWN"));
    // So does the one whose frame and close buttons are its own pictures
    // once it has a master bitmap.
    std::filesystem::remove(dir / "B.zvk");
    testfs::WriteBytes(dir / "B.zvk",
                       skintest::PackEntries({{"Options.dat", "[OWN]\r\n[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n"
                                                              "BICONCLOSE=!CLOSE.BMP!3!1!2\r\nSICONCLOSE=!CLOSE.BMP!3!1!2\r\n"
                                                              "[FORM]\r\nBORDERSMASK=!FRAME.BMP!1!1!0\r\n"},
                                              {"MASTER.BMP", master},
                                              {"CLOSE.BMP", closeBmp},
                                              {"FRAME.BMP", skintest::MakeBmp(48, 96)}}));
    auto own = NewManager();
    own->SetSkinDirectory(testfs::PathStr(dir.Path()));
    own->SetSkinName("B");
    EXPECT_EQ(0, own->FindSectionIndex("OWN"));
}

// The frame rule asks what the title buttons draw: a frame through FORM's
// or FORMTITLE's border mask, and a usable close button (one whose normal
// state draws at least a twentieth of its pixels) for the big set's
// frames (bsSingle and bsSizeable forms, resizable system dialogs) and for
// the small set's (other forms, fixed system dialogs), whatever form holds
// the manager. Each takes its own set (GLOBALINFO's big one, its small one
// when it has SICONCLOSE, FORM's when GLOBALINFO has no BICONCLOSE), or the
// other set when its own close button cannot be drawn or hit.
TEST(SkinManager, TheFrameRuleAsksForWhatTheTitleButtonsDraw)
{
    testfs::TempDir dir("skinmanagerrule");
    using TSet = TitleButtonSet;
    const std::string master = "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n";
    const std::string formFrame = "[FORM]\r\nBORDERSMASK=#(0,16,48,64)(1,1)\r\n";
    const std::string button = "=#(0,0,48,16)(3,1)\r\n";
    const std::string outside = "=#(0,0,48,65)(3,1)\r\n";   // past the master bitmap's bottom
    const std::string tiny = "=#(0,0,15,16)(3,1)\r\n";      // states 5 pixels wide
    const std::string clear = "=#(150,0,198,16)(3,1)\r\n";  // the master bitmap's transparent corner
    const struct {
        const char* Case;
        std::string Options;
        bool Loads;
        TSet Big, Small;   // the sets drawn, when it loads
    } cases[] = {
        {"the frame through FORMTITLE's mask only",
         master + "BICONCLOSE" + button + "[FORM]\r\nCOLOR=0\r\n[FORMTITLE]\r\nBORDERSMASK=#(0,16,48,64)(1,1)\r\n",
         true, TSet::GlobalBig, TSet::GlobalBig},
        {"no frame mask in FORM or FORMTITLE",
         master + "BICONCLOSE" + button + "[FORM]\r\nCOLOR=0\r\n[FORMTITLE]\r\nCOLOR=0\r\n", false,
         TSet::None, TSet::None},
        {"both close buttons usable: each set for its frames",
         master + "BICONCLOSE" + button + "SICONCLOSE" + button + formFrame, true, TSet::GlobalBig, TSet::GlobalSmall},
        {"BICONCLOSE outside the picture: SICONCLOSE for every frame",
         master + "BICONCLOSE" + outside + "SICONCLOSE" + button + formFrame, true, TSet::GlobalSmall,
         TSet::GlobalSmall},
        {"BICONCLOSE too small to be clicked: SICONCLOSE for every frame",
         master + "BICONCLOSE" + tiny + "SICONCLOSE" + button + formFrame, true, TSet::GlobalSmall, TSet::GlobalSmall},
        {"SICONCLOSE outside the picture: BICONCLOSE for every frame",
         master + "BICONCLOSE" + button + "SICONCLOSE" + outside + formFrame, true, TSet::GlobalBig, TSet::GlobalBig},
        {"SICONCLOSE too small to be clicked: BICONCLOSE for every frame",
         master + "BICONCLOSE" + button + "SICONCLOSE" + tiny + formFrame, true, TSet::GlobalBig, TSet::GlobalBig},
        {"no SICONCLOSE: BICONCLOSE for every frame", master + "BICONCLOSE" + button + formFrame, true,
         TSet::GlobalBig, TSet::GlobalBig},
        {"FORM's BICONCLOSE when GLOBALINFO has none", master + formFrame + "BICONCLOSE" + button, true, TSet::FormBig,
         TSet::FormBig},
        {"SICONCLOSE, and no BICONCLOSE in GLOBALINFO or FORM: SICONCLOSE for every frame",
         master + "SICONCLOSE" + button + formFrame, true, TSet::GlobalSmall, TSet::GlobalSmall},
        {"FORM's BICONCLOSE outside the picture: SICONCLOSE for every frame",
         master + "SICONCLOSE" + button + formFrame + "BICONCLOSE" + outside, true, TSet::GlobalSmall,
         TSet::GlobalSmall},
        {"BICONCLOSE outside the picture, SICONCLOSE too small",
         master + "BICONCLOSE" + outside + "SICONCLOSE" + tiny + formFrame, false, TSet::None, TSet::None},
        {"FORM's BICONCLOSE too small, no SICONCLOSE", master + formFrame + "BICONCLOSE" + tiny, false, TSet::None,
         TSet::None},
        {"a close button taller than a title bar", master + "BICONCLOSE=#(0,0,48,64)(3,0)\r\n" + formFrame, false,
         TSet::None, TSet::None},
        {"BICONCLOSE taller than a title bar: SICONCLOSE for every frame",
         master + "BICONCLOSE=#(0,0,48,64)(3,0)\r\nSICONCLOSE" + button + formFrame, true, TSet::GlobalSmall,
         TSet::GlobalSmall},
        {"a close button as tall as the tallest title bar", master + "BICONCLOSE=#(0,0,48,64)(3,1)\r\n" + formFrame,
         true, TSet::GlobalBig, TSet::GlobalBig},
        {"a close button wider than a title bar holds", master + "BICONCLOSE=#(0,0,195,16)(3,1)\r\n" + formFrame,
         false, TSet::None, TSet::None},
        {"a close button as wide as a title bar holds", master + "BICONCLOSE=#(0,0,192,16)(3,1)\r\n" + formFrame,
         true, TSet::GlobalBig, TSet::GlobalBig},
        {"a fixed entry's close button of count 0 (one state frame)",
         master + "BICONCLOSE=@0000,0000,0048,0016,0,1\r\n" + formFrame, true, TSet::GlobalBig, TSet::GlobalBig},
        // A close button the title bar draws as (almost) nothing.
        {"close buttons of their own picture of only the transparent colour",
         master + "BICONCLOSE=!CLEAR.BMP!3!1!2\r\nSICONCLOSE=!CLEAR.BMP!3!1!2\r\n" + formFrame, false, TSet::None,
         TSet::None},
        {"a close button where the master bitmap holds only the transparent colour",
         master + "BICONCLOSE" + clear + formFrame, false, TSet::None, TSet::None},
        {"BICONCLOSE of only the transparent colour: SICONCLOSE for every frame",
         master + "BICONCLOSE" + clear + "SICONCLOSE" + button + formFrame, true, TSet::GlobalSmall,
         TSet::GlobalSmall},
        {"SICONCLOSE of only the transparent colour: BICONCLOSE for every frame",
         master + "BICONCLOSE" + button + "SICONCLOSE" + clear + formFrame, true, TSet::GlobalBig, TSet::GlobalBig},
        {"a close button whose mask rows let everything below through",
         master + "BICONCLOSE=#(100,16,148,32)(3,1)\r\n" + formFrame, false, TSet::None, TSet::None},
        {"a close button whose mask rows let three quarters below through",
         master + "BICONCLOSE=#(50,16,98,32)(3,1)\r\n" + formFrame, false, TSet::None, TSet::None},
        {"a close button whose mask rows let half below through",
         master + "BICONCLOSE=#(150,16,198,32)(3,1)\r\n" + formFrame, true, TSet::GlobalBig, TSet::GlobalBig},
        {"a close button with 6 of its 128 pixels drawn", master + "BICONCLOSE=!SHOWS6.BMP!3!1!2\r\n" + formFrame,
         false, TSet::None, TSet::None},
        {"a close button with 7 of its 128 pixels drawn", master + "BICONCLOSE=!SHOWS7.BMP!3!1!2\r\n" + formFrame,
         true, TSet::GlobalBig, TSet::GlobalBig},
    };
    enum TOwner { NoForm, Dialog, Sizeable };
    for (const auto& c : cases)
        for (const TOwner owner : {NoForm, Dialog, Sizeable}) {
            SCOPED_TRACE(std::string(c.Case) +
                         (owner == NoForm ? ", no form" : owner == Dialog ? ", a bsDialog form" : ", a bsSizeable form"));
            testfs::WriteBytes(dir / "B.zvk",
                               skintest::PackEntries({{"Options.dat", "[OWN]\r\n" + c.Options},
                                                      {"MASTER.BMP", skintest::MakeBmp(200, 64, MasterWithAClearCorner)},
                                                      {"CLEAR.BMP", skintest::MakeBmp(150, 44, ShowingPixels<0>)},
                                                      {"SHOWS6.BMP", skintest::MakeBmp(48, 16, ShowingPixels<6>)},
                                                      {"SHOWS7.BMP", skintest::MakeBmp(48, 16, ShowingPixels<7>)}}));
            std::unique_ptr<TForm> form;
            std::unique_ptr<TqSkinManager> own;
            TqSkinManager* m = nullptr;
            if (owner == NoForm) {
                own = NewManager();
                m = own.get();
            } else {
                form = std::make_unique<TForm>(nullptr);
                form->SetBorderStyle(owner == Dialog ? bsDialog : bsSizeable);
                m = new TqSkinManager(form.get());
            }
            m->SetSkinDirectory(testfs::PathStr(dir.Path()));
            AddStored(*m, "A", "SA");
            m->SetSkinName("A");
            bool loaded = true;
            try {
                m->SetSkinName("B");
            } catch (const Exception& e) {
                loaded = false;
                EXPECT_NE(String::npos, e.Message.find("The skin cannot draw a window's frame")) << e.Message;
            }
            EXPECT_EQ(c.Loads, loaded);
            EXPECT_EQ(c.Loads ? 0 : -1, m->FindSectionIndex("OWN"));
            if (!loaded)
                continue;
            const TqSkinModel& skin = m->Skin();
            const int formSection = skin.FindSectionIndex("FORM");
            EXPECT_EQ(c.Big, TitleButtonsFrom(skin, false, formSection)) << "the big set's frames";
            EXPECT_EQ(c.Small, TitleButtonsFrom(skin, true, formSection)) << "the small set's frames";
            for (const bool small : {false, true})
                EXPECT_TRUE(IsUsableCloseButton(skin, CloseButtonMask(skin, formSection, small)))
                    << (small ? "the small set's frames" : "the big set's frames") << " have a close button";
        }
}

// At start, a skin that fails is replaced by the stored skin of its name,
// else by the first stored skin that loads: a stored skin that is damaged,
// or holds no packed skin, is passed over (each reported once), and only
// when none loads does the manager turn inactive.
TEST(SkinManager, AtStartTheFirstStoredSkinThatLoadsTakesTheFailedOnesPlace)
{
    testfs::TempDir dir("skinmanagerstart");
    const std::string damaged = skintest::PackEntries({{"Options.dat", "[X]\n", 40}});   // unpacks short
    const auto addData = [](TqSkinManager& M, const String& Name, const std::string& Bytes) {
        TqStoredSkin* skin = M.InternalSkins().Add();
        skin->Name = Name;
        skin->Data.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    };
    const struct {
        const char* Case;
        bool OnDisk;              // a damaged N.zvk in the skin folder
        const char* FirstData;    // the stored skins' data: "damaged", "plain" (no packed skin) or "good"
        const char* NamedData;
        const char* Loaded;       // the section loaded, "" for none (inactive)
        std::size_t Boxes;
    } cases[] = {
        {"the stored skin of the name is damaged", false, "good", "damaged", "SFIRST", 1},
        {"the file and the stored skin of the name are damaged", true, "good", "damaged", "SFIRST", 2},
        {"the stored skin of the name holds no packed skin", false, "good", "plain", "SFIRST", 1},
        {"the first stored skin is damaged too", false, "damaged", "damaged", "SLAST", 2},
        {"the file fails, the stored skin of the name loads", true, "damaged", "good", "SN", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::error_code ignored;
        std::filesystem::remove(dir / "N.zvk", ignored);
        if (c.OnDisk)
            testfs::WriteBytes(dir / "N.zvk", damaged);
        const auto data = [&](const std::string& Kind, const std::string& Section) {
            return Kind == "damaged" ? damaged
                   : Kind == "plain" ? std::string("no packed skin")
                                     : skintest::PackEntries({{"Options.dat", "[" + Section + "]\n"}});
        };
        auto m = NewManager();
        m->SetSkinDirectory(testfs::PathStr(dir.Path()));
        addData(*m, "First", data(c.FirstData, "SFIRST"));
        addData(*m, "N", data(c.NamedData, "SN"));
        addData(*m, "Last", data("good", "SLAST"));
        std::vector<bool> changing;
        SetNameWhileLoading(*m, "N", changing);
        EXPECT_EQ(c.Boxes, changing.size());
        EXPECT_TRUE(m->Active());
        EXPECT_TRUE(m->SkinData().Loaded);
        EXPECT_EQ(0, m->FindSectionIndex(c.Loaded));
    }
    // None loads: inactive, the name kept.
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    addData(*m, "First", damaged);
    addData(*m, "N", damaged);
    std::vector<bool> changing;
    SetNameWhileLoading(*m, "N", changing);
    EXPECT_EQ(3u, changing.size());   // the file and both stored skins
    EXPECT_FALSE(m->Active());
    EXPECT_EQ("N", m->SkinName());
}

// A change of skin that fails at run time, by an error or by a wrong
// magic's warning, still ends with OnAfterChange after its OnBeforeChange.
TEST(SkinManager, AFailedChangeAtRunTimeStillEndsWithItsAfterEvent)
{
    testfs::TempDir dir("skinmanagerevents");
    testfs::WriteBytes(dir / "Magic.zvk", "this is no packed skin");
    testfs::WriteBytes(dir / "Damaged.zvk", skintest::PackEntries({{"Options.dat", "[X]\n", 40}}));
    for (const char* name : {"Magic", "Damaged"}) {
        SCOPED_TRACE(name);
        auto m = NewManager();
        m->SetSkinDirectory(testfs::PathStr(dir.Path()));
        AddStored(*m, "A", "SA");
        m->SetSkinName("A");
        std::vector<std::string> events;
        m->OnBeforeChange = [&](TObject*) { events.push_back("before"); };
        m->OnAfterChange = [&](TObject*) { events.push_back(SkinChanging ? "after, changing" : "after"); };
        Application->MessageBoxHook = [](const String&, const String&, UINT) { return IDOK; };
        try {
            m->SetSkinName(name);
        } catch (const Exception&) {
            events.push_back("raised");
        }
        Application->MessageBoxHook = nullptr;
        const std::vector<std::string> expected =
            std::string(name) == "Magic" ? std::vector<std::string>{"before", "after"}
                                         : std::vector<std::string>{"before", "after", "raised"};
        EXPECT_EQ(expected, events);
        EXPECT_EQ("A", m->SkinName());
    }
}

namespace {

// The master bitmap's pixels of a loaded skin, row by row.
std::string MasterPixels(const TqSkinManager& M)
{
    TBitmap* bmp = M.Skin().MasterBitmap.get();
    std::string pixels;
    if (bmp == nullptr)
        return pixels;
    for (int y = 0; y < bmp->Height(); ++y)
        pixels.append(reinterpret_cast<const char*>(bmp->ScanLine(y)),
                      static_cast<std::size_t>(bmp->Width() * bmp->BytesPerPixel()));
    return pixels;
}

}   // namespace

// A colour setting reads the skin in use again from where it was read: a
// packed file, a folder, or the stored skin that took a failed file's place
// at start. When that source has turned bad since (a packed skin's file
// replaced, a folder skin's picture gone), the setter raises nothing, the
// loaded skin stays, and the failure is reported once for the skin, from
// the message loop, however often set (a file that became no packed skin
// by the warning a first load of it gives, with the same caption and
// text); a bad file beside a folder skin, or
// the damaged file a stored skin stands in for, is not read at all. A read
// that succeeds gives the pictures a fresh load with those settings gives.
TEST(SkinManager, AColourSettingReadsTheSkinInUseAgainAndReportsAFailureOnce)
{
    testfs::TempDir dir("skinmanagercolour");
    const std::string noPack = "this is no packed skin";
    const std::string damaged = skintest::PackEntries({{"Options.dat", "[X]\n", 40}});   // unpacks short
    const String packedFile = testfs::PathStr(dir.Path()) + "\\B.zvk";
    const String folder = testfs::PathStr(dir.Path()) + "\\B";
    enum TFrom { Packed, Folder, Stored };
    const struct {
        const char* Case;
        TFrom From;
        std::function<void()> Spoil;   // run after the load
        const char* Report;            // the one box's text, nullptr for none
        String Where;                  // and the skin it names
        const char* Caption = nullptr; // the box's caption when it is the engine's warning
    } cases[] = {
        {"a packed skin whose file became no packed skin", Packed,
         [&] { testfs::WriteBytes(dir / "B.zvk", noPack); }, "Loaded data is not packed ZorvikSkin file", packedFile,
         "Warning"},
        {"a packed skin whose file became damaged", Packed, [&] { testfs::WriteBytes(dir / "B.zvk", damaged); },
         "Skin: ", packedFile},
        {"a packed skin whose file went", Packed, [&] { std::filesystem::remove(dir / "B.zvk"); },
         "The skin cannot be found", packedFile},
        {"a folder skin whose master bitmap went", Folder, [&] { std::filesystem::remove(dir / "B" / "MASTER.BMP"); },
         "The skin cannot draw a window's frame", folder},
        {"a folder skin beside a file of its name that is no packed skin", Folder,
         [&] { testfs::WriteBytes(dir / "B.zvk", noPack); }, nullptr, ""},
        {"a folder skin beside a damaged file of its name", Folder,
         [&] { testfs::WriteBytes(dir / "B.zvk", damaged); }, nullptr, ""},
        {"the stored skin in place of a damaged file", Stored, [] {}, nullptr, ""},
        {"the stored skin in place of a file that is no packed skin", Stored,
         [&] { testfs::WriteBytes(dir / "B.zvk", noPack); }, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::error_code ignored;
        std::filesystem::remove_all(dir / "B", ignored);
        std::filesystem::remove(dir / "B.zvk", ignored);
        if (c.From == Folder) {
            std::filesystem::create_directories(dir / "B");
            testfs::WriteBytes(dir / "B" / "Options.dat", "[OWN]\r\n" + std::string(skintest::FrameSkinLines));
            testfs::WriteBytes(dir / "B" / "MASTER.BMP", skintest::FrameMasterBmp());
        } else if (c.From == Packed) {
            testfs::WriteBytes(dir / "B.zvk", FramePack("[OWN]\r\n"));
        } else {
            testfs::WriteBytes(dir / "B.zvk", damaged);
        }
        std::vector<String> boxes, captions;
        Application->MessageBoxHook = [&](const String& Text, const String& Caption, UINT) {
            boxes.push_back(Text);
            captions.push_back(Caption);
            return IDOK;
        };
        // A manager that reads this skin with both settings from the start:
        // the pictures a re-read must give.
        const auto freshManager = [&] {
            auto m = NewManager();
            m->SetSkinDirectory(testfs::PathStr(dir.Path()));
            TqStoredSkin* stored = m->InternalSkins().Add();
            stored->Name = "B";
            const std::string bytes = FramePack("[OWN]\r\n");
            stored->Data.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
            return m;
        };
        auto m = freshManager();
        m->BeginLoading();
        m->SetSkinName("B");
        m->EndLoading();
        ASSERT_EQ(0, m->FindSectionIndex("OWN"));
        ASSERT_EQ(c.From == Stored ? 1u : 0u, boxes.size()) << "the load: " << ::testing::PrintToString(boxes);
        boxes.clear();
        captions.clear();
        const std::string plain = MasterPixels(*m);
        c.Spoil();

        EXPECT_NO_THROW(m->SetHueOffset(40));
        const std::string hued = MasterPixels(*m);
        EXPECT_NO_THROW(m->SetSaturation(-30));
        EXPECT_NO_THROW(m->SetHueOffset(80));
        Application->ProcessMessages();   // a posted report is shown from the message loop
        Application->MessageBoxHook = nullptr;
        EXPECT_EQ(0, m->FindSectionIndex("OWN"));
        EXPECT_TRUE(m->SkinData().Loaded);
        if (c.Report != nullptr) {
            ASSERT_EQ(1u, boxes.size()) << ::testing::PrintToString(boxes);
            EXPECT_NE(String::npos, boxes[0].find("Skin: " + c.Where)) << boxes[0];
            EXPECT_NE(String::npos, boxes[0].find(c.Report)) << boxes[0];
            if (c.Caption != nullptr) {
                EXPECT_EQ(String(c.Report) + "\r\n\r\nSkin: " + c.Where, boxes[0]);
                EXPECT_EQ(c.Caption, captions[0]) << "not the warning a first load gives";
            } else {
                EXPECT_NE("Warning", captions[0]) << "an error reported as a warning";
            }
            EXPECT_TRUE(plain == MasterPixels(*m)) << "the skin kept as it was";
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
        EXPECT_FALSE(plain == hued) << "the hue did not change the pictures";
        auto expected = freshManager();
        expected->SetHueOffset(80);
        expected->SetSaturation(-30);
        std::filesystem::remove(dir / "B.zvk", ignored);
        std::filesystem::remove_all(dir / "B", ignored);
        expected->SetSkinName("B");
        ASSERT_EQ(0, expected->FindSectionIndex("OWN"));
        EXPECT_TRUE(MasterPixels(*expected) == MasterPixels(*m))
            << "the pictures differ from those a load with both settings gives";
    }
}

// A skin error of a window (the guard around the skin's handling) is
// reported once per load, also before the first skin was read: a manager
// that has loaded nothing yet reports its first error, once, and after a
// load the next error is reported again, naming the skin.
TEST(SkinManager, AnErrorBeforeTheFirstLoadIsReportedOnceToo)
{
    testfs::TempDir dir("skinmanagerfirsterror");
    auto m = NewManager();
    std::vector<String> boxes;
    Application->MessageBoxHook = [&](const String& Text, const String&, UINT) {
        boxes.push_back(Text);
        return IDOK;
    };
    const auto fail = [&] {
        EXPECT_FALSE(GuardSkinCallback(m.get(), [] { throw Exception("The window cannot be skinned"); }));
        Application->ProcessMessages();   // a posted report is shown from the message loop
    };
    fail();
    fail();
    EXPECT_EQ(1u, boxes.size()) << "before the first load: " << ::testing::PrintToString(boxes);
    if (!boxes.empty()) {
        EXPECT_NE(String::npos, boxes[0].find("The window cannot be skinned")) << boxes[0];
    }

    testfs::WriteBytes(dir / "B.zvk", FramePack("[OWN]\r\n"));
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    m->SetSkinName("B");
    EXPECT_EQ(0, m->FindSectionIndex("OWN"));
    boxes.clear();
    fail();
    fail();
    Application->MessageBoxHook = nullptr;
    ASSERT_EQ(1u, boxes.size()) << "after the load: " << ::testing::PrintToString(boxes);
    EXPECT_NE(String::npos, boxes[0].find("Skin: " + testfs::PathStr(dir.Path()) + "\\B.zvk")) << boxes[0];
}

TEST(SkinManager, ListAvailableSkins)
{
    testfs::TempDir dir("skinlist");
    auto m = NewManager();
    m->SetSkinDirectory(testfs::PathStr(dir.Path()));
    AddStored(*m, "Stored", "S");
    std::filesystem::create_directories(dir / "Folder");
    testfs::WriteBytes(dir / "Folder" / "Options.dat", "[A]\n");
    std::filesystem::create_directories(dir / "Empty");
    std::filesystem::create_directories(dir / ".Hidden");
    testfs::WriteBytes(dir / ".Hidden" / "Options.dat", "[A]\n");
    std::filesystem::create_directories(dir / "f.g");
    testfs::WriteBytes(dir / "f.g" / "Options.dat", "[A]\n");
    // A file's whole name is listed without only its last extension.
    for (const char* name : {"a.b", "R&D", "x..y", "name with spaces"})
        testfs::WriteBytes(dir / (std::string(name) + ".zvk"), "x");
    testfs::WriteBytes(dir / "Upper.ZVK", "x");
    testfs::WriteBytes(dir / "Other.txt", "x");

    const std::pair<Byte, const char*> cases[] = {
        {0, "f.g\r\nFolder\r\nStored\r\n"},
        {1, "a.b\r\nname with spaces\r\nR&D\r\nStored\r\nx..y\r\n"},
        {2, "a.b\r\nf.g\r\nFolder\r\nname with spaces\r\nR&D\r\nStored\r\nx..y\r\n"},
    };
    for (const auto& [mode, expected] : cases) {
        TStringList list;
        list.Add("old");
        String first = "old";
        m->Library().ListAvailableSkins(&list, mode, first);
        EXPECT_EQ(expected, list.Text()) << int(mode);
        EXPECT_EQ("Stored", first);
    }
}

TEST(SkinManager, RelativeSkinDirectory)
{
    // ".\" is the program folder for folders, the current folder for the packed file.
    testfs::TempDir current("skincwd");
    const String program = ProgramFolder();
    const String sub = "skinrel" + std::to_string(GetCurrentProcessId());
    std::filesystem::create_directories(std::filesystem::path(StrToWide(program + sub + "\\F")));
    testfs::WriteBytes(std::filesystem::path(StrToWide(program + sub + "\\F\\Options.dat")),
                       std::string("[PROGRAMFOLDER]\n") + skintest::FrameSkinLines);
    testfs::WriteBytes(std::filesystem::path(StrToWide(program + sub + "\\F\\MASTER.BMP")), skintest::FrameMasterBmp());
    std::filesystem::create_directories(current / sub);
    testfs::WriteBytes(current / sub / "F.zvk", FramePack("[CURRENTFOLDER]\n"));

    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    auto m = NewManager();
    m->SetSkinDirectory(".\\" + sub);
    String resolved;
    m->Library().ResolveSkinDirectory(resolved);
    EXPECT_EQ(program + sub, resolved);
    m->SetSkinName("F");
    EXPECT_EQ(0, m->FindSectionIndex("PROGRAMFOLDER"));
    SetCurrentDirectoryW(current.Path().wstring().c_str());
    m->SetSkinName("F");
    EXPECT_EQ(0, m->FindSectionIndex("CURRENTFOLDER"));
    SetCurrentDirectoryW(saved);
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(StrToWide(program + sub)), ignored);

    m->SetSkinDirectory("..\\up");
    m->Library().ResolveSkinDirectory(resolved);
    String parent = program.substr(0, program.size() - 1);
    parent.resize(parent.rfind('\\') + 1);
    EXPECT_EQ(parent + "up", resolved);
    m->SetSkinDirectory("d:\\x");
    m->Library().ResolveSkinDirectory(resolved);
    EXPECT_EQ("d:\\x", resolved);
}

TEST(SkinManager, HoverTracking)
{
    TListeningForm a, b;
    std::vector<std::pair<HWND, int>> order;   // both windows, in the order they heard
    a.Recorder.Log = b.Recorder.Log = &order;
    auto m = NewManager();
    m->Hover().SetActiveControl(a.Form->Handle());
    m->Hover().SetActiveControl(a.Form->Handle());   // the same window: nothing
    m->Hover().SetActiveControl(b.Form->Handle());
    const HWND wa = a.Form->Handle(), wb = b.Form->Handle();
    EXPECT_EQ((std::vector<std::pair<HWND, int>>{{wa, scmMouseEnter}, {wa, scmMouseLeave}, {wb, scmMouseEnter}}),
              order);
    EXPECT_EQ(reinterpret_cast<LPARAM>(m.get()), b.Recorder.Commands[0].second);
    EXPECT_EQ(reinterpret_cast<LPARAM>(m.get()), a.Recorder.Commands[1].second);
}

TEST(SkinManager, CommonSectionsReload)
{
    auto m = NewManager();
    m->SetSkinDirectory("c:\\no such folder");
    AddStored(*m, "A", "SA");
    m->SetSkinName("A");
    TStringList common;
    common.SetText("[EXTRA]\nCOLOR = 12\n; a comment stays as it is\n");
    m->SetCommonSections(&common);
    EXPECT_EQ("COLOR=12", m->CommonSections()->Strings(1));
    EXPECT_EQ("; a comment stays as it is", m->CommonSections()->Strings(2));
    const int extra = m->FindSectionIndex("EXTRA");
    ASSERT_EQ(1, extra);
    EXPECT_EQ(12, m->Skin().Sections[1].Color);
}

// A switch back to a packed stored skin read before takes the model that
// read gave, kept, instead of reading the skin again (its pictures are the
// very same objects), while a read that could give something else is made
// anew: the stored bytes replaced by others of the same length, a colour
// setting changed, or extra sections set (which may take files in). Either
// way the skin shown is what a fresh manager reads from the same bytes
// with the same settings.
TEST(SkinManager, ASwitchBackToAStoredSkinTakesItsKeptReadUnlessWhatItWasReadFromChanged)
{
    const auto pack = [](const char* Section) {
        return skintest::PackEntries({{"Options.dat", std::string("[") + Section + "]\r\nBORDERSMASK=OWN.BMP\r\n" +
                                                           skintest::FrameSkinLines},
                                      {"MASTER.BMP", skintest::FrameMasterBmp()},
                                      {"OWN.BMP", skintest::MakeBmp(12, 6)}});
    };
    const auto store = [](TqStoredSkin& Skin, const std::string& Bytes) {
        Skin.Data.Clear();
        Skin.Data.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    };
    // The picture of section Section's own mask, nullptr for none.
    const auto ownPicture = [](const TqSkinManager& M, const char* Section) {
        const int mask = M.FindMaskIndexExact(Section, "BORDERSMASK");
        return mask >= 0 ? M.Skin().Masks[static_cast<std::size_t>(mask)].Bmp : nullptr;
    };
    TStringList extra;
    extra.SetText("[EXTRA]\nCOLOR=12\n");
    const struct {
        const char* Case;
        std::function<void(TqSkinManager&, TqStoredSkin& A)> Between;   // while B is shown
        const char* Section;                                              // A's own section afterwards
        bool Kept;
    } cases[] = {
        {"nothing changed", [](TqSkinManager&, TqStoredSkin&) {}, "OWN", true},
        {"its bytes replaced", [&](TqSkinManager&, TqStoredSkin& A) { store(A, pack("OWX")); }, "OWX", false},
        {"a hue set", [](TqSkinManager& M, TqStoredSkin&) { M.SetHueOffset(40); }, "OWN", false},
        {"a saturation set", [](TqSkinManager& M, TqStoredSkin&) { M.SetSaturation(-30); }, "OWN", false},
        {"extra sections set", [&](TqSkinManager& M, TqStoredSkin&) { M.SetCommonSections(&extra); }, "OWN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        auto m = NewManager();
        m->SetSkinDirectory("c:\\no such folder");
        TqStoredSkin* a = m->InternalSkins().Add();
        a->Name = "A";
        store(*a, pack("OWN"));
        TqStoredSkin* b = m->InternalSkins().Add();
        b->Name = "B";
        store(*b, pack("BBB"));
        m->SetSkinName("A");
        const std::shared_ptr<TBitmap> first = ownPicture(*m, "OWN");
        ASSERT_NE(nullptr, first);
        m->SetSkinName("B");
        ASSERT_EQ(0, m->FindSectionIndex("BBB"));
        c.Between(*m, *a);
        m->SetSkinName("A");
        ASSERT_EQ(0, m->FindSectionIndex(c.Section));
        const std::shared_ptr<TBitmap> now = ownPicture(*m, c.Section);
        ASSERT_NE(nullptr, now);
        EXPECT_EQ(c.Kept, now == first) << (c.Kept ? "read again" : "the kept read taken");
        EXPECT_EQ(m->CommonSections()->Count() > 0, m->FindSectionIndex("EXTRA") >= 0);

        auto fresh = NewManager();
        fresh->SetSkinDirectory("c:\\no such folder");
        store(*fresh->InternalSkins().Add(), std::string(static_cast<const char*>(a->Data.Memory()),
                                                         static_cast<std::size_t>(a->Data.Size())));
        fresh->InternalSkins().Items(0)->Name = "A";
        fresh->SetHueOffset(m->HueOffset());
        fresh->SetSaturation(m->Saturation());
        fresh->SetCommonSections(m->CommonSections());
        fresh->SetSkinName("A");
        EXPECT_EQ(fresh->Skin().Sections.size(), m->Skin().Sections.size());
        EXPECT_TRUE(MasterPixels(*fresh) == MasterPixels(*m)) << "the master bitmap differs from a read's";
        EXPECT_EQ(fresh->SkinData().Version, m->SkinData().Version);
    }
}
