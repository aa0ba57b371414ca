#include "tests/manager/VantrelFixture.h"

#include <windows.h>

#include <map>
#include <sstream>

#include "framework/Application.h"
#include "framework/Codepage.h"
#include "framework/StrUtils.h"

namespace vantrel_test {

String SkinsFolder()
{
    String path = "Z:" + String(SKIN_OUTPUT_DIR);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

void VantrelTest::SetUp()
{
    ASSERT_TRUE(Device.Started()) << Device.StartError();
    TProgramTest::SetUp();
    // The program's state shared with the device link starts afresh, as in
    // a new run.
    vantrel::RawSendToggles.fill(0);
    // The device's answers reach the program through Wine on a machine that
    // may be loaded many times over: the serial tries get room to wait for
    // them (the programs' own waits are the polls and the line time alone).
    vantrel::TStmLoad::SetExtraReplyWaitMs(ReplyRoomMs);
    for (String& entry : vantrel::ReadBuffer)
        entry.clear();
    const std::string text = SettingsText();
    StartWindows(&text);
}

void VantrelTest::TearDown()
{
    DestroyWindows();
    TProgramTest::TearDown();
}

std::string VantrelTest::SettingsText(const char* ComSel, const std::string& Extra) const
{
    return "[Vantrel]\r\nIP=127.0.0.1\r\nPort=" + std::to_string(Device.TcpPort()) +
           "\r\nCom=Com1\r\nBand=38400\r\nComSel=" + ComSel + "\r\nID=FE\r\n" + Extra;
}

void VantrelTest::StartWindows(const std::string* Text, const std::function<void()>& BeforeShow)
{
    WriteSettings(Text);
    // As the program starts: the main window, the about box, the name
    // dialog, the code editor.
    Application->CreateForm(Main);
    Application->CreateForm(About);
    Application->CreateForm(EditName);
    Application->CreateForm(CodeEditor);
    if (BeforeShow)
        BeforeShow();
    Main->Show();
    gui::Settle();
}

void VantrelTest::DestroyWindows()
{
    delete CodeEditor;
    CodeEditor = nullptr;
    delete EditName;
    EditName = nullptr;
    delete About;
    About = nullptr;
    // The window writes its address at exit: one still showing the form's
    // default (a real network's address) is pointed at loopback first, so
    // no test leaves a non-loopback address in a settings file.
    if (Main != nullptr && Main->EtServerHost->Text() == "192.168.1.145")
        Main->EtServerHost->SetText("127.0.0.1");
    delete Main;
    Main = nullptr;
    Application->MainForm = nullptr;
}

void VantrelTest::UseSerial()
{
    Main->RadioButton2->SetChecked(true);
    Main->CbCom->SetText(Device.ComName());
    Main->CbBand->SetItemIndex(Main->CbBand->Items()->IndexOf("38400"));
}

void VantrelTest::UseTcp()
{
    Main->RadioButton1->SetChecked(true);
    Main->EtServerHost->SetText("127.0.0.1");
    Main->EtServerPort->SetText(IntToStr(Device.TcpPort()));
}

void VantrelTest::Use(Transport T)
{
    if (T == Transport::Serial)
        UseSerial();
    else
        UseTcp();
}

void VantrelTest::Store(int Channel, int Slot, const String& Bytes)
{
    ASSERT_TRUE(Device.CtlOk("slot set " + std::to_string(Channel) + " " + std::to_string(Slot) + " " + HexOf(Bytes)));
}

void VantrelTest::SelectCell(int Col, int Row)
{
    Main->ChannelGrid(Main->RedMems->ActivePageIndex())->SelectCellRange(Col, Col, Row, Row);
}

String VantrelTest::Status() const { return Main->qStatusBar1->Panels()->Items(0)->Text(); }

std::vector<std::string> VantrelTest::AnsweredFrames()
{
    std::vector<std::string> frames;
    std::istringstream in(Device.Ctl("log"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string dash, time, link, status, hex;
        if (!(words >> dash >> time >> link >> status >> hex) || dash != "-")
            continue;
        if (status == "ok" || status == "warn")
            frames.push_back(hex);
    }
    return frames;
}

std::vector<std::string> VantrelTest::FramesStarting(const std::string& Prefix)
{
    std::vector<std::string> frames;
    for (const std::string& f : AnsweredFrames())
        if (f.rfind(Prefix, 0) == 0)
            frames.push_back(f);
    return frames;
}

std::vector<std::string> VantrelTest::TxLog() { return channelrecords::TxLog(Device); }

bool VantrelTest::SlotChecked(int Channel, int Slot)
{
    bool state = false;
    Main->ChannelGrid(Channel)->GetCheckBoxState((Slot / 20) * 2, Slot % 20, state);
    return state;
}

TColor VantrelTest::SlotColor(int Channel, int Slot)
{
    return Main->ChannelGrid(Channel)->EnsureCellProperties((Slot / 20) * 2, Slot % 20)->FontColor;
}

} // namespace vantrel_test
