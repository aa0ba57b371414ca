// Settings text held in memory.
#include <gtest/gtest.h>

#include <string>

#include "framework/MemIniFile.h"
#include "framework/StringList.h"

TEST(MemIniFile, ReadsSectionsAndKeys)
{
    // The text puts a line before any section, blanks around key and value, a line starting with
    // ';', a line without '=', lone CR breaks, a second header "[one]" differing only in case, and
    // a header with blanks inside its brackets.
    TMemIniFile ini("dropped=1\r\n[One]\r\n  Key  =  Value with blanks  \r\n;Key=comment\r\nno equals sign\r\n"
                    "Empty=\r\nHex=0x1F\r\nKey=second\r\n[Two]\rA=1\r[one]\nLater=2\n[ Three ]\n");
    EXPECT_EQ((std::vector<String>{"One", "Two", "Three"}), ini.SectionNames());
    // Section names match without case, keys keep file order and a duplicate "Key" stays listed,
    // and the reopened "[one]" section appends "Later" to the first section.
    EXPECT_EQ((std::vector<String>{"Key", "Empty", "Hex", "Key", "Later"}), ini.KeyNames("ONE"));
    EXPECT_EQ("Value with blanks", ini.ReadString("one", "KEY", "-"));   // the first of a key written twice
    EXPECT_EQ("", ini.ReadString("One", "Empty", "-"));
    EXPECT_EQ("-", ini.ReadString("One", "Missing", "-"));
    EXPECT_EQ("-", ini.ReadString("None", "Key", "-"));
    EXPECT_EQ(31, ini.ReadInteger("One", "Hex", 0));
    // "Key" holds "Value with blanks", which is not a number, so ReadInteger returns the default
    // 7.
    EXPECT_EQ(7, ini.ReadInteger("One", "Key", 7));
    EXPECT_EQ("2", ini.ReadString("One", "Later", "-"));
    EXPECT_TRUE(ini.SectionExists("three"));
    EXPECT_TRUE(ini.ValueExists("Two", "a"));
    EXPECT_FALSE(ini.ValueExists("Two", "dropped"));

    // By section index (in SectionNames order) and upper-cased key name.
    const struct {
        std::size_t Section;
        const char* Key;
        const char* Value;   // nullptr: none
    } byIndex[] = {
        {0, "KEY", "Value with blanks"}, {0, "LATER", "2"}, {0, "Key", nullptr}, {1, "A", "1"},
        {1, "KEY", nullptr},             {2, "KEY", nullptr}, {3, "KEY", nullptr},
    };
    for (const auto& c : byIndex) {
        SCOPED_TRACE(std::to_string(c.Section) + " " + c.Key);
        // Index 3 is past the three sections and gives nullptr, and the mixed-case "Key" at index
        // 0 also finds nothing, so this lookup matches only upper-cased key names.
        const String* value = ini.FindValue(c.Section, c.Key);
        if (c.Value == nullptr) {
            EXPECT_EQ(nullptr, value);
            continue;
        }
        ASSERT_NE(nullptr, value);
        EXPECT_EQ(c.Value, *value);
    }

    TStringList lines;
    lines.SetText("[X]\nK=V\n");
    // SetStrings replaces the parsed contents, so afterwards only section "X" remains and the old
    // sections are gone.
    ini.SetStrings(&lines);
    TStringList names;
    ini.ReadSections(&names);
    EXPECT_EQ("X\r\n", names.Text());
    ini.ReadSection("x", &names);
    EXPECT_EQ("K\r\n", names.Text());
}
