// Loading skins: each skin the kit draws, and a large generated one (a
// 2048 x 2048 master bitmap and 300 sections), through the skin manager as a
// stored skin, in milliseconds and as a ratio to inflating and decoding the
// same pictures alone (what is left is the readers' own cost). Then skins
// whose sections form one long PARENTCLASS chain: load time per chain
// length and its growth per doubling of the length (linear work grows by 2),
// beside the same sections without the chain. Last, hostile packed skins
// chosen from the skin folder while another skin is loaded: the time and
// peak memory of each refusal against what a load may take, and whether the
// loaded skin stayed. Rows by name on the command line (skins, chains,
// loops, hostile) run those alone.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "benchmarks/MemoryPeak.h"
#include "framework/MemIniFile.h"
#include "framework/Stream.h"
#include "skin/behaviour/qSkinManager.h"
#include "skin/model/qSkinOptions.h"
#include "skin/model/zqSkinPack.h"
#include "skin/paint/qFrameCheck.h"
#include "tests/skin/support/SkinPictureBuilder.h"

namespace {

double Seconds()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// A folder of this run's own under the temporary folder, so that two runs
// side by side do not write each other's skins.
std::filesystem::path RunFolder(const std::string& Name)
{
    return std::filesystem::temp_directory_path() / (Name + std::to_string(GetCurrentProcessId()));
}

std::string ReadFile(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Milliseconds per load of the packed skin through the manager.
double LoadMs(const std::string& Packed, int Rounds)
{
    TqSkinManager manager(nullptr);
    manager.SetSkinDirectory("c:\\no such folder");
    TqStoredSkin* skin = manager.InternalSkins().Add();
    skin->Name = "S";
    skin->Data.WriteBuffer(Packed.data(), static_cast<Integer>(Packed.size()));
    const double start = Seconds();
    for (int i = 0; i < Rounds; ++i)
        manager.SetSkinName("S");
    return (Seconds() - start) * 1000 / Rounds;
}

// Milliseconds per unpacking of the container and decoding of its pictures alone.
double PicturesMs(const std::string& Packed, int Rounds)
{
    const double start = Seconds();
    for (int i = 0; i < Rounds; ++i) {
        TMemoryStream source;
        source.WriteBuffer(Packed.data(), static_cast<Integer>(Packed.size()));
        TzqSkinConvertor reader;
        reader.SetSource(&source);
        reader.Unpack();
        for (const TzqImageItem& item : reader.Files) {
            TBitmap bmp;
            const auto* bytes = static_cast<const Byte*>(item.Data->Memory());
            const auto size = static_cast<std::size_t>(item.Data->Size());
            if (item.IsBitmap)
                DecodeBmp(bytes, size, bmp);
            else
                DecodeJpeg(bytes, size, bmp);
        }
    }
    return (Seconds() - start) * 1000 / Rounds;
}

void Report(const std::string& Name, const std::string& Packed, int Rounds)
{
    const double load = LoadMs(Packed, Rounds);
    const double pictures = PicturesMs(Packed, Rounds);
    std::printf("%-12s %8zu bytes  load %8.2f ms  pictures alone %8.2f ms  ratio %5.2f\n", Name.c_str(),
                Packed.size(), load, pictures, load / pictures);
}

// A skin of 300 sections, each with a border, a glyph and a texture entry
// and a few values, over a 2048 x 2048 master bitmap.
std::string LargeSkin()
{
    std::string options = "[GLOBALINFO]\r\nVERSION=5.3\r\nMASTERBITMAP=MASTER.BMP\r\n";
    for (int i = 0; i < 300; ++i) {
        char section[1024];
        const int x = (i * 37) % 1900, y = (i * 53) % 1900;
        std::snprintf(section, sizeof(section),
                      "[SECTION%d]\r\nPARENTCLASS=SECTION%d\r\nCOLOR=%d\r\nTRANSPARENCY=%d\r\nSHOWFOCUS=TRUE\r\n"
                      "GRADIENTDATA=16777215;0;100;0;0\r\n"
                      "BORDERSMASK=^%04d^%04d^%04d^%04d^0004^0004^0004^0004^3^1^0^0\r\n"
                      "GLYPHMASK=@%04d~%04d~%04d~%04d~3~1\r\nPATTERN=~%04d~%04d~%04d~%04d~00~0\r\n",
                      i, i / 2, i * 4099, i % 100, x, y, x + 120, y + 60, x, y, x + 30, y + 20, x, y, x + 40, y + 40);
        options += section;
    }
    return skintest::PackEntries({{"Options.dat", options}, {"MASTER.BMP", skintest::MakeBmp(2048, 2048)}});
}

// N sections, each the parent of the one before; the first is SCROLLBTNTOP,
// so the common lookups after the load walk the whole chain to its root,
// which alone holds an image entry. Apart: the same text but with each
// PARENTCLASS naming a section that is not there, so that no chain is longer
// than one section: the same sections, keys and bytes to read and hold.
std::string ChainOptions(int N, bool Apart = false)
{
    std::string options = "[GLOBALINFO]\r\nVERSION=5.3\r\n";
    char section[128];
    for (int i = 0; i < N; ++i) {
        const std::string name = i == 0 ? "SCROLLBTNTOP" : "S" + std::to_string(i);
        if (i + 1 < N)
            std::snprintf(section, sizeof section, "[%s]\r\nPARENTCLASS=%s%d\r\n", name.c_str(), Apart ? "X" : "S",
                          i + 1);
        else
            std::snprintf(section, sizeof section, "[%s]\r\nCOLOR=255\r\nBORDERSMASK=#(0,0,30,30)(3,1)\r\n",
                          name.c_str());
        options += section;
    }
    return options;
}

// Milliseconds of the readers' work on Options, as a load does it (the
// text parsed, masks, patterns and sections read, the frame checked, the
// common lookups made), without the cap on sections that a load puts
// before it.
double ReaderMs(const String& Options)
{
    const double start = Seconds();
    TMemIniFile ini(Options);
    TqSkinSource source;
    source.Options = &ini;
    TqSkinModel model;
    ReadSkin(source, model);
    String missing;
    CanDrawFrame(model, missing, true, true);
    model.CacheCommonIndexes();
    return (Seconds() - start) * 1000;
}

// N sections and 2N image entries, where GLOBALINFO and every section the
// common lookups ask for lies in a loop of two with a section of its own:
// each of those lookups walks two steps, whatever N is.
void ReportShortLoops()
{
    const int n = 10000;
    TqSkinModel model;
    const char* const asked[] = {"GLOBALINFO",    "COMBOBTN",      "TABTOP",         "TABBOTTOM",
                                 "TABLEFT",       "TABRIGHT",      "SCROLLBTNTOP",   "SCROLLBTNBOTTOM",
                                 "SCROLLBTNLEFT", "SCROLLBTNRIGHT", "SCROLLSLIDERV", "SCROLLSLIDERH",
                                 "SCROLLBAR1H",   "SCROLLBAR1V",   "SCROLLBAR2H",    "SCROLLBAR2V"};
    for (const char* name : asked) {
        TqGeneralData s;
        s.ClassName = name;
        s.ParentClass = std::string(name) + "_LOOP";
        model.Sections.push_back(s);
        s.ClassName = s.ParentClass;
        s.ParentClass = name;
        model.Sections.push_back(s);
    }
    while (static_cast<int>(model.Sections.size()) < n) {
        TqGeneralData s;
        s.ClassName = "S" + std::to_string(model.Sections.size());
        model.Sections.push_back(s);
    }
    for (int i = 0; i < 2 * n; ++i) {
        TqMaskData m;
        m.ClassName = "S" + std::to_string(i % n);
        m.PropertyName = i < n ? "BORDERSMASK" : "PATTERN";
        model.Masks.push_back(std::move(m));
    }
    const double aimMs = 50;
    double start = Seconds();
    model.CacheCommonIndexes();
    const double cacheMs = (Seconds() - start) * 1000;
    const int rounds = 1000;
    start = Seconds();
    int found = 0;
    for (int i = 0; i < rounds; ++i)
        found += model.FindMaskIndex(model.Common.GlobalInfo, "GLOBALINFO", "BOXCHECKED") >= 0;
    const double lookupMs = (Seconds() - start) * 1000 / rounds;
    std::printf("%d sections, %d entries, loops of two: common indexes %8.2f ms (aim %.0f ms)%s, "
                "a lookup %8.4f ms (aim 0.1 ms)%s%s\n",
                n, 2 * n, cacheMs, aimMs, cacheMs > aimMs ? "  ABOVE AIM" : "", lookupMs,
                lookupMs > 0.1 ? "  ABOVE AIM" : "", found != 0 ? "  (found an entry nobody has)" : "");
}

// A packed skin (C.zvk) in the skin folder whose FORM heads a chain of N
// sections: the frame check before the load is taken walks the whole chain
// to its root (a chain longer than the cap on sections is refused before it
// is read).
double DiskChainMs(int N, std::string& Outcome)
{
    // The close button and the frame of the shared frame skin: a close
    // button cut from the frame's own picture would be refused as one that
    // cannot be seen, whatever the chain.
    std::string options = "[GLOBALINFO]\r\nVERSION=5.3\r\nMASTERBITMAP=MASTER.BMP\r\n"
                          "BICONCLOSE=#(0,0,48,16)(3,1)\r\n";
    for (int i = 0; i < N; ++i) {
        const std::string name = i == 0 ? "FORM" : "S" + std::to_string(i);
        options += "[" + name + "]\r\n";
        if (i + 1 < N)
            options += "PARENTCLASS=S" + std::to_string(i + 1) + "\r\n";
        else
            options += "BORDERSMASK=#(0,16,48,64)(1,1)\r\n";
    }
    const std::filesystem::path dir = RunFolder("skinchain");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "C.zvk", std::ios::binary)
        << skintest::PackEntries({{"Options.dat", options}, {"MASTER.BMP", skintest::FrameMasterBmp()}});
    TqSkinManager manager(nullptr);
    manager.SetSkinDirectory(String(dir.string()));
    Outcome = "loaded";
    const double start = Seconds();
    try {
        manager.SetSkinName("C");
    } catch (const Exception&) {
        Outcome = "refused";
    }
    const double ms = (Seconds() - start) * 1000;
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return ms;
}

// The growth of a time from length N0 to N1, per doubling of the length.
double PerDoubling(double Ms0, int N0, double Ms1, int N1)
{
    return std::pow(Ms1 / Ms0, 1.0 / std::log2(double(N1) / N0));
}

void ReportChains()
{
    // Linear work grows by 2 per doubling; the longest chain reads well
    // under a second. The time of a read also grows with what the sections
    // hold once that outgrows the processor's caches (10,000 sections hold
    // about 10 MB, 1,000 about 1 MB, within a core's cache): that share of
    // the time grows faster than the work, for any skin of that size. So the aim is
    // judged on the chain's time against the same text with every chain one
    // section long (the same sections, keys and bytes: the same memory),
    // taken to the same scale: 2 per doubling when the chain's own cost
    // grows linearly with its length. The times themselves are printed
    // beside it. Each figure is the shortest of Rounds reads, the lengths
    // and the two texts taken in turn, so that a neighbour's burst on a
    // shared machine falls on all of them alike.
    const double aimRatio = 2.2;   // 2 for linear work, with room for noise
    const double aimLongestMs = 500;
    const int lengths[] = {1000, 4000, 10000};
    const int rounds = 9;
    std::vector<String> chains, apart;
    for (int n : lengths) {
        chains.push_back(ChainOptions(n));
        apart.push_back(ChainOptions(n, true));
    }
    double chainMs[3] = {1e30, 1e30, 1e30}, apartMs[3] = {1e30, 1e30, 1e30};
    for (int r = 0; r < rounds; ++r)
        for (std::size_t i = 0; i < 3; ++i) {
            chainMs[i] = std::min(chainMs[i], ReaderMs(chains[i]));
            apartMs[i] = std::min(apartMs[i], ReaderMs(apart[i]));
        }
    for (std::size_t i = 0; i < 3; ++i) {
        const int n = lengths[i];
        std::printf("PARENTCLASS chain of %5d sections, the readers: %8.2f ms; the same sections apart: %8.2f ms", n,
                    chainMs[i], apartMs[i]);
        if (i > 0) {
            const int n0 = lengths[i - 1];
            const double chain = PerDoubling(chainMs[i - 1], n0, chainMs[i], n);
            const double same = PerDoubling(apartMs[i - 1], n0, apartMs[i], n);
            // The chain's growth with the growth of the same sections apart
            // taken out: 2 x (chain / apart at n) / (chain / apart at n0).
            const double perDoubling = 2 * chain / same;
            std::printf("\n    per doubling: chain %5.2f, apart %5.2f; chain against the same sections apart %5.2f "
                        "(aim near 2, at most %.1f)%s",
                        chain, same, perDoubling, aimRatio, perDoubling > aimRatio ? "  ABOVE AIM" : "");
        }
        if (i == 2)
            std::printf("  (longest: aim %.0f ms)%s", aimLongestMs, chainMs[i] > aimLongestMs ? "  ABOVE AIM" : "");
        std::printf("\n");
    }
    const int atTheCap = MaxOptionsSections - 1;   // and GLOBALINFO
    const double managerMs = LoadMs(skintest::PackEntries({{"Options.dat", ChainOptions(atTheCap)}}), 3);
    std::printf("PARENTCLASS chain of %5d sections, loaded by the manager: %8.2f ms (aim %.0f ms)%s\n", atTheCap,
                managerMs, aimLongestMs, managerMs > aimLongestMs ? "  ABOVE AIM" : "");
    for (int n : {atTheCap, 20000}) {
        std::string outcome;
        const double ms = DiskChainMs(n, outcome);
        std::printf("packed skin C.zvk in the skin folder, FORM heading a chain of %5d sections: %s in %8.2f ms "
                    "(aim %.0f ms)%s\n",
                    n, outcome.c_str(), ms, aimLongestMs, ms > aimLongestMs ? "  ABOVE AIM" : "");
    }
}

// A container of Count entries named N0.BMP ... holding Size zero bytes each
// (deflated once: the entries are alike).
std::string ZeroEntries(int Count, int Size)
{
    const std::string data = skintest::Deflate(std::string(static_cast<std::size_t>(Size), '\0'));
    std::string out = "ZVpk";
    skintest::PutInt32(out, Count);
    for (int i = 0; i < Count; ++i) {
        const std::string name = "N" + std::to_string(i) + ".BMP";
        skintest::PutInt32(out, static_cast<std::int64_t>(name.size()));
        out += name;
        skintest::PutInt32(out, Size);
        out += data;
    }
    return out;
}

// A small JPEG whose frame header claims Width x Height.
std::string ClaimingJpeg(int Width, int Height, skintest::TJpegLayout Layout = skintest::TJpegLayout::Baseline)
{
    std::string jpeg = skintest::MakeJpeg(16, 16, 90, Layout);
    const std::size_t sof = jpeg.find(Layout == skintest::TJpegLayout::Baseline ? "\xFF\xC0" : "\xFF\xC2");
    jpeg[sof + 5] = static_cast<char>(Height >> 8);
    jpeg[sof + 6] = static_cast<char>(Height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(Width >> 8);
    jpeg[sof + 8] = static_cast<char>(Width & 0xFF);
    return jpeg;
}

// A 1-bit BMP of Side x Side, all of its first colour.
std::string OneBitBmp(int Side)
{
    const int rowBytes = (Side + 31) / 32 * 4;
    std::string out = "BM";
    skintest::PutInt32(out, 14 + 40 + 8 + std::int64_t(rowBytes) * Side);
    skintest::PutInt32(out, 0);
    skintest::PutInt32(out, 14 + 40 + 8);
    skintest::PutInt32(out, 40);
    skintest::PutInt32(out, Side);
    skintest::PutInt32(out, Side);
    skintest::PutInt16(out, 1);
    skintest::PutInt16(out, 1);
    for (int i = 0; i < 6; ++i)
        skintest::PutInt32(out, 0);
    skintest::PutInt32(out, 0x000000);
    skintest::PutInt32(out, 0xFFFFFF);
    out.append(static_cast<std::size_t>(rowBytes) * static_cast<std::size_t>(Side), '\0');
    return out;
}

// Options naming Picture from Count keys.
std::string Referring(const std::string& Picture, int Count)
{
    std::string options = "[GLOBALINFO]\r\nVERSION=5.3\r\n[S]\r\n";
    for (int i = 0; i < Count; ++i)
        options += "K" + std::to_string(i) + "=" + Picture + "\r\n";
    return options;
}

// The costliest options text within the caps: as many sections as a skin
// may have, one PARENTCLASS chain through all of them whose root holds
// gradients of the longest line (every section inherits and parses them),
// and as many keys as a skin may have, spread over the sections: image
// entries of every kind, colours, pictures that are there and many that
// are not, in lines as long as the size cap allows. It can draw a frame,
// so it loads. Label says what it holds.
std::string OptionsAtTheCaps(std::string& Label)
{
    std::size_t frameSections = 0, frameKeys = 0;
    for (const char* c = skintest::FrameSkinLines; *c != '\0'; ++c) {
        frameSections += *c == '[';
        frameKeys += *c == '=';
    }
    const int sections = MaxOptionsSections - static_cast<int>(frameSections);
    const int rootKeys = 3;   // the root's gradients and focus flag
    // Each section's keys besides its PARENTCLASS (the root has none):
    // the keys left over are spread one each over the first sections.
    const int spread = MaxOptionsKeys - static_cast<int>(frameKeys) - rootKeys - (sections - 1);
    const auto gradient = [](std::size_t Length) {
        std::string g;
        while (g.size() + 20 <= Length)
            g += "16711680;255;10;0;0;";
        return g;
    };
    const std::string longest = gradient(MaxOptionsLineLength - std::strlen("HOTGRADIENTDATA="));
    // The lines naming missing pictures are MissingLength long.
    const auto text = [&](std::size_t MissingLength, int& Missing, int& Keys) {
        std::string options;
        options.reserve(static_cast<std::size_t>(MaxOptionsSize));
        Missing = 0;
        Keys = static_cast<int>(frameKeys);
        for (int i = 0; i < sections; ++i) {
            const std::string n = std::to_string(i);
            options += "[S" + n + "]\r\n";
            if (i + 1 < sections) {
                options += "PARENTCLASS=S" + std::to_string(i + 1) + "\r\n";
                ++Keys;
            } else {
                options += "GRADIENTDATA=" + longest + "\r\nHOTGRADIENTDATA=" + longest + "\r\nSHOWFOCUS=TRUE\r\n";
                Keys += rootKeys;
            }
            const int own = spread / sections + (i < spread % sections ? 1 : 0);
            for (int k = 0; k < own; ++k) {
                switch ((i * 3 + k) % 7) {
                case 0: options += "BORDERSMASK=#(" + std::to_string(i % 40) + ",0,30,30)(3,1)\r\n"; break;
                case 1: options += "GLYPHMASK=@0000~0000~0030~0020~3~1\r\n"; break;
                case 2: options += "FRAME=^0000^0000^0030^0030^0004^0004^0004^0004^3^1^0^0\r\n"; break;
                case 3: options += "COLOR=" + std::to_string(i * 7919 % 0xFFFFFF) + "\r\n"; break;
                case 4: options += "PICTURE=P.BMP\r\n"; break;
                case 5: options += "TEXTURE=T.JPG\r\n"; break;
                default: {
                    std::string line = "M" + std::to_string(k) + "=GONE" + n + "_" + std::to_string(k);
                    if (line.size() + 6 < MissingLength)
                        line.resize(MissingLength - 6, '_');
                    options += line + ".BMP\r\n";
                    ++Missing;
                }
                }
                ++Keys;
            }
        }
        return options + skintest::FrameSkinLines;
    };
    // The lines naming missing pictures take what the other lines leave of
    // the size cap: the text comes to 97 % of it.
    int missing = 0, keys = 0;
    const std::size_t shortest = text(0, missing, keys).size();
    const std::size_t room = static_cast<std::size_t>(MaxOptionsSize) * 97 / 100 - shortest;
    const std::size_t length = std::min<std::size_t>(MaxOptionsLineLength, 24 + room / std::max(missing, 1));
    std::string options = text(length, missing, keys);
    Label = "options at the caps (" + std::to_string(options.size() >> 10) + " KiB, " +
            std::to_string(MaxOptionsSections) + " sections, " + std::to_string(keys) + " keys)";
    return options;
}

void ReportHostileSkins()
{
    // What a load may take: memory and time. The options text at the caps
    // is held to less: each gradient text is parsed once and shared by the
    // sections inheriting it, so the text loads in time linear in its size.
    constexpr double aimMB = 256;
    constexpr double aimSeconds = 2;
    constexpr double atTheCapsMB = 140;
    constexpr double atTheCapsSeconds = 1;
    const std::filesystem::path dir = RunFolder("skinbudget");
    std::filesystem::create_directories(dir);
    std::string manySections;
    for (int i = 0; manySections.size() < (50u << 20); ++i)
        manySections += "[S" + std::to_string(i) + "]\r\nA=1\r\n";
    std::string missing = "[GLOBALINFO]\r\nVERSION=5.3\r\n";   // keys naming pictures that are not there
    for (int i = 0; missing.size() + 40 < static_cast<std::size_t>(MaxOptionsSize) && i < MaxOptionsKeys - 8; ++i)
        missing += (i % 32 == 0 ? "[S" + std::to_string(i) + "]\r\n" : std::string()) + "K" + std::to_string(i) +
                   "=NONE" + std::to_string(i) + ".BMP\r\n";
    std::vector<skintest::TPackEntry> manyEntries{{"Options.dat", missing + skintest::FrameSkinLines},
                                                  {"MASTER.BMP", skintest::FrameMasterBmp()}};
    for (int i = 0; i < MaxPackedEntries - 2; ++i)
        manyEntries.push_back({"E" + std::to_string(i) + ".BMP", "x"});
    std::string atTheCaps;
    const std::string atTheCapsOptions = OptionsAtTheCaps(atTheCaps);
    const struct {
        std::string Case;
        std::string Packed;
        double AimSeconds = aimSeconds;
        double AimMB = aimMB;
    } cases[] = {
        {"16 entries of 64 MiB of zeros", ZeroEntries(16, 64 << 20)},
        {"40 entries of 64 MiB of zeros", ZeroEntries(40, 64 << 20)},
        {"16 entries of 32 MiB of zeros", ZeroEntries(16, MaxPackedEntrySize)},
        {"a cut JPEG claiming 16384x4096, 8 references",
         skintest::PackEntries({{"Options.dat", Referring("X.JPG", 8)}, {"X.JPG", ClaimingJpeg(16384, 4096)}})},
        {"a progressive JPEG claiming 16384x4096, 8 references",
         skintest::PackEntries({{"Options.dat", Referring("X.JPG", 8)},
                                {"X.JPG", ClaimingJpeg(16384, 4096, skintest::TJpegLayout::Progressive)}})},
        {"a progressive JPEG claiming 4096x4096",
         skintest::PackEntries({{"Options.dat", Referring("X.JPG", 1)},
                                {"X.JPG", ClaimingJpeg(4096, 4096, skintest::TJpegLayout::Progressive)}})},
        {"a progressive 1600x1600 JPEG, a scan 20000 times",
         skintest::PackEntries({{"Options.dat", Referring("X.JPG", 1)},
                                {"X.JPG", skintest::RepeatLastScan(skintest::MakeJpeg(1600, 1600, 90,
                                                                                      skintest::TJpegLayout::WholeScans),
                                                                   20000)}})},
        {"a 1-bit 8192x8192 BMP, 100 references",
         skintest::PackEntries({{"Options.dat", Referring("B.BMP", 100)}, {"B.BMP", OneBitBmp(8192)}})},
        {"a 1-bit 4096x4096 BMP, 100 references",
         skintest::PackEntries({{"Options.dat", Referring("B.BMP", 100) + skintest::FrameSkinLines},
                                {"MASTER.BMP", skintest::FrameMasterBmp()},
                                {"B.BMP", OneBitBmp(4096)}})},
        {"options text of 50 MB", skintest::PackEntries({{"Options.dat", manySections}})},
        {atTheCaps,
         skintest::PackEntries({{"Options.dat", atTheCapsOptions},
                                {"MASTER.BMP", skintest::FrameMasterBmp()},
                                {"P.BMP", skintest::MakeBmp(40, 30)},
                                {"T.JPG", skintest::MakeJpeg(20, 20)}}),
         atTheCapsSeconds, atTheCapsMB},
        {"4094 entries, 65000 keys naming none of them", skintest::PackEntries(manyEntries)},
        {"a file of 40 MB", std::string("ZVpk") + std::string(40 << 20, '\0')},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "H.zvk", std::ios::binary) << c.Packed;
        TqSkinManager manager(nullptr);
        manager.SetSkinDirectory(String(dir.string()));
        TqStoredSkin* skin = manager.InternalSkins().Add();
        skin->Name = "A";
        skin->GeneralData.Add()->SectionName = "KEPT";
        manager.SetSkinName("A");
        std::string outcome = "loaded";
        const benchmem::TMeasured m = benchmem::Measure([&] {
            try {
                manager.SetSkinName("H");
            } catch (const Exception&) {
                outcome = "refused";
            }
        });
        // A refusal keeps the loaded skin; a load takes the new one.
        const bool kept = outcome == "refused" && manager.SkinName() == "A" && manager.FindSectionIndex("KEPT") == 0;
        if (outcome == "loaded" && (manager.SkinName() != "H" || manager.FindSectionIndex("FORM") < 0))
            outcome = "loaded something else";
        std::printf("%-46s %8zu bytes: %s%s, %6.2f s (aim %.0f s)%s, peak memory %7.1f MB (aim %.0f MB)%s\n",
                    c.Case.c_str(), c.Packed.size(), outcome.c_str(), kept ? ", the loaded skin kept" : "", m.Seconds,
                    c.AimSeconds, m.Seconds > c.AimSeconds ? "  ABOVE AIM" : "", m.PeakMB, c.AimMB,
                    m.PeakMB > c.AimMB ? "  ABOVE AIM" : "");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}   // namespace

int wmain(int argc, wchar_t** argv)
{
    const auto row = [&](const wchar_t* Name) {
        if (argc < 2)
            return true;
        for (int i = 1; i < argc; ++i)
            if (std::wcscmp(argv[i], Name) == 0)
                return true;
        return false;
    };
    // The kit's output folder of this build tree, as Wine reaches it (drive Z:).
    std::string folder = "Z:" + std::string(SKIN_OUTPUT_DIR);
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    if (row(L"skins")) {
        std::ifstream list(folder + "\\skins.txt");
        for (std::string name; list >> name;)
            Report(name, ReadFile(folder + "\\" + name + ".zvk"), 20);
        Report("large", LargeSkin(), 3);
    }
    if (row(L"chains"))
        ReportChains();
    if (row(L"loops"))
        ReportShortLoops();
    if (row(L"hostile"))
        ReportHostileSkins();
    return 0;
}
