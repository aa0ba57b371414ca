// The code file and snapshot layouts byte for byte, their round trips
// (records of 2 to 2048 bytes, Chinese names, channels past 65535 bytes),
// the layouts a program that resaved its records with copied lengths
// writes, the files the readers refuse, every damaged byte of the structure
// with the readings it cannot tell apart counted, and randomized runs with
// fixed seeds over generated, damaged and mutated files of every layout in
// which nothing crashes and every refused file leaves the channel as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "manager/ProjectCodec.h"

namespace {

using vantrel::TChannelImage;
using vantrel::TSlotNames;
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

unsigned U16(const String& In, std::size_t At) { return ByteAt(In, At) | (ByteAt(In, At + 1) << 8); }

String LengthBytes(std::size_t Length)
{
    return Bytes({static_cast<int>(Length & 0xFF), static_cast<int>(Length >> 8)});
}

// A program that reads each record's leading length as the length of what
// follows holds each record it read from a file with the two bytes that
// followed it there, and writes the records back as it holds them. What it
// holds after reading File (its entry table at Head): from each entry's
// offset, the length and that many bytes more (fewer at the end of the file).
TSlotRecords ReadByTheEarlierProgram(const String& File, std::size_t Head)
{
    TSlotRecords held;
    for (std::size_t entry = Head; entry < Head + U16(File, Head - 2); entry += 4) {
        const std::size_t at = U16(File, entry + 2);
        held[U16(File, entry) % vantrel::ChannelSlots] = File.substr(at, 2 + U16(File, at));
    }
    return held;
}

// The codes such held records stand for: each cut to its own length.
TSlotRecords Meant(const TSlotRecords& Held)
{
    TSlotRecords codes = Held;
    for (String& code : codes)
        if (!code.empty())
            code.resize(U16(code, 0));
    return codes;
}

// What that program holds after reading a plain file of Codes (records
// past 64 KiB taken where they lie): each record but the last with the next
// one's first two bytes. FromDevice names the slots held without them, read
// from the device since.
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

String Saved(bool Snapshot, const TSlotRecords& Held, const TSlotNames& Names)
{
    return Snapshot ? vantrel::EncodeSnapshot({Held, Names}) : vantrel::EncodeCodeFile(Held);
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

// How that program holds four codes read from a file and then edited, or
// after an undo, as it saves them.
struct TEdited {
    TSlotRecords ReadFromAFile, LastDeleted, LearnedBetween, MiddleDeleted, Pasted, UndoneFromDevice, UndoneFromAFile;
};

TEdited EditedFourRecords(const TSlotNames& Names)
{
    TEdited e;
    const TSlotRecords four = FourRecords();
    e.ReadFromAFile = ReadByTheEarlierProgram(vantrel::EncodeCodeFile(four), 2);
    e.LastDeleted = e.ReadFromAFile;
    e.LastDeleted[40].clear();
    e.LearnedBetween = e.ReadFromAFile;
    e.LearnedBetween[10] = Record(11, 10);
    e.MiddleDeleted = e.ReadFromAFile;
    e.MiddleDeleted[2].clear();
    e.Pasted = e.ReadFromAFile;   // slots 1 and 2 copied, pasted into 20 and 21
    e.Pasted[20] = e.ReadFromAFile[1];
    e.Pasted[21] = e.ReadFromAFile[2];
    e.UndoneFromDevice = ReadByTheEarlierProgram(vantrel::EncodeSnapshot({four, Names}), 10);
    e.UndoneFromAFile = ReadByTheEarlierProgram(vantrel::EncodeSnapshot({e.ReadFromAFile, Names}), 10);
    return e;
}

// Every layout that program saves, the code file and the snapshot alike: two
// carried bytes before no record, one, some or every record after the first
// (past 64 KiB too), repeating that record's length, another's or none, and
// after the last record; each opened with the codes in their slots and the
// names as written. Every cut of each is refused but one: a code file cut
// just before the two bytes after its last record holds the same codes.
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
    const TEdited edited = EditedFourRecords(four.Names);
    ASSERT_EQ(edited.ReadFromAFile, Held(four.Codes)) << "the model of a file read, both ways";
    const TChannelImage full = FullChannel();
    std::vector<std::size_t> everyThird;
    for (std::size_t slot = 0; slot < 100; slot += 3)
        everyThird.push_back(slot);
    // The two bytes after the last record, read from the snapshot: the
    // first name's length and first byte.
    const String nameStart = Bytes({21, 'a'});
    const struct {
        const char* Case;
        TSlotRecords Held;
        const TSlotNames& Names;
        std::size_t Carrying;   // records held with two bytes more
        String AfterLast;       // the two bytes after the last record, if any
    } layouts[] = {
        {"plain: every code read from the device", four.Codes, four.Names, 0, ""},
        {"two codes read from a file: one copy", Held(two.Codes), two.Names, 1, ""},
        {"four codes read from a file: a copy before each after the first", edited.ReadFromAFile, four.Names, 3, ""},
        {"read from a file, slot 2 learned again: copies before slots 2 and 40", Held(four.Codes, {2}), four.Names, 2, ""},
        {"slots 1 to 3 read from a file, slot 40 learned: copies before slots 2 and 3", Held(four.Codes, {3}),
         four.Names, 2, ""},
        {"one copy, before the last of four codes", Held(four.Codes, {1, 2}), four.Names, 1, ""},
        {"one copy, before the second of four codes", Held(four.Codes, {2, 3}), four.Names, 1, ""},
        {"a full channel read from a file: a copy before each of 99", Held(full.Codes), full.Names, 99, ""},
        {"a full channel read from a file, every third code learned again", Held(full.Codes, everyThird), full.Names,
         66, ""},
        {"read from a file, the last code deleted: slot 40's length after the last record", edited.LastDeleted,
         four.Names, 3, LengthBytes(300)},
        {"read from a file, slot 10 learned between 3 and 40: slot 40's length before slot 10",
         edited.LearnedBetween, four.Names, 3, ""},
        {"read from a file, slot 2 deleted: slot 2's length before slot 3", edited.MiddleDeleted, four.Names, 2, ""},
        {"read from a file, slots 1 and 2 pasted into 20 and 21: other lengths before slots 20 and 40",
         edited.Pasted, four.Names, 5, ""},
        {"an undo of codes read from the device: the names' first bytes after the last record",
         edited.UndoneFromDevice, four.Names, 4, nameStart},
        {"an undo of codes read from a file: the names' first bytes after the last record", edited.UndoneFromAFile,
         four.Names, 4, nameStart},
    };
    TChannelImage sentinel;
    sentinel.Codes[77] = Record(9, 77);
    sentinel.Names[77] = "kept";
    for (const auto& l : layouts) {
        const TSlotRecords meant = Meant(l.Held);
        std::size_t carrying = 0;
        for (std::size_t slot = 0; slot < meant.size(); ++slot)
            carrying += l.Held[slot].size() != meant[slot].size();
        ASSERT_EQ(carrying, l.Carrying) << l.Case;
        for (bool snapshot : {false, true}) {
            const String file = Saved(snapshot, l.Held, l.Names);
            const String plain = Saved(snapshot, meant, l.Names);
            const char* kind = snapshot ? "snapshot" : "code file";
            ASSERT_EQ(file.size(), plain.size() + 2 * l.Carrying) << kind << ", " << l.Case;
            const std::size_t recordsEnd = snapshot ? U16(file, 0) : file.size();
            ASSERT_EQ(file.substr(recordsEnd - l.AfterLast.size(), l.AfterLast.size()), l.AfterLast) << kind << ", " << l.Case;
            TChannelImage image = sentinel;
            String error;
            EXPECT_TRUE(Decode(snapshot, file, image, error)) << kind << ", " << l.Case << ": " << error;
            EXPECT_EQ(image.Codes, meant) << kind << ", " << l.Case;
            EXPECT_EQ(image.Names, snapshot ? l.Names : sentinel.Names) << kind << ", " << l.Case;

            // Every length for a small file; for a full one, at and two
            // bytes around every record boundary (where the copies lie).
            std::vector<std::size_t> cuts;
            if (file.size() < 4096) {
                for (std::size_t cut = 0; cut < file.size(); ++cut)
                    cuts.push_back(cut);
            } else {
                for (std::size_t boundary : RecordBoundaries(l.Held, snapshot ? 10 : 2))
                    for (std::size_t cut : {boundary - 2, boundary, boundary + 2})
                        if (cut < file.size())
                            cuts.push_back(cut);
            }
            for (std::size_t cut : cuts) {
                image = sentinel;
                const std::string where = std::string(kind) + ", " + l.Case + ", cut at " + std::to_string(cut);
                if (!snapshot && !l.AfterLast.empty() && cut == file.size() - 2) {
                    ASSERT_TRUE(Decode(snapshot, file.substr(0, cut), image, error)) << where << ": " << error;
                    ASSERT_EQ(image.Codes, meant) << where;
                    continue;
                }
                ASSERT_FALSE(Decode(snapshot, file.substr(0, cut), image, error)) << where;
                ASSERT_EQ(image.Codes, sentinel.Codes) << where;
                ASSERT_EQ(image.Names, sentinel.Names) << where;
            }
        }
    }
}

// A code file or snapshot of Codes' records with Gaps[i] bytes before the
// i-th of them and Tail bytes after the last (each 0xEE); a snapshot's
// names (all empty) start after those.
String Laid(bool Snapshot, const TSlotRecords& Codes, const std::vector<std::size_t>& Gaps, std::size_t Tail)
{
    const std::size_t head = Snapshot ? 10 : 2;
    String table, records;
    std::size_t i = 0;
    for (std::size_t slot = 0; slot < Codes.size(); ++slot) {
        if (Codes[slot].empty())
            continue;
        records += String(Gaps[i++], '\xEE');
        table += LengthBytes(slot);
        records += Codes[slot];
        table += LengthBytes(0);   // placed below
    }
    String file = String(head - 2, '\0') + LengthBytes(table.size()) + table + records + String(Tail, '\xEE');
    std::size_t at = head + table.size();
    i = 0;
    for (std::size_t slot = 0, entry = head; slot < Codes.size(); ++slot) {
        if (Codes[slot].empty())
            continue;
        at += Gaps[i++];
        file.replace(entry + 2, 2, LengthBytes(at));
        at += Codes[slot].size();
        entry += 4;
    }
    if (Snapshot) {
        file.replace(0, 2, LengthBytes(file.size()));
        file.replace(4, 2, LengthBytes(vantrel::ChannelSlots));
        file += String(vantrel::ChannelSlots, '\0');
    }
    return file;
}

// Two bytes after a record, whatever they hold, are read (not before the
// first record); a gap of any other size is refused, the code file and the
// snapshot alike.
TEST(ProjectCodec, OnlyTwoBytesAfterARecordAreRead)
{
    TSlotRecords three;
    three[1] = Record(6, 1);
    three[2] = Record(5, 2);
    three[40] = Record(300, 40);
    const struct {
        const char* Case;
        std::vector<std::size_t> Gaps;
        std::size_t Tail;
        bool Opens;
    } cases[] = {
        {"as written", {0, 0, 0}, 0, true},
        {"two bytes before each record after the first and after the last", {0, 2, 2}, 2, true},
        {"two bytes after the last record only", {0, 0, 0}, 2, true},
        {"two bytes before the first record", {2, 0, 0}, 0, false},
        {"one byte between records", {0, 1, 0}, 0, false},
        {"three bytes between records", {0, 0, 3}, 0, false},
        {"four bytes between records", {0, 4, 0}, 0, false},
        {"one byte after the last record", {0, 2, 2}, 1, false},
        {"three bytes after the last record", {0, 0, 0}, 3, false},
        {"four bytes after the last record", {0, 2, 0}, 4, false},
    };
    for (const auto& c : cases)
        for (bool snapshot : {false, true}) {
            const std::string where = std::string(snapshot ? "snapshot, " : "code file, ") + c.Case;
            TChannelImage image;
            image.Codes[77] = Record(9, 77);
            const TChannelImage before = image;
            String error;
            const bool opened = Decode(snapshot, Laid(snapshot, three, c.Gaps, c.Tail), image, error);
            EXPECT_EQ(opened, c.Opens) << where << ": " << error;
            EXPECT_EQ(image.Codes, c.Opens ? three : before.Codes) << where;
            // A record out of place is refused with both places it may take.
            if (!opened && std::string(c.Case).find("bytes between records") != std::string::npos)
                EXPECT_EQ(error, "a record does not lie where its entry says, right after the record before it or "
                                 "two bytes later")
                    << where;
        }
}

// How a file opened after one damaged byte differs from the file as written.
// The format has no checksum, and a record may be followed by two bytes of
// any value: a damaged length or offset that moves a record's start or end
// by those two bytes opens the file with that one record
// - shortened: its last two bytes read as two after it, its length 2 less;
// - lengthened: the two bytes after it read as its last two, its length 2 more;
// - shifted: read from the two bytes before it (taken for its length) or
//   from its own third byte.
// And a code file has no names after its records to hold its end in place:
// two bytes inserted into a record or taken out of it leave that record its
// start and length, and when every record after it reads from two bytes
// before or after its place (the two bytes before each repeating its length,
// say), the file opens
// - spliced: that record with those two bytes in it and its last two bytes
//   after it, or without them and the two bytes after it as its last two,
//   and every record after it as written or shifted.
enum class Opened { AsWritten, Shortened, Lengthened, Shifted, Spliced, Otherwise };

// Held: the records as written, each with the bytes after it that it carries.
Opened HowOpened(const TSlotRecords& Held, const TSlotRecords& Codes)
{
    const TSlotRecords written = Meant(Held);
    if (Codes == written)
        return Opened::AsWritten;
    // The records area: where each held record starts in it.
    String area;
    std::array<std::size_t, vantrel::ChannelSlots> start{};
    for (std::size_t slot = 0; slot < Held.size(); ++slot) {
        start[slot] = area.size();
        area += Held[slot];
    }
    std::vector<std::size_t> changed;
    for (std::size_t slot = 0; slot < written.size(); ++slot) {
        if (Codes[slot] == written[slot])
            continue;
        if (Codes[slot].empty() || written[slot].empty())
            return Opened::Otherwise;
        changed.push_back(slot);
    }
    const auto shifted = [&](std::size_t Slot) {
        const String& c = Codes[Slot];
        return (start[Slot] >= 2 && c == area.substr(start[Slot] - 2, c.size())) ||
               c == area.substr(start[Slot] + 2, c.size());
    };
    const String& c = Codes[changed[0]];
    const String& w = written[changed[0]];
    const std::size_t n = w.size();
    const std::size_t at = start[changed[0]];
    if (changed.size() == 1) {
        if (n >= 4 && c == LengthBytes(n - 2) + area.substr(at + 2, n - 4))
            return Opened::Shortened;
        if (c == LengthBytes(n + 2) + area.substr(at + 2, n))
            return Opened::Lengthened;
        if (shifted(changed[0]))
            return Opened::Shifted;
    }
    if (c.size() != n || !std::all_of(changed.begin() + 1, changed.end(), shifted))
        return Opened::Otherwise;
    for (std::size_t k = 2; k + 2 <= n; ++k)
        if (c.compare(0, k, w, 0, k) == 0 &&
            (c.compare(k + 2, n - k - 2, w, k, n - k - 2) == 0 || c.compare(k, n - k, area, at + k + 2, n - k) == 0))
            return Opened::Spliced;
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
// the records they place and the bytes before and after them: refused (the
// channel kept), or opened with the records as written. Two kinds of damage
// cannot be seen: a slot number moved to a free number between its
// neighbours' (the file then opens with that record in the new slot and
// every other record as written), and the ambiguous readings above, which
// are counted.
TAmbiguous CheckEveryDamagedByte(const std::string& Case, const String& File, const TSlotRecords& Held,
                                 const TSlotNames& Names, bool Snapshot)
{
    TAmbiguous ambiguous;
    const TSlotRecords written = Meant(Held);
    TChannelImage image;
    String error;
    EXPECT_TRUE(Decode(Snapshot, File, image, error)) << Case << ": " << error;
    EXPECT_EQ(image.Codes, written) << Case;
    const std::size_t head = Snapshot ? 10 : 2;
    const std::size_t tableEnd = head + U16(File, head - 2);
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
        const std::size_t record = U16(File, entry + 2);
        for (std::size_t at : {entry, entry + 1})
            places.push_back({at, entry});
        for (std::size_t at : {entry + 2, entry + 3, record, record + 1})
            places.push_back({at, noEntry});
        if (record == end + 2)
            for (std::size_t at : {end, end + 1})
                places.push_back({at, noEntry});
        end = record + U16(File, record);
    }
    if (end + 2 == (Snapshot ? U16(File, 0) : File.size()))
        for (std::size_t at : {end, end + 1})
            places.push_back({at, noEntry});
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
            EXPECT_EQ(image.Names, Snapshot ? Names : sentinel.Names) << where;
            TSlotRecords expected = written;
            if (place.SlotEntry != noEntry) {
                const std::size_t from = U16(File, place.SlotEntry);
                const std::size_t to = U16(damaged, place.SlotEntry);
                EXPECT_LT(to, expected.size()) << where << " opened slot " << to;
                if (to >= expected.size())
                    continue;
                EXPECT_TRUE(expected[to].empty()) << where << " opened over slot " << to;
                expected[to] = written[from];
                expected[from].clear();
                EXPECT_EQ(image.Codes, expected) << where;
                continue;
            }
            switch (HowOpened(Held, image.Codes)) {
            case Opened::AsWritten: break;
            case Opened::Shortened: ++ambiguous.Shortened; break;
            case Opened::Lengthened: ++ambiguous.Lengthened; break;
            case Opened::Shifted: ++ambiguous.Shifted; break;
            case Opened::Spliced:
            case Opened::Otherwise: ADD_FAILURE() << where << " opened with other codes"; break;
            }
        }
    return ambiguous;
}

// Each layout damaged in every byte of its structure. What one damaged byte
// cannot be told from, per file, for a record of length n (the fixtures'
// lengths and offsets change by 2 in their low byte alone):
// - shortened: each record of 4 bytes or more that the next record or the
//   end of the records follows directly (its length made n - 2);
// - lengthened: each record that two bytes follow (its length made n + 2);
// - shifted: each record after two bytes of value g, its offset made 2
//   less, where g ends it where a record or the end may follow: g = n or
//   n + 2 when nothing lies between it and what follows, n + 2 or n + 4 when
//   two bytes do; and each record after the first whose bytes 2 and 3 hold
//   such a length g' (n - 4 or n - 2, or n - 2 or n), its offset made 2 more.
// Two bytes as the program carries them ("[7]" for a length of 7) are
// written after the record that carries them.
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
    TSlotRecords probe = FiveWithANextLengthAtAnEnd();
    TSlotNames names;
    names[0] = "a name without a code";
    names[2] = "ends with the next length";
    const TEdited edited = EditedFourRecords(names);
    TSlotRecords gapOfNPlus2 = FourRecords();   // slot 2 (5 bytes) after two bytes of 7
    gapOfNPlus2[1] += LengthBytes(7);
    TSlotRecords gapOfNPlus4 = gapOfNPlus2;     // and slot 2 followed by two bytes, after two of 9
    gapOfNPlus4[1].replace(6, 2, LengthBytes(9));
    gapOfNPlus4[2] += Bytes({0x33, 0x44});
    TSlotRecords thirdByteNMinus2 = FourRecords();   // slot 2 (8 bytes) holding 6 at its bytes 2 and 3
    thirdByteNMinus2[2] = Bytes({8, 0, 6, 0, 1, 2, 3, 4});
    // Lengths: slot 1 6, slot 2 5 (8 in the last fixture), slot 3 7, slot 4 9, slot 40 300.
    const struct {
        const char* Case;
        TSlotRecords Held;
        const TSlotNames& Names;
        TAmbiguous Expected;
    } files[] = {
        // 1 2: both shortened.
        {"plain, two records", two.Codes, two.Names, {2, 0, 0}},
        // 1[12] 2: 2 shortened, 1 lengthened, 2 shifted (g = n).
        {"two records, one copy", Held(two.Codes), two.Names, {1, 1, 1}},
        // 1[5] 2[7] 3[9] 4[300] 40: 40 shortened, 1 to 4 lengthened, 40 shifted.
        {"copies before every record", Held(five.Codes), five.Names, {1, 4, 1}},
        // 1 2[7] 3 4[300] 40: 1, 3 and 40 shortened, 2 and 4 lengthened, 3 and 40 shifted.
        {"copies before slots 3 and 40", Held(five.Codes, {1, 3}), five.Names, {3, 2, 2}},
        {"copies before every record, slot 2 ending with the next length", Held(probe), names, {1, 4, 1}},
        // 1 2 3 4 40: all five shortened (slot 2's last two bytes, 7, among them).
        {"plain, slot 2 ending with the next length", probe, names, {5, 0, 0}},
        // 1 2 3[9] 4[300] 40: 1, 2 and 40 shortened, 3 and 4 lengthened, 40 shifted.
        {"copies before slots 4 and 40, slot 2 ending with the next length", Held(probe, {1, 2}), names, {3, 2, 1}},
        // 1[5] 2 3[9] 4[300] 40: 2 and 40 shortened, 1, 3 and 4 lengthened, 2 and 40 shifted.
        {"copies before slots 2, 4 and 40, slot 2 ending with the next length", Held(probe, {2}), names, {2, 3, 2}},
        // 1[5] 2[7] 3[300]: none shortened, all three lengthened, none shifted
        // (g = n, but two bytes follow).
        {"read from a file, the last code deleted", edited.LastDeleted, names, {0, 3, 0}},
        // 1[5] 2[7] 3[300] 10 40: 10 and 40 shortened, 1 to 3 lengthened, none
        // shifted (10 after 300).
        {"read from a file, slot 10 learned between 3 and 40", edited.LearnedBetween, names, {2, 3, 0}},
        // 1[5] 3[300] 40: 40 shortened, 1 and 3 lengthened, 40 shifted (3 after 5: no).
        {"read from a file, slot 2 deleted", edited.MiddleDeleted, names, {1, 2, 1}},
        // 1[5] 2[7] 3[300] 20[5] 21[7] 40: 40 shortened, the other five
        // lengthened, none shifted (40 after 7).
        {"read from a file, slots 1 and 2 pasted into 20 and 21", edited.Pasted, names, {1, 5, 0}},
        // 1[5] 2[7] 3[300] 40[21 'a']: all four lengthened.
        {"an undo of codes read from the device", edited.UndoneFromDevice, names, {0, 4, 0}},
        // 1[7] 2 3 40: 2, 3 and 40 shortened, 1 lengthened, 2 shifted (g = n + 2).
        {"two bytes of n + 2 before a record", gapOfNPlus2, names, {3, 1, 1}},
        // 1[9] 2[0x4433] 3 40: 3 and 40 shortened, 1 and 2 lengthened, 2 shifted (g = n + 4).
        {"two bytes of n + 4 before a record that two bytes follow", gapOfNPlus4, names, {2, 2, 1}},
        // 1 2 3 40: all four shortened, 2 shifted (read from its third byte, g' = n - 2).
        {"plain, a record holding its length less 2 at its third byte", thirdByteNMinus2, names, {4, 0, 1}},
    };
    for (const auto& f : files)
        for (bool snapshot : {false, true}) {
            const std::string where = std::string(snapshot ? "snapshot, " : "code file, ") + f.Case;
            EXPECT_EQ(CheckEveryDamagedByte(where, Saved(snapshot, f.Held, f.Names), f.Held, f.Names, snapshot),
                      f.Expected)
                << where;
        }
}

// The shortened reading byte for byte: slot 1 ends with two bytes of any
// value (here 0x66 0x77); its own length damaged from 0x0A to 0x08 reads
// them as two bytes between it and slot 2, and the file opens with slot 1
// two bytes shorter, the code file and the snapshot alike. Nothing in the
// file tells it apart.
TEST(ProjectCodec, ADamagedLengthCanReadARecordsLastBytesAsTwoAfterIt)
{
    TChannelImage written;
    written.Codes[1] = Bytes({0x0a, 0, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x66, 0x77});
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

// Codes as a resaving program may hold them, chosen at random: as read from
// a plain file (each but the last record with the next one's length), as
// read from the device (none carrying bytes), or after edits: each record,
// the last one too, carrying the next one's length, two bytes of any value
// or none.
TSlotRecords RandomHeld(std::mt19937& Random, const TSlotRecords& Codes)
{
    const unsigned choice = Random() % 3;
    if (choice == 0)
        return Held(Codes);
    TSlotRecords held = Codes;
    if (choice == 1)
        return held;
    const TSlotRecords fromAFile = Held(Codes);
    for (std::size_t slot = 0; slot < held.size(); ++slot) {
        if (held[slot].empty())
            continue;
        const unsigned carried = Random() % 3;
        if (carried == 1)
            held[slot] = fromAFile[slot];
        if (carried == 2 || (carried == 1 && held[slot] == Codes[slot]))
            held[slot] += Bytes({static_cast<int>(Random() & 0xFF), static_cast<int>(Random() & 0xFF)});
    }
    return held;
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
        held.Codes = RandomHeld(random, source.Codes);
        String error;
        String codeFile = vantrel::EncodeCodeFile(held.Codes);
        Damage(random, codeFile, held.Codes, 2);
        TSlotRecords codes = sentinel.Codes;
        if (vantrel::DecodeCodeFile(codeFile, codes, error))
            ASSERT_NE(HowOpened(held.Codes, codes), Opened::Otherwise)
                << "damaged code file " << i << " opened with other codes";
        else
            ASSERT_EQ(codes, sentinel.Codes) << "refused code file " << i;

        String snapshot = vantrel::EncodeSnapshot(held);
        Damage(random, snapshot, held.Codes, 10);
        TChannelImage image = sentinel;
        if (vantrel::DecodeSnapshot(snapshot, image, error)) {
            const Opened how = HowOpened(held.Codes, image.Codes);
            ASSERT_TRUE(how != Opened::Otherwise && how != Opened::Spliced)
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
        held.Codes = RandomHeld(random, source.Codes);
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
