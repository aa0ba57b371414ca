#include "skin/model/qSkinOptions.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "framework/StrUtils.h"
#include "framework/StringList.h"
#include "skin/model/qSkinPictures.h"
#include "skin/model/qStoredSkins.h"
#include "skin/model/qOptionsText.h"
#include "skin/model/zqSkinPack.h"

namespace {

const char* const GlobalInfo = "GLOBALINFO";
const char* const MasterBitmapKey = "MASTERBITMAP";
// A JPEG picture of at least this many pixels is a pattern, a smaller one a texture.
constexpr Int64 PatternPixels = 90000;

std::int16_t Short(Integer Value)
{
    return static_cast<std::int16_t>(std::clamp<Integer>(Value, SHRT_MIN, SHRT_MAX));
}

// Every number a skin gives for a size, offset, spacing or width is brought
// into a range a window can use when it is read, so that the geometry built
// from it (sums of button widths, frame sizes, rectangles) cannot overflow:
// sizes 0 to MaxSkinPixels, offsets as large either way, positions in a
// picture 0 to its largest side, percentages 0 to 100, and counts to what
// the entry's picture holds.
constexpr Integer MaxSkinPixels = 4096;

Integer Pixels(Integer Value) { return std::clamp<Integer>(Value, 0, MaxSkinPixels); }
constexpr Integer MaxButtonSpacing = 64;

// A position in a picture: 0 to the largest side a picture may have (a
// master bitmap may be larger than any size a window uses).
Integer PicturePosition(Integer Value) { return std::clamp<Integer>(Value, 0, MaxPictureSide); }

// A rectangle of a picture: every side in 0..MaxPictureSide, right not left
// of left and bottom not above top (an inverted one is empty).
TRect UsableRect(Integer Left, Integer Top, Integer Right, Integer Bottom)
{
    const Integer left = PicturePosition(Left), top = PicturePosition(Top);
    return Rect(left, top, std::max(left, PicturePosition(Right)), std::max(top, PicturePosition(Bottom)));
}

// Brings an image entry's numbers into range once its rectangle is known:
// the rectangle inside 0..MaxPictureSide and not inverted, the border widths to sizes, at
// least one state frame in the master bitmap (a count of 0 or less reads as
// one, as every measure takes it, so that what is measured is also drawn)
// and at most one per pixel column, and one row per pixel row.
void ClampEntry(TqMaskData& M)
{
    M.R = UsableRect(M.R.left, M.R.top, M.R.right, M.R.bottom);
    for (std::int16_t* side : {&M.WL, &M.WT, &M.WR, &M.WB, &M.BorderWidth})
        *side = static_cast<std::int16_t>(Pixels(*side));
    const int columns = std::max<int>(RectWidth(M.R), 1);
    const int rows = std::max<int>(RectHeight(M.R), 1);
    // A picture of its own with no count stays so: its frames are counted
    // from the picture (three states) where it is drawn.
    M.ImageCount = static_cast<std::int16_t>(std::clamp<int>(M.ImageCount, M.Bmp ? 0 : 1, columns));
    M.MaskType = static_cast<std::int16_t>(std::clamp<int>(M.MaskType, 0, rows - 1));
}

bool Contains(const String& S, const char* Part) { return S.find(Part) != String::npos; }

bool IsJpegName(const String& UpperValue) { return Contains(UpperValue, ".JPG") || Contains(UpperValue, ".JPEG"); }

// Characters Start (1-based) to Start + Length - 1 of S, as many as there are.
String Columns(const String& S, std::size_t Start, std::size_t Length)
{
    return Start - 1 < S.size() ? S.substr(Start - 1, Length) : String();
}

Integer StrictColumns(const String& S, std::size_t Start, std::size_t Length)
{
    return StrictInt(Columns(S, Start, Length));
}

// Whether Name, one part of a picture's path, is a name Windows opens as a
// device wherever it lies (CON, NUL, COM1 ..., also with an extension or
// trailing dots and spaces).
bool IsDeviceName(String Name)
{
    const std::size_t dot = Name.find('.');
    if (dot != String::npos)
        Name.erase(dot);
    while (!Name.empty() && Name.back() == ' ')
        Name.pop_back();
    Name = UpperCase(Name);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"})
        if (Name == device)
            return true;
    return Name.size() == 4 && (Name.compare(0, 3, "COM") == 0 || Name.compare(0, 3, "LPT") == 0) && Name[3] >= '0' &&
           Name[3] <= '9';
}

// A picture file's path in the skin folder; empty (no such picture) unless
// Name is a plain relative name inside it: no drive or stream (":"), no
// leading separator (a root or a network path), no ".." part, no device.
String PicturePath(const TqSkinSource& Source, const String& Name)
{
    if (Name.empty() || Contains(Name, ":") || Name[0] == '\\' || Name[0] == '/')
        return String();
    std::size_t start = 0;
    while (start <= Name.size()) {
        std::size_t end = Name.find_first_of("\\/", start);
        if (end == String::npos)
            end = Name.size();
        const String part = Name.substr(start, end - start);
        // Windows drops a part's trailing dots and spaces: ". ." or ".. "
        // is ".." to it.
        if (part != "." && part.find_first_not_of(". ") == String::npos && !part.empty())
            return String();
        if (IsDeviceName(part))
            return String();
        start = end + 1;
    }
    return Source.SkinPath + Name;
}

// A picture file's bytes; one larger than a packed entry may be is refused
// before it is read, and the files one load reads may not hold more than
// MaxFolderPictureBytes together.
bool ReadFileBytes(const TqSkinSource& Source, const String& FileName, String& Bytes)
{
    if (FileName.empty() || !FileExists(FileName))
        return false;
    TMemoryStream stream;
    LoadBoundedFile(FileName, MaxPackedEntrySize, "a picture file", stream);
    if (Source.Budget != nullptr) {
        if (stream.Size() > Source.Budget->FileBytesLeft)
            throw EReadError("Stream read error: the picture files are larger than " +
                             MebibytesText(MaxFolderPictureBytes) + " together");
        Source.Budget->FileBytesLeft -= stream.Size();
    }
    Bytes.assign(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    return true;
}

// The key a folder skin's picture is shared under: its path below the skin
// folder with "." and empty parts left out, ".." taken back, the dots and
// spaces Windows ignores at a part's end dropped, upper-cased (the file
// system does not tell case). So ".\Z.BMP", "z.bmp" and "A\..\Z.BMP" are
// one picture, read and decoded once.
String FolderPictureKey(const String& Name)
{
    std::vector<String> parts;
    String part;
    const auto take = [&] {
        while (!part.empty() && (part.back() == '.' || part.back() == ' ') && part != "." && part != "..")
            part.pop_back();
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(UpperCase(part));
        }
        part.clear();
    };
    for (const char c : Name) {
        if (c == '\\' || c == '/')
            take();
        else
            part.push_back(c);
    }
    take();
    String key = "\\";
    for (std::size_t i = 0; i < parts.size(); ++i)
        key += (i == 0 ? "" : "\\") + parts[i];
    return key;
}

// The key a picture is shared under in one load; empty for a folder skin's
// name that names no file in the folder (such a picture is not there).
String PictureKey(const TqSkinSource& Source, const String& Name)
{
    if (Source.Packed != nullptr)
        return Name;
    return PicturePath(Source, Name).empty() ? String() : FolderPictureKey(Name);
}

Int64* PixelsLeft(const TqSkinSource& Source)
{
    return Source.Budget != nullptr ? &Source.Budget->PixelsLeft : nullptr;
}

// A bitmap of its own, its pixels taken from the load's allowance.
std::unique_ptr<TBitmap> BitmapOf(const TqSkinSource& Source, const String& Bytes)
{
    auto bmp = std::make_unique<TBitmap>();
    DecodeBmp(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size(), *bmp, PixelsLeft(Source));
    return bmp;
}

// The picture file or entry Name decoded, shared by all entries that name
// it in one load; nullptr when there is none. A missing picture is
// remembered as well, so that each name is looked up once per load.
std::shared_ptr<TBitmap> SharedBitmap(const TqSkinSource& Source, const String& Name)
{
    // A packed entry is kept under the name as it is looked for: a "!"
    // entry's name is looked for as written, a whole-bitmap entry's
    // upper-cased, and a picture one of them does not find must not come
    // from the other. A folder skin's file is kept under its path however
    // it is spelled.
    const String key = PictureKey(Source, Name);
    if (key.empty())
        return nullptr;
    if (Source.Budget != nullptr) {
        const auto found = Source.Budget->Bitmaps.find(key);
        if (found != Source.Budget->Bitmaps.end())
            return found->second;
    }
    String bytes;
    std::shared_ptr<TBitmap> bmp;
    if (FindSkinPicture(Source, Name, bytes))
        bmp = BitmapOf(Source, bytes);
    if (Source.Budget != nullptr)
        Source.Budget->Bitmaps.emplace(key, bmp);
    return bmp;
}

// WL, WT, WR and WB when none is given: BorderWidth, else a third of one frame.
void CompleteBorders(TqMaskData& M)
{
    if (M.WL + M.WT + M.WR + M.WB != 0)
        return;
    if (M.BorderWidth != 0) {
        M.WL = M.WT = M.WR = M.WB = M.BorderWidth;
        return;
    }
    M.WL = M.WR = Short(RectWidth(M.R) / (std::max<int>(M.ImageCount, 1) * 3));
    M.WT = M.WB = Short(RectHeight(M.R) / ((std::max<int>(M.MaskType, 0) + 1) * 3));
}

void AddEntry(TqSkinModel& Model, TqMaskData M)
{
    ClampEntry(M);
    Model.Masks.push_back(std::move(M));
}

TqMaskData NewEntry(const TqSkinSource& Source, const String& Section, const String& Key)
{
    TqMaskData m;
    m.ClassName = Section;
    m.PropertyName = Key;
    m.Manager = Source.Manager;
    return m;
}

TRect FixedRect(const String& V)
{
    return UsableRect(StrictColumns(V, 2, 4), StrictColumns(V, 7, 4), StrictColumns(V, 12, 4), StrictColumns(V, 17, 4));
}

// "#" entries: word 2 the rectangle, word 3 ImageCount, MaskType and
// optionally BorderWidth and StretchMode.
TqMaskData HashEntry(const TqSkinSource& Source, const String& Section, const String& Key, const String& V)
{
    TqMaskData m = NewEntry(Source, UpperCase(Section), UpperCase(Key));
    const String rect = WordAt(2, V, " ()");
    const String counts = WordAt(3, V, " ()");
    m.R = UsableRect(StrictInt(WordAt(1, rect, " ,")), StrictInt(WordAt(2, rect, " ,")), StrictInt(WordAt(3, rect, " ,")),
                     StrictInt(WordAt(4, rect, " ,")));
    m.ImageCount = Short(std::max(StrictInt(WordAt(1, counts, " ,")), 1));
    m.MaskType = Short(std::max(StrictInt(WordAt(2, counts, " ,")), 0));
    const String border = WordAt(3, counts, " ,");
    m.BorderWidth = border.empty() ? 0 : Short(std::max(StrictInt(border), 0));
    const String stretch = WordAt(4, counts, " ,");
    if (m.PropertyName == "PATTERN" || m.PropertyName == "HOTPATTERN") {
        m.ImgType = itisaTexture;
        m.StretchMode = 0;
    } else {
        m.ImgType = itisaBorder;
        m.StretchMode = stretch.empty() ? 1 : Short(StrictInt(stretch));
    }
    CompleteBorders(m);
    return m;
}

// One value of the options: appends the image entry it describes, if any.
void ReadImageEntry(const TqSkinSource& Source, TqSkinModel& Model, const String& Section, const String& Key,
                    const String& V)
{
    String bytes;
    switch (V[0]) {
    case '~': {
        TqMaskData m = NewEntry(Source, Section, Key);
        m.R = FixedRect(V);
        m.StretchMode = Short(StrictColumns(V, 22, 2));
        m.MaskType = V.size() <= 24 ? 0 : Short(StrictColumns(V, 25, 1));
        m.ImgType = itisaTexture;
        m.ImageCount = 1;
        AddEntry(Model, std::move(m));
        return;
    }
    case '@': {
        TqMaskData m = NewEntry(Source, Section, Key);
        m.R = FixedRect(V);
        m.ImageCount = Short(StrictColumns(V, 22, 1));
        m.MaskType = Short(StrictColumns(V, 24, 1));
        m.ImgType = itisaGlyph;
        AddEntry(Model, std::move(m));
        return;
    }
    case '^': {
        TqMaskData m = NewEntry(Source, Section, Key);
        m.R = FixedRect(V);
        m.WL = Short(StrictColumns(V, 22, 4));
        m.WT = Short(StrictColumns(V, 27, 4));
        m.WR = Short(StrictColumns(V, 32, 4));
        m.WB = Short(StrictColumns(V, 37, 4));
        m.ImageCount = Short(StrictColumns(V, 42, 1));
        m.MaskType = Short(StrictColumns(V, 44, 1));
        m.StretchMode = Short(StrictColumns(V, 46, 1));
        m.BorderWidth = Short(StrictColumns(V, 48, 1));
        m.ImgType = itisaBorder;
        CompleteBorders(m);
        AddEntry(Model, std::move(m));
        return;
    }
    case '!': {
        const String name = WordAt(1, V, "!");
        if (!Contains(name, ".BMP"))
            return;
        TqMaskData m = NewEntry(Source, Section, Key);
        m.ImageCount = Short(StrictInt(WordAt(2, V, "!")));
        m.MaskType = Short(StrictInt(WordAt(3, V, "!")));
        m.ImgType = ImgTypeFromInt(StrictInt(WordAt(4, V, "!")));
        const bool widths = WordCount(V, "!") > 4;
        if (widths) {
            m.WL = Short(StrictInt(WordAt(5, V, "!")));
            m.WT = Short(StrictInt(WordAt(6, V, "!")));
            m.WR = Short(StrictInt(WordAt(7, V, "!")));
            m.WB = Short(StrictInt(WordAt(8, V, "!")));
        }
        m.Bmp = SharedBitmap(Source, name);
        if (!m.Bmp || m.Bmp->Width() == 0)
            return;
        m.R = Rect(0, 0, m.Bmp->Width(), m.Bmp->Height());
        if (!widths) {
            m.WL = m.WR = Short(RectWidth(m.R) / (std::max<int>(m.ImageCount, 1) * 3));
            m.WT = m.WB = Short(RectHeight(m.R) / ((std::max<int>(m.MaskType, 0) + 1) * 3));
        }
        AddEntry(Model, std::move(m));
        return;
    }
    default:
        break;
    }
    if (Contains(V, "#")) {
        if (V != "#")
            AddEntry(Model, HashEntry(Source, Section, Key, V));
        return;
    }
    const String upper = UpperCase(V);
    if (!Contains(upper, ".BMP"))
        return;
    TqMaskData m = NewEntry(Source, UpperCase(Section), UpperCase(Key));
    m.Bmp = SharedBitmap(Source, upper);
    if (!m.Bmp || m.Bmp->Width() == 0)
        return;
    m.ImgType = itisaBorder;
    m.ImageCount = 3;
    m.MaskType = 1;
    m.R = Rect(0, 0, m.Bmp->Width(), m.Bmp->Height());
    m.WL = m.WR = Short(m.Bmp->Width() / 9);
    m.WT = m.WB = Short(m.Bmp->Height() / 6);
    AddEntry(Model, std::move(m));
}

// The master bitmap is always 24 bits, with $FF00FF as its transparent colour.
void MakeMasterTransparent(TBitmap& Bmp)
{
    Bmp.SetPixelFormat(TPixelFormat::pf24bit);
    Bmp.SetTransparentColor(clFuchsia);
    Bmp.SetTransparent(true);
}

void ReadMasterBitmap(const TqSkinSource& Source, TqSkinModel& Model)
{
    Model.MasterBitmap = std::make_unique<TBitmap>();
    const String name = Source.Options->ReadString(GlobalInfo, MasterBitmapKey, String());
    String bytes;
    if (!name.empty() && FindSkinPicture(Source, name, bytes))
        Model.MasterBitmap = BitmapOf(Source, bytes);
    MakeMasterTransparent(*Model.MasterBitmap);
}

// The CommonSections text as INI, or nullptr when it has no lines.
std::unique_ptr<TMemIniFile> CommonIni(const TqSkinSource& Source)
{
    if (Source.CommonSections == nullptr || Source.CommonSections->Count() == 0)
        return nullptr;
    auto ini = std::make_unique<TMemIniFile>();
    ini->SetStrings(Source.CommonSections);
    return ini;
}

void ReadCommonMasks(const TqSkinSource& Source, TqSkinModel& Model)
{
    const auto common = CommonIni(Source);
    if (!common)
        return;
    for (const String& section : common->SectionNames()) {
        if (UpperCase(section) == GlobalInfo)
            continue;
        for (const String& key : common->KeyNames(section)) {
            const String v = common->ReadString(section, key, "-");
            if (Contains(v, "#") && v != "#") {
                if (!Model.MasterBitmap->Empty())
                    AddEntry(Model, HashEntry(Source, section, key, v));
                continue;
            }
            String bytes;
            if (!Contains(UpperCase(v), ".BMP") || !ReadFileBytes(Source, PicturePath(Source, v), bytes))
                continue;
            TqMaskData m = NewEntry(Source, UpperCase(section), UpperCase(key));
            m.Bmp = BitmapOf(Source, bytes);
            if (m.Bmp->Width() > 0)
                AddEntry(Model, std::move(m));
        }
    }
}

// The JPEG picture that Find (false: there is none) gives the bytes of,
// decoded once per load under Key (where it came from and its name) and
// shared by every entry that names it; nullptr when there is none, which
// is remembered too, or when Key is empty (a name that names no file).
template <class TFind>
std::shared_ptr<TJPEGImage> SharedJpeg(const TqSkinSource& Source, const String& Key, TFind Find)
{
    if (Key.empty())
        return nullptr;
    if (Source.Budget != nullptr) {
        const auto found = Source.Budget->Jpegs.find(Key);
        if (found != Source.Budget->Jpegs.end())
            return found->second;
    }
    std::shared_ptr<TJPEGImage> img;
    String bytes;
    if (Find(bytes)) {
        img = std::make_shared<TJPEGImage>();
        img->LoadFromBytes(bytes, PixelsLeft(Source));
    }
    if (Source.Budget != nullptr)
        Source.Budget->Jpegs.emplace(Key, img);
    return img;
}

// A JPEG picture as a pattern (large, or Always) or a texture entry (small);
// Picture is where it came from, by which it is shared. A texture entry
// shares the decoded pixels too.
void AddJpeg(const TqSkinSource& Source, TqSkinModel& Model, const String& Section, const String& Key,
             const std::shared_ptr<TJPEGImage>& img, bool Always)
{
    if (!img || img->Width() == 0)
        return;
    if (Always || Int64(img->Width()) * img->Height() >= PatternPixels) {
        Model.Patterns.push_back(TqPatternData{img, UpperCase(Section), UpperCase(Key)});
        return;
    }
    TqMaskData m = NewEntry(Source, UpperCase(Section), UpperCase(Key));
    m.Bmp = std::shared_ptr<TBitmap>(img, &img->Bitmap());
    m.R = Rect(0, 0, m.Bmp->Width(), m.Bmp->Height());
    m.ImgType = itisaTexture;
    m.ImageCount = 1;
    AddEntry(Model, std::move(m));
}


// The stored skin's image items as mask entries.
void ReadStoredMasks(const TqSkinSource& Source, const TqStoredSkin& Stored, TqSkinModel& Model)
{
    Model.MasterBitmap->Assign(&Stored.MasterBitmap);
    MakeMasterTransparent(*Model.MasterBitmap);
    for (int i = 0; i < Stored.Images.Count(); ++i) {
        const TqSkinImage& item = *Stored.Images.Items(i);
        TqMaskData m = NewEntry(Source, UpperCase(item.SectionName), UpperCase(item.PropertyName));
        if (!item.Name.empty() && !item.Image.Empty()) {
            m.Bmp = std::make_unique<TBitmap>();
            m.Bmp->Assign(&item.Image);
            m.Bmp->SetPixelFormat(TPixelFormat::pf24bit);
            m.R = Rect(0, 0, m.Bmp->Width(), m.Bmp->Height());
        } else {
            m.R = Rect(item.Left, item.Top, item.Right, item.Bottom);
        }
        m.ImageCount = Short(item.ImageCount);
        m.MaskType = Short(item.MaskType);
        if (m.ImageCount == 0) {
            m.ImageCount = 3;
            m.MaskType = 1;
        }
        m.BorderWidth = Short(item.BorderWidth);
        if (m.PropertyName == "PATTERN" || m.PropertyName == "HOTPATTERN") {
            m.StretchMode = item.ImgType == itisaTexture ? Short(item.StretchMode) : 0;
            m.ImgType = itisaTexture;
        } else {
            m.StretchMode = Short(item.StretchMode);
            m.ImgType = item.ImgType;
        }
        m.WL = Short(item.WL);
        m.WT = Short(item.WT);
        m.WR = Short(item.WR);
        m.WB = Short(item.WB);
        CompleteBorders(m);
        AddEntry(Model, std::move(m));
    }
}

// The stored skin's patterns: each item's picture, or that of the first
// other item of its Name that has one.
void ReadStoredPatterns(const TqStoredSkin& Stored, TqSkinModel& Model)
{
    std::map<const TJPEGImage*, std::shared_ptr<TJPEGImage>> copies;
    for (int i = 0; i < Stored.Patterns.Count(); ++i) {
        const TqSkinPattern& item = *Stored.Patterns.Items(i);
        const TJPEGImage* picture = &item.Image;
        for (int j = 0; picture->Empty() && j < Stored.Patterns.Count(); ++j) {
            const TqSkinPattern& other = *Stored.Patterns.Items(j);
            if (j != i && other.Name == item.Name && !other.Image.Empty())
                picture = &other.Image;
        }
        // Items showing the same picture share one copy of it.
        std::shared_ptr<TJPEGImage>& img = copies[picture];
        if (!img) {
            img = std::make_shared<TJPEGImage>();
            img->Assign(picture);
        }
        Model.Patterns.push_back(TqPatternData{img, UpperCase(item.SectionName), UpperCase(item.PropertyName)});
    }
}

}   // namespace

bool FindSkinPicture(const TqSkinSource& Source, const String& Name, String& Bytes)
{
    if (Source.Packed != nullptr) {
        const TzqImageItem* item = Source.Packed->FindItem(Name);
        if (item == nullptr)
            return false;
        Bytes.assign(static_cast<const char*>(item->Data->Memory()), static_cast<std::size_t>(item->Data->Size()));
        return true;
    }
    return ReadFileBytes(Source, PicturePath(Source, Name), Bytes);
}

void ReadSkinMasks(const TqSkinSource& Source, TqSkinModel& Model)
{
    Model.Masks.clear();
    Model.MasterBitmap = std::make_unique<TBitmap>();
    if (Source.Options == nullptr) {
        if (Source.Stored == nullptr)
            return;
        ReadStoredMasks(Source, *Source.Stored, Model);
        ReadCommonMasks(Source, Model);
        return;
    }
    ReadMasterBitmap(Source, Model);
    const TMemIniFile& ini = *Source.Options;
    for (const String& section : ini.SectionNames()) {
        const bool global = SameText(section, GlobalInfo);
        for (const String& key : ini.KeyNames(section)) {
            if (global && SameText(key, MasterBitmapKey))
                continue;
            const String v = ini.ReadString(section, key, String());
            if (!v.empty())
                ReadImageEntry(Source, Model, section, key, v);
        }
    }
    ReadCommonMasks(Source, Model);
}

void ReadSkinPatterns(const TqSkinSource& Source, TqSkinModel& Model)
{
    Model.Patterns.clear();
    if (Source.Options != nullptr) {
        const TMemIniFile& ini = *Source.Options;
        for (const String& section : ini.SectionNames())
            for (const String& key : ini.KeyNames(section)) {
                const String v = UpperCase(ini.ReadString(section, key, "-"));
                if (IsJpegName(v))
                    AddJpeg(Source, Model, section, key,
                            SharedJpeg(Source, PictureKey(Source, v),
                                       [&](String& Bytes) { return FindSkinPicture(Source, v, Bytes); }),
                            false);
            }
    } else if (Source.Stored != nullptr) {
        ReadStoredPatterns(*Source.Stored, Model);
    } else {
        return;
    }
    const auto common = CommonIni(Source);
    if (!common)
        return;
    for (const String& section : common->SectionNames())
        for (const String& key : common->KeyNames(section)) {
            const String v = UpperCase(common->ReadString(section, key, "-"));
            // Always a file: kept apart from a skin's entry of that name.
            const String path = PicturePath(Source, v);
            if (IsJpegName(v))
                AddJpeg(Source, Model, section, key,
                        SharedJpeg(Source, "\n" + UpperCase(path),
                                   [&](String& Bytes) { return ReadFileBytes(Source, path, Bytes); }),
                        true);
        }
}

void ReadOptionsText(const String& Text, TMemIniFile& Ini)
{
    const auto refuse = [](const String& What) {
        throw EReadError("Stream read error: the options text holds " + What);
    };
    if (Text.size() > static_cast<std::size_t>(MaxOptionsSize))
        refuse("more than " + MebibytesText(MaxOptionsSize));
    int sections = 0;
    int keys = 0;
    // Lines as the settings reader splits them (CR, LF or CR LF ends), with
    // its rules for what is a section header and what a key.
    for (std::size_t start = 0; start < Text.size();) {
        std::size_t end = Text.find_first_of("\r\n", start);
        if (end == String::npos)
            end = Text.size();
        std::size_t first = start, last = end;
        while (first < last && static_cast<unsigned char>(Text[first]) <= ' ')
            ++first;
        while (last > first && static_cast<unsigned char>(Text[last - 1]) <= ' ')
            --last;
        if (first < last && Text[first] != ';') {
            const bool section = last - first >= 2 && Text[first] == '[' && Text[last - 1] == ']';
            const bool key = !section && std::memchr(Text.data() + first, '=', last - first) != nullptr;
            if ((section || key) && last - first > static_cast<std::size_t>(MaxOptionsLineLength))
                refuse("a line longer than " + IntToStr(MaxOptionsLineLength) + " characters");
            if (section && ++sections > MaxOptionsSections)
                refuse("more than " + IntToStr(MaxOptionsSections) + " sections");
            if (key && ++keys > MaxOptionsKeys)
                refuse("more than " + IntToStr(MaxOptionsKeys) + " keys");
        }
        start = end + 1;
    }
    Ini.SetText(Text);
}

void ReadSkin(const TqSkinSource& Source, TqSkinModel& Model)
{
    if (Source.Budget == nullptr) {
        TqLoadBudget budget;
        TqSkinSource budgeted = Source;
        budgeted.Budget = &budget;
        ReadSkin(budgeted, Model);
        return;
    }
    ReadSkinMasks(Source, Model);
    ReadSkinPatterns(Source, Model);
    ReadSkinSections(Source, Model);
}

namespace {

// Section keys read into integer fields, with their defaults and the range
// a value is brought into (colours keep every value).
struct TIntKey {
    const char* Key;
    Integer TqGeneralData::*Field;
    Integer Default;
    Integer Min = INT_MIN;
    Integer Max = INT_MAX;
};
constexpr Integer Percent = 100;
// A blur radius: each pixel of a shadow costs its square.
constexpr Integer MaxBlur = 64;
// A label shadow's offset either way and its blur passes.
constexpr Integer MaxLabelShadow = 16;
// Fading: an interval of at most a second, at most 255 steps.
constexpr Integer MaxFadingInterval = 1000;
constexpr Integer MaxFadingIterations = 255;
const TIntKey IntKeys[] = {
    {"SHADOWBLUR", &TqGeneralData::ShadowBlur, 6, 0, MaxBlur},
    {"SHADOWOFFSET", &TqGeneralData::ShadowOffset, 3, -MaxSkinPixels, MaxSkinPixels},
    {"SHADOWTRANSPARENCY", &TqGeneralData::ShadowTransparency, 50, 0, Percent},
    {"FONTCOLOR", &TqGeneralData::FontColor, 0},
    {"TCLEFT", &TqGeneralData::TCLeft, -1},
    {"TCTOP", &TqGeneralData::TCTop, -1},
    {"TCRIGHT", &TqGeneralData::TCRight, -1},
    {"TCBOTTOM", &TqGeneralData::TCBottom, -1},
    {"HOTFONTCOLOR", &TqGeneralData::HotFontColor, 0},
    {"HOTTCLEFT", &TqGeneralData::HotTCLeft, -1},
    {"HOTTCTOP", &TqGeneralData::HotTCTop, -1},
    {"HOTTCRIGHT", &TqGeneralData::HotTCRight, -1},
    {"HOTTCBOTTOM", &TqGeneralData::HotTCBottom, -1},
    {"TRANSPARENCY", &TqGeneralData::Transparency, 0, 0, Percent},
    {"GRADIENTPERCENT", &TqGeneralData::GradientPercent, 0, 0, Percent},
    {"IMAGEPERCENT", &TqGeneralData::ImagePercent, 0, 0, Percent},
    {"FADINGINTERVALIN", &TqGeneralData::FadingIntervalIn, 5, 0, MaxFadingInterval},
    {"FADINGINTERVALOUT", &TqGeneralData::FadingIntervalOut, 5, 0, MaxFadingInterval},
    {"FADINGITERATIONS", &TqGeneralData::FadingIterations, 5, 0, MaxFadingIterations},
    {"HOTCOLOR", &TqGeneralData::HotColor, 0xFFFFFF},
    {"HOTTRANSPARENCY", &TqGeneralData::HotTransparency, 0, 0, Percent},
    {"HOTGRADIENTPERCENT", &TqGeneralData::HotGradientPercent, 0, 0, Percent},
    {"HOTIMAGEPERCENT", &TqGeneralData::HotImagePercent, 0, 0, Percent},
    {"BORDERCOLOR1", &TqGeneralData::BorderColor1, 0},
    {"BORDERCOLOR2", &TqGeneralData::BorderColor2, 0},
};

struct TBevelKey {
    const char* Key;
    TqControlBevel TqGeneralData::*Field;
};
const TBevelKey BevelKeys[] = {{"BEVEL", &TqGeneralData::Bevel}, {"HOTBEVEL", &TqGeneralData::HotBevel}};

struct TFlagKey {
    const char* Key;
    bool TqGeneralData::*Field;
};
const TFlagKey FlagKeys[] = {
    {"SHADOWENABLED", &TqGeneralData::ShadowEnabled},
    {"RESERVEDBOOLEAN", &TqGeneralData::ReservedBoolean},
    {"SHOWFOCUS", &TqGeneralData::ShowFocus},
    {"FADINGENABLED", &TqGeneralData::FadingEnabled},
};

struct TGradientKey {
    const char* Key;
    TqGradientText TqGeneralData::*Text;
    TqGradArray TqGeneralData::*Bands;
    const char* Default;
};
const TGradientKey GradientKeys[] = {
    {"GRADIENTDATA", &TqGeneralData::GradientData, &TqGeneralData::GradientArray, " "},
    {"HOTGRADIENTDATA", &TqGeneralData::HotGradientData, &TqGeneralData::HotGradientArray, ""},
};

// A gradient's text and the bands parsed from it (" " has none).
struct TParsedGradient {
    TqGradientText Text;
    TqGradArray Bands;
};

TParsedGradient ParseGradient(const String& Text)
{
    TParsedGradient g{Text, {}};
    if (Text != " ")
        ParseGradientData(Text, g.Bands);
    return g;
}

void SetGradient(TqGeneralData& S, const TGradientKey& K, const TParsedGradient& G)
{
    S.*K.Text = G.Text;
    S.*K.Bands = G.Bands;
}

// The gradients of one load, each text parsed once: every section whose
// chain gives it the same text (the same line of the options, or the
// default) shares that text and its bands with the others.
class TGradientCache {
public:
    const TParsedGradient& Of(const String* Text, const TGradientKey& K)
    {
        if (Text == nullptr) {
            const bool hot = &K != &GradientKeys[0];
            std::optional<TParsedGradient>& d = FDefaults[hot ? 1 : 0];
            if (!d)
                d = ParseGradient(K.Default);
            return *d;
        }
        const auto found = FParsed.find(Text);
        if (found != FParsed.end())
            return found->second;
        return FParsed.emplace(Text, ParseGradient(*Text)).first->second;
    }

private:
    std::unordered_map<const String*, TParsedGradient> FParsed;   // by the line's text in the options
    std::optional<TParsedGradient> FDefaults[2];
};

// Values of the options sections, taken from a section's PARENTCLASS chain
// when the section does not define them (integers: -1 means "not here",
// strings "?"). The chain ends at a section naming itself (in any case), at
// a parent that is not a section and at a section already visited. Each
// section's parent is found once; the answer for a key is worked out for
// all sections together the first time the key is asked for, in time
// linear in the number of sections, so that long chains load in linear time;
// a reader takes the answers of each key once and reads them by section.
// The sections' own values of the keys named at construction are gathered
// in one pass over each section's keys, so that working out a key reads
// what was gathered instead of searching every section again. What is kept
// per section and key is one number or one pointer: a long chain's answers
// take little room.
class TInheritance {
public:
    TInheritance(const TMemIniFile& Ini, const std::vector<String>& Keys) : FIni(Ini), FNames(Ini.SectionNames())
    {
        for (std::size_t k = 0; k < Keys.size(); ++k)
            FColumns.emplace(UpperCase(Keys[k]), k);
        // The sections' own texts of those keys, grouped by key.
        std::vector<TOwnText> found;
        std::vector<std::size_t> counts(Keys.size() + 1, 0);
        for (std::size_t i = 0; i < FNames.size(); ++i)
            FIni.ForEachValue(i, [&](const String& UpperName, const String& Value) {
                const auto column = FColumns.find(UpperName);
                if (column != FColumns.end()) {
                    found.push_back(TOwnText{i, column->second, &Value});
                    ++counts[column->second + 1];
                }
            });
        for (std::size_t k = 1; k < counts.size(); ++k)
            counts[k] += counts[k - 1];
        FOwnStart = counts;
        FOwn.resize(found.size());
        for (const TOwnText& t : found)
            FOwn[counts[t.Column]++] = t;
        std::unordered_map<String, int> index;
        for (std::size_t i = 0; i < FNames.size(); ++i)
            index.emplace(UpperCase(FNames[i]), static_cast<int>(i));
        FParents.assign(FNames.size(), -1);
        for (std::size_t i = 0; i < FNames.size(); ++i) {
            const String* parent = FIni.FindValue(i, "PARENTCLASS");
            if (parent == nullptr || parent->empty() || *parent == "?")
                continue;
            const auto at = index.find(UpperCase(*parent));
            if (at != index.end() && at->second != static_cast<int>(i))
                FParents[i] = at->second;
        }
    }

    const std::vector<String>& Names() const { return FNames; }

    // Each section's value of an integer key by the section's index, -1
    // where its chain has none; of a string key, the text (nullptr for
    // none). The answers stay as long as this.
    using TInts = std::vector<Integer>;
    using TStrs = std::vector<const String*>;
    const TInts& Ints(const String& Key)
    {
        auto found = FInts.find(Key);
        if (found == FInts.end()) {
            TInts own(FNames.size(), -1);
            ForEachOwnText(UpperCase(Key), [&](std::size_t Index, const String& Text) {
                own[Index] = StrToIntDef(Text, -1);
            });
            found = FInts.emplace(Key, Resolve(std::move(own), Integer(-1))).first;
        }
        return found->second;
    }

    const TStrs& Strs(const String& Key)
    {
        auto found = FStrs.find(Key);
        if (found == FStrs.end()) {
            TStrs own(FNames.size(), nullptr);
            ForEachOwnText(UpperCase(Key), [&](std::size_t Index, const String& Text) {
                if (Text != "?")
                    own[Index] = &Text;
            });
            found = FStrs.emplace(Key, Resolve(std::move(own), static_cast<const String*>(nullptr))).first;
        }
        return found->second;
    }

private:
    struct TOwnText {
        std::size_t Section;
        std::size_t Column;
        const String* Text;
    };

    // Visit(section index, text) for each section that has the key itself:
    // from what was gathered at construction, else by a search of each section.
    template <class TVisit>
    void ForEachOwnText(const String& UpperKey, TVisit Visit) const
    {
        const auto column = FColumns.find(UpperKey);
        if (column != FColumns.end()) {
            for (std::size_t t = FOwnStart[column->second]; t < FOwnStart[column->second + 1]; ++t)
                Visit(FOwn[t].Section, *FOwn[t].Text);
            return;
        }
        for (std::size_t i = 0; i < FNames.size(); ++i)
            if (const String* text = FIni.FindValue(i, UpperKey))
                Visit(i, *text);
    }

    // For every section, the first of its chain's own values (None: not there).
    template <class T>
    std::vector<T> Resolve(std::vector<T> Own, T None) const
    {
        const std::size_t n = FNames.size();
        std::vector<T> result(n, None);
        enum : Byte { Unseen, OnPath, Done };
        std::vector<Byte> state(n, Unseen);
        std::vector<int> path;
        for (std::size_t start = 0; start < n; ++start) {
            path.clear();
            int j = static_cast<int>(start);
            while (j >= 0 && state[static_cast<std::size_t>(j)] == Unseen) {
                state[static_cast<std::size_t>(j)] = OnPath;
                path.push_back(j);
                j = FParents[static_cast<std::size_t>(j)];
            }
            std::size_t tail = path.size();   // the path before a loop it ran into
            T next = None;
            if (j >= 0 && state[static_cast<std::size_t>(j)] == OnPath) {
                // A loop: from each of its sections the chain goes once round it.
                tail = static_cast<std::size_t>(std::find(path.begin(), path.end(), j) - path.begin());
                const std::size_t loop = path.size() - tail;
                T ahead = None;
                for (std::size_t t = 2 * loop; t-- > 0;) {
                    const auto k = static_cast<std::size_t>(path[tail + t % loop]);
                    if (Own[k] != None)
                        ahead = Own[k];
                    if (t < loop)
                        result[k] = ahead;
                }
                next = result[static_cast<std::size_t>(j)];
            } else if (j >= 0) {
                next = result[static_cast<std::size_t>(j)];
            }
            for (std::size_t t = tail; t-- > 0;) {
                const auto k = static_cast<std::size_t>(path[t]);
                result[k] = Own[k] != None ? Own[k] : next;
                next = result[k];
            }
            for (int k : path)
                state[static_cast<std::size_t>(k)] = Done;
        }
        return result;
    }

    const TMemIniFile& FIni;
    std::vector<String> FNames;
    std::vector<int> FParents;   // the index of each section's parent, -1 for none
    std::unordered_map<String, std::size_t> FColumns;   // upper-cased key -> its column
    std::vector<TOwnText> FOwn;             // the own texts gathered, column by column
    std::vector<std::size_t> FOwnStart;     // where each column's texts start in FOwn
    std::unordered_map<String, TInts> FInts;
    std::unordered_map<String, TStrs> FStrs;
};

double ReadVersion(const String& Text)
{
    // "." is the decimal separator whatever the user's locale says.
    double value = 0;
    const auto result = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    return result.ec == std::errc() && result.ptr == Text.data() + Text.size() ? value : 0;
}

void ReadHeader(const TMemIniFile& Ini, TqSkinData& Header)
{
    Header.Version = ReadVersion(Ini.ReadString(GlobalInfo, "VERSION", "0"));
    Header.Author = Ini.ReadString(GlobalInfo, "AUTHOR", String());
    Header.Description = Ini.ReadString(GlobalInfo, "DESCRIPTION", String());
    Header.Shadow1Color = LenientInt(Ini.ReadString(GlobalInfo, "SHADOW1COLOR", "0"), 0);
    // The effect labels' shadow: every self-sizing label grows by offset and
    // blur passes, and each paint blurs a mask of the grown size once per
    // pass, so both stay within a few text heights.
    Header.Shadow1Offset =
        std::clamp(StrictInt(Ini.ReadString(GlobalInfo, "SHADOW1OFFSET", "0")), -MaxLabelShadow, MaxLabelShadow);
    // -1: no blur.
    Header.Shadow1Blur =
        std::clamp(StrictInt(Ini.ReadString(GlobalInfo, "SHADOW1BLUR", "-1")), -1, MaxLabelShadow);
    Header.Shadow1Transparency =
        std::clamp(StrictInt(Ini.ReadString(GlobalInfo, "SHADOW1TRANSPARENCY", "0")), 0, Percent);
    // The space between title buttons: more would push them off the title bar.
    Header.BISpace = std::clamp(LenientInt(Ini.ReadString(GlobalInfo, "BISPACE", "0"), 0), 0, MaxButtonSpacing);
    Header.BorderColor = LenientInt(Ini.ReadString(GlobalInfo, "BORDERCOLOR", "0"), 0);
}

// The keys ReadSection takes from a section's chain.
std::vector<String> InheritedKeys()
{
    std::vector<String> keys{"COLOR"};
    for (const TIntKey& k : IntKeys)
        keys.push_back(k.Key);
    for (const TBevelKey& k : BevelKeys)
        keys.push_back(k.Key);
    for (const TFlagKey& k : FlagKeys)
        keys.push_back(k.Key);
    for (const TGradientKey& k : GradientKeys)
        keys.push_back(k.Key);
    return keys;
}

// The inherited values of every section, each key's taken once, in the
// order of the tables above.
struct TSectionColumns {
    explicit TSectionColumns(TInheritance& Inherited) : Color(&Inherited.Ints("COLOR"))
    {
        for (const TIntKey& k : IntKeys)
            Ints.push_back(&Inherited.Ints(k.Key));
        for (const TBevelKey& k : BevelKeys)
            Bevels.push_back(&Inherited.Ints(k.Key));
        for (const TFlagKey& k : FlagKeys)
            Flags.push_back(&Inherited.Strs(k.Key));
        for (const TGradientKey& k : GradientKeys)
            Gradients.push_back(&Inherited.Strs(k.Key));
    }
    const TInheritance::TInts* Color;
    std::vector<const TInheritance::TInts*> Ints, Bevels;
    std::vector<const TInheritance::TStrs*> Flags, Gradients;
};

TqGeneralData ReadSection(const TMemIniFile& Ini, const TInheritance& Inherited, const TSectionColumns& Columns,
                          TGradientCache& Gradients, std::size_t Index)
{
    TqGeneralData s;
    s.ClassName = Inherited.Names()[Index];
    if (const String* parent = Ini.FindValue(Index, "PARENTCLASS"))
        s.ParentClass = *parent;
    const auto valueOr = [Index](const TInheritance::TInts* Column, Integer Default) {
        const Integer v = (*Column)[Index];
        return v != -1 ? v : Default;
    };
    s.Color = static_cast<TColor>(ColorToRGB(valueOr(Columns.Color, 0xFFFFFF)));
    for (std::size_t i = 0; i < std::size(IntKeys); ++i) {
        const TIntKey& k = IntKeys[i];
        s.*k.Field = std::clamp(valueOr(Columns.Ints[i], k.Default), k.Min, k.Max);
    }
    for (std::size_t i = 0; i < std::size(BevelKeys); ++i)
        s.*BevelKeys[i].Field = BevelFromInt(valueOr(Columns.Bevels[i], 0));
    for (std::size_t i = 0; i < std::size(FlagKeys); ++i) {
        const String* v = (*Columns.Flags[i])[Index];
        s.*FlagKeys[i].Field = v != nullptr && SameText(*v, "TRUE");
    }
    for (std::size_t i = 0; i < std::size(GradientKeys); ++i) {
        const TGradientKey& k = GradientKeys[i];
        SetGradient(s, k, Gradients.Of((*Columns.Gradients[i])[Index], k));
    }
    const String* shadow = Ini.FindValue(Index, "SHADOWCOLOR");
    s.ShadowColor = LenientInt(shadow != nullptr ? *shadow : String("0"), 0);
    return s;
}

// A section that only CommonSections supplies: its values, else its
// parent's (a section loaded so far), else the defaults.
TqGeneralData ReadCommonSection(const TIniSections& Common, const String& Name, const TqGeneralDataArray& Loaded)
{
    TqGeneralData s;
    s.ClassName = Name;
    s.ParentClass = UpperCase(ReadSectionListString(Common, Name, "PARENTCLASS", "-1"));
    const TqGeneralData* parent = nullptr;
    for (const TqGeneralData& loaded : Loaded)
        if (UpperCase(loaded.ClassName) == s.ParentClass) {
            parent = &loaded;
            break;
        }
    const auto intValue = [&](const char* Key, Integer TqGeneralData::*Field, Integer Default) {
        const Integer v = ReadSectionListInteger(Common, Name, Key, -1);
        s.*Field = v != -1 ? v : parent != nullptr ? parent->*Field : Default;
    };
    intValue("COLOR", &TqGeneralData::Color, 0xFFFFFF);
    intValue("SHADOWCOLOR", &TqGeneralData::ShadowColor, 0);
    for (const TIntKey& k : IntKeys) {
        intValue(k.Key, k.Field, k.Default);
        s.*k.Field = std::clamp(s.*k.Field, k.Min, k.Max);
    }
    for (const TBevelKey& k : BevelKeys) {
        const Integer v = ReadSectionListInteger(Common, Name, k.Key, -1);
        s.*k.Field = v != -1 ? BevelFromInt(v) : parent != nullptr ? parent->*k.Field : cbNone;
    }
    for (const TFlagKey& k : FlagKeys) {
        const String v = ReadSectionListString(Common, Name, k.Key, "?");
        s.*k.Field = v != "?" ? UpperCase(v) == "TRUE" : parent != nullptr && parent->*k.Field;
    }
    for (const TGradientKey& k : GradientKeys) {
        const String v = ReadSectionListString(Common, Name, k.Key, "?");
        if (v != "?") {
            SetGradient(s, k, ParseGradient(v));
        } else if (parent != nullptr) {   // the parent's, shared
            s.*k.Text = parent->*k.Text;
            s.*k.Bands = parent->*k.Bands;
        } else {
            SetGradient(s, k, ParseGradient(k.Default));
        }
    }
    return s;
}

// A colour and its four contour colours from five blank-separated words;
// anything else gives colour 0 and no contours.
void ReadColorWords(const String& Text, TColor& Color, TColor& L, TColor& T, TColor& R, TColor& B)
{
    Color = 0;
    L = T = R = B = -1;
    if (WordCount(Text, " ") != 5)
        return;
    TColor values[5];
    for (int i = 0; i < 5; ++i)
        values[i] = StrToInt(WordAt(i + 1, Text, " "));
    Color = values[0];
    L = values[1];
    T = values[2];
    R = values[3];
    B = values[4];
}

void ReadStoredSection(const TqSkinGeneral& Item, TqGeneralData& S)
{
    S.ClassName = Item.SectionName;
    S.ParentClass = Item.ParentClass;
    S.Color = Item.Color;
    S.Bevel = BevelFromInt(Item.Bevel);
    S.ShadowBlur = Item.ShadowBlur;
    S.ShadowOffset = Item.ShadowOffset;
    S.ShadowColor = Item.ShadowColor;
    S.ShadowTransparency = Item.ShadowTransparency;
    S.ShadowEnabled = Item.ShadowEnabled;
    S.ReservedBoolean = Item.ReservedBoolean;
    S.Transparency = Item.Transparency;
    S.GradientPercent = Item.GradientPercent;
    S.ImagePercent = Item.ImagePercent;
    S.ShowFocus = Item.ShowFocus;
    S.FadingEnabled = Item.FadingEnabled;
    S.FadingIntervalIn = Item.FadingIntervalIn;
    S.FadingIntervalOut = Item.FadingIntervalOut;
    S.FadingIterations = Item.FadingIterations;
    S.HotColor = Item.HotColor;
    S.HotTransparency = Item.HotTransparency;
    S.HotBevel = BevelFromInt(Item.HotBevel);
    S.HotGradientPercent = Item.HotGradientPercent;
    S.HotImagePercent = Item.HotImagePercent;
    S.BorderColor1 = Item.BorderColor1;
    S.BorderColor2 = Item.BorderColor2;
    ReadColorWords(Item.FontColor, S.FontColor, S.TCLeft, S.TCTop, S.TCRight, S.TCBottom);
    ReadColorWords(Item.HotFontColor, S.HotFontColor, S.HotTCLeft, S.HotTCTop, S.HotTCRight, S.HotTCBottom);
    S.GradientData = Item.GradientData;
    ParseGradientData(Item.GradientData, S.GradientArray);
    S.HotGradientData = Item.HotGradientData;
    ParseGradientData(Item.HotGradientData, S.HotGradientArray);
}

// The stored skin's header values and sections; a section whose values
// cannot be read keeps what was read of it, and the next one is read.
void ReadStoredSections(const TqStoredSkin& Stored, TqSkinModel& Model)
{
    Model.Header.Version = Stored.Version;
    Model.Header.Author = Stored.Author;
    Model.Header.Description = Stored.Description;
    Model.Header.Shadow1Color = Stored.Shadow1Color;
    Model.Header.Shadow1Offset = Stored.Shadow1Offset;
    Model.Header.Shadow1Blur = Stored.Shadow1Blur;
    Model.Header.Shadow1Transparency = Stored.Shadow1Transparency;
    Model.Header.BorderColor = Stored.BorderColor;
    for (int i = 0; i < Stored.GeneralData.Count(); ++i) {
        Model.Sections.emplace_back();
        try {
            ReadStoredSection(*Stored.GeneralData.Items(i), Model.Sections.back());
        } catch (const EConvertError&) {
        }
    }
}

void ReadCommonSections(const TqSkinSource& Source, TqSkinModel& Model)
{
    if (Source.CommonSections == nullptr || Source.CommonSections->Count() == 0)
        return;
    TIniSections common;
    SplitIniSections(Source.CommonSections, common);
    for (const TIniSection& section : common)
        if (Model.FindSectionIndex(section.Name) < 0)
            Model.Sections.push_back(ReadCommonSection(common, section.Name, Model.Sections));
}

}   // namespace

void ReadSkinSections(const TqSkinSource& Source, TqSkinModel& Model)
{
    Model.Sections.clear();
    if (Source.Options != nullptr) {
        ReadHeader(*Source.Options, Model.Header);
        TInheritance inherited(*Source.Options, InheritedKeys());
        const TSectionColumns columns(inherited);
        TGradientCache gradients;
        Model.Sections.reserve(inherited.Names().size());
        for (std::size_t i = 0; i < inherited.Names().size(); ++i)
            Model.Sections.push_back(ReadSection(*Source.Options, inherited, columns, gradients, i));
    } else if (Source.Stored != nullptr) {
        ReadStoredSections(*Source.Stored, Model);
    } else {
        return;
    }
    ReadCommonSections(Source, Model);
    // Each section's parent found once, before anything walks a chain.
    Model.CacheParentIndexes();
}
