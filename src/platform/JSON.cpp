/*
 * Parses UTF-8 bytes into a tree of values and looks members up in it by key, index or key path.
 * JSONObjectWithData checks the raw bytes, lets Qt parse them, and has convert copy Qt's tree into
 * JSONValue recursively, so no Qt type reaches the caller. A value's kind decides which of its
 * fields counts, and the typed accessors test it before they read one. Lists and dictionaries sit
 * behind shared pointers to const, so pointers into a container last as long as some value still
 * shares it.
 */
#include "platform/JSON.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include "platform/Unicode.h"

namespace platform {

JSONValue JSONValue::boolean(bool value) {
    JSONValue v;
    v.kind_ = Kind::Boolean;
    v.bool_ = value;
    return v;
}

JSONValue JSONValue::number(double value) {
    JSONValue v;
    v.kind_ = Kind::Number;
    v.number_ = value;
    return v;
}

JSONValue JSONValue::text(std::string value) {
    JSONValue v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(value);
    return v;
}

JSONValue JSONValue::list(List values) {
    JSONValue v;
    v.kind_ = Kind::List;
    v.list_ = std::make_shared<const List>(std::move(values));
    return v;
}

// Members are kept in the order of their keys, not in the order of the document.
JSONValue JSONValue::dictionary(Dictionary members) {
    JSONValue v;
    v.kind_ = Kind::Dictionary;
    v.dictionary_ = std::make_shared<const Dictionary>(std::move(members));
    return v;
}

Text JSONValue::textValue() const {
    if (kind_ != Kind::Text) return std::nullopt;
    return text_;
}

// A stored 0 is a present value, so test the optional itself and not the number in it.
std::optional<double> JSONValue::numberValue() const {
    if (kind_ != Kind::Number) return std::nullopt;
    return number_;
}

std::optional<bool> JSONValue::boolValue() const {
    if (kind_ != Kind::Boolean) return std::nullopt;
    return bool_;
}

const JSONValue::List* JSONValue::listValue() const {
    return kind_ == Kind::List ? list_.get() : nullptr;
}

const JSONValue::Dictionary* JSONValue::dictionaryValue() const {
    return kind_ == Kind::Dictionary ? dictionary_.get() : nullptr;
}

std::size_t JSONValue::count() const {
    if (const List* l = listValue()) return l->size();
    if (const Dictionary* d = dictionaryValue()) return d->size();
    return 0;
}

// The pointer leads into the shared dictionary: it dangles once the last value that shares the
// dictionary is gone.
const JSONValue* JSONValue::objectForKey(std::string_view key) const {
    const Dictionary* d = dictionaryValue();
    if (d == nullptr) return nullptr;
    const auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

const JSONValue* JSONValue::objectAtIndex(std::size_t index) const {
    const List* l = listValue();
    if (l == nullptr || index >= l->size()) return nullptr;
    return &(*l)[index];
}

std::optional<JSONValue> JSONValue::valueForKey(std::string_view key) const {
    if (dictionaryValue() != nullptr) {
        const JSONValue* member = objectForKey(key);
        if (member == nullptr) return std::nullopt;
        return *member;
    }
    if (const List* l = listValue()) {
        List values;
        values.reserve(l->size());
        // An element without the key leaves a null in its place, so the result lines up with the
        // source list by index: "b" on [{"b": 1}, {}] gives [1, null]. Elements that are lists
        // themselves recurse and give nested lists.
        for (const JSONValue& element : *l)
            values.push_back(element.valueForKey(key).value_or(JSONValue()));
        return JSONValue::list(std::move(values));
    }
    return std::nullopt;
}

// Takes the part before the first dot, looks it up and hands the rest to the value found. With
// "a.b" on {"a": [{"b": 1}, {"b": 2}]}, "a" gives the list and "b" on that list gives [1, 2]. A
// key that itself contains a dot can't be reached this way.
std::optional<JSONValue> JSONValue::valueForKeyPath(std::string_view path) const {
    const auto dot = path.find('.');
    std::optional<JSONValue> value = valueForKey(path.substr(0, dot));
    if (dot == std::string_view::npos || !value) return value;
    return value->valueForKeyPath(path.substr(dot + 1));
}

namespace {

// Depth counts the lists and dictionaries around a value; nothing when it grows too deep.
std::optional<JSONValue> convert(const QJsonValue& value, int depth) {
    switch (value.type()) {
        case QJsonValue::Bool:
            return JSONValue::boolean(value.toBool());
        case QJsonValue::Double:
            // Integers become doubles too, so whole numbers beyond 2^53 may be rounded.
            return JSONValue::number(value.toDouble());
        case QJsonValue::String:
            return JSONValue::text(value.toString().toStdString());
        case QJsonValue::Array: {
            // The top-level container comes in at depth 0, so 512 nested containers pass and the
            // 513th is refused. Plain values are not tested, as they go no deeper.
            if (depth >= JSONSerialization::kMaximumDepth) return std::nullopt;
            const QJsonArray array = value.toArray();
            JSONValue::List values;
            values.reserve(static_cast<std::size_t>(array.size()));
            for (const auto& element : array) {
                auto converted = convert(element, depth + 1);
                // One refused descendant makes the whole document give nothing, never a tree with
                // parts left out.
                if (!converted) return std::nullopt;
                values.push_back(std::move(*converted));
            }
            return JSONValue::list(std::move(values));
        }
        case QJsonValue::Object: {
            if (depth >= JSONSerialization::kMaximumDepth) return std::nullopt;
            const QJsonObject object = value.toObject();
            JSONValue::Dictionary members;
            for (auto it = object.begin(); it != object.end(); ++it) {
                auto converted = convert(it.value(), depth + 1);
                if (!converted) return std::nullopt;
                members.insert_or_assign(it.key().toStdString(), std::move(*converted));
            }
            return JSONValue::dictionary(std::move(members));
        }
        default:
            return JSONValue();
    }
}

// Qt takes control characters inside a text as they are, but JSON allows them only escaped.
bool hasRawControlInText(std::string_view data) {
    bool inText = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Unsigned, because the bytes of non-ASCII characters would be negative as a signed char
        // and pass for control characters below.
        const auto c = static_cast<unsigned char>(data[i]);
        if (!inText) {
            inText = c == '"';
        } else if (c == '\\') {
            // Skips the escaped byte, so that the quote in \" does not end the text.
            ++i;
        } else if (c == '"') {
            inText = false;
        } else if (c < 0x20) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<JSONValue> JSONSerialization::JSONObjectWithData(std::string_view data) {
    // The scan can go byte by byte because in valid UTF-8 no byte of a multi-byte character equals
    // a quote, a backslash or a control character.
    if (!isValidUTF8(data) || hasRawControlInText(data)) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray(data.data(), static_cast<qsizetype>(data.size())), &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    if (document.isArray()) return convert(QJsonValue(document.array()), 0);
    if (document.isObject()) return convert(QJsonValue(document.object()), 0);
    return std::nullopt;
}

}  // namespace platform
