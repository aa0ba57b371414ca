#pragma once
// The readers of a skin's options text ("Options.dat"): image entries into
// masks, JPEG pictures into patterns (large) or textures (small), and
// sections with their inherited values, each followed by what the manager's
// CommonSections text supplies. They fill a fresh TqSkinModel; the caller
// keeps it only when the whole read succeeded.
//
// Reading is lenient (missing keys take defaults, missing pictures leave
// their entries out), but strict number fields that are not numbers raise
// EConvertError, and a picture that is not a picture of its kind raises
// EInvalidGraphic; both end the load.

#include <map>
#include <memory>

#include "framework/MemIniFile.h"
#include "skin/model/qSkinModel.h"

class TStrings;
class TzqSkinConvertor;
class TqStoredSkin;
class TqSkinManager;

// What one load may take besides each entry's and picture's own caps: the
// pixels of all the pictures it decodes, checked before each is decoded;
// the bytes it reads from picture files; and the pictures it has decoded,
// so that each is decoded once and shared by every image entry or pattern
// that names it (a picture file under its path in the skin folder, however
// it is spelled).
// The bytes one load may read from a folder skin's picture files together,
// as much as a packed skin's entries may hold.
constexpr Int64 MaxFolderPictureBytes = Int64(64) << 20;

struct TqLoadBudget {
    Int64 PixelsLeft = MaxLoadPixels;
    Int64 FileBytesLeft = MaxFolderPictureBytes;
    std::map<String, std::shared_ptr<TBitmap>> Bitmaps;
    std::map<String, std::shared_ptr<TJPEGImage>> Jpegs;
};

// What one load reads from.
struct TqSkinSource {
    // The options text; nullptr for a stored skin read from its properties.
    const TMemIniFile* Options = nullptr;
    // Pictures come from its unpacked entries when set, else from files.
    const TzqSkinConvertor* Packed = nullptr;
    // The folder of picture files, ending in a separator.
    String SkinPath;
    // Extra sections, masks and patterns (the manager's CommonSections).
    const TStrings* CommonSections = nullptr;
    // The stored skin of the current name, read when there is no options text.
    const TqStoredSkin* Stored = nullptr;
    // Recorded as the owner of every mask entry.
    TqSkinManager* Manager = nullptr;
    // The load's allowance; ReadSkin gives a load without one its own.
    TqLoadBudget* Budget = nullptr;
};

// What an options text may hold besides its size (MaxOptionsSize): sections
// (headers, repeats counted), key lines and the length of a key or section
// line. Our own skins have 36 sections, about 200 keys and lines of at most
// 66 characters; the section cap lets a PARENTCLASS chain of 16,384 sections
// load. The reading work grows with the sections times the keys a section
// is asked for; an inherited gradient is parsed once and its text and bands
// are shared by every section of its chain, so that no section copies or
// parses it again. The skin load benchmark loads the costliest text within
// these caps (every cap reached at once, one chain through all sections)
// and holds it to an aim below what one load may take.
constexpr int MaxOptionsSections = 16384;
constexpr int MaxOptionsKeys = 65536;
constexpr int MaxOptionsLineLength = 1024;

// Text into Ini, refused with EReadError (before anything is parsed) when it
// is larger than MaxOptionsSize or holds more than the caps above.
void ReadOptionsText(const String& Text, TMemIniFile& Ini);

// Reads masks, patterns and sections, in that order, into Model.
void ReadSkin(const TqSkinSource& Source, TqSkinModel& Model);

void ReadSkinMasks(const TqSkinSource& Source, TqSkinModel& Model);
void ReadSkinPatterns(const TqSkinSource& Source, TqSkinModel& Model);
void ReadSkinSections(const TqSkinSource& Source, TqSkinModel& Model);

// A picture file or entry's bytes: the unpacked entry whose upper-cased name
// equals Name, or the file Name in SkinPath. Only a plain relative name
// inside the folder is looked for (no drive, root, network path, ".." or
// device name); False for any other and when there is none.
bool FindSkinPicture(const TqSkinSource& Source, const String& Name, String& Bytes);
