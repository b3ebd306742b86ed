/*
 * Splits the text of an HTTP head into method, target, version and a list of headers.
 * parseRequestHead() cuts the start line and hands the rest to parseHeaderLines(); findHeader()
 * then searches the list without regard to case. Names keep the case they arrived in, and the body
 * stays empty here for the reader of the socket to fill.
 */
#include "support/scripted/RecordedRequest.h"

#include <algorithm>
#include <cctype>

namespace tovo::test {
namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower() is undefined for negative values, which a plain char above 0x7F can be.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string RecordedRequest::requestLine() const {
    return method + ' ' + target + ' ' + version;
}

std::string RecordedRequest::path() const {
    // Without a '?' find() gives npos, and substr() then takes the whole target.
    return target.substr(0, target.find('?'));
}

HeaderList parseHeaderLines(std::string_view lines) {
    HeaderList headers;
    while (!lines.empty()) {
        const auto end = lines.find("\r\n");
        const std::string_view line = lines.substr(0, end);
        // The first colon splits, so "Host: a:80" gives the value "a:80".
        if (const auto colon = line.find(':'); colon != std::string_view::npos) {
            headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
        }
        if (end == std::string_view::npos) break;
        lines.remove_prefix(end + 2);
    }
    return headers;
}

std::optional<std::string> findHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [key, value] : headers) {
        if (sameLetters(key, name)) return value;
    }
    return std::nullopt;
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    return findHeader(headers, name);
}

std::optional<RecordedRequest> parseRequestHead(std::string_view head) {
    const auto lineEnd = head.find("\r\n");
    const std::string_view first = head.substr(0, lineEnd);
    const auto space = first.find(' ');
    const auto lastSpace = first.rfind(' ');
    // "GET /a" has a single space, found from both ends: no version, so no request.
    if (space == std::string_view::npos || lastSpace == space) return std::nullopt;
    RecordedRequest request;
    request.method = first.substr(0, space);
    // In "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is 6 - 3 - 1 = 2 characters.
    request.target = first.substr(space + 1, lastSpace - space - 1);
    request.version = first.substr(lastSpace + 1);
    if (!request.version.starts_with("HTTP/")) return std::nullopt;
    if (lineEnd != std::string_view::npos)
        request.headers = parseHeaderLines(head.substr(lineEnd + 2));
    return request;
}

}  // namespace tovo::test
