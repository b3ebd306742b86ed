/*
 * Converts text between percent escapes, ISO-8859-1, UTF-8, XML and log lines. A place name goes
 * through three steps: escapes become bytes, the bytes become UTF-8, and underscores become
 * blanks. Malformed input raises no error: it is copied as it stands, read as ISO-8859-1 or
 * reported by a false result.
 */
#include "standin/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace standin {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isContinuation(unsigned char c) {
    return (c & 0xC0U) == 0x80U;
}

// The keep test decides by byte value what stays; any other byte becomes a percent sign and two
// upper-case digits, so a line feed turns into %0A.
template <class Keep>
std::string percentEscaped(std::string_view bytes, Keep keep) {
    static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would be negative and give a wrong digit index
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (keep(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex.at(byte >> 4U));
            out.push_back(kHex.at(byte & 0x0FU));
        }
    }
    return out;
}

}  // namespace

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there. A cut or invalid escape such as "%4" or "%zz" is copied
        // unchanged, starting with its percent sign.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // The loop's own step passes the percent sign. Decoded bytes are not looked at
                // again, so "%2541" gives "%41" and not "A".
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        std::uint32_t minimum = 0;
        if (lead < 0x80U) {
            ++i;
            continue;
        }
        if ((lead & 0xE0U) == 0xC0U) {
            length = 2;
            code = lead & 0x1FU;
            // The smallest code point that needs this length. The bytes C0 AF carry only 0x2F,
            // which is below 0x80, so they are refused.
            minimum = 0x80;
        } else if ((lead & 0xF0U) == 0xE0U) {
            length = 3;
            code = lead & 0x0FU;
            minimum = 0x800;
        } else if ((lead & 0xF8U) == 0xF0U) {
            length = 4;
            code = lead & 0x07U;
            minimum = 0x10000;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid; the check also keeps the loop
        // below within the view.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (!isContinuation(c)) return false;
            // Each continuation byte adds six bits: C3 A5 gives (3 << 6) | 0x25 = 0xE5.
            code = (code << 6U) | (c & 0x3FU);
        }
        // Overlong forms, surrogates and code points past Unicode's end are not UTF-8.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80U) {
            out.push_back(c);
        } else {
            // The top two bits go into the lead byte and the other six into the second: E5 becomes
            // C3 A5.
            out.push_back(static_cast<char>(0xC0U | (byte >> 6U)));
            out.push_back(static_cast<char>(0x80U | (byte & 0x3FU)));
        }
    }
    return out;
}

// UTF-8 has to be tried first, since any bytes can be read as ISO-8859-1. Bytes valid in both,
// such as C3 A5, are taken as UTF-8.
std::string toUtf8(std::string_view bytes) {
    return isValidUtf8(bytes) ? std::string(bytes) : latin1ToUtf8(bytes);
}

std::string decodePlaceName(std::string_view segment) {
    // Escapes are undone before the encoding is judged, because the bytes of one character may
    // each arrive as an escape.
    std::string name = toUtf8(percentDecode(segment));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

// Expects valid UTF-8, which it does not check itself; toUtf8() gives such text.
bool xmlCanCarry(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20U && byte != '\t' && byte != '\n' && byte != '\r') return false;
        // U+FFFE and U+FFFF, the only other code points of valid UTF-8 that XML refuses.
        if (byte == 0xEFU && i + 2 < utf8.size() &&
            static_cast<unsigned char>(utf8[i + 1]) == 0xBFU &&
            (static_cast<unsigned char>(utf8[i + 2]) & 0xFEU) == 0xBEU) {
            return false;
        }
    }
    return true;
}

// Both kinds of quote are escaped, so the result fits element text and attributes alike. Control
// characters that XML refuses pass through: xmlCanCarry() is the test for those.
std::string xmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // A reader turns these into blanks in an attribute, and a CR before an LF into
            // nothing: written as references, a name read back is the name sent.
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Blanks are escaped too, which keeps the text a single field in a line separated by blanks.
std::string escapeForLog(std::string_view bytes) {
    return percentEscaped(bytes, [](unsigned char byte) { return byte > 0x20U && byte < 0x7FU; });
}

// Blanks may stay because the quotes mark where the text ends; a quote inside becomes %22 so that
// it cannot end it early.
std::string escapeForQuotedLog(std::string_view bytes) {
    return percentEscaped(
        bytes, [](unsigned char byte) { return byte >= 0x20U && byte < 0x7FU && byte != '"'; });
}

}  // namespace standin
