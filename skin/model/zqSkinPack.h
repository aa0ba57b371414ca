#pragma once
// Packed skins: a whole skin (its options text and its pictures) in one
// stream, "ZVpk", the entry count N, then N entries of a name length L, the
// name, the unpacked size U and the data as one zlib stream (whose
// compressed size is not stored). All integers 32-bit little-endian.
//
// A container is untrusted input: N, L and U are checked against the bytes
// left and against caps (each entry's, the options text's, all entries'
// together) before anything is allocated, an entry must inflate
// to exactly U bytes ending at its zlib stream's end, and nothing is read
// past the source. A short container raises EReadError, damaged data
// EZDecompressionError.

#include <memory>
#include <unordered_map>
#include <vector>

#include "framework/Stream.h"

// What one skin may hold. Our own skins are far below each: files of at
// most 45 KB packed and 290 KB as a folder, pictures of at most 256 KB,
// options texts of 7 KB. Together with the pixels a load may decode and
// the decoder's working memory (qSkinPictures.h) a load stays under 256 MB:
// the file (32 MiB) and its entries (64 MiB) while unpacking; then the
// entries, the options text read (4 MiB and what its lines cost), 72 MB of
// pixels and 16 MiB of JPEG coefficients.
constexpr Int64 MaxSkinFileSize = Int64(32) << 20;
constexpr Integer MaxPackedEntries = 4096;
constexpr Integer MaxPackedNameLength = 260;
constexpr Integer MaxPackedEntrySize = 32 << 20;
// All entries of one container together, and the options text.
constexpr Int64 MaxPackedTotalSize = Int64(64) << 20;
constexpr Integer MaxOptionsSize = 4 << 20;

// The name of the options entry (compared after upper-casing both).
inline const char* const PackedOptionsName = "Options.dat";

// The warning of a file that is no packed skin (its first bytes are not the magic).
inline const char* const NotPackedText = "Loaded data is not packed ZorvikSkin file";

struct TzqImageItem {
    String Name;                          // as stored
    bool IsBitmap = false;                // the name's extension is ".BMP" in any case
    std::unique_ptr<TMemoryStream> Data;  // the unpacked bytes
};

class TzqSkinConvertor : public TPersistent {
public:
    ~TzqSkinConvertor() override;

    // The picture entries held, in container order without options entries.
    std::vector<TzqImageItem> Files;
    // The unpacked options text of the last options entry; none without one.
    std::unique_ptr<TMemoryStream> Options;

    // The picture entries really held (not N - 1: a container may hold no
    // options entry or two).
    int ImageCount() const { return static_cast<int>(Files.size()); }

    // The stream Unpack reads. SetSource hands one in that the caller keeps;
    // TakeSource one that the reader frees with Clear.
    TStream* Source() const { return FSource; }
    void SetSource(TStream* Source);
    void TakeSource(std::unique_ptr<TStream> Source);
    void FreeSource();

    // Reads the source from its start into Files and Options. A stream that
    // is not a packed skin shows the engine's warning (naming SourceName
    // when set) and leaves the reader empty (no items, options or source)
    // with NotPacked set.
    void Unpack();
    bool NotPacked() const { return FNotPacked; }
    // The file the source came from, named by the warning.
    String SourceName;
    // Frees the items (last first), the options and an owned source.
    void Clear();

    // The first item whose upper-cased name equals Name, or nullptr; in
    // constant time, through an index of the names made by Unpack.
    const TzqImageItem* FindItem(const String& Name) const;

private:
    std::unordered_map<String, std::size_t> FIndex;   // upper-cased name -> its first item in Files
    TStream* FSource = nullptr;
    std::unique_ptr<TStream> FOwnedSource;
    bool FNotPacked = false;
};

// "N MiB", for the messages that name a cap.
String MebibytesText(Int64 Bytes);

// The bytes of the file FileName into Into; a file larger than MaxSize
// raises EReadError naming What before anything is read.
void LoadBoundedFile(const String& FileName, Int64 MaxSize, const String& What, TMemoryStream& Into);

// When the file exists: clears Convertor (or creates it), unpacks the file
// through it, and frees the file's bytes afterwards (also when unpacking
// fails) when FreeSource is set. Nothing happens for a missing file; a file
// larger than MaxSkinFileSize raises EReadError before it is read.
void LoadSkinPackFile(const String& FileName, std::unique_ptr<TzqSkinConvertor>& Convertor, bool FreeSource);
