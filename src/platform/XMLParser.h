// The event-driven XML reader: reports each element's start (with its attributes) and end
// to a delegate in document order, stopping at the first well-formedness error.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/DelegateLifetime.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "platform/URL.h"

namespace platform {

// Attribute name as written -> value text with references resolved.
using AttributeDict = std::map<std::string, std::string, std::less<>>;

// The value of the attribute `name`; absent when the element has none.
Text attributeValue(const AttributeDict& attrs, std::string_view name);

class XMLParser;

// Not owned by the parser; one destroyed before or during a parse is no longer called.
class XMLParserDelegate {
  public:
    virtual ~XMLParserDelegate() = default;
    virtual void parserDidStartElement(XMLParser& /*parser*/, const std::string& /*elementName*/,
                                       const AttributeDict& /*attributes*/) {}
    virtual void parserDidEndElement(XMLParser& /*parser*/, const std::string& /*elementName*/) {}

  private:
    template <class D>
    friend class DelegateRef;
    DelegateLifetime lifetime_;
};

// Names stay as written (no namespace processing). Character data, comments, processing
// instructions and declarations are not reported. No external entity is ever read: one
// referred to in content is skipped, an undeclared one is an error.
class XMLParser : public Object {
  public:
    // Parses these bytes.
    explicit XMLParser(std::string data);

    // Downloads the document at parse(), blocking the caller; null when `address` is no URL.
    static std::shared_ptr<XMLParser> withContentsOfURL(const std::string& address);

    void setDelegate(XMLParserDelegate* delegate);

    // Runs to the end or to the first error; true when the whole document was well formed.
    bool parse();

    // A description of the first error, absent when there was none.
    const Text& parserError() const { return error_; }

  private:
    bool parseData(const std::string& data);

    std::string data_;
    std::optional<URL> source_;
    DelegateRef<XMLParserDelegate> delegate_;
    Text error_;
};

}  // namespace platform
