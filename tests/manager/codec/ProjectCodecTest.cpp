// The code file and snapshot layouts byte for byte, their round trips
// (records of 2 to 2048 bytes, Chinese names, channels past 65535 bytes),
// the layouts a program that resaved its records with copied lengths
// writes, the files the readers refuse, every damaged byte of the structure
// with the readings it cannot tell apart counted, and randomized runs with
// fixed seeds over generated, damaged and mutated files of every layout in
// which nothing crashes and every refused file leaves the channel as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "manager/ProjectCodec.h"

namespace {

using vantrel::TChannelImage;
using vantrel::TSlotRecords;

// A record of Length bytes: its own length, then a pattern of Seed.
String Record(std::size_t Length, unsigned Seed)
{
    String r(Length, '\0');
    r[0] = static_cast<char>(Length & 0xFF);
    r[1] = static_cast<char>(Length >> 8);
    for (std::size_t i = 2; i < Length; ++i)
        r[i] = static_cast<char>((i * 13 + Seed * 29) & 0xFF);
    return r;
}

String Bytes(std::initializer_list<int> Values)
{
    String s;
    for (int v : Values)
        s.push_back(static_cast<char>(v));
    return s;
}

// "通道" in code page 936.
const String Tongdao = Bytes({0xCD, 0xA8, 0xB5, 0xC0});

TEST(ProjectCodec, CodeFileHeadForSlotsZeroAndFortyTwo)
{
    TSlotRecords codes;
    codes[0] = Record(6, 1);
    codes[42] = Record(4, 2);
    const String file = vantrel::EncodeCodeFile(codes);
    EXPECT_EQ(file.substr(0, 10), Bytes({0x08, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x2A, 0x00, 0x10, 0x00}));
    EXPECT_EQ(file.substr(10), codes[0] + codes[42]);
}

TEST(ProjectCodec, EmptyChannelIsTwoZeroBytes)
{
    EXPECT_EQ(vantrel::EncodeCodeFile(TSlotRecords{}), Bytes({0, 0}));
    TSlotRecords codes;
    codes[3] = Record(8, 3);
    String error;
    ASSERT_TRUE(vantrel::DecodeCodeFile(Bytes({0, 0}), codes, error)) << error;
    EXPECT_EQ(codes, TSlotRecords{}) << "an empty code file empties the channel";
}

TEST(ProjectCodec, SnapshotLayout)
{
    TChannelImage channel;
    channel.Codes[5] = Record(4, 5);
    channel.Names[0] = "A";
    channel.Names[99] = Tongdao;
    const String file = vantrel::EncodeSnapshot(channel);
    // names at 10 + 4 (table) + 4 (record) = 18; 100 length bytes + 1 + 4.
    String expected = Bytes({18, 0, 0, 0, 105, 0, 0, 0, 4, 0, 5, 0, 14, 0}) + channel.Codes[5];
    expected += Bytes({1}) + "A" + String(98, '\0') + Bytes({4}) + Tongdao;
    EXPECT_EQ(file, expected);
}

TEST(ProjectCodec, SnapshotFileNames)
{
    const struct {
        int Channel, Index;
        const char* Name;
    } cases[] = {{2, 9, "0209.bak"}, {0, 0, "0000.bak"}, {7, 1, "0701.bak"}, {10, 15, "0A0F.bak"}};
    for (const auto& c : cases)
        EXPECT_EQ(vantrel::SnapshotFileName(c.Channel, c.Index), c.Name) << c.Channel << "/" << c.Index;
}

TEST(ProjectCodec, LongNamesAreCutOnWholeCharacters)
{
    const String han = Bytes({0xCD, 0xA8});
    String chinese;
    for (int i = 0; i < 200; ++i)
        chinese += han;
    const struct {
        String Name;
        std::size_t Kept;
    } cases[] = {
        {String(255, 'a'), 255},
        {String(256, 'a'), 255},
        {String(254, 'a') + han, 254},   // the character would cross byte 255
        {String(253, 'a') + han, 255},
        {chinese, 254},
        {"x" + chinese, 255},
    };
    for (const auto& c : cases) {
        const String kept = vantrel::FitSlotName(c.Name);
        EXPECT_EQ(kept, c.Name.substr(0, c.Kept)) << "name of " << c.Name.size() << " bytes";
    }
    // The cut name is what a snapshot stores and gives back.
    TChannelImage channel;
    channel.Names[1] = chinese;
    TChannelImage back;
    String error;
    ASSERT_TRUE(vantrel::DecodeSnapshot(vantrel::EncodeSnapshot(channel), back, error)) << error;
    EXPECT_EQ(back.Names[1], chinese.substr(0, 254));
}

TEST(ProjectCodec, OnlyRecordsThatBeginWithTheirOwnLengthAreStorable)
{
    const String shortest = Record(2, 0), longest = Record(2048, 1);
    String doubled = Record(6, 2) + Record(6, 2);   // length 6, 12 bytes
    String shortened = Record(9, 3).substr(0, 7);  // length 9, 7 bytes
    String oversized = Record(2049, 4);
    const struct {
        const char* Case;
        String Code;
        bool Storable;
    } cases[] = {
        {"2 bytes", shortest, true},
        {"2048 bytes", longest, true},
        {"1 byte", Bytes({1}), false},
        {"length 1 in 2 bytes", Bytes({1, 0}), false},
        {"length 0", Bytes({0, 0, 5, 6}), false},
        {"length below the size", doubled, false},
        {"length above the size", shortened, false},
        {"2049 bytes", oversized, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vantrel::IsStorableRecord(c.Code), c.Storable) << c.Case;
        // What the check lets through is exactly what the code file gives back.
        TSlotRecords codes;
        codes[8] = c.Code;
        TSlotRecords back;
        String error;
        const bool same = vantrel::DecodeCodeFile(vantrel::EncodeCodeFile(codes), back, error) && back == codes;
        EXPECT_EQ(same, c.Storable) << c.Case;
    }
}

TEST(ProjectCodec, DigitText)
{
    const struct {
        const char* Text;
        bool Digits;
    } cases[] = {{"7", true}, {"12", true}, {"", false}, {"1a", false}, {" 1", false}, {"-1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(vantrel::IsDigitText(c.Text), c.Digits) << '"' << c.Text << '"';
}

TChannelImage RandomChannel(std::mt19937& Random, int Stored, std::size_t MaxLength)
{
    TChannelImage channel;
    for (int i = 0; i < Stored; ++i) {
        const auto slot = static_cast<std::size_t>(Random() % vantrel::ChannelSlots);
        channel.Codes[slot] = Record(2 + Random() % (MaxLength - 1), static_cast<unsigned>(Random()));
    }
    for (auto& name : channel.Names)
        if (Random() % 3 == 0)
            for (unsigned n = Random() % 8; n > 0; --n)
                name += Random() % 2 ? Tongdao : String(1, static_cast<char>('a' + Random() % 26));
    return channel;
}

TChannelImage FullChannel()
{
    TChannelImage channel;
    for (int s = 0; s < vantrel::ChannelSlots; ++s) {
        channel.Codes[static_cast<std::size_t>(s)] = Record(2048, static_cast<unsigned>(s));
        channel.Names[static_cast<std::size_t>(s)] = Tongdao + std::to_string(s);
    }
    return channel;
}

TEST(ProjectCodec, ChannelsComeBackIntact)
{
    std::mt19937 random(1304);
    std::vector<TChannelImage> channels{FullChannel()};
    for (int i = 0; i < 200; ++i)
        channels.push_back(RandomChannel(random, static_cast<int>(random() % 101), i % 4 == 0 ? 2048 : 40));
    channels.back().Codes.fill(Record(2, 0));   // every slot holds the shortest record
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const TChannelImage& channel = channels[i];
        String error;
        TSlotRecords codes;
        const String codeFile = vantrel::EncodeCodeFile(channel.Codes);
        ASSERT_TRUE(vantrel::DecodeCodeFile(codeFile, codes, error)) << "channel " << i << ": " << error;
        EXPECT_EQ(codes, channel.Codes) << "code file of channel " << i;
        TChannelImage back;
        ASSERT_TRUE(vantrel::DecodeSnapshot(vantrel::EncodeSnapshot(channel), back, error)) << "channel " << i << ": " << error;
        EXPECT_EQ(back.Codes, channel.Codes) << "snapshot of channel " << i;
        EXPECT_EQ(back.Names, channel.Names) << "snapshot of channel " << i;
    }
    EXPECT_GT(vantrel::EncodeCodeFile(channels[0].Codes).size(), 3u * 65536) << "the full channel passes 65535 bytes";
}

// The writer numbers the slots 0 to 99 in ascending order: an entry whose
// number is 100 or more, or not above the one before it, is a damaged file,
// the code file and the snapshot alike, and the channel stays as it was.
TEST(ProjectCodec, SlotNumbersOutOfRangeOrOrderAreRefused)
{
    const String b = Record(3, 2);
    const String c = Record(4, 3);
    const auto twoRecords = [&](int First, int FirstHigh, int Second, int SecondHigh) {
        return Bytes({8, 0, First, FirstHigh, 10, 0, Second, SecondHigh, 13, 0}) + b + c;
    };
    TSlotRecords written;
    written[1] = b;
    written[2] = c;
    TChannelImage writtenImage;
    writtenImage.Codes = written;
    ASSERT_EQ(twoRecords(1, 0, 2, 0), vantrel::EncodeCodeFile(written));
    const struct {
        const char* Case;
        String File;
        bool Opens;
    } cases[] = {
        {"as written", twoRecords(1, 0, 2, 0), true},
        {"the second slot 99", twoRecords(1, 0, 99, 0), true},
        {"the second slot 142", twoRecords(1, 0, 142, 0), false},
        {"the second slot 100", twoRecords(1, 0, 100, 0), false},
        {"the second slot's high byte 1 (258)", twoRecords(1, 0, 2, 1), false},
        {"the first slot's high byte 1 (257)", twoRecords(1, 1, 2, 0), false},
        {"both entries slot 1", twoRecords(1, 0, 1, 0), false},
        {"both entries slot 2", twoRecords(2, 0, 2, 0), false},
        {"the slots descending", twoRecords(2, 0, 1, 0), false},
        {"the first slot 255", twoRecords(255, 0, 2, 0), false},
        {"a single entry for slot 100", Bytes({4, 0, 100, 0, 6, 0}) + c, false},
    };
    for (const auto& k : cases) {
        TSlotRecords codes;
        codes[77] = Record(9, 77);
        const TSlotRecords before = codes;
        String error;
        const bool opened = vantrel::DecodeCodeFile(k.File, codes, error);
        EXPECT_EQ(opened, k.Opens) << k.Case << ": " << error;
        if (opened && k.Opens) {
            TSlotRecords expected = written;
            if (ByteAt(k.File, 6) != 2) {
                expected[2].clear();
                expected[ByteAt(k.File, 6)] = c;
            }
            EXPECT_EQ(codes, expected) << k.Case;
        } else if (!opened) {
            EXPECT_FALSE(error.empty()) << k.Case;
            EXPECT_EQ(codes, before) << k.Case;
        }

        // The snapshot of the two records with the same slot numbers (its
        // entry table starts at byte 10).
        if (k.File.size() == 2 + 8 + b.size() + c.size()) {
            String snapshot = vantrel::EncodeSnapshot(writtenImage);
            for (std::size_t at : {2, 3, 6, 7})
                snapshot[8 + at] = k.File[at];
            TChannelImage image;
            image.Codes = before;
            const bool snapshotOpened = vantrel::DecodeSnapshot(snapshot, image, error);
            EXPECT_EQ(snapshotOpened, k.Opens) << "snapshot, " << k.Case << ": " << error;
            if (!snapshotOpened) {
                EXPECT_EQ(image.Codes, before) << "snapshot, " << k.Case;
            }
        }
    }
}

// Where each record of a file written from Codes starts, and where the last ends.
std::vector<std::size_t> RecordBoundaries(const TSlotRecords& Codes, std::size_t Head)
{
    std::size_t at = Head;
    for (const String& code : Codes)
        at += code.empty() ? 0 : 4;
    std::vector<std::size_t> boundaries{at};
    for (const String& code : Codes)
        if (!code.empty())
            boundaries.push_back(at += code.size());
    return boundaries;
}

// The records as a program holds them that read each leading length as the
// length of what follows: each record it read from a file keeps the next
// record's first two bytes, and writes them back when it saves. FromDevice
// names the slots held without them: read from the device since, or the
// last record of the file read, which nothing followed.
TSlotRecords Held(const TSlotRecords& Codes, const std::vector<std::size_t>& FromDevice = {})
{
    TSlotRecords held = Codes;
    std::size_t last = vantrel::ChannelSlots;
    for (std::size_t slot = vantrel::ChannelSlots; slot-- > 0;) {
        if (Codes[slot].empty())
            continue;
        if (last != vantrel::ChannelSlots && std::find(FromDevice.begin(), FromDevice.end(), slot) == FromDevice.end())
            held[slot] += Codes[last].substr(0, 2);
        last = slot;
    }
    return held;
}

// The code file such a program saves: a copy of its length before each
// record whose predecessor is not in FromDevice.
String Resaved(const TSlotRecords& Codes, const std::vector<std::size_t>& FromDevice = {})
{
    return vantrel::EncodeCodeFile(Held(Codes, FromDevice));
}

String ResavedSnapshot(const TChannelImage& Channel, const std::vector<std::size_t>& FromDevice = {})
{
    TChannelImage held = Channel;
    held.Codes = Held(Channel.Codes, FromDevice);
    return vantrel::EncodeSnapshot(held);
}

// Four records: slots 1, 2, 3 and 40.
TSlotRecords FourRecords()
{
    TSlotRecords codes;
    codes[1] = Record(6, 1);
    codes[2] = Record(5, 2);
    codes[3] = Record(7, 3);
    codes[40] = Record(300, 40);
    return codes;
}

// Slots 1, 2, 3, 4 and 40, slot 2 ending with the next record's length (7).
TSlotRecords FiveWithANextLengthAtAnEnd()
{
    TSlotRecords codes = FourRecords();
    codes[2] = Bytes({5, 0, 0x54, 7, 0});
    codes[4] = Record(9, 4);
    return codes;
}

bool Decode(bool Snapshot, const String& File, TChannelImage& Image, String& Error)
{
    return Snapshot ? vantrel::DecodeSnapshot(File, Image, Error) : vantrel::DecodeCodeFile(File, Image.Codes, Error);
}

// Every layout that program saves, the code file and the snapshot alike: a
// copy of the length before no record, one, some or every record after the
// first (past 64 KiB too), each opened with the codes in their slots and the
// names as written; every cut of each is refused.
TEST(ProjectCodec, EveryLayoutOfAResavingProgramOpensAsWritten)
{
    TChannelImage two;
    two.Codes[1] = Record(8, 1);
    two.Codes[2] = Record(12, 2);
    two.Names[1] = "one";
    two.Names[2] = Tongdao;
    TChannelImage four;
    four.Codes = FourRecords();
    four.Names[0] = "a name without a code";
    four.Names[3] = Tongdao + "3";
    four.Names[40] = "forty";
    const TChannelImage full = FullChannel();
    std::vector<std::size_t> everyThird;
    for (std::size_t slot = 0; slot < 100; slot += 3)
        everyThird.push_back(slot);
    const struct {
        const char* Case;
        const TChannelImage& Written;
        std::vector<std::size_t> FromDevice;
        std::size_t Copies;
    } layouts[] = {
        {"plain: every code read from the device", four, {1, 2, 3, 40}, 0},
        {"two codes read from a file: one copy", two, {}, 1},
        {"four codes read from a file: a copy before each after the first", four, {}, 3},
        {"read from a file, slot 2 learned again: copies before slots 2 and 40", four, {2}, 2},
        {"slots 1 to 3 read from a file, slot 40 learned: copies before slots 2 and 3", four, {3}, 2},
        {"one copy, before the last of four codes", four, {1, 2}, 1},
        {"one copy, before the second of four codes", four, {2, 3}, 1},
        {"a full channel read from a file: a copy before each of 99", full, {}, 99},
        {"a full channel read from a file, every third code learned again", full, everyThird, 66},
    };
    TChannelImage sentinel;
    sentinel.Codes[77] = Record(9, 77);
    sentinel.Names[77] = "kept";
    for (const auto& l : layouts) {
        const TSlotRecords held = Held(l.Written.Codes, l.FromDevice);
        for (bool snapshot : {false, true}) {
            const String file = snapshot ? ResavedSnapshot(l.Written, l.FromDevice) : Resaved(l.Written.Codes, l.FromDevice);
            const String plain = snapshot ? vantrel::EncodeSnapshot(l.Written) : vantrel::EncodeCodeFile(l.Written.Codes);
            const char* kind = snapshot ? "snapshot" : "code file";
            ASSERT_EQ(file.size(), plain.size() + 2 * l.Copies) << kind << ", " << l.Case;
            TChannelImage image = sentinel;
            String error;
            EXPECT_TRUE(Decode(snapshot, file, image, error)) << kind << ", " << l.Case << ": " << error;
            EXPECT_EQ(image.Codes, l.Written.Codes) << kind << ", " << l.Case;
            EXPECT_EQ(image.Names, snapshot ? l.Written.Names : sentinel.Names) << kind << ", " << l.Case;

            // Every length for a small file; for a full one, at and two
            // bytes around every record boundary (where the copies lie).
            std::vector<std::size_t> cuts;
            if (file.size() < 4096) {
                for (std::size_t cut = 0; cut < file.size(); ++cut)
                    cuts.push_back(cut);
            } else {
                for (std::size_t boundary : RecordBoundaries(held, snapshot ? 10 : 2))
                    for (std::size_t cut : {boundary - 2, boundary, boundary + 2})
                        if (cut < file.size())
                            cuts.push_back(cut);
            }
            for (std::size_t cut : cuts) {
                image = sentinel;
                ASSERT_FALSE(Decode(snapshot, file.substr(0, cut), image, error))
                    << kind << ", " << l.Case << ", cut at " << cut;
                ASSERT_EQ(image.Codes, sentinel.Codes) << kind << ", " << l.Case << ", cut at " << cut;
                ASSERT_EQ(image.Names, sentinel.Names) << kind << ", " << l.Case << ", cut at " << cut;
            }
        }
    }
}

// Two bytes anywhere else than right before a record after the first, or
// two bytes there that do not repeat the record's length, are refused.
TEST(ProjectCodec, TwoBytesThatAreNoCopyOfTheNextLengthAreRefused)
{
    TSlotRecords small;
    small[1] = Record(6, 1);
    small[2] = Record(5, 2);
    small[40] = Record(300, 40);
    String notACopy = Resaved(small);   // table of 3 entries, records from 14
    ASSERT_EQ(ByteAt(notACopy, 14 + 6), 5);
    notACopy[14 + 6] = 9;
    String otherLength = Resaved(small, {1});   // the copy before slot 40 made slot 2's length
    otherLength[14 + 6 + 5] = 5;
    otherLength[14 + 6 + 5 + 1] = 0;
    const struct {
        const char* Case;
        String File;
    } refused[] = {
        {"two bytes that are not the next length", notACopy},
        {"two bytes repeating another record's length", otherLength},
        {"two bytes before the first record", Bytes({4, 0, 1, 0, 8, 0, 6, 0}) + Record(6, 1)},
        {"two bytes after the last record", Bytes({4, 0, 1, 0, 6, 0}) + Record(6, 1) + Bytes({6, 0})},
        {"four bytes repeating the length twice", Bytes({8, 0, 1, 0, 10, 0, 2, 0, 20, 0}) + Record(6, 1) +
                                                      Bytes({4, 0, 4, 0}) + Record(4, 2)},
    };
    for (const auto& c : refused) {
        TSlotRecords codes;
        codes[77] = Record(9, 77);
        const TSlotRecords before = codes;
        String error;
        EXPECT_FALSE(vantrel::DecodeCodeFile(c.File, codes, error)) << c.Case;
        EXPECT_EQ(codes, before) << c.Case;
    }
}

// How a file opened after one damaged byte differs from the file as written.
// The format has no checksum: two bytes ending a record and equal to the
// next record's length can be taken for a copy of that length before it,
// and a copy for a record's last two bytes. A damaged length or offset that
// says so opens the file with that one record
// - shortened: its last two bytes read as a copy, its length 2 less;
// - lengthened: the copy after it read as its last two bytes, its length 2 more;
// - shifted: the copy before it read as its first two bytes, its last two
//   bytes as a copy before the next record.
enum class Opened { AsWritten, Shortened, Lengthened, Shifted, Otherwise };

String LengthBytes(std::size_t Length)
{
    return Bytes({static_cast<int>(Length & 0xFF), static_cast<int>(Length >> 8)});
}

Opened HowOpened(const TSlotRecords& Written, const TSlotRecords& Codes)
{
    if (Codes == Written)
        return Opened::AsWritten;
    std::size_t changed = Written.size();
    for (std::size_t slot = 0; slot < Written.size(); ++slot) {
        if (Codes[slot] == Written[slot])
            continue;
        if (changed != Written.size() || Codes[slot].empty() || Written[slot].empty())
            return Opened::Otherwise;
        changed = slot;
    }
    String nextLength;
    for (std::size_t slot = changed + 1; slot < Written.size() && nextLength.empty(); ++slot)
        nextLength = Written[slot].substr(0, 2);
    const String& w = Written[changed];
    const String& c = Codes[changed];
    const std::size_t n = w.size();
    if (nextLength.empty())
        return Opened::Otherwise;
    const bool endsWithNextLength = w.substr(n - 2) == nextLength;
    if (endsWithNextLength && n >= 4 && c == LengthBytes(n - 2) + w.substr(2, n - 4))
        return Opened::Shortened;
    if (c == LengthBytes(n + 2) + w.substr(2) + nextLength)
        return Opened::Lengthened;
    if (endsWithNextLength && c == w.substr(0, 2) + w.substr(0, n - 2))
        return Opened::Shifted;
    return Opened::Otherwise;
}

struct TAmbiguous {
    int Shortened = 0, Lengthened = 0, Shifted = 0;
    bool operator==(const TAmbiguous& Other) const
    {
        return Shortened == Other.Shortened && Lengthened == Other.Lengthened && Shifted == Other.Shifted;
    }
};

std::ostream& operator<<(std::ostream& Out, const TAmbiguous& A)
{
    return Out << A.Shortened << " shortened, " << A.Lengthened << " lengthened, " << A.Shifted << " shifted";
}

// Every value of every byte of File's head (a snapshot's names offset and
// length, the table length), slot numbers, record offsets, the lengths of
// the records they place and the copies before them: refused (the channel
// kept), or opened with the records as written. Two kinds of damage cannot
// be seen: a slot number moved to a free number between its neighbours'
// (the file then opens with that record in the new slot and every other
// record as written), and the ambiguous readings above, which are counted.
TAmbiguous CheckEveryDamagedByte(const std::string& Case, const String& File, const TChannelImage& Written, bool Snapshot)
{
    TAmbiguous ambiguous;
    TChannelImage image;
    String error;
    EXPECT_TRUE(Decode(Snapshot, File, image, error)) << Case << ": " << error;
    EXPECT_EQ(image.Codes, Written.Codes) << Case;
    const auto u16 = [](const String& In, std::size_t At) { return ByteAt(In, At) | (ByteAt(In, At + 1) << 8); };
    const std::size_t head = Snapshot ? 10 : 2;
    const std::size_t tableEnd = head + u16(File, head - 2);
    const std::size_t noEntry = 0;
    struct Place {
        std::size_t At;
        std::size_t SlotEntry;   // the entry whose slot number the byte is part of, else noEntry
    };
    std::vector<Place> places;
    for (std::size_t at = 0; at < head; ++at)
        places.push_back({at, noEntry});
    std::size_t end = tableEnd;   // of the record before (the fixtures stay below 64 KiB)
    for (std::size_t entry = head; entry < tableEnd; entry += 4) {
        const std::size_t record = u16(File, entry + 2);
        for (std::size_t at : {entry, entry + 1})
            places.push_back({at, entry});
        for (std::size_t at : {entry + 2, entry + 3, record, record + 1})
            places.push_back({at, noEntry});
        if (record == end + 2)
            for (std::size_t at : {end, end + 1})
                places.push_back({at, noEntry});
        end = record + u16(File, record);
    }
    TChannelImage sentinel;
    sentinel.Codes[77] = Record(9, 77);
    sentinel.Names[77] = "kept";
    for (const Place& place : places)
        for (int value = 0; value < 256; ++value) {
            const std::size_t at = place.At;
            if (value == ByteAt(File, at))
                continue;
            String damaged = File;
            damaged[at] = static_cast<char>(value);
            image = sentinel;
            const std::string where = Case + ": byte " + std::to_string(at) + " made " + std::to_string(value);
            if (!Decode(Snapshot, damaged, image, error)) {
                EXPECT_EQ(image.Codes, sentinel.Codes) << where;
                EXPECT_EQ(image.Names, sentinel.Names) << where;
                continue;
            }
            EXPECT_EQ(image.Names, Snapshot ? Written.Names : sentinel.Names) << where;
            TSlotRecords expected = Written.Codes;
            if (place.SlotEntry != noEntry) {
                const std::size_t from = u16(File, place.SlotEntry);
                const std::size_t to = u16(damaged, place.SlotEntry);
                EXPECT_LT(to, expected.size()) << where << " opened slot " << to;
                if (to >= expected.size())
                    continue;
                EXPECT_TRUE(expected[to].empty()) << where << " opened over slot " << to;
                expected[to] = Written.Codes[from];
                expected[from].clear();
                EXPECT_EQ(image.Codes, expected) << where;
                continue;
            }
            switch (HowOpened(Written.Codes, image.Codes)) {
            case Opened::AsWritten: break;
            case Opened::Shortened: ++ambiguous.Shortened; break;
            case Opened::Lengthened: ++ambiguous.Lengthened; break;
            case Opened::Shifted: ++ambiguous.Shifted; break;
            case Opened::Otherwise: ADD_FAILURE() << where << " opened with other codes"; break;

            }
        }
    return ambiguous;
}

// Each layout damaged in every byte of its structure. What one damaged byte
// cannot be told from, per file (a copy repeats the length after it, so a
// record behind a copy keeps its length):
// - lengthened: each copy after a record that follows the record before it
//   directly (the first record among them);
// - shortened: each such record that ends with the next record's length,
//   that next record following it directly;
// - shifted: each record behind a copy that ends with the next record's
//   length, that next record following it directly (its offset made 2 less).
TEST(ProjectCodec, ADamagedByteOpensAsWrittenOrInANamedAmbiguity)
{
    TChannelImage two;
    two.Codes[1] = Record(8, 1);
    two.Codes[2] = Record(12, 2);
    two.Names[2] = "two";
    TChannelImage five;
    five.Codes = FourRecords();
    five.Codes[4] = Record(9, 4);
    five.Names[4] = Tongdao;
    TChannelImage probe;
    probe.Codes = FiveWithANextLengthAtAnEnd();
    probe.Names[2] = "ends with the next length";
    const struct {
        const char* Case;
        const TChannelImage& Written;
        std::vector<std::size_t> FromDevice;
        TAmbiguous Expected;
    } files[] = {
        {"plain, two records", two, {1, 2}, {0, 0, 0}},
        {"two records, one copy", two, {}, {0, 1, 0}},
        {"copies before every record", five, {}, {0, 1, 0}},
        {"copies before slots 3 and 40", five, {1, 3}, {0, 2, 0}},
        {"copies before every record, slot 2 ending with the next length", probe, {}, {0, 1, 0}},
        {"plain, slot 2 ending with the next length", probe, {1, 2, 3, 4, 40}, {1, 0, 0}},
        {"copies before slots 4 and 40, slot 2 ending with the next length", probe, {1, 2}, {1, 1, 0}},
        {"copies before slots 2, 4 and 40, slot 2 ending with the next length", probe, {2}, {0, 2, 1}},
    };
    for (const auto& f : files) {
        const std::string codeCase = std::string("code file, ") + f.Case;
        EXPECT_EQ(CheckEveryDamagedByte(codeCase, Resaved(f.Written.Codes, f.FromDevice), f.Written, false), f.Expected)
            << codeCase;
        const std::string snapshotCase = std::string("snapshot, ") + f.Case;
        EXPECT_EQ(CheckEveryDamagedByte(snapshotCase, ResavedSnapshot(f.Written, f.FromDevice), f.Written, true),
                  f.Expected)
            << snapshotCase;
    }
}

// The shortened reading byte for byte: slot 1 ends with slot 2's length
// (0x0C); its own length damaged from 0x0A to 0x08 reads those two bytes as
// a copy before slot 2, and the file opens with slot 1 two bytes shorter,
// the code file and the snapshot alike. Nothing in the file tells it apart.
TEST(ProjectCodec, ADamagedLengthCanReadARecordsLastBytesAsACopy)
{
    TChannelImage written;
    written.Codes[1] = Bytes({0x0a, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x0c, 0});
    written.Codes[2] = Bytes({0x0c, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    const String codeFile = Bytes({8, 0, 1, 0, 10, 0, 2, 0, 20, 0}) + written.Codes[1] + written.Codes[2];
    ASSERT_EQ(vantrel::EncodeCodeFile(written.Codes), codeFile);
    const String snapshot = vantrel::EncodeSnapshot(written);
    const auto damaged = [](String File, std::size_t At) {
        File[At] = 0x08;
        return File;
    };
    TSlotRecords shortened = written.Codes;
    shortened[1] = Bytes({0x08, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
    const struct {
        const char* Case;
        String File;
        bool Snapshot;
        const TSlotRecords& Opens;
    } cases[] = {
        {"code file as written", codeFile, false, written.Codes},
        {"code file with the first length 8", damaged(codeFile, 10), false, shortened},
        {"snapshot as written", snapshot, true, written.Codes},
        {"snapshot with the first length 8", damaged(snapshot, 18), true, shortened},
    };
    for (const auto& c : cases) {
        TChannelImage image;
        String error;
        EXPECT_TRUE(Decode(c.Snapshot, c.File, image, error)) << c.Case << ": " << error;
        EXPECT_EQ(image.Codes, c.Opens) << c.Case;
    }
}

TEST(ProjectCodec, MalformedFilesLeaveTheChannelAsItWas)
{
    const String r = Record(4, 7);
    const struct {
        const char* Case;
        String File;
    } codeFiles[] = {
        {"no head", Bytes({4})},
        {"table past the end", Bytes({8, 0, 1, 0, 10, 0})},
        {"offset outside the file", Bytes({4, 0, 1, 0, 40, 0}) + r},
        {"record length 1", Bytes({4, 0, 1, 0, 6, 0, 1, 0, 9, 9})},
        {"record length 0", Bytes({4, 0, 1, 0, 6, 0, 0, 0, 9, 9})},
        {"record length 2049", Bytes({4, 0, 1, 0, 6, 0, 0x01, 0x08}) + String(2047, 'x')},
        {"record past the end", Bytes({4, 0, 1, 0, 6, 0, 9, 0, 1, 2})},
        {"length byte at the end", Bytes({4, 0, 1, 0, 6, 0, 4})},
        // An offset of 0 would take the file's own head for slot 0.
        {"offset 0", Bytes({4, 0, 0, 0, 0, 0, 6, 0, 0xAA, 0xBB, 0xCC, 0xDD})},
        {"offset inside the table", Bytes({8, 0, 1, 0, 6, 0, 2, 0, 10, 0}) + r + r},
        {"table length 5", Bytes({5, 0, 1, 0, 7, 0, 0}) + r},
        {"table length 2", Bytes({2, 0, 1, 0}) + r},
        // The first record's bytes 2 and 3 read as a 2-byte record of their own.
        {"overlapping records", Bytes({8, 0, 1, 0, 10, 0, 2, 0, 12, 0, 6, 0, 2, 0, 9, 9})},
        {"the second record before the first", Bytes({8, 0, 1, 0, 14, 0, 2, 0, 10, 0}) + r + r},
        {"a gap before a record", Bytes({4, 0, 1, 0, 8, 0, 0, 0}) + r},
        {"a gap between records", Bytes({8, 0, 1, 0, 10, 0, 2, 0, 15, 0}) + r + Bytes({0}) + r},
        {"a byte after the last record", Bytes({4, 0, 1, 0, 6, 0}) + r + Bytes({0})},
        {"bytes after an empty table", Bytes({0, 0, 4, 0})},
    };
    TSlotRecords before;
    before[9] = Record(12, 9);
    for (const auto& c : codeFiles) {
        TSlotRecords codes = before;
        String error;
        EXPECT_FALSE(vantrel::DecodeCodeFile(c.File, codes, error)) << c.Case;
        EXPECT_FALSE(error.empty()) << c.Case;
        EXPECT_EQ(codes, before) << c.Case;
    }

    TChannelImage good;
    good.Codes[1] = r;
    good.Names[0] = "n";
    const String snapshot = vantrel::EncodeSnapshot(good);
    auto withHead = [&](unsigned NamesOffset, unsigned NamesLength) {
        String s = snapshot;
        s[0] = static_cast<char>(NamesOffset);
        s[1] = static_cast<char>(NamesOffset >> 8);
        s[4] = static_cast<char>(NamesLength);
        s[5] = static_cast<char>(NamesLength >> 8);
        return s;
    };
    const struct {
        const char* Case;
        String File;
    } snapshots[] = {
        {"short head", snapshot.substr(0, 9)},
        {"names cut off", snapshot.substr(0, snapshot.size() - 1)},
        {"names past the end", withHead(18, 200)},
        {"fewer than 100 names", withHead(18, 50)},
        {"a name past the list", withHead(snapshot.size() - 2, 2)},
        {"a bad record", snapshot.substr(0, 14) + Bytes({1, 0}) + snapshot.substr(16)},
        {"a byte after the names", snapshot + Bytes({0})},
        {"a gap before the names", [&] {
             String s = snapshot.substr(0, 18) + Bytes({0}) + snapshot.substr(18);
             s[0] = 19;
             return s;
         }()},
        {"names overlapping the record", withHead(17, static_cast<unsigned>(snapshot.size() - 17))},
        {"names with a byte to spare", withHead(18, static_cast<unsigned>(snapshot.size() - 17)) + Bytes({0})},
        {"table length 6", snapshot.substr(0, 8) + Bytes({6, 0}) + snapshot.substr(10)},
    };
    TChannelImage image;
    image.Codes[50] = Record(30, 50);
    image.Names[50] = Tongdao;
    for (const auto& c : snapshots) {
        TChannelImage channel = image;
        String error;
        EXPECT_FALSE(vantrel::DecodeSnapshot(c.File, channel, error)) << c.Case;
        EXPECT_EQ(channel.Codes, image.Codes) << c.Case;
        EXPECT_EQ(channel.Names, image.Names) << c.Case;
    }
}

TEST(ProjectCodec, AFullChannelOpensWholeAndNotCutAtAnyRecordBoundary)
{
    // Past 65535 the offsets hold only the low 16 bits of a position: a cut
    // channel must not take earlier records for the missing ones.
    const TChannelImage full = FullChannel();
    const String codeFile = vantrel::EncodeCodeFile(full.Codes);
    const String snapshot = vantrel::EncodeSnapshot(full);
    TSlotRecords codes;
    TChannelImage image;
    String error;
    ASSERT_TRUE(vantrel::DecodeCodeFile(codeFile, codes, error)) << error;
    EXPECT_EQ(codes, full.Codes);
    ASSERT_TRUE(vantrel::DecodeSnapshot(snapshot, image, error)) << error;
    EXPECT_EQ(image.Codes, full.Codes);
    EXPECT_EQ(image.Names, full.Names);

    TSlotRecords sentinel;
    sentinel[77] = Record(9, 77);
    for (std::size_t cut : RecordBoundaries(full.Codes, 2)) {
        if (cut == codeFile.size())
            continue;
        codes = sentinel;
        EXPECT_FALSE(vantrel::DecodeCodeFile(codeFile.substr(0, cut), codes, error)) << "code file cut at " << cut;
        EXPECT_EQ(codes, sentinel) << "code file cut at " << cut;
    }
    for (std::size_t cut : RecordBoundaries(full.Codes, 10)) {
        image.Codes = sentinel;
        EXPECT_FALSE(vantrel::DecodeSnapshot(snapshot.substr(0, cut), image, error)) << "snapshot cut at " << cut;
        EXPECT_EQ(image.Codes, sentinel) << "snapshot cut at " << cut;
    }
}

// One piece of damage to a file as written: a cut (often at a record
// boundary), bytes added at the end or anywhere, bytes taken out, or a
// changed table length, record offset, record length or (for a snapshot)
// names offset or length. Changes that make another well-formed file (a
// record's contents, a slot number, a name) are not damage the format can see.
void Damage(std::mt19937& Random, String& File, const TSlotRecords& Codes, std::size_t Head)
{
    const auto pick = [&](std::size_t N) { return static_cast<std::size_t>(Random() % N); };
    const auto changeU16 = [&](std::size_t At) {
        const unsigned old = ByteAt(File, At) | (ByteAt(File, At + 1) << 8);
        const unsigned value = (old + 1 + Random() % 0xFFFF) & 0xFFFF;
        File[At] = static_cast<char>(value & 0xFF);
        File[At + 1] = static_cast<char>(value >> 8);
    };
    const std::vector<std::size_t> boundaries = RecordBoundaries(Codes, Head);
    const std::size_t records = boundaries.size() - 1;
    const std::size_t size = File.size();
    switch (Random() % (Head == 2 ? 8 : 9)) {
    case 0: File.resize(pick(size)); break;
    case 1: File.resize(std::min(boundaries[pick(boundaries.size())], size - 1)); break;
    case 2: File += String(1 + pick(8), static_cast<char>(Random())); break;
    case 3: File.insert(pick(size + 1), String(1 + pick(4), static_cast<char>(Random()))); break;
    case 4: File.erase(pick(size), 1 + pick(4)); break;
    case 5: changeU16(Head - 2); break;
    case 6:
        if (records > 0)
            changeU16(Head + 4 * pick(records) + 2);
        else
            File += String(1, '\0');
        break;
    case 7:
        if (records > 0)
            changeU16(boundaries[pick(records)]);
        else
            File.resize(size - 1);
        break;
    default: changeU16(pick(2) * 4 + pick(2) * 2); break;
    }
}

// The slots whose records a resaving program held as the device gave them,
// chosen at random: none (a copy before every record after the first),
// every slot (the plain layout), or each slot with even odds.
std::vector<std::size_t> RandomFromDevice(std::mt19937& Random)
{
    std::vector<std::size_t> slots;
    const unsigned choice = Random() % 3;
    for (std::size_t slot = 0; slot < vantrel::ChannelSlots; ++slot)
        if (choice == 1 || (choice == 2 && Random() % 2 == 0))
            slots.push_back(slot);
    return slots;
}

// Files of every layout, damaged once: refused, or opened as written or in
// one of the named ambiguous readings.
TEST(ProjectCodec, DamagedFilesAreRefusedOrOpenAsWritten)
{
    std::mt19937 random(29);
    TChannelImage sentinel;
    sentinel.Codes[77] = Record(9, 77);
    sentinel.Names[77] = Tongdao;
    for (int i = 0; i < 4000; ++i) {
        const TChannelImage source = i % 200 == 0 ? FullChannel()
                                                  : RandomChannel(random, static_cast<int>(random() % 12),
                                                                  random() % 4 == 0 ? 2048 : 40);
        TChannelImage held = source;
        held.Codes = Held(source.Codes, RandomFromDevice(random));
        String error;
        String codeFile = vantrel::EncodeCodeFile(held.Codes);
        Damage(random, codeFile, held.Codes, 2);
        TSlotRecords codes = sentinel.Codes;
        if (vantrel::DecodeCodeFile(codeFile, codes, error))
            ASSERT_NE(HowOpened(source.Codes, codes), Opened::Otherwise)
                << "damaged code file " << i << " opened with other codes";
        else
            ASSERT_EQ(codes, sentinel.Codes) << "refused code file " << i;

        String snapshot = vantrel::EncodeSnapshot(held);
        Damage(random, snapshot, held.Codes, 10);
        TChannelImage image = sentinel;
        if (vantrel::DecodeSnapshot(snapshot, image, error)) {
            ASSERT_NE(HowOpened(source.Codes, image.Codes), Opened::Otherwise)
                << "damaged snapshot " << i << " opened with other codes";
            ASSERT_EQ(image.Names, source.Names) << "damaged snapshot " << i << " opened with other names";
        } else {
            ASSERT_EQ(image.Codes, sentinel.Codes) << "refused snapshot " << i;
            ASSERT_EQ(image.Names, sentinel.Names) << "refused snapshot " << i;
        }
    }
}

// Accepted contents must be well formed and survive a second round trip.
void CheckAccepted(const TChannelImage& Image, const char* Kind, int Case)
{
    for (const String& code : Image.Codes) {
        if (code.empty())
            continue;
        ASSERT_GE(code.size(), 2u) << Kind << " case " << Case;
        ASSERT_LE(code.size(), 2048u) << Kind << " case " << Case;
        ASSERT_EQ(ByteAt(code, 0) | (ByteAt(code, 1) << 8), static_cast<int>(code.size())) << Kind << " case " << Case;
    }
    TChannelImage again;
    String error;
    ASSERT_TRUE(vantrel::DecodeSnapshot(vantrel::EncodeSnapshot(Image), again, error)) << Kind << " case " << Case;
    ASSERT_EQ(again.Codes, Image.Codes) << Kind << " case " << Case;
}

void Mutate(std::mt19937& Random, String& File)
{
    for (unsigned n = 1 + Random() % 4; n > 0; --n) {
        const std::size_t size = File.size();
        switch (Random() % 6) {
        case 0:
        case 1:
            if (size > 0)
                File[Random() % size] = static_cast<char>(Random());
            break;
        case 2:   // a byte of the head or table, where it hurts most
            if (size > 0)
                File[Random() % std::min<std::size_t>(size, 24)] = static_cast<char>(Random());
            break;
        case 3:
            File.resize(size == 0 ? 0 : Random() % size);
            break;
        case 4:
            File.insert(size == 0 ? 0 : Random() % size, String(1 + Random() % 4, static_cast<char>(Random())));
            break;
        default:
            if (size > 0)
                File.erase(Random() % size, 1 + Random() % 3);
            break;
        }
    }
}

TEST(ProjectCodec, RandomizedFilesNeverHarmTheChannel)
{
    constexpr int Runs = 60000;   // each run: one generated file of each kind and a mutation of each
    std::mt19937 random(20261210);
    TChannelImage sentinel;
    sentinel.Codes[77] = Record(9, 77);
    sentinel.Names[77] = Tongdao;
    for (int i = 0; i < Runs; ++i) {
        const bool big = i % 2000 == 0;
        const TChannelImage source =
            big ? FullChannel() : RandomChannel(random, static_cast<int>(random() % 6), random() % 8 == 0 ? 2048 : 24);
        TChannelImage held = source;
        held.Codes = Held(source.Codes, RandomFromDevice(random));
        const String codeFile = vantrel::EncodeCodeFile(held.Codes);
        const String snapshot = vantrel::EncodeSnapshot(held);
        String error;

        TSlotRecords codes = sentinel.Codes;
        ASSERT_TRUE(vantrel::DecodeCodeFile(codeFile, codes, error)) << "generated code file " << i << ": " << error;
        ASSERT_EQ(codes, source.Codes) << "generated code file " << i;
        TChannelImage image = sentinel;
        ASSERT_TRUE(vantrel::DecodeSnapshot(snapshot, image, error)) << "generated snapshot " << i << ": " << error;
        ASSERT_EQ(image.Codes, source.Codes) << "generated snapshot " << i;
        ASSERT_EQ(image.Names, source.Names) << "generated snapshot " << i;

        String mutated = codeFile;
        Mutate(random, mutated);
        codes = sentinel.Codes;
        if (vantrel::DecodeCodeFile(mutated, codes, error)) {
            TChannelImage accepted;
            accepted.Codes = codes;
            CheckAccepted(accepted, "mutated code file", i);
        } else {
            ASSERT_EQ(codes, sentinel.Codes) << "refused code file " << i;
        }
        mutated = snapshot;
        Mutate(random, mutated);
        image = sentinel;
        if (vantrel::DecodeSnapshot(mutated, image, error)) {
            CheckAccepted(image, "mutated snapshot", i);
        } else {
            ASSERT_EQ(image.Codes, sentinel.Codes) << "refused snapshot " << i;
            ASSERT_EQ(image.Names, sentinel.Names) << "refused snapshot " << i;
        }
        if (HasFatalFailure())
            return;
    }
}

} // namespace
