#include "device/channel/UNetTask.h"

#include <algorithm>

#include "device/Frames.h"
#include "framework/StrUtils.h"

namespace vantrel {

namespace {

constexpr DWORD ConnectTimeoutMs = 2000;
constexpr DWORD ReadBoundMs = 8000;
constexpr Cardinal RetryPauseMs = 500;
// Draining late replies: the connection must have been quiet this long ...
constexpr Cardinal DrainQuietMs = 150;
// ... but one that never goes quiet is drained at most this long.
constexpr Cardinal DrainLimitMs = 1000;

// The reply of the last exchange, on the main thread only. Nothing on this
// path sets the code or the marker beyond clearing them; the result of an
// exchange comes from the parser.
struct TBootRev {
    Byte Command = 0;   // cleared before every exchange
    Byte Marker = 0;    // cleared by each read
    String SData;       // the bytes of the last read, then the data of the frame parsed from them
};

TBootRev netReply;
String netFailureText;
// What followed the first reply frame in the read that brought it: further
// replies, which a drain counts.
String netRest;

int NetTries(TChannelStep Step)
{
    switch (Step) {
    case TChannelStep::ReadDirectory:
    case TChannelStep::ReadMemory: return 2;
    case TChannelStep::ClearSlot:
    case TChannelStep::WriteMemory: return 3;
    case TChannelStep::RawFrame:
    case TChannelStep::SlotRequest: return 1;
    }
    return 1;
}

bool IsReplyType(Byte Code) { return Code == ReplyAck || Code == ReplyData || Code == ReplyNoData; }

unsigned long long Now() { return GetTickCount64(); }

// Claims the device link for the operation; refused while another runs
// (a serial job, or a TCP operation asked for from a message handled meanwhile).
class TNetOperation {
public:
    TNetOperation() : FOwns(TryBeginDeviceOperation())
    {
        if (FOwns)
            netFailureText.clear();
    }
    ~TNetOperation()
    {
        if (FOwns)
            EndDeviceOperation();
    }
    TNetOperation(const TNetOperation&) = delete;
    TNetOperation& operator=(const TNetOperation&) = delete;
    bool Refused() const { return !FOwns; }

private:
    bool FOwns;
};

// Opens a fresh connection to the host's server. The port text is converted
// first (EConvertError); a failing connect raises ESocketError.
void Connect(TChannelHost& Host, int Port)
{
    TTcpClient& client = Host.TcpClient();
    if (client.Connected())
        client.Disconnect();
    client.Host = Host.ServerHost();
    client.Port = Port;
    client.Connect(ConnectTimeoutMs);
}

bool IsReplyFrame(const TEcpTime& Parser)
{
    const Byte result = Parser.CommRec.Result;
    return IsReplyType(result) || (result == 255 && Parser.CommRec.IsAnswer);
}

// Feeds dropped bytes to the parser and counts the reply frames among them
// off Owed.
void CountReplies(TEcpTime& Parser, const String& Bytes, int& Owed)
{
    for (char c : Bytes) {
        Parser.FeedBytes(&c, 1);
        if (Parser.CommRec.Result == 0)
            continue;
        if (IsReplyFrame(Parser) && Owed > 0)
            --Owed;
        Parser.CommRec.Result = 0;
    }
}

// Reads and drops what arrives for at least PauseMs, while replies are owed
// (for at most OwedWaitMs), and until the connection has been quiet for a
// while; bounded. A reply still owed after that is given up.
void DrainConnection(TChannelHost& Host, Cardinal PauseMs, int& Owed, Cardinal OwedWaitMs)
{
    TTcpClient& client = Host.TcpClient();
    TEcpTime& parser = Host.TcpParser();
    const unsigned long long start = Now();
    const unsigned long long limit = std::max(PauseMs, OwedWaitMs) + DrainLimitMs;
    unsigned long long last = start;
    parser.CommRec.Result = 0;
    CountReplies(parser, netRest, Owed);
    netRest.clear();
    for (;;) {
        const unsigned long long now = Now();
        const bool owed = Owed > 0 && now - start < OwedWaitMs;
        if (!owed && now - start >= PauseMs && now - last >= DrainQuietMs)
            break;
        if (now - start >= limit)
            break;
        if (!client.Connected()) {
            Sleep(10);
            continue;
        }
        const String bytes = client.ReadAvailable(10);
        if (!bytes.empty()) {
            last = Now();
            CountReplies(parser, bytes, Owed);
        }
    }
    if (OwedWaitMs > 0)
        Owed = 0;
}

// Each try starts from a reset parser, with what came before its request
// thrown away.
void BeginTry(TChannelHost& Host)
{
    TEcpTime& parser = Host.TcpParser();
    parser.ResetFrame();
    parser.CommRec.Result = 0;
    TTcpClient& client = Host.TcpClient();
    if (client.Connected())
        client.ReadAvailable(0);
    netReply.Command = 0;
}

// The exchange over the TCP connection, on the main thread.
class TNetExchanger : public TChannelExchanger {
public:
    explicit TNetExchanger(TChannelHost& Host) : FHost(Host) {}

    bool Exchange(TChannelStep Step, Byte Command, const String& Data, Byte Awaited) override
    {
        const String frame = BuildNetFrame(Command, Data);
        const int tries = NetTries(Step);
        for (int t = 1; t <= tries; ++t) {
            if (FDrainFirst)
                DrainConnection(FHost, 0, FOwed, ReadBoundMs);
            FDrainFirst = false;
            BeginTry(FHost);
            NetSendStr(frame);
            ++FOwed;
            const bool answered = NetReceiveAnswer(Awaited);
            if (IsReplyFrame(FHost.TcpParser()) && FOwed > 0)
                --FOwed;
            if (answered) {
                // The replies of the earlier tries may still be on their way.
                FDrainFirst = t > 1;
                if (!FDrainFirst)
                    netRest.clear();
                return true;
            }
            if (tries > 1)
                DrainConnection(FHost, RetryPauseMs, FOwed, 0);   // the pause after a failed try
            else
                FDrainFirst = true;
        }
        return false;
    }

    String ReplyData() const override { return netReply.SData; }
    void ShowProgress(bool Visible) override { FHost.ShowProgress(Visible); }
    void SetProgress(int Value) override { FHost.SetProgress(Value); }
    void ShowStatus(const String& Text) override { FHost.ShowStatus(Text); }

private:
    TChannelHost& FHost;
    bool FDrainFirst = false;   // drain before the next request
    // Requests sent whose reply has not been seen: the device answers in
    // order and a reply does not say which request it answers, so after an
    // exchange that needed more than one try the next request waits for them.
    int FOwed = 0;
};

TChannelRecords ChannelRecords(TChannelHost& Host, int Channel)
{
    TChannelRecords records;
    if (Channel >= 0 && Channel < ChannelCount)
        for (int s = 0; s < SlotCount; ++s)
            records[static_cast<std::size_t>(s)] = Host.CodeRecord(Channel, s);
    return records;
}

// Runs a channel transfer on a fresh connection: a connection failure fails
// it, an error raised during it too (the transfer hides its progress panel
// however it ends); the connection is closed at the end.
template <class Transfer>
bool RunTransfer(Transfer&& Body)
{
    TNetOperation operation;
    if (operation.Refused())
        return false;
    TChannelHost& host = Host();
    const int port = StrToInt(host.ServerPort());
    try {
        Connect(host, port);
    } catch (const Exception&) {
        return false;
    }
    TNetExchanger link(host);
    bool ok = false;
    try {
        ok = Body(link);
    } catch (...) {
        ok = false;
    }
    host.TcpClient().Disconnect();
    netFailureText = link.FailureText;
    return ok;
}

} // namespace

void NetSendStr(const String& Frame) { Host().TcpClient().Write(Frame); }

bool NetReceiveAnswer(Byte Awaited)
{
    TChannelHost& host = Host();
    TTcpClient& client = host.TcpClient();
    TEcpTime& parser = host.TcpParser();
    netReply.Marker = 0;
    parser.CommRec.Result = 0;
    netRest.clear();
    const unsigned long long start = Now();
    bool ended = false;
    while (!ended) {
        const unsigned long long passed = Now() - start;
        if (passed >= ReadBoundMs)
            break;
        const String bytes = client.ReadAvailable(static_cast<DWORD>(ReadBoundMs - passed));
        if (bytes.empty())
            break;   // the bound passed, or the server closed the connection
        netReply.SData = bytes;
        // Byte by byte, so that the first reply frame ends the read whatever
        // follows it; what follows is kept for a drain to count.
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            parser.FeedBytes(&bytes[i], 1);
            if (parser.CommRec.Result == 0)
                continue;
            if (IsReplyFrame(parser)) {
                ended = true;
                netRest = bytes.substr(i + 1);
                break;
            }
            // A request frame the device sent on its own is not a reply.
            parser.CommRec.Result = 0;
        }
    }
    if (ended)
        netReply.SData = parser.CommRec.SData;
    const bool success = parser.CommRec.Result == Awaited;
    host.ProcessMessages();
    return success;
}

String NetReplyData() { return netReply.SData; }

bool NetReadChannel(int Channel)
{
    return RunTransfer([Channel](TNetExchanger& Link) { return ReadChannel(Link, Channel, ReadBuffer); });
}

bool NetDownloadChannel(int Channel)
{
    if (DeviceOperationRunning())
        return false;
    const TChannelRecords records = ChannelRecords(Host(), Channel);
    return RunTransfer([Channel, &records](TNetExchanger& Link) { return DownloadChannel(Link, Channel, records); });
}

bool NetSendRawCode(int Channel, int Slot)
{
    TNetOperation operation;
    if (operation.Refused())
        return false;
    TChannelHost& host = Host();
    TNetExchanger link(host);
    const bool inRange = Channel >= 0 && Channel < ChannelCount && Slot >= 0 && Slot < SlotCount;
    const String record = inRange ? host.CodeRecord(Channel, Slot) : String();
    if (!CheckRawCode(link, Channel, Slot, record))
        return false;
    Connect(host, StrToInt(host.ServerPort()));
    bool ok = false;
    try {
        ok = SendRawFrames(link, record, NextRawTag(Channel, Slot));
    } catch (...) {
        ok = false;
    }
    host.TcpClient().Disconnect();
    return ok;
}

bool NetSendFrame(const String& Frame)
{
    TNetOperation operation;
    if (operation.Refused())
        return false;
    TChannelHost& host = Host();
    Connect(host, StrToInt(host.ServerPort()));
    bool ok = false;
    try {
        BeginTry(host);
        NetSendStr(Frame);
        ok = NetReceiveAnswer(ReplyAck);
    } catch (...) {
        ok = false;
    }
    host.TcpClient().Disconnect();
    return ok;
}

String NetFailureText() { return netFailureText; }

} // namespace vantrel
