#pragma once
// A skin folder in a temporary folder, its options read by the skin readers
// with the pictures the test put there. Header only, for both trees.

#include <string>

#include "framework/MemIniFile.h"
#include "skin/model/qSkinOptions.h"
#include "tests/support/TempDir.h"

namespace skintest {

class TSkinFolder {
public:
    TSkinFolder() : FDir("skinoptions") {}

    void Add(const std::string& Name, const std::string& Bytes) { testfs::WriteBytes(FDir / Name, Bytes); }

    // Reads Options with pictures from the folder.
    void Read(const String& Options, TqSkinModel& Model, const TStrings* Common = nullptr)
    {
        FIni.SetText(Options);
        TqSkinSource source;
        source.Options = &FIni;
        source.SkinPath = testfs::PathStr(FDir.Path()) + Separator();
        source.CommonSections = Common;
        ReadSkin(source, Model);
    }

    String Path() const { return testfs::PathStr(FDir.Path()) + Separator(); }

    // A source reading Ini with pictures from the folder within Budget.
    TqSkinSource Source(TMemIniFile& Ini, TqLoadBudget* Budget) const
    {
        TqSkinSource source;
        source.Options = &Ini;
        source.SkinPath = Path();
        source.Budget = Budget;
        return source;
    }

    static String Separator()
    {
#ifdef _WIN32
        return "\\";
#else
        return "/";
#endif
    }

private:
    testfs::TempDir FDir;
    TMemIniFile FIni;
};

}   // namespace skintest
