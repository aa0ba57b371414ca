/*
 * Reads a packed skin: the four bytes "ZVpk", a little-endian 32-bit entry count, then for each
 * entry a name length, the name, its unpacked size and a zlib stream. Unpack checks every declared
 * count and size against the bytes left and fixed maxima before reading or allocating. It keeps
 * the options entry in Options and every other entry in Files, with FIndex mapping the upper-cased
 * name to its position. The convertor reads FSource, which it owns only when given through
 * TakeSource. LoadSkinPackFile loads a size-capped file into memory, hands it over and unpacks it,
 * optionally dropping the bytes afterwards.
 */
#include "skin/model/zqSkinPack.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "framework/StrUtils.h"
#include "framework/ZDecompressionStream.h"
#include "skin/model/qSkinWarning.h"

namespace {

[[noreturn]] void ShortContainer(const String& What)
{
    throw EReadError("Stream read error: the packed skin ends inside " + What);
}

// Charges 4 bytes to Left before reading, and What names the field in the error when fewer remain.
// Bytes 01 02 00 00 give 513.
Integer ReadInt32(TStream* Source, Int64& Left, const char* What)
{
    if (Left < 4)
        ShortContainer(What);
    Byte b[4];
    Source->ReadBuffer(b, 4);
    Left -= 4;
    return static_cast<Integer>(b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24));
}

// Inflates one entry of exactly Size bytes from Source's position; the
// source is left after the entry's zlib stream. The data grows as it
// inflates, so a damaged entry never costs its declared size in memory.
std::unique_ptr<TMemoryStream> InflateEntry(TStream* Source, Integer Size)
{
    auto data = std::make_unique<TMemoryStream>();
    TZDecompressionStream z(Source);
    std::array<Byte, 65536> chunk;
    Integer done = 0;
    // Reads in chunks of at most 64 KiB, and a short read ends the loop.
    while (done < Size) {
        const Integer want = std::min<Integer>(Size - done, static_cast<Integer>(chunk.size()));
        const Integer got = z.Read(chunk.data(), want);
        if (got > 0)
            data->WriteBuffer(chunk.data(), got);
        done += got;
        if (got < want)
            break;
    }
    // A zlib stream that has not reached its end means the source ran out; a stream that ended
    // cleanly means the declared size was too large.
    if (done < Size) {
        if (!z.Ended())
            ShortContainer("an entry's data");
        throw EReadError("Stream read error: an entry unpacks to fewer bytes than its size");
    }
    // Probes for one more byte, so an entry yielding data past Size is refused rather than cut.
    // The source must then sit right after the stream's end.
    Byte extra;
    if (z.Read(&extra, 1) != 0)
        throw EZDecompressionError(Z_DATA_ERROR, "an entry unpacks to more bytes than its size");
    if (!z.Ended())
        ShortContainer("an entry's data");
    data->SetPosition(0);
    return data;
}

}   // namespace

TzqSkinConvertor::~TzqSkinConvertor()
{
    Clear();
}

// Borrows the stream: the caller keeps it alive while the convertor reads it. Any owned source is
// dropped first.
void TzqSkinConvertor::SetSource(TStream* Source)
{
    FOwnedSource.reset();
    FSource = Source;
}

void TzqSkinConvertor::TakeSource(std::unique_ptr<TStream> Source)
{
    FOwnedSource = std::move(Source);
    FSource = FOwnedSource.get();
}

void TzqSkinConvertor::FreeSource()
{
    FOwnedSource.reset();
    FSource = nullptr;
}

void TzqSkinConvertor::Clear()
{
    FIndex.clear();
    while (!Files.empty())
        Files.pop_back();
    Options.reset();
    FreeSource();
}

const TzqImageItem* TzqSkinConvertor::FindItem(const String& Name) const
{
    const auto found = FIndex.find(Name);
    return found == FIndex.end() ? nullptr : &Files[found->second];
}

// Resets first, so no entries from an earlier source remain. An exception in the loop leaves the
// entries read before it in Files.
void TzqSkinConvertor::Unpack()
{
    Files.clear();
    FIndex.clear();
    Options.reset();
    FNotPacked = false;
    if (FSource == nullptr)
        return;
    TStream* source = FSource;
    source->SetPosition(0);
    Int64 left = source->Size();
    char magic[4] = {};
    const Integer got = source->Read(magic, 4);
    left -= got;
    // Not a packed skin: a warning, no exception, and Clear also drops the source.
    if (got != 4 || std::memcmp(magic, "ZVpk", 4) != 0) {
        ShowWarningBox(SourceName.empty() ? String(NotPackedText) : NotPackedText + String("\r\n\r\nSkin: ") + SourceName);
        Clear();
        FNotPacked = true;
        return;
    }
    // A count of 3 needs at least 24 bytes left; with 20 left the container is refused before any
    // entry is read.
    const Integer count = ReadInt32(source, left, "its entry count");
    // Every entry holds at least its name length and size.
    if (count < 0 || count > MaxPackedEntries || Int64(count) * 8 > left)
        ShortContainer("its " + IntToStr(count) + " entries");
    Int64 total = 0;   // the unpacked sizes so far
    for (Integer i = 0; i < count; ++i) {
        const Integer length = ReadInt32(source, left, "an entry's name length");
        // The name is checked against the bytes left before its string is allocated.
        if (length < 0 || length > MaxPackedNameLength || length > left)
            ShortContainer("an entry's name");
        String name(static_cast<std::size_t>(length), '\0');
        source->ReadBuffer(name.data(), length);
        left -= length;
        const Integer size = ReadInt32(source, left, "an entry's size");
        // A size of 2 GiB or more reads as negative.
        if (size < 0 || size > MaxPackedEntrySize)
            throw EReadError("Stream read error: an entry is larger than " + MebibytesText(MaxPackedEntrySize));
        // A zlib stream takes at least 8 bytes and inflates to at most
        // about 1,032 times its size.
        if (left < 8 || size / 1032 > left)
            ShortContainer("an entry's data");
        // Matched case-insensitively, and kept out of Files and FIndex. A second options entry
        // replaces the first.
        const bool options = UpperCase(name) == UpperCase(PackedOptionsName);
        if (options && size > MaxOptionsSize)
            throw EReadError("Stream read error: the options text is larger than " + MebibytesText(MaxOptionsSize));
        // The total includes the options entry's size.
        if (total + size > MaxPackedTotalSize)
            throw EReadError("Stream read error: the entries unpack to more than " +
                             MebibytesText(MaxPackedTotalSize) + " together");
        total += size;
        const Int64 before = source->Position();
        auto data = InflateEntry(source, size);
        // Charges the bytes the zlib stream actually consumed, so the checks on later entries see
        // the true remainder.
        left -= source->Position() - before;
        if (options) {
            Options = std::move(data);
            continue;
        }
        const std::size_t dot = name.rfind('.');
        // Only the text after the last dot counts: "a.Bmp" is a bitmap, while "bmp" with no dot is
        // not.
        const bool isBitmap = dot != String::npos && UpperCase(name.substr(dot)) == ".BMP";
        // Files.size() before the push is the new entry's position in Files.
        FIndex.emplace(UpperCase(name), Files.size());
        Files.push_back(TzqImageItem{name, isBitmap, std::move(data)});
    }
}

// Truncates: 1,572,864 bytes give "1 MiB".
String MebibytesText(Int64 Bytes)
{
    return IntToStr(static_cast<Integer>(Bytes >> 20)) + " MiB";
}

void LoadBoundedFile(const String& FileName, Int64 MaxSize, const String& What, TMemoryStream& Into)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    // The size is checked before reading, so an oversized file is never loaded.
    if (file.Size() > MaxSize)
        throw EReadError("Stream read error: " + What + " is larger than " + MebibytesText(MaxSize));
    Into.LoadFromStream(&file);
}

// A missing file leaves Convertor untouched. Otherwise the convertor is reused after Clear or made
// anew.
void LoadSkinPackFile(const String& FileName, std::unique_ptr<TzqSkinConvertor>& Convertor, bool FreeSource)
{
    if (!FileExists(FileName))
        return;
    if (Convertor)
        Convertor->Clear();
    else
        Convertor = std::make_unique<TzqSkinConvertor>();
    Convertor->SourceName = FileName;
    auto bytes = std::make_unique<TMemoryStream>();
    LoadBoundedFile(FileName, MaxSkinFileSize, "the skin file", *bytes);
    Convertor->TakeSource(std::move(bytes));
    try {
        Convertor->Unpack();
    } catch (...) {
        // The exception still propagates, leaving the convertor with whatever Unpack had read.
        if (FreeSource)
            Convertor->FreeSource();
        throw;
    }
    // Files and Options hold their own inflated copies, so the packed bytes are no longer needed.
    if (FreeSource)
        Convertor->FreeSource();
}
