/*
 * Walks an XML document with Qt's stream reader and reports the start and end of elements to a
 * delegate as they are met. The document is either held in memory or loaded from a URL when
 * parse() runs; both ways meet in parseData. Character data is passed over. The first error ends
 * the walk and leaves its message and place in error_, by which time the elements before it have
 * already been reported.
 */
#include "platform/XMLParser.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <set>

#include "platform/Download.h"

namespace platform {

// A missing attribute gives nullopt, while one written as name="" gives an empty string.
Text attributeValue(const AttributeDict& attrs, std::string_view name) {
    const auto it = attrs.find(name);
    if (it == attrs.end()) return std::nullopt;
    return it->second;
}

XMLParser::XMLParser(std::string data) : data_(std::move(data)) {}

// Null when the address makes no URL. Nothing is loaded yet, so a failed load shows only when
// parse() returns false.
std::shared_ptr<XMLParser> XMLParser::withContentsOfURL(const std::string& address) {
    std::optional<URL> url = URL::URLWithString(address);
    if (!url) return nullptr;
    auto parser = std::make_shared<XMLParser>(std::string());
    parser->source_ = std::move(url);
    return parser;
}

void XMLParser::setDelegate(XMLParserDelegate* delegate) {
    delegate_ = DelegateRef<XMLParserDelegate>(delegate);
}

bool XMLParser::parse() {
    error_.reset();
    // A delegate may drop the last reference to the parser from inside a callback.
    const std::shared_ptr<Object> keep = weak_from_this().lock();
    if (!source_) return parseData(data_);
    const std::optional<std::string> document = dataWithContentsOfURL(*source_);
    if (!document) {
        error_ = "Could not load " + source_->absoluteString();
        return false;
    }
    return parseData(*document);
}

namespace {

std::string describe(const QXmlStreamReader& reader) {
    return reader.errorString().toStdString() + " (line " + std::to_string(reader.lineNumber()) +
           ", column " + std::to_string(reader.columnNumber()) + ")";
}

}  // namespace

bool XMLParser::parseData(const std::string& data) {
    // Read in place and in blocks: handed the whole document, the reader would first copy it
    // and then decode all of it at once.
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    // The bytes are borrowed from data, not copied, so data must stay alive and unchanged until
    // the reader is done.
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // Without namespace processing a name such as a:b is reported whole, and its prefix needs no
    // declaration.
    reader.setNamespaceProcessing(false);
    std::set<QString> externalEntities;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                // A system or public identifier marks an entity as external; only those names are
                // remembered.
                for (const auto& e : reader.entityDeclarations()) {
                    if (!e.systemId().isEmpty() || !e.publicId().isEmpty())
                        externalEntities.insert(e.name().toString());
                }
                break;
            case QXmlStreamReader::EntityReference:
                // Qt hands over entities it cannot resolve; declared external ones stay
                // unread, any other is a reference to nothing.
                if (externalEntities.count(reader.name().toString()) == 0) {
                    // Raising an error makes atEnd() true, so the loop stops and the check after
                    // it returns false.
                    reader.raiseError(
                        QStringLiteral("Entity '%1' not declared.").arg(reader.name()));
                }
                break;
            case QXmlStreamReader::StartElement: {
                AttributeDict attributes;
                for (const auto& a : reader.attributes()) {
                    attributes.emplace(a.qualifiedName().toString().toStdString(),
                                       a.value().toString().toStdString());
                }
                const std::string name = reader.qualifiedName().toString().toStdString();
                // Fetched anew for each event, since a callback may replace the delegate. With
                // none set, the document is still read and checked to its end.
                if (XMLParserDelegate* d = delegate_.get())
                    d->parserDidStartElement(*this, name, attributes);
                break;
            }
            case QXmlStreamReader::EndElement: {
                const std::string name = reader.qualifiedName().toString().toStdString();
                if (XMLParserDelegate* d = delegate_.get()) d->parserDidEndElement(*this, name);
                break;
            }
            default:
                break;
        }
    }
    if (reader.hasError()) {
        error_ = describe(reader);
        return false;
    }
    return true;
}

}  // namespace platform
