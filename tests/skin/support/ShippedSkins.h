#pragma once
// The skins the kit draws for this build tree (SKIN_OUTPUT_DIR, defined by
// the test programs that read them) as the skin tests load them, and the
// build's screenshot folder beside them. Windows tree only.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "framework/Codepage.h"
#include "skin/behaviour/qSkinManager.h"

namespace skintest {

// A Unix path as Wine reaches it (drive Z:).
inline String WinPath(const std::string& UnixPath)
{
    String path = "Z:" + UnixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// The kit's output folder, as Wine reaches it.
inline String SkinsFolder()
{
    return WinPath(SKIN_OUTPUT_DIR);
}

// The kit's three designs; the other shipped skins are hue variants of them.
inline const char* const Designs[] = {"Basalt", "Clearwater", "Terracotta"};

// Every shipped skin, in the kit's order (its skins.txt).
inline std::vector<String> ShippedSkins()
{
    std::ifstream list(std::string(SKIN_OUTPUT_DIR) + "/skins.txt");
    std::vector<String> names;
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            names.push_back(line);
    return names;
}

// A manager with the shipped skin Name loaded from the kit's output.
inline std::unique_ptr<TqSkinManager> ShippedManager(const String& Name)
{
    auto manager = std::make_unique<TqSkinManager>(nullptr);
    manager->SetSkinDirectory(SkinsFolder());
    manager->SetSkinName(Name);
    return manager;
}

// ShippedManager whose menus draw their icon line from the skin's
// "ICOLINE" section.
inline std::unique_ptr<TqSkinManager> ShippedMenuManager(const String& Name)
{
    auto manager = ShippedManager(Name);
    manager->MenuSupport()->IcoLineSkin = "ICOLINE";
    return manager;
}

// build/win/skins -> build/screenshots (made when missing) as a Unix path,
// where the skin tests put their pictures. (ScreenshotFolder in
// SkinnedWindows.h is the same folder as Wine's path, for the programs that
// know only their own place.)
inline std::string ScreenshotDir()
{
    const std::string dir = std::string(SKIN_OUTPUT_DIR) + "/../../screenshots";
    CreateDirectoryW(StrToWide(WinPath(dir)).c_str(), nullptr);
    return dir;
}

// Wine's path of the picture Name in ScreenshotDir.
inline String ScreenshotPath(const std::string& Name)
{
    return WinPath(ScreenshotDir() + "/" + Name);
}

}   // namespace skintest
