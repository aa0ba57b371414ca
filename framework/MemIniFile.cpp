/*
 * Parses settings text line by line through AddLine into a vector of sections, each holding its
 * keys in text order. An upper-cased name map per section and one over all sections lets lookups
 * fold the case once and go straight to the entry. FCurrent carries the section that later key
 * lines join, so lines must be added in text order.
 */
#include "framework/MemIniFile.h"

#include "framework/StrUtils.h"
#include "framework/StringList.h"

void TMemIniFile::Clear()
{
    FSections.clear();
    FIndex.clear();
    // FCurrent 0 is harmless while FSections is empty, because AddLine checks for that before
    // using it.
    FCurrent = 0;
}

void TMemIniFile::SetText(const String& Text)
{
    Clear();
    std::size_t start = 0;
    while (start < Text.size()) {
        // Either CR or LF ends a line; for "a\r\nb" end stops at the CR, the step below moves it
        // onto the LF, and the next line starts at "b".
        std::size_t end = Text.find_first_of("\r\n", start);
        if (end == String::npos)
            end = Text.size();
        AddLine(Text.substr(start, end - start));
        if (end + 1 < Text.size() && Text[end] == '\r' && Text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

void TMemIniFile::SetStrings(const TStrings* Strings)
{
    Clear();
    for (int i = 0; i < Strings->Count(); ++i)
        AddLine(Strings->Strings(i));
}

void TMemIniFile::AddLine(const String& Line)
{
    const String line = Trim(Line);
    if (line.empty() || line[0] == ';')
        return;
    // "[]" and "[ ]" both give a section whose name is empty.
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        const String name = Trim(line.substr(1, line.size() - 2));
        // emplace leaves an existing entry alone, so a repeated header makes its earlier section
        // current again instead of adding a new one.
        const auto [at, added] = FIndex.emplace(UpperCase(name), FSections.size());
        if (added)
            FSections.push_back(TSection{name, {}, {}});
        FCurrent = at->second;
        return;
    }
    const std::size_t eq = line.find('=');
    // Key lines before any header have no section to join and are dropped.
    if (eq == String::npos || FSections.empty())
        return;
    TSection& section = FSections[FCurrent];
    const String name = Trim(line.substr(0, eq));
    // For a repeated key the index keeps the first line, while Keys still gains the later one, so
    // KeyNames lists the name twice.
    section.Index.emplace(UpperCase(name), section.Keys.size());
    section.Keys.push_back(TKey{name, Trim(line.substr(eq + 1))});
}

const TMemIniFile::TSection* TMemIniFile::Find(const String& Section) const
{
    const auto at = FIndex.find(UpperCase(Section));
    return at == FIndex.end() ? nullptr : &FSections[at->second];
}

const TMemIniFile::TKey* TMemIniFile::FindKey(const String& Section, const String& Ident) const
{
    const TSection* s = Find(Section);
    if (s == nullptr)
        return nullptr;
    const auto at = s->Index.find(UpperCase(Ident));
    return at == s->Index.end() ? nullptr : &s->Keys[at->second];
}

const String* TMemIniFile::FindValue(std::size_t SectionIndex, const String& UpperIdent) const
{
    // An index past the last section gives nullptr rather than failing.
    if (SectionIndex >= FSections.size())
        return nullptr;
    const TSection& s = FSections[SectionIndex];
    const auto at = s.Index.find(UpperIdent);
    return at == s.Index.end() ? nullptr : &s.Keys[at->second].Value;
}

String TMemIniFile::ReadString(const String& Section, const String& Ident, const String& Default) const
{
    const TKey* k = FindKey(Section, Ident);
    return k != nullptr ? k->Value : Default;
}

Integer TMemIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) const
{
    const TKey* k = FindKey(Section, Ident);
    // A key that exists but does not parse as a number also yields Default.
    return k != nullptr ? StrToIntDef(k->Value, Default) : Default;
}

bool TMemIniFile::ValueExists(const String& Section, const String& Ident) const
{
    return FindKey(Section, Ident) != nullptr;
}

std::vector<String> TMemIniFile::SectionNames() const
{
    std::vector<String> names;
    for (const TSection& s : FSections)
        names.push_back(s.Name);
    return names;
}

std::vector<String> TMemIniFile::KeyNames(const String& Section) const
{
    std::vector<String> names;
    if (const TSection* s = Find(Section))
        for (const TKey& k : s->Keys)
            names.push_back(k.Name);
    return names;
}

void TMemIniFile::ReadSections(TStrings* Strings) const
{
    Strings->Clear();
    for (const String& name : SectionNames())
        Strings->Add(name);
}

void TMemIniFile::ReadSection(const String& Section, TStrings* Strings) const
{
    Strings->Clear();
    for (const String& name : KeyNames(Section))
        Strings->Add(name);
}
