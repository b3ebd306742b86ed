// A minimal indenting XML writer for the service's documents.
// It escapes every text and attribute value, so callers pass plain UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace standin {

using Attributes = std::vector<std::pair<std::string_view, std::string>>;

class XmlWriter {
  public:
    XmlWriter();

    void open(std::string_view name, const Attributes& attributes = {});
    void close();
    void empty(std::string_view name, const Attributes& attributes);
    void textElement(std::string_view name, std::string_view text);
    // Closes whatever is still open and hands over the document.
    std::string finish();

  private:
    void startTag(std::string_view name, const Attributes& attributes);

    std::string out_;
    std::vector<std::string> open_;
};

}  // namespace standin
