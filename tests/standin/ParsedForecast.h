// A forecast document read back with Qt's XML reader, so tests check the document a client sees
// rather than the generator's insides.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tovo::test {

using AttributeMap = std::map<std::string, std::string>;

struct ParsedPeriod {
    AttributeMap attributes;              // from, to, period
    std::vector<std::string> childOrder;  // element names as they came
    std::map<std::string, AttributeMap> children;

    const std::string& at(const std::string& child, const std::string& attribute) const {
        return children.at(child).at(attribute);
    }
};

struct ParsedText {
    AttributeMap attributes;
    std::string title;
    std::string body;
};

struct ParsedForecast {
    bool wellFormed = false;
    std::string error;
    std::string root;
    std::map<std::string, std::string> texts;        // "weatherdata/location/name" -> text
    std::map<std::string, AttributeMap> attributes;  // first element at each path
    std::vector<ParsedText> textPeriods;
    std::vector<ParsedPeriod> periods;

    std::string text(const std::string& path) const;
    std::string attribute(const std::string& path, const std::string& name) const;
};

ParsedForecast parseForecast(const std::string& utf8);

}  // namespace tovo::test
