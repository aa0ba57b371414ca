// Packed skins: the container reader over containers made by the tests,
// well-formed, unusual and damaged.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../../support/TempDir.h"
#include "../../support/SkinPackBuilder.h"
#include "../../support/WarningRecorder.h"
#include "framework/ZDecompressionStream.h"
#include "skin/model/zqSkinPack.h"

using skintest::PackEntries;
using skintest::TPackEntry;

namespace {

// Copies the stream's whole contents, byte 0 up to Size, into a String whatever its current
// position, so unpacked entries and options compare as plain text; Size is reached through a
// const_cast on the const reference.
String Text(const TMemoryStream& S)
{
    return String(static_cast<const char*>(S.Memory()), static_cast<std::size_t>(const_cast<TMemoryStream&>(S).Size()));
}

// Unpacks Bytes through a reader that is handed the stream.
void Unpack(const String& Bytes, TzqSkinConvertor& Reader, TMemoryStream& Source)
{
    // Clear first: DamagedContainers and FindItem reuse one source stream for several containers,
    // and bytes left from a longer earlier case would otherwise trail the new ones.
    Source.Clear();
    Source.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
    // The source is handed over before Unpack, which reads from it; the tests then check through
    // Source() whether the reader still holds it.
    Reader.SetSource(&Source);
    Reader.Unpack();
}

// Random bytes that deflate cannot shrink, from a fixed seed.
String Noise(std::size_t Size, unsigned Seed)
{
    String s(Size, '\0');
    unsigned x = Seed;
    for (char& c : s) {
        // A 32-bit linear congruential step, wrapping modulo 2^32; with seed 7 the first x is 7 *
        // 1103515245 + 12345 mod 2^32 = 3429651764.
        x = x * 1103515245u + 12345u;
        // Only the top byte is kept because the low bits of a power-of-two LCG repeat with short
        // periods; 3429651764 >> 24 gives 204 (0xCC) as the first byte for seed 7.
        c = static_cast<char>(x >> 24);
    }
    return s;
}

}   // namespace

TEST(SkinPack, Entries)
{
    // Since noise does not shrink, the packed entry stays near 150000 bytes, more than 2 * 65536 =
    // 131072, so its deflate data reaches into a third block.
    const String big = Noise(150000, 7);   // spans several 64 KiB blocks of the source
    struct Case {
        const char* Name;
        std::vector<TPackEntry> Entries;
        const char* Options;                 // nullptr: no options entry
        // The expected images in container order, with whether each counts as a bitmap: a name
        // ending in .bmp in any case does, while "b" and "c.bmp.jpg" do not.
        std::vector<std::pair<String, bool>> Items;
    };
    // An options entry is never an image whatever the case of its name, and when two appear only
    // the later one's text is kept.
    const Case cases[] = {
        {"options first", {{"Options.dat", "[A]\nX=1\n"}, {"M.BMP", "bmp"}, {"P.jpg", "jpg"}}, "[A]\nX=1\n",
         {{"M.BMP", true}, {"P.jpg", false}}},
        {"options last, name in another case", {{"a.bmp", "1"}, {"OPTIONS.DAT", "opt"}}, "opt", {{"a.bmp", true}}},
        {"only the options", {{"options.Dat", "o"}}, "o", {}},
        {"two options entries: the later one", {{"Options.dat", "first"}, {"X.Bmp", "x"}, {"Options.dat", "second"}},
         "second", {{"X.Bmp", true}}},
        {"no options entry", {{"a.BMP", "1"}, {"b", "2"}, {"c.bmp.jpg", "3"}}, nullptr,
         {{"a.BMP", true}, {"b", false}, {"c.bmp.jpg", false}}},
        {"an empty entry between others", {{"E.BMP", ""}, {"Options.dat", "o"}, {"F.BMP", "f"}}, "o",
         {{"E.BMP", true}, {"F.BMP", true}}},
        {"a large entry across blocks", {{"BIG.BMP", big}, {"Options.dat", "o"}, {"S.BMP", "s"}}, "o",
         {{"BIG.BMP", true}, {"S.BMP", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TzqSkinConvertor reader;
        TMemoryStream source;
        Unpack(PackEntries(c.Entries), reader, source);
        if (c.Options == nullptr) {
            EXPECT_EQ(nullptr, reader.Options);
        } else {
            ASSERT_NE(nullptr, reader.Options);
            EXPECT_EQ(c.Options, Text(*reader.Options));
        }
        // The options entry is not counted, so the image count equals the expected items.
        ASSERT_EQ(static_cast<int>(c.Items.size()), reader.ImageCount());
        for (std::size_t i = 0; i < c.Items.size(); ++i) {
            EXPECT_EQ(c.Items[i].first, reader.Files[i].Name);
            EXPECT_EQ(c.Items[i].second, reader.Files[i].IsBitmap);
            // The expected data is looked up by name in the input entries; every input entry of
            // that name must match.
            for (const TPackEntry& e : c.Entries) {
                if (e.Name == c.Items[i].first) {
                    EXPECT_EQ(e.Data, Text(*reader.Files[i].Data)) << e.Name;
                }
            }
        }
        EXPECT_EQ(&source, reader.Source());   // a stream handed in is never freed
    }
}

TEST(SkinPack, WrongMagicWarnsOnce)
{
    skintest::TWarningRecorder warnings;
    TzqSkinConvertor reader;
    TMemoryStream source;
    String bytes = PackEntries({{"Options.dat", "o"}, {"A.BMP", "a"}});
    // Byte 3 is the last of the four magic bytes "ZVpk"; changing only its case is enough for
    // refusal.
    bytes[3] = 'K';
    Unpack(bytes, reader, source);
    ASSERT_EQ(1u, warnings.Texts().size());
    EXPECT_EQ("Loaded data is not packed ZorvikSkin file", warnings.Texts()[0]);
    EXPECT_EQ(nullptr, reader.Options);
    EXPECT_EQ(0, reader.ImageCount());
    // After refusal the reader drops the stream it was handed and keeps no options or images.
    EXPECT_EQ(nullptr, reader.Source());

    // An empty input and one of three bytes, both shorter than the magic, are also refused with a
    // warning rather than an exception, so the count reaches 1 + 2 = 3.
    for (const String& tiny : {String(), String("ZVp")}) {
        Unpack(tiny, reader, source);
        EXPECT_EQ(nullptr, reader.Source());
    }
    EXPECT_EQ(3u, warnings.Texts().size());
}

TEST(SkinPack, DamagedContainers)
{
    // The empty entry "E" ends the container, so truncations fall inside names, sizes and deflate
    // data alike.
    const std::vector<TPackEntry> good = {{"Options.dat", "[A]\nX=1\n"}, {"M.BMP", Noise(3000, 3)}, {"E", ""}};
    const String whole = PackEntries(good);
    TzqSkinConvertor reader;
    TMemoryStream source;

    // Every truncation after the magic is a stream read error; nothing is read past the end.
    for (std::size_t length = 4; length < whole.size(); ++length) {
        // Starting at 4 keeps the whole magic, so each cut reaches the read-error path instead of
        // the wrong-magic warning.
        SCOPED_TRACE(length);
        EXPECT_THROW(Unpack(whole.substr(0, length), reader, source), EReadError);
    }

    struct Bad {
        const char* Name;
        String Bytes;
        bool Inflate;   // EZDecompressionError, else EReadError
        const char* Says = nullptr;   // a part of the message, where one is checked
    };
    String flipped = whole;
    // Past the 5-byte name and its 4-byte size field, 10 bytes into the zlib stream, beyond its
    // 2-byte header; the XOR with 0x55 flips four bits there.
    flipped[whole.find("M.BMP") + 5 + 4 + 10] ^= 0x55;   // inside the picture's deflate data
    String count = "ZVpk";
    skintest::PutInt32(count, MaxPackedEntries + 1);
    // The zero padding keeps data after the count, so the refusal is not just an early end of the
    // data.
    count += String(100000, '\0');
    String negative = "ZVpk";
    skintest::PutInt32(negative, -1);
    String longName = "ZVpk";
    skintest::PutInt32(longName, 1);
    skintest::PutInt32(longName, MaxPackedNameLength + 1);
    longName += String(400, 'N');
    // A preset dictionary asked for: header 78 BB, then a dictionary id.
    String dictionary = "ZVpk";
    // Entry count 1, name length 1, the name "A", then a declared size of 1, the same layout
    // PackEntries writes.
    skintest::PutInt32(dictionary, 1);
    skintest::PutInt32(dictionary, 1);
    dictionary += "A";
    skintest::PutInt32(dictionary, 1);
    dictionary += String("\x78\xBB\x00\x00\x00\x01\x03\x00\x00\x00\x00\x01", 12);
    // The third field of a TPackEntry overrides the declared size U. For "abc" declared as 4 the
    // data runs short. For 0xFFFFFFFF, which would be -1 as a signed 32-bit size, the same 32 MiB
    // message is required, so it is caught as too large.
    const Bad cases[] = {
        {"damaged deflate data", flipped, true},
        {"a preset dictionary", dictionary, true},
        {"fewer bytes than U", PackEntries({{"A.BMP", "abc", 4}}), false, "fewer bytes than its size"},
        {"more bytes than U", PackEntries({{"A.BMP", "abcd", 3}, {"B.BMP", "b"}}), true},
        {"U beyond the cap", PackEntries({{"A.BMP", "a", Int64(MaxPackedEntrySize) + 1}}), false,
         "an entry is larger than 32 MiB"},
        {"U at the cap, far beyond what the data can hold", PackEntries({{"A.BMP", "a", MaxPackedEntrySize}}), false,
         "ends inside an entry's data"},
        {"U far beyond the cap", PackEntries({{"A.BMP", "a", 50 << 20}}), false, "an entry is larger than 32 MiB"},
        {"U of 4 GiB - 1 (negative as a signed size)", PackEntries({{"A.BMP", "a", 0xFFFFFFFF}}), false,
         "an entry is larger than 32 MiB"},
        {"too many entries", count, false},
        {"a negative entry count", negative, false},
        {"a name beyond the cap", longName, false},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.Name);
        // For inflate failures only the exception type is checked, not the message.
        if (c.Inflate) {
            EXPECT_THROW(Unpack(c.Bytes, reader, source), EZDecompressionError);
            continue;
        }
        // Any EReadError passes and its message is checked only where Says is set; a container
        // that unpacks without throwing is reported as not refused.
        try {
            Unpack(c.Bytes, reader, source);
            ADD_FAILURE() << "not refused";
        } catch (const EReadError& e) {
            if (c.Says != nullptr) {
                EXPECT_NE(e.Message.find(c.Says), String::npos) << e.Message;
            }
        }
    }
    try {
        Unpack(flipped, reader, source);
    } catch (const EZDecompressionError& e) {
        // The message is zlib's own text for the stored error code.
        EXPECT_EQ(String(zError(e.ErrorCode)), e.Message);
    }
}

// What a whole container may unpack to: the options text up to its cap,
// all entries together up to theirs, refused before the entry past the
// limit is inflated (its zeros pack small, so the data would allow it).
TEST(SkinPack, ContainerBudget)
{
    // With the total cap at twice the entry cap, two entries of the largest size fill it exactly,
    // and the one-byte third entry goes past it.
    static_assert(MaxPackedTotalSize == 2 * Int64(MaxPackedEntrySize));
    const String zeros(MaxPackedEntrySize, '\0');
    // One byte over MaxOptionsSize; substr(1) drops a byte to give text of exactly the largest
    // size.
    const String options(MaxOptionsSize + 1, ';');
    const struct {
        const char* Case;
        String Bytes;
        bool Refused;
    } cases[] = {
        {"two entries of the largest size: all entries may hold", PackEntries({{"A.BMP", zeros}, {"B.BMP", zeros}}),
         false},
        {"and one byte more", PackEntries({{"A.BMP", zeros}, {"B.BMP", zeros}, {"C.BMP", "c"}}), true},
        {"options text of the largest size", PackEntries({{"Options.dat", options.substr(1)}}), false},
        {"options text one byte larger", PackEntries({{"Options.dat", options}}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TzqSkinConvertor reader;
        TMemoryStream source;
        if (c.Refused)
            EXPECT_THROW(Unpack(c.Bytes, reader, source), EReadError);
        else
            EXPECT_NO_THROW(Unpack(c.Bytes, reader, source));
    }
}

TEST(SkinPack, StreamStopsAtTheEndOfItsData)
{
    // Two zlib streams back to back, both ending inside the first 64 KiB block.
    const String first = skintest::Deflate("first entry");
    const String second = skintest::Deflate("second");
    TMemoryStream source;
    const String bytes = first + second + "tail";
    source.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    source.SetPosition(0);
    char out[64] = {};
    {
        TZDecompressionStream z(&source);
        // "first entry" is 11 bytes: the read asks for 64 and gets only what the first stream
        // holds.
        EXPECT_EQ(11, z.Read(out, sizeof(out)));
        EXPECT_TRUE(z.Ended());
    }
    // Even though the whole input, "tail" included, fits in one block, the source is left just
    // after the first stream, so a new decompressor starts right at the second.
    EXPECT_EQ(static_cast<Int64>(first.size()), source.Position());
    {
        TZDecompressionStream z(&source);
        EXPECT_EQ(6, z.Read(out, sizeof(out)));
        EXPECT_EQ("second", String(out, 6));
    }
    // The second stream also leaves the source at its own end, with "tail" not consumed.
    EXPECT_EQ(static_cast<Int64>(first.size() + second.size()), source.Position());
}

TEST(SkinPack, Seeks)
{
    const String data = Noise(20000, 11);
    const String packed = skintest::Deflate(data);
    TMemoryStream source;
    source.WriteBuffer(packed.data(), static_cast<Integer>(packed.size()));
    source.SetPosition(0);
    TZDecompressionStream z(&source);
    // A forward seek from the current place decompresses and discards 100 bytes, so the next byte
    // read is data[100].
    EXPECT_EQ(100, z.Seek(100, soFromCurrent));
    char c = 0;
    ASSERT_EQ(1, z.Read(&c, 1));
    EXPECT_EQ(data[100], c);
    // Seeking back to 0 after 101 bytes have been read succeeds, and the first byte reads again.
    EXPECT_EQ(0, z.Seek(0, soFromBeginning));
    ASSERT_EQ(1, z.Read(&c, 1));
    EXPECT_EQ(data[0], c);
    EXPECT_EQ(5000, z.Seek(5000, soFromBeginning));
    // A seek from the end with offset 0 gives the decompressed length, 20000.
    EXPECT_EQ(20000, z.Seek(0, soFromEnd));
    // Once the stream is at its end, seeking back to 10 throws though the earlier seek to 0 did
    // not; a negative relative seek and any write throw as well.
    EXPECT_THROW(z.Seek(10, soFromBeginning), EZDecompressionError);
    EXPECT_THROW(z.Seek(-1, soFromCurrent), EZDecompressionError);
    EXPECT_THROW(z.Write("x", 1), EZDecompressionError);
}

TEST(SkinPack, LoadFile)
{
    testfs::TempDir dir("skinpack");
    const auto good = dir.Path() / "Good.zvk";
    const auto bad = dir.Path() / "Bad.zvk";
    testfs::WriteBytes(good, PackEntries({{"Options.dat", "o"}, {"A.BMP", "a"}}));
    testfs::WriteBytes(bad, PackEntries({{"A.BMP", "abc", 9}}));

    std::unique_ptr<TzqSkinConvertor> reader;
    // A missing file raises nothing and leaves the reader null.
    LoadSkinPackFile(testfs::PathStr(dir.Path() / "Missing.zvk"), reader, true);
    EXPECT_EQ(nullptr, reader);

    // With the last argument false the reader keeps its source after unpacking; with true, as
    // next, it is freed.
    LoadSkinPackFile(testfs::PathStr(good), reader, false);
    ASSERT_NE(nullptr, reader);
    EXPECT_NE(nullptr, reader->Source());   // kept when not asked to free it
    EXPECT_EQ(1, reader->ImageCount());
    LoadSkinPackFile(testfs::PathStr(good), reader, true);
    EXPECT_EQ(nullptr, reader->Source());
    EXPECT_EQ("o", Text(*reader->Options));

    // "abc" declared as 9 bytes fails to unpack, yet the source is still released because freeing
    // was asked for.
    EXPECT_THROW(LoadSkinPackFile(testfs::PathStr(bad), reader, true), EReadError);
    EXPECT_EQ(nullptr, reader->Source());   // freed also when unpacking fails

    // A file larger than a skin may be is refused by its size, whatever it
    // holds; one of the largest size is read (what follows its entries is
    // not looked at).
    const auto large = dir.Path() / "Large.zvk";
    testfs::WriteBytes(large, PackEntries({{"Options.dat", "o"}}));
    for (const Int64 size : {MaxSkinFileSize, MaxSkinFileSize + 1}) {
        SCOPED_TRACE(size);
        // resize_file pads the small container with zeros up to size; the load either reads its
        // entries and ignores the padding, or refuses on size alone.
        std::filesystem::resize_file(large, static_cast<std::uintmax_t>(size));
        bool refused = false;
        try {
            LoadSkinPackFile(testfs::PathStr(large), reader, true);
            EXPECT_EQ("o", Text(*reader->Options));
        } catch (const EReadError& e) {
            refused = e.Message.find("the skin file is larger than 32 MiB") != String::npos;
            EXPECT_TRUE(refused) << e.Message;
        }
        // Exactly MaxSkinFileSize loads; one byte more is refused with the size message.
        EXPECT_EQ(size > MaxSkinFileSize, refused);
    }
}

// Items are found by their upper-cased name in constant time: the first of
// two of one name, none for a name that is not upper-cased or not there,
// none after the reader is cleared.
TEST(SkinPack, FindItem)
{
    TzqSkinConvertor reader;
    TMemoryStream source;
    // "a.bmp" and "A.BMP" share one upper-cased name and the first one wins; "Options.dat" is not
    // an item, so "OPTIONS.DAT" finds nothing.
    Unpack(PackEntries({{"a.bmp", "first"}, {"Options.dat", "o"}, {"A.BMP", "second"}, {"B.jpg", "b"}}), reader,
           source);
    const struct {
        const char* Name;
        const char* Data;   // nullptr: none found
    } cases[] = {
        {"A.BMP", "first"}, {"B.JPG", "b"}, {"a.bmp", nullptr}, {"C.BMP", nullptr}, {"OPTIONS.DAT", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TzqImageItem* item = reader.FindItem(c.Name);
        if (c.Data == nullptr) {
            EXPECT_EQ(nullptr, item);
            continue;
        }
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.Data, Text(*item->Data));
    }
    // Clear also empties the lookup, so a name found before is gone afterwards.
    reader.Clear();
    EXPECT_EQ(nullptr, reader.FindItem("A.BMP"));
}
