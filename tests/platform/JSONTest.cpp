// The JSON reader: what a document becomes, what is refused, key and key-path access, and that
// deep or huge input neither crashes nor hangs.
#include <gtest/gtest.h>

#include <string>

#include "platform/JSON.h"

using platform::JSONSerialization;
using platform::JSONValue;

namespace {

// The tree written back compactly: members in key order, numbers as %g, texts quoted.
std::string written(const JSONValue& v) {
    switch (v.kind()) {
        case JSONValue::Kind::Null:
            return "null";
        case JSONValue::Kind::Boolean:
            return *v.boolValue() ? "true" : "false";
        case JSONValue::Kind::Number: {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%g", *v.numberValue());
            return buffer;
        }
        case JSONValue::Kind::Text:
            return "\"" + *v.textValue() + "\"";
        case JSONValue::Kind::List: {
            std::string s = "[";
            for (const auto& e : *v.listValue()) s += (s.size() > 1 ? "," : "") + written(e);
            return s + "]";
        }
        case JSONValue::Kind::Dictionary: {
            std::string s = "{";
            for (const auto& [k, e] : *v.dictionaryValue())
                s += (s.size() > 1 ? "," : "") + k + ":" + written(e);
            return s + "}";
        }
    }
    return "?";
}

std::optional<std::string> read(std::string_view text) {
    auto v = JSONSerialization::JSONObjectWithData(text);
    if (!v) return std::nullopt;
    return written(*v);
}

std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

TEST(JSONTest, DocumentsBecomeTreesOfTheirValues) {
    const struct {
        const char* text;
        const char* tree;
    } cases[] = {
        {"{}", "{}"},
        {"[]", "[]"},
        {R"({"status": "OK", "results": [{"n": 1.5}, {"n": -2e3}]})",
         R"({results:[{n:1.5},{n:-2000}],status:"OK"})"},
        {R"([true, false, null, 0, "", [[]], {"a": {}}])", R"([true,false,null,0,"",[[]],{a:{}}])"},
        // Escapes become the characters they stand for, a surrogate pair one character.
        {R"(["Tr\u00f8ndelag", "a\"b\\c\/d", "\ud83d\ude00", "line\nbreak"])",
         "[\"Tr\xc3\xb8ndelag\",\"a\"b\\c/d\",\"\xf0\x9f\x98\x80\",\"line\nbreak\"]"},
        // UTF-8 as it is, white space around everything.
        {"  \n{ \"navn\" :\t\"\xc3\x85lesund\" }\r\n", "{navn:\"\xc3\x85lesund\"}"},
        // A later member of the same name wins.
        {R"({"a": 1, "a": 2})", "{a:2}"},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.text), c.tree) << c.text;
}

TEST(JSONTest, AnythingButOneWellFormedListOrDictionaryGivesNothing) {
    const std::string refused[] = {
        "",
        "   ",
        "{",
        "[1,]",
        R"({"a" 1})",
        R"({'a': 1})",
        R"({"a": 1} trailing)",
        R"({"a": 1}{"b": 2})",
        R"(["unterminated)",
        "[NaN]",
        "[01]",
        // A bare value is no document.
        R"("just text")",
        "42",
        "null",
        // Bytes that are not UTF-8, inside a text and outside one.
        "[\"\xff\"]",
        "[\"\xc3\"]",
        // Control characters stand in a text only escaped.
        std::string("[\"a\0b\"]", 7),
        "[\"line\nbreak\"]",
        "[\"tab\there\"]",
        "<html>Server error</html>",
    };
    for (const auto& text : refused) EXPECT_EQ(read(text), std::nullopt) << text;
}

TEST(JSONTest, KeyPathsReachIntoListsOfDictionaries) {
    const auto answer = JSONSerialization::JSONObjectWithData(R"({
        "status": "OK",
        "results": [
            {"address_components": [{"long_name": "Oslo"}], "types": ["locality"]},
            {"formatted_address": "no components"},
            "not a dictionary",
            {"address_components": []}
        ],
        "single": {"address_components": [{"long_name": "Bergen"}]}
    })");
    ASSERT_TRUE(answer);
    const struct {
        const char* path;
        std::optional<std::string> value;
    } cases[] = {
        {"status", R"("OK")"},
        // A list gives each element's value, null where an element has none.
        {"results.address_components", R"([[{long_name:"Oslo"}],null,null,[]])"},
        {"results.address_components.long_name", R"([["Oslo"],null,null,[]])"},
        {"results.types", R"([["locality"],null,null,null])"},
        // A dictionary on the way gives its own member.
        {"single.address_components", R"([{long_name:"Bergen"}])"},
        {"missing", std::nullopt},
        {"missing.address_components", std::nullopt},
        // A text or a number has no keys.
        {"status.length", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = answer->valueForKeyPath(c.path);
        EXPECT_EQ(v ? std::optional(written(*v)) : std::nullopt, c.value) << c.path;
    }
}

TEST(JSONTest, AccessorsOfTheWrongKindGiveNothing) {
    const auto doc = JSONSerialization::JSONObjectWithData(R"({"t": "x", "n": 3, "l": [1, 2]})");
    ASSERT_TRUE(doc);
    const JSONValue& t = *doc->objectForKey("t");
    const JSONValue& n = *doc->objectForKey("n");
    const JSONValue& l = *doc->objectForKey("l");
    EXPECT_EQ(t.textValue(), "x");
    EXPECT_EQ(t.numberValue(), std::nullopt);
    EXPECT_EQ(n.numberValue(), 3);
    EXPECT_EQ(n.textValue(), std::nullopt);
    EXPECT_EQ(n.listValue(), nullptr);
    EXPECT_EQ(l.count(), 2u);
    EXPECT_EQ(l.objectAtIndex(1)->numberValue(), 2);
    EXPECT_EQ(l.objectAtIndex(2), nullptr);
    EXPECT_EQ(l.objectForKey("t"), nullptr);
    EXPECT_EQ(l.dictionaryValue(), nullptr);
    EXPECT_EQ(t.objectAtIndex(0), nullptr);
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(doc->objectForKey("absent"), nullptr);
    EXPECT_EQ(doc->count(), 3u);
}

TEST(JSONTest, NestingIsBoundedWithoutCrashing) {
    const int limit = JSONSerialization::kMaximumDepth;
    EXPECT_TRUE(read(nested(limit, "[", "1", "]")));
    EXPECT_TRUE(read(nested(limit - 1, "{\"a\":", "[]", "}")));
    EXPECT_EQ(read(nested(limit + 1, "[", "", "]")), std::nullopt);
    EXPECT_EQ(read(nested(limit, "{\"a\":", "[]", "}")), std::nullopt);
    // Far beyond any bound, well formed or cut short.
    EXPECT_EQ(read(nested(200000, "[", "", "]")), std::nullopt);
    EXPECT_EQ(read(nested(200000, "{\"a\":", "", "")), std::nullopt);
}

TEST(JSONTest, HugeDocumentsAreReadWhole) {
    std::string many = "[";
    const int n = 200000;
    for (int i = 0; i < n; ++i) many += (i ? "," : "") + std::string(R"({"long_name":"x"})");
    many += "]";
    const auto list = JSONSerialization::JSONObjectWithData(many);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->count(), static_cast<std::size_t>(n));
    EXPECT_EQ(list->objectAtIndex(n - 1)->objectForKey("long_name")->textValue(), "x");

    const std::string longText(std::size_t{8} * 1024 * 1024, 'a');
    const auto one = JSONSerialization::JSONObjectWithData("[\"" + longText + "\"]");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->objectAtIndex(0)->textValue()->size(), longText.size());
}
