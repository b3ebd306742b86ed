/*
 * Builds an indented XML text in memory. The stack of open elements supplies both the indentation
 * and the names of the end tags. Values and text are escaped, but element and attribute names are
 * written as given.
 */
#include "standin/XmlWriter.h"

#include "standin/TextCodec.h"

namespace standin {

XmlWriter::XmlWriter() : out_("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") {}

// Leaves the tag without its closing bracket, so that each caller can end it in its own way.
void XmlWriter::startTag(std::string_view name, const Attributes& attributes) {
    out_.append(open_.size() * 2, ' ');
    out_ += '<';
    out_ += name;
    for (const auto& [key, value] : attributes) {
        out_ += ' ';
        out_ += key;
        out_ += "=\"";
        out_ += xmlEscape(value);
        out_ += '"';
    }
}

void XmlWriter::open(std::string_view name, const Attributes& attributes) {
    startTag(name, attributes);
    out_ += ">\n";
    // Pushed only after the tag is written, so the element is indented at its parent's depth;
    // close() pops first to match.
    open_.emplace_back(name);
}

void XmlWriter::close() {
    if (open_.empty()) return;
    const std::string name = std::move(open_.back());
    open_.pop_back();
    out_.append(open_.size() * 2, ' ');
    out_ += "</" + name + ">\n";
}

void XmlWriter::empty(std::string_view name, const Attributes& attributes) {
    startTag(name, attributes);
    out_ += " />\n";
}

void XmlWriter::textElement(std::string_view name, std::string_view text) {
    startTag(name, {});
    out_ += '>';
    out_ += xmlEscape(text);
    out_ += "</";
    out_ += name;
    out_ += ">\n";
}

std::string XmlWriter::finish() {
    while (!open_.empty()) close();
    // Moves the text out, so the writer is spent after this call.
    return std::move(out_);
}

}  // namespace standin
