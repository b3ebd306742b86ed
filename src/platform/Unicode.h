// The Unicode operations of the platform's text class: case mapping, canonical ordering and
// prefix search, and percent-escaping of web addresses in ISO-8859-1 or UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Unicode lower-case mapping without locale.
std::string lowercaseString(std::string_view text);

// True when the bytes are well-formed UTF-8.
bool isValidUTF8(std::string_view bytes);

// Key for the platform's plain text comparison: canonical decomposition, then UTF-16 code
// units. Comparing two keys with < orders texts as the default comparison did (not
// localised, case-sensitive, canonically equivalent texts equal).
std::u16string canonicalSortKey(std::string_view text);

// Three-way plain text comparison (<0, 0, >0) by canonicalSortKey.
int compareText(std::string_view a, std::string_view b);

// True when the platform's default string search finds `prefix` at position 0 of `text`:
// canonically equivalent forms are equal, and a match may not end inside a composed
// character (a base letter whose combining mark follows is not matched by the letter).
bool hasCanonicalPrefix(std::string_view text, std::string_view prefix);

// The form of a name that ISO-8859-1 can hold: the name itself when it fits; else the whole
// name in plain letters, as English writes such names (İzmir: Izmir, Łódź: Lodz, Kárášjohka:
// Karasjohka): marks dropped, letters such as ı ł đ ə ß and the typographic apostrophes and
// dashes replaced; never half folded. Absent when a character has no plain form (Москва) or the
// text is not UTF-8.
std::optional<std::string> latin1PlainForm(std::string_view text);

// Key for searches that ignore case: the text lower-cased as by lowercaseString, then
// canonically decomposed, in UTF-16 code units. Made once per text, it turns
// hasCanonicalPrefix of two lower-cased texts into keyHasCanonicalPrefix of their keys.
std::u16string canonicalSearchKey(std::string_view text);
// The same key appended to `key`, for many keys made into one buffer.
void appendCanonicalSearchKey(std::string_view text, std::u16string& key);

// hasCanonicalPrefix for texts already decomposed (canonicalSortKey or canonicalSearchKey).
bool keyHasCanonicalPrefix(std::u16string_view key, std::u16string_view prefixKey);

// The first code point of UTF-8 text, 0 for the empty text.
char32_t firstCodePoint(std::string_view text);

// The text canonically composed (normalisation form C): the form in which a letter and its
// combining mark are one character.
std::string precomposedString(std::string_view text);

enum class StringEncoding { ISOLatin1, UTF8 };

// Percent-escapes the characters that may not stand in a web address, as the platform's
// address escaping did: letters, digits and !#$%&'()*+,-./:;=?@[]_~ stay; every other
// character becomes "%XX" of each of its bytes in the encoding. Absent when a character
// cannot be written in the encoding (a letter outside ISO-8859-1) or the text is not UTF-8.
std::optional<std::string> stringByAddingPercentEscapes(std::string_view text,
                                                        StringEncoding encoding);

// One value of a web address's query, escaped so that it reads back as exactly these bytes:
// letters, digits and -._~ stay; every other byte becomes "%XX" (so "&", "=", "+" and "#"
// cannot end or split the value).
std::string percentEscapedQueryValue(std::string_view bytes);

}  // namespace platform
