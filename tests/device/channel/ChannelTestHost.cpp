/*
 * TTestHost stands in for the window: it registers itself as the channel host, routes the serial
 * link's receive and reply events to a TStmLoad worker, and records every progress, panel and
 * status call, counting calls made off the thread that built it. ChannelFixture pairs a host with
 * a simulated device, points the host's COM name and TCP port at it, and runs each operation
 * either through the Net functions or as a serial job. SimLog and AnsweredFrames parse the
 * simulator's log.
 */
#include "tests/device/channel/ChannelTestHost.h"

#include <sstream>

#include "framework/Application.h"

namespace channeltest {

TTestHost::TTestHost() : FMainThread(GetCurrentThreadId())
{
    vantrel::SetChannelHost(this);
    // The window binds its serial-link events to the worker's two handlers.
    Link.OnAfterReceiveData = [this](TObject*, void* Buffer, Word Length) { Worker->ReceiveBytes(Buffer, Length); };
    Link.OnGetFinish = [this](TObject*, Byte Command, const String& Data) { Worker->StoreReply(Command, Data); };
    Link.CreateParser();
    Worker = TThread::New<vantrel::TStmLoad>();
}

TTestHost::~TTestHost()
{
    // The worker goes first, while the port and the host registration it may still use are there.
    Worker.reset();
    Link.ClosePort();
    vantrel::SetChannelHost(nullptr);
}

void TTestHost::CheckThread()
{
    if (GetCurrentThreadId() != FMainThread)
        ++ForeignThreadCalls;
}

String TTestHost::CodeRecord(int Channel, int Slot)
{
    CheckThread();
    // Codes is indexed channel * 100 + slot: channel 2, slot 5 reads entry 205; at() throws for an
    // index of 800 or more.
    return Codes.at(static_cast<std::size_t>(Channel * 100 + Slot));
}

void TTestHost::ShowProgress(bool Visible)
{
    CheckThread();
    PanelVisible = Visible;
    PanelChanges.push_back(Visible);
}

void TTestHost::SetProgress(int Value)
{
    CheckThread();
    Progress.push_back(Value);
}

void TTestHost::ShowStatus(const String& Text)
{
    CheckThread();
    Statuses.push_back(Text);
}

void TTestHost::ProcessMessages()
{
    CheckThread();
    ++MessageRounds;
    Application->ProcessMessages();
    // Runs after the message pump, so a test can act while an operation is still in progress.
    if (WhileProcessing)
        WhileProcessing();
}

std::vector<TSimLogEntry> SimLog(SimDevice& Sim)
{
    std::vector<TSimLogEntry> entries;
    std::istringstream in(Sim.Ctl("log"));
    std::string line;
    while (std::getline(in, line)) {
        // A prefix test: only lines starting with "- " are entries, so other lines are skipped.
        if (line.rfind("- ", 0) != 0)
            continue;
        std::istringstream words(line.substr(2));
        TSimLogEntry e;
        words >> e.Time >> e.Link >> e.Status >> e.Hex;
        // The rest of the line, leading blank included, becomes the note.
        std::getline(words, e.Note);
        entries.push_back(e);
    }
    return entries;
}

std::vector<std::string> AnsweredFrames(SimDevice& Sim)
{
    std::vector<std::string> frames;
    for (const auto& e : SimLog(Sim))
        if (e.Status == "ok" || e.Status == "warn")
            frames.push_back(e.Hex);
    return frames;
}

ChannelFixture::ChannelFixture(const std::string& SimOptions) : Sim(SimOptions)
{
    // Set before the start check, so the extra wait applies even when the simulator failed to
    // start.
    vantrel::TStmLoad::SetExtraReplyWaitMs(ReplyRoomMs);
    if (!Sim.Started())
        return;
    Host.ComName = Sim.ComName();
    Host.PortText = std::to_string(Sim.TcpPort());
}

ChannelFixture::~ChannelFixture() = default;

bool ChannelFixture::Ready(std::string* Why) const
{
    // Why is written only on failure, so it must be non-null whenever the simulator has not
    // started.
    if (!Sim.Started())
        *Why = Sim.StartError();
    return Sim.Started();
}

void ChannelFixture::Store(int Channel, int Slot, const String& Bytes)
{
    Sim.Ctl("slot set " + std::to_string(Channel) + " " + std::to_string(Slot) + " " + HexOf(Bytes));
}

bool ChannelFixture::RunSerialJob(Byte Kind, Byte Slot, const String& Frame)
{
    vantrel::OpenChannelPort();
    if (!Host.Worker->StartJob(Kind, Slot, Frame))
        return false;
    // Result is read only after the wait ends, which is bounded by the job's own time limit.
    Host.Worker->WaitDone(Host.Worker->JobTimeLimitMs());
    return Host.Worker->Result();
}

bool ChannelFixture::Read(Transport T)
{
    if (T == Transport::Tcp)
        return vantrel::NetReadChannel(Host.Channel);
    return RunSerialJob(vantrel::TStmLoad::JobReadChannel);
}

bool ChannelFixture::Download(Transport T)
{
    if (T == Transport::Tcp)
        return vantrel::NetDownloadChannel(Host.Channel);
    return RunSerialJob(vantrel::TStmLoad::JobDownloadChannel);
}

bool ChannelFixture::SendRaw(Transport T, int Slot)
{
    if (T == Transport::Tcp)
        return vantrel::NetSendRawCode(Host.Channel, Slot);
    return RunSerialJob(vantrel::TStmLoad::JobSendRawCode, static_cast<Byte>(Slot));
}

bool ChannelFixture::SendFrame(Transport T, const String& Frame)
{
    if (T == Transport::Tcp)
        return vantrel::NetSendFrame(Frame);
    return RunSerialJob(vantrel::TStmLoad::JobSendFrame, 0, Frame);
}

} // namespace channeltest
