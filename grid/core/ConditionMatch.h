#pragma once
// Conditions of the grid's filters and searches: a cell text tested against
// a small expression the user or the program writes.
//
// An expression is a sequence of terms joined by "&" (and) or by ";", "^" or
// "|" (or), applied strictly from left to right; "(" expression ")" is a
// group; double quotes protect operator characters and blanks; blanks outside
// quotes and a leading "=" are ignored. A term compares the cell with ">",
// ">=", "<" or "<=" and an operand (as numbers, dates in the locale's short
// date format, or else as texts), or is a wildcard pattern: "*" any run of
// characters, "?" one character, "\" quotes the next character, "!" negates,
// a double quote is ignored, any other character matches itself.

#include <string_view>
#include <vector>

#include "framework/Types.h"
#include "grid/core/GridDateUtils.h"
#include "grid/core/GridLocaleFormats.h"

// The cell text Text against the whole Condition.
bool MatchCondition(const String& Condition, const String& Text, bool CaseSensitive);
// A condition read once, for testing many texts against it: the same result
// as MatchCondition for every text, with the expression split, its terms
// upper-cased (without CaseSensitive) and its operands read as numbers and
// dates in Formats when it is made, not for every text.
class TCompiledCondition {
public:
    TCompiledCondition(const String& Condition, bool CaseSensitive, const TGridLocaleFormats& Formats);
    bool Match(const String& Text) const;
    // As Match, for a text read where it lies.
    bool MatchView(std::string_view Text) const;

    // A comparison's operand and what it reads as (a date is no number).
    struct TComparison {
        bool OrEqual = false;
        String Operand;
        bool IsNumber = false;
        double Number = 0;
        bool IsDate = false;
        TDateTime Date = 0;
    };
    // What the compared text reads as, read at its first comparison.
    struct TTextReading {
        bool Read = false;
        bool IsNumber = false;
        double Number = 0;
        bool IsDate = false;
        TDateTime Date = 0;
    };
    struct TTerm {
        String Pattern;
        bool HasGreater = false;
        bool HasLess = false;
        bool Negation = false;
        bool Caret = false;
        bool Amp = false;
        TComparison Greater;
        TComparison Less;
    };

private:
    // A term or a group, joined to what stands before it by Pending.
    struct TStep {
        char Pending = '\0';
        int Term = -1;
        int Group = -1;
    };
    int Compile(const String& Condition);
    bool MatchGroup(int Group, const String& Subject, TTextReading& Reading) const;
    // The condition's one term, a single comparison with a number (">0",
    // "<=10"), against Subject: what MatchGroup answers, read directly.
    bool MatchSimple(std::string_view Subject) const;

    bool FCaseSensitive;
    // Whether the condition is one such term; FPlainPattern: whether its
    // wildcard match is a plain comparison of the texts (no character of
    // the pattern is a wildcard or a quote).
    bool FSimple = false;
    bool FPlainPattern = false;
    TGridLocaleFormats FFormats;
    std::vector<TTerm> FTerms;
    std::vector<std::vector<TStep>> FGroups;  // the first is the whole condition
};

// One term against Text: without CaseSensitive both are upper-cased first.
bool MatchTerm(const String& Term, const String& Text, bool CaseSensitive);
// The comparisons and the wildcard match of one term. An empty pattern
// matches only the empty text.
bool MatchPattern(const String& Term, const String& Text);

// S without the blanks that stand outside double quotes.
String RemoveBlanksOutsideQuotes(const String& S);
// The first character of S that is one of Chars and stands outside double
// quotes; Pos receives its 1-based position. Character 0 and Pos -1 when
// there is none.
char FindOperatorOutsideQuotes(const String& Chars, const String& S, Integer& Pos);
// The 1-based position of the ")" that closes the first "(" of S: the first
// ")" at which as many ")" as "(" have been seen. 0 when there is none.
Integer ClosingParenPos(const String& S);
