// The skin library's word, INI, number, path and rectangle routines, and
// published-property access by name.
#include <gtest/gtest.h>

#include "framework/PropertyRegistry.h"
#include "framework/PublishedProps.h"
#include "framework/StringList.h"
#include "skin/model/qOptionsText.h"

// WordStart gives the 1-based position of the Nth word, and runs of delimiters count as one. In
// "a!!b" the second word starts at 4. A missing word gives start 0 and an empty text.
TEST(SkinUtils, Words)
{
    struct Case {
        const char* Text;
        const char* Delims;
        int N;
        int Start;
        const char* Word;
    };
    const Case cases[] = {
        {"a!!b", "!", 2, 4, "b"},
        {"!a!", "!", 1, 2, "a"},
        {"!a!", "!", 2, 0, ""},
        {"one two", " ", 3, 0, ""},
        {"x ( 1,2 )( 3 )", " ()", 2, 5, "1,2"},
        {"", "!", 1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(c.Start, WordStart(c.N, c.Text, c.Delims));
        EXPECT_EQ(c.Word, WordAt(c.N, c.Text, c.Delims));
    }
    // WordCount counts only non-empty words, so "!!!" has none.
    EXPECT_EQ(1, WordCount("!a!", "!"));
    EXPECT_EQ(2, WordCount("a!!b", "!"));
    EXPECT_EQ(0, WordCount("!!!", "!"));
    // Every occurrence of the character is removed, including the inner ones.
    EXPECT_EQ("abc", RemoveChar(" a b c ", ' '));
}

// An empty path stays empty, and a single letter becomes a drive root. A trailing '/' is replaced
// by '\\', and an existing trailing '\\' is not doubled.
TEST(SkinUtils, TrailingSeparator)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"c", "c:\\"}, {"c:\\Skins/", "c:\\Skins\\"}, {"c:\\Skins\\", "c:\\Skins\\"}, {"Skins", "Skins\\"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(out, AddTrailingSeparator(in)) << in;
}

TEST(SkinUtils, Numbers)
{
    // ClampByte limits values to 0..255.
    EXPECT_EQ(255, ClampByte(255));
    EXPECT_EQ(255, ClampByte(1000));
    EXPECT_EQ(0, ClampByte(-1));
    EXPECT_EQ(254, ClampByte(254));
    // Both bounds of IsBetween are inclusive.
    EXPECT_TRUE(IsBetween(3, 3, 4));
    EXPECT_FALSE(IsBetween(5, 3, 4));

    // Lenient: hexadecimal after 0x, decimal, else the default; nothing wraps.
    const std::pair<const char*, Integer> lenient[] = {
        {"0x1F", 31},       {"0X00FF00", 0x00FF00}, {"-12", -12},      {"0x", 7},
        {"abc", 7},         {"", 7},                {"12a", 7},        {"4294967296", 7},
        {"0x100000000", 7}, {"2147483647", INT32_MAX}, {"$10", 16},    {" 5", 5},
    };
    // A '$' prefix also means hexadecimal, and a leading space is accepted. Any value that does
    // not fit in 32 bits gives the default instead of wrapping.
    for (const auto& [text, value] : lenient)
        EXPECT_EQ(value, LenientInt(text, 7)) << text;

    // Strict: decimal only, anything else is a conversion error.
    EXPECT_EQ(210, StrictInt("0210"));
    EXPECT_EQ(INT32_MIN, StrictInt("-2147483648"));
    // An empty text, a lone sign, hex, overflow and a trailing space all throw.
    for (const char* bad : {"", "-", "0x10", "2147483648", "99999999999999999999", "1 ", "a"})
        EXPECT_THROW(StrictInt(bad), EConvertError) << bad;
}

// Right and bottom edges are exclusive. So a rectangle ending at 10 lies inside 0..10, and one
// starting at 10 only touches it.
TEST(SkinUtils, Rectangles)
{
    const TRect outer = Rect(0, 0, 10, 10);
    EXPECT_TRUE(RectContains(outer, Rect(2, 2, 10, 10)));   // shares the bottom-right corner
    EXPECT_TRUE(RectContains(outer, outer));
    EXPECT_FALSE(RectContains(outer, Rect(2, 2, 11, 10)));
    EXPECT_FALSE(RectContains(outer, Rect(-1, 2, 5, 5)));

    EXPECT_TRUE(RectOverlaps(outer, Rect(9, 9, 12, 12)));
    EXPECT_FALSE(RectOverlaps(outer, Rect(10, 0, 12, 5)));   // touches the right edge only
    // A zero-width rectangle overlaps nothing, even inside outer.
    EXPECT_FALSE(RectOverlaps(outer, Rect(2, 2, 2, 5)));     // empty
}

// Lines before the first header and ';' comment lines are dropped. A header with no lines below it
// still yields a section with an empty list.
TEST(SkinUtils, IniSections)
{
    TStringList lines;
    lines.SetText("KEY0=0\n[A]\nKEY=1\n;comment\n[B]\n");
    TIniSections sections;
    SplitIniSections(&lines, sections);
    ASSERT_EQ(2u, sections.size());
    EXPECT_EQ("A", sections[0].Name);
    EXPECT_EQ(std::vector<String>{"KEY=1"}, sections[0].Lines);
    EXPECT_EQ("B", sections[1].Name);
    EXPECT_TRUE(sections[1].Lines.empty());

    lines.SetText("[Sec]\nHex=0x1F\nWord=abc\nText=a=b\n");
    SplitIniSections(&lines, sections);
    // Section and key lookups ignore case, and values are read leniently, so 0x1F gives 31. A
    // non-numeric or missing value gives the default.
    EXPECT_EQ(31, ReadSectionListInteger(sections, "SEC", "hex", -5));
    EXPECT_EQ(-5, ReadSectionListInteger(sections, "Sec", "Word", -5));
    EXPECT_EQ(-5, ReadSectionListInteger(sections, "Sec", "Missing", -5));
    // The value is everything after the first '=', so "a=b" is kept whole.
    EXPECT_EQ("a=b", ReadSectionListString(sections, "sec", "TEXT", "-"));
    EXPECT_EQ("-", ReadSectionListString(sections, "Other", "Text", "-"));
}

namespace {

// A class with published properties of each kind, registered once.
class TPropHolder : public TPersistent {
public:
    // The default of 2 is the value GetOrdPropByName reads back later.
    Int64 Align = 2;
    Int64 Anchors = 0;   // a set of akLeft, akTop, akRight, akBottom
    TPersistent Font;
};

// A static flag makes registration run once per process, whichever test calls it first. It
// registers an ordinal Align, a set Anchors with four element names, and an object Font.
void RegisterHolder()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    TPropInfo align;
    align.Name = "Align";
    align.GetOrd = [](TObject* O) { return static_cast<TPropHolder*>(O)->Align; };
    align.SetOrd = [](TObject* O, Int64 V) { static_cast<TPropHolder*>(O)->Align = V; };
    RegisterPublishedProperty<TPropHolder>(align);
    TPropInfo anchors;
    anchors.Name = "Anchors";
    anchors.Kind = TPropKind::Set;
    // Bit positions follow the order of ElementNames: akLeft is bit 0, akTop bit 1 and akBottom
    // bit 3.
    anchors.ElementNames = {"akLeft", "akTop", "akRight", "akBottom"};
    anchors.GetOrd = [](TObject* O) { return static_cast<TPropHolder*>(O)->Anchors; };
    anchors.SetOrd = [](TObject* O, Int64 V) { static_cast<TPropHolder*>(O)->Anchors = V; };
    RegisterPublishedProperty<TPropHolder>(anchors);
    TPropInfo font;
    font.Name = "Font";
    font.Kind = TPropKind::Object;
    font.GetObjectProp = [](TObject* O) -> TObject* { return &static_cast<TPropHolder*>(O)->Font; };
    RegisterPublishedProperty<TPropHolder>(font);
}

}   // namespace

// Property names match without case, as "align" shows. A class with nothing registered answers
// false, nullptr or -1, and ignores writes.
TEST(SkinUtils, PropertiesByName)
{
    RegisterHolder();
    TPropHolder holder;
    TPersistent other;

    EXPECT_TRUE(HasPropByName(&holder, "align"));
    EXPECT_FALSE(HasPropByName(&other, "Align"));
    EXPECT_EQ(&holder.Font, GetObjectPropByName(&holder, "Font"));
    EXPECT_EQ(nullptr, GetObjectPropByName(&holder, "Align"));
    EXPECT_EQ(nullptr, GetObjectPropByName(&other, "Font"));
    EXPECT_EQ(2, GetOrdPropByName(&holder, "Align"));
    EXPECT_EQ(-1, GetOrdPropByName(&other, "Align"));
    SetOrdPropByName(&holder, "Align", 5);
    // The write to the unregistered object changes nothing, so only holder.Align becomes 5.
    SetOrdPropByName(&other, "Align", 6);
    EXPECT_EQ(5, holder.Align);

    // The empty set gets ",akTop" as its text: the empty element is skipped.
    EXPECT_FALSE(ChangeSetPropElement(&holder, "Anchors", "akTop", true));
    EXPECT_EQ(0b0010, holder.Anchors);
    EXPECT_TRUE(SetPropHasElement(&holder, "Anchors", "akTop"));
    EXPECT_FALSE(SetPropHasElement(&holder, "Anchors", "aktop"));   // element names compare exactly
    // Adding akBottom sets bit 3 alongside akTop's bit 1, giving 0b1010.
    EXPECT_FALSE(ChangeSetPropElement(&holder, "Anchors", "akBottom", true));
    EXPECT_FALSE(ChangeSetPropElement(&holder, "Anchors", "akTop", true));   // already there
    EXPECT_EQ(0b1010, holder.Anchors);
    // Removing an element clears just its bit.
    ChangeSetPropElement(&holder, "Anchors", "akTop", false);
    EXPECT_EQ(0b1000, holder.Anchors);
    ChangeSetPropElement(&holder, "Anchors", "akBottom", false);
    EXPECT_EQ(0, holder.Anchors);
    EXPECT_FALSE(SetPropHasElement(&other, "Anchors", "akTop"));
    EXPECT_FALSE(ChangeSetPropElement(&other, "Anchors", "akTop", true));
}
