// Portable floating-point text conversion, built on the C library's strtod and snprintf.
//   1. Reading: the standard's grammar is matched first (strtod accepts more: blanks, '+', hex),
//      then only the matched span is converted.
//   2. Writing: the fewest significant digits that read back to the same float, then the shorter
//      of the fixed and scientific forms, fixed on a tie.
#include "engine/core/Compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::portable {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWithNoCase(const char* p, const char* last, const char* word)
{
    for (; *word != '\0'; ++p, ++word)
        if (p == last || Lower(*p) != *word) return false;
    return true;
}

// The end of the longest prefix of [p, last) the standard reads as a number (sign excluded),
// or nullptr. Sets `nonzeroDigits` when the mantissa has a digit other than 0.
const char* MatchNumber(const char* p, const char* last, bool& special, bool& nonzeroDigits)
{
    special = false;
    nonzeroDigits = false;
    if (StartsWithNoCase(p, last, "inf")) {
        special = true;
        return StartsWithNoCase(p, last, "infinity") ? p + 8 : p + 3;
    }
    if (StartsWithNoCase(p, last, "nan")) {
        special = true;
        const char* q = p + 3;
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (IsDigit(*r) || (Lower(*r) >= 'a' && Lower(*r) <= 'z') || *r == '_')) ++r;
            if (r != last && *r == ')') return r + 1;
        }
        return q;
    }
    const char* q = p;
    bool digits = false;
    for (; q != last && IsDigit(*q); ++q) {
        digits = true;
        nonzeroDigits |= *q != '0';
    }
    if (q != last && *q == '.') {
        ++q;
        for (; q != last && IsDigit(*q); ++q) {
            digits = true;
            nonzeroDigits |= *q != '0';
        }
    }
    if (!digits) return nullptr;
    if (q != last && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) ++e;
            q = e;
        }
    }
    return q;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value)
{
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool special = false;
    bool nonzero = false;
    const char* end = MatchNumber(p, last, special, nonzero);
    if (end == nullptr) return {first, std::errc::invalid_argument};

    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    T result;
    if constexpr (std::is_same_v<T, float>)
        result = std::strtof(text.c_str(), &stop);
    else
        result = std::strtod(text.c_str(), &stop);
    if (!special && (std::isinf(result) || (result == 0 && nonzero))) return {end, std::errc::result_out_of_range};
    value = result;
    return {end, std::errc()};
}

std::to_chars_result Put(char* first, char* last, const std::string& text)
{
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Significant digits (no trailing zeros) and decimal exponent of the shortest text that reads
// back to `value`: value ~ d.ddd x 10^exponent. `value` is finite and above zero. At a power of
// two the gap below is half the gap above, so when the nearest p-digit decimal misses, its
// neighbour one unit up or down may still read back.
void ShortestDigits(float value, std::string& digits, int& exponent)
{
    char buffer[48];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof(buffer), "%.*e", precision - 1, static_cast<double>(value));
        const char* e = std::strchr(buffer, 'e');
        std::string nearest;
        for (const char* c = buffer; c != e; ++c)
            if (*c != '.') nearest += *c;
        const long long mantissa = std::stoll(nearest);
        const int power = std::atoi(e + 1) - (precision - 1);
        for (long long candidate : {mantissa, mantissa + 1, mantissa - 1}) {
            if (candidate <= 0) continue;
            std::snprintf(buffer, sizeof(buffer), "%llde%d", candidate, power);
            if (std::strtof(buffer, nullptr) != value) continue;
            digits = std::to_string(candidate);
            exponent = power + static_cast<int>(digits.size()) - 1;
            while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
            return;
        }
    }
}

} // namespace

std::from_chars_result FromChars(const char* first, const char* last, float& value) { return Parse(first, last, value); }

std::from_chars_result FromChars(const char* first, const char* last, double& value) { return Parse(first, last, value); }

std::to_chars_result ToChars(char* first, char* last, float value)
{
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0.0f) return Put(first, last, sign + "0");

    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    const int count = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (count > 1) scientific += "." + digits.substr(1);
    const std::string exponentDigits = std::to_string(std::abs(exponent));
    scientific += exponent < 0 ? "e-" : "e+";
    if (exponentDigits.size() < 2) scientific += '0';
    scientific += exponentDigits;

    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its exact digits, as the standard does.
        char whole[48];
        std::snprintf(whole, sizeof(whole), "%.0f", static_cast<double>(std::fabs(value)));
        fixed = whole;
    } else if (exponent >= 0)
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
    else
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;

    return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

} // namespace engine::portable
