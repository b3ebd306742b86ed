/*
 * Works on strings that may be missing: comparing, formatting, reading numbers, splitting,
 * replacing and dumping bytes as hex. A missing Text differs from an empty one: it equals nothing,
 * prints as "(null)" and reads as zero. The number readers skip leading white space, take the
 * longest number they find and ignore the rest, so bad input gives zero and no error. Splitting
 * and replacing scan once from the left, and an empty separator or target matches nothing.
 */
#include "platform/Text.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace platform {

// Two missing texts are not equal either.
bool textEquals(const Text& a, const Text& b) {
    return a.has_value() && b.has_value() && *a == *b;
}

// Takes the arguments in order, one for each "%@", "%i", "%d" or "%f". Widths and precisions are
// not understood, and arguments left over are ignored.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 32);
    auto next = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        // A lone percent sign at the very end is kept as it is.
        if (c != '%' || i + 1 >= fmt.size()) {
            out += c;
            continue;
        }
        const char d = fmt[i + 1];
        if (d == '%') {
            out += '%';
            ++i;
            continue;
        }
        if (d != '@' && d != 'i' && d != 'd' && d != 'f') {
            // Writes only the percent sign; the next round copies the character after it.
            out += c;
            continue;
        }
        ++i;
        // A placeholder with no argument left prints nothing.
        if (next == args.end()) continue;
        const auto& v = next->value();
        ++next;
        if (d == '@') {
            // Here the argument's own type picks the form, so a number needs no placeholder of its
            // own.
            if (const auto* t = std::get_if<Text>(&v)) {
                out += t->has_value() ? **t : std::string("(null)");
            } else if (const auto* n = std::get_if<long long>(&v)) {
                out += std::to_string(*n);
            } else {
                out += std::to_string(std::get<double>(v));
            }
        } else if (d == 'f') {
            // Stays 0 for a text argument. std::to_string writes six decimals, so 2.5 prints as
            // "2.500000".
            double x = 0;
            if (const auto* n = std::get_if<long long>(&v)) x = static_cast<double>(*n);
            if (const auto* f = std::get_if<double>(&v)) x = *f;
            out += std::to_string(x);
        } else {
            // A fraction is cut towards zero, 2.9 to 2, and only the low 32 bits are printed, so
            // 4294967297 comes out as 1.
            long long n = 0;
            if (const auto* w = std::get_if<long long>(&v)) n = *w;
            if (const auto* f = std::get_if<double>(&v)) n = static_cast<long long>(*f);
            // "%i" prints a 32-bit int, as the platform's formatter did.
            out += std::to_string(static_cast<int>(n));
        }
    }
    return out;
}

namespace {
// Fixed characters instead of the <cctype> calls, which depend on the locale and must not be given
// a negative char.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

// Marks off the number by hand before converting it: "  +12.5e1kg" is cut to "+12.5e1" and gives
// 125.
float floatValue(const Text& text) {
    if (!text) return 0.0f;
    const std::string& s = *text;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-"
    // give 0.
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0.0f;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead without moving i, so an "e" with no digits after it is left out: "3em" reads
        // as 3.
        size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j])) ++j;
            i = j;
        }
    }
    std::string number = s.substr(start, i - start);
    // std::from_chars does not accept a leading plus sign.
    if (!number.empty() && number[0] == '+') number.erase(0, 1);
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // std::from_chars leaves value untouched when the number does not fit, which would read as 0.
    // strtof gives infinity for "1e50" instead.
    if (ec == std::errc::result_out_of_range) {
        return std::strtof(number.c_str(), nullptr);
    }
    (void)ptr;
    return value;
}

int intValue(const Text& text) {
    if (!text) return 0;
    const std::string& s = *text;
    size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    long long value = 0;
    bool any = false;
    while (i < s.size() && isDigit(s[i])) {
        any = true;
        // Once past the int range, further digits are stepped over but not added, so value stays
        // below 22 billion and cannot overflow. The limit is INT_MAX + 1 because "-2147483648"
        // must still be read exactly.
        if (value < static_cast<long long>(INT_MAX) + 1) value = value * 10 + (s[i] - '0');
        ++i;
    }
    if (!any) return 0;
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Gives one piece more than there are separators, empty ones included: "a,,b" yields "a", "" and
// "b", and an empty text yields one empty piece.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view sep) {
    std::vector<std::string> pieces;
    // An empty separator would be found at the same place for ever.
    if (sep.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    size_t from = 0;
    while (true) {
        const size_t at = text.find(sep, from);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(from));
            break;
        }
        pieces.emplace_back(text.substr(from, at - from));
        from = at + sep.size();
    }
    return pieces;
}

std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement) {
    if (target.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t from = 0;
    while (true) {
        const size_t at = text.find(target, from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, at - from));
        out.append(replacement);
        // Goes on after the match in the source text, so inserted text is not searched: "a"
        // replaced by "aa" turns "aa" into "aaaa".
        from = at + target.size();
    }
    return out;
}

// Works in place unless the replacement is longer. The target and replacement must not point into
// text, whose bytes move while both are still being read.
void replaceOccurrencesOfString(std::string& text, std::string_view target,
                                std::string_view replacement) {
    if (target.empty()) return;
    size_t at = text.find(target);
    if (at == std::string::npos) return;
    if (replacement.size() > target.size()) {
        text = stringByReplacingOccurrencesOfString(text, target, replacement);
        return;
    }
    // Written over itself from the front: what is written never reaches what is still to be
    // searched, since every replacement is at most as long as what it replaces.
    size_t write = 0;
    // Replacing "--" by "+" in "a--b--c": after the first match write is 2 and read 3, after the
    // second 4 and 6. The tail "c" then lands at 4 and the length becomes 5, "a+b+c".
    size_t read = 0;
    for (; at != std::string::npos; at = text.find(target, read)) {
        // The two ranges can overlap, which memmove allows and memcpy does not.
        std::memmove(text.data() + write, text.data() + read, at - read);
        write += at - read;
        std::memcpy(text.data() + write, replacement.data(), replacement.size());
        write += replacement.size();
        read = at + target.size();
    }
    std::memmove(text.data() + write, text.data() + read, text.size() - read);
    text.resize(write + text.size() - read);
}

// Takes what stands between the first "T" and the second colon after it: "xT07:08:30" gives
// "07:08". The parts are not checked to be digits, and without a "T" or a colon after it the
// result is missing.
Text hoursAndMinutes(const Text& timeText) {
    if (!timeText) return std::nullopt;
    const auto halves = componentsSeparatedByString(*timeText, "T");
    if (halves.size() < 2) return std::nullopt;
    const auto parts = componentsSeparatedByString(halves[1], ":");
    if (parts.size() < 2) return std::nullopt;
    return format("%@:%@", {parts[0], parts[1]});
}

// Groups the bytes by four: the bytes 1 to 5 give "<01020304 05>", and no bytes give "<>".
std::string dataDescription(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "<";
    out.reserve(bytes.size() * 2 + bytes.size() / 4 + 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % 4 == 0) out += ' ';
        // Where char is signed, bytes from 0x80 up would otherwise give a negative index into
        // kHex.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
    out += '>';
    return out;
}

}  // namespace platform
