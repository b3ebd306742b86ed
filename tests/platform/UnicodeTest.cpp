// Unicode: case mapping, canonical order and prefixes, validity, percent-escaping.
#include <gtest/gtest.h>

#include <QString>

#include "platform/Unicode.h"

using platform::StringEncoding;

// Feeds UTF-8 text to the text functions of platform and compares the results exactly, mostly
// through tables of input and expected output. Text that cannot be converted is expected as
// std::nullopt, so failure and an empty result stay apart. The tests share no state and can run in
// any order. Letters beyond ASCII are written as byte escapes, and a literal is split where the
// next letter, such as d or f, would be read as a further hex digit of the escape.
TEST(PercentEscapes, ISOLatin1AndUTF8) {
    struct Case {
        std::string in;
        std::optional<std::string> latin1;
        std::optional<std::string> utf8;
    };
    // One input, two encodings: ø is the single byte F8 in ISO-8859-1 and the pair C3 B8 in UTF-8,
    // hence %F8 against %C3%B8. Characters that structure an address, such as / ? & = and #, pass
    // unchanged, and so does %, even where no hex digits follow it. The function therefore fits a
    // whole address, not a single value put into one.
    const std::vector<Case> cases = {
        {"http://h/place/Norway/Tr\xc3\xb8ndelag/R\xc3\xb8ros/forecast.xml",
         "http://h/place/Norway/Tr%F8ndelag/R%F8ros/forecast.xml",
         "http://h/place/Norway/Tr%C3%B8ndelag/R%C3%B8ros/forecast.xml"},
        {"a b", "a%20b", "a%20b"},
        {"\xc3\xa5", "%E5", "%C3%A5"},
        {"/maps/api/geocode/json?address=x&sensor=false",
         "/maps/api/geocode/json?address=x&sensor=false",
         "/maps/api/geocode/json?address=x&sensor=false"},
        {"<\"{}|\\^`>", "%3C%22%7B%7D%7C%5C%5E%60%3E", "%3C%22%7B%7D%7C%5C%5E%60%3E"},
        {"100%_#~", "100%_#~", "100%_#~"},
        // A letter outside ISO-8859-1 cannot be escaped in it.
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         std::nullopt, "%C5%81%C3%B3d%C5%BA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::stringByAddingPercentEscapes(c.in, StringEncoding::ISOLatin1), c.latin1)
            << c.in;
        EXPECT_EQ(platform::stringByAddingPercentEscapes(c.in, StringEncoding::UTF8), c.utf8)
            << c.in;
    }
    // A lone FF byte cannot occur in UTF-8, so the input is no text at all; the answer is nullopt
    // and not %FF.
    EXPECT_EQ(platform::stringByAddingPercentEscapes("\xff", StringEncoding::UTF8), std::nullopt);
}

TEST(PercentEscapes, QueryValueKeepsOnlyUnreservedBytes) {
    // Works on bytes, so ø gives two escapes. Unlike stringByAddingPercentEscapes it also escapes
    // the delimiters and % itself, which becomes %25. The row with the NUL byte needs its explicit
    // length of 2, because a string built from the bare literal would end at the NUL and be empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Simulator", "Simulator"},
        {"0A1B-c2d3_e.f~", "0A1B-c2d3_e.f~"},
        // Whatever would end, split or cut the value is escaped.
        {"a&b=c+d#e?f/g%h i", "a%26b%3Dc%2Bd%23e%3Ff%2Fg%25h%20i"},
        {"\xc3\xb8", "%C3%B8"},
        {std::string("\0\x7f", 2), "%00%7F"},
        {"", ""},
    };
    for (const auto& [in, escaped] : cases) {
        EXPECT_EQ(platform::percentEscapedQueryValue(in), escaped) << in;
    }
}

// The expected order is that of decomposed text. Ål counts as A, U+030A, l, and U+030A is greater
// than any ASCII letter, so it follows Aurland but precedes Bergen. Æ (U+00C6) and Ø (U+00D8) have
// no decomposition and sort by their own codes, after z (U+007A).
TEST(CanonicalOrder, PlaceNames) {
    // compareText is a three-way comparison: below zero means that a sorts first.
    auto less = [](const std::string& a, const std::string& b) {
        return platform::compareText(a, b) < 0;
    };
    EXPECT_TRUE(less("Aurland", "\xc3\x85l"));               // Ål after A + Latin letter
    EXPECT_TRUE(less("\xc3\x85l", "Bergen"));                // and before B
    EXPECT_TRUE(less("Zagreb", "aberdeen"));                 // capitals first
    EXPECT_TRUE(less("zz", "\xc3\x86r\xc3\xb8"));            // Æ after z
    EXPECT_TRUE(less("\xc3\x86r\xc3\xb8", "\xc3\x98rsta"));  // Æ before Ø
    EXPECT_TRUE(less("Oslo", "\xc3\x96rebro"));
    EXPECT_TRUE(less("\xc3\x96rebro", "Paris"));
    EXPECT_TRUE(less("Os", "Oslo"));
    // Å as one character and as A with a combining ring are the same text, so the result has to be
    // exactly 0.
    EXPECT_EQ(platform::compareText("\xc3\x85"
                                    "fjord",
                                    "A\xcc\x8a"
                                    "fjord"),
              0);
}

// Decomposed, å starts with a plain a, so comparing units alone would let "a" match "åfjord". A
// match must also end where a character ends, which means that no combining mark may follow it in
// the text.
TEST(CanonicalPrefix, MatchesWholeCharactersOnly) {
    EXPECT_TRUE(platform::hasCanonicalPrefix("oslo", "os"));
    EXPECT_TRUE(
        platform::hasCanonicalPrefix("\xc3\xa5"
                                     "fjord",
                                     "a\xcc\x8a"));  // decomposed finds precomposed
    EXPECT_FALSE(
        platform::hasCanonicalPrefix("\xc3\xa5"
                                     "fjord",
                                     "a"));  // a does not match å
    // An empty prefix matches nothing, contrary to the usual string convention; callers cannot use
    // it to mean "everything".
    EXPECT_FALSE(platform::hasCanonicalPrefix("oslo", ""));
    EXPECT_FALSE(platform::hasCanonicalPrefix("os", "oslo"));
}

TEST(CanonicalSearchKey, LowerCasedAndDecomposedOnceForPrefixSearches) {
    // The key form of å: two UTF-16 units, the letter and then the mark.
    const std::u16string ring = u"a\u030a";
    struct Case {
        std::string text;
        std::u16string key;
    };
    const std::vector<Case> cases = {
        {"OSLO", u"oslo"},
        {"Os 2", u"os 2"},
        {"\xc3\x85L", ring + u"l"},       // precomposed capital
        {"A\xcc\x8al", ring + u"l"},      // decomposed capital
        {"\xc3\x98rsta", u"\u00f8rsta"},  // no decomposition
        {"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::canonicalSearchKey(c.text), c.key) << c.text;
    // The key is a, U+030A, l, e, s, u, n, d. The key of "ål" equals its first three units and the
    // next unit is no mark, so it matches.
    const auto key = platform::canonicalSearchKey("\xc3\x85lesund");
    EXPECT_TRUE(platform::keyHasCanonicalPrefix(key, platform::canonicalSearchKey("\xc3\xa5l")));
    EXPECT_TRUE(platform::keyHasCanonicalPrefix(key, key));
    EXPECT_FALSE(platform::keyHasCanonicalPrefix(key, u"a")) << "inside the composed \u00e5";
    EXPECT_FALSE(platform::keyHasCanonicalPrefix(key, u""));
    // The text here is a single composed unit and the prefix has three, so the answer is false
    // without running past the end of the text.
    EXPECT_FALSE(platform::keyHasCanonicalPrefix(u"\u00e5", ring + u"l"));
}

TEST(CanonicalSearchKey, EveryLatin1CharacterAsTheFullConversionGivesIt) {
    for (char32_t c = 1; c <= 0xFF; ++c) {
        // The character stands between ASCII letters, with capitals on both sides that must be
        // lowered as well. For U+00C5 the four units X y Å Z become the five units x y a U+030A z.
        const QString text = QStringLiteral("Xy") + QString::fromUcs4(&c, 1) + QStringLiteral("Z");
        const QString full = text.toLower().normalized(QString::NormalizationForm_D);
        const QByteArray utf8 = text.toUtf8();
        // Qt's own lower-casing followed by canonical decomposition serves as the reference. The
        // cast works because utf16() gives 16-bit units, the width of char16_t, and size() counts
        // those units.
        EXPECT_EQ(platform::canonicalSearchKey(std::string_view(utf8.constData(), utf8.size())),
                  std::u16string(reinterpret_cast<const char16_t*>(full.utf16()),
                                 static_cast<size_t>(full.size())))
            << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

TEST(Precomposed, LetterAndMarkBecomeOneCharacter) {
    // Three bytes, 61 CC 8A, become the two bytes C3 A5.
    EXPECT_EQ(platform::precomposedString("a\xcc\x8a"), "\xc3\xa5");
    EXPECT_EQ(platform::precomposedString("O\xcc\x88rebro"), "\xc3\x96rebro");
    EXPECT_EQ(platform::precomposedString("Oslo"), "Oslo");
}

TEST(Lowercase, UnicodeWithoutLocale) {
    // The result stays composed, unlike that of canonicalSearchKey: Å becomes the one character å.
    EXPECT_EQ(platform::lowercaseString("\xc3\x98RSTA \xc3\x85L"), "\xc3\xb8rsta \xc3\xa5l");
    EXPECT_EQ(platform::lowercaseString("OS"), "os");
}

TEST(Utf8Validity, RejectsMalformed) {
    EXPECT_TRUE(platform::isValidUTF8("Troms\xc3\xb8"));
    // F8 is ø in ISO-8859-1, but it cannot begin a sequence in UTF-8.
    EXPECT_FALSE(platform::isValidUTF8("Troms\xf8"));
    // C0 AF would decode to 2F, the slash, which has a one-byte form; ED A0 80 below would decode
    // to U+D800.
    EXPECT_FALSE(platform::isValidUTF8("\xc0\xaf"));      // overlong
    EXPECT_FALSE(platform::isValidUTF8("\xed\xa0\x80"));  // surrogate
    EXPECT_TRUE(platform::isValidUTF8(""));
}

// The result is decided for the name as a whole and is itself UTF-8. One character outside
// ISO-8859-1 sends all of them to plain letters: the ş in "Kaş Øster ß" also turns Ø into O and ß
// into ss, so the result can have more letters than the name. One character without a plain form,
// or malformed UTF-8, gives nullopt.
TEST(Latin1PlainForm, WholeNamesInPlainLettersOnlyWhereISOLatin1LacksOne) {
    const struct {
        const char* name;
        std::optional<std::string> form;
    } cases[] = {
        // ISO-8859-1 holds these: they stay as they are, ø and ü included.
        {"Troms\xc3\xb8", "Troms\xc3\xb8"},
        {"T\xc3\xbcrkiye", "T\xc3\xbcrkiye"},
        {"Sant Juli\xc3\xa0 de L\xc3\xb2ria", "Sant Juli\xc3\xa0 de L\xc3\xb2ria"},
        {"", ""},
        // Else the whole name goes to plain letters, the á that ISO-8859-1 holds with the š
        // that it lacks.
        {"\xc4\xb0zmir", "Izmir"},
        {"K\xc3\xa1r\xc3\xa1\xc5\xa1johka", "Karasjohka"},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba",
         "Lodz"},
        {"Adapazar\xc4\xb1", "Adapazari"},
        {"Xi\xe2\x80\x99"
         "an",
         "Xi'an"},
        {"\xc3\x90\xc3\xa0 L\xe1\xba\xa1t", "Da Lat"},
        {"Bangka\xe2\x80\x93"
         "Belitung",
         "Bangka-Belitung"},
        {"Ka\xc5\x9f \xc3\x98ster \xc3\x9f", "Kas Oster ss"},
        // A decomposed mark counts like its composed letter.
        {"Ha\xcc\x80 N\xc3\xb4\xcc\xa3i", "Ha Noi"},
        // No plain form: nothing rather than half a name.
        {"\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", std::nullopt},
        {"Pors\xc3\xa1\xc5\x8bgu", std::nullopt},
        {"\xc5\x81\xc3\xb3"
         "d\xc5\xba \xf0\x9f\x98\x80",
         std::nullopt},
        {"\xff", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::latin1PlainForm(c.name), c.form) << c.name;
}
