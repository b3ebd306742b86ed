// Text: formatting, leading-number readings, splitting, replacing, hours and minutes.
#include <gtest/gtest.h>

#include "platform/Text.h"

using platform::Text;

TEST(Format, DirectivesAndNullArguments) {
    struct Case {
        const char* fmt;
        std::string expected;
        std::vector<Text> args;
    };
    EXPECT_EQ(platform::format("Forecast for %@, %@", {Text("Bergen"), Text("Vestland")}),
              "Forecast for Bergen, Vestland");
    EXPECT_EQ(platform::format("Forecast for %@, %@", {Text(), Text("x")}),
              "Forecast for (null), x");
    EXPECT_EQ(platform::format("allPlaces: %i", {13059}), "allPlaces: 13059");
    EXPECT_EQ(platform::format("%@ %i. %@", {"Saturday", 13, "October"}), "Saturday 13. October");
    EXPECT_EQ(platform::format("%i%%", {-3}), "-3%");
    EXPECT_EQ(platform::format("%@˚", {"12.5"}), "12.5˚");
    // A directive without an argument prints nothing rather than reading past the list.
    EXPECT_EQ(platform::format("a %@ b", {}), "a  b");
}

TEST(NumbersReadFromText, FloatValue) {
    const std::vector<std::pair<Text, float>> cases = {
        {"12.5", 12.5f}, {"12.50", 12.5f}, {"  -3", -3.0f}, {"\t7.9 m/s", 7.9f}, {".5", 0.5f},
        {"+4", 4.0f},    {"abc", 0.0f},    {"", 0.0f},      {Text(), 0.0f},      {"1e2", 100.0f},
        {"0.2", 0.2f},   {"-", 0.0f},      {"1,5", 1.0f},   {"32.6", 32.6f}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(platform::floatValue(text), expected) << text.value_or("(null)");
    }
}

TEST(NumbersReadFromText, IntValue) {
    const std::vector<std::pair<Text, int>> cases = {{"0.9", 0},
                                                     {"-3", -3},
                                                     {" 12.5", 12},
                                                     {"+7", 7},
                                                     {"x1", 0},
                                                     {"", 0},
                                                     {Text(), 0},
                                                     {"99999999999", 2147483647},
                                                     {"-99999999999", -2147483647 - 1}};
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(platform::intValue(text), expected) << text.value_or("(null)");
    }
}

TEST(Split, KeepsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(platform::componentsSeparatedByString("a\tb\t", "\t"), (V{"a", "b", ""}));
    EXPECT_EQ(platform::componentsSeparatedByString("a\t\tb", "\t"), (V{"a", "", "b"}));
    EXPECT_EQ(platform::componentsSeparatedByString("", "\t"), (V{""}));
    EXPECT_EQ(platform::componentsSeparatedByString("abc", "\t"), (V{"abc"}));
    EXPECT_EQ(platform::componentsSeparatedByString("2012-10-13T06:00:00", "T"),
              (V{"2012-10-13", "06:00:00"}));
}

TEST(Replace, AllOccurrencesInOrder) {
    EXPECT_EQ(platform::stringByReplacingOccurrencesOfString(
                  "&lt;strong&gt;A&lt;/strong&gt; b &lt;strong&gt;C", "&lt;strong&gt;", "\n"),
              "\nA&lt;/strong&gt; b \nC");
    EXPECT_EQ(platform::stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(platform::stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");
}

TEST(Replace, InPlaceGivesWhatTheCopyGives) {
    // Shorter, equal and longer replacements, at the ends, back to back and overlapping.
    const struct {
        const char* text;
        const char* target;
        const char* replacement;
    } cases[] = {
        {"&lt;strong&gt;A&lt;/strong&gt; b &lt;strong&gt;C", "&lt;strong&gt;", "\n"},
        {"&lt;/strong&gt;x&lt;/strong&gt;&lt;/strong&gt;", "&lt;/strong&gt;", ""},
        {"aaaa", "aa", "b"},
        {"aaa", "aa", ""},
        {"abcabc", "abc", "xyz"},
        {"a-b-c", "-", "--"},
        {"no match here", "zz", ""},
        {"", "a", "b"},
        {"abc", "", "x"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        platform::replaceOccurrencesOfString(text, c.target, c.replacement);
        EXPECT_EQ(text,
                  platform::stringByReplacingOccurrencesOfString(c.text, c.target, c.replacement))
            << c.text;
    }
    std::string text = "x&lt;/strong&gt;y";
    platform::replaceOccurrencesOfString(text, "&lt;/strong&gt;", "");
    EXPECT_EQ(text, "xy");
}

TEST(HoursAndMinutes, OfTimeTexts) {
    EXPECT_EQ(platform::hoursAndMinutes(Text("2012-10-13T06:00:00")), Text("06:00"));
    EXPECT_EQ(platform::hoursAndMinutes(Text("2012-06-01T06:55:10")), Text("06:55"));
    EXPECT_EQ(platform::hoursAndMinutes(Text("2012-06-01 06:55")), Text());
    EXPECT_EQ(platform::hoursAndMinutes(Text("2012-06-01T0655")), Text());
    EXPECT_EQ(platform::hoursAndMinutes(Text()), Text());
}

TEST(TextEquals, NullEqualsNothing) {
    EXPECT_TRUE(platform::textEquals(Text("Oslo"), Text("Oslo")));
    EXPECT_FALSE(platform::textEquals(Text("Oslo"), Text("oslo")));
    EXPECT_FALSE(platform::textEquals(Text(), Text()));
    EXPECT_FALSE(platform::textEquals(Text(""), Text()));
    EXPECT_TRUE(platform::textEquals(Text(""), Text("")));
}

TEST(DataDescription, HexGroupsOfFour) {
    EXPECT_EQ(platform::dataDescription(""), "<>");
    EXPECT_EQ(platform::dataDescription("<?xml"), "<3c3f786d 6c>");
}
