#include "grid/core/ConditionMatch.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "framework/StrUtils.h"
#include "grid/core/GridDateUtils.h"
#include "grid/core/GridLocaleFormats.h"
#include "grid/core/GridNumberText.h"

namespace {

// Operands and compared texts are cut to this many bytes.
constexpr std::size_t MaxOperandLength = 255;

bool Contains(const String& S, char C) { return S.find(C) != String::npos; }

// A number in "." decimal form as the whole of S (sign, digits, point,
// exponent); blanks around it are allowed, nothing else.
bool TryReadNumber(const String& S, double& Value)
{
    const String t = Trim(S);
    if (t.empty())
        return false;
    for (char c : t)
        if (!IsNumberChar(c))
            return false;
    std::size_t Start = 0;
    if (t[0] == '+' && t.size() > 1 && t[1] != '-' && t[1] != '+')
        Start = 1;
    const char* First = t.data() + Start;
    const char* Last = t.data() + t.size();
    const auto [End, Error] = std::from_chars(First, Last, Value);
    return Error == std::errc() && End == Last;
}

// TryReadNumber(NormalizeNumberText(Text, F), Value) without the copies: a
// filter reads the text of every row it tests. The text is normalised into
// a buffer on the stack; a whole number of up to 15 digits (exact as a
// double) is read without the general parser.
bool TryReadNumberText(std::string_view Text, const TGridLocaleFormats& F, double& Value)
{
    constexpr std::size_t Room = 64;
    if (Text.size() > Room)
        return TryReadNumber(NormalizeNumberText(String(Text), F), Value);
    const char Decimal = F.DecimalSeparator;
    const char Thousand = F.ThousandSeparator;
    // Most texts are whole numbers with at most a minus and thousands
    // separators: one pass reads them. Anything else (blanks, a plus, a
    // point, an exponent, more than 15 digits) takes the general way.
    {
        const char* const P = Text.data();
        const std::size_t Size = Text.size();
        std::size_t I = Size > 0 && P[0] == '-' && Thousand != '-' && Decimal != '-' ? 1 : 0;
        const bool Negative = I == 1;
        std::int64_t Whole = 0;
        int Digits = 0;
        for (; I < Size; ++I) {
            const char c = P[I];
            if (c == Thousand && c != Decimal)
                continue;
            if (c < '0' || c > '9' || c == Decimal || ++Digits > 15)
                break;
            Whole = Whole * 10 + (c - '0');
        }
        if (I == Size && Digits > 0) {
            const double Magnitude = static_cast<double>(Whole);
            Value = Negative ? -Magnitude : Magnitude;
            return true;
        }
    }
    char Buffer[Room];
    std::size_t N = 0;
    for (const char c : Text) {
        Buffer[N] = c == Decimal ? '.' : c;
        N += c == Decimal || c != Thousand;
    }
    // Trimmed as Trim trims: every character up to the blank.
    std::size_t First = 0;
    while (First < N && static_cast<unsigned char>(Buffer[First]) <= ' ')
        ++First;
    while (N > First && static_cast<unsigned char>(Buffer[N - 1]) <= ' ')
        --N;
    if (First == N)
        return false;
    const char* const T = Buffer + First;
    const std::size_t Size = N - First;
    for (std::size_t I = 0; I < Size; ++I) {
        const char c = T[I];
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
            return false;
    }
    std::size_t Start = 0;
    if (T[0] == '+' && Size > 1 && T[1] != '-' && T[1] != '+')
        Start = 1;
    const bool Negative = T[Start] == '-';
    const std::size_t Digits = Start + (Negative ? 1 : 0);
    if (Size > Digits && Size - Digits <= 15) {
        std::int64_t Whole = 0;
        std::size_t I = Digits;
        for (; I < Size && T[I] >= '0' && T[I] <= '9'; ++I)
            Whole = Whole * 10 + (T[I] - '0');
        if (I == Size) {
            const double Magnitude = static_cast<double>(Whole);
            Value = Negative ? -Magnitude : Magnitude;
            return true;
        }
    }
    const auto [End, Error] = std::from_chars(T + Start, T + Size, Value);
    return Error == std::errc() && End == T + Size;
}

// The operand of a comparison whose operator ends just before Index: from
// the first non-blank character up to a blank, "&" or "|" outside double
// quotes (counted from the operand's start), or the end of the term. An
// opening and a closing double quote are not part of it.
String ReadOperand(const String& Term, std::size_t Index)
{
    while (Index < Term.size() && Term[Index] == ' ')
        ++Index;
    const std::size_t Start = Index;
    bool Quoted = false;
    for (; Index < Term.size(); ++Index) {
        const char c = Term[Index];
        if (c == '"')
            Quoted = !Quoted;
        else if (!Quoted && (c == ' ' || c == '&' || c == '|'))
            break;
    }
    String Operand = Term.substr(Start, Index - Start);
    if (!Operand.empty() && Operand.front() == '"')
        Operand.erase(0, 1);
    if (!Operand.empty() && Operand.back() == '"')
        Operand.pop_back();
    if (Operand.size() > MaxOperandLength)
        Operand.resize(MaxOperandLength);
    return Operand;
}

using TComparison = TCompiledCondition::TComparison;
using TTextReading = TCompiledCondition::TTextReading;
using TTerm = TCompiledCondition::TTerm;

// The comparison after the first Op of Term; a "=" right after Op allows
// equality.
TComparison ReadComparison(const String& Term, char Op, const TGridLocaleFormats& F)
{
    TComparison C;
    std::size_t Index = Term.find(Op) + 1;
    C.OrEqual = Index < Term.size() && Term[Index] == '=';
    if (C.OrEqual)
        ++Index;
    C.Operand = ReadOperand(Term, Index);
    C.IsNumber = TryReadNumber(NormalizeNumberText(C.Operand, F), C.Number);
    C.IsDate = ParseShortDate(C.Operand, C.Date, F);
    if (C.IsDate)
        C.IsNumber = false;
    return C;
}

void ReadText(const String& Text, const TGridLocaleFormats& F, TTextReading& R)
{
    if (R.Read)
        return;
    R.IsNumber = TryReadNumberText(Text, F, R.Number);
    R.IsDate = ParseShortDate(Text, R.Date, F);
    if (R.IsDate)
        R.IsNumber = false;
    R.Read = true;
}

// Text against a comparison: Sign is +1 for greater, -1 for less. Numbers
// when both read as numbers, else dates when both read as dates, else the
// first 255 bytes as texts.
bool Compare(const TComparison& C, int Sign, const String& Text, const TGridLocaleFormats& F,
             TTextReading& Reading)
{
    ReadText(Text, F, Reading);
    int Order = 0;
    if (Reading.IsNumber && C.IsNumber)
        Order = Reading.Number < C.Number ? -1 : (Reading.Number > C.Number ? 1 : 0);
    else if (Reading.IsDate && C.IsDate)
        Order = Reading.Date < C.Date ? -1 : (Reading.Date > C.Date ? 1 : 0);
    else
        Order = std::string_view(Text).substr(0, MaxOperandLength).compare(C.Operand);
    Order = Order < 0 ? -1 : (Order > 0 ? 1 : 0);
    return Order == Sign || (C.OrEqual && Order == 0);
}

// The wildcard match of a pattern against a text. A "*" tries the rest of
// the pattern against each tail of the text, from the empty tail back to the
// whole; results are remembered per pattern and text position, so that many
// stars cost polynomial, not exponential, time.
class TWildcardMatch {
public:
    TWildcardMatch(const String& Pattern, const String& Text) : P(Pattern), S(Text) {}

    bool Run() { return MatchFrom(0, 0); }

private:
    bool MatchFrom(std::size_t p, std::size_t s)
    {
        const std::size_t m = P.size();
        const std::size_t n = S.size();
        bool Result = true;
        bool Negate = false;
        while (Result && !(p == m && s == n)) {
            const char c = p < m ? P[p] : '\0';
            if (p < m && c == '!') {
                Negate = true;
                ++p;
            } else if (p < m && c == '"') {
                ++p;
            } else if (p < m && c == '?') {
                Result = s < n;
                if (Result) {
                    ++p;
                    ++s;
                }
            } else if (p < m && c == '\\') {
                ++p;
                if (p == m) {
                    // A backslash that ends the pattern quotes nothing: it
                    // matches only at the end of the text.
                    Result = s == n;
                } else {
                    Result = s < n && P[p] == S[s];
                    if (Result) {
                        ++p;
                        ++s;
                    }
                }
            } else if (p < m && c == '*') {
                while (p < m && P[p] == '*')
                    ++p;
                Result = MatchSomeTail(p, s);
                if (Result) {
                    p = m;
                    s = n;
                }
            } else {
                Result = p < m && s < n && c == S[s];
                if (Result) {
                    ++p;
                    ++s;
                }
            }
        }
        return Negate ? !Result : Result;
    }

    // The pattern from p against a tail of the text from s, shortest first.
    bool MatchSomeTail(std::size_t p, std::size_t s)
    {
        for (std::size_t Tail = S.size();; --Tail) {
            if (Remembered(p, Tail))
                return true;
            if (Tail == s)
                return false;
        }
    }

    bool Remembered(std::size_t p, std::size_t s)
    {
        const std::uint64_t Key = (static_cast<std::uint64_t>(p) << 32) | s;
        const auto Found = Memo.find(Key);
        if (Found != Memo.end())
            return Found->second;
        const bool Result = MatchFrom(p, s);
        Memo.emplace(Key, Result);
        return Result;
    }

    const String& P;
    const String& S;
    std::unordered_map<std::uint64_t, bool> Memo;
};

// The value of one term or group combined into Result by the pending operator.
void Combine(bool& Result, char Pending, bool Value)
{
    switch (Pending) {
    case '\0': Result = Value; break;
    case '&': Result = Result && Value; break;
    case ';':
    case '^':
    case '|': Result = Result || Value; break;
    default: break; // after a group: the empty term before the next operator
    }
}

// A term as its match needs it: the comparisons' operands read, the
// characters that decide how they combine looked up.
TTerm ReadTerm(const String& Pattern, const TGridLocaleFormats& F)
{
    TTerm T;
    T.Pattern = Pattern;
    T.HasGreater = Contains(Pattern, '>');
    T.HasLess = Contains(Pattern, '<');
    T.Negation = Contains(Pattern, '!');
    T.Caret = Contains(Pattern, '^');
    T.Amp = Contains(Pattern, '&');
    if (T.HasGreater)
        T.Greater = ReadComparison(Pattern, '>', F);
    if (T.HasLess)
        T.Less = ReadComparison(Pattern, '<', F);
    return T;
}

// The comparisons and the wildcard match of one term.
bool MatchReadTerm(const TTerm& T, const String& Text, const TGridLocaleFormats& F, TTextReading& Reading)
{
    const bool Greater = T.HasGreater ? Compare(T.Greater, 1, Text, F, Reading) : true;
    const bool Less = T.HasLess ? Compare(T.Less, -1, Text, F, Reading) : true;
    // A negation makes both parts count, with their results still true.
    const bool GreaterPresent = T.HasGreater || T.Negation;
    const bool LessPresent = T.HasLess || T.Negation;

    if (T.Caret && (GreaterPresent || LessPresent))
        return Greater || Less;
    if (T.Amp && GreaterPresent && LessPresent)
        return Greater && Less;
    if (T.HasGreater && Greater)
        return true;
    if (T.HasLess && Less)
        return true;
    return TWildcardMatch(T.Pattern, Text).Run();
}

// A condition as the matching walks it: without blanks outside quotes and
// without a leading "=".
String CleanCondition(const String& Condition)
{
    String c = RemoveBlanksOutsideQuotes(Trim(Condition));
    if (!c.empty() && c[0] == '=')
        c.erase(0, 1);
    return c;
}

} // namespace

String RemoveBlanksOutsideQuotes(const String& S)
{
    String r;
    r.reserve(S.size());
    bool Quoted = false;
    for (char c : S) {
        if (c == '"')
            Quoted = !Quoted;
        if (c != ' ' || Quoted)
            r += c;
    }
    return r;
}

char FindOperatorOutsideQuotes(const String& Chars, const String& S, Integer& Pos)
{
    bool Quoted = false;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '"')
            Quoted = !Quoted;
        else if (!Quoted && Chars.find(S[i]) != String::npos) {
            Pos = static_cast<Integer>(i + 1);
            return S[i];
        }
    }
    Pos = -1;
    return '\0';
}

Integer ClosingParenPos(const String& S)
{
    int Open = 0;
    int Close = 0;
    for (std::size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '(') {
            ++Open;
        } else if (S[i] == ')') {
            ++Close;
            if (Close == Open)
                return static_cast<Integer>(i + 1);
        }
    }
    return 0;
}

bool MatchPattern(const String& Term, const String& Text)
{
    const TGridLocaleFormats F = GridLocaleFormats();
    TTextReading Reading;
    return MatchReadTerm(ReadTerm(Term, F), Text, F, Reading);
}

bool MatchTerm(const String& Term, const String& Text, bool CaseSensitive)
{
    if (CaseSensitive)
        return MatchPattern(Term, Text);
    return MatchPattern(UpperCase(Term), UpperCase(Text));
}

bool MatchCondition(const String& Condition, const String& Text, bool CaseSensitive)
{
    String c = CleanCondition(Condition);

    bool Result = true;
    char Pending = '\0';
    Integer Pos = 0;
    for (char Found = FindOperatorOutsideQuotes("&(;^|", c, Pos); Found != '\0';
         Found = FindOperatorOutsideQuotes("&(;^|", c, Pos)) {
        bool Value = false;
        if (c[0] == '(') {
            // A group without its ")" takes the rest of the condition.
            const Integer Close = ClosingParenPos(c);
            const std::size_t End = Close > 0 ? static_cast<std::size_t>(Close) - 1 : c.size();
            Value = MatchCondition(c.substr(1, End - 1), Text, CaseSensitive);
            c.erase(0, End + 1);
        } else {
            Value = MatchTerm(c.substr(0, static_cast<std::size_t>(Pos) - 1), Text, CaseSensitive);
            c.erase(0, static_cast<std::size_t>(Pos));
        }
        Combine(Result, Pending, Value);
        Pending = Found;
    }
    Combine(Result, Pending, MatchTerm(c, Text, CaseSensitive));
    return Result;
}

// ---------------------------------------------------------------------------
// The compiled condition: the same walk as MatchCondition's, done once.

TCompiledCondition::TCompiledCondition(const String& Condition, bool CaseSensitive, const TGridLocaleFormats& Formats)
    : FCaseSensitive(CaseSensitive), FFormats(Formats)
{
    Compile(Condition);
    if (FGroups.size() == 1 && FGroups[0].size() == 1 && FGroups[0][0].Term >= 0 && FGroups[0][0].Pending == '\0') {
        const TTerm& T = FTerms[static_cast<std::size_t>(FGroups[0][0].Term)];
        const TComparison& C = T.HasGreater ? T.Greater : T.Less;
        FSimple = T.HasGreater != T.HasLess && !T.Negation && !T.Caret && !T.Amp && C.IsNumber && !C.IsDate;
        FPlainPattern = T.Pattern.find_first_of("*?!\"\\") == String::npos;
    }
}

int TCompiledCondition::Compile(const String& Condition)
{
    const int Group = static_cast<int>(FGroups.size());
    FGroups.emplace_back();
    String c = CleanCondition(Condition);
    char Pending = '\0';
    Integer Pos = 0;
    auto AddTerm = [&](const String& Term) {
        FTerms.push_back(ReadTerm(FCaseSensitive ? Term : UpperCase(Term), FFormats));
        return static_cast<int>(FTerms.size()) - 1;
    };
    for (char Found = FindOperatorOutsideQuotes("&(;^|", c, Pos); Found != '\0';
         Found = FindOperatorOutsideQuotes("&(;^|", c, Pos)) {
        TStep Step;
        Step.Pending = Pending;
        if (c[0] == '(') {
            const Integer Close = ClosingParenPos(c);
            const std::size_t End = Close > 0 ? static_cast<std::size_t>(Close) - 1 : c.size();
            Step.Group = Compile(c.substr(1, End - 1));
            c.erase(0, End + 1);
        } else {
            Step.Term = AddTerm(c.substr(0, static_cast<std::size_t>(Pos) - 1));
            c.erase(0, static_cast<std::size_t>(Pos));
        }
        FGroups[static_cast<std::size_t>(Group)].push_back(Step);
        Pending = Found;
    }
    TStep Last;
    Last.Pending = Pending;
    Last.Term = AddTerm(c);
    FGroups[static_cast<std::size_t>(Group)].push_back(Last);
    return Group;
}

bool TCompiledCondition::MatchGroup(int Group, const String& Subject, TTextReading& Reading) const
{
    bool Result = true;
    for (const TStep& Step : FGroups[static_cast<std::size_t>(Group)]) {
        // After a group comes the empty term before the next operator: it
        // changes nothing.
        if (Step.Pending == '(')
            continue;
        const bool Value = Step.Group >= 0
            ? MatchGroup(Step.Group, Subject, Reading)
            : MatchReadTerm(FTerms[static_cast<std::size_t>(Step.Term)], Subject, FFormats, Reading);
        Combine(Result, Step.Pending, Value);
    }
    return Result;
}

bool TCompiledCondition::MatchSimple(std::string_view Subject) const
{
    // As ReadText, Compare and MatchReadTerm do it for this one term: the
    // text compares as a number when it reads as one and not as a date
    // (the operand is no date), else as a text; when the comparison fails
    // the term's pattern is matched as a wildcard.
    const TTerm& T = FTerms.front();
    const TComparison& C = T.HasGreater ? T.Greater : T.Less;
    const int Sign = T.HasGreater ? 1 : -1;
    double Number = 0;
    TDateTime Date = 0;
    int Order = 0;
    // A text without the date separator is no date (ParseShortDate says
    // so first thing).
    if (TryReadNumberText(Subject, FFormats, Number) &&
        (Subject.find(FFormats.DateSeparator) == std::string_view::npos ||
         !ParseShortDate(String(Subject), Date, FFormats)))
        Order = Number < C.Number ? -1 : (Number > C.Number ? 1 : 0);
    else
        Order = Subject.substr(0, MaxOperandLength).compare(C.Operand);
    Order = Order < 0 ? -1 : (Order > 0 ? 1 : 0);
    if (Order == Sign || (C.OrEqual && Order == 0))
        return true;
    return FPlainPattern ? Subject == std::string_view(T.Pattern) : TWildcardMatch(T.Pattern, String(Subject)).Run();
}

bool TCompiledCondition::Match(const String& Text) const
{
    TTextReading Reading;
    // Upper-casing changes only the bytes 'a' to 'z': a text without one
    // (a number, a date) is tested as it is, without the copy.
    if (FCaseSensitive || std::none_of(Text.begin(), Text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return FSimple ? MatchSimple(Text) : MatchGroup(0, Text, Reading);
    return FSimple ? MatchSimple(UpperCase(Text)) : MatchGroup(0, UpperCase(Text), Reading);
}

bool TCompiledCondition::MatchView(std::string_view Text) const
{
    // The text is copied only when the walk needs a string of its own.
    if (FSimple && (FCaseSensitive || std::none_of(Text.begin(), Text.end(), [](char c) { return c >= 'a' && c <= 'z'; })))
        return MatchSimple(Text);
    return Match(String(Text));
}
