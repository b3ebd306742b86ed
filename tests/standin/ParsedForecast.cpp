/*
 * Turns forecast XML into maps and lists in one walk, keeping the names of the open elements as a
 * path joined by slashes. Each start tag files its attributes under that path, and the time
 * elements of the table and of the text also open an entry that their children then fill. An error
 * ends the walk, leaving what was read so far beside the error's text.
 */
#include "ParsedForecast.h"

#include <QXmlStreamReader>

namespace tovo::test {
namespace {

std::string joined(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& part : path) text += (text.empty() ? "" : "/") + part;
    return text;
}

AttributeMap attributesOf(const QXmlStreamReader& xml) {
    AttributeMap map;
    for (const auto& attribute : xml.attributes()) {
        map[attribute.name().toString().toStdString()] = attribute.value().toString().toStdString();
    }
    return map;
}

}  // namespace

// An element that is missing and one without text both give an empty string.
std::string ParsedForecast::text(const std::string& path) const {
    const auto it = texts.find(path);
    return it == texts.end() ? std::string() : it->second;
}

std::string ParsedForecast::attribute(const std::string& path, const std::string& name) const {
    const auto element = attributes.find(path);
    if (element == attributes.end()) return {};
    const auto it = element->second.find(name);
    return it == element->second.end() ? std::string() : it->second;
}

ParsedForecast parseForecast(const std::string& utf8) {
    ParsedForecast parsed;
    QXmlStreamReader xml(QByteArray::fromStdString(utf8));
    std::vector<std::string> path;
    const std::string tabularTime = "weatherdata/forecast/tabular/time";
    const std::string textTime = "weatherdata/forecast/text/location/time";
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path.push_back(xml.name().toString().toStdString());
            const std::string where = joined(path);
            if (path.size() == 1) parsed.root = path.front();
            // Keeps the first element at a path; later ones, such as the second time element, do
            // not replace it.
            parsed.attributes.try_emplace(where, attributesOf(xml));
            if (where == tabularTime) parsed.periods.push_back({attributesOf(xml), {}, {}});
            if (where == textTime) parsed.textPeriods.push_back({attributesOf(xml), {}, {}});
            // The time element lies four deep, so five means its direct child. Its start tag has
            // already added the period that back() returns.
            if (path.size() == 5 && where.starts_with(tabularTime + "/")) {
                parsed.periods.back().childOrder.push_back(path.back());
                parsed.periods.back().children[path.back()] = attributesOf(xml);
            }
        } else if (xml.isEndElement()) {
            path.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const std::string where = joined(path);
            const std::string value = xml.text().toString().toStdString();
            // Appends, because the reader may hand over one element's text in pieces. Elements
            // that share a path run together here.
            parsed.texts[where] += value;
            if (where == textTime + "/title") parsed.textPeriods.back().title += value;
            if (where == textTime + "/body") parsed.textPeriods.back().body += value;
        }
    }
    parsed.wellFormed = !xml.hasError();
    parsed.error = xml.errorString().toStdString();
    return parsed;
}

}  // namespace tovo::test
