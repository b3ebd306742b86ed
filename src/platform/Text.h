// Nullable text and the text operations the application relies on: formatting with "%@"
// and "%i", leading-number readings, splitting, replacing, and hours and minutes of a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// A text that may be absent. Absent is not "": a comparison that involves an absent text
// is false, and formatting prints it as "(null)".
using Text = std::optional<std::string>;

// True when both texts are present and hold the same code points exactly.
bool textEquals(const Text& a, const Text& b);

// One argument of `format`: a text (possibly absent) for "%@", a whole number for "%i".
class FormatArg {
  public:
    FormatArg(const Text& t) : value_(t) {}               // NOLINT(google-explicit-constructor)
    FormatArg(const std::string& s) : value_(Text(s)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(const char* s)
        : value_(s ? Text(s) : Text()) {}                     // NOLINT(google-explicit-constructor)
    FormatArg(std::nullopt_t) : value_(Text()) {}             // NOLINT(google-explicit-constructor)
    FormatArg(int v) : value_(static_cast<long long>(v)) {}   // NOLINT(google-explicit-constructor)
    FormatArg(long v) : value_(static_cast<long long>(v)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(long long v) : value_(v) {}                     // NOLINT(google-explicit-constructor)
    FormatArg(unsigned long v)
        : value_(static_cast<long long>(v)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(double v) : value_(v) {}          // NOLINT(google-explicit-constructor)

    const std::variant<Text, long long, double>& value() const { return value_; }

  private:
    std::variant<Text, long long, double> value_;
};

// Formats like the platform's string formatter for the directives the application uses:
// "%@" (a text; absent prints "(null)"), "%i" and "%d" (a whole number), "%f" (six
// decimals) and "%%". Arguments are taken in order; a missing argument prints nothing.
std::string format(std::string_view fmt, std::initializer_list<FormatArg> args);

// The leading decimal number of a text in single precision: leading white space skipped,
// a point as decimal separator, an optional sign and exponent; none, or no text, gives 0.
float floatValue(const Text& text);

// The leading whole number after optional white space and sign; none gives 0. Values
// beyond the range of int are clamped, as the platform's reading did.
int intValue(const Text& text);

// The pieces between the separators, in order, empty pieces included. A text without the
// separator gives one piece; the empty text gives one empty piece.
std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view sep);

// Every occurrence of `target` replaced by `replacement`, scanning from the front.
std::string stringByReplacingOccurrencesOfString(std::string_view text, std::string_view target,
                                                 std::string_view replacement);
// The same, on the text itself: no second copy where the replacement is no longer than the
// target, so a whole document can be changed where it lies.
void replaceOccurrencesOfString(std::string& text, std::string_view target,
                                std::string_view replacement);

// Hours and minutes of a time text of the form date, "T", time of day: the second piece
// after splitting at "T", split at ":", first two pieces joined by ":". Absent when the
// text is absent or lacks a "T" or a ":" after it.
Text hoursAndMinutes(const Text& timeText);

// Bytes as the platform described a data object: hexadecimal in groups of four bytes,
// between angle brackets ("<3c3f786d 6c>", "<>" when empty).
std::string dataDescription(std::string_view bytes);

}  // namespace platform
