/*
 * Validates, compares, normalizes and escapes UTF-8 text, using QString for much of the Unicode
 * work. Comparison and prefix tests run on keys of UTF-16 units in canonical decomposition, so
 * composed and decomposed spellings match. Sort keys keep case, while search keys are lower-cased,
 * so the two sides of a prefix test must come from the same kind of key. Search keys are built by
 * a quick Latin-1 path with a fallback to Qt, and both must yield the same units. Conversions that
 * cannot represent their input return an absent value instead of a damaged text.
 */
#include "platform/Unicode.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>

namespace platform {

namespace {
QString toQ(std::string_view s) {
    // Malformed bytes turn into replacement characters here, so functions that must refuse them
    // call isValidUTF8 first.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string fromQ(const QString& s) {
    const QByteArray b = s.toUtf8();
    return {b.constData(), static_cast<size_t>(b.size())};
}
}  // namespace

std::string lowercaseString(std::string_view text) {
    return fromQ(toQ(text).toLower());
}

bool isValidUTF8(std::string_view bytes) {
    size_t i = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    while (i < n) {
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned int cp = 0;
        // The lead byte gives the length and the top bits of the code point. A stray continuation
        // byte such as 0x80 matches none of the patterns and is refused.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is invalid, and this check keeps the loop
        // below within the buffer.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Refuses code points written longer than needed, surrogates and values past the Unicode
        // range. C0 80 decodes to 0 in two bytes and fails the first test; ED A0 80 decodes to
        // 0xD800 and fails the last.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
            cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

std::u16string canonicalSortKey(std::string_view text) {
    const QString d = toQ(text).normalized(QString::NormalizationForm_D);
    return {reinterpret_cast<const char16_t*>(d.utf16()), static_cast<size_t>(d.size())};
}

// Orders by UTF-16 unit and not by a language's rules, so "Z" comes before "a". Canonically equal
// spellings give 0.
int compareText(std::string_view a, std::string_view b) {
    const auto ka = canonicalSortKey(a);
    const auto kb = canonicalSortKey(b);
    return ka.compare(kb) < 0 ? -1 : (ka == kb ? 0 : 1);
}

bool keyHasCanonicalPrefix(std::u16string_view key, std::u16string_view prefixKey) {
    // The platform's search finds nothing for an empty text.
    if (prefixKey.empty() || key.size() < prefixKey.size() ||
        key.compare(0, prefixKey.size(), prefixKey) != 0) {
        return false;
    }
    if (key.size() == prefixKey.size()) return true;
    // The match must not split a composed character: the next character may not be a
    // combining mark that belongs to the last matched letter.
    const QChar next(key[prefixKey.size()]);
    // The key of "é" is 'e' followed by U+0301, so the prefix "e" is refused there but accepted
    // for "ea". The categories are tested as well because some marks have combining class 0.
    return QChar::combiningClass(next.unicode()) == 0 &&
           next.category() != QChar::Mark_NonSpacing && next.category() != QChar::Mark_Enclosing &&
           next.category() != QChar::Mark_SpacingCombining;
}

bool hasCanonicalPrefix(std::string_view text, std::string_view prefix) {
    return keyHasCanonicalPrefix(canonicalSortKey(text), canonicalSortKey(prefix));
}

std::u16string canonicalSearchKey(std::string_view text) {
    std::u16string key;
    appendCanonicalSearchKey(text, key);
    return key;
}

namespace {

// The canonical decomposition of the lower-case Latin-1 letters U+00E0 to U+00FF: the base
// letter and the combining mark, or 0 where the letter has none.
struct Decomposition {
    char16_t base, mark;
};
// Indexed by the code point less 0xE0, so the order and the empty entries must stay: é is U+00E9,
// entry 9, giving 'e' and U+0301.
constexpr Decomposition kLatin1Lower[32] = {
    {u'a', 0x300}, {u'a', 0x301}, {u'a', 0x302}, {u'a', 0x303}, {u'a', 0x308}, {u'a', 0x30A},
    {0, 0},        {u'c', 0x327}, {u'e', 0x300}, {u'e', 0x301}, {u'e', 0x302}, {u'e', 0x308},
    {u'i', 0x300}, {u'i', 0x301}, {u'i', 0x302}, {u'i', 0x308}, {0, 0},        {u'n', 0x303},
    {u'o', 0x300}, {u'o', 0x301}, {u'o', 0x302}, {u'o', 0x303}, {u'o', 0x308}, {0, 0},
    {0, 0},        {u'u', 0x300}, {u'u', 0x301}, {u'u', 0x302}, {u'u', 0x308}, {u'y', 0x301},
    {0, 0},        {u'y', 0x308},
};

// The key of text written in ISO-8859-1's letters, made without converting the whole text;
// false (and `key` as it was) for text with any other character.
bool appendLatin1SearchKey(std::string_view text, std::u16string& key) {
    const size_t start = key.size();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            key.push_back(static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
            continue;
        }
        // Two-byte sequences C2 and C3 hold U+0080 to U+00FF.
        if ((c != 0xC2 && c != 0xC3) || i + 1 >= text.size()) {
            // Drops the units added so far, since the caller then appends the key of the whole
            // text by the other path.
            key.resize(start);
            return false;
        }
        // Joins both bytes and moves i onto the second. "É" is C3 89: 3 << 6 | 9 gives 0xC9, the
        // step below makes it 0xE9, and the table yields 'e' and U+0301.
        char16_t u = static_cast<char16_t>(((c & 0x1F) << 6) | (text[++i] & 0x3F));
        // Capitals from U+00C0 to U+00DE, the sign U+00D7 apart, have their small letter 0x20
        // above.
        if (u >= 0xC0 && u <= 0xDE && u != 0xD7) u = static_cast<char16_t>(u + 0x20);
        if (u >= 0xE0) {
            const Decomposition& d = kLatin1Lower[u - 0xE0];
            if (d.base != 0) {
                key.push_back(d.base);
                key.push_back(d.mark);
                continue;
            }
        }
        key.push_back(u);
    }
    return true;
}

}  // namespace

void appendCanonicalSearchKey(std::string_view text, std::u16string& key) {
    // Place names are nearly all written in ISO-8859-1's letters, which lower-case and
    // decompose one by one.
    if (appendLatin1SearchKey(text, key)) return;
    // Lower-cases before decomposing, in line with the quick path, so keys from either path can be
    // compared.
    const QString d = toQ(text).toLower().normalized(QString::NormalizationForm_D);
    key.append(reinterpret_cast<const char16_t*>(d.utf16()), static_cast<size_t>(d.size()));
}

// Decodes without validating: empty text gives 0, and a sequence cut short gives the bits read so
// far.
char32_t firstCodePoint(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t i = 1; i < length && i < text.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

std::string precomposedString(std::string_view text) {
    return fromQ(toQ(text).normalized(QString::NormalizationForm_C));
}

// Text wholly within U+00FF comes back unchanged, accents included. One character beyond that
// sends the whole text through the plain form, so "Łódź" becomes "Lodz" and its "ó" loses the
// accent too. Invalid UTF-8 gives an absent value.
std::optional<std::string> latin1PlainForm(std::string_view text) {
    if (!isValidUTF8(text)) return std::nullopt;
    const QString q = toQ(text);
    if (std::all_of(q.begin(), q.end(), [](QChar c) { return c.unicode() <= 0xFF; }))
        return std::string(text);
    // Letters without a decomposition into a plain letter and a mark, and the signs that
    // stand in transliterations, as the place lists write them in their addresses.
    static const std::pair<char16_t, const char*> kPlain[] = {
        {u'ı', "i"},      {u'Ł', "L"},      {u'ł', "l"},      {u'Đ', "D"},      {u'đ', "d"},
        {u'Ð', "D"},      {u'ð', "d"},      {u'Ħ', "H"},      {u'ħ', "h"},      {u'Ə', "E"},
        {u'ə', "e"},      {u'ǝ', "e"},      {u'Ø', "O"},      {u'ø', "o"},      {u'Æ', "AE"},
        {u'æ', "ae"},     {u'Œ', "OE"},     {u'œ', "oe"},     {u'ß', "ss"},     {u'Þ', "Th"},
        {u'þ', "th"},     {u'\u2018', "'"}, {u'\u2019', "'"}, {u'\u02BB', "'"}, {u'\u02BC', "'"},
        {u'\u2013', "-"}, {u'\u2014', "-"},
    };
    std::string out;
    // Decomposing splits an accented letter into a base letter and marks, and the marks in U+0300
    // to U+036F are then dropped.
    for (const QChar c : q.normalized(QString::NormalizationForm_D)) {
        const char16_t u = c.unicode();
        if (u >= 0x0300 && u <= 0x036F) continue;
        const auto* plain = std::find_if(std::begin(kPlain), std::end(kPlain),
                                         [u](const auto& p) { return p.first == u; });
        if (plain != std::end(kPlain)) {
            out += plain->second;
        } else if (u >= 0x20 && u <= 0x7E) {
            out += static_cast<char>(u);
        } else {
            // A character with no plain form, such as a Greek letter, makes the whole result
            // absent; it is not skipped.
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> stringByAddingPercentEscapes(std::string_view text,
                                                        StringEncoding encoding) {
    if (!isValidUTF8(text)) return std::nullopt;
    // '%' is among the allowed characters, so escapes already in the text pass through: "%20"
    // stays "%20". Separators such as '&' and '=' stay too, which suits a whole address and not a
    // single query value.
    static constexpr std::string_view kAllowed = "!#$%&'()*+,-./:;=?@[]_~";
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto legal = [](char32_t c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               (c < 0x80 && kAllowed.find(static_cast<char>(c)) != std::string_view::npos);
    };
    std::string out;
    out.reserve(text.size() * 3 / 2);
    auto escapeByte = [&out](unsigned char b) {
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    };
    const QString q = toQ(text);
    const auto ucs4 = q.toUcs4();
    for (const char32_t c : ucs4) {
        if (legal(c)) {
            out += static_cast<char>(c);
            continue;
        }
        if (encoding == StringEncoding::ISOLatin1) {
            // "é" becomes "%E9" in this encoding and "%C3%A9" in the other. A character above
            // U+00FF has no single byte here, so the whole call gives an absent value.
            if (c > 0xFF) return std::nullopt;
            escapeByte(static_cast<unsigned char>(c));
        } else {
            const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
            for (const char b : bytes) escapeByte(static_cast<unsigned char>(b));
        }
    }
    return out;
}

// Works byte by byte without decoding, so input in any encoding is accepted. '%', '&', '=' and '+'
// are escaped as well: "a b&c" becomes "a%20b%26c". Escaping twice changes the value, since "%20"
// turns into "%2520".
std::string percentEscapedQueryValue(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') ||
                                (b >= '0' && b <= '9') || b == '-' || b == '.' || b == '_' ||
                                b == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        }
    }
    return out;
}

}  // namespace platform
