#pragma once
// The folder of the skins the kit draws for the build tree, as a Windows
// path (Z:\... reaches the Unix file system).

#include "framework/Types.h"

inline String SkinsFolder()
{
    String path = "Z:" + String(SKIN_OUTPUT_DIR);
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}
