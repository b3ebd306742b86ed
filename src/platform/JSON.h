// The JSON reader: UTF-8 text to a tree of dictionaries, lists, texts and numbers (nothing on
// a syntax error), with key and key-path access into the tree.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Text.h"

namespace platform {

// One value of a JSON document. Copies are cheap: lists and dictionaries are shared and never
// change once read.
class JSONValue {
  public:
    enum class Kind { Null, Boolean, Number, Text, List, Dictionary };
    using List = std::vector<JSONValue>;
    using Dictionary = std::map<std::string, JSONValue, std::less<>>;

    // The null value.
    JSONValue() = default;
    static JSONValue boolean(bool value);
    static JSONValue number(double value);
    static JSONValue text(std::string value);
    static JSONValue list(List values);
    static JSONValue dictionary(Dictionary members);

    Kind kind() const { return kind_; }

    // The text, the number or the truth value; absent when the value is of another kind.
    Text textValue() const;
    std::optional<double> numberValue() const;
    std::optional<bool> boolValue() const;
    // The elements or the members; null when the value is of another kind.
    const List* listValue() const;
    const Dictionary* dictionaryValue() const;

    // Elements of a list or members of a dictionary; 0 for any other value.
    std::size_t count() const;
    // The member of a dictionary; null when there is none or this is no dictionary.
    const JSONValue* objectForKey(std::string_view key) const;
    // The element of a list; null when out of range or this is no list.
    const JSONValue* objectAtIndex(std::size_t index) const;

    // Key-value coding: a dictionary gives its member (absent when it has none); a list gives
    // the list of its elements' values for the key, null where an element has none; any other
    // value gives nothing.
    std::optional<JSONValue> valueForKey(std::string_view key) const;
    // The keys separated by "." applied one after the other: "results.address_components"
    // of {"results": [{"address_components": [...]}, ...]} is the list of each result's list.
    std::optional<JSONValue> valueForKeyPath(std::string_view path) const;

  private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string text_;
    std::shared_ptr<const List> list_;
    std::shared_ptr<const Dictionary> dictionary_;
};

class JSONSerialization {
  public:
    // Lists and dictionaries nested deeper than this are refused, so that no input can
    // exhaust the stack of the code that walks the tree.
    static constexpr int kMaximumDepth = 512;

    // The document's top-level list or dictionary; nothing when the bytes are not a JSON
    // document of one (a syntax error, trailing garbage, a bare text or number, invalid UTF-8,
    // nesting deeper than kMaximumDepth).
    static std::optional<JSONValue> JSONObjectWithData(std::string_view data);
};

}  // namespace platform
