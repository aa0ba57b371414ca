#include <gtest/gtest.h>

#include "grid/core/ConditionMatch.h"
#include "tests/grid/utils/LocaleScope.h"

namespace {

struct TMatchCase {
    const char* Condition;
    const char* Text;
    bool CaseSensitive;
    bool Match;
    LCID Locale = LocaleEnglishUS;
};

void ExpectMatches(const TMatchCase* Cases, std::size_t Count)
{
    for (std::size_t i = 0; i < Count; ++i) {
        const TMatchCase& c = Cases[i];
        TLocaleScope Scope(c.Locale);
        EXPECT_EQ(MatchCondition(c.Condition, c.Text, c.CaseSensitive), c.Match)
            << "condition [" << c.Condition << "] on text [" << c.Text << "]"
            << (c.CaseSensitive ? " case-sensitive" : "") << ", locale " << std::hex << c.Locale;
        // The condition read once answers the same.
        const TCompiledCondition Compiled(c.Condition, c.CaseSensitive, GridLocaleFormats());
        EXPECT_EQ(Compiled.Match(c.Text), c.Match)
            << "compiled condition [" << c.Condition << "] on text [" << c.Text << "]"
            << (c.CaseSensitive ? " case-sensitive" : "") << ", locale " << std::hex << c.Locale;
    }
}

TEST(ConditionMatch, Examples)
{
    const TMatchCase Cases[] = {
        // Numbers.
        {">10", "12", true, true},
        {">10", "10.5", true, true},
        {">10", "9", true, false},
        {">10", "10", true, false},
        {">=10", "10", true, true},
        {">1000", "1,500", true, true},
        {"<5", "4.9", true, true},
        {"<=5", "5", true, true},
        {"<=5", "5.1", true, false},
        {">9", "10", true, true},        // as numbers, not as texts
        {">1,5", "2", true, true, LocaleGerman},
        // Dates in the locale's day/month/year order.
        {">31/12/2008", "01/01/2009", true, true, LocaleEnglishUK},
        {">31/12/2008", "30/12/2008", true, false, LocaleEnglishUK},
        {"<=31/12/2008", "31/12/2008", true, true, LocaleEnglishUK},
        // Texts.
        {">M", "N", true, true},
        {">M", "L", true, false},
        {">M", "n", false, true},
        {"<M", "n", true, false},        // case-sensitive: "n" sorts after "M" bytewise
        // Wildcards.
        {"A*", "A", true, true},
        {"A*", "AB", true, true},
        {"A*", "ABC", true, true},
        {"A*", "BA", true, false},
        {"*B", "AB", true, true},
        {"*B", "B", true, true},
        {"*B", "BA", true, false},
        {"A?C", "ABC", true, true},
        {"A?C", "AC", true, false},
        {"b*?", "b", true, false},
        {"b*?", "bx", true, true},
        {"a*", "ABC", false, true},
        {"a*", "ABC", true, false},
        {"*a*b*c*", "xxaxxbxxcxx", true, true},
        {"*a*b*c*", "xxaxxcxxbxx", true, false},
        // Negation.
        {"!A*", "B", true, true},
        {"!A*", "AB", true, false},
        // And, or, groups.
        {"A*|B*", "AX", true, true},
        {"A*|B*", "BX", true, true},
        {"A*|B*", "CX", true, false},
        {"A*;B*", "BX", true, true},
        {"A*^B*", "BX", true, true},
        {"A*&*X", "AX", true, true},
        {"A*&*X", "AY", true, false},
        {"(A*|B*)&*X", "BX", true, true},
        {"(A*|B*)&*X", "BY", true, false},
        {"(A*|B*)&*X", "CX", true, false},
        {"*X&(A*|B*)", "BX", true, true},
        {"*X&(A*|B*)", "CX", true, false},
        {">10&<20", "15", true, true},
        {">10&<20", "25", true, false},
        {"<10|>20", "25", true, true},
        {"<10|>20", "15", true, false},
        {"A*|B*&*X", "AY", true, false}, // strictly left to right: (A*|B*)&*X
        // Blanks, quotes, a leading "=".
        {"   ", "", true, true},
        {"   ", "x", true, false},
        {"", "", true, true},
        {"A *", "AB", true, true},
        {"\"A B\"", "A B", true, true},
        {"\"A B\"", "AB", true, false},
        {"\"A|B\"", "A|B", true, true},
        {"=A*", "AB", true, true},
        {"= 5", "5", true, true},
        // A backslash quotes the next character.
        {"\\*", "*", true, true},
        {"\\*", "x", true, false},
        {"\\*", "", true, false},
        {"A\\?", "A?", true, true},
        {"A\\?", "AB", true, false},
        // Exact texts.
        {"abc", "abc", true, true},
        {"abc", "abcd", true, false},
        {"abc", "ab", true, false},
    };
    ExpectMatches(Cases, std::size(Cases));
}

// How a compared text reads as a number: each case's text orders one way as
// a number and the other way as a text, so the answer says which reading
// was taken. Blanks, signs, separators, exponents and more digits than a
// double holds exactly.
TEST(ConditionMatch, TextsReadAsNumbers)
{
    const TMatchCase Cases[] = {
        {">9", "10", true, true},
        {">9", " 10", true, true},
        {">9", "10 ", true, true},
        {">9", "\t10", true, true},
        {">9", "+10", true, true},
        {">9", "1,0", true, true},          // thousands separator dropped
        {">9", ", 12", true, true},         // ... before the blanks are trimmed
        {">9", "1e1", true, true},
        {">9", "10.0", true, true},
        {">9", "0010", true, true},
        {">-11", "-10", true, true},
        {">-11", "-1,0", true, true},
        {">-11", "- 10", true, false},      // a blank inside: no number
        {">9", "+-10", true, false},
        {">9", "1 0", true, false},
        {">9", "10a", true, false},
        {">=0", "-0", true, true},
        {"<0", "-0", true, false},
        {"<-999999999999998", "-999999999999999", true, true},
        {"<999999999999999", "1000000000000000", true, false},
        {">9", "12345678901234567890", true, true},
        {">90", "9,999,999,999,999,999", true, true},
        {">10", "2,5", true, false, LocaleGerman},      // 2.5
        {"<10", "2,5", true, true, LocaleGerman},
        {">9", "1.000", true, true, LocaleGerman},      // 1000
    };
    ExpectMatches(Cases, std::size(Cases));
}

// Where the plain reading of the rules would misbehave, the matcher does the
// sound thing.
TEST(ConditionMatch, SoundBehaviour)
{
    const TMatchCase Cases[] = {
        // A quoted operand keeps its blanks.
        {">\"New York\"", "New Zealand", true, true},
        {">\"New York\"", "New Jersey", true, false},
        {"<=\"a b\"", "a b", true, true},
        // A group without ")" takes the rest of the condition, and ends.
        {"(A*|B*", "BX", true, true},
        {"(A*|B*", "CX", true, false},
        {"((", "", true, true},
        // A backslash at the end quotes nothing: only the text's end.
        {"A\\", "A", true, true},
        {"A\\", "AB", true, false},
        // Many stars against a long text finish.
        {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
         true, false},
    };
    ExpectMatches(Cases, std::size(Cases));
    // A text with a zero byte (wide text) is matched whole.
    const String Wide("|\\\0A", 4);
    EXPECT_TRUE(MatchCondition(String("*\\\0A", 4), Wide, true));
    EXPECT_FALSE(MatchCondition(String("*\\\0B", 4), Wide, true));
}

// A condition read once gives, for every text, what reading it for each
// text gives: every condition against every text, in locales with other
// separators and date orders, both ways of case.
TEST(ConditionMatch, ReadOnceAnswersAsReadForEachText)
{
    const char* const Conditions[] = {
        ">0", ">=0", "<0", "<=-5", ">1,5", ">1.5", "<1e3", ">10&<20", "<10|>20", "<5^>10", "!>3",
        ">31/12/2008", "<=01.02.2009", ">2009/1/1", ">=1/2/2009", "<\"2009/01/01\"",
        ">M", "<=m", ">\"New York\"", "<\"a&b\"", "A*", "a*|*9", "(A*|B*)&*X", "*X&(A*|B*)",
        "((a*)|(*b))&!*c", "(A*|B*", "a(b)", "=5", "= 5", "\"a b\"", "!", "", "   ", "?",
        "*", "!*", "A\\", "\\*", ">", "<", ">=", ">\"\"", ">x&", "&", "|", ";;", "^^", ")(",
        ">abc;<ABC", "*1*^*2*",
    };
    const char* const Texts[] = {
        "", " ", "0", "-0", "5", "-5", "1,5", "1.5", "1.500,25", "1,500.25", "1e3", "2e3", "12", "15", "25",
        "31/12/2008", "01/01/2009", "01.02.2009", "2009/1/1", "1/2/2009", "32/13/2009", "2009/01/01",
        "M", "m", "N", "n", "New Zealand", "New Jersey", "a&a", "abc", "ABC", "AX", "BX", "ax", "b9", "a b",
        "ab", "abc", "A\\", "*", "x", "12abc", "\"5\"", " 7 ",
    };
    const LCID Locales[] = {LocaleEnglishUS, LocaleEnglishUK, LocaleGerman, LocaleChinesePRC};
    for (LCID Locale : Locales) {
        TLocaleScope Scope(Locale);
        for (const char* Condition : Conditions) {
            for (bool CaseSensitive : {true, false}) {
                const TCompiledCondition Compiled(Condition, CaseSensitive, GridLocaleFormats());
                for (const char* Text : Texts)
                    EXPECT_EQ(Compiled.Match(Text), MatchCondition(Condition, Text, CaseSensitive))
                        << "condition [" << Condition << "] on text [" << Text << "]"
                        << (CaseSensitive ? " case-sensitive" : "") << ", locale " << std::hex << Locale;
            }
        }
    }
}

TEST(ConditionMatch, PatternRulesForOneTerm)
{
    TLocaleScope Scope(LocaleEnglishUS);
    struct Case {
        const char* Term;
        const char* Text;
        bool Match;
    };
    const Case Cases[] = {
        {">5&<10", "7", true},       // both parts present and "&"
        {">5&<10", "12", false},
        {"<5^>10", "12", true},      // "^" with a part present: either
        {"<5^>10", "7", false},
        {"<5", "<5", true},          // a failed comparison falls back to the wildcard match
        {"\"ab\"", "ab", true},      // quotes are ignored by the wildcard match
        {"", "", true},
        {"", "a", false},
        {"!", "", false},
        {"!", "a", true},
        {">\"a&b\"", "b", true},      // "&" inside quotes belongs to the operand
        {"<\"a&b\"", "a&a", true},
    };
    for (const Case& c : Cases)
        EXPECT_EQ(MatchPattern(c.Term, c.Text), c.Match) << c.Term << " on " << c.Text;

    EXPECT_TRUE(MatchTerm("a*", "ABC", false));
    EXPECT_FALSE(MatchTerm("a*", "ABC", true));
}

TEST(ConditionMatch, QuoteAwareHelpers)
{
    EXPECT_EQ(RemoveBlanksOutsideQuotes(" a b \" c d \" e "), "ab\" c d \"e");
    EXPECT_EQ(RemoveBlanksOutsideQuotes(""), "");

    struct Case {
        const char* Text;
        char Found;
        Integer Pos;
    };
    const Case Cases[] = {
        {"a&b", '&', 2},   {"\"a&b\"|c", '|', 6}, {"abc", '\0', -1},
        {"(a)", '(', 1},   {"\"a|b", '\0', -1},   {"", '\0', -1},
    };
    for (const Case& c : Cases) {
        Integer Pos = 99;
        EXPECT_EQ(FindOperatorOutsideQuotes("&(;^|", c.Text, Pos), c.Found) << c.Text;
        EXPECT_EQ(Pos, c.Pos) << c.Text;
    }

    EXPECT_EQ(ClosingParenPos("(a)b"), 3);
    EXPECT_EQ(ClosingParenPos("((a)|b)&c"), 7);
    EXPECT_EQ(ClosingParenPos("(a"), 0);
    EXPECT_EQ(ClosingParenPos("a)"), 0);
    EXPECT_EQ(ClosingParenPos(""), 0);
}

} // namespace
