#pragma once
// Vantrel's main window against the simulated extender: a Configure.ini
// beside the test executable that points at the device over loopback only,
// the forms created as the program creates them, message boxes answered and
// recorded, and the device's frame log read back.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "manager/UAbout.h"
#include "manager/UEdit.h"
#include "manager/UEditName.h"
#include "manager/URedEdit.h"
#include "tests/device/ByteText.h"
#include "tests/device/channel/ChannelRecords.h"
#include "tests/support/GuiHarness.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SimDevice.h"

namespace vantrel_test {

using vantrel::TFmMain;

using channelrecords::NameOf;
using channelrecords::Transport;

// Whole files by Windows path.
using programtest::ReadBytes;
using programtest::RemovePath;
using programtest::WriteBytes;

// Code records and requests as the tests write them.
using channelrecords::HexOf;
using channelrecords::Record;
using channelrecords::RequestHex;
// The kit's output folder of this build tree, as Wine reaches it (drive Z:).
String SkinsFolder();

// The room the tests add to each serial try's wait for the device's answer
// (see TStmLoad::SetExtraReplyWaitMs).
constexpr Cardinal ReplyRoomMs = 4000;

// A one-shot thread timer: runs Action from the message loop after Ms, also
// inside the waits of a running operation.
using programtest::After;

class VantrelTest : public programtest::TProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Configure.ini pointing at the device: TCP on 127.0.0.1 and the
    // device's port, serial "Com1" at 38400 (the device's own COM name is
    // typed in by UseSerial), ComSel as given. Extra lines are appended.
    std::string SettingsText(const char* ComSel = "True", const std::string& Extra = "") const;
    // Writes Configure.ini (none when Text is null), creates the windows the
    // way the program does and shows the main window; BeforeShow runs once
    // they exist, before anything shows.
    void StartWindows(const std::string* Text, const std::function<void()>& BeforeShow = nullptr);
    void DestroyWindows();
    // The transport controls set for the device.
    void UseSerial();
    void UseTcp();
    void Use(Transport T);

    // Loads a record into the device.
    void Store(int Channel, int Slot, const String& Bytes);
    // Selects a cell of the active table.
    void SelectCell(int Col, int Row);
    String Status() const;
    // The frames the device answered (ok or warn), as spaceless hex.
    std::vector<std::string> AnsweredFrames();
    std::vector<std::string> FramesStarting(const std::string& Prefix);
    std::vector<std::string> TxLog();

    // The check box state and the number colour of a slot's number cell.
    bool SlotChecked(int Channel, int Slot);
    TColor SlotColor(int Channel, int Slot);

    SimDevice Device;
    TFmMain* Main = nullptr;
    vantrel::TFmAbout* About = nullptr;
    vantrel::TFmEditName* EditName = nullptr;
    vantrel::TForm1* CodeEditor = nullptr;
};

} // namespace vantrel_test
