#include "tests/configtool/BrimselFixture.h"

#include <windows.h>

#include <map>
#include <sstream>

#include "configtool/UStmLoad.h"
#include "framework/Application.h"
#include "framework/Codepage.h"

namespace brimsel_test {

namespace {

// Polls added to each serial command's own (a poll is a sleep of 1 ms and
// more): answered commands end at their answer, so theirs can be large;
// commands left unanswered wait all of theirs out, 30 of them in a probe.
// The smaller room still leaves the device far more than the time it needs
// to take a frame before the program reopens the line with other settings.
constexpr int AnsweredRoomPolls = 4000;
constexpr int UnansweredRoomPolls = 600;

}   // namespace

std::string WithCheck(const std::string& HexWithoutCheck)
{
    const std::string bytes = Hex(HexWithoutCheck);
    unsigned sum = 0;
    for (unsigned char c : bytes)
        sum += c;
    return ToHex(bytes + static_cast<char>(0xFF - (sum & 0xFF)));
}

std::string Compact(const std::string& HexText)
{
    std::string compact;
    for (char c : HexText)
        if (c != ' ')
            compact.push_back(c);
    return compact;
}

std::vector<std::string> Utf8s(std::initializer_list<const char*> Texts)
{
    std::vector<std::string> texts;
    for (const char* text : Texts)
        texts.push_back(gui::Utf8(text));
    return texts;
}

String PortsText(TFmKX40* Main)
{
    static const char* const names[7] = {"A", "B", "C", "D", "E", "F", "H"};
    auto state = [](const TCustomCheckBox* Box) {
        return String(Box->State() == cbChecked ? "(x)" : Box->State() == cbGrayed ? "(?)" : "(-)");
    };
    String text;
    for (int port = 0; port < 7; ++port) {
        const TFmKX40::TPortControls c = Main->PortControls(port);
        text += String(names[port]) + " " + c.Baud->Text() + " " + c.Parity->Caption() + state(c.Parity) + " " +
                c.TimeOut->Text() + "\n";
    }
    text += "switches";
    for (TCheckBox* box : {Main->CheckBox5, Main->CheckBox6, Main->CheckBox7}) {
        text += ' ';
        text += box->Caption() + state(box);
    }
    return text;
}

void TypeInto(TComboBox* Box, const String& Text)
{
    SetForegroundWindow(GetAncestor(Box->Handle(), GA_ROOT));
    Box->SetFocus();
    gui::Settle();
    SendMessageW(Box->Handle(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
    gui::TypeText(Text);
    gui::Settle();
}

void BrimselTest::SetUp()
{
    ASSERT_TRUE(Device.Started()) << Device.StartError();
    TProgramTest::SetUp();
    // The device's answers reach the program through Wine on a machine that
    // may be loaded many times over: the serial commands get room to wait
    // for them (the program's own waits are the commands' polls alone).
    brimsel::TStmLoad::SetExtraPolls(AnsweredRoomPolls);
    const std::string text = SettingsText();
    StartWindows(&text);
}

void BrimselTest::TearDown()
{
    DestroyWindows();
    TProgramTest::TearDown();
}

std::string BrimselTest::SettingsText(const char* MainLink, const char* TestLink, const std::string& Extra) const
{
    const std::string port = std::to_string(Device.TcpPort());
    auto link = [&](const char* Section, const char* Choice) {
        return std::string("[") + Section + "]\r\nSelPort=" + Choice + "\r\nSerBand=38400\r\nUsart=" + DevicePortText +
               "\r\nNetIP=127.0.0.1\r\nNetPort=" + port + "\r\n";
    };
    return link("Dowload", MainLink) + link("SimForm", TestLink) + Extra;
}

void BrimselTest::StartWindows(const std::string* Text, const std::function<void()>& BeforeShow)
{
    WriteSettings(Text);
    // As the program starts: the main window (the main form), then the
    // hidden test window, which reads the settings into both.
    Application->CreateForm(Main);
    Application->CreateForm(TestWnd);
    if (BeforeShow)
        BeforeShow();
    Main->Show();
    gui::Settle();
}

void BrimselTest::DestroyWindows()
{
    delete TestWnd;
    TestWnd = nullptr;
    delete Main;
    Main = nullptr;
    Application->MainForm = nullptr;
}

void BrimselTest::ExpectUnansweredCommands() { brimsel::TStmLoad::SetExtraPolls(UnansweredRoomPolls); }

void BrimselTest::Restart(const char* MainLink)
{
    DestroyWindows();
    const std::string text = SettingsText(MainLink);
    StartWindows(&text);
    ASSERT_TRUE(Device.CtlOk("reset"));
    TakeBoxes();
}

std::vector<std::string> BrimselTest::FrameLines()
{
    // "- T LINK STATUS HEX NOTE"; "info" lines are connections.
    std::vector<std::string> lines;
    std::istringstream in(Device.Ctl("log"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string dash, time, link, status, hex;
        if (!(words >> dash >> time >> link >> status >> hex) || dash != "-" || status == "info" || hex == "-")
            continue;
        lines.push_back(line.substr(line.find(link)));
    }
    return lines;
}

std::vector<std::string> BrimselTest::Frames()
{
    std::vector<std::string> frames;
    for (const std::string& line : FrameLines()) {
        std::istringstream words(line);
        std::string link, status, hex;
        words >> link >> status >> hex;
        frames.push_back(link + " " + status + " " + hex);
    }
    return frames;
}

std::vector<std::string> BrimselTest::WaitFrames(std::size_t N, unsigned BoundMs)
{
    std::vector<std::string> frames;
    gui::PumpUntil([&] { return (frames = Frames()).size() >= N; }, BoundMs);
    return frames;
}

void BrimselTest::ClearLog() { Device.CtlOk("log clear"); }

std::string BrimselTest::MemoText(TMemo* Memo)
{
    std::string text;
    for (int i = 0; i < Memo->Lines()->Count(); ++i)
        text += Memo->Lines()->Strings(i);
    return text;
}

} // namespace brimsel_test
