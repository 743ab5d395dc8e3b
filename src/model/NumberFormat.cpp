/*
 * Writes a number through a pattern of up to three ';' sections. The section that fits the value's
 * sign is picked and parsed into a Section: its literal prefix and suffix and its digit counts.
 * The magnitude is turned into a Decimal of significant digits by to_chars, and fixedText or
 * scientificText rounds those decimal digits and lays them out. Because rounding works on the
 * decimal digit string, not on the binary value, 2.675 rounds up. FormatDifference formats again
 * as zero when the text carries a minus but no nonzero digit.
 */
#include "model/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/NumberText.h"

namespace {

// One section of a pattern, split into the literal text around one number field.
struct Section {
    std::string prefix;  // literals before the number field
    std::string suffix;  // literals after it
    bool hasNumber = false;
    int intZeros = 0;      // "0" before the point: digits always shown
    int intDigits = 0;     // "0" and "#" before the point
    bool hasPoint = false;
    int decZeros = 0;      // decimals always shown
    int decDigits = 0;     // decimals at most
    bool percent = false;
    bool scientific = false;
    bool exponentPlus = false;
    char exponentChar = 'e';
    int expZeros = 0;
};

// Splits at ';' only outside double quotes. A backslash outside quotes copies itself and the next
// character, so an escaped ';' or '"' stays in its section. The quotes are kept for parseSection.
// There is always at least one part, and "0;;0" gives three parts with an empty middle.
std::vector<std::string> splitSections(const std::string& pattern) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (!quoted && c == '\\' && i + 1 < pattern.size()) {
            parts.back() += c;
            parts.back() += pattern[++i];
        } else if (c == '"') {
            quoted = !quoted;
            parts.back() += c;
        } else if (!quoted && c == ';') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// For example, "0.0#%" gives intDigits 1, intZeros 1, hasPoint, decDigits 2, decZeros 1, percent
// and suffix "%". A second '.' or an 'e' not followed by a sign falls to the literal branch.
Section parseSection(const std::string& text) {
    Section s;
    enum { kBefore, kInteger, kDecimals, kExponent, kAfter } where = kBefore;
    // A literal after the number ends it (kAfter), so any later '0' or '#' is shown as text.
    auto literal = [&](char c) {
        if (where == kBefore) s.prefix += c;
        else {
            s.suffix += c;
            where = kAfter;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash that ends the text is dropped.
        if (c == '\\') {
            if (i + 1 < text.size()) literal(text[++i]);
        } else if (c == '"') {
            // The loop's ++i steps past the closing quote. An unclosed quote runs to the end of
            // the text.
            for (++i; i < text.size() && text[i] != '"'; ++i) literal(text[i]);
        } else if ((c == '0' || c == '#') && where != kAfter) {
            s.hasNumber = true;
            if (where == kBefore || where == kInteger) {
                where = kInteger;
                ++s.intDigits;
                if (c == '0') ++s.intZeros;
            } else if (where == kDecimals) {
                ++s.decDigits;
                // In "0.#0", decZeros becomes 2, the same as decDigits.
                if (c == '0') s.decZeros = s.decDigits;  // a "0" after a "#" makes both shown
            } else {
                // In the exponent, a '#' adds nothing; only the '0's set its minimum width.
                if (c == '0') ++s.expZeros;
            }
        } else if (c == '.' && (where == kBefore || where == kInteger)) {
            s.hasNumber = true;
            s.hasPoint = true;
            where = kDecimals;
        } else if ((c == 'e' || c == 'E') && (where == kInteger || where == kDecimals) && i + 1 < text.size() &&
                   (text[i + 1] == '+' || text[i + 1] == '-')) {
            s.scientific = true;
            s.exponentChar = c;
            s.exponentPlus = text[++i] == '+';
            where = kExponent;
        } else {
            // A '%' both scales the value and is shown as a literal.
            if (c == '%') s.percent = true;
            literal(c);
        }
    }
    return s;
}

// The decimal digits of a finite, non-negative value to `precision` significant
// digits: value = 0.digits × 10^pointPos; no digits for 0.
struct Decimal {
    std::string digits;
    int pointPos = 0;
};

// to_chars with precision − 1 decimals in scientific form gives precision significant digits. For
// example, 2.675 at 15 gives "2.67500000000000e+00": digits "2675" once the zeros are trimmed, and
// pointPos 1. In the same way, 0.125 gives digits "125" and pointPos 0.
template <class T>
Decimal toDecimal(T value, int precision) {
    Decimal d;
    if (value == 0) return d;
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision - 1);
    // If the conversion fails, the result is the empty Decimal, which is written as zero.
    if (ec != std::errc()) return d;
    const std::string text(buf, ptr);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') d.digits += text[i];
    d.pointPos = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
    return d;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void roundDigits(Decimal& d, int keep) {
    if (keep < 0) {
        d = Decimal{};
        return;
    }
    if (static_cast<std::size_t>(keep) >= d.digits.size()) return;
    // The sign is applied later, so rounding the magnitude up rounds away from zero.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) ++d.digits[static_cast<std::size_t>(i)];
        else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.pointPos = 0;
}

// Digit k of the decimal (0 = the first after the point when pointPos is 0).
char digitAt(const Decimal& d, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < d.digits.size() ? d.digits[static_cast<std::size_t>(k)] : '0';
}

// Reads decDigits digits from position first, then drops trailing zeros beyond decZeros. For
// example, 1.5 with "0.0#" gives "50" and then "5".
std::string fractionText(const Decimal& d, int first, const Section& s) {
    std::string frac;
    for (int k = 0; k < s.decDigits; ++k) frac += digitAt(d, first + k);
    while (static_cast<int>(frac.size()) > s.decZeros && frac.back() == '0') frac.pop_back();
    return frac;
}

std::string fixedText(Decimal d, const Section& s) {
    // Rounds at the last decimal place shown. For 0.125 with "0.00", keep is 0 + 2, the next digit
    // is '5', and the digits become "13".
    roundDigits(d, d.pointPos + s.decDigits);
    std::string whole;
    for (int k = 0; k < d.pointPos; ++k) whole += digitAt(d, k);
    // The whole part is empty when pointPos ≤ 0. It is padded only up to intZeros, so 0.5 with
    // "#.00" gives ".50".
    if (static_cast<int>(whole.size()) < s.intZeros) whole.insert(0, static_cast<std::size_t>(s.intZeros) - whole.size(), '0');
    std::string out = whole;
    // The point is kept even when every decimal is dropped: 2 with "0.#" gives "2.".
    if (s.hasPoint) out += '.' + fractionText(d, d.pointPos, s);
    return out;
}

std::string scientificText(Decimal d, const Section& s) {
    // The exponent is computed after rounding because a carry can raise pointPos. For example,
    // 9.996 with "0.00e+00" gives "1.00e+01", and 12345 gives "1.23e+04".
    const int lead = s.intDigits > 0 ? s.intDigits : 1;
    int exponent = 0;
    // Zero keeps exponent 0 and is written with zeros, such as "0.00e+00".
    if (!d.digits.empty()) {
        roundDigits(d, lead + s.decDigits);
        exponent = d.pointPos - lead;
    }
    std::string out;
    for (int k = 0; k < lead; ++k) out += digitAt(d, k);
    if (s.hasPoint) out += '.' + fractionText(d, lead, s);
    std::string expDigits = std::to_string(std::abs(exponent));
    if (static_cast<int>(expDigits.size()) < s.expZeros)
        expDigits.insert(0, static_cast<std::size_t>(s.expZeros) - expDigits.size(), '0');
    out += s.exponentChar;
    if (exponent < 0) out += '-';
    else if (s.exponentPlus) out += '+';
    return out + expDigits;
}

// A negative value takes section two when that section is non-empty and then shows no minus of its
// own. Zero takes section three when it is non-empty. Otherwise section one is used, with a minus
// for negatives. −0.0 compares equal to 0, so it is treated as zero.
template <class T>
std::string formatValue(T value, const std::string& pattern, int precision) {
    if (pattern.empty() || !std::isfinite(value)) return ShortestText(value);
    const std::vector<std::string> parts = splitSections(pattern);
    std::string sectionText = parts[0];
    bool minus = value < 0;
    if (value < 0 && parts.size() >= 2 && !parts[1].empty()) {
        sectionText = parts[1];
        minus = false;
    } else if (value == 0 && parts.size() >= 3 && !parts[2].empty()) {
        sectionText = parts[2];
    }
    const Section s = parseSection(sectionText);
    // A section without digit characters shows only its literals.
    if (!s.hasNumber) return (minus ? "-" : "") + s.prefix + s.suffix;
    T magnitude = value < 0 ? -value : value;
    // The scaling by 100 is done in T before the conversion to decimal.
    if (s.percent) magnitude *= 100;
    const Decimal d = toDecimal(magnitude, precision);
    const std::string number = s.scientific ? scientificText(d, s) : fixedText(d, s);
    return (minus ? "-" : "") + s.prefix + number + s.suffix;
}

template <class T>
std::string formatDifference(T value, const std::string& pattern, int precision) {
    const std::string text = formatValue(value, pattern, precision);
    // Only the minus sign of a value in the first section: a negative section
    // shows what its pattern gives.
    if (value < 0 && text.starts_with('-') && text.find_first_of("123456789") == std::string::npos &&
        text.find('0') != std::string::npos)
        return formatValue(T(0), pattern, precision);
    return text;
}

// Returns an empty string if to_chars fails.
template <class T>
std::string generalText(T value, int precision) {
    char buf[64];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return ec == std::errc() ? std::string(buf, ptr) : std::string();
}

}  // namespace

// 15 significant digits for a double and 7 for a float; the same precisions are used below.
std::string Format(double value, const std::string& pattern) { return formatValue(value, pattern, 15); }
std::string Format(float value, const std::string& pattern) { return formatValue(value, pattern, 7); }

std::string FormatDifference(double value, const std::string& pattern) {
    return formatDifference(value, pattern, 15);
}
std::string FormatDifference(float value, const std::string& pattern) { return formatDifference(value, pattern, 7); }

std::string GeneralText(double value) { return generalText(value, 15); }
std::string GeneralText(float value) { return generalText(value, 7); }
