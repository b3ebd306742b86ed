// Byte-level text handling for request paths, XML output and log lines.
// Clients escape place names in ISO-8859-1 or UTF-8; everything leaving the service is UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace standin {

// %XX becomes the byte XX; a '%' not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view text);
bool isValidUtf8(std::string_view bytes);
std::string latin1ToUtf8(std::string_view bytes);
// Bytes that are not valid UTF-8 are taken to be ISO-8859-1.
std::string toUtf8(std::string_view bytes);
// One path segment naming a place: escapes decoded, converted to UTF-8, '_' read as a blank.
std::string decodePlaceName(std::string_view segment);
// False when valid UTF-8 holds a character that no XML 1.0 document can carry, even as a
// reference: controls other than TAB, LF and CR, and U+FFFE and U+FFFF.
bool xmlCanCarry(std::string_view utf8);
// For text and attribute values alike; TAB, LF and CR become character references.
std::string xmlEscape(std::string_view text);
// Keeps a log line on one line and readable: bytes outside printable ASCII become %XX.
std::string escapeForLog(std::string_view bytes);
// The same for text shown between double quotes: blanks stay, the quote becomes %22.
std::string escapeForQuotedLog(std::string_view bytes);

}  // namespace standin
