#pragma once
// A string list's lines as a vector, so that a test compares them with the
// lines it expects in one check (and a failure prints both).

#include <vector>

#include "framework/StringList.h"

inline std::vector<String> ItemsOf(const TStrings& List)
{
    std::vector<String> items;
    for (int i = 0; i < List.Count(); ++i)
        items.push_back(List.Strings(i));
    return items;
}
