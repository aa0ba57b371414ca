// The skins there are to choose from: the stored skins and the skin
// directory, its place resolved against the program's folder, the packed
// file of a name, and the list of names offered.

#include "skin/behaviour/qSkinLibrary.h"

#include <algorithm>

#include "framework/Codepage.h"
#include "framework/Component.h"
#include "framework/Stream.h"
#include "framework/StrUtils.h"
#include "skin/behaviour/qSystemQueries.h"
#include "skin/model/qOptionsText.h"

namespace {

bool DirectoryExists(const String& Path)
{
    const DWORD attributes = GetFileAttributesW(StrToWide(Path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}   // namespace

TqSkinLibrary::TqSkinLibrary(TComponent& Owner) : FInternalSkins(&Owner) {}

void TqSkinLibrary::ResolveSkinDirectory(String& Path) const
{
    const String program = ProgramFolder();
    const String& dir = FSkinDirectory;
    if (dir.rfind("..", 0) == 0) {
        // The program folder without its last folder name.
        String parent = program.substr(0, program.size() - 1);
        while (!parent.empty() && parent.back() != '\\' && parent.back() != '/')
            parent.pop_back();
        // The min covers a dir of exactly "..", whose tail is then empty, so the result is the
        // parent folder itself; e.g. a program folder "C:\App\Bin\" with "..\Skins" gives
        // "C:\App\Skins".
        Path = parent + dir.substr(std::min<std::size_t>(3, dir.size()));
    } else if (dir.rfind(".\\", 0) == 0 || dir.rfind("./", 0) == 0) {
        Path = program + dir.substr(2);
    } else if (dir.find(':') == String::npos && dir.find("\\\\") == String::npos) {
        Path = program + dir;
    } else {
        Path = dir;
    }
}

String TqSkinLibrary::PackedFileName(const String& Name) const
{
    return AddTrailingSeparator(FSkinDirectory) + Name + ".zvk";
}

void TqSkinLibrary::ListAvailableSkins(TStrings* List, Byte Mode, String& First) const
{
    // Both are cleared first, so with no stored skin and nothing usable in the directory, First
    // comes back empty.
    First.clear();
    List->Clear();
    TStringList names;
    for (int i = 0; i < FInternalSkins.Count(); ++i)
        names.Add(FInternalSkins.Items(i)->Name);
    // A stored skin wins First; only without one does the first usable directory entry, in search
    // order, take it.
    if (names.Count() > 0)
        First = names.Strings(0);
    String dir;
    ResolveSkinDirectory(dir);
    if (DirectoryExists(dir)) {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(StrToWide(dir + "\\*.*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const String name = WideToStr(found.cFileName);
                // Skips ".", ".." and any other name starting with a dot.
                if (name.empty() || name[0] == '.')
                    continue;
                String listed;
                const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (folder && (Mode == 0 || Mode == 2) && FileExists(dir + "\\" + name + "\\" + OptionsFileName))
                    listed = name;
                const std::size_t dot = name.rfind('.');
                // The whole name without only its extension: "a.b.zvk" is the skin "a.b".
                if (!folder && (Mode == 1 || Mode == 2) && dot != String::npos && name.substr(dot) == ".zvk")
                    listed = name.substr(0, dot);
                // An entry that fits neither test for this Mode, or a folder without the options
                // file, is left out.
                if (listed.empty())
                    continue;
                names.Add(listed);
                if (First.empty())
                    First = listed;
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    // Sorting comes after First is set, so First need not be List's first line.
    names.Sort();
    List->AddStrings(&names);
}
