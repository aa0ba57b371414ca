#pragma once
// The skins a manager can choose from: the stored skins (the form data
// gives them) and the skin directory, resolved against the program's
// folder, where packed ".zvk" files and skin folders holding "Options.dat"
// lie. GUI thread only.

#include "framework/StringList.h"
#include "skin/model/qStoredSkins.h"

class TComponent;

class TqSkinLibrary {
public:
    // The options file of a skin folder.
    static constexpr const char* OptionsFileName = "Options.dat";

    // The stored skins belong to Owner (the manager).
    explicit TqSkinLibrary(TComponent& Owner);
    TqSkinLibrary(const TqSkinLibrary&) = delete;
    TqSkinLibrary& operator=(const TqSkinLibrary&) = delete;

    TqStoredSkins& InternalSkins() { return FInternalSkins; }
    const TqStoredSkins& InternalSkins() const { return FInternalSkins; }
    // The skin directory as written (default "c:\Skins").
    const String& SkinDirectory() const { return FSkinDirectory; }
    void SetSkinDirectory(const String& Value) { FSkinDirectory = Value; }

    // The names of the skins that can be chosen, sorted: stored skins and,
    // from the skin directory, folders holding "Options.dat" (Mode 0 or 2)
    // and ".zvk" files by the text before their first "." (Mode 1 or 2).
    // First receives the first name found.
    void ListAvailableSkins(TStrings* List, Byte Mode, String& First) const;
    // The skin directory as an absolute path, without a trailing separator.
    void ResolveSkinDirectory(String& Path) const;
    // The packed file of the skin Name: the skin directory as written, not
    // resolved.
    String PackedFileName(const String& Name) const;

private:
    TqStoredSkins FInternalSkins;
    String FSkinDirectory = "c:\\Skins";
};
