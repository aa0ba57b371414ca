/*
 * String helpers over byte strings: case folding, case-insensitive comparison, trimming, integer
 * formatting and integer parsing. The case operations treat a byte from 0x81 to 0xFE that has
 * another byte after it as a double-byte character and leave both bytes as they are, so only ASCII
 * letters outside such pairs change. TryStrToInt is the one parser: StrToInt raises with a
 * shortened quote of the text, and StrToIntDef returns a default instead.
 */
#include "framework/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "framework/Exception.h"

namespace {

// A lead byte of a double-byte character of code page 936; the byte after it
// belongs to the same character and may look like an ASCII letter.
bool IsLeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// Every byte up to the space counts as blank, including tab, CR and LF.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Applies Fold to the single-byte characters of S, leaving double-byte characters whole.
template <class F>
String FoldSingleBytes(const String& S, F Fold)
{
    String r(S);
    for (std::size_t i = 0; i < r.size(); ++i) {
        // For "\xB0ab" the lead byte skips 'a', and 'b' becomes 'B', giving "\xB0aB". A lead byte
        // in the last position has no trail byte and goes to Fold, which leaves it unchanged.
        if (IsLeadByte(r[i]) && i + 1 < r.size())
            ++i;
        else
            r[i] = Fold(r[i]);
    }
    return r;
}

} // namespace

String UpperCase(const String& S) { return FoldSingleBytes(S, AsciiUpper); }

String LowerCase(const String& S) { return FoldSingleBytes(S, AsciiLower); }

namespace {

// Reads a text byte by byte as UpperCase would give it, without making the
// upper-cased copy: the comparisons below run on every lookup by name.
struct TUpperReader {
    // Trail carries state from one call to the next, so At must be called with consecutive indices
    // from 0, as CompareText does.
    const String& S;
    bool Trail = false;   // the byte at hand is the second of a double-byte character
    char At(std::size_t I)
    {
        const char c = S[I];
        if (Trail) {
            Trail = false;
            return c;
        }
        if (IsLeadByte(c) && I + 1 < S.size()) {
            Trail = true;
            return c;
        }
        return AsciiUpper(c);
    }
};

} // namespace

int CompareText(const String& A, const String& B)
{
    TUpperReader a{A}, b{B};
    // "abc" against "ABD" returns -1 at 'C' < 'D'; "ab" against "AB" returns 0; "ab" against "abc"
    // returns -1 from the lengths.
    const std::size_t n = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The bytes are compared as unsigned, so bytes from 0x80 up sort after ASCII.
        const auto x = static_cast<unsigned char>(a.At(i));
        const auto y = static_cast<unsigned char>(b.At(i));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return A.size() < B.size() ? -1 : (A.size() > B.size() ? 1 : 0);
}

bool SameText(const String& A, const String& B)
{
    // Comparing the sizes first skips the byte scan when the lengths differ.
    return A.size() == B.size() && CompareText(A, B) == 0;
}

String TrimLeft(const String& S)
{
    std::size_t i = 0;
    while (i < S.size() && IsBlank(S[i]))
        ++i;
    return S.substr(i);
}

String TrimRight(const String& S)
{
    std::size_t n = S.size();
    while (n > 0 && IsBlank(S[n - 1]))
        --n;
    return S.substr(0, n);
}

String Trim(const String& S) { return TrimLeft(TrimRight(S)); }

String IntToStr(Int64 Value) { return std::to_string(Value); }

String IntToHex(std::uint64_t Value, int Digits)
{
    static const char digits[] = "0123456789ABCDEF";
    String r;
    // A do-while loop, so a value of 0 still gives "0". IntToHex(255, 4) gives "00FF", and Digits
    // never shortens the result: IntToHex(0x1234, 2) gives "1234".
    do {
        r.insert(r.begin(), digits[Value & 0xF]);
        Value >>= 4;
    } while (Value != 0);
    while (static_cast<int>(r.size()) < Digits)
        r.insert(r.begin(), '0');
    return r;
}

bool TryStrToInt(const String& S, Integer& Value)
{
    // Accepts blanks around the number, an optional sign, and a "$", "0x" or "0X" prefix for
    // hexadecimal.
    String t = Trim(S);
    if (t.empty())
        return false;
    bool negative = false;
    std::size_t i = 0;
    if (t[i] == '-' || t[i] == '+') {
        negative = t[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it fails.
    if (i >= t.size())
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        const char c = AsciiUpper(t[i]);
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // The magnitude is checked against 0xFFFFFFFF after each digit, so the long long
        // accumulator cannot overflow.
        if (v > 0xFFFFFFFFLL)
            return false;
    }
    if (base == 10) {
        if (negative)
            v = -v;
        // "-2147483648" is accepted; "2147483648" fails.
        if (v < INT_MIN || v > INT_MAX)
            return false;
        Value = static_cast<Integer>(v);
    } else {
        // Hexadecimal text names a 32-bit pattern.
        auto bits = static_cast<std::uint32_t>(v);
        if (negative)
            bits = 0u - bits;
        Value = static_cast<Integer>(bits);
    }
    return true;
}

Integer StrToInt(const String& S)
{
    Integer v = 0;
    if (!TryStrToInt(S, v))
        throw EConvertError(QuotedExcerpt(S) + " is not a valid integer value");
    return v;
}

String QuotedExcerpt(const String& S)
{
    // A text longer than MaxQuoted is cut to MaxQuoted bytes and gets "..." before the closing
    // quote.
    if (S.size() <= MaxQuoted)
        return "'" + S + "'";
    return "'" + S.substr(0, MaxQuoted) + "...'";
}

Integer StrToIntDef(const String& S, Integer Default)
{
    Integer v = 0;
    return TryStrToInt(S, v) ? v : Default;
}

String BytesToHex(const String& Bytes, const String& Separator)
{
    String r;
    // Each byte becomes two uppercase digits: "\x01\xAB" with " " as Separator gives "01 AB", and
    // empty Bytes give an empty result.
    for (std::size_t i = 0; i < Bytes.size(); ++i) {
        if (i > 0)
            r += Separator;
        r += IntToHex(static_cast<unsigned char>(Bytes[i]), 2);
    }
    return r;
}
