// A request as the scripted server received it: method and target exactly as sent,
// percent escapes and all, with the headers in their order and the body.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovo::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Header lines separated by CRLF, without the start line; lines with no colon are skipped.
HeaderList parseHeaderLines(std::string_view lines);
// First header of that name, whatever its case.
std::optional<std::string> findHeader(const HeaderList& headers, std::string_view name);

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query, byte for byte
    std::string version;
    HeaderList headers;
    std::string body;

    // "GET /path?query HTTP/1.1"
    std::string requestLine() const;
    // The target without its query.
    std::string path() const;
    // First header of that name, whatever its case.
    std::optional<std::string> header(std::string_view name) const;
};

// The head of a request, up to and without the blank line; nothing when it is not HTTP.
std::optional<RecordedRequest> parseRequestHead(std::string_view head);

}  // namespace tovo::test
