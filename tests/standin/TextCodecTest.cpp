// Decoding of escaped place names and the escaping of XML and log output.
#include <gtest/gtest.h>

#include "standin/TextCodec.h"

namespace standin {
namespace {

struct NameCase {
    const char* segment;
    const char* decoded;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.segment;
}

class PlaceNameDecoding : public ::testing::TestWithParam<NameCase> {};

// The expected text is UTF-8 whichever encoding the escapes used.
TEST_P(PlaceNameDecoding, GivesUtf8WithBlanksForUnderscores) {
    EXPECT_EQ(decodePlaceName(GetParam().segment), GetParam().decoded);
}

// A byte read as ISO-8859-1 is the code point of the same number: F8 is U+00F8, which UTF-8 writes
// as C3 B8. In the last case C0 and AF become U+00C0 and U+00AF, two characters of two bytes each.
// A percent sign without two hex digits after it stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Segments, PlaceNameDecoding,
    ::testing::Values(NameCase{"Troms%F8", "Troms\xC3\xB8"},     // ISO-8859-1 escape
                      NameCase{"Troms%C3%B8", "Troms\xC3\xB8"},  // UTF-8 escapes
                      NameCase{"Troms%c3%b8", "Troms\xC3\xB8"},  // lower-case hex
                      NameCase{"%C5lesund", "\xC3\x85lesund"}, NameCase{"Sk%E5ne", "Sk\xC3\xA5ne"},
                      NameCase{"Stoke_on_Trent", "Stoke on Trent"},
                      NameCase{"Mo_i_Rana", "Mo i Rana"}, NameCase{"New%20York", "New York"},
                      NameCase{"100%", "100%"},  // no hex digits follow
                      NameCase{"%zz%4", "%zz%4"},
                      // A lone lead byte and an overlong '/' are not UTF-8: read as ISO-8859-1.
                      NameCase{"A%C3", "A\xC3\x83"}, NameCase{"%C0%AF", "\xC3\x80\xC2\xAF"}));

TEST(Utf8Validation, AcceptsWellFormedAndRejectsBrokenSequences) {
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xC3\xB8\xE2\x82\xAC\xF0\x9F\x8C\xA7"));  // ø € cloud with rain
    // The same letter as at the start of the text above, but as a single ISO-8859-1 byte; no UTF-8
    // sequence begins with F8.
    EXPECT_FALSE(isValidUtf8("\xF8"));
    EXPECT_FALSE(isValidUtf8("\xE2\x82"));          // truncated
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));      // surrogate
    // These bytes would decode to 0x110000, one more than the highest code point.
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
    // A slash, 0x2F, stretched over three bytes; each character may have only its shortest form.
    EXPECT_FALSE(isValidUtf8("\xE0\x80\xAF"));      // overlong
}

TEST(OutputEscaping, XmlAndLogTextCannotBreakTheirFormat) {
    EXPECT_EQ(xmlEscape("<strong>A & B</strong> \"q\" 'a'"),
              "&lt;strong&gt;A &amp; B&lt;/strong&gt; &quot;q&quot; &apos;a&apos;");
    // Blanks and line feeds are escaped so that one request stays one line with its fields apart.
    // An escape already present, "%41", is neither decoded nor escaped again.
    EXPECT_EQ(escapeForLog("/place/a b\n\xF8%41"), "/place/a%20b%0A%F8%41");
}

// CR and LF each get a reference of their own, so a pair is not merged into one line break.
TEST(OutputEscaping, BlanksAndLineBreaksBecomeReferences) {
    EXPECT_EQ(xmlEscape("a\tb\r\nc\nd"), "a&#9;b&#13;&#10;c&#10;d");
}

TEST(XmlCharacters, ControlsOtherThanBlanksAndTheTwoNonCharactersCannotBeCarried) {
    for (const char* carried : {"plain", "tab\there", "line\r\nbreak", "\x7F",
                                "\xC2\x85",          // U+0085
                                "\xEF\xBF\xBD",      // U+FFFD
                                "\xF0\x9F\x8C\xA7",  // beyond the basic plane
                                ""}) {
        EXPECT_TRUE(xmlCanCarry(carried)) << escapeForLog(carried);
    }
    // The length 10 counts the NUL; built from the literal alone, the string would end at "nul"
    // and be accepted.
    for (const std::string& refused :
         {std::string("nul\0inside", 10), std::string("\x01"), std::string("a\x08"),
          std::string("\x0B"), std::string("\x0C"), std::string("\x1F"),
          std::string("\xEF\xBF\xBE"), std::string("end\xEF\xBF\xBF")}) {
        EXPECT_FALSE(xmlCanCarry(refused)) << escapeForLog(refused);
    }
}

}  // namespace
}  // namespace standin
